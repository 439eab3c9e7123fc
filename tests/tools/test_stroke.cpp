// The stamping walk and the brush, marker, airbrush, blur and writing brushes on small pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_state.h"
#include "base/random.h"
#include "tools/pen_tip.h"
#include "tools/stroke.h"

namespace kavrin {
namespace {

// A white document with an all-255 mask and every painting tool at its defaults (square tips).
struct Doc {
  MainState m;
  explicit Doc(int32_t w = 100, int32_t h = 100, uint8_t grey = 255) {
    m.DocImage.SetSize(w, h, grey, grey, grey);
    m.DocMask.SetSize(w, h, 255, 255, 255);
    m.ImageWidth = w;
    m.ImageHeight = h;
    m.AutoSpaceCheck = 0;
    for (int32_t code = 1401; code <= 1407; ++code) {
      ResetToolSettings(m, code);
      BuildPenTip(m, code, "/nonexistent");
    }
  }
  // The canvas controller's press steps.
  void Press(int32_t x, int32_t y) {
    m.MouseHeld = 1;
    m.StampDistance = 100000;
    m.BackupImage = m.DocImage;
    m.BackupMask = m.DocMask;
    m.StrokeTo = {x, y};
    m.CurPressure = 0.0001;
  }
  int R(int32_t x, int32_t y) const { return m.DocImage.Pixel(x, y)[2]; }
  int M(int32_t x, int32_t y) const { return m.DocMask.Pixel(x, y)[0]; }
  void Pen(TPenHead& head, int32_t w, int32_t h, int32_t code, const char* shape = "四角形") {
    head.PenWidth = static_cast<int16_t>(w);
    head.PenHeight = static_cast<int16_t>(h);
    head.PenFile = shape;
    BuildPenTip(m, code, "/nonexistent");
  }
};

// The positions a segment walks (spacing 1), by the stamps they produce.
std::vector<TPoint> Walk(TPoint from, TPoint to, int32_t extend = 100) {
  Doc d(10, 10);
  d.m.ToolPaintBrush.Extend = static_cast<int16_t>(extend);
  PenStrokeSettings s = PenStrokeFor(d.m.ToolPaintBrush);
  s.HasExtend = true;
  s.Extend = extend;
  d.Press(from.x, from.y);
  std::vector<TPoint> at;
  WalkStroke(d.m, s, to.x, to.y, 0.0, [&](const Stamp& st) { at.push_back({st.cx, st.cy}); });
  return at;
}

TEST(StampWalk, PositionsOfASegment) {
  const std::vector<TPoint> expect{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2},
                                   {6, 2}, {7, 3}, {8, 3}, {9, 4}, {10, 4}};
  EXPECT_EQ(Walk({0, 0}, {10, 4}), expect);
  // |dx| = |dy| walks along x; a reversed segment walks back.
  EXPECT_EQ(Walk({0, 0}, {3, -3}), (std::vector<TPoint>{{0, 0}, {1, -1}, {2, -2}, {3, -3}}));
  const auto back = Walk({10, 0}, {0, 0});
  ASSERT_EQ(back.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(back[static_cast<size_t>(i)], (TPoint{10 - i, 0}));
  // Steep segments step y.
  EXPECT_EQ(Walk({0, 0}, {1, 3}), (std::vector<TPoint>{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
  // Extend 200 walks 21 positions, 10 beyond the end; 50 walks 6.
  const auto far = Walk({0, 0}, {10, 0}, 200);
  ASSERT_EQ(far.size(), 21u);
  EXPECT_EQ(far.back(), (TPoint{20, 0}));
  EXPECT_EQ(Walk({0, 0}, {10, 0}, 50).size(), 6u);
}

TEST(StampWalk, DirtyRectangleHoldsWidthAndHeight) {
  Doc d;
  d.m.ToolPaintBrush.Extend = 100;
  d.Press(10, 20);
  StrokeBrush(d.m, 30, 25, 0.0);
  // l = 10 − 10, t = 20 − 10, r = 30 + 20, b = 25 + 20
  EXPECT_EQ(d.m.DirtyRect, (std::array<int32_t, 4>{0, 10, 50, 35}));
  d.m.ToolPaintBrush.Extend = 200;
  d.Press(10, 20);
  StrokeBrush(d.m, 30, 25, 0.0);
  // w = 50 × 2 = 100, h = 70: (50 − 100, 45 − 70, 200, 140)
  EXPECT_EQ(d.m.DirtyRect, (std::array<int32_t, 4>{-50, -25, 200, 140}));
}

TEST(StampWalk, SpacingRunsAcrossSegments) {
  Doc d;
  EXPECT_EQ(StampSpacing(d.m, 20, 20, 1), 1);
  d.m.AutoSpaceCheck = 1;
  d.m.AutoSpaceSense = 30;
  EXPECT_EQ(StampSpacing(d.m, 20, 20, 1), 1);    // 40 / 30 + 1 − 1
  EXPECT_EQ(StampSpacing(d.m, 100, 100, 2), 7);  // 200 / 30 + 2 − 1
  d.m.AutoSpaceSense = 0;                        // guarded divisor
  EXPECT_GE(StampSpacing(d.m, 20, 20, 1), 1);
  d.m.AutoSpaceCheck = 0;
  EXPECT_EQ(StampSpacing(d.m, 20, 20, 0), 1);

  // Space 3: every third position counted from the press; a segment's end and the next one's
  // start are two positions.
  PenStrokeSettings s = PenStrokeFor(d.m.ToolPaintBrush);
  s.Space = 3;
  d.Press(0, 0);
  std::vector<TPoint> at;
  auto rec = [&](const Stamp& st) { at.push_back({st.cx, st.cy}); };
  WalkStroke(d.m, s, 0, 0, 0.0, rec);  // press: (0,0) stamps
  WalkStroke(d.m, s, 4, 0, 0.0, rec);  // (0..4,0): positions 2..6 -> position 4 is (2,0)
  WalkStroke(d.m, s, 6, 0, 0.0, rec);  // (4,0),(5,0),(6,0): positions 7..9 -> (4,0) again
  EXPECT_EQ(at, (std::vector<TPoint>{{0, 0}, {2, 0}, {4, 0}}));
}

TEST(Brush, PaintsTheTipAndClipsAtTheEdges) {
  Doc d(30, 30);
  d.m.ColorPaintF = {10, 20, 30};
  d.Pen(d.m.ToolPaintBrush, 4, 4, 1401);
  d.Press(0, 0);
  StrokeBrush(d.m, 0, 0, 0.0);
  // Pen columns −2..1 and rows −2..1 around (0, 0): only (0..1, 0..1) lie inside.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      const uint8_t* p = d.m.DocImage.Pixel(x, y);
      const bool in = x < 2 && y < 2;
      EXPECT_EQ(p[2], in ? 10 : 255) << x << "," << y;
      EXPECT_EQ(p[1], in ? 20 : 255);
      EXPECT_EQ(p[0], in ? 30 : 255);
    }
  // A segment wholly outside changes nothing but still sets the dirty rectangle.
  const Bitmap before = d.m.DocImage;
  StrokeBrush(d.m, -50, -50, 0.0);
  StrokeBrush(d.m, -60, -40, 0.0);
  EXPECT_EQ(d.m.DocImage, before);
  EXPECT_EQ(d.m.DirtyRect[0], -62);
}

TEST(Brush, StrongestChangeKeepsStampsFromPilingUp) {
  auto paint = [](bool scrub) {
    auto dp = std::make_unique<Doc>(60, 20);
    Doc& d = *dp;
    d.m.ToolPaintBrush.Trans = 50;
    d.Press(20, 10);
    StrokeBrush(d.m, 20, 10, 0.0);
    if (scrub) {
      StrokeBrush(d.m, 25, 10, 0.0);
      StrokeBrush(d.m, 20, 10, 0.0);
      StrokeBrush(d.m, 20, 10, 0.0);
    }
    return dp;
  };
  const auto once = paint(false), twice = paint(true);
  EXPECT_EQ(once->R(20, 10), 127);  // (255 × 50 + 0 × 50) / 100
  EXPECT_EQ(twice->R(20, 10), 127);
  EXPECT_EQ(twice->R(12, 10), once->R(12, 10));

  // A later, weaker stamp keeps the earlier value.
  Doc d(20, 20);
  d.Press(10, 10);
  StrokeBrush(d.m, 10, 10, 0.0);  // full black
  d.m.ToolPaintBrush.Trans = 80;
  StrokeBrush(d.m, 10, 10, 0.0);
  EXPECT_EQ(d.R(10, 10), 0);
}

TEST(Brush, ScatterDrawsPerCellAndTarget) {
  // Rough 100 paints every cell; Rough 1 paints the cells whose draw % 100 is 0.
  for (int32_t rough : {100, 1}) {
    Doc d(20, 20);
    d.m.ToolPaintBrush.State = 1;
    d.m.ToolPaintBrush.Rough = rough;
    RandomSeed(7);
    d.Press(10, 10);
    StrokeBrush(d.m, 10, 10, 0.0);
    RandomSeed(7);
    int expectPainted = 0, painted = 0;
    for (int i = 0; i < 400; ++i) expectPainted += RandomNext() % 100 < rough ? 1 : 0;
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 20; ++x) painted += d.R(x, y) == 0 ? 1 : 0;
    EXPECT_EQ(painted, expectPainted) << rough;
    if (rough == 100) {
      EXPECT_EQ(painted, 400);
    } else {
      EXPECT_LT(painted, 20);
    }
  }
  // Image and mask each draw: 800 draws for a 20 × 20 stamp.
  Doc d(20, 20);
  d.m.ProcessTarget = ptImageAndMask;
  d.m.ToolPaintBrush.State = 1;
  RandomSeed(3);
  d.Press(10, 10);
  StrokeBrush(d.m, 10, 10, 0.0);
  const uint64_t after = RandomGetState();
  RandomSeed(3);
  for (int i = 0; i < 800; ++i) RandomNext();
  EXPECT_EQ(after, RandomGetState());
}

TEST(Brush, MaskWeightAndMaskPainting) {
  // ptImageOnly with a mask: level 255 keeps the pixel, 0 lets the stamp through, 128 half way.
  Doc d(20, 20);
  d.m.MaskState = mdImageOnly;
  d.m.DocMask.Pixel(5, 5)[0] = 255;
  d.m.DocMask.Pixel(6, 5)[0] = 0;
  d.m.DocMask.Pixel(7, 5)[0] = 128;
  d.Press(10, 10);
  StrokeBrush(d.m, 10, 10, 0.0);
  EXPECT_EQ(d.R(5, 5), 255);
  EXPECT_EQ(d.R(6, 5), 0);
  EXPECT_EQ(d.R(7, 5), 128);  // (255 × 128 + 127 × 0) / 255

  // ptMaskOnly: ColorMaskF 0 with full ink writes 0 into all three bytes, the image stays.
  Doc k(20, 20);
  k.m.ProcessTarget = ptMaskOnly;
  k.m.ColorMaskF = 0;
  k.Press(10, 10);
  StrokeBrush(k.m, 10, 10, 0.0);
  const uint8_t* mp = k.m.DocMask.Pixel(10, 10);
  EXPECT_EQ(mp[0], 0);
  EXPECT_EQ(mp[1], 0);
  EXPECT_EQ(mp[2], 0);
  EXPECT_EQ(k.R(10, 10), 255);

  // ptImageAndMask: the image is not weighted, the mask blends with bmNormal.
  Doc b(20, 20);
  b.m.ProcessTarget = ptImageAndMask;
  b.m.MaskState = mdImageOnly;
  b.m.ColorMaskF = 100;
  b.Press(10, 10);
  StrokeBrush(b.m, 10, 10, 0.0);
  EXPECT_EQ(b.M(10, 10), 100);  // (255 × 0 + 255 × 100) / 255
  EXPECT_EQ(b.R(10, 10), 0);    // mask level 255, yet painted
}

TEST(Brush, PressureShrinksAndWeakensThePen) {
  Doc d(100, 100);
  d.m.PenDetected = 1;
  d.m.TabletMax = 0.5f;
  d.Press(50, 50);
  StrokeBrush(d.m, 50, 50, 0.25);  // zero-length: pressure 0.00001, one pixel at transparency 100
  EXPECT_EQ(d.R(50, 50), 255);
  StrokeBrush(d.m, 60, 50, 0.25);  // 0.25 all along: 10 × 10 at transparency 50
  EXPECT_EQ(d.R(55, 50), 127);
  EXPECT_EQ(d.R(55, 45), 127);
  EXPECT_EQ(d.R(55, 44), 255);
  EXPECT_EQ(d.R(55, 54), 127);
  EXPECT_EQ(d.R(55, 55), 255);
  // At TabletMax the full pen and Trans apply.
  Doc f(100, 100);
  f.m.PenDetected = 1;
  f.m.TabletMax = 0.5f;
  f.Press(50, 50);
  f.m.CurPressure = 0.5;
  StrokeBrush(f.m, 60, 50, 0.5);
  EXPECT_EQ(f.R(55, 40), 0);
  // A one-position walk of a non-empty segment (Extend 50 on 1 px) takes CurPressure.
  Doc e(100, 100);
  e.m.PenDetected = 1;
  e.m.TabletMax = 0.5f;
  e.m.ToolPaintBrush.Extend = 50;
  e.Press(50, 50);
  e.m.CurPressure = 0.0;
  StrokeBrush(e.m, 51, 50, 0.5);
  EXPECT_EQ(e.R(50, 40), 0);
}

TEST(Brush, CellWith256InOnePlaneIsNotPainted) {
  Doc d(20, 20);
  d.Pen(d.m.ToolPaintBrush, 3, 3, 1401);
  d.m.ToolPaintBrush.Tip->At(1, 1, 1) = 256;  // green plane of the centre cell
  d.Press(10, 10);
  StrokeBrush(d.m, 10, 10, 0.0);
  EXPECT_EQ(d.R(10, 10), 255);
  EXPECT_EQ(d.R(9, 9), 0);
}

TEST(Marker, CrossingDarkensWhereTheBrushDoesNot) {
  auto cross = [](bool marker) {
    Doc d(60, 60);
    auto& r = marker ? static_cast<TPenHead&>(d.m.ToolPaintMaker) : static_cast<TPenHead&>(d.m.ToolPaintBrush);
    d.Pen(r, 5, 5, marker ? 1402 : 1401);
    d.m.ToolPaintBrush.Trans = 90;
    d.m.ToolPaintMaker.Trans = 90;
    auto stroke = marker ? StrokeMarker : StrokeBrush;
    d.Press(10, 30);  // one stroke: along, up to the top and down across its own path
    stroke(d.m, 10, 30, 0.0);
    stroke(d.m, 50, 30, 0.0);
    stroke(d.m, 30, 10, 0.0);
    stroke(d.m, 30, 50, 0.0);
    return std::pair<int, int>{d.R(30, 30), d.R(20, 30)};
  };
  const auto brush = cross(false), marker = cross(true);
  EXPECT_EQ(brush.first, brush.second);
  EXPECT_EQ(brush.first, 229);  // one tenth toward black
  EXPECT_LT(marker.first, marker.second);
  EXPECT_LT(marker.second, 229);  // the marker builds up along its own path too
}

TEST(Airbrush, BuildsUpPerCall) {
  Doc d(80, 40);
  d.Press(20, 20);
  StrokeAirbrush(d.m, 20, 20, 0.0);
  EXPECT_EQ(d.R(20, 20), 229);  // Trans 90
  // The copy back covers the dirty rectangle (10, 10, 31, 30) plus one pixel right and below.
  d.m.DocImage.Pixel(41, 20)[2] = 0;
  d.m.DocImage.Pixel(42, 20)[2] = 0;
  StrokeAirbrush(d.m, 21, 20, 0.0);  // two stamps over the same pixel in one call: no pile-up
  EXPECT_EQ(d.R(20, 20), 206);
  EXPECT_EQ(d.m.BackupImage.Pixel(20, 20)[2], 206);
  EXPECT_EQ(d.m.DirtyRect, (std::array<int32_t, 4>{10, 10, 31, 30}));
  EXPECT_EQ(d.m.BackupImage.Pixel(41, 20)[2], 0);
  EXPECT_EQ(d.m.BackupImage.Pixel(42, 20)[2], 255);
}

TEST(PickUpBrushes, PickUpRepeatsTheEdgeColumn) {
  Doc d(10, 10);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) d.m.DocImage.Pixel(x, y)[2] = static_cast<uint8_t>(x * 10 + y);
  d.Pen(d.m.ToolPaintBlur, 4, 4, 1404);
  d.Press(0, 5);
  PickUpBlur(d.m, 0, 5);
  const auto& red = d.m.ToolPaintBlur.PickUp->Planes[0];
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t Y = 5 + i - 2;
    EXPECT_EQ(red[static_cast<size_t>(0 * 250 + i)], Y);  // column −2 -> 0
    EXPECT_EQ(red[static_cast<size_t>(1 * 250 + i)], Y);  // column −1 -> 0
    EXPECT_EQ(red[static_cast<size_t>(2 * 250 + i)], Y);
    EXPECT_EQ(red[static_cast<size_t>(3 * 250 + i)], 10 + Y);
  }
}

TEST(PickUpBrushes, WritingBrushMixesPaintAndCarriedColour) {
  auto write = [](int16_t count, TColorSlot paint) {
    Doc d(40, 40, 200);
    d.m.ColorPaintF = paint;
    d.m.ToolPaintWrite.Count = count;
    d.m.ToolPaintWrite.Trans = 0;
    d.Press(20, 20);
    PickUpWrite(d.m, 20, 20);
    StrokeWrite(d.m, 20, 20, 0.0);
    if (count == 100) StrokeWrite(d.m, 25, 20, 0.0);
    return d.m.DocImage;
  };
  // Count 1: (0 × 99 + 200 × 901) / 1000 = 180 at the first stamp.
  EXPECT_EQ(write(1, {0, 0, 0}).Pixel(20, 20)[2], 180);
  // Count 100: the paint colour has no effect.
  EXPECT_EQ(write(100, {0, 0, 0}), write(100, {255, 0, 40}));
  EXPECT_EQ(write(100, {0, 0, 0}).Pixel(22, 20)[2], 200);
}

TEST(PickUpBrushes, BlurDragsThePickedUpPatch) {
  Doc d(40, 20);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      uint8_t* p = d.m.DocImage.Pixel(x, y);
      p[0] = p[1] = p[2] = 0;
    }
  d.Pen(d.m.ToolPaintBlur, 6, 6, 1404);
  d.m.ToolPaintBlur.Count = 100;
  d.Press(5, 10);
  PickUpBlur(d.m, 5, 10);
  StrokeBlur(d.m, 5, 10, 0.0);  // a click: every pixel mixed with its own colour
  EXPECT_EQ(d.R(5, 10), 0);
  EXPECT_EQ(d.R(12, 10), 255);
  StrokeBlur(d.m, 25, 10, 0.0);  // the black patch moves along
  EXPECT_EQ(d.R(25, 10), 0);
  EXPECT_EQ(d.R(25, 4), 255);
}

}  // namespace
}  // namespace kavrin

