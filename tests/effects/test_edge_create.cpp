// Border creation: the darkness-weighted fill, the frame layer's stretch and wrap, the preview
// scaling, and the fit of a picture into a box.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/pixel.h"
#include "effects/edge_create.h"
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

PictureFill Colour(uint8_t r, uint8_t g, uint8_t b) {
  PictureFill f;
  f.color[0] = r;
  f.color[1] = g;
  f.color[2] = b;
  return f;
}

// The border over the whole image (no size, no offset).
Bitmap Border(const Bitmap& image, const Bitmap& frame, const PictureFill& fill, const Bitmap& mask = Bitmap(),
              const Bitmap& pattern = Bitmap()) {
  NullProgressSink sink;
  const Bitmap layer = BuildFrameLayer(frame, image.Width(), image.Height(), {image.Width(), image.Height(), 0, 0}, &sink);
  return EdgeCreate(image, mask, layer, pattern, fill, sink);
}

TEST(EdgeCreate, StrengthFollowsTheFramesDarkness) {
  const Bitmap image = Coords(6, 4);
  const PictureFill red = Colour(200, 10, 90);
  // White frame: nothing changes.
  EXPECT_EQ(Border(image, Grey(3, 3, 255), red), image);
  // Black frame, transparency 0: the fill everywhere.
  EXPECT_EQ(Border(image, Grey(3, 3, 0), red), Solid(6, 4, 90, 10, 200));
  // Grey 128: S = (127 × 3) / 3 × 100 / 255 = 49, so (49 × F + 51 × I) / 100.
  const Bitmap out = Border(image, Grey(3, 3, 128), red);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const uint8_t* i = image.Pixel(x, y);
      const uint8_t* o = out.Pixel(x, y);
      EXPECT_EQ(o[2], (49 * 200 + 51 * i[2]) / 100);
      EXPECT_EQ(o[1], (49 * 10 + 51 * i[1]) / 100);
      EXPECT_EQ(o[0], (49 * 90 + 51 * i[0]) / 100);
    }
}

TEST(EdgeCreate, TransparencyHundredKeepsTheImageInEveryMode) {
  const Bitmap image = Coords(5, 3);
  for (int32_t mode = 0; mode < BlendModeCount; ++mode) {
    PictureFill f = Colour(30, 250, 0);
    f.mode = mode;
    f.trans = 100;
    EXPECT_EQ(Border(image, Grey(2, 2, 0), f), image) << mode;
  }
}

TEST(EdgeCreate, TransparencyMixesTheImageBackIn) {
  PictureFill f = Colour(200, 200, 200);
  f.trans = 30;
  // Full strength gives 200; then (I × 30 + 70 × 200) / 100 with I = 100 -> 170.
  EXPECT_EQ(Border(Grey(2, 2, 100), Grey(1, 1, 0), f).Pixel(1, 1)[0], 170);
}

TEST(EdgeCreate, MaskLevelsScaleTheStrength) {
  const Bitmap image = Grey(3, 1, 100);
  Bitmap mask = Grey(3, 1, 255);
  mask.Pixel(1, 0)[0] = 0;
  mask.Pixel(2, 0)[0] = 128;  // T = 127 × 100 / 255 = 49
  PictureFill f = Colour(0, 0, 0);
  f.use_mask = true;
  const Bitmap out = Border(image, Grey(1, 1, 0), f, mask);
  EXPECT_EQ(out.Pixel(0, 0)[0], 100);  // level 255: kept
  EXPECT_EQ(out.Pixel(1, 0)[0], 0);    // level 0: the full fill
  EXPECT_EQ(out.Pixel(2, 0)[0], 51);   // (49 × 0 + 51 × 100) / 100
  // Box ticked but the document has no mask (the caller passes use_mask false): full strength.
  f.use_mask = false;
  EXPECT_EQ(Border(image, Grey(1, 1, 0), f, mask), Grey(3, 1, 0));
}

TEST(EdgeCreate, PatternFillAndItsInversion) {
  const Bitmap image = Grey(4, 3, 10);
  const Bitmap pattern = Coords(4, 3);
  PictureFill f;
  f.pattern = true;
  EXPECT_EQ(Border(image, Grey(1, 1, 0), f, Bitmap(), pattern), pattern);
  f.turn = true;
  const Bitmap out = Border(image, Grey(1, 1, 0), f, Bitmap(), pattern);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(out.Pixel(x, y)[c], 255 - pattern.Pixel(x, y)[c]);
}

