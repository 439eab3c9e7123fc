// Tone ranges: limiting a colour change to the highlights, midtones or shadows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kavrin {

enum TToneRange : int32_t { trAll = 0, trHighlight = 1, trMidtone = 2, trShadow = 3 };

// Three tables of 256 percentages (0..100): highlight, midtone, shadow, indexed by a channel value.
using ToneRangeWeights = std::array<std::array<double, 256>, 3>;

// The two smooth curve samplers the weight tables are made with (the tone curve dialog draws its
// curves with them too). p[0] .. p[last] are points with increasing x (last >= 2 for the
// quadratic spline, >= 2 for Catmull-Rom); t runs through i × 0.001 for i = 0 .. 1000 in every
// piece, and a sample writes its y into column trunc(x) limited to 0..255.
//   SampleQuadraticSpline: the uniform quadratic B-spline pieces k = 0 .. last − 2 (a sample
//     writes only when its column differs from the previous sample's), then a cubic Bézier
//     start piece (P0, P0, (3P0 + P1) / 4, (P0 + P1) / 2) and end piece ((P(n−1) + Pn) / 2,
//     (3Pn + P(n−1)) / 4, Pn, Pn), whose every sample writes.
//   SampleCatmullRom: cubic Hermite segments k = 0 .. last − 1 with Catmull-Rom tangents
//     (one-sided at both ends); a sample writes when its column changes.
struct CurvePoint {
  double x, y;
};
using CurveSamples = std::array<double, 256>;
void SampleQuadraticSpline(const CurvePoint* p, int32_t last, CurveSamples& t);
void SampleCatmullRom(const CurvePoint* p, int32_t last, CurveSamples& t);

// Builds the three weight tables from the shadow/midtone and midtone/highlight boundaries
// (defaults 85 and 170).
void BuildToneRangeWeights(int32_t toneSplitLow, int32_t toneSplitHigh, ToneRangeWeights& weights);

// Applies range k (0..3) to one channel: o unprocessed, p processed. Range 0 returns p;
// otherwise trunc(o + (p - o) × W[k-1][o] × 0.01), not clamped (callers clamp all three channels).
inline int32_t ApplyToneRange(const ToneRangeWeights& w, int32_t k, int32_t o, int32_t p) {
  if (k < 1 || k > 3) return p;
  const int32_t idx = o < 0 ? 0 : (o > 255 ? 255 : o);
  return static_cast<int32_t>(o + (p - o) * w[static_cast<size_t>(k - 1)][static_cast<size_t>(idx)] * 0.01);
}
// The same with the weighted sum in extended precision (long double, 0.01 as a long double).
inline int32_t ApplyToneRangeExt(const ToneRangeWeights& w, int32_t k, int32_t o, int32_t p) {
  if (k < 1 || k > 3) return p;
  const int32_t idx = o < 0 ? 0 : (o > 255 ? 255 : o);
  const long double weight = w[static_cast<size_t>(k - 1)][static_cast<size_t>(idx)];
  return static_cast<int32_t>(o + (p - o) * weight * 0.01L);
}

}  // namespace kavrin
