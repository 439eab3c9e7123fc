// Shared pieces of the wave and deformation filters: the axis and factor choices, the even-width
// rule, the stepped sine wave of the waves 1, and the engine of the filters that scale a pixel's
// offset from the picture centre by a factor (wave circle, wave tile, corner wave, mirror wave).
#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/numeric.h"
#include "filters/displace.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin::wave {

// π as these filters take it: the double 3.141592653589793, carried in extended precision (so 1/π
// is 0.31830988618379068395…). Next to a pole of the tangent the sign of the factor follows the
// last bit of the angle, so the constant matters there.
inline constexpr long double kPi = static_cast<long double>(3.141592653589793);

enum class Axis { Horz, Vert, Both };
enum class Trig { Cos, Sin, Tan };

// Wave widths and periods are made even: an odd value is raised by 1.
// The largest value, which cannot be raised, becomes the largest even value below it.
inline int32_t MakeEven(int32_t v) {
  if (v == INT32_MAX) return INT32_MAX - 1;
  return (v % 2 != 0) ? v + 1 : v;
}

// The factor of an angle handed over as a double. The trigonometric function itself runs in double
// precision (the position arithmetic around it stays extended); a position within rounding distance
// of a whole number may then select the neighbouring pixel, which these filters allow.
inline long double TrigOf(Trig t, double angle) {
  switch (t) {
    case Trig::Cos: return std::cos(angle);
    case Trig::Sin: return std::sin(angle);
    default: return std::tan(angle);
  }
}

// One step of the sine wave: d = trunc(10 × h × (sin(φ + c) − sin(φ))) tenths, the sines and the
// product in extended precision; φ += c.
//
// The extended sine of a large phase costs some 30 double sines, and only the truncated step is
// kept, so each step first takes the double sines (glibc's sin is within 1 ulp: 2^-53 for values
// up to 1) and the extended ones only when the result may lie within reach of a whole number.
// The two differences of sines differ by at most 2^-51 (two rounded sines, the extended sines and
// the extended subtraction within 2^-62 more); the product by 10 × h by at most |10 × h| × 2^-50
// and its own rounding (|d| ≤ 2 × |10 × h|, so 2^-62 of that). The margin below, |10 × h| × 2^-40
// + 2^-60, is a thousand times that: when truncation gives the same integer at both ends of
// [d − margin, d + margin], it gives that integer for the extended d as well (truncation with
// saturation never decreases).
struct SineStep {
  double phase;
  double step;
  int64_t height10;
  double sinPhase = std::sin(phase);
  int32_t Next() {
    const double next = phase + step;
    const double sinNext = std::sin(next);
    const long double h = static_cast<long double>(height10);
    const long double d = h * (static_cast<long double>(sinNext) - static_cast<long double>(sinPhase));
    const long double margin = (h < 0 ? -h : h) * 0x1p-40L + 0x1p-60L;
    int32_t r = ToInt(d - margin);
    if (r != ToInt(d + margin)) r = Extended(phase, next);
    phase = next;
    sinPhase = sinNext;
    return r;
  }
  // The step as the extended arithmetic gives it.
  int32_t Extended(double from, double to) const {
    return ToInt(static_cast<long double>(height10) *
                 (sinl(static_cast<long double>(to)) - sinl(static_cast<long double>(from))));
  }
};

// The wave of the given width (made even) and height, starting at phase π (forward) or 0.
inline SineStep MakeStep(int32_t width, int32_t height, bool forward) {
  const int32_t w = AtLeast1(MakeEven(width));
  const double phase = forward ? static_cast<double>(kPi) : 0.0;
  return SineStep{phase, static_cast<double>(2.0L * kPi / w), 10 * int64_t{height}, std::sin(phase)};
}

// 64-bit tenths arithmetic: (10 × k + d) / 10, truncating.
inline int64_t Tenths(int64_t k, int64_t d) { return (10 * k + d) / 10; }
inline int32_t Clamp64(int64_t v, int32_t n) { return v < 0 ? 0 : (v > n - 1 ? n - 1 : static_cast<int32_t>(v)); }

inline void Copy3(uint8_t* dst, const uint8_t* src) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