TEST(EdgeCreate, PatternSmallerThanTheImageIsReadRepeated) {
  PictureFill f;
  f.pattern = true;
  const Bitmap pattern = Coords(3, 2);
  const Bitmap out = Border(Grey(7, 5, 0), Grey(1, 1, 0), f, Bitmap(), pattern);
  EXPECT_EQ(out.Pixel(6, 4)[0], 0);  // pattern (0, 0)
  EXPECT_EQ(out.Pixel(5, 3)[0], 2);
  EXPECT_EQ(out.Pixel(5, 3)[1], 1);
}

TEST(EdgeCreate, AddModeOverWhiteFramePixelGivesTheBrighter) {
  // A white frame pixel still passes BlendPixel with T = 0.
  const Bitmap image = Solid(2, 1, 40, 200, 90);
  PictureFill f = Colour(120, 30, 60);
  f.mode = bmAdditiveMix;
  const Bitmap out = Border(image, Grey(1, 1, 255), f);
  EXPECT_EQ(out.Pixel(0, 0)[2], 120);
  EXPECT_EQ(out.Pixel(0, 0)[1], 200);
  EXPECT_EQ(out.Pixel(0, 0)[0], 60);
}

TEST(EdgeCreate, SizedFrameTouchesOnlyItsCorner) {
  const Bitmap image = Coords(400, 300);
  NullProgressSink sink;
  const Bitmap layer = BuildFrameLayer(Grey(8, 8, 0), 400, 300, {100, 50, 0, 0}, &sink);
  const Bitmap out = EdgeCreate(image, Bitmap(), layer, Bitmap(), Colour(1, 2, 3), sink);
  for (int32_t y = 0; y < 300; ++y)
    for (int32_t x = 0; x < 400; ++x) {
      const bool inside = x < 100 && y < 50;
      const uint8_t* o = out.Pixel(x, y);
      if (inside)
        ASSERT_TRUE(o[0] == 3 && o[1] == 2 && o[2] == 1) << x << "," << y;
      else
        ASSERT_TRUE(std::equal(o, o + 3, image.Pixel(x, y))) << x << "," << y;
    }
}

TEST(EdgeCreate, OffsetWrapsTheFrameAround) {
  // A frame whose blue byte is its column: after the stretch to 40 × 4 each column keeps its number.
  Bitmap frame(40, 1);
  for (int32_t x = 0; x < 40; ++x) {
    uint8_t* p = frame.Pixel(x, 0);
    p[0] = static_cast<uint8_t>(x);
    p[1] = p[2] = 0;
  }
  NullProgressSink sink;
  const Bitmap right = BuildFrameLayer(frame, 40, 4, {40, 4, 10, 0}, &sink);
  EXPECT_EQ(right.Pixel(10, 2)[0], 0);   // column 0 moved 10 to the right
  EXPECT_EQ(right.Pixel(0, 0)[0], 30);   // the rightmost 10 columns come back at the left
  EXPECT_EQ(right.Pixel(9, 3)[0], 39);
  const Bitmap left = BuildFrameLayer(frame, 40, 4, {40, 4, -10, 0}, &sink);
  EXPECT_EQ(left.Pixel(0, 0)[0], 10);
  EXPECT_EQ(left.Pixel(30, 1)[0], 0);
  // Vertical shift of a frame half the height: the white rows move with it.
  const Bitmap down = BuildFrameLayer(Grey(1, 1, 0), 3, 4, {3, 2, 0, 3}, &sink);
  EXPECT_EQ(down.Pixel(1, 3)[0], 0);
  EXPECT_EQ(down.Pixel(1, 0)[0], 0);
  EXPECT_EQ(down.Pixel(1, 1)[0], 255);
  EXPECT_EQ(down.Pixel(1, 2)[0], 255);
}

TEST(EdgeCreate, FrameLayerEdges) {
  NullProgressSink sink;
  // An empty frame or a size of 0 gives no border at all.
  EXPECT_EQ(BuildFrameLayer(Bitmap(), 5, 4, {5, 4, 0, 0}, &sink), Grey(5, 4, 255));
  EXPECT_EQ(BuildFrameLayer(Grey(2, 2, 0), 5, 4, {0, 4, 0, 0}, &sink), Grey(5, 4, 255));
  // A frame larger than the picture is clipped, never written past it.
  EXPECT_EQ(BuildFrameLayer(Grey(2, 2, 0), 5, 4, {9, 9, 2, 1}, &sink), Grey(5, 4, 0));
  EXPECT_TRUE(BuildFrameLayer(Grey(2, 2, 0), 0, 4, {1, 1, 0, 0}, &sink).Empty());
}

