// Worked values of the video, distortion and colour-effect filters: exact source positions and
// channel values for small fixtures.
#include <gtest/gtest.h>

#include <vector>

#include "base/random.h"
#include "filters/video/video.h"
#include "support/filter_test.h"

using namespace kavrin;
using kavrin::test::ApplyFilter;
using kavrin::test::Coords;
using kavrin::test::FlatBgr;
using kavrin::test::RecordingSink;

namespace {

int Col(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[0]; }
int Row(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[1]; }
std::vector<int> Bgr(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[0], p[1], p[2]};
}
// Where result pixel (x, y) was taken from: {column, row}.
std::vector<int> From(const Bitmap& b, int x, int y) { return {Col(b, x, y), Row(b, x, y)}; }

}  // namespace

TEST(SickleWindExamples, SmallAmplitudeMovesOnlyLinesWithANegativeStep) {
  // P2 = 1: moves of 3, 2, 2, 1, 0, 0, -1, -2, -2, -3 tenths for lines 0..9. Lines with a move of
  // zero or more stay; in line 6 (move -1) the first pixel stays and the rest go one line on and
  // one position back.
  const Bitmap in = Coords(20, 20);
  const Bitmap rl = ApplyFilter(FilterSickleWindRightToLeft, in, {20, 1});
  for (int x = 0; x < 20; ++x) EXPECT_EQ(From(rl, x, 0), (std::vector<int>{x, 0}));
  EXPECT_EQ(From(rl, 0, 6), (std::vector<int>{0, 6}));
  EXPECT_EQ(From(rl, 5, 6), (std::vector<int>{5, 6}));  // nothing lands here: keeps the input
  EXPECT_EQ(From(rl, 0, 7), (std::vector<int>{0, 7}));
  for (int x = 1; x < 20; ++x) EXPECT_EQ(From(rl, x, 7), (std::vector<int>{x - 1, 6})) << x;
  // Columns: column 7 (move -2) writes rows 1.. into column 6, each showing the row above.
  const Bitmap tb = ApplyFilter(FilterSickleWindTopToBottom, in, {20, 1});
  EXPECT_EQ(From(tb, 6, 0), (std::vector<int>{6, 0}));
  for (int y = 1; y < 20; ++y) EXPECT_EQ(From(tb, 6, y), (std::vector<int>{7, y - 1})) << y;
}

TEST(SickleWindExamples, RowsBelowTheBottomPileOntoTheLastRow) {
  // Defaults, 30 rows: rows 26..29 all target rows below 29; row 29 (move -92) is written last.
  // Its position 20 reads (200 - 92) / 10 = 10.
  const Bitmap out = ApplyFilter(FilterSickleWindRightToLeft, Coords(40, 30), {20, 30});
  EXPECT_EQ(From(out, 20, 29), (std::vector<int>{10, 29}));
  EXPECT_EQ(From(out, 0, 29), (std::vector<int>{0, 29}));
}

TEST(ColorWaveExamples, TriangleMovesAndTheRunningColumnPhase) {
  // Coordinates below 128 merged black-first with their own inverse show the displaced pixel.
  const Bitmap in = Coords(20, 8);
  // Swing 1: a move of 1 on lines 0, 4, ... and 0 elsewhere.
  const Bitmap one = ApplyFilter(FilterColorWaveStraightRgbBlackFirstHorzOnly, in, {1, 4});
  const int swing1[] = {1, 0, 0, 0, 1, 0, 0, 0};
  for (int y = 0; y < 8; ++y) EXPECT_EQ(From(one, 5, y), (std::vector<int>{5 + swing1[y], y})) << y;
  // Swing 3, period 2: moves alternate 2, -1.
  const Bitmap alt = ApplyFilter(FilterColorWaveStraightRgbBlackFirstHorzOnly, in, {3, 2});
  EXPECT_EQ(Col(alt, 5, 0), 7);
  EXPECT_EQ(Col(alt, 5, 1), 4);
  EXPECT_EQ(Col(alt, 5, 6), 7);
  // An odd period works as the next even one.
  EXPECT_EQ(ApplyFilter(FilterColorWaveStraightRgbBlackFirstVertOnly, Coords(9, 40), {30, 11}),
            ApplyFilter(FilterColorWaveStraightRgbBlackFirstVertOnly, Coords(9, 40), {30, 12}));
  // Curved, both axes, three columns, column wave of length 4 and amplitude 100 tenths, no row
  // wave: pixel (1, 1) uses the fifth evaluation (about +100, so rows 10 or 11), not the second
  // (about -100, row 0).
  const Bitmap both = ApplyFilter(FilterColorWaveCurvedRgbBlackFirst, Coords(3, 20), {4, 4, 10, 0});
  EXPECT_GE(Row(both, 1, 1), 10);
  EXPECT_LE(Row(both, 1, 1), 11);
  EXPECT_EQ(Col(both, 1, 1), 1);
}

