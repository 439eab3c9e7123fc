// Random-walk noise textures and faded clouds.
//
// A walker is a channel value that moves by a random step from pixel to pixel. Colour textures
// keep three walkers (handled, and drawing, in the order R, G, B) and store each into its own
// channel; grey textures keep one walker and store it into all three bytes. The input pixels only
// give the size.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/numeric.h"
#include "base/pixel.h"
#include "base/random.h"
#include "filters/basic/basic_filters.h"
#include "base/parallel_rows.h"
#include "filters/basic/lines_ahead.h"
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
// order as NoiseWalkStep and RandomNext % 255 make. The draws of one
// pixel are formed side by side from the state before them (draw i from i steps ahead), so only
// one multiply per pixel waits for the one before.
struct Walk {
  RowRandom r;
  explicit Walk(uint64_t s) : r{s} {}
  Walk() : r{RandomGetState()} {}

  // Draw i (1-based) after the current state, without moving it.
  int32_t Ahead(size_t i) const {
    const uint64_t s = kJumps[i].mul * r.s + kJumps[i].add;
    return static_cast<int32_t>((s >> 32) & 0x7fffffffu);
  }
  void Skip(size_t n) { r.s = kJumps[n].mul * r.s + kJumps[n].add; }

  template <int NW>
  void Start(int64_t (&v)[NW]) {
#pragma GCC unroll 3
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
#pragma GCC unroll 3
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

inline int64_t ClampWalker(int64_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// ---- Walks with their steps drawn ahead (filters/basic/lines_ahead.h) ---------------------------
//
// A line of a walk is `length` pixels of 3 bytes, one after the other: a row of the picture, or a
// column written into its chunk and put in place by the chunk's flush. A pixel's cell holds, per
// walker, the sum of the steps it takes after the blend ("post") and, for the stone noises 2 and
// 3, the large step before it or the fresh start value ("pre"). Sums of steps are exact: 16 bits
// hold every step and every pair of steps of an amplitude up to 4095 in magnitude (8 × 4095 − 1 <
// 2^15), larger amplitudes use 64 bits.
inline bool SmallSteps(int32_t a) { return a >= -4095 && a <= 4095; }

template <class T, int NW, bool Pre>
struct Cell {
  using Value = T;
  T post[NW];
  T pre[Pre ? NW : 1];
};

// What a walk adds before the blend.
enum class Before { Nothing, Step, Fresh };

// The shared generator's state at the start of each line of a pass: `first` draws per pixel on
// the first line, `other` on every later one, `length` pixels a line.
struct PassDraws {
  uint64_t start, length, first, other;
  uint64_t Before(int32_t j) const {
    return j == 0 ? 0 : length * (first + static_cast<uint64_t>(j - 1) * other);
  }
  uint64_t StateAt(int32_t j) const { return RandomStateAfter(start, Before(j)); }
};

// Stores clamped walkers into a B, G, R pixel (R, G, B walkers, or one grey walker in all three).
template <int NW, class V>
inline void StoreWalkers(const V (&v)[NW], uint8_t* p) {
  if constexpr (NW == 3) {
    p[2] = static_cast<uint8_t>(v[0]);
    p[1] = static_cast<uint8_t>(v[1]);
    p[0] = static_cast<uint8_t>(v[2]);
  } else {
    p[0] = p[1] = p[2] = static_cast<uint8_t>(v[0]);
  }
}

// The arithmetic of a walk whose cells hold T: 32 bits hold every sum of 16-bit cells and bytes.
template <class T>
using WalkInt = std::conditional_t<std::is_same_v<T, int16_t>, int32_t, int64_t>;

// x / d for an x that is never negative (the same quotient, without the sign fix-up).
template <class A>
inline A PositiveOver(A x, uint32_t d) {
  return static_cast<A>(static_cast<std::make_unsigned_t<A>>(x) / d);
}

// How far ahead of the walk its cells are fetched: they were written by other threads.
inline constexpr size_t kCellsAhead = 256;

// One line of a walk. Every walker becomes
//   clamp(b + post),   b = v (Nothing), v + pre (Step) or pre (Fresh),
// with b first pulled towards the previous line when there is one (NoiseLineBlend). The walkers
// are held in locals for the length of the line: the byte stores would otherwise write them back
// at every pixel. Only b = v + pre can be negative before the blend's division.
// The three-term sums of a previous line for the blend: sums[b] = prev[b − 3] + prev[b] +
// prev[b + 3] for every byte b of the inside pixels (16 at a time), so that the walk itself adds
// one number per walker.
inline void NeighbourSums(const uint8_t* prev, int32_t n, uint16_t* sums) {
  const size_t end = n >= 2 ? static_cast<size_t>(n - 1) * 3 : 0;
  size_t b = 3;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; b + 16 <= end; b += 16) {
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + b - 3));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + b));
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + b + 3));
    const __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(l, zero), _mm_unpacklo_epi8(m, zero)), _mm_unpacklo_epi8(r, zero));
    const __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(l, zero), _mm_unpackhi_epi8(m, zero)), _mm_unpackhi_epi8(r, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + b), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + b + 8), hi);
  }
