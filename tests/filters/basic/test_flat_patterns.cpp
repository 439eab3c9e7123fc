/*
 * Checks the flat generator filters (threshold-table patterns, meshes, cone and button tiles,
 * sesame noise) by rendering small pictures and comparing them with patterns written from their
 * rules. Marks and Expect both turn a picture into row strings of '#' and '.', so a failed
 * EXPECT_EQ prints both pictures side by side. Pattern and Mesh fill the parameter slots in the
 * orders their comments give, with black as the fill colour so that mark 0 finds it. Tests that
 * use random values pin the seed with FixedClock and replay the generator with RandomSeed and
 * RandomNext to predict every draw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "basic_test_support.h"
#include "filters/basic/basic_filters.h"
#include "filters/basic/threshold_tables.h"
#include "base/parallel_rows.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

// Whether each pixel has the colour whose blue byte is `mark`.
std::vector<std::string> Marks(const Bitmap& b, int mark) {
  // Only the blue byte is compared, so a background of 255 gives '.' and a fill of 0 gives '#'
  // whatever the other two bytes hold.
  std::vector<std::string> rows;
  for (int32_t y = 0; y < b.Height(); ++y) {
    std::string r;
    for (int32_t x = 0; x < b.Width(); ++x) r += b.Pixel(x, y)[0] == mark ? '#' : '.';
    rows.push_back(r);
  }
  return rows;
}

// Expected marks from a predicate on (x, y).
std::vector<std::string> Expect(int32_t w, int32_t h, const std::function<bool(int32_t, int32_t)>& on) {
  // Rows are outer and columns inner, the same shape as Marks, so the two vectors compare row by
  // row.
  std::vector<std::string> rows;
  for (int32_t y = 0; y < h; ++y) {
    std::string r;
    for (int32_t x = 0; x < w; ++x) r += on(x, y) ? '#' : '.';
    rows.push_back(r);
  }
  return rows;
}

// Flat patterns: background white (P2..P4), fill black (P5..P7).
Bitmap Pattern(FilterFunc f, int32_t w, int32_t h, int32_t density) {
  return Apply(f, w, h, {density, 255, 255, 255, 0, 0, 0});
}

// Meshes: background white, line / fill colour black, then the sizes.
Bitmap Mesh(FilterFunc f, int32_t w, int32_t h, std::initializer_list<int32_t> sizes) {
  // The sizes follow the six colour slots, so {10, 10, 2, 2} lands in slots 6 to 9. Slots past the
  // list keep what EffectState starts with.
  std::vector<int32_t> s = {255, 255, 255, 0, 0, 0};
  s.insert(s.end(), sizes);
  EffectState st;
  st.EffectImage = Numbered(w, h);
  for (size_t k = 0; k < s.size(); ++k) st.EffectParams[k] = s[k];
  f(st);
  return std::move(st.EffectImage);
}

}  // namespace

TEST(FlatPattern, DensityAgainstTheTables) {
  // A pixel is filled where its table entry is at most the density, as the random test spells out.
  // Bayer has no entry of 0, while the line table has one at (5, 5) of each 16 × 16 tile.
  EXPECT_EQ(Marks(Pattern(FilterFlatPatternBayer, 20, 20, 0), 0),
            Expect(20, 20, [](int32_t, int32_t) { return false; }));
  EXPECT_EQ(Marks(Pattern(FilterFlatPatternLine, 40, 20, 0), 0),
            Expect(40, 20, [](int32_t x, int32_t y) { return x % 16 == 5 && y % 16 == 5; }));
  // 254 leaves two unfilled positions per tile. At 33 × 17, column 32 and row 16 wrap to column 0
  // and row 0.
  EXPECT_EQ(Marks(Pattern(FilterFlatPatternBayer, 33, 17, 254), 0), Expect(33, 17, [](int32_t x, int32_t y) {
              return !((x % 16 == 8 && y % 16 == 7) || (x % 16 == 0 && y % 16 == 15));
            }));
  EXPECT_EQ(Marks(Pattern(FilterFlatPatternLine, 16, 16, 63), 0),
            Expect(16, 16, [](int32_t, int32_t y) { return y % 4 == 1; }));
  for (FilterFunc f : {FilterFlatPatternBayer, FilterFlatPatternLine, FilterFlatPatternRandom, FilterFlatPatternSpiral,
                       FilterFlatPatternHalftoneDot})
    EXPECT_EQ(Marks(Pattern(f, 17, 18, 255), 0), Expect(17, 18, [](int32_t, int32_t) { return true; }));
  // Spiral: 31 and 32 give the same image.
  EXPECT_TRUE(Pattern(FilterFlatPatternSpiral, 16, 16, 31) == Pattern(FilterFlatPatternSpiral, 16, 16, 32));
  // A 1 × 1 picture takes the entry of row 0, column 0 (halftone: 1).
  EXPECT_EQ(At(Pattern(FilterFlatPatternHalftoneDot, 1, 1, 1), 0, 0), (Px{0, 0, 0}));
  // The halftone entry at (0, 0) is 1, so density 1 fills it and density 0 does not.
  EXPECT_EQ(At(Pattern(FilterFlatPatternHalftoneDot, 1, 1, 0), 0, 0), (Px{255, 255, 255}));
}

TEST(FlatPattern, ColoursAreTheLowBytesOfTheirSlots) {
  // Density 1 fills only entries of 0 or 1. Slot values reduce to their low byte: 266 gives 10,
  // 562 gives 50, and −196 + 256 gives 60. The Px values list a colour's three slots in reverse
  // order.
  const Bitmap b = Apply(FilterFlatPatternBayer, 2, 1, {1, 256 + 10, 20, 30, 40, 512 + 50, -196});
  EXPECT_EQ(At(b, 0, 0), (Px{60, 50, 40}));  // entry 1: fill; -196 has the low byte 60
  EXPECT_EQ(At(b, 1, 0), (Px{30, 20, 10}));  // entry 129: background
}

TEST(FlatPattern, RandomTableIsDrawnFromTheClock) {
  // The same clock gives the same seed, so two runs agree. Reseeding with 777 and drawing 256
  // entries modulo 255 rebuilds the table in fill order. Entries lie in 0 to 254, so density 255
  // fills every pixel.
  FixedClock clock(777);
  const Bitmap a = Pattern(FilterFlatPatternRandom, 20, 20, 100);
  EXPECT_TRUE(Pattern(FilterFlatPatternRandom, 20, 20, 100) == a);
  RandomSeed(777);
  ThresholdTable16 t;
  for (auto& e : t) e = RandomNext() % 255;
  EXPECT_EQ(Marks(a, 0), Expect(20, 20, [&](int32_t x, int32_t y) { return ThresholdAt(t, x, y) <= 100; }));
}

TEST(FlatCubeMesh, DashedStripes) {
  // Sizes are gap then width, so the period is 2 and the width 1. Stripes on even rows and dashes
  // on even columns leave dots at even (x, y).
  EXPECT_EQ(Marks(Mesh(FilterFlatCubeMesh1HorzOnly, 9, 6, {1, 1}), 0),
            Expect(9, 6, [](int32_t x, int32_t y) { return x % 2 == 0 && y % 2 == 0; }));
  EXPECT_EQ(Marks(Mesh(FilterFlatCubeMesh1HorzOnly, 45, 45, {10, 10}), 0),
            Expect(45, 45, [](int32_t x, int32_t y) { return y % 20 < 10 && x % 20 < 10; }));
  // Stripes of x − y continue across the diagonal: in column 0 the stripe rows are 0 and 11..20,
  // 31..40, ... (the dash of the vertical variant is on in column 0).
  const auto tl = Marks(Mesh(FilterFlatCubeMesh2TopLeftToBottomRightVert, 1, 45, {10, 10}), 0);
  // With one column, x − y is −y. (−y) mod 20 < 10 holds for y mod 20 of 0 or 11 to 19, and the
  // dash coordinate x = 0 is always on.
  for (int32_t y = 0; y < 45; ++y)
    EXPECT_EQ(tl[static_cast<size_t>(y)][0] == '#', y == 0 || (y % 20 >= 11 || y % 20 == 0)) << y;
  // Gap 3 and width 2 give period 5 on x + y. The dashes have period 4 on y, the horizontal
  // variant's dash coordinate.
  EXPECT_EQ(Marks(Mesh(FilterFlatCubeMesh2BottomLeftToTopRightHorz, 30, 30, {3, 2}), 0),
            Expect(30, 30, [](int32_t x, int32_t y) { return (x + y) % 5 < 2 && y % 4 < 2; }));
}

TEST(FlatCubeMesh, EachVariantUsesItsStripeAndDashCoordinates) {
  // Gap 3, width 2: stripes where (s mod 5) < 2, dashes where (t mod 4) < 2.
  auto pm = [](int32_t v, int32_t p) { return ((v % p) + p) % p; };
  struct Case {
    FilterFunc f;
    // s is the coordinate the stripes run across and t the coordinate the dashes run along.
    std::function<int32_t(int32_t, int32_t)> s, t;
  };
  const Case cases[] = {
      {FilterFlatCubeMesh1HorzOnly, [](int32_t, int32_t y) { return y; }, [](int32_t x, int32_t) { return x; }},
      {FilterFlatCubeMesh1VertOnly, [](int32_t x, int32_t) { return x; }, [](int32_t, int32_t y) { return y; }},
      {FilterFlatCubeMesh2BottomLeftToTopRightHorz, [](int32_t x, int32_t y) { return x + y; },
       [](int32_t, int32_t y) { return y; }},
      {FilterFlatCubeMesh2BottomLeftToTopRightVert, [](int32_t x, int32_t y) { return x + y; },
       [](int32_t x, int32_t) { return x; }},
      {FilterFlatCubeMesh2TopLeftToBottomRightHorz, [](int32_t x, int32_t y) { return x - y; },
       [](int32_t, int32_t y) { return y; }},
      {FilterFlatCubeMesh2TopLeftToBottomRightVert, [](int32_t x, int32_t y) { return x - y; },
       [](int32_t x, int32_t) { return x; }},
  };
  int i = 0;
  for (const Case& c : cases) {
    // 23 × 19 is not a multiple of 5 or 4, so both periods wrap inside the picture. The streamed i
    // names the failing case.
    EXPECT_EQ(Marks(Mesh(c.f, 23, 19, {3, 2}), 0), Expect(23, 19, [&](int32_t x, int32_t y) {
                return pm(c.s(x, y), 5) < 2 && pm(c.t(x, y), 4) < 2;
              }))
        << i++;
  }
}

TEST(FlatCubeMesh, TwoSetsGiveFillWhereExactlyOneCovers) {
  // With four sizes, two sets are drawn and XORed. Equal sets with period 20 and width 10, one on
  // x and one on y, give a checkerboard.
  EXPECT_EQ(Marks(Mesh(FilterFlatCubeMesh1, 40, 40, {10, 10, 10, 10}), 0),
            Expect(40, 40, [](int32_t x, int32_t y) { return (x % 20 < 10) != (y % 20 < 10); }));
  // The order is gap 1, gap 2, width 1, width 2. Set one has period 4 + 2 = 6 and width 2 on x −
  // y; set two has period 5 + 3 = 8 and width 3 on x + y.
  EXPECT_EQ(Marks(Mesh(FilterFlatCubeMesh2, 30, 30, {4, 5, 2, 3}), 0),
            Expect(30, 30, [](int32_t x, int32_t y) { return (((x - y) % 6 + 6) % 6 < 2) != ((x + y) % 8 < 3); }));
}

TEST(FlatMesh, LinesInOneOrTwoDirections) {
  // Lines in both directions are ORed. Gap 10 and width 2 give period 12.
  EXPECT_EQ(Marks(Mesh(FilterFlatMesh1, 30, 30, {10, 10, 2, 2}), 0),
            Expect(30, 30, [](int32_t x, int32_t y) { return x % 12 < 2 || y % 12 < 2; }));
  EXPECT_EQ(Marks(Mesh(FilterFlatMesh1HorzOnly, 3, 6, {1, 1}), 0),
            Expect(3, 6, [](int32_t, int32_t y) { return y % 2 == 0; }));
  EXPECT_EQ(Marks(Mesh(FilterFlatMesh1VertOnly, 30, 3, {10, 2}), 0),
            Expect(30, 3, [](int32_t x, int32_t) { return x % 12 < 2; }));
  // One column again: (−y) mod 12 < 2 holds for y mod 12 of 0 or 11.
  const auto tl = Marks(Mesh(FilterFlatMesh2TopLeftToBottomRight, 1, 40, {10, 2}), 0);
  for (int32_t y = 0; y < 40; ++y)
    EXPECT_EQ(tl[static_cast<size_t>(y)][0] == '#', y == 0 || y % 12 == 11 || (y % 12 == 0)) << y;
  // The same two sets as FlatCubeMesh2 above, joined by OR instead of XOR.
  EXPECT_EQ(Marks(Mesh(FilterFlatMesh2, 30, 30, {4, 5, 2, 3}), 0),
            Expect(30, 30, [](int32_t x, int32_t y) { return (((x - y) % 6 + 6) % 6 < 2) || ((x + y) % 8 < 3); }));
  EXPECT_EQ(Marks(Mesh(FilterFlatMesh2BottomLeftToTopRight, 20, 20, {3, 1}), 0),
            Expect(20, 20, [](int32_t x, int32_t y) { return (x + y) % 4 == 0; }));
}

TEST(FlatMesh, ZeroSizesNeverDivide) {
  // No width: no lines at all. A period not above the width: lines everywhere.
  EXPECT_EQ(Marks(Mesh(FilterFlatMesh1, 9, 9, {0, 0, 0, 0}), 0), Expect(9, 9, [](int32_t, int32_t) { return false; }));
  EXPECT_EQ(Marks(Mesh(FilterFlatCubeMesh1HorzOnly, 9, 9, {0, 0}), 0),
            Expect(9, 9, [](int32_t, int32_t) { return false; }));
  // Gap 0 makes the period equal the width, and a gap of −5 makes it less, so every pixel is on a
  // line.
  EXPECT_EQ(Marks(Mesh(FilterFlatMesh2TopLeftToBottomRight, 9, 9, {0, 3}), 0),
            Expect(9, 9, [](int32_t, int32_t) { return true; }));
  EXPECT_EQ(Marks(Mesh(FilterFlatMesh1HorzOnly, 9, 9, {-5, 3}), 0),
            Expect(9, 9, [](int32_t, int32_t) { return true; }));
}

namespace {

// Cone tile with four distinct colours: left 1, top 2, right 3, bottom 4 (in the blue byte).
std::vector<std::string> Cone(int32_t w, int32_t h, int32_t tw, int32_t th) {
  // Tile width and height come first, then four colours of three slots each. The third slot of
  // each triple is the blue byte.
  const Bitmap b = Apply(FilterFlatConeTile, w, h, {tw, th, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4});
  std::vector<std::string> rows;
  for (int32_t y = 0; y < h; ++y) {
    std::string r;
    // Blue values 1 to 4 map to L, T, R and B. A '?' at 0 marks a pixel that no triangle coloured.
    for (int32_t x = 0; x < w; ++x) r += "?LTRB"[b.Pixel(x, y)[0]];
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

TEST(FlatConeTile, TrianglesOfTheTile) {
  // A 4 × 4 tile repeats twice in each direction. Its whole first row, corners included, goes to
  // the top triangle.
  const auto m = Cone(8, 8, 4, 4);
  EXPECT_EQ(m, (std::vector<std::string>{"TTTTTTTT", "LTTRLTTR", "LLRRLLRR", "LBBRLBBR", "TTTTTTTT", "LTTRLTTR",
                                         "LLRRLLRR", "LBBRLBBR"}));
  // W ≠ H: the split uses the truncated quotients 500u / W against 500v / H.
  const auto r = Cone(6, 4, 6, 4);
  // u: a = 0, 83, 166, 250, 333, 416; v: b = 0, 125, 250, 375. At (3, 2) a = b and
  // uH + vW = WH: both equalities go to the right triangle.
  EXPECT_EQ(r, (std::vector<std::string>{"TTTTTT", "LLTTTR", "LLLRRR", "LLBBBR"}));
  // Sizes below 1 count as 1: every pixel is a whole tile (top).
  EXPECT_EQ(Cone(3, 2, 0, 0), (std::vector<std::string>{"TTT", "TTT"}));
}

// Slots give a 16 × 16 tile and bevel 50, then the centre colour 5 and the side colours 1 to 4 in
// the blue bytes.
TEST(FlatButtonTile, DefaultTile) {
  std::vector<int32_t> s = {16, 16, 50, 0, 0, 5, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4};
  EffectState st;
  st.EffectImage = Numbered(16, 16);
  for (size_t k = 0; k < s.size(); ++k) st.EffectParams[k] = s[k];
  FilterFlatButtonTile(st);
  std::vector<std::string> got;
  for (int32_t y = 0; y < 16; ++y) {
    std::string r;
    for (int32_t x = 0; x < 16; ++x) r += "?LTRBC"[st.EffectImage.Pixel(x, y)[0]];
    got.push_back(r);
  }
  std::vector<std::string> want;
  // At bevel 50 the sides are 4 pixels deep. Rows 1 to 3 and 12 to 15 split along the diagonals,
  // and rows 4 to 11 keep 4-pixel left and right sides around the centre.
  for (int v = 0; v < 16; ++v) {
    std::string r;
    for (int u = 0; u < 16; ++u) {
      char c;
      if (v == 0)
        c = 'T';
      else if (v < 4)
        c = u < v ? 'L' : (u > 15 - v ? 'R' : 'T');
      else if (v < 12)
        c = u < 4 ? 'L' : (u >= 12 ? 'R' : 'C');
      else
        c = u <= 15 - v ? 'L' : (u >= v ? 'R' : 'B');
      r += c;
    }
    want.push_back(r);
  }
  EXPECT_EQ(got, want);
}

TEST(FlatButtonTile, BevelExtremes) {
  auto blues = [](int32_t bevel) {
    const Bitmap b = Apply(FilterFlatButtonTile, 16, 16, {16, 16, bevel, 0, 0, 5, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4});
    // Counts pixels per blue value. A count at index 0 would mean pixels left uncoloured.
    std::vector<int> n(6);
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) ++n[b.Pixel(x, y)[0]];
    return n;
  };
  // 256 is 16 × 16, so bevel 1 leaves no pixel on any side.
  EXPECT_EQ(blues(1)[5], 256);  // no bevel: all centre
  const auto full = blues(100);
  EXPECT_EQ(full[5], 0);  // no centre left
  EXPECT_GT(full[1], 0);
  EXPECT_GT(full[4], 0);
}

TEST(FlatSesameNoise, DensityAndSeed) {
  // Density 50 is out of 1001: one draw per pixel, taken in the row-major order Expect calls its
  // predicate. At density 1000 every draw passes.
  FixedClock clock(31337);
  const std::initializer_list<int32_t> slots = {50, 255, 255, 255, 0, 0, 0};
  const Bitmap a = Apply(FilterFlatSesameNoise, 30, 20, slots);
  EXPECT_TRUE(Apply(FilterFlatSesameNoise, 30, 20, slots) == a);
  RandomSeed(31337);
  EXPECT_EQ(Marks(a, 0), Expect(30, 20, [](int32_t, int32_t) { return RandomNext() % 1001 <= 50; }));
  EXPECT_EQ(Marks(Apply(FilterFlatSesameNoise, 9, 9, {1000, 255, 255, 255, 0, 0, 0}), 0),
            Expect(9, 9, [](int32_t, int32_t) { return true; }));
}

TEST(FlatGenerators, CancelKeepsRowsNotReached) {
  // One parameter list serves all four filters. The sink cancels while row 1 is reported, so the
  // filter reports its total, (6, 6), and stops, and rows 3 to 5 keep the input.
  ParallelRowsThreads one(1);  // the reports and the rows a cancel leaves are those of one thread
  for (FilterFunc f : {FilterFlatPatternBayer, FilterFlatConeTile, FilterFlatMesh2, FilterFlatCubeMesh1}) {
    EffectState st;
    const Bitmap in = Numbered(4, 6);
    st.EffectImage = in;
    st.EffectParams = {16, 16, 0, 0, 0, 0, 3, 3, 3, 3};
    RecordingSink sink(&st, 2);
    st.Progress = &sink;
    f(st);
    EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{6, 0}, {6, 1}, {6, 6}}));
    for (int32_t y = 3; y < 6; ++y) EXPECT_EQ(At(st.EffectImage, 1, y), At(in, 1, y));
  }
}

TEST(FlatButtonTile, FullBevelShowsTheFourTrianglesOfTheConeTile) {
  // Bevel 100: bx = W / 2 and by = H / 2, so every pixel takes its triangle's side colour, the
  // same split as the cone tile's (left 1, top 2, right 3, bottom 4 in the blue byte).
  for (int32_t size : {16, 12}) {
    // Tile 12 does not divide 20, so a partial tile is compared too.
    const Bitmap b = Apply(FilterFlatButtonTile, 20, 20,
                           {size, size, 100, 0, 0, 5, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4});
    std::vector<std::string> got;
    for (int32_t y = 0; y < 20; ++y) {
      std::string r;
      for (int32_t x = 0; x < 20; ++x) r += "?LTRBC"[b.Pixel(x, y)[0]];
      got.push_back(r);
    }
    EXPECT_EQ(got, Cone(20, 20, size, size)) << size;
  }
}
