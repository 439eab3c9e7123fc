// The arithmetic of the navigator window: the thumbnail of the whole picture, where the window
// pops up, the rectangle that marks the visible part and the scroll offset it gives. No window
// code here.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "app/main_state.h"

namespace kavrin {

inline constexpr int32_t kNavigatorArea = 200;  // the thumbnail fits in 200 × 200
inline constexpr int32_t kNavigatorSize = 280;  // the window's client size
inline constexpr int32_t kNavigatorMargin = 40;  // the thumbnail area's left and top

struct ThumbSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const ThumbSize&) const = default;
};

// The thumbnail's size for a picture of iw × ih: the picture's own size when it fits in
// 200 × 200, else 200 on the longer side and the other side in proportion (integer quotient),
// at least 1 so that a very long, thin picture still has a thumbnail.
ThumbSize NavigatorThumbSize(int32_t iw, int32_t ih);

// The thumbnail: a copy of the picture when it fits in 200 × 200, else a bilinear resampling to
// NavigatorThumbSize (a neighbour beyond the picture's edge is replaced by the pixel itself).
Bitmap NavigatorThumbnail(const Bitmap& picture);

// The window's top-left for the cursor at (x, y): centred on the cursor; with taskWindow 1 pushed
// left or up so that it ends at the work area's right or bottom edge (exclusive) when it would
// pass it. Only the right and bottom edges are kept.
TPoint NavigatorPosition(int32_t x, int32_t y, uint8_t taskWindow, int32_t workRight, int32_t workBottom);

// The thumbnail's top-left inside the window: centred in the 200 × 200 area at (40, 40).
TPoint NavigatorThumbOrigin(const ThumbSize& t);

// One axis of the marked rectangle: [first, last] in thumbnail pixels.
struct ViewExtent {
  int32_t first = 0;
  int32_t last = 0;
  bool operator==(const ViewExtent&) const = default;
};

// The rectangle's extent along one axis for the thumbnail side `thumb`, the paint box side
// `paint`, the zoom (percent), the picture side `image` and the pointer position: the whole side
// when the view shows the whole picture, else the view's share centred on the pointer and pushed
// back inside the thumbnail.
ViewExtent NavigatorExtent(int32_t thumb, int32_t paint, int32_t zoom, int32_t image, int32_t pointer);

// The scroll position along one axis for the extent: first × scrollMax / (thumb + first − last − 1),
// the divisor at least 1. The scroll offset is minus this value.
int32_t NavigatorScrollPosition(const ViewExtent& e, int32_t thumb, int32_t scrollMax);

}  // namespace kavrin
