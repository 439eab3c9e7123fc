// Sickle wind, colour wave, chopped and stained glass: pixels moved by waves and sines.
#include <cmath>
#include <utility>
#include <vector>

#include "app/pixel.h"
#include "filters/video/video.h"
#include "filters/video/video_common.h"

namespace kavrin {
namespace {

using video::Clamp64;
using video::Copy3;

// ---- Sickle wind -----------------------------------------------------------------------------

// Rows (or columns) are scattered diagonally: line i is written to line i ∓ k and its content
// shifted along itself by k, k following the difference of two sine samples.
void SickleWind(EffectState& st, bool rows, int sign) {
  video::SineWave wave(st.P(1), st.P(2));
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  const int32_t lines = rows ? H : W, len = rows ? W : H;
  for (int32_t i = 0; i < lines; ++i) {
    const int32_t d = wave.Next();
    for (int32_t j = 0; j < len; ++j) {
      const int64_t m = video::Tenths(j, d);
      const int64_t k = m - j;
      const int32_t t = Clamp64(i + sign * k, lines);
      const int32_t s = Clamp64(m, len);
      if (rows)
        Copy3(f.Row(1, t) + static_cast<size_t>(j) * 3, src[i] + static_cast<size_t>(s) * 3);
      else
        Copy3(f.Row(1, j) + static_cast<size_t>(t) * 3, src[s] + static_cast<size_t>(i) * 3);
    }
    i = f.StepUp(i, lines);
  }
  f.WriteBack(1);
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

template <bool Hls, bool Black>
void ColorWave(EffectState& st, bool curved, Dir dir) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3), p4 = st.P(4);
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  auto put = [&](int32_t x, int32_t y, int32_t sx, int32_t sy) {
    Merge<Hls, Black>(src[sy] + static_cast<size_t>(sx) * 3, src[y] + static_cast<size_t>(x) * 3,
                      f.Row(1, y) + static_cast<size_t>(x) * 3);
  };
  if (curved) {
    if (dir == Dir::Horz) {
      video::SineWave wave(p1, p2);
      for (int32_t x = 0; x < W; ++x) {
        const int32_t d = wave.Next();
        for (int32_t y = 0; y < H; ++y) put(x, y, x, Clamp64(video::Tenths(y, d), H));
        x = f.StepUp(x, W);
      }
    } else if (dir == Dir::Vert) {
      video::SineWave wave(p1, p2);
      for (int32_t y = 0; y < H; ++y) {
        const int32_t d = wave.Next();
        for (int32_t x = 0; x < W; ++x) put(x, y, Clamp64(video::Tenths(x, d), W), y);
        y = f.StepUp(y, H);
      }
    } else {
      video::SineWave rowWave(p2, p4), colWave(p1, p3);
      for (int32_t y = 0; y < H; ++y) {
        const int32_t dr = rowWave.Next();
        for (int32_t x = 0; x < W; ++x) {
          const int32_t dc = colWave.Next();
          put(x, y, Clamp64(video::Tenths(x, dr), W), Clamp64(video::Tenths(y, dc), H));
        }
        y = f.StepUp(y, H);
      }
    }
  } else {
    if (dir == Dir::Horz) {
      const video::TriangleWave tri(p1, p2);
      for (int32_t y = 0; y < H; ++y) {
        const int32_t s = tri.At(y);
        for (int32_t x = 0; x < W; ++x) put(x, y, Clamp64(int64_t{x} + s, W), y);
        y = f.StepUp(y, H);
      }
    } else if (dir == Dir::Vert) {
      const video::TriangleWave tri(p1, p2);
      for (int32_t x = 0; x < W; ++x) {
        const int32_t s = tri.At(x);
        for (int32_t y = 0; y < H; ++y) put(x, y, x, Clamp64(int64_t{y} + s, H));
        x = f.StepUp(x, W);
      }
    } else {
      const video::TriangleWave rowsTri(p1, p4), colsTri(p2, p3);
      for (int32_t y = 0; y < H; ++y) {
        const int32_t sh = rowsTri.At(y);
        for (int32_t x = 0; x < W; ++x)
          put(x, y, Clamp64(int64_t{x} + sh, W), Clamp64(int64_t{y} + colsTri.At(x), H));
        y = f.StepUp(y, H);
      }
    }
  }
  f.WriteBack(1);
}

// ---- Chopped ---------------------------------------------------------------------------------

void Chopped(EffectState& st) {
  const int32_t p1 = st.P(1);
  int32_t period = video::MakeEven(st.P(2));
  if (period < 2) period = 2;
  const int32_t half = period / 2;
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  for (int32_t y = 0; y < H; ++y) {
    const int64_t hx = PosMod(y, period) < half ? p1 : -int64_t{p1};
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      const int64_t hy = PosMod(x, period) < half ? p1 : -int64_t{p1};
      Copy3(out + static_cast<size_t>(x) * 3,
            src[Clamp64(y + hy, H)] + static_cast<size_t>(Clamp64(x + hx, W)) * 3);
    }
    y = f.StepUp(y, H);
  }
  f.WriteBack(1);
}

// ---- Stained glass ---------------------------------------------------------------------------

void StainedGlass(EffectState& st, int kind) {
  const int32_t p1 = st.P(1), p2 = st.P(2);
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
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
  for (int32_t y = 0; y < H; ++y) {
    uint8_t* out = f.Row(1, y);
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
    y = f.StepUp(y, H);
  }
  f.WriteBack(1);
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
