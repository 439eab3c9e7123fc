// Placing a picture into a rectangle of a mask: the mask file's load and the mask's move/resize.
//
// PlaceInto(src, target, X, Y, W, H, choice, sink) resamples the sw × sh picture src into the
// rectangle (X, Y, W, H) of target (tw × th):
// - the rectangle is clipped to the target: columns max(X, 0) .. min(X + W, tw) − 1, rows
//   max(Y, 0) .. min(Y + H, th) − 1; target pixels outside it keep their value, and only the
//   clipped part is computed;
// - target pixel (j, i) reads fx = (j − X) × sw / W, fy = (i − Y) × sh / H (double, product
//   first), tx = trunc(fx) < sw, ty = trunc(fy) < sh;
// - choice 0 (nearest): src(tx, ty), all three bytes; choice 1 (bilinear): BilinearSample of
//   geometry/bilinear.h (the right and lower neighbours, p00 past the last column or row, each byte
//   trunc(value + 0.5)). The three bytes are taken over as they are (no conversion to grey).
// - with a sink: ReportProgress(clipped bottom, row) and Pump() after each row.
// An empty src, W or H below 1, or a rectangle outside the target changes nothing.
//
// The two dialogs' whole runs, each computed into a copy so that a failure leaves the mask as it
// was (the caller assigns the result):
// - LoadMaskPicture: sort 0 stretches the file over the whole mask (no progress); sort 1 places
//   it into (X, Y, W, H) over the mask, first cleared to 255 when `clear` is set.
// - ResizeMaskBox: the cut-out (the box's content taken when the dialog opened) placed into
//   (X, Y, W, H) over the mask, first cleared to 255 when `clear` is set.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

struct PlaceRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 1;
  int32_t height = 1;
};

void PlaceInto(const Bitmap& src, Bitmap& target, const PlaceRect& r, int32_t choice, ProgressSink* sink);

Bitmap LoadMaskPicture(const Bitmap& file, const Bitmap& mask, int32_t sort, int32_t choice, bool clear, const PlaceRect& r,
                       ProgressSink* sink);

// The content of the inclusive box left..right, top..bottom (clipped to the mask).
Bitmap CutOut(const Bitmap& mask, int32_t left, int32_t top, int32_t right, int32_t bottom);
Bitmap ResizeMaskBox(const Bitmap& cutout, const Bitmap& mask, int32_t choice, bool clear, const PlaceRect& r, ProgressSink* sink);

}  // namespace kavrin
