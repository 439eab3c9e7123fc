#include "cell_test_support.h"

using namespace kavrin;
using namespace kavrin::celltest;

namespace {

// Blue bytes of row y.
std::vector<int> Blues(const Bitmap& b, int y) {
  std::vector<int> v;
  for (int x = 0; x < b.Width(); ++x) v.push_back(b.Pixel(x, y)[0]);
  return v;
}

// A picture whose blue byte is 10 × column and green byte 10 × row.
Bitmap Tens(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      b.Pixel(x, y)[0] = static_cast<uint8_t>(10 * x);
      b.Pixel(x, y)[1] = static_cast<uint8_t>(10 * y);
    }
  return b;
}

// Light / dark / mean letters of a row for the bevelled tiles.
std::string Bevel(const Bitmap& b, int y, int light, int dark, int mean, bool column = false) {
  std::string s;
  const int n = column ? b.Height() : b.Width();
  for (int i = 0; i < n; ++i) {
    const int v = column ? b.Pixel(y, i)[0] : b.Pixel(i, y)[0];
    s += v == light ? 'L' : v == dark ? 'D' : v == mean ? 'M' : '?';
  }
  return s;
}

}  // namespace

TEST(Mosaic, SquareCellsAreClippedAtTheEdges) {
  // 10 × 10 with 8 × 8 cells: cells of 8 × 8, 2 × 8, 8 × 2 and 2 × 2, each the mean of its own part.
  const Bitmap out = Apply(FilterMosaicSquare, Coords(10, 10), {8, 8});
  EXPECT_EQ(Px(out, 0, 0), (std::vector<int>{3, 3, 7}));
  EXPECT_EQ(Px(out, 7, 7), (std::vector<int>{3, 3, 7}));
  EXPECT_EQ(Px(out, 9, 0), (std::vector<int>{8, 3, 7}));
  EXPECT_EQ(Px(out, 0, 9), (std::vector<int>{3, 8, 7}));
  EXPECT_EQ(Px(out, 8, 8), (std::vector<int>{8, 8, 7}));
  // Cells at least as large as the picture: one colour.
  const Bitmap one = Apply(FilterMosaicSquare, Coords(10, 6), {100, 100});
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Px(one, x, y), (std::vector<int>{4, 2, 7}));
}

TEST(Mosaic, TreatmentsOfOnePixelCells) {
  Bitmap in(2, 1);
  const uint8_t a[3] = {240, 10, 100}, b[3] = {0, 255, 17};  // B, G, R
  for (int c = 0; c < 3; ++c) {
    in.Pixel(0, 0)[c] = a[c];
    in.Pixel(1, 0)[c] = b[c];
  }
  struct Case {
    Fn fn;
    std::vector<int32_t> p;
    std::vector<int> p0, p1;
  } cases[] = {
      {FilterMosaicSquare, {1, 1}, {240, 10, 100}, {0, 255, 17}},
      {FilterMosaicSquareInverted, {1, 1}, {15, 245, 155}, {255, 0, 238}},
      // Offsets red 5, green −32, blue 32: 240 + 32 and 10 − 32 clamp.
      {FilterMosaicSquareColorOffset, {1, 1, 5, -32, 32}, {255, 0, 105}, {32, 223, 22}},
      {FilterMosaicSquareRandom, {1, 1, 1, 1, 1}, {240, 10, 100}, {0, 255, 17}},
  };
  for (const auto& c : cases) {
    const Bitmap out = Apply(c.fn, in, c.p);
    EXPECT_EQ(Px(out, 0, 0), c.p0);
    EXPECT_EQ(Px(out, 1, 0), c.p1);
  }
}

TEST(Mosaic, RandomTakesSixDrawsPerCellInVisitingOrder) {
  FixedClock clock(1234);
  // Four cells (8 × 8, 2 × 8, 8 × 2, 2 × 2); a range of 1 moves nothing but still draws.
  EXPECT_EQ(Apply(FilterMosaicSquareRandom, Coords(10, 10), {8, 8, 1, 1, 1}), Apply(FilterMosaicSquare, Coords(10, 10), {8, 8}));
  EXPECT_EQ(RandomGetState(), StateAfterDraws(1234, 24));
  // The first cell's colour follows the first six draws: sign (odd adds), then amount.
  RandomSeed(1234);
  int want[3] = {7, 3, 3};  // R, G, B means of the first cell
  const int32_t range[3] = {50, 60, 70};
  for (int c = 0; c < 3; ++c) {
    const bool plus = RandomNext() % 2 != 0;
    const int m = RandomNext() % range[c];
    want[c] = std::min(255, std::max(0, want[c] + (plus ? m : -m)));
  }
  const Bitmap out = Apply(FilterMosaicSquareRandom, Coords(10, 10), {8, 8, 50, 60, 70});
  EXPECT_EQ(Px(out, 0, 0), (std::vector<int>{want[2], want[1], want[0]}));
}

