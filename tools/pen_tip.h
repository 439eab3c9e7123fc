// The pen-tip builder: the current pen tool's settings turned into its tip (TPenTip, see
// tools/tool_settings.h), the option bar's 20 × 20 preview, its name and the tablet markers.
//
// BuildPenTip(t, code, penFolder) chooses the record by code (1401..1407, 1501..1505, the shape
// tools 1601..1631; any other code builds nothing) and writes exactly the cells x < PenWidth,
// y < PenHeight of its Tip (sizes clamped to 1..250); cells outside the block keep what an earlier
// build left there.
//  - Gamma table T[i] = trunc(255 × (i / 255)^(PenGamma / 100)) (a power with exponent 0 is 1).
//  - A shape ("四角形", "円形", "三角形", "ひし形", "斜め線") gets ink T[min(PenThick × 255 / 100,
//    255)] on every covered cell and 256 elsewhere in the block (the square covers all); the
//    triangle and the diagonal line follow PenSpin and the flips. A triangle one cell wide (apex
//    up or down) or high (apex left or right) and a diamond one cell wide or high are all ink.
//  - Any other name is a picture of penFolder, read by its extension (.bmp, .dib, .jpg; another
//    extension reads nothing). It is turned by PenSpin, flipped, each channel ch becomes
//    T[255 − min((255 − ch) × PenThick / 100, 255)], and it is stretched bilinearly to W × H:
//    a cell is 256 where the value is 255, else 255 − value (red plane 0, green 1, blue 2).
//    When nothing could be read the block is all 256 and the preview white; a file that exists
//    but cannot be read sets Warning ("エラーが発生しました !"). The label is the name's first
//    7 characters once the file exists and was not broken; else it stays as it was.
//
//   PenTipView v = BuildPenTip(state, state.ToolCode, DataDir() + "/bmp/pen");
//   // the window shows v.Preview, v.Label (unless empty), v.TabSize / v.TabLevel markers
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"

namespace kavrin {

struct ToolSettings;
class ProgressSink;

inline constexpr std::array<std::string_view, 5> PenShapeNames = {"四角形", "円形", "三角形", "ひし形", "斜め線"};

struct PenTipView {
  bool Built = false;     // a record's Tip was written
  Bitmap Preview;         // 20 × 20
  std::string Label;      // empty: the label keeps its text
  bool TabSize = false;   // the tablet markers to show (pen tools 14xx, 15xx only)
  bool TabLevel = false;
  bool Warning = false;   // a picture that exists could not be read
};

PenTipView BuildPenTip(ToolSettings& t, int32_t code, const std::string& penFolder, ProgressSink* progress = nullptr);

// Bilinear stretch of a w × h picture to dw × dh (see the builder); empty input gives white.
Bitmap StretchPenPicture(const Bitmap& src, int32_t dw, int32_t dh);

// The cells a shape covers in a W × H block, as a W × H grid (row-major, true = covered).
// shape: index into PenShapeNames; spin, flipH, flipP as in the record.
std::vector<uint8_t> PenShapeCover(int shape, int32_t W, int32_t H, int32_t spin, bool flipH, bool flipP);

}  // namespace kavrin
