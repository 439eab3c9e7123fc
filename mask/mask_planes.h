// A mask read as byte planes by the row engines of the mask dialogs: one plane when B = G = R in
// every pixel (the usual grey mask, computed once and copied to all three bytes), else three
// planes B, G, R. A plane row is pulled out of the 24-bit mask when it is first asked for and
// kept in a ring of `window` rows, so an engine that looks at most `window` consecutive rows at
// once never holds a whole plane. Results go straight into the 24-bit result through StoreRow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

// 1 when B = G = R in every pixel of the mask, else 3 (rows tested in parallel bands).
size_t MaskPlanes(const Bitmap& mask);

class MaskRows {
 public:
  // planes: MaskPlanes(mask), found once per run; each thread of a run keeps a ring of its own.
  MaskRows(const Bitmap& mask, int32_t window, size_t planes);

  size_t Planes() const { return planes_; }
  int32_t Width() const { return mask_.Width(); }
  int32_t Height() const { return mask_.Height(); }
  // Row y (0 <= y < Height) of plane c; valid until `window` other rows have been asked for.
  const uint8_t* Row(size_t c, int32_t y);

 private:
  const Bitmap& mask_;
  size_t planes_;
  int32_t window_;
  std::vector<uint8_t> ring_;
  std::vector<int32_t> tags_;  // the row each slot holds, per plane
};

// What the parallel row facility (base/parallel_rows.h) asks of a mask run, which cannot be
// cancelled: the sink; run with RowProgress::ReportOnly, every row reported in order.
struct UncancelledRows {
  ProgressSink& sink;
  bool Cancelled() const { return false; }
  ProgressSink& Sink() const { return sink; }
};

// Writes one row given per plane (one plane: to all three bytes) into row y of a 24-bit picture.
void StoreRow(Bitmap& out, int32_t y, const uint8_t* const* rows, size_t planes);

}  // namespace kavrin
