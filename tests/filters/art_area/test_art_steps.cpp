// The shared steps: rank rules, cross and square windows, selective average, dark seams,
// block painting, the disc edge pass and full saturation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "base/random.h"
#include "art_test_util.h"
#include "filters/art_area/art_steps.h"
#include "base/parallel_rows.h"

using namespace kavrin;
using namespace arttest;

namespace {

// Reference cross pass: gathers the window, sorts with std::sort and picks by rank rule,
// drawing for the random rule pixel by pixel in the order red, green, blue.
Bitmap ReferenceCross(const Bitmap& in, RankRule rule) {
  Bitmap out = in;
  const int w = in.Width(), h = in.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c : {2, 1, 0}) {  // red, green, blue: the order of the random draws
        std::vector<int32_t> v{in.Pixel(x, y)[c]};
        if (x > 0) v.push_back(in.Pixel(x - 1, y)[c]);
        if (x < w - 1) v.push_back(in.Pixel(x + 1, y)[c]);
        if (y > 0) v.push_back(in.Pixel(x, y - 1)[c]);
        if (y < h - 1) v.push_back(in.Pixel(x, y + 1)[c]);
        std::sort(v.begin(), v.end());
        const int32_t draw = rule == RankRule::Random ? RandomNext() : 0;
        out.Pixel(x, y)[c] = static_cast<uint8_t>(RankPick(v.data(), static_cast<int32_t>(v.size()), rule, draw));
      }
  return out;
}

Bitmap CrossPass(const Bitmap& in, RankRule rule) {
  EffectState st;
  st.EffectImage = in;
  RunFrame f(st, 2);
  CrossMedianPass(f, 0, 1, rule);
  f.WriteBack(1);
  return std::move(st.EffectImage);
}

}  // namespace

TEST(RankRules, TableOfPicks) {
  struct Case {
    std::vector<int32_t> a;
    RankRule rule;
    int32_t draw, want;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, RankRule::Median, 0, 3},  {{1, 2, 3, 4, 5}, RankRule::Upper, 0, 4},
      {{1, 2, 3, 4, 5}, RankRule::Lower, 0, 2},   {{10, 20, 31, 40}, RankRule::Median, 0, 25},
      {{10, 20, 31, 40}, RankRule::Upper, 0, 35}, {{10, 21, 31, 40}, RankRule::Lower, 0, 15},
      {{7, 8, 9}, RankRule::Median, 0, 8},        {{7, 8, 9}, RankRule::Upper, 0, 9},
      {{7, 8, 9}, RankRule::Lower, 0, 7},         {{1, 2, 3, 4, 5}, RankRule::Random, 7, 4},
      {{1, 2, 3, 4, 5}, RankRule::Random, 8, 1},  {{1, 2, 3, 4}, RankRule::Random, 5, 3},
      {{1, 2, 3}, RankRule::Random, 3, 2},        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, RankRule::Median, 0, 5},
      {{1, 2, 3, 4, 5, 7}, RankRule::Median, 0, 3},
      // Windows of one and two values (pictures one pixel wide or high).
      {{9}, RankRule::Upper, 5, 9},               {{9}, RankRule::Random, 5, 9},
      {{4, 9}, RankRule::Median, 0, 6},           {{4, 9}, RankRule::Upper, 0, 9},
      {{4, 9}, RankRule::Lower, 0, 4},            {{4, 9}, RankRule::Random, 12345, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RankPick(c.a.data(), static_cast<int32_t>(c.a.size()), c.rule, c.draw), c.want)
        << c.a.size() << " values, rule " << static_cast<int>(c.rule);
}

TEST(CrossMedian, MatchesSortedReferenceOnEveryShape) {
  for (auto [w, h] : {std::pair{9, 7}, std::pair{23, 5}, std::pair{8, 3}, std::pair{2, 2}, std::pair{1, 6},
                      std::pair{6, 1}, std::pair{1, 1}}) {
    const Bitmap in = Noise(w, h, static_cast<uint32_t>(w * 31 + h));
    for (RankRule rule : {RankRule::Median, RankRule::Upper, RankRule::Lower, RankRule::Random}) {
      RandomSeed(17);
      const Bitmap got = CrossPass(in, rule);
      const uint64_t after = RandomGetState();
      RandomSeed(17);
      EXPECT_EQ(got, ReferenceCross(in, rule)) << w << "x" << h << " rule " << static_cast<int>(rule);
      EXPECT_EQ(after, RandomGetState());
    }
  }
}

