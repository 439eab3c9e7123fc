// The canvas event frame with a recording host and recording engines: conversions, each tool's
// gesture as a script of events with the engine calls it makes, the readouts, leaving the canvas,
// the busy guard, errors, and the marker's timed repeat.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/canvas_controller.h"
#include "tools/canvas_coords.h"

namespace kavrin {
namespace {

std::string P(TPoint p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

TEST(CanvasCoords, ScreenToImageAndBack) {
  struct Case {
    int32_t zoom;
    TPoint scroll, screen, image;
  };
  const Case cases[] = {
      {100, {0, 0}, {10, 20}, {10, 20}},    {50, {0, 0}, {10, 20}, {20, 40}},
      {300, {-7, 0}, {10, 0}, {5, 0}},      {100, {-30, -5}, {10, 20}, {40, 25}},
      {50, {-10, 0}, {10, 0}, {40, 0}},     {250, {-5, 0}, {11, 0}, {4 + 1, 0}},
      {250, {-4, 0}, {11, 0}, {4 + 1, 0}},  {200, {0, 0}, {-3, -1}, {-1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenToImage(c.screen, c.zoom, c.scroll), c.image) << c.zoom << P(c.screen);
  // Image to screen: z ≤ 100 scales and adds the offset; above 100 the offset is cut to a
  // multiple of k and the far side of a pixel adds k.
  EXPECT_EQ(ImageToScreen(10, 50, -3), 2);
  EXPECT_EQ(ImageToScreen(10, 100, -3), 7);
  EXPECT_EQ(ImageToScreen(2, 300, -7), 0);
  EXPECT_EQ(ImageToScreen(2, 300, -7, true), 3);
  EXPECT_EQ(ImageToScreen(2, 100, 0, true), 2);
  EXPECT_EQ(ScreenToImage(5, 0, 0), 500);  // a zoom of 0 counts as 1
}

class RecordingHost : public CanvasHost {
 public:
  explicit RecordingHost(MainState& m) : m_(m) {}
  bool ProgressBusy() const override { return busy; }
  void CommitAndRedraw() override {
    if (m_.UndoRequest == urPush && m_.MouseHeld == 0) ++undoSteps;
    m_.PenOutline = {TPoint{-1, -1}, TPoint{-1, -1}};
    log.push_back("commit");
  }
  void RefreshMaskState() override {}
  void XorQuad(TPoint a, TPoint b, TPoint c, TPoint d) override { figures.push_back("quad" + P(a) + P(b) + P(c) + P(d)); }
  void XorLine(TPoint a, TPoint b) override { figures.push_back("line" + P(a) + P(b)); }
  void XorEllipse(TPoint a, TPoint b) override { figures.push_back("ellipse" + P(a) + P(b)); }
  void ShowSideInfo(uint8_t mode, const std::array<std::string, 8>& v) override {
    std::string s = std::to_string(mode);
    for (const std::string& t : v) s += "|" + t;
    side.push_back(s);
  }
  void PopupImageMenu() override { log.push_back("popup"); }
  void MoveRulerChips(int32_t x, int32_t y) override { chips = P({x, y}); }
  void HideRulerChips() override { chips = "hidden"; }
  TPoint PaintSize() const override { return {400, 300}; }
  void ShowError(const std::string& t) override { log.push_back("error " + t); }
  void StartRepeat() override { log.push_back("start"); }
  void StopRepeat() override { log.push_back("stop"); }

  MainState& m_;
  bool busy = false;
  int undoSteps = 0;
  std::vector<std::string> log, figures, side;
  std::string chips;
};

class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : host_(m_), c_(m_, host_, e_) {
    ResetAllToolSettings(m_);
    m_.DocImage.SetSize(100, 80, 1, 2, 3);
    m_.ImageWidth = 100;
    m_.ImageHeight = 80;
    auto& log = host_.log;
    auto stroke = [&log](const char* name) {
      return [&log, name](MainState&, int32_t x, int32_t y, double) { log.push_back(name + P({x, y})); };
    };
    auto point = [&log](const char* name) {
      return [&log, name](MainState&, int32_t x, int32_t y) { log.push_back(name + P({x, y})); };
    };
    // Plain engines log the two stroke points they read.
    auto plain = [&log](const char* name) {
      return [&log, name](MainState& s) { log.push_back(std::string(name) + " " + P(s.StrokeFrom) + P(s.StrokeTo)); };
    };
    auto flt = [&log](const char* name) {
      return [&log, name](MainState&, CanvasHost&, TPoint p) { log.push_back(name + P(p)); };
    };
    e_.StrokeBrush = stroke("StrokeBrush");
    e_.StrokeMarker = stroke("StrokeMarker");
    e_.StrokeBlur = stroke("StrokeBlur");
    e_.StrokeWrite = stroke("StrokeWrite");
    e_.StrokeRedEye = stroke("StrokeRedEye");
    e_.PickUpBlur = point("PickUpBlur");
    e_.PickUpWrite = point("PickUpWrite");
    e_.StampText = point("StampText");
    e_.LassoSegment = point("LassoSegment");
    e_.DrawSquareFrame = plain("DrawSquareFrame");
    e_.DrawSquareFill = plain("DrawSquareFill");
    e_.DrawCircleFrame = plain("DrawCircleFrame");
    e_.DrawStraightLine = plain("DrawStraightLine");
    e_.DrawFreehand = [&log](MainState& s) {
      std::string t = "DrawFreehand";
      for (TPoint p : s.FreehandPoints) t += P(p);
      log.push_back(t);
    };
    e_.FillWhole = plain("FillWhole");
    e_.FillGradation = plain("FillGradation");
    e_.FillSameColor = plain("FillSameColor");
    e_.PickColorPoint = plain("PickColorPoint");
    e_.PickColorRect = plain("PickColorRect");
    e_.MaskSquare = plain("MaskSquare");
    e_.MaskCircle = plain("MaskCircle");
    e_.MaskSameColor = plain("MaskSameColor");
    e_.ClearLassoMask = plain("ClearLassoMask");
    e_.LassoFill = plain("LassoFill");
    e_.TrimToRectangle = plain("TrimToRectangle");
    e_.TrimFixedSize = plain("TrimFixedSize");
    e_.FloatPress = flt("FloatPress");
    e_.FloatDrag = flt("FloatDrag");
    e_.FloatRelease = flt("FloatRelease");
  }

  // A script: "P x y" left press, "p x y" right press, "M x y" move, "R x y" left release,
  // "r x y" right release, "L" leave.
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::string op;
    while (in >> op) {
      int32_t x = 0, y = 0;
      if (op != "L") in >> x >> y;
      if (op == "P") c_.Press(1, x, y);
      if (op == "p") c_.Press(2, x, y);
      if (op == "M") c_.Move(x, y);
      if (op == "R") c_.Release(1, x, y);
      if (op == "r") c_.Release(2, x, y);
      if (op == "L") c_.Leave();
    }
  }
  // The engine calls of the log (without the commits).
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const std::string& s : host_.log)
      if (s != "commit") out.push_back(s);
    return out;
  }

