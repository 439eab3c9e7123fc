// The shears: sizes, fixed and moving edges, the quality blend, masks and the preview.
#include <gtest/gtest.h>

#include "geometry/shear.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::RecordingSink;
using test::WideCol;
using test::WideCoords;
using test::WideRow;

Bitmap Grey(int32_t w, int32_t h, uint8_t v) {
  Bitmap b;
  b.SetSize(w, h, v, v, v);
  return b;
}

bool Is(const uint8_t* p, int b, int g, int r) { return p[0] == b && p[1] == g && p[2] == r; }

TEST(Shear, VerticalMinus1000On300By200) {
  const Bitmap img = WideCoords(300, 200);
  const Bitmap mask = Grey(300, 200, 0);
  RecordingSink sink;
  const PicturePair out =
      ShearDocument(img, &mask, {ShearAxis::Vertical, -1000, false, TColorSlot{0, 255, 0}}, sink);
  ASSERT_EQ(out.image.Width(), 300);
  ASSERT_EQ(out.image.Height(), 1200);
  // Column 0 keeps rows 0..199; the last column lands on rows 1000..1199.
  EXPECT_EQ(WideRow(out.image, 0, 0), 0);
  EXPECT_EQ(WideRow(out.image, 0, 199), 199);
  EXPECT_TRUE(Is(out.image.Pixel(0, 200), 0, 255, 0));
  EXPECT_TRUE(Is(out.mask.Pixel(0, 200), 255, 255, 255));
  EXPECT_TRUE(Is(out.image.Pixel(299, 999), 0, 255, 0));
  EXPECT_EQ(WideRow(out.image, 299, 1000), 0);
  EXPECT_EQ(WideCol(out.image, 299, 1000), 299);
  EXPECT_EQ(WideRow(out.image, 299, 1199), 199);  // the last row is copied like every other
  EXPECT_EQ(out.mask.Pixel(299, 1199)[0], 0);
  // Progress: source rows.
  EXPECT_EQ(sink.Count(), 200);
  EXPECT_EQ(sink.reports.back(), std::make_pair(200, 199));
}

TEST(Shear, PositiveAmountsMoveTheFirstEdge) {
  const Bitmap img = WideCoords(50, 40);
  RecordingSink sink;
  // Vertical +N: the left column moves down by N, the right column stays.
  const PicturePair v = ShearDocument(img, nullptr, {ShearAxis::Vertical, 30, false, {}}, sink);
  ASSERT_EQ(v.image.Height(), 70);
  EXPECT_EQ(WideRow(v.image, 0, 30), 0);
  EXPECT_EQ(WideRow(v.image, 49, 0), 0);
  EXPECT_EQ(WideRow(v.image, 49, 39), 39);
  // Horizontal +N: the top row moves right by N, the bottom row stays.
  const PicturePair h = ShearDocument(img, nullptr, {ShearAxis::Horizontal, 30, false, {}}, sink);
  ASSERT_EQ(h.image.Width(), 80);
  ASSERT_EQ(h.image.Height(), 40);
  EXPECT_EQ(WideCol(h.image, 30, 0), 0);
  EXPECT_EQ(WideCol(h.image, 79, 0), 49);
  EXPECT_EQ(WideCol(h.image, 0, 39), 0);
  EXPECT_TRUE(Is(h.image.Pixel(0, 0), 255, 255, 255));
  // Horizontal −N: the bottom row moves right by N.
  const PicturePair hn = ShearDocument(img, nullptr, {ShearAxis::Horizontal, -30, false, {}}, sink);
  EXPECT_EQ(WideCol(hn.image, 0, 0), 0);
  EXPECT_EQ(WideCol(hn.image, 30, 39), 0);
  // Without a mask the mask is 255 everywhere.
  EXPECT_EQ(hn.mask, Grey(80, 40, 255));
}

TEST(Shear, AmountZeroLeavesThePicture) {
  const Bitmap img = WideCoords(20, 10);
  Bitmap mask = Grey(20, 10, 255);
  mask.Pixel(3, 4)[1] = 0;
  RecordingSink sink;
  for (ShearAxis axis : {ShearAxis::Vertical, ShearAxis::Horizontal})
    for (bool quality : {false, true}) {
      const PicturePair out = ShearDocument(img, &mask, {axis, 0, quality, {}}, sink);
      EXPECT_EQ(out.image, img);
      EXPECT_EQ(out.mask, mask);
    }
}

