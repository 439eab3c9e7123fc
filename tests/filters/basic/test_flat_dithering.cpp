#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic_test_support.h"
#include "filters/basic/basic_filters.h"
#include "base/parallel_rows.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

// Fill black (P3..P5 = 0), background white (P6..P8 = 255); '#' marks a fill pixel.
std::vector<std::string> Map(FilterFunc f, int32_t w, int32_t h, int32_t size, int32_t density) {
  const Bitmap b = Apply(f, w, h, {size, density, 0, 0, 0, 255, 255, 255});
  std::vector<std::string> rows;
  for (int32_t y = 0; y < h; ++y) {
    std::string r;
    for (int32_t x = 0; x < w; ++x) r += b.Pixel(x, y)[0] == 0 ? '#' : '.';
    rows.push_back(r);
  }
  return rows;
}

int FillCount(const std::vector<std::string>& m) {
  int n = 0;
  for (const auto& r : m)
    for (char c : r) n += c == '#';
  return n;
}

}  // namespace

TEST(FlatDithering, CircleCellOfEight) {
  // h = 4, T = 15: row 0 and column 0 background, rows 1 and 7 fill at 2..6, rows 2..6 at 1..7.
  const std::vector<std::string> want = {"........", "..#####.", ".#######", ".#######",
                                         ".#######", ".#######", ".#######", "..#####."};
  EXPECT_EQ(Map(FilterFlatDithering1Circle, 8, 8, 8, 128), want);
  // Kind 2 uses the density itself: 127 gives the same dot.
  EXPECT_EQ(Map(FilterFlatDithering2Circle, 8, 8, 8, 127), want);
}

TEST(FlatDithering, FanWithClippedCellMovesItsCentre) {
  // h = 8, T = 63, cells 8 × 8; the second cell of a picture 11 wide is 3 wide, centre column 4.
  const auto m = Map(FilterFlatDithering1FanDownRight, 11, 8, 16, 128);
  EXPECT_EQ(m[0], "#######.###");
  EXPECT_EQ(m[5], "#####...###");
  EXPECT_EQ(m[6], "###......##");
  EXPECT_EQ(m[7], "...........");
}

TEST(FlatDithering, DensityExtremes) {
  for (FilterFunc f : {FilterFlatDithering1Circle, FilterFlatDithering1FanUpLeft, FilterFlatDithering1HalfCircleDown})
    EXPECT_EQ(FillCount(Map(f, 20, 20, 16, 255)), 0);
  EXPECT_EQ(FillCount(Map(FilterFlatDithering2HalfCircleUp, 20, 20, 16, 0)), 0);
  // Factor 255 with P1 = 16: every pixel but each cell's top-left one.
  const auto full = Map(FilterFlatDithering1Circle, 32, 16, 16, 0);
  EXPECT_EQ(FillCount(full), 32 * 16 - 2);
  EXPECT_EQ(full[0][0], '.');
  EXPECT_EQ(full[0][16], '.');
  // P1 = 17, centre in the exact middle: the four corners of the cell are background.
  const auto odd = Map(FilterFlatDithering1Circle, 17, 17, 17, 0);
  EXPECT_EQ(FillCount(odd), 17 * 17 - 4);
  EXPECT_EQ(odd[16][16], '.');
}

TEST(FlatDithering, SmallestCells) {
  // P1 = 2: only (1, 1) of each 2 × 2 cell can be fill, when the factor is at least 128.
  EXPECT_EQ(Map(FilterFlatDithering1Circle, 4, 2, 2, 127), (std::vector<std::string>{"....", ".#.#"}));
  EXPECT_EQ(FillCount(Map(FilterFlatDithering1Circle, 4, 4, 2, 128)), 0);
  // Fans and half discs with h = 1 never fill.
  for (FilterFunc f : {FilterFlatDithering1FanDownRight, FilterFlatDithering2FanUpLeft,
                       FilterFlatDithering1HalfCircleRight, FilterFlatDithering2HalfCircleUp})
    for (int32_t size : {2, 3}) EXPECT_EQ(FillCount(Map(f, 9, 9, size, 0)) + FillCount(Map(f, 9, 9, size, 255)), 0);
  // A 1 × 1 circle picture is background whatever the size.
  EXPECT_EQ(Map(FilterFlatDithering1Circle, 1, 1, 500, 0), (std::vector<std::string>{"."}));
  // Sizes below 2 count as 2 (a size of 1 or 0 would give empty cells or no advance).
  for (int32_t size : {1, 0, -7})
    EXPECT_EQ(Map(FilterFlatDithering1FanDownLeft, 7, 5, size, 0), Map(FilterFlatDithering1FanDownLeft, 7, 5, 2, 0))
        << size;
}

