// Shape, lasso and colour selection through the canvas gestures with the real engines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "mask_fixture.h"
#include "tools/flood_fill.h"

namespace kavrin {
namespace {

TEST(MaskCombine, Rule) {
  struct Case {
    int32_t n, mixup, v, want;
  };
  const Case cases[] = {
      {255, mcDecrease, 255, 0},  {10, mcDecrease, 5, 0},      {255, mcIncrease, 0, 255}, {10, mcIncrease, 250, 255},
      {128, mcDifference, 0, 128}, {255, mcDifference, 40, 215}, {100, mcDifference, 255, 0}, {50, 7, 99, 99},
  };
  // Each case indexes the table returned for strength n and mode mixup at the current level v.
  // Clamping shows up at both ends: 5 − 10 gives 0 and 250 + 10 gives 255. The unknown mode 7
  // leaves 99 as it is.
  for (const Case& c : cases) EXPECT_EQ(CombineLevel(c.n, c.mixup)[static_cast<size_t>(c.v)], c.want) << c.n << " " << c.mixup << " " << c.v;
  // The colour tools' variant works on A = 100 × level.
  EXPECT_EQ(CombineColorLevel(25500, mcDifference)[40], 215);
  // With Decrease, 12700 stands for level 127, so 255 − 127 = 128.
  EXPECT_EQ(CombineColorLevel(12700, mcDecrease)[255], 128);
}

using MaskShapes = MaskDoc;

// Tool 1211 is clicked once per case on a mask filled with a single grey. Only the clicked pixel
// may change, and it must reach the level that CombineLevel gives for that count, mode and
// previous level.
TEST_F(MaskShapes, RectangleClickAndModes) {
  struct Case {
    int16_t count, mixup;
    uint8_t before, after;
  };
  const Case cases[] = {{255, mcDecrease, 255, 0}, {255, mcIncrease, 0, 255}, {128, mcDifference, 0, 128}, {255, mcDifference, 40, 215}};
  for (const Case& c : cases) {
    m_.DocMask.Fill(c.before, c.before, c.before);
    const Bitmap before = m_.DocMask;
    m_.ToolMaskSquare.Count = c.count;
    m_.ToolMaskSquare.Mixup = c.mixup;
    Click(1211, 10, 20);
    EXPECT_EQ(Level(m_.DocMask, 10, 20), c.after);
    EXPECT_EQ(m_.DocMask.Pixel(10, 20)[2], c.after);  // grey stays grey
    EXPECT_EQ(Changed(before, m_.DocMask), 1);
  }
  // Each of the four clicks stores its own undo step.
  EXPECT_EQ(host_.undoSteps, 4);
}

// The release point, not the last move, sets the far corner here. It is clipped to the 100 × 80
// mask: 90..99 × 70..79 inclusive is 10 × 10 = 100 pixels.
TEST_F(MaskShapes, DraggedRectangleIsInclusiveAndClipped) {
  Gesture(1211, {{'P', 90, 70}, {'M', 95, 75}, {'R', 150, 120}});  // past the right and bottom edges
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{90, 70, 99, 79}));
  EXPECT_EQ(Changed(Blank(m_.DocMask), m_.DocMask), 100);
}

// Tool 1212 centres a fixed 200 × 200 frame on the press and excludes its right and bottom edges.
// At (200, 150) that gives 100..299 × 50..249.
TEST_F(MaskShapes, FixedRectangleIsExclusiveAndClipped) {
  Open(400, 300);
  Bitmap blank = m_.DocMask;
  Gesture(1212, {{'P', 200, 150}, {'R', 200, 150}});
  EXPECT_EQ(Changed(blank, m_.DocMask), 200 * 200);
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{100, 50, 299, 249}));
  m_.DocMask = blank;
  Gesture(1212, {{'P', 10, 290}, {'R', 10, 290}});  // frame −90..110 × 190..390
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{0, 190, 109, 299}));
  // Clipping leaves 0..109 × 190..299, which is 110 × 110 pixels.
  EXPECT_EQ(Changed(blank, m_.DocMask), 110 * 110);
}

