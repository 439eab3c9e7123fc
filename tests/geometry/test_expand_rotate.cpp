// Canvas expansion and rotation by any angle: sizes, where pixels land, background and mask.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "geometry/expand.h"
#include "geometry/rotate.h"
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

bool Is(const uint8_t* p, int b, int g, int r) { return p[0] == b && p[1] == g && p[2] == r; }

TEST(Expand, MarginsTakeTheColourAndMask255) {
  const Bitmap img = Coords(100, 50);
  Bitmap mask = Grey(100, 50, 0);
  RecordingSink sink;
  const PicturePair out = ExpandCanvas(img, &mask, {10, 0, 0, 0}, TColorSlot{255, 0, 0}, sink);
  ASSERT_EQ(out.image.Width(), 110);
  ASSERT_EQ(out.image.Height(), 50);
  for (int y : {0, 49})
    for (int x : {0, 9}) {
      EXPECT_TRUE(Is(out.image.Pixel(x, y), 0, 0, 255)) << x;  // pure red, bytes B, G, R
      EXPECT_TRUE(Is(out.mask.Pixel(x, y), 255, 255, 255));
    }
  EXPECT_TRUE(Is(out.image.Pixel(10, 7), 0, 7, 7));  // old column 0
  EXPECT_TRUE(Is(out.image.Pixel(109, 49), 99, 49, 7));
  EXPECT_TRUE(Is(out.mask.Pixel(10, 7), 0, 0, 0));
  EXPECT_EQ(sink.Count(), 50);
  EXPECT_EQ(sink.reports.back(), std::make_pair(50, 49));

  // 1 × 1 with margins 1: 3 × 3, the old pixel in the centre.
  const Bitmap dot = Grey(1, 1, 9);
  const PicturePair three = ExpandCanvas(dot, &dot, {1, 1, 1, 1}, TColorSlot{}, sink);
  ASSERT_EQ(three.image.Width(), 3);
  ASSERT_EQ(three.image.Height(), 3);
  EXPECT_TRUE(Is(three.image.Pixel(1, 1), 9, 9, 9));
  EXPECT_TRUE(Is(three.image.Pixel(0, 1), 255, 255, 255));
  EXPECT_TRUE(Is(three.mask.Pixel(1, 1), 9, 9, 9));
  EXPECT_TRUE(Is(three.mask.Pixel(2, 2), 255, 255, 255));

  // No margins: the same picture and mask; margins out of range are brought into 0..32000.
  EXPECT_EQ(ExpandCanvas(img, &mask, {}, TColorSlot{}, sink).image, img);
  EXPECT_EQ(ExpandCanvas(img, &mask, {-5, 0, -1, 0}, TColorSlot{}, sink).mask, mask);
  // Without a mask of the image's size the new mask is all 255.
  EXPECT_EQ(ExpandCanvas(img, nullptr, {0, 2, 0, 0}, TColorSlot{}, sink).mask, Grey(102, 50, 255));
}

TEST(Expand, TooLargeThrowsAndEstimateText) {
  RecordingSink sink;
  const Bitmap img = Grey(20000, 2, 1);
  EXPECT_THROW(ExpandCanvas(img, nullptr, {0, 0, 32000, 32000}, TColorSlot{}, sink), std::length_error);
  EXPECT_EQ(sink.Count(), 0);
  EXPECT_EQ(SizeEstimateText(640, 480), "900 KByte");
  EXPECT_EQ(SizeEstimateText(32000, 32000), "3000000 KByte");
}

TEST(Rotate, QuarterTurnsAreExact) {
  const Bitmap img = test::WideCoords(200, 100);
  Bitmap mask = Grey(200, 100, 255);
  mask.Pixel(0, 0)[0] = 3;
  RecordingSink sink;
  // 0.00°: unchanged.
  PicturePair out = RotateDocument(img, &mask, {0, 0, true, {}}, sink);
  EXPECT_EQ(out.image, img);
  EXPECT_EQ(out.mask, mask);
  // 90°: 100 × 200; old (0, 0) at (99, 0), old bottom-left (0, 99) at (0, 0).
  for (bool quality : {true, false}) {
    out = RotateDocument(img, &mask, {90, 0, quality, {}}, sink);
    ASSERT_EQ(out.image.Width(), 100);
    ASSERT_EQ(out.image.Height(), 200);
    EXPECT_EQ(test::WideCol(out.image, 99, 0), 0);
    EXPECT_EQ(test::WideRow(out.image, 99, 0), 0);
    EXPECT_EQ(test::WideRow(out.image, 0, 0), 99);
    EXPECT_EQ(test::WideCol(out.image, 0, 199), 199);
    EXPECT_EQ(out.mask.Pixel(99, 0)[0], 3);
  }
  // 180°: both axes reversed; 270°: (x, y) -> (y, W − 1 − x).
  out = RotateDocument(img, &mask, {180, 0, true, {}}, sink);
  EXPECT_EQ(test::WideCol(out.image, 0, 0), 199);
  EXPECT_EQ(test::WideRow(out.image, 0, 0), 99);
  out = RotateDocument(img, &mask, {270, 0, true, {}}, sink);
  ASSERT_EQ(out.image.Width(), 100);
  EXPECT_EQ(test::WideCol(out.image, 5, 199 - 17), 17);
  EXPECT_EQ(test::WideRow(out.image, 5, 199 - 17), 5);
  EXPECT_EQ(out.mask.Pixel(0, 199)[0], 3);
  // Progress: the source rows of the turn, then the new rows.
  RecordingSink turn;
  RotateDocument(img, &mask, {90, 0, true, {}}, turn);
  EXPECT_EQ(turn.Count(), 100 + 200);
  EXPECT_EQ(turn.reports[99], std::make_pair(100, 99));
  EXPECT_EQ(turn.reports.back(), std::make_pair(200, 199));
}