#endif
  for (; b < end; ++b) sums[b] = static_cast<uint16_t>(prev[b - 3] + prev[b] + prev[b + 3]);
}

// sums: room for 3 × n values, overwritten (the previous line's NeighbourSums).
template <int NW, Before B, class C>
inline void WalkLine(int64_t (&walkers)[NW], const C* cells, const uint8_t* prev, uint8_t* out, int32_t n, uint16_t* sums) {
  using A = WalkInt<typename C::Value>;
  A v[NW];
  for (int k = 0; k < NW; ++k) v[k] = static_cast<A>(walkers[k]);
  auto start = [&v](const C& c, int k) -> A {
    if constexpr (B == Before::Fresh) return c.pre[k];
    if constexpr (B == Before::Step) return v[k] + c.pre[k];
    return v[k];
  };
  auto over = [](A x, uint32_t d) -> A {
    if constexpr (B == Before::Step) return x / static_cast<A>(d);
    return PositiveOver(x, d);
  };
  auto clamp = [](A x) -> A { return x < 0 ? 0 : (x > 255 ? 255 : x); };
  auto store = [&v](uint8_t* p) { StoreWalkers(v, p); };
  if (!prev) {
    for (int32_t i = 0; i < n; ++i, out += 3) {
      __builtin_prefetch(cells + i + kCellsAhead);
#pragma GCC unroll 3
      for (int k = 0; k < NW; ++k) v[k] = clamp(start(cells[i], k) + cells[i].post[k]);
      store(out);
    }
  } else if (n > 0) {
    // The ends (and a line of one pixel) by the general rule, the inside by the four-term mean.
    auto edge = [&](int32_t i) {
      for (int k = 0; k < NW; ++k) {
        const uint8_t* base = prev + ByteOf<NW>(k);
        int64_t b = start(cells[i], k);
        NoiseLineBlend(
            b, [base](int32_t j) -> int32_t { return base[static_cast<size_t>(j) * 3]; }, n, i);
        v[k] = clamp(static_cast<A>(b) + cells[i].post[k]);
      }
      store(out + static_cast<size_t>(i) * 3);
    };
    NeighbourSums(prev, n, sums);
    edge(0);
    for (int32_t i = 1; i < n - 1; ++i) {
      __builtin_prefetch(cells + i + kCellsAhead);
      const uint16_t* q = sums + static_cast<size_t>(i) * 3;
#pragma GCC unroll 3
      for (int k = 0; k < NW; ++k) {
        const A b = over(start(cells[i], k) + q[ByteOf<NW>(k)], 4);
        v[k] = clamp(b + cells[i].post[k]);
      }
      store(out + static_cast<size_t>(i) * 3);
    }
    if (n > 1) edge(n - 1);
  }
  for (int k = 0; k < NW; ++k) walkers[k] = v[k];
}

