// The random-walk textures are checked against a plain pixel-by-pixel walk written from their
// rules (draw order R, G, B; steps, blends and clamps as each texture orders them), on small
// pictures where every branch of the blend occurs.
#include <gtest/gtest.h>

#include <vector>

#include "base/pixel.h"
#include "basic_test_support.h"
#include "filters/basic/basic_filters.h"
#include "base/parallel_rows.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

struct Walkers {
  int n;  // 1 (grey) or 3 (R, G, B)
  int v[3] = {};
  void Start() {
    for (int k = 0; k < n; ++k) v[k] = RandomNext() % 255;
  }
  static void Step(int& w, int a) {
    const int coin = RandomNext() % 2;
    const int s = a != 0 ? RandomNext() % a : 0;
    w += coin == 1 ? s : -s;
  }
  void StepAll(int a) {
    for (int k = 0; k < n; ++k) Step(v[k], a);
  }
  int Byte(int k) const { return n == 3 ? 2 - k : 0; }
  void Store(Bitmap& b, int x, int y) {
    for (int k = 0; k < n; ++k) v[k] = v[k] < 0 ? 0 : (v[k] > 255 ? 255 : v[k]);
    uint8_t* p = b.Pixel(x, y);
    if (n == 3) {
      p[2] = static_cast<uint8_t>(v[0]);
      p[1] = static_cast<uint8_t>(v[1]);
      p[0] = static_cast<uint8_t>(v[2]);
    } else {
      p[0] = p[1] = p[2] = static_cast<uint8_t>(v[0]);
    }
  }
  // Blend of walker k with the line p (its channel values), position i.
  static int Blend(int v, const std::vector<int>& p, int i) {
    const int n = static_cast<int>(p.size());
    if (i == 0) return (v + p[0] + p[1]) / 3;
    if (i == n - 1) return (v + p[static_cast<size_t>(n - 1)] + p[static_cast<size_t>(n - 2)]) / 3;
    return (v + p[static_cast<size_t>(i)] + p[static_cast<size_t>(i + 1)] + p[static_cast<size_t>(i - 1)]) / 4;
  }
  std::vector<int> RowLine(const Bitmap& b, int y, int k) const {
    std::vector<int> l;
    for (int x = 0; x < b.Width(); ++x) l.push_back(b.Pixel(x, y)[Byte(k)]);
    return l;
  }
  std::vector<int> ColumnLine(const Bitmap& b, int x, int k) const {
    std::vector<int> l;
    for (int y = 0; y < b.Height(); ++y) l.push_back(b.Pixel(x, y)[Byte(k)]);
    return l;
  }
};

Bitmap RefLine(int w, int h, int n, bool vert, int a) {
  Bitmap b(w, h);
  Walkers W{n};
  W.Start();
  for (int o = 0; o < (vert ? w : h); ++o)
    for (int i = 0; i < (vert ? h : w); ++i) {
      W.StepAll(a);
      W.Store(b, vert ? o : i, vert ? i : o);
    }
  return b;
}

Bitmap RefStone(int w, int h, int n, int variant, int a) {
  Bitmap b(w, h);
  Walkers W{n};
  if (variant != 3) W.Start();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (variant == 3) W.Start();
      if (variant == 2) W.StepAll(8 * a);
      if (y == 0) {
        W.StepAll(a);
      } else {
        for (int k = 0; k < n; ++k) W.v[k] = Walkers::Blend(W.v[k], W.RowLine(b, y - 1, k), x);
        W.StepAll(a);
      }
      W.StepAll(a);
      W.Store(b, x, y);
    }
  return b;
}

Bitmap RefCross(const Bitmap& in, int n, int a, int64_t clock) {
  RandomSeed(static_cast<uint32_t>(clock));
  const int w = in.Width(), h = in.Height();
  Bitmap t1 = in, t2 = in;
  Walkers W{n};
  W.Start();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      W.StepAll(a);
      W.Store(t1, x, y);
    }
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      W.StepAll(a);
      W.Store(t2, x, y);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < n; ++k) W.v[k] = (W.v[k] + t1.Pixel(x, y)[W.Byte(k)] + t2.Pixel(x, y)[W.Byte(k)]) / 2;
      W.StepAll(a);
      W.Store(t2, x, y);
    }
  return t2;
}

