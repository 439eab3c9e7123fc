/*
 * Checks the mesh filters by the pixels they cover and the random draws they make. Each case gives
 * one predicate of covered pixels and drives three filter members with the same geometry slots:
 * overpaint black and colour offset −255 must blacken exactly those pixels of a white picture, and
 * the random member with amplitude 1 must leave the picture as it was. A second test checks the
 * treatments and stripe layouts at particular slot values.
 */
#include "cell_test_support.h"

#include <functional>

using namespace kavrin;
using namespace kavrin::celltest;

namespace {

// Remainder kept in 0 … n − 1 for negative a, as for x − y below the diagonal: Mod(−3, 6) is 3
// where −3 % 6 gives −3.
int Mod(int a, int n) { return ((a % n) + n) % n; }

}  // namespace

TEST(Mesh, CoverageOfEveryStripeLayout) {
  // Distinct lengths show which slot each member reads. Overpaint black and offset −255 turn the
  // covered pixels of a white picture black; a random member with amplitudes 1 changes nothing but
  // draws six numbers per covered pixel.
  using Pred = std::function<bool(int, int)>;
  // One row of members that share a layout, so one geometry and one predicate serve all three.
  struct Case {
    Fn overpaint, offset, random;
    std::vector<int32_t> geometry;  // P4 ..
    Pred covered;
  } cases[] = {
      {FilterMesh1OverpaintHorzOnly, FilterMesh1ColorOffsetHorzOnly, FilterMesh1RandomHorzOnly, {3, 2},
       [](int, int y) { return y % 5 < 2; }},
      {FilterMesh1OverpaintVertOnly, FilterMesh1ColorOffsetVertOnly, FilterMesh1RandomVertOnly, {3, 2},
       [](int x, int) { return x % 5 < 2; }},
      {FilterMesh1Overpaint, FilterMesh1ColorOffset, FilterMesh1Random, {4, 3, 1, 2},
       [](int x, int y) { return x % 5 < 1 || y % 5 < 2; }},
      {FilterMesh2OverpaintHorzOnly, FilterMesh2ColorOffsetHorzOnly, FilterMesh2RandomHorzOnly, {3, 2},
       [](int x, int y) { return (x + y) % 5 < 2; }},
      {FilterMesh2OverpaintVertOnly, FilterMesh2ColorOffsetVertOnly, FilterMesh2RandomVertOnly, {4, 2},
       [](int x, int y) { return Mod(x - y, 6) < 2; }},
      {FilterMesh2Overpaint, FilterMesh2ColorOffset, FilterMesh2Random, {4, 3, 2, 1},
       [](int x, int y) { return (x + y) % 4 < 1 || Mod(x - y, 6) < 2; }},
      {FilterCubeMesh1OverpaintHorzOnly, FilterCubeMesh1ColorOffsetHorzOnly, FilterCubeMesh1RandomHorzOnly, {3, 2},
       [](int x, int y) { return y % 5 < 2 && x % 4 < 2; }},
      {FilterCubeMesh1OverpaintHorzOnly, FilterCubeMesh1ColorOffsetHorzOnly, FilterCubeMesh1RandomHorzOnly, {10, 1},
       [](int x, int y) { return y % 11 == 0 && x % 2 == 0; }},  // defaults: even columns of rows 0, 11, 22
      {FilterCubeMesh1OverpaintVertOnly, FilterCubeMesh1ColorOffsetVertOnly, FilterCubeMesh1RandomVertOnly, {3, 2},
       [](int x, int y) { return x % 5 < 2 && y % 4 < 2; }},
      {FilterCubeMesh1Overpaint, FilterCubeMesh1ColorOffset, FilterCubeMesh1Random, {4, 3, 1, 2},
       [](int x, int y) { return (x % 5 < 1) != (y % 5 < 2); }},
      // Thickness 1 and gap 1 in both sets: every pixel with x + y odd.
      {FilterCubeMesh1Overpaint, FilterCubeMesh1ColorOffset, FilterCubeMesh1Random, {1, 1, 1, 1},
       [](int x, int y) { return (x + y) % 2 == 1; }},
      {FilterCubeMesh2OverpaintBottomLeftToTopRightHorz, FilterCubeMesh2ColorOffsetBottomLeftToTopRightHorz,
       FilterCubeMesh2RandomBottomLeftToTopRightHorz, {3, 2}, [](int x, int y) { return (x + y) % 5 < 2 && y % 4 < 2; }},
      {FilterCubeMesh2OverpaintBottomLeftToTopRightVert, FilterCubeMesh2ColorOffsetBottomLeftToTopRightVert,
       FilterCubeMesh2RandomBottomLeftToTopRightVert, {3, 2}, [](int x, int y) { return (x + y) % 5 < 2 && x % 4 < 2; }},
      {FilterCubeMesh2OverpaintTopLeftToBottomRightHorz, FilterCubeMesh2ColorOffsetTopLeftToBottomRightHorz,
       FilterCubeMesh2RandomTopLeftToBottomRightHorz, {3, 2}, [](int x, int y) { return Mod(x - y, 5) < 2 && y % 4 < 2; }},
      {FilterCubeMesh2OverpaintTopLeftToBottomRightVert, FilterCubeMesh2ColorOffsetTopLeftToBottomRightVert,
       FilterCubeMesh2RandomTopLeftToBottomRightVert, {3, 2}, [](int x, int y) { return Mod(x - y, 5) < 2 && x % 4 < 2; }},
      {FilterCubeMesh2Overpaint, FilterCubeMesh2ColorOffset, FilterCubeMesh2Random, {4, 3, 2, 1},
       [](int x, int y) { return ((x + y) % 4 < 1) != (Mod(x - y, 6) < 2); }},
  };
  // 23 × 17 is not a multiple of any period used, so stripes are cut at both edges.
  const Bitmap white = Uniform(23, 17, 255, 255, 255);
  // Counts cases from 1 for the failure messages and as the clock value of each case.
  int row = 0;
  for (const auto& c : cases) {
    ++row;
    // Colour slots come first, then the geometry: slots(0) with geometry {3, 2} gives {0, 0, 0, 3,
    // 2}.
    auto slots = [&](int32_t colour) {
      std::vector<int32_t> p = {colour, colour, colour};
      p.insert(p.end(), c.geometry.begin(), c.geometry.end());
      return p;
    };
    const Bitmap a = Apply(c.overpaint, white, slots(0));
    const Bitmap b = Apply(c.offset, white, slots(-255));
    // Number of covered pixels, used to predict how many numbers the random member draws.
    int count = 0;
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 23; ++x) {
        const int want = c.covered(x, y) ? 0 : 255;
        count += want == 0;
        // ASSERT stops at the first wrong pixel, so one bad layout does not flood the log with 391
        // failures.
        ASSERT_EQ(a.Pixel(x, y)[0], want) << "case " << row << " at " << x << "," << y;
        // All three channels are checked here, since an offset of −255 clamps every channel of 255
        // to 0.
        ASSERT_EQ(Px(b, x, y), std::vector<int>(3, want)) << "case " << row << " at " << x << "," << y;
      }
    // The clock is set only now, so the seed the random member takes is the case's row number.
    FixedClock clock(row);
    EXPECT_EQ(Apply(c.random, white, slots(1)), white);
    // Six draws per covered pixel means a crossing is visited once, not once per stripe set.
    EXPECT_EQ(RandomGetState(), StateAfterDraws(row, 6 * count)) << "case " << row;
  }
}

