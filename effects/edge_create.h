// Border creation: a frame picture stretched over the image, shifted, and filled where it is dark.
// Also the two steps the marks dialog (effects/mark.h) and the shape dialog (effects/shape_deform.h)
// share: the darkness-weighted fill of one pixel and the fit of a picture into a box.
//
//   PictureFill fill{.mode = 0, .trans = 0, .pattern = false, .color = {255, 0, 0}};
//   Bitmap layer = BuildFrameLayer(frame, W, H, {w, h, ox, oy}, &sink);
//   Bitmap out = EdgeCreate(image, mask, layer, pattern, fill, sink);
//
// ApplyPictureFill(fill, I, m, P, pattern pixel) -> B, G, R of the working pixel:
//   1. F = fill.color, or with fill.pattern the pattern pixel, each channel v -> 255 − v when
//      fill.turn; an empty pattern counts as white.
//   2. S = ((255 − PR) + (255 − PG) + (255 − PB)) / 3 × 100 / 255   (0 white .. 100 black).
//   3. T = (255 − m) × S / 255 with fill.use_mask, else S.
//   4. BlendPixel(fill.mode, T) with I as the processed and F as the unprocessed colour: in
//      "標準" (T × F + (100 − T) × I) / 100. A white picture pixel still passes BlendPixel (T = 0),
//      so other modes may change it.
//   5. every channel v -> (I × t + (100 − t) × v) / 100 with t = fill.trans.
//
// BuildFrameLayer(frame, W, H, geometry): a W × H picture, white (no border) everywhere except the
//   frame stretched by ResampleBilinear (geometry/bilinear.h) to w × h at the top-left corner
//   (clipped to W × H; w or h below 1 gives no frame), then shifted cyclically by (ox, oy): pixel
//   (x, y) moves to ((x + ox) mod W, (y + oy) mod H). An empty frame gives an all-white layer.
//   Progress: ReportProgress(h, row) for the stretch, then (H, row) for the copy and the shift.
//
// EdgeCreate(image, mask, layer, pattern, fill): ApplyPictureFill on every pixel, the layer's pixel
//   as P; the mask is read only when fill.use_mask and it has the image's size; the pattern is read
//   at (x mod its width, y mod its height). ReportProgress(H, row) after each row. The loop does
//   not stop on the cancel flag.
//
// EdgeCreateFramed(image, mask, frame, geometry, pattern, fill): the same result as EdgeCreate over
//   BuildFrameLayer, one row at a time without the W × H layer: each row of the shifted layer is
//   sampled from the frame when it is needed. A white layer pixel in "標準" leaves the image pixel
//   as it is (S = 0: T = 0 and the transparency step give I back), so those pixels are not computed.
//   ReportProgress(H, row) after each row.
//
// Preview scaling (the thumbnail is tw × th of a document of iw × ih):
//   PreviewLength(thumb, position, image) = thumb × position / image (integers, truncating toward
//   zero; an image side below 1 counts as 1): sizes and offsets of the frame and the mark.
//     1000 × 700 image, size 500 × 350 -> on the 180 × 126 thumbnail 90 × 63.
//   FitKeepingProportions(w0, h0, bw, bh): the size a w0 × h0 picture takes in a bw × bh box,
//   enlarging as well as reducing: fw = w0 × bh / h0, fh = h0 × bw / w0; bw × fh when bw < fw,
//   else fw × bh when bh < fh, else bw × bh. An empty picture gives 0 × 0.
//   FitIntoPanel(...): the same, with the offset that centres it: ((bw − w) / 2, (bh − h) / 2).
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

struct PictureFill {
  int32_t mode = 0;        // cmb_mixup's item index
  int32_t trans = 0;       // transparency setting 0..100: share of the image's own colour
  bool pattern = false;    // fill from the pattern picture instead of `color`
  bool turn = false;       // pattern channels inverted
  bool use_mask = false;   // mask box ticked and the document has a mask
  uint8_t color[3] = {255, 255, 255};  // R, G, B of the solid fill
};

