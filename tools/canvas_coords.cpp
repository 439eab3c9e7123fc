/*
 * Converts single coordinates and points between paint-box and image pixels, working in 64 bits
 * and clamping each result back into the int32 range.
 */
#include "tools/canvas_coords.h"

namespace kavrin {

namespace {
int64_t Z(int32_t zoom) { return zoom < 1 ? 1 : zoom; }
int32_t Narrow(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}
}  // namespace

int32_t ScreenToImage(int32_t screen, int32_t zoom, int32_t scroll) {
  const int64_t z = Z(zoom), x = screen, s = scroll;
  if (z == 100) return Narrow(x - s);
  if (z < 100) return Narrow((x - s) * 100 / z);
  const int64_t k = z / 100;
  // For zoom 300 and scroll 7, k is 3 and the offset is cut to 6, so screen 30 gives 30 × 100 /
  // 300 − 6 × 100 / 300 = 10 − 2 = 8; back again, 6 + 300 × 8 / 100 = 30, or 33 for the far side.
  return Narrow(x * 100 / z - ((s / k) * k) * 100 / z);
}

TPoint ScreenToImage(TPoint screen, int32_t zoom, TPoint scroll) {
  return {ScreenToImage(screen.x, zoom, scroll.x), ScreenToImage(screen.y, zoom, scroll.y)};
}

int32_t ImageToScreen(int32_t image, int32_t zoom, int32_t scroll, bool farSide) {
  const int64_t z = Z(zoom), p = image, s = scroll;
  if (z <= 100) return Narrow(z * p / 100 + s);
  const int64_t k = z / 100;
  return Narrow((s / k) * k + z * p / 100 + (farSide ? k : 0));
}

}  // namespace kavrin
