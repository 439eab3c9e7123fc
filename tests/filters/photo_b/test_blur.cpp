#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "base/parallel_rows.h"
#include "filters/photo/photo_b_blur.h"
#include "filters/photo/window_shape.h"
#include "photo_b_test_util.h"

using namespace kavrin;
using namespace kavrin::photob_test;

namespace {

struct Blur {
  void (*fn)(EffectState&);
  WindowShape shape;
};
const Blur kBlurs[] = {{FilterBlurSquareDistance1, WindowShape::Distance1},
                       {FilterBlurSquareDistance2, WindowShape::Distance2},
                       {FilterBlurSquareDistance3, WindowShape::Distance3},
                       {FilterBlurSquareMean, WindowShape::Mean},
                       {FilterBlurCross, WindowShape::Cross}};

// Straightforward weighted mean over the clipped window, straight from the window weights.
Bitmap ReferenceBlur(const Bitmap& src, WindowShape shape, int32_t s, int32_t t) {
  Bitmap out = src;
  const int32_t w = src.Width(), h = src.Height();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        int64_t sum = 0, div = 0;
        for (int32_t yy = 0; yy < h; ++yy)
          for (int32_t xx = 0; xx < w; ++xx) {
            const int64_t wt = WindowWeight(shape, s, t, xx - x, yy - y);
            sum += wt * src.Pixel(xx, yy)[c];
            div += wt;
          }
        out.Pixel(x, y)[c] = static_cast<uint8_t>(sum / div);
      }
  return out;
}

}  // namespace

TEST(Blur, MatchesTheClippedWindowMeanAtEverySize) {
  const Bitmap img = Varied(17, 13);
  for (const Blur& b : kBlurs)
    for (auto [s, t] : {std::pair{2, 2}, {3, 5}, {7, 2}, {12, 16}, {30, 1}}) {
      const int32_t tt = (b.shape == WindowShape::Mean || b.shape == WindowShape::Cross) ? t : s;
      EXPECT_EQ(RunFilter(b.fn, img, {s, tt}), ReferenceBlur(img, b.shape, s, tt))
          << static_cast<int>(b.shape) << " s=" << s << " t=" << t;
    }
}

// A tall picture on four threads: the running sums restart at the top of each band of rows, and
// every band still gives the clipped window mean (bands meet inside the window's reach).
TEST(Blur, BandsOfRowsOnFourThreadsMatchTheWindowMean) {
  ParallelRowsThreads four(4);
  const Bitmap img = Varied(7, 131, 3);
  for (const Blur& b : kBlurs)
    for (auto [s, t] : {std::pair{2, 2}, {3, 4}}) {
      const int32_t tt = (b.shape == WindowShape::Mean || b.shape == WindowShape::Cross) ? t : s;
      EXPECT_EQ(RunFilter(b.fn, img, {s, tt}), ReferenceBlur(img, b.shape, s, tt))
          << static_cast<int>(b.shape) << " s=" << s << " t=" << t;
    }
}

TEST(Blur, SizeOneOrBelowCopiesAndFlatStaysFlat) {
  const Bitmap img = Varied(9, 7);
  const Bitmap flat = Flat(9, 7, 30, 140, 250);
  for (const Blur& b : kBlurs) {
    for (int32_t s : {1, 0, -5}) EXPECT_EQ(RunFilter(b.fn, img, {s, s}), img);
    EXPECT_EQ(RunFilter(b.fn, flat, {5, 3}), flat);
  }
  for (int32_t amount : {0, 37, 100}) EXPECT_EQ(RunFilter(FilterSharpening, flat, {amount}), flat);
  EXPECT_EQ(RunFilter(FilterRadialBlur, flat, {2, 3, 1, 50, 10000, 10000}), flat);
}

