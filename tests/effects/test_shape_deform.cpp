// Shape deformation: the shape map (turns, flips, the 2 × 2 mean), the compression of each row or
// column into its dark pixels, the background, the blend; and the indexed lookup against a direct
// scan for the k-th dark pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "base/numeric.h"
#include "base/pixel.h"
#include "base/random.h"
#include "effects/shape_deform.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;
using test::RecordingSink;

Bitmap Solid(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap p;
  p.SetSize(w, h, b, g, r);
  return p;
}
Bitmap Grey(int32_t w, int32_t h, uint8_t v) { return Solid(w, h, v, v, v); }
bool Is(const uint8_t* p, uint8_t b, uint8_t g, uint8_t r) { return p[0] == b && p[1] == g && p[2] == r; }

// Background (1, 2, 3) in R, G, B.
ShapeSettings Settings(bool rows = true) {
  ShapeSettings s;
  s.rows = rows;
  s.fill.color[0] = 1;
  s.fill.color[1] = 2;
  s.fill.color[2] = 3;
  return s;
}

Bitmap Deform(const Bitmap& image, const Bitmap& shape, const ShapeSettings& s, const Bitmap& mask = Bitmap(),
              const Bitmap& pattern = Bitmap()) {
  NullProgressSink sink;
  return ShapeDeform(image, mask, shape, pattern, s, sink);
}

// A shape of the image's size, dark where `dark(x, y)`.
template <typename F>
Bitmap ShapeOf(int32_t w, int32_t h, F dark) {
  Bitmap b = Grey(w, h, 255);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (dark(x, y)) std::fill(b.Pixel(x, y), b.Pixel(x, y) + 3, uint8_t{0});
  return b;
}

// The deformation of one row exactly as written: scan for the k-th dark pixel every time.
void DirectRow(const uint8_t* img, const uint8_t* map, int32_t W, uint8_t* comp) {
  int32_t n = 0;
  for (int32_t x = 0; x < W; ++x) n += ShapeDark(map + x * 3);
  const double start = W * 0.5 - n * 0.5;
  for (int32_t x = 0; x < W; ++x) {
    const double pos = start + static_cast<double>(x) * n / (W - 1);
    const double f = pos - std::trunc(pos);
    uint8_t a[3];
    for (int c = 0; c < 3; ++c)
      a[c] = x < W - 1 ? static_cast<uint8_t>(ToInt(img[(x + 1) * 3 + c] * (1 - f) + img[x * 3 + c] * f + 0.5))
                       : img[x * 3 + c];
    const int32_t k = ToInt(pos - start - 0.0000001);
    int32_t seen = 0;
    for (int32_t j = 0; j < W; ++j) {
      if (!ShapeDark(map + j * 3)) continue;
      if (seen++ == k) {
        std::copy(a, a + 3, comp + j * 3);
        break;
      }
    }
  }
}

TEST(ShapeDeform, WhiteShapeGivesOnlyTheBackground) {
  EXPECT_EQ(Deform(Coords(9, 7), Grey(4, 4, 255), Settings()), Solid(9, 7, 3, 2, 1));
  EXPECT_EQ(Deform(Coords(9, 7), Grey(4, 4, 200), Settings(false)), Solid(9, 7, 3, 2, 1));
  // The pattern background, inverted with turn.
  ShapeSettings s = Settings();
  s.fill.pattern = true;
  s.fill.turn = true;
  const Bitmap out = Deform(Coords(9, 7), Grey(4, 4, 255), s, Bitmap(), Coords(9, 7));
  EXPECT_TRUE(Is(out.Pixel(4, 5), 251, 250, 248));
}

