// The effect dialogs' own algorithms: radial blur, rotational motion blur, circular ripple and
// JPEG noise removal.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "catalogue/slider_layout.h"
#include "effects/jpeg_noise.h"
#include "effects/motion_blur.h"
#include "effects/radial_blur.h"
#include "effects/ripple.h"
#include "base/parallel_rows.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;
using test::RecordingSink;

// A run whose reports the tests count: on one thread, where they come row by row.
struct Loop {
  ParallelRowsThreads one{1};
  std::atomic<uint8_t> cancel{0};
  RecordingSink sink;
  RowControl ctl{cancel, sink};
};

Bitmap Flat(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap p(w, h);
  p.Fill(b, g, r);
  return p;
}

std::vector<int32_t> Offsets(int32_t v, int32_t centre, int32_t size, const RadialParams& p) {
  std::vector<int32_t> o(static_cast<size_t>(p.precision + 1));
  RadialOffsets(v, centre, size, p, o.data());
  return o;
}

// ---- Radial blur ---------------------------------------------------------------------------------

TEST(RadialBlur, WorkedExampleOffsetsAndWeights) {
  RadialParams p{0, 0, 4, 50, 10, 2};
  EXPECT_EQ(Offsets(100, 0, 1000, p), (std::vector<int32_t>{100, 110, 120, 130, 140}));
  EXPECT_EQ(Offsets(0, 0, 1000, p), (std::vector<int32_t>{0, 0, 0, 0, 0}));  // the centre's own row
  EXPECT_EQ(Offsets(100, 0, 125, p), (std::vector<int32_t>{100, 110, 120, 124, 124}));  // clamped
  EXPECT_EQ(RadialWeights(p), (std::vector<int32_t>{11, 9, 7, 5, 3}));
  p.bias1 = 2;
  p.bias2 = 10;
  EXPECT_EQ(RadialWeights(p), (std::vector<int32_t>{1, 3, 5, 7, 9}));
  p.bias1 = p.bias2 = 10000;
  for (int32_t w : RadialWeights(p)) EXPECT_EQ(w, 10001);
  p.bias1 = 5000;
  EXPECT_EQ(RadialWeights(p).front(), 1);
  EXPECT_EQ(RadialWeights(p).back(), 5001);
  p.bias1 = 10000;
  p.bias2 = 1;
  EXPECT_EQ(RadialWeights(p).front(), 10001);
  EXPECT_EQ(RadialWeights(p).back(), 2);
  // P = 1: the pixel and the point half-way, times S.
  EXPECT_EQ(Offsets(81, 1, 1000, RadialParams{1, 1, 1, 50, 10000, 1}), (std::vector<int32_t>{81, 101}));
}

TEST(RadialBlur, CentreKeepsItsColourAndTheBlurFollowsTheWeights) {
  const Bitmap src = Coords(40, 10);
  Loop run;
  PixelFinish f;
  const Bitmap out = RadialBlur(src, Bitmap(), RadialParams{5, 5, 4, 50, 10, 2}, f, run.ctl);
  EXPECT_TRUE(std::equal(out.Pixel(5, 5), out.Pixel(5, 5) + 3, src.Pixel(5, 5)));
  // Pixel (25, 5): columns 25, 27, 29, 31, 33 weighed 11, 9, 7, 5, 3 (blue = column).
  EXPECT_EQ(out.Pixel(25, 5)[0], (25 * 11 + 27 * 9 + 29 * 7 + 31 * 5 + 33 * 3) / 35);
  EXPECT_EQ(out.Pixel(25, 5)[1], 5);
  EXPECT_EQ(run.sink.Count(), 10);
}