// Faded clouds in colour: four sweeps, then the combination.
Bitmap RefClouds(int w, int h, int a, int64_t clock) {
  RandomSeed(static_cast<uint32_t>(clock));
  Bitmap t[4] = {Bitmap(w, h), Bitmap(w, h), Bitmap(w, h), Bitmap(w, h)};
  Walkers W{3};
  // Sweep s: lines in order, each with its previous line (or none for the first).
  for (int s = 0; s < 4; ++s) {
    W.Start();
    const bool byColumns = s >= 2;
    const int lines = byColumns ? w : h, len = byColumns ? h : w;
    for (int li = 0; li < lines; ++li) {
      const int line = (s == 1 || s == 3) ? lines - 1 - li : li;
      const int prev = (s == 1 || s == 3) ? line + 1 : line - 1;
      for (int i = 0; i < len; ++i) {
        if (li == 0) {
          W.StepAll(a);
        } else {
          for (int k = 0; k < 3; ++k)
            W.v[k] = Walkers::Blend(W.v[k], byColumns ? W.ColumnLine(t[s], prev, k) : W.RowLine(t[s], prev, k), i);
        }
        W.StepAll(a);
        W.Store(t[s], byColumns ? line : i, byColumns ? i : line);
      }
    }
  }
  Bitmap out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (auto& c : t) sum += c.Pixel(x, y)[2 - k];
        W.v[k] = sum / 4;
      }
      W.StepAll(a);
      W.Store(out, x, y);
    }
  return out;
}

Bitmap Seeded(FilterFunc f, const Bitmap& in, int32_t a, uint32_t seed) {
  RandomSeed(seed);
  return Apply(f, in, {a});
}

bool IsGrey(const Bitmap& b) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y)[0] != b.Pixel(x, y)[1] || b.Pixel(x, y)[0] != b.Pixel(x, y)[2]) return false;
  return true;
}

}  // namespace

TEST(NoiseTextures, LineAndStoneNoisesFollowTheirWalks) {
  struct Case {
    FilterFunc f;
    int n;
    int kind;  // 0 line horizontal, 1 line vertical, 2.. stone 1..3 (kind - 1)
  };
  const Case cases[] = {
      {FilterLineNoiseHorzColor, 3, 0}, {FilterLineNoiseHorz, 1, 0},    {FilterLineNoiseVertColor, 3, 1},
      {FilterLineNoiseVert, 1, 1},      {FilterStoneNoise1Color, 3, 2}, {FilterStoneNoise1, 1, 2},
      {FilterStoneNoise2Color, 3, 3},   {FilterStoneNoise2, 1, 3},      {FilterStoneNoise3Color, 3, 4},
      {FilterStoneNoise3, 1, 4},
  };
  const Bitmap in = Numbered(5, 4);
  for (const Case& c : cases) {
    for (int a : {0, 1, 2, 16, 64, 255, -7, 5000}) {
      RandomSeed(4242);
      const Bitmap want = c.kind < 2 ? RefLine(5, 4, c.n, c.kind == 1, a) : RefStone(5, 4, c.n, c.kind - 1, a);
      const uint64_t after = RandomGetState();
      const Bitmap got = Seeded(c.f, in, a, 4242);
      EXPECT_TRUE(got == want) << c.kind << " n=" << c.n << " a=" << a;
      EXPECT_EQ(RandomGetState(), after) << "draw count, kind " << c.kind << " a=" << a;
    }
  }
}

TEST(NoiseTextures, StoneNoisesOnOneRowUseOnlyTheFirstRowRule) {
  // One row: no blend anywhere; two steps per pixel (stone noise 2: three, the first of 8 × a).
  const Bitmap in = Numbered(6, 1);
  const FilterFunc grey[3] = {FilterStoneNoise1, FilterStoneNoise2, FilterStoneNoise3};
  const FilterFunc colour[3] = {FilterStoneNoise1Color, FilterStoneNoise2Color, FilterStoneNoise3Color};
  for (int variant = 1; variant <= 3; ++variant)
    for (int n : {1, 3}) {
      RandomSeed(77);
      Bitmap want(6, 1);
      Walkers W{n};
      if (variant != 3) W.Start();
      for (int x = 0; x < 6; ++x) {
        if (variant == 3) W.Start();
        if (variant == 2) W.StepAll(8 * 20);
        W.StepAll(20);
        W.StepAll(20);
        W.Store(want, x, 0);
      }
      const uint64_t after = RandomGetState();
      EXPECT_TRUE(Seeded(n == 1 ? grey[variant - 1] : colour[variant - 1], in, 20, 77) == want) << variant << " " << n;
      EXPECT_EQ(RandomGetState(), after) << variant << " " << n;
    }
}