TEST(ShapeDeform, BlackShapeKeepsTheRowLengthButShiftsHalfAPixel) {
  Bitmap image(11, 2);
  for (int32_t x = 0; x < 11; ++x)
    for (int32_t y = 0; y < 2; ++y) std::fill(image.Pixel(x, y), image.Pixel(x, y) + 3, static_cast<uint8_t>(x * 20));
  const Bitmap out = Deform(image, Grey(3, 3, 0), Settings());
  for (int32_t j = 0; j < 10; ++j) {
    const double f = static_cast<double>(j) / 10;
    const int32_t expect = static_cast<int32_t>((j + 1) * 20 * (1 - f) + j * 20 * f + 0.5);
    EXPECT_EQ(out.Pixel(j, 1)[0], expect) << j;
  }
  EXPECT_EQ(out.Pixel(0, 0)[0], 20);   // pixel 0 takes pixel 1
  EXPECT_EQ(out.Pixel(10, 0)[0], 200); // the last keeps its colour
}

TEST(ShapeDeform, RowCompressedIntoOneRunOrSplitOverTwo) {
  // Rows of the shape map (the map itself, past the 2 × 2 mean).
  const Bitmap image = Coords(40, 3);
  auto deform = [&image](const Bitmap& map) {
    Bitmap comp = Solid(40, 3, 3, 2, 1);
    NullProgressSink sink;
    DeformIntoShape(image, map, true, comp, sink);
    return comp;
  };
  // Dark columns 10..19: the whole row in those ten pixels, background elsewhere.
  const Bitmap one = deform(ShapeOf(40, 3, [](int x, int) { return x >= 10 && x < 20; }));
  EXPECT_TRUE(Is(one.Pixel(9, 1), 3, 2, 1));
  EXPECT_TRUE(Is(one.Pixel(20, 1), 3, 2, 1));
  // Columns 0..3 all land on the first dark pixel; the last of them (A = trunc(4 × 0.23 + 3 × 0.77
  // + 0.5)) wins.
  EXPECT_EQ(one.Pixel(10, 1)[0], 3);
  EXPECT_EQ(one.Pixel(19, 1)[0], 39);  // the last column on the last
  for (int32_t j = 11; j < 19; ++j) EXPECT_GT(one.Pixel(j, 1)[0], one.Pixel(j - 1, 1)[0]);
  // Two runs, 0..4 and 35..39: the first half of the row to the left, the second to the right.
  const Bitmap two = deform(ShapeOf(40, 3, [](int x, int) { return x < 5 || x >= 35; }));
  for (int32_t j = 0; j < 5; ++j) EXPECT_LT(two.Pixel(j, 2)[0], 20) << j;
  for (int32_t j = 35; j < 40; ++j) EXPECT_GE(two.Pixel(j, 2)[0], 20) << j;
  for (int32_t j = 5; j < 35; ++j) EXPECT_TRUE(Is(two.Pixel(j, 2), 3, 2, 1)) << j;
  // Through the whole road the 2 × 2 mean widens the run by the column before it (9..19).
  const Bitmap road = Deform(image, ShapeOf(40, 3, [](int x, int) { return x >= 10 && x < 20; }), Settings());
  EXPECT_TRUE(Is(road.Pixel(8, 1), 3, 2, 1));
  EXPECT_FALSE(Is(road.Pixel(9, 1), 3, 2, 1));
  EXPECT_TRUE(Is(road.Pixel(20, 1), 3, 2, 1));
}

