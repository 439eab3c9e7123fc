// Pen drawing 1 and 2, pop-up painting and watercolour 2.
#include <gtest/gtest.h>

#include "base/parallel_rows.h"
#include "filters/art_area/art_test_util.h"
#include "filters/art_line/art_line.h"
#include "filters/art_line/line_steps.h"

using namespace kavrin;
using namespace arttest;

namespace {

bool AllPixels(const Bitmap& b, RGB c) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (Get(b, x, y) != c) return false;
  return true;
}

const FilterFunc kPen1[] = {FilterPenDrawing1Color, FilterPenDrawing1GrayWeighted, FilterPenDrawing1GrayAverage,
                            FilterPenDrawing1GrayLightness, FilterPenDrawing1BlackWhite};
const FilterFunc kPen2[] = {FilterPenDrawing2Color, FilterPenDrawing2GrayWeighted, FilterPenDrawing2GrayAverage,
                            FilterPenDrawing2GrayLightness, FilterPenDrawing2BlackWhite};

}  // namespace

TEST(PenDrawing1, FlatAreasAndChannelThresholds) {
  for (auto f : kPen1)
    for (RGB c : {RGB{0, 0, 0}, RGB{90, 200, 10}, RGB{255, 255, 255}})
      EXPECT_TRUE(AllPixels(RunFilter(f, Uniform(4, 3, c), {800, 40, 128}), {255, 255, 255}));
  // v equal to the threshold gives black: flat black has v = 153.
  EXPECT_TRUE(AllPixels(RunFilter(FilterPenDrawing1Color, Uniform(3, 3, {0, 0, 0}), {800, 40, 153}), {0, 0, 0}));
  // A channel of 255 turns black from a difference of 16 to its lower-right partner.
  Bitmap in = Uniform(3, 3, {255, 255, 255});
  Put(in, 1, 1, {239, 240, 255});
  EXPECT_EQ(Get(RunFilter(FilterPenDrawing1Color, in, {800, 40, 128}), 0, 0), (RGB{0, 255, 255}));
  // Only red passes (threshold 200: v is 255 for red, 153 for green and blue): the Weighted
  // grey of (255, 0, 0) is 76, the average 85, the lightness 127.
  Bitmap red = Uniform(2, 2, {255, 0, 0});
  EXPECT_EQ(Get(RunFilter(FilterPenDrawing1GrayWeighted, red, {800, 40, 200}), 0, 0), (RGB{76, 76, 76}));
  EXPECT_EQ(Get(RunFilter(FilterPenDrawing1GrayAverage, red, {800, 40, 200}), 0, 0), (RGB{85, 85, 85}));
  EXPECT_EQ(Get(RunFilter(FilterPenDrawing1GrayLightness, red, {800, 40, 200}), 0, 0), (RGB{127, 127, 127}));
}

TEST(PenDrawing1, PartnersAtTheBordersAndBlackWhite) {
  // One row: partner to the right; one column: partner below; the last pixel decides alone.
  const Bitmap row = Grey(3, 1, {255, 200, 200});
  const Bitmap outRow = RunFilter(FilterPenDrawing1Color, row, {800, 40, 128});
  EXPECT_EQ(Get(outRow, 0, 0), (RGB{0, 0, 0}));
  EXPECT_EQ(Get(outRow, 1, 0), (RGB{255, 255, 255}));
  const Bitmap col = Grey(1, 3, {200, 200, 255});
  const Bitmap outCol = RunFilter(FilterPenDrawing1Color, col, {800, 40, 128});
  EXPECT_EQ(Get(outCol, 0, 1), (RGB{0, 0, 0}));
  EXPECT_EQ(Get(outCol, 0, 2), (RGB{255, 255, 255}));
  // Black and white: a white pixel turns black from a grey difference of 11.
  EXPECT_EQ(Get(RunFilter(FilterPenDrawing1BlackWhite, Grey(2, 1, {255, 244}), {800, 40, 128}), 0, 0), (RGB{0, 0, 0}));
  EXPECT_EQ(Get(RunFilter(FilterPenDrawing1BlackWhite, Grey(2, 1, {255, 245}), {800, 40, 128}), 0, 0),
            (RGB{255, 255, 255}));
}