TEST(NoiseTextures, AmplitudeZeroHoldsTheStartValue) {
  RandomSeed(7);
  const int start = RandomNext() % 255;
  const Bitmap b = Seeded(FilterLineNoiseHorz, Numbered(6, 3), 0, 7);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(At(b, x, y), (Px{start, start, start}));
}

TEST(NoiseTextures, OneColumnHorizontalWalkEqualsVertical) {
  const Bitmap in = Numbered(1, 9);
  EXPECT_TRUE(Seeded(FilterLineNoiseHorzColor, in, 40, 11) == Seeded(FilterLineNoiseVertColor, in, 40, 11));
}

TEST(NoiseTextures, UnseededNoisesContinueTheSequence) {
  FixedClock clock(100);
  RandomSeed(1);
  const Bitmap in = Numbered(8, 8);
  const Bitmap a = Apply(FilterStoneNoise1Color, in, {64});
  EXPECT_FALSE(Apply(FilterStoneNoise1Color, in, {64}) == a);
  // The cross noises seed from the clock: two runs in the same second agree.
  const Bitmap c = Apply(FilterCrossNoiseColor, in, {8});
  EXPECT_TRUE(Apply(FilterCrossNoiseColor, in, {8}) == c);
}

TEST(NoiseTextures, StoneNoiseOnOneColumnUsesThePixelForItsMissingNeighbour) {
  // Only the blend of a one-pixel line differs from the rules above: (v + p + p) / 3.
  RandomSeed(99);
  Walkers W{1};
  W.Start();
  Bitmap want(1, 3);
  for (int y = 0; y < 3; ++y) {
    if (y > 0) W.v[0] = (W.v[0] + 2 * want.Pixel(0, y - 1)[0]) / 3;
    W.StepAll(30);
    W.StepAll(30);
    W.Store(want, 0, y);
  }
  EXPECT_TRUE(Seeded(FilterStoneNoise1, Numbered(1, 3), 30, 99) == want);
}

TEST(CrossNoise, ThreePassesFromTheClock) {
  FixedClock clock(123456);
  const Bitmap in = Numbered(4, 3);
  for (int a : {0, 2, 8, 255, 5000}) {
    EXPECT_TRUE(Apply(FilterCrossNoiseColor, in, {a}) == RefCross(in, 3, a, 123456)) << a;
    const Bitmap g = Apply(FilterCrossNoise, in, {a});
    EXPECT_TRUE(g == RefCross(in, 1, a, 123456)) << a;
    EXPECT_TRUE(IsGrey(g));
  }
}

TEST(CrossNoise, CancelLeavesOneColumnAndOneRowOverTheInput) {
  FixedClock clock(5);
  EffectState st;
  const Bitmap in = Numbered(4, 5);
  st.EffectImage = in;
  st.EffectParams[0] = 8;
  RecordingSink sink(&st, 1);
  st.Progress = &sink;
  FilterCrossNoiseColor(st);
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}, {5, 5}, {4, 4}, {5, 5}}));
  for (int32_t y = 1; y < 5; ++y)
    for (int32_t x = 1; x < 4; ++x) EXPECT_EQ(At(st.EffectImage, x, y), At(in, x, y));
}

TEST(FadedClouds, FourSweepsAndTheirCombination) {
  FixedClock clock(2024);
  for (auto [w, h] : {std::pair{5, 4}, std::pair{2, 2}, std::pair{3, 6}}) {
    for (int a : {0, 2, 32, 5000}) {
      const Bitmap in = Numbered(w, h);
      const Bitmap colour = Apply(FilterFadedCloudsColor, in, {a});
      EXPECT_TRUE(colour == RefClouds(w, h, a, 2024)) << w << "x" << h << " a=" << a;
      // The grey members convert the same colour texture.
      const Bitmap gw = Apply(FilterFadedCloudsGrayWeighted, in, {a});
      const Bitmap ga = Apply(FilterFadedCloudsGrayAverage, in, {a});
      const Bitmap gl = Apply(FilterFadedCloudsGrayLightness, in, {a});
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          const Px c = At(colour, x, y);
          const int wv = GrayWeightedExt(c.r, c.g, c.b), av = GrayAverage(c.r, c.g, c.b),
                    lv = GrayLightness(c.r, c.g, c.b);
          EXPECT_EQ(At(gw, x, y), (Px{wv, wv, wv}));
          EXPECT_EQ(At(ga, x, y), (Px{av, av, av}));
          EXPECT_EQ(At(gl, x, y), (Px{lv, lv, lv}));
        }
    }
  }
}