TEST(CrossMedian, CornerRanksChannelsApart) {
  Bitmap in(2, 2);
  Put(in, 0, 0, {10, 200, 30});
  Put(in, 1, 0, {20, 100, 40});
  Put(in, 0, 1, {30, 50, 10});
  Put(in, 1, 1, {30, 50, 10});
  EXPECT_EQ(Get(CrossPass(in, RankRule::Median), 0, 0), (RGB{20, 100, 30}));
}

TEST(CrossMedian, BrightPixelVanishesUnderEveryRuleButSurvivesUpperAtCorner) {
  Bitmap in = Uniform(7, 7, {50, 50, 50});
  Put(in, 3, 3, {250, 250, 250});
  RandomSeed(4);
  for (RankRule rule : {RankRule::Median, RankRule::Upper, RankRule::Lower, RankRule::Random})
    EXPECT_EQ(CrossPass(in, rule), Uniform(7, 7, {50, 50, 50})) << static_cast<int>(rule);
  Bitmap corner = Uniform(5, 5, {50, 50, 50});
  Put(corner, 0, 0, {250, 250, 250});
  EXPECT_EQ(Get(CrossPass(corner, RankRule::Upper), 0, 0), (RGB{250, 250, 250}));
  EXPECT_EQ(Get(CrossPass(corner, RankRule::Median), 0, 0), (RGB{50, 50, 50}));
}

TEST(CrossMedian, RandomRuleDrawsThreePerPixelAndNeverTakesTheLargest) {
  const Bitmap in = Noise(6, 5, 77);
  RandomSeed(123);
  const Bitmap out = CrossPass(in, RankRule::Random);
  const uint64_t after = RandomGetState();
  RandomSeed(123);
  for (int i = 0; i < 3 * 6 * 5; ++i) RandomNext();
  EXPECT_EQ(after, RandomGetState());
  // Each output value is a value of the window below its unique maximum, if it has one.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      for (int c = 0; c < 3; ++c) {
        std::vector<int> v{in.Pixel(x, y)[c]};
        if (x > 0) v.push_back(in.Pixel(x - 1, y)[c]);
        if (x < 5) v.push_back(in.Pixel(x + 1, y)[c]);
        if (y > 0) v.push_back(in.Pixel(x, y - 1)[c]);
        if (y < 4) v.push_back(in.Pixel(x, y + 1)[c]);
        std::sort(v.begin(), v.end());
        const int got = out.Pixel(x, y)[c];
        EXPECT_NE(std::find(v.begin(), v.end() - 1, got), v.end() - 1) << x << "," << y;
      }
}

TEST(SquareMedian, MatchesSortedReference) {
  for (auto [w, h] : {std::pair{9, 7}, std::pair{21, 4}, std::pair{3, 3}, std::pair{1, 5}, std::pair{4, 1}}) {
    Bitmap in = Noise(w, h, static_cast<uint32_t>(w * 5 + h));
    auto rows = RowTable(in);
    Bitmap out(w, h);
    for (int y = 0; y < h; ++y) SquareMedianRow(rows.data(), out.ScanLine(y), w, h, y);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
          std::vector<int32_t> v;
          for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, h - 1); ++yy)
            for (int xx = std::max(x - 1, 0); xx <= std::min(x + 1, w - 1); ++xx) v.push_back(in.Pixel(xx, yy)[c]);
          std::sort(v.begin(), v.end());
          const size_t n = v.size();
          const int want = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
          EXPECT_EQ(out.Pixel(x, y)[c], want) << w << "x" << h << " at " << x << "," << y;
        }
  }
}

