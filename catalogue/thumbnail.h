// Fitting a document and its mask into a square preview box (180 × 180 in the dialogs), and the
// small geometry of the catalogue's preview: the window cut from the document, the frame drawn on
// the thumbnail and the whole-image time estimate.
//
// API
//   FittedThumbnailSize(w, h[, box])   the fitted size: a document that fits the box keeps its
//                              size; otherwise g = w × box / h and h' = h × box / w (truncated):
//                              (box, h') when g > box, else (g, box) when h' > box, else
//                              (box, box). Each side is at least 1 (a 200 × 1 document gives
//                              180 × 1, not 180 × 0). An empty document gives 0 × 0.
//   FittedThumbnailSize(w, h, PreviewBox)   the same rule in a box of its own width and height
//                              (140 × 120 in the correction dialogs); with keep_zero a side that
//                              truncates to 0 stays 0 (2000 × 10 in 140 × 120 gives 140 × 0, and the
//                              previews are then empty).
//   FitThumbnail(image, mask, thumb_image, thumb_mask[, box])   the fit itself: a document that
//                              fits is copied unscaled; otherwise the image is scaled by
//                              ResampleBilinear (geometry/bilinear.h) and the mask by nearest pixel
//                              (x × w / tw in integers). A mask of another size than the image is
//                              sampled over its own size; an empty mask gives an all-255 thumbnail
//                              mask (no selection).
//   CentreInBox(box_origin, size[, box])   the left (or top) that centres a picture of size in
//                              a box of side `box` whose inner corner is box_origin.
//   PreviewWindowSpan(point, image, thumb)   one axis of the preview window: the document span
//                              (start, length) of at most 180 pixels around a thumbnail point.
//   PreviewFrameSpan(point, image, thumb)    one axis of the frame on the thumbnail (first, last).
//   PreviewMilliseconds(t)     a preview's time t in whole milliseconds, truncated (250.999 ms
//                              gives 250), clamped to 0 … INT32_MAX: what 処理時間 shows and what
//                              the estimate below scales.
//   WholeImageEstimateMs(ms, w, h, aw, ah[, add])   the whole-image estimate in ms from a
//                              preview that took ms whole milliseconds on an aw × ah result:
//                              ((ms × w / aw) × h / ah) × 108 / 100 + add (100 unless given: the
//                              picture dialogs add their pattern time), left to right, each
//                              division truncating; 64 bits, so a large document does not
//                              overflow (a 0 × 0 result counts as 1 × 1). 250 ms on 180 × 180 of
//                              1000 × 800: 1388, 6168, 6661, 6761; 0 ms: 100. The catalogue and
//                              every effect dialog use it.
//   TimePreview(state, run)    runs a preview's work, run(state), and returns its time as an apply
//                              would take it: its row bands' work shared evenly by the threads the
//                              apply will have (base/parallel_rows.h, TimeSharingBands). A preview
//                              shorter than 100 ms runs once more, on a copy of the state as it was
//                              prepared (no progress; the generator left where the first run left
//                              it), and the shorter time counts: a dialog's first run pays for cold
//                              caches and first allocations, which an apply pays once.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "base/bitmap.h"
#include "base/effect_state.h"

namespace kavrin {

inline constexpr int32_t ThumbnailBox = 180;

// A preview box: its size, and whether a side that truncates to 0 stays 0 (else it becomes 1).
struct PreviewBox {
  int32_t width = ThumbnailBox;
  int32_t height = ThumbnailBox;
  bool keep_zero = false;
};

struct ThumbnailSize {
  int32_t width = 0;
  int32_t height = 0;
};

ThumbnailSize FittedThumbnailSize(int32_t image_width, int32_t image_height, const PreviewBox& box);
inline ThumbnailSize FittedThumbnailSize(int32_t image_width, int32_t image_height,
                                         int32_t box = ThumbnailBox) {
  return FittedThumbnailSize(image_width, image_height, PreviewBox{box, box, false});
}

void FitThumbnail(const Bitmap& image, const Bitmap& mask, Bitmap& thumb_image, Bitmap& thumb_mask,
                  const PreviewBox& box);
inline void FitThumbnail(const Bitmap& image, const Bitmap& mask, Bitmap& thumb_image,
                         Bitmap& thumb_mask, int32_t box = ThumbnailBox) {
  FitThumbnail(image, mask, thumb_image, thumb_mask, PreviewBox{box, box, false});
}

inline int32_t CentreInBox(int32_t box_origin, int32_t size, int32_t box = ThumbnailBox) {
  return box_origin + (box - size) / 2;
}

struct Span {
  int32_t first = 0;
  int32_t second = 0;
};

// {start, length} in document pixels.
Span PreviewWindowSpan(int32_t point, int32_t image_size, int32_t thumb_size);
// {first, last} in thumbnail pixels.
Span PreviewFrameSpan(int32_t point, int32_t image_size, int32_t thumb_size);

std::chrono::microseconds TimePreview(EffectState& state, const std::function<void(EffectState&)>& run);

int32_t PreviewMilliseconds(std::chrono::microseconds elapsed);

int64_t WholeImageEstimateMs(int64_t elapsed_ms, int32_t image_width, int32_t image_height, int32_t after_width,
                             int32_t after_height, int64_t add_ms = 100);

}  // namespace kavrin
