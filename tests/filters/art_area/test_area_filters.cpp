// The area-style art filters as whole runs: worked examples, seeding, progress and cancel.
#include <gtest/gtest.h>

#include "base/parallel_rows.h"
#include "base/random.h"
#include "art_test_util.h"
#include "filters/art_area/art_area.h"
#include "filters/art_area/art_steps.h"

using namespace kavrin;
using namespace arttest;

namespace {

struct FixedClock {
  explicit FixedClock(int64_t t) { SetRandomClock([t] { return t; }); }
  ~FixedClock() { SetRandomClock({}); }
};

bool AllPixels(const Bitmap& b, RGB c) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (Get(b, x, y) != c) return false;
  return true;
}

}  // namespace

TEST(Gouache, UniformStaysAndCancelIsIgnored) {
  ParallelRowsThreads one(1);  // the reports counted below come in row order on one thread
  FixedClock clock(1000);
  for (auto f : {FilterGouache, FilterSpongeLight, FilterSpongeDark})
    EXPECT_TRUE(AllPixels(RunFilter(f, Uniform(15, 12, {90, 140, 30}), {10, 1000, 0}), {90, 140, 30}));
  // A cancel pressed before the run is not seen: the result is the full one, the flag stays.
  const Bitmap in = Noise(24, 20, 3);
  const Bitmap full = RunFilter(FilterGouache, in, {10, 250, 0});
  EffectState st;
  st.EffectImage = in;
  st.EffectParams[0] = 10;
  st.EffectParams[1] = 250;
  st.EffectCancel = 1;
  RecordingSink sink;
  st.Progress = &sink;
  FilterGouache(st);
  EXPECT_EQ(st.EffectImage, full);
  EXPECT_EQ(st.EffectCancel.load(), 1);
  int starts = 0;  // the progress bar runs twelve times
  for (auto [t, c] : sink.reports) starts += c == 0;
  EXPECT_EQ(starts, 12);
  EXPECT_NE(full, in);
}

TEST(Cel, SaturationOfUniformPictures) {
  struct Case {
    RGB in;
    int32_t p4;
    RGB want;
  };
  const Case cases[] = {
      {{200, 100, 50}, 0, {200, 100, 50}},   {{255, 0, 0}, -100, {127, 127, 127}},
      {{200, 100, 50}, -100, {125, 125, 125}}, {{128, 128, 128}, 20, {153, 103, 103}},
      {{10, 10, 10}, 100, {20, 0, 0}},      {{200, 100, 50}, 50, {225, 92, 25}},
      {{255, 255, 255}, 100, {255, 255, 255}}, {{0, 0, 0}, 60, {0, 0, 0}},
  };
  for (const Case& c : cases)
    for (auto f : {FilterCel, FilterCelLight, FilterCelDark, FilterCelEdgeStressed})
      EXPECT_TRUE(AllPixels(RunFilter(f, Uniform(9, 7, c.in), {8, 200, 0, c.p4, 4}), c.want)) << c.p4;
}

TEST(Cel, JaggyContinuesTheUnseededSequence) {
  const Bitmap in = Noise(12, 9, 8);
  RandomSeed(55);
  const Bitmap a = RunFilter(FilterCelJaggyStressed, in, {8, 200, 0, 20, 4});
  const Bitmap b = RunFilter(FilterCelJaggyStressed, in, {8, 200, 0, 20, 4});
  RandomSeed(55);
  const Bitmap c = RunFilter(FilterCelJaggyStressed, in, {8, 200, 0, 20, 4});
  EXPECT_NE(a, b);
  EXPECT_EQ(a, c);
}

TEST(Pastel, CancelDuringFirstLoopStillRunsFirstRowOfEveryLaterLoop) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  EffectState st;
  st.EffectImage = Noise(6, 5, 1);
  st.EffectParams = {8, 8, 8, 3};
  RecordingSink sink(&st, 2);  // the flag is set while row 1 of the first loop pumps
  st.Progress = &sink;
  FilterPastel(st);
  ASSERT_EQ(sink.reports.size(), 14u);
  EXPECT_EQ(sink.reports[0], std::pair(5, 0));
  EXPECT_EQ(sink.reports[1], std::pair(5, 1));
  for (size_t i = 2; i < 14; ++i) EXPECT_EQ(sink.reports[i], std::pair(5, 5));
  EXPECT_EQ(st.EffectImage.Width(), 6);
}

