#include "cell_test_support.h"

#include <algorithm>

using namespace kavrin;
using namespace kavrin::celltest;

namespace {

std::vector<int> Cols(const Bitmap& b, int y, int from, int to) {
  std::vector<int> v;
  for (int x = from; x <= to; ++x) v.push_back(b.Pixel(x, y)[0]);
  return v;
}

// Blue = column / 2, green = row, red = (column + 2 × row) mod 256: no two pixels of the
// same row or column alike in every byte.
Bitmap Mixed(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      b.Pixel(x, y)[0] = static_cast<uint8_t>(x / 2);
      b.Pixel(x, y)[1] = static_cast<uint8_t>(y);
      b.Pixel(x, y)[2] = static_cast<uint8_t>((x + 2 * y) % 256);
    }
  return b;
}

}  // namespace

TEST(GlassTile, SourceColumnsAndRows) {
  const Bitmap h = Apply(FilterGlassTileHorzOnly, Coords(40, 5), {10});
  EXPECT_EQ(Cols(h, 2, 0, 29), (std::vector<int>{0, 2, 4, 6, 8, 10, 7, 9, 11, 13, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23,
                                                 15, 17, 19, 21, 23, 25, 27, 29, 31, 33}));
  for (int x = 0; x < 40; ++x) EXPECT_EQ(h.Pixel(x, 3)[1], 3);  // rows never move
  // A tile larger than the picture: source columns past the edge are the last column.
  const Bitmap big = Apply(FilterGlassTileHorzOnly, Coords(30, 1), {50});
  EXPECT_EQ(Cols(big, 0, 0, 29), (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 29, 29, 29, 29,
                                                   29, 29, 29, 29, 29, 29, 29, 27, 29, 29, 29}));
  // The vertical member moves rows by the same rule, the grid member both.
  const Bitmap v = Apply(FilterGlassTileVertOnly, Coords(5, 40), {10});
  const Bitmap both = Apply(FilterGlassTile, Coords(40, 40), {10, 10});
  for (int y = 0; y < 20; ++y) {
    EXPECT_EQ(v.Pixel(3, y)[1], h.Pixel(y, 0)[0]) << y;
    EXPECT_EQ(v.Pixel(3, y)[0], 3);
    EXPECT_EQ(both.Pixel(y, y)[0], h.Pixel(y, 0)[0]);
    EXPECT_EQ(both.Pixel(y, y)[1], h.Pixel(y, 0)[0]);
  }
}

TEST(OffsetTile, ShiftsWithWrapAround) {
  const Bitmap in = Coords(7, 5);
  auto shifted = [&](int32_t dx, int32_t dy) { return Apply(FilterOffsetTile, in, {dx, dy}); };
  const Bitmap one = shifted(1, 0);
  EXPECT_EQ(Px(one, 0, 2), Px(in, 6, 2));
  EXPECT_EQ(Px(one, 4, 2), Px(in, 3, 2));
  const Bitmap both = shifted(-3, 2);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(Px(both, x, y), Px(in, (x + 3) % 7, (y + 3) % 5));
  EXPECT_EQ(shifted(0, 0), in);
  EXPECT_EQ(shifted(7, 0), in);
  EXPECT_EQ(shifted(-7, -5), in);
  EXPECT_EQ(Apply(FilterOffsetTile, both, {3, -2}), in);
  // Beyond the slider limits the full remainder applies.
  EXPECT_EQ(shifted(15, -12), shifted(1, 3));
}

