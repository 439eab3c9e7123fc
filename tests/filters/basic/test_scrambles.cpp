#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "basic_test_support.h"
#include "filters/basic/basic_filters.h"
#include "base/parallel_rows.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

// A picture whose row y is uniformly (y, y, y) or whose column x is (x, x, x): a shuffle of whole
// rows or columns is then visible as a list of indices.
Bitmap RowIndexed(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y) std::memset(b.ScanLine(y), y, static_cast<size_t>(w) * 3);
  return b;
}
Bitmap ColumnIndexed(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) std::memset(b.Pixel(x, y), x, 3);
  return b;
}
std::vector<int> RowsOf(const Bitmap& b) {
  std::vector<int> v;
  for (int32_t y = 0; y < b.Height(); ++y) v.push_back(b.Pixel(0, y)[0]);
  return v;
}
std::vector<int> ColumnsOf(const Bitmap& b, int32_t y = 0) {
  std::vector<int> v;
  for (int32_t x = 0; x < b.Width(); ++x) v.push_back(b.Pixel(x, y)[0]);
  return v;
}

}  // namespace

TEST(Scrambles, RecodingsOfOnePixel) {
  Bitmap red;
  red.SetSize(1, 1, 0, 0, 255);
  EXPECT_EQ(At(Apply(FilterRgbSwap, red), 0, 0), (Px{255, 0, 0}));
  Bitmap c(3, 1);
  std::memcpy(c.ScanLine(0), "\x00\x7f\xc8\x01\x02\x03\xff\x80\x00", 9);
  const Bitmap x = Apply(FilterXor80, c);
  EXPECT_EQ(At(x, 0, 0), (Px{128, 255, 72}));  // 0, 127, 200
  EXPECT_EQ(At(x, 2, 0), (Px{127, 0, 128}));
  const Bitmap n = Apply(FilterNegaPosi, c);
  EXPECT_EQ(At(n, 0, 0), (Px{255, 128, 55}));
  // A second swap gives the other rotation: B = G, G = R, R = B of the input.
  const Bitmap twice = Apply(FilterRgbSwap, Apply(FilterRgbSwap, c));
  EXPECT_EQ(At(twice, 1, 0), (Px{2, 3, 1}));
}

TEST(Scrambles, SelfInverseOnWholeBlocks) {
  const Bitmap in = Numbered(32, 48);
  struct Case {
    const char* name;
    FilterFunc f;
    int times;
    std::initializer_list<int32_t> slots;
  };
  const Case cases[] = {
      {"rgb", FilterRgbSwap, 3, {}},           {"xor", FilterXor80, 2, {}},
      {"nega", FilterNegaPosi, 2, {}},         {"winH", FilterWinHorzOnly, 2, {}},
      {"winV", FilterWinVertOnly, 2, {}},      {"winB", FilterWinBoth, 2, {}},
      {"glassH", FilterGlassHorzOnly, 2, {5}}, {"glassV", FilterGlassVertOnly, 2, {7}},
      {"glassB", FilterGlassBoth, 2, {3, 7}},
  };
  for (const Case& c : cases) {
    Bitmap b = in;
    for (int i = 0; i < c.times; ++i) {
      b = Apply(c.f, b, c.slots);
      if (i + 1 < c.times) {
        EXPECT_FALSE(b == in) << c.name;
      }
    }
    EXPECT_TRUE(b == in) << c.name;
  }
}

TEST(Scrambles, WinShuffleOfPartialBlocks) {
  const std::vector<std::vector<int>> want = {
      {0},
      {0, 0},
      {0, 2, 0},
      {0, 0, 2, 3},
      {2, 3, 1, 0, 4},
      {0, 2, 0, 3, 3, 1},
      {5, 1, 6, 1, 2, 6, 2},
      {4, 0, 6, 7, 1, 5, 2, 3},
      {3, 8, 6, 6, 0, 4, 2, 2, 1},
      {2, 8, 6, 5, 9, 3, 2, 1, 1, 4},
      {1, 8, 6, 4, 9, 2, 2, 0, 1, 4, 3},
      {0, 8, 6, 3, 9, 1, 2, 11, 1, 4, 2, 7},
      {12, 8, 6, 2, 9, 0, 2, 11, 1, 4, 1, 7, 0},
      {12, 8, 6, 1, 9, 13, 2, 11, 1, 4, 0, 7, 0, 5},
      {12, 8, 6, 0, 9, 13, 2, 11, 1, 4, 14, 7, 0, 5, 10},
      {12, 8, 6, 15, 9, 13, 2, 11, 1, 4, 14, 7, 0, 5, 10, 3},
  };
  for (int32_t n = 1; n <= 16; ++n) {
    std::vector<int> got;
    for (int32_t j = 0; j < n; ++j) got.push_back(WinShuffleDest(j, n));
    EXPECT_EQ(got, want[static_cast<size_t>(n - 1)]) << n;
  }
}

TEST(Scrambles, WinHorzOnlyLastBandOfTwoRows) {
  const Bitmap out = Apply(FilterWinHorzOnly, RowIndexed(3, 18));
  // Full band: target row T[j] receives row j; last band (n = 2): both rows go to 16.
  EXPECT_EQ(RowsOf(out), (std::vector<int>{12, 8, 6, 15, 9, 13, 2, 11, 1, 4, 14, 7, 0, 5, 10, 3, 17, 17}));
}

