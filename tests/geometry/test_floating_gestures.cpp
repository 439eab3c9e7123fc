// The move and transform gestures driven through the canvas controller: handle picking, moves,
// handle drags turning into transform values, one undo step per gesture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/view.h"
#include "geometry/floating.h"
#include "geometry/floating_gestures.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;

// An undo step counts only when a commit asks to push with no mouse button held, so an entire
// gesture should yield exactly one; each XorQuad call counts as a drawn figure.
class Host : public CanvasHost {
 public:
  explicit Host(MainState& m) : m_(m) {}
  bool ProgressBusy() const override { return false; }
  void CommitAndRedraw() override {
    if (m_.UndoRequest == urPush && m_.MouseHeld == 0) ++undoSteps;
  }
  void RefreshMaskState() override {}
  void XorQuad(TPoint, TPoint, TPoint, TPoint) override { ++figures; }
  void XorLine(TPoint, TPoint) override {}
  void XorEllipse(TPoint, TPoint) override {}
  void ShowSideInfo(uint8_t, const std::array<std::string, 8>&) override {}
  void PopupImageMenu() override {}
  void MoveRulerChips(int32_t, int32_t) override {}
  void HideRulerChips() override {}
  TPoint PaintSize() const override { return {800, 600}; }
  void ShowError(const std::string&) override {}
  void StartRepeat() override {}
  void StopRepeat() override {}
  MainState& m_;
  int undoSteps = 0;
  int figures = 0;
};

// The piece is lifted before the controller is built. The render and composite hooks count their
// calls around the real functions, and warn keeps the last message.
struct Rig {
  std::unique_ptr<MainState> m = std::make_unique<MainState>();
  Host host{*m};
  ToolEngines engines;
  int renders = 0, composites = 0;
  std::string warned;
  std::unique_ptr<CanvasController> c;

  Rig(int16_t tool, int32_t zoom, int32_t l, int32_t t, int32_t r, int32_t b) {
    m->DocImage = Coords(200, 150);
    m->DocMask.SetSize(200, 150, 255, 255, 255);
    m->ImageWidth = 200;
    m->ImageHeight = 150;
    for (int32_t y = t; y <= b; ++y)
      for (int32_t x = l; x <= r; ++x) std::fill(m->DocMask.Pixel(x, y), m->DocMask.Pixel(x, y) + 3, uint8_t{0});
    m->MaskState = mdOutline;
    auto& s = m->ToolVarietyAll;
    s.ExpaW = s.ExpaH = s.DistT = s.DistB = s.DistL = s.DistR = 100;
    m->Zoom = static_cast<int16_t>(zoom);
    m->ToolCode = tool;
    NullProgressSink sink;
    LiftSelection(*m, sink);
    FloatGestureOps ops;
    ops.render = [this](MainState& st) {
      ++renders;
      RenderTransform(st, NullProgressSink::Instance());
    };
    ops.composite = [this](MainState& st) {
      ++composites;
      CompositeFloating(st, NullProgressSink::Instance());
    };
    ops.warn = [this](MainState&, const std::string& t) { warned = t; };
    engines.FloatPress = FloatGesturePress;
    engines.FloatDrag = FloatGestureDrag;
    // Release is wrapped so the counting ops reach FloatGestureRelease while the press and drag
    // hooks stay plain functions.
    engines.FloatRelease = [ops](MainState& st, CanvasHost& h, TPoint p) { FloatGestureRelease(st, h, p, ops); };
    c = std::make_unique<CanvasController>(*m, host, engines);
  }
  // One press, two moves through the midpoint, and a release at the target.
  void Drag(TPoint from, TPoint to) {
    c->Press(1, from.x, from.y);
    c->Move((from.x + to.x) / 2, (from.y + to.y) / 2);
    c->Move(to.x, to.y);
    c->Release(1, to.x, to.y);
  }
};

TEST(FloatGestures, MoveToolDragsThePiece) {
  // Tool 1001 shifts the 20–59 box 40 right to 60–99 with one composite and one undo step.
  Rig r(1001, 100, 20, 10, 59, 49);
  const uint8_t blue = r.m->DocImage.Pixel(20, 10)[0];
  r.Drag({30, 30}, {70, 30});
  EXPECT_EQ(r.m->FloatBounds, (std::array<int32_t, 4>{60, 10, 99, 49}));
  EXPECT_EQ(r.m->DocImage.Pixel(60, 10)[0], blue);
  EXPECT_EQ(r.composites, 1);
  EXPECT_EQ(r.host.undoSteps, 1);
  EXPECT_GE(r.host.figures, 3) << "the rubber rectangle is drawn and erased";
}

TEST(FloatGestures, PressAwayFromHandlesMovesForEveryTransformTool) {
  for (int16_t tool : {1101, 1102, 1103}) {
    Rig r(tool, 100, 20, 10, 59, 49);
    // (35, 30) lies inside the 20–59 × 10–49 box and at least 10 pixels from every corner and edge
    // midpoint, so each transform tool moves the piece by (10, 5) without rendering.
    r.Drag({35, 30}, {45, 35});
    EXPECT_EQ(r.m->TransformHandle, 0) << tool;
    EXPECT_EQ(r.m->FloatBounds, (std::array<int32_t, 4>{30, 15, 69, 54})) << tool;
    EXPECT_EQ(r.renders, 0) << tool;
    EXPECT_EQ(r.host.undoSteps, 1) << tool;
  }
}

