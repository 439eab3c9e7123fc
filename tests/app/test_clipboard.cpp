// Cut, Copy and Paste without the platform clipboard: what is copied, what Cut whitens, which piece
// Paste floats and where it lands.
#include <gtest/gtest.h>

#include <memory>

#include "app/clipboard_commands.h"
#include "geometry/floating.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;
using test::RecordingSink;

// True when all three bytes equal v. Masks and whitened pixels are grey, so one check covers every
// channel.
bool Grey(const uint8_t* p, int v) { return p[0] == v && p[1] == v && p[2] == v; }

// A document whose picture is Coords, with blue holding x and green holding y as the tests below
// read it. Its mask is 255 everywhere, which these tests treat as nothing selected, and the mask
// state is no mask.
std::unique_ptr<MainState> Doc(int32_t w, int32_t h) {
  auto m = std::make_unique<MainState>();
  m->DocImage = Coords(w, h);
  m->DocMask.SetSize(w, h, 255, 255, 255);
  m->MaskState = mdNoMask;
  m->ToolVarietyAll.ExpaW = m->ToolVarietyAll.ExpaH = 100;
  m->ToolVarietyAll.DistT = m->ToolVarietyAll.DistB = m->ToolVarietyAll.DistL = m->ToolVarietyAll.DistR = 100;
  return m;
}

// Sets one pixel to the given level, where 0 is fully selected and values in between are partly
// selected. It also switches the mask state to an outline so that copy and cut take the mask into
// account.
void Select(MainState& m, int32_t x, int32_t y, uint8_t level = 0) {
  uint8_t* p = m.DocMask.Pixel(x, y);
  p[0] = p[1] = p[2] = level;
  m.MaskState = mdOutline;
}

TEST(ClipCopy, WithoutMaskTakesTheWholePictureFullySelected) {
  auto m = Doc(30, 20);
  ASSERT_TRUE(CopyToClip(*m));
  EXPECT_TRUE(SamePixels(m->ClipImage, m->DocImage));
  ASSERT_EQ(m->ClipMask.Width(), 30);
  for (int32_t y = 0; y < 20; y += 7)
    for (int32_t x = 0; x < 30; x += 7) EXPECT_TRUE(Grey(m->ClipMask.Pixel(x, y), 0));
}

// The ring covers x 10..20 and y 5..15 at level 60, so its bounding rectangle is 11 × 11 from (10,
// 5). Clip pixel (5, 5) is document pixel (15, 10), which is unselected (255) yet copied, and clip
// pixel (0, 3) lies on the ring's left side.
TEST(ClipCopy, RingCopiesItsBoundingRectangleAndKeepsTheLevels) {
  auto m = Doc(40, 40);
  for (int32_t i = 10; i <= 20; ++i) {
    Select(*m, i, 5, 60);
    Select(*m, i, 15, 60);
    Select(*m, 10, i - 5, 60);
    Select(*m, 20, i - 5, 60);
  }
  ASSERT_TRUE(CopyToClip(*m));
  ASSERT_EQ(m->ClipImage.Width(), 11);
  ASSERT_EQ(m->ClipImage.Height(), 11);
  EXPECT_EQ(m->ClipImage.Pixel(5, 5)[0], 15) << "the centre is copied too (Coords: blue = x)";
  EXPECT_EQ(m->ClipImage.Pixel(5, 5)[1], 10);
  EXPECT_TRUE(Grey(m->ClipMask.Pixel(5, 5), 255));
  EXPECT_TRUE(Grey(m->ClipMask.Pixel(0, 3), 60));
}

// One pixel at (10, 20) gives a 1 × 1 copy holding blue 10 and green 20.
TEST(ClipCopy, SinglePixelAndStaleMask) {
  auto m = Doc(40, 40);
  Select(*m, 10, 20);
  ASSERT_TRUE(CopyToClip(*m));
  ASSERT_EQ(m->ClipImage.Width(), 1);
  ASSERT_EQ(m->ClipImage.Height(), 1);
  EXPECT_EQ(m->ClipImage.Pixel(0, 0)[0], 10);
  EXPECT_EQ(m->ClipImage.Pixel(0, 0)[1], 20);
  // A mask state that outlived its mask copies nothing and keeps the old internal copy.
  m->DocMask.SetSize(40, 40, 255, 255, 255);
  EXPECT_FALSE(CopyToClip(*m));
  EXPECT_EQ(m->ClipImage.Width(), 1);
}

