#include <gtest/gtest.h>

#include <set>

#include "app/main_state.h"
#include "tools/shapes.h"
#include "tools/text_tip.h"

using namespace kavrin;

namespace {

struct Recorder : ProgressSink {
  void ReportProgress(int32_t t, int32_t c) override { calls.emplace_back(t, c); }
  void Pump() override {}
  std::vector<std::pair<int32_t, int32_t>> calls;
};

// A white 40 × 30 document with its backups and a one-cell full-ink pen on every shape record.
struct ShapeFixture : ::testing::Test {
  MainState m;
  Recorder progress;
  void SetUp() override {
    progress.calls.clear();
    m.ProcessTarget = ptImageOnly;
    m.MaskState = mdNoMask;
    m.AutoSpaceCheck = 0;
    m.DocImage.SetSize(40, 30, 255, 255, 255);
    m.DocMask.SetSize(40, 30, 255, 255, 255);
    m.ColorPaintF = {0, 0, 0};
    m.ColorPaintB = {0, 0, 0};
    for (TShapeSettings* r : {&m.ToolSharpSquare, &m.ToolSharpCircle, &m.ToolSharpStraight, &m.ToolSharpFree}) {
      r->PenWidth = r->PenHeight = 1;
      for (auto& p : r->Tip->Planes) p[0] = 255;
      r->Space = 1;
      r->Trans = 0;
    }
    Press();
  }
  void Press() {
    m.BackupImage = m.DocImage;
    m.BackupMask = m.DocMask;
    m.StampDistance = 100000;
  }
  uint8_t At(int32_t x, int32_t y) const { return m.DocImage.Pixel(x, y)[0]; }
  std::set<std::pair<int, int>> Dark() const {
    std::set<std::pair<int, int>> s;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x)
        if (At(x, y) != 255) s.insert({x, y});
    return s;
  }
};

std::vector<TPoint> Walk(MainState& m, int32_t space, TPoint a, TPoint b) {
  std::vector<TPoint> out;
  ShapeLineWalk(m, space, a, b, [&](TPoint p) { out.push_back(p); });
  return out;
}

std::vector<TPoint> Pass0(int32_t l, int32_t t, int32_t r, int32_t b) {
  const EllipseParams e = EllipseFor(l, t, r, b);
  std::vector<TPoint> out;
  EllipseWalk(e, [&](double x, double y) { out.push_back({static_cast<int32_t>(e.cx + x), static_cast<int32_t>(e.cy + y)}); });
  return out;
}

}  // namespace