TEST(SquareMedian, TwoByTwoRanksTheWholePicture) {
  EffectState st;
  st.EffectImage = Grey(2, 2, {10, 20, 31, 40});
  RunFrame f(st, 2);
  SquareMedianCycle(f, 0, 1);
  f.WriteBack(0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(Get(st.EffectImage, x, y), (RGB{25, 25, 25}));
}

TEST(SelectiveCrossAverage, OnlyCloseNeighboursJoinPerChannel) {
  Bitmap in = Uniform(3, 3, {0, 0, 0});
  Put(in, 1, 1, {100, 100, 100});
  Put(in, 1, 0, {95, 95, 95});
  Put(in, 1, 2, {108, 108, 108});
  Put(in, 0, 1, {130, 130, 130});
  Put(in, 2, 1, {90, 90, 90});
  auto rows = RowTable(in);
  uint8_t out[9];
  SelectiveCrossAverageRow(rows.data(), out, 3, 3, 1, 8, 9, 1);
  EXPECT_EQ(out[5], 97);   // red, threshold 8: only 95 (108 differs by exactly 8)
  EXPECT_EQ(out[4], 101);  // green, threshold 9: 95 and 108
  EXPECT_EQ(out[3], 100);  // blue, threshold 1: only equal values
}

TEST(SelectiveCrossAverage, MatchesDefinitionOnWideRows) {
  // Wide rows run five pixels at a time: every row of a clustered noise picture (close values
  // join, some neighbours at exactly the threshold) against the definition, with thresholds at
  // the ends of the byte range and beyond it.
  Bitmap in = Noise(29, 6, 11);
  for (int y = 0; y < 6; ++y)
    for (int i = 0; i < 29 * 3; ++i) in.ScanLine(y)[i] = static_cast<uint8_t>(120 + in.ScanLine(y)[i] % 24);
  Put(in, 9, 2, {0, 255, 128});
  Put(in, 10, 2, {255, 0, 128});
  auto rows = RowTable(in);
  const int thresholds[][3] = {{8, 8, 8}, {1, 255, 13}, {256, 5, 1}, {0, 24, 7}, {-3, 1000, 12}, {23, 24, 25}};
  for (const auto& t : thresholds)
    for (int y = 0; y < 6; ++y) {
      std::vector<uint8_t> out(29 * 3);
      SelectiveCrossAverageRow(rows.data(), out.data(), 29, 6, y, t[0], t[1], t[2]);
      for (int x = 0; x < 29; ++x)
        for (int c = 0; c < 3; ++c) {
          const int th = t[2 - c], v = in.Pixel(x, y)[c];  // thresholds red, green, blue; bytes B, G, R
          int sum = v, n = 1;
          auto take = [&](int px, int py) {
            if (px < 0 || px >= 29 || py < 0 || py >= 6) return;
            const int u = in.Pixel(px, py)[c];
            if (std::abs(u - v) < th) sum += u, ++n;
          };
          take(x, y - 1), take(x, y + 1), take(x - 1, y), take(x + 1, y);
          ASSERT_EQ(out[static_cast<size_t>(x * 3 + c)], sum / n) << x << "," << y << " channel " << c;
        }
    }
}

TEST(EdgeStress, SeamsOnTheUpperLeftSide) {
  EffectState st;
  st.EffectImage = Uniform(2, 2, {180, 100, 90});
  Put(st.EffectImage, 0, 0, {200, 100, 50});
  {
    RunFrame f(st, 2);
    EdgeStressPass(f, 0, 1);
    f.WriteBack(1);
  }
  EXPECT_EQ(Get(st.EffectImage, 0, 0), (RGB{160, 100, 0}));
  EXPECT_EQ(Get(st.EffectImage, 1, 1), (RGB{180, 100, 90}));
  // A vertical boundary: the column just left of it turns 0; a one-pixel-high picture uses
  // the right neighbour, a one-pixel-wide one the pixel below.
  EffectState st2;
  st2.EffectImage = Grey(4, 3, {200, 200, 50, 50, 200, 200, 50, 50, 200, 200, 50, 50});
  {
    RunFrame f(st2, 2);
    EdgeStressPass(f, 0, 1);
    f.WriteBack(1);
  }
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(Get(st2.EffectImage, 0, y)[0], 200);
    EXPECT_EQ(Get(st2.EffectImage, 1, y)[0], 0);
    EXPECT_EQ(Get(st2.EffectImage, 2, y)[0], 50);
  }
  int32_t px = -1, py = -1;
  EXPECT_TRUE(LowerRightPartner(0, 0, 5, 1, px, py));
  EXPECT_EQ(std::pair(px, py), std::pair(1, 0));
  EXPECT_TRUE(LowerRightPartner(0, 2, 1, 5, px, py));
  EXPECT_EQ(std::pair(px, py), std::pair(0, 3));
  EXPECT_FALSE(LowerRightPartner(0, 0, 1, 1, px, py));
}

