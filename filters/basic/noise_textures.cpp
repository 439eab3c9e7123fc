// Random-walk noise textures and faded clouds.
//
// A walker is a channel value that moves by a random step from pixel to pixel. Colour textures
// keep three walkers (handled, and drawing, in the order R, G, B) and store each into its own
// channel; grey textures keep one walker and store it into all three bytes. The input pixels only
// give the size.
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

#include "base/numeric.h"
#include "base/pixel.h"
#include "base/random.h"
#include "filters/basic/basic_filters.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

// Byte of walker k (0 = R, 1 = G, 2 = B) in a B, G, R pixel; grey walkers read and write blue.
template <int NW>
constexpr int ByteOf(int k) {
  return NW == 3 ? 2 - k : 0;
}

// A step size a: the remainder of a draw (0 .. 2^31 − 1) by a != 0 is the draw mod |a|
// (FixedRemainder, exact for |a| = 1 and 2^31 too).
class StepSize {
 public:
  explicit StepSize(int32_t a) : a_(a), mod_(FixedRemainder::OfMagnitude(a)) {}
  bool Zero() const { return a_ == 0; }
  int32_t Of(int32_t x) const { return static_cast<int32_t>(mod_(static_cast<uint32_t>(x))); }

 private:
  int32_t a_;
  FixedRemainder mod_;
};

// k steps of the shared generator as one affine map s -> mul × s + add (mod 2^64), k = 0 .. 12.
struct Jump {
  uint64_t mul, add;
};
constexpr std::array<Jump, 13> MakeJumps() {
  constexpr uint64_t kMul = (uint64_t{346} << 32) + 20021u;
  std::array<Jump, 13> j{};
  j[0] = {1, 0};
  for (size_t k = 1; k < j.size(); ++k) j[k] = {j[k - 1].mul * kMul, j[k - 1].add * kMul + 1};
  return j;
}
constexpr std::array<Jump, 13> kJumps = MakeJumps();

// The shared generator held in a local for the length of a walk: the same draws in the same
// order as NoiseWalkStep and RandomNext % 255 make; Save() hands the state back. The draws of one
// pixel are formed side by side from the state before them (draw i from i steps ahead), so only
// one multiply per pixel waits for the one before.
struct Walk {
  RowRandom r;
  explicit Walk(uint64_t s) : r{s} {}
  Walk() : r{RandomGetState()} {}
  void Save() const { RandomSetState(r.s); }

  // Draw i (1-based) after the current state, without moving it.
  int32_t Ahead(size_t i) const {
    const uint64_t s = kJumps[i].mul * r.s + kJumps[i].add;
    return static_cast<int32_t>((s >> 32) & 0x7fffffffu);
  }
  void Skip(size_t n) { r.s = kJumps[n].mul * r.s + kJumps[n].add; }

  template <int NW>
  void Start(int64_t (&v)[NW]) {
    for (int k = 0; k < NW; ++k) v[k] = Ahead(static_cast<size_t>(k) + 1) % 255;
    Skip(NW);
  }
  // One step of every walker: a coin (draw % 2) and, for a step size other than 0, a distance
  // (draw % a) each; with a step size of 0 only the coins are drawn and nothing moves.
  template <int NW>
  void Step(int64_t (&v)[NW], const StepSize& a) {
    if (a.Zero()) {
      Skip(NW);
      return;
    }
    for (int k = 0; k < NW; ++k) {
      const int32_t coin = Ahead(2 * static_cast<size_t>(k) + 1) % 2;
      const int32_t s = a.Of(Ahead(2 * static_cast<size_t>(k) + 2));
      v[k] += coin == 1 ? s : -s;
    }
    Skip(2 * NW);
  }
};

// Draws one step takes.
inline uint64_t DrawsPerStep(const StepSize& a) { return a.Zero() ? 1 : 2; }

template <int NW>
inline void StartWalkers(int64_t (&v)[NW], Walk& g) {
  g.Start(v);
}

template <int NW>
inline void StepAll(int64_t (&v)[NW], const StepSize& a, Walk& g) {
  g.Step(v, a);
}