// At zoom 200 the 101 × 101 frame still covers 101 image pixels each way, 100..200 inclusive.
TEST_F(MaskShapes, FixedRectangleAtZoom200) {
  Open(400, 300);
  m_.Zoom = 200;
  m_.ToolMaskSquare.Width = 101;
  m_.ToolMaskSquare.Height = 101;
  Gesture(1212, {{'P', 300, 300}, {'R', 300, 300}});  // frame 200..402 screen = 100..201 image, right excluded
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{100, 100, 200, 200}));
}

TEST_F(MaskShapes, Ellipses) {
  Bitmap blank = m_.DocMask;
  // A plain click gives a 2 × 2 box, so four pixels change.
  Click(1221, 30, 40);  // box press .. press + (1, 1)
  EXPECT_EQ(Changed(blank, m_.DocMask), 4);
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{30, 40, 31, 41}));

  m_.DocMask = blank;
  // The box runs from the press to the last move, 10..30 × 10..20. The release at (60, 70) is
  // ignored.
  Gesture(1221, {{'P', 10, 10}, {'M', 30, 20}, {'R', 60, 70}});  // the last move's box
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{10, 10, 30, 20}));
  // (20, 15) is the centre of that box.
  EXPECT_EQ(Level(m_.DocMask, 20, 15), 0);
  EXPECT_EQ(Level(m_.DocMask, 10, 10), 255);  // corners stay out

  m_.DocMask = blank;
  m_.ToolMaskCircle.Width = 20;
  m_.ToolMaskCircle.Height = 10;
  // Tool 1222 centres a fixed-size ellipse on the click.
  Click(1222, 50, 40);  // box 40..60 × 35..45: Width + 1 by Height + 1
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{40, 35, 60, 45}));

  m_.DocMask = blank;
  m_.ToolMaskCircle.Width = 60;
  m_.ToolMaskCircle.Height = 60;
  // The box would be 65..125 × 45..105. Clipping to the 100 × 80 mask leaves 65..99 × 45..79.
  Click(1222, 95, 75);  // mostly outside: only the visible part
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{65, 45, 99, 79}));
  EXPECT_EQ(host_.undoSteps, 4);
}

TEST_F(MaskShapes, EllipseRowsAreSymmetric) {
  Open(60, 40);
  Gesture(1221, {{'P', 5, 5}, {'M', 45, 25}, {'R', 45, 25}});
  const auto b = Box(m_.DocMask);
  EXPECT_EQ(b, (std::array<int32_t, 4>{5, 5, 45, 25}));
  // Every row of the box must hold selected pixels, including column 25, the midpoint of 5..45.
  for (int32_t y = 5; y <= 25; ++y) {
    int32_t n = 0;
    for (int32_t x = 0; x < 60; ++x) n += Level(m_.DocMask, x, y) == 0;
    EXPECT_GT(n, 0) << y;
    EXPECT_EQ(Level(m_.DocMask, 25, y), 0) << y;  // every row holds the centre column
  }
}

