// The floating selection: lift, move/copy states, the transform quadrilateral and render, the
// composite and the handle gestures' arithmetic.
#include <gtest/gtest.h>

#include <memory>

#include "geometry/floating.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;
using test::RecordingSink;

// Is reads bytes 0, 1, 2 as blue, green, red, the order Coords uses for x in blue; Grey asks all
// three to equal v.
bool Is(const uint8_t* p, int b, int g, int r) { return p[0] == b && p[1] == g && p[2] == r; }
bool Grey(const uint8_t* p, int v) { return Is(p, v, v, v); }

// Only size and the first three bytes of each pixel are compared, which are the bytes every
// assertion here reads.
bool Same(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      if (!std::equal(a.Pixel(x, y), a.Pixel(x, y) + 3, b.Pixel(x, y))) return false;
  return true;
}

// Every percentage at 100 is the identity transform, so the "defaults" row of the quad table
// reproduces the W × H box unchanged; State keeps its value-initialised 0, the cut state whose
// rest is whitened.
void Defaults(TVarietySettings& s) {
  s = TVarietySettings{};
  s.ExpaW = s.ExpaH = 100;
  s.DistT = s.DistB = s.DistL = s.DistR = 100;
}

// A document of w × h whose pixels encode their coordinates, no mask.
std::unique_ptr<MainState> Doc(int32_t w, int32_t h) {
  // The all-white mask means nothing is selected until Select writes into it, and mdOutline marks
  // a mask as present, which LiftSelection requires.
  auto m = std::make_unique<MainState>();
  m->DocImage = Coords(w, h);
  m->DocMask.SetSize(w, h, 255, 255, 255);
  m->MaskState = mdOutline;
  Defaults(m->ToolVarietyAll);
  return m;
}

// Mask levels run inverted: 0 is fully selected, 255 unselected, and values between are partial,
// as the whitening test shows.
void Select(MainState& m, int32_t x, int32_t y, uint8_t level = 0) {
  uint8_t* p = m.DocMask.Pixel(x, y);
  p[0] = p[1] = p[2] = level;
}

// Both ends are inclusive, so (2, 1) to (4, 3) selects a 3 × 3 block.
void SelectRect(MainState& m, int32_t l, int32_t t, int32_t r, int32_t b, uint8_t level = 0) {
  for (int32_t y = t; y <= b; ++y)
    for (int32_t x = l; x <= r; ++x) Select(m, x, y, level);
}

// ---- Lift ----

TEST(FloatLift, SinglePixelGivesOnePixelPiece) {
  // Bounds are inclusive, so a one-pixel piece has left equal to right; the offset is the negated
  // box origin and all four corners collapse onto the pixel.
  auto m = Doc(20, 10);
  Select(*m, 7, 3);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  EXPECT_EQ(m->FloatBounds, (std::array<int32_t, 4>{7, 3, 7, 3}));
  EXPECT_EQ(m->FloatOffset, (TPoint{-7, -3}));
  for (const TPoint& c : m->FloatCorners) EXPECT_EQ(c, (TPoint{7, 3}));
  ASSERT_EQ(m->FloatImage.Width(), 1);
  ASSERT_EQ(m->FloatImage.Height(), 1);
  EXPECT_TRUE(Same(m->FloatImage, m->FloatSrcImage));
  EXPECT_TRUE(std::equal(m->FloatImage.Pixel(0, 0), m->FloatImage.Pixel(0, 0) + 3, m->DocImage.Pixel(7, 3)));
  EXPECT_TRUE(Grey(m->FloatMask.Pixel(0, 0), 0));
  EXPECT_EQ(sink.reports.back(), std::make_pair(1, 0));  // the crop pass ends the run
}

