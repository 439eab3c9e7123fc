// The frame of the coordinate-remap filters: an input copy that is only read, an output copy that
// starts as the input and takes the result, one pass over the output rows in parallel bands
// (base/parallel_rows.h: cancel test, progress in row order, pump), and the samplers that turn
// a source position into a colour.
//
//   Remap m(st);                                  // copies, row tables, W and H
//   remap::RowScratch<double> wave(n);            // a row buffer of n values per thread
//   m.Rows([&](int32_t y, uint8_t* out) {         // every output row; hands the result back
//     double* w = wave.Local(); ...               // writes only its own row and its own scratch
//   });
//
// Positions are truncated toward zero into 32-bit integers (saturating: NaN, infinities and huge
// values stay safe) and clamped into the picture only after that. Both samplers clamp; the
// tunnel and mirror-circle filters wrap a coordinate once before sampling.
#pragma once

#include <cstdint>
#include <vector>

#include "base/numeric.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin::remap {

// π as the double the formulas use.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;

inline void Copy3(uint8_t* dst, const uint8_t* src) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

inline int32_t ClampIndex(int64_t v, int32_t n) {
  return v < 0 ? 0 : (v > n - 1 ? n - 1 : static_cast<int32_t>(v));
}

// The pixel at the integer position (sx, sy) after clamping each coordinate into the picture.
inline const uint8_t* Nearest(const uint8_t* const* rows, int32_t w, int32_t h, int64_t sx, int64_t sy) {
  return rows[ClampIndex(sy, h)] + static_cast<size_t>(ClampIndex(sx, w)) * 3;
}

// A channel value v in 0 .. 255 rounded as trunc(v + 0.5) with the sum in extended precision.
// In double the sum can only round up across a whole number when v lies just below 0.5, so that
// case is taken apart and the rest stays in double.
inline uint8_t RoundChannel(double v) {
  if (v < 0.0) v = 0.0;
  else if (v > 255.0) v = 255.0;
  return v < 0.5 ? uint8_t{0} : static_cast<uint8_t>(static_cast<int32_t>(v + 0.5));
}

// The fraction of a position after truncation toward zero; a position too large for a 32-bit
// integer (or NaN) samples its border pixel without a blend.
inline double Fraction(double v, int32_t i) {
  const double f = v - static_cast<double>(i);
  return (f > -1.0 && f < 1.0) ? f : 0.0;
}

// Bilinear at the real position (fx, fy). The fractions are taken before the clamp (negative
// left of column 0 and above row 0); on the last column and the last row the missing neighbours
// are the base pixel itself. Each channel is limited to 0 .. 255 and rounded.
inline void Bilinear(const uint8_t* const* rows, int32_t w, int32_t h, double fx, double fy, uint8_t* out) {
  int32_t ix = ToInt(fx), iy = ToInt(fy);
  const double dx = Fraction(fx, ix), dy = Fraction(fy, iy);
  ix = ix < 0 ? 0 : (ix > w - 1 ? w - 1 : ix);
  iy = iy < 0 ? 0 : (iy > h - 1 ? h - 1 : iy);
  const bool right = ix < w - 1, down = iy < h - 1;
  const uint8_t* p00 = rows[iy] + static_cast<size_t>(ix) * 3;
  const uint8_t* p10 = right ? p00 + 3 : p00;
  const uint8_t* p01 = down ? rows[iy + 1] + static_cast<size_t>(ix) * 3 : p00;
  const uint8_t* p11 = (right && down) ? p01 + 3 : p00;
  const double ex = 1.0 - dx, ey = 1.0 - dy;
  for (int c = 0; c < 3; ++c) {
    const double a = p00[c] * ex + p10[c] * dx;
    const double b = p01[c] * ex + p11[c] * dx;
    out[c] = RoundChannel(ey * a + b * dy);
  }
}

// Wrap-once, integer form: one period back from N or more, one forward from below 0. What is
// still outside is left to the clamp of the sampler.
inline int64_t WrapOnce(int64_t s, int32_t n) {
  if (s >= n) return s - n;
  if (s < 0) return s + n;
  return s;
}

// Wrap-once, real form: the test looks at the truncated value, so −1 < f < 0 stays.
inline double WrapOnce(double f, int32_t n) {
  const int32_t t = ToInt(f);
  if (t >= n) return f - n;
  if (t < 0) return f + n;
  return f;
}

// A per-thread row buffer of n values for the row functions of a parallel pass: Local() hands
// the calling thread its own buffer (made on first use, kept for its later rows).
template <class T>
class RowScratch {
 public:
  explicit RowScratch(size_t n) : bufs_([n] { return std::vector<T>(n); }) {}
  T* Local() { return bufs_.local().data(); }

 private:
  ScratchPerThread<std::vector<T>> bufs_;
};

// One pass over the output rows. Rows are independent (each reads the unchanged input and
// writes its own output row), so they run in parallel bands; the result is handed back also
// after a cancel (the caller then drops it).
class Remap {
 public:
  explicit Remap(EffectState& st) : f_(st, 2), in(f_.Rows(0)), W(f_.Width()), H(f_.Height()) {}

  template <class RowFn>
  void Rows(RowFn&& fn) {
    uint8_t* const* out = f_.Rows(1);
    ParallelRows(f_.State(), H, [&](int32_t y) { fn(y, out[y]); });
    f_.WriteBack(1);
  }

 private:
  RunFrame f_;

 public:
  const uint8_t* const* in;
  const int32_t W, H;
};

}  // namespace kavrin::remap
