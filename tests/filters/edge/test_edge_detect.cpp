// Edge detection by pixel differences and with gradient kernels.
#include "edge_test_util.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

// A 4 × 3 grey picture with distinct values, so that every border rule names its own pixels.
Bitmap Sample() {
  return Grey({{10, 20, 40, 80},  //
               {15, 35, 75, 155},
               {5, 50, 90, 200}});
}

// Grey picture with a vertical step: 0 left of column k, 255 from k on.
Bitmap Step(int32_t w, int32_t h, int32_t k, int lo = 0, int hi = 255) {
  Bitmap b = Flat(w, h, lo, lo, lo);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = k; x < w; ++x) b.Pixel(x, y)[0] = b.Pixel(x, y)[1] = b.Pixel(x, y)[2] = static_cast<uint8_t>(hi);
  return b;
}

struct Case {
  Filter f;
  int32_t x, y;
  int want;
};

}  // namespace

TEST(EdgeDetect, BorderRulesOnSamplePicture) {
  const Case cases[] = {
      // Two-pixel diagonal: the top-right corner compares D with L (not the clamped DL with C).
      {FilterEdgeDetectTwoPxBottomLeftToTopRight, 3, 0, 255 - 115},
      {FilterEdgeDetectTwoPxBottomLeftToTopRight, 1, 1, 255 - 35},   // DL - UR
      {FilterEdgeDetectTwoPxBottomLeftToTopRight, 1, 0, 255 - 25},   // DL - R on the first row
      {FilterEdgeDetectTwoPxBottomLeftToTopRight, 0, 2, 255 - 30},   // C - UR bottom-left
      {FilterEdgeDetectTwoPxTopLeftToBottomRight, 3, 2, 255 - 125},  // UL - C bottom-right
      {FilterEdgeDetectTwoPxTopLeftToBottomRight, 3, 0, 255 - 115},  // L - D top-right
      {FilterEdgeDetectTwoPxLeftToRight, 0, 1, 255 - 20},            // C - R first column
      {FilterEdgeDetectTwoPxLeftToRight, 3, 1, 255 - 80},            // L - C last column
      {FilterEdgeDetectOnePxBottomLeftToTopRight, 1, 0, 255 - 20},   // C - R first row
      {FilterEdgeDetectOnePxBottomLeftToTopRight, 3, 1, 255 - 75},   // C - U last column
      {FilterEdgeDetectOnePxTopLeftToBottomRight, 1, 2, 255 - 40},   // C - R last row
      {FilterEdgeDetectOnePxTopLeftToBottomRight, 3, 1, 255 - 45},   // C - D last column
      {FilterEdgeDetectOnePxTopToBottom, 2, 2, 255},                 // last row: C - C
      // Emboss detectors along an axis: clamped along, dropped across.
      {FilterEdgeDetectEmbossRightToLeft, 0, 0, 255 - 30},   // (R + DR) - (C + D)
      {FilterEdgeDetectEmbossRightToLeft, 1, 0, 255 - 90},   // (R + DR) - (L + DL)
      {FilterEdgeDetectEmbossRightToLeft, 0, 1, 255 - 75},   // (UR + R + DR) - (U + C + D)
      {FilterEdgeDetectEmbossBottomToTop, 0, 0, 255 - 20},   // (D + DR) - (C + R)
      {FilterEdgeDetectEmbossBottomToTop, 1, 0, 255 - 55},   // (DL + D + DR) - (L + C + R)
      {FilterEdgeDetectEmbossBottomToTop, 0, 1, 255 - 25},   // (D + DR) - (U + UR)
      // Emboss detectors along a diagonal: single differences on the frame.
      {FilterEdgeDetectEmbossBottomRightToTopLeft, 1, 0, 255 - 30},  // R - L
      {FilterEdgeDetectEmbossBottomRightToTopLeft, 0, 1, 255 - 5},   // D - U
      {FilterEdgeDetectEmbossBottomRightToTopLeft, 0, 0, 255 - 5},   // D - C
      {FilterEdgeDetectEmbossBottomRightToTopLeft, 0, 2, 255 - 10},  // U - C
      {FilterEdgeDetectEmbossBottomRightToTopLeft, 1, 1, 255 - 170},
      {FilterEdgeDetectEmbossBottomRightToTopLeft, 2, 1, 0},  // 350, capped
      // Gradient kernels on the border.
      {FilterEdgeDetectSobelHorzOnly, 1, 0, 255 - 120},  // (2L + DL) - (2R + DR)
      {FilterEdgeDetectSobelHorzOnly, 1, 2, 255 - 230},  // (UL + 2L) - (UR + 2R)
      {FilterEdgeDetectSobelHorzOnly, 1, 1, 255 - 235},
      {FilterEdgeDetectSobelHorzOnly, 0, 1, 255},        // first column: 0
      {FilterEdgeDetectSobelVertOnly, 0, 1, 255 - 20},   // (2U + UR) - (2D + DR)
      {FilterEdgeDetectSobelVertOnly, 3, 1, 0},          // 290, capped
      {FilterEdgeDetectSobel, 1, 0, 255 - 120},          // first row: h alone
      {FilterEdgeDetectSobel, 0, 0, 255},                // corner
      {FilterEdgeDetectPrewittHorzOnly, 1, 0, 255 - 90},
      {FilterEdgeDetectLineHorzOnly, 1, 0, 255 - 14},  // (C + D) - (L + DL)/2 - (R + DR)/2
      {FilterEdgeDetectLineHorzOnly, 1, 1, 255 - 12},
      {FilterEdgeDetectLineVertOnly, 0, 1, 255 - 8},
      {FilterEdgeDetectLaplacianHorzOnly, 0, 1, 255 - 20},  // R - C
      {FilterEdgeDetectLaplacianHorzOnly, 3, 1, 255 - 80},  // L - C
      {FilterEdgeDetectLaplacianVertOnly, 1, 0, 255 - 15},  // D - C
      {FilterEdgeDetectLaplacian, 0, 0, 255 - 15},          // R + D - 2C
      {FilterEdgeDetectLaplacian, 1, 0, 255 - 25},          // L + R + D - 3C
  };
  const Bitmap in = Sample();
  for (const Case& c : cases) {
    const Bitmap out = Apply(c.f, in);
    EXPECT_EQ(V(out, c.x, c.y), c.want) << "case at (" << c.x << ", " << c.y << ")";
  }
}