TEST(FloatLift, BoxReachesRightAndBottomBorders) {
  // A partly selected pixel (level 200) still counts for the box, so the box runs from (5, 2) to
  // (19, 9): 15 × 8 inclusive.
  auto m = Doc(20, 10);
  Select(*m, 5, 2, 200);
  Select(*m, 19, 9);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  EXPECT_EQ(m->FloatBounds, (std::array<int32_t, 4>{5, 2, 19, 9}));
  // Corner order is TL, BL, TR, BR, so index 1 is the bottom-left (5, 9) and index 2 the top-right
  // (19, 2).
  EXPECT_EQ(m->FloatCorners[1], (TPoint{5, 9}));
  EXPECT_EQ(m->FloatCorners[2], (TPoint{19, 2}));
  ASSERT_EQ(m->FloatSrcImage.Width(), 15);
  ASSERT_EQ(m->FloatSrcImage.Height(), 8);
  // The whole box is copied raw, the unselected pixels too.
  EXPECT_TRUE(std::equal(m->FloatSrcImage.Pixel(3, 4), m->FloatSrcImage.Pixel(3, 4) + 3, m->DocImage.Pixel(8, 6)));
  // The source mask keeps the partial level 200, and (1, 0), document (6, 2), is unselected inside
  // the box.
  EXPECT_TRUE(Grey(m->FloatSrcMask.Pixel(0, 0), 200));
  EXPECT_TRUE(Grey(m->FloatSrcMask.Pixel(1, 0), 255));
}

// Black pixels make the whitening amount visible: level 0 turns fully white, level 128 gives 255 −
// 128 = 127 of white, and level 255 stays black.
TEST(FloatLift, StateZeroWhitensByTheMaskAndClearsTheRestMask) {
  auto m = Doc(4, 1);
  for (int x = 0; x < 4; ++x) std::fill(m->DocImage.Pixel(x, 0), m->DocImage.Pixel(x, 0) + 3, uint8_t{0});
  Select(*m, 0, 0, 0);    // fully selected
  Select(*m, 1, 0, 128);  // half
  // (2, 0), (3, 0) unselected
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  EXPECT_TRUE(Grey(m->LiftRestImage.Pixel(0, 0), 255));
  EXPECT_TRUE(Grey(m->LiftRestImage.Pixel(1, 0), 127));
  EXPECT_TRUE(Grey(m->LiftRestImage.Pixel(2, 0), 0));
  for (int x = 0; x < 4; ++x) EXPECT_TRUE(Grey(m->LiftRestMask.Pixel(x, 0), 255)) << x;
  // The lift leaves the document alone and asks for no undo step.
  EXPECT_TRUE(Grey(m->DocImage.Pixel(0, 0), 0));
  EXPECT_TRUE(Grey(m->DocMask.Pixel(1, 0), 128));
  EXPECT_EQ(m->UndoRequest, urNone);
}

// States 0 and 2 whiten the rest image; states 0 and 4 clear the rest mask. The base copies equal
// the document in every state.
TEST(FloatLift, RestImageAndMaskPerState) {
  struct Row {
    int16_t state;
    bool whitened;
    bool maskCleared;
  };
  const Row rows[] = {{0, true, true},   {1, false, false}, {2, true, false},
                      {3, false, false}, {4, false, true},  {5, false, false}};
  for (const Row& r : rows) {
    auto m = Doc(8, 6);
    SelectRect(*m, 2, 1, 4, 3, 100);
    m->ToolVarietyAll.State = r.state;
    RecordingSink sink;
    ASSERT_TRUE(LiftSelection(*m, sink));
    Bitmap white = m->DocImage;
    WhitenByMask(white, m->DocMask);
    EXPECT_TRUE(Same(m->LiftRestImage, r.whitened ? white : m->DocImage)) << r.state;
    Bitmap cleared;
    cleared.SetSize(8, 6, 255, 255, 255);
    EXPECT_TRUE(Same(m->LiftRestMask, r.maskCleared ? cleared : m->DocMask)) << r.state;
    EXPECT_TRUE(Same(m->LiftBaseImage, m->DocImage));
    EXPECT_TRUE(Same(m->LiftBaseMask, m->DocMask));
    // The box covers rows 1 to 3, so the lift reports 6 document rows plus 3 box rows.
    EXPECT_EQ(sink.Count(), 6 + 3) << "a report per document row and per box row";
  }
}

// A second lift fails both when the mask selects nothing and when MaskState is mdNoMask. The first
// lift's piece, 2 wide from columns 1 and 2, must survive both failures.
TEST(FloatLift, NoMaskOrStaleMaskStateLeavesTheFloatingSelection) {
  auto m = Doc(8, 6);
  SelectRect(*m, 1, 1, 2, 2);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  const auto bounds = m->FloatBounds;
  m->DocMask.SetSize(8, 6, 255, 255, 255);  // MaskState is stale: nothing selected any more
  EXPECT_FALSE(LiftSelection(*m, sink));
  m->MaskState = mdNoMask;
  EXPECT_FALSE(LiftSelection(*m, sink));
  EXPECT_EQ(m->FloatBounds, bounds);
  EXPECT_EQ(m->FloatImage.Width(), 2);
}

