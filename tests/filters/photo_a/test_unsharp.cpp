/*
 * Checks the unsharp-mask and soft-focus filters in three layers. UnsharpWindow's pixel sets and
 * weights are gathered through ForEach into an ordered map and compared with hand-worked cases.
 * UnsharpChannel's arithmetic is checked against worked numbers. Whole filters are compared with
 * Reference, a pixel-by-pixel restatement of the windows and the arithmetic. The worked
 * expectations fit one rule: with v the pixel and m the window's mean of 255 minus each value, d =
 * (v + m) / 2 - 127, which is scaled by amount / 100 toward zero and applied as each family
 * requires. The cancel test pins one thread so the rows left untouched are predictable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "base/parallel_rows.h"
#include "filters/photo/photo_a_unsharp.h"
#include "photo_a_util.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

using Offsets = std::map<std::pair<int, int>, int>;  // (i, j) -> weight

// Runs ForEach for pixel (x, y) of a W × H picture and keys each visit by its offset from that
// pixel. The ordered map makes comparisons independent of visiting order, and a second visit to
// the same offset fails the test.
Offsets WindowOf(const UnsharpWindow& w, int x, int y, int W, int H) {
  Offsets o;
  w.ForEach(x, y, W, H, [&](int32_t i, int32_t j, int32_t wt) {
    EXPECT_TRUE(o.emplace(std::make_pair(i, j), wt).second) << "pixel visited twice";
  });
  return o;
}

// The windows and the arithmetic written out plainly, pixel by pixel, to check the filters'
// row sums against.
Bitmap Reference(const Bitmap& in, UnsharpShape shape, int s, int sv, int amount, int thr, DetailUse use) {
  // Starts as a copy, so a pixel whose window is empty (Wt stays 0 below) keeps its input value.
  Bitmap out = in;
  const int W = in.Width(), H = in.Height();
  // The peak weight is floor(sqrt(2s²) + 1): s = 2 gives floor(3.83) = 3 and s = 4 gives
  // floor(6.66) = 6, as PeakBySize expects.
  const int p = static_cast<int>(std::sqrt(2.0 * s * s) + 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) {
        // Sums the weight times the inverted value 255 - v, so S / Wt is the weighted mean of the
        // inverted window.
        long S = 0, Wt = 0;
        auto add = [&](int X, int Y, long w) {
          S += w * (255 - in.Pixel(X, Y)[c]);
          Wt += w;
        };
        // The horizontal arm reaches s - 1 pixels each way and the vertical arm sv - 1, both
        // clipped to the picture. The vertical loop skips row y so the centre counts once.
        if (shape == UnsharpShape::Cross) {
          for (int X = std::max(0, x - (s - 1)); X <= std::min(W - 1, x + s - 1); ++X) add(X, y, 1);
          for (int Y = std::max(0, y - (sv - 1)); Y <= std::min(H - 1, y + sv - 1); ++Y)
            if (Y != y) add(x, Y, 1);
        } else {
          // L, R, T and B are the reaches left, right, up and down, each capped at s - 1 and at
          // the border. The disc test works on block coordinates, so its centre sits at offset (s
          // - L, s - T). Unclipped with s = 4 that is (1, 1): the -3 row and column always fail,
          // leaving the 6 × 6 block from -2 to 3 without its corner, 35 pixels.
          const int L = std::min(x, s - 1), R = std::min(s - 1, W - 1 - x);
          const int T = std::min(y, s - 1), B = std::min(s - 1, H - 1 - y);
          for (int cy = 0; cy <= T + B; ++cy)
            for (int cx = 0; cx <= L + R; ++cx) {
              // With one row, cy is 0 and s² ≥ s² rejects every pixel, which is why single rows
              // and columns get empty windows. With s ≤ 0, L + R is negative and the block is
              // empty.
              if ((cx - s) * (cx - s) + (cy - s) * (cy - s) >= s * s) continue;
              const int i = cx - L, j = cy - T, n = i * i + j * j;
              long w = 1;
              // For size 2 away from the borders, p = 3. Distance1 gives 3, 2, 1 for n = 0, 1, 2
              // (3 - √2 truncates to 1), Distance2 gives 9, 8, 7, and Distance3 gives 3, 3, 2.
              if (shape == UnsharpShape::Distance1) w = static_cast<long>(p - std::sqrt(n));
              if (shape == UnsharpShape::Distance2) w = 2 * s * s + 1 - n;
              if (shape == UnsharpShape::Distance3) w = n == 0 ? p : static_cast<long>(p / std::sqrt(n));
              add(x + i, y + j, w);
            }
        }
        if (Wt == 0) continue;
        out.Pixel(x, y)[c] = static_cast<uint8_t>(
            UnsharpChannel(use, in.Pixel(x, y)[c], static_cast<int>(S / Wt), amount, thr));
      }
  return out;
}

const FilterFunc kAll[] = {
    FilterUnsharpMaskDistance1, FilterUnsharpMaskDistance2, FilterUnsharpMaskDistance3,
    FilterUnsharpMaskCross,     FilterUnsharpMaskMean,      FilterSoftFocus1Distance1,
    FilterSoftFocus1Distance2,  FilterSoftFocus1Distance3,  FilterSoftFocus1Cross,
    FilterSoftFocus1Mean,       FilterSoftFocus2Distance1,  FilterSoftFocus2Distance2,
    FilterSoftFocus2Distance3,  FilterSoftFocus2Cross,      FilterSoftFocus2Mean,
};
// Cross filters take separate horizontal and vertical sizes, so their slot lists carry one more
// entry than the others.
bool IsCross(FilterFunc f) {
  return f == FilterUnsharpMaskCross || f == FilterSoftFocus1Cross || f == FilterSoftFocus2Cross;
}

}  // namespace

TEST(UnsharpWindow, PeakBySize) {
  for (auto [s, p] : {std::pair{2, 3}, {3, 5}, {4, 6}, {5, 8}, {10, 15}, {20, 29}})
    EXPECT_EQ(UnsharpWindow(UnsharpShape::Distance1, s).Peak(), p) << s;
}

TEST(UnsharpWindow, SizeTwoInteriorIsPixelRightBelowAndDiagonal) {
  const std::tuple<UnsharpShape, int, int, int> cases[] = {
      {UnsharpShape::Distance1, 3, 2, 1},
      {UnsharpShape::Distance2, 9, 8, 7},
      {UnsharpShape::Distance3, 3, 3, 2},
      {UnsharpShape::Mean, 1, 1, 1},
  };
  for (auto [shape, centre, side, diagonal] : cases) {
    const Offsets want = {{{0, 0}, centre}, {{1, 0}, side}, {{0, 1}, side}, {{1, 1}, diagonal}};
    EXPECT_EQ(WindowOf(UnsharpWindow(shape, 2), 3, 3, 8, 8), want) << static_cast<int>(shape);
  }
}

TEST(UnsharpWindow, DiscIsOffCentreAndMovesWithTheLeftAndTopCut) {
  // Size 4, away from the borders: the 6 × 6 block x-2 .. x+3, y-2 .. y+3 without its corner.
  const Offsets o = WindowOf(UnsharpWindow(UnsharpShape::Mean, 4), 10, 10, 30, 30);
  EXPECT_EQ(o.size(), 35u);
  for (auto [ij, w] : o) {
    EXPECT_GE(ij.first, -2);
    EXPECT_LE(ij.first, 3);
    EXPECT_GE(ij.second, -2);
    EXPECT_LE(ij.second, 3);
  }
  EXPECT_EQ(o.count({-2, -2}), 0u);
  // The top-left pixel with size 2 sees only its lower-right neighbour.
  const Offsets corner = WindowOf(UnsharpWindow(UnsharpShape::Distance1, 2), 0, 0, 5, 5);
  // At (0, 0), L = T = 0 puts the disc centre at offset (2, 2). Of the 2 × 2 block only (1, 1)
  // lies within distance 2, and it has Distance1 weight 1.
  EXPECT_EQ(corner, (Offsets{{{1, 1}, 1}}));
  // Size 2 never holds the left or upper neighbour outside the first column and row.
  for (int x = 1; x < 4; ++x)
    for (int y = 1; y < 4; ++y) {
      const Offsets w = WindowOf(UnsharpWindow(UnsharpShape::Mean, 2), x, y, 4, 4);
      EXPECT_EQ(w.count({-1, 0}) + w.count({0, -1}), 0u);
      // In the last column or row the reach right or down is 0 and the disc keeps only offset 0
      // there. So (1, 1) appears only while x and y are both below 3.
      EXPECT_EQ(w.count({1, 1}), x < 3 && y < 3 ? 1u : 0u);
    }
}

TEST(UnsharpWindow, EmptyWindowsAndCrossCount) {
  // One row or one column: every disc window is empty; a 2 × 2 picture with size 4 too.
  for (auto [W, H] : {std::pair{1, 9}, {9, 1}})
    for (int x = 0; x < W; ++x)
      for (int y = 0; y < H; ++y) EXPECT_TRUE(WindowOf(UnsharpWindow(UnsharpShape::Mean, 3), x, y, W, H).empty());
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_TRUE(WindowOf(UnsharpWindow(UnsharpShape::Distance2, 4), x, y, 2, 2).empty());
  EXPECT_TRUE(WindowOf(UnsharpWindow(UnsharpShape::Mean, 0), 5, 5, 10, 10).empty());
  // Cross: (L + R + 1) + (T + B + 1) - 1 pixels, the centre once.
  // (1 + 2 + 1) + (4 + 1 + 1) - 1 at (1, 6) of a 10 × 8 picture, width 3, height 5.
  EXPECT_EQ(WindowOf(UnsharpWindow(UnsharpShape::Cross, 3, 5), 1, 6, 10, 8).size(), 9u);
  EXPECT_EQ(WindowOf(UnsharpWindow(UnsharpShape::Cross, 1, 1), 0, 0, 1, 1).size(), 1u);
}

TEST(UnsharpChannel, DetailIsHalvedScaledAndTruncated) {
  // m = 130, v = 200: d = 165 - 127 = 38.
  EXPECT_EQ(UnsharpChannel(DetailUse::Add, 200, 130, 100, 0), 238);
  // A threshold equal to |d| (38) leaves the pixel as it is; one below that changes it. Amount 1
  // makes the change 38 / 100 = 0.
  EXPECT_EQ(UnsharpChannel(DetailUse::Add, 200, 130, 100, 38), 200);
  EXPECT_EQ(UnsharpChannel(DetailUse::Add, 200, 130, 100, 37), 238);
  EXPECT_EQ(UnsharpChannel(DetailUse::Add, 200, 130, 1, 0), 200);
  // d = 124 - 127 = -3 at amount 50: e = -1, not -2.
  EXPECT_EQ(UnsharpChannel(DetailUse::Add, 100, 148, 50, 0), 99);
  EXPECT_EQ(UnsharpChannel(DetailUse::AddSize, 100, 148, 50, 0), 101);
  EXPECT_EQ(UnsharpChannel(DetailUse::Subtract, 100, 148, 50, 0), 101);
  // Clamped both ways; a huge amount neither overflows nor loses the sign.
  EXPECT_EQ(UnsharpChannel(DetailUse::Add, 250, 100, 500, 0), 255);
  EXPECT_EQ(UnsharpChannel(DetailUse::Add, 5, 150, 500, 0), 0);
  EXPECT_EQ(UnsharpChannel(DetailUse::Add, 5, 150, 2147483647, 0), 0);
  EXPECT_EQ(UnsharpChannel(DetailUse::Subtract, 250, 100, -2147483647 - 1, 0), 255);
}

TEST(UnsharpMask, MeanWindowWorkedExample) {
  // Pixel (1, 1) is 200; its right, lower and lower-right neighbours 100; the rest do not count.
  const Bitmap in = Grey(4, 4, {9, 9, 9, 9,  //
                                9, 200, 100, 9,  //
                                9, 100, 100, 9,  //
                                9, 9, 9, 9});
  // (filter, amount, threshold, result at (1, 1))
  const std::tuple<FilterFunc, int, int, int> cases[] = {
      {FilterUnsharpMaskMean, 100, 0, 238}, {FilterUnsharpMaskMean, 100, 38, 200},
      {FilterUnsharpMaskMean, 100, 37, 238}, {FilterUnsharpMaskMean, 1, 0, 200},
      {FilterSoftFocus1Mean, 100, 0, 238},  {FilterSoftFocus2Mean, 100, 0, 162},
      {FilterSoftFocus1Mean, 100, 38, 200}, {FilterSoftFocus2Mean, 100, 38, 200},
  };
  // The window at (1, 1) holds 200 and three 100s, giving an inverted mean of (55 + 3 × 155) / 4 =
  // 130 and d = 38. Add therefore gives 238, and soft focus 2 subtracts to 162.
  for (auto [fn, amount, thr, want] : cases)
    EXPECT_EQ(Apply(fn, in, {2, amount, thr}).Pixel(1, 1)[0], want) << amount << " " << thr;
  // Inverted: the pixel 100 among 200s (m = 80, d = e = -37): both soft focus families give 137.
  const Bitmap inv = Grey(4, 4, {9, 9, 9, 9, 9, 100, 200, 9, 9, 200, 200, 9, 9, 9, 9, 9});
  EXPECT_EQ(Apply(FilterSoftFocus1Mean, inv, {2, 100, 0}).Pixel(1, 1)[2], 137);
  EXPECT_EQ(Apply(FilterSoftFocus2Mean, inv, {2, 100, 0}).Pixel(1, 1)[2], 137);
  EXPECT_EQ(Apply(FilterUnsharpMaskMean, inv, {2, 100, 0}).Pixel(1, 1)[2], 63);
}

TEST(UnsharpMask, CrossCountsItsCentreOnce) {
  // Centre 200, its four side neighbours 100, corners 0 (outside the window):
  // S = 55 + 4 × 155 = 675 over 5 pixels, m = 135, d = 40.
  const Bitmap in = Grey(3, 3, {0, 100, 0, 100, 200, 100, 0, 100, 0});
  // (200 + 135) / 2 truncates to 167, giving d = 40: Add gives 240 and soft focus 2 gives 160.
  EXPECT_EQ(Apply(FilterUnsharpMaskCross, in, {2, 2, 100, 0}).Pixel(1, 1)[1], 240);
  EXPECT_EQ(Apply(FilterSoftFocus2Cross, in, {2, 2, 100, 0}).Pixel(1, 1)[1], 160);
}

TEST(UnsharpMask, UniformPicturesAndEmptyWindowsKeepTheirPixels) {
  Bitmap flat;
  flat.SetSize(13, 11, 40, 90, 200);
  // On a flat picture of value v the inverted mean is 255 - v, so d = 255 / 2 - 127 = 0. No amount
  // moves a pixel, not even 500.
  for (FilterFunc fn : kAll) {
    EXPECT_EQ(Apply(fn, flat, IsCross(fn) ? std::initializer_list<int32_t>{5, 3, 500, 0}
                                        : std::initializer_list<int32_t>{6, 500, 0}),
              flat);
  }
  // Pictures with only empty disc windows come back as they were.
  const Bitmap row = Noise(9, 1, 3), column = Noise(1, 9, 4), tiny = Noise(2, 2, 5);
  for (FilterFunc fn : kAll) {
    if (IsCross(fn)) continue;
    EXPECT_EQ(Apply(fn, row, {4, 300, 0}), row);
    EXPECT_EQ(Apply(fn, column, {4, 300, 0}), column);
    EXPECT_EQ(Apply(fn, tiny, {4, 300, 0}), tiny);
  }
  // With size 2 the 2 × 2 picture's top-left pixel has a window: it changes.
  EXPECT_NE(Apply(FilterUnsharpMaskMean, tiny, {2, 300, 0}).Pixel(0, 0)[0], tiny.Pixel(0, 0)[0]);
}

TEST(UnsharpMask, ClampsAtBlackAndWhite) {
  const Bitmap in = Grey(5, 5, {0, 0, 0, 0, 0,  //
                                0, 255, 90, 0, 0,  //
                                0, 90, 90, 0, 0,  //
                                0, 0, 0, 0, 200,  //
                                0, 0, 0, 200, 200});
  // At (1, 1) the inverted mean is 825 / 8 = 103 and d = 52, so amount 500 pushes it past 255. At
  // (3, 3) d = -75, which drives it below 0; both must clamp.
  const Bitmap out = Apply(FilterUnsharpMaskDistance1, in, {2, 500, 0});
  EXPECT_EQ(out.Pixel(1, 1)[0], 255);
  EXPECT_EQ(out.Pixel(3, 3)[0], 0);  // black next to brighter pixels stays black
  const Bitmap soft = Apply(FilterSoftFocus1Distance1, in, {2, 500, 0});
  // Soft focus 1 is expected never to darken a pixel, which matches AddSize raising v by |e| in
  // the channel test.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_GE(soft.Pixel(x, y)[0], in.Pixel(x, y)[0]);
}

TEST(UnsharpMask, RowSumsMatchThePlainDefinition) {
  // Wide enough for size 20 to have columns whose window is cut on neither side.
  const Bitmap in = Noise(45, 43, 11);
  const std::pair<UnsharpShape, FilterFunc> shapes[] = {
      {UnsharpShape::Distance1, FilterUnsharpMaskDistance1},
      {UnsharpShape::Distance2, FilterSoftFocus1Distance2},
      {UnsharpShape::Distance3, FilterSoftFocus2Distance3},
      {UnsharpShape::Mean, FilterUnsharpMaskMean},
  };
  // Soft focus 1 pairs with AddSize and soft focus 2 with Subtract, as the mean worked example
  // shows; uses[k] belongs to shapes[k].
  const DetailUse uses[] = {DetailUse::Add, DetailUse::AddSize, DetailUse::Subtract, DetailUse::Add};
  int k = 0;
  for (auto [shape, fn] : shapes) {
    const DetailUse use = uses[k++];
    for (int s : {2, 3, 4, 7, 20}) {
      EXPECT_EQ(Apply(fn, in, {s, 150, 3}), Reference(in, shape, s, 0, 150, 3, use))
          << "shape " << static_cast<int>(shape) << " size " << s;
    }
  }
  // Includes a horizontal size of 50, wider than the 45-pixel picture, and size 1, whose
  // horizontal arm is the pixel alone.
  for (auto [sh, sv] : {std::pair{2, 2}, {4, 9}, {50, 3}, {1, 50}}) {
    EXPECT_EQ(Apply(FilterUnsharpMaskCross, in, {sh, sv, 250, 2}),
              Reference(in, UnsharpShape::Cross, sh, sv, 250, 2, DetailUse::Add))
        << sh << "x" << sv;
    EXPECT_EQ(Apply(FilterSoftFocus2Cross, in, {sh, sv, 150, 0}),
              Reference(in, UnsharpShape::Cross, sh, sv, 150, 0, DetailUse::Subtract));
  }
}

TEST(UnsharpMask, CancelKeepsTheRowsNotReached) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  const Bitmap in = Noise(12, 9, 21);
  const Bitmap full = Apply(FilterUnsharpMaskDistance2, in, {3, 200, 0});
  EffectState st;
  st.EffectImage = in;
  st.EffectParams[0] = 3;
  st.EffectParams[1] = 200;
  CancelSink sink(st, 3);  // set while row 2 is reported
  st.Progress = &sink;
  FilterUnsharpMaskDistance2(st);
  // Reports are (height, row) for rows 0 to 2, then (height, height) once the loop stops. Row 3
  // still completes after the cancel, so rows 0 to 3 match the full run and rows 4 onward keep the
  // input.
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{9, 0}, {9, 1}, {9, 2}, {9, 9}}));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(st.EffectImage.Pixel(x, y)[c], (y <= 3 ? full : in).Pixel(x, y)[c]) << x << "," << y;
}