TEST(EdgeCreate, ProgressPerRowOfEachStep) {
  RecordingSink sink;
  const Bitmap layer = BuildFrameLayer(Grey(4, 4, 0), 6, 5, {3, 2, 0, 0}, &sink);
  EdgeCreate(Grey(6, 5, 9), Bitmap(), layer, Bitmap(), PictureFill{}, sink);
  ASSERT_EQ(sink.Count(), 2 + 5 + 5);
  EXPECT_EQ(sink.reports[1], std::make_pair(2, 1));
  EXPECT_EQ(sink.reports[2], std::make_pair(5, 0));
  EXPECT_EQ(sink.reports.back(), std::make_pair(5, 4));
}

TEST(EdgeCreate, RowByRowEqualsTheLayerRoad) {
  // Every mode, sizes smaller and larger than the picture, offsets both ways, mask and pattern.
  Bitmap frame(9, 7);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      uint8_t* p = frame.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 29 + y * 3);
      p[1] = static_cast<uint8_t>(x < 2 || y > 4 ? 255 : 40 * y);
      p[2] = static_cast<uint8_t>(255 - x * 20);
    }
  const Bitmap image = Coords(23, 17);
  Bitmap mask = Coords(23, 17);
  const Bitmap pattern = Coords(5, 4);
  const FrameGeometry geometries[] = {{23, 17, 0, 0}, {11, 6, 5, -3}, {40, 30, -22, 16}, {0, 5, 1, 1}, {23, 17, 22, 0}};
  NullProgressSink sink;
  for (int32_t mode = 0; mode < BlendModeCount; mode += 3)
    for (const FrameGeometry& g : geometries)
      for (int variant = 0; variant < 2; ++variant) {
        PictureFill f = Colour(9, 140, 230);
        f.mode = mode;
        f.pattern = variant == 1;
        f.use_mask = variant == 1;
        f.trans = variant * 25;
        const Bitmap layer = BuildFrameLayer(frame, 23, 17, g, &sink);
        ASSERT_EQ(EdgeCreateFramed(image, mask, frame, g, pattern, f, sink),
                  EdgeCreate(image, mask, layer, pattern, f, sink))
            << mode << " " << g.w << "x" << g.h << "+" << g.ox << "+" << g.oy << " " << variant;
      }
  EXPECT_EQ(EdgeCreateFramed(image, mask, Bitmap(), {23, 17, 0, 0}, pattern, PictureFill{}, sink), image);
}

TEST(EdgeCreate, PreviewScalingAndFits) {
  // 1000 × 700 document on its 180 × 126 thumbnail, size 500 × 350 -> 90 × 63.
  EXPECT_EQ(PreviewLength(180, 500, 1000), 90);
  EXPECT_EQ(PreviewLength(126, 350, 700), 63);
  EXPECT_EQ(PreviewLength(180, -7, 1000), -1);  // offsets truncate toward zero
  EXPECT_EQ(PreviewLength(180, 3, 1000), 0);
  EXPECT_EQ(PreviewLength(180, 3, 0), 540);     // no division by zero
  struct Case {
    int32_t w0, h0, bw, bh, w, h, left, top;
  };
  const Case cases[] = {
      {400, 100, 296, 124, 296, 74, 0, 25},   // wide: the box's width
      {100, 400, 296, 124, 31, 124, 132, 0},  // tall: the box's height
      {37, 31, 296, 124, 148, 124, 74, 0},    // small ones are enlarged
      {1000, 700, 180, 126, 180, 126, 0, 0},  // same proportions: the box
      {0, 10, 296, 124, 0, 0, 148, 62},       // empty: nothing
  };
  for (const Case& c : cases) {
    const FittedSize f = FitKeepingProportions(c.w0, c.h0, c.bw, c.bh);
    EXPECT_EQ(f.w, c.w) << c.w0 << "x" << c.h0;
    EXPECT_EQ(f.h, c.h) << c.w0 << "x" << c.h0;
    EXPECT_EQ(f.left, c.left) << c.w0 << "x" << c.h0;
    EXPECT_EQ(f.top, c.top) << c.w0 << "x" << c.h0;
  }
}

TEST(EdgeCreate, PreviewFrameStretchOnTheThumbnail) {
  // The frame layer of a 180 × 126 thumbnail with the size 500 × 350 of a 1000 × 700 document.
  NullProgressSink sink;
  const FrameGeometry g{PreviewLength(180, 500, 1000), PreviewLength(126, 350, 700), 0, 0};
  const Bitmap layer = BuildFrameLayer(Grey(7, 5, 0), 180, 126, g, &sink);
  EXPECT_EQ(layer.Pixel(89, 62)[0], 0);
  EXPECT_EQ(layer.Pixel(90, 62)[0], 255);
  EXPECT_EQ(layer.Pixel(89, 63)[0], 255);
}

}  // namespace
}  // namespace kavrin