TEST(ShapeDeform, ColumnsCompressTopToBottom) {
  const Bitmap image = Coords(3, 40);
  Bitmap out = Solid(3, 40, 3, 2, 1);
  NullProgressSink sink;
  DeformIntoShape(image, ShapeOf(3, 40, [](int, int y) { return y >= 10 && y < 20; }), false, out, sink);
  EXPECT_TRUE(Is(out.Pixel(1, 9), 3, 2, 1));
  EXPECT_EQ(out.Pixel(1, 10)[1], 3);
  EXPECT_EQ(out.Pixel(1, 19)[1], 39);
  EXPECT_EQ(out.Pixel(2, 19)[0], 2);  // the column keeps its own pixels
  // Rows and columns agree on the transposed picture.
  std::mt19937 rng(7);
  Bitmap img(13, 9), shape(13, 9);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 13; ++x) {
      for (int c = 0; c < 3; ++c) img.Pixel(x, y)[c] = static_cast<uint8_t>(rng());
      std::fill(shape.Pixel(x, y), shape.Pixel(x, y) + 3, static_cast<uint8_t>(rng() % 2 ? 0 : 255));
    }
  auto transpose = [](const Bitmap& b) {
    Bitmap t(b.Height(), b.Width());
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) std::copy(b.Pixel(x, y), b.Pixel(x, y) + 3, t.Pixel(y, x));
    return t;
  };
  EXPECT_EQ(transpose(Deform(img, shape, Settings(false))), Deform(transpose(img), transpose(shape), Settings()));
}

TEST(ShapeDeform, IndexedLookupEqualsTheDirectScan) {
  std::mt19937 rng(2026);
  for (int trial = 0; trial < 30; ++trial) {
    const int32_t W = 2 + static_cast<int32_t>(rng() % 90), H = 1 + static_cast<int32_t>(rng() % 6);
    const int density = static_cast<int>(rng() % 100);
    Bitmap img(W, H), map(W, H);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        for (int c = 0; c < 3; ++c) img.Pixel(x, y)[c] = static_cast<uint8_t>(rng());
        std::fill(map.Pixel(x, y), map.Pixel(x, y) + 3, static_cast<uint8_t>(static_cast<int>(rng() % 100) < density ? 0 : 255));
      }
    Bitmap fast = Grey(W, H, 77), direct = fast;
    NullProgressSink sink;
    DeformIntoShape(img, map, true, fast, sink);
    for (int32_t y = 0; y < H; ++y) DirectRow(img.ScanLine(y), map.ScanLine(y), W, direct.ScanLine(y));
    ASSERT_EQ(fast, direct) << "trial " << trial << " " << W << "x" << H;
  }
}

TEST(ShapeDeform, ShapeMapTurnsAndFlips) {
  // Shape of the working size whose pixels encode their coordinates; the map pixel is the mean of
  // the 2 × 2 block starting at the named source pixel.
  const int32_t n = 6;
  const Bitmap shape = Coords(n, n);
  auto mean_at = [&](int32_t sx, int32_t sy) {
    const int32_t x1 = sx < n - 1 ? sx + 1 : sx, y1 = sy < n - 1 ? sy + 1 : sy;
    const bool both = sx < n - 1 && sy < n - 1;
    const int32_t b = (shape.Pixel(sx, sy)[0] + shape.Pixel(sx, y1)[0] + shape.Pixel(x1, sy)[0] +
                       (both ? shape.Pixel(x1, y1)[0] : shape.Pixel(sx, sy)[0])) / 4;
    return b;
  };
  NullProgressSink sink;
  for (int spin : {0, 1, 2, 3}) {
    for (bool flip : {false, true}) {
      // "180度" or "270度" and a mirror take ε off twice, so the formula may land a column on its left
      // neighbour: that pair is left as the formula gives it.
      if (spin >= 2 && flip) continue;
      ShapeSettings s;
      s.spin = spin;
      s.flipH = flip;
      const Bitmap map = BuildShapeMap(shape, n, n, s, sink);
      for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
          int32_t sx = x, sy = y;
          if (spin == 1) { sx = y; sy = n - 1 - x; }
          if (spin == 2) { sx = n - 1 - x; sy = n - 1 - y; }
          if (spin == 3) { sx = n - 1 - y; sy = x; }
          if (flip) sx = n - 1 - sx;
          EXPECT_EQ(map.Pixel(x, y)[0], mean_at(sx, sy)) << spin << flip << " " << x << "," << y;
        }
    }
  }
  // Stretched over a larger picture without keeping proportions.
  const Bitmap wide = BuildShapeMap(Coords(2, 2), 8, 2, ShapeSettings{}, sink);
  EXPECT_EQ(wide.Pixel(3, 0)[0], 0);   // (0 + 0 + 1 + 1) / 4 from source column 0
  EXPECT_EQ(wide.Pixel(4, 0)[0], 1);   // source column 1: its own pixel alone
}