TEST(SeamlessTile, EdgeWeightsOfTheWorkedExample) {
  // W = 400, R = 80, S = 100: weights 70 at both ends, 50 at distance 40, 0 over 140..260.
  Bitmap in = Uniform(400, 1, 0, 0, 0);
  in.Pixel(0, 0)[0] = 200;
  in.Pixel(40, 0)[0] = 100;
  in.Pixel(359, 0)[0] = 20;
  in.Pixel(200, 0)[0] = 77;
  const Bitmap out = Apply(FilterSeamlessTileLeftRight, in, {80, 100});
  EXPECT_EQ(out.Pixel(0, 0)[0], 60);     // 200 × 30 / 100
  EXPECT_EQ(out.Pixel(399, 0)[0], 140);  // 200 × 70 / 100
  EXPECT_EQ(out.Pixel(40, 0)[0], 60);    // 100 × 50 / 100 + 20 × 50 / 100
  EXPECT_EQ(out.Pixel(200, 0)[0], 77);
  // W = 100 with R = 80: every weight is 100, the picture comes back mirrored; with S = 50 every
  // pixel is Mix(v, partner, 50).
  const Bitmap m = Mixed(100, 3);
  const Bitmap mirrored = Apply(FilterSeamlessTileLeftRight, m, {80, 100});
  const Bitmap half = Apply(FilterSeamlessTileLeftRight, m, {80, 50});
  for (int x = 0; x < 100; ++x) {
    EXPECT_EQ(Px(mirrored, x, 1), Px(m, 99 - x, 1));
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(half.Pixel(x, 1)[c], m.Pixel(x, 1)[c] / 2 + m.Pixel(99 - x, 1)[c] / 2);
  }
  // A uniform picture loses one where both products have a fraction: Mix(255, 255, 70) = 254.
  const Bitmap white = Apply(FilterSeamlessTileLeftRight, Uniform(400, 1, 255, 255, 255), {80, 100});
  EXPECT_EQ(white.Pixel(0, 0)[0], 254);
  EXPECT_EQ(white.Pixel(200, 0)[0], 255);
  // S = 1: weight 1 where t0 is 100; white against black becomes 252.
  Bitmap wb = Uniform(100, 1, 0, 0, 0);
  wb.Pixel(0, 0)[0] = 255;
  EXPECT_EQ(Apply(FilterSeamlessTileLeftRight, wb, {80, 1}).Pixel(0, 0)[0], 252);
}

TEST(SeamlessTile, PartnersAndCombinations) {
  const Bitmap m = Mixed(40, 30);
  // Full weights (small pictures with R = 150): single-axis members show their partner.
  struct Single {
    Fn fn;
    bool mx, my;
  } singles[] = {
      {FilterSeamlessTileLeftRight, true, false},
      {FilterSeamlessTileLeftRightMirroredVert, true, true},
      {FilterSeamlessTileTopBottom, false, true},
      {FilterSeamlessTileTopBottomMirroredHorz, true, true},
  };
  for (const auto& s : singles) {
    const Bitmap out = Apply(s.fn, m, {150, 100});
    EXPECT_EQ(Px(out, 3, 4), Px(m, s.mx ? 36 : 3, s.my ? 25 : 4));
  }
  // All sides on 400 × 100 at (40, 10): the weight along the row is 50, along the column 100;
  // A = (40, 89) goes with the row weight, B = (359, 10) with the column weight.
  const Bitmap wide = Mixed(400, 100);
  EXPECT_EQ(Px(Apply(FilterSeamlessTileAllSides2, wide, {80, 80, 100}), 40, 10), (std::vector<int>{99, 29, 131}));
  EXPECT_EQ(Px(Apply(FilterSeamlessTileAllSides1, wide, {80, 80, 100}), 40, 10), (std::vector<int>{79, 38, 142}));
  // Both mirrored: only the pixel turned by half a circle is mixed in.
  const Bitmap rot1 = Apply(FilterSeamlessTileAllSidesMirroredBoth1, m, {150, 150, 100});
  const Bitmap rot2 = Apply(FilterSeamlessTileAllSidesMirroredBoth2, m, {150, 150, 100});
  EXPECT_EQ(Px(rot1, 3, 4), Px(m, 36, 25));
  EXPECT_EQ(Px(rot2, 3, 4), Px(m, 36, 25));
  // Mirrored horizontally: A = (x, H − 1 − y), B = (W − 1 − x, H − 1 − y), averaged at full weight.
  const Bitmap mh = Apply(FilterSeamlessTileAllSidesMirroredHorz1, m, {150, 150, 100});
  for (int c = 0; c < 3; ++c) EXPECT_EQ(mh.Pixel(3, 4)[c], (m.Pixel(3, 25)[c] + m.Pixel(36, 25)[c]) / 2);
  const Bitmap mv = Apply(FilterSeamlessTileAllSidesMirroredVert2, m, {150, 150, 100});
  for (int c = 0; c < 3; ++c) EXPECT_EQ(mv.Pixel(3, 4)[c], (m.Pixel(36, 25)[c] + m.Pixel(36, 4)[c]) / 2);
}