// The ellipse walk as the definition states it, marking a shape mask pixel by pixel.
Bitmap DirectEllipse(int32_t iw, int32_t ih, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The shape starts all 255. Only channel 0 is set to 0 where the walk marks a pixel.
  Bitmap shape(iw, ih);
  shape.Fill(255, 255, 255);
  // W and H are the inclusive box sizes, and cx, cy are their halves.
  const double W = right - left + 1, H = bottom - top + 1, cx = W * 0.5, cy = H * 0.5;
  // P and Q weight the x and y steps so the walk runs on the longer axis. R is 50 × the longer
  // side. For a 41 × 21 box, Q = 10000·41²/21² ≈ 38118 and R = 2050.
  double P = 10000, Q = 10000, R = 50 * W;
  if (W > H) Q = 10000 * W * W / (H * H);
  if (W < H) {
    P = 10000 * H * H / (W * W);
    R = 50 * H;
  }
  // In either branch x starts at W / 2. In the 41 × 21 example that is 2050 / √10000 = 20.5.
  double x = R / std::sqrt(P), y = 0;
  // d1 and d2 are the decision terms that choose between a vertical, horizontal or diagonal step.
  double d1 = -2 * std::sqrt(P) * R + P + 2 * Q, d2 = -4 * std::sqrt(P) * R + 2 * P + Q;
  auto mark = [&](int32_t col, int32_t row) {
    // Columns and rows outside the image are skipped, so boxes that hang past an edge still work.
    if (col >= 0 && row >= 0 && col < iw && row < ih) shape.Pixel(col, row)[0] = 0;
  };
  // Each pass marks a row just below the centre (cy + y − 0.5) and its mirror above (cy − y). The
  // spans run over columns −trunc(x) up to below x, offset by cx.
  while (x > 0) {
    for (int32_t i = -static_cast<int32_t>(x); i < x; ++i) mark(left + static_cast<int32_t>(i + cx), top + static_cast<int32_t>(cy + y - 0.5));
    for (int32_t i = -static_cast<int32_t>(x); i < x; ++i) mark(left + static_cast<int32_t>(i + cx), top + static_cast<int32_t>(cy - y));
    // A negative d1 steps y only. A positive d2 steps x only. Otherwise both step at once, and the
    // loop ends once x is no longer positive.
    if (d1 < 0) {
      y += 1;
      d1 += 4 * Q * y + 2 * Q;
      d2 += 4 * Q * y;
    } else if (d2 > 0) {
      x -= 1;
      d1 -= 4 * P * x;
      d2 -= 4 * P * x - 2 * P;
    } else {
      x -= 1;
      y += 1;
      d1 += (4 * Q * y - 4 * P * x) + 2 * Q;
      d2 += (4 * Q * y - 4 * P * x) + 2 * P;
    }
  }
  return shape;
}

TEST_F(MaskShapes, EllipseMatchesTheWalkPixelByPixel) {
  Open(90, 70);
  // The boxes include ones crossing the left, top, right and bottom edges, a single pixel and a 2
  // × 8 sliver.
  const std::array<int32_t, 4> boxes[] = {{10, 10, 50, 30}, {5, 3, 20, 60}, {30, 30, 60, 60}, {-20, 40, 40, 90},
                                          {70, -15, 120, 20}, {0, 0, 0, 0}, {40, 40, 41, 47}};
  for (const auto& b : boxes) {
    m_.DocMask.Fill(255, 255, 255);
    // The gesture's box runs from the press to the last move, so it must match the walk on every
    // pixel.
    Gesture(1221, {{'P', b[0], b[1]}, {'M', b[2], b[3]}, {'R', b[2], b[3]}});
    const Bitmap want = DirectEllipse(90, 70, b[0], b[1], b[2], b[3]);
    int32_t differ = 0;
    for (int32_t y = 0; y < 70; ++y)
      for (int32_t x = 0; x < 90; ++x) differ += Level(m_.DocMask, x, y) != Level(want, x, y);
    EXPECT_EQ(differ, 0) << b[0] << "," << b[1] << " " << b[2] << "," << b[3];
  }
}

using MaskLasso = MaskDoc;

TEST_F(MaskLasso, ClosedOutlineSelectsInsideAndOutline) {
  const Bitmap image = m_.DocImage;
  // The square outline 10..30 plus its inside gives 21 × 21 selected pixels. The image is left
  // untouched and a single undo step is stored.
  Gesture(1231, {{'P', 10, 10}, {'M', 30, 10}, {'M', 30, 30}, {'M', 10, 30}, {'R', 10, 30}});
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{10, 10, 30, 30}));
  EXPECT_EQ(Changed(Blank(m_.DocMask), m_.DocMask), 21 * 21);
  EXPECT_EQ(m_.DocImage, image);
  EXPECT_EQ(host_.undoSteps, 1);
}