// Row 1 is black and (3, 2) is white under a level-128 selection. Black becomes 127, which is 255
// − 128, while white stays 255, and the copy taken first keeps the black. Without a mask, the
// whole picture turns white.
TEST(ClipCut, WhitensByTheMaskOrEverything) {
  RecordingSink sink;
  {
    auto m = Doc(10, 4);
    for (int32_t x = 0; x < 10; ++x) std::fill(m->DocImage.Pixel(x, 1), m->DocImage.Pixel(x, 1) + 3, uint8_t{0});
    std::fill(m->DocImage.Pixel(3, 2), m->DocImage.Pixel(3, 2) + 3, uint8_t{255});
    for (int32_t x = 2; x <= 5; ++x)
      for (int32_t y = 1; y <= 2; ++y) Select(*m, x, y, 128);
    ASSERT_TRUE(CopyToClip(*m));
    EXPECT_EQ(CutAfterCopy(*m, sink), CutKind::Selection);
    EXPECT_TRUE(Grey(m->DocImage.Pixel(3, 1), 127));
    EXPECT_TRUE(Grey(m->DocImage.Pixel(3, 2), 255));
    EXPECT_TRUE(Grey(m->DocImage.Pixel(7, 1), 0)) << "unselected stays";
    EXPECT_TRUE(Grey(m->DocMask.Pixel(3, 1), 128)) << "the mask is kept";
    EXPECT_TRUE(Grey(m->ClipImage.Pixel(1, 0), 0)) << "the copy was taken before";
  }
  {
    auto m = Doc(10, 4);
    ASSERT_TRUE(CopyToClip(*m));
    EXPECT_EQ(CutAfterCopy(*m, sink), CutKind::Whole);
    for (int32_t x = 0; x < 10; ++x) EXPECT_TRUE(Grey(m->DocImage.Pixel(x, 3), 255));
    EXPECT_EQ(m->ClipImage.Width(), 10);
  }
}

// The row at y 6, x 4..8, is lifted and moved down 5 rows to y 11. Cutting while it floats whitens
// only the piece, which stays selected (mask 0), while pixels off the piece, above it and just
// below it, match the picture from before the cut.
TEST(ClipCut, WhileMovingWhitensOnlyThePiece) {
  auto m = Doc(20, 20);
  for (int32_t x = 4; x <= 8; ++x) Select(*m, x, 6);
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->ToolCode = 1001;
  m->FloatMoveFrom = {0, 0};
  m->FloatMoveTo = {0, 5};
  CompositeFloating(*m, sink);
  const Bitmap before = m->DocImage;
  ASSERT_TRUE(CopyToClip(*m));
  ASSERT_EQ(CutAfterCopy(*m, sink), CutKind::FloatingPiece);
  RenderTransform(*m, sink);
  CompositeFloating(*m, sink);
  EXPECT_TRUE(Grey(m->DocImage.Pixel(6, 11), 255)) << "the piece turned white where it lies";
  EXPECT_TRUE(Grey(m->DocMask.Pixel(6, 11), 0));
  EXPECT_TRUE(std::equal(m->DocImage.Pixel(2, 2), m->DocImage.Pixel(2, 2) + 3, before.Pixel(2, 2)));
  EXPECT_TRUE(std::equal(m->DocImage.Pixel(6, 12), m->DocImage.Pixel(6, 12) + 3, before.Pixel(6, 12)));
}

// The third argument is the platform clipboard's picture. If it equals the internal copy, the
// copy's own mask (level 90) is kept; a different picture comes with an all-0 mask; a null pointer
// falls back to the internal copy; and when both are empty there is no piece.
TEST(ClipPaste, ChoosesTheInternalCopyOnlyWhileTheClipboardHoldsIt) {
  Bitmap clip = Coords(4, 3), clipMask;
  clipMask.SetSize(4, 3, 90, 90, 90);
  Bitmap other = Coords(4, 3);
  other.Pixel(3, 2)[1] = 200;
  auto same = ChoosePastePiece(clip, clipMask, &clip);
  ASSERT_TRUE(same);
  EXPECT_TRUE(Grey(same->mask.Pixel(0, 0), 90));
  auto changed = ChoosePastePiece(clip, clipMask, &other);
  ASSERT_TRUE(changed);
  EXPECT_TRUE(SamePixels(changed->image, other));
  EXPECT_TRUE(Grey(changed->mask.Pixel(3, 2), 0)) << "another picture comes fully selected";
  auto fallback = ChoosePastePiece(clip, clipMask, nullptr);
  ASSERT_TRUE(fallback);
  EXPECT_TRUE(SamePixels(fallback->image, clip));
  EXPECT_FALSE(ChoosePastePiece(Bitmap(), Bitmap(), nullptr));
}

