#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "basic_test_support.h"
#include "filters/basic/basic_filters.h"
#include "base/parallel_rows.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

int Fold(int s) {
  const int v = s % 510;
  return v >= 256 ? 511 - v : v;
}

std::vector<int> Blues(const Bitmap& b, int32_t y, int32_t n) {
  std::vector<int> v;
  for (int32_t x = 0; x < n; ++x) v.push_back(b.Pixel(x, y)[0]);
  return v;
}

}  // namespace

TEST(PatternSineTable, EntriesOfTheExamples) {
  const auto t = PatternSineTable(256, 200, nullptr);
  EXPECT_EQ((std::vector<int32_t>{t[0], t[1], t[2], t[3]}), (std::vector<int32_t>{200, 204, 209, 214}));
  EXPECT_EQ(t[64], 400);
  EXPECT_EQ(t[128], 200);
  EXPECT_EQ(t[192], 0);
  EXPECT_EQ(t[255], 195);
  const auto g = PatternSineTable(256, 100, nullptr);
  EXPECT_EQ((std::vector<int32_t>{g[0], g[1], g[2], g[3], g[4], g[5]}),
            (std::vector<int32_t>{100, 102, 104, 107, 109, 112}));
  const auto big = PatternSineTable(256, 10000, nullptr);
  EXPECT_EQ((std::vector<int32_t>{big[0], big[1], big[2], big[3], big[4], big[5]}),
            (std::vector<int32_t>{10000, 10245, 10490, 10735, 10980, 11224}));
  // A random addition raises the entry's amplitude; a period of 0 counts as 1.
  int32_t add[256] = {};
  add[0] = 5;
  EXPECT_EQ(PatternSineTable(256, 200, add)[0], 205);
  EXPECT_EQ(PatternSineTable(0, 200, nullptr), PatternSineTable(1, 200, nullptr));
}

TEST(SolidPattern, GreyKind1FirstLinesFoldAndLowByte) {
  const Bitmap fold = Apply(FilterSolidPattern1SmoothHorz, 4, 2, {200, 256});
  EXPECT_EQ(Blues(fold, 0, 4), (std::vector<int>{221, 203, 183, 164}));  // S = 800, 818, 838, 857
  EXPECT_EQ(Blues(fold, 1, 2), (std::vector<int>{208, 190}));            // S = 813, 831
  EXPECT_EQ(At(fold, 3, 0), (Px{164, 164, 164}));
  const Bitmap low = Apply(FilterSolidPattern1SharpHorz, 4, 1, {200, 256});
  EXPECT_EQ(Blues(low, 0, 4), (std::vector<int>{32, 50, 70, 89}));
  // The vertical member walks columns: its first column is the horizontal member's first row.
  const Bitmap vert = Apply(FilterSolidPattern1SmoothVert, 2, 4, {200, 256});
  for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(vert.Pixel(0, y)[0], fold.Pixel(y, 0)[0]) << y;
  EXPECT_EQ(vert.Pixel(1, 0)[0], 208);
}

TEST(SolidPattern, ColourPresetsFirstPixel) {
  FixedClock clock(99);
  const std::initializer_list<int32_t> presets = {150, 200, 250, 256, 256, 256};
  // Kinds 1, 2, 4 and 5 start with the reduction of 4 × the amplitude (r(0) is always 0).
  for (FilterFunc f : {FilterSolidPattern1SmoothHorzColor, FilterSolidPattern2SmoothVertColor,
                       FilterSolidPattern4SmoothHorzColor, FilterSolidPattern5SmoothVertColor})
    EXPECT_EQ(At(Apply(f, 1, 1, presets), 0, 0), (Px{21, 221, 90}));
  for (FilterFunc f : {FilterSolidPattern1SharpHorzColor, FilterSolidPattern5SharpHorzColor})
    EXPECT_EQ(At(Apply(f, 1, 1, presets), 0, 0), (Px{232, 32, 88}));
}

TEST(SolidPattern, WrapCountersAlongALongLine) {
  const auto t = PatternSineTable(256, 200, nullptr);
  const Bitmap out = Apply(FilterSolidPattern1SmoothHorz, 300, 1, {200, 256});
  // D = 3i until it would pass 255 (i = 86 gives 0 again); C = i until 256 (i = 256 gives 0).
  auto want = [&](int c, int d) { return Fold(2 * t[0] + t[static_cast<size_t>(c)] + t[static_cast<size_t>(d)]); };
  EXPECT_EQ(out.Pixel(85, 0)[0], want(85, 255));
  EXPECT_EQ(out.Pixel(86, 0)[0], want(86, 0));
  EXPECT_EQ(out.Pixel(87, 0)[0], want(87, 3));
  EXPECT_EQ(out.Pixel(256, 0)[0], want(0, 252));  // D passed 255 again at pixel 172
}

