// A mask read as byte planes by the row engines of the mask dialogs: one plane when B = G = R in
// every pixel (the usual grey mask, computed once and copied to all three bytes), else three
// planes B, G, R. A plane row is pulled out of the 24-bit mask when it is first asked for and
// kept in a ring of `window` rows, so an engine that looks at most `window` consecutive rows at
// once never holds a whole plane. Results go straight into the 24-bit result through StoreRow.
#pragma once

#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// One T per thread of a parallel row run, made by that thread on its first row and kept for its
// later rows: slot i belongs to the thread of index i in the task arena (the calling thread of a
// one-thread run takes slot 0). Plain heap memory, which the thread sanitizer follows.
template <class T>
class WorkersPerThread {
 public:
  WorkersPerThread() : slots_(static_cast<size_t>(std::max(1, tbb::this_task_arena::max_concurrency()))) {}
  template <class Make>
  T& Local(const Make& make) {
    const int i = tbb::this_task_arena::current_thread_index();
    std::unique_ptr<T>& slot = slots_[i >= 0 && static_cast<size_t>(i) < slots_.size() ? static_cast<size_t>(i) : 0];
    if (!slot) slot = make();
    return *slot;
  }

 private:
  std::vector<std::unique_ptr<T>> slots_;
};

// Writes one row given per plane (one plane: to all three bytes) into row y of a 24-bit picture.
void StoreRow(Bitmap& out, int32_t y, const uint8_t* const* rows, size_t planes);

}  // namespace kavrin
