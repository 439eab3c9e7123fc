#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/random.h"
#include "base/parallel_rows.h"
#include "filters/photo/photo_b_pattern.h"
#include "photo_b_test_util.h"

using namespace kavrin;
using namespace kavrin::photob_test;

namespace {

using Fn = void (*)(EffectState&);

// Fixes the clock the random filters seed from, for the length of a test.
class FixedClock {
 public:
  explicit FixedClock(int64_t t) { SetRandomClock([t] { return t; }); }
  ~FixedClock() { SetRandomClock({}); }
};

bool IsWhite(Bgr c) { return c == Bgr{255, 255, 255}; }
bool IsBlack(Bgr c) { return c == Bgr{0, 0, 0}; }

const Fn kPatterns[] = {FilterPatternBayer, FilterPatternLine, FilterPatternRandom, FilterPatternSpiral,
                        FilterPatternHalftoneDot};
const Fn kBlackFirst[] = {FilterPatternOverpaintBayerBlackFirst, FilterPatternOverpaintLineBlackFirst,
                          FilterPatternOverpaintRandomBlackFirst, FilterPatternOverpaintSpiralBlackFirst,
                          FilterPatternOverpaintHalftoneDotBlackFirst};
const Fn kPureFirst[] = {FilterPatternOverpaintBayerPureColorFirst, FilterPatternOverpaintLinePureColorFirst,
                         FilterPatternOverpaintRandomPureColorFirst, FilterPatternOverpaintSpiralPureColorFirst,
                         FilterPatternOverpaintHalftoneDotPureColorFirst};

}  // namespace

TEST(Pattern, BlackAndWhitePictures) {
  const Bitmap black = Grey(32, 32, 0), white = Grey(32, 32, 255);
  for (Fn fn : {FilterPatternBayer, FilterPatternSpiral, FilterPatternHalftoneDot}) EXPECT_EQ(RunFilter(fn, black, {}), black);
  const Bitmap line = RunFilter(FilterPatternLine, black, {});
  EXPECT_TRUE(AllPixels(line, [](Bgr c, int32_t x, int32_t y) { return IsWhite(c) == (x % 16 == 5 && y % 16 == 5); }));
  for (Fn fn : kPatterns) EXPECT_EQ(RunFilter(fn, white, {}), white);
  for (Fn fn : kPureFirst) EXPECT_EQ(RunFilter(fn, white, {}), white);
  for (Fn fn : kBlackFirst) EXPECT_EQ(RunFilter(fn, white, {}), white);
}

TEST(Pattern, ChannelEqualToItsThreshold) {
  // Bayer thresholds 1 at (0, 0) and 129 at (1, 0); the line screen 170 and 138.
  Bitmap img(2, 1);
  img.Pixel(0, 0)[0] = 1, img.Pixel(0, 0)[1] = 0, img.Pixel(0, 0)[2] = 170;
  img.Pixel(1, 0)[0] = 129, img.Pixel(1, 0)[1] = 130, img.Pixel(1, 0)[2] = 128;
  const Bitmap bayer = RunFilter(FilterPatternBayer, img, {});
  EXPECT_EQ(At(bayer, 0, 0), (Bgr{255, 0, 255}));
  EXPECT_EQ(At(bayer, 1, 0), (Bgr{255, 255, 0}));
  EXPECT_EQ(RunFilter(FilterPatternOverpaintBayerBlackFirst, img, {}).Pixel(1, 0)[2], 0);  // 128 < 129
  EXPECT_EQ(At(RunFilter(FilterPatternOverpaintBayerBlackFirst, img, {}), 0, 0), At(img, 0, 0));
  EXPECT_EQ(At(RunFilter(FilterPatternOverpaintBayerPureColorFirst, img, {}), 1, 0), (Bgr{129, 255, 128}));
  EXPECT_EQ(At(RunFilter(FilterPatternLine, img, {}), 0, 0), (Bgr{0, 0, 255}));
}

