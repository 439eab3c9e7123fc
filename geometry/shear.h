// The two shears: the columns (vertical) or the rows (horizontal) of the whole document move by
// a real number of pixels growing linearly across the picture, so that one edge stays and the
// other moves by the amount P (−1000..1000). The canvas grows by |P|; uncovered pixels take the
// background colour in the image and 255 in the mask.
//
//   PicturePair out = ShearDocument(doc.DocImage, hasMask ? &doc.DocMask : nullptr,
//                                   {ShearAxis::Vertical, P, quality, colour}, sink);
//
// Told for the vertical shear (the horizontal one exchanges x and y, width and height):
// - The target is W × (H + |P|), first filled with the colour (mask 255).
// - Source pixel (x, y) lands at the real row pos = (y + P) + (−P x) / (W − 1) for P > 0 (column 0
//   moves down by P, the last column stays) and pos = (|P| x) / (W − 1) + y for P <= 0 (column 0
//   stays, the last column moves down by |P|); computed in extended precision, stored as double.
//   A picture one column wide (one row high for the horizontal shear) has shift 0.
// - Target row t = trunc(pos), fraction f = pos − t; every source pixel is written to exactly one
//   target pixel.
// - Without quality the pixel is copied. With quality each channel is
//   trunc((1 − f) × (x, y) + f × (x, y − 1) + 0.5) in extended precision (f is taken from the
//   stored double position), which puts each column exactly at its shift; the first row (no row
//   above) and the last source row are copied unblended.
// - The mask moves by the same rules; without a mask it is 255 everywhere.
// - ReportProgress(H, y) and Pump() after each source row (both shears walk rows). The source rows
//   run in parallel bands (base/steady_rows.h), with the values and reports of the one-thread run.
//
// Preview (MakeShearPreview): a document larger than 160 × 120 is fitted into it
// (FittedThumbnailSize, bilinear thumbnail) and sheared by S = thumbW × P div W; a document that
// fits is sheared at its own size by P. The picture is placed at left (160 − width) / 2 and
// top (120 − height) / 2, negative when it is larger than the panel (which clips it).
#pragma once

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "app/main_state.h"
#include "base/progress.h"
#include "geometry/picture_pair.h"

namespace kavrin {

enum class ShearAxis : uint8_t { Horizontal, Vertical };

inline constexpr int32_t kShearMax = 1000;
inline constexpr int32_t kShearPreviewW = 160;
inline constexpr int32_t kShearPreviewH = 120;

struct ShearOptions {
  ShearAxis axis = ShearAxis::Vertical;
  int32_t amount = 0;  // −1000..1000
  bool quality = true;
  TColorSlot colour;
};

PicturePair ShearDocument(const Bitmap& image, const Bitmap* mask, const ShearOptions& options, ProgressSink& sink);

// One picture sheared (the preview's image-only shear).
Bitmap ShearPicture(const Bitmap& picture, const ShearOptions& options);

struct ShearPreview {
  Bitmap picture;
  int32_t left = 0;
  int32_t top = 0;
  int32_t amount = 0;  // the amount the thumbnail was sheared by
};
ShearPreview MakeShearPreview(const Bitmap& image, const ShearOptions& options);

// "変形しない" for 0; vertical "上方向に P px 変形する" / "下方向に |P| px 変形する";
// horizontal "右方向に P px 変形する" / "左方向に |P| px 変形する".
std::string ShearLabel(ShearAxis axis, int32_t amount);

}  // namespace kavrin