TEST(RadialBlur, SharesAndMaskCanKeepThePicture) {
  const Bitmap src = Coords(30, 20);
  Loop run;
  const int32_t none[3] = {0, 0, 0};
  PixelFinish f;
  f.channel_alpha = none;
  EXPECT_TRUE(RadialBlur(src, Bitmap(), RadialParams{0, 0, 8, 100, 10000, 1}, f, run.ctl) == src);
  // Red 100, the others 0: only the red channel may change (red is constant here, blue varies).
  const int32_t redOnly[3] = {100, 0, 0};
  f.channel_alpha = redOnly;
  const Bitmap red = RadialBlur(src, Bitmap(), RadialParams{0, 0, 8, 100, 10000, 1}, f, run.ctl);
  for (int32_t x = 0; x < 30; ++x) EXPECT_EQ(red.Pixel(x, 7)[0], src.Pixel(x, 7)[0]);
  // A mask of 255 with the mask used: transparency 100, nothing changes.
  PixelFinish m;
  m.use_mask = true;
  EXPECT_TRUE(RadialBlur(src, Flat(30, 20, 255, 255, 255), RadialParams{0, 0, 8, 100, 10000, 1}, m, run.ctl) == src);
}

TEST(RadialBlur, CancelStopsAfterTheRowAndReportsTheEnd) {
  Loop run;  // one thread: which rows a cancel leaves is fixed there only
  const Bitmap src = Coords(20, 10);
  struct CancelAt3 : ProgressSink {
    std::atomic<uint8_t>* flag;
    std::vector<std::pair<int32_t, int32_t>> reports;
    void ReportProgress(int32_t t, int32_t c) override {
      reports.emplace_back(t, c);
      if (reports.size() == 3) *flag = 1;
    }
    void Pump() override {}
  } s;
  s.flag = &run.cancel;
  run.cancel = 0;
  RowControl ctl{run.cancel, s};
  // The flag is set during the report of row 2; row 3 is the last processed.
  const Bitmap out = RadialBlur(src, Bitmap(), RadialParams{0, 0, 4, 100, 10000, 1}, PixelFinish{}, ctl);
  ASSERT_EQ(s.reports.size(), 4u);
  EXPECT_EQ(s.reports.back(), std::make_pair(10, 10));
  // Rows 0..3 are the blur's, rows 4.. keep the source.
  std::atomic<uint8_t> never{0};
  RecordingSink quiet;
  const Bitmap full = RadialBlur(src, Bitmap(), RadialParams{0, 0, 4, 100, 10000, 1}, PixelFinish{}, RowControl{never, quiet});
  ASSERT_FALSE(full == src);
  for (int32_t y = 0; y < 10; ++y)
    EXPECT_TRUE(std::equal(out.ScanLine(y), out.ScanLine(y) + out.Stride(), (y <= 3 ? full : src).ScanLine(y))) << y;
}

TEST(RadialBlur, PrecisionBeyondTheSliderIsHeldToIt) {
  Loop run;
  const Bitmap src = Coords(12, 7);
  const Bitmap at500 = RadialBlur(src, Bitmap(), RadialParams{3, 2, 500, 80, 100, 1}, PixelFinish{}, run.ctl);
  EXPECT_TRUE(RadialBlur(src, Bitmap(), RadialParams{3, 2, INT32_MAX, 80, 100, 1}, PixelFinish{}, run.ctl) == at500);
  const Bitmap at1 = RadialBlur(src, Bitmap(), RadialParams{3, 2, 1, 80, 100, 1}, PixelFinish{}, run.ctl);
  EXPECT_TRUE(RadialBlur(src, Bitmap(), RadialParams{3, 2, INT32_MIN, 80, 100, 1}, PixelFinish{}, run.ctl) == at1);
}

// ---- Motion blur ---------------------------------------------------------------------------------

TEST(MotionBlur, AngleZeroWithPoint2TenRightMovesThePictureLeft) {
  const Bitmap src = Coords(30, 6);
  Loop run;
  MotionParams p;
  p.x1 = 5;
  p.y1 = 3;
  p.x2 = 15;
  p.y2 = 3;
  p.angle = 0;
  p.steps = 4;
  p.background[0] = 200;
  const Bitmap out = MotionBlur(src, Bitmap(), p, PixelFinish{}, run.ctl);
  for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(out.Pixel(x, 2)[0], x + 10) << x;
  for (int32_t x = 20; x < 30; ++x) {
    EXPECT_EQ(out.Pixel(x, 2)[0], 200) << x;
    EXPECT_EQ(out.Pixel(x, 2)[1], 255) << x;
  }
  // Both points together at angle 0: the picture itself.
  p.x2 = 5;
  EXPECT_TRUE(MotionBlur(src, Bitmap(), p, PixelFinish{}, run.ctl) == src);
}

