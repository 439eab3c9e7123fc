// Trimming: the canvas's two crop tools. Both crop DocImage and DocMask to one rectangle (the
// selection stays aligned with the picture), take the new size into ImageWidth / ImageHeight and
// set Zoom to 100 and RedrawKind to rkLayout. The window then shows the size and zoom and the
// gesture's release stores the undo step.
//
//   TrimToRectangle  the inclusive rectangle of StrokeFrom and StrokeTo (screen points, any
//                    order), intersected with the picture.
//   TrimFixedSize    ToolTrimSettle.Width × Height centred on StrokeFrom (screen point): left =
//                    x − Width / 2, then moved right to 0 and left to width − Width so that it lies
//                    inside; a picture narrower than Width gives its own width from column 0 (the
//                    same for top, Height and rows).
//
// A rectangle that misses the picture (or a document without a picture) changes nothing; the
// functions then return false.
#pragma once

#include <cstdint>

#include "app/main_state.h"

namespace kavrin {

// Crops DocImage and DocMask to columns left..right and rows top..bottom (inclusive) after
// intersecting them with the picture; both crops are made before either picture is replaced.
bool CropDocument(MainState& m, int32_t left, int32_t top, int32_t right, int32_t bottom);

bool TrimToRectangle(MainState& m);
bool TrimFixedSize(MainState& m);

}  // namespace kavrin