TEST(Pastel, ZeroIterationsAndEdgeStressAlone) {
  const Bitmap in = Noise(7, 6, 2);
  FixedClock clock(77);
  for (auto f : {FilterPastel, FilterPastelLight, FilterPastelDark, FilterPastelJaggyStressed})
    EXPECT_EQ(RunFilter(f, in, {8, 8, 8, 0}), in);
  const uint64_t afterJaggy = RandomGetState();  // seeded by the jaggy member, nothing drawn
  RandomSeed(77);
  EXPECT_EQ(afterJaggy, RandomGetState());
  // Edge-stressed with no iteration: the seams of the input alone.
  Bitmap step = Grey(4, 2, {200, 200, 50, 50, 200, 200, 50, 50});
  const Bitmap out = RunFilter(FilterPastelEdgeStressed, step, {8, 8, 8, 0});
  EXPECT_EQ(Get(out, 1, 0), (RGB{0, 0, 0}));
  EXPECT_EQ(Get(out, 0, 0), (RGB{200, 200, 200}));
}

TEST(Poster, LevelCutThenCycles) {
  for (auto f : {FilterPoster, FilterPosterLight, FilterPosterDark, FilterPosterJaggyStressed, FilterPosterEdgeStressed})
    EXPECT_TRUE(AllPixels(RunFilter(f, Noise(9, 8, 4), {1, 4}), {128, 128, 128}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterPoster, Uniform(5, 5, {255, 255, 255}), {8, 4}), {252, 252, 252}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterPoster, Uniform(5, 5, {255, 252, 0}), {12, 2}), {255, 255, 0}));
  // The jaggy member never keeps a single bright pixel.
  Bitmap dot = Uniform(7, 7, {0, 0, 0});
  Put(dot, 3, 3, {255, 255, 255});
  FixedClock clock(5);
  EXPECT_TRUE(AllPixels(RunFilter(FilterPosterJaggyStressed, dot, {8, 1}), {0, 0, 0}));
}

TEST(Lithograph, SaturatedResults) {
  for (auto f : {FilterLithograph, FilterLithographLight, FilterLithographDark, FilterLithographJaggyStressed,
                 FilterLithographEdgeStressed})
    EXPECT_TRUE(AllPixels(RunFilter(f, Noise(9, 8, 4), {1, 4}), {255, 1, 1}));
  const Bitmap out = RunFilter(FilterLithograph, Noise(16, 12, 9), {12, 4});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const RGB c = Get(out, x, y);
      const int mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
      EXPECT_TRUE(mn == 0 || mx == 255) << x << "," << y;
    }
  EXPECT_TRUE(AllPixels(RunFilter(FilterLithograph, Uniform(4, 4, {0, 0, 0}), {12, 4}), {0, 0, 0}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterLithograph, Uniform(4, 4, {255, 255, 255}), {12, 4}), {255, 255, 255}));
}

TEST(Watercolor1, LinesSpreadOrStay) {
  Bitmap dark = Uniform(7, 7, {200, 200, 200});
  Bitmap light = Uniform(7, 7, {50, 50, 50});
  for (int x = 0; x < 7; ++x) {
    Put(dark, x, 3, {50, 50, 50});
    Put(light, x, 3, {200, 200, 200});
  }
  EXPECT_TRUE(AllPixels(RunFilter(FilterWatercolor1Light, dark, {1}), {200, 200, 200}));
  EXPECT_EQ(Get(RunFilter(FilterWatercolor1Dark, dark, {5}), 3, 3), (RGB{50, 50, 50}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterWatercolor1Dark, light, {1}), {50, 50, 50}));
  EXPECT_EQ(Get(RunFilter(FilterWatercolor1Light, light, {5}), 3, 3), (RGB{200, 200, 200}));
  EXPECT_EQ(RunFilter(FilterWatercolor1Light, dark, {0}), dark);
}

