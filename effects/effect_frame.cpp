#include "effects/effect_frame.h"

namespace kavrin {

std::optional<int64_t> EffectEstimateMs(int64_t elapsed_ms, int32_t image_width, int32_t image_height,
                                        int32_t after_width, int32_t after_height) {
  if (after_width <= 0 || after_height <= 0) return std::nullopt;
  return WholeImageEstimateMs(elapsed_ms, image_width, image_height, after_width, after_height);
}

std::pair<std::string, std::string> TimingTexts(int64_t elapsed_ms, std::optional<int64_t> estimate) {
  std::pair<std::string, std::string> t;
  t.first = "処理時間 " + std::to_string(elapsed_ms) + "m/s";
  if (estimate) t.second = "全体で約 " + std::to_string(*estimate) + "m/s";
  return t;
}

}  // namespace kavrin