inline int64_t ClampWalker(int64_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Clamps every walker (the walk goes on from the clamped value) and stores it.
template <int NW>
inline void ClampStore(int64_t (&v)[NW], uint8_t* p) {
  for (int k = 0; k < NW; ++k) v[k] = ClampWalker(v[k]);
  if constexpr (NW == 3) {
    p[2] = static_cast<uint8_t>(v[0]);
    p[1] = static_cast<uint8_t>(v[1]);
    p[0] = static_cast<uint8_t>(v[2]);
  } else {
    p[0] = p[1] = p[2] = static_cast<uint8_t>(v[0]);
  }
}

// Blend of every walker with a previous row (the row's pixels are consecutive).
template <int NW>
inline void BlendWithRow(int64_t (&v)[NW], const uint8_t* prev, int32_t n, int32_t i) {
  for (int k = 0; k < NW; ++k) {
    const uint8_t* base = prev + ByteOf<NW>(k);
    NoiseLineBlend(
        v[k], [base](int32_t j) -> int32_t { return base[static_cast<size_t>(j) * 3]; }, n, i);
  }
}

// Blend of every walker with a previous column `col` (its pixels are in successive rows).
template <int NW>
inline void BlendWithColumn(int64_t (&v)[NW], uint8_t* const* rows, int32_t col, int32_t n, int32_t i) {
  const size_t off = static_cast<size_t>(col) * 3;
  for (int k = 0; k < NW; ++k) {
    const size_t o = off + static_cast<size_t>(ByteOf<NW>(k));
    NoiseLineBlend(
        v[k], [rows, o](int32_t j) -> int32_t { return rows[j][o]; }, n, i);
  }
}

// 8 × a, held within 32 bits.
int32_t EightTimes(int32_t a) {
  const int64_t v = int64_t{8} * a;
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Line noise: one walk over the whole picture, rows (or columns) in order, never reset.
template <int NW, bool Vert>
void LineNoise(EffectState& st) {
  RunFrame f(st, 1);
  const StepSize a(st.P(1));
  const int32_t w = f.Width(), h = f.Height();
  Walk g;
  int64_t v[NW];
  StartWalkers(v, g);
  if constexpr (!Vert) {
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* p = f.Row(0, y);
      for (int32_t x = 0; x < w; ++x, p += 3) {
        StepAll(v, a, g);
        ClampStore(v, p);
      }
      y = f.StepUp(y, h);
    }
  } else {
    uint8_t* const* rows = f.Rows(0);
    for (int32_t x = 0; x < w; ++x) {
      const size_t off = static_cast<size_t>(x) * 3;
      for (int32_t y = 0; y < h; ++y) {
        StepAll(v, a, g);
        ClampStore(v, rows[y] + off);
      }
      x = f.StepUp(x, w);
    }
  }
  g.Save();
  f.WriteBack(0);
}

// Stone noises: a walk in row order pulled towards the row above.
//  1: start values once, then per pixel: (rows below the first: blend), step, step.
//  2: as 1, with a first step of 8 × a at every pixel; the blend sees the unclamped value.
//  3: as 1, but every pixel starts from a fresh draw % 255.
template <int NW, int Variant>
void StoneNoise(EffectState& st) {
  RunFrame f(st, 1);
  const StepSize a(st.P(1));
  const StepSize a8(EightTimes(st.P(1)));
  const int32_t w = f.Width(), h = f.Height();
  Walk g;
  int64_t v[NW] = {};
  if constexpr (Variant != 3) StartWalkers(v, g);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = f.Row(0, y);
    const uint8_t* prev = y > 0 ? f.Row(0, y - 1) : nullptr;
    for (int32_t x = 0; x < w; ++x, p += 3) {
      if constexpr (Variant == 3) StartWalkers(v, g);
      if constexpr (Variant == 2) StepAll(v, a8, g);
      // Rows below the first are pulled towards the row above; every pixel then takes two steps.
      if (prev) BlendWithRow(v, prev, w, x);
      StepAll(v, a, g);
      StepAll(v, a, g);
      ClampStore(v, p);
    }
    y = f.StepUp(y, h);
  }
  g.Save();
  f.WriteBack(0);
}

