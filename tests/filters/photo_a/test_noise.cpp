/*
 * Checks the noise-removal filters against hand-worked numbers: Sobel-weighted means, medians and
 * median-mean blends, colour-proximity means and plain means, each over the 4- or 8-neighbourhood.
 * Each test builds a small picture, runs it through Apply with the filter's parameters, and
 * compares whole bitmaps, single pixels or the levels Channel returns. Quotients truncate, and
 * border windows hold only the pixels that exist, so corners and edges divide by their own counts.
 * The last test recomputes every median member from a brute-force rule table over a random and a
 * tie-heavy picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "filters/photo/photo_a_noise.h"
#include "photo_a_util.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

// The three grey conversions per neighbourhood; on grey pictures the tests expect all three to
// give identical output.
const FilterFunc kSobel4[] = {FilterNoiseRemovalSobelN4Weighted, FilterNoiseRemovalSobelN4Average,
                              FilterNoiseRemovalSobelN4Lightness};
const FilterFunc kSobel8[] = {FilterNoiseRemovalSobelN8Weighted, FilterNoiseRemovalSobelN8Average,
                              FilterNoiseRemovalSobelN8Lightness};

}  // namespace

// ---- Sobel-weighted mean ----

TEST(NoiseSobel, BalancedCentreTakesThePlainMean) {
  // Every output here is the plain mean of the existing neighbours with the pixel left out. An
  // 8-neighbour edge pixel gets (4 × 100 + 190) / 5 = 118, and the centre, whose opposing taps
  // cancel, drops from 190 to 100.
  const Bitmap in = Grey(3, 3, {100, 100, 100, 100, 190, 100, 100, 100, 100});
  for (FilterFunc fn : kSobel4)
    EXPECT_EQ(Channel(Apply(fn, in, {20})), (std::vector<int>{100, 130, 100, 130, 100, 130, 100, 130, 100}));
  for (FilterFunc fn : kSobel8)
    EXPECT_EQ(Channel(Apply(fn, in, {20})), (std::vector<int>{130, 118, 130, 118, 100, 118, 130, 118, 130}));
}

TEST(NoiseSobel, HorizontalStepKeepsItsEdge) {
  const Bitmap in = Grey(5, 4, {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // An inner row-1 pixel sees 4 × 200 = 800 against the black row below, weight 800 / 20 = 40.
  // With its four neighbours summing to 600 it gives (40 × 200 + 600) / 44 = 195; the black pixel
  // beneath gets 200 / 44 = 4. Row 0 stays 200 because all its neighbours are 200.
  const std::vector<int> four = {200, 200, 200, 200, 200, 193, 195, 195, 195, 193,
                                 6,   4,   4,   4,   6,   0,   0,   0,   0,   0};
  // With eight neighbours summing to 1000 the inner row-1 pixel gives (40 × 200 + 1000) / 48 =
  // 187, and the pixel below gets 600 / 48 = 12.
  const std::vector<int> eight = {200, 200, 200, 200, 200, 188, 187, 187, 187, 188,
                                  11,  12,  12,  12,  11,  0,   0,   0,   0,   0};
  for (FilterFunc fn : kSobel4) EXPECT_EQ(Channel(Apply(fn, in, {20})), four);
  for (FilterFunc fn : kSobel8) EXPECT_EQ(Channel(Apply(fn, in, {20})), eight);
}

TEST(NoiseSobel, DiagonalEdgesDiffer) {
  Bitmap falling(5, 5), rising(5, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c) {
        falling.Pixel(x, y)[c] = x > y ? 200 : 0;
        rising.Pixel(x, y)[c] = x + y < 4 ? 200 : 0;
      }
  // On the falling edge the weight at these pixels is 0, so they take the plain means 600 / 8 = 75
  // and 1000 / 8 = 125. On the rising edge the weight is 60, giving 600 / 68 = 8 and (60 × 200 +
  // 1000) / 68 = 191.
  const Bitmap a = Apply(FilterNoiseRemovalSobelN8Average, falling, {20});
  EXPECT_EQ(a.Pixel(2, 2)[0], 75);
  EXPECT_EQ(a.Pixel(3, 2)[0], 125);
  const Bitmap b = Apply(FilterNoiseRemovalSobelN8Average, rising, {20});
  EXPECT_EQ(b.Pixel(2, 2)[0], 8);
  EXPECT_EQ(b.Pixel(1, 2)[0], 191);
}

TEST(NoiseSobel, WeightedGreyOfResponsesInExtendedPrecision) {
  // Exactly 51 in decimals; the extended evaluation lands just below.
  EXPECT_EQ(SobelCenterWeightWeighted(-88, 90, 198, 2), 50);
  // Negating all three responses gives the same weight, so the sign is dropped after the channels
  // are combined.
  EXPECT_EQ(SobelCenterWeightWeighted(88, -90, -198, 2), 50);
  // Equal responses combine to themselves: 800 / 20 = 40.
  EXPECT_EQ(SobelCenterWeightWeighted(800, 800, 800, 20), 40);
}

TEST(NoiseSobel, CornersAndAZeroDivisor) {
  // Corners take the plain mean of their neighbours whatever P1.
  const Bitmap in = Grey(3, 3, {250, 10, 90, 20, 30, 40, 50, 60, 70});
  for (int p1 : {1, 100}) {
    EXPECT_EQ(Apply(FilterNoiseRemovalSobelN4Lightness, in, {p1}).Pixel(0, 0)[0], (10 + 20) / 2);
    EXPECT_EQ(Apply(FilterNoiseRemovalSobelN8Weighted, in, {p1}).Pixel(0, 0)[0], (10 + 20 + 30) / 3);
  }
  // A divisor of 0 must leave the picture unchanged in every 8-neighbour variant.
  const Bitmap noise = Noise(5, 4, 1);
  for (FilterFunc fn : kSobel8) EXPECT_EQ(Apply(fn, noise, {0}), noise);
}

// ---- Median and median plus mean ----

TEST(NoiseMedian, SingleSpeck) {
  const Bitmap in = Grey(3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0});
  // A speck only reaches pixels whose window holds four values, {0, 0, 0, 255}. There the blends
  // give 255 / 8 = 31 or 255 / 6 = 42; larger windows rank 255 last and it drops out.
  const std::pair<FilterFunc, std::vector<int>> cases[] = {
      {FilterNoiseRemovalMedianN4, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {FilterNoiseRemovalMedianN8, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {FilterNoiseRemovalMedianMeanN4CenterHeavy, {0, 31, 0, 31, 0, 31, 0, 31, 0}},
      {FilterNoiseRemovalMedianMeanN4, {0, 42, 0, 42, 0, 42, 0, 42, 0}},
      {FilterNoiseRemovalMedianMeanN8CenterHeavy, {31, 0, 31, 0, 0, 0, 31, 0, 31}},
      {FilterNoiseRemovalMedianMeanN8, {42, 0, 42, 0, 0, 0, 42, 0, 42}},
  };
  for (const auto& [fn, want] : cases) EXPECT_EQ(Channel(Apply(fn, in)), want);
}

TEST(NoiseMedian, TwoByTwoAndTruncation) {
  const Bitmap in = Grey(2, 2, {10, 20, 30, 40});
  // In the 4-neighbourhood the pixel 20 ranks {10, 20, 40}: median 20, mean form 70 / 3 = 23,
  // centre-heavy (10 + 40 + 40) / 4 = 22. Each 8-neighbour window holds all four pixels, and every
  // form gives 25.
  const std::pair<FilterFunc, std::vector<int>> cases[] = {
      {FilterNoiseRemovalMedianN8, {25, 25, 25, 25}},
      {FilterNoiseRemovalMedianMeanN8, {25, 25, 25, 25}},
      {FilterNoiseRemovalMedianMeanN8CenterHeavy, {25, 25, 25, 25}},
      {FilterNoiseRemovalMedianN4, {20, 20, 30, 30}},
      {FilterNoiseRemovalMedianMeanN4, {20, 23, 26, 30}},
      {FilterNoiseRemovalMedianMeanN4CenterHeavy, {20, 22, 27, 30}},
  };
  for (const auto& [fn, want] : cases) EXPECT_EQ(Channel(Apply(fn, in)), want);
  // A top-row pixel whose four values are 10, 11, 20 and 30: (11 + 20) / 2.
  EXPECT_EQ(Apply(FilterNoiseRemovalMedianN4, Grey(3, 2, {11, 10, 20, 0, 30, 0})).Pixel(1, 0)[0], 15);
}

TEST(NoiseMedian, ChannelsRankOnTheirOwn) {
  // Centre of a 3 × 3 picture under the 4-neighbour median: blue from the left neighbour, green
  // from the one above, red from the one below.
  Bitmap in(3, 3);
  const int bgr[5][3] = {{0, 0, 0} /*centre*/, {50, 9, 1} /*left*/, {90, 8, 80} /*right*/,
                         {10, 7, 90} /*above*/, {60, 6, 55} /*below*/};
  const int at[5][2] = {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}};
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 3; ++c) in.Pixel(at[i][0], at[i][1])[c] = static_cast<uint8_t>(bgr[i][c]);
  const Bitmap out = Apply(FilterNoiseRemovalMedianN4, in);
  const uint8_t* p = out.Pixel(1, 1);
  // Byte 0 ranks {0, 10, 50, 60, 90}, byte 1 {0, 6, 7, 8, 9} and byte 2 {0, 1, 55, 80, 90}. Each
  // takes its own middle value, so the result copies no single neighbour whole.
  EXPECT_EQ(p[0], 50);
  EXPECT_EQ(p[1], 7);
  EXPECT_EQ(p[2], 55);
}