TEST(OilPainting1, SeededFromTheClock) {
  const Bitmap in = Noise(10, 8, 6);
  FixedClock clock(4242);
  const Bitmap a = RunFilter(FilterOilPainting1, in, {3});
  const Bitmap b = RunFilter(FilterOilPainting1, in, {3});
  EXPECT_EQ(a, b);
  EXPECT_NE(a, in);
  RandomSeed(4242);
  for (int i = 0; i < 3 * 10 * 8 * 3; ++i) RandomNext();
  const uint64_t want = RandomGetState();
  RunFilter(FilterOilPainting1, in, {3});
  EXPECT_EQ(RandomGetState(), want);
  EXPECT_EQ(RunFilter(FilterOilPainting1, in, {0}), in);
  Bitmap dot = Uniform(7, 7, {60, 60, 60});
  Put(dot, 3, 3, {250, 250, 250});
  EXPECT_TRUE(AllPixels(RunFilter(FilterOilPainting1, dot, {1}), {60, 60, 60}));
}

TEST(OilPainting2, BlockStageExamples) {
  FixedClock clock(99);
  // Square blocks of 1 × 1 with offsets 16: every pixel rises by 16 per cycle.
  EXPECT_TRUE(AllPixels(RunFilter(FilterOilPainting2SquareToneChange, Uniform(8, 6, {100, 100, 100}), {1, 1, 16, 16, 16, 2}),
                        {132, 132, 132}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterOilPainting2SquareToneChange, Uniform(8, 6, {100, 90, 80}), {4, 3, -255, -255, -255, 2}),
                        {0, 0, 0}));
  for (auto f : {FilterOilPainting2Circle, FilterOilPainting2Square})
    EXPECT_TRUE(AllPixels(RunFilter(f, Uniform(11, 9, {7, 8, 9}), {5, 6, 3}), {7, 8, 9}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterOilPainting2SquareColorChange, Uniform(11, 9, {7, 8, 9}), {5, 6, 0, 0, 0, 3}),
                        {7, 8, 9}));
  // Draw count: 1 × 1 square blocks with amplitudes 0 draw width, height and three coins per
  // pixel and cycle, then three per pixel and cycle in the rank stage.
  const Bitmap in = Noise(5, 4, 1);
  RandomSeed(99);
  for (int i = 0; i < 2 * (5 * 4 * 5 + 5 * 4 * 3); ++i) RandomNext();
  const uint64_t want = RandomGetState();
  RunFilter(FilterOilPainting2SquareColorChange, in, {1, 1, 0, 0, 0, 2});
  EXPECT_EQ(RandomGetState(), want);
  EXPECT_EQ(RunFilter(FilterOilPainting2Circle, in, {5, 0}), in);
}

TEST(OilPainting2, CancelEndsTheBandLoopAfterItsBand) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  FixedClock clock(1);
  EffectState st;
  st.EffectImage = Noise(6, 8, 2);
  st.EffectParams = {1, 1, 2};  // square 1 × 1 blocks: one band per row
  RecordingSink sink(&st, 1);  // the flag is set while band 0 pumps
  st.Progress = &sink;
  FilterOilPainting2Square(st);
  // Block pass: band 0, then band 1 sees the flag; the copy, the second block pass, its copy
  // and the four rank sweeps each do their first band or row, reported as the total.
  ASSERT_EQ(sink.reports.size(), 9u);
  EXPECT_EQ(sink.reports[0], std::pair(8, 0));
  for (size_t i = 1; i < 9; ++i) EXPECT_EQ(sink.reports[i], std::pair(8, 8));
}

TEST(OilPainting3, UniformPicturesAndAStep) {
  const std::pair<int, int> uniform[] = {{0, 2},     {100, 102}, {127, 128}, {128, 128},
                                         {129, 130}, {200, 201}, {254, 255}, {255, 255}};
  for (auto [in, want] : uniform)
    for (int32_t p1 : {0, 25, 50})
      EXPECT_TRUE(AllPixels(RunFilter(FilterOilPainting3, Uniform(5, 4, {in, in, in}), {p1}), {want, want, want})) << in;
  const int rows[3][6] = {{52, 52, 255, 255, 201, 201}, {52, 2, 255, 255, 152, 201}, {52, 0, 255, 255, 102, 201}};
  const int32_t amounts[3] = {0, 25, 50};
  const Bitmap step = Grey(6, 4, {50, 50, 50, 200, 200, 200, 50, 50, 50, 200, 200, 200,
                                  50, 50, 50, 200, 200, 200, 50, 50, 50, 200, 200, 200});
  for (int k = 0; k < 3; ++k) {
    const Bitmap out = RunFilter(FilterOilPainting3, step, {amounts[k]});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(Get(out, x, y)[1], rows[k][x]) << "P1 " << amounts[k] << " at " << x << "," << y;
  }
}

