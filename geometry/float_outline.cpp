/*
 * Turns a floating piece's image corners into screen corners and handle points, so drawing and hit
 * testing share one geometry.
 */
#include "geometry/float_outline.h"

#include "tools/canvas_coords.h"

namespace kavrin {

std::array<TPoint, 8> HandlePoints(const std::array<TPoint, 4>& c) {
  // Integer division truncates, so x 3 and 6 give 4.
  auto mid = [](TPoint a, TPoint b) { return TPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  const TPoint TL = c[0], BL = c[1], TR = c[2], BR = c[3];
  return {TL, BL, TR, BR, mid(TL, TR), mid(BL, BR), mid(TL, BL), mid(TR, BR)};
}

FloatScreenOutline FloatOutlineOnScreen(const std::array<TPoint, 4>& c, int32_t zoom, TPoint scroll) {
  auto screen = [&](TPoint p, bool farX, bool farY) {
    return TPoint{ImageToScreen(p.x, zoom, scroll.x, farX), ImageToScreen(p.y, zoom, scroll.y, farY)};
  };
  FloatScreenOutline out;
  // The right corners take the far pixel side in x, the bottom corners in y.
  out.corners = {screen(c[0], false, false), screen(c[1], false, true), screen(c[2], true, false),
                 screen(c[3], true, true)};
  out.handles = HandlePoints(out.corners);
  return out;
}

}  // namespace kavrin
