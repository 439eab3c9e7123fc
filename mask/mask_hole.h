// Mask hole removal: a median of each pixel and its 4 or 8 neighbours, repeated.
//
// In one pass every pixel gathers itself and its neighbours that lie inside the picture: with
// N4 the left, upper, right and lower pixel (5 values inside, 4 on an edge, 3 at a corner), with
// N8 the 3 × 3 square (9 inside, 6 on an edge, 4 at a corner). Each byte becomes the middle of its
// sorted values; for an even count the two middle values added and halved (truncated), so a corner
// of 0, 0, 255, 255 under N8 gives 127. Every pass reads only the previous pass's result, so n
// passes equal n runs of one pass.
//
// The rows of a pass run in parallel bands (base/parallel_rows.h), the result the same at any
// thread count. Every row of every pass is reported in order from the calling thread,
// ReportProgress(H, row), each report or run of reports followed by Pump() (one thread: after each
// row). The run cannot be cancelled.
// passes is taken within 1..20; an empty mask gives an empty result.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

Bitmap RemoveMaskHoles(const Bitmap& mask, bool eightNeighbours, int32_t passes, ProgressSink& sink);
// The same into `out` (its buffer is reused when it is large enough; `out` must not be `mask`).
void RemoveMaskHoles(const Bitmap& mask, Bitmap& out, bool eightNeighbours, int32_t passes, ProgressSink& sink);

}  // namespace kavrin