namespace {

// One block-painting cycle over a w × h picture whose source is `src` and destination `dst`,
// with sizes large enough that the first block covers the whole picture. Returns how many
// pixels took the block colour.
int PaintedPixels(int w, int h, BlockShape shape) {
  EffectState st;
  st.EffectImage = Uniform(w, h, {100, 100, 100});
  RunFrame f(st, 2);
  f.Copy(1).Fill(0, 0, 0);
  BlockPaintOptions o;
  o.sizeW = o.sizeH = 1 << 30;
  o.shape = shape;
  RandomSeed(1);
  RandomBlockPaint(f, 0, 1, o);
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += f.Copy(0).Pixel(x, y)[0] == 100;
  return n;
}

}  // namespace

TEST(RandomBlockPaint, DiscShapesOfWholePictureBlocks) {
  EXPECT_EQ(PaintedPixels(10, 10, BlockShape::Disc), 69);
  EXPECT_EQ(PaintedPixels(20, 4, BlockShape::Disc), 34);
  EXPECT_EQ(PaintedPixels(100, 100, BlockShape::Disc), 7825);
  EXPECT_EQ(PaintedPixels(2, 2, BlockShape::Disc), 1);
  EXPECT_EQ(PaintedPixels(3, 3, BlockShape::Disc), 1);
  EXPECT_EQ(PaintedPixels(4, 4, BlockShape::Disc), 9);
  EXPECT_EQ(PaintedPixels(6, 6, BlockShape::Disc), 25);
  EXPECT_EQ(PaintedPixels(1, 7, BlockShape::Disc), 0);
  EXPECT_EQ(PaintedPixels(7, 5, BlockShape::Square), 35);
}

TEST(RandomBlockPaint, TruncatedMeanAndDrawOrder) {
  // Left half 0, right half 255 in a 10 × 10 block: the mean is 12750 / 10 / 10 = 127.
  EffectState st;
  st.EffectImage = Uniform(10, 10, {0, 0, 0});
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) Put(st.EffectImage, x, y, {255, 255, 255});
  RunFrame f(st, 2);
  BlockPaintOptions o;
  o.sizeW = o.sizeH = 1000;
  o.shape = BlockShape::Square;
  o.adjust = BlockAdjust::Color;
  o.cr = 0;
  o.cg = 5;
  o.cb = -5;
  RandomSeed(9);
  RandomBlockPaint(f, 0, 1, o);
  // Draws: width, height, red coin, green coin and amount, blue coin and amount.
  RandomSeed(9);
  RandomNext();
  RandomNext();
  RandomNext();
  const int gc = RandomNext() % 2, gm = RandomNext() % 5;
  const int bc = RandomNext() % 2, bm = RandomNext() % 5;
  EXPECT_EQ(Get(f.Copy(0), 3, 3), (RGB{127, gc ? 127 + gm : 127 - gm, bc ? 127 + bm : 127 - bm}));
}

