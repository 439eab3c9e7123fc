/*
 * Tests the window weight tables: WindowDistanceK gives each shape's centre value K for a slider
 * size, WindowWeight gives one offset's weight, and MakeWindowWeights builds the whole table with
 * its reach, At and SumIn. The tests trace worked windows, corner sums, exact roots and positivity
 * inside the square, and show that Cross and Mean take separate sizes across and down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "filters/photo/window_shape.h"

using namespace kavrin;

// Distance1 and Distance3 share K; the Distance2 values fit 2s² + 1, 9 at size 2 and 801 at size
// 20.
TEST(WindowShape, DistanceKForEverySliderSize) {
  const std::vector<int64_t> want = {3, 5, 6, 8, 9, 10, 12, 13, 15, 16, 17, 19, 20, 22, 23, 25, 26, 27, 29};
  for (int32_t s = 2; s <= 20; ++s) {
    EXPECT_EQ(WindowDistanceK(WindowShape::Distance1, s), want[static_cast<size_t>(s - 2)]) << s;
    EXPECT_EQ(WindowDistanceK(WindowShape::Distance3, s), want[static_cast<size_t>(s - 2)]) << s;
  }
  EXPECT_EQ(WindowDistanceK(WindowShape::Distance2, 2), 9);
  EXPECT_EQ(WindowDistanceK(WindowShape::Distance2, 20), 801);
}

TEST(WindowShape, WorkedWindowsAtSizeTwo) {
  struct Case {
    WindowShape shape;
    int32_t centre, side, diagonal;
  };
  for (const Case& c : {Case{WindowShape::Distance1, 3, 2, 1}, Case{WindowShape::Distance2, 9, 8, 7},
                        Case{WindowShape::Distance3, 3, 3, 2}, Case{WindowShape::Mean, 1, 1, 1},
                        Case{WindowShape::Cross, 1, 1, 0}}) {
    // Size 2 gives reach 1. Distance1 is K minus the truncated distance (3, 2, 1), Distance2 is K
    // − dx² − dy² (9, 8, 7), and Distance3 is K over the distance, with the diagonal 3 / 1.414
    // truncating to 2.
    const WindowWeights w = MakeWindowWeights(c.shape, 2, 2);
    ASSERT_EQ(w.reachX, 1);
    ASSERT_EQ(w.reachY, 1);
    EXPECT_EQ(w.At(0, 0), c.centre);
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) EXPECT_EQ(w.At(dx, dy), c.side);
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) EXPECT_EQ(w.At(dx, dy), c.diagonal);
  }
}

TEST(WindowShape, CornerDivisorsAtSizeTwo) {
  // The top-left pixel keeps the offsets 0..1 in each direction.
  EXPECT_EQ(MakeWindowWeights(WindowShape::Distance1, 2).SumIn(0, 1, 0, 1), 8);
  EXPECT_EQ(MakeWindowWeights(WindowShape::Distance2, 2).SumIn(0, 1, 0, 1), 32);
  EXPECT_EQ(MakeWindowWeights(WindowShape::Distance3, 2).SumIn(0, 1, 0, 1), 11);
  EXPECT_EQ(MakeWindowWeights(WindowShape::Mean, 2, 2).SumIn(0, 1, 0, 1), 4);
  EXPECT_EQ(MakeWindowWeights(WindowShape::Cross, 2, 2).SumIn(0, 1, 0, 1), 3);
}

TEST(WindowShape, ExactRootsOnAxesAndOffAxes) {
  // On the axes Distance1 is K - |d| and Distance3 the integer quotient K / |d|.
  const int32_t s = 20;  // K = 29
  for (int32_t d = 1; d < s; ++d) {
    EXPECT_EQ(WindowWeight(WindowShape::Distance1, s, 0, d, 0), 29 - d);
    EXPECT_EQ(WindowWeight(WindowShape::Distance3, s, 0, 0, -d), 29 / d);
  }
  // (3, 4): distance exactly 5; (1, 1): sqrt 2.
  EXPECT_EQ(WindowWeight(WindowShape::Distance1, s, 0, 3, 4), 24);
  EXPECT_EQ(WindowWeight(WindowShape::Distance1, s, 0, 1, 1), 27);
  EXPECT_EQ(WindowWeight(WindowShape::Distance3, s, 0, 1, 1), 20);  // 29/1.414 = 20.5
  EXPECT_EQ(WindowWeight(WindowShape::Distance3, s, 0, 19, 19), 1);
  EXPECT_EQ(WindowWeight(WindowShape::Distance2, s, 0, 19, 19), 801 - 722);
  EXPECT_EQ(WindowWeight(WindowShape::Distance1, s, 0, 20, 0), 0);  // outside the square
}

TEST(WindowShape, EveryWeightInsideTheSquareIsPositive) {
  for (WindowShape shape : {WindowShape::Distance1, WindowShape::Distance2, WindowShape::Distance3})
    for (int32_t s = 1; s <= WindowMaxSize; ++s) {
      const int32_t r = s - 1;
      // Row dy = r with every dx up to r includes the farthest corner (r, r) of each size.
      for (int32_t dx = 0; dx <= r; ++dx) ASSERT_GE(WindowWeight(shape, s, 0, dx, r), 1) << s << " " << dx;
    }
}

TEST(WindowShape, CrossAndMeanUseBothSizes) {
  // Reach is size − 1 in each direction, so sizes 3 and 2 give a 5 × 3 window.
  const WindowWeights cross = MakeWindowWeights(WindowShape::Cross, 3, 2);
  EXPECT_EQ(cross.reachX, 2);
  EXPECT_EQ(cross.reachY, 1);
  EXPECT_EQ(cross.SumIn(-2, 2, -1, 1), 7);  // 5 across + 3 down - the centre
  const WindowWeights mean = MakeWindowWeights(WindowShape::Mean, 3, 2);
  EXPECT_EQ(mean.SumIn(-2, 2, -1, 1), 15);
  // Sizes below 1 give the one-pixel window.
  const WindowWeights one = MakeWindowWeights(WindowShape::Distance2, 0);
  EXPECT_EQ(one.weights, std::vector<int32_t>{3});
}
