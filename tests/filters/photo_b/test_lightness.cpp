/*
 * Pins the lightness filters, contour tracing and how a cancel during progress reporting stops
 * in-place filters. Level runs a filter on one grey pixel with P1 and optional tone weights and
 * reads back channel 1, while RunPixel and RunFilter cover colours and whole pictures. The
 * progress tests force one worker with ParallelRowsThreads so reports arrive in row order. A
 * RecordingSink built with a state and 1 cancels during the first report, which the expected
 * report lists reflect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/parallel_rows.h"
#include "base/tone_range.h"
#include "filters/photo/photo_b_lightness.h"
#include "photo_b_test_util.h"

using namespace kavrin;
using namespace kavrin::photob_test;

namespace {

using Fn = void (*)(EffectState&);

// A null weights pointer leaves ToneWeights null, which must act like the tables of the default
// boundaries.
int Level(Fn fn, int v, int32_t p1, const ToneRangeWeights* weights = nullptr) {
  EffectState st;
  st.EffectImage = Grey(1, 1, static_cast<uint8_t>(v));
  st.EffectParams[0] = p1;
  st.ToneWeights = weights;
  fn(st);
  return st.EffectImage.Pixel(0, 0)[1];
}

}  // namespace

TEST(Lightness, WhitenRatioAndValue) {
  struct Case {
    Fn fn;
    int32_t p;
    int in, out;
  };
  // Whole ratio is a percentage that truncates and clamps: 1 % of 255 is 2.55, giving 2, and 500 %
  // of 50 is 250, while 51 clamps to 255. Whole value adds P1 and clamps, so 10 + 30 gives 40.
  for (const Case& c : {Case{FilterWhiten, 100, 0, 255}, Case{FilterWhiten, 100, 77, 255}, Case{FilterWhiten, 50, 0, 127},
                        Case{FilterWhiten, 0, 33, 33}, Case{FilterWhiten, -100, 200, 145},
                        Case{FilterLightnessChangeWholeRatio, 100, 123, 123}, Case{FilterLightnessChangeWholeRatio, 1, 255, 2},
                        Case{FilterLightnessChangeWholeRatio, 1, 99, 0}, Case{FilterLightnessChangeWholeRatio, 500, 51, 255},
                        Case{FilterLightnessChangeWholeRatio, 500, 50, 250}, Case{FilterLightnessChangeWholeValue, -255, 254, 0},
                        Case{FilterLightnessChangeWholeValue, 30, 240, 255}, Case{FilterLightnessChangeWholeValue, 30, 10, 40}})
    EXPECT_EQ(Level(c.fn, c.in, c.p), c.out) << c.p << " " << c.in;
}

TEST(Lightness, InvertKeepsTheHue) {
  EXPECT_EQ(RunPixel(FilterLightnessInvert, G(0), {}), G(255));
  EXPECT_EQ(RunPixel(FilterLightnessInvert, G(255), {}), G(0));
  // Dark red at about a quarter lightness inverts to about three quarters at full saturation, so
  // red reaches 255 and the others 127; pure blue sits at half lightness and stays.
  EXPECT_EQ(RunPixel(FilterLightnessInvert, Rgb(128, 0, 0), {}), Rgb(255, 127, 127));
  EXPECT_EQ(RunPixel(FilterLightnessInvert, Rgb(0, 0, 255), {}), Rgb(0, 0, 255));
}

TEST(Lightness, ToneRangeChangesFollowTheWeights) {
  ToneRangeWeights w{};
  for (size_t i = 0; i < 256; ++i) {
    w[0][i] = 100.0;  // highlight: full everywhere
    w[1][i] = 50.0;   // midtone: half
    w[2][i] = i < 128 ? 100.0 : 0.0;  // shadow: lower half only
  }
  // Weights are indexed by input value and scale P1 as a percentage: midtone weight 50 turns +100
  // into +50, and the shadow weight is 0 at 200, so that value stays.
  EXPECT_EQ(Level(FilterLightnessChangeHighlights, 250, 255, &w), 255);
  EXPECT_EQ(Level(FilterLightnessChangeHighlights, 250, -255, &w), 0);
  EXPECT_EQ(Level(FilterLightnessChangeHighlights, 100, 0, &w), 100);
  EXPECT_EQ(Level(FilterLightnessChangeMidtones, 100, 100, &w), 150);
  EXPECT_EQ(Level(FilterLightnessChangeMidtones, 100, -33, &w), 83);  // -16.5 truncates toward zero
  EXPECT_EQ(Level(FilterLightnessChangeShadows, 100, 40, &w), 140);
  EXPECT_EQ(Level(FilterLightnessChangeShadows, 200, 40, &w), 200);
  // Without the main window's tables, those of the default boundaries apply.
  ToneRangeWeights def;
  // A null table must match the one built from the default boundaries 85 and 170.
  BuildToneRangeWeights(85, 170, def);
  for (int v : {0, 40, 128, 230}) {
    EXPECT_EQ(Level(FilterLightnessChangeMidtones, v, 80), Level(FilterLightnessChangeMidtones, v, 80, &def)) << v;
    EXPECT_EQ(Level(FilterLightnessChangeShadows, v, -80), Level(FilterLightnessChangeShadows, v, -80, &def)) << v;
  }
  const Bitmap img = Varied(16, 16);
  EXPECT_EQ(RunFilter(FilterLightnessChangeMidtones, img, {0}), img);
}

TEST(ContourTrace, MarksTheLeftAndUpperSideOfEachChange) {
  // Left half red, right half black: only red changes, on the column left of the boundary.
  Bitmap img = Flat(6, 3, 0, 0, 0);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) img.Pixel(x, y)[2] = 255;
  // Each channel is thresholded at P1 and set to 0 where it differs from its right or lower
  // neighbour, else to 255; here only red changes, between columns 2 and 3.
  const Bitmap colour = RunFilter(FilterContourTraceColor, img, {128});
  EXPECT_TRUE(AllPixels(colour, [](Bgr c, int32_t x, int32_t) { return c == (x == 2 ? Rgb(0, 255, 255) : G(255)); }));
  const Bitmap bw = RunFilter(FilterContourTraceBlackWhite, img, {50});  // mean 85 > 50
  EXPECT_TRUE(AllPixels(bw, [](Bgr c, int32_t x, int32_t) { return c == G(x == 2 ? 0 : 255); }));
  // A change between the last two rows marks only the upper one; the bottom-right stays white.
  Bitmap rows = Grey(3, 3, 0);
  for (int32_t x = 0; x < 3; ++x) rows.Pixel(x, 2)[0] = rows.Pixel(x, 2)[1] = rows.Pixel(x, 2)[2] = 200;
  // Row 2 has no row below it, so only row 1 is marked.
  const Bitmap traced = RunFilter(FilterContourTraceBlackWhite, rows, {128});
  EXPECT_TRUE(AllPixels(traced, [](Bgr c, int32_t, int32_t y) { return c == G(y == 1 ? 0 : 255); }));
}

TEST(ContourTrace, ThresholdExtremes) {
  const Bitmap img = Varied(9, 9);
  // A flat picture has no changes, and P1 = 255 puts every channel on the same side, so both give
  // all white.
  EXPECT_EQ(RunFilter(FilterContourTraceColor, Flat(5, 4, 10, 200, 90), {128}), Grey(5, 4, 255));
  EXPECT_EQ(RunFilter(FilterContourTraceColor, img, {255}), Grey(9, 9, 255));
  EXPECT_EQ(RunFilter(FilterContourTraceBlackWhite, img, {255}), Grey(9, 9, 255));
  // At P1 = 0 only a channel of exactly 0 thresholds to 0.
  Bitmap one = Grey(2, 1, 1);
  one.Pixel(1, 0)[0] = 0;
  EXPECT_EQ(At(RunFilter(FilterContourTraceColor, one, {0}), 0, 0), (Bgr{0, 255, 255}));
}

TEST(ContourTrace, TwoProgressRunsAndCancel) {
  ParallelRowsThreads one(1);  // every row reported, and a cancel in row order
  EffectState st;
  st.EffectImage = Varied(4, 3);
  st.EffectParams[0] = 128;
  RecordingSink sink;
  st.Progress = &sink;
  FilterContourTraceColor(st);
  // Each of the two passes reports every row, with the height as the total.
  std::vector<std::pair<int32_t, int32_t>> want = {{3, 0}, {3, 1}, {3, 2}, {3, 0}, {3, 1}, {3, 2}};
  EXPECT_EQ(sink.reports, want);

  // Cancel while the first pass reports row 0: row 1 still finishes, then the second pass runs
  // its first row only; the rows below keep their input pixels.
  const Bitmap img = Varied(4, 5);
  EffectState st2;
  st2.EffectImage = img;
  st2.EffectParams[0] = 128;
  RecordingSink cancel(&st2, 1);
  st2.Progress = &cancel;
  FilterContourTraceColor(st2);
  // After the cancel, each pass closes with one report of the full height.
  want = {{5, 0}, {5, 5}, {5, 5}};
  EXPECT_EQ(cancel.reports, want);
  // Rows 1 to 4 keep the input, and row 0, traced by the second pass, holds only 0 or 255 per
  // channel.
  for (int32_t x = 0; x < 4; ++x)
    for (int32_t y = 1; y < 5; ++y) EXPECT_EQ(At(st2.EffectImage, x, y), At(img, x, y));
  EXPECT_TRUE(AllPixels(st2.EffectImage, [&](Bgr c, int32_t, int32_t y) {
    return y > 0 || ((c.b == 0 || c.b == 255) && (c.g == 0 || c.g == 255) && (c.r == 0 || c.r == 255));
  }));
}

TEST(InPlaceFrame, CancelDuringFirstReport) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  const Bitmap img = Varied(5, 4);
  EffectState st;
  st.EffectImage = img;
  RecordingSink sink(&st, 1);
  st.Progress = &sink;
  FilterLightnessInvert(st);
  const std::vector<std::pair<int32_t, int32_t>> want = {{4, 0}, {4, 4}};
  // The cancel at the row 0 report still lets row 1 finish, so rows 0 and 1 match a full run and
  // rows 2 and 3 keep the input.
  EXPECT_EQ(sink.reports, want);
  const Bitmap full = RunFilter(FilterLightnessInvert, img, {});
  for (int32_t x = 0; x < 5; ++x) {
    for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(At(st.EffectImage, x, y), At(full, x, y));
    for (int32_t y = 2; y < 4; ++y) EXPECT_EQ(At(st.EffectImage, x, y), At(img, x, y));
  }
}