TEST(FadedClouds, ProgressOfTheFivePassesAndCancel) {
  ParallelRowsThreads one(1);  // the reports and the rows a cancel leaves are those of one thread
  FixedClock clock(1);
  EffectState st;
  st.EffectImage = Numbered(3, 2);
  st.EffectParams[0] = 32;
  RecordingSink sink;
  st.Progress = &sink;
  FilterFadedCloudsColor(st);
  EXPECT_EQ(sink.reports,
            (std::vector<std::pair<int32_t, int32_t>>{
                {2, 0}, {2, 1}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}, {3, 1}, {3, 2}, {3, 3}, {2, 0}, {2, 1}}));
  EffectState c;
  c.EffectImage = Numbered(3, 4);
  RecordingSink cs(&c, 1);
  c.Progress = &cs;
  FilterFadedCloudsGrayAverage(c);
  // Each later pass does one line; counting-down passes report the total too.
  EXPECT_EQ(cs.reports, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {4, 4}, {4, 4}, {3, 3}, {3, 3}, {4, 4}}));
}

// The four sweeps run side by side at more than one thread; the progress bar still runs once per
// pass, every position of every pass in order, as in the one-thread run.
TEST(FadedClouds, ProgressOfEveryPassAtAnyThreadCount) {
  FixedClock clock(1);
  auto reportsOf = [](FilterFunc fn, int32_t w, int32_t h) {
    EffectState st;
    st.EffectImage = Numbered(w, h);
    st.EffectParams[0] = 32;
    RecordingSink sink;
    st.Progress = &sink;
    fn(st);
    return sink.reports;
  };
  std::vector<std::pair<int32_t, int32_t>> want;
  for (int32_t y = 0; y < 23; ++y) want.emplace_back(23, y);       // rows down
  for (int32_t y = 22; y >= 0; --y) want.emplace_back(23, 23 - y);  // rows up
  for (int32_t x = 0; x < 37; ++x) want.emplace_back(37, x);       // columns rightward
  for (int32_t x = 36; x >= 0; --x) want.emplace_back(37, 37 - x);  // columns leftward
  for (int32_t y = 0; y < 23; ++y) want.emplace_back(23, y);       // the combination
  for (FilterFunc fn : {FilterFadedCloudsGrayWeighted, FilterFadedCloudsGrayAverage, FilterFadedCloudsGrayLightness,
                        FilterFadedCloudsColor})
    for (int threads : {1, 2, 4, 8})
      for (int run = 0; run < 5; ++run) {
        ParallelRowsThreads limit(threads);
        ASSERT_EQ(reportsOf(fn, 37, 23), want) << threads << " threads, run " << run;
      }
}

// A cancel during the first sweep (set while row 1 is reported): that pass reports its end, every
// later pass its end once.
TEST(FadedClouds, CancelReportsEveryLaterPassOnceAtAnyThreadCount) {
  FixedClock clock(1);
  for (int threads : {1, 4}) {
    ParallelRowsThreads limit(threads);
    EffectState c;
    c.EffectImage = Numbered(30, 40);
    RecordingSink cs(&c, 2);
    c.Progress = &cs;
    FilterFadedCloudsColor(c);
    EXPECT_EQ(cs.reports, (std::vector<std::pair<int32_t, int32_t>>{{40, 0}, {40, 1}, {40, 40}, {40, 40}, {30, 30}, {30, 30}, {40, 40}}))
        << threads << " threads";
  }
}

