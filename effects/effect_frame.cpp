/*
 * Draws inverting lines for the point dialogs' marks and turns a preview engine's run time into
 * the whole-image estimate and the two timing texts of the dialog.
 */
#include "effects/effect_frame.h"

namespace kavrin {

void InvertLine(Bitmap& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t w = picture.Width(), h = picture.Height();
  if (w <= 0 || h <= 0) return;
  // 64-bit steps: the points of a dialog stay near the picture, but nothing overflows anyway.
  int64_t x = x0, y = y0;
  const int64_t dx = x1 > x0 ? int64_t{x1} - x0 : int64_t{x0} - x1;
  const int64_t dy = y1 > y0 ? int64_t{y1} - y0 : int64_t{y0} - y1;
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx - dy;
  // The loop stops on reaching the end point before inverting it, so equal end points draw
  // nothing. Each step moves x, y or both by the sign of the error term.
  while (x != x1 || y != y1) {
    if (x >= 0 && y >= 0 && x < w && y < h) {
      uint8_t* p = picture.Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
      p[0] = static_cast<uint8_t>(~p[0]);
      p[1] = static_cast<uint8_t>(~p[1]);
      p[2] = static_cast<uint8_t>(~p[2]);
    }
    const int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

std::optional<int64_t> EffectEstimateMs(std::chrono::microseconds elapsed, int32_t image_width,
                                        int32_t image_height, int32_t after_width, int32_t after_height) {
  // An after view without size gives no estimate, so the whole-image scaling never divides by
  // zero.
  if (after_width <= 0 || after_height <= 0) return std::nullopt;
  return WholeImageEstimateMs(PreviewMilliseconds(elapsed), image_width, image_height, after_width, after_height);
}

std::pair<std::string, std::string> TimingTexts(int64_t elapsed_ms, std::optional<int64_t> estimate) {
  std::pair<std::string, std::string> t;
  t.first = "処理時間 " + std::to_string(elapsed_ms) + "m/s";
  if (estimate) t.second = "全体で約 " + std::to_string(*estimate) + "m/s";
  return t;
}

}  // namespace kavrin