TEST(EdgeDetect, UniformPictureIsWhiteExceptOddLineInside) {
  const auto all = Kind("エッジ検出");
  ASSERT_EQ(all.size(), 28u);
  for (int value : {100, 37}) {
    const Bitmap in = Flat(6, 5, value, value, value);
    for (const FilterEntry& e : all) {
      const Bitmap out = Apply(e.func, in);
      const bool line = e.name.find("Line") != std::string_view::npos;
      const bool both = e.name == "エッジ検出 (Line)";
      for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) {
          const bool inner = x > 0 && x < 5 && y > 0 && y < 4;
          const int want = (line && value % 2 && inner) ? (both ? 253 : 254) : 255;
          ASSERT_EQ(V(out, x, y), want) << e.name << " value " << value << " at " << x << "," << y;
        }
    }
  }
}

TEST(EdgeDetect, OppositeDirectionsGiveTheSameImage) {
  const Bitmap in = Noise(9, 7);
  const std::pair<Filter, Filter> pairs[] = {
      {FilterEdgeDetectEmbossRightToLeft, FilterEdgeDetectEmbossLeftToRight},
      {FilterEdgeDetectEmbossBottomToTop, FilterEdgeDetectEmbossTopToBottom},
      {FilterEdgeDetectEmbossBottomRightToTopLeft, FilterEdgeDetectEmbossTopLeftToBottomRight},
      {FilterEdgeDetectEmbossTopRightToBottomLeft, FilterEdgeDetectEmbossBottomLeftToTopRight},
  };
  for (auto [a, b] : pairs) EXPECT_EQ(Apply(a, in), Apply(b, in));
}