TEST(Rotate, FortyFiveDegreesCornersAndExtrapolation) {
  // 100 × 100 at 45°: 141 × 141 with shift 70; column 0 is 100 and column 1 is 50.
  Bitmap img = Grey(100, 100, 30);
  for (int y = 0; y < 100; ++y) {
    img.Pixel(0, y)[0] = 100;
    img.Pixel(1, y)[0] = 50;
  }
  const Bitmap mask = Grey(100, 100, 0);
  const RotateGeometry g = RotateGeometryFor(100, 100, 45.0);
  EXPECT_EQ(g.width, 141);
  EXPECT_EQ(g.height, 141);
  EXPECT_EQ(g.shift, 70);
  RecordingSink sink;
  const PicturePair out = RotateDocument(img, &mask, {45, 0, true, TColorSlot{0, 0, 255}}, sink);
  ASSERT_EQ(out.image.Width(), 141);
  ASSERT_EQ(out.image.Height(), 141);
  for (auto [x, y] : {std::pair{0, 0}, {140, 0}, {0, 140}, {140, 140}}) {
    EXPECT_TRUE(Is(out.image.Pixel(x, y), 255, 0, 0)) << x << "," << y;  // pure blue
    EXPECT_TRUE(Is(out.mask.Pixel(x, y), 255, 255, 255));
  }
  EXPECT_EQ(out.mask.Pixel(70, 70)[0], 0);
  // New column 0: row 69 reads x = −0.707 (inside: 1.707 × 100 − 0.707 × 50 = 135), row 68 reads
  // x = −1.41 (outside), row 70 reads x ≈ 0.
  EXPECT_EQ(out.image.Pixel(0, 69)[0], 135);
  EXPECT_EQ(out.mask.Pixel(0, 69)[0], 0);
  EXPECT_TRUE(Is(out.image.Pixel(0, 68), 255, 0, 0));
  EXPECT_EQ(out.image.Pixel(0, 70)[0], 100);
  // The extrapolated value is clamped: 250 next to 0 gives 1.707 × 250 > 255.
  for (int y = 0; y < 100; ++y) {
    img.Pixel(0, y)[1] = 250;
    img.Pixel(1, y)[1] = 0;
  }
  EXPECT_EQ(RotateDocument(img, &mask, {45, 0, true, {}}, sink).image.Pixel(0, 69)[1], 255);
  // Without quality: the pixel at the truncated position.
  EXPECT_EQ(RotateDocument(img, &mask, {45, 0, false, {}}, sink).image.Pixel(0, 69)[0], 100);
}

