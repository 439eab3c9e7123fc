// The text tip's font engine on Qt: QFont and QPainter on a QImage (fontconfig fonts), grey
// antialiasing. The requested cell height is ascent + descent: the pixel size is chosen so that
// the font's height comes out at the request. Weights 400 / 700 (others as the nearest Qt weight),
// italic, underline, strike-out. The font list is QFontDatabase::families(), sorted.
#pragma once

#include <string>
#include <vector>

#include "tools/text_tip.h"

namespace kavrin::ui {

class QtTextRasterizer final : public TextRasterizer {
 public:
  int32_t MeasureWidth(const TextFont& font, const std::string& line) override;
  void DrawLine(const TextFont& font, const std::string& line, int32_t x, int32_t y, Bitmap& target) override;
};

std::vector<std::string> InstalledFontNames();

}  // namespace kavrin::ui