TEST(MotionBlur, StepAnglesAndLabels) {
  MotionParams p;  // 25 steps, 30.00 degrees
  const std::vector<double> one = MotionAngles(p);
  ASSERT_EQ(one.size(), 25u);
  EXPECT_DOUBLE_EQ(one[0], 0);
  EXPECT_NEAR(one[1], -1.2, 1e-9);
  EXPECT_NEAR(one[24], -28.8, 1e-9);
  p.symmetric = true;
  const std::vector<double> both = MotionAngles(p);
  ASSERT_EQ(both.size(), 49u);
  EXPECT_NEAR(both[25], 1.2, 1e-9);
  EXPECT_NEAR(both[48], 28.8, 1e-9);
  EXPECT_EQ(FormatHundredths(-1205), "-12.05");
  EXPECT_EQ(FormatHundredths(3000), "30.00");
}

TEST(MotionBlur, RotationSamplesAboutPoint1) {
  // Two steps with φ = 180 degrees (beyond the slider, for a clean quarter turn): sample 0 is
  // the pixel, sample 1 its position turned by θ = 1 × 180 / 2 = 90 degrees about point 1.
  Bitmap src = Flat(21, 21, 0, 0, 0);
  src.Pixel(10, 0)[0] = 200;  // above the centre
  Loop run;
  MotionParams p;
  p.x1 = p.x2 = 10;
  p.y1 = p.y2 = 10;
  p.steps = 2;
  p.angle = -18000;
  const Bitmap out = MotionBlur(src, Bitmap(), p, PixelFinish{}, run.ctl);
  // (0, 10) turned: sx = trunc(cos 90° × −10 − sin 90° × 0) + 10 = 10, sy = trunc(−10) + 10 = 0.
  EXPECT_EQ(out.Pixel(0, 10)[0], 100);
  EXPECT_EQ(out.Pixel(20, 10)[0], 0);
}

// ---- Ripple --------------------------------------------------------------------------------------

TEST(Ripple, OpeningValuesShiftPoint1ByTenAndFade) {
  const RippleSliders s{0, 0, 640, 480, 1000, 2000, 0, 1, 2};
  const RippleParams p = RippleRunParams(s, 640, 480);
  EXPECT_DOUBLE_EQ(p.strength, 10);
  EXPECT_DOUBLE_EQ(p.wavelength, 20);
  double x, y;
  RipplePosition(p, 0, 0, x, y);
  EXPECT_DOUBLE_EQ(x, 10);
  EXPECT_DOUBLE_EQ(y, 10);
  RipplePosition(p, 639, 479, x, y);  // near point 2's distance (800) the shift fades out
  EXPECT_LT(std::abs(x - 639), 0.02);
  const RippleParams near = RippleRunParams(RippleSliders{0, 0, 30, 40, 1000, 2000, 0, 1, 2}, 640, 480);
  RipplePosition(near, 300, 400, x, y);  // beyond it (R = 50): no shift at all
  EXPECT_DOUBLE_EQ(x, 300);
  EXPECT_DOUBLE_EQ(y, 400);
  // In the picture: the pixel at point 1 takes the colour 10 right and 10 down.
  const Bitmap src = Coords(64, 48);
  Loop run;
  const Bitmap out = Ripple(src, Bitmap(), RippleRunParams(RippleSliders{0, 0, 64, 48, 1000, 2000, 0, 1, 2}, 64, 48),
                            PixelFinish{}, run.ctl);
  EXPECT_EQ(out.Pixel(0, 0)[0], 10);
  EXPECT_EQ(out.Pixel(0, 0)[1], 10);
}

