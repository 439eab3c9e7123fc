// The shared bilinear rule: neighbour fallbacks, rounding, whole-picture resampling.
#include <gtest/gtest.h>

#include <limits>

#include "geometry/bilinear.h"

namespace kavrin {
namespace {

TEST(Bilinear, LastColumnFallsBackToThePixelItself) {
  // 2 × 2: column 1 is the last; half a pixel right and down of (1, 0) mixes only (1, 0) and (1, 1).
  Bitmap p(2, 2);
  p.Pixel(0, 0)[0] = 0;
  p.Pixel(1, 0)[0] = 100;
  p.Pixel(0, 1)[0] = 200;
  p.Pixel(1, 1)[0] = 20;
  uint8_t out[3];
  BilinearSample(p, 1.5, 0.5, out);
  EXPECT_EQ(out[0], 80);  // ¾ × 100 + ¼ × 20 (p10 and p11 fall back to p00)
  // Last row: p01 and p11 fall back to p00 (the diagonal never to p10).
  BilinearSample(p, 0.5, 1.5, out);
  EXPECT_EQ(out[0], 155);  // ½ × (½ × 200 + ½ × 20) + ½ × 200
  // Bottom-right corner: the pixel alone.
  BilinearSample(p, 1.75, 1.75, out);
  EXPECT_EQ(out[0], 20);
  // Rounding: + 0.5, truncated.
  BilinearSample(p, 0.25, 0, out);
  EXPECT_EQ(out[0], 25);
  BilinearSample(p, 0.005, 0, out);
  EXPECT_EQ(out[0], 1);  // 0.5 + 0.5
  // Far outside (or NaN) reads the clamped border pixel, never outside.
  BilinearSample(p, 1e300, -1e300, out);
  EXPECT_EQ(out[0], 100);
  BilinearSample(p, std::numeric_limits<double>::quiet_NaN(), 0, out);
  EXPECT_EQ(out[0], 0);
}

TEST(Bilinear, ResampleWidensARow) {
  // One row 0, 255 widened to four columns: positions 0, 0.5, 1, 1.5.
  Bitmap row(2, 1);
  row.Fill(0, 0, 0);
  row.Pixel(1, 0)[0] = row.Pixel(1, 0)[1] = row.Pixel(1, 0)[2] = 255;
  const Bitmap wide = ResampleBilinear(row, 4, 1);
  ASSERT_EQ(wide.Width(), 4);
  ASSERT_EQ(wide.Height(), 1);
  const int expect[4] = {0, 128, 255, 255};
  for (int x = 0; x < 4; ++x)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(wide.Pixel(x, 0)[c], expect[x]) << x;
}

TEST(Bilinear, ResampleSizesAndProgress) {
  Bitmap p;
  p.SetSize(64, 64, 10, 20, 30);
  EXPECT_TRUE(ResampleBilinear(p, 0, 5).Empty());
  EXPECT_TRUE(ResampleBilinear(Bitmap(), 5, 5).Empty());
  struct Rec : ProgressSink {
    int reports = 0, last = -1, total = 0;
    void ReportProgress(int32_t t, int32_t c) override { ++reports; last = c; total = t; }
    void Pump() override {}
  } rec;
  const Bitmap one = ResampleBilinear(p, 1, 3, &rec);
  ASSERT_EQ(one.Width(), 1);
  EXPECT_EQ(one.Pixel(0, 2)[2], 30);
  EXPECT_EQ(rec.reports, 3);
  EXPECT_EQ(rec.total, 3);
  EXPECT_EQ(rec.last, 2);
}

}  // namespace
}  // namespace kavrin