// Cross noises: a row walk into the first copy, a column walk into the second, then a row walk
// pulled towards both; the walk runs through all three passes.
template <int NW>
void CrossNoise(EffectState& st) {
  const StepSize a(st.P(1));
  RandomSeedFromClock();  // once per run, before the copies are filled
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  Walk g;
  int64_t v[NW];
  StartWalkers(v, g);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = f.Row(0, y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      StepAll(v, a, g);
      ClampStore(v, p);
    }
    y = f.StepUp(y, h);
  }
  uint8_t* const* rows2 = f.Rows(1);
  for (int32_t x = 0; x < w; ++x) {
    const size_t off = static_cast<size_t>(x) * 3;
    for (int32_t y = 0; y < h; ++y) {
      StepAll(v, a, g);
      ClampStore(v, rows2[y] + off);
    }
    x = f.StepUp(x, w);
  }
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* p1 = f.Row(0, y);
    uint8_t* p2 = f.Row(1, y);
    for (int32_t x = 0; x < w; ++x, p1 += 3, p2 += 3) {
      // The divisor is 2 although three values are added; the clamp brings the sum back.
      for (int k = 0; k < NW; ++k) v[k] = (v[k] + p1[ByteOf<NW>(k)] + p2[ByteOf<NW>(k)]) / 2;
      StepAll(v, a, g);
      ClampStore(v, p2);
    }
    y = f.StepUp(y, h);
  }
  g.Save();
  f.WriteBack(1);
}

enum class CloudGray { None, Weighted, Average, Lightness };

// One pixel of a faded-clouds sweep: first line two steps, other lines a blend and a step.
template <typename Blend>
inline void SweepPixel(int64_t (&v)[3], const StepSize& a, Walk& g, bool firstLine, const Blend& blend, uint8_t* p) {
  if (firstLine)
    StepAll(v, a, g);
  else
    blend();
  StepAll(v, a, g);
  ClampStore(v, p);
}

// The count of finished lines of a sweep that runs on another thread, for the thread that
// reports its progress. A sweep that stops (at its end, or after a cancel) sets it to its total.
struct SweepLines {
  std::atomic<bool> claimed{false};
  std::atomic<int32_t> lines{0};
  void Done(int32_t n) {
    lines.store(n, std::memory_order_release);
    lines.notify_all();
  }
  // Blocks until more than i lines are done.
  void WaitPast(int32_t i) {
    for (int32_t seen = lines.load(std::memory_order_acquire); seen <= i;
         seen = lines.load(std::memory_order_acquire))
      lines.wait(seen, std::memory_order_acquire);
  }
};

