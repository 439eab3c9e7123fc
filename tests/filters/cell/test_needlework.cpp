#include "cell_test_support.h"

using namespace kavrin;
using namespace kavrin::celltest;

namespace {

// An 8 × 8 grey 150 whose last pixel (7, 7) is (R, G, B).
Bitmap StepAtEnd(int w, int r, int g, int b) {
  Bitmap in = Uniform(w, 8, 150, 150, 150);
  uint8_t* p = in.Pixel(w - 1, 7);
  p[0] = static_cast<uint8_t>(b);
  p[1] = static_cast<uint8_t>(g);
  p[2] = static_cast<uint8_t>(r);
  return in;
}

}  // namespace

TEST(Needlework, OnePixelCellsReturnThePicture) {
  const Bitmap in = Coords(13, 9);
  for (Fn fn : {FilterNeedlework1Weighted, FilterNeedlework1Average, FilterNeedlework1Lightness, FilterNeedlework2})
    EXPECT_EQ(Apply(fn, in, {1, 1, 200, 200, 200}), in);
}

TEST(Needlework, BevelOfTheWorkedExample) {
  // A step of 24 at the last pixel: slope 24 / 8 = 3, mean 150 (9624 / 64).
  struct Case {
    Fn fn;
    int strength, light, dark;
  } cases[] = {
      {FilterNeedlework1Average, 200, 159, 141},     // k = 6
      {FilterNeedlework1Lightness, 200, 159, 141},
      {FilterNeedlework2, 200, 159, 141},
      {FilterNeedlework1Average, 2000, 240, 60},     // k = 60
      {FilterNeedlework1Average, 5000, 255, 0},      // k = 150: clamped both ways
  };
  for (const auto& c : cases) {
    const Bitmap out = Apply(c.fn, StepAtEnd(8, 174, 174, 174), {8, 8, c.strength, c.strength, c.strength});
    const std::vector<int> L(3, c.light), D(3, c.dark), M(3, 150);
    EXPECT_EQ(Px(out, 5, 0), L);
    EXPECT_EQ(Px(out, 0, 5), L);
    EXPECT_EQ(Px(out, 7, 0), L);  // top-right corner: first rule
    EXPECT_EQ(Px(out, 0, 7), L);  // bottom-left corner
    EXPECT_EQ(Px(out, 7, 3), D);
    EXPECT_EQ(Px(out, 4, 7), D);
    EXPECT_EQ(Px(out, 7, 7), D);
    EXPECT_EQ(Px(out, 3, 3), M);
  }
}

TEST(Needlework, PerChannelAndSharedSlopes) {
  // Red rises by 24, blue falls by 24 at the last pixel: per channel the red edges follow slope 3
  // and the blue ones slope −3; the average grey does not move, so the grey member shows no bevel.
  const Bitmap in = StepAtEnd(8, 174, 150, 126);
  const Bitmap two = Apply(FilterNeedlework2, in, {8, 8, 200, 200, 200});
  EXPECT_EQ(Px(two, 3, 0), (std::vector<int>{140, 150, 159}));  // B 94 × 149 / 100, G, R
  EXPECT_EQ(Px(two, 7, 3), (std::vector<int>{157, 150, 141}));
  const Bitmap one = Apply(FilterNeedlework1Average, in, {8, 8, 200, 200, 200});
  EXPECT_EQ(Px(one, 3, 0), (std::vector<int>{149, 150, 150}));
  EXPECT_EQ(Px(one, 7, 3), (std::vector<int>{149, 150, 150}));
}

TEST(Needlework, WeightedSlopeTruncatesAfterEveryStep) {
  // Cells 3 × 1 (D = 2): greys 100, 105 (slope 2), then ±0.798 (a step of ±0.399): −0.4 pulls the
  // slope to trunc(1.6) = 1, +0.4 leaves it at 2. A one-row cell is all first row: light rule.
  auto run = [](int lastBlue) {
    Bitmap in(3, 1);
    const int px[3][3] = {{100, 100, 100}, {105, 105, 105}, {lastBlue, 105, 105}};
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 3; ++c) in.Pixel(x, 0)[c] = static_cast<uint8_t>(px[x][c]);
    return Px(Apply(FilterNeedlework1Weighted, in, {3, 1, 100, 100, 100}), 1, 0);
  };
  EXPECT_EQ(run(98), (std::vector<int>{102, 104, 104}));   // k = 1: means B 101, G 103, R 103
  EXPECT_EQ(run(112), (std::vector<int>{107, 105, 105}));  // k = 2: means B 105, G 103, R 103
}

TEST(Needlework, CutCellsKeepTheFullDivisor) {
  // 9 wide: the last column is a cell 1 × 8, all in its first column; its step of 24 is divided by
  // 8 (from the sliders), not by the cut size: slope 3, mean 153, light (100 + 6) × 153 / 100.
  const Bitmap out = Apply(FilterNeedlework1Average, StepAtEnd(9, 174, 174, 174), {8, 8, 200, 200, 200});
  for (int y = 0; y < 8; ++y) EXPECT_EQ(Px(out, 8, y), std::vector<int>(3, 162)) << y;
}