TEST(Scrambles, WinVertFiveColumnsIsPermutationButNotSelfInverse) {
  const Bitmap once = Apply(FilterWinVertOnly, ColumnIndexed(5, 2));
  // Columns 0..4 go to 2, 3, 1, 0, 4.
  EXPECT_EQ(ColumnsOf(once, 1), (std::vector<int>{3, 2, 0, 1, 4}));
  const Bitmap twice = Apply(FilterWinVertOnly, once);
  EXPECT_EQ(ColumnsOf(twice), (std::vector<int>{1, 0, 3, 2, 4}));
}

TEST(Scrambles, WinBothRestoresOnlyBlocksOfRestoringSizes) {
  // 26 = 16 + 10 restores; 21 = 16 + 5 does not, in the last band and block.
  const Bitmap a = Numbered(26, 26);
  EXPECT_TRUE(Apply(FilterWinBoth, Apply(FilterWinBoth, a)) == a);
  const Bitmap b = Numbered(21, 16);
  const Bitmap b2 = Apply(FilterWinBoth, Apply(FilterWinBoth, b));
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 21; ++x) EXPECT_EQ(At(b2, x, y) == At(b, x, y), x < 16 || x == 20) << x << "," << y;
}

TEST(Scrambles, GlassBandsAndBlocks) {
  EXPECT_EQ(RowsOf(Apply(FilterGlassHorzOnly, RowIndexed(2, 10), {4})),
            (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 9, 8}));
  EXPECT_EQ(ColumnsOf(Apply(FilterGlassVertOnly, ColumnIndexed(7, 1), {2})), (std::vector<int>{3, 2, 1, 0, 6, 5, 4}));
  // Both: P1 sets the width of the column blocks, P2 the height of the row bands.
  Bitmap in(3, 5);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 3; ++x) std::memset(in.Pixel(x, y), 10 * y + x, 3);
  const Bitmap out = Apply(FilterGlassBoth, in, {1, 2});
  std::vector<int> got;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 3; ++x) got.push_back(out.Pixel(x, y)[0]);
  // Rows 0..3 form one band turned upside down, row 4 the last band; columns 0..1 one block.
  EXPECT_EQ(got, (std::vector<int>{31, 30, 32, 21, 20, 22, 11, 10, 12, 1, 0, 2, 41, 40, 42}));
}

TEST(Scrambles, GlassHalfSizeBelowOneCountsAsOne) {
  const Bitmap in = Numbered(7, 5);
  for (int32_t p : {0, -3}) {
    EXPECT_TRUE(Apply(FilterGlassHorzOnly, in, {p}) == Apply(FilterGlassHorzOnly, in, {1})) << p;
    EXPECT_TRUE(Apply(FilterGlassVertOnly, in, {p}) == Apply(FilterGlassVertOnly, in, {1})) << p;
    EXPECT_TRUE(Apply(FilterGlassBoth, in, {p, p}) == Apply(FilterGlassBoth, in, {1, 1})) << p;
  }
}

TEST(Scrambles, CancelLeavesLaterBandsAsInput) {
  ParallelRowsThreads one(1);  // the reports and the rows a cancel leaves are those of one thread
  EffectState st;
  const Bitmap in = RowIndexed(2, 40);
  st.EffectImage = in;
  RecordingSink sink(&st, 1);  // Cancel pressed while the first band's step pumps
  st.Progress = &sink;
  FilterWinHorzOnly(st);
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{40, 0}, {40, 40}}));
  const std::vector<int> rows = RowsOf(st.EffectImage);
  EXPECT_EQ(rows[0], 12);  // the first two bands are shuffled
  EXPECT_EQ(rows[16], 28);
  for (int y = 32; y < 40; ++y) EXPECT_EQ(rows[static_cast<size_t>(y)], y);

  // A band loop reports the band's first row.
  EffectState st2;
  st2.EffectImage = RowIndexed(1, 10);
  st2.EffectParams[0] = 3;
  RecordingSink all;
  st2.Progress = &all;
  FilterGlassHorzOnly(st2);
  EXPECT_EQ(all.reports, (std::vector<std::pair<int32_t, int32_t>>{{10, 0}, {10, 6}}));
}

TEST(Scrambles, WinPartialLastBandRestoredOnlyForSomeHeights) {
  // Applied twice, a last band (or block) of n lines comes back only for n = 1, 10, 14 or 15.
  for (int32_t n = 1; n < 16; ++n) {
    const bool restores = n == 1 || n == 10 || n == 14 || n == 15;
    const Bitmap rows = RowIndexed(2, 16 + n);
    EXPECT_EQ(Apply(FilterWinHorzOnly, Apply(FilterWinHorzOnly, rows)) == rows, restores) << n;
    const Bitmap cols = ColumnIndexed(16 + n, 2);
    EXPECT_EQ(Apply(FilterWinVertOnly, Apply(FilterWinVertOnly, cols)) == cols, restores) << n;
  }
}