TEST(ChoppedExamples, PeriodsAndTinyPictures) {
  const Bitmap in = Coords(60, 60);
  EXPECT_EQ(ApplyFilter(FilterChopped, in, {7, 51}), ApplyFilter(FilterChopped, in, {7, 52}));
  // Period 2: even rows read 3 columns right, odd rows 3 left; even columns 3 rows down, odd up.
  const Bitmap two = ApplyFilter(FilterChopped, in, {3, 2});
  EXPECT_EQ(From(two, 6, 6), (std::vector<int>{9, 9}));
  EXPECT_EQ(From(two, 7, 6), (std::vector<int>{10, 3}));
  EXPECT_EQ(From(two, 6, 7), (std::vector<int>{3, 10}));
  EXPECT_EQ(From(two, 7, 7), (std::vector<int>{4, 4}));
  // Smaller than one cell: every pixel reads P1 right and P1 down, clamped.
  const Bitmap small = ApplyFilter(FilterChopped, Coords(10, 10), {20, 50});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(From(small, x, y), (std::vector<int>{9, 9}));
}

TEST(StainedGlassExamples, SwappedAndProductSines) {
  const Bitmap in = Coords(40, 40);
  // Glass 2, strength 10: row 2 reads columns x + 9 (10 × sin 20 = 9.129), column 2 rows y + 9.
  const Bitmap g2 = ApplyFilter(FilterStainedGlass2, in, {10});
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Col(g2, x, 2), x + 9) << x;
  for (int y = 0; y < 8; ++y) EXPECT_EQ(Row(g2, 2, y), y + 9) << y;
  EXPECT_EQ(From(g2, 0, 0), (std::vector<int>{0, 0}));
  // Glass 3: row 0 and column 0 stay where they are.
  const Bitmap g3 = ApplyFilter(FilterStainedGlass3, in, {10});
  for (int k = 0; k < 40; ++k) {
    EXPECT_EQ(From(g3, k, 0), (std::vector<int>{k, 0})) << k;
    EXPECT_EQ(From(g3, 0, k), (std::vector<int>{0, k})) << k;
  }
  // Glass 4 with the defaults: rows behave like columns.
  const Bitmap g4 = ApplyFilter(FilterStainedGlass4, in, {100, 500});
  const int want4[] = {0, 3, 5, 7, 7, 6, 4, 3};
  for (int y = 0; y < 8; ++y) EXPECT_EQ(Row(g4, 0, y), want4[y]) << y;
}

