/*
 * Checks the three tone-range weight tables built from two boundaries and their use by
 * ApplyToneRange. It then fixes the random generator's output from a set state, from a seed and
 * from a replaceable clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/random.h"
#include "base/tone_range.h"

using namespace kavrin;

TEST(ToneRange, DefaultTables) {
  ToneRangeWeights w;
  BuildToneRangeWeights(85, 170, w);
  struct Row {
    int v;
    double hi, mid, sh;
  } rows[] = {
      {0, 0.00, 0.59, 100.00},   {42, 0.00, 53.12, 100.00}, {64, 3.20, 77.09, 96.80},
      {85, 12.50, 93.75, 87.50}, {127, 50.00, 100.00, 50.00}, {128, 50.60, 100.00, 49.40},
      {170, 87.50, 93.75, 12.50}, {191, 96.82, 77.01, 3.18}, {212, 100.00, 53.48, 0.00},
      {254, 100.00, 0.59, 0.00}, {255, 100.00, 0.00, 0.00},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.v);
    EXPECT_NEAR(w[0][r.v], r.hi, 0.005);
    EXPECT_NEAR(w[1][r.v], r.mid, 0.005);
    EXPECT_NEAR(w[2][r.v], r.sh, 0.005);
  }
  EXPECT_EQ(w[0][85], 12.5);
  EXPECT_EQ(w[0][170], 87.5);
  EXPECT_EQ(w[1][85], 93.75);
  EXPECT_EQ(w[2][127], 50.0);
  EXPECT_EQ(w[1][255], 0.0);
  for (int i = 0; i < 256; ++i) {
    // The third table is exactly 100 minus the first at every level, so the two always sum to 100.
    EXPECT_EQ(w[2][i], 100.0 - w[0][i]);
    if (i <= 42) {
      EXPECT_NEAR(w[0][i], 0.0, 0.005) << i;
    }
    if (i >= 212) {
      EXPECT_NEAR(w[0][i], 100.0, 0.005) << i;
    }
    if (i >= 98 && i <= 157) {
      EXPECT_NEAR(w[1][i], 100.0, 0.005) << i;
    }
  }
}

TEST(ToneRange, Apply) {
  ToneRangeWeights w;
  BuildToneRangeWeights(85, 170, w);
  EXPECT_EQ(ApplyToneRange(w, trHighlight, 42, 250), 42);
  // The expectations fit a blend by the first table. At 127 its weight is 50, and halfway from 127
  // to 200 is 163.5, given as 163. At 42 the weight is 0, so that value stays.
  EXPECT_EQ(ApplyToneRange(w, trHighlight, 127, 200), 163);
  EXPECT_EQ(ApplyToneRange(w, trAll, 127, 200), 200);
}

TEST(ToneRange, FoldedBoundariesStayInRange) {
  ToneRangeWeights w;
  // Boundaries given in reverse order must still keep every weight between 0 and 100.
  BuildToneRangeWeights(200, 50, w);
  for (const auto& t : w)
    for (double v : t) EXPECT_TRUE(v >= 0.0 && v <= 100.0);
}

TEST(Random, SequenceFromInitialStateAndSeed) {
  RandomSetState(1);
  EXPECT_EQ(RandomNext(), 346);
  EXPECT_EQ(RandomNext(), 13854878);
  EXPECT_EQ(RandomNext(), 1621890440);
  EXPECT_EQ(RandomNext(), 816282396);
  // Seeding with 1 gives a different sequence from setting the state to 1, so RandomSeed does more
  // than store its argument.
  RandomSeed(1);
  EXPECT_EQ(RandomNext(), 1410184549);
  EXPECT_EQ(RandomNext(), 672584604);
  EXPECT_EQ(RandomNext(), 1915668986);
}

TEST(Random, ClockSeedingIsInjectable) {
  SetRandomClock([] { return int64_t{1}; });
  RandomSeedFromClock();
  // A clock reading of 1 gives the same first draw as RandomSeed(1).
  EXPECT_EQ(RandomNext(), 1410184549);
  SetRandomClock([] { return int64_t{1700000000}; });
  RandomSeedFromClock();
  const int32_t a = RandomNext();
  RandomSeedFromClock();
  EXPECT_EQ(RandomNext(), a);
  SetRandomClock({});
  EXPECT_EQ(RandomBelow(0), 0);
}