namespace kavrin {
namespace {

// The image part is the same whether the mask is painted too (the per-cell path) or not (the
// row path): random picture, random inks with cells outside the pen, several transparencies.
TEST(Brush, RowPathAgreesWithTheCellPath) {
  for (bool marker : {false, true}) {
    for (int16_t trans : {0, 37, 100}) {
      Bitmap results[2];
      for (int target = 0; target < 2; ++target) {
        Doc d(64, 48);
        RandomSeed(11);
        for (int32_t y = 0; y < 48; ++y)
          for (int32_t x = 0; x < 64 * 3; ++x) d.m.DocImage.ScanLine(y)[x] = static_cast<uint8_t>(RandomBelow(256));
        TPenHead& head = marker ? static_cast<TPenHead&>(d.m.ToolPaintMaker) : static_cast<TPenHead&>(d.m.ToolPaintBrush);
        d.Pen(head, 13, 9, marker ? 1402 : 1401);
        for (int p = 0; p < 3; ++p)
          for (int32_t x = 0; x < 13; ++x)
            for (int32_t y = 0; y < 9; ++y) head.Tip->At(p, x, y) = static_cast<int16_t>(RandomBelow(40) == 0 ? 256 : RandomBelow(256));
        d.m.ToolPaintBrush.Trans = trans;
        d.m.ToolPaintMaker.Trans = trans;
        d.m.ColorPaintF = {200, 13, 77};
        d.m.ProcessTarget = target == 0 ? ptImageOnly : ptImageAndMask;
        auto stroke = marker ? StrokeMarker : StrokeBrush;
        d.Press(3, 5);
        for (TPoint p : {TPoint{3, 5}, TPoint{30, 20}, TPoint{60, 44}, TPoint{10, 40}, TPoint{-4, 47}}) stroke(d.m, p.x, p.y, 0.0);
        results[target] = d.m.DocImage;
      }
      EXPECT_TRUE(results[0] == results[1]) << "marker " << marker << " trans " << trans;
    }
  }
}

}  // namespace
}  // namespace kavrin
