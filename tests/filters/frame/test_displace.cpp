/*
 * Tests the sampling helpers: tenths turned into an index or a coordinate, linear sampling along
 * one row, and nearest and bilinear sampling over a table of row pointers. Row builds a one-row
 * grey picture, and Lin returns channel 0 of SampleLinear at a given position. The cases pin the
 * rounding, the clamping at both borders, positions beyond the 32-bit range, infinities and NaN.
 * The last test checks the vector blends channel by channel against scalar arithmetic at every
 * pair of positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/bitmap.h"
#include "filters/displace.h"

using namespace kavrin;

namespace {

// The width equals the number of values, and each value fills all three channels of its pixel.
Bitmap Row(std::initializer_list<int> values) {
  Bitmap b(static_cast<int32_t>(values.size()), 1);
  int x = 0;
  for (int v : values) {
    uint8_t* p = b.Pixel(x++, 0);
    p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
  }
  return b;
}

// This uses row 0 with 3 bytes per pixel and reports channel 0 only.
int Lin(const Bitmap& b, double t) {
  uint8_t out[3];
  SampleLinear(b.ScanLine(0), 3, b.Width(), t, out);
  return out[0];
}

}  // namespace

TEST(Displace, TenthsConversion) {
  // The sum 3 − 1.5 = 1.5 gives 1, and 0 − 1.5 gives −1, so the index truncates toward zero rather
  // than flooring.
  EXPECT_EQ(TenthsIndex(3, -15), 1);
  EXPECT_EQ(TenthsIndex(0, -15), -1);
  EXPECT_EQ(TenthsCoord(0, -15), -1.5);
  // The double nearest to n / 10, not n × 0.1 (which is one step off for 3 and 7).
  EXPECT_EQ(TenthsCoord(0, 3), 0.3);
  EXPECT_NE(TenthsCoord(0, 3), 3 * 0.1);
  EXPECT_EQ(TenthsCoord(1, -3), 0.7);
  // The sum 2147483647 + 214748364.7 lies beyond the int32 range yet comes out exact.
  EXPECT_EQ(TenthsCoord(2147483647, 2147483647), 2362232011.7);
}

TEST(Displace, LinearExamples) {
  // Index 2 with fraction 0.25 gives 100 × 0.75 + 200 × 0.25 = 125.
  EXPECT_EQ(Lin(Row({0, 0, 100, 200}), 2.25), 125);
  // The blend is 10.5, and adding 0.5 before truncating gives 11.
  EXPECT_EQ(Lin(Row({0, 0, 10, 11}), 2.5), 11);
  // Fraction −0.5 weighs pixel 0 by 1.5: 255 × 1.5 − 250 × 0.5 = 257.5, clamped to 255.
  EXPECT_EQ(Lin(Row({255, 250, 3}), -0.5), 255);
  // The same weights give 0 × 1.5 − 255 × 0.5 = −127.5, clamped to 0.
  EXPECT_EQ(Lin(Row({0, 255, 3}), -0.5), 0);
  // Both positions truncate to index −1 or 0, which clamps to 0, with fraction −0.5 in each case.
  EXPECT_EQ(Lin(Row({100, 50, 3}), -1.5), Lin(Row({100, 50, 3}), -0.5));
  EXPECT_EQ(Lin(Row({100, 50, 3}), -2.0), 100);
  // Position 2.6 lands on the last pixel, which is blended with itself.
  EXPECT_EQ(Lin(Row({1, 2, 77}), 3 - 0.4), 77);
  EXPECT_EQ(Lin(Row({1, 2, 77}), 3 + 3.7), 77);
  EXPECT_EQ(Lin(Row({9}), 0.7), 9);
  // A non-finite position has no fraction. Infinity gives the last pixel, while −infinity and NaN
  // give the first.
  EXPECT_EQ(Lin(Row({1, 2, 77}), std::numeric_limits<double>::infinity()), 77);
  EXPECT_EQ(Lin(Row({1, 2, 77}), -std::numeric_limits<double>::infinity()), 1);
  EXPECT_EQ(Lin(Row({1, 2, 77}), std::numeric_limits<double>::quiet_NaN()), 1);
  EXPECT_EQ(Lin(Row({1, 2, 77}), 1e300), 77);
  // The fraction is taken before the clamp, also beyond the 32-bit range: −2^31 − 0.5 weighs
  // pixel 0 by 1.5 and pixel 1 by −0.5 (100 × 1.5 − 20 × 0.5 = 140).
  EXPECT_EQ(Lin(Row({100, 20, 3}), -2147483648.5), 140);
  // Fraction −0.25 gives 100 × 1.25 − 20 × 0.25 = 120.
  EXPECT_EQ(Lin(Row({100, 20, 3}), -4294967296.25), 120);
}

TEST(Displace, NearestAndBilinearBorders) {
  Bitmap b(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b.Pixel(x, y)[0] = static_cast<uint8_t>(10 * x + 100 * y);
  auto rows = RowTable(b);
  const uint8_t* const* r = rows.data();
  // Positions outside the picture clamp to the nearest column, so −7 reads column 0 and 15 reads
  // column 2.
  EXPECT_EQ(SampleNearest(r, 3, 2, -7, 0)[0], 0);
  EXPECT_EQ(SampleNearest(r, 3, 2, 3 + 12, 1)[0], 120);
  uint8_t out[3];
  // Last row, i < W-1: trunc((1-fy)*((1-fx)*p00 + fx*p10) + fy*p00 + 0.5).
  SampleBilinear(r, 3, 2, 0.5, 1.5, out);
  EXPECT_EQ(out[0], static_cast<int>(0.5 * (0.5 * 100 + 0.5 * 110) + 0.5 * 100 + 0.5));
  // Column 2 and row 1 are both last, so every neighbour is the pixel itself, which is 120.
  SampleBilinear(r, 3, 2, 2.9, 1.9, out);
  EXPECT_EQ(out[0], 120);
  SampleBilinear(r, 3, 2, 0.5, 0.5, out);
  EXPECT_EQ(out[0], 55);  // the mean of 0, 10, 100 and 110
  // The fraction of a column below −2^31 still weighs the neighbour (last row: 1.5 × 100 − 0.5 × 110).
  SampleBilinear(r, 3, 2, -2147483649.5, 1.0, out);
  EXPECT_EQ(out[0], 95);
}

// The samplers blend two channels to a vector: every channel of every position must equal the
// one-channel-at-a-time arithmetic, at negative positions (fractions below zero, blends outside
// 0 .. 255), at the borders, around ±2^31 and for infinities and NaN.
TEST(Displace, VectorBlendsEqualThePerChannelArithmetic) {
  const int32_t w = 5, h = 4;
  Bitmap b(w, h);
  uint64_t s = 99;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        b.Pixel(x, y)[c] = static_cast<uint8_t>(s >> 56);
      }
  // Neighbours 0 and 255 make negative fractions blend below 0 or above 255. At −0.5 the blend is
  // −127.5.
  b.Pixel(0, 0)[0] = 0;
  b.Pixel(1, 0)[0] = 255;
  auto rows = RowTable(b);
  const uint8_t* const* r = rows.data();
  // This clamps to 0..255, then adds 0.5 and truncates.
  auto finish = [](double v) {
    if (v < 0.0) v = 0.0;
    if (v > 255.0) v = 255.0;
    return static_cast<int>(static_cast<int32_t>(v + 0.5));
  };
  // A finite position keeps its signed fraction (−1.9 gives −0.9), and a non-finite one gives 0.
  auto frac = [](double t) { return std::isfinite(t) ? t - std::trunc(t) : 0.0; };
  auto clampi = [](int32_t i, int32_t n) { return i < 0 ? 0 : (i > n - 1 ? n - 1 : i); };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> ts = {-0.0, 0.0, -0.3, -0.7, -1.0, -1.9, 0.1, 0.5, 0.999, 1.0, 2.25, 3.5, 3.99, 4.0,
                            4.7, 9.1, -2147483648.0, -2147483648.5, -2147483647.9, 2147483647.0,
                            2147483646.5, 2147483647.5, 1e300, -1e300, inf, -inf, nan};
  // Adds forty positions from −6.0 in steps of 0.3, crossing both borders.
  for (int k = 0; k < 40; ++k) ts.push_back(-6.0 + 0.3 * k);
  int32_t bad = 0;
  for (double u : ts) {
    uint8_t lin[3];
    SampleLinear(b.ScanLine(1), 3, w, u, lin);
    const int32_t li = clampi(ToInt(u), w);
    const double lf = frac(u);
    for (int c = 0; c < 3; ++c) {
      // At the last column the next pixel is the pixel itself.
      const int p0 = b.Pixel(li, 1)[c], p1 = b.Pixel(li < w - 1 ? li + 1 : li, 1)[c];
      if (lin[c] != finish(p0 * (1.0 - lf) + p1 * lf)) ++bad;
    }
    for (double v : ts) {
      uint8_t out[3];
      SampleBilinear(r, w, h, u, v, out);
      const int32_t i = clampi(ToInt(u), w), j = clampi(ToInt(v), h);
      const int32_t i1 = i < w - 1 ? i + 1 : i, j1 = j < h - 1 ? j + 1 : j;
      // When either neighbour lies outside, p11 is taken as p00, which matches the last-row rule
      // above.
      const bool corner = i < w - 1 && j < h - 1;
      const double fx = frac(u), fy = frac(v);
      for (int c = 0; c < 3; ++c) {
        const int p00 = b.Pixel(i, j)[c], p10 = b.Pixel(i1, j)[c], p01 = b.Pixel(i, j1)[c];
        const int p11 = corner ? b.Pixel(i1, j1)[c] : p00;
        const double top = (1.0 - fx) * p00 + fx * p10, bottom = (1.0 - fx) * p01 + fx * p11;
        if (out[c] != finish((1.0 - fy) * top + fy * bottom)) ++bad;
      }
    }
  }
  EXPECT_EQ(bad, 0);
}