// ---- Colour proximity ----

TEST(NoiseProximity, ThresholdIsStrictAndPerChannel) {
  // The value 132 differs by exactly 32 and is left out, as are the black corners. The centre and
  // the other three average 431 / 4 = 107, so the centre itself counts.
  const Bitmap in = Grey(3, 3, {0, 90, 0, 110, 100, 131, 0, 132, 0});
  for (FilterFunc fn : {FilterNoiseRemovalColorProximityN4, FilterNoiseRemovalColorProximityN8})
    EXPECT_EQ(Apply(fn, in, {32, 32, 32}).Pixel(1, 1)[0], 107);
  Bitmap rgb(3, 3);
  std::fill(rgb.Pixel(1, 1), rgb.Pixel(1, 1) + 3, 100);
  std::fill(rgb.Pixel(2, 1), rgb.Pixel(2, 1) + 3, 120);
  for (FilterFunc fn : {FilterNoiseRemovalColorProximityN4, FilterNoiseRemovalColorProximityN8}) {
    // The parameters bind in reverse byte order. The first, 21, admits the difference of 20 in
    // byte 2, giving (100 + 120) / 2 = 110, while 20 and 19 reject it in bytes 1 and 0, which keep
    // 100.
    const Bitmap out = Apply(fn, rgb, {21, 20, 19});
    const uint8_t* p = out.Pixel(1, 1);
    EXPECT_EQ(std::vector<int>(p, p + 3), (std::vector<int>{100, 100, 110}));
  }
  // A lone bright pixel stays, and so do the black ones around it; thresholds of 1 change nothing.
  const Bitmap speck = Grey(3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0});
  EXPECT_EQ(Apply(FilterNoiseRemovalColorProximityN8, speck, {32, 32, 32}), speck);
  const Bitmap noise = Noise(6, 5, 2);
  // With a threshold of 1 only exactly equal neighbours qualify, and their mean is the pixel's own
  // value.
  EXPECT_EQ(Apply(FilterNoiseRemovalColorProximityN4, noise, {1, 1, 1}), noise);
}