TEST(Ripple, EqualPointsAndWeightings) {
  // Equal points: point 2 moves one pixel right and down, so R = √2.
  const RippleParams p = RippleRunParams(RippleSliders{5, 5, 5, 5, 1000, 2000, 0, 1, 3}, 100, 100);
  EXPECT_EQ(p.x2, 6);
  EXPECT_EQ(p.y2, 6);
  double x, y;
  RipplePosition(p, 5, 5, x, y);  // weighting 3: no shift at point 1
  EXPECT_DOUBLE_EQ(x, 5);
  RipplePosition(p, 6, 5, x, y);  // d = 1: shift × 1 / √2
  EXPECT_DOUBLE_EQ(x, 1 * (10 * std::cos(1 / 20.0 * 6.283185307179586)) / std::sqrt(2.0) + 6);
  RippleParams none = p;
  none.weighting = 1;
  RipplePosition(none, 8, 5, x, y);  // d = 3, no fading
  EXPECT_DOUBLE_EQ(x, 8 + 10 * std::cos(3 / 20.0 * 6.283185307179586));
  EXPECT_DOUBLE_EQ(y, 5 + 10 * std::cos(3 / 20.0 * 6.283185307179586));
}

TEST(Ripple, PreviewOfA1800x1200DocumentUsesATenth) {
  const RippleSliders s{900, 600, 1800, 1200, 1000, 2000, 3000, 1, 2};
  const RippleParams p = RippleRunParams(s, 1800, 1200, 180, 120);
  EXPECT_DOUBLE_EQ(p.strength, 1);
  EXPECT_DOUBLE_EQ(p.wavelength, 2);
  EXPECT_DOUBLE_EQ(p.phase, 3);
  EXPECT_EQ(p.x1, 90);
  EXPECT_EQ(p.y1, 60);
  EXPECT_EQ(p.x2, 180);
}

TEST(Ripple, TanAndExtrapolationStayInsideAndInRange) {
  // Sample positions far outside (tan near its poles, huge strength) read only border pixels;
  // left of the picture the first two columns extrapolate, clamped to 0..255.
  const Bitmap src = Coords(16, 16);
  Loop run;
  for (int32_t fn : {1, 2, 3})
    for (int32_t weighting : {1, 2, 3}) {
      const RippleParams p = RippleRunParams(RippleSliders{3, 3, 12, 12, 10000, 1, 15708, fn, weighting}, 16, 16);
      const Bitmap out = Ripple(src, Bitmap(), p, PixelFinish{}, run.ctl);
      EXPECT_EQ(out.Width(), 16);
    }
  // A shift of −2.5: X = x − 2.5 for pixel 0 → ix = −2 → column 0, fx = −0.5: 0 × 1.5 + 1 × −0.5 < 0 → 0.
  RippleParams p;
  p.x1 = 0;
  p.y1 = 0;
  p.x2 = 1;
  p.y2 = 1;
  p.strength = -2.5;
  p.wavelength = 1e9;  // cos ≈ 1 everywhere
  p.weighting = 1;
  const Bitmap out = Ripple(src, Bitmap(), p, PixelFinish{}, run.ctl);
  EXPECT_EQ(out.Pixel(0, 5)[0], 0);
  EXPECT_EQ(out.Pixel(15, 5)[0], 13);  // 12.5 → 12 × 0.5 + 13 × 0.5 + 0.5 = 13
}

// ---- JPEG noise ----------------------------------------------------------------------------------