// I and P and the result are B, G, R; `pattern_px` may be null when fill.pattern is false.
inline void ApplyPictureFill(const PictureFill& fill, const uint8_t* image, int32_t mask_level,
                             const uint8_t* picture, const uint8_t* pattern_px, uint8_t* out);

struct FrameGeometry {
  int32_t w = 0, h = 0;    // frame size in working pixels
  int32_t ox = 0, oy = 0;  // cyclic shift, positive to the right and downward
};

Bitmap BuildFrameLayer(const Bitmap& frame, int32_t W, int32_t H, const FrameGeometry& g, ProgressSink* sink);

Bitmap EdgeCreate(const Bitmap& image, const Bitmap& mask, const Bitmap& layer, const Bitmap& pattern,
                  const PictureFill& fill, ProgressSink& sink);

Bitmap EdgeCreateFramed(const Bitmap& image, const Bitmap& mask, const Bitmap& frame, const FrameGeometry& g,
                        const Bitmap& pattern, const PictureFill& fill, ProgressSink& sink);

inline int32_t PreviewLength(int32_t thumb, int32_t position, int32_t image) {
  return static_cast<int32_t>(int64_t{thumb} * position / (image < 1 ? 1 : image));
}

struct FittedSize {
  int32_t w = 0, h = 0;
  int32_t left = 0, top = 0;
};
FittedSize FitKeepingProportions(int32_t w0, int32_t h0, int32_t bw, int32_t bh);

// Pattern pixel at (x, y), read modulo the pattern's size; white for an empty pattern.
inline const uint8_t* PatternPixelAt(const Bitmap& pattern, int32_t x, int32_t y) {
  static const uint8_t kWhite[3] = {255, 255, 255};
  const int32_t pw = pattern.Width(), ph = pattern.Height();
  if (pw <= 0 || ph <= 0) return kWhite;
  const int32_t px = x >= 0 && x < pw ? x : ((x % pw) + pw) % pw;
  const int32_t py = y >= 0 && y < ph ? y : ((y % ph) + ph) % ph;
  return pattern.Pixel(px, py);
}

}  // namespace kavrin

#include "base/numeric.h"
#include "base/pixel.h"

namespace kavrin {

inline void ApplyPictureFill(const PictureFill& fill, const uint8_t* image, int32_t mask_level,
                             const uint8_t* picture, const uint8_t* pattern_px, uint8_t* out) {
  int32_t fr, fg, fb;
  if (fill.pattern) {
    static const uint8_t kWhite[3] = {255, 255, 255};
    const uint8_t* p = pattern_px ? pattern_px : kWhite;
    fb = p[0];
    fg = p[1];
    fr = p[2];
    if (fill.turn) {
      fr = 255 - fr;
      fg = 255 - fg;
      fb = 255 - fb;
    }
  } else {
    fr = fill.color[0];
    fg = fill.color[1];
    fb = fill.color[2];
  }
  const int32_t s = ((255 - picture[2]) + (255 - picture[1]) + (255 - picture[0])) / 3 * 100 / 255;
  const int32_t t = fill.use_mask ? (255 - mask_level) * s / 255 : s;
  const int32_t ir = image[2], ig = image[1], ib = image[0];
  if (fill.mode == 0) {  // "標準", as BlendPixel has it
    fr = (fr * t + ir * (100 - t)) / 100;
    fg = (fg * t + ig * (100 - t)) / 100;
    fb = (fb * t + ib * (100 - t)) / 100;
  } else {
    BlendPixel(fill.mode, t, ir, ig, ib, fr, fg, fb);
  }
  const int32_t k = fill.trans;
  out[2] = static_cast<uint8_t>(ClampInt((ir * k + (100 - k) * fr) / 100, 0, 255));
  out[1] = static_cast<uint8_t>(ClampInt((ig * k + (100 - k) * fg) / 100, 0, 255));
  out[0] = static_cast<uint8_t>(ClampInt((ib * k + (100 - k) * fb) / 100, 0, 255));
}

}  // namespace kavrin