TEST(PenDrawing2, EdgeStrengthThresholds) {
  for (auto f : kPen2) {
    EXPECT_TRUE(AllPixels(RunFilter(f, Uniform(5, 4, {30, 60, 90}), {192}), {255, 255, 255}));
    EXPECT_TRUE(AllPixels(RunFilter(f, Noise(2, 2, 3), {128}), {255, 255, 255}));  // corners only
  }
  // First column, middle row: e = 2 p(0,0) + p(1,0) in the red channel.
  struct Case {
    int p00, p10, threshold, want;
  };
  const Case cases[] = {{31, 0, 192, 255}, {31, 1, 192, 0}, {63, 0, 128, 255}, {63, 1, 128, 0}};
  for (const Case& c : cases) {
    Bitmap in = Uniform(2, 3, {0, 0, 0});
    Put(in, 0, 0, {c.p00, 0, 0});
    Put(in, 1, 0, {c.p10, 0, 0});
    EXPECT_EQ(Get(RunFilter(FilterPenDrawing2Color, in, {c.threshold}), 0, 1), (RGB{c.want, 255, 255}));
  }
  // Vertical stripes two pixels wide: the inside turns black, the first and last columns (and all corners)
  // see only change between rows and stay white.
  Bitmap stripes(6, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) Put(stripes, x, y, (x / 2) % 2 ? RGB{255, 255, 255} : RGB{0, 0, 0});
  const Bitmap out = RunFilter(FilterPenDrawing2BlackWhite, stripes, {192});
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(Get(out, 0, y), (RGB{255, 255, 255}));
    EXPECT_EQ(Get(out, 5, y), (RGB{255, 255, 255}));
    EXPECT_EQ(Get(out, 2, y), (RGB{0, 0, 0}));
  }
}