TEST_F(MaskLasso, ClosesFromTheReleasePoint) {
  // The last move is (20, 30); the release at (10, 30) draws no segment from it, only the closing
  // one back to the first point: the bottom stays open and nothing but the outline is selected.
  Gesture(1231, {{'P', 10, 10}, {'M', 30, 10}, {'M', 30, 30}, {'M', 20, 30}, {'R', 10, 30}});
  EXPECT_EQ(Level(m_.DocMask, 10, 20), 0);   // closing segment
  EXPECT_EQ(Level(m_.DocMask, 25, 30), 0);   // drawn while dragging
  EXPECT_EQ(Level(m_.DocMask, 15, 30), 255); // never drawn
  EXPECT_EQ(Level(m_.DocMask, 20, 20), 255); // the inside leaks out through the gap
}

TEST_F(MaskLasso, FollowsTheBorderOutsideAndClickSelectsOnePixel) {
  // The moves to x = 150 pass the right edge of the 100-wide image. The outline keeps to column
  // 99, so the region stays closed and (75, 50) inside it is filled.
  Gesture(1231, {{'P', 50, 40}, {'M', 150, 40}, {'M', 150, 60}, {'M', 50, 60}, {'R', 50, 60}});
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{50, 40, 99, 60}));
  EXPECT_EQ(Level(m_.DocMask, 99, 50), 0);
  EXPECT_EQ(Level(m_.DocMask, 75, 50), 0);

  m_.DocMask.Fill(255, 255, 255);
  // A click with no moves selects only the pressed pixel.
  Click(1231, 7, 9);
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{7, 9, 7, 9}));
}

TEST_F(MaskLasso, LargeAreaIsFilledWhole) {
  Open(1200, 1000);
  // The whole picture, outline on its border.
  Gesture(1231, {{'P', 0, 0}, {'M', 1199, 0}, {'M', 1199, 999}, {'M', 0, 999}, {'R', 0, 999}});
  // All 1 200 000 pixels must be filled, not just the outline.
  EXPECT_EQ(Changed(Blank(m_.DocMask), m_.DocMask), 1200 * 1000);
}

// ---- Colour similarity ------------------------------------------------------------------------