  MainState m_;
  ToolEngines e_;
  RecordingHost host_;
  CanvasController c_;
};

TEST_F(CanvasTest, GesturesCallTheirEnginesWithTheirPoints) {
  struct Case {
    int16_t code;
    int16_t zoom;
    const char* script;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      // The brush stamps at the press and walks every segment up to the release.
      {1401, 100, "P 10 20 M 12 20 R 15 20", {"StrokeBrush(10,20)", "StrokeBrush(12,20)", "StrokeBrush(15,20)"}},
      {1505, 100, "P 10 20 R 10 20", {"StrokeRedEye(10,20)", "StrokeRedEye(10,20)"}},
      // The smudge and writing brushes pick up at the press and stamp from the first segment.
      {1404, 100, "P 10 20 M 12 20 R 15 20", {"PickUpBlur(10,20)", "StrokeBlur(12,20)", "StrokeBlur(15,20)"}},
      {1405, 100, "P 10 20 R 10 20", {"PickUpWrite(10,20)", "StrokeWrite(10,20)"}},
      // The text brush stamps at the press and the moves; nothing at the release.
      {1801, 100, "P 10 20 M 12 20 R 15 20", {"StampText(10,20)", "StampText(12,20)"}},
      // A rectangle uses the release point, an ellipse the last move's box; screen points.
      {1601, 200, "P 10 20 M 30 40 R 35 45", {"DrawSquareFrame (10,20)(35,45)"}},
      {1603, 100, "P 10 20 R 10 20", {"DrawSquareFill (10,20)(10,20)"}},
      {1611, 100, "P 10 20 M 30 40 R 35 45", {"DrawCircleFrame (10,20)(30,40)"}},
      {1611, 100, "P 10 20 R 50 50", {"DrawCircleFrame (10,20)(11,21)"}},
      {1621, 100, "P 10 20 M 30 40 R 35 45", {"DrawStraightLine (10,20)(35,45)"}},
      {1903, 100, "P 10 20 M 30 40 R 35 45", {"PickColorRect (10,20)(35,45)"}},
      // Freehand: image points, a click gives one point, the release point is not added.
      {1631, 100, "P 10 20 R 15 20", {"DrawFreehand(10,20)"}},
      {1631, 200, "P 10 20 M 30 40 R 50 50", {"DrawFreehand(5,10)(15,20)"}},
      // The gradation hands over image points converted at the release.
      {1702, 200, "P 10 20 M 30 40 R 50 60", {"FillGradation (5,10)(25,30)"}},
      // Point tools act at the release point, as image points.
      {1704, 50, "P 1 1 R 10 20", {"FillSameColor (20,40)(0,0)"}},
      {1901, 100, "P 1 1 R 10 20", {"PickColorPoint (10,20)(0,0)"}},
      {1241, 100, "P 1 1 R 10 20", {"MaskSameColor (10,20)(0,0)"}},
      {1701, 100, "P 1 1 M 5 5 R 10 20", {"FillWhole (0,0)(0,0)"}},
      // Mask shapes: the dragged ones like the shapes, the fixed ones use the last move's frame
      // (width 101 at zoom 200: half 50 × 2 = 100 screen pixels, 202 wide).
      {1211, 100, "P 10 20 M 30 40 R 35 45", {"MaskSquare (10,20)(35,45)"}},
      {1221, 100, "P 10 20 M 30 40 R 35 45", {"MaskCircle (10,20)(30,40)"}},
      {1212, 200, "P 300 300 M 310 320 R 0 0", {"MaskSquare (210,120)(412,520)"}},
      {1301, 100, "P 10 20 R 12 22", {"TrimToRectangle (10,20)(12,22)"}},
      {1302, 100, "P 10 20 M 30 40 R 35 45", {"TrimFixedSize (35,45)(100,80)"}},
      // The lasso closes from the release point back to its first point.
      {1231, 100, "P 10 20 M 12 22 R 15 25",
       {"ClearLassoMask (0,0)(0,0)", "LassoSegment(10,20)", "LassoSegment(12,22)", "LassoSegment(10,20)",
        "LassoFill (0,0)(15,25)"}},
      // The move and transform tools get screen points.
      {1102, 300, "P 10 20 M 12 22 R 15 25", {"FloatPress(10,20)", "FloatDrag(12,22)", "FloatRelease(15,25)"}},
      // The plain pointer and the syringe change nothing but still end in one undo step.
      {0, 100, "P 10 20 M 30 40 R 35 45", {}},
  };
  for (const Case& c : cases) {
    host_.log.clear();
    host_.undoSteps = 0;
    m_.StrokeFrom = m_.StrokeTo = TPoint{};
    m_.ToolCode = c.code;
    m_.Zoom = c.zoom;
    m_.ToolMaskSquare.Width = 101;
    Run(c.script);
    EXPECT_EQ(Calls(), c.calls) << c.code << " " << c.script;
    EXPECT_EQ(host_.undoSteps, 1) << c.code << " " << c.script;
    EXPECT_EQ(m_.MouseHeld, 0);
    EXPECT_TRUE(m_.FreehandPoints.empty());
  }
}

// The fixed trim frame is shifted into the image; at the press it ends one pixel further in.
TEST_F(CanvasTest, FixedTrimFrameStaysInsideTheImage) {
  m_.ToolCode = 1302;
  m_.ToolTrimSettle.Width = 20;
  m_.ToolTrimSettle.Height = 10;
  Run("P 98 40");
  EXPECT_EQ(host_.figures.back(), "quad(79,35)(99,35)(99,45)(79,45)");
  Run("M 98 40");
  EXPECT_EQ(host_.figures.back(), "quad(80,35)(100,35)(100,45)(80,45)");
  Run("M 3 40");  // near the left edge: starts on the first column, keeps its width
  EXPECT_EQ(host_.figures.back(), "quad(0,35)(20,35)(20,45)(0,45)");
  Run("R 3 40");
  // Wider than the image, left of it: from the left edge to the right edge.
  m_.ToolTrimSettle.Width = 300;
  Run("P -50 40 M -40 40");
  EXPECT_EQ(host_.figures.back(), "quad(0,35)(100,35)(100,45)(0,45)");
  Run("R 0 0");
}

TEST_F(CanvasTest, PressTakesBackupsReusingTheirBuffers) {
  m_.ToolCode = 0;
  Run("P 1 1");
  EXPECT_EQ(m_.MouseHeld, 1);
  EXPECT_EQ(m_.StampDistance, 100000);
  EXPECT_EQ(m_.BackupImage, m_.DocImage);
  const uint8_t* buffer = m_.BackupImage.Bits();
  Run("R 1 1");
  m_.DocImage.Fill(9, 9, 9);
  Run("P 1 1 R 1 1");
  EXPECT_EQ(m_.BackupImage.Bits(), buffer);
  EXPECT_EQ(m_.BackupImage.Pixel(0, 0)[0], 9);
}

TEST_F(CanvasTest, BusyIgnoresEverything) {
  host_.busy = true;
  m_.ToolCode = 1401;
  m_.ViewRuler = 1;
  Run("P 10 20 M 12 20 R 15 20 L");
  EXPECT_TRUE(host_.log.empty());
  EXPECT_TRUE(m_.BackupImage.Empty());
  EXPECT_EQ(m_.MouseHeld, 0);
  EXPECT_EQ(host_.chips, "");
  // A press ignored while busy leaves its release ignored too.
  Run("P 10 20");
  host_.busy = false;
  Run("R 10 20");
  EXPECT_EQ(host_.undoSteps, 0);
}

TEST_F(CanvasTest, RightButton) {
  m_.ToolCode = 1401;
  Run("p 5 5");
  EXPECT_EQ(Calls(), std::vector<std::string>{"popup"});
  EXPECT_TRUE(m_.BackupImage.Empty());
  EXPECT_EQ(m_.MouseHeld, 0);
  Run("r 5 5");  // no gesture to end
  EXPECT_EQ(host_.undoSteps, 0);
  // A right release during a left drag ends it.
  host_.log.clear();
  Run("P 10 20 M 12 20 r 14 20");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"StrokeBrush(10,20)", "StrokeBrush(12,20)", "StrokeBrush(14,20)"}));
  EXPECT_EQ(m_.MouseHeld, 0);
  EXPECT_EQ(host_.undoSteps, 1);
}