TEST(FlatDithering, KindsAlternateTheFactor) {
  const auto filled = Map(FilterFlatDithering1Circle, 16, 16, 16, 0);
  const auto empty = Map(FilterFlatDithering2Circle, 16, 16, 16, 0);
  auto cell = [](const std::vector<std::string>& m, int32_t cx, int32_t cy) {
    std::vector<std::string> c;
    for (int32_t y = 0; y < 16; ++y)
      c.push_back(m[static_cast<size_t>(cy * 16 + y)].substr(static_cast<size_t>(cx * 16), 16));
    return c;
  };
  struct Case {
    FilterFunc f;
    bool inverse[2][2];  // [band][cell]
  };
  const Case cases[] = {
      {FilterFlatDithering3Circle, {{true, false}, {true, false}}},
      {FilterFlatDithering4Circle, {{true, true}, {false, false}}},
      {FilterFlatDithering5Circle, {{true, false}, {false, true}}},
  };
  for (const Case& c : cases) {
    const auto m = Map(c.f, 32, 32, 16, 0);
    for (int b = 0; b < 2; ++b)
      for (int k = 0; k < 2; ++k) EXPECT_EQ(cell(m, k, b), c.inverse[b][k] ? cell(filled, 0, 0) : empty);
  }
}

TEST(FlatDithering, ProgressPerBandAndCancel) {
  ParallelRowsThreads one(1);  // the reports and the rows a cancel leaves are those of one thread
  EffectState st;
  st.EffectImage = Numbered(5, 19);
  st.EffectParams = {8, 128, 0, 0, 0, 255, 255, 255};
  RecordingSink sink;
  st.Progress = &sink;
  FilterFlatDithering4FanUpRight(st);  // cells 4 × 4
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{19, 0}, {19, 4}, {19, 8}, {19, 12}, {19, 16}}));

  EffectState c;
  const Bitmap in = Numbered(5, 19);
  c.EffectImage = in;
  c.EffectParams = {8, 128, 0, 0, 0, 255, 255, 255};
  c.EffectCancel = 1;
  RecordingSink cs;
  c.Progress = &cs;
  FilterFlatDithering1HalfCircleDown(c);  // bands 4 rows high
  EXPECT_EQ(cs.reports, (std::vector<std::pair<int32_t, int32_t>>{{19, 19}}));
  EXPECT_EQ(At(c.EffectImage, 0, 0), (Px{255, 255, 255}));  // the first band is written
  for (int32_t y = 4; y < 19; ++y) EXPECT_EQ(At(c.EffectImage, 2, y), At(in, 2, y));
}

// The bands run in parallel; the reports stay those of the band loop at any thread count.
TEST(FlatDithering, ProgressSeesEveryBandTopAtAnyThreadCount) {
  for (int threads : {1, 2, 3, 4, 8})
    for (int run = 0; run < 20; ++run) {
      ParallelRowsThreads limit(threads);
      EffectState st;
      st.EffectImage = Numbered(61, 19);
      st.EffectParams = {4, 128, 0, 0, 0, 255, 255, 255};
      RecordingSink sink;
      st.Progress = &sink;
      FilterFlatDithering5Circle(st);  // cells 4 × 4
      ASSERT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{19, 0}, {19, 4}, {19, 8}, {19, 12}, {19, 16}}))
          << threads << " threads, run " << run;
    }
}

TEST(FlatDithering, KindsFourAndFiveOnFans) {
  // P1 = 16, P2 = 0: cells 8 × 8; the inverse factor gives a full quarter disc, the direct an empty cell.
  const auto whole = Map(FilterFlatDithering1FanDownRight, 16, 16, 16, 0);
  const auto wholeUpLeft = Map(FilterFlatDithering1FanUpLeft, 16, 16, 16, 0);
  ASSERT_GT(FillCount(whole), 0);
  struct Case {
    FilterFunc f;
    const std::vector<std::string>* inverse;
    bool checker;  // kind 5: by band and cell; kind 4: by band only
  };
  const Case cases[] = {
      {FilterFlatDithering4FanDownRight, &whole, false},
      {FilterFlatDithering5FanUpLeft, &wholeUpLeft, true},
  };
  for (const Case& c : cases) {
    const auto m = Map(c.f, 16, 16, 16, 0);
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) {
        const bool inverse = ((y / 8) + (c.checker ? x / 8 : 0)) % 2 == 0;
        const char want = inverse ? (*c.inverse)[static_cast<size_t>(y)][static_cast<size_t>(x)] : '.';
        EXPECT_EQ(m[static_cast<size_t>(y)][static_cast<size_t>(x)], want) << x << "," << y;
      }
  }
}

TEST(FlatDithering, ClippedBandMovesOnlyCentresWrittenWithItsHeight) {
  // P1 = 16, P2 = 128: T = 63, cells 16 × 8; a picture 11 high clips the second band to 3 rows.
  // Half disc down: the centre row is 8 − 3 − 1 = 4, so the clipped rows mirror whole rows 3, 2, 1.
  const auto down = Map(FilterFlatDithering1HalfCircleDown, 16, 11, 16, 128);
  EXPECT_EQ(down[8], down[3]);
  EXPECT_EQ(down[9], down[2]);
  EXPECT_EQ(down[10], down[1]);
  EXPECT_NE(down[3], down[0]);
  // Half disc up: the centre stays at row 8 and the clipped band shows the top of a whole cell.
  const auto up = Map(FilterFlatDithering1HalfCircleUp, 16, 11, 16, 128);
  for (size_t y = 0; y < 3; ++y) EXPECT_EQ(up[8 + y], up[y]) << y;
  EXPECT_EQ(up[0], "................");
  EXPECT_EQ(up[1], ".....#######....");
}