// Each state change is followed by a composite with no move. Cycling back to state 0 must
// reproduce the first composite exactly, so switching states must not build up whitening or mask
// clearing.
TEST(FloatLift, StateChangedBackAndForthLeavesNoTrace) {
  auto m = Doc(8, 6);
  SelectRect(*m, 2, 1, 4, 3, 60);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  CompositeFloating(*m, sink);
  const Bitmap image0 = m->DocImage, mask0 = m->DocMask;
  for (int16_t s : {1, 4, 2, 0}) {
    m->ToolVarietyAll.State = s;
    ApplyMoveState(*m, sink);
    CompositeFloating(*m, sink);
  }
  EXPECT_TRUE(Same(m->DocImage, image0));
  EXPECT_TRUE(Same(m->DocMask, mask0));
}

// ---- Quadrilateral and render ----

TEST(FloatQuad, WorkedValues) {
  // render picks the rounding used when rendering instead of the one used for the outline. The
  // expected corners are in exclusive extents, so TR.x equals W for the defaults.
  struct Row {
    const char* name;
    void (*set)(TVarietySettings&);
    int32_t W, H;
    bool render;
    TPoint TL, BL, TR, BR;
    int32_t w, h;
  };
  // ExpaW 1 on W 50 gives 0.5 pixel, kept at one column. A positive InclT shifts the top edge
  // right; a negative one shifts the bottom instead, keeping x ≥ 0. DistT 49 on W 102 gives a top
  // 49.98 long centred at 51, so its ends fall at 26.01 and 75.99: the outline takes 75, the
  // render 76.
  const Row rows[] = {
      {"defaults", [](TVarietySettings&) {}, 10, 8, true, {0, 0}, {0, 8}, {10, 0}, {10, 8}, 10, 8},
      {"ExpaW 200", [](TVarietySettings& s) { s.ExpaW = 200; }, 10, 10, true, {0, 0}, {0, 10}, {20, 0}, {20, 10}, 20, 10},
      {"ExpaW 1", [](TVarietySettings& s) { s.ExpaW = 1; }, 50, 4, false, {0, 0}, {0, 4}, {1, 0}, {1, 4}, 1, 4},
      {"InclT 10", [](TVarietySettings& s) { s.InclT = 10; }, 30, 20, false, {10, 0}, {0, 20}, {40, 0}, {30, 20}, 40, 20},
      {"InclT -10", [](TVarietySettings& s) { s.InclT = -10; }, 30, 20, false, {0, 0}, {10, 20}, {30, 0}, {40, 20}, 40, 20},
      {"InclL -7", [](TVarietySettings& s) { s.InclL = -7; }, 30, 20, false, {0, 0}, {0, 20}, {30, 7}, {30, 27}, 30, 27},
      {"DistT 50 quad", [](TVarietySettings& s) { s.DistT = 50; }, 100, 100, false, {25, 0}, {0, 100}, {75, 0}, {100, 100}, 100, 100},
      {"DistT 50 render", [](TVarietySettings& s) { s.DistT = 50; }, 100, 100, true, {25, 0}, {0, 100}, {75, 0}, {100, 100}, 100, 100},
      {"DistT 49 quad", [](TVarietySettings& s) { s.DistT = 49; }, 102, 10, false, {26, 0}, {0, 10}, {75, 0}, {102, 10}, 102, 10},
      {"DistT 49 render", [](TVarietySettings& s) { s.DistT = 49; }, 102, 10, true, {26, 0}, {0, 10}, {76, 0}, {102, 10}, 102, 10},
      // An edge grown past the origin shifts the whole quadrilateral back.
      {"DistT 200", [](TVarietySettings& s) { s.DistT = 200; }, 10, 10, false, {0, 0}, {5, 10}, {20, 0}, {15, 10}, 20, 10},
  };
  // Each row starts from the identity settings and changes one value, so every expected corner
  // traces back to that one setting.
  for (const Row& r : rows) {
    TVarietySettings s;
    Defaults(s);
    r.set(s);
    const TransformQuad q = BuildTransformQuad(s, r.W, r.H, r.render);
    EXPECT_EQ(q.TL, r.TL) << r.name;
    EXPECT_EQ(q.BL, r.BL) << r.name;
    EXPECT_EQ(q.TR, r.TR) << r.name;
    EXPECT_EQ(q.BR, r.BR) << r.name;
    EXPECT_EQ(q.w, r.w) << r.name;
    EXPECT_EQ(q.h, r.h) << r.name;
  }
}

