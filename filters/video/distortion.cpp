// Sickle wind, colour wave, chopped and stained glass: pixels moved by waves and sines.
#include <cmath>
#include <utility>
#include <vector>

#include "base/pixel.h"
#include "base/parallel_rows.h"
#include "filters/video/video.h"
#include "filters/video/video_common.h"

namespace kavrin {
namespace {

using video::Clamp64;
using video::Copy3;

// ---- Sickle wind -----------------------------------------------------------------------------

// Rows (or columns) are scattered diagonally: line i is written to line i ∓ k and its content
// shifted along itself by k, k following the difference of two sine samples.
// Every write of line i stays in position j along the line, and a later line overwrites an earlier
// one: so each position j (a column of the result for rows, a row for columns) takes the lines in
// order on its own, and the positions run in bands.
void SickleWind(EffectState& st, bool rows, int sign) {
  video::SineWave wave(st.P(1), st.P(2));
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<const uint8_t*> input = video::InputRows(st);
  const uint8_t* const* src = input.data();
  uint8_t* const* dst = f.Rows(0);
  const int32_t lines = rows ? H : W, len = rows ? W : H;
  std::vector<int32_t> d(static_cast<size_t>(lines > 0 ? lines : 0));
  for (auto& v : d) v = wave.Next();
  if (rows) {
    // Bands of columns: each takes every row in order.
    constexpr int32_t kBand = 64;
    const int32_t bands = static_cast<int32_t>((int64_t{len} + kBand - 1) / kBand);
    ParallelSteps(st, bands, len, [](int32_t i) { return i * kBand; }, [&](int32_t bi) {
      const int32_t j0 = bi * kBand, j1 = len - j0 < kBand ? len : j0 + kBand;
      for (int32_t i = 0; i < lines; ++i) {
        const int32_t di = d[static_cast<size_t>(i)];
        for (int32_t j = j0; j < j1; ++j) {
          const int64_t m = video::Tenths(j, di);
          const int32_t t = Clamp64(i + sign * (m - j), lines);
          Copy3(dst[t] + static_cast<size_t>(j) * 3, src[i] + static_cast<size_t>(Clamp64(m, len)) * 3);
        }
      }
    });
  } else {
    ParallelRows(st, len, [&](int32_t j) {
      uint8_t* out = dst[j];
      for (int32_t i = 0; i < lines; ++i) {
        const int64_t m = video::Tenths(j, d[static_cast<size_t>(i)]);
        const int32_t t = Clamp64(i + sign * (m - j), lines);
        Copy3(out + static_cast<size_t>(t) * 3, src[Clamp64(m, len)] + static_cast<size_t>(i) * 3);
      }
    });
  }
  f.WriteBack(0);
}

// ---- Colour wave -----------------------------------------------------------------------------

enum class Dir { Horz, Vert, Both };

// Merges the displaced pixel d with the partner (the input pixel, inverted for "black first").
template <bool Hls, bool Black>
inline void Merge(const uint8_t* d, const uint8_t* o, uint8_t* out) {
  const int32_t pr = Black ? 255 - o[2] : o[2], pg = Black ? 255 - o[1] : o[1], pb = Black ? 255 - o[0] : o[0];
  if constexpr (!Hls) {
    out[0] = static_cast<uint8_t>(d[0] < pb ? d[0] : pb);
    out[1] = static_cast<uint8_t>(d[1] < pg ? d[1] : pg);
    out[2] = static_cast<uint8_t>(d[2] < pr ? d[2] : pr);
  } else {
    double h1, l1, s1, h2, l2, s2;
    RgbToHls(d[2], d[1], d[0], h1, l1, s1);
    RgbToHls(pr, pg, pb, h2, l2, s2);
    int32_t r, g, b;
    HlsToRgb(h1 < h2 ? h1 : h2, l1 < l2 ? l1 : l2, s1 < s2 ? s1 : s2, r, g, b);
    out[0] = static_cast<uint8_t>(b);
    out[1] = static_cast<uint8_t>(g);
    out[2] = static_cast<uint8_t>(r);
  }
}

// Every output pixel depends on the input alone, so all members run by rows in bands. The waves
// that follow columns are tabled per column first; the column wave of the curved two-way member
// runs on through the whole picture in scan order, so its phase at the start of each row comes
// from one pass of sums and the rows then take their own sines.
template <bool Hls, bool Black>
void ColorWave(EffectState& st, bool curved, Dir dir) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3), p4 = st.P(4);
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<const uint8_t*> input = video::InputRows(st);
  const uint8_t* const* src = input.data();
  uint8_t* const* dst = f.Rows(0);
  auto rowsOf = [](int32_t n) { return static_cast<size_t>(n > 0 ? n : 0); };
  // Source row and column of each pixel, written per row.
  auto run = [&](auto&& sourceOf) {
    ParallelRows(st, H, [&](int32_t y) {
      const uint8_t* in = src[y];
      uint8_t* out = dst[y];
      for (int32_t x = 0; x < W; ++x) {
        int32_t sx, sy;
        sourceOf(x, y, sx, sy);
        Merge<Hls, Black>(src[sy] + static_cast<size_t>(sx) * 3, in + static_cast<size_t>(x) * 3,
                          out + static_cast<size_t>(x) * 3);
      }
    });
  };
  if (curved) {
    if (dir == Dir::Horz) {
      video::SineWave wave(p1, p2);
      std::vector<int32_t> dc(rowsOf(W));
      for (auto& v : dc) v = wave.Next();
      run([&](int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
        sx = x;
        sy = Clamp64(video::Tenths(y, dc[static_cast<size_t>(x)]), H);
      });
    } else if (dir == Dir::Vert) {
      video::SineWave wave(p1, p2);
      std::vector<int32_t> dr(rowsOf(H));
      for (auto& v : dr) v = wave.Next();
      run([&](int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
        sx = Clamp64(video::Tenths(x, dr[static_cast<size_t>(y)]), W);
        sy = y;
      });
    } else {
      video::SineWave rowWave(p2, p4);
      const video::SineWave colWave(p1, p3);
      std::vector<int32_t> dr(rowsOf(H));
      std::vector<double> rowPhase(rowsOf(H));
      double phase = colWave.phase;
      for (int32_t y = 0; y < H; ++y) {
        dr[static_cast<size_t>(y)] = rowWave.Next();
        rowPhase[static_cast<size_t>(y)] = phase;
        for (int32_t x = 0; x < W; ++x) phase = phase + colWave.omega;
      }
      // Per row the column wave's shifts, then the pixels.
      ScratchPerThread<std::vector<int32_t>> shifts([&] { return std::vector<int32_t>(rowsOf(W)); });
      ParallelRows(st, H, [&](int32_t y) {
        std::vector<int32_t>& dc = shifts.local();
        video::SineWave wave = colWave;
        wave.phase = rowPhase[static_cast<size_t>(y)];
        wave.sinPhase = std::sin(wave.phase);  // sin 0 = 0 at the start
        for (int32_t x = 0; x < W; ++x) dc[static_cast<size_t>(x)] = wave.Next();
        const int32_t d = dr[static_cast<size_t>(y)];
        const uint8_t* in = src[y];
        uint8_t* out = dst[y];
        for (int32_t x = 0; x < W; ++x) {
          const int32_t sx = Clamp64(video::Tenths(x, d), W), sy = Clamp64(video::Tenths(y, dc[static_cast<size_t>(x)]), H);
          Merge<Hls, Black>(src[sy] + static_cast<size_t>(sx) * 3, in + static_cast<size_t>(x) * 3,
                            out + static_cast<size_t>(x) * 3);
        }
      });
    }
  } else {
    if (dir == Dir::Horz) {
      const video::TriangleWave tri(p1, p2);
      std::vector<int32_t> sr(rowsOf(H));
      for (int32_t y = 0; y < H; ++y) sr[static_cast<size_t>(y)] = tri.At(y);
      run([&](int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
        sx = Clamp64(int64_t{x} + sr[static_cast<size_t>(y)], W);
        sy = y;
      });
    } else if (dir == Dir::Vert) {
      const video::TriangleWave tri(p1, p2);
      std::vector<int32_t> sc(rowsOf(W));
      for (int32_t x = 0; x < W; ++x) sc[static_cast<size_t>(x)] = tri.At(x);
      run([&](int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
        sx = x;
        sy = Clamp64(int64_t{y} + sc[static_cast<size_t>(x)], H);
      });
    } else {
      const video::TriangleWave rowsTri(p1, p4), colsTri(p2, p3);
      std::vector<int32_t> sr(rowsOf(H)), sc(rowsOf(W));
      for (int32_t y = 0; y < H; ++y) sr[static_cast<size_t>(y)] = rowsTri.At(y);
      for (int32_t x = 0; x < W; ++x) sc[static_cast<size_t>(x)] = colsTri.At(x);
      run([&](int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
        sx = Clamp64(int64_t{x} + sr[static_cast<size_t>(y)], W);
        sy = Clamp64(int64_t{y} + sc[static_cast<size_t>(x)], H);
      });
    }
  }
  f.WriteBack(0);
}

