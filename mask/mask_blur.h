// Mask blur: a weighted mean of the mask over a square window, with a share of the unblurred
// mask kept.
//
// For each pixel (x, y) of a W × H mask the window holds the offsets (l, k) with
//   l = −min(x, r − 1) .. min(r, W − x) − 1,   k = −min(y, r − 1) .. min(r, H − y) − 1,
// a (2r − 1)² square centred on the pixel and clipped to the picture. Each byte becomes
//   ((100 − t) × (S / T) + t × v) / 100,   S = Σ w(l, k) × byte,  T = Σ w(l, k),
// with integer divisions and v the pixel's own byte. The weight w by weighting (sort):
//   0  w = 1 (plain mean; computed with running sums);
//   1  a = ⌊r√2⌋ + 1; on the axes a / |k| or a / |l| (integer), elsewhere ⌊a / √(l² + k²)⌋;
//   2  a = ⌊(√(2r²))² + 1⌋ in long double (9, 18, 33, 50, ... for r = 2, 3, 4, 5); on the axes
//      a − k² or a − l², elsewhere ⌊a − u × u⌋ with u = √(l² + k²) rounded to double and the
//      product taken in long double;
//   3  a as for 1; on the axes a − |k| or a − |l|, elsewhere ⌊a − √(l² + k²)⌋;
// and w(0, 0) = a. The weights depend only on the offset, so they are computed once per run.
// When B = G = R in every pixel one channel is computed and copied (the same result).
//
// The rows run in parallel bands (base/parallel_rows.h), the result the same at any thread count.
// Every row is reported in order from the calling thread, ReportProgress(H, row), each report or
// run of reports followed by Pump() (one thread: after each row). The run cannot be cancelled. r is taken
// within 1..20 and t within 0..100; an empty mask gives an empty result.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

// The base weight a of a weighting (1 for weighting 0).
int32_t BlurBaseWeight(int32_t sort, int32_t r);
// The (2r − 1)² weights, row k + r − 1, column l + r − 1.
std::vector<int32_t> BlurWeights(int32_t sort, int32_t r);

Bitmap BlurMask(const Bitmap& mask, int32_t sort, int32_t r, int32_t t, ProgressSink& sink);
// The same into `out` (its buffer is reused when it is large enough; `out` must not be `mask`).
void BlurMask(const Bitmap& mask, Bitmap& out, int32_t sort, int32_t r, int32_t t, ProgressSink& sink);

}  // namespace kavrin
