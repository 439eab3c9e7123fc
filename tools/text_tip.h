// The text tip: the text tool's settings rendered into a turned, smoothed or outlined ink tip.
//
// RenderTextTip runs the whole pipeline on a TextTipInput; the text dialog's test render shows its
// picture, BuildFontTip stores it in ToolFontBrush. Steps, with k = 2 when smoothing, else 1 (every
// integer division truncates toward zero; every real to integer conversion truncates):
//   1. Font: cell height k·H, the weight, italic, underline, strike-out and the face name.
//   2. Measure: line i has its top at y_i = k·(H + L)·i + 2; W0 = the widest line (at least 1).
//      Height Hr = k·(H + L)·n + 102, plus k·|L| when L < 0; Hr = 1 with no lines.
//   3. Width Wr = W0 + (italic ? k·H / 2 + 32 : 16).
//   4. Render: a white Wr × Hr picture, each line black at x = 16 (italic) or 8, top y_i.
//      Steps 1 to 4 go through the TextRasterizer (the platform's font engine).
//   5. Turn clockwise (TurnText): 90, 180, 270 exactly; any other angle first the largest exact
//      turn below it, then a bilinear free turn (SampleBilinear) by the rest.
//   6. Two levels (ThresholdText): a channel ≥ 192 becomes 255, else 0.
//   7. Smoothing (SmoothText): 3 × 3 box mean, halve to W / 2 + 1 × H / 2 + 1, contrast by density.
//   8. Outline (EdgeText): the edge rule on the inner pixels, border kept.
//   9. Crop (CropInk): the box of every pixel whose blue byte is below 252; no such pixel: empty.
//  10. Stretch (StretchLevels): the darkest mean (at most 248) becomes black.
//  11. Density and gamma (DensityGamma).
//  12. Invert, when turn is set.
// Every pass that writes pixels reports (its rows, row) after each row. A render whose picture
// would exceed kMaxTextPixels (before it is allocated, also after a turn) is refused with
// TextRenderStatus::TooLarge, and so is a failed allocation; nothing is half-made.
//
// StoreTextTip keeps the top-left 800 × 800 of a result in the tip planes (255 → 256, v → 255 − v).
// BuildFontTip (tool code 1801 only) runs the pipeline on ToolFontBrush; when the face index is not
// in the font list, the render is refused or fails, the previous tip stays and the result says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

struct TFontToolSettings;

// The font request of step 1.
struct TextFont {
  std::string Face;
  int32_t CellHeight = 12;  // pixels, ascent + descent
  int32_t Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
};

// The platform's font engine: measuring and drawing one line, black, transparent background.
class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  virtual int32_t MeasureWidth(const TextFont& font, const std::string& line) = 0;
  // Draws `line` with its left edge at x and its cell top at y; pixels outside `target` are cut.
  virtual void DrawLine(const TextFont& font, const std::string& line, int32_t x, int32_t y, Bitmap& target) = 0;
};

struct TextTipInput {
  std::vector<std::string> Lines;
  std::string Face;
  int32_t Height = 12, Spacing = 1;
  int32_t AngleWhole = 0, AngleHundredths = 0;
  int32_t Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  bool Thresh = false, Smooth = false, Edge = false, Turn = false;
  int32_t Thick = 100, Gamma = 100;
};

enum class TextRenderStatus : uint8_t { Ok, TooLarge };

inline constexpr int64_t kMaxTextPixels = 64LL * 1024 * 1024;

// The lines of a text at its line breaks (CR LF, LF or CR); an empty text has none, a final
// line break adds no line.
std::vector<std::string> SplitTextLines(const std::string& text);

// Steps 2 and 3: the render picture's size.
struct TextCanvasSize {
  int64_t Width = 1, Height = 1;
  std::vector<int32_t> Tops;  // y_i
  int32_t Left = 8;
};
TextCanvasSize MeasureTextCanvas(const TextTipInput& in, TextRasterizer& r);

TextRenderStatus RenderTextTip(const TextTipInput& in, TextRasterizer& r, ProgressSink& progress, Bitmap& out);

// The passes of steps 5 to 12, each on the picture in place.
TextRenderStatus TurnText(Bitmap& img, int32_t whole, int32_t hundredths, ProgressSink& progress);
// The sampling rule of the turns and the halving: false when (sx, sy) lies outside the picture.
// A neighbour beyond the last column or row is taken as the pixel at (trunc sx, trunc sy).
bool SampleBilinear(const Bitmap& src, double sx, double sy, uint8_t out[3]);
void ThresholdText(Bitmap& img, ProgressSink& progress);
void SmoothText(Bitmap& img, int32_t thick, ProgressSink& progress);
void EdgeText(Bitmap& img, ProgressSink& progress);
void CropInk(Bitmap& img);
void StretchLevels(Bitmap& img, ProgressSink& progress);
void DensityGamma(Bitmap& img, int32_t thick, int32_t gamma, ProgressSink& progress);
void InvertText(Bitmap& img, ProgressSink& progress);

// The text record's inputs (the face by its index into `fonts`; false when it is not there).
bool TextInputFromRecord(const TFontToolSettings& r, const std::vector<std::string>& fonts, TextTipInput& in);
void StoreTextTip(const Bitmap& img, TFontToolSettings& r);

enum class FontTipResult : uint8_t { NotTextTool, Built, BadFace, TooLarge };
// Reports (100, 20) before and (100, 99), (0, 0) after the render.
FontTipResult BuildFontTip(int32_t toolCode, TFontToolSettings& r, const std::vector<std::string>& fonts,
                           TextRasterizer& raster, ProgressSink& progress);

}  // namespace kavrin
