// The resize engine: the four methods on small pictures with worked values, the pre-filter and
// sharpening arithmetic, masks and progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/parallel_rows.h"
#include "geometry/bilinear.h"
#include "geometry/resample.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;
using test::RecordingSink;

Bitmap Grey(int32_t w, int32_t h, uint8_t v) {
  Bitmap b;
  b.SetSize(w, h, v, v, v);
  return b;
}

TEST(Resample, RowOfTwoWidenedToFour) {
  // One row 0, 255: nearest repeats each pixel; linear is half way at 0.5, and the last column
  // repeats because its right neighbour falls back to the pixel itself.
  Bitmap row = Grey(2, 1, 0);
  row.Pixel(1, 0)[0] = row.Pixel(1, 0)[1] = row.Pixel(1, 0)[2] = 255;
  struct Case {
    TScaleMethod method;
    std::vector<int> expect;
  } cases[] = {{smNearest, {0, 0, 255, 255}}, {smLinear, {0, 128, 255, 255}}};
  for (const Case& c : cases) {
    RecordingSink sink;
    const PicturePair out = ResampleDocument(row, nullptr, 4, 1, c.method, sink);
    ASSERT_EQ(out.image.Width(), 4);
    for (int x = 0; x < 4; ++x)
      for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(out.image.Pixel(x, 0)[ch], c.expect[x]) << c.method << " x " << x;
  }
}

TEST(Resample, SameSizeNearestAndLinearKeepCubicAndLarSoften) {
  const Bitmap img = Coords(9, 7);
  Bitmap mask = Grey(9, 7, 255);
  mask.Pixel(3, 3)[0] = 0;
  for (TScaleMethod m : {smNearest, smLinear}) {
    RecordingSink sink;
    const PicturePair out = ResampleDocument(img, &mask, 9, 7, m, sink);
    EXPECT_EQ(out.image, img) << m;
    EXPECT_EQ(out.mask, mask) << m;
  }
  // Cubic on rows 0, 200: column 0 mixes in its right neighbour by two of its four samples
  // (0, 0, 100, 100 -> 50); the last column only reads itself.
  Bitmap row = Grey(2, 2, 0);
  row.Pixel(1, 0)[1] = row.Pixel(1, 1)[1] = 200;
  RecordingSink sink;
  const PicturePair cubic = ResampleDocument(row, nullptr, 2, 2, smCubic, sink);
  EXPECT_EQ(cubic.image.Pixel(0, 0)[1], 50);
  EXPECT_EQ(cubic.image.Pixel(1, 0)[1], 200);
  // In the last row (here row 1, and below) the diagonal neighbour falls back to the pixel itself, never to its right
  // neighbour: one row 0, 200 gives (0 + 0 + 100 + 50) div 4 = 37 and (200 + 100 + 200 + 200) div 4.
  Bitmap one = Grey(2, 1, 0);
  one.Pixel(1, 0)[1] = 200;
  const PicturePair flat = ResampleDocument(one, nullptr, 2, 1, smCubic, sink);
  EXPECT_EQ(flat.image.Pixel(0, 0)[1], 37);
  EXPECT_EQ(flat.image.Pixel(1, 0)[1], 175);
  EXPECT_EQ(cubic.image.Pixel(0, 1)[1], 37);
  EXPECT_EQ(cubic.image.Pixel(1, 1)[1], 175);
  // LAR at the same size: no pre-filter, the same sampling, then sharpening with k = 4.
  const PicturePair lar = ResampleDocument(row, nullptr, 2, 2, smLar, sink);
  // 50 with its neighbours 200 and 37: s = 3 × 50 − 237 = −87, 50 + (−137 × 4) / 100 = 45;
  // 200 with 50 and 175: s = 375, 200 + (175 × 4) / 100 = 207.
  EXPECT_EQ(lar.image.Pixel(0, 0)[1], 45);
  EXPECT_EQ(lar.image.Pixel(1, 0)[1], 207);
}