// Lines held in a chunk one after the other, put into the columns of a picture: line j is column
// x0 + j × dx.
struct ColumnsInto {
  uint8_t* const* rows;
  int32_t height, x0, dx;
  void operator()(int32_t first, int32_t count, const uint8_t* out) const {
    const size_t line = static_cast<size_t>(height) * 3;
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* src = out + static_cast<size_t>(y) * 3;
      uint8_t* row = rows[y];
      for (int32_t i = 0; i < count; ++i, src += line) {
        uint8_t* d = row + static_cast<size_t>(x0 + (first + i) * dx) * 3;
        d[0] = src[0];
        d[1] = src[1];
        d[2] = src[2];
      }
    }
  }
};

// The cells of one line: fillPixel(r, firstLine, cell) for each pixel, r drawing from the line's
// start.
template <class C, class FillPixel>
auto LineFill(const PassDraws& d, int32_t length, FillPixel fillPixel) {
  return [d, length, fillPixel](int32_t j, C* cells) {
    Walk r(d.StateAt(j));
    const bool first = j == 0;
    for (int32_t i = 0; i < length; ++i) fillPixel(r, first, cells[i]);
  };
}

// The post cells of `Steps` steps of a per pixel, summed per walker.
template <int NW, int Steps, class C>
inline void FillSteps(Walk& r, const StepSize& a, C* cells, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    int64_t d[NW] = {};
#pragma GCC unroll 2
    for (int s = 0; s < Steps; ++s) r.Step(d, a);
#pragma GCC unroll 3
    for (int k = 0; k < NW; ++k) cells[i].post[k] = static_cast<typename C::Value>(d[k]);
  }
}

// The fill of a line whose pixels take one step each (two on the first line when `twoFirst`).
template <int NW, class C>
auto StepsFill(const PassDraws& d, int32_t length, const StepSize& a, bool twoFirst) {
  return [d, length, a, twoFirst](int32_t j, C* cells) {
    Walk r(d.StateAt(j));
    if (j == 0 && twoFirst)
      FillSteps<NW, 2>(r, a, cells, length);
    else
      FillSteps<NW, 1>(r, a, cells, length);
  };
}

// ---- Walks whose lines run side by side --------------------------------------------------------
//
// The line noises and the three passes of the cross noises carry nothing but their walkers from
// one line to the next, and a step never changes the order of two walkers (v <= u before, then
// after). So each line is walked from both ends of the walkers' range at once, 0 and 255: every
// start lies between the two, and from the pixel where the two meet the line's values no longer
// depend on where it started; they are written from there on, the lines side by side. The true
// start of each line then follows in order: from the meeting value, or, where the two never met,
// from the line's whole map (clamped sums map v to clamp(v + S, lo, hi), S the sum of the steps,
// lo and hi the walks from 0 and 255); a halving walk that never met is walked there once more
// from its start (it halves the distance at every pixel, so that never happens in practice). Last,
// the lines walk their first pixels once more from their true starts, side by side, up to where
// the two met. One thread walks the lines in order from their true starts.

// How a walker moves at a pixel: by its step (clamped), or halved with the two copies' values
// first (the third pass of the cross noises).
enum class Carry { Sum, Halved };

// Where a pass's lines lie: line j, pixel i at first + j × across + i × along (bytes) of `out`,
// and of `with` (the first copy, read by the halving pass).
struct LineGeometry {
  uint8_t* out;
  const uint8_t* with;
  size_t across, along;
  uint8_t* Out(int32_t j, int32_t i) const { return out + static_cast<size_t>(j) * across + static_cast<size_t>(i) * along; }
  const uint8_t* With(int32_t j, int32_t i) const { return with + static_cast<size_t>(j) * across + static_cast<size_t>(i) * along; }
};
inline LineGeometry RowsOf(Bitmap& out, const Bitmap* with = nullptr) {
  return {out.Bits(), with ? with->Bits() : nullptr, out.Stride(), 3};
}
inline LineGeometry ColumnsOf(Bitmap& out) { return {out.Bits(), nullptr, 3, out.Stride()}; }

// One step of a walker at a pixel: p is the pixel of the line (the second copy, read before it
// is written), q the first copy's (Halved only).
template <int NW, Carry K>
inline int64_t Moved(int64_t v, int64_t step, const uint8_t* p, const uint8_t* q, int k) {
  if constexpr (K == Carry::Halved) v = PositiveOver<int64_t>(v + q[ByteOf<NW>(k)] + p[ByteOf<NW>(k)], 2);
  return ClampWalker(v + step);
}

