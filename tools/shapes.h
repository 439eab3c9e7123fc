// The shape tools (straight line, freehand, rectangles, ellipses) and the text stamp. They stamp
// through the pen engines' stamp frame (LayStamp of tools/stroke.h: clipping, 256 cells skipped,
// mask weight, strongest change against the backups, scatter).
//
// Line walk from a to b (image pixels): StampRowFlag := 0; the major axis is x when |dx| ≥ |dy|;
// error e = M / 2; positions i = 0..M, a and b both visited; at each one StampDistance < space
// only counts up, otherwise stamp and StampDistance := 1; then e += m, e ≥ M moves the minor
// coordinate (e −= M), and the major coordinate moves. The shapes' spacing is the record's Space
// exactly; StampDistance carries from walk to walk (the canvas sets 100000 at the press).
//
// Operations (called at the release with StrokeFrom / StrokeTo as the canvas leaves them):
// - DrawStraightLine: converts both screen points (stored back), one walk.
// - DrawFreehand: one walk per pair of FreehandPoints (image pixels), progress (n − 1, i);
//   the list is emptied afterwards, also when a walk fails.
// - Rectangles: P, Q converted. Fill: ordered corners (stored back), clamped into the picture,
//   each pixel blended once with ColorPaintB / ColorMaskB into work copies, progress
//   (bottom, y). Outline: edges P→(Q.x,P.y)→Q→(P.x,Q.y)→P, progress (4, k).
// - Ellipses: box from the converted points; W = right − left, H = bottom − top; r, a, b by the
//   longer side; the walk visits (x, y) from (W / 2, 0) toward the vertical axis. Outline: four
//   passes at (cx ± x, cy ± y), progress (4, q). Fill: at every visit rows trunc(cy ± y) over
//   i = trunc(−x)..x, each refill blending once more. Exactly one of W, H zero draws nothing and
//   returns false (no commit of its own).
// - Frame and fill: the fill, then the backups := the document, then the outline.
// The fills follow the fill rule: BlendPixel(Mixup, Trans) of the background colour, scatter
// (one draw per part), the mask weight under ptImageOnly with a mask; the mask part blends with
// bmNormal under ptImageAndMask, Mixup under ptMaskOnly, and stores GrayLevel. No strongest
// change in a fill. A fill replaces DocImage / DocMask only when it finished.
//
// StampText(x, y): one segment of the text stroke, as the pen walk with the text tip (read in
// place, never resampled): DirtyRect := (min x − W/2, min y − H/2, |dx| + W, |dy| + H); spacing
// with the automatic-spacing options; positions 0..A; tip cell (j, k) on (cx + j − W/2, cy + k − H/2).
//
// Every operation returns false when it drew nothing of its own and must not commit; the caller
// ends with RedrawKind 2, UndoRequest 2 and the window's commit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/progress.h"
#include "app/main_state.h"
#include "tools/canvas_coords.h"

namespace kavrin {

struct MainState;
struct TShapeSettings;

// The visits of one ellipse walk for a W × H box, (x, y) relative to the centre.
struct EllipseParams {
  double cx = 0, cy = 0, r = 0, a = 0, b = 0;
  bool Valid = false;  // false when exactly one of W, H is 0
};
EllipseParams EllipseFor(int32_t left, int32_t top, int32_t right, int32_t bottom);
template <typename F>
void EllipseWalk(const EllipseParams& e, F&& visit);

// One line walk with a shape record (exposed for tests: `stamp` is called at each stamping place).
template <typename F>
void ShapeLineWalk(MainState& m, int32_t space, TPoint a, TPoint b, F&& stamp);

bool DrawStraightLine(MainState& m);
bool DrawFreehand(MainState& m, ProgressSink& progress);
bool DrawSquareFrame(MainState& m, ProgressSink& progress);
bool DrawSquareFrameFill(MainState& m, ProgressSink& progress);
bool DrawSquareFill(MainState& m, ProgressSink& progress);
bool DrawCircleFrame(MainState& m, ProgressSink& progress);
bool DrawCircleFrameFill(MainState& m, ProgressSink& progress);
bool DrawCircleFill(MainState& m, ProgressSink& progress);
void StampText(MainState& m, int32_t x, int32_t y);

// ---- templates ----------------------------------------------------------------------------------

template <typename F>
void EllipseWalk(const EllipseParams& e, F&& visit) {
  if (!e.Valid) return;
  const double sa = std::sqrt(e.a);
  double x = e.r / sa, y = 0;
  double F_ = -2 * e.r * sa + e.a + 2 * e.b, G = -4 * e.r * sa + 2 * e.a + e.b;
  while (x >= 0) {
    visit(x, y);
    if (F_ < 0) {
      y += 1;
      F_ += 4 * e.b * y + 2 * e.b;
      G += 4 * e.b * y;
    } else if (G >= 0) {
      x -= 1;
      F_ -= 4 * e.a * x;
      G -= 4 * e.a * x - 2 * e.a;
    } else {
      x -= 1;
      y += 1;
      const double E = 4 * e.b * y - 4 * e.a * x;
      F_ += E + 2 * e.b;
      G += E + 2 * e.a;
    }
  }
}

template <typename F>
void ShapeLineWalk(MainState& m, int32_t space, TPoint a, TPoint b, F&& stamp) {
  m.StampRowFlag = 0;
  const int64_t dx = std::llabs(int64_t{b.x} - a.x), dy = std::llabs(int64_t{b.y} - a.y);
  const bool xMajor = dx >= dy;
  const int64_t M = xMajor ? dx : dy, n = xMajor ? dy : dx;
  const int32_t sx = b.x < a.x ? -1 : 1, sy = b.y < a.y ? -1 : 1;
  int64_t e = M / 2;
  TPoint p = a;
  for (int64_t i = 0; i <= M; ++i) {
    if (m.StampDistance < space) {
      ++m.StampDistance;
    } else {
      stamp(p);
      m.StampDistance = 1;
    }
    e += n;
    if (e >= M) {
      e -= M;
      if (xMajor)
        p.y += sy;
      else
        p.x += sx;
    }
    if (xMajor)
      p.x += sx;
    else
      p.y += sy;
  }
}

}  // namespace kavrin

