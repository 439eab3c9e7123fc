// Shape deformation: the image squeezed, row by row or column by column, into the dark pixels of a
// shape picture stretched over it; every other pixel takes a background fill, and the result goes
// back over the image through a blend mode, the mask and a transparency.
//
//   ShapeSettings s;  s.spin = 2;  s.rows = true;  s.fill.color = {...};
//   Bitmap out = ShapeDeform(image, mask, shape, pattern, s, sink);
//
// The four steps, each over all rows (or columns) with ReportProgress(total, i) after each:
//   1. Background (ShapeBackground): the colour, or the pattern pixel (x, y) read modulo the
//      pattern's size, each channel v -> 255 − v with turn.
//   2. Shape map (BuildShapeMap, W × H): for map pixel (x, y), in double,
//        fx = x × Ws / W, fy = y × Hs / H; turned by spin with ε = 0.0000001:
//        1: (fy, Ws − fx − ε)   2: (Ws − fx − ε, Hs − fy − ε)   3: (Hs − fy − ε, fx);
//        flipH: fx = Ws − fx − ε; flipV: fy = Hs − fy − ε;
//        ix, iy truncated and clamped onto the shape; each channel is the integer mean of the
//        2 × 2 block p00, p01, p10, p11 (neighbours past the last row or column are p00).
//      A map pixel is dark (inside the shape) when its R, G and B are all below 128.
//   3. Deformation, rows: n = dark pixels of map row y, start = W × 0.5 − n × 0.5; for x in
//      0 .. W − 1: pos = start + x × n / (W − 1), f = pos − trunc(pos); A = trunc(P(x + 1) ×
//      (1 − f) + P(x) × f + 0.5) per channel (P(W − 1) for the last x); k = trunc(pos − start − ε);
//      the k-th dark pixel of the row (0-based, from the left), at column j, takes A. The last
//      column landing on a dark pixel wins; a row without dark pixels keeps the background.
//      Columns: the same down each column (ReportProgress(W, x)). A working picture one pixel
//      wide (rows) or high (columns) has no W − 1 to divide by: its single pixel goes straight to
//      the first dark pixel.
//      The dark positions of every row (column) are indexed once, so the k-th is a lookup.
//   4. Blend: BlendPixel(mode, T = m × 100 / 255 with use_mask, else 0), the composition as the
//      processed and the image as the unprocessed colour; then v -> (I × t + (100 − t) × v) / 100.
// ShapeDeformSteps runs the four steps as written, on whole pictures (ReportProgress per row or
// column of each step). ShapeDeform gives the same result, generator state included, without the
// W × H background, map and composition pictures: rows one at a time (ReportProgress(H, y));
// columns in strips of 64 whose dark flags and composition are made together into the result
// (ReportProgress(W, x)), then the blend over the whole result in scan order, so that "点ノイズ"
// draws pixel by pixel along the rows as the four steps do.
// An empty image gives an empty result; an empty shape is the caller's to refuse (its map would
// have no dark pixel, so the result would be the background alone).
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "base/progress.h"
#include "effects/edge_create.h"

namespace kavrin {

struct ShapeSettings {
  int32_t spin = 0;      // cmb_setSpin item: 1 = 90°, 2 = 180°, 3 = 270°, other: none
  bool flipH = false;
  bool flipV = false;
  bool rows = true;      // rdo_setWidth (rows) or rdo_setHeight (columns)
  PictureFill fill;      // mode, trans, pattern / colour / turn, use_mask
};

inline bool ShapeDark(const uint8_t* bgr) { return bgr[0] < 128 && bgr[1] < 128 && bgr[2] < 128; }

Bitmap ShapeBackground(int32_t W, int32_t H, const Bitmap& pattern, const PictureFill& fill, ProgressSink& sink);
Bitmap BuildShapeMap(const Bitmap& shape, int32_t W, int32_t H, const ShapeSettings& s, ProgressSink& sink);
// Step 3 into `composition` (which holds the background).
void DeformIntoShape(const Bitmap& image, const Bitmap& map, bool rows, Bitmap& composition, ProgressSink& sink);

Bitmap ShapeDeformSteps(const Bitmap& image, const Bitmap& mask, const Bitmap& shape, const Bitmap& pattern,
                        const ShapeSettings& s, ProgressSink& sink);
Bitmap ShapeDeform(const Bitmap& image, const Bitmap& mask, const Bitmap& shape, const Bitmap& pattern,
                   const ShapeSettings& s, ProgressSink& sink);

}  // namespace kavrin
