// The floating piece's outline on the screen: one rule for the redraw that draws it and for the
// gestures that hit and drag its handles, so a handle is always grabbed where it is drawn.
//
//  - Corners are kept in the order TL, BL, TR, BR (FloatCorners' order), in image edge
//    coordinates. On the screen each goes through ImageToScreen (tools/canvas_coords.h) with the
//    far side taken for the right corners (TR, BR) in x and for the bottom ones (BL, BR) in y, so
//    above zoom 100 the outline takes in the whole zoomed pixel.
//  - The move tool's box (left, top, right, bottom) is the quadrilateral of its four corners.
//  - Handles, in the order 11, 12, 13, 14, 21, 22, 23, 24: the corners, then the midpoints of the
//    top, bottom, left and right sides ((a + b) / 2 per coordinate, truncated). The expand tool
//    (1101) has all eight, incline and distance only the midpoints. A handle is a square of
//    kHandleSize pixels centred on its point.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/main_state.h"

namespace kavrin {

inline constexpr int32_t kHandleSize = 8;

// The handle points of a quadrilateral given by its screen corners (TL, BL, TR, BR).
std::array<TPoint, 8> HandlePoints(const std::array<TPoint, 4>& screenCorners);

// The index of the first handle the transform tool `toolCode` has: 0 for expand, else 4.
inline size_t FirstHandleOf(int16_t toolCode) { return toolCode == 1101 ? 0 : 4; }

// The move tool's box (left, top, right, bottom) as corners TL, BL, TR, BR.
inline std::array<TPoint, 4> BoxCorners(const std::array<int32_t, 4>& box) {
  return {TPoint{box[0], box[1]}, TPoint{box[0], box[3]}, TPoint{box[2], box[1]}, TPoint{box[2], box[3]}};
}

struct FloatScreenOutline {
  std::array<TPoint, 4> corners{};  // TL, BL, TR, BR
  std::array<TPoint, 8> handles{};  // HandlePoints(corners)
};

// The outline of image corners (TL, BL, TR, BR) at `zoom` with the view scrolled by `scroll`.
FloatScreenOutline FloatOutlineOnScreen(const std::array<TPoint, 4>& imageCorners, int32_t zoom, TPoint scroll);

}  // namespace kavrin
