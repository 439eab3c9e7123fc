// Cut, Copy, Paste and loading a picture as a floating piece, without the platform clipboard.
//
// The window reads and writes the system clipboard; everything else is here:
//
//   CopyToClip(m);                        // ClipImage / ClipMask; the caller puts ClipImage out
//   CutAfterCopy(m, sink);                // whitens; the caller commits or renders the piece
//   auto piece = ChoosePastePiece(m.ClipImage, m.ClipMask, clipboardPicture);
//   if (piece) { ClearMaskIfAny(m); SetUpFloatingPiece(m, std::move(*piece)); /* move tool, composite */ }
//
// Contract:
//  - CopyToClip: with a mask, the inclusive rectangle of the selected pixels of DocImage and DocMask
//    (every pixel of it, selected or not); without one, the whole DocImage with a mask of all 0.
//    When the bounds search finds nothing (a stale mask state) nothing is copied and false returned.
//  - Cut: with a mask and a floating piece being moved (tools 1001, 1101..1103) the piece's source is
//    whitened by its own mask (the caller renders and composites it); with a mask and another tool
//    DocImage is whitened by DocMask; without a mask DocImage turns white. The mask is kept.
//  - ChoosePastePiece: the internal copy with its mask when the clipboard's picture has the same
//    size and the same B, G, R bytes; otherwise the clipboard's picture fully selected (mask all 0);
//    with no clipboard picture the internal copy (a sound fallback); nothing when neither exists.
//  - SetUpFloatingPiece: the lift copies from the present document (nothing is removed), the piece
//    and its mask as FloatSrc* and Float*, placed at the document pixel at the view's top-left
//    (|scroll| / (zoom × 0.01), truncated): FloatOffset = FloatMoveFrom = FloatMoveTo = (−x, −y),
//    FloatBounds and FloatCorners around it. The document itself is not changed.
#pragma once

#include <cstdint>
#include <optional>

#include "base/bitmap.h"
#include "app/main_state.h"
#include "base/progress.h"

namespace kavrin {

struct FloatingPiece {
  Bitmap image;
  Bitmap mask;
};

bool CopyToClip(MainState& m);

enum class CutKind : uint8_t { FloatingPiece, Selection, Whole };
// The whitening step of Cut (after CopyToClip). FloatingPiece: FloatSrcImage whitened and
// FloatMoveFrom / FloatMoveTo := (0, 0); the caller calls RenderTransform and CompositeFloating.
// Selection and Whole: DocImage changed; the caller commits.
CutKind CutAfterCopy(MainState& m, ProgressSink& sink);

// `clipboard` is the system clipboard's picture (nullptr when it holds none).
std::optional<FloatingPiece> ChoosePastePiece(const Bitmap& clipImage, const Bitmap& clipMask, const Bitmap* clipboard);

// The document pixel at the view's top-left corner.
TPoint ViewTopLeft(TPoint scroll, int32_t zoom);

// When the document has a mask, DocMask becomes all 255 (the selection is dropped).
void ClearMaskIfAny(MainState& m);

void SetUpFloatingPiece(MainState& m, FloatingPiece piece);

// A picture read for loading as a piece: its floating mask is the file's transparency mask when it
// has one (0 covers, 255 lets the document show through), else all 0.
FloatingPiece PieceFromLoaded(Bitmap image, const Bitmap& mask);

// Same size and same B, G, R bytes.
bool SamePixels(const Bitmap& a, const Bitmap& b);

}  // namespace kavrin
