// Fitting into the preview box, the preview window and frame, and the whole-image estimate.
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "base/random.h"
#include "catalogue/thumbnail.h"

namespace kavrin {
namespace {

struct SizeCase {
  int32_t w, h, tw, th;
};

TEST(Thumbnail, FittedSizes) {
  const SizeCase cases[] = {
      {100, 50, 100, 50},    {180, 180, 180, 180},  {181, 181, 180, 180},  {181, 180, 180, 179},
      {360, 180, 180, 90},   {180, 360, 90, 180},   {640, 480, 180, 135},  {1920, 1080, 180, 101},
      {1000, 1003, 180, 180}, {1003, 1000, 180, 180}, {2000, 1500, 180, 135}, {1000, 800, 180, 144},
      {800, 1000, 144, 180}, {1000, 1001, 180, 180},
      // The short side never drops to 0.
      {200, 1, 180, 1},      {1, 200, 1, 180},      {268435456, 1, 180, 1},
      {0, 10, 0, 0},
  };
  for (const SizeCase& c : cases) {
    const ThumbnailSize s = FittedThumbnailSize(c.w, c.h);
    EXPECT_EQ(s.width, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(s.height, c.th) << c.w << "x" << c.h;
  }
}

TEST(Thumbnail, FittedSizesInARectangularBoxKeepingZero) {
  const PreviewBox correction{140, 120, true};
  const PreviewBox effect{180, 180, true};
  const struct {
    PreviewBox box;
    SizeCase c;
  } cases[] = {
      {correction, {140, 120, 140, 120}}, {correction, {141, 120, 140, 119}},
      {correction, {280, 240, 140, 120}}, {correction, {100, 500, 24, 120}},
      {correction, {1000, 50, 140, 7}},   {correction, {2000, 10, 140, 0}},
      {effect, {181, 90, 180, 89}},       {effect, {90, 181, 89, 180}},
      {effect, {1000, 1001, 180, 180}},   {effect, {2000, 10, 180, 0}},
  };
  for (const auto& k : cases) {
    const ThumbnailSize s = FittedThumbnailSize(k.c.w, k.c.h, k.box);
    EXPECT_EQ(s.width, k.c.tw) << k.c.w << "x" << k.c.h;
    EXPECT_EQ(s.height, k.c.th) << k.c.w << "x" << k.c.h;
  }
  // A side of 0 leaves both previews empty.
  Bitmap image(2000, 10), mask, ti(3, 3), tm(3, 3);
  FitThumbnail(image, mask, ti, tm, correction);
  EXPECT_TRUE(ti.Empty());
  EXPECT_TRUE(tm.Empty());
}

TEST(Thumbnail, PlacementCentresInTheBevel) {
  // Bevel at 8, 24; the box sits 4 pixels inside it.
  EXPECT_EQ(CentreInBox(8 + 4, 180), 12);
  EXPECT_EQ(CentreInBox(24 + 4, 135), 50);  // 2000 × 1500 → 180 × 135 at 12, 50
  EXPECT_EQ(CentreInBox(8 + 4, 100), 52);   // 100 × 50 at 52, 93
  EXPECT_EQ(CentreInBox(24 + 4, 50), 93);
  EXPECT_EQ(CentreInBox(24 + 4, 90), 73);
  EXPECT_EQ(CentreInBox(8 + 4, 90), 57);
}

TEST(Thumbnail, SmallDocumentIsCopied) {
  Bitmap image(3, 2), mask(3, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 10);
      p[1] = static_cast<uint8_t>(y * 10);
      p[2] = 7;
      mask.Pixel(x, y)[0] = static_cast<uint8_t>(x + y);
    }
  Bitmap ti, tm;
  FitThumbnail(image, mask, ti, tm);
  EXPECT_EQ(ti, image);
  EXPECT_EQ(tm, mask);
}

TEST(Thumbnail, ImageIsSampledBilinearlyMaskByNearestPixel) {
  // 360 × 2: blue is the column number mod 256 (a ramp), the mask marks column 2k+1 of row 1.
  Bitmap image(360, 2), mask(360, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 360; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x % 256);
      p[1] = static_cast<uint8_t>(y == 0 ? 0 : 200);
      p[2] = static_cast<uint8_t>(x % 2 ? 255 : 0);
      uint8_t* m = mask.Pixel(x, y);
      m[0] = m[1] = m[2] = static_cast<uint8_t>(y == 1 && x % 2 ? 0 : 255);
    }
  Bitmap ti, tm;
  FitThumbnail(image, mask, ti, tm);
  ASSERT_EQ(ti.Width(), 180);
  ASSERT_EQ(ti.Height(), 1);
  ASSERT_EQ(tm.Width(), 180);
  ASSERT_EQ(tm.Height(), 1);
  // Target x samples source 2x exactly (fx = 0): the even column, red 0; row 0 only (sy = 0).
  EXPECT_EQ(ti.Pixel(0, 0)[0], 0);
  EXPECT_EQ(ti.Pixel(10, 0)[0], 20);
  EXPECT_EQ(ti.Pixel(10, 0)[1], 0);
  EXPECT_EQ(ti.Pixel(10, 0)[2], 0);
  EXPECT_EQ(ti.Pixel(179, 0)[0], 358 % 256);
  // Mask: nearest source (2x, 0), always unselected.
  EXPECT_EQ(tm.Pixel(10, 0)[0], 255);

