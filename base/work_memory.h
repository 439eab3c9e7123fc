// Work memory of the filter runs: picture-sized buffers kept between the runs of one dialog.
//
//   ScopedWorkMemory keep;            // a member of the dialog: buffers are kept while it is open
//   ... every RunFrame takes its work copies from the kept buffers and gives them back ...
//
// While at least one ScopedWorkMemory is alive, the work copies of a RunFrame (and the picture
// its WriteBack replaces) go back to a small process-wide store when the frame ends, and the next
// frame copies EffectImage into one of them instead of into freshly allocated memory, which the
// system would fault in page by page on every preview and apply. Without a scope nothing is kept
// and nothing changes. The store holds at most MaxKeptWorkBuffers buffers; the last scope to end
// frees them. Pixels are never read from a kept buffer: a taken buffer is always overwritten by
// a whole picture first. Safe to use from any thread.
#pragma once

#include <cstddef>

#include "base/bitmap.h"

namespace kavrin {

inline constexpr int MaxKeptWorkBuffers = 4;

class ScopedWorkMemory {
 public:
  ScopedWorkMemory();
  ~ScopedWorkMemory();
  ScopedWorkMemory(const ScopedWorkMemory&) = delete;
  ScopedWorkMemory& operator=(const ScopedWorkMemory&) = delete;
};

// A kept picture whose memory holds at least `bytes` bytes and at most twice as many (its size and
// pixels are whatever it held before: assign a picture to it), or an empty picture when none fits
// or no scope is alive.
Bitmap TakeWorkBuffer(size_t bytes);
// Gives a picture's memory back to the store (dropped when no scope is alive or the store is full).
void ReturnWorkBuffer(Bitmap&& b);
// to := from (size and pixels), the bytes copied in parallel bands; to's memory is reused when it
// is large enough.
void CopyPictureInto(const Bitmap& from, Bitmap& to);
// The number of buffers kept now (tests).
int KeptWorkBuffers();

}  // namespace kavrin