TEST(Mosaic, ShapesInsideAndBackground) {
  // A uniform picture of one cell; background (R, G, B) = (200, 201, 202).
  const std::vector<int> in = {10, 20, 30}, bg = {202, 201, 200};
  struct Case {
    Fn fn;
    int p1, w, h;
    std::vector<std::string> rows;
  } cases[] = {
      {FilterMosaicCircle, 8, 8, 8,
       {"........", "..ccccc.", ".ccccccc", ".ccccccc", ".ccccccc", ".ccccccc", ".ccccccc", "..ccccc."}},
      {FilterMosaicCircle, 4, 4, 4, {"....", ".ccc", ".ccc", ".ccc"}},
      {FilterMosaicCircle, 9, 9, 9,
       {".........", "..ccccc..", ".ccccccc.", ".ccccccc.", ".ccccccc.", ".ccccccc.", ".ccccccc.", "..ccccc..",
        "........."}},
      {FilterMosaicFanDownRight, 8, 4, 4, {"ccc.", "ccc.", "cc..", "...."}},
      {FilterMosaicFanUpRight, 8, 4, 4, {"....", "cc..", "ccc.", "ccc."}},
      {FilterMosaicFanDownLeft, 8, 4, 4, {".ccc", ".ccc", "..cc", "...."}},
      {FilterMosaicFanUpLeft, 8, 4, 4, {"....", "..cc", ".ccc", ".ccc"}},
      {FilterMosaicHalfCircleRight, 8, 4, 8, {"....", "cc..", "ccc.", "ccc.", "ccc.", "ccc.", "ccc.", "cc.."}},
      {FilterMosaicHalfCircleLeft, 8, 4, 8, {"....", "..cc", ".ccc", ".ccc", ".ccc", ".ccc", ".ccc", "..cc"}},
      {FilterMosaicHalfCircleUp, 8, 8, 4, {"........", "..ccccc.", ".ccccccc", ".ccccccc"}},
      {FilterMosaicHalfCircleDown, 8, 8, 4, {".ccccccc", ".ccccccc", "..ccccc.", "........"}},
      // A single pixel lies outside its disc.
      {FilterMosaicCircle, 8, 1, 1, {"."}},
  };
  for (const auto& c : cases) {
    const Bitmap out = Apply(c.fn, Uniform(c.w, c.h, 10, 20, 30), {c.p1, 200, 201, 202});
    for (int y = 0; y < c.h; ++y) EXPECT_EQ(RowMask(out, y, in, bg), c.rows[static_cast<size_t>(y)]) << c.p1 << " row " << y;
  }
  // Inverted: the cell colour is inverted, the background written as set.
  const Bitmap inv = Apply(FilterMosaicCircleInverted, Uniform(4, 4, 10, 20, 30), {4, 200, 201, 202});
  EXPECT_EQ(RowMask(inv, 2, {245, 235, 225}, bg), ".ccc");
  // Clipped fans: the centre follows the clipped size (6 × 6 with s = 5: cells of 5 and 1).
  const Bitmap clipped = Apply(FilterMosaicFanDownRight, Uniform(6, 6, 10, 20, 30), {10, 200, 201, 202});
  EXPECT_EQ(RowMask(clipped, 0, in, bg), "cccc.c");
  EXPECT_EQ(RowMask(clipped, 3, in, bg), "cc....");
  EXPECT_EQ(RowMask(clipped, 5, in, bg), "ccc..c");
}

