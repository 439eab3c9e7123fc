/*
 * Checks the four 16 × 16 threshold tables in three ways: against literal rows, against a rebuilt
 * recursive Bayer index matrix and a closed formula for the line screen, and by counting how many
 * entries lie at or below each density. Each table is read as a flat 256-entry array in row-major
 * order. Row and Count are small views over that array. The tests also pin down each table's
 * irregular entries: values capped at 255 twice, and one spiral value missing while another
 * appears twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "filters/basic/threshold_tables.h"

using namespace kavrin;

namespace {

// Row r is the 16 consecutive entries starting at index r * 16.
std::vector<int32_t> Row(const ThresholdTable16& t, int r) {
  return std::vector<int32_t>(t.begin() + r * 16, t.begin() + r * 16 + 16);
}

int Count(const ThresholdTable16& t, int32_t v) { return static_cast<int>(std::count(t.begin(), t.end(), v)); }

// Recursive Bayer index matrix B(2n) = [[4B, 4B+2], [4B+3, 4B+1]].
std::array<int32_t, 256> BayerIndex16() {
  // Starts from the 1 × 1 matrix {0}; each pass doubles the side, so four passes reach 16 × 16
  // with every value 0..255 once.
  std::vector<int32_t> b = {0};
  int n = 1;
  while (n < 16) {
    // The new matrix is 2n × 2n, so its row stride is 2n. From {0} the first pass gives [[0, 2],
    // [3, 1]].
    std::vector<int32_t> nb(static_cast<size_t>(4 * n * n));
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const int32_t v = 4 * b[static_cast<size_t>(r * n + c)];
        nb[static_cast<size_t>(r * 2 * n + c)] = v;
        nb[static_cast<size_t>(r * 2 * n + c + n)] = v + 2;
        nb[static_cast<size_t>((r + n) * 2 * n + c)] = v + 3;
        nb[static_cast<size_t>((r + n) * 2 * n + c + n)] = v + 1;
      }
    b = nb;
    n *= 2;
  }
  std::array<int32_t, 256> out{};
  std::copy(b.begin(), b.end(), out.begin());
  return out;
}

}  // namespace

TEST(ThresholdTables, FirstRows) {
  EXPECT_EQ(Row(BayerMatrix16, 0),
            (std::vector<int32_t>{1, 129, 33, 161, 9, 137, 41, 169, 3, 131, 35, 163, 11, 139, 43, 171}));
  EXPECT_EQ(Row(LineScreenMatrix16, 0),
            (std::vector<int32_t>{170, 138, 154, 186, 168, 136, 152, 184, 169, 137, 153, 185, 171, 139, 155, 187}));
  EXPECT_EQ(Row(HalftoneDotMatrix16, 0),
            (std::vector<int32_t>{1, 33, 225, 193, 3, 35, 227, 195, 15, 47, 239, 207, 13, 45, 237, 205}));
  EXPECT_EQ(Row(SpiralMatrix16, 0),
            (std::vector<int32_t>{154, 138, 122, 106, 153, 137, 121, 105, 152, 136, 120, 104, 151, 135, 119, 103}));
  EXPECT_EQ(Row(SpiralMatrix16, 15),
            (std::vector<int32_t>{205, 221, 237, 253, 206, 222, 238, 254, 207, 223, 239, 255, 208, 224, 240, 255}));
}

TEST(ThresholdTables, BayerIsIndexMatrixPlusOneCapped) {
  const auto idx = BayerIndex16();
  // Adding one and capping maps both index 254 and index 255 to 255, which is why 255 occurs twice
  // and 0 never.
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(BayerMatrix16[i], std::min(idx[i] + 1, 255)) << i;
  EXPECT_EQ(Count(BayerMatrix16, 255), 2);
  EXPECT_EQ(Count(BayerMatrix16, 0), 0);
  EXPECT_EQ(ThresholdAt(BayerMatrix16, 8, 7), 255);
  EXPECT_EQ(ThresholdAt(BayerMatrix16, 0, 15), 255);
}

TEST(ThresholdTables, HalftoneCapsTwice) {
  EXPECT_EQ(Count(HalftoneDotMatrix16, 255), 2);
  EXPECT_EQ(Count(HalftoneDotMatrix16, 0), 0);
  EXPECT_EQ(ThresholdAt(HalftoneDotMatrix16, 8, 2), 255);
  EXPECT_EQ(ThresholdAt(HalftoneDotMatrix16, 0, 10), 255);
  // Every value from 1 to 254 occurs exactly once in the halftone table.
  for (int32_t v = 1; v < 255; ++v) EXPECT_EQ(Count(HalftoneDotMatrix16, v), 1) << v;
}

TEST(ThresholdTables, LineScreenIsPermutationFillingRows) {
  // Position (c, r) takes its digits from r mod 4, c mod 4, r / 4 and c / 4 through g. For (0, 0)
  // this gives 64·2 + 16·2 + 4·2 + 2 = 170, the table's first entry.
  const int32_t g[4] = {2, 0, 1, 3};
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c)
      EXPECT_EQ(ThresholdAt(LineScreenMatrix16, c, r), 64 * g[r % 4] + 16 * g[c % 4] + 4 * g[r / 4] + g[c / 4]);
  for (int32_t v = 0; v < 256; ++v) EXPECT_EQ(Count(LineScreenMatrix16, v), 1) << v;
  // At density 63 exactly the rows with y mod 4 = 1 are at most the density.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(ThresholdAt(LineScreenMatrix16, x, y) <= 63, y % 4 == 1);
}

TEST(ThresholdTables, SpiralLiteralQuirks) {
  EXPECT_EQ(Count(SpiralMatrix16, 42), 2);
  EXPECT_EQ(Count(SpiralMatrix16, 255), 2);
  EXPECT_EQ(Count(SpiralMatrix16, 0), 0);
  EXPECT_EQ(Count(SpiralMatrix16, 32), 0);
  auto atMost = [](int32_t d) {
    return std::count_if(SpiralMatrix16.begin(), SpiralMatrix16.end(), [d](int32_t v) { return v <= d; });
  };
  // Because 32 is absent, densities 31 and 32 cover the same 31 entries. Because 42 appears twice,
  // density 42 jumps from 40 covered entries to 42.
  EXPECT_EQ(atMost(31), 31);
  EXPECT_EQ(atMost(32), 31);
  EXPECT_EQ(atMost(41), 40);
  EXPECT_EQ(atMost(42), 42);
  EXPECT_EQ(ThresholdAt(SpiralMatrix16, 13, 13), 33);
  EXPECT_EQ(ThresholdAt(SpiralMatrix16, 10, 5), 1);
}

TEST(ThresholdTables, FillCountPerBlockFollowsTheDensity) {
  auto atMost = [](const ThresholdTable16& t, int32_t d) {
    return static_cast<int>(std::count_if(t.begin(), t.end(), [d](int32_t v) { return v <= d; }));
  };
  for (int32_t d = 0; d <= 255; ++d) {
    // For the Bayer and halftone tables, density d from 1 to 254 covers d entries, and 255 covers
    // all 256. The line screen holds 0..255 once each, so it covers d + 1.
    const int want = d == 0 ? 0 : (d == 255 ? 256 : d);
    EXPECT_EQ(atMost(BayerMatrix16, d), want) << d;
    EXPECT_EQ(atMost(HalftoneDotMatrix16, d), want) << d;
    EXPECT_EQ(atMost(LineScreenMatrix16, d), d + 1) << d;
  }
  EXPECT_EQ(atMost(SpiralMatrix16, 0), 0);
  EXPECT_EQ(atMost(SpiralMatrix16, 255), 256);
}