TEST_F(CanvasTest, DragReadouts) {
  m_.DocImage.Pixel(30, 40)[2] = 200;  // R of (30, 40)
  struct Case {
    int16_t code;
    const char* script;
    std::string last;
  };
  const Case cases[] = {
      {0, "P 10 20 M 30 40", "1|10|20|21|21|200|2|1|-"},             // rectangle, inclusive
      {1601, "P 30 40 M 10 20", "1|30|40|21|21|3|2|1|-"},
      {1621, "P 10 20 M 30 40", "2|10|20|30|40|200|2|1|-"},           // line
      {1401, "P 10 20 M 30 40", "1|30|40|-|-|200|2|1|-"},             // point
      {1401, "P 10 20 M 130 40", "1|130|40|-|-|-|-|-|"},              // outside: RGB "-", M empty
      {1212, "P 100 100 M 110 100", "1|10|0|200|200|-|-|-|"},          // span of the frame
  };
  for (const Case& c : cases) {
    host_.side.clear();
    m_.ToolCode = c.code;
    Run(c.script);
    ASSERT_FALSE(host_.side.empty()) << c.code;
    EXPECT_EQ(host_.side.back(), c.last) << c.code << " " << c.script;
    Run("R 0 0");
  }
  // With a mask, M is the mask's level; the fills show no drag readout.
  m_.DocMask.SetSize(100, 80, 77, 0, 0);
  m_.MaskState = mdOverlay;
  host_.side.clear();
  m_.ToolCode = 1401;
  Run("P 10 20 M 30 40 R 30 40");
  EXPECT_EQ(host_.side.back(), "1|30|40|-|-|200|2|1|77");
  host_.side.clear();
  m_.ToolCode = 1701;
  Run("P 10 20 M 30 40 R 30 40");
  EXPECT_TRUE(host_.side.empty());
}