TEST(JpegNoise, DerivedLimits) {
  const struct {
    int32_t r, g, b, lo, hi, mean, low, high;
  } cases[] = {
      {8, 8, 8, 25, 100, 8, 2, 8},    {2, 2, 2, 25, 100, 2, 1, 2},   {32, 2, 2, 25, 100, 10, 2, 10},
      {8, 8, 8, 200, 25, 8, 2, 16},   {8, 8, 8, 100, 100, 8, 8, 9},  {8, 8, 8, 1, 1, 8, 1, 2},
      {32, 32, 32, 200, 200, 32, 64, 65},
  };
  for (const auto& c : cases) {
    NoiseParameters p;
    p.RedThreshold = c.r;
    p.GreenThreshold = c.g;
    p.BlueThreshold = c.b;
    p.EdgeLowPercent = c.lo;
    p.EdgeHighPercent = c.hi;
    const NoiseLimits l = DeriveNoiseLimits(p);
    EXPECT_EQ(l.MeanThreshold, c.mean) << c.r << c.lo << c.hi;
    EXPECT_EQ(l.EdgeLow, c.low) << c.r << c.lo << c.hi;
    EXPECT_EQ(l.EdgeHigh, c.high) << c.r << c.lo << c.hi;
  }
}

TEST(JpegNoise, StepValues) {
  const int32_t n8[] = {104, 107, 108, 120, 100, 100, 100, 100};
  EXPECT_EQ(SelectiveAverageValue(100, n8, 8, 8), 101);  // 711 / 7; 108 is left out
  const int32_t a[] = {200, 60, 90, 120}, b[] = {5, 200, 200, 200}, e[] = {200, 60, 90}, c[] = {0, 0};
  EXPECT_EQ(CenterWeightedMedianValue(10, a, 4), 60);
  EXPECT_EQ(CenterWeightedMedianValue(10, b, 4), 10);
  EXPECT_EQ(CenterWeightedMedianValue(10, e, 3), 35);
  EXPECT_EQ(CenterWeightedMedianValue(10, c, 2), 10);  // a corner never changes
  const NoiseLimits l{8, 2, 8};
  const struct {
    int32_t f, o, want;
  } restore[] = {{100, 110, 110}, {100, 105, 102}, {105, 100, 102}, {100, 108, 108},
                 {108, 100, 108}, {102, 100, 102}, {103, 100, 100}};
  for (const auto& r : restore) EXPECT_EQ(EdgeRestoreValue(r.f, r.o, l), r.want) << r.f << " " << r.o;
}

TEST(JpegNoise, PicturesWholeFlatThinAndMasked) {
  Loop run;
  NoiseParameters p;
  const Bitmap flat = Flat(9, 7, 40, 90, 200);
  EXPECT_TRUE(RemoveJpegNoise(flat, Bitmap(), p, run.ctl) == flat);
  EXPECT_TRUE(RemoveJpegNoise(flat, Flat(9, 7, 0, 0, 0), p, run.ctl) == flat);
  // One pixel wide or high: only the neighbours that exist.
  for (auto [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{1, 1}}) {
    Bitmap thin = Flat(w, h, 50, 50, 50);
    thin.Pixel(0, 0)[0] = 52;
    const Bitmap out = RemoveJpegNoise(thin, Bitmap(), p, run.ctl);
    EXPECT_EQ(out.Width(), w);
    EXPECT_LE(out.Pixel(0, 0)[0], 52);
  }
  // A small dent is averaged away (104 → 100), then the outline ramp gives part of it back:
  // d = 4 between EdgeLow 2 and EdgeHigh 8: 100 + 4 × 2 / 6 = 101. With the mask used and level
  // 255 the picture stays.
  Bitmap dent = Flat(9, 9, 100, 100, 100);
  dent.Pixel(4, 4)[2] = 104;
  const Bitmap smoothed = RemoveJpegNoise(dent, Bitmap(), p, run.ctl);
  EXPECT_EQ(smoothed.Pixel(4, 4)[2], 101);
  EXPECT_EQ(smoothed.Pixel(3, 4)[2], 100);
  NoiseParameters masked = p;
  masked.UseMask = true;
  EXPECT_TRUE(RemoveJpegNoise(dent, Flat(9, 9, 255, 255, 255), masked, run.ctl) == dent);
  masked.UseMask = false;
  EXPECT_TRUE(RemoveJpegNoise(dent, Flat(9, 9, 255, 255, 255), masked, run.ctl) == smoothed);
  // 2 × Passes + 4 loops of 9 rows.
  EXPECT_GE(run.sink.Count(), 8 * 9);
}

