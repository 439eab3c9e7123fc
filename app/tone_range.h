// Tone ranges: limiting a colour change to the highlights, midtones or shadows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kavrin {

enum TToneRange : int32_t { trAll = 0, trHighlight = 1, trMidtone = 2, trShadow = 3 };

// Three tables of 256 percentages (0..100): highlight, midtone, shadow, indexed by a channel value.
using ToneRangeWeights = std::array<std::array<double, 256>, 3>;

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

}  // namespace kavrin