TEST(ShapeDeform, BlendMaskAndTransparency) {
  const Bitmap image = Grey(3, 1, 200);
  Bitmap mask = Grey(3, 1, 255);
  mask.Pixel(1, 0)[0] = 0;
  mask.Pixel(2, 0)[0] = 128;
  ShapeSettings s = Settings();
  s.fill.use_mask = true;
  const Bitmap out = Deform(image, Grey(2, 2, 255), s, mask);
  EXPECT_TRUE(Is(out.Pixel(0, 0), 200, 200, 200));  // level 255 keeps its colour
  EXPECT_TRUE(Is(out.Pixel(1, 0), 3, 2, 1));        // level 0 takes the composition
  EXPECT_EQ(out.Pixel(2, 0)[0], (50 * 200 + 50 * 3) / 100);
  for (int32_t mode = 0; mode < BlendModeCount; ++mode) {
    ShapeSettings t = Settings();
    t.fill.mode = mode;
    t.fill.trans = 100;
    EXPECT_EQ(Deform(Coords(7, 5), Grey(3, 3, 0), t), Coords(7, 5)) << mode;
  }
}

TEST(ShapeDeform, OnePixelWideOrHighMapsTheSinglePixel) {
  const Bitmap image = Solid(1, 4, 9, 8, 7);
  EXPECT_EQ(Deform(image, Grey(1, 1, 0), Settings()), image);
  const Bitmap tall = Solid(5, 1, 9, 8, 7);
  EXPECT_EQ(Deform(tall, Grey(1, 1, 0), Settings(false)), tall);
  EXPECT_TRUE(Deform(Bitmap(), Grey(1, 1, 0), Settings()).Empty());
  // An empty shape has no dark pixel: the background alone.
  EXPECT_EQ(Deform(Coords(3, 3), Bitmap(), Settings()), Solid(3, 3, 3, 2, 1));
}

TEST(ShapeDeform, StreamedRoadEqualsTheFourSteps) {
  std::mt19937 rng(36);
  for (int trial = 0; trial < 40; ++trial) {
    const int32_t W = 1 + static_cast<int32_t>(rng() % 150), H = 1 + static_cast<int32_t>(rng() % 40);
    const int32_t ws = 1 + static_cast<int32_t>(rng() % 30), hs = 1 + static_cast<int32_t>(rng() % 30);
    Bitmap img(W, H), mask(W, H), shape(ws, hs);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        for (int c = 0; c < 3; ++c) {
          img.Pixel(x, y)[c] = static_cast<uint8_t>(rng());
          mask.Pixel(x, y)[c] = static_cast<uint8_t>(rng());
        }
    for (int32_t y = 0; y < hs; ++y)
      for (int32_t x = 0; x < ws; ++x) std::fill(shape.Pixel(x, y), shape.Pixel(x, y) + 3, static_cast<uint8_t>(rng() % 2 ? 30 : 220));
    ShapeSettings s = Settings(trial % 2 == 0);
    s.spin = static_cast<int32_t>(rng() % 5);
    s.flipH = rng() % 2;
    s.flipV = rng() % 2;
    s.fill.mode = static_cast<int32_t>(rng() % BlendModeCount);
    s.fill.trans = static_cast<int32_t>(rng() % 3) * 30;
    s.fill.pattern = rng() % 2;
    s.fill.turn = rng() % 2;
    s.fill.use_mask = rng() % 2;
    NullProgressSink sink;
    RandomSetState(trial);
    const Bitmap streamed = ShapeDeform(img, mask, shape, Coords(7, 5), s, sink);
    const uint64_t streamedState = RandomGetState();
    RandomSetState(trial);
    ASSERT_EQ(streamed, ShapeDeformSteps(img, mask, shape, Coords(7, 5), s, sink))
        << "trial " << trial << " " << W << "x" << H << " mode " << s.fill.mode;
    ASSERT_EQ(streamedState, RandomGetState()) << "trial " << trial;
  }
}

