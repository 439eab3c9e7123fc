// The three picking tools: the paint colour and the mask value from the press-time picture.
//
//   PickColorPoint: StrokeFrom, already in image pixels;
//   PickColorLine:  the two ends StrokeFrom, StrokeTo (screen points, converted by ScreenToImage);
//   PickColorRect:  the four corners of the rectangle they span (nothing inside is read).
// The samples come from BackupImage / BackupMask. With ProcessTarget ptImageOnly or
// ptImageAndMask, ColorPaintF := the channel sums divided by the count (1, 2 or 4), truncating;
// with ptImageAndMask or ptMaskOnly, ColorMaskF := (ΣR × 2990 + ΣG × 5870 + ΣB × 1140) /
// (10000 × count), the GrayLevel of the mean taken inside one division. The paint colour is set
// before the mask value. A sample point outside the picture (or a missing backup) ignores the
// whole pick: nothing is read or written. The caller shows the changed swatches.
#pragma once

#include "tools/canvas_coords.h"

namespace kavrin {

struct MainState;

struct PickResult {
  bool Paint = false;  // ColorPaintF changed
  bool Mask = false;   // ColorMaskF changed
};

PickResult PickColorPoint(MainState& m);
PickResult PickColorLine(MainState& m);
PickResult PickColorRect(MainState& m);

}  // namespace kavrin
