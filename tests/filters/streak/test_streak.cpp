#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/random.h"
#include "catalogue/slider_layout.h"
#include "filters/filter_table.h"
#include "filters/streak/streak.h"

using namespace kavrin;

namespace {

// Blue byte = column, green byte = row (both below 256), red = 7.
Bitmap Coords(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
    }
  return b;
}

Bitmap Apply(void (*fn)(EffectState&), Bitmap in, std::vector<int32_t> params) {
  EffectState st;
  st.EffectImage = std::move(in);
  for (size_t i = 0; i < params.size(); ++i) st.EffectParams[i] = params[i];
  fn(st);
  return std::move(st.EffectImage);
}

}  // namespace

TEST(StreakSmoke, EveryFilterOnTinyPictures) {
  SetRandomClock([] { return int64_t{99}; });
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {17, 13}, {0, 4}, {4, 0}};
  size_t count = 0;
  for (const auto& e : FilterTableStreak()) {
    ++count;
    for (auto [w, h] : sizes) {
      EffectState preset;
      preset.EffectName = std::string(e.name);
      PresetFilterParams(preset, w, h);
      std::vector<int32_t> defaults(preset.EffectParams.begin(), preset.EffectParams.end());
      for (const auto& p : {defaults, std::vector<int32_t>{}}) {
        const Bitmap out = Apply(e.func, Coords(w, h), p);
        EXPECT_EQ(out.Width(), w) << e.name;
        EXPECT_EQ(out.Height(), h) << e.name;
      }
    }
  }
  EXPECT_EQ(count, 131u);
  SetRandomClock({});
}