TEST(FloatQuad, ComputeTransformQuadWritesInclusiveCorners) {
  auto m = Doc(40, 30);
  // The lift puts the 10 × 10 block at left 5 and top 4; ExpaW 200 makes it 20 wide, so the
  // inclusive right is 5 + 20 − 1 = 24 and the bottom stays 4 + 10 − 1 = 13.
  SelectRect(*m, 5, 4, 14, 13);  // 10 × 10 at (5, 4)
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->ToolVarietyAll.ExpaW = 200;
  const Bitmap before = m->FloatImage;
  ComputeTransformQuad(*m);
  EXPECT_EQ(m->FloatBounds, (std::array<int32_t, 4>{5, 4, 24, 13}));
  EXPECT_EQ(m->FloatCorners[0], (TPoint{5, 4}));
  EXPECT_EQ(m->FloatCorners[1], (TPoint{5, 13}));
  EXPECT_EQ(m->FloatCorners[2], (TPoint{24, 4}));
  EXPECT_EQ(m->FloatCorners[3], (TPoint{24, 13}));
  EXPECT_TRUE(Same(m->FloatImage, before)) << "the quadrilateral alone changes no picture";
}

TEST(FloatRender, DefaultsReproduceTheLiftedPicture) {
  // The box runs from (3, 2) to (22, 19), 20 × 18, with a partial level of 90 and a gap of
  // unselected pixels, so an identity render has to keep both image and mask exactly.
  auto m = Doc(40, 30);
  SelectRect(*m, 3, 2, 20, 17, 90);
  Select(*m, 22, 19, 0);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  const auto corners = m->FloatCorners;
  const auto bounds = m->FloatBounds;
  RenderTransform(*m, sink);
  EXPECT_TRUE(Same(m->FloatImage, m->FloatSrcImage));
  EXPECT_TRUE(Same(m->FloatMask, m->FloatSrcMask));
  EXPECT_EQ(m->FloatCorners, corners);
  EXPECT_EQ(m->FloatBounds, bounds);
  // The last report pairs the box's 18 rows with 17, matching the (1, 0) of the one-row lift.
  EXPECT_EQ(sink.reports.back(), std::make_pair(18, 17));
}

// ExpaW 200 doubles only the width: the height stays 10, so row y keeps y in green, and the
// inclusive right becomes 0 + 20 − 1 = 19.
TEST(FloatRender, ExpandTwiceInterpolatesColumns) {
  auto m = Doc(10, 10);
  SelectRect(*m, 0, 0, 9, 9);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->ToolVarietyAll.ExpaW = 200;
  RenderTransform(*m, sink);
  ASSERT_EQ(m->FloatImage.Width(), 20);
  ASSERT_EQ(m->FloatImage.Height(), 10);
  // Coords puts x in the blue byte: column x samples x / 2; odd columns round half up.
  EXPECT_EQ(m->FloatImage.Pixel(4, 3)[0], 2);
  EXPECT_EQ(m->FloatImage.Pixel(5, 3)[0], 3);  // (2 + 3) / 2 = 2.5 -> 3
  EXPECT_EQ(m->FloatImage.Pixel(19, 3)[0], 9);  // the last column repeats
  EXPECT_EQ(m->FloatImage.Pixel(7, 6)[1], 6);
  EXPECT_EQ(m->FloatBounds[2], 19);
}

// 1 % of 50 columns is half a pixel; the render keeps one column, so the inclusive right equals
// the left, 0.
TEST(FloatRender, ExpandToOnePixelWidth) {
  auto m = Doc(50, 4);
  SelectRect(*m, 0, 0, 49, 3);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->ToolVarietyAll.ExpaW = 1;
  RenderTransform(*m, sink);
  EXPECT_EQ(m->FloatImage.Width(), 1);
  EXPECT_EQ(m->FloatBounds[2], 0);
}