TEST(Resample, FastRowsMatchTheSinglePixelRule) {
  // The row sampler the engines use gives exactly BilinearSample at every position, the last
  // column and row included.
  const Bitmap img = Coords(13, 5);
  const int32_t n = 40;
  std::vector<BilinearTap> taps;
  for (int32_t x = 0; x < n; ++x) taps.push_back(MakeBilinearTap(x * 12.99 / n + 0.013 * x, 13));
  std::vector<uint8_t> out(static_cast<size_t>(n) * 3);
  for (double sy : {0.0, 1.25, 3.5, 4.0, 4.75}) {
    const BilinearTap ty = MakeBilinearTap(sy, 5);
    BilinearRowSamples(img.ScanLine(ty.index), img.ScanLine(ty.next ? ty.index + 1 : ty.index), ty.next, ty.frac,
                       taps.data(), n, out.data());
    for (int32_t x = 0; x < n; ++x) {
      uint8_t expect[3];
      BilinearSample(img, x * 12.99 / n + 0.013 * x, sy, expect);
      for (int c = 0; c < 3; ++c) ASSERT_EQ(out[static_cast<size_t>(x) * 3 + c], expect[c]) << x << " " << sy;
    }
  }
}

TEST(Resample, LinearAndCubicFollowTheSampleRuleOnWidePictures) {
  // Every target pixel against BilinearSample at the positions of the header's rule, on pictures
  // wide enough for the rows to be made in several strips of columns, shrunk and enlarged.
  Bitmap img(700, 23);
  uint32_t seed = 3;
  for (int32_t y = 0; y < img.Height(); ++y)
    for (size_t i = 0; i < img.Stride(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      img.ScanLine(y)[i] = static_cast<uint8_t>(seed >> 24);
    }
  RecordingSink sink;
  for (auto [nw, nh] : {std::pair{1123, 37}, std::pair{311, 9}}) {
    const PicturePair linear = ResampleDocument(img, nullptr, nw, nh, smLinear, sink);
    const PicturePair cubic = ResampleDocument(img, nullptr, nw, nh, smCubic, sink);
    const double stepX = (700 - 0.0001) / nw, stepY = (23 - 0.0001) / nh;
    for (int32_t y = 0; y < nh; ++y)
      for (int32_t x = 0; x < nw; ++x) {
        uint8_t want[3];
        BilinearSample(img, static_cast<double>(x) * 700 / nw, static_cast<double>(y) * 23 / nh, want);
        for (int c = 0; c < 3; ++c) ASSERT_EQ(linear.image.Pixel(x, y)[c], want[c]) << "linear " << x << "," << y;
        const double xa = x * stepX, ya = y * stepY;
        uint8_t q[4][3];
        BilinearSample(img, xa, ya, q[0]);
        BilinearSample(img, xa, ya + stepY * 0.5, q[1]);
        BilinearSample(img, xa + stepX * 0.5, ya, q[2]);
        BilinearSample(img, xa + stepX * 0.5, ya + stepY * 0.5, q[3]);
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(cubic.image.Pixel(x, y)[c], (q[0][c] + q[1][c] + q[2][c] + q[3][c]) / 4) << "cubic " << x << "," << y;
      }
  }
}

TEST(Resample, BoxRadiusAndStrengthTables) {
  struct Radius {
    int32_t src, dst, r;
  } radii[] = {{100, 50, 1},  {100, 100, 0}, {100, 150, 0}, {100, 99, 0}, {100, 34, 1},
               {100, 25, 2},  {100, 13, 2},  {100, 12, 3},  {100, 9, 3},  {120, 10, 4},
               {170, 10, 4},  {180, 10, 5},  {32000, 1, 251}};
  for (const Radius& c : radii) EXPECT_EQ(BoxRadius(c.src, c.dst), c.r) << c.src << " -> " << c.dst;

  struct Strength {
    int32_t sw, sh, nw, nh, k;
  } ks[] = {{100, 100, 100, 100, 4},  {100, 100, 50, 50, 5},     {100, 100, 25, 25, 7},
            {100, 100, 10, 10, 11},   {100, 100, 150, 150, 17},  {100, 100, 200, 200, 22},
            {100, 100, 400, 400, 42}, {100, 100, 1000, 1000, 100}, {100, 100, 50, 100, 4},
            {100, 100, 101, 101, 12}};
  for (const Strength& c : ks) EXPECT_EQ(LarStrength(c.sw, c.sh, c.nw, c.nh), c.k) << c.nw << " × " << c.nh;
}

TEST(Resample, BoxPrefilterWindowsAreCutAtTheEdges) {
  // 100 × 100 -> 50 × 100: three columns wide, one row high.
  Bitmap img = Grey(10, 10, 0);
  img.Pixel(5, 5)[0] = 90;
  img.Pixel(0, 0)[0] = 90;
  RecordingSink sink;
  const Bitmap f = BoxPrefilter(img, BoxRadius(100, 50), BoxRadius(100, 100), sink);
  EXPECT_EQ(f.Pixel(4, 5)[0], 30);
  EXPECT_EQ(f.Pixel(5, 5)[0], 30);
  EXPECT_EQ(f.Pixel(6, 5)[0], 30);
  EXPECT_EQ(f.Pixel(5, 4)[0], 0);
  EXPECT_EQ(f.Pixel(0, 0)[0], 45);  // the window at the edge holds two pixels
  EXPECT_EQ(f.Pixel(1, 0)[0], 30);
  EXPECT_EQ(sink.Count(), 10);
  // 3 × 3 windows, truncated mean: 100 / 9 = 11.
  Bitmap dot = Grey(5, 5, 0);
  dot.Pixel(2, 2)[2] = 100;
  const Bitmap g = BoxPrefilter(dot, 1, 1, sink);
  EXPECT_EQ(g.Pixel(1, 1)[2], 11);
  EXPECT_EQ(g.Pixel(0, 0)[2], 0);
}

TEST(Resample, LarSharpenArithmetic) {
  RecordingSink sink;
  // k = 4: an isolated 100 becomes 116 (s = 500); its neighbours get −4, clamped to 0.
  Bitmap dot = Grey(5, 5, 0);
  dot.Pixel(2, 2)[0] = 100;
  const Bitmap a = LarSharpen(dot, 4, sink);
  EXPECT_EQ(a.Pixel(2, 2)[0], 116);
  EXPECT_EQ(a.Pixel(1, 2)[0], 0);
  EXPECT_EQ(a.Pixel(2, 3)[0], 0);
  // Truncation toward zero: 100 with neighbours 118, 119, 119, 119 and k = 10:
  // (s − p) × k = (400 − 475) × 10 = −750 adds −7, not −8.
  Bitmap t = Grey(3, 3, 0);
  t.Pixel(1, 1)[1] = 100;
  t.Pixel(0, 1)[1] = 118;
  t.Pixel(2, 1)[1] = 119;
  t.Pixel(1, 0)[1] = 119;
  t.Pixel(1, 2)[1] = 119;
  EXPECT_EQ(LarSharpen(t, 10, sink).Pixel(1, 1)[1], 93);
  // A corner uses 3p minus two neighbours: 60 with 0, 0 and k = 100 -> 60 + 120 = 180.
  Bitmap c = Grey(2, 2, 0);
  c.Pixel(0, 0)[2] = 60;
  EXPECT_EQ(LarSharpen(c, 100, sink).Pixel(0, 0)[2], 180);
  // One pixel wide: the missing neighbours are left out (a column of 3: the middle has two).
  Bitmap col = Grey(1, 3, 0);
  col.Pixel(0, 1)[0] = 50;
  const Bitmap s = LarSharpen(col, 100, sink);
  EXPECT_EQ(s.Pixel(0, 1)[0], 150);  // 50 + (2 × 50) × 100 / 100
  EXPECT_EQ(LarSharpen(Grey(1, 1, 77), 100, sink).Pixel(0, 0)[0], 77);

  // Every pixel of noisy planes against the rule, for strengths up to 100: products of both
  // signs, quotients on and off multiples of 100, and clamping at both ends.
  uint32_t seed = 9;
  for (auto [w, h] : {std::pair{61, 7}, std::pair{19, 3}, std::pair{2, 5}}) {
    Bitmap noise(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (size_t i = 0; i < noise.Stride(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise.ScanLine(y)[i] = static_cast<uint8_t>((seed >> 24) < 40 ? 0 : (seed >> 24) > 215 ? 255 : seed >> 24);
      }
    for (int32_t k : {1, 4, 17, 50, 99, 100}) {
      const Bitmap got = LarSharpen(noise, k, sink);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c) {
            int32_t n = 0, sum = 0;
            for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
              if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) {
                ++n;
                sum += noise.Pixel(x + dx, y + dy)[c];
              }
            const int32_t p = noise.Pixel(x, y)[c];
            const int32_t v = p + (((n + 1) * p - sum - p) * k) / 100;
            ASSERT_EQ(got.Pixel(x, y)[c], std::clamp(v, 0, 255)) << x << "," << y << " k " << k;
          }
    }
  }
}

TEST(Resample, MasksAndProgressByMethod) {
  // Every method: without a mask the new mask is all 255; a hard mask edge stays hard with
  // nearest and becomes a ramp with the other three; progress passes as the table of methods.
  const Bitmap img = Coords(100, 100);
  Bitmap mask = Grey(100, 100, 255);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 52; ++x) mask.Pixel(x, y)[0] = mask.Pixel(x, y)[1] = mask.Pixel(x, y)[2] = 0;
  struct Case {
    TScaleMethod method;
    int passes;  // of 100 rows each, with or without a mask (100 × 100 -> 70 × 100)
    bool ramp;
  } cases[] = {{smNearest, 1, false}, {smLinear, 1, true}, {smCubic, 2, true}, {smLar, 8, true}};
  for (const Case& c : cases) {
    // Every pass reports each of its rows once, in order, from the calling thread, whatever the
    // number of threads; a pump follows each report at one thread, each run of them at more.
    std::vector<std::pair<int32_t, int32_t>> passes;
    for (int k = 0; k < c.passes; ++k)
      for (int32_t y = 0; y < 100; ++y) passes.emplace_back(100, y);
    RecordingSink none;
    const PicturePair plain = ResampleDocument(img, nullptr, 70, 100, c.method, none);
    ASSERT_EQ(plain.mask.Width(), 70);
    ASSERT_EQ(plain.mask.Height(), 100);
    EXPECT_EQ(plain.mask, Grey(70, 100, 255)) << c.method;
    EXPECT_EQ(none.reports, passes) << c.method;

    RecordingSink sink;
    const PicturePair out = ResampleDocument(img, &mask, 70, 100, c.method, sink);
    EXPECT_EQ(sink.reports, passes) << c.method;
    EXPECT_GE(sink.pumps, c.passes);
    EXPECT_LE(sink.pumps, 100 * c.passes);
    {
      const ParallelRowsThreads one(1);
      RecordingSink single;
      EXPECT_EQ(ResampleDocument(img, &mask, 70, 100, c.method, single).image, out.image) << c.method;
      EXPECT_EQ(single.reports, passes) << c.method;
      EXPECT_EQ(single.pumps, 100 * c.passes) << c.method;
    }
    bool grey = false;
    for (int x = 0; x < 70; ++x) {
      const uint8_t v = out.mask.Pixel(x, 40)[0];
      grey = grey || (v != 0 && v != 255);
    }
    EXPECT_EQ(grey, c.ramp) << int(c.method);
    EXPECT_EQ(out.mask.Pixel(0, 40)[2], 0);
    EXPECT_EQ(out.mask.Pixel(69, 40)[1], 255);
  }
}

TEST(Resample, TinyTargetsAndOddSizesStayInside) {
  // Targets of one pixel wide or high and extreme shrinks run every method without reading
  // outside (the sanitizer build checks); sizes below 1 count as 1.
  const Bitmap img = Coords(37, 23);
  for (TScaleMethod m : {smNearest, smLinear, smCubic, smLar}) {
    for (auto [w, h] : {std::pair{1, 1}, {1, 40}, {60, 1}, {3, 2}, {74, 46}, {0, -3}}) {
      RecordingSink sink;
      const PicturePair out = ResampleDocument(img, &img, w, h, m, sink);
      EXPECT_EQ(out.image.Width(), std::max(w, 1));
      EXPECT_EQ(out.image.Height(), std::max(h, 1));
      EXPECT_EQ(out.mask.Width(), out.image.Width());
    }
  }
  RecordingSink sink;
  EXPECT_TRUE(ResampleDocument(Bitmap(), nullptr, 5, 5, smCubic, sink).image.Empty());
}

}  // namespace
}  // namespace kavrin
