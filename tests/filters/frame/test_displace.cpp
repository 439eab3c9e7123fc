#include <gtest/gtest.h>

#include <limits>

#include "app/bitmap.h"
#include "filters/displace.h"

using namespace kavrin;

namespace {

Bitmap Row(std::initializer_list<int> values) {
  Bitmap b(static_cast<int32_t>(values.size()), 1);
  int x = 0;
  for (int v : values) {
    uint8_t* p = b.Pixel(x++, 0);
    p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
  }
  return b;
}

int Lin(const Bitmap& b, double t) {
  uint8_t out[3];
  SampleLinear(b.ScanLine(0), 3, b.Width(), t, out);
  return out[0];
}

}  // namespace

TEST(Displace, TenthsConversion) {
  EXPECT_EQ(TenthsIndex(3, -15), 1);
  EXPECT_EQ(TenthsIndex(0, -15), -1);
  EXPECT_EQ(TenthsCoord(0, -15), -1.5);
  // The double nearest to n / 10, not n × 0.1 (which is one step off for 3 and 7).
  EXPECT_EQ(TenthsCoord(0, 3), 0.3);
  EXPECT_NE(TenthsCoord(0, 3), 3 * 0.1);
  EXPECT_EQ(TenthsCoord(1, -3), 0.7);
  EXPECT_EQ(TenthsCoord(2147483647, 2147483647), 2362232011.7);
}

TEST(Displace, LinearExamples) {
  EXPECT_EQ(Lin(Row({0, 0, 100, 200}), 2.25), 125);
  EXPECT_EQ(Lin(Row({0, 0, 10, 11}), 2.5), 11);
  EXPECT_EQ(Lin(Row({255, 250, 3}), -0.5), 255);
  EXPECT_EQ(Lin(Row({0, 255, 3}), -0.5), 0);
  EXPECT_EQ(Lin(Row({100, 50, 3}), -1.5), Lin(Row({100, 50, 3}), -0.5));
  EXPECT_EQ(Lin(Row({100, 50, 3}), -2.0), 100);
  EXPECT_EQ(Lin(Row({1, 2, 77}), 3 - 0.4), 77);
  EXPECT_EQ(Lin(Row({1, 2, 77}), 3 + 3.7), 77);
  EXPECT_EQ(Lin(Row({9}), 0.7), 9);
  EXPECT_EQ(Lin(Row({1, 2, 77}), std::numeric_limits<double>::infinity()), 77);
  EXPECT_EQ(Lin(Row({1, 2, 77}), -std::numeric_limits<double>::infinity()), 1);
  EXPECT_EQ(Lin(Row({1, 2, 77}), std::numeric_limits<double>::quiet_NaN()), 1);
  EXPECT_EQ(Lin(Row({1, 2, 77}), 1e300), 77);
  // The fraction is taken before the clamp, also beyond the 32-bit range: −2^31 − 0.5 weighs
  // pixel 0 by 1.5 and pixel 1 by −0.5 (100 × 1.5 − 20 × 0.5 = 140).
  EXPECT_EQ(Lin(Row({100, 20, 3}), -2147483648.5), 140);
  EXPECT_EQ(Lin(Row({100, 20, 3}), -4294967296.25), 120);
}

TEST(Displace, NearestAndBilinearBorders) {
  Bitmap b(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b.Pixel(x, y)[0] = static_cast<uint8_t>(10 * x + 100 * y);
  auto rows = RowTable(b);
  const uint8_t* const* r = rows.data();
  EXPECT_EQ(SampleNearest(r, 3, 2, -7, 0)[0], 0);
  EXPECT_EQ(SampleNearest(r, 3, 2, 3 + 12, 1)[0], 120);
  uint8_t out[3];
  // Last row, i < W-1: trunc((1-fy)*((1-fx)*p00 + fx*p10) + fy*p00 + 0.5).
  SampleBilinear(r, 3, 2, 0.5, 1.5, out);
  EXPECT_EQ(out[0], static_cast<int>(0.5 * (0.5 * 100 + 0.5 * 110) + 0.5 * 100 + 0.5));
  SampleBilinear(r, 3, 2, 2.9, 1.9, out);
  EXPECT_EQ(out[0], 120);
  SampleBilinear(r, 3, 2, 0.5, 0.5, out);
  EXPECT_EQ(out[0], 55);  // the mean of 0, 10, 100 and 110
  // The fraction of a column below −2^31 still weighs the neighbour (last row: 1.5 × 100 − 0.5 × 110).
  SampleBilinear(r, 3, 2, -2147483649.5, 1.0, out);
  EXPECT_EQ(out[0], 95);
}
