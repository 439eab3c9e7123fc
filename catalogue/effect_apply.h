// The pixel work of the catalogue dialog's preview and apply: the window cut out of the document
// for a preview, the blend of a filter result over the unprocessed picture with a mix method and
// the mask, the inverted frame on the before view and the fitted thumbnails of the filter mix.
//
// API
//   PreviewWindowFor(px, py, w, h, tw, th)   the document rectangle a preview runs on: at most
//                              180 × 180 around the thumbnail point (px, py) of a w × h document
//                              whose thumbnail is tw × th (see PreviewWindowSpan).
//   CropPreviewInput(image, mask, win, st)   EffectImage and EffectSource := the window of image,
//                              EffectMask := the same window of mask (a mask of another size than
//                              the image gives 255, "not selected", where it has no pixel).
//   MaskTransparency(level)    level × 100 / 255: 255 → 100, 200 → 78, 128 → 50, 0 → 0.
//   BlendResult(processed, unprocessed, mask, mode, use_mask)   lays every processed pixel over
//                              the unprocessed one with BlendPixel(mode, T, ...) and writes the
//                              blend back into `processed`. T is MaskTransparency of the mask's
//                              blue byte when use_mask is set (the caller passes "mask box ticked
//                              and the document has a mask"), else 0. The result keeps the
//                              processed picture's size: where a filter returned a picture of
//                              another size, pixels outside the unprocessed picture keep their
//                              processed colour, and mask positions outside the mask count as
//                              no mask (T = 0). Nothing is read outside any of the three pictures.
//   CopyUnlessCancelled(to, from, st)   to := a copy of from, made in bands of 4 MiB; between
//                              bands it stops once the user's Cancel has come (st's cancel
//                              request, EffectState::RequestCancel). True when the copy is whole;
//                              after a stop `to` has from's size and a part of its pixels.
//   FitMaskToImage(mask, w, h) a document mask brought to a new document size: the overlap kept,
//                              new positions 255 (not selected); an empty mask becomes all 255.
//   InvertFrame(pic, left, top, right, bottom)   the frame of the before view drawn with an
//                              inverting pen: the closed path (left, top) → (right, top) →
//                              (right, bottom) → (left, bottom) → (left, top), each segment
//                              without its end point, every pixel passed complemented; pixels
//                              outside the picture are skipped.
//   MixThumbnailSize(w, h)     the size a filter-mix picture is fitted to, from the document size.
//   FitMixThumbnail(src, w, h, top, out)   a filter-mix picture fitted into its 180 × 180 box:
//                              a copy when it fits, else bilinear from sx = x × Ws / tw (Ws = the
//                              picture's width, or width − 1 for the top picture), each channel
//                              + 0.5 truncated.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "catalogue/thumbnail.h"

namespace kavrin {

struct PreviewWindow {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

PreviewWindow PreviewWindowFor(int32_t point_x, int32_t point_y, int32_t image_width, int32_t image_height,
                               int32_t thumb_width, int32_t thumb_height);

void CropPreviewInput(const Bitmap& image, const Bitmap& mask, const PreviewWindow& win, EffectState& st);

inline int32_t MaskTransparency(int32_t level) { return level * 100 / 255; }

void BlendResult(Bitmap& processed, const Bitmap& unprocessed, const Bitmap& mask, int32_t mode,
                 bool use_mask);

bool CopyUnlessCancelled(Bitmap& to, const Bitmap& from, const EffectState& st);

void FitMaskToImage(Bitmap& mask, int32_t width, int32_t height);

void InvertFrame(Bitmap& picture, int32_t left, int32_t top, int32_t right, int32_t bottom);

ThumbnailSize MixThumbnailSize(int32_t image_width, int32_t image_height);
void FitMixThumbnail(const Bitmap& src, int32_t image_width, int32_t image_height, bool top_picture,
                     Bitmap& out);

}  // namespace kavrin
