#include <gtest/gtest.h>

#include "app/navigator.h"

using namespace kavrin;

TEST(DialogNavigator, ThumbnailSize) {
  struct Case {
    int32_t iw, ih;
    ThumbSize want;
  };
  const Case cases[] = {
      {150, 120, {150, 120}},  {200, 200, {200, 200}}, {1000, 100, {200, 20}}, {100, 1000, {20, 200}},
      {300, 300, {200, 200}},  {201, 200, {200, 199}}, {640, 480, {200, 150}},
      // Long, thin pictures: the short side would be 0.
      {20000, 50, {200, 1}},   {50, 20000, {1, 200}},  {201, 1, {200, 1}}, {1, 100000, {1, 200}},
      // Sides whose product with 200 passes 2^31.
      {268435456, 1, {200, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(NavigatorThumbSize(c.iw, c.ih), c.want) << c.iw << " x " << c.ih;
}

TEST(DialogNavigator, ThumbnailOfASmallPictureIsThePicture) {
  Bitmap pic(120, 200);
  pic.Pixel(119, 199)[1] = 77;
  EXPECT_EQ(NavigatorThumbnail(pic), pic);
}

TEST(DialogNavigator, ThumbnailIsBilinear) {
  Bitmap pic(300, 300);
  for (int32_t y = 0; y < 300; ++y)
    for (int32_t x = 0; x < 300; ++x) {
      uint8_t* p = pic.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x / 2);
      p[1] = static_cast<uint8_t>(y / 2);
      p[2] = 7;
    }
  const Bitmap t = NavigatorThumbnail(pic);
  ASSERT_EQ(t.Width(), 200);
  ASSERT_EQ(t.Height(), 200);
  EXPECT_EQ(t.Pixel(1, 0)[0], 1);      // sx 1.5: halfway between 0 and 1, rounded up
  EXPECT_EQ(t.Pixel(0, 1)[1], 1);
  EXPECT_EQ(t.Pixel(3, 0)[0], 2);      // sx 4.5 between 2 and 2
  EXPECT_EQ(t.Pixel(199, 199)[0], 149);
  EXPECT_EQ(t.Pixel(199, 199)[1], 149);
  EXPECT_EQ(t.Pixel(120, 77)[2], 7);
}

TEST(DialogNavigator, ThumbnailOfAThinPictureStaysInside) {
  Bitmap wide(201, 1);
  for (int32_t x = 0; x < 201; ++x) wide.Pixel(x, 0)[0] = static_cast<uint8_t>(x);
  const Bitmap t = NavigatorThumbnail(wide);
  ASSERT_EQ(t.Width(), 200);
  ASSERT_EQ(t.Height(), 1);
  EXPECT_EQ(t.Pixel(100, 0)[0], 101);  // sx 100.5
  EXPECT_EQ(t.Pixel(199, 0)[0], 200);  // sx 199.995
  Bitmap tall;
  tall.SetSize(1, 30000, 5, 6, 7);
  const Bitmap u = NavigatorThumbnail(tall);
  ASSERT_EQ(u.Width(), 1);
  ASSERT_EQ(u.Height(), 200);
  EXPECT_EQ(u.Pixel(0, 199)[2], 7);
}

TEST(DialogNavigator, WindowPlacement) {
  EXPECT_EQ(NavigatorPosition(500, 400, 0, 1024, 768), (TPoint{360, 260}));
  EXPECT_EQ(NavigatorPosition(1000, 700, 0, 1024, 768), (TPoint{860, 560}));  // no work area: centred
  EXPECT_EQ(NavigatorPosition(1000, 700, 1, 1024, 768), (TPoint{744, 488}));
  EXPECT_EQ(NavigatorPosition(884, 628, 1, 1024, 768), (TPoint{744, 488}));   // just touching the edges
  EXPECT_EQ(NavigatorPosition(10, 5, 1, 1024, 768), (TPoint{-130, -135}));    // left and top not kept
  EXPECT_EQ(NavigatorThumbOrigin({200, 20}), (TPoint{40, 130}));
  EXPECT_EQ(NavigatorThumbOrigin({151, 200}), (TPoint{64, 40}));
}

TEST(DialogNavigator, ViewRectangleAndScroll) {
  // 1000 × 100 picture in a 500-wide view at 100 %: thumbnail 200 wide, the view a fifth of it.
  struct Case {
    int32_t zoom, pointer;
    ViewExtent want;
    int32_t scroll;  // with scroll maximum 500
  };
  const Case cases[] = {
      {100, 100, {50, 150}, 252},  // 50 × 500 / 99
      {100, 10, {0, 100}, 0},      // pushed back from the left edge
      {100, 195, {99, 199}, 500},  // from the right edge: the last position
      {200, 100, {75, 125}, 0},
      {20, 100, {0, 199}, 0},      // the whole width is visible
  };
  for (const auto& c : cases) {
    const ViewExtent e = NavigatorExtent(200, 500, c.zoom, 1000, c.pointer);
    EXPECT_EQ(e, c.want) << c.zoom << " " << c.pointer;
    if (c.zoom == 100) {
      EXPECT_EQ(NavigatorScrollPosition(e, 200, 500), c.scroll) << c.pointer;
    }
  }
  EXPECT_EQ(NavigatorScrollPosition({75, 125}, 200, 750), 75 * 750 / 149);
  // The whole side: the divisor would be 0.
  EXPECT_EQ(NavigatorScrollPosition({0, 19}, 20, 300), 0);
  EXPECT_EQ(NavigatorExtent(20, 300, 100, 100, 7), (ViewExtent{0, 19}));
  EXPECT_EQ(NavigatorExtent(200, 500, 0, 1000, 100), (ViewExtent{0, 199}));  // zoom 0 counts as 1
}