// ---- Mean ----

TEST(NoiseMean, SpeckSpreadsByNeighbourhoodAndCentreWeight) {
  Bitmap in(5, 5);
  std::fill(in.Pixel(2, 2), in.Pixel(2, 2) + 3, 255);
  // filter: centre, side neighbour, diagonal neighbour
  const std::tuple<FilterFunc, int, int, int> cases[] = {
      {FilterNoiseRemovalMeanN4, 51, 51, 0},
      {FilterNoiseRemovalMeanN4CenterHeavy, 85, 42, 0},
      {FilterNoiseRemovalMeanN8, 28, 28, 28},
      {FilterNoiseRemovalMeanN8CenterHeavy, 51, 25, 25},
  };
  // Centre-heavy counts the pixel twice. N4 gives 255 / 5 = 51 or 510 / 6 = 85; N8 gives 255 / 9 =
  // 28 or 510 / 10 = 51. The side and diagonal pixels get the speck once, over 5, 6, 9 or 10.
  for (auto [fn, centre, side, diagonal] : cases) {
    const Bitmap out = Apply(fn, in);
    EXPECT_EQ(out.Pixel(2, 2)[0], centre);
    EXPECT_EQ(out.Pixel(2, 1)[1], side);
    EXPECT_EQ(out.Pixel(3, 2)[2], side);
    EXPECT_EQ(out.Pixel(1, 1)[0], diagonal);
  }
  // A corner under the 8-neighbourhood with weight 2: itself twice and its three neighbours over 5.
  const Bitmap corner = Grey(3, 3, {100, 10, 0, 20, 30, 0, 0, 0, 0});
  EXPECT_EQ(Apply(FilterNoiseRemovalMeanN8CenterHeavy, corner).Pixel(0, 0)[0], 260 / 5);
  // Every window of a 2 × 2 picture holds all four pixels: 101 / 4 = 25.
  EXPECT_EQ(Channel(Apply(FilterNoiseRemovalMeanN8, Grey(2, 2, {10, 20, 30, 41}))), (std::vector<int>{25, 25, 25, 25}));
  // Truncation: 10 with neighbours 10, 10, 11, 11 gives 52 / 5.
  EXPECT_EQ(Apply(FilterNoiseRemovalMeanN4, Grey(3, 3, {0, 10, 0, 10, 10, 11, 0, 11, 0})).Pixel(1, 1)[0], 10);
}