// Walks pixels from .. to − 1 of line j from the walkers v, drawing from r, writing every pixel.
template <int NW, Carry K>
inline void WalkPixels(const LineGeometry& g, const StepSize& a, Walk& r, int32_t j, int32_t from, int32_t to, int64_t (&v)[NW]) {
  for (int32_t i = from; i < to; ++i) {
    int64_t d[NW] = {};
    r.Step(d, a);
    uint8_t* p = g.Out(j, i);
    const uint8_t* q = K == Carry::Halved ? g.With(j, i) : nullptr;
#pragma GCC unroll 3
    for (int k = 0; k < NW; ++k) v[k] = Moved<NW, K>(v[k], d[k], p, q, k);
    StoreWalkers(v, p);
  }
}

// One pass of `lines` lines of `length` pixels, one step per pixel, from the walkers v (left at
// the pass's end) and the draws d. Progress: one step per line, as the line loop. Returns false
// after a cancel; the generator is then left past the draws of the lines walked.
template <int NW, Carry K>
bool WalkSideBySide(EffectState& st, const LineGeometry& g, const StepSize& a, const PassDraws& d, int32_t lines,
                    int32_t length, int64_t (&v)[NW]) {
  const uint64_t perLine = static_cast<uint64_t>(length) * d.other;
  std::atomic<int64_t> walked{0};
  if (ParallelRowsConcurrency() <= 1 || lines <= 1) {
    const bool ran = ParallelRows(st, lines, [&](int32_t j) {
      Walk r(d.StateAt(j));
      WalkPixels<NW, K>(g, a, r, j, 0, length, v);
      walked.fetch_add(1, std::memory_order_relaxed);
    });
    RandomSetState(RandomStateAfter(d.start, static_cast<uint64_t>(walked.load()) * perLine));
    return ran;
  }
  struct Line {
    int32_t met;          // the first pixel from which the walks from 0 and 255 agree (length: never)
    int64_t lo[NW], hi[NW], sum[NW];
  };
  std::vector<Line> seen(static_cast<size_t>(lines));
  const bool ran = ParallelRows(st, lines, [&](int32_t j) {
    Walk r(d.StateAt(j));
    Line& l = seen[static_cast<size_t>(j)];
    int64_t lo[NW], hi[NW], sum[NW] = {};
    for (int k = 0; k < NW; ++k) {
      lo[k] = 0;
      hi[k] = 255;
    }
    int32_t i = 0;
    for (; i < length; ++i) {
      int64_t step[NW] = {};
      r.Step(step, a);
      const uint8_t* p = g.Out(j, i);
      const uint8_t* q = K == Carry::Halved ? g.With(j, i) : nullptr;
      bool same = true;
#pragma GCC unroll 3
      for (int k = 0; k < NW; ++k) {
        lo[k] = Moved<NW, K>(lo[k], step[k], p, q, k);
        hi[k] = Moved<NW, K>(hi[k], step[k], p, q, k);
        sum[k] += step[k];
        same = same && lo[k] == hi[k];
      }
      if (same) break;
      // The walk from 255 is written as it goes (where the pixel is still to be read, by the
      // halving pass, it is not): the mending walk can stop where it reaches it.
      if constexpr (K == Carry::Sum) StoreWalkers(hi, g.Out(j, i));
    }
    l.met = i;
    if (i < length) {
      StoreWalkers(hi, g.Out(j, i));
      WalkPixels<NW, K>(g, a, r, j, i + 1, length, hi);
    }
    for (int k = 0; k < NW; ++k) {
      l.lo[k] = hi[k];
      l.hi[k] = hi[k];
      if (i == length) {
        l.lo[k] = lo[k];
        l.sum[k] = sum[k];
      }
    }
    walked.fetch_add(1, std::memory_order_relaxed);
  });
  if (!ran) {
    RandomSetState(RandomStateAfter(d.start, static_cast<uint64_t>(walked.load()) * perLine));
    return false;
  }
  // The true start of every line, in order.
  std::vector<std::array<int64_t, NW>> starts(static_cast<size_t>(lines));
  for (int32_t j = 0; j < lines; ++j) {
    Line& l = seen[static_cast<size_t>(j)];
    for (int k = 0; k < NW; ++k) starts[static_cast<size_t>(j)][static_cast<size_t>(k)] = v[k];
    if (l.met < length) {
      for (int k = 0; k < NW; ++k) v[k] = l.hi[k];
    } else if constexpr (K == Carry::Sum) {
      for (int k = 0; k < NW; ++k) v[k] = std::clamp(v[k] + l.sum[k], l.lo[k], l.hi[k]);
    } else {
      Walk r(d.StateAt(j));
      WalkPixels<NW, K>(g, a, r, j, 0, length, v);
      l.met = 0;
    }
  }
  // The first pixels of every line once more, from its true start.
  ParallelRows(
      st, lines,
      [&](int32_t j) {
        const Line& l = seen[static_cast<size_t>(j)];
        if (l.met == 0) return;
        int64_t u[NW];
        for (int k = 0; k < NW; ++k) u[k] = starts[static_cast<size_t>(j)][static_cast<size_t>(k)];
        Walk r(d.StateAt(j));
        const int32_t end = std::min(l.met, length);
        if constexpr (K == Carry::Sum) {
          // Up to where the true walk reaches the walk from 255: from there on the two are one.
          for (int32_t i = 0; i < end; ++i) {
            int64_t step[NW] = {};
            r.Step(step, a);
            uint8_t* p = g.Out(j, i);
            bool same = true;
            for (int k = 0; k < NW; ++k) {
              u[k] = Moved<NW, K>(u[k], step[k], p, nullptr, k);
              same = same && u[k] == p[ByteOf<NW>(k)];
            }
            if (same) break;
            StoreWalkers(u, p);
          }
        } else {
          WalkPixels<NW, K>(g, a, r, j, 0, end, u);
        }
      },
      RowProgress::PumpOnly);
  RandomSetState(RandomStateAfter(d.start, static_cast<uint64_t>(lines) * perLine));
  return true;
}