TEST(HalftoneExamples, RampsAndEnds) {
  const Bitmap in = Coords(7, 5);
  EXPECT_EQ(ApplyFilter(FilterNegative, ApplyFilter(FilterNegative, in, {}), {}), in);
  EXPECT_EQ(ApplyFilter(FilterHalftoneUniform, in, {0, 255, 255, 255}), in);
  EXPECT_EQ(ApplyFilter(FilterHalftoneUniform, in, {100, 1, 2, 3}), FlatBgr(7, 5, 3, 2, 1));
  EXPECT_EQ(ApplyFilter(FilterHalftoneBottomToTop, in, {200, 1, 2, 3}), FlatBgr(7, 5, 3, 2, 1));
  EXPECT_EQ(ApplyFilter(FilterHalftoneLeftToRight, in, {0, 1, 2, 3}), in);
  // t = 50 on white under white: one truncation of 127.5 + 127.5.
  EXPECT_EQ(ApplyFilter(FilterHalftoneRightToLeft, FlatBgr(101, 1, 255, 255, 255), {100, 255, 255, 255}).Pixel(50, 0)[0], 255);
  // Strength 50 on 101 columns: the falling ramp is not the mirror of the rising one.
  const Bitmap black = FlatBgr(101, 1, 0, 0, 0);
  EXPECT_EQ(ApplyFilter(FilterHalftoneLeftToRight, black, {50, 255, 255, 255}).Pixel(1, 0)[0], 127);  // t = 50
  EXPECT_EQ(ApplyFilter(FilterHalftoneRightToLeft, black, {50, 255, 255, 255}).Pixel(99, 0)[0], 124);  // t = 49
  // The vertical ramps run along the rows with the height.
  const Bitmap tall = FlatBgr(2, 101, 0, 0, 0);
  EXPECT_EQ(ApplyFilter(FilterHalftoneBottomToTop, tall, {100, 255, 255, 255}).Pixel(1, 50)[0], 127);
  EXPECT_EQ(ApplyFilter(FilterHalftoneTopToBottom, tall, {100, 255, 255, 255}).Pixel(1, 0)[0], 255);
  EXPECT_EQ(ApplyFilter(FilterHalftoneTopToBottom, tall, {100, 255, 255, 255}).Pixel(1, 100)[0], 0);
}

TEST(VideoStripesExamples, DoublingStripesAndEmptyPictures) {
  // Video 1 doubles the chosen channel: 0 stays 0, 100 becomes 200.
  EXPECT_EQ(Bgr(ApplyFilter(FilterVideo1OneLineVert, FlatBgr(3, 1, 0, 0, 100), {}), 0, 0), (std::vector<int>{0, 0, 200}));
  EXPECT_EQ(Bgr(ApplyFilter(FilterVideo1OneLineVert, FlatBgr(3, 1, 0, 100, 0), {}), 0, 0), (std::vector<int>{0, 100, 0}));
  // Video 2: white into pure stripes, black stays black.
  const Bitmap v2 = ApplyFilter(FilterVideo2TwoLinesHorz, FlatBgr(2, 7, 255, 255, 255), {});
  const std::vector<int> r{0, 0, 255}, g{0, 255, 0}, b{255, 0, 0};
  const std::vector<int> want[] = {r, r, g, g, b, b, r};
  for (int y = 0; y < 7; ++y) EXPECT_EQ(Bgr(v2, 1, y), want[y]) << y;
  EXPECT_EQ(ApplyFilter(FilterVideo2Cell3x3FivePx, FlatBgr(9, 9, 0, 0, 0), {}), FlatBgr(9, 9, 0, 0, 0));
  // Three lines shifted by 6: columns 0..3 double G, B, R / B, R, G / R, G, B / G, B, R.
  const Bitmap s6 = ApplyFilter(FilterVideo2ThreeLinesShift6Horz, FlatBgr(4, 9, 255, 255, 255), {});
  const std::vector<int> cols[4][3] = {{g, b, r}, {b, r, g}, {r, g, b}, {g, b, r}};
  for (int x = 0; x < 4; ++x)
    for (int band = 0; band < 3; ++band)
      for (int y = 3 * band; y < 3 * band + 3; ++y) EXPECT_EQ(Bgr(s6, x, y), cols[x][band]) << x << "," << y;
  // One row: one report (1, 0). Height 0: no report, nothing changes.
  for (int h : {1, 0}) {
    EffectState st;
    st.EffectImage = FlatBgr(5, h, 1, 2, 3);
    RecordingSink sink;
    st.Progress = &sink;
    FilterVideo1ThreeLinesVert(st);
    EXPECT_EQ(st.EffectImage.Height(), h);
    using Reports = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(sink.reports, (h ? Reports{{1, 0}} : Reports{}));
  }
}