// ---- Chopped ---------------------------------------------------------------------------------

void Chopped(EffectState& st) {
  const int32_t p1 = st.P(1);
  int32_t period = video::MakeEven(st.P(2));
  if (period < 2) period = 2;
  const int32_t half = period / 2;
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<const uint8_t*> input = video::InputRows(st);
  const uint8_t* const* src = input.data();
  ParallelRows(st, H, [&](int32_t y) {
    const int64_t hx = PosMod(y, period) < half ? p1 : -int64_t{p1};
    // The two source rows of this row, and the source column of each pixel.
    const uint8_t* up = src[Clamp64(y + int64_t{p1}, H)];
    const uint8_t* down = src[Clamp64(y - int64_t{p1}, H)];
    uint8_t* out = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x) {
      const uint8_t* s = PosMod(x, period) < half ? up : down;
      Copy3(out + static_cast<size_t>(x) * 3, s + static_cast<size_t>(Clamp64(x + hx, W)) * 3);
    }
  });
  f.WriteBack(0);
}

// ---- Stained glass ---------------------------------------------------------------------------

void StainedGlass(EffectState& st, int kind) {
  const int32_t p1 = st.P(1), p2 = st.P(2);
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<const uint8_t*> input = video::InputRows(st);
  const uint8_t* const* src = input.data();
  // Per-index sines, computed once per run.
  std::vector<long double> sx(static_cast<size_t>(W > 0 ? W : 0)), sy(static_cast<size_t>(H > 0 ? H : 0));
  if (kind < 4) {
    for (int32_t x = 0; x < W; ++x) sx[static_cast<size_t>(x)] = sinl(10.0L * x);
    for (int32_t y = 0; y < H; ++y) sy[static_cast<size_t>(y)] = sinl(10.0L * y);
  } else {
    const double a = p1 * 0.01, b = p2 * 0.01;
    const long double invPi = 0.31830988618379068395L;
    auto move = [&](int32_t n) {
      const double theta = static_cast<double>(18.0L * n * invPi + a * 360.0L * invPi);
      return static_cast<long double>(b * std::sin(std::cos(theta)));
    };
    for (int32_t x = 0; x < W; ++x) sx[static_cast<size_t>(x)] = move(x);
    for (int32_t y = 0; y < H; ++y) sy[static_cast<size_t>(y)] = move(y);
  }
  ParallelRows(st, H, [&](int32_t y) {
    uint8_t* out = f.Row(0, y);
    const long double vy = sy[static_cast<size_t>(y)];
    for (int32_t x = 0; x < W; ++x) {
      const long double vx = sx[static_cast<size_t>(x)];
      long double u, v;
      switch (kind) {
        case 1: u = p1 * vx + x; v = p1 * vy + y; break;
        case 2: u = p1 * vy + x; v = p1 * vx + y; break;
        case 3: u = p1 * (vx * vy) + x; v = p1 * (vx * vy) + y; break;
        default: u = vx + x; v = vy + y; break;
      }
      Copy3(out + static_cast<size_t>(x) * 3, SampleNearest(src, W, H, ToInt(u), ToInt(v)));
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterSickleWindRightToLeft(EffectState& st) { SickleWind(st, true, -1); }
void FilterSickleWindBottomToTop(EffectState& st) { SickleWind(st, false, -1); }
void FilterSickleWindLeftToRight(EffectState& st) { SickleWind(st, true, 1); }
void FilterSickleWindTopToBottom(EffectState& st) { SickleWind(st, false, 1); }

#define KAVRIN_COLOR_WAVE(Wave, curved, Merge, hls, Partner, black)                                                   \
  void FilterColorWave##Wave##Merge##Partner##HorzOnly(EffectState& st) { ColorWave<hls, black>(st, curved, Dir::Horz); } \
  void FilterColorWave##Wave##Merge##Partner##VertOnly(EffectState& st) { ColorWave<hls, black>(st, curved, Dir::Vert); } \
  void FilterColorWave##Wave##Merge##Partner(EffectState& st) { ColorWave<hls, black>(st, curved, Dir::Both); }
KAVRIN_COLOR_WAVE(Curved, true, Hls, true, BlackFirst, true)
KAVRIN_COLOR_WAVE(Curved, true, Hls, true, PureColorFirst, false)
KAVRIN_COLOR_WAVE(Curved, true, Rgb, false, BlackFirst, true)
KAVRIN_COLOR_WAVE(Curved, true, Rgb, false, PureColorFirst, false)
KAVRIN_COLOR_WAVE(Straight, false, Hls, true, BlackFirst, true)
KAVRIN_COLOR_WAVE(Straight, false, Hls, true, PureColorFirst, false)
KAVRIN_COLOR_WAVE(Straight, false, Rgb, false, BlackFirst, true)
KAVRIN_COLOR_WAVE(Straight, false, Rgb, false, PureColorFirst, false)
#undef KAVRIN_COLOR_WAVE

void FilterChopped(EffectState& st) { Chopped(st); }

void FilterStainedGlass1(EffectState& st) { StainedGlass(st, 1); }
void FilterStainedGlass2(EffectState& st) { StainedGlass(st, 2); }
void FilterStainedGlass3(EffectState& st) { StainedGlass(st, 3); }
void FilterStainedGlass4(EffectState& st) { StainedGlass(st, 4); }

}  // namespace kavrin