// A uniform grey 40 over a fully selected square shows exactly which pixels the transform covers:
// pixels outside the quadrilateral come out white and unselected. InclT 10 makes the top run from
// 10 to 110, so (2, 0) lies outside while (2, 99) on the bottom lies inside. DistT 50 shortens the
// top to 25–75, so (10, 1) lies outside.
TEST(FloatRender, InclineAndDistanceLeaveWhiteUnselectedOutside) {
  struct Row {
    const char* name;
    void (*set)(TVarietySettings&);
    int32_t w;
    TPoint outside, inside;
  };
  const Row rows[] = {
      {"InclT 10", [](TVarietySettings& s) { s.InclT = 10; }, 110, {2, 0}, {2, 99}},
      {"InclT -10", [](TVarietySettings& s) { s.InclT = -10; }, 110, {2, 99}, {2, 0}},
      {"DistT 50", [](TVarietySettings& s) { s.DistT = 50; }, 100, {10, 1}, {50, 1}},
  };
  for (const Row& r : rows) {
    auto m = Doc(100, 100);
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 100; ++x) std::fill(m->DocImage.Pixel(x, y), m->DocImage.Pixel(x, y) + 3, uint8_t{40});
    SelectRect(*m, 0, 0, 99, 99);
    RecordingSink sink;
    ASSERT_TRUE(LiftSelection(*m, sink));
    r.set(m->ToolVarietyAll);
    RenderTransform(*m, sink);
    ASSERT_EQ(m->FloatImage.Width(), r.w) << r.name;
    EXPECT_TRUE(Grey(m->FloatImage.Pixel(r.outside.x, r.outside.y), 255)) << r.name;
    EXPECT_TRUE(Grey(m->FloatMask.Pixel(r.outside.x, r.outside.y), 255)) << r.name;
    EXPECT_TRUE(Grey(m->FloatImage.Pixel(r.inside.x, r.inside.y), 40)) << r.name;
    EXPECT_TRUE(Grey(m->FloatMask.Pixel(r.inside.x, r.inside.y), 0)) << r.name;
  }
}

// DistT and DistB at 0 collapse both horizontal edges to zero length; the render must still
// produce at least one pixel, white and unselected.
TEST(FloatRender, DegenerateEdgeComesOutWhiteWithoutCrash) {
  auto m = Doc(12, 12);
  SelectRect(*m, 0, 0, 11, 11);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->ToolVarietyAll.DistT = 0;
  m->ToolVarietyAll.DistB = 0;
  RenderTransform(*m, sink);
  ASSERT_GE(m->FloatImage.Width(), 1);
  EXPECT_TRUE(Grey(m->FloatMask.Pixel(0, 0), 255));
  EXPECT_TRUE(Grey(m->FloatImage.Pixel(0, 0), 255));
}

// ---- Composite ----

TEST(FloatComposite, MoveShiftsGeometryAndPicture) {
  // The shift is MoveTo − MoveFrom = (5, −3), so the box moves from 10–14 × 8–11 to 15–19 × 5–8
  // and the offset follows as the negated new origin.
  auto m = Doc(30, 20);
  SelectRect(*m, 10, 8, 14, 11);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  const Bitmap original = m->DocImage;
  m->FloatMoveFrom = {12, 9};
  m->FloatMoveTo = {17, 6};  // (5, -3)
  CompositeFloating(*m, sink);
  EXPECT_EQ(m->FloatBounds, (std::array<int32_t, 4>{15, 5, 19, 8}));
  EXPECT_EQ(m->FloatOffset, (TPoint{-15, -5}));
  EXPECT_EQ(m->FloatCorners[3], (TPoint{19, 8}));
  EXPECT_TRUE(std::equal(m->DocImage.Pixel(15, 5), m->DocImage.Pixel(15, 5) + 3, original.Pixel(10, 8)));
  EXPECT_TRUE(std::equal(m->DocImage.Pixel(19, 8), m->DocImage.Pixel(19, 8) + 3, original.Pixel(14, 11)));
  // (10, 11) lies in the old box but outside the new one, so it shows the whitened rest.
  EXPECT_TRUE(Grey(m->DocImage.Pixel(10, 11), 255)) << "the old place is white (state 0)";
  EXPECT_TRUE(std::equal(m->DocImage.Pixel(0, 0), m->DocImage.Pixel(0, 0) + 3, original.Pixel(0, 0)));
  EXPECT_TRUE(Grey(m->DocMask.Pixel(15, 5), 0));
  EXPECT_TRUE(Grey(m->DocMask.Pixel(10, 11), 255));
  EXPECT_EQ(m->UndoRequest, urPush);
  EXPECT_EQ(m->RedrawKind, rkContent);
  // The composite walks the whole 20-row document, unlike the lift's final report, which covers
  // the box.
  EXPECT_EQ(sink.reports.back(), std::make_pair(20, 19));
}