// The whole run against the rules applied one value at a time (the engine's inside pixels take a
// faster path of their own).
TEST(JpegNoise, WholeRunFollowsTheValueRules) {
  Bitmap src(23, 17);
  uint32_t r = 7;
  for (int32_t y = 0; y < 17; ++y)
    for (size_t i = 0; i < src.Stride(); ++i) src.ScanLine(y)[i] = static_cast<uint8_t>(100 + ((r = r * 1103515245u + 12345u) >> 27));
  NoiseParameters p;
  p.RedThreshold = 12;
  p.BlueThreshold = 5;
  p.Passes = 3;
  const NoiseLimits l = DeriveNoiseLimits(p);
  const int32_t t[3] = {p.BlueThreshold, p.GreenThreshold, p.RedThreshold};
  auto at = [](const Bitmap& b, int32_t x, int32_t y, int c) { return static_cast<int32_t>(b.Pixel(x, y)[c]); };
  Bitmap work = src;
  for (int pass = 0; pass <= p.Passes; ++pass) {
    Bitmap next = work;
    for (int32_t y = 0; y < 17; ++y)
      for (int32_t x = 0; x < 23; ++x)
        for (int c = 0; c < 3; ++c) {
          int32_t nb[8], n = 0;
          if (pass < p.Passes) {
            for (int32_t dy = -1; dy <= 1; ++dy)
              for (int32_t dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && x + dx >= 0 && x + dx < 23 && y + dy >= 0 && y + dy < 17)
                  nb[n++] = at(work, x + dx, y + dy, c);
            next.Pixel(x, y)[c] = static_cast<uint8_t>(SelectiveAverageValue(at(work, x, y, c), nb, n, t[c]));
          } else {
            if (x > 0) nb[n++] = at(work, x - 1, y, c);
            if (y > 0) nb[n++] = at(work, x, y - 1, c);
            if (x < 22) nb[n++] = at(work, x + 1, y, c);
            if (y < 16) nb[n++] = at(work, x, y + 1, c);
            next.Pixel(x, y)[c] = static_cast<uint8_t>(CenterWeightedMedianValue(at(work, x, y, c), nb, n));
          }
        }
    work = next;
  }
  for (int32_t y = 0; y < 17; ++y)
    for (size_t i = 0; i < work.Stride(); ++i)
      work.ScanLine(y)[i] = static_cast<uint8_t>(EdgeRestoreValue(work.ScanLine(y)[i], src.ScanLine(y)[i], l));
  Loop run;
  EXPECT_TRUE(RemoveJpegNoise(src, Bitmap(), p, run.ctl) == work);
}

TEST(JpegNoise, CancelLetsEveryLaterLoopRunOneRow) {
  struct CancelAt : ProgressSink {
    std::atomic<uint8_t>* flag;
    int n = 0;
    void ReportProgress(int32_t, int32_t) override {
      if (++n == 2) *flag = 1;
    }
    void Pump() override {}
  } s;
  std::atomic<uint8_t> cancel{0};
  s.flag = &cancel;
  NoiseParameters p;  // 2 passes: 8 loops
  RemoveJpegNoise(Coords(10, 10), Bitmap(), p, RowControl{cancel, s});
  // The flag comes during the report of row 1; loop 1 ends after row 2 (its end report), then
  // each of the 7 later loops runs one row.
  EXPECT_EQ(s.n, 3 + 7);
}

