// The inner steps of the Gaussian blur, over a run of channel values:
//
//   sums[i] := (double)((long double)sums[i] + (long double)w × q[i])     (AddWeighted)
//   out[i]  := the truncated quotient sums[i] / wsum, clamped to 0..255    (Quotient)
//
// exactly as the extended-precision expressions give them, one value at a time. The product of a
// double weight and an 8-bit value is exact in 64 bits, so each step is one rounding of the exact
// sum X = sum + w × v to 64 bits and then one to 53.
//
// Besides the x87 form there are quick forms for processors with AVX2 and FMA (4 lanes) and with
// AVX-512 (8 lanes), chosen once at run time. They give the same bytes by deciding, not by
// repeating the steps. Each lane sums its window in plain double arithmetic (one fused
// multiply-add a step) and takes q = sum × inverse. All terms are non-negative, so both that sum
// and the extended one lie within count × 2^-52 of the exact sum, relative to it, and q lies
// within 2^-43 of the quick sum's quotient: the extended quotient is within (count + 2) × 2^-43 of
// q (quotients stay below 256). Where q lies farther than (count + 2) × 2^-40 from every whole
// number (and below 255), truncating q gives the extended result. The other lanes are windows of
// one value (found by a byte minimum and maximum over the window), whose quotient the extended
// steps give once per value, and exact hits such as mirrored pairs c − d, c + d (common in short
// windows): those take the extended steps done exactly in doubles, a vector of lanes at a time
// (see StepAvx2), which needs 2^-7 ≤ w ≤ 1 (every Gaussian weight within the reach is at least
// e^-4.5), sums non-negative, on the 2^-59 grid and far below 2^40 (as every such sum is).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/numeric.h"
#include "base/pixel.h"

namespace kavrin {

// sum + w × v, the expression in extended precision, the sum kept as a double.
inline double AddWeighted(double sum, double w, int32_t v) {
  return static_cast<double>(static_cast<long double>(sum) + static_cast<long double>(w) * v);
}
inline double AddWeight(double sum, double w) {
  return static_cast<double>(static_cast<long double>(sum) + static_cast<long double>(w));
}
inline uint8_t Quotient(double sum, double wsum) {
  return static_cast<uint8_t>(Clamp255(ToInt(static_cast<long double>(sum) / static_cast<long double>(wsum))));
}
// The same quotient for a non-negative sum, given inverse = 1 / wsum (in double). sum × inverse
// lies within 2^-44 of the exact quotient (two roundings of relative size 2^-53, a quotient below
// 2^8), and the extended quotient within 2^-57 of it; where sum × inverse is farther than 2^-40
// from every integer all three truncate alike. Near an integer, and from 255 up, the extended
// division decides.
inline uint8_t QuotientBy(double sum, double wsum, double inverse) {
  const double q = sum * inverse;
  if (q >= 0.0 && q < 255.0) {
    const int32_t t = static_cast<int32_t>(q);
    const double f = q - static_cast<double>(t);
    if (f > 0x1p-40 && f < 1.0 - 0x1p-40) return static_cast<uint8_t>(t);
  }
  return Quotient(sum, wsum);
}

// The same quotient without extended arithmetic, for a sum whose quick quotient q = sum × inverse
// lies within 2^-40 of a whole number m ≥ 0 (where QuotientBy turns to the extended division), or
// at 255 and above. Every window holds the centre, whose weight is 1, so wsum ≥ 1 and, for m ≥ 1,
// sum > wsum / 2: both sum and m × wsum lie on the grid of half wsum's step, which is finer than
// neither 2^-54 × wsum, and their difference d = sum − m × wsum is exact in one fused
// multiply-add (it is below 2^-38 × wsum). The extended quotient rounds Q = sum / wsum to 64 bits;
// where d < 0, Q lies at least 2^-54 below m, farther than the half 64-bit step below m (at most
// 2^-57 as m ≤ 256), so it stays below m. Its truncation is therefore m where d ≥ 0 and m − 1
// where d < 0, clamped to 255. The quick forms take this step a vector at a time.
inline uint8_t QuotientNearWhole(double sum, double wsum, double inverse) {
  const double m = std::nearbyint(sum * inverse);
  if (m < 1.0) return 0;
  const double r = std::fma(-m, wsum, sum) >= 0.0 ? m : m - 1.0;
  return static_cast<uint8_t>(r > 255.0 ? 255.0 : r);
}

enum class GaussStepForm : uint8_t { Extended, Avx2, Avx512 };

// Whether a form runs on this processor (Extended always does).
bool GaussStepFormRuns(GaussStepForm form);
// The fastest form this processor runs.
GaussStepForm BestGaussStepForm();

// One run of a window's sums and quotients, for i in 0 .. n − 1:
//   sum := 0; for k in 0 .. count − 1: sum := AddWeighted(sum, w[k], src[k × stride + i]);
//   out[i] := QuotientBy(sum, wsum, inverse)
// (count ≥ 1, 2^-7 ≤ w[k] ≤ 1, wsum their extended sum, inverse = 1 / wsum).
void GaussWindowRun(GaussStepForm form, const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count,
                    uint8_t* out, size_t n, double wsum, double inverse);

}  // namespace kavrin