TEST(Mesh, TreatmentsAtTheDefaults) {
  // Colour offset 32 at the defaults: rows and columns 0, 11, 22, …; 224 or more becomes 255, and a
  // crossing is treated once.
  const Bitmap out = Apply(FilterMesh1ColorOffset, Uniform(30, 30, 100, 224, 230), {32, 32, 32, 10, 10, 1, 1});
  // Blue 100 + 32 = 132; green and red reach 256 and 262 and clamp to 255. Had the crossing (0, 0)
  // been treated twice, blue would be 164.
  EXPECT_EQ(Px(out, 0, 0), (std::vector<int>{132, 255, 255}));
  EXPECT_EQ(Px(out, 11, 5), (std::vector<int>{132, 255, 255}));
  EXPECT_EQ(Px(out, 5, 22), (std::vector<int>{132, 255, 255}));
  EXPECT_EQ(Px(out, 5, 5), (std::vector<int>{100, 224, 230}));
  // Falling diagonals in grey 128 where x − y is a multiple of 11.
  const Bitmap diag = Apply(FilterMesh2OverpaintVertOnly, Uniform(30, 30, 0, 0, 0), {128, 128, 128, 10, 1});
  // (16, 5) and (5, 16) have x − y of 11 and −11 and are on; (1, 0) and (6, 16) give 1 and −10 and
  // are off.
  for (auto [x, y, on] : {std::tuple{0, 0, true}, {11, 0, true}, {0, 11, true}, {16, 5, true}, {1, 0, false}, {5, 16, true}, {6, 16, false}})
    EXPECT_EQ(diag.Pixel(x, y)[0], on ? 128 : 0) << x << "," << y;
  // Gap 1 and width 200: one column in 201 stays.
  const Bitmap wide = Apply(FilterMesh1ColorOffsetVertOnly, Uniform(402, 1, 0, 0, 0), {255, 255, 255, 1, 200});
  // Period 201: columns 0–199 are covered, 200 stays, then 201–400 are covered and 401 = 200 + 201
  // stays.
  EXPECT_EQ(wide.Pixel(199, 0)[0], 255);
  EXPECT_EQ(wide.Pixel(200, 0)[0], 0);
  EXPECT_EQ(wide.Pixel(201, 0)[0], 255);
  EXPECT_EQ(wide.Pixel(401, 0)[0], 0);
  // Cube mesh at its defaults: a checkerboard of 10 × 10 squares.
  const Bitmap cube = Apply(FilterCubeMesh1Overpaint, Uniform(40, 40, 255, 255, 255), {0, 0, 0, 10, 10, 10, 10});
  // Samples every third pixel; squares where x / 10 + y / 10 is odd are painted black.
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 40; x += 3) EXPECT_EQ(cube.Pixel(x, y)[0], ((x / 10 + y / 10) % 2) ? 0 : 255) << x << "," << y;
}