TEST(SeamlessTile, OnePixelAxesKeepTheirPixels) {
  // A one-pixel axis has no half: its weight is 0 (the pixel keeps its value along it).
  const Bitmap col = Mixed(1, 9), row = Mixed(9, 1);
  EXPECT_EQ(Apply(FilterSeamlessTileLeftRight, col, {80, 100}), col);
  EXPECT_EQ(Apply(FilterSeamlessTileTopBottom, row, {80, 100}), row);
  EXPECT_EQ(Apply(FilterSeamlessTileAllSides2, Mixed(1, 1), {80, 80, 100}), Mixed(1, 1));
  // Two pixels wide (h = 1) is an ordinary picture: each side gets weight 100 and swaps.
  const Bitmap two = Mixed(2, 1);
  const Bitmap swapped = Apply(FilterSeamlessTileLeftRight, two, {80, 100});
  EXPECT_EQ(Px(swapped, 0, 0), Px(two, 1, 0));
}

TEST(ShiftedTile, OffsetsFollowTheDraws) {
  // One tile over the whole 30 × 30 picture, limits 5: its offset comes from four draws. The two
  // clocks give a move to the right and one to the left.
  const Bitmap in = Coords(30, 30);
  for (int64_t t : {4245, 4240}) {
    FixedClock clock(t);
    RandomSeed(static_cast<uint32_t>(t));
    int off[2];
    for (int& o : off) {
      const int s = RandomNext() % 2;
      const int m = RandomNext() % 5;
      o = s == 1 ? m : -m;
    }
    const int dx = off[0], dy = off[1];
    ASSERT_NE(dx, 0);
    const Bitmap out = Apply(FilterShiftedTile, in, {1, 2, 3, 100, 100, 5, 5});
    EXPECT_EQ(RandomGetState(), StateAfterDraws(t, 4));
    EXPECT_EQ(Px(out, 15 + dx, 15 + dy), Px(in, 15, 15));
    // The gap shows the background; pixels pushed past an edge pile up there, the last one
    // written staying.
    const int y = 15 + dy;
    const std::vector<int> bg = {3, 2, 1};
    EXPECT_EQ(Px(out, 0, y), dx > 0 ? bg : Px(in, -dx, 15));
    EXPECT_EQ(Px(out, 29, y), dx > 0 ? Px(in, 29, 15) : bg);
    // Paper tile draws the same offsets from the same seed; its gap shows the negative.
    const Bitmap paper = Apply(FilterPaperTile, in, {100, 100, 5, 5});
    EXPECT_EQ(Px(paper, 15 + dx, 15 + dy), Px(in, 15, 15));
    const int gx = dx > 0 ? 0 : 29;
    EXPECT_EQ(Px(paper, gx, y), (std::vector<int>{255 - gx, 255 - y, 248}));
  }
}

TEST(ShiftedTile, LimitsOfOneAndTheBevel) {
  FixedClock clock(8);
  const Bitmap in = Coords(23, 17);
  EXPECT_EQ(Apply(FilterShiftedTile, in, {0, 0, 0, 10, 10, 1, 1}), in);
  EXPECT_EQ(Apply(FilterPaperTile, in, {10, 10, 1, 1}), in);
  EXPECT_EQ(RandomGetState(), StateAfterDraws(8, 3 * 2 * 4));  // six tiles, four draws each
  // Bevel 20 %: top and left edges × 1.2, bottom and right edges × 0.8, clamped.
  Bitmap grey = Uniform(10, 10, 200, 250, 100);
  const Bitmap bev = Apply(FilterShiftedTileBevel, grey, {0, 0, 0, 5, 5, 1, 1, 20, 20, 20});
  EXPECT_EQ(Px(bev, 2, 0), (std::vector<int>{240, 255, 120}));
  EXPECT_EQ(Px(bev, 4, 0), (std::vector<int>{240, 255, 120}));  // top-right corner: light
  EXPECT_EQ(Px(bev, 4, 2), (std::vector<int>{160, 200, 80}));
  EXPECT_EQ(Px(bev, 2, 2), (std::vector<int>{200, 250, 100}));
  const Bitmap pbev = Apply(FilterPaperTileBevel, grey, {5, 5, 1, 1, 20, 20, 20});
  EXPECT_EQ(pbev, bev);
  // Tiles one pixel tall: every pixel is on its tile's top row.
  EXPECT_EQ(Apply(FilterPaperTileBevel, grey, {5, 1, 1, 1, 20, 20, 20}), Uniform(10, 10, 240, 255, 120));
}