TEST(EdgeDetect, OnePixelLineAndStep) {
  // A vertical line of 255 at column 3 on black.
  Bitmap line = Flat(7, 4, 0, 0, 0);
  for (int32_t y = 0; y < 4; ++y) line.Pixel(3, y)[0] = line.Pixel(3, y)[1] = line.Pixel(3, y)[2] = 255;
  const Bitmap two = Apply(FilterEdgeDetectTwoPxLeftToRight, line);
  const Bitmap one = Apply(FilterEdgeDetectOnePxLeftToRight, line);
  const Bitmap down = Apply(FilterEdgeDetectOnePxTopToBottom, line);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      EXPECT_EQ(V(two, x, y), (x == 2 || x == 4) ? 0 : 255);
      EXPECT_EQ(V(one, x, y), (x == 2 || x == 3) ? 0 : 255);
      EXPECT_EQ(V(down, x, y), 255);
    }

  // A vertical step at column 3: the axis and diagonal emboss detectors and the Sobel forms
  // mark columns 2 and 3 on every row, first and last included.
  const Bitmap step = Step(7, 5, 3);
  for (Filter f : {FilterEdgeDetectEmbossRightToLeft, FilterEdgeDetectEmbossBottomRightToTopLeft,
                   FilterEdgeDetectEmbossTopLeftToBottomRight, FilterEdgeDetectEmbossTopRightToBottomLeft,
                   FilterEdgeDetectEmbossBottomLeftToTopRight, FilterEdgeDetectSobelHorzOnly,
                   FilterEdgeDetectSobel}) {
    const Bitmap out = Apply(f, step);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 7; ++x) ASSERT_EQ(V(out, x, y), (x == 2 || x == 3) ? 0 : 255) << x << "," << y;
  }
  const Bitmap vert = Apply(FilterEdgeDetectSobelVertOnly, step);
  EXPECT_EQ(vert, Flat(7, 5, 255, 255, 255));
}

TEST(EdgeDetect, SinglePixelLaplacianAndRedEdge) {
  Bitmap dot = Flat(5, 5, 0, 0, 0);
  dot.Pixel(2, 2)[0] = dot.Pixel(2, 2)[1] = dot.Pixel(2, 2)[2] = 255;
  const Bitmap both = Apply(FilterEdgeDetectLaplacian, dot);
  const Bitmap horz = Apply(FilterEdgeDetectLaplacianHorzOnly, dot);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const int dist = std::abs(x - 2) + std::abs(y - 2);
      EXPECT_EQ(V(both, x, y), dist <= 1 ? 0 : 255) << x << "," << y;
      EXPECT_EQ(V(horz, x, y), (y == 2 && std::abs(x - 2) <= 1) ? 0 : 255) << x << "," << y;
    }

  // Black against pure red: only the red channel carries the edge, so the edge is cyan.
  Bitmap red = Flat(6, 3, 0, 0, 0);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 3; x < 6; ++x) red.Pixel(x, y)[2] = 255;
  const Bitmap out = Apply(FilterEdgeDetectPrewittHorzOnly, red);
  EXPECT_EQ(Rgb(out, 2, 1), (std::array<int, 3>{0, 255, 255}));
  EXPECT_EQ(Rgb(out, 0, 1), (std::array<int, 3>{255, 255, 255}));
}