// Every loop's rows run in parallel bands: pictures taller than many bands give the one-thread
// picture and generator state (the mode "点ノイズ" draws once per pixel of the blend) and every
// row of every loop reported in order; a cancel reports the same positions at any thread count.
TEST(JpegNoise, ThreadsGiveTheOneThreadRun) {
  Bitmap src(130, 290), mask(130, 290);
  uint32_t r = 3;
  for (int32_t y = 0; y < 290; ++y)
    for (int32_t x = 0; x < 130; ++x) {
      uint8_t* p = src.Pixel(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(60 + x + ((r = r * 1103515245u + 12345u) >> 28));
      uint8_t* m = mask.Pixel(x, y);
      m[0] = m[1] = m[2] = static_cast<uint8_t>(y % 256);
    }
  struct Run {
    Bitmap out;
    uint64_t state;
    std::vector<std::pair<int32_t, int32_t>> reports;
  };
  auto run = [&](int threads, const NoiseParameters& p, bool cancelEarly) {
    const ParallelRowsThreads limit(threads);
    RandomSeed(9);
    std::atomic<uint8_t> cancel{0};
    struct Sink : RecordingSink {
      std::atomic<uint8_t>* flag = nullptr;
      void ReportProgress(int32_t t, int32_t c) override {
        RecordingSink::ReportProgress(t, c);
        if (flag && Count() == 2) *flag = 1;
      }
    } sink;
    if (cancelEarly) sink.flag = &cancel;
    Bitmap out = RemoveJpegNoise(src, mask, p, RowControl{cancel, sink});
    return Run{std::move(out), RandomGetState(), sink.reports};
  };
  for (int32_t mode : {int32_t{bmNormal}, int32_t{bmDotNoise}}) {
    NoiseParameters p;
    p.Passes = 3;
    p.BlendMode = mode;
    p.UseMask = true;
    const Run one = run(1, p, false);
    EXPECT_FALSE(one.out == src);
    ASSERT_EQ(one.reports.size(), 10u * 290u);
    for (size_t i = 0; i < one.reports.size(); ++i) EXPECT_EQ(one.reports[i], std::make_pair(290, static_cast<int32_t>(i % 290)));
    for (int threads : {4, 8}) {
      const Run many = run(threads, p, false);
      EXPECT_TRUE(many.out == one.out) << mode << " " << threads;
      EXPECT_EQ(many.state, one.state) << mode << " " << threads;
      EXPECT_EQ(many.reports, one.reports) << mode << " " << threads;
      EXPECT_EQ(run(threads, p, true).reports, run(1, p, true).reports) << mode << " " << threads;
    }
  }
}

}  // namespace
}  // namespace kavrin

namespace kavrin {
namespace {

// The rows of the three blurs run on every core; the picture is the same at any thread count.
TEST(OwnEffects, ResultDoesNotDependOnTheThreadCount) {
  Bitmap src(97, 61);
  for (int32_t y = 0; y < src.Height(); ++y)
    for (int32_t x = 0; x < src.Width(); ++x) {
      uint8_t* p = src.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 7 + y * 3);
      p[1] = static_cast<uint8_t>(x * y);
      p[2] = static_cast<uint8_t>(255 - x * 2);
    }
  MotionParams motion;
  motion.x1 = 40;
  motion.y1 = 30;
  motion.x2 = 45;
  motion.y2 = 28;
  RippleParams ripple;
  ripple.x1 = 20;
  ripple.y1 = 10;
  ripple.x2 = 70;
  ripple.y2 = 50;
  auto runAll = [&] {
    std::atomic<uint8_t> never{0};
    NullProgressSink sink;
    const RowControl ctl{never, sink};
    return std::vector<Bitmap>{RadialBlur(src, Bitmap(), RadialParams{48, 30, 20, 60, 10, 2}, PixelFinish{}, ctl),
                               MotionBlur(src, Bitmap(), motion, PixelFinish{}, ctl),
                               Ripple(src, Bitmap(), ripple, PixelFinish{}, ctl)};
  };
  std::vector<Bitmap> one;
  {
    const ParallelRowsThreads single(1);
    one = runAll();
  }
  const ParallelRowsThreads four(4);
  const std::vector<Bitmap> many = runAll();
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_FALSE(one[i] == src) << i;
    EXPECT_TRUE(one[i] == many[i]) << i;
  }
}

}  // namespace
}  // namespace kavrin
