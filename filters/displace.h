// Sampling blocks of the displacement filters: a result pixel is taken from the unchanged source
// at a computed position, as the nearest pixel (plain variants), or blended with its successor
// along one axis (SampleLinear) or with its three neighbours (SampleBilinear) in the high-quality
// variants. Positions are truncated toward zero (saturating, so huge, infinite and NaN positions
// are safe) and then clamped into the picture; the blend weights are the fractions of the
// unclamped positions, also beyond the 32-bit range.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "base/numeric.h"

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
// ToInt(t) and Fraction(t) together. Inside the 32-bit range (NaN fails both comparisons) the
// truncation is the conversion itself and trunc(t) is that integer; the fraction then differs
// only in the sign of a zero (−0.0 − −0.0 against −0.0 − 0), which no blend below can see: a zero
// fraction f gives 1 − f = 1 and f × p a zero that leaves every sum it joins as it is.
inline void Split(double t, int32_t& i, double& f) {
  if (t > -2147483648.0 && t < 2147483647.0) {
    i = static_cast<int32_t>(t);
    f = t - static_cast<double>(i);
  } else {
    i = ToInt(t);
    f = Fraction(t);
  }
}
// B, G, R of a pixel as the doubles {B, G} and {R, 0}.
inline void Load(const uint8_t* p, __m128d& lo, __m128d& hi) {
  const __m128i v = _mm_setr_epi32(p[0], p[1], p[2], 0);
  lo = _mm_cvtepi32_pd(v);
  hi = _mm_cvtepi32_pd(_mm_unpackhi_epi64(v, v));
}
// Two neighbouring pixels p and p + 3 (8 readable bytes at p): {B, G}, {R, −}, {B', G'}, {R', −}
// (the second lane of the R vectors is left over and never stored).
inline void LoadPair(const uint8_t* p, __m128d& lo, __m128d& hi, __m128d& lo2, __m128d& hi2) {
  const __m128i z = _mm_setzero_si128();
  const __m128i w16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), z);
  const __m128i first = _mm_unpacklo_epi16(w16, z);
  const __m128i second = _mm_unpacklo_epi16(_mm_srli_si128(w16, 6), z);
  lo = _mm_cvtepi32_pd(first);
  hi = _mm_cvtepi32_pd(_mm_unpackhi_epi64(first, first));
  lo2 = _mm_cvtepi32_pd(second);
  hi2 = _mm_cvtepi32_pd(_mm_unpackhi_epi64(second, second));
}
// Finish on two lanes: the clamp into 0 .. 255 (max and min keep v where it lies inside, as the
// two tests do), + 0.5, truncation.
inline __m128i Finish2(__m128d v) {
  v = _mm_min_pd(_mm_max_pd(v, _mm_setzero_pd()), _mm_set1_pd(255.0));
  return _mm_cvttpd_epi32(_mm_add_pd(v, _mm_set1_pd(0.5)));
}
inline void Store(__m128i lo, __m128i hi, uint8_t out[3]) {
  out[0] = static_cast<uint8_t>(_mm_cvtsi128_si32(lo));
  out[1] = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(lo, 4)));
  out[2] = static_cast<uint8_t>(_mm_cvtsi128_si32(hi));
}
}  // namespace displace_detail

// Linear along one line of n pixels. `line` is the first pixel of the line and `step` the byte
// distance between neighbours (3 along a row, the row stride along a column). The fraction is taken
// before the clamp; at or past the last pixel the neighbour is the pixel itself. Writes B, G, R to out.
// Each channel is Finish(p0 × (1 − f) + p1 × f), two channels to a vector.
inline void SampleLinear(const uint8_t* line, size_t step, int32_t n, double t, uint8_t out[3]) {
  using namespace displace_detail;
  int32_t u;
  double fs;
  Split(t, u, fs);
  u = u < 0 ? 0 : (u > n - 1 ? n - 1 : u);
  const uint8_t* p0 = line + static_cast<size_t>(u) * step;
  const uint8_t* p1 = (u < n - 1) ? p0 + step : p0;
  __m128d a0, a1, b0, b1;
  if (step == 3 && u < n - 2) {
    LoadPair(p0, a0, a1, b0, b1);  // along a row, inside it: both pixels in one read
  } else {
    Load(p0, a0, a1);
    Load(p1, b0, b1);
  }
  const __m128d g = _mm_set1_pd(1.0 - fs), f = _mm_set1_pd(fs);
  Store(Finish2(_mm_add_pd(_mm_mul_pd(a0, g), _mm_mul_pd(b0, f))),
        Finish2(_mm_add_pd(_mm_mul_pd(a1, g), _mm_mul_pd(b1, f))), out);
}

// Bilinear at (u, v). On the last row p01 and p11 are p00; in the last column p10 and p11 are p00.
// Each channel is Finish((1 − fy) × top + fy × bottom) with top = (1 − fx) × p00 + fx × p10 and
// bottom = (1 − fx) × p01 + fx × p11, two channels to a vector.
inline void SampleBilinear(const uint8_t* const* rows, int32_t w, int32_t h, double u, double v, uint8_t out[3]) {
  using namespace displace_detail;
  int32_t i, j;
  double fx, fy;
  Split(u, i, fx);
  Split(v, j, fy);
  i = i < 0 ? 0 : (i > w - 1 ? w - 1 : i);
  j = j < 0 ? 0 : (j > h - 1 ? h - 1 : j);
  const bool right = i < w - 1, down = j < h - 1;
  const uint8_t* p00 = rows[j] + static_cast<size_t>(i) * 3;
  const uint8_t* p10 = right ? p00 + 3 : p00;
  const uint8_t* p01 = down ? rows[j + 1] + static_cast<size_t>(i) * 3 : p00;
  const uint8_t* p11 = (right && down) ? p01 + 3 : p00;
  __m128d a0, a1, b0, b1, c0, c1, d0, d1;
  if (right && down && i < w - 2) {
    // Inside the picture: a pixel and its right neighbour in one 8-byte read from each row (the
    // two bytes past them still belong to the row), spread into the same lanes as Load.
    LoadPair(p00, a0, a1, b0, b1);
    LoadPair(p01, c0, c1, d0, d1);
  } else {
    Load(p00, a0, a1);
    Load(p10, b0, b1);
    Load(p01, c0, c1);
    Load(p11, d0, d1);
  }
  const __m128d gx = _mm_set1_pd(1.0 - fx), fx2 = _mm_set1_pd(fx);
  const __m128d gy = _mm_set1_pd(1.0 - fy), fy2 = _mm_set1_pd(fy);
  const __m128d top0 = _mm_add_pd(_mm_mul_pd(gx, a0), _mm_mul_pd(fx2, b0));
  const __m128d top1 = _mm_add_pd(_mm_mul_pd(gx, a1), _mm_mul_pd(fx2, b1));
  const __m128d bottom0 = _mm_add_pd(_mm_mul_pd(gx, c0), _mm_mul_pd(fx2, d0));
  const __m128d bottom1 = _mm_add_pd(_mm_mul_pd(gx, c1), _mm_mul_pd(fx2, d1));
  Store(Finish2(_mm_add_pd(_mm_mul_pd(gy, top0), _mm_mul_pd(fy2, bottom0))),
        Finish2(_mm_add_pd(_mm_mul_pd(gy, top1), _mm_mul_pd(fy2, bottom1))), out);
}

}  // namespace kavrin