TEST(Blur, SingleBrightPixelAtSizeTwo) {
  Bitmap img = Grey(5, 5, 0);
  img.Pixel(2, 2)[0] = img.Pixel(2, 2)[1] = img.Pixel(2, 2)[2] = 255;
  struct Case {
    void (*fn)(EffectState&);
    int centre, side, diagonal;
  };
  // Distance1 divides by 15, Distance2 by 69, Distance3 by 23, Mean by 9, Cross by 5.
  for (const Case& c : {Case{FilterBlurSquareDistance1, 51, 34, 17}, Case{FilterBlurSquareDistance2, 33, 29, 25},
                        Case{FilterBlurSquareDistance3, 33, 33, 22}, Case{FilterBlurSquareMean, 28, 28, 28},
                        Case{FilterBlurCross, 51, 51, 0}}) {
    const Bitmap out = RunFilter(c.fn, img, {2, 2});
    EXPECT_EQ(At(out, 2, 2).g, c.centre);
    EXPECT_EQ(At(out, 1, 2).g, c.side);
    EXPECT_EQ(At(out, 2, 3).g, c.side);
    EXPECT_EQ(At(out, 3, 1).g, c.diagonal);
    EXPECT_EQ(At(out, 0, 0).g, 0);
  }
}

TEST(Blur, CornerDividesByTheWeightsInside) {
  // Top-left pixel 0 in a white picture: the clipped window holds it and three white pixels.
  Bitmap img = Grey(5, 5, 255);
  img.Pixel(0, 0)[0] = img.Pixel(0, 0)[1] = img.Pixel(0, 0)[2] = 0;
  EXPECT_EQ(At(RunFilter(FilterBlurSquareDistance1, img, {2}), 0, 0).r, 5 * 255 / 8);
  EXPECT_EQ(At(RunFilter(FilterBlurSquareDistance2, img, {2}), 0, 0).r, 23 * 255 / 32);
  EXPECT_EQ(At(RunFilter(FilterBlurSquareDistance3, img, {2}), 0, 0).r, 8 * 255 / 11);
  EXPECT_EQ(At(RunFilter(FilterBlurSquareMean, img, {2, 2}), 0, 0).r, 3 * 255 / 4);
  EXPECT_EQ(At(RunFilter(FilterBlurCross, img, {2, 2}), 0, 0).r, 2 * 255 / 3);
}

TEST(Blur, WindowWiderThanAOnePixelColumn) {
  Bitmap img(1, 3);
  const uint8_t v[3] = {0, 90, 255};
  for (int32_t y = 0; y < 3; ++y) img.Pixel(0, y)[0] = img.Pixel(0, y)[1] = img.Pixel(0, y)[2] = v[y];
  const Bitmap mean = RunFilter(FilterBlurSquareMean, img, {4, 2});
  EXPECT_EQ(At(mean, 0, 0).b, 45);
  EXPECT_EQ(At(mean, 0, 1).b, 115);
  EXPECT_EQ(At(mean, 0, 2).b, 172);
  EXPECT_EQ(At(RunFilter(FilterBlurCross, img, {9, 9}), 0, 0).b, 115);
}

TEST(Sharpening, WorkedValues) {
  // Centre 100, neighbours left, right, above, below as given; corners 0.
  auto centre = [](int l, int r, int u, int d, int amount) {
    Bitmap img = Grey(3, 3, 0);
    img.Pixel(1, 1)[1] = 100;
    img.Pixel(0, 1)[1] = static_cast<uint8_t>(l);
    img.Pixel(2, 1)[1] = static_cast<uint8_t>(r);
    img.Pixel(1, 0)[1] = static_cast<uint8_t>(u);
    img.Pixel(1, 2)[1] = static_cast<uint8_t>(d);
    return At(RunFilter(FilterSharpening, img, {amount}), 1, 1).g;
  };
  EXPECT_EQ(centre(90, 90, 90, 90, 100), 140);
  EXPECT_EQ(centre(90, 90, 90, 90, 50), 120);
  EXPECT_EQ(centre(100, 100, 100, 110, 37), 97);  // -370 / 100 truncates to -3
  EXPECT_EQ(centre(0, 0, 0, 0, 100), 255);        // 500 clamped
  EXPECT_EQ(centre(255, 255, 255, 255, 100), 0);  // -520 clamped
  EXPECT_EQ(centre(90, 90, 90, 90, 0), 100);
}