TEST(ClipPaste, PlacesThePieceAtTheViewTopLeft) {
  // The negated scroll offset is scaled by 100 / zoom: 300 × 100 / 200 = 150 and 100 × 100 / 200 =
  // 50, while 7 × 100 / 300 = 2.33 gives 2.
  EXPECT_EQ(ViewTopLeft({-300, -100}, 200), (TPoint{150, 50}));
  EXPECT_EQ(ViewTopLeft({-7, 0}, 300), (TPoint{2, 0}));
  auto m = Doc(400, 300);
  Select(*m, 1, 1);
  m->Zoom = 200;
  m->ScrollOffset = {-300, -100};
  Bitmap piece;
  piece.SetSize(5, 4, 10, 20, 30);
  Bitmap pieceMask;
  pieceMask.SetSize(5, 4, 0, 0, 0);
  ClearMaskIfAny(*m);
  // A 5 × 4 piece at (150, 50) spans to (154, 53) inclusive. Its offset is the negated top-left,
  // and it starts unmoved.
  SetUpFloatingPiece(*m, {piece, pieceMask});
  EXPECT_EQ(m->FloatBounds, (std::array<int32_t, 4>{150, 50, 154, 53}));
  EXPECT_EQ(m->FloatOffset, (TPoint{-150, -50}));
  EXPECT_EQ(m->FloatMoveFrom, m->FloatMoveTo);
  EXPECT_EQ(m->FloatCorners[3], (TPoint{154, 53}));
  RecordingSink sink;
  CompositeFloating(*m, sink);
  const uint8_t* p = m->DocImage.Pixel(150, 50);
  EXPECT_TRUE(p[0] == 10 && p[1] == 20 && p[2] == 30);
  EXPECT_TRUE(Grey(m->DocMask.Pixel(154, 53), 0));
  EXPECT_TRUE(Grey(m->DocMask.Pixel(1, 1), 255)) << "the old selection was dropped";
  // Left of the piece the picture keeps its Coords blue, x cut to a byte.
  EXPECT_EQ(m->DocImage.Pixel(149, 50)[0], 149 & 255);
}

// An alpha level of 255 marks a transparent pixel, which the piece gets as mask 255, not selected.
// An alpha mask that is 255 everywhere yields a fully selected piece instead, so it is read as
// having no transparency. After compositing, the transparent pixel keeps the document's Coords
// blue of 1.
TEST(ClipLoad, TransparencyLetsTheDocumentShowThrough) {
  Bitmap img;
  img.SetSize(2, 1, 0, 0, 0);
  Bitmap alphaMask;
  alphaMask.SetSize(2, 1, 0, 0, 0);
  std::fill(alphaMask.Pixel(1, 0), alphaMask.Pixel(1, 0) + 3, uint8_t{255});  // transparent
  FloatingPiece p = PieceFromLoaded(img, alphaMask);
  EXPECT_TRUE(Grey(p.mask.Pixel(1, 0), 255));
  Bitmap none;
  none.SetSize(2, 1, 255, 255, 255);
  EXPECT_TRUE(Grey(PieceFromLoaded(img, none).mask.Pixel(1, 0), 0));

  auto m = Doc(10, 10);
  SetUpFloatingPiece(*m, PieceFromLoaded(img, alphaMask));
  RecordingSink sink;
  CompositeFloating(*m, sink);
  EXPECT_TRUE(Grey(m->DocImage.Pixel(0, 0), 0));
  EXPECT_EQ(m->DocImage.Pixel(1, 0)[0], 1) << "the document shows through";
}

}  // namespace
}  // namespace kavrin
