// Shared pieces of the wave and deformation filters: the axis and factor choices, the even-width
// rule, and the engine of the filters that scale a pixel's offset from the picture centre by a
// factor (wave circle, wave tile, corner wave, mirror wave).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/numeric.h"
#include "filters/displace.h"
#include "filters/parallel_rows.h"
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

// The centre-scaling engine. For the result pixel (x, y) the source position is
// u = cx − kx × (cx − x) and v = cy − ky × (cy − y), with (kx, ky) = factor(x, y, cx, cy).
// Plain variants use the integer centre (W / 2, H / 2) and copy the nearest pixel; high-quality
// variants use the real centre (W × 0.5, H × 0.5) and interpolate (SampleLinear along the
// displaced axis, SampleBilinear for both axes). Rows in parallel bands (factor keeps no state),
// with a progress step each.
template <class Factor>
void CentreScale(EffectState& st, Axis axis, bool hq, Factor&& factor) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  const size_t stride = f.Copy(0).Stride();
  const long double cx = hq ? W * 0.5L : static_cast<long double>(W / 2);
  const long double cy = hq ? H * 0.5L : static_cast<long double>(H / 2);
  ParallelRows(st, H, [&](int32_t y) {
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      long double kx, ky;
      factor(x, y, cx, cy, kx, ky);
      const long double pu = cx - kx * (cx - x);
      const long double pv = cy - ky * (cy - y);
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (!hq) {
        const int32_t sx = axis == Axis::Vert ? x : NearestIndex(pu, W);
        const int32_t sy = axis == Axis::Horz ? y : NearestIndex(pv, H);
        Copy3(o, src[sy] + static_cast<size_t>(sx) * 3);
      } else if (axis == Axis::Horz) {
        SampleLinear(src[y], 3, W, static_cast<double>(pu), o);
      } else if (axis == Axis::Vert) {
        SampleLinear(src[0] + static_cast<size_t>(x) * 3, stride, H, static_cast<double>(pv), o);
      } else {
        SampleBilinear(src, W, H, static_cast<double>(pu), static_cast<double>(pv), o);
      }
    }
  });
  f.WriteBack(1);
}

}  // namespace kavrin::wave