  // Half-way sampling: 3 × 1 into a box of 2 → sx = 0 and 1.5, the last column has no right
  // neighbour.
  Bitmap small(3, 1), smask(3, 1);
  small.Pixel(0, 0)[0] = 10;
  small.Pixel(1, 0)[0] = 20;
  small.Pixel(2, 0)[0] = 31;
  smask.Pixel(1, 0)[0] = 9;
  Bitmap st, sm;
  FitThumbnail(small, smask, st, sm, 2);
  ASSERT_EQ(st.Width(), 2);
  ASSERT_EQ(st.Height(), 1);
  EXPECT_EQ(st.Pixel(0, 0)[0], 10);
  EXPECT_EQ(st.Pixel(1, 0)[0], 26);  // 20 × 0.5 + 31 × 0.5 = 25.5 → 26
  EXPECT_EQ(sm.Pixel(1, 0)[0], 9);   // 1 × 3 / 2 = 1

  // The last column: neighbours repeat p00 (4 × 4 into 3 × 3, target 2 samples 2.67).
  Bitmap sq(4, 4), sqm(4, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) sq.Pixel(x, y)[2] = static_cast<uint8_t>(x * 60 + y);
  FitThumbnail(sq, sqm, st, sm, 3);
  ASSERT_EQ(st.Width(), 3);
  // x: 2.667 → columns 2, 3; y: 2.667 → rows 2, 3: value = 60·2.667 + 2.667 = 162.67 → 163.
  EXPECT_EQ(st.Pixel(2, 2)[2], 163);
}

TEST(Thumbnail, ExtremeShapesAndMissingMask) {
  Bitmap image, none;
  image.SetSize(200, 1, 40, 50, 60);
  Bitmap ti, tm;
  FitThumbnail(image, none, ti, tm);
  EXPECT_EQ(ti.Width(), 180);
  EXPECT_EQ(ti.Height(), 1);
  EXPECT_EQ(ti.Pixel(179, 0)[2], 60);
  EXPECT_EQ(tm.Width(), 180);
  EXPECT_EQ(tm.Pixel(0, 0)[0], 255);

  FitThumbnail(none, none, ti, tm);
  EXPECT_TRUE(ti.Empty());
  EXPECT_TRUE(tm.Empty());
}

TEST(PreviewGeometry, WindowAroundTheClickedPoint) {
  // 1000 × 800 document, thumbnail 180 × 144.
  auto span = PreviewWindowSpan(0, 1000, 180);
  EXPECT_EQ(span.first, 0);
  EXPECT_EQ(span.second, 180);
  EXPECT_EQ(PreviewWindowSpan(90, 1000, 180).first, 410);
  EXPECT_EQ(PreviewWindowSpan(72, 800, 144).first, 310);
  EXPECT_EQ(PreviewWindowSpan(179, 1000, 180).first, 820);
  EXPECT_EQ(PreviewWindowSpan(143, 800, 144).first, 620);
  // Small and exactly 180 wide documents are taken whole.
  span = PreviewWindowSpan(70, 100, 100);
  EXPECT_EQ(span.first, 0);
  EXPECT_EQ(span.second, 100);
  span = PreviewWindowSpan(100, 180, 180);
  EXPECT_EQ(span.first, 0);
  EXPECT_EQ(span.second, 180);
}

TEST(PreviewGeometry, FrameKeepsItsWidthInsideTheThumbnail) {
  auto f = PreviewFrameSpan(5, 1000, 180);
  EXPECT_EQ(f.first, 0);
  EXPECT_EQ(f.second, 32);
  f = PreviewFrameSpan(140, 800, 144);
  EXPECT_EQ(f.first, 111);
  EXPECT_EQ(f.second, 143);
  f = PreviewFrameSpan(179, 1000, 180);
  EXPECT_EQ(f.first, 147);
  EXPECT_EQ(f.second, 179);
  f = PreviewFrameSpan(50, 180, 180);
  EXPECT_EQ(f.first, 0);
  EXPECT_EQ(f.second, 179);
}

// The estimate scales whole milliseconds, truncating at each step, so the worked values hold
// exactly; the time source counts microseconds and is truncated to the millisecond first.
TEST(PreviewGeometry, WholeImageEstimate) {
  using std::chrono::microseconds;
  struct Case {
    microseconds engine;
    int32_t w, h, aw, ah;
    int32_t shown;     // 処理時間
    int64_t estimate;  // 全体で約
  };
  const Case cases[] = {
      // 250 × 1000 / 180 = 1388; × 800 / 180 = 6168; × 108 / 100 = 6661; + 100.
      {microseconds(250000), 1000, 800, 180, 180, 250, 6761},
      // Truncated, not rounded: 250.999 ms is 250.
      {microseconds(250999), 1000, 800, 180, 180, 250, 6761},
      {microseconds(0), 1000, 800, 180, 180, 0, 100},
      // Under a millisecond counts as 0.
      {microseconds(999), 4000, 3000, 180, 135, 0, 100},
      // 37 × 2000 / 180 = 411; × 1500 / 135 = 4566; × 108 / 100 = 4931; + 100.
      {microseconds(37000), 2000, 1500, 180, 135, 37, 5031},
      // A whole-image preview on the 180 × 144 thumbnail divides by 180 and 144.
      {microseconds(20000), 1000, 800, 180, 144, 20, 765},
      // 64 bits: 5000 × 20000 / 180 × 15000 / 135 would overflow 32.
      {microseconds(5000000), 20000, 15000, 180, 135, 5000, 66666699},
      // An empty result counts as 1 × 1.
      {microseconds(10000), 100, 100, 0, 0, 10, 108100},
  };
  for (const Case& c : cases) {
    const int32_t ms = PreviewMilliseconds(c.engine);
    EXPECT_EQ(ms, c.shown) << c.engine.count() << " us";
    EXPECT_EQ(WholeImageEstimateMs(ms, c.w, c.h, c.aw, c.ah), c.estimate) << c.engine.count() << " us";
  }
  // An hour-long preview does not wrap the shown time.
  EXPECT_EQ(PreviewMilliseconds(std::chrono::hours(1000)), std::numeric_limits<int32_t>::max());
}

// The picture dialogs add their pattern time in the place of the constant 100.
TEST(PreviewGeometry, WholeImageEstimateWithItsOwnAddend) {
  EXPECT_EQ(WholeImageEstimateMs(10, 100, 100, 0, 0, 7), 108007);
  EXPECT_EQ(WholeImageEstimateMs(50, 1800, 1200, 180, 120, 0), 5400);
}

// A short preview runs once more on a copy of its prepared input (the first run's result stays,
// the generator stays where the first run left it); a long one runs once.
TEST(PreviewGeometry, TimePreviewTimesAShortPreviewAgainOnItsInput) {
  EffectState st;
  st.EffectImage.SetSize(4, 4, 10, 10, 10);
  st.EffectParams[0] = 7;
  std::vector<int> seen;
  TimePreview(st, [&](EffectState& s) {
    seen.push_back(s.EffectImage.Pixel(0, 0)[0] * 100 + s.P(1));
    s.EffectImage.Fill(99, 99, 99);
  });
  EXPECT_EQ(seen, (std::vector<int>{1007, 1007}));
  EXPECT_EQ(st.EffectImage.Pixel(0, 0)[0], 99);

  RandomSeed(5);
  RandomNext();
  const uint64_t afterOneDraw = RandomGetState();
  RandomSeed(5);
  int runs = 0;
  TimePreview(st, [&](EffectState&) {
    ++runs;
    RandomNext();
  });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(RandomGetState(), afterOneDraw);

  runs = 0;
  TimePreview(st, [&](EffectState&) {
    ++runs;
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
  });
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kavrin