TEST(Noise, SingleRowsAndColumnsCountTheNeighboursThatExist) {
  // 1 × 3 and 3 × 1: the middle pixel has two neighbours, the ends one.
  for (auto [w, h] : {std::pair{3, 1}, {1, 3}}) {
    const Bitmap in = Grey(w, h, {10, 40, 100});
    EXPECT_EQ(Channel(Apply(FilterNoiseRemovalMeanN4, in)), (std::vector<int>{25, 50, 70}));
    // Weight 2 at the ends gives (20 + 40) / 3 = 20 and (200 + 40) / 3 = 80; the middle gives (80
    // + 110) / 4 = 47.
    EXPECT_EQ(Channel(Apply(FilterNoiseRemovalMeanN8CenterHeavy, in)), (std::vector<int>{20, 47, 80}));
    EXPECT_EQ(Channel(Apply(FilterNoiseRemovalMedianN8, in)), (std::vector<int>{25, 40, 70}));
    EXPECT_EQ(Channel(Apply(FilterNoiseRemovalMedianMeanN4CenterHeavy, in)), (std::vector<int>{25, 47, 70}));
    // A threshold of 61 just admits the difference of 60, so the middle averages all three values
    // to 50.
    EXPECT_EQ(Channel(Apply(FilterNoiseRemovalColorProximityN8, in, {61, 61, 61})), (std::vector<int>{25, 50, 70}));
    // The Sobel response keeps the taps that exist: 2 × 10 - 2 × 100 at the middle, weight
    // 180 / 20 = 9, (9 × 40 + 110) / 11; the ends answer 0 and take their one neighbour.
    EXPECT_EQ(Channel(Apply(FilterNoiseRemovalSobelN4Average, in, {20})), (std::vector<int>{40, 42, 40}));
  }
}