TEST(Pattern, RandomTableRepeatsWithinARunAndFollowsTheClock) {
  const Bitmap grey = Grey(40, 36, 120);
  Bitmap a, b, c;
  {
    FixedClock clock(1000);
    a = RunFilter(FilterPatternRandom, grey, {});
    b = RunFilter(FilterPatternRandom, grey, {});
    const ThresholdTable16 table = RandomThresholdTable();
    EXPECT_TRUE(AllPixels(a, [&](Bgr px, int32_t x, int32_t y) {
      return IsWhite(px) == (120 >= ThresholdAt(table, x, y)) && (IsWhite(px) || IsBlack(px));
    }));
    for (int32_t v : table) EXPECT_TRUE(v >= 0 && v <= 254);
  }
  {
    FixedClock clock(1001);
    c = RunFilter(FilterPatternRandom, grey, {});
  }
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(BlackWhite, EveryFilterGivesOnlyBlackAndWhite) {
  const Fn all[] = {
      FilterBlackWhitePatternBayer,          FilterBlackWhitePatternLine,           FilterBlackWhitePatternRandom,
      FilterBlackWhitePatternSpiral,         FilterBlackWhitePatternHalftoneDot,    FilterBlackWhiteLineArtPatternBayer1,
      FilterBlackWhiteLineArtPatternBayer2,  FilterBlackWhiteLineArtPatternLine1,   FilterBlackWhiteLineArtPatternLine2,
      FilterBlackWhiteLineArtPatternRandom1, FilterBlackWhiteLineArtPatternRandom2, FilterBlackWhiteLineArtPatternSpiral1,
      FilterBlackWhiteLineArtPatternSpiral2, FilterBlackWhiteLineArtPatternHalftoneDot1,
      FilterBlackWhiteLineArtPatternHalftoneDot2, FilterBlackWhiteLineArtRandomDiffusion1,
      FilterBlackWhiteLineArtRandomDiffusion2, FilterBlackWhiteLineArtErrorDiffusion1,
      FilterBlackWhiteLineArtErrorDiffusion2, FilterBlackWhiteLineArt, FilterBlackWhiteRandomDiffusion,
      FilterBlackWhiteErrorDiffusion};
  for (const Bitmap& img : {Varied(19, 11), Varied(1, 1)})
    for (Fn fn : all)
      EXPECT_TRUE(AllPixels(RunFilter(fn, img, {128, 64}), [](Bgr c, int32_t, int32_t) { return IsWhite(c) || IsBlack(c); }));
}

TEST(BlackWhite, LineArtPatternsOnWhiteAndBlack) {
  const Bitmap white = Grey(32, 16, 255), black = Grey(32, 16, 0);
  // Variant 1 at P1 = 255 blackens the cells whose threshold is 255 (strictly greater needed).
  const Bitmap bayer1 = RunFilter(FilterBlackWhiteLineArtPatternBayer1, white, {255});
  EXPECT_TRUE(AllPixels(bayer1, [](Bgr c, int32_t x, int32_t y) {
    const bool top = (x % 16 == 8 && y == 7) || (x % 16 == 0 && y == 15);
    return IsBlack(c) == top;
  }));
  const Bitmap line1 = RunFilter(FilterBlackWhiteLineArtPatternLine1, white, {255});
  int blacks = 0;
  AllPixels(line1, [&](Bgr c, int32_t, int32_t) { blacks += IsBlack(c); return true; });
  EXPECT_EQ(blacks, 2);  // one cell per 16 × 16 tile
  EXPECT_EQ(RunFilter(FilterBlackWhiteLineArtPatternSpiral2, white, {255}), black);
  for (Fn fn : {FilterBlackWhiteLineArt, FilterBlackWhiteErrorDiffusion, FilterBlackWhiteLineArtErrorDiffusion1,
                FilterBlackWhiteLineArtErrorDiffusion2, FilterBlackWhiteLineArtPatternLine1,
                FilterBlackWhiteLineArtPatternHalftoneDot2, FilterBlackWhiteLineArtRandomDiffusion2})
    EXPECT_EQ(RunFilter(fn, black, {128, 64}), black);
  // The plain line pattern turns the zero-threshold cell white.
  EXPECT_TRUE(IsWhite(At(RunFilter(FilterBlackWhitePatternLine, black, {}), 5, 5)));
  // A mean equal to P1 is black for the line art.
  EXPECT_TRUE(IsBlack(RunPixel(FilterBlackWhiteLineArt, Rgb(100, 101, 102), {101})));
  EXPECT_TRUE(IsWhite(RunPixel(FilterBlackWhiteLineArt, Rgb(100, 101, 102), {100})));
}

TEST(BlackWhite, LineArtPatternsAtTheTopEdgeCountTheTopThresholds) {
  // White at P1 = 255: variant 1 blackens exactly the cells whose threshold is 255 (two per tile
  // for the Bayer, spiral and halftone-dot tables, one for the line screen, none for the random
  // table, whose entries stop at 254); variant 2 blackens everything.
  FixedClock clock(77);
  const Bitmap white = Grey(16, 16, 255), black = Grey(16, 16, 0);
  const struct {
    Fn either, both;
    int blacks;
  } cases[] = {
      {FilterBlackWhiteLineArtPatternBayer1, FilterBlackWhiteLineArtPatternBayer2, 2},
      {FilterBlackWhiteLineArtPatternLine1, FilterBlackWhiteLineArtPatternLine2, 1},
      {FilterBlackWhiteLineArtPatternSpiral1, FilterBlackWhiteLineArtPatternSpiral2, 2},
      {FilterBlackWhiteLineArtPatternHalftoneDot1, FilterBlackWhiteLineArtPatternHalftoneDot2, 2},
      {FilterBlackWhiteLineArtPatternRandom1, FilterBlackWhiteLineArtPatternRandom2, 0},
  };
  for (const auto& c : cases) {
    int blacks = 0;
    EXPECT_TRUE(AllPixels(RunFilter(c.either, white, {255}), [&](Bgr px, int32_t, int32_t) {
      blacks += IsBlack(px);
      return IsWhite(px) || IsBlack(px);
    }));
    EXPECT_EQ(blacks, c.blacks);
    EXPECT_EQ(RunFilter(c.both, white, {255}), black);
  }
}

TEST(BlackWhite, ErrorDiffusionCarriesAcrossRows) {
  // Mean 128: black first, then alternating; after 255 pixels two whites in a row.
  const Bitmap out = RunFilter(FilterBlackWhiteErrorDiffusion, Grey(3, 200, 128), {});
  std::vector<bool> seq;
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 3; ++x) seq.push_back(IsWhite(At(out, x, y)));
  EXPECT_FALSE(seq[0]);
  EXPECT_TRUE(seq[1]);
  EXPECT_FALSE(seq[2]);
  EXPECT_TRUE(seq[3]);  // first pixel of row 1 continues the phase
  size_t firstDouble = 0;
  for (size_t i = 1; i < seq.size() && !firstDouble; ++i)
    if (seq[i] && seq[i - 1]) firstDouble = i;
  EXPECT_GE(firstDouble, 250u);
  EXPECT_LE(firstDouble, 260u);
  EXPECT_EQ(RunFilter(FilterBlackWhiteErrorDiffusion, Grey(7, 3, 255), {}), Grey(7, 3, 255));
  // Varied means on four threads: the carry runs through every pixel in scan order.
  {
    ParallelRowsThreads four(4);
    const Bitmap img = Varied(5, 90);
    const Bitmap varied = RunFilter(FilterBlackWhiteErrorDiffusion, img, {});
    int32_t acc = 0;
    for (int32_t y = 0; y < 90; ++y)
      for (int32_t x = 0; x < 5; ++x) {
        const uint8_t* p = img.Pixel(x, y);
        acc += (p[0] + p[1] + p[2]) / 3;
        const bool white = acc >= 255;
        if (white) acc -= 255;
        ASSERT_EQ(IsWhite(At(varied, x, y)), white) << x << "," << y;
      }
  }
  // Variant 2 needs both: at P1 = 128 a mean of 128 never passes the line art.
  EXPECT_EQ(RunFilter(FilterBlackWhiteLineArtErrorDiffusion2, Grey(3, 4, 128), {128}), Grey(3, 4, 0));
  EXPECT_EQ(RunFilter(FilterBlackWhiteLineArtErrorDiffusion1, Grey(3, 4, 128), {127}), Grey(3, 4, 255));
}