// Line noises: one walk over the whole picture, rows (or columns) in order, never reset.
template <int NW, bool Vert>
void LineNoise(EffectState& st) {
  RunFrame f(st, 1);
  const StepSize a(st.P(1));
  Walk g;
  int64_t v[NW];
  g.Start(v);
  const int32_t w = f.Width(), h = f.Height();
  const int32_t lines = Vert ? w : h, length = Vert ? h : w;
  const uint64_t per = NW * DrawsPerStep(a);
  const PassDraws d{g.r.s, static_cast<uint64_t>(length), per, per};
  WalkSideBySide<NW, Carry::Sum>(st, Vert ? ColumnsOf(f.Copy(0)) : RowsOf(f.Copy(0)), a, d, lines, length, v);
  f.WriteBack(0);
}

// 8 × a, held within 32 bits.
int32_t EightTimes(int32_t a) {
  const int64_t v = int64_t{8} * a;
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Stone noises: a walk in row order pulled towards the row above.
//  1: start values once, then per pixel: (rows below the first: blend), step, step.
//  2: as 1, with a first step of 8 × a at every pixel; the blend sees the unclamped value.
//  3: as 1, but every pixel starts from a fresh draw % 255.
template <int NW, int Variant, class T>
void StoneNoiseWalk(RunFrame& f, const StepSize& a, const StepSize& a8, uint64_t state, int64_t (&v)[NW]) {
  constexpr Before kBefore = Variant == 1 ? Before::Nothing : Variant == 2 ? Before::Step : Before::Fresh;
  using C = Cell<T, NW, Variant != 1>;
  const int32_t w = f.Width(), h = f.Height();
  const uint64_t per = (Variant == 3 ? NW : 0) + (Variant == 2 ? NW * DrawsPerStep(a8) : 0) + 2 * NW * DrawsPerStep(a);
  const PassDraws d{state, static_cast<uint64_t>(w), per, per};
  auto fillPixel = [=](Walk& r, bool, C& c) {  // a, and a8 in variant 2
    int64_t pre[NW] = {}, post[NW] = {};
    if constexpr (Variant == 3) r.Start(pre);
    if constexpr (Variant == 2) r.Step(pre, a8);
    r.Step(post, a);
    r.Step(post, a);
    for (int k = 0; k < NW; ++k) {
      c.post[k] = static_cast<T>(post[k]);
      if constexpr (Variant != 1) c.pre[k] = static_cast<T>(pre[k]);
    }
  };
  LinesAhead<C> ahead(h, w, 0, LineFill<C>(d, w, fillPixel));
  std::vector<uint16_t> sums(static_cast<size_t>(w) * 3);
  int32_t walked = 0;
  for (int32_t y = 0; y < h; ++y) {
    WalkLine<NW, kBefore>(v, ahead.In(y), y > 0 ? f.Row(0, y - 1) : nullptr, f.Row(0, y), w, sums.data());
    walked = y + 1;
    y = f.StepUp(y, h);
  }
  ahead.Finish(walked);
  RandomSetState(d.StateAt(walked));
}

template <int NW, int Variant>
void StoneNoise(EffectState& st) {
  RunFrame f(st, 1);
  const StepSize a(st.P(1));
  const StepSize a8(EightTimes(st.P(1)));
  Walk g;
  int64_t v[NW] = {};
  if constexpr (Variant != 3) g.Start(v);
  if (SmallSteps(st.P(1)))
    StoneNoiseWalk<NW, Variant, int16_t>(f, a, a8, g.r.s, v);
  else
    StoneNoiseWalk<NW, Variant, int64_t>(f, a, a8, g.r.s, v);
  f.WriteBack(0);
}

// Cross noises: a row walk into the first copy, a column walk into the second, then a row walk
// pulled towards both; the walk runs through all three passes. After a cancel every later pass
// walks its first line (one thread) or none.
template <int NW>
void CrossNoise(EffectState& st) {
  const StepSize a(st.P(1));
  RandomSeedFromClock();  // once per run, before the copies are filled
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  Walk g;
  int64_t v[NW];
  g.Start(v);
  const uint64_t per = NW * DrawsPerStep(a);
  WalkSideBySide<NW, Carry::Sum>(st, RowsOf(f.Copy(0)), a, PassDraws{g.r.s, static_cast<uint64_t>(w), per, per}, h, w, v);
  WalkSideBySide<NW, Carry::Sum>(st, ColumnsOf(f.Copy(1)), a, PassDraws{RandomGetState(), static_cast<uint64_t>(h), per, per},
                                 w, h, v);
  WalkSideBySide<NW, Carry::Halved>(st, RowsOf(f.Copy(1), &f.Copy(0)), a,
                                    PassDraws{RandomGetState(), static_cast<uint64_t>(w), per, per}, h, w, v);
  f.WriteBack(1);
}

enum class CloudGray { None, Weighted, Average, Lightness };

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

// One faded-clouds sweep from the generator state `state`: start values, then its lines, each
// pulled towards the line before (the first line takes two steps instead). Pass 1 runs the rows
// down into copy 0, pass 2 up into copy 1, pass 3 the columns rightward into copy 2, pass 4
// leftward into copy 3. follow == nullptr: the progress step after each line (cancel test,
// report, pump); otherwise the line loop only tests the cancel flag and counts its lines into
// `follow`. Returns the generator state after the lines walked.
template <class T>
uint64_t CloudSweep(EffectState& st, RunFrame& f, const StepSize& a, int pass, uint64_t state, SweepLines* follow) {
  using C = Cell<T, 3, false>;
  const int32_t w = f.Width(), h = f.Height();
  const bool columns = pass >= 3, down = pass == 2 || pass == 4;
  const int32_t lines = columns ? w : h, length = columns ? h : w;
  Walk g(state);
  int64_t v[3];
  g.Start(v);
  const uint64_t per = 3 * DrawsPerStep(a);
  const PassDraws d{g.r.s, static_cast<uint64_t>(length), 2 * per, per};
  uint8_t* const* rows = f.Rows(pass - 1);
  LinesAhead<C> ahead(lines, length, columns ? static_cast<size_t>(length) * 3 : 0,
                      StepsFill<3, C>(d, length, a, true),
                      columns ? typename LinesAhead<C>::Flush(ColumnsInto{rows, h, down ? w - 1 : 0, down ? -1 : 1})
                              : typename LinesAhead<C>::Flush());
  std::vector<uint16_t> sums(static_cast<size_t>(length) * 3);
  int32_t walked = 0;
  // Line j is row or column i: j counting up, i up or down. Returns the loop's next j.
  auto endLine = [&](int32_t j) {
    walked = j + 1;
    if (!follow) {
      const int32_t i = down ? lines - 1 - j : j;
      return down ? lines - 1 - f.StepDown(i, lines) : f.StepUp(i, lines);
    }
    if (st.Cancelled()) return lines;
    follow->lines.store(walked, std::memory_order_release);
    follow->lines.notify_all();
    return j;
  };
  for (int32_t j = 0; j < lines; ++j) {
    const int32_t i = down ? lines - 1 - j : j;
    const uint8_t* prev = nullptr;
    uint8_t* out;
    if (columns) {
      if (j > 0) prev = ahead.Out(j - 1);
      out = ahead.Out(j);
    } else {
      if (j > 0) prev = rows[down ? i + 1 : i - 1];
      out = rows[i];
    }
    WalkLine<3, Before::Nothing>(v, ahead.In(j), prev, out, length, sums.data());
    j = endLine(j);
  }
  ahead.Finish(walked);
  if (follow) follow->Done(lines);
  return d.StateAt(walked);
}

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
template <CloudGray Gray, class T>
void FadedCloudsWith(EffectState& st, RunFrame& f, const StepSize& a) {
  const int32_t w = f.Width(), h = f.Height();
  auto sweep = [&](int pass, uint64_t state, SweepLines* follow) {
    return CloudSweep<T>(st, f, a, pass, state, follow);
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

  uint64_t state = RandomGetState();
  if (ParallelRowsConcurrency() <= 1) {
    for (int pass = 1; pass <= 4; ++pass) state = sweep(pass, state, nullptr);
  } else {
    const uint64_t perPixel = 3 * DrawsPerStep(a);
    const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    const uint64_t rowSweep = 3 + perPixel * (pixels + (h > 0 ? static_cast<uint64_t>(w) : 0));
    const uint64_t colSweep = 3 + perPixel * (pixels + (w > 0 ? static_cast<uint64_t>(h) : 0));
    const uint64_t s2 = RandomStateAfter(state, rowSweep);
    const uint64_t s3 = RandomStateAfter(s2, rowSweep);
    const uint64_t s4 = RandomStateAfter(s3, colSweep);
    const uint64_t starts[3] = {s2, s3, s4};
    const uint64_t after = RandomStateAfter(s4, colSweep);
    SweepLines lines[3];
    tbb::task_group others;
    ForkJoinMarks marks;
    for (int k = 0; k < 3; ++k)
      others.run([&, k] {
        const ForkJoinMarks::Task task(marks);
        if (!lines[k].claimed.exchange(true)) sweep(k + 2, starts[k], &lines[k]);
      });
    sweep(1, state, nullptr);
    for (int k = 0; k < 3; ++k) {
      if (!lines[k].claimed.exchange(true))
        sweep(k + 2, starts[k], nullptr);
      else
        report(k + 2, lines[k]);
    }
    others.wait();
    marks.Joined();
    state = after;
  }
  // Pass 5: the average of the four sweeps, one more step, into the first copy.
  const uint64_t start = state;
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
      r.Step(u, a);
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
}

template <CloudGray Gray>
void FadedClouds(EffectState& st) {
  const StepSize a(st.P(1));
  RandomSeedFromClock();  // once per run, before the copies are filled
  RunFrame f(st, 4);
  if (SmallSteps(st.P(1)))
    FadedCloudsWith<Gray, int16_t>(st, f, a);
  else
    FadedCloudsWith<Gray, int64_t>(st, f, a);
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
