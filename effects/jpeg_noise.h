// JPEG noise removal: per channel on the 3 × 3 neighbourhood, keeping outlines.
//
// RemoveJpegNoise(picture, mask, params, ctl), in this order, each a row loop of its own:
//   1. SelectiveAverage × Passes: v becomes (v + the neighbours n with |n − v| < T) / count, the
//      channel's threshold T (byte 2 red, 1 green, 0 blue); every pass reads the previous one
//      (into a second picture, handed over in a loop of its own).
//   2. CenterWeightedMedian once: the list v, v, v and the direct neighbours (left, above, right,
//      below) that exist; 5 entries: the 3rd smallest, 6: (3rd + 4th) / 2, 7: the 4th (then the
//      hand-over).
//   3. EdgeRestore against the unprocessed picture O, with F the value so far and d = |F − O|:
//      d > EdgeHigh: O; EdgeLow < d ≤ EdgeHigh: min(F, O) + d × (d − EdgeLow) / (EdgeHigh −
//      EdgeLow); else F.
//   4. The blend over the unprocessed picture with the mode and, when used, the mask.
// 2 × Passes + 4 row loops, each reporting its rows in order; the rows of a loop run in parallel
// bands and the result never depends on the thread count (in mode "点ノイズ" each row of the blend
// draws from the generator state after the rows above). A cancel ends the loop under way, and
// every later loop reports its end at once (one thread: after its first row). Neighbours are only
// those that exist, so a picture one pixel wide or high is processed without reading outside it.
//
// NoiseLimits(params) gives MeanThreshold = (299 R + 587 G + 114 B) / 1000, EdgeLow and EdgeHigh
// (percent of it; 0 raised to 1; equal limits make EdgeHigh = EdgeLow + 1; a larger EdgeLow
// swaps). The three steps are exposed for tests on single values.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "effects/effect_frame.h"

namespace kavrin {

struct NoiseParameters {
  int32_t RedThreshold = 8;
  int32_t GreenThreshold = 8;
  int32_t BlueThreshold = 8;
  int32_t Passes = 2;
  int32_t EdgeLowPercent = 25;
  int32_t EdgeHighPercent = 100;
  int32_t BlendMode = 0;
  bool UseMask = true;  // the caller passes "ticked and the document has a mask"
};

struct NoiseLimits {
  int32_t MeanThreshold = 0;
  int32_t EdgeLow = 0;
  int32_t EdgeHigh = 0;
};

NoiseLimits DeriveNoiseLimits(const NoiseParameters& p);
// One value with its list of (up to eight) neighbours.
int32_t SelectiveAverageValue(int32_t v, const int32_t* neighbours, int32_t count, int32_t threshold);
// v with its direct neighbours (2 .. 4 of them).
int32_t CenterWeightedMedianValue(int32_t v, const int32_t* neighbours, int32_t count);
int32_t EdgeRestoreValue(int32_t f, int32_t o, const NoiseLimits& l);

Bitmap RemoveJpegNoise(const Bitmap& picture, const Bitmap& mask, const NoiseParameters& p, const RowControl& ctl);

}  // namespace kavrin