TEST(PopUp, BandCurveAndColourRules) {
  std::array<uint8_t, 256> s{};
  ASSERT_TRUE(PopUpBandCurve(2, s));
  EXPECT_EQ((std::array<int, 5>{s[0], s[127], s[128], s[254], s[255]}), (std::array<int, 5>{0, 254, 255, 2, 0}));
  ASSERT_TRUE(PopUpBandCurve(7, s));
  EXPECT_EQ((std::array<int, 3>{s[0], s[1], s[255]}), (std::array<int, 3>{0, 7, 255}));
  for (auto [bands, first] : {std::pair{17, 240}, std::pair{25, 164}}) {
    ASSERT_TRUE(PopUpBandCurve(bands, s));
    EXPECT_NE(s[static_cast<size_t>(first - 1)], 0);
    for (int x = first; x < 255; ++x) EXPECT_EQ(s[static_cast<size_t>(x)], 0) << bands << " at " << x;
    EXPECT_EQ(s[255], 255);
  }
  EXPECT_FALSE(PopUpBandCurve(0, s));
  EXPECT_FALSE(PopUpBandCurve(-3, s));
  EXPECT_TRUE(PopUpBandCurve(1, s));  // one band: the products need 64 bits
  EXPECT_EQ(s[128], 128);

  struct Case {
    RGB in, rule1, rule2;
  };
  const Case cases[] = {
      {{10, 200, 100}, {0, 255, 100}, {132, 255, 177}},
      {{100, 100, 100}, {255, 0, 100}, {255, 177, 177}},
      {{200, 200, 200}, {255, 145, 200}, {255, 227, 227}},
      {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    int32_t r = c.in[0], g = c.in[1], b = c.in[2];
    PopUpColorRule1(r, g, b);
    EXPECT_EQ((RGB{r, g, b}), c.rule1);
    r = c.in[0], g = c.in[1], b = c.in[2];
    PopUpColorRule2(r, g, b);
    EXPECT_EQ((RGB{r, g, b}), c.rule2);
  }
}

TEST(PopUp, MembersDecideByCurveOrThreshold) {
  // Kind 1, P1 = 7: a grey whose curve value is 128 gives grey 128 in the plain and inverted
  // members; 129 and more is high, 127 and less low.
  std::array<uint8_t, 256> s{};
  PopUpBandCurve(7, s);
  int mid = -1, high = -1, low = -1;
  for (int x = 0; x < 256; ++x) {
    if (s[static_cast<size_t>(x)] == 128 && mid < 0) mid = x;
    if (s[static_cast<size_t>(x)] == 129 && high < 0) high = x;
    if (s[static_cast<size_t>(x)] == 127 && low < 0) low = x;
  }
  ASSERT_GE(mid, 0);
  ASSERT_GE(high, 0);
  ASSERT_GE(low, 0);
  for (int32_t p2 : {1, 20, 100}) {
    EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp1, Grey(2, 2, {mid, mid, mid, mid}), {7, p2}), {128, 128, 128}));
    EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp1Inverted, Grey(2, 2, {mid, mid, mid, mid}), {7, p2}), {128, 128, 128}));
    EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp1, Grey(1, 1, {high}), {7, p2}), {255, 255, 255}));
    EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp1, Grey(1, 1, {low}), {7, p2}), {0, 0, 0}));
    EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp1Inverted, Grey(1, 1, {low}), {7, p2}), {255, 255, 255}));
    EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp1Color1Inverted, Grey(1, 1, {high}), {7, p2}), {0, 0, 0}));
  }
  // The colour members send each channel through the curve first.
  const int v = s[static_cast<size_t>(high)];
  EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp1Color2, Grey(1, 1, {high}), {7, 20}), {255, v + (255 - v) / 2, v + (255 - v) / 2}));
  // Kind 2 keeps a grey equal to the threshold in the plain and the inverted member.
  EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp2, Grey(1, 1, {128}), {128}), {255, 255, 255}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp2Inverted, Grey(1, 1, {128}), {128}), {255, 255, 255}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp2, Grey(1, 1, {127}), {128}), {0, 0, 0}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp2Color1, Uniform(1, 1, {10, 200, 100}), {50}), {0, 255, 100}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterPopUp2Color2Inverted, Uniform(1, 1, {10, 200, 100}), {50}), {0, 0, 0}));
  // Band counts with no curve leave the picture as it is.
  const Bitmap noise = Noise(4, 3, 8);
  EXPECT_EQ(RunFilter(FilterPopUp1Color1, noise, {0, 20}), noise);
}

TEST(PopUp, CancelAfterTheFirstRowLeavesTheOthersInPlace) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  EffectState st;
  const Bitmap in = Grey(2, 3, {10, 10, 10, 10, 10, 10});
  st.EffectImage = in;
  st.EffectParams[0] = 128;
  RecordingSink sink(&st, 1);
  st.Progress = &sink;
  FilterPopUp2Inverted(st);
  EXPECT_EQ(Get(st.EffectImage, 1, 0), (RGB{255, 255, 255}));
  EXPECT_EQ(Get(st.EffectImage, 1, 1), (RGB{255, 255, 255}));  // row 1 ends the loop after it
  EXPECT_EQ(Get(st.EffectImage, 1, 2), (RGB{10, 10, 10}));
  EXPECT_EQ(sink.reports.back(), std::pair(3, 3));
}