// A shift of (−100, 50) lands wholly outside the 10 × 10 document: no pixel is written, the old
// selection is cleared, and the piece itself is kept.
TEST(FloatComposite, PieceBeyondTheDocumentIsClipped) {
  auto m = Doc(10, 10);
  SelectRect(*m, 6, 6, 9, 9);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->FloatMoveFrom = {0, 0};
  m->FloatMoveTo = {-100, 50};
  CompositeFloating(*m, sink);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) EXPECT_TRUE(Grey(m->DocMask.Pixel(x, y), 255));
  EXPECT_EQ(m->FloatImage.Width(), 4) << "the piece survives off the document";
}

// Lower mask values mean more selected, so the copy merges old and new masks with the minimum. The
// old block 2–7 stays at 100, the copy covers 5–10, and column 11 is outside both.
TEST(FloatComposite, CopyStateKeepsTheMoreSelectedMask) {
  auto m = Doc(20, 10);
  SelectRect(*m, 2, 2, 7, 5, 100);
  m->ToolVarietyAll.State = msCopyImageMask;
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  const Bitmap original = m->DocImage;
  m->FloatMoveFrom = {0, 0};
  m->FloatMoveTo = {3, 0};
  CompositeFloating(*m, sink);
  EXPECT_TRUE(Grey(m->DocMask.Pixel(2, 3), 100)) << "the old selection stays (copy)";
  EXPECT_TRUE(Grey(m->DocMask.Pixel(6, 3), 100)) << "overlap: min(100, 100)";
  EXPECT_TRUE(Grey(m->DocMask.Pixel(10, 3), 100));
  EXPECT_TRUE(Grey(m->DocMask.Pixel(11, 3), 255));
  EXPECT_TRUE(std::equal(m->DocImage.Pixel(2, 3), m->DocImage.Pixel(2, 3) + 3, original.Pixel(2, 3)));
}

// A white pixel at level 128 moved onto black: the piece weighs 255 − 128 = 127 twice, 255 ×
// 127/255 × 127/255 ≈ 63.25, giving 63. The mask is min(128, 255) = 128.
TEST(FloatComposite, HalfSelectedPixelCountsTwice) {
  auto m = Doc(2, 1);
  std::fill(m->DocImage.Pixel(0, 0), m->DocImage.Pixel(0, 0) + 3, uint8_t{255});
  std::fill(m->DocImage.Pixel(1, 0), m->DocImage.Pixel(1, 0) + 3, uint8_t{0});
  Select(*m, 0, 0, 128);
  m->ToolVarietyAll.State = msCopyImageMask;  // the rest stays (0, 0, 0) under the move
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->FloatMoveFrom = {0, 0};
  m->FloatMoveTo = {1, 0};
  CompositeFloating(*m, sink);
  EXPECT_TRUE(Grey(m->DocImage.Pixel(1, 0), 63));
  EXPECT_TRUE(Grey(m->DocMask.Pixel(1, 0), 128));
}

// With Trans at 100 the moved picture adds nothing, so the document equals the rest image, which
// in state 0 has the old place whitened, while the selection still moves to 12–15.
TEST(FloatComposite, FullTransparencyShowsTheRestWhileTheMaskMoves) {
  auto m = Doc(20, 10);
  SelectRect(*m, 2, 2, 5, 5);
  m->ToolVarietyAll.Trans = 100;
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->FloatMoveFrom = {0, 0};
  m->FloatMoveTo = {10, 0};
  CompositeFloating(*m, sink);
  EXPECT_TRUE(Same(m->DocImage, m->LiftRestImage));
  EXPECT_TRUE(Grey(m->DocMask.Pixel(12, 3), 0));
  EXPECT_TRUE(Grey(m->DocMask.Pixel(3, 3), 255));
}

