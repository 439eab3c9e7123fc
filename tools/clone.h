// The clone source, the clone and pattern brushes, and the arithmetic of the clone-offset dialog.
//
// BuildCloneSource: CloneImage := DocImage shifted by (ToolPaintClone.Left, .Top) with
// wrap-around, so that CloneImage(X, Y) is the document pixel (X − Left, Y − Top); CloneMask the
// same of DocMask. Offsets wrap by their true remainder (any offset stays inside the picture; an
// offset of ±size gives the picture itself). An empty document builds nothing.
//
// StrokeClone / StrokePattern: the stamping walk of tools/stroke.h with the brush's pixel rules,
// laying the source pixel at the same place (CloneImage / CloneMask, PatternImage for both parts)
// instead of the paint colour. The sources are snapshots and are not refreshed by strokes, except:
// at the press, a clone source smaller than the document in either direction is rebuilt, and a
// pattern picture smaller than the document is loaded again through the LoadTexture preparation
// hook; cells a source still does not cover are left unchanged.
//
// The dialog's preview fits the shifted picture into 160 × 160 (ClonePreviewFit), centred at
// (10, 4), sampled bilinearly (ClonePreviewPicture); a drag on it changes an offset by
// CloneDragOffset.
#pragma once

#include <cstdint>

#include "base/bitmap.h"

namespace kavrin {

struct MainState;
class ProgressSink;

// `src` shifted by (left, top) with wrap-around (an empty picture gives an empty one).
Bitmap ShiftWrapped(const Bitmap& src, int32_t left, int32_t top, ProgressSink* progress = nullptr);

void BuildCloneSource(MainState& m, ProgressSink* progress = nullptr);

void StrokeClone(MainState& m, int32_t x, int32_t y, double pressure);
void StrokePattern(MainState& m, int32_t x, int32_t y, double pressure);

// The preview's size and place for a W × H picture: 160 wide when wider than high, else 160 high
// (never below 1 pixel); left = (160 − w) / 2 + 10, top = (160 − h) / 2 + 4.
struct ClonePreviewBox {
  int32_t w = 0, h = 0, left = 0, top = 0;
};
ClonePreviewBox ClonePreviewFit(int32_t W, int32_t H);
// The bilinear w × h sample of `shifted` (edge pixels repeat; each channel trunc(value + 0.5)).
Bitmap ClonePreviewPicture(const Bitmap& shifted, int32_t w, int32_t h);
// The offset after a drag from `start` to `end` (preview pixels) on a preview `view` pixels
// long: position − size × (start − end) / view; below 0 adds size, above size subtracts it.
int32_t CloneDragOffset(int32_t position, int32_t size, int32_t start, int32_t end, int32_t view);

}  // namespace kavrin
