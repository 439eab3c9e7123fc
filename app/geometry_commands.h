// Exact pixel rearrangements of the whole document (rotation by 90° and 180°, the flips) and the
// rectangle a printed picture is fitted into.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

// Where pixel (x, y) of a W × H picture goes:
//   Clockwise90      (H − 1 − y, x)          new size H × W
//   Anticlockwise90  (y, W − 1 − x)          new size H × W
//   Rotate180        (W − 1 − x, H − 1 − y)
//   FlipHorizontal   (W − 1 − x, y)
//   FlipVertical     (x, H − 1 − y)
//   FlipDiagonal     (W − 1 − x, H − 1 − y)  mirrored through the centre: the same as Rotate180
enum class TurnKind { Clockwise90, Anticlockwise90, Rotate180, FlipHorizontal, FlipVertical, FlipDiagonal };

inline bool TurnSwapsSize(TurnKind k) { return k == TurnKind::Clockwise90 || k == TurnKind::Anticlockwise90; }

// One picture turned by `kind` into a new picture.
Bitmap TurnPicture(const Bitmap& src, TurnKind kind);

// The rotate and flip commands: the image and, by the same mapping, the mask, with a report to
// `sink` after each source row (total = the image's height). Bands of source rows run in parallel
// (base/steady_rows.h). The inputs are left as they are, so
// a picture that cannot be made leaves the document unchanged.
struct TurnedDocument {
  Bitmap image;
  Bitmap mask;
};
TurnedDocument TurnDocument(const Bitmap& image, const Bitmap& mask, TurnKind kind, ProgressSink& sink);

// Printing: the picture scaled by the smaller of pageW / imageW and pageH / imageH (double
// precision; the horizontal scale when they are equal) and drawn at the page's top-left corner.
// right = imageW × s and bottom = imageH × s, truncated. Returns false (nothing to print) when the
// picture or the page is empty.
struct PrintRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};
bool PrintFitRect(int32_t pageW, int32_t pageH, int32_t imageW, int32_t imageH, PrintRect& out);

}  // namespace kavrin