TEST(Shear, QualityBlendsWithTheRowBefore) {
  // 3 × 3, vertical −1: column 1 moves by 0.5, column 2 by 1. A pixel lands at trunc(y + shift)
  // as (1 − f) × itself + f × the pixel above it; the first and last rows are copied.
  Bitmap img = Grey(3, 3, 0);
  img.Pixel(1, 1)[0] = 100;
  img.Pixel(1, 2)[0] = 200;
  img.Pixel(2, 1)[0] = 100;
  Bitmap mask = img;
  RecordingSink sink;
  const PicturePair out = ShearDocument(img, &mask, {ShearAxis::Vertical, -1, true, TColorSlot{9, 9, 9}}, sink);
  ASSERT_EQ(out.image.Height(), 4);
  EXPECT_EQ(out.image.Pixel(1, 0)[0], 0);
  EXPECT_EQ(out.image.Pixel(1, 1)[0], 50);   // 0.5 × 100 + 0.5 × 0 + 0.5, truncated
  EXPECT_EQ(out.image.Pixel(1, 2)[0], 200);  // the last row, unblended
  EXPECT_EQ(out.image.Pixel(1, 3)[0], 9);
  EXPECT_EQ(out.image.Pixel(2, 2)[0], 100);  // whole shift: exactly the pixel
  EXPECT_EQ(out.mask.Pixel(1, 1)[0], 50);
  EXPECT_EQ(out.mask.Pixel(1, 3)[0], 255);
  // Horizontal twin: rows and columns exchanged.
  Bitmap t = Grey(3, 3, 0);
  t.Pixel(1, 1)[2] = 100;
  t.Pixel(2, 1)[2] = 200;
  const PicturePair h = ShearDocument(t, nullptr, {ShearAxis::Horizontal, -1, true, {}}, sink);
  EXPECT_EQ(h.image.Pixel(1, 1)[2], 50);
  EXPECT_EQ(h.image.Pixel(2, 1)[2], 200);
  // The blend is extended: with f = 0.16666666666666674 (the stored position 1 + 1/6 less 1),
  // 3 × (1 − f) + 0.5 = 2.99999999999999978 gives 2 (in double it rounds up to 3).
  for (const ShearAxis axis : {ShearAxis::Vertical, ShearAxis::Horizontal}) {
    const bool v = axis == ShearAxis::Vertical;
    Bitmap g = Grey(v ? 7 : 3, v ? 3 : 7, 0);
    for (int32_t k = 0; k < 7; ++k) {
      uint8_t* p = v ? g.Pixel(k, 1) : g.Pixel(1, k);
      p[0] = p[1] = p[2] = 3;
    }
    const PicturePair s = ShearDocument(g, nullptr, {axis, -1, true, {}}, sink);
    EXPECT_TRUE(Is(s.image.Pixel(1, 1), 2, 2, 2)) << (v ? "vertical" : "horizontal");
  }
}

TEST(Shear, OneLinePicturesHaveNoShift) {
  // One column wide in the vertical shear (one row high in the horizontal one): 0 / 0 gives 0.
  const Bitmap col = WideCoords(1, 5);
  RecordingSink sink;
  const PicturePair v = ShearDocument(col, nullptr, {ShearAxis::Vertical, 700, true, {}}, sink);
  ASSERT_EQ(v.image.Height(), 705);
  EXPECT_EQ(WideRow(v.image, 0, 4), 4);
  EXPECT_TRUE(Is(v.image.Pixel(0, 5), 255, 255, 255));
  const PicturePair h = ShearDocument(WideCoords(5, 1), nullptr, {ShearAxis::Horizontal, -700, false, {}}, sink);
  ASSERT_EQ(h.image.Width(), 705);
  EXPECT_EQ(WideCol(h.image, 4, 0), 4);
}

TEST(Shear, PreviewFitsScalesAndPlaces) {
  // 1600 × 1200 at 100 (vertical): a 160 × 120 thumbnail sheared by 10 -> 160 × 130 at top −5.
  const Bitmap big = Grey(1600, 1200, 40);
  ShearPreview pv = MakeShearPreview(big, {ShearAxis::Vertical, 100, true, {}});
  EXPECT_EQ(pv.amount, 10);
  EXPECT_EQ(pv.picture.Width(), 160);
  EXPECT_EQ(pv.picture.Height(), 130);
  EXPECT_EQ(pv.left, 0);
  EXPECT_EQ(pv.top, -5);
  // Both shears scale by the widths: horizontal −100 -> −10, 170 × 120.
  pv = MakeShearPreview(big, {ShearAxis::Horizontal, -100, true, {}});
  EXPECT_EQ(pv.picture.Width(), 170);
  EXPECT_EQ(pv.left, -5);
  // A document that fits is shown at its own size, centred; its shear is the amount itself.
  const Bitmap small = WideCoords(100, 60);
  pv = MakeShearPreview(small, {ShearAxis::Vertical, 0, true, {}});
  EXPECT_EQ(pv.picture, small);
  EXPECT_EQ(pv.left, 30);
  EXPECT_EQ(pv.top, 30);
  pv = MakeShearPreview(small, {ShearAxis::Vertical, -20, false, {}});
  EXPECT_EQ(pv.picture.Height(), 80);
  EXPECT_EQ(pv.top, 20);
  // Extreme shapes keep one pixel on the short side.
  pv = MakeShearPreview(Grey(4000, 1, 0), {ShearAxis::Vertical, 1000, true, {}});
  EXPECT_EQ(pv.picture.Width(), 160);
  EXPECT_EQ(pv.picture.Height(), 41);
}

TEST(Shear, Labels) {
  EXPECT_EQ(ShearLabel(ShearAxis::Vertical, 0), "変形しない");
  EXPECT_EQ(ShearLabel(ShearAxis::Vertical, 12), "上方向に 12 px 変形する");
  EXPECT_EQ(ShearLabel(ShearAxis::Vertical, -1000), "下方向に 1000 px 変形する");
  EXPECT_EQ(ShearLabel(ShearAxis::Horizontal, 5), "右方向に 5 px 変形する");
  EXPECT_EQ(ShearLabel(ShearAxis::Horizontal, -5), "左方向に 5 px 変形する");
}

}  // namespace
}  // namespace kavrin