TEST(Sharpening, BordersCountOnlyTheNeighboursInside) {
  Bitmap img = Grey(3, 3, 50);
  img.Pixel(0, 0)[2] = 100;  // corner: two neighbours of 50, kernel 3·v - N
  img.Pixel(1, 0)[0] = 100;  // edge: three neighbours, 4·v - N
  const Bitmap out = RunFilter(FilterSharpening, img, {100});
  EXPECT_EQ(At(out, 0, 0).r, 3 * 100 - 100);
  EXPECT_EQ(At(out, 1, 0).b, 4 * 100 - 150);
  EXPECT_EQ(RunFilter(FilterSharpening, Grey(1, 1, 77), {100}), Grey(1, 1, 77));
  const Bitmap line = RunFilter(FilterSharpening, Varied(1, 6), {100});  // one neighbour above or below, or two
  EXPECT_EQ(line.Width(), 1);
}

TEST(RadialBlur, RampWithEqualRisingAndFallingWeights) {
  // A row of 10·x; from the point (0, 0) with 100 samples at strength 100 the samples of x = 5
  // fall on columns 5..9, twenty each.
  Bitmap img(10, 1);
  for (int32_t x = 0; x < 10; ++x) img.Pixel(x, 0)[0] = img.Pixel(x, 0)[1] = img.Pixel(x, 0)[2] = static_cast<uint8_t>(10 * x);
  EXPECT_EQ(At(RunFilter(FilterRadialBlur, img, {0, 0, 0, 100, 10000, 10000}), 5, 0).g, 70);
  EXPECT_EQ(At(RunFilter(FilterRadialBlur, img, {0, 0, 0, 100, 0, 99}), 5, 0).g, 393500 / 5050);  // 1 + k
  EXPECT_EQ(At(RunFilter(FilterRadialBlur, img, {0, 0, 0, 100, 99, 0}), 5, 0).g, 313500 / 5050);  // 100 - k
  // The radial point itself keeps its value; pixels left of a point to the right sample leftward.
  const Bitmap toLeft = RunFilter(FilterRadialBlur, img, {9, 0, 0, 100, 5, 5});
  EXPECT_EQ(At(toLeft, 9, 0).g, 90);
  EXPECT_EQ(At(toLeft, 4, 0).g, 20);  // columns 4, 3, 2, 1, 0 twenty times each
  // Fewer than two samples leave the picture as it is.
  EXPECT_EQ(RunFilter(FilterRadialBlur, img, {0, 0, -100, 100, 1, 1}), img);
}

TEST(RadialBlur, HugeWeightsDoNotOverflow) {
  Bitmap img(10, 1);
  for (int32_t x = 0; x < 10; ++x) img.Pixel(x, 0)[1] = static_cast<uint8_t>(25 * x);
  // Weights near 2^31 would pass 32 bits in the weighted sum; the result is still the ramp's mean.
  const int32_t big = 2147483000;
  EXPECT_EQ(At(RunFilter(FilterRadialBlur, img, {0, 0, 0, 100, big, big}), 5, 0).g, 175);
  const Bitmap rising = RunFilter(FilterRadialBlur, img, {0, 0, 0, 100, 0, big});
  EXPECT_GT(At(rising, 5, 0).g, 175);
  EXPECT_LE(At(rising, 5, 0).g, 225);
}

// The cancel arrives while the first row's report pumps: the second row still finishes, then the
// loop ends with a report of the height and the rows below keep their input pixels.
TEST(Blur, CancelDuringFirstReportFinishesOneMoreRow) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  const Bitmap img = Varied(6, 4);
  EffectState st;
  st.EffectImage = img;
  st.EffectParams[0] = 2;
  RecordingSink sink(&st, 1);
  st.Progress = &sink;
  FilterBlurSquareDistance1(st);
  const std::vector<std::pair<int32_t, int32_t>> want = {{4, 0}, {4, 4}};
  EXPECT_EQ(sink.reports, want);
  const Bitmap full = RunFilter(FilterBlurSquareDistance1, img, {2});
  for (int32_t x = 0; x < 6; ++x) {
    for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(At(st.EffectImage, x, y), At(full, x, y));
    for (int32_t y = 2; y < 4; ++y) EXPECT_EQ(At(st.EffectImage, x, y), At(img, x, y));
  }
}