TEST(Watercolor1, BrightCornerSurvivesOnlyTheLightMember) {
  Bitmap in = Uniform(6, 5, {40, 40, 40});
  Put(in, 0, 0, {230, 230, 230});
  EXPECT_EQ(Get(RunFilter(FilterWatercolor1Light, in, {3}), 0, 0), (RGB{230, 230, 230}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterWatercolor1Dark, in, {1}), {40, 40, 40}));
}

TEST(OilPainting1, TwoByTwoTakesTheSmallestOrMiddleOfThree) {
  // Every pixel is a corner: its window is itself and its two edge neighbours.
  const Bitmap in = Grey(2, 2, {10, 50, 90, 200});
  const int lowMid[4][2] = {{10, 50}, {10, 50}, {10, 90}, {50, 90}};
  FixedClock clock(31);
  bool seen[4][2] = {};
  for (int run = 0; run < 40; ++run) {
    RandomSeed(static_cast<uint32_t>(run));
    EffectState st;
    st.EffectImage = in;
    RunFrame f(st, 2);
    CrossMedianPass(f, 0, 1, RankRule::Random);
    f.WriteBack(1);
    for (int k = 0; k < 4; ++k) {
      const int v = Get(st.EffectImage, k % 2, k / 2)[0];
      ASSERT_TRUE(v == lowMid[k][0] || v == lowMid[k][1]) << k << ": " << v;
      seen[k][v == lowMid[k][1]] = true;
    }
  }
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(seen[k][0] && seen[k][1]) << k;
  // The filter with one cycle is that pass after seeding from the clock.
  RandomSeed(31);
  EffectState st;
  st.EffectImage = in;
  {
    RunFrame f(st, 2);
    CrossMedianPass(f, 0, 1, RankRule::Random);
    f.WriteBack(1);
  }
  EXPECT_EQ(RunFilter(FilterOilPainting1, in, {1}), st.EffectImage);
}

TEST(OilPainting2, ColourChangeWithoutAmplitudeStillDrawsItsCoins) {
  const Bitmap in = Noise(24, 18, 12);
  FixedClock clock(606);
  const Bitmap plain = RunFilter(FilterOilPainting2Square, in, {6, 6, 2});
  const Bitmap coins = RunFilter(FilterOilPainting2SquareColorChange, in, {6, 6, 0, 0, 0, 2});
  EXPECT_NE(plain, coins);
  EXPECT_EQ(RunFilter(FilterOilPainting2Square, in, {6, 6, 2}), plain);
  // Disc members with size 1 paint nothing: each 1 × 1 block still draws its width and height,
  // then only the rank stage changes the picture.
  RandomSeed(606);
  for (int i = 0; i < 2 * 24 * 18 * 2; ++i) RandomNext();
  EffectState st;
  st.EffectImage = in;
  {
    RunFrame f(st, 2);
    CrossMedianCycle(f, 0, 1, RankRule::Random);
    CrossMedianCycle(f, 0, 1, RankRule::Random);
    f.WriteBack(1);
  }
  EXPECT_EQ(RunFilter(FilterOilPainting2Circle, in, {1, 2}), st.EffectImage);
}

TEST(OilPainting3, TwoByTwoReliefOfCorners) {
  // Top pixels: the pixel below minus the pixel; bottom pixels: the pixel minus the one above.
  // Reliefs 178, 128 / 178, 128; with 50 % sharpening 203, 103 / 203, 103; then the colours.
  const Bitmap in = Grey(2, 2, {100, 50, 150, 50});
  EXPECT_EQ(RunFilter(FilterOilPainting3, in, {0}), Grey(2, 2, {162, 52, 209, 52}));
  EXPECT_EQ(RunFilter(FilterOilPainting3, in, {50}), Grey(2, 2, {193, 12, 239, 12}));
}
