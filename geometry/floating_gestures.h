// The canvas gestures of the move tool (1001) and the three transform tools (1101..1103): the
// press, drag and release steps the canvas controller calls through its FloatPress / FloatDrag /
// FloatRelease slots.
//
//  - Press: FloatMoveFrom := the image point, MousePoint := the screen point. The move tool keeps
//    the screen rectangle of FloatBounds in StrokeFrom / StrokeTo; the transform tools put the
//    corners on the screen (ScreenCorners) and pick the handle under the pointer (TransformHandle).
//  - Drag: the rubber outline follows: the whole figure moves with no handle, otherwise only the
//    coordinates the handle moves (expand: a corner takes both adjacent edges, a midpoint its edge;
//    incline: the edge slides along itself; distance: the edge narrows or widens symmetrically).
//    The transform tools' handles (expand: corners and midpoints; the others: midpoints) are
//    erased and drawn again with the quadrilateral. The side bar's readout is the controller's.
//  - Release: with no handle FloatMoveTo := the image point and the piece is composited (a move);
//    with a handle the drag becomes new transform values (ReleaseTransformHandle), the piece is
//    rendered and composited; a drag that cannot scale moves the piece; a result too large is
//    refused with a warning. The controller's common end then commits one undo step.
// The long halves (render, composite) run through the `ops` the window gives, which commit nothing.
#pragma once

#include <functional>
#include <string>

#include "app/main_state.h"
#include "tools/canvas_controller.h"

namespace kavrin {

inline constexpr const char* kMsgTransformTooLarge = "変形後の画像が大きすぎるので、処理できません。";

struct FloatGestureOps {
  std::function<void(MainState&)> render;     // RenderTransform
  std::function<void(MainState&)> composite;  // CompositeFloating without the commit
  std::function<void(MainState&, const std::string&)> warn;
};

void FloatGesturePress(MainState& m, CanvasHost& host, TPoint screen);
void FloatGestureDrag(MainState& m, CanvasHost& host, TPoint screen);
void FloatGestureRelease(MainState& m, CanvasHost& host, TPoint screen, const FloatGestureOps& ops);

// The corners of FloatCorners on the screen (the far sides take + k above zoom 100).
std::array<TPoint, 4> FloatScreenCorners(const MainState& m);

}  // namespace kavrin