TEST(PrismExamples, FullWrapsAndCornerBands) {
  const Bitmap in = Coords(10, 8);
  // Offsets of a whole width or height wrap every pixel: the moved channel is 255 everywhere.
  for (auto p : {std::vector<int32_t>{10, 0}, std::vector<int32_t>{-10, 0}, std::vector<int32_t>{0, 8}, std::vector<int32_t>{0, -8}}) {
    const Bitmap out = ApplyFilter(FilterPrismRgbB, in, p);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(Col(out, x, y), 255);
        EXPECT_EQ(Row(out, x, y), y);
      }
  }
  // dx = 2, dy = 3: an L-shaped band of 255 along the left columns and the top rows.
  const Bitmap l = ApplyFilter(FilterPrismRgbB, in, {2, 3});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Col(l, x, y), (x < 2 || y < 3) ? 255 : x - 2) << x << "," << y;
  // The red channel: dx = -3 fills the last three columns.
  const Bitmap red = ApplyFilter(FilterPrismRgbR, in, {-3, 0});
  EXPECT_EQ(red.Pixel(7, 2)[2], 255);
  EXPECT_EQ(red.Pixel(6, 2)[2], 7);
  EXPECT_EQ(Col(red, 7, 2), 7);
}

TEST(RandomLineExamples, ShortestPeriodAndBothDirections) {
  SetRandomClock([] { return int64_t{4321}; });
  // Period 2, no random term: even lines move one way, odd lines the other.
  const Bitmap h = ApplyFilter(FilterRandomLine1HorzOnly, Coords(20, 4), {4, 2, 1});
  EXPECT_EQ(From(h, 10, 0), (std::vector<int>{14, 0}));
  EXPECT_EQ(From(h, 10, 1), (std::vector<int>{6, 1}));
  EXPECT_EQ(From(h, 18, 2), (std::vector<int>{19, 2}));  // past the end: the last pixel repeats
  const Bitmap v = ApplyFilter(FilterRandomLine1VertOnly, Coords(4, 20), {4, 2, 1});
  EXPECT_EQ(From(v, 0, 10), (std::vector<int>{0, 14}));
  EXPECT_EQ(From(v, 1, 10), (std::vector<int>{1, 6}));
  // Both directions: the row sets the horizontal move (P1, period P4), the column the vertical
  // move (P2, period P3).
  const Bitmap both = ApplyFilter(FilterRandomLine1, Coords(30, 30), {3, 5, 2, 2, 1});
  EXPECT_EQ(From(both, 10, 10), (std::vector<int>{13, 15}));
  EXPECT_EQ(From(both, 11, 10), (std::vector<int>{14, 5}));
  EXPECT_EQ(From(both, 10, 11), (std::vector<int>{7, 16}));
  const Bitmap zig = ApplyFilter(FilterRandomLine2VertOnly, Coords(50, 60), {20, 50, 1});
  EXPECT_EQ(Row(zig, 12, 30), 30);   // position 12: 0
  EXPECT_EQ(Row(zig, 37, 30), 29);   // position 37: -1
  SetRandomClock({});
}

TEST(FlameExamples, FlatPicturesFinenessAndLongSmears) {
  // A flat picture stays one flat colour, tinted towards the hue (red above blue for hue 10).
  const Bitmap flame = ApplyFilter(FilterFlameWeighted, FlatBgr(9, 9, 128, 128, 128), {100, 10, 8, 0, 0, 4});
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(Bgr(flame, x, y), Bgr(flame, 0, 0));
  EXPECT_GT(flame.Pixel(0, 0)[2], flame.Pixel(0, 0)[0]);
  // An odd fineness works as the next even one.
  EXPECT_EQ(ApplyFilter(FilterFlameBrush, Coords(30, 30), {8, 1, 3, 4}), ApplyFilter(FilterFlameBrush, Coords(30, 30), {8, 2, 4, 4}));
  // A smear longer than the picture averages down to the bottom row.
  Bitmap rows(1, 10);
  for (int y = 0; y < 10; ++y) rows.Pixel(0, y)[0] = static_cast<uint8_t>(10 * y);
  const Bitmap sm = ApplyFilter(FilterFlameBrush, rows, {40, 0, 0, 0});
  EXPECT_EQ(sm.Pixel(0, 0)[0], 45);
  EXPECT_EQ(sm.Pixel(0, 5)[0], 70);
}