TEST(NoiseMedian, EveryMemberFollowsItsRuleTable) {
  // Rows long enough for the inner pixels to be ranked sixteen bytes at a time, plus a rest; the
  // second picture has three levels only, so most windows hold equal values.
  Bitmap ties = Noise(37, 6, 5);
  for (int32_t y = 0; y < ties.Height(); ++y)
    for (size_t i = 0; i < ties.Stride(); ++i) ties.ScanLine(y)[i] = static_cast<uint8_t>(ties.ScanLine(y)[i] % 3 * 100);
  enum { Heavy4, Mean4, Heavy8, Mean8, Median4, Median8 };
  const FilterFunc fns[] = {FilterNoiseRemovalMedianMeanN4CenterHeavy, FilterNoiseRemovalMedianMeanN4,
                            FilterNoiseRemovalMedianMeanN8CenterHeavy, FilterNoiseRemovalMedianMeanN8,
                            FilterNoiseRemovalMedianN4,                FilterNoiseRemovalMedianN8};
  for (const Bitmap& in : {Noise(37, 6, 23), ties}) {
    for (int m = 0; m < 6; ++m) {
      const bool eight = m == Heavy8 || m == Mean8 || m == Median8;
      Bitmap want = in;
      for (int y = 0; y < in.Height(); ++y)
        for (int x = 0; x < in.Width(); ++x)
          for (int c = 0; c < 3; ++c) {
            std::vector<int> s;
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) {
                // The 4-neighbourhood skips the diagonals. The pixel itself is always included, so
                // N4 windows hold 3, 4 or 5 values and N8 windows hold 4, 6 or 9.
                if (!eight && dx != 0 && dy != 0) continue;
                const int X = x + dx, Y = y + dy;
                if (X >= 0 && Y >= 0 && X < in.Width() && Y < in.Height()) s.push_back(in.Pixel(X, Y)[c]);
              }
            std::sort(s.begin(), s.end());
            const size_t n = s.size();
            int v = 0;
            switch (m) {
              // For 4-value windows the two middle ranks weigh 3 against 1 at each end, over 8.
              // For full windows only the three middle ranks count, weighted 1, 2, 1 over 4.
              case Heavy4: v = n == 3 ? (s[0] + 2 * s[1] + s[2]) / 4 : n == 4 ? (s[0] + 3 * s[1] + 3 * s[2] + s[3]) / 8 : (s[1] + 2 * s[2] + s[3]) / 4; break;
              case Mean4: v = n == 3 ? (s[0] + s[1] + s[2]) / 3 : n == 4 ? (s[0] + 2 * s[1] + 2 * s[2] + s[3]) / 6 : (s[1] + s[2] + s[3]) / 3; break;
              case Heavy8: v = n == 4 ? (s[0] + 3 * s[1] + 3 * s[2] + s[3]) / 8 : n == 6 ? (s[1] + 3 * s[2] + 3 * s[3] + s[4]) / 8 : (s[3] + 2 * s[4] + s[5]) / 4; break;
              case Mean8: v = n == 4 ? (s[0] + 2 * s[1] + 2 * s[2] + s[3]) / 6 : n == 6 ? (s[1] + 2 * s[2] + 2 * s[3] + s[4]) / 6 : (s[3] + s[4] + s[5]) / 3; break;
              case Median4: v = n == 3 ? s[1] : n == 4 ? (s[1] + s[2]) / 2 : s[2]; break;
              case Median8: v = n == 4 ? (s[1] + s[2]) / 2 : n == 6 ? (s[2] + s[3]) / 2 : s[4]; break;
            }
            want.Pixel(x, y)[c] = static_cast<uint8_t>(v);
          }
      // Each member must reproduce the table exactly at every pixel and byte.
      EXPECT_EQ(Apply(fns[m], in), want) << "member " << m;
    }
  }
}
