/*
 * Checks the canvas view: zoom steps and fit-to-window zoom, and LayoutCanvas placing the rulers,
 * scroll bars and paint box, which also writes the scroll offset and ChipMoveShown back into the
 * ViewState. It also covers ruler ticks, redrawing a picture into a screen bitmap at a given zoom
 * and scroll offset in each draw mode, and XOR rubber-band figures. The View helper fills
 * ViewState with the zoomed size, zoom × size / 100, which the layout and redraw code read.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/view.h"

using namespace kavrin;

namespace {
Bitmap Filled(int w, int h, int b, int g, int r) {
  Bitmap bmp;
  bmp.SetSize(w, h, static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r));
  return bmp;
}
}  // namespace

// Each step adds or removes 100 and the result is clamped to 1..9999. Text that is empty or only
// partly numeric counts as 100, while "-300" is read as a negative number.
TEST(MainZoom, StepsAndClamping) {
  struct Case {
    const char* box;
    int plus, minus;
  };
  const Case cases[] = {
      {"100", 200, 1},      {"1", 101, 1},        {"9999", 9999, 9899}, {"9950", 9999, 9850},
      {"9898", 9998, 9798}, {"abc", 200, 1},      {"", 200, 1},         {"50", 150, 1},
      {"-300", 1, 1},       {"12x", 200, 1},      {"250", 350, 150},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZoomPlus(c.box), c.plus) << c.box;
    EXPECT_EQ(ZoomMinus(c.box), c.minus) << c.box;
  }
}

TEST(MainZoom, FitToWindow) {
  EXPECT_EQ(FitZoom(800, 600, 400, 300, 1), 189);  // min((80000-3200)/400, (60000-3200)/300)
  // Without rulers the margin is 1600: (60000 - 1600) / 300 = 194.
  EXPECT_EQ(FitZoom(800, 600, 400, 300, 0), 194);
  EXPECT_EQ(FitZoom(800, 600, 4000, 3000, 1), 18);
  // For tiny pictures the result is capped at 9999.
  EXPECT_EQ(FitZoom(800, 600, 1, 1, 1), 9999);
  EXPECT_EQ(FitZoom(800, 600, 100000, 10, 1), 1);  // 0 or less becomes 1
  EXPECT_EQ(FitZoom(800, 600, 0, 0, 1), 0);        // no picture: nothing to do
}

namespace {
ViewState View(int vw, int vh, int iw, int ih, int zoom) {
  ViewState v;
  v.ViewAreaWidth = vw;
  v.ViewAreaHeight = vh;
  v.ImageWidth = iw;
  v.ImageHeight = ih;
  v.Zoom = static_cast<int16_t>(zoom);
  v.ZoomWidth = zoom * iw / 100;
  v.ZoomHeight = zoom * ih / 100;
  return v;
}
}  // namespace

// With rulers on, each ruler is 16 pixels thick and 32 shorter than the view side, and the paint
// box starts at (16, 16). With the third argument 1 the small picture sits at the top-left and
// neither scroll bar is enabled.
TEST(MainLayout, TopLeftWithRulers) {
  ViewState v = View(500, 400, 200, 100, 100);
  CanvasLayout l;
  LayoutCanvas(v, 1, 1, l);
  EXPECT_EQ(l.RulerWidth, (ControlRect{16, 0, 468, 16}));
  EXPECT_EQ(l.RulerHeight, (ControlRect{0, 16, 16, 368}));
  EXPECT_EQ(l.Paint, (ControlRect{16, 16, 200, 100}));
  EXPECT_FALSE(l.ScrWidthEnabled);
  EXPECT_FALSE(l.ScrHeightEnabled);
  EXPECT_EQ(v.ChipMoveShown, 0);
}

// A picture exactly as wide as the visible area still enables the horizontal scroll bar, with
// maximum 0, and shows ChipMove.
TEST(MainLayout, PictureExactlyAsWideAsTheViewScrollsWithMaximumZero) {
  ViewState v = View(500, 400, 468, 50, 100);  // 500 - 32
  CanvasLayout l;
  LayoutCanvas(v, 1, 0, l);
  EXPECT_EQ(l.Paint.left, 16);
  EXPECT_EQ(l.Paint.width, 468);
  EXPECT_TRUE(l.ScrWidthEnabled);
  EXPECT_EQ(l.ScrWidthMax, 0);
  EXPECT_EQ(v.ChipMoveShown, 1);
  EXPECT_EQ(l.Paint.top, (400 - 32 - 50) / 2 + 16);  // centred vertically
}

TEST(MainLayout, CentredLargePictureStartsScrolledToTheMiddle) {
  // Centred and wider than the 484 visible pixels, the picture starts at ScrollOffset.x = (484 -
  // 1000) / 2 = -258. The bar position is the negated offset, and the bar maximum is 1000 - 484 =
  // 516, which is why -600 is pulled back to -516.
  ViewState v = View(500, 400, 1000, 300, 100);
  CanvasLayout l;
  LayoutCanvas(v, 0, 0, l);
  EXPECT_EQ(l.RulerWidth, ControlRect{});
  EXPECT_FALSE(l.ChipsVisible);
  EXPECT_EQ(v.ScrollOffset.x, -258);  // (500 - 16 - 1000) / 2
  EXPECT_EQ(l.ScrWidthPos, 258);
  EXPECT_EQ(l.ScrWidthMax, 1000 - 484);
  EXPECT_EQ(l.Paint, (ControlRect{0, (400 - 16 - 300) / 2, 484, 300}));
  // A scroll redraw keeps the offset; a smaller zoom keeps it inside the new maximum.
  v.RedrawKind = rkScroll;
  v.ScrollOffset.x = -600;
  LayoutCanvas(v, 0, 0, l);
  EXPECT_EQ(l.ScrWidthPos, 516);
  EXPECT_EQ(v.ScrollOffset.x, -516);
}

// There is a tick every 10 screen pixels and a labelled major tick every 100 image pixels, placed
// 3 pixels right of the tick. At zoom 200 the label 100 sits at 200 + 3 = 203. At zoom 300 the
// offset is cut to a multiple of 3.
TEST(MainRulers, LabelsEveryHundredImagePixelsAtAnyZoom) {
  auto labels = [](int zoom, int offset, int size) {
    std::vector<std::pair<int, int>> out;  // (label, label position)
    for (const auto& t : RulerTicks(zoom, offset, 16, size))
      if (t.major) out.emplace_back(t.label, t.labelPos);
    return out;
  };
  using L = std::vector<std::pair<int, int>>;
  EXPECT_EQ(labels(100, 0, 250), (L{{0, 3}, {100, 103}, {200, 203}}));
  EXPECT_EQ(labels(200, 0, 250), (L{{0, 3}, {100, 203}}));
  EXPECT_EQ(labels(50, 0, 120), (L{{0, 3}, {100, 53}, {200, 103}}));
  EXPECT_EQ(labels(100, -35, 200), (L{{100, 68}, {200, 168}}));
  EXPECT_EQ(labels(300, -7, 400), (L{{100, 297}}));  // offset cut to -6: tick 0 lies left of the box
  const auto ticks = RulerTicks(100, 0, 16, 250);
  ASSERT_EQ(ticks.size(), 25u);  // one every 10 pixels
  EXPECT_EQ(ticks[1].pos, 10);
  EXPECT_FALSE(ticks[1].major);
}

namespace {

// Each pixel encodes its own position (blue = x, green = y, red = x + y), so a screen pixel shows
// which image pixel it was sampled from.
Bitmap Picture(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x + y);
    }
  return b;
}

}  // namespace

TEST(MainRedraw, DirectAndZoomedSampling) {
  const Bitmap img = Picture(6, 4);
  const Bitmap mask(6, 4);
  {
    ViewState v = View(100, 100, 6, 4, 100);
    Bitmap screen(6, 4);
    // At zoom 100 with the flag off, the screen receives the picture unchanged.
    RedrawCanvas(img, mask, v, false, dmImage, ScreenOf(screen));
    EXPECT_EQ(screen, img);
  }
  {
    ViewState v = View(100, 100, 6, 4, 200);
    Bitmap screen(12, 8);
    RedrawCanvas(img, mask, v, true, dmImage, ScreenOf(screen));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(screen.Pixel(x, y)[0], x / 2) << x << "," << y;
    EXPECT_EQ(screen.Pixel(11, 7)[1], 3);
  }
  {
    // zoom 200 scrolled by 4 screen pixels: the window starts at image column 2
    ViewState v = View(100, 100, 6, 4, 200);
    v.ScrollOffset = {-4, 0};
    Bitmap screen(6, 8);
    RedrawCanvas(img, mask, v, true, dmImage, ScreenOf(screen));
    EXPECT_EQ(screen.Pixel(0, 0)[0], 2);
    EXPECT_EQ(screen.Pixel(5, 0)[0], 4);
  }
  {
    ViewState v = View(100, 100, 6, 4, 50);
    Bitmap screen(3, 2);
    RedrawCanvas(img, mask, v, true, dmImage, ScreenOf(screen));
    // At zoom 50 screen pixel (1, 1) samples image pixel (2, 2).
    EXPECT_EQ(screen.Pixel(1, 1)[0], 2);
    EXPECT_EQ(screen.Pixel(1, 1)[1], 2);
  }
}

TEST(MainRedraw, ZoomedSizeZeroDrawsNothing) {
  const Bitmap img = Picture(50, 40);
  ViewState v = View(100, 100, 50, 40, 1);  // 1 × 50 / 100 = 0
  Bitmap screen = Filled(3, 3, 9, 9, 9);
  const Bitmap before = screen;
  // When the zoomed size is 0, neither the full redraw nor the dirty-rectangle redraw touches the
  // screen.
  RedrawCanvas(img, Bitmap(50, 40), v, true, dmOutline, ScreenOf(screen));
  EXPECT_EQ(screen, before);
  std::array<int32_t, 4> dirty{0, 0, 10, 10};
  RedrawDirtyRect(img, Bitmap(50, 40), v, dmImage, dirty, ScreenOf(screen));
  EXPECT_EQ(screen, before);
}

// Overlay halves blue and green on level-255 pixels and moves red halfway to 255, so 200 becomes
// 227; level-0 pixels are left as they are, and levels between blend the two by level / 255.
TEST(MainRedraw, OverlayTintsByMaskLevel) {
  Bitmap img = Filled(3, 1, 100, 50, 200);  // B, G, R
  Bitmap mask(3, 1);
  mask.Pixel(0, 0)[0] = 255;
  mask.Pixel(1, 0)[0] = 0;
  mask.Pixel(2, 0)[0] = 128;
  ViewState v = View(50, 50, 3, 1, 100);
  Bitmap screen(3, 1);
  RedrawCanvas(img, mask, v, false, dmOverlay, ScreenOf(screen));
  const uint8_t* p = screen.Pixel(0, 0);
  EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{50, 25, 227}));
  p = screen.Pixel(1, 0);
  EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{100, 50, 200}));
  p = screen.Pixel(2, 0);  // (128 × 50 + 127 × 100) / 255 = 74, (128 × 25 + 127 × 50) / 255 = 37
  EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{74, 37, 213}));
}

TEST(MainRedraw, MaskOnlyShowsTheMask) {
  Bitmap img = Filled(2, 2, 10, 20, 30);
  Bitmap mask = Filled(2, 2, 255, 255, 255);  // no mask: the canvas shows white
  ViewState v = View(50, 50, 2, 2, 100);
  Bitmap screen(2, 2);
  // Even with mdNoMask, the mask display choice draws the mask, so an all-white mask gives a white
  // canvas.
  RedrawCanvas(img, mask, v, false, DrawModeFor(mdNoMask, dcMask), ScreenOf(screen));
  EXPECT_EQ(screen, mask);
  EXPECT_EQ(DrawModeFor(mdMaskOnly, dcLine), dmMask);
  // A suspended mask draws the picture alone, whatever the display choice.
  EXPECT_EQ(DrawModeFor(mdSuspended, dcLine), dmImage);
  EXPECT_EQ(DrawModeFor(mdImageOnly, dcImage), dmImage);
}

// Only level-0 pixels next to an unselected pixel get the line, and the partly selected pixel at
// level 128 gets none. Dash colour goes by (x + y) mod 8: white for 0..3, black for 4..7.
TEST(MainRedraw, OutlineDashesAroundTheFullySelectedArea) {
  Bitmap img = Filled(8, 8, 128, 128, 128);
  Bitmap mask = Filled(8, 8, 255, 255, 255);
  for (int y = 2; y <= 5; ++y)
    for (int x = 2; x <= 5; ++x) mask.Pixel(x, y)[0] = 0;
  mask.Pixel(7, 0)[0] = 128;  // partly selected, no 0 nearby: no line
  ViewState v = View(50, 50, 8, 8, 100);
  Bitmap screen(8, 8);
  RedrawCanvas(img, mask, v, false, dmOutline, ScreenOf(screen));
  auto at = [&](int x, int y) { return static_cast<int>(screen.Pixel(x, y)[0]); };
  EXPECT_EQ(at(1, 1), 255);  // (i + j) mod 8 = 2: white
  EXPECT_EQ(at(5, 5), 255);  // mod 8 = 2
  EXPECT_EQ(at(2, 5), 0);    // row 5, column 2: mod 8 = 7: black
  EXPECT_EQ(at(3, 3), 128);  // inside
  EXPECT_EQ(at(0, 0), 128);  // far outside
  EXPECT_EQ(at(7, 0), 128);
  EXPECT_EQ(at(6, 6), 128);  // the line runs on the selected side and one pixel up-left only

  // A selection reaching the copy's border gets the finer border dash.
  Bitmap all = Filled(4, 4, 0, 0, 0);
  // Here the dash colour changes every 2 pixels along the border instead of every 4.
  ViewState w = View(50, 50, 4, 4, 100);
  Bitmap s2(4, 4);
  RedrawCanvas(Filled(4, 4, 128, 128, 128), all, w, false, dmOutline, ScreenOf(s2));
  EXPECT_EQ(s2.Pixel(0, 0)[0], 255);
  EXPECT_EQ(s2.Pixel(1, 0)[0], 255);
  EXPECT_EQ(s2.Pixel(2, 0)[0], 0);
  EXPECT_EQ(s2.Pixel(3, 0)[0], 0);
  EXPECT_EQ(s2.Pixel(1, 1)[0], 128);
}

TEST(MainRedraw, OutlineIsWorkedOutAtScreenResolution) {
  Bitmap img = Filled(6, 6, 128, 128, 128);
  Bitmap mask = Filled(6, 6, 255, 255, 255);
  mask.Pixel(2, 2)[0] = 0;  // one selected pixel: screen pixels 4..5 at zoom 200
  ViewState v = View(100, 100, 6, 6, 200);
  Bitmap screen(12, 12);
  RedrawCanvas(img, mask, v, true, dmOutline, ScreenOf(screen));
  auto at = [&](int x, int y) { return static_cast<int>(screen.Pixel(x, y)[0]); };
  EXPECT_EQ(at(5, 5), 255);  // edge of the zoomed pixel: (5 + 5) mod 8 = 2
  EXPECT_EQ(at(4, 4), 128);  // its inside keeps the picture
  EXPECT_EQ(at(3, 3), 0);    // one screen pixel up-left (mod 8 = 6: black), not a whole zoomed pixel
  EXPECT_EQ(at(2, 2), 128);
  EXPECT_EQ(at(6, 6), 128);
}

// RedrawDirtyRect maps an image rectangle {left, top, width, height} through the zoom and the
// scroll offset. The offset is rounded to whole zoomed pixels before use.
TEST(MainRedraw, DirtyRectangleRedrawsOnlyItsArea) {
  const Bitmap img = Picture(20, 20);
  ViewState v = View(100, 100, 20, 20, 200);
  v.ScrollOffset = {-5, 0};  // cut to -4 at zoom 200
  Bitmap screen = Filled(40, 40, 7, 7, 7);
  // Screen (7, 9) holds image (5, 4), the last pixel of the 2 × 2 rectangle, while (3, 6) and (8,
  // 6) lie just outside it and keep the fill.
  RedrawDirtyRect(img, Bitmap(20, 20), v, dmImage, {4, 3, 2, 2}, ScreenOf(screen));
  // image (4, 3) lands at (200 × 4 / 100 - 4, 6) = (4, 6), 4 × 4 screen pixels
  EXPECT_EQ(screen.Pixel(4, 6)[0], 4);
  EXPECT_EQ(screen.Pixel(7, 9)[0], 5);
  EXPECT_EQ(screen.Pixel(7, 9)[1], 4);
  EXPECT_EQ(screen.Pixel(3, 6)[0], 7);
  EXPECT_EQ(screen.Pixel(8, 6)[0], 7);
  // With the mask suspended, the dirty redraw draws nothing.
  v.MaskState = mdSuspended;
  Bitmap untouched = Filled(40, 40, 7, 7, 7);
  RedrawDirtyRect(img, Bitmap(20, 20), v, dmImage, {4, 3, 2, 2}, ScreenOf(untouched));
  EXPECT_EQ(untouched, Filled(40, 40, 7, 7, 7));
}

namespace {
// Collects the positions whose blue byte differs between two bitmaps of the same size.
std::set<std::pair<int, int>> Changed(const Bitmap& a, const Bitmap& b) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y)[0] != b.Pixel(x, y)[0]) out.insert({x, y});
  return out;
}
}  // namespace

// The far corner is exclusive, and corner pixels shared by two edges are inverted only once, which
// is what lets a second call restore the screen.
TEST(MainRubberBands, QuadInvertsTheRectangleOutlineOnceAndTwiceRestores) {
  const Bitmap before = Picture(10, 8);
  Bitmap s = before;
  XorQuad(ScreenOf(s), {1, 1}, {5, 1}, {5, 4}, {1, 4});
  const auto changed = Changed(before, s);
  std::set<std::pair<int, int>> want;  // the outline of columns 1..4, rows 1..3
  for (int x = 1; x <= 4; ++x) want.insert({x, 1}), want.insert({x, 3});
  want.insert({1, 2});
  want.insert({4, 2});
  EXPECT_EQ(changed, want);
  EXPECT_EQ(s.Pixel(1, 1)[0], static_cast<uint8_t>(~before.Pixel(1, 1)[0]));
  XorQuad(ScreenOf(s), {1, 1}, {5, 1}, {5, 4}, {1, 4});
  EXPECT_EQ(s, before);
}

// XOR undoes itself, so calling each figure a second time with the same arguments must restore
// every pixel, including for figures clipped at the screen edge.
TEST(MainRubberBands, EveryFigureDrawnTwiceLeavesTheScreenUnchanged) {
  const Bitmap before = Picture(30, 20);
  Bitmap s = before;
  XorLine(ScreenOf(s), {-5, 3}, {40, 17});  // clipped at both ends
  XorQuad(ScreenOf(s), {25, 2}, {3, 9}, {28, 30}, {-4, 15});
  XorHandle(ScreenOf(s), 8, {26, 15});
  XorEllipse(ScreenOf(s), {20, 18}, {2, 1});
  EXPECT_NE(s, before);
  XorEllipse(ScreenOf(s), {20, 18}, {2, 1});
  XorHandle(ScreenOf(s), 8, {26, 15});
  XorQuad(ScreenOf(s), {25, 2}, {3, 9}, {28, 30}, {-4, 15});
  XorLine(ScreenOf(s), {-5, 3}, {40, 17});
  EXPECT_EQ(s, before);
}

TEST(MainRubberBands, HandleAndEllipseStayInTheirBox) {
  const Bitmap before(20, 20);
  Bitmap s = before;
  // A handle of size 8 inverts a filled 8 × 8 square, 64 pixels.
  XorHandle(ScreenOf(s), 8, {3, 4});
  EXPECT_EQ(Changed(before, s).size(), 64u);
  Bitmap e = before;
  // The two corners may come in any order; {12, 2} and {2, 9} bound x 2..11 and y 2..8, so the far
  // edges are exclusive.
  XorEllipse(ScreenOf(e), {12, 2}, {2, 9});
  const auto px = Changed(before, e);
  ASSERT_FALSE(px.empty());
  for (const auto& [x, y] : px) {
    EXPECT_GE(x, 2);
    EXPECT_LE(x, 11);
    EXPECT_GE(y, 2);
    EXPECT_LE(y, 8);
  }
  EXPECT_TRUE(px.count({2, 5}) || px.count({2, 6}));  // touches the left side
}

// The outline maps the selection bounds through zoom and scroll, and the far side adds one zoomed
// pixel so that the whole last pixel lies inside.
TEST(MainRubberBands, FloatingOutlineTakesInTheWholeZoomedPixel) {
  const std::array<int32_t, 4> bounds{0, 0, 9, 9};
  const std::array<TPoint, 4> corners{TPoint{0, 0}, TPoint{0, 9}, TPoint{9, 0}, TPoint{9, 9}};
  const FloatOutline a = FloatingOutline(1001, 150, {0, 0}, bounds, corners);
  EXPECT_TRUE(a.quad);
  EXPECT_EQ(a.points[2], (TPoint{14, 14}));  // 150 × 9 / 100 + 1
  EXPECT_TRUE(a.handles.empty());
  const FloatOutline b = FloatingOutline(1101, 300, {-7, 0}, bounds, corners);
  EXPECT_EQ(b.points[0], (TPoint{-6, 0}));
  EXPECT_EQ(b.points[1], (TPoint{24, 0}));  // the right side starts at ox2 = -6 + 3
  // Depending on the code passed in, the result has eight handles, four handles, or no quad
  // outline at all.
  EXPECT_EQ(b.handles.size(), 8u);
  EXPECT_EQ(b.handles[0], (TPoint{-10, -4}));
  EXPECT_EQ(FloatingOutline(1102, 100, {0, 0}, bounds, corners).handles.size(), 4u);
  EXPECT_FALSE(FloatingOutline(1401, 100, {0, 0}, bounds, corners).quad);
}
