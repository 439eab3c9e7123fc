/*
 * Checks colour picking from BackupImage and BackupMask. A point reads one pixel, a line takes the
 * mean of its two ends and a rectangle the mean of its four corners. ProcessTarget decides whether
 * ColorPaintF, ColorMaskF or both change, and the returned PickResult flags report which ones did.
 * Picks that reach outside the picture change nothing. The fixture fills each swatch with a
 * distinct value, so any swatch a pick leaves alone is easy to spot.
 */
#include <gtest/gtest.h>

#include "app/main_state.h"
#include "tools/pick.h"

using namespace kavrin;

namespace {

// Channels are written in blue, green, red order, while TColorSlot lists red first.
void Put(Bitmap& b, int32_t x, int32_t y, uint8_t bl, uint8_t g, uint8_t r) {
  uint8_t* p = b.Pixel(x, y);
  p[0] = bl, p[1] = g, p[2] = r;
}

struct PickFixture : ::testing::Test {
  MainState m;
  void SetUp() override {
    m.BackupImage.SetSize(20, 10, 0, 0, 0);
    // The mask starts white, so the mask mean is 255 unless a test puts other values in.
    m.BackupMask.SetSize(20, 10, 255, 255, 255);
    m.ColorPaintF = {1, 2, 3};
    m.ColorMaskF = 9;
  }
};

}  // namespace

TEST_F(PickFixture, LineBetweenBlackAndWhitePicksTheTruncatedMean) {
  Put(m.BackupImage, 4, 2, 255, 255, 255);
  m.StrokeFrom = {1, 1};
  m.StrokeTo = {4, 2};
  // The ends are black (1, 1) and white (4, 2): (0 + 255) / 2 truncates to 127. The fixture's
  // target leaves the mask swatch alone.
  const PickResult r = PickColorLine(m);
  EXPECT_TRUE(r.Paint);
  EXPECT_FALSE(r.Mask);
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{127, 127, 127}));
  EXPECT_EQ(m.ColorMaskF, 9);
}

TEST_F(PickFixture, RectangleReadsOnlyItsCorners) {
  m.BackupImage.Fill(0, 0, 0);
  // Only the corners are white and the inside stays black, so a mean of 255 shows the inside is
  // never read.
  for (auto [x, y] : {std::pair{2, 3}, {2, 8}, {9, 3}, {9, 8}}) Put(m.BackupImage, x, y, 255, 255, 255);
  // The drag runs from bottom right to top left, and it must read the same four corners as a
  // forward drag.
  m.StrokeFrom = {9, 8};  // dragged from bottom right
  m.StrokeTo = {2, 3};
  PickColorRect(m);
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{255, 255, 255}));
}

TEST_F(PickFixture, ZoomedLineConvertsScreenPoints) {
  Put(m.BackupImage, 5, 3, 30, 20, 10);
  // At zoom 200 the screen point (11, 7) maps to picture pixel (5, 3): 11 × 100 / 200 = 5 and 7 ×
  // 100 / 200 = 3.
  m.Zoom = 200;
  m.StrokeFrom = {11, 7};
  m.StrokeTo = {11, 7};  // a click: both ends the same pixel
  PickColorLine(m);
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{10, 20, 30}));
}

TEST_F(PickFixture, TargetChoosesWhichSwatchChangesAndMaskGoesThroughGrayLevel) {
  Put(m.BackupImage, 3, 3, 30, 20, 10);
  Put(m.BackupMask, 3, 3, 0, 0, 255);  // unequal channels: GrayLevel 76, not the blue byte
  m.StrokeFrom = {3, 3};
  struct Case {
    TPaintTarget target;
    TColorSlot paint;
    int16_t mask;
  };
  // Each case gives the target and both swatches expected after the pick. Any swatch the target
  // excludes keeps its fixture value.
  const Case cases[] = {{ptImageOnly, {10, 20, 30}, 9}, {ptMaskOnly, {1, 2, 3}, 76}, {ptImageAndMask, {10, 20, 30}, 76}};
  for (const Case& c : cases) {
    m.ColorPaintF = {1, 2, 3};
    m.ColorMaskF = 9;
    m.ProcessTarget = c.target;
    const PickResult r = PickColorPoint(m);
    EXPECT_EQ(m.ColorPaintF, c.paint) << int(c.target);
    EXPECT_EQ(m.ColorMaskF, c.mask) << int(c.target);
    EXPECT_EQ(r.Paint, c.target != ptMaskOnly);
    EXPECT_EQ(r.Mask, c.target != ptImageOnly);
  }
}

TEST_F(PickFixture, MaskMeanIsTakenInsideOneDivision) {
  // Two mask ends 0 and 1 (grey): (0 + 1) × 10000 / 20000 = 0.
  m.ProcessTarget = ptMaskOnly;
  Put(m.BackupMask, 0, 0, 1, 1, 1);
  Put(m.BackupMask, 1, 0, 0, 0, 0);
  m.StrokeFrom = {0, 0};
  m.StrokeTo = {1, 0};
  PickColorLine(m);
  EXPECT_EQ(m.ColorMaskF, 0);
  // Four corners 255, 255, 255, 254 (grey): trunc(1019 × 10000 / 40000) = 254.
  m.BackupMask.Fill(255, 255, 255);
  Put(m.BackupMask, 1, 1, 254, 254, 254);
  m.StrokeFrom = {0, 0};
  m.StrokeTo = {1, 1};
  PickColorRect(m);
  EXPECT_EQ(m.ColorMaskF, 254);
}

TEST_F(PickFixture, PointOutsideThePictureIsIgnored) {
  m.ProcessTarget = ptImageAndMask;
  // These points lie one step past the left, right and bottom edges (width 20, height 10). A line
  // or rectangle with one end there picks nothing either.
  for (TPoint p : {TPoint{-1, 0}, TPoint{20, 0}, TPoint{0, 10}}) {
    m.StrokeFrom = p;
    const PickResult r = PickColorPoint(m);
    EXPECT_FALSE(r.Paint || r.Mask);
    m.StrokeFrom = {0, 0};
    m.StrokeTo = p;
    EXPECT_FALSE(PickColorLine(m).Paint);
    EXPECT_FALSE(PickColorRect(m).Paint);
  }
  // None of the failed picks changed either swatch.
  EXPECT_EQ(m.ColorPaintF, (TColorSlot{1, 2, 3}));
  EXPECT_EQ(m.ColorMaskF, 9);
}