TEST(Mosaic, BlocksFollowTheBrickLayout) {
  // P1 = 5, bands 2 rows high: the top band's cells 0–2, 3–7, 8–12, …; the second band's 0–4, 5–9, ….
  const Bitmap h = Apply(FilterMosaicBlockHorz, Tens(25, 4), {5, 2});
  EXPECT_EQ(Blues(h, 1), (std::vector<int>{10, 10, 10, 50, 50, 50, 50, 50, 100, 100, 100, 100, 100, 150, 150, 150,
                                           150, 150, 200, 200, 200, 200, 200, 235, 235}));
  EXPECT_EQ(Blues(h, 2), (std::vector<int>{20, 20, 20, 20, 20, 70, 70, 70, 70, 70, 120, 120, 120, 120, 120, 170, 170,
                                           170, 170, 170, 220, 220, 220, 220, 220}));
  // 15 wide with the default 20: the top band holds columns 0–9 and 10–14, the second 0–14.
  const Bitmap w15 = Apply(FilterMosaicBlockHorz, Tens(15, 20), {20, 10});
  EXPECT_EQ(Blues(w15, 0)[9], 45);
  EXPECT_EQ(Blues(w15, 0)[10], 120);
  EXPECT_EQ(Blues(w15, 10)[0], 70);
  EXPECT_EQ(Blues(w15, 10)[14], 70);
  // Vertical blocks: the same down the columns (green = 10 × row).
  const Bitmap v = Apply(FilterMosaicBlockVert, Tens(20, 15), {10, 20});
  EXPECT_EQ(v.Pixel(0, 9)[1], 45);
  EXPECT_EQ(v.Pixel(9, 10)[1], 120);
  EXPECT_EQ(v.Pixel(10, 0)[1], 70);
  EXPECT_EQ(v.Pixel(19, 14)[1], 70);
}

TEST(MosaicDiamond, UniformPicturesAndCoverage) {
  const Bitmap grey = Uniform(30, 10, 100, 100, 100);
  EXPECT_EQ(Apply(FilterMosaicDiamond, grey, {20, 20}), grey);
  const Bitmap one = Uniform(1, 1, 12, 34, 56);
  EXPECT_EQ(Apply(FilterMosaicDiamond, one, {20, 20}), one);
  EXPECT_EQ(Px(Apply(FilterMosaicDiamondInverted, one, {20, 20}), 0, 0), (std::vector<int>{243, 221, 199}));
  // Inverting a uniform grey shows which pixels some diamond covers: all of them for 20 × 20 ...
  const Bitmap all = Apply(FilterMosaicDiamondInverted, grey, {20, 20});
  EXPECT_EQ(all, Uniform(30, 10, 155, 155, 155));
  // ... while with 7 × 4 every seventh column of the odd rows, from column 5, is left as it was.
  const Bitmap odd = Apply(FilterMosaicDiamondInverted, grey, {7, 4});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x)
      EXPECT_EQ(odd.Pixel(x, y)[0], (y % 2 == 1 && x % 7 == 5) ? 100 : 155) << x << "," << y;
}

TEST(MosaicDiamond, EdgeCellsAverageTheStretchedBorder) {
  // 100 × 100, cells 20 × 20: the diamond over pixel (10, 5) is the cell at bordered columns
  // 20–39, rows 10–29, half of it border rows that show the stretched picture.
  const Bitmap out = Apply(FilterMosaicDiamond, Coords(100, 100), {20, 20});
  EXPECT_EQ(Px(out, 10, 5), (std::vector<int>{15, 7, 7}));
}

TEST(MosaicDiamond, RandomDrawsForEveryBorderedCell) {
  FixedClock clock(99);
  // 1 × 1 with cells of 4 × 4: a bordered 9 × 9 with five bands of three cells.
  const Bitmap one = Uniform(1, 1, 12, 34, 56);
  EXPECT_EQ(Apply(FilterMosaicDiamondRandom, one, {4, 4, 1, 1, 1}), one);
  EXPECT_EQ(RandomGetState(), StateAfterDraws(99, 15 * 6));
}

TEST(MosaicDiamond, EmptyPictureStaysEmpty) {
  for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 3}, std::pair{3, 0}}) {
    const Bitmap out = Apply(FilterMosaicDiamond, Bitmap(w, h), {20, 20});
    EXPECT_EQ(out.Width(), w);
    EXPECT_EQ(out.Height(), h);
  }
}