TEST_F(CanvasTest, HoverOutlineAndLeaving) {
  m_.ToolCode = 1401;
  m_.ViewRuler = 1;
  Run("M 50 60");
  EXPECT_EQ(m_.PenOutline[0], (TPoint{40, 50}));
  EXPECT_EQ(m_.PenOutline[1], (TPoint{60, 70}));
  EXPECT_EQ(host_.figures.back(), "quad(40,50)(60,50)(60,70)(40,70)");
  EXPECT_EQ(host_.side.back(), "1|50|60|-|-|3|2|1|-");
  EXPECT_EQ(host_.chips, "(50,60)");
  // An odd pen at zoom 300 with the scroll cut to a multiple of 3.
  m_.ToolPaintBrush.PenWidth = 5;
  m_.Zoom = 300;
  m_.ScrollOffset = {-7, 0};
  Run("M 40 3");  // image (15, 1)
  EXPECT_EQ(m_.PenOutline[0].x, -6 + 45 - 6);
  EXPECT_EQ(m_.PenOutline[1].x, -6 + 45 - 6 + 15);
  // Leaving while hovering erases the outline and blanks the side bar.
  host_.figures.clear();
  Run("L");
  EXPECT_EQ(host_.figures.size(), 1u);
  EXPECT_EQ(m_.PenOutline[0], (TPoint{-1, -1}));
  EXPECT_EQ(host_.side.back(), "0|-|-|-|-|-|-|-|-");
  EXPECT_EQ(host_.chips, "hidden");
  // Leaving during a drag keeps the rubber band and the readout.
  m_.ToolCode = 0;
  m_.Zoom = 100;
  m_.ScrollOffset = {};
  Run("P 10 20 M 30 40");
  host_.figures.clear();
  const size_t sides = host_.side.size();
  Run("L");
  EXPECT_TRUE(host_.figures.empty());
  EXPECT_EQ(host_.side.size(), sides);
  Run("R 30 40");
  // An outline touching 0 stays when the pointer leaves.
  m_.ToolCode = 1401;
  m_.ToolPaintBrush.PenWidth = 20;
  Run("M 10 30");
  ASSERT_EQ(m_.PenOutline[0].x, 0);
  host_.figures.clear();
  Run("L");
  EXPECT_TRUE(host_.figures.empty());
  EXPECT_EQ(m_.PenOutline[0].x, 0);
}