// Faded clouds: four walks sweep the picture from the four sides into four copies, each pulled
// towards the line it has just made; their average, moved by one more step, is the texture.
// Each sweep is a walk and runs in order, but the four sweeps fill separate copies and draw a
// known number of values each (three starts, then three steps per pixel and three more on the
// first line): with more than one thread they run side by side, each from the generator state
// after the draws of the sweeps before it. Progress stays that of the one-thread run, pass after
// pass: the calling thread runs the first sweep with its progress steps, then every later sweep
// that no other thread has started, and for each one another thread runs it reports the lines
// that thread has finished, in order (a cancel seen there reports the pass's end, as the progress
// step does). The last pass starts every pixel afresh from the average and draws three steps, so
// its rows run in parallel bands from the state after the draws of the rows above.
template <CloudGray Gray>
void FadedClouds(EffectState& st) {
  const StepSize a(st.P(1));
  RandomSeedFromClock();  // once per run, before the copies are filled
  RunFrame f(st, 4);
  const int32_t w = f.Width(), h = f.Height();
  uint8_t* const* rows3 = f.Rows(2);
  uint8_t* const* rows4 = f.Rows(3);

  // follow == nullptr: the progress step after each line (cancel test, report, pump); otherwise
  // the line loop only tests the cancel flag and counts its lines into `follow`.
  // The sweep walks with a local copy of its generator state, handed back at the end: the stores
  // through byte pointers would otherwise write the state to memory at every pixel, and the
  // states of the four sweeps share one cache line, so sweeps on other threads would fight over
  // it (8 threads were slower than one).
  auto sweep = [&](int pass, Walk& shared, SweepLines* follow) {
    Walk g = shared;
    const int32_t total = pass <= 2 ? h : w;
    int32_t done = 0;
    // The end of line i (counting up) or the line at i (counting down); returns the counter.
    auto endLine = [&](int32_t i, bool down) {
      if (!follow) return down ? f.StepDown(i, total) : f.StepUp(i, total);
      if (st.Cancelled()) return down ? 0 : total;
      follow->lines.store(++done, std::memory_order_release);
      follow->lines.notify_all();
      return i;
    };
    int64_t v[3];
    StartWalkers(v, g);
    switch (pass) {
      case 1:  // rows top to bottom, pulled towards the row above
        for (int32_t y = 0; y < h; ++y) {
          uint8_t* p = f.Row(0, y);
          const uint8_t* prev = y > 0 ? f.Row(0, y - 1) : nullptr;
          for (int32_t x = 0; x < w; ++x, p += 3)
            SweepPixel(
                v, a, g, y == 0, [&] { BlendWithRow(v, prev, w, x); }, p);
          y = endLine(y, false);
        }
        break;
      case 2:  // rows bottom to top, pulled towards the row below
        for (int32_t y = h - 1; y >= 0; --y) {
          uint8_t* p = f.Row(1, y);
          const uint8_t* prev = y < h - 1 ? f.Row(1, y + 1) : nullptr;
          for (int32_t x = 0; x < w; ++x, p += 3)
            SweepPixel(
                v, a, g, y == h - 1, [&] { BlendWithRow(v, prev, w, x); }, p);
          y = endLine(y, true);
        }
        break;
      case 3:  // columns left to right, pulled towards the column on the left
        for (int32_t x = 0; x < w; ++x) {
          const size_t off = static_cast<size_t>(x) * 3;
          for (int32_t y = 0; y < h; ++y)
            SweepPixel(
                v, a, g, x == 0, [&] { BlendWithColumn(v, rows3, x - 1, h, y); }, rows3[y] + off);
          x = endLine(x, false);
        }
        break;
      default:  // columns right to left, pulled towards the column on the right
        for (int32_t x = w - 1; x >= 0; --x) {
          const size_t off = static_cast<size_t>(x) * 3;
          for (int32_t y = 0; y < h; ++y)
            SweepPixel(
                v, a, g, x == w - 1, [&] { BlendWithColumn(v, rows4, x + 1, h, y); }, rows4[y] + off);
          x = endLine(x, true);
        }
        break;
    }
    shared = g;
    if (follow) follow->Done(total);
  };
  // The progress steps of a sweep another thread runs, from its line count: (total, index) for
  // the passes that count up, (total, total − index) for those that count down.
  auto report = [&](int pass, SweepLines& lines) {
    const int32_t total = pass <= 2 ? h : w;
    for (int32_t i = 0; i < total; ++i) {
      lines.WaitPast(i);
      const bool cancelled = st.Cancelled();
      st.Sink().ReportProgress(total, cancelled ? total : (pass == 3 ? i : i + 1));
      st.Sink().Pump();
      if (cancelled) break;
    }
  };

  Walk g;
  if (ParallelRowsConcurrency() <= 1) {
    for (int pass = 1; pass <= 4; ++pass) sweep(pass, g, nullptr);
  } else {
    const uint64_t perPixel = 3 * DrawsPerStep(a);
    const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    const uint64_t rowSweep = 3 + perPixel * (pixels + (h > 0 ? static_cast<uint64_t>(w) : 0));
    const uint64_t colSweep = 3 + perPixel * (pixels + (w > 0 ? static_cast<uint64_t>(h) : 0));
    Walk g2(RandomStateAfter(g.r.s, rowSweep));
    Walk g3(RandomStateAfter(g2.r.s, rowSweep));
    Walk g4(RandomStateAfter(g3.r.s, colSweep));
    const uint64_t after = RandomStateAfter(g4.r.s, colSweep);
    Walk* walks[3] = {&g2, &g3, &g4};
    SweepLines lines[3];
    tbb::task_group others;
    for (int k = 0; k < 3; ++k)
      others.run([&, k] {
        if (!lines[k].claimed.exchange(true)) sweep(k + 2, *walks[k], &lines[k]);
      });
    sweep(1, g, nullptr);
    for (int k = 0; k < 3; ++k) {
      if (!lines[k].claimed.exchange(true))
        sweep(k + 2, *walks[k], nullptr);
      else
        report(k + 2, lines[k]);
    }
    others.wait();
    g.r.s = after;
  }
  // Pass 5: the average of the four sweeps, one more step, into the first copy.
  const uint64_t start = g.r.s;
  const uint64_t rowDraws = static_cast<uint64_t>(w) * 3 * DrawsPerStep(a);
  std::atomic<int64_t> rowsDone{0};
  ParallelRows(st, h, [&](int32_t y) {
    Walk r(RandomStateAfter(start, static_cast<uint64_t>(y) * rowDraws));
    int64_t u[3];
    uint8_t* p1 = f.Row(0, y);
    const uint8_t* p2 = f.Row(1, y);
    const uint8_t* p3 = f.Row(2, y);
    const uint8_t* p4 = f.Row(3, y);
    for (int32_t x = 0; x < w; ++x, p1 += 3, p2 += 3, p3 += 3, p4 += 3) {
      for (int k = 0; k < 3; ++k) {
        const int b = 2 - k;
        u[k] = (int32_t{p1[b]} + p2[b] + p3[b] + p4[b]) / 4;
      }
      StepAll(u, a, r);
      int32_t r8 = static_cast<int32_t>(ClampWalker(u[0]));
      int32_t g8 = static_cast<int32_t>(ClampWalker(u[1]));
      int32_t b8 = static_cast<int32_t>(ClampWalker(u[2]));
      if constexpr (Gray == CloudGray::None) {
        p1[0] = static_cast<uint8_t>(b8);
        p1[1] = static_cast<uint8_t>(g8);
        p1[2] = static_cast<uint8_t>(r8);
      } else {
        int32_t gray;
        if constexpr (Gray == CloudGray::Weighted)
          gray = GrayWeightedExt(r8, g8, b8);
        else if constexpr (Gray == CloudGray::Average)
          gray = GrayAverage(r8, g8, b8);
        else
          gray = GrayLightness(r8, g8, b8);
        p1[0] = p1[1] = p1[2] = static_cast<uint8_t>(gray);
      }
    }
    rowsDone.fetch_add(1, std::memory_order_relaxed);
  });
  RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(rowsDone.load()) * rowDraws));
  f.WriteBack(0);
}

}  // namespace