class MaskColor : public MaskDoc {
 protected:
  // The pixel's channels are written in the order blue, green, red.
  void Paint(int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r) {
    uint8_t* p = m_.DocImage.Pixel(x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
};

TEST_F(MaskColor, RangeAndFade) {
  Open(8, 1);
  m_.DocImage.Fill(100, 100, 100);
  // Judging by the cases below, a pixel matches only when every channel is within Range. m is the
  // summed channel difference divided by 3.
  Paint(1, 0, 100, 100, 109);  // one channel 9 off: no match
  Paint(2, 0, 108, 108, 108);  // all 8 off: match, m = 8
  Paint(3, 0, 104, 104, 104);  // m = 4
  Paint(4, 0, 92, 100, 100);   // m = 8 / 3 = 2
  auto& s = m_.ToolMaskIdentical;
  s.Range = 8;
  s.Count = 255;
  s.Fade = 0;
  Click(1241, 0, 0);
  EXPECT_EQ(Level(m_.DocMask, 0, 0), 0);
  EXPECT_EQ(Level(m_.DocMask, 1, 0), 255);
  EXPECT_EQ(Level(m_.DocMask, 2, 0), 0);

  m_.DocMask.Fill(255, 255, 255);
  s.Fade = 100;  // (Range − m) × Count / Range: 255, 0, 127, 191 taken off
  Click(1241, 0, 0);
  EXPECT_EQ(Level(m_.DocMask, 0, 0), 0);
  // Pixel 2 has m = Range = 8, so nothing is taken off.
  EXPECT_EQ(Level(m_.DocMask, 2, 0), 255);
  EXPECT_EQ(Level(m_.DocMask, 3, 0), 255 - 127);
  EXPECT_EQ(Level(m_.DocMask, 4, 0), 255 - 191);

  m_.DocMask.Fill(40, 40, 40);
  s.Fade = 0;
  s.Mixup = mcDifference;
  Click(1241, 0, 0);
  // With Difference, the matched pixel goes from 40 to 215 and the unmatched pixel 1 keeps 40.
  EXPECT_EQ(Level(m_.DocMask, 0, 0), 215);
  EXPECT_EQ(Level(m_.DocMask, 1, 0), 40);
  EXPECT_EQ(WeightedLevel(0, 0, 200, 50), 20000);  // a Range of 0 never divides
  // Three clicks store three undo steps.
  EXPECT_EQ(host_.undoSteps, 3);
}

TEST_F(MaskColor, SameColorEverywhereNearColorOnlyConnected) {
  Open(6, 6);
  m_.DocImage.Fill(0, 0, 0);
  // Two white squares touching only at a corner.
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) {
      Paint(x, y, 255, 255, 255);
      Paint(x + 2, y + 2, 255, 255, 255);
    }
  Paint(5, 5, 255, 255, 255);
  // Tool 1241 selects every matching pixel in the image: 4 + 4 + 1 = 9.
  Click(1241, 0, 0);
  EXPECT_EQ(Changed(Blank(m_.DocMask), m_.DocMask), 9);
  m_.DocMask.Fill(255, 255, 255);
  // Tool 1251 grows only through side neighbours, so the square touching at a corner and the lone
  // pixel stay out.
  Click(1251, 0, 0);
  EXPECT_EQ(Box(m_.DocMask), (std::array<int32_t, 4>{0, 0, 1, 1}));
  EXPECT_EQ(Changed(Blank(m_.DocMask), m_.DocMask), 4);
}

TEST_F(MaskColor, WideRangeOnGreyCombinesEachPixelOnce) {
  Open(300, 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 300; ++x) {
      const uint8_t v = static_cast<uint8_t>((x * 7 + y * 3) % 256);
      Paint(x, y, v, v, v);
    }
  m_.DocMask.Fill(0, 0, 0);
  // Around the seed value 128, a Range of 128 covers every grey from 0 to 255, so the whole image
  // joins one region. Count 1 with Increase on a zero mask leaves exactly 1 on each pixel. Any
  // pixel combined twice would read 2.
  m_.ToolMaskNear.Range = 128;
  m_.ToolMaskNear.Count = 1;
  m_.ToolMaskNear.Mixup = mcIncrease;
  Paint(150, 100, 128, 128, 128);
  Click(1251, 150, 100);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 300; ++x) ASSERT_EQ(Level(m_.DocMask, x, y), 1) << x << "," << y;
}

TEST_F(MaskColor, ReleaseOutsideChangesNothingButStoresTheStep) {
  const Bitmap before = m_.DocMask;
  // Both points lie outside the 100-wide image. The mask stays the same, yet each click stores an
  // undo step and reports no error.
  Click(1251, 150, 30);
  Click(1241, -3, 30);
  EXPECT_EQ(m_.DocMask, before);
  EXPECT_EQ(host_.undoSteps, 2);
  EXPECT_TRUE(host_.errors.empty());
}