// Both mask-only states leave the picture untouched and place the mask 6 to the right, at 8–11.
// msMoveMask clears the old mask and msCopyMask keeps it at 30.
TEST(FloatComposite, MaskOnlyStatesKeepTheImage) {
  for (int16_t state : {msMoveMask, msCopyMask}) {
    auto m = Doc(20, 10);
    SelectRect(*m, 2, 2, 5, 5, 30);
    m->ToolVarietyAll.State = state;
    RecordingSink sink;
    ASSERT_TRUE(LiftSelection(*m, sink));
    const Bitmap original = m->DocImage;
    m->FloatMoveFrom = {0, 0};
    m->FloatMoveTo = {6, 0};
    CompositeFloating(*m, sink);
    EXPECT_TRUE(Same(m->DocImage, original)) << state;
    EXPECT_TRUE(Grey(m->DocMask.Pixel(9, 3), 30)) << state;
    EXPECT_TRUE(Grey(m->DocMask.Pixel(3, 3), state == msMoveMask ? 255 : 30)) << state;
  }
}

// ---- Handles ----

TEST(FloatHandles, CornerBeatsMidpointAndToleranceIsFourScreenPixels) {
  // A tiny quadrilateral: the corner TL (10, 10) and the top midpoint (13, 10) are 3 px apart.
  const std::array<TPoint, 4> c{TPoint{10, 10}, TPoint{10, 40}, TPoint{16, 10}, TPoint{16, 40}};
  // Tolerance is four pixels on each axis taken separately: (20, 44) is 4 and 4 from BR (16, 40)
  // and hits, while (21, 45) is 5 off and misses. Tool 1101 tests corners first, 11 to 14 in TL,
  // BL, TR, BR order, then the midpoints 21 to 24; (12, 10) is 2 from TL but 1 from the top
  // midpoint, and the corner still wins.
  EXPECT_EQ(HitTransformHandle(1101, c, {12, 10}), 11);
  EXPECT_EQ(HitTransformHandle(1102, c, {12, 10}), 21) << "incline tests only the midpoints";
  EXPECT_EQ(HitTransformHandle(1101, c, {14, 44}), 12) << "BL is tested before BR";
  EXPECT_EQ(HitTransformHandle(1101, c, {17, 44}), 14);
  EXPECT_EQ(HitTransformHandle(1101, c, {21, 45}), 0);
  EXPECT_EQ(HitTransformHandle(1101, c, {20, 44}), 14);
  // The left midpoint is (10, 25): x 6 is 4 away and hits, x 5 is 5 away and misses.
  EXPECT_EQ(HitTransformHandle(1103, c, {6, 25}), 23);
  EXPECT_EQ(HitTransformHandle(1103, c, {5, 25}), 0);
}

// field points at the setting the release must write; the default selRight of 120 gives a
// 101-pixel box from x = 20.
struct HandleCase {
  const char* name;
  int16_t tool, handle;
  TPoint drag;
  int32_t TVarietySettings::*field;
  int32_t expected;
  int32_t selRight = 120;  // the selection runs from x = 20
};