TEST(ScanLineExamples, BandsAlongEveryDirection) {
  const Bitmap white = FlatBgr(8, 8, 255, 255, 255);
  const std::vector<int32_t> ratio{3, 2, 1, 80, 80, 80, 50, 50, 50};
  // Rising diagonal: (0, 0) blank, (3, 0) and (0, 3) outer, (2, 3) and (5, 0) inner.
  const Bitmap rise = ApplyFilter(FilterScanLineRatioBottomLeftToTopRight, white, ratio);
  struct { int x, y, v; } rs[] = {{0, 0, 255}, {3, 0, 204}, {0, 3, 204}, {2, 3, 127}, {5, 0, 127}, {4, 4, 255}};
  for (auto c : rs) EXPECT_EQ(rise.Pixel(c.x, c.y)[0], c.v) << c.x << "," << c.y;
  // Falling diagonal: (k, k) blank; below it (0, 4) is position 7, outer.
  const Bitmap fall = ApplyFilter(FilterScanLineRatioTopLeftToBottomRight, white, ratio);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(fall.Pixel(k, k)[0], 255);
  EXPECT_EQ(fall.Pixel(0, 4)[0], 204);
  EXPECT_EQ(fall.Pixel(4, 0)[0], 204);  // above it: position 4
  // Columns.
  const Bitmap vert = ApplyFilter(FilterScanLineRatioVert, white, ratio);
  EXPECT_EQ(vert.Pixel(3, 6)[0], 204);
  EXPECT_EQ(vert.Pixel(5, 6)[0], 127);
  EXPECT_EQ(vert.Pixel(2, 6)[0], 255);
  // 60 at 500 % stops at 255; offsets of -255 and +255 reach 0 and 255.
  EXPECT_EQ(ApplyFilter(FilterScanLineRatioHorz, FlatBgr(1, 8, 60, 60, 60), {3, 2, 1, 500, 500, 500, 50, 50, 50}).Pixel(0, 3)[0], 255);
  const Bitmap val = ApplyFilter(FilterScanLineValueHorz, FlatBgr(1, 8, 100, 100, 100), {3, 2, 1, -255, -255, -255, 255, 255, 255});
  EXPECT_EQ(val.Pixel(0, 3)[0], 0);
  EXPECT_EQ(val.Pixel(0, 5)[0], 255);
  EXPECT_EQ(val.Pixel(0, 2)[0], 100);
  // The defaults of the offset kind lower by 32 and 64, stopping at 0.
  const Bitmap dark = ApplyFilter(FilterScanLineValueHorz, FlatBgr(1, 8, 40, 40, 40), {3, 2, 1, -32, -32, -32, -64, -64, -64});
  EXPECT_EQ(dark.Pixel(0, 4)[0], 8);
  EXPECT_EQ(dark.Pixel(0, 5)[0], 0);
}

TEST(RainTraceExamples, AllWhiteSeedAndTwoTexturePasses) {
  // 8 × 4 pixels and a droplet threshold of 100: every draw (0..31) makes a droplet, so the seed is
  // all white and every interior pixel gets 240 more in every pass, whatever the clock. Pass 1:
  // (240 + 8 × 255) / 4 = 570, |570 − 255| = 315 → 59 everywhere inside. Pass 2: the interior
  // corners see five border pixels, |423 − 59| = 364 → 108, the others three, |325 − 59| = 266 → 10.
  // Slopes are divided by 3 and then by 98: ±147 and ±98 move one pixel.
  SetRandomClock([] { return int64_t{99}; });
  const Bitmap out = ApplyFilter(FilterRainTrace1, Coords(8, 4), {100, 98, 2});
  const int want[4][8][2] = {
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}},
      {{0, 1}, {0, 1}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {7, 1}},
      {{0, 2}, {0, 3}, {2, 3}, {3, 3}, {4, 3}, {6, 3}, {7, 3}, {7, 2}},
      {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(From(out, x, y), (std::vector<int>{want[y][x][0], want[y][x][1]})) << x << "," << y;
  SetRandomClock({});
}