// Source column / row of a real position for a plain variant: truncation toward zero (saturating),
// then the clamp into 0 .. n-1.
inline int32_t NearestIndex(long double v, int32_t n) {
  const int32_t i = ToInt(v);
  return i < 0 ? 0 : (i > n - 1 ? n - 1 : i);
}

// Asks the cache for the source rows around (u, v) ahead of the sampling (no effect on any value).
inline void Prefetch(const uint8_t* const* rows, int32_t w, int32_t h, double u, double v) {
  const int32_t i = NearestIndex(u, w), j = NearestIndex(v, h);
  const uint8_t* p = rows[j] + static_cast<size_t>(i) * 3;
  _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
  if (j < h - 1) _mm_prefetch(reinterpret_cast<const char*>(rows[j + 1] + static_cast<size_t>(i) * 3), _MM_HINT_T0);
}

// The centre-scaling engine. For the result pixel (x, y) the source position is
// u = cx − kx × (cx − x) and v = cy − ky × (cy − y), with (kx, ky) = factor(x, y, cx, cy).
// Plain variants use the integer centre (W / 2, H / 2) and copy the nearest pixel; high-quality
// variants use the real centre (W × 0.5, H × 0.5) and interpolate (SampleLinear along the
// displaced axis, SampleBilinear for both axes). Rows in parallel bands (factor keeps no state),
// with a progress step each. A row first works out all its source positions, then samples them
// with the rows a few pixels ahead already on their way into the cache (the positions scatter
// over the whole picture).
template <class Factor>
void CentreScale(EffectState& st, Axis axis, bool hq, Factor&& factor) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  const size_t stride = f.Copy(0).Stride();
  const long double cx = hq ? W * 0.5L : static_cast<long double>(W / 2);
  const long double cy = hq ? H * 0.5L : static_cast<long double>(H / 2);
  struct Positions {
    std::vector<double> u, v;     // high quality: the positions as the samplers take them
    std::vector<int32_t> sx, sy;  // plain: the source column and row
  };
  const size_t n = static_cast<size_t>(W > 0 ? W : 0);
  ScratchPerThread<Positions> scratch([n] { return Positions{std::vector<double>(n), std::vector<double>(n),
                                                             std::vector<int32_t>(n), std::vector<int32_t>(n)}; });
  constexpr int32_t kAhead = 16;
  ParallelRows(st, H, [&](int32_t y) {
    Positions& pos = scratch.local();
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      long double kx, ky;
      factor(x, y, cx, cy, kx, ky);
      const long double pu = cx - kx * (cx - x);
      const long double pv = cy - ky * (cy - y);
      if (!hq) {
        pos.sx[static_cast<size_t>(x)] = axis == Axis::Vert ? x : NearestIndex(pu, W);
        pos.sy[static_cast<size_t>(x)] = axis == Axis::Horz ? y : NearestIndex(pv, H);
      } else {
        pos.u[static_cast<size_t>(x)] = axis == Axis::Vert ? static_cast<double>(x) : static_cast<double>(pu);
        pos.v[static_cast<size_t>(x)] = axis == Axis::Horz ? static_cast<double>(y) : static_cast<double>(pv);
      }
    }
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      const size_t k = static_cast<size_t>(x);
      if (!hq) {
        if (x + kAhead < W)
          _mm_prefetch(reinterpret_cast<const char*>(src[pos.sy[k + kAhead]] + static_cast<size_t>(pos.sx[k + kAhead]) * 3),
                       _MM_HINT_T0);
        Copy3(o, src[pos.sy[k]] + static_cast<size_t>(pos.sx[k]) * 3);
        continue;
      }
      if (x + kAhead < W) Prefetch(src, W, H, pos.u[k + kAhead], pos.v[k + kAhead]);
      if (axis == Axis::Horz)
        SampleLinear(src[y], 3, W, pos.u[k], o);
      else if (axis == Axis::Vert)
        SampleLinear(src[0] + k * 3, stride, H, pos.v[k], o);
      else
        SampleBilinear(src, W, H, pos.u[k], pos.v[k], o);
    }
  });
  f.WriteBack(1);
}

}  // namespace kavrin::wave