TEST_F(CanvasTest, FailingReleaseStillEndsTheGesture) {
  m_.ToolCode = 1401;
  e_.StrokeBrush = [](MainState&, int32_t x, int32_t, double) {
    if (x == 15) throw std::runtime_error("boom");
  };
  Run("P 10 20 R 15 20");
  EXPECT_EQ(Calls(), std::vector<std::string>{"error boom"});
  EXPECT_EQ(m_.MouseHeld, 0);
  EXPECT_EQ(host_.undoSteps, 1);
}

TEST_F(CanvasTest, MarkerRepeatsEveryTimerMillisecondsUntilTheRelease) {
  uint32_t now = 1000;
  c_.Clock = [&now] { return now; };
  m_.ToolCode = 1402;
  m_.ToolPaintMaker.Timer = 5;
  m_.ToolPaintMaker.Space = 1;
  Run("P 10 20");
  std::vector<uint32_t> at{now};  // the press's call comes at once
  EXPECT_EQ(Calls(), (std::vector<std::string>{"start", "StrokeMarker(10,20)"}));
  size_t seen = host_.log.size();
  for (now = 1001; now <= 1022; ++now) {
    c_.RepeatTick(now);
    if (host_.log.size() != seen) at.push_back(now);
    seen = host_.log.size();
  }
  EXPECT_EQ(at, (std::vector<uint32_t>{1000, 1005, 1010, 1015, 1020}));
  host_.log.clear();
  Run("R 12 20");
  for (; now <= 1040; ++now) c_.RepeatTick(now);  // a late tick only stops the timer again
  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "StrokeMarker(12,20)");
  for (size_t k = 1; k < calls.size(); ++k) EXPECT_EQ(calls[k], "stop");
  // A move stamps its segment and moves the repeat's point.
  m_.TimerTick = 0;
  Run("P 10 20 M 30 20");
  host_.log.clear();
  now += 10;
  c_.RepeatTick(now);
  EXPECT_EQ(Calls(), std::vector<std::string>{"StrokeMarker(30,20)"});
  Run("R 30 20");
}

}  // namespace
}  // namespace kavrin
