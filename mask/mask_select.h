// The mask selection services the canvas gestures call: rectangle, ellipse, lasso, same colour
// and near colour. None replaces the mask: the tool's level n (Count) is combined into every mask
// byte v inside the shape by its combine mode (Mixup, TMaskCombine), so repeated selections add
// up, subtract or invert. The three bytes of a mask pixel follow the same rule, so grey stays grey.
//
//   Shapes and lasso (CombineLevel):   0 decrease v − n,  1 increase v + n,
//                                      2 difference n × (255 − v) / 255;   clamped to 0..255.
//   Colour tools (CombineColorLevel):  with A the weighted level (below),
//                                      0 v − A / 100,  1 v + A / 100,  2 (255 − v) × A / 25500.
//   Other modes leave v as it is. All divisions are integer.
//
// Colour match: dR, dG, dB the absolute differences from the reference colour (the BackupImage
// pixel at StrokeFrom, taken at the press); a pixel matches when all three are <= Range. With
// m = (dR + dG + dB) / 3, its weighted level is
//   A = ((Range − m) × Count / Range) × Fade + (100 − Fade) × Count.
// A Range below 1 (only a damaged settings file gives one) matches the exact colour with
// A = 100 × Count.
//
// Every service reads the narrowest state it needs from MainState, changes only DocMask (the
// lasso also restores DocImage from BackupImage and draws into BackupMask), in place but only
// after everything it allocates is in hand, so a failure leaves the mask whole; it reports progress
// through m.Progress where a row loop runs. The gesture's release commits and stores the undo
// step, so the services commit nothing themselves. Points outside the picture never read or
// write outside it: shapes are clipped, the lasso runs along the border, and a colour click
// outside the picture changes nothing.
//
//   MaskSquare      StrokeFrom/StrokeTo screen points, any order; ToolCode 1211 takes both
//                   corners inclusively, 1212 leaves the right and bottom one out.
//   MaskCircle      the ellipse inscribed in the inclusive box of StrokeFrom/StrokeTo (screen),
//                   drawn by the midpoint walk over its upper and lower halves; ToolMaskCircle.
//   ClearLassoMask  BackupMask := all 255 (the lasso's outline mask).
//   LassoSegment    StrokeFrom := StrokeTo, StrokeTo := (x, y) (image points); the Bresenham line
//                   between them is drawn as 0 into BackupMask, each point clamped to the picture.
//   LassoFill       the outline's inside and the outline itself (every outline-box pixel not
//                   4-connected to the box's outside) combined with ToolMaskFree; DocImage :=
//                   BackupImage.
//   MaskSameColor   every matching pixel of the picture (ToolMaskIdentical).
//   MaskNearColor   the matching pixels 4-connected to StrokeFrom (ToolMaskNear).
#pragma once

#include <array>
#include <cstdint>

#include "app/main_state.h"
#include "tools/tool_codes.h"  // TMaskCombine

namespace kavrin {

// The combined byte for every v = 0..255.
using LevelTable = std::array<uint8_t, 256>;
LevelTable CombineLevel(int32_t n, int32_t mixup);
LevelTable CombineColorLevel(int32_t a, int32_t mixup);

// The weighted level A of a matching pixel at mean distance m.
int32_t WeightedLevel(int32_t m, int32_t range, int32_t count, int32_t fade);

void MaskSquare(MainState& m);
void MaskCircle(MainState& m);
void ClearLassoMask(MainState& m);
void LassoSegment(MainState& m, int32_t x, int32_t y);
void LassoFill(MainState& m);
void MaskSameColor(MainState& m);
void MaskNearColor(MainState& m);

// Puts the mask and trim services into their slots of the canvas engine table.
void InstallMaskEngines();

}  // namespace kavrin