TEST(FloodRegionTest, RunOrderIsThatOfTheWalkThatQueuesEveryPaintedPixelsNeighbours) {
  // The search written out as the painting tools describe it: a first-in-first-out queue, a
  // walk to the left end, then a walk right that marks each pixel and queues the matching
  // pixel above and then the one below. FloodRegion leaves out seeds that give nothing; the
  // runs must come in the same order on random patterns.
  const int32_t w = 13, h = 9;
  // The fixed seed makes all 300 trials repeat identically.
  uint32_t state = 12345;
  // A linear congruential step that returns its upper 15 bits.
  auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<uint8_t> open(static_cast<size_t>(w * h));
    // Between 40 and 89 percent of the pixels are open.
    const uint32_t density = 40 + next() % 50;
    for (uint8_t& o : open) o = next() % 100 < density;
    auto inside = [&](int32_t x, int32_t y) { return open[static_cast<size_t>(y * w + x)] != 0; };
    const int32_t sx = static_cast<int32_t>(next() % w), sy = static_cast<int32_t>(next() % h);
    open[static_cast<size_t>(sy * w + sx)] = 1;  // the clicked pixel always matches
    std::vector<std::array<int32_t, 3>> expected;
    {
      std::vector<uint8_t> seen(open.size());
      auto matches = [&](int32_t x, int32_t y) { return inside(x, y) && !seen[static_cast<size_t>(y * w + x)]; };
      std::vector<std::pair<int32_t, int32_t>> queue{{sx, sy}};
      // The queue grows while it is read. tail walks it in first-in-first-out order.
      for (size_t tail = 0; tail < queue.size(); ++tail) {
        auto [x, y] = queue[tail];
        while (x > 0 && matches(x - 1, y)) --x;
        const int32_t x0 = x;
        for (; x < w && matches(x, y); ++x) {
          seen[static_cast<size_t>(y * w + x)] = 1;
          // A pixel can be queued more than once. A later pop of an already-seen pixel yields an
          // empty run.
          if (y > 0 && matches(x, y - 1)) queue.emplace_back(x, y - 1);
          if (y < h - 1 && matches(x, y + 1)) queue.emplace_back(x, y + 1);
        }
        // Only non-empty runs are kept, as {row, first column, last column} inclusive.
        if (x > x0) expected.push_back({y, x0, x - 1});
      }
    }
    FloodRegion f(w, h);
    std::vector<std::array<int32_t, 3>> runs;
    // FloodRegion hands each run to the callback as row, first column, last column.
    f.Fill(sx, sy, inside, [&](int32_t y, int32_t x0, int32_t x1) { runs.push_back({y, x0, x1}); });
    ASSERT_EQ(runs, expected) << "trial " << trial;
  }
}

TEST(FloodRegionTest, RunsCoverTheRegionOnceAcrossAComb) {
  // Teeth one pixel wide joined at the bottom: every tooth is a separate branch of the search.
  const int32_t w = 301, h = 50;
  // The 301 columns give 151 even-column teeth, joined by the bottom row.
  auto inside = [](int32_t x, int32_t y) { return y == h - 1 || x % 2 == 0; };
  FloodRegion f(w, h);
  std::vector<int> seen(static_cast<size_t>(w * h), 0);
  f.Fill(0, 0, inside, [&](int32_t y, int32_t x0, int32_t x1) {
    for (int32_t x = x0; x <= x1; ++x) ++seen[static_cast<size_t>(y * w + x)];
  });
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Each region pixel must be reported exactly once. Visited must agree with the predicate
      // everywhere.
      ASSERT_EQ(seen[static_cast<size_t>(y * w + x)], inside(x, y) ? 1 : 0) << x << "," << y;
      ASSERT_EQ(f.Visited(x, y), inside(x, y));
    }
  FloodRegion g(3, 3);
  int runs = 0;
  // A seed outside the 3 × 3 grid yields no runs.
  g.Fill(5, 1, [](int32_t, int32_t) { return true; }, [&](int32_t, int32_t, int32_t) { ++runs; });
  // A seed the predicate rejects also yields no runs, even on a reused FloodRegion.
  g.Fill(1, 1, [](int32_t, int32_t) { return false; }, [&](int32_t, int32_t, int32_t) { ++runs; });
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace kavrin
