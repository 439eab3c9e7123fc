// The floating selection: lift, move/copy states, transform and composite.
//
// The move tool and the three transform tools work on a piece lifted out of the document. The
// document image always shows the present composite of the piece over what the lift left behind.
//
//   if (LiftSelection(m, sink)) {                 // base, rest and piece from DocImage / DocMask
//     m.FloatMoveFrom = from; m.FloatMoveTo = to;
//     CompositeFloating(m, sink);                 // DocImage, DocMask; RedrawKind, UndoRequest set
//     /* caller: RefreshMaskState(); CommitAndRedraw(); */
//   }
//
// Contract:
//  - LiftSelection: nothing when MaskState is mdNoMask or no blue byte of DocMask differs from 255
//    (returns false, the floating selection is left as it was). Otherwise LiftBase* := the document,
//    LiftRest* := what the move state leaves behind (ApplyMoveState's rule), FloatSrc* = Float* :=
//    the bounding box of the selected pixels (raw pixels of the whole box), FloatBounds and
//    FloatCorners := the box, FloatOffset := minus its top-left. DocImage and DocMask unchanged.
//  - Move states (ToolVarietyAll.State): 0 and 2 whiten the rest image by the base mask
//    (v' = ((255 − m) × 255 + m × v) / 255), 1, 3, 4, 5 keep it; 0 and 4 set the rest mask all 255,
//    the others keep it. ApplyMoveState recomputes the rest from the base, so changing the state
//    back and forth leaves no trace.
//  - ComputeTransformQuad: the quadrilateral from the ten transform values with integer halving;
//    writes FloatBounds right and bottom (left and top kept) and FloatCorners.
//  - RenderTransform: the same quadrilateral with real halving and a 0.1 bias; FloatSrc* are
//    stretched to the box, warped horizontally, then vertically (outside the quadrilateral: 255);
//    FloatImage / FloatMask, FloatBounds right and bottom and FloatCorners are replaced. It does
//    not composite: the caller calls CompositeFloating next.
//  - CompositeFloating: applies the move FloatMoveTo − FloatMoveFrom to FloatOffset, FloatBounds and
//    FloatCorners, then writes every document pixel: outside the piece the rest image and (255 for
//    states 0 and 4, else the rest mask); inside it the piece mixed by its mask, blended with
//    Mixup / Trans by BlendPixel and mixed by the mask once more; the mask by the state. Sets
//    RedrawKind rkContent and UndoRequest urPush; the caller refreshes the mask state and commits.
//  - Every operation reports progress after each row and works on private copies assigned at the
//    end, so an exception leaves the members as they were. The rows run in parallel bands
//    (base/steady_rows.h) with the values and reports of the one-thread run; dot noise in the
//    composite draws once per piece pixel in scan order (each row from its own generator state).
#pragma once

#include <array>
#include <cstdint>

#include "base/bitmap.h"
#include "app/main_state.h"
#include "base/progress.h"
#include "geometry/float_outline.h"
#include "tools/tool_codes.h"

namespace kavrin {


// The four corners in the piece's own frame (edge coordinates), and the box size.
struct TransformQuad {
  TPoint TL, BL, TR, BR;
  int32_t w = 1;
  int32_t h = 1;
};

// Steps 1 to 4 of the quadrilateral for a piece of width × height. `render` selects the real
// halving with the 0.1 bias of RenderTransform; otherwise integer halving.
TransformQuad BuildTransformQuad(const TVarietySettings& s, int32_t width, int32_t height, bool render);

// The whitening of the lift: the pixel's channels toward white by the mask level m (255 keeps).
inline uint8_t Whiten(uint8_t v, uint8_t m) {
  return static_cast<uint8_t>(((255 - m) * 255 + m * v) / 255);
}

bool LiftSelection(MainState& m, ProgressSink& sink);
void ApplyMoveState(MainState& m, ProgressSink& sink);
void ComputeTransformQuad(MainState& m);
void RenderTransform(MainState& m, ProgressSink& sink);
void CompositeFloating(MainState& m, ProgressSink& sink);

// The same two operations in halves, so that the window can run the long half on a worker thread
// (it reads the state and changes nothing) and take the result on the ui thread:
//   RenderTransform = TakeRenderedPiece(m, RenderFloating(m, sink));
//   CompositeFloating = ApplyFloatMove(m); ComposeFloating(m, image, mask, sink); TakeComposite(m, ...).
struct RenderedPiece {
  bool ok = false;  // false: no piece to render (nothing is taken)
  Bitmap image, mask;
  TransformQuad quad;
};
RenderedPiece RenderFloating(const MainState& m, ProgressSink& sink);
void TakeRenderedPiece(MainState& m, RenderedPiece&& r);
void ApplyFloatMove(MainState& m);
// False (nothing written) when there are no rest pictures of the document's size.
bool ComposeFloating(const MainState& m, Bitmap& image, Bitmap& mask, ProgressSink& sink);
void TakeComposite(MainState& m, Bitmap&& image, Bitmap&& mask);

// The mask-weighted whitening of a whole picture in place (Cut): every pixel whose mask blue byte
// is m becomes Whiten(v, m). A mask of another size leaves the picture unchanged.
void WhitenByMask(Bitmap& image, const Bitmap& mask);

// ---- Handles of the transform gestures ----
//
// Handles: 11..14 the corners top-left, bottom-left, top-right, bottom-right; 21..24 the edge
// midpoints top, bottom, left, right; 0 none (the drag moves the piece). A point P is hit when
// |P.x − X| <= 4 and |P.y − Y| <= 4 screen pixels. The expand tool tests the corners first, then
// the midpoints; incline and distance test only the midpoints; the first hit wins.
inline constexpr int32_t kHandleTolerance = 4;

// The handle points: HandlePoints (geometry/float_outline.h).
int16_t HitTransformHandle(int16_t toolCode, const std::array<TPoint, 4>& screenCorners, TPoint screen);

// Largest quadrilateral a handle drag may produce.
inline constexpr int32_t kFloatSideMax = 32000;
inline constexpr int64_t kFloatPixelsMax = int64_t{256} * 1024 * 1024;

enum class HandleRelease : uint8_t { Render, Move, TooLarge };

// The release of a handle drag of the transform tool `toolCode` (1101 expand, 1102 incline,
// 1103 distance) at image point `release`, the press having stored FloatMoveFrom. With
// dx, dy = release − FloatMoveFrom, W0 = right − left and H0 = bottom − top of FloatBounds:
//  - expand: ExpaW × (W0 ± dx) / W0, ExpaH × (H0 ± dy) / H0 (minus for the left / top handles),
//    distance: D × (edge − 2 × d) / edge; in floating point, truncated, raised to 1; incline adds
//    dx (top, bottom) or dy (left, right).
//  - then ComputeTransformQuad, FloatMoveFrom := the anchor's change (the opposite side keeps its
//    place), FloatMoveTo := (0, 0). Render: the caller calls RenderTransform and CompositeFloating.
//  - Move: a zero W0, H0 or edge length would divide by zero: nothing changed, FloatMoveTo :=
//    release; the caller composites it as a move.
//  - TooLarge: the quadrilateral would exceed kFloatSideMax a side or kFloatPixelsMax pixels: the
//    settings and geometry are left as they were; the caller warns.
HandleRelease ReleaseTransformHandle(MainState& m, int16_t toolCode, int16_t handle, TPoint release);

}  // namespace kavrin