TEST(Rotate, SixtyDegreesLeavesAPositionOnTheLastRowOutside) {
  // 3 × 1 (grey 10, 20, 30), mask 0, at 60°: 2 × 3, and new pixel (0, 2) reads sy = 2 cos 60° = 1,
  // past the one row, so it takes the background and mask 255. 150°, 240° and 330° turn a picture
  // into the same 3 × 1 first and give the same result.
  struct Case {
    int32_t degrees;
    int32_t w, h;
    std::array<uint8_t, 3> greys;  // in source order, left to right or top to bottom
  };
  const Case cases[] = {{60, 3, 1, {10, 20, 30}}, {150, 1, 3, {30, 20, 10}}, {240, 3, 1, {30, 20, 10}},
                        {330, 1, 3, {10, 20, 30}}};
  for (const Case& c : cases)
    for (const bool quality : {true, false}) {
      Bitmap img = Grey(c.w, c.h, 0);
      for (int32_t k = 0; k < 3; ++k) {
        uint8_t* p = c.w == 3 ? img.Pixel(k, 0) : img.Pixel(0, k);
        p[0] = p[1] = p[2] = c.greys[static_cast<size_t>(k)];
      }
      const Bitmap mask = Grey(c.w, c.h, 0);
      RecordingSink sink;
      const PicturePair out = RotateDocument(img, &mask, {c.degrees, 0, quality, TColorSlot{1, 2, 3}}, sink);
      ASSERT_EQ(out.image.Width(), 2);
      ASSERT_EQ(out.image.Height(), 3);
      // Rows of the result, blue bytes; 3 is the background's.
      const std::array<uint8_t, 6> expected =
          quality ? std::array<uint8_t, 6>{10, 19, 14, 25, 3, 30} : std::array<uint8_t, 6>{10, 10, 10, 20, 3, 30};
      for (int32_t k = 0; k < 6; ++k) {
        const int32_t x = k % 2, y = k / 2;
        const bool corner = k == 4;
        EXPECT_EQ(out.image.Pixel(x, y)[0], expected[static_cast<size_t>(k)])
            << c.degrees << "° quality " << quality << " at " << x << "," << y;
        EXPECT_EQ(out.mask.Pixel(x, y)[0], corner ? 255 : 0) << c.degrees << "° quality " << quality << " at " << x << "," << y;
      }
      EXPECT_TRUE(Is(out.image.Pixel(0, 2), 3, 2, 1));
    }
}

TEST(Rotate, BlendTiesAreSettledInExtendedPrecision) {
  // Grey pictures whose bilinear value is exactly k + 0.5 in exact arithmetic; the extended
  // positions and blend decide which way the tie goes (pinned values; blue 3 is the background).
  // 1 × 3 (0, 1, 0) at 30°: new pixel (0, 1) reads fx = −fy, v = 1 − fy − fy² = 1.25 − cos² 30°.
  // 2 × 2 (3, 3 / 3, 0) at 45°: new pixel (0, 0) reads v = 3 − 3 fx fy = 4.5.
  struct Case {
    int32_t degrees;
    int32_t w, h;
    std::vector<uint8_t> greys;     // source, row by row
    std::vector<uint8_t> expected;  // result, row by row
  };
  const Case cases[] = {{30, 1, 3, {0, 1, 0}, {1, 0, 0, 0, 0, 3}}, {45, 2, 2, {3, 3, 3, 0}, {5, 3, 3, 2}}};
  for (const Case& c : cases) {
    Bitmap img = Grey(c.w, c.h, 0);
    for (int32_t k = 0; k < c.w * c.h; ++k) {
      uint8_t* p = img.Pixel(k % c.w, k / c.w);
      p[0] = p[1] = p[2] = c.greys[static_cast<size_t>(k)];
    }
    RecordingSink sink;
    const PicturePair out = RotateDocument(img, nullptr, {c.degrees, 0, true, TColorSlot{1, 2, 3}}, sink);
    ASSERT_EQ(out.image.Width() * out.image.Height(), static_cast<int32_t>(c.expected.size())) << c.degrees;
    std::vector<uint8_t> got;
    for (int32_t y = 0; y < out.image.Height(); ++y)
      for (int32_t x = 0; x < out.image.Width(); ++x) got.push_back(out.image.Pixel(x, y)[0]);
    EXPECT_EQ(got, c.expected) << c.degrees << "°";
  }
}

TEST(Rotate, NoMaskAndCopiesWithoutQuality) {
  const Bitmap img = Coords(60, 40);
  RecordingSink sink;
  // 359.99° is a 270° turn and 89.99°; without a mask the mask is 255 under the picture too.
  const PicturePair a = RotateDocument(img, nullptr, {359, 99, true, {}}, sink);
  EXPECT_EQ(a.mask, Grey(a.image.Width(), a.image.Height(), 255));
  EXPECT_EQ(a.image.Width(), 60);
  EXPECT_EQ(a.image.Height(), 40);
  // Unticked quality: every pixel is the background (red 200) or a copy of a source pixel (red 7).
  const PicturePair b = RotateDocument(img, nullptr, {30, 0, false, TColorSlot{200, 0, 0}}, sink);
  int copies = 0;
  for (int y = 0; y < b.image.Height(); ++y)
    for (int x = 0; x < b.image.Width(); ++x) {
      const uint8_t* p = b.image.Pixel(x, y);
      ASSERT_TRUE(Is(p, 0, 0, 200) || (p[2] == 7 && p[0] < 60 && p[1] < 40)) << x << "," << y;
      copies += p[2] == 7;
    }
  EXPECT_GT(copies, 60 * 40 * 9 / 10);
  EXPECT_EQ(RotateLabel(7, 5), "時計回りに 7.05°回転する");
  EXPECT_EQ(RotateLabel(0, 0), "時計回りに 0.00°回転する");
}

}  // namespace
}  // namespace kavrin
