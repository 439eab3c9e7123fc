// Sampling blocks of the displacement filters: a result pixel is taken from the unchanged source
// at a computed position, as the nearest pixel (plain variants), or blended with its successor
// along one axis (SampleLinear) or with its three neighbours (SampleBilinear) in the high-quality
// variants. Positions are truncated toward zero (saturating, so huge, infinite and NaN positions
// are safe) and then clamped into the picture.
#pragma once

#include <cstdint>

#include "app/numeric.h"

namespace kavrin {

// Source index of a plain variant for index k displaced by d tenths of a pixel:
// (10 × k + d) / 10, truncated toward zero (not clamped; the sampler clamps).
inline int32_t TenthsIndex(int32_t k, int32_t d) { return (10 * k + d) / 10; }
// Source coordinate of a high-quality variant: (10 × k + d) × 0.1 as a double.
inline double TenthsCoord(int32_t k, int32_t d) { return static_cast<double>(10 * k + d) * 0.1; }

// Nearest: the pixel at (column, row) after clamping each into the picture.
// rows: the source row table; w, h: the picture size (both at least 1).
inline const uint8_t* SampleNearest(const uint8_t* const* rows, int32_t w, int32_t h, int32_t column, int32_t row) {
  column = column < 0 ? 0 : (column > w - 1 ? w - 1 : column);
  row = row < 0 ? 0 : (row > h - 1 ? h - 1 : row);
  return rows[row] + static_cast<size_t>(column) * 3;
}

namespace displace_detail {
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
  const double f = (t == t) ? t - static_cast<double>(u) : 0.0;
  const double fs = (f == f && f > -1.0 && f < 1.0) ? f : 0.0;  // inf/NaN positions sample the border
  u = u < 0 ? 0 : (u > n - 1 ? n - 1 : u);
  const uint8_t* p0 = line + static_cast<size_t>(u) * step;
  const uint8_t* p1 = (u < n - 1) ? p0 + step : p0;
  for (int c = 0; c < 3; ++c) out[c] = displace_detail::Finish(p0[c] * (1.0 - fs) + p1[c] * fs);
}

// Bilinear at (u, v). On the last row p01 and p11 are p00; in the last column p10 and p11 are p00.
inline void SampleBilinear(const uint8_t* const* rows, int32_t w, int32_t h, double u, double v, uint8_t out[3]) {
  int32_t i = ToInt(u), j = ToInt(v);
  double fx = (u == u) ? u - static_cast<double>(i) : 0.0;
  double fy = (v == v) ? v - static_cast<double>(j) : 0.0;
  if (!(fx > -1.0 && fx < 1.0)) fx = 0.0;
  if (!(fy > -1.0 && fy < 1.0)) fy = 0.0;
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