TEST(RandomBlockPaint, SameOnOneAndOnFourThreads) {
  // Several threads paint runs of bands apart and mend the rows where a tall block of one run
  // reaches into the next: the picture and the generator state must be those of one thread.
  // Sizes with tall blocks, single pixels, a negative and a zero slot; both shapes, every
  // colour change.
  struct Case {
    int32_t sizeW, sizeH;
    BlockShape shape;
    BlockAdjust adjust;
  };
  const Case cases[] = {
      {10, 10, BlockShape::Disc, BlockAdjust::None},   {4, 4, BlockShape::Square, BlockAdjust::Color},
      {3, 37, BlockShape::Disc, BlockAdjust::Color},   {1, 1, BlockShape::Square, BlockAdjust::Tone},
      {-7, 12, BlockShape::Disc, BlockAdjust::Tone},   {25, 0, BlockShape::Square, BlockAdjust::None},
      {6, 90, BlockShape::Disc, BlockAdjust::None},    {2, 300, BlockShape::Square, BlockAdjust::Color},
  };
  const Bitmap in = Noise(97, 260, 5);
  for (const Case& c : cases) {
    BlockPaintOptions o;
    o.sizeW = c.sizeW;
    o.sizeH = c.sizeH;
    o.shape = c.shape;
    o.adjust = c.adjust;
    o.cr = 30;
    o.cg = 0;
    o.cb = -9;
    auto run = [&](int threads) {
      ParallelRowsThreads limit(threads);
      EffectState st;
      st.EffectImage = in;
      RunFrame f(st, 2);
      RandomSeed(77);
      RandomBlockPaint(f, 0, 1, o);
      return std::pair(f.Copy(0), RandomGetState());
    };
    const auto one = run(1), four = run(4);
    EXPECT_TRUE(one.first == four.first) << c.sizeW << " x " << c.sizeH;
    EXPECT_EQ(one.second, four.second) << c.sizeW << " x " << c.sizeH;
  }
}

namespace {

Bitmap Disc(const Bitmap& in, int32_t radius, int32_t factor, int32_t threshold, DiscApply apply) {
  EffectState st;
  st.EffectImage = in;
  RunFrame f(st, 2);
  DiscEdgePass(f, 0, 1, radius, factor, threshold, apply, StepMode::Cancellable);
  f.WriteBack(1);
  return std::move(st.EffectImage);
}

}  // namespace

TEST(DiscEdgePass, SinglePixelUnderTheThreeApplyRules) {
  struct Case {
    int value;
    DiscApply apply;
    int want;
  };
  const Case cases[] = {
      {200, DiscApply::Shift, 255}, {200, DiscApply::Subtract, 75}, {200, DiscApply::SubtractScaled, 93},
      {20, DiscApply::Shift, 0},    {20, DiscApply::Subtract, 0},   {20, DiscApply::SubtractScaled, 0},
  };
  for (const Case& c : cases) {
    Bitmap in = Uniform(30, 30, {100, 100, 100});
    Put(in, 15, 15, {c.value, c.value, c.value});
    Bitmap want = in;
    Put(want, 15, 15, {c.want, c.want, c.want});
    EXPECT_EQ(Disc(in, 10, 250, 0, c.apply), want) << c.value << " rule " << static_cast<int>(c.apply);
  }
  // Before scaling |e| is at most 128: with factor 100 and threshold 128 nothing changes.
  const Bitmap noise = Noise(25, 25, 5);
  EXPECT_EQ(Disc(noise, 10, 100, 128, DiscApply::Shift), noise);
}

namespace {

// The disc edge pass pixel by pixel, straight from its definition.
Bitmap ReferenceDisc(const Bitmap& in, int R, int F, int T) {
  Bitmap out = in;
  const int W = in.Width(), H = in.Height();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int lx = std::min(x, R - 1), rx = std::min(R, W - x), ly = std::min(y, R - 1), ry = std::min(R, H - y);
      int m = 0, s[3] = {0, 0, 0};
      for (int j = 0; j < ly + ry; ++j)
        for (int i = 0; i < lx + rx; ++i)
          if ((i - R) * (i - R) + (j - R) * (j - R) < R * R) {
            ++m;
            for (int c = 0; c < 3; ++c) s[c] += 255 - in.Pixel(x - lx + i, y - ly + j)[c];
          }
      if (m == 0) continue;
      for (int c = 0; c < 3; ++c) {
        int v = in.Pixel(x, y)[c];
        int e = (s[c] / m + v) / 2 - 127;
        e = e * F / 100;
        if (std::abs(e) > T) v = v - std::abs(e);
        out.Pixel(x, y)[c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
      }
    }
  return out;
}

}  // namespace

