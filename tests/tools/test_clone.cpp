// The clone source, the clone and pattern brushes and the clone dialog's arithmetic.
#include <gtest/gtest.h>

#include "app/main_state.h"
#include "tools/clone.h"
#include "tools/pen_tip.h"
#include "tools/stroke.h"
#include "tools/tool_hooks.h"

namespace kavrin {
namespace {

// Pixel (x, y) holds B = x, G = y, R = 7: a picture that says where each pixel came from.
Bitmap Coords(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
    }
  return b;
}

std::pair<int, int> From(const Bitmap& b, int32_t x, int32_t y) { return {b.Pixel(x, y)[0], b.Pixel(x, y)[1]}; }

TEST(CloneSource, ShiftWrapsByTheTrueRemainder) {
  const Bitmap doc = Coords(30, 20);
  for (auto [l, t] : {std::pair{0, 0}, {30, 20}, {-30, -20}, {60, -40}}) EXPECT_EQ(ShiftWrapped(doc, l, t), doc) << l;
  const Bitmap left = ShiftWrapped(doc, -1, 0);
  EXPECT_EQ(From(left, 0, 5), (std::pair{1, 5}));
  EXPECT_EQ(From(left, 29, 5), (std::pair{0, 5}));  // column 0 moves last
  EXPECT_EQ(ShiftWrapped(doc, 80, 0), ShiftWrapped(doc, 20, 0));  // beyond the picture, in bounds
  EXPECT_EQ(ShiftWrapped(doc, -47, 3), ShiftWrapped(doc, 13, 3));
  EXPECT_TRUE(ShiftWrapped(Bitmap(), 5, 5).Empty());
}

struct CloneDoc {
  MainState m;
  CloneDoc(int32_t w, int32_t h) {
    m.DocImage = Coords(w, h);
    m.DocMask.SetSize(w, h, 255, 255, 255);
    m.ImageWidth = w;
    m.ImageHeight = h;
    m.AutoSpaceCheck = 0;
    for (int32_t code : {1406, 1407}) {
      ResetToolSettings(m, code);
      BuildPenTip(m, code, "/nonexistent");
    }
  }
  void Press(int32_t x, int32_t y) {
    m.StampDistance = 100000;
    m.BackupImage = m.DocImage;
    m.BackupMask = m.DocMask;
    m.StrokeTo = {x, y};
    m.CurPressure = 0.0001;
  }
};

TEST(CloneBrush, DefaultOffsetReproducesTheShiftedDocument) {
  CloneDoc d(120, 100);
  BuildCloneSource(d.m);  // offset (50, 50)
  const Bitmap original = d.m.DocImage;
  d.Press(60, 60);
  StrokeClone(d.m, 60, 60, 0.0);
  StrokeClone(d.m, 64, 62, 0.0);
  for (auto [x, y] : {std::pair{60, 60}, {51, 51}, {73, 71}}) EXPECT_EQ(From(d.m.DocImage, x, y), From(original, x - 50, y - 50));
  // Near the top-left corner the source wraps to the far edges.
  d.Press(5, 5);
  StrokeClone(d.m, 5, 5, 0.0);
  EXPECT_EQ(From(d.m.DocImage, 5, 5), (std::pair{75, 55}));
  // The source is a snapshot: painting over changed pixels still copies the older content.
  d.Press(60, 60);
  StrokeClone(d.m, 60, 60, 0.0);
  EXPECT_EQ(From(d.m.DocImage, 60, 60), From(original, 10, 10));
}

TEST(CloneBrush, MaskOnlyWritesTheShiftedMaskGrey) {
  CloneDoc d(100, 100);
  for (int32_t y = 0; y < 100; ++y) d.m.DocMask.Pixel(10, y)[0] = d.m.DocMask.Pixel(10, y)[1] = d.m.DocMask.Pixel(10, y)[2] = 40;
  BuildCloneSource(d.m);
  d.m.ProcessTarget = ptMaskOnly;
  d.Press(60, 60);
  StrokeClone(d.m, 60, 60, 0.0);
  EXPECT_EQ(d.m.DocMask.Pixel(60, 60)[0], 40);
  EXPECT_EQ(d.m.DocMask.Pixel(61, 60)[2], 255);
  EXPECT_EQ(d.m.DocImage, Coords(100, 100));
}

TEST(CloneBrush, GrownDocumentRebuildsTheSourceAtThePress) {
  CloneDoc d(40, 40);
  BuildCloneSource(d.m);
  d.m.DocImage = Coords(80, 80);
  d.m.DocMask.SetSize(80, 80, 255, 255, 255);
  d.m.ImageWidth = d.m.ImageHeight = 80;
  d.m.ToolPaintClone.Left = 10;
  d.m.ToolPaintClone.Top = 0;
  d.Press(70, 70);
  StrokeClone(d.m, 70, 70, 0.0);
  EXPECT_EQ(d.m.CloneImage.Width(), 80);
  EXPECT_EQ(From(d.m.DocImage, 70, 70), (std::pair{60, 70}));
  // An empty document builds nothing.
  MainState empty;
  BuildCloneSource(empty);
  EXPECT_TRUE(empty.CloneImage.Empty());
}

TEST(PatternBrush, AlignedToTheTopLeftAndReloadedWhenSmall) {
  CloneDoc d(60, 60);
  d.m.PatternImage = Coords(60, 60);
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 60; ++x) d.m.PatternImage.Pixel(x, y)[2] = 99;
  d.m.DocImage.SetSize(60, 60, 255, 255, 255);
  d.Press(33, 21);
  StrokePattern(d.m, 33, 21, 0.0);
  EXPECT_EQ(d.m.DocImage.Pixel(33, 21)[0], 33);
  EXPECT_EQ(d.m.DocImage.Pixel(30, 17)[1], 17);
  EXPECT_EQ(d.m.DocImage.Pixel(30, 17)[2], 99);