TEST(SolidPattern, BounceCountersHoldAndCarryTheirDirection) {
  const auto t = PatternSineTable(256, 200, nullptr);
  auto want = [&](int a, int b, int c, int d) {
    return Fold(t[static_cast<size_t>(a)] + t[static_cast<size_t>(b)] + t[static_cast<size_t>(c)] +
                t[static_cast<size_t>(d)]);
  };
  const Bitmap out = Apply(FilterSolidPattern4SmoothHorz, 259, 2, {200, 256});
  // First line: D 252, 255, 255, 252 at pixels 84..87; C 255, 255, 254 at pixels 255..257.
  EXPECT_EQ(out.Pixel(84, 0)[0], want(0, 0, 84, 252));
  EXPECT_EQ(out.Pixel(85, 0)[0], want(0, 0, 85, 255));
  EXPECT_EQ(out.Pixel(86, 0)[0], want(0, 0, 86, 255));
  EXPECT_EQ(out.Pixel(87, 0)[0], want(0, 0, 87, 252));
  EXPECT_EQ(out.Pixel(255, 0)[0], want(0, 0, 255, 249));
  EXPECT_EQ(out.Pixel(256, 0)[0], want(0, 0, 255, 252));
  EXPECT_EQ(out.Pixel(257, 0)[0], want(0, 0, 254, 255));
  // The line ends with C falling and D rising again (D reached 0 at pixel 171 and turned at 172,
  // then rose to 255 at 257 and turned at 258): the second line (A = 2, B = 1) starts with C
  // at 0 for two pixels; D starts falling, at 0 for two pixels too.
  EXPECT_EQ(out.Pixel(0, 1)[0], want(2, 1, 0, 0));
  EXPECT_EQ(out.Pixel(1, 1)[0], want(2, 1, 0, 0));
  EXPECT_EQ(out.Pixel(2, 1)[0], want(2, 1, 1, 3));
}

TEST(SolidPattern, BounceLineCounters) {
  const auto t = PatternSineTable(256, 200, nullptr);
  const Bitmap out = Apply(FilterSolidPattern4SmoothVert, 300, 1, {200, 256});
  // One pixel per line: A rises through the even values to 254, then 255 and the odd values down
  // to 1, then 0 and the even values up again; B rises to 255, is held for one line, then falls.
  auto a = [](int l) { return l <= 127 ? 2 * l : (l <= 255 ? 255 - 2 * (l - 128) : 2 * (l - 256)); };
  auto b = [](int l) { return l <= 255 ? l : 255 - (l - 256); };
  for (int l : {0, 1, 127, 128, 129, 200, 255, 256, 257, 299})
    EXPECT_EQ(out.Pixel(l, 0)[0], Fold(t[static_cast<size_t>(a(l))] + t[static_cast<size_t>(b(l))] + 2 * t[0])) << l;
}

TEST(SolidPattern, SeededKindsRepeatWithinASecondAndIgnoreTheInput) {
  FixedClock clock(5000);
  const Bitmap a = Apply(FilterSolidPattern3SmoothHorzColor, Numbered(40, 30), {150, 200, 250, 100, 37, 256});
  Bitmap other(40, 30);
  const Bitmap b = Apply(FilterSolidPattern3SmoothHorzColor, other, {150, 200, 250, 100, 37, 256});
  EXPECT_TRUE(a == b);
  FixedClock later(5001);
  EXPECT_FALSE(Apply(FilterSolidPattern3SmoothHorzColor, other, {150, 200, 250, 100, 37, 256}) == a);
}

TEST(SolidPattern, VerticalReportsColumnsAndCancelKeepsTheRest) {
  ParallelRowsThreads one(1);  // the reports and the rows a cancel leaves are those of one thread
  EffectState st;
  st.EffectImage = Numbered(5, 3);
  st.EffectParams = {200, 256};
  RecordingSink sink(&st, 2);
  st.Progress = &sink;
  FilterSolidPattern6SharpVert(st);
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}, {5, 1}, {5, 5}}));
  const Bitmap in = Numbered(5, 3);
  for (int32_t y = 0; y < 3; ++y) {
    EXPECT_EQ(At(st.EffectImage, 4, y), At(in, 4, y));
    EXPECT_NE(At(st.EffectImage, 2, y), At(in, 2, y));
  }
}

