/*
 * Checks the posterize cut: which output levels the table produces for a given level count, that
 * each channel is cut on its own, that level counts outside 1 to 256 leave colours unchanged, and
 * that the row function applies the table byte by byte.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "filters/art_area/posterize.h"

using namespace kavrin;

namespace {

// A std::set drops repeats and sorts, so this returns each distinct table output once, in
// ascending order.
std::vector<int32_t> LevelsOf(int32_t levels) {
  std::set<int32_t> s;
  const auto t = PosterizeTable(levels);
  for (uint8_t v : t) s.insert(v);
  return {s.begin(), s.end()};
}

}  // namespace

TEST(Posterize, LevelSetsOfTheCut) {
  EXPECT_EQ(LevelsOf(1), (std::vector<int32_t>{128}));
  EXPECT_EQ(LevelsOf(2), (std::vector<int32_t>{0, 255}));
  EXPECT_EQ(LevelsOf(3), (std::vector<int32_t>{0, 128, 255}));
  EXPECT_EQ(LevelsOf(4), (std::vector<int32_t>{0, 85, 170, 255}));
  EXPECT_EQ(LevelsOf(5), (std::vector<int32_t>{0, 64, 128, 192, 255}));
  EXPECT_EQ(LevelsOf(8), (std::vector<int32_t>{0, 36, 72, 108, 144, 180, 216, 252}));
  std::vector<int32_t> twelve;
  for (int32_t k = 0; k <= 11; ++k) twelve.push_back(k * 23);
  twelve.push_back(255);  // 12 × 23 = 276, clamped
  EXPECT_EQ(LevelsOf(12), twelve);
  // Thirty-two levels fit under 255 here, so the top level is 248 with no clamping.
  const auto t32 = LevelsOf(32);
  ASSERT_EQ(t32.size(), 32u);
  EXPECT_EQ(t32.back(), 248);
}

TEST(Posterize, ChannelsAreCutIndependently) {
  struct Case {
    int32_t levels, r, g, b, wr, wg, wb;
  };
  // One level sends every channel to 128; 256 levels keep every value; 128 levels map 7 to 6 but
  // keep 8.
  const Case cases[] = {
      {5, 10, 100, 200, 0, 64, 192},   {2, 127, 128, 255, 0, 255, 255}, {8, 255, 255, 255, 252, 252, 252},
      {12, 252, 251, 0, 255, 253, 0},  {128, 7, 8, 255, 6, 8, 254},     {256, 3, 77, 255, 3, 77, 255},
      {1, 0, 255, 9, 128, 128, 128},
  };
  for (const Case& c : cases) {
    int32_t r = c.r, g = c.g, b = c.b;
    PosterizeChannels(c.levels, r, g, b);
    EXPECT_EQ(r, c.wr) << c.levels;
    EXPECT_EQ(g, c.wg) << c.levels;
    EXPECT_EQ(b, c.wb) << c.levels;
  }
}

TEST(Posterize, LevelCountsWithoutACutKeepTheChannels) {
  for (int32_t levels : {0, -3, 257, 100000}) {
    int32_t r = 10, g = 100, b = 200;
    PosterizeChannels(levels, r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 200);
  }
}

TEST(Posterize, RowUsesTheTable) {
  const auto t = PosterizeTable(5);
  const uint8_t src[6] = {200, 100, 10, 255, 0, 63};
  uint8_t dst[6];
  // The count is in pixels: two pixels cover all six bytes, and with five levels 63 rounds up to
  // 64.
  PosterizeRow(t, src, dst, 2);
  const uint8_t want[6] = {192, 64, 0, 255, 0, 64};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dst[i], want[i]) << i;
}