TEST(MosaicTile, LatticeRowOfTheWorkedExample) {
  // Uniform 250 with the default frame 64: light 255, dark 186, mean 250. Image row 5 is row 5 of
  // the tile whose rectangle starts at image column 10; its diamond spans columns 15 to 25.
  const Bitmap in = Uniform(40, 40, 250, 250, 250);
  struct Case {
    Fn fn;
    const char* row;
  } cases[] = {
      {FilterMosaicTileTriangle1, "LMMMDLMMMMM"},
      {FilterMosaicTileTriangle2, "MMMMDLMMMMM"},
      {FilterMosaicTileDiamond, "LMMMMMMMMMM"},
  };
  for (const auto& c : cases) {
    const Bitmap out = Apply(c.fn, in, {20, 20, 64, 64, 64});
    EXPECT_EQ(Bevel(out, 5, 255, 186, 250).substr(15, 11), c.row);
  }
  // A zero frame gives flat tiles: a uniform picture comes back as it was.
  EXPECT_EQ(Apply(FilterMosaicTileTriangle1, in, {20, 20, 0, 0, 0}), in);
}

TEST(MosaicTile, BricksAndGrid) {
  // Uniform 100, frame 10: light 110, dark 90. Bricks 5 long, rows of 4.
  const Bitmap h = Apply(FilterMosaicTileBlockHorz, Uniform(20, 8, 100, 100, 100), {5, 4, 10, 10, 10});
  EXPECT_EQ(Bevel(h, 0, 110, 90, 100), "LLLLLLLLLLLLLLLLLLLL");
  EXPECT_EQ(Bevel(h, 1, 110, 90, 100), "LMDLMMMDLMMMDLMMMDLD");  // shifted row: 3, 5, 5, 5, 2
  EXPECT_EQ(Bevel(h, 3, 110, 90, 100), "LDDLDDDDLDDDDLDDDDLD");
  EXPECT_EQ(Bevel(h, 5, 110, 90, 100), "LMMMDLMMMDLMMMDLMMMD");  // plain row: 5, 5, 5, 5
  const Bitmap v = Apply(FilterMosaicTileBlockVert, Uniform(8, 20, 100, 100, 100), {4, 5, 10, 10, 10});
  EXPECT_EQ(Bevel(v, 1, 110, 90, 100, true), "LMDLMMMDLMMMDLMMMDLD");
  EXPECT_EQ(Bevel(v, 5, 110, 90, 100, true), "LMMMDLMMMDLMMMDLMMMD");
  // Clamping (mean 250: light 255, dark 186) and a negative frame swapping the roles.
  const Bitmap sq = Apply(FilterMosaicTileSquare, Uniform(10, 10, 250, 250, 250), {10, 10, 64, 64, 64});
  EXPECT_EQ(Bevel(sq, 9, 255, 186, 250), "LDDDDDDDDD");
  EXPECT_EQ(Bevel(sq, 4, 255, 186, 250), "LMMMMMMMMD");
  const Bitmap neg = Apply(FilterMosaicTileSquare, Uniform(10, 10, 100, 100, 100), {10, 10, -10, -10, -10});
  EXPECT_EQ(Bevel(neg, 0, 90, 110, 100), "LLLLLLLLLL");
  EXPECT_EQ(Bevel(neg, 9, 90, 110, 100), "LDDDDDDDDD");
  // A one-pixel picture is light throughout: its colour plus the frame, clamped.
  const Bitmap one = Apply(FilterMosaicTileSquare, Uniform(1, 1, 100, 10, 250), {10, 10, 64, 64, 64});
  EXPECT_EQ(Px(one, 0, 0), (std::vector<int>{164, 74, 255}));
}

TEST(MosaicTile, EvenWidthsCoverEveryPixelOddOnesLeaveSome) {
  // A zero frame paints diamonds in plain tile means. On a picture of scattered bytes a pixel that
  // still equals its input in all three channels was painted by no diamond.
  Bitmap in(48, 36);
  uint32_t s = 12345;
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 48; ++x)
      for (int c = 0; c < 3; ++c) {
        s = s * 1664525u + 1013904223u;
        in.Pixel(x, y)[c] = static_cast<uint8_t>(s >> 24);
      }
  auto kept = [&](Fn fn, int32_t w, int32_t h) {
    const Bitmap out = Apply(fn, in, {w, h, 0, 0, 0});
    int n = 0;
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 48; ++x) n += Px(out, x, y) == Px(in, x, y);
    return n;
  };
  for (Fn fn : {FilterMosaicTileTriangle1, FilterMosaicTileTriangle2, FilterMosaicTileDiamond}) {
    EXPECT_EQ(kept(fn, 10, 6), 0);
    EXPECT_EQ(kept(fn, 20, 20), 0);
    EXPECT_GT(kept(fn, 9, 6), 0);
  }
}
