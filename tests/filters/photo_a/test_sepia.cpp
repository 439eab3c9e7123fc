#include <gtest/gtest.h>

#include <tuple>

#include "base/parallel_rows.h"
#include "filters/photo/photo_a_sepia.h"
#include "photo_a_util.h"

using namespace kavrin;
using namespace kavrin::test;

TEST(Sepia, TintOfMiddleGrey) {
  // hue in degrees -> (R, G, B) of grey 128 before the tone table
  const std::tuple<int, int, int, int> cases[] = {
      {42, 185, 151, 71}, {0, 185, 71, 71}, {360, 185, 71, 71}, {120, 71, 185, 71},
  };
  for (auto [hue, r, g, b] : cases) {
    int32_t R, G, B;
    SepiaTint(128, hue, R, G, B);
    EXPECT_EQ(std::make_tuple(R, G, B), std::make_tuple(r, g, b)) << hue;
  }
}

TEST(Sepia, ToneTable) {
  EXPECT_EQ(SepiaToneTable(50)[64], 127);
  EXPECT_EQ(SepiaToneTable(200)[128], 64);
  EXPECT_EQ(SepiaToneTable(1)[1], 241);
  for (int p1 : {1, 50, 100, 200, 1000}) {
    EXPECT_EQ(SepiaToneTable(p1)[0], 0) << p1;
    EXPECT_EQ(SepiaToneTable(p1)[255], 255) << p1;
  }
}

TEST(Sepia, BlackAndWhiteStayAndGreyMethodsDifferOnlyInTheGrey) {
  const Bitmap bw = Grey(2, 1, {0, 255});
  for (FilterFunc fn : {FilterSepiaWeighted, FilterSepiaAverage, FilterSepiaLightness})
    for (auto [p1, p2] : {std::pair{1, 0}, {100, 42}, {1000, 360}, {37, 211}}) EXPECT_EQ(Apply(fn, bw, {p1, p2}), bw);

  // A grey picture gives the same under all three members.
  const Bitmap grey = Grey(4, 1, {10, 77, 128, 201});
  const Bitmap w = Apply(FilterSepiaWeighted, grey, {80, 42});
  EXPECT_EQ(Apply(FilterSepiaAverage, grey, {80, 42}), w);
  EXPECT_EQ(Apply(FilterSepiaLightness, grey, {80, 42}), w);

  // (R, G, B) = (200, 100, 0): weighted grey 118, average and lightness grey 100.
  Bitmap px(1, 1);
  px.Pixel(0, 0)[0] = 0;
  px.Pixel(0, 0)[1] = 100;
  px.Pixel(0, 0)[2] = 200;
  EXPECT_EQ(Apply(FilterSepiaWeighted, px, {150, 30}), Apply(FilterSepiaWeighted, Grey(1, 1, {118}), {150, 30}));
  EXPECT_EQ(Apply(FilterSepiaAverage, px, {150, 30}), Apply(FilterSepiaWeighted, Grey(1, 1, {100}), {150, 30}));
  EXPECT_EQ(Apply(FilterSepiaLightness, px, {150, 30}), Apply(FilterSepiaWeighted, Grey(1, 1, {100}), {150, 30}));

  // The weighted grey is taken in extended precision: (14, 0, 51) gives 9 and (70, 0, 255) gives
  // 49, where plain doubles would give 10 and 50.
  for (auto [r, g, b, grey] : {std::tuple{14, 0, 51, 9}, {70, 0, 255, 49}}) {
    Bitmap c(1, 1);
    c.Pixel(0, 0)[0] = static_cast<uint8_t>(b);
    c.Pixel(0, 0)[1] = static_cast<uint8_t>(g);
    c.Pixel(0, 0)[2] = static_cast<uint8_t>(r);
    const Bitmap want = Apply(FilterSepiaAverage, Grey(1, 1, {grey}), {50, 42});
    EXPECT_EQ(Apply(FilterSepiaWeighted, c, {50, 42}), want) << r << "," << g << "," << b;
    EXPECT_NE(Apply(FilterSepiaAverage, Grey(1, 1, {grey + 1}), {50, 42}), want);
  }

  // The tone table bends the tint: grey 128 at hue 42 with P1 = 200.
  const auto t = SepiaToneTable(200);
  const Bitmap mid = Apply(FilterSepiaAverage, Grey(1, 1, {128}), {200, 42});
  EXPECT_EQ(mid.Pixel(0, 0)[2], t[185]);
  EXPECT_EQ(mid.Pixel(0, 0)[1], t[151]);
  EXPECT_EQ(mid.Pixel(0, 0)[0], t[71]);
}

TEST(Sepia, CancelKeepsLaterRowsOfTheSingleCopy) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  const Bitmap in = Noise(3, 4, 5);
  const Bitmap full = Apply(FilterSepiaWeighted, in, {100, 42});
  EffectState st;
  st.EffectImage = in;
  st.EffectParams[0] = 100;
  st.EffectParams[1] = 42;
  CancelSink sink(st, 1);
  st.Progress = &sink;
  FilterSepiaWeighted(st);
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {4, 4}}));
  for (int y = 0; y < 4; ++y)
    EXPECT_TRUE(std::equal(st.EffectImage.ScanLine(y), st.EffectImage.ScanLine(y) + 9, (y < 2 ? full : in).ScanLine(y))) << y;
}

TEST(Sepia, SlotsOutsideTheSlidersStayInRange) {
  // Exponent 0 makes every entry 255 (pow(x, 0) = 1); a negative one gives infinity at 0.
  EXPECT_EQ(SepiaToneTable(0)[0], 255);
  const Bitmap in = Grey(3, 1, {0, 128, 255});
  const Bitmap neg = Apply(FilterSepiaWeighted, in, {-100, -2147483647 - 1});
  EXPECT_EQ(neg.Pixel(0, 0)[0], 255);
  EXPECT_EQ(Apply(FilterSepiaLightness, in, {0, 2147483647}), Grey(3, 1, {255, 255, 255}));
}