TEST(FloatHandles, ReleaseTurnsTheDragIntoSettings) {
  // Box 20–119 has W0 99: (99 + 10) / 99 = 110.1 %, giving 110. Dragging the top down 9 leaves 91
  // of 100; moving the top midpoint 5 right shortens the edge by 10 to 90. Drags past the opposite
  // side clamp to 1, and incline values are the plain pixel drag.
  const HandleCase cases[] = {
      {"expand BR right 10 (W0 = 99)", 1101, 14, {10, 0}, &TVarietySettings::ExpaW, 110, 119},
      {"expand TL far past the opposite side", 1101, 11, {500, 0}, &TVarietySettings::ExpaW, 1},
      {"expand top down", 1101, 21, {0, 9}, &TVarietySettings::ExpaH, 91},
      {"distance top 5 right", 1103, 21, {5, 0}, &TVarietySettings::DistT, 90},
      {"distance left far down", 1103, 23, {0, 400}, &TVarietySettings::DistL, 1},
      {"incline left 7 up", 1102, 23, {0, -7}, &TVarietySettings::InclL, -7},
      {"incline top 12 right", 1102, 21, {12, 0}, &TVarietySettings::InclT, 12},
  };
  for (const HandleCase& c : cases) {
    auto m = Doc(200, 150);
    SelectRect(*m, 20, 10, c.selRight, 110);  // 101 × 101: W0 = H0 = 100, edges 100 long
    RecordingSink sink;
    ASSERT_TRUE(LiftSelection(*m, sink));
    m->FloatMoveFrom = {50, 50};
    const HandleRelease r = ReleaseTransformHandle(*m, c.tool, c.handle, {50 + c.drag.x, 50 + c.drag.y});
    // Each successful release asks for a render and resets FloatMoveTo to (0, 0), so the next
    // composite adds no shift.
    EXPECT_EQ(r, HandleRelease::Render) << c.name;
    EXPECT_EQ(m->ToolVarietyAll.*c.field, c.expected) << c.name;
    EXPECT_EQ(m->FloatMoveTo, (TPoint{0, 0})) << c.name;
  }
}

// The drag (20, 10) → (40, 30) leaves 80 of the 100-pixel W0, so ExpaW is 80 and the anchor keeps
// right and bottom fixed after render and composite.
TEST(FloatHandles, AnchorKeepsTheOppositeSide) {
  auto m = Doc(200, 150);
  SelectRect(*m, 20, 10, 120, 110);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  // Expand by the top-left corner: the right and bottom stay where they were.
  m->FloatMoveFrom = {20, 10};
  ASSERT_EQ(ReleaseTransformHandle(*m, 1101, 11, {40, 30}), HandleRelease::Render);
  EXPECT_EQ(m->ToolVarietyAll.ExpaW, 80);
  RenderTransform(*m, sink);
  CompositeFloating(*m, sink);
  EXPECT_EQ(m->FloatBounds[2], 120);
  EXPECT_EQ(m->FloatBounds[3], 110);
  EXPECT_EQ(m->FloatBounds[0], 41);  // 101 × 80 % = 80 wide
}

// A one-pixel piece has W0 and H0 of 0, so no percentage follows from the drag: the release
// becomes a move to the release point and the settings stay at 100.
TEST(FloatHandles, OnePixelSelectionTurnsIntoAMove) {
  auto m = Doc(20, 20);
  Select(*m, 5, 5);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->FloatMoveFrom = {5, 5};
  EXPECT_EQ(ReleaseTransformHandle(*m, 1101, 14, {8, 9}), HandleRelease::Move);
  EXPECT_EQ(m->ToolVarietyAll.ExpaW, 100);
  EXPECT_EQ(m->FloatMoveTo, (TPoint{8, 9}));
  EXPECT_EQ(ReleaseTransformHandle(*m, 1103, 21, {8, 9}), HandleRelease::Move);
  EXPECT_EQ(m->ToolVarietyAll.DistT, 100);
}

// Each oversized drag, whether one side 40000 long or about 20000 × 20000, is refused; ExpaW,
// InclT and the bounds keep their values.
TEST(FloatHandles, HugeResultIsRefusedAndKeepsTheValues) {
  auto m = Doc(200, 150);
  SelectRect(*m, 20, 10, 120, 110);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  const auto bounds = m->FloatBounds;
  m->FloatMoveFrom = {120, 110};
  EXPECT_EQ(ReleaseTransformHandle(*m, 1101, 14, {120 + 40000, 110}), HandleRelease::TooLarge);
  EXPECT_EQ(ReleaseTransformHandle(*m, 1101, 14, {120 + 20000, 110 + 20000}), HandleRelease::TooLarge)
      << "400 M pixels";
  EXPECT_EQ(ReleaseTransformHandle(*m, 1102, 21, {120 + 40000, 110}), HandleRelease::TooLarge);
  EXPECT_EQ(m->ToolVarietyAll.ExpaW, 100);
  EXPECT_EQ(m->ToolVarietyAll.InclT, 0);
  EXPECT_EQ(m->FloatBounds, bounds);
}

}  // namespace
}  // namespace kavrin