TEST(Watercolor2, TonesAndSampling) {
  struct Case {
    FilterFunc f;
    RGB want;
  };
  const Case flat[] = {{FilterWatercolor2FineLineStandard, {100, 50, 0}}, {FilterWatercolor2FineLineFeed, {216, 152, 127}},
                       {FilterWatercolor2FineLineBright, {255, 152, 127}}, {FilterWatercolor2BoldLineStandard, {100, 50, 0}},
                       {FilterWatercolor2BoldLineFeed, {216, 152, 127}}, {FilterWatercolor2BoldLineBright, {255, 152, 127}}};
  for (const Case& c : flat) EXPECT_TRUE(AllPixels(RunFilter(c.f, Uniform(3, 3, {100, 50, 0}), {100}), c.want));
  // Standard, fine line: 200 against a lower-right 100.
  EXPECT_EQ(Get(RunFilter(FilterWatercolor2FineLineStandard, Grey(2, 2, {200, 0, 0, 100}), {100}), 0, 0),
            (RGB{100, 100, 100}));
  EXPECT_EQ(Get(RunFilter(FilterWatercolor2FineLineStandard, Grey(2, 2, {200, 0, 0, 100}), {500}), 0, 0),
            (RGB{0, 0, 0}));
  // Feed lifts the largest channel before the clamp: (-100, -200, -300) gives (77, 0, 0).
  Bitmap edge = Uniform(2, 2, {1, 1, 1});
  Put(edge, 1, 1, {115, 165, 215});
  EXPECT_EQ(Get(RunFilter(FilterWatercolor2FineLineFeed, edge, {100}), 0, 0), (RGB{77, 0, 0}));
  // Bold line with no darkening shows the upper-left neighbour (clamped at the borders).
  const Bitmap noise = Noise(5, 4, 21);
  const Bitmap out = RunFilter(FilterWatercolor2BoldLineStandard, noise, {0});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Get(out, x, y), Get(noise, std::max(x - 1, 0), std::max(y - 1, 0)));
}

TEST(PenDrawing2, OuterRowsSeeNoVerticalChangeAndBlackWhiteDecidesOnItsGrey) {
  // Horizontal stripes: the first and last rows measure only change between columns.
  Bitmap stripes(5, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 5; ++x) Put(stripes, x, y, (y / 2) % 2 ? RGB{255, 255, 255} : RGB{0, 0, 0});
  const Bitmap out = RunFilter(FilterPenDrawing2Color, stripes, {192});
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(Get(out, x, 0), (RGB{255, 255, 255})) << x;
    EXPECT_EQ(Get(out, x, 5), (RGB{255, 255, 255})) << x;
    if (x > 0) {
      EXPECT_EQ(Get(out, x, 2), (RGB{0, 0, 0})) << x;
    }
  }
  // First column, middle row: e = 2 p(0,0) + p(1,0), so inverted values of 193 or 192.
  for (auto [p10, want] : {std::pair{0, 255}, std::pair{1, 0}}) {
    Bitmap in = Uniform(2, 3, {0, 0, 0});
    Put(in, 0, 0, {31, 31, 31});
    Put(in, 1, 0, {p10, p10, p10});
    EXPECT_EQ(Get(RunFilter(FilterPenDrawing2BlackWhite, in, {192}), 0, 1), (RGB{want, want, want})) << p10;
  }
}

TEST(Watercolor2, FineLinePartnersAtTheBorders) {
  // One row: each pixel against the pixel to its right; one column: against the pixel below;
  // the last pixel has no difference and keeps its colour.
  EXPECT_EQ(RunFilter(FilterWatercolor2FineLineStandard, Grey(3, 1, {200, 100, 50}), {100}), Grey(3, 1, {100, 50, 50}));
  EXPECT_EQ(RunFilter(FilterWatercolor2FineLineStandard, Grey(1, 3, {200, 100, 50}), {100}), Grey(1, 3, {100, 50, 50}));
  // 2 × 2: the last column compares with the pixel below, the last row with the pixel right.
  EXPECT_EQ(RunFilter(FilterWatercolor2FineLineStandard, Grey(2, 2, {200, 150, 90, 120}), {100}),
            Grey(2, 2, {120, 120, 60, 120}));
  // Bold line, top-left pixel: its own colour against (1, 1).
  EXPECT_EQ(Get(RunFilter(FilterWatercolor2BoldLineStandard, Grey(2, 2, {200, 0, 0, 100}), {100}), 0, 0),
            (RGB{100, 100, 100}));
}
