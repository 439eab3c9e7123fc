#include <gtest/gtest.h>

#include "base/doc_size.h"
#include "base/pixel.h"
#include "base/progress.h"

using namespace kavrin;

TEST(Hls, RgbToHlsPrimaries) {
  double h, l, s;
  RgbToHls(255, 0, 0, h, l, s);
  EXPECT_EQ(h, 0.0); EXPECT_EQ(l, 50.0); EXPECT_EQ(s, 100.0);
  RgbToHls(0, 255, 0, h, l, s);
  EXPECT_DOUBLE_EQ(h, 120.0);
  RgbToHls(0, 0, 255, h, l, s);
  EXPECT_DOUBLE_EQ(h, 240.0);
  RgbToHls(255, 255, 255, h, l, s);
  EXPECT_EQ(h, 0.0); EXPECT_EQ(l, 100.0); EXPECT_EQ(s, 0.0);
}

TEST(Hls, HlsToRgbExamples) {
  struct Case {
    double h, l, s;
    int32_t r, g, b;
  } cases[] = {
      {0, 50, 100, 255, 0, 0},     {60, 50, 100, 255, 255, 0}, {123, 100, 0, 255, 255, 255},
      {77, 100, 100, 255, 255, 255}, {200, 0, 55, 0, 0, 0},     {-30, 50, 100, 255, 0, 0},
      {360, 50, 100, 255, 0, 0},   {720, 50, 100, 255, 0, 0},  {120, 50, 100, 0, 255, 0},
      {240, 50, 100, 0, 0, 255},   {0, 150, -20, 255, 255, 255},
  };
  for (const auto& c : cases) {
    int32_t r, g, b;
    HlsToRgb(c.h, c.l, c.s, r, g, b);
    EXPECT_EQ(r, c.r) << c.h << "," << c.l << "," << c.s;
    EXPECT_EQ(g, c.g) << c.h << "," << c.l << "," << c.s;
    EXPECT_EQ(b, c.b) << c.h << "," << c.l << "," << c.s;
  }
}

TEST(Hls, RoundTripLosesAtMostOne) {
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 19) {
        double h, l, s;
        int32_t r2, g2, b2;
        RgbToHls(r, g, b, h, l, s);
        HlsToRgb(h, l, s, r2, g2, b2);
        EXPECT_TRUE(r - r2 >= 0 && r - r2 <= 1 && g - g2 >= 0 && g - g2 <= 1 && b - b2 >= 0 && b - b2 <= 1)
            << r << "," << g << "," << b << " -> " << r2 << "," << g2 << "," << b2;
      }
}

TEST(Hls, SixteenBitScale) {
  double h, l, s;
  RgbToHls16(65535, 0, 0, h, l, s);
  EXPECT_EQ(h, 0.0); EXPECT_EQ(l, 5000.0); EXPECT_EQ(s, 10000.0);
  int32_t r, g, b;
  HlsToRgb16(h, l, s, r, g, b);
  EXPECT_EQ(r, 65535); EXPECT_EQ(g, 0); EXPECT_EQ(b, 0);
  // An 8-bit colour widened by 257, converted there and back and divided by 256 comes back.
  for (int cr = 0; cr < 256; cr += 5)
    for (int cg = 0; cg < 256; cg += 7)
      for (int cb = 0; cb < 256; cb += 11) {
        RgbToHls16(cr * 257, cg * 257, cb * 257, h, l, s);
        HlsToRgb16(h, l, s, r, g, b);
        ASSERT_EQ(r / 256, cr); ASSERT_EQ(g / 256, cg); ASSERT_EQ(b / 256, cb);
      }
}

TEST(Clamp, ChannelsAndGreyValues) {
  int32_t a = 300, b = -5, c = 128;
  ClampChannels(a, b, c, 0, 255, 0, 255, 0, 255);
  EXPECT_EQ(a, 255); EXPECT_EQ(b, 0); EXPECT_EQ(c, 128);
  // Extended-precision weighted grey differs from the integer one where the sum is a multiple of 1000.
  EXPECT_EQ(GrayWeightedExt(24, 0, 16), 8);
  EXPECT_EQ(GrayWeightedInt(24, 0, 16), 9);
  EXPECT_EQ(GrayWeightedExt(255, 255, 255), 255);
  EXPECT_EQ(GrayWeightedInt(0, 0, 255), 29);
  EXPECT_EQ(GrayLightness(10, 20, 31), 20);
  EXPECT_EQ(GrayLightness(0, 0, 255), 127);
  EXPECT_EQ(GrayAverage(1, 1, 2), 1);
  EXPECT_EQ(GrayAverage(0, 0, 255), 85);
  EXPECT_EQ(GrayLevel(255, 255, 255), 255);
  EXPECT_EQ(GrayLevel(100, 0, 0), 29);
}

TEST(Progress, StateModel) {
  ProgressModel p;
  p.ReportProgress(100, 0);  // same as ProgressPos 0: nothing
  EXPECT_EQ(p.ProgressBusy, 0);
  p.ReportProgress(100, 5);
  EXPECT_EQ(p.ProgressBusy, 1); EXPECT_EQ(p.BarPos, 5); EXPECT_EQ(p.BarMax, 100); EXPECT_EQ(p.ProgressPos, 5);
  p.ReportProgress(200, 5);  // same position, other total: nothing
  EXPECT_EQ(p.BarMax, 100);
  p.ReportProgress(100, 99);
  EXPECT_EQ(p.ProgressBusy, 0); EXPECT_EQ(p.BarPos, 0); EXPECT_EQ(p.ProgressPos, 0);
  p.ReportProgress(0, 0);
  EXPECT_EQ(p.ProgressBusy, 0); EXPECT_EQ(p.BarMax, 100);
  // A run that counted down to 0 leaves the busy flag; the closing (0, 0) still clears it.
  p.ReportProgress(100, 50);
  p.ReportProgress(100, 0);
  EXPECT_EQ(p.ProgressBusy, 1);
  p.ReportProgress(0, 0);
  EXPECT_EQ(p.ProgressBusy, 0); EXPECT_EQ(p.BarPos, 0);
  // A band loop ending below total - 1 stays busy until the closing call.
  p.ReportProgress(100, 96);
  EXPECT_EQ(p.ProgressBusy, 1);
  p.ReportProgress(0, 0);
  EXPECT_EQ(p.ProgressBusy, 0); EXPECT_EQ(p.ProgressPos, 0); EXPECT_EQ(p.BarPos, 0);
}

TEST(DocSize, Label) {
  int32_t w = 0, h = 0;
  EXPECT_EQ(UpdateImageSize(0, 640, 480, 0, 0, w, h), "[ 640 x 480 ] ");
  EXPECT_EQ(UpdateImageSize(2, 0, 0, 9, 9, w, h), "[ 640 x 480 ] ");
  EXPECT_EQ(UpdateImageSize(1, 0, 0, 3, 4, w, h), "[ 3 x 4 ] ");
  EXPECT_EQ(ImageSizeLabel(0, 0), "[ 0 x 0 ] ");
}