TEST(EdgeDetect, NarrowPicturesAndRamp) {
  const Bitmap noise2 = Noise(2, 6);
  for (Filter f : {FilterEdgeDetectLineHorzOnly, FilterEdgeDetectPrewittHorzOnly, FilterEdgeDetectSobelHorzOnly})
    EXPECT_EQ(Apply(f, noise2), Flat(2, 6, 255, 255, 255));
  const Bitmap noise22 = Noise(2, 2, 5);
  for (Filter f : {FilterEdgeDetectLine, FilterEdgeDetectPrewitt, FilterEdgeDetectSobel})
    EXPECT_EQ(Apply(f, noise22), Flat(2, 2, 255, 255, 255));

  // 2 × 2: every pixel is a corner.
  const Bitmap sq = Grey({{10, 40}, {100, 180}});
  const Bitmap diag = Apply(FilterEdgeDetectEmbossBottomRightToTopLeft, sq);
  EXPECT_EQ(V(diag, 0, 0), 255 - 90);  // |D - C|
  EXPECT_EQ(V(diag, 1, 1), 255 - 140);  // |U - C|
  const Bitmap two = Apply(FilterEdgeDetectTwoPxBottomLeftToTopRight, sq);
  EXPECT_EQ(V(two, 0, 0), 255 - 60);   // |D - R|
  EXPECT_EQ(V(two, 1, 0), 255 - 170);  // |D - L|
  EXPECT_EQ(V(two, 0, 1), 255 - 60);   // |C - UR|
  EXPECT_EQ(V(two, 1, 1), 255 - 60);   // |L - U|

  // A ramp whose every pixel is the mean of its upper and lower neighbours.
  Bitmap ramp = Flat(3, 6, 0, 0, 0);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 3; ++x) ramp.Pixel(x, y)[0] = ramp.Pixel(x, y)[1] = ramp.Pixel(x, y)[2] = static_cast<uint8_t>(7 * y);
  const Bitmap lap = Apply(FilterEdgeDetectLaplacianVertOnly, ramp);
  for (int32_t y = 1; y < 5; ++y) EXPECT_EQ(V(lap, 1, y), 255);
  EXPECT_EQ(V(lap, 1, 0), 255 - 7);
}

TEST(EdgeDetect, BorderPixelsThatAreAlwaysWhite) {
  // Whatever the picture, these positions compare a pixel with itself or take no response.
  using Where = bool (*)(int32_t x, int32_t y, int32_t w, int32_t h);
  const Where lastCol = [](int32_t x, int32_t, int32_t w, int32_t) { return x == w - 1; };
  const Where lastRow = [](int32_t, int32_t y, int32_t, int32_t h) { return y == h - 1; };
  const Where firstOrLastCol = [](int32_t x, int32_t, int32_t w, int32_t) { return x == 0 || x == w - 1; };
  const Where firstOrLastRow = [](int32_t, int32_t y, int32_t, int32_t h) { return y == 0 || y == h - 1; };
  const Where corners = [](int32_t x, int32_t y, int32_t w, int32_t h) {
    return (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
  };
  const std::pair<Filter, Where> cases[] = {
      {FilterEdgeDetectOnePxLeftToRight, lastCol},
      {FilterEdgeDetectOnePxTopToBottom, lastRow},
      {FilterEdgeDetectOnePxBottomLeftToTopRight, [](int32_t x, int32_t y, int32_t w, int32_t) { return x == w - 1 && y == 0; }},
      {FilterEdgeDetectOnePxTopLeftToBottomRight,
       [](int32_t x, int32_t y, int32_t w, int32_t h) { return x == w - 1 && y == h - 1; }},
      {FilterEdgeDetectLineHorzOnly, firstOrLastCol},
      {FilterEdgeDetectPrewittHorzOnly, firstOrLastCol},
      {FilterEdgeDetectSobelHorzOnly, firstOrLastCol},
      {FilterEdgeDetectLineVertOnly, firstOrLastRow},
      {FilterEdgeDetectPrewittVertOnly, firstOrLastRow},
      {FilterEdgeDetectSobelVertOnly, firstOrLastRow},
      {FilterEdgeDetectLine, corners},
      {FilterEdgeDetectPrewitt, corners},
      {FilterEdgeDetectSobel, corners},
  };
  const int32_t w = 7, h = 5;
  const Bitmap in = Noise(w, h, 11);
  int case_ = 0;
  for (auto [f, where] : cases) {
    ++case_;
    const Bitmap out = Apply(f, in);
    int white = 0, dark = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        if (where(x, y, w, h)) {
          EXPECT_EQ(Rgb(out, x, y), (std::array<int, 3>{255, 255, 255})) << "case " << case_ << " at " << x << "," << y;
          ++white;
        } else if (V(out, x, y) != 255) {
          ++dark;
        }
      }
    EXPECT_GT(white, 0);
    EXPECT_GT(dark, 0) << "case " << case_;  // the noise does show edges elsewhere
  }
}