TEST(BlackWhite, RandomDiffusionDrawsInOrder) {
  FixedClock clock(4242);
  // Amplitude 1: both noise terms are 0, so white stays white whatever the row start.
  EXPECT_EQ(RunFilter(FilterBlackWhiteRandomDiffusion, Grey(9, 5, 255), {1}), Grey(9, 5, 255));
  // Pixels of lightness 100 (R 200, B 0), three rows of two: each row draws its start, then r and
  // s per pixel (amplitude 64) or nothing more (amplitude 0). The rows run on several threads; the
  // pixels and the generator state afterwards are those of the draws in scan order.
  for (const int32_t amplitude : {64, 0}) {
    ParallelRowsThreads four(4);
    const Bitmap img = Flat(2, 3, 0, 50, 200);
    const Bitmap out = RunFilter(FilterBlackWhiteRandomDiffusion, img, {amplitude});
    const uint64_t after = RandomGetState();
    RandomSeed(4242);
    for (int32_t y = 0; y < 3; ++y) {
      int64_t acc = RandomNext() % 255;
      for (int32_t x = 0; x < 2; ++x) {
        const int64_t r = amplitude ? RandomNext() % amplitude : 0;
        const int64_t s = amplitude ? RandomNext() % amplitude : 0;
        acc += 100 + r - s;
        const bool white = acc >= 255;
        if (white) acc -= 255;
        EXPECT_EQ(IsWhite(At(out, x, y)), white) << amplitude << " " << x << "," << y;
      }
    }
    EXPECT_EQ(after, RandomGetState()) << amplitude;
  }
}
