/*
 * Turns the pointer steps of the move and transform tools into XOR rubber outlines on the host
 * and, on release, into FloatMoveFrom / FloatMoveTo or new transform values. Press must come
 * first: it stores MousePoint, the image start point and either the move box (StrokeFrom /
 * StrokeTo) or ScreenCorners with TransformHandle, which drag and release then read. Each drag
 * XORs the last outline again to erase it and draws the new one. Release erases the outline and
 * passes the long work to the window's ops.
 */
#include "geometry/floating_gestures.h"

#include "geometry/floating.h"
#include "tools/canvas_coords.h"

namespace kavrin {

namespace {

// The move tool's box on the screen: corners TL, BL, TR, BR.
std::array<TPoint, 4> ScreenBox(const MainState& m) {
  return FloatOutlineOnScreen(BoxCorners(m.FloatBounds), m.Zoom, m.ScrollOffset).corners;
}

// The rubber outline of a transform drag: the quadrilateral (TL, TR, BR, BL) and the 8 × 8 handles
// of the code, each centred on its point: the corners and midpoints for expand, the midpoints alone
// for incline and distance, as the redraw draws them.
void XorOutline(CanvasHost& host, int16_t code, const std::array<TPoint, 4>& c) {
  // c is ordered TL, BL, TR, BR, so the order 0, 2, 3, 1 goes round the edges instead of across a
  // diagonal.
  host.XorQuad(c[0], c[2], c[3], c[1]);
  const std::array<TPoint, 8> handles = HandlePoints(c);
  for (size_t i = FirstHandleOf(code); i < handles.size(); ++i)
    host.XorHandle(kHandleSize, TPoint{handles[i].x - kHandleSize / 2, handles[i].y - kHandleSize / 2});
}

// a and b are opposite corners; each of the other two takes one coordinate from each.
void XorRect(CanvasHost& host, TPoint a, TPoint b) { host.XorQuad(a, TPoint{b.x, a.y}, b, TPoint{a.x, b.y}); }

// The rubber corners of a transform drag: the base corners with the handle's coordinates moved.
std::array<TPoint, 4> DraggedCorners(int16_t code, int16_t handle, std::array<TPoint, 4> c, int32_t dx, int32_t dy) {
  TPoint& TL = c[0];
  TPoint& BL = c[1];
  TPoint& TR = c[2];
  TPoint& BR = c[3];
  if (handle == 0) {
    for (TPoint& p : c) p = {p.x + dx, p.y + dy};
    return c;
  }
  if (code == 1101) {
    switch (handle) {
      // A corner takes both adjacent edges: dragging TL by (5, 3) also moves BL.x by 5 and TR.y by
      // 3, so the box stays axis-aligned.
      case 11: TL = {TL.x + dx, TL.y + dy}; BL.x += dx; TR.y += dy; break;
      case 12: BL = {BL.x + dx, BL.y + dy}; TL.x += dx; BR.y += dy; break;
      case 13: TR = {TR.x + dx, TR.y + dy}; TL.y += dy; BR.x += dx; break;
      case 14: BR = {BR.x + dx, BR.y + dy}; BL.y += dy; TR.x += dx; break;
      case 21: TL.y += dy; TR.y += dy; break;
      case 22: BL.y += dy; BR.y += dy; break;
      case 23: TL.x += dx; BL.x += dx; break;
      case 24: TR.x += dx; BR.x += dx; break;
      default: break;
    }
  } else if (code == 1102) {
    switch (handle) {
      // Incline slides an edge along itself, so the top edge moves only in x.
      case 21: TL.x += dx; TR.x += dx; break;
      case 22: BL.x += dx; BR.x += dx; break;
      case 23: TL.y += dy; BL.y += dy; break;
      case 24: TR.y += dy; BR.y += dy; break;
      default: break;
    }
  } else {
    switch (handle) {
      // Opposite signs narrow or widen the edge about its middle: dx = 4 moves TL right by 4 and
      // TR left by 4.
      case 21: TL.x += dx; TR.x -= dx; break;
      case 22: BL.x += dx; BR.x -= dx; break;
      case 23: TL.y += dy; BL.y -= dy; break;
      case 24: TR.y += dy; BR.y -= dy; break;
      default: break;
    }
  }
  return c;
}

}  // namespace

std::array<TPoint, 4> FloatScreenCorners(const MainState& m) {
  return FloatOutlineOnScreen(m.FloatCorners, m.Zoom, m.ScrollOffset).corners;
}

void FloatGesturePress(MainState& m, CanvasHost&, TPoint screen) {
  // MousePoint keeps the screen start for the drag deltas.
  m.FloatMoveFrom = ScreenToImage(screen, m.Zoom, m.ScrollOffset);
  m.MousePoint = screen;
  if (m.ToolCode == 1001) {
    const std::array<TPoint, 4> box = ScreenBox(m);
    m.StrokeFrom = box[0];
    m.StrokeTo = box[3];
    return;
  }
  // The first drag XORs these stored corners to erase the outline before drawing its own.
  m.ScreenCorners = FloatScreenCorners(m);
  m.TransformHandle = HitTransformHandle(m.ToolCode, m.ScreenCorners, screen);
}

void FloatGestureDrag(MainState& m, CanvasHost& host, TPoint screen) {
  // The deltas are taken from the press point, not the last event, so every drag rebuilds from the
  // unmoved box or corners and nothing accumulates.
  const int32_t dx = screen.x - m.MousePoint.x, dy = screen.y - m.MousePoint.y;
  if (m.ToolCode == 1001) {
    XorRect(host, m.StrokeFrom, m.StrokeTo);
    const std::array<TPoint, 4> box = ScreenBox(m);
    m.StrokeFrom = {box[0].x + dx, box[0].y + dy};
    m.StrokeTo = {box[3].x + dx, box[3].y + dy};
    XorRect(host, m.StrokeFrom, m.StrokeTo);
    return;
  }
  XorOutline(host, m.ToolCode, m.ScreenCorners);
  m.ScreenCorners = DraggedCorners(m.ToolCode, m.TransformHandle, FloatScreenCorners(m), dx, dy);
  XorOutline(host, m.ToolCode, m.ScreenCorners);
}

void FloatGestureRelease(MainState& m, CanvasHost& host, TPoint screen, const FloatGestureOps& ops) {
  const TPoint at = ScreenToImage(screen, m.Zoom, m.ScrollOffset);
  if (m.ToolCode == 1001) {
    XorRect(host, m.StrokeFrom, m.StrokeTo);
    m.FloatMoveTo = at;
    if (ops.composite) ops.composite(m);
    return;
  }
  // The rubber outline is erased before any rendering or compositing redraws the canvas.
  XorOutline(host, m.ToolCode, m.ScreenCorners);
  // No handle was hit at the press, so the drag is a plain move, as with the move tool.
  if (m.TransformHandle == 0) {
    m.FloatMoveTo = at;
    if (ops.composite) ops.composite(m);
    return;
  }
  // Render comes before composite because RenderTransform does not composite. On TooLarge only the
  // warning runs and the state is left unchanged.
  switch (ReleaseTransformHandle(m, m.ToolCode, m.TransformHandle, at)) {
    case HandleRelease::Render:
      if (ops.render) ops.render(m);
      if (ops.composite) ops.composite(m);
      break;
    case HandleRelease::Move:
      if (ops.composite) ops.composite(m);
      break;
    case HandleRelease::TooLarge:
      if (ops.warn) ops.warn(m, kMsgTransformTooLarge);
      break;
  }
}

}  // namespace kavrin