  // A pattern smaller than the document is loaded again at the press; what it still does not
  // cover stays unchanged.
  int loads = 0;
  RegisterToolHook(ToolHook::LoadTexture, [&](MainState& m) {
    ++loads;
    m.PatternImage = Coords(30, 30);
  });
  d.m.PatternImage = Coords(10, 10);
  d.m.DocImage.SetSize(60, 60, 255, 255, 255);
  d.Press(30, 30);
  StrokePattern(d.m, 30, 30, 0.0);
  StrokePattern(d.m, 31, 30, 0.0);
  RegisterToolHook(ToolHook::LoadTexture, nullptr);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(d.m.DocImage.Pixel(25, 25)[0], 25);
  EXPECT_EQ(d.m.DocImage.Pixel(35, 35)[0], 255);
}

TEST(CloneDialog, PreviewFitAndDrag) {
  struct Case {
    int32_t W, H;
    ClonePreviewBox box;
  };
  for (const Case& c : {Case{40, 20, {160, 80, 10, 44}}, Case{320, 80, {160, 40, 10, 64}}, Case{100, 100, {160, 160, 10, 4}},
                        Case{20, 50, {64, 160, 58, 4}}, Case{1000, 2, {160, 1, 10, 83}}}) {
    const ClonePreviewBox b = ClonePreviewFit(c.W, c.H);
    EXPECT_EQ(b.w, c.box.w) << c.W << "x" << c.H;
    EXPECT_EQ(b.h, c.box.h);
    EXPECT_EQ(b.left, c.box.left);
    EXPECT_EQ(b.top, c.box.top);
  }
  EXPECT_EQ(CloneDragOffset(0, 500, 12, 10, 100), 490);  // −10 wraps to 490
  EXPECT_EQ(CloneDragOffset(50, 500, 10, 30, 100), 150);
  EXPECT_EQ(CloneDragOffset(400, 500, 10, 50, 100), 100);  // 600 − 500
  EXPECT_EQ(CloneDragOffset(7, 500, 10, 50, 0), 19507);  // view 0 counts as 1: 20007 − 500
  // The preview of a 2 × 1 picture at 4 × 2 mixes the two pixels.
  Bitmap two(2, 1);
  two.Pixel(1, 0)[0] = 200;
  const Bitmap p = ClonePreviewPicture(two, 4, 2);
  EXPECT_EQ(p.Pixel(0, 0)[0], 0);
  EXPECT_EQ(p.Pixel(1, 0)[0], 100);
  EXPECT_EQ(p.Pixel(2, 0)[0], 200);
  EXPECT_EQ(p.Pixel(3, 1)[0], 200);
}

}  // namespace
}  // namespace kavrin
