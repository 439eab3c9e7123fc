// Sampling blocks of the displacement filters: a result pixel is taken from the unchanged source
// at a computed position, as the nearest pixel (plain variants), or blended with its successor
// along one axis (SampleLinear) or with its three neighbours (SampleBilinear) in the high-quality
// variants. Positions are truncated toward zero (saturating, so huge, infinite and NaN positions
// are safe) and then clamped into the picture; the blend weights are the fractions of the
// unclamped positions, also beyond the 32-bit range.
#pragma once

#include <cmath>
#include <cstdint>

#include "app/numeric.h"

namespace kavrin {

// Source index of a plain variant for index k displaced by d tenths of a pixel:
// (10 × k + d) / 10, truncated toward zero (not clamped; the sampler clamps).
inline int32_t TenthsIndex(int32_t k, int32_t d) { return (10 * k + d) / 10; }
// Source coordinate of a high-quality variant: the double nearest to (10 × k + d) / 10 (for
// 10 × k + d = 3 that is 0.29999999999999999, not the 0.30000000000000004 of a product by 0.1).
// For 32-bit k and d, 10 × k + d is exact in 64 bits and in a double, so the one division rounds once.
inline double TenthsCoord(int64_t k, int64_t d) { return static_cast<double>(10 * k + d) / 10.0; }

// Nearest: the pixel at (column, row) after clamping each into the picture.
// rows: the source row table; w, h: the picture size (both at least 1).
inline const uint8_t* SampleNearest(const uint8_t* const* rows, int32_t w, int32_t h, int32_t column, int32_t row) {
  column = column < 0 ? 0 : (column > w - 1 ? w - 1 : column);
  row = row < 0 ? 0 : (row > h - 1 ? h - 1 : row);
  return rows[row] + static_cast<size_t>(column) * 3;
}

namespace displace_detail {
// The fraction t - trunc(t) of a finite position, whatever its size (0 for inf and NaN, which
// sample the border).
inline double Fraction(double t) { return std::isfinite(t) ? t - std::trunc(t) : 0.0; }
inline uint8_t Finish(double v) {
  if (v < 0.0) v = 0.0;
  if (v > 255.0) v = 255.0;
  return static_cast<uint8_t>(static_cast<int32_t>(v + 0.5));
}
}  // namespace displace_detail

// Linear along one line of n pixels. `line` is the first pixel of the line and `step` the byte
// distance between neighbours (3 along a row, the row stride along a column). The fraction is taken
// before the clamp; at or past the last pixel the neighbour is the pixel itself. Writes B, G, R to out.
inline void SampleLinear(const uint8_t* line, size_t step, int32_t n, double t, uint8_t out[3]) {
  int32_t u = ToInt(t);
  const double fs = displace_detail::Fraction(t);
  u = u < 0 ? 0 : (u > n - 1 ? n - 1 : u);
  const uint8_t* p0 = line + static_cast<size_t>(u) * step;
  const uint8_t* p1 = (u < n - 1) ? p0 + step : p0;
  for (int c = 0; c < 3; ++c) out[c] = displace_detail::Finish(p0[c] * (1.0 - fs) + p1[c] * fs);
}

// Bilinear at (u, v). On the last row p01 and p11 are p00; in the last column p10 and p11 are p00.
inline void SampleBilinear(const uint8_t* const* rows, int32_t w, int32_t h, double u, double v, uint8_t out[3]) {
  int32_t i = ToInt(u), j = ToInt(v);
  const double fx = displace_detail::Fraction(u);
  const double fy = displace_detail::Fraction(v);
  i = i < 0 ? 0 : (i > w - 1 ? w - 1 : i);
  j = j < 0 ? 0 : (j > h - 1 ? h - 1 : j);
  const bool right = i < w - 1, down = j < h - 1;
  const uint8_t* p00 = rows[j] + static_cast<size_t>(i) * 3;
  const uint8_t* p10 = right ? p00 + 3 : p00;
  const uint8_t* p01 = down ? rows[j + 1] + static_cast<size_t>(i) * 3 : p00;
  const uint8_t* p11 = (right && down) ? p01 + 3 : p00;
  for (int c = 0; c < 3; ++c) {
    const double top = (1.0 - fx) * p00[c] + fx * p10[c];
    const double bottom = (1.0 - fx) * p01[c] + fx * p11[c];
    out[c] = displace_detail::Finish((1.0 - fy) * top + fy * bottom);
  }
}

}  // namespace kavrin