TEST(FloatGestures, HandleDragsBecomeTransformValues) {
  struct Row {
    const char* name;
    int16_t tool;
    int32_t zoom, right;  // the selection runs from (20, 10) to (right, 59)
    TPoint press, release;
    int32_t TVarietySettings::*field;
    int32_t expected;
  };
  // At zoom 400 the inclusive right and bottom take the whole zoomed pixel, so BR sits on screen
  // at (119 + 1) × 4 = 480 and (59 + 1) × 4 = 240; the press at 484 is 4 off, and 40 screen pixels
  // are 10 document pixels. Distance presses at the top midpoint, x 70; incline at the left
  // midpoint, y 34.
  const Row rows[] = {
      {"expand BR, W0 99", 1101, 100, 119, {119, 59}, {129, 59}, &TVarietySettings::ExpaW, 110},
      {"expand BR at zoom 400, 4 px off", 1101, 400, 119, {484, 244}, {524, 244}, &TVarietySettings::ExpaW, 110},
      {"distance top", 1103, 100, 120, {70, 10}, {75, 10}, &TVarietySettings::DistT, 90},
      {"incline left", 1102, 100, 120, {20, 34}, {20, 27}, &TVarietySettings::InclL, -7},
  };
  for (const Row& row : rows) {
    Rig r(row.tool, row.zoom, 20, 10, row.right, 59);
    r.Drag(row.press, row.release);
    EXPECT_NE(r.m->TransformHandle, 0) << row.name;
    EXPECT_EQ(r.m->ToolVarietyAll.*row.field, row.expected) << row.name;
    EXPECT_EQ(r.renders, 1) << row.name;
    EXPECT_EQ(r.host.undoSteps, 1) << row.name;
  }
  // One screen pixel further at zoom 400 misses the handle: the piece moves instead.
  Rig miss(1101, 400, 20, 10, 119, 59);
  // 485 is 5 off the corner at 480, so the drag moves the piece 10 document pixels and the left
  // goes from 20 to 30.
  miss.Drag({485, 244}, {525, 244});
  EXPECT_EQ(miss.m->ToolVarietyAll.ExpaW, 100);
  EXPECT_EQ(miss.renders, 0);
  EXPECT_EQ(miss.m->FloatBounds[0], 30);
}

TEST(FloatGestures, ExpandByBottomRightKeepsTheTopLeft) {
  // Width 110 from left 20 puts the inclusive right at 20 + 110 − 1 = 129, with the top-left
  // unchanged.
  Rig r(1101, 100, 20, 10, 119, 59);
  r.Drag({119, 59}, {129, 59});
  EXPECT_EQ(r.m->FloatBounds, (std::array<int32_t, 4>{20, 10, 129, 59}));
  EXPECT_EQ(r.m->FloatImage.Width(), 110);
}

TEST(FloatGestures, OversizedResultWarnsAndKeepsValues) {
  Rig r(1102, 100, 20, 10, 120, 59);
  // A preset near the limit plus a 20-pixel incline drag overshoots, so the release warns and
  // neither renders nor writes InclT.
  r.m->ToolVarietyAll.InclT = 31990;
  r.Drag({70, 10}, {90, 10});
  EXPECT_EQ(r.warned, kMsgTransformTooLarge);
  EXPECT_EQ(r.m->ToolVarietyAll.InclT, 31990);
  EXPECT_EQ(r.renders, 0);
}

// The redraw and the press agree: the centre of every handle the redraw draws is that handle's hit,
// and the outline runs through the corners the drag starts from, also above zoom 100 where the
// right and bottom sides take in the whole zoomed pixel and the scroll is no multiple of it.
TEST(FloatGestures, EveryDrawnHandleIsHitAtItsCentre) {
  // Zooms below and above 100 and a scroll offset other than a multiple of the zoomed pixel test
  // both rounding directions; the corners form a skewed quadrilateral so no two handles coincide.
  for (const int16_t tool : {1101, 1102, 1103})
    for (const int32_t zoom : {50, 100, 300, 700})
      for (const TPoint scroll : {TPoint{0, 0}, TPoint{-7, -12}}) {
        MainState m;
        m.ToolCode = tool;
        m.Zoom = static_cast<int16_t>(zoom);
        m.ScrollOffset = scroll;
        m.FloatCorners = {TPoint{20, 10}, TPoint{14, 61}, TPoint{121, 5}, TPoint{133, 70}};  // TL, BL, TR, BR
        m.FloatBounds = {14, 5, 133, 70};
        const std::string how = "tool " + std::to_string(tool) + " zoom " + std::to_string(zoom) + " scroll " +
                                std::to_string(scroll.x);
        const FloatOutline drawn = FloatingOutline(tool, zoom, scroll, m.FloatBounds, m.FloatCorners);
        const std::array<TPoint, 4> c = FloatScreenCorners(m);
        // The outline runs TL, TR, BR, BL, which is corner index order 0, 2, 3, 1.
        EXPECT_EQ(drawn.points, (std::array<TPoint, 4>{c[0], c[2], c[3], c[1]})) << how;
        std::vector<int16_t> hit;
        // Each drawn handle's point is offset by 4 on both axes, its centre per the comment above;
        // tool 1101 must hit all eight handles and the other tools only the four edge midpoints.
        for (const TPoint& h : drawn.handles) hit.push_back(HitTransformHandle(tool, c, TPoint{h.x + 4, h.y + 4}));
        std::sort(hit.begin(), hit.end());
        const std::vector<int16_t> all{11, 12, 13, 14, 21, 22, 23, 24}, edges{21, 22, 23, 24};
        EXPECT_EQ(hit, tool == 1101 ? all : edges) << how;
      }
}

}  // namespace
}  // namespace kavrin