// The sweeps running side by side (and the last pass and the speckle in row bands) start from the
// generator state after the draws before them: picture and final state equal the one-thread run,
// also for a step size of 0 (one draw per step) and pictures of one row or one column.
TEST(FadedClouds, ThreadsGiveTheOneThreadPictureAndGeneratorState) {
  FixedClock clock(77);
  for (auto [w, h] : {std::pair{37, 23}, std::pair{1, 9}, std::pair{9, 1}})
    for (int a : {0, 5, -7})
      for (FilterFunc fn : {FilterFadedCloudsColor, FilterFlatSesameNoise}) {
        Bitmap one, many;
        uint64_t oneState = 0, manyState = 0;
        {
          ParallelRowsThreads t(1);
          one = Apply(fn, Numbered(w, h), {a, 1, 2, 3, 4, 5, 6});
          oneState = RandomGetState();
        }
        {
          ParallelRowsThreads t(4);
          many = Apply(fn, Numbered(w, h), {a, 1, 2, 3, 4, 5, 6});
          manyState = RandomGetState();
        }
        EXPECT_TRUE(one == many) << w << "x" << h << " a=" << a;
        EXPECT_EQ(oneState, manyState) << w << "x" << h << " a=" << a;
      }
}

// At any thread count the walks give the one-thread picture, generator state and progress, on
// pictures of many lines and chunks, with 16-bit and 64-bit steps. The stone noises walk on the
// calling thread while other threads draw their steps ahead (and the same after a cancel); the
// line and cross noises walk their lines side by side and mend each line's start afterwards,
// also where the walks from both ends of a line never meet (steps of 0, 1 and 2); after a cancel
// they report as one thread does.
TEST(NoiseTextures, WalksAtAnyThreadCountEqualTheOneThreadRun) {
  FixedClock clock(31);
  struct Run {
    Bitmap picture;
    uint64_t state;
    std::vector<std::pair<int32_t, int32_t>> reports;
    bool operator==(const Run& o) const { return picture == o.picture && state == o.state && reports == o.reports; }
  };
  auto run = [](FilterFunc fn, int32_t w, int32_t h, int32_t a, int cancelAt, int threads) {
    ParallelRowsThreads limit(threads);
    RandomSeed(5);
    EffectState st;
    st.EffectImage = Numbered(w, h);
    st.EffectParams[0] = a;
    RecordingSink sink(&st, cancelAt);
    st.Progress = &sink;
    fn(st);
    return Run{std::move(st.EffectImage), RandomGetState(), sink.reports};
  };
  struct Case {
    FilterFunc fn;
    bool onCaller;  // walks on the calling thread: a cancelled run leaves the one-thread picture too
  };
  const Case walks[] = {{FilterStoneNoise1Color, true},   {FilterStoneNoise2Color, true},  {FilterStoneNoise2, true},
                        {FilterStoneNoise3Color, true},   {FilterLineNoiseHorzColor, false}, {FilterLineNoiseVert, false},
                        {FilterLineNoiseVertColor, false}, {FilterCrossNoiseColor, false},   {FilterCrossNoise, false}};
  for (const Case& c : walks)
    for (auto [w, h] : {std::pair{300, 700}, std::pair{701, 3}, std::pair{1, 1}, std::pair{0, 0}})
      for (int a : {0, 1, 2, 16, 5000}) {
        const Run one = run(c.fn, w, h, a, -1, 1);
        for (int threads : {2, 4, 8})
          EXPECT_TRUE(run(c.fn, w, h, a, -1, threads) == one) << w << "x" << h << " a=" << a << " " << threads;
        if (w * h > 1) {
          const Run cancelled = run(c.fn, w, h, a, 2, 1);
          EXPECT_FALSE(cancelled == one);
          const Run many = run(c.fn, w, h, a, 2, 4);
          EXPECT_EQ(many.reports, cancelled.reports) << w << "x" << h << " a=" << a << " cancelled";
          if (c.onCaller) {
            EXPECT_TRUE(many == cancelled) << w << "x" << h << " a=" << a << " cancelled";
          }
        }
      }
  // The faded clouds' sweeps walk on their threads the same way, side by side.
  for (int a : {32, 5000}) {
    const Run one = run(FilterFadedCloudsColor, 300, 700, a, -1, 1);
    for (int threads : {2, 8}) EXPECT_TRUE(run(FilterFadedCloudsColor, 300, 700, a, -1, threads) == one) << a << " " << threads;
  }
}
