/*
 * Computes the navigator window's geometry from the picture and the view. It gives the thumbnail's
 * size and its centred place in the window, and a scaled-down copy made by bilinear sampling. It
 * also gives the window's screen position, the span of thumbnail pixels the visible view covers,
 * and the scroll position that span maps to. Zoom values reach these functions through AtLeast1,
 * so a zero divisor never occurs.
 */
#include "app/navigator.h"

#include "base/numeric.h"

namespace kavrin {

ThumbSize NavigatorThumbSize(int32_t iw, int32_t ih) {
  if (iw <= 0 || ih <= 0) return {1, 1};
  if (iw <= kNavigatorArea && ih <= kNavigatorArea) return {iw, ih};
  // 64-bit products: a picture may be wider than 2^31 / 200 pixels.
  const int64_t w1 = static_cast<int64_t>(iw) * kNavigatorArea / ih;
  const int64_t h1 = static_cast<int64_t>(ih) * kNavigatorArea / iw;
  // With area N and a 2N × N picture, w1 = 2N exceeds N, so the size becomes N × h1 = N × N/2. The
  // aspect is kept and the longer side fills the area.
  ThumbSize t{kNavigatorArea, kNavigatorArea};
  if (w1 > kNavigatorArea)
    t = {kNavigatorArea, static_cast<int32_t>(h1)};
  else if (h1 > kNavigatorArea)
    t = {static_cast<int32_t>(w1), kNavigatorArea};
  t.width = AtLeast1(t.width);
  t.height = AtLeast1(t.height);
  return t;
}

Bitmap NavigatorThumbnail(const Bitmap& picture) {
  const int32_t sw = picture.Width(), sh = picture.Height();
  if (sw <= 0 || sh <= 0) return Bitmap(1, 1);
  if (sw <= kNavigatorArea && sh <= kNavigatorArea) return picture;
  const ThumbSize t = NavigatorThumbSize(sw, sh);
  Bitmap out(t.width, t.height);
  for (int32_t q = 0; q < t.height; ++q) {
    // The source position is q × sh / t.height, and fy is its fractional part that weights the two
    // neighbouring rows.
    const double sy = static_cast<double>(q) * sh / t.height;
    const int32_t iy = ToIndex(sy, sh);
    const double fy = sy - iy;
    const uint8_t* row0 = picture.ScanLine(iy);
    const uint8_t* row1 = iy + 1 < sh ? picture.ScanLine(iy + 1) : nullptr;
    uint8_t* dst = out.ScanLine(q);
    for (int32_t k = 0; k < t.width; ++k) {
      const double sx = static_cast<double>(k) * sw / t.width;
      const int32_t ix = ToIndex(sx, sw);
      const double fx = sx - ix;
      const uint8_t* p = row0 + 3 * ix;
      // At the last column or row the missing neighbour falls back to the pixel itself, so no read
      // goes past the picture.
      const uint8_t* r = ix + 1 < sw ? p + 3 : p;
      const uint8_t* b = row1 ? row1 + 3 * ix : p;
      const uint8_t* d = row1 && ix + 1 < sw ? row1 + 3 * (ix + 1) : p;
      for (int c = 0; c < 3; ++c) {
        const double top = p[c] * (1 - fx) + r[c] * fx;
        const double bottom = b[c] * (1 - fx) + d[c] * fx;
        // 0.5 is added before ToInt to round the blended value.
        dst[3 * k + c] = static_cast<uint8_t>(ToInt(top * (1 - fy) + bottom * fy + 0.5));
      }
    }
  }
  return out;
}

TPoint NavigatorPosition(int32_t x, int32_t y, uint8_t taskWindow, int32_t workRight, int32_t workBottom) {
  const int32_t half = kNavigatorSize / 2;
  TPoint p{x - half, y - half};
  if (taskWindow == 1) {
    // Only the right and bottom edges of the work area are enforced, and only when taskWindow is
    // 1.
    if (x + half > workRight) p.x = workRight - kNavigatorSize;
    if (y + half > workBottom) p.y = workBottom - kNavigatorSize;
  }
  return p;
}

TPoint NavigatorThumbOrigin(const ThumbSize& t) {
  return {(kNavigatorArea - t.width) / 2 + kNavigatorMargin, (kNavigatorArea - t.height) / 2 + kNavigatorMargin};
}

ViewExtent NavigatorExtent(int32_t thumb, int32_t paint, int32_t zoom, int32_t image, int32_t pointer) {
  // Visible is the number of image pixels the paint area shows. For example, paint 400 at zoom 200
  // gives 200; an image of that size or smaller covers the whole thumbnail.
  const double visible = static_cast<double>(paint) * 100 / AtLeast1(zoom);
  if (image <= visible) return {0, thumb - 1};
  const double half = visible * 0.5;
  const double reach = static_cast<double>(thumb) * half / AtLeast1(image);
  // With thumb 100, image 1000 and visible 200, reach is 10. Pointer 5 gives −5 to 15, which is
  // shifted to 0 to 20 so the span keeps its width.
  ViewExtent e{ToInt(pointer - reach), ToInt(reach + pointer)};
  if (e.first < 0) {
    e.last -= e.first;
    e.first = 0;
  }
  if (e.last >= thumb - 1) {
    e.first += thumb - e.last - 1;
    e.last = thumb - 1;
  }
  return e;
}

int32_t NavigatorScrollPosition(const ViewExtent& e, int32_t thumb, int32_t scrollMax) {
  // Span is the thumbnail room the extent can move in. For thumb 100 and extent 40 to 60 it is 79,
  // so scrollMax 790 gives position 400.
  const int32_t span = AtLeast1(thumb + e.first - e.last - 1);
  return static_cast<int32_t>(static_cast<int64_t>(e.first) * scrollMax / span);
}

}  // namespace kavrin