TEST_F(ShapeFixture, LineWalkVisitsBresenhamPositionsTiesOnX) {
  m.StampDistance = 100000;
  EXPECT_EQ(Walk(m, 1, {0, 0}, {3, 1}), (std::vector<TPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  EXPECT_EQ(Walk(m, 1, {0, 0}, {2, 2}), (std::vector<TPoint>{{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_EQ(Walk(m, 1, {3, 1}, {0, 0}), (std::vector<TPoint>{{3, 1}, {2, 1}, {1, 0}, {0, 0}}));
  EXPECT_EQ(Walk(m, 1, {5, 5}, {5, 5}), (std::vector<TPoint>{{5, 5}}));
}

TEST_F(ShapeFixture, SpacingRunsOnAcrossFreehandSegments) {
  m.ToolSharpFree.Space = 3;
  m.FreehandPoints = {{0, 5}, {4, 5}, {8, 5}};  // the joint (4, 5) counts twice
  DrawFreehand(m, progress);
  // Positions 0..4 then 4..8: stamps on walk positions 0, 3, 6, 9 → x = 0, 3, 5, 8.
  EXPECT_EQ(Dark(), (std::set<std::pair<int, int>>{{0, 5}, {3, 5}, {5, 5}, {8, 5}}));
  EXPECT_EQ(progress.calls, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {2, 1}}));
  EXPECT_TRUE(m.FreehandPoints.empty());
  EXPECT_EQ(m.StrokeTo, (TPoint{8, 5}));
}

TEST_F(ShapeFixture, FreehandClickDrawsNothingAndEmptiesTheList) {
  m.FreehandPoints = {{3, 3}};
  EXPECT_TRUE(DrawFreehand(m, progress));
  EXPECT_TRUE(Dark().empty());
  EXPECT_TRUE(m.FreehandPoints.empty());
  EXPECT_TRUE(progress.calls.empty());
}

TEST_F(ShapeFixture, CrossingStampsKeepTheStrongestChange) {
  m.ToolSharpFree.Trans = 50;
  m.ColorPaintF = {0, 0, 0};
  m.FreehandPoints = {{0, 5}, {10, 5}, {5, 0}, {5, 10}};  // crosses (5, 5)
  DrawFreehand(m, progress);
  EXPECT_EQ(At(5, 5), 127);  // not 63: stamps of one figure never pile up
  EXPECT_EQ(At(2, 5), 127);
}

TEST_F(ShapeFixture, MaskBlendingFollowsTheTarget) {
  m.ColorMaskF = 0;
  m.StrokeFrom = {2, 2};
  m.StrokeTo = {4, 2};
  m.ProcessTarget = ptMaskOnly;
  DrawStraightLine(m);
  EXPECT_TRUE(Dark().empty());
  EXPECT_LT(m.DocMask.Pixel(3, 2)[0], 255);

  SetUp();
  m.ProcessTarget = ptImageAndMask;
  m.StrokeFrom = {2, 2};
  m.StrokeTo = {4, 2};
  DrawStraightLine(m);
  EXPECT_EQ(m.DocMask.Pixel(3, 2)[0], 0);
  EXPECT_EQ(At(3, 2), 0);

  // ptImageOnly with a mask: level 255 keeps the pixel, level 0 takes the full stamp.
  SetUp();
  m.MaskState = mdImageOnly;
  m.DocMask.Pixel(2, 2)[0] = 0;
  Press();
  m.StrokeFrom = {2, 2};
  m.StrokeTo = {3, 2};
  DrawStraightLine(m);
  EXPECT_EQ(At(2, 2), 0);
  EXPECT_EQ(At(3, 2), 255);
}

TEST(ShapeEllipse, WalkPositionsOfPassZero) {
  EXPECT_EQ(Pass0(0, 0, 10, 6), (std::vector<TPoint>{{10, 3}, {10, 4}, {9, 5}, {8, 5}, {7, 6}, {6, 6}, {5, 6}}));
  EXPECT_EQ(Pass0(10, 10, 21, 17),
            (std::vector<TPoint>{{21, 13}, {21, 14}, {20, 15}, {19, 16}, {18, 16}, {17, 16}, {16, 16}}));
  EXPECT_FALSE(EllipseFor(0, 0, 5, 0).Valid);
  EXPECT_FALSE(EllipseFor(0, 0, 0, 5).Valid);
  EXPECT_EQ(Pass0(3, 3, 3, 3), (std::vector<TPoint>{{3, 3}}));
}

TEST_F(ShapeFixture, EllipseFillBlendsEachRowOncePerVisit) {
  m.ToolSharpCircle.Trans = 50;
  m.StrokeFrom = {10, 10};
  m.StrokeTo = {21, 17};
  ASSERT_TRUE(DrawCircleFill(m, progress));
  auto times = [](int n) {  // white blended n times toward black at 50 %
    int v = 255;
    for (int i = 0; i < n; ++i) v = v * 50 / 100;
    return v;
  };
  for (int32_t y : {11, 12, 14, 15}) EXPECT_EQ(At(15, y), times(1)) << y;
  for (int32_t x = 10; x <= 20; ++x) EXPECT_EQ(At(x, 13), times(2)) << x;
  const int counts[] = {1, 2, 3, 4, 3, 2, 1};
  for (int32_t x = 12; x <= 18; ++x) {
    EXPECT_EQ(At(x, 10), times(counts[x - 12])) << x;
    EXPECT_EQ(At(x, 16), times(counts[x - 12])) << x;
  }
  EXPECT_EQ(At(15, 17), 255);
  EXPECT_TRUE(progress.calls.empty());
}

TEST_F(ShapeFixture, EllipseWithOneZeroSideDrawsNothing) {
  m.StrokeFrom = {5, 5};
  m.StrokeTo = {15, 5};
  for (auto op : {DrawCircleFrame, DrawCircleFill, DrawCircleFrameFill}) {
    EXPECT_FALSE(op(m, progress));
    EXPECT_TRUE(Dark().empty());
  }
}

TEST_F(ShapeFixture, EllipseClickStampsTheOnePixelBox) {
  m.StrokeFrom = {7, 4};
  m.StrokeTo = {8, 5};  // the press point plus (1, 1)
  ASSERT_TRUE(DrawCircleFrame(m, progress));
  EXPECT_EQ(Dark(), (std::set<std::pair<int, int>>{{8, 4}, {7, 4}}));
  EXPECT_EQ(progress.calls.back(), std::make_pair(4, 3));
}

TEST_F(ShapeFixture, RectangleFillIsTheSameForAReversedDragAndClamps) {
  m.StrokeFrom = {3, 4};
  m.StrokeTo = {6, 8};
  DrawSquareFill(m, progress);
  const auto forward = Dark();
  EXPECT_EQ(forward.size(), 4u * 5u);
  EXPECT_EQ(progress.calls.back(), std::make_pair(8, 8));
  SetUp();
  m.StrokeFrom = {6, 8};
  m.StrokeTo = {3, 4};
  DrawSquareFill(m, progress);
  EXPECT_EQ(Dark(), forward);
  EXPECT_EQ(m.StrokeFrom, (TPoint{3, 4}));
  EXPECT_EQ(m.StrokeTo, (TPoint{6, 8}));
  // Wholly left of the picture: column 0 between top and bottom (kept as the tool has it).
  SetUp();
  m.StrokeFrom = {-9, 2};
  m.StrokeTo = {-5, 3};
  DrawSquareFill(m, progress);
  EXPECT_EQ(Dark(), (std::set<std::pair<int, int>>{{0, 2}, {0, 3}}));
}

TEST_F(ShapeFixture, RectangleOutlineStartsAtThePressCornerAndClickIsOnePixel) {
  m.StrokeFrom = {2, 2};
  m.StrokeTo = {2, 2};
  DrawSquareFrameFill(m, progress);
  EXPECT_EQ(Dark(), (std::set<std::pair<int, int>>{{2, 2}}));
  SetUp();
  m.ToolSharpSquare.Space = 3;
  m.StrokeFrom = {4, 4};
  m.StrokeTo = {1, 1};
  DrawSquareFrame(m, progress);
  // Edges from (4, 4): stamps at walk positions 0, 3, 6, 9, 12, 15.
  EXPECT_EQ(Dark(), (std::set<std::pair<int, int>>{{4, 4}, {1, 4}, {1, 2}, {2, 1}, {4, 1}}));
  EXPECT_EQ(progress.calls.size(), 4u);
}

// ---- Text stamp ---------------------------------------------------------------------------------

namespace {
// A W × H text tip from a picture: black where `ink` says so.
void MakeTip(MainState& m, int32_t w, int32_t h, bool hole) {
  Bitmap b(w, h);
  b.Fill(hole ? 0 : 255, hole ? 0 : 255, hole ? 0 : 255);
  uint8_t* p = b.Pixel(w / 2, h / 2);
  p[0] = p[1] = p[2] = hole ? 255 : 0;
  StoreTextTip(b, m.ToolFontBrush);
}
}  // namespace

TEST_F(ShapeFixture, TextClickStampsCentredOnThePress) {
  MakeTip(m, 5, 3, false);
  m.ToolFontBrush.Space = 1;
  m.StrokeTo = {20, 10};
  StampText(m, 20, 10);
  EXPECT_EQ(Dark(), (std::set<std::pair<int, int>>{{20, 10}}));
  EXPECT_EQ(m.DirtyRect, (std::array<int32_t, 4>{18, 9, 5, 3}));
}

TEST_F(ShapeFixture, TextSpacingOfTheWidthGivesSeparateCopies) {
  MakeTip(m, 5, 3, true);  // inverted: everything inked except the centre
  m.ToolFontBrush.Space = 6;  // the segment revisits the press point, so 6 puts copies 5 apart
  m.StrokeTo = {5, 10};
  StampText(m, 5, 10);
  StampText(m, 15, 10);
  // Copies at x = 5 and 10: each a 5 × 3 block with its centre untouched.
  for (int32_t cx : {5, 10}) EXPECT_EQ(At(cx, 10), 255) << cx;
  EXPECT_EQ(At(13, 10), 255);
  EXPECT_EQ(At(7, 10), 0);
  EXPECT_EQ(At(8, 10), 0);
  EXPECT_EQ(At(3, 9), 0);
  EXPECT_EQ(At(2, 10), 255);
  EXPECT_EQ(At(10, 12), 255);
}

TEST_F(ShapeFixture, WideTextTipStampsItsFullWidth) {
  Bitmap b(700, 2);
  b.Fill(0, 0, 0);
  StoreTextTip(b, m.ToolFontBrush);
  m.DocImage.SetSize(900, 10, 255, 255, 255);
  Press();
  m.StrokeTo = {450, 5};
  StampText(m, 450, 5);
  EXPECT_EQ(m.DocImage.Pixel(100, 4)[0], 0);
  EXPECT_EQ(m.DocImage.Pixel(799, 5)[0], 0);
  EXPECT_EQ(m.DocImage.Pixel(800, 5)[0], 255);
  EXPECT_EQ(m.DocImage.Pixel(450, 6)[0], 255);
}

TEST_F(ShapeFixture, FillsGiveTheSameImageOnEveryPath) {
  // The plain image fill and the per-pixel rule (taken with the mask as a target too) must agree,
  // also for figures cut by the picture's edges and centres on half pixels left of it.
  const TPoint boxes[][2] = {{{3, 2}, {20, 14}}, {{-3, 2}, {2, 9}}, {{-6, 5}, {1, 12}}, {{30, -4}, {47, 33}}, {{4, 4}, {4, 4}}};
  for (const auto& box : boxes)
    for (bool circle : {true, false}) {
      Bitmap results[2];
      for (int k = 0; k < 2; ++k) {
        SetUp();
        for (int32_t y = 0; y < 30; ++y)
          for (int32_t x = 0; x < 40; ++x) m.DocImage.Pixel(x, y)[1] = static_cast<uint8_t>(x * 5 + y);
        Press();
        m.ColorPaintB = {200, 10, 90};
        m.ToolSharpCircle.Trans = m.ToolSharpSquare.Trans = 37;
        m.ProcessTarget = k == 0 ? ptImageOnly : ptImageAndMask;
        m.StrokeFrom = box[0];
        m.StrokeTo = box[1];
        circle ? DrawCircleFill(m, progress) : DrawSquareFill(m, progress);
        results[k] = m.DocImage;
      }
      EXPECT_TRUE(results[0] == results[1]) << box[0].x << "," << box[0].y << " circle " << circle;
      EXPECT_FALSE(results[0] == m.BackupImage) << box[0].x << "," << box[0].y << " circle " << circle;
    }
}

// Ellipses far wider than the picture: each row's span is clipped to the picture by arithmetic, and
// the pixels are those of the column-by-column clipping it replaced (pinned). The first drag is the
// 3800 × 60 screen drag at zoom 1 % from the picture's corner (a 380000 × 6000 ellipse whose rows
// miss the picture), the second the same ellipse centred on it; then ellipses cut on both sides at
// zoom 100, with whole and half-pixel centres.
TEST_F(ShapeFixture, WideEllipsesAreClippedToThePictureRowByRow) {
  struct Case {
    int32_t zoom;
    TPoint from, to;
    uint64_t fill, frameFill;
  };
  const Case cases[] = {
      {1, {0, 0}, {3800, 60}, 12329149318312466949ull, 12329149318312466949ull},
      {1, {-1897, -27}, {1903, 33}, 12695126020088147382ull, 12695126020088147382ull},
      {100, {-100, 100}, {740, 300}, 8012492072520285061ull, 13583800156872682767ull},
      {100, {-101, -50}, {740, 520}, 16424349290338127290ull, 5614679530202825915ull},
      {100, {-3, 470}, {2000, 479}, 1651823889518841576ull, 13389724692334260887ull},
  };
  Bitmap picture(640, 480);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      uint8_t* p = picture.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 5 + y);
      p[1] = static_cast<uint8_t>(x ^ (y * 3));
      p[2] = static_cast<uint8_t>((x * y) >> 4);
    }
  auto hash = [](const Bitmap& b) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (int32_t y = 0; y < b.Height(); ++y)
      for (size_t i = 0; i < b.Stride(); ++i) h = (h ^ b.ScanLine(y)[i]) * 0x100000001b3ull;
    return h;
  };
  for (const Case& c : cases)
    for (bool frame : {false, true}) {
      m.DocImage = picture;
      m.DocMask.SetSize(640, 480, 255, 255, 255);
      m.Zoom = c.zoom;
      m.ToolSharpCircle.Trans = 37;
      m.ColorPaintB = {200, 10, 90};
      Press();
      m.StrokeFrom = c.from;
      m.StrokeTo = c.to;
      frame ? DrawCircleFrameFill(m, progress) : DrawCircleFill(m, progress);
      EXPECT_EQ(hash(m.DocImage), frame ? c.frameFill : c.fill)
          << c.from.x << "," << c.from.y << " zoom " << c.zoom << (frame ? " frame and fill" : " fill");
    }
}