TEST(ButtonConeTile, TrianglesBandsAndSettings) {
  const Bitmap grey = Uniform(16, 16, 100, 100, 100);
  const Bitmap button = Apply(FilterButtonTileRatio, grey, {16, 16, 50, 125, 125, 125, 150, 150, 150, 75, 75, 75, 50, 50, 50});
  EXPECT_EQ(button.Pixel(2, 8)[0], 125);   // left triangle, in the left band
  EXPECT_EQ(button.Pixel(7, 9)[0], 100);   // bottom triangle, flat face
  EXPECT_EQ(button.Pixel(8, 8)[0], 100);   // right triangle, flat face
  EXPECT_EQ(button.Pixel(13, 8)[0], 75);   // right band
  EXPECT_EQ(button.Pixel(8, 1)[0], 150);   // top band
  EXPECT_EQ(button.Pixel(8, 15)[0], 50);   // bottom band
  const Bitmap cone = Apply(FilterConeTileRatio, grey, {16, 16, 100, 100, 100, 150, 150, 150, 75, 75, 75, 50, 50, 50});
  EXPECT_EQ(cone.Pixel(8, 8)[0], 75);
  EXPECT_EQ(cone.Pixel(0, 0)[0], 150);
  EXPECT_EQ(cone.Pixel(7, 9)[0], 50);
  EXPECT_EQ(cone.Pixel(2, 8)[0], 100);
  // Value members add signed amounts, per channel, clamped; the grid repeats and is cut at the edges.
  const Bitmap val = Apply(FilterConeTileValue, Uniform(20, 20, 10, 100, 250),
                           {16, 16, 0, 0, 0, 1, 2, 3, 0, 0, 0, -64, -64, -64});
  EXPECT_EQ(Px(val, 8, 0), (std::vector<int>{13, 102, 251}));  // top: R + 1, G + 2, B + 3
  EXPECT_EQ(Px(val, 8, 15), (std::vector<int>{0, 36, 186}));
  EXPECT_EQ(Px(val, 18, 16), (std::vector<int>{13, 102, 251}));  // tile position (2, 0)
  // Neutral settings leave the picture; a ratio of 500 saturates from 51 up; P3 = 1 leaves tiles
  // under 200 pixels without bands.
  const Bitmap in = Coords(20, 20);
  EXPECT_EQ(Apply(FilterConeTileRatio, in, {4, 4, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}), in);
  EXPECT_EQ(Apply(FilterButtonTileValue, in, {4, 4, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), in);
  EXPECT_EQ(Apply(FilterButtonTileRatio, in, {16, 16, 1, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500}), in);
  const Bitmap sat = Apply(FilterConeTileRatio, Uniform(4, 4, 50, 51, 52), std::vector<int32_t>(14, 500));
  EXPECT_EQ(Px(sat, 1, 1), (std::vector<int>{250, 255, 255}));
}

TEST(ButtonConeTile, FullBandsAndPicturesSmallerThanATile) {
  // With W = H = 16 and P3 = 100 every band is 8 deep, which holds its whole triangle: the button
  // tile then shades exactly as the cone tile with the same side settings (cut tiles included).
  const std::vector<int32_t> sides = {120, 80, 100, 150, 150, 150, 60, 90, 110, 40, 200, 70};
  std::vector<int32_t> button = {16, 16, 100}, cone = {16, 16};
  button.insert(button.end(), sides.begin(), sides.end());
  cone.insert(cone.end(), sides.begin(), sides.end());
  const Bitmap in = Mixed(40, 37);
  const Bitmap b = Apply(FilterButtonTileRatio, in, button);
  EXPECT_EQ(b, Apply(FilterConeTileRatio, in, cone));
  EXPECT_NE(b, in);
  // A picture smaller than one tile is shaded as the top-left part of a whole tile.
  const Bitmap small = Mixed(10, 7);
  const Bitmap part = Apply(FilterButtonTileRatio, small, button);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Px(part, x, y), Px(b, x, y)) << x << "," << y;
}
