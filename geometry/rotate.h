// Rotation of the whole document, image and mask together, clockwise by 0.00° .. 359.99°.
//
//   PicturePair out = RotateDocument(doc.DocImage, hasMask ? &doc.DocMask : nullptr,
//                                    {degrees, hundredths, quality, colour}, sink);
//
// 1. A = degrees + hundredths × 0.01. Whole quarter turns are exact pixel moves (TurnDocument):
//    trunc(A) >= 270: (x, y) -> (y, W − 1 − x), q = A − 270; >= 180: the half turn, q = A − 180;
//    >= 90: (x, y) -> (H − 1 − y, x), q = A − 90; else none, q = A. ReportProgress(H, y) per
//    source row of the turn. W2 × H2 is the turned size.
// 2. r = π × q × (1/180); new size trunc(cos r W2 + sin r H2) × trunc(sin r W2 + cos r H2);
//    shift s = trunc(sin r H2) (RotateGeometryFor).
// 3. New pixel (j, i) reads sx = cos r (j − s) + sin r i, sy = −sin r (j − s) + cos r i;
//    ix = trunc(sx), iy = trunc(sy), fx = sx − ix, fy = sy − iy. Outside when ix < 0, ix > W2 − 1,
//    iy < 0 or iy > H2 − 1 (so a position in (−1, 0) is inside, at index 0 with a negative
//    fraction, and extrapolates); the indices are then clamped.
// 4. Image: outside, the colour (B, G, R from the low bytes); inside with quality, bilinear from
//    p00 = (ix, iy) and p10, p01, p11 to its right and below (each falling back to p00 past the
//    last column or row): top = p00 (1 − fx) + p10 fx, bottom = p01 (1 − fx) + p11 fx,
//    v = (1 − fy) top + fy bottom, clamped to 0..255 before trunc(v + 0.5) (a negative fraction
//    extrapolates); without quality, p00.
//    Mask: without a mask 255 everywhere; else outside 255, inside sampled like the image.
//    ReportProgress(new height, i) per new row.
// Every real here (A, q, r, cos r, sin r, the positions, fractions and the blend) is extended
// precision (long double): with r in double, cos 60° came out below 0.5 and a position exactly on
// the last row, 2 cos 60° = 1 on a picture one row high, counted as inside.
// With q = 0 the result is the exact quarter turn. A picture too large to allocate throws.
// The turn and the new rows run in parallel bands (base/steady_rows.h), with the values and the
// reports of the one-thread run.
#pragma once

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "app/main_state.h"
#include "base/progress.h"
#include "geometry/picture_pair.h"

namespace kavrin {

struct RotateOptions {
  int32_t degrees = 0;     // 0..359
  int32_t hundredths = 0;  // 0..99
  bool quality = true;
  TColorSlot colour;
};

struct RotateGeometry {
  int32_t width = 0;
  int32_t height = 0;
  int32_t shift = 0;
  long double cosr = 1.0L;
  long double sinr = 0.0L;
};

// Step 2 for the angle left q (0 <= q < 90) on a W2 × H2 picture.
RotateGeometry RotateGeometryFor(int32_t w2, int32_t h2, long double q);

PicturePair RotateDocument(const Bitmap& image, const Bitmap* mask, const RotateOptions& options,
                           ProgressSink& sink);

// The dialog's label: "時計回りに " + degrees + "." + two-digit hundredths + "°回転する".
std::string RotateLabel(int32_t degrees, int32_t hundredths);

}  // namespace kavrin
