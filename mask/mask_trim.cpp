/*
 * Crops the document picture and its mask to one rectangle in image coordinates, either spanned by
 * a drag or of a fixed size around a click. Both trim entry points turn their input into an
 * inclusive rectangle and pass it to CropDocument. CropDocument clamps the rectangle to the
 * picture, copies the pixels out through Crop, and only then replaces DocImage and DocMask
 * together.
 */
#include "mask/mask_trim.h"

#include <algorithm>
#include <cstring>

#include "base/doc_size.h"
#include "tools/canvas_coords.h"

namespace kavrin {

namespace {

// Copies w×h pixels starting at (left, top) row by row, w*3 bytes per row; the caller must keep
// the rectangle inside src.
Bitmap Crop(const Bitmap& src, int32_t left, int32_t top, int32_t w, int32_t h) {
  Bitmap out(w, h);
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(out.ScanLine(y), src.Pixel(left, top + y), static_cast<size_t>(w) * 3);
  return out;
}

}  // namespace

bool CropDocument(MainState& m, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t w = m.DocImage.Width(), h = m.DocImage.Height();
  if (m.DocImage.Empty()) return false;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, w - 1);
  bottom = std::min(bottom, h - 1);
  // E.g. a 100×80 picture with left −5 and right 120 becomes columns 0..99; a rectangle wholly
  // outside the picture leaves left > right, so nothing changes.
  if (left > right || top > bottom) return false;
  const int32_t cw = right - left + 1, ch = bottom - top + 1;
  Bitmap image = Crop(m.DocImage, left, top, cw, ch);
  Bitmap mask;
  // A mask whose size differs from the picture is not cropped; a fresh cw×ch mask set with 255,
  // 255, 255 takes its place.
  if (m.DocMask.Width() == w && m.DocMask.Height() == h)
    mask = Crop(m.DocMask, left, top, cw, ch);
  else
    mask.SetSize(cw, ch, 255, 255, 255);
  m.DocImage = std::move(image);
  m.DocMask = std::move(mask);
  UpdateImageSize(1, 0, 0, cw, ch, m.ImageWidth, m.ImageHeight);
  m.Zoom = 100;
  m.RedrawKind = rkLayout;
  return true;
}

bool TrimToRectangle(MainState& m) {
  const TPoint a = ScreenToImage(m.StrokeFrom, m.Zoom, m.ScrollOffset);
  const TPoint b = ScreenToImage(m.StrokeTo, m.Zoom, m.ScrollOffset);
  return CropDocument(m, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

bool TrimFixedSize(MainState& m) {
  if (m.DocImage.Empty()) return false;
  const TPoint c = ScreenToImage(m.StrokeFrom, m.Zoom, m.ScrollOffset);
  // E.g. extent 200 and size 50: centre 10 gives from −15, moved to 0; centre 190 gives 165, moved
  // to 150. Extent 30 gives from 0 and span 30.
  auto place = [](int32_t centre, int32_t size, int32_t extent, int32_t& from, int32_t& span) {
    size = std::max(size, 1);
    if (extent < size) {
      from = 0;
      span = extent;
      return;
    }
    from = centre - size / 2;
    if (from < 0) from = 0;
    if (from >= extent - size) from = extent - size;
    span = size;
  };
  int32_t left, top, w, h;
  place(c.x, m.ToolTrimSettle.Width, m.DocImage.Width(), left, w);
  place(c.y, m.ToolTrimSettle.Height, m.DocImage.Height(), top, h);
  return CropDocument(m, left, top, left + w - 1, top + h - 1);
}

}  // namespace kavrin