TEST(DiscEdgePass, MatchesDefinitionAtEveryBorder) {
  for (auto [w, h, r] : {std::tuple{23, 17, 10}, std::tuple{23, 17, 3}, std::tuple{12, 30, 8}, std::tuple{25, 6, 20},
                         std::tuple{5, 5, 2}}) {
    const Bitmap in = Noise(w, h, static_cast<uint32_t>(w + h + r));
    EXPECT_EQ(Disc(in, r, 200, 4, DiscApply::Subtract), ReferenceDisc(in, r, 200, 4)) << w << "x" << h << " R " << r;
  }
}

TEST(DiscEdgePass, EmptyDiscsKeepThePixel) {
  // Radius 10 on 3 × 3 (or 1 × 8), radius 1 and radius 0 everywhere: no disc pixel at all.
  for (auto [w, h, r] : {std::tuple{3, 3, 10}, std::tuple{1, 8, 10}, std::tuple{9, 9, 1}, std::tuple{9, 9, 0},
                         std::tuple{4, 4, -3}}) {
    const Bitmap in = Noise(w, h, 11);
    EXPECT_EQ(Disc(in, r, 250, 0, DiscApply::Subtract), in) << w << "x" << h << " R " << r;
  }
}

TEST(SaturateFully, KeepsHueAndLightness) {
  struct Case {
    RGB in, want;
  };
  const Case cases[] = {
      {{128, 128, 128}, {255, 1, 1}}, {{200, 100, 100}, {255, 45, 45}}, {{0, 0, 0}, {0, 0, 0}},
      {{255, 255, 255}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    int32_t r = c.in[0], g = c.in[1], b = c.in[2];
    SaturateFully(r, g, b);
    EXPECT_EQ((RGB{r, g, b}), c.want);
  }
}

TEST(GrayWeightedFast, SameAsTheExtendedEvaluation) {
  // Every 8-bit colour, and a grid over the signed range of the relief sums.
  int mismatches = 0;
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g)
      for (int b = 0; b < 256; ++b) mismatches += GrayWeightedFast(r, g, b) != GrayWeightedExt(r, g, b);
  for (int r = -640; r <= 900; r += 3)
    for (int g = -640; g <= 900; g += 7)
      for (int b = -640; b <= 900; b += 11) mismatches += GrayWeightedFast(r, g, b) != GrayWeightedExt(r, g, b);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(GrayWeightedFast(24, 0, 16), 8);
  EXPECT_EQ(GrayWeightedFast(14, 0, 51), 9);
  EXPECT_EQ(GrayWeightedFast(70, 0, 255), 49);
}

TEST(CrossMedian, DarkPixelVanishesUnderTheFixedRules) {
  Bitmap in = Uniform(7, 7, {150, 150, 150});
  Put(in, 3, 3, {10, 10, 10});
  for (RankRule rule : {RankRule::Median, RankRule::Upper, RankRule::Lower})
    EXPECT_EQ(CrossPass(in, rule), Uniform(7, 7, {150, 150, 150})) << static_cast<int>(rule);
}

TEST(DiscEdgePass, ApplyRulesOnBrighterAndDarkerPixels) {
  // A white pixel never changes under the scaled subtraction; a pixel a little darker than its
  // disc (mean of 255 - value 155, e = -5, scaled -12) darkens under every rule.
  struct Case {
    int value;
    DiscApply apply;
    int want;
  };
  const Case cases[] = {
      {255, DiscApply::SubtractScaled, 255}, {90, DiscApply::Shift, 60}, {90, DiscApply::Subtract, 78},
      {90, DiscApply::SubtractScaled, 60},
  };
  for (const Case& c : cases) {
    Bitmap in = Uniform(30, 30, {100, 100, 100});
    Put(in, 15, 15, {c.value, c.value, c.value});
    Bitmap want = in;
    Put(want, 15, 15, {c.want, c.want, c.want});
    EXPECT_EQ(Disc(in, 10, 250, 0, c.apply), want) << c.value << " rule " << static_cast<int>(c.apply);
  }
}