void FilterLineNoiseHorzColor(EffectState& st) { LineNoise<3, false>(st); }
void FilterLineNoiseHorz(EffectState& st) { LineNoise<1, false>(st); }
void FilterLineNoiseVertColor(EffectState& st) { LineNoise<3, true>(st); }
void FilterLineNoiseVert(EffectState& st) { LineNoise<1, true>(st); }
void FilterStoneNoise1Color(EffectState& st) { StoneNoise<3, 1>(st); }
void FilterStoneNoise1(EffectState& st) { StoneNoise<1, 1>(st); }
void FilterStoneNoise2Color(EffectState& st) { StoneNoise<3, 2>(st); }
void FilterStoneNoise2(EffectState& st) { StoneNoise<1, 2>(st); }
void FilterStoneNoise3Color(EffectState& st) { StoneNoise<3, 3>(st); }
void FilterStoneNoise3(EffectState& st) { StoneNoise<1, 3>(st); }
void FilterCrossNoiseColor(EffectState& st) { CrossNoise<3>(st); }
void FilterCrossNoise(EffectState& st) { CrossNoise<1>(st); }

void FilterFadedCloudsGrayWeighted(EffectState& st) { FadedClouds<CloudGray::Weighted>(st); }
void FilterFadedCloudsGrayAverage(EffectState& st) { FadedClouds<CloudGray::Average>(st); }
void FilterFadedCloudsGrayLightness(EffectState& st) { FadedClouds<CloudGray::Lightness>(st); }
void FilterFadedCloudsColor(EffectState& st) { FadedClouds<CloudGray::None>(st); }

}  // namespace kavrin