// "点ノイズ" draws once per pixel in the blend, which runs over every row in turn, also when the
// deformation goes by columns: a 100-column picture (more than one strip of columns) blends in
// the same order as the four steps.
TEST(ShapeDeform, DotNoiseByColumnsDrawsAlongTheRows) {
  Bitmap image(100, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<uint8_t>(2 * x);
      p[1] = static_cast<uint8_t>(60 * y);
      p[2] = static_cast<uint8_t>(x + 40 * y);
    }
  const Bitmap mask = Grey(100, 4, 128);  // T = 50
  ShapeSettings s = Settings(false);
  s.fill.mode = bmDotNoise;
  s.fill.use_mask = true;
  // One black pixel stretched over the picture: every column is 4 dark pixels, so column x takes
  // row y ← A(y): pos = y × 4 / 3, the weight 1 − f on the pixel below: rows 1, 2/3 of 2 and 1/3
  // of 1, 1/3 of 3 and 2/3 of 2, then row 3 itself.
  auto composed = [&](int32_t x, int32_t y, int c) {
    const auto P = [&](int32_t r) { return static_cast<double>(image.Pixel(x, r)[c]); };
    const double f = y * 4.0 / 3 - std::trunc(y * 4.0 / 3);
    return static_cast<uint8_t>(y == 3 ? P(3) : std::trunc(P(y + 1) * (1 - f) + P(y) * f + 0.5));
  };
  RowRandom draws{12345};
  Bitmap want(100, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      const bool keep = 50 > draws.Next() % 100;
      for (int c = 0; c < 3; ++c) want.Pixel(x, y)[c] = keep ? image.Pixel(x, y)[c] : composed(x, y, c);
    }
  NullProgressSink sink;
  RandomSetState(12345);
  const Bitmap streamed = ShapeDeform(image, mask, Grey(1, 1, 0), Bitmap(), s, sink);
  EXPECT_EQ(RandomGetState(), RandomStateAfter(12345, 400));
  RandomSetState(12345);
  const Bitmap steps = ShapeDeformSteps(image, mask, Grey(1, 1, 0), Bitmap(), s, sink);
  EXPECT_EQ(RandomGetState(), RandomStateAfter(12345, 400));
  int32_t firstDiff = -1;
  for (int32_t i = 0; i < 400 && firstDiff < 0; ++i)
    if (!std::equal(streamed.Pixel(i % 100, i / 100), streamed.Pixel(i % 100, i / 100) + 3, want.Pixel(i % 100, i / 100)))
      firstDiff = i;
  EXPECT_EQ(firstDiff, -1) << "first difference at (" << firstDiff % 100 << ", " << firstDiff / 100 << ")";
  EXPECT_EQ(steps, want);
}

TEST(ShapeDeform, ProgressPerRowOrColumn) {
  RecordingSink rows, cols, steps;
  ShapeDeform(Coords(5, 3), Bitmap(), Grey(2, 2, 0), Bitmap(), Settings(), rows);
  ShapeDeform(Coords(5, 3), Bitmap(), Grey(2, 2, 0), Bitmap(), Settings(false), cols);
  ShapeDeformSteps(Coords(5, 3), Bitmap(), Grey(2, 2, 0), Bitmap(), Settings(false), steps);
  EXPECT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows.reports.back(), std::make_pair(3, 2));
  EXPECT_EQ(cols.Count(), 5);
  EXPECT_EQ(cols.reports.back(), std::make_pair(5, 4));
  EXPECT_EQ(steps.Count(), 3 * 3 + 5);
  EXPECT_EQ(steps.reports[6], std::make_pair(5, 0));
}

}  // namespace
}  // namespace kavrin