TEST(GeometricPattern, RunOfTheTableAcrossLines) {
  const Bitmap g = Apply(FilterGeometricPatternHorz, 6, 1, {100, 256});
  EXPECT_EQ(Blues(g, 0, 3), (std::vector<int>{102, 104, 107}));
  // Entries above a byte show their low eight bits.
  const Bitmap big = Apply(FilterGeometricPatternHorz, 5, 1, {10000, 256});
  EXPECT_EQ(Blues(big, 0, 5), (std::vector<int>{5, 250, 239, 228, 216}));
  EXPECT_EQ(At(Apply(FilterGeometricPatternHorzColor, 1, 1, {100, 1000, 10000, 256, 256, 256}), 0, 0), (Px{5, 0, 102}));
  // 255 wide: every row repeats the first; 256 wide: each row is the one above shifted left by 1.
  const Bitmap w255 = Apply(FilterGeometricPatternHorz, 255, 3, {10000, 256});
  const Bitmap w256 = Apply(FilterGeometricPatternHorz, 256, 3, {10000, 256});
  for (int32_t x = 0; x < 255; ++x) {
    EXPECT_EQ(w255.Pixel(x, 2)[0], w255.Pixel(x, 0)[0]) << x;
    EXPECT_EQ(w256.Pixel(x, 1)[0], w256.Pixel(x + 1, 0)[0]) << x;
  }
  // The vertical member runs down the columns.
  const Bitmap v = Apply(FilterGeometricPatternVert, 2, 3, {100, 256});
  EXPECT_EQ((std::vector<int>{v.Pixel(0, 0)[0], v.Pixel(0, 1)[0], v.Pixel(0, 2)[0], v.Pixel(1, 0)[0]}),
            (std::vector<int>{102, 104, 107, 109}));
}

TEST(SolidPattern, ReductionsAtTheirTurningPoints) {
  // On a 1 × 1 picture of kind 1 every counter is 0, so S = 4 × the amplitude.
  struct Case {
    int32_t amplitude;
    int fold, low;
  };
  const Case cases[] = {
      {64, 255, 0},    // S = 256: the fold holds 255 once more; the low byte drops to 0
      {127, 3, 252},   // S = 508: the fold is falling
      {255, 0, 252},   // S = 1020, remainder 0 of 510: the fold is back at 0
      {200, 221, 32},  // S = 800
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Apply(FilterSolidPattern1SmoothHorz, 1, 1, {c.amplitude, 256}).Pixel(0, 0)[0], c.fold) << c.amplitude;
    EXPECT_EQ(Apply(FilterSolidPattern1SharpHorz, 1, 1, {c.amplitude, 256}).Pixel(0, 0)[0], c.low) << c.amplitude;
  }
}

TEST(GeometricPattern, VerticalRunsDownTheColumnsAndReportsTheWidth) {
  ParallelRowsThreads one(1);  // every column reports on one thread
  EffectState st;
  st.EffectImage = Numbered(3, 255);
  st.EffectParams = {10000, 256};
  RecordingSink sink;
  st.Progress = &sink;
  FilterGeometricPatternVert(st);
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {3, 1}, {3, 2}}));
  // 255 high: every column repeats the first; 256 high: each column is the one before moved up by 1.
  const Bitmap h256 = Apply(FilterGeometricPatternVert, 2, 256, {10000, 256});
  for (int32_t y = 0; y < 255; ++y) {
    EXPECT_EQ(st.EffectImage.Pixel(2, y)[0], st.EffectImage.Pixel(0, y)[0]) << y;
    EXPECT_EQ(h256.Pixel(1, y)[0], h256.Pixel(0, y + 1)[0]) << y;
  }
  EXPECT_EQ(st.EffectImage.Pixel(0, 0)[0], 5);  // entry 1 = 10245
}

TEST(SolidPattern, RandomAdditionsDrawOncePerEntryInTableOrder) {
  FixedClock clock(4321);
  auto tables = [](int kind, std::vector<int32_t> amps) {
    RandomSeed(4321);
    std::vector<std::array<int32_t, 256>> t;
    for (int32_t amp : amps) {
      int32_t add[256];
      for (int32_t i = 0; i < 256; ++i) add[i] = kind == 2 ? RandomNext() % (i + 1) : RandomNext() % amp;
      t.push_back(PatternSineTable(256, amp, add));
    }
    return t;
  };
  // First line: A = B = 0, C = i, D = 3i.
  auto sum = [](const std::array<int32_t, 256>& t, int i) { return 2 * t[0] + t[static_cast<size_t>(i)] + t[static_cast<size_t>(3 * i)]; };
  const auto grey = tables(2, {200});
  const Bitmap g = Apply(FilterSolidPattern2SmoothHorz, 6, 1, {200, 256});
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.Pixel(i, 0)[0], Fold(sum(grey[0], i))) << i;
  const auto rgb = tables(3, {150, 200, 250});
  for (FilterFunc f : {FilterSolidPattern3SharpHorzColor, FilterSolidPattern6SharpHorzColor}) {
    const Bitmap c = Apply(f, 6, 1, {150, 200, 250, 256, 256, 256});
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(At(c, i, 0), (Px{sum(rgb[2], i) % 256, sum(rgb[1], i) % 256, sum(rgb[0], i) % 256})) << i;
  }
}
