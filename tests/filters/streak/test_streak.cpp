#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/pixel.h"
#include "base/random.h"
#include "catalogue/slider_layout.h"
#include "filters/filter_table.h"
#include "base/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

using namespace kavrin;

namespace {

using Fn = void (*)(EffectState&);

// Blue byte = column, green byte = row (both below 256), red = 7.
Bitmap Coords(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
    }
  return b;
}

Bitmap Flat(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap bmp(w, h);
  bmp.Fill(b, g, r);
  return bmp;
}

// A row of grey pixels.
Bitmap GreyRow(const std::vector<int>& v) {
  Bitmap b(static_cast<int32_t>(v.size()), 1);
  for (size_t x = 0; x < v.size(); ++x)
    for (int c = 0; c < 3; ++c) b.Pixel(static_cast<int32_t>(x), 0)[c] = static_cast<uint8_t>(v[x]);
  return b;
}

// Every pixel a different mix of values.
Bitmap Noise(int32_t w, int32_t h, uint32_t s = 12345) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (size_t i = 0; i < b.Stride(); ++i) b.ScanLine(y)[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  return b;
}

Bitmap Transpose(const Bitmap& in) {
  Bitmap out(in.Height(), in.Width());
  for (int32_t y = 0; y < in.Height(); ++y)
    for (int32_t x = 0; x < in.Width(); ++x)
      for (int c = 0; c < 3; ++c) out.Pixel(y, x)[c] = in.Pixel(x, y)[c];
  return out;
}

Bitmap MirrorX(const Bitmap& in) {
  Bitmap out(in.Width(), in.Height());
  for (int32_t y = 0; y < in.Height(); ++y)
    for (int32_t x = 0; x < in.Width(); ++x)
      for (int c = 0; c < 3; ++c) out.Pixel(in.Width() - 1 - x, y)[c] = in.Pixel(x, y)[c];
  return out;
}

Bitmap Apply(Fn fn, Bitmap in, std::vector<int32_t> params) {
  EffectState st;
  st.EffectImage = std::move(in);
  for (size_t i = 0; i < params.size(); ++i) st.EffectParams[i] = params[i];
  fn(st);
  return std::move(st.EffectImage);
}

int Col(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[0]; }
int Row(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[1]; }
int Red(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[2]; }
std::vector<int> Rgb(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[2], p[1], p[0]};
}
// One channel (blue) of a row.
std::vector<int> Line(const Bitmap& b, int y, int from, int to) {
  std::vector<int> v;
  for (int x = from; x <= to; ++x) v.push_back(b.Pixel(x, y)[0]);
  return v;
}

// The clock reads second t while alive.
struct FixedClock {
  explicit FixedClock(int64_t t) { SetRandomClock([t] { return t; }); }
  ~FixedClock() { SetRandomClock({}); }
};

// The first seed (a clock second, or a value for RandomSeed) after which `draws` holds.
uint32_t SeedWhere(const std::function<bool()>& draws) {
  for (uint32_t t = 1; t < 5000000; ++t) {
    RandomSeed(t);
    if (draws()) return t;
  }
  ADD_FAILURE() << "no seed found";
  return 0;
}

// Records every progress report and sets EffectCancel after the n-th (0: never).
class Recorder : public ProgressSink {
 public:
  Recorder(EffectState& st, int n) : st_(st), n_(n) {}
  void ReportProgress(int32_t total, int32_t current) override {
    reports.emplace_back(total, current);
    if (static_cast<int>(reports.size()) == n_) st_.EffectCancel = 1;
  }
  void Pump() override {}
  std::vector<std::pair<int32_t, int32_t>> reports;

 private:
  EffectState& st_;
  int n_;
};

}  // namespace

// ---- Diffusion and edge diffusion ---------------------------------------------------------------

TEST(Diffusion, FlatTinyAndOneWidePicturesStayAsTheyAre) {
  RandomSeed(3);
  const Fn all[] = {FilterDiffusionHorzOnly, FilterDiffusionVertOnly, FilterDiffusion,
                    FilterEdgeDiffusionHorzOnly, FilterEdgeDiffusionVertOnly, FilterEdgeDiffusion};
  for (Fn fn : all) {
    EXPECT_EQ(Apply(fn, Flat(9, 7, 10, 20, 30), {16, 4}), Flat(9, 7, 10, 20, 30));
    EXPECT_EQ(Apply(fn, Flat(1, 1, 1, 2, 3), {16, 4}), Flat(1, 1, 1, 2, 3));
  }
  EXPECT_EQ(Apply(FilterDiffusionHorzOnly, Coords(1, 9), {5}), Coords(1, 9));
  EXPECT_EQ(Apply(FilterDiffusionVertOnly, Coords(9, 1), {5}), Coords(9, 1));
  EXPECT_EQ(Apply(FilterEdgeDiffusionHorzOnly, Coords(1, 9), {16, 4}), Coords(1, 9));
}

TEST(Diffusion, MovesNoFartherThanTheDegree) {
  RandomSeed(11);
  const Bitmap in = Coords(30, 20);
  for (int32_t p1 : {1, 3}) {
    const Bitmap both = Apply(FilterDiffusion, in, {p1});
    const Bitmap horz = Apply(FilterDiffusionHorzOnly, in, {p1});
    const Bitmap vert = Apply(FilterDiffusionVertOnly, in, {p1});
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        EXPECT_LE(std::abs(Col(both, x, y) - x), p1);
        EXPECT_LE(std::abs(Row(both, x, y) - y), p1);
        EXPECT_LE(std::abs(Col(horz, x, y) - x), p1);
        EXPECT_EQ(Row(horz, x, y), y);
        EXPECT_EQ(Col(vert, x, y), x);
        EXPECT_LE(std::abs(Row(vert, x, y) - y), p1);
      }
  }
}

TEST(Diffusion, DrawOrderSignAndLastWriteWins) {
  // One row: per pixel a sign draw (1 moves left) and a distance draw, pixels pushed, not pulled.
  const std::vector<int> in = {10, 20, 30, 40, 50, 60};
  RandomSeed(42);
  std::vector<int> want = in;
  for (int x = 0; x < 6; ++x) {
    const int s = RandomNext() % 2, d = RandomNext() % 4;
    want[std::clamp(s == 1 ? x - d : x + d, 0, 5)] = in[x];
  }
  RandomSeed(42);
  EXPECT_EQ(Line(Apply(FilterDiffusionHorzOnly, GreyRow(in), {3}), 0, 0, 5), want);
}

TEST(EdgeDiffusion, MeansOfOwnAndSamples) {
  // P2 = 1: (own + sample) / 2; the sign draw 1 adds the offset.
  const std::vector<int> in = {10, 101, 200, 3};
  RandomSeed(8);
  std::vector<int> want;
  for (int x = 0; x < 4; ++x) {
    const int s = RandomNext() % 2, d = RandomNext() % 2;
    want.push_back((in[x] + in[std::clamp(s == 1 ? x + d : x - d, 0, 3)]) / 2);
  }
  RandomSeed(8);
  EXPECT_EQ(Line(Apply(FilterEdgeDiffusionHorzOnly, GreyRow(in), {2, 1}), 0, 0, 3), want);

  // P1 = 2 reaches one pixel at most: every result lies between its neighbourhood's extremes.
  RandomSeed(9);
  const Bitmap noise = Noise(20, 15);
  const Bitmap out = Apply(FilterEdgeDiffusion, noise, {2, 6});
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x)
      for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int v = noise.Pixel(std::clamp(x + dx, 0, 19), std::clamp(y + dy, 0, 14))[c];
            lo = std::min(lo, v), hi = std::max(hi, v);
          }
        EXPECT_GE(out.Pixel(x, y)[c], lo);
        EXPECT_LE(out.Pixel(x, y)[c], hi);
      }
}

// ---- Shift diffusion and sandstorm --------------------------------------------------------------

TEST(ShiftDiffusion, LeftToRightPushAndScatterBands) {
  RandomSeed(5);
  const Bitmap out = Apply(FilterShiftDiffusionLeftToRight, Coords(100, 4), {10, 1, 2, 3});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 100; ++x) {
      if (x < 10) {
        EXPECT_EQ(Rgb(out, x, y), (std::vector<int>{1, 2, 3})) << x;
        continue;
      }
      if (Red(out, x, y) == 1) {  // a background speck: scattered from pushed columns 0..9
        EXPECT_LE(x, 29);
        continue;
      }
      EXPECT_EQ(Row(out, x, y), y);
      const int moved = x - Col(out, x, y);
      // Kept from the push (10), scattered 20 .. 30, or piled up at the last column.
      EXPECT_TRUE(moved == 10 || (moved >= 20 && moved <= 30) || x == 99) << x << " " << moved;
    }
}

TEST(ShiftDiffusion, LongPushesAndTinyPictures) {
  RandomSeed(6);
  const Bitmap bg = Flat(5, 3, 30, 20, 10);  // B, G, R of the background (10, 20, 30)
  for (int32_t a : {4, 10}) {
    EXPECT_EQ(Apply(FilterShiftDiffusionRightToLeft, Coords(5, 3), {a, 10, 20, 30}), bg);
    const Bitmap lr = Apply(FilterShiftDiffusionLeftToRight, Coords(5, 3), {a, 10, 20, 30});
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) EXPECT_EQ(Rgb(lr, x, y), (std::vector<int>{10, 20, 30}));
      EXPECT_EQ(Col(lr, 4, y), 4);
      EXPECT_EQ(Row(lr, 4, y), y);
    }
  }
  const Fn all[] = {FilterShiftDiffusionBottomRightToTopLeft, FilterShiftDiffusionTopRightToBottomLeft,
                    FilterSandstormBottomLeftToTopRight, FilterSandstormTopToBottom};
  for (Fn fn : all) {
    EXPECT_EQ(Apply(fn, Flat(1, 1, 9, 8, 7), {10, 255, 255, 255}), Flat(1, 1, 9, 8, 7));
    EXPECT_EQ(Apply(fn, Flat(6, 5, 9, 8, 7), {3, 7, 8, 9}), Flat(6, 5, 9, 8, 7));
  }
}

TEST(Sandstorm, ScatterReachesBothSidesOfThePushedPlace) {
  RandomSeed(12);
  // a = 1: shift diffusion lands 1 or 2 beyond the pushed place, sandstorm 0, 1 or 2; a straight
  // member keeps the row.
  const Bitmap sd = Apply(FilterShiftDiffusionLeftToRight, Coords(40, 6), {1, 1, 2, 3});
  const Bitmap ss = Apply(FilterSandstormLeftToRight, Coords(40, 6), {1, 1, 2, 3});
  std::vector<int> seenSd(5, 0), seenSs(5, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 2; x < 39; ++x) {
      if (Red(sd, x, y) != 7 || Red(ss, x, y) != 7) continue;  // a background speck
      EXPECT_EQ(Row(sd, x, y), y);
      EXPECT_EQ(Row(ss, x, y), y);
      const int a = x - Col(sd, x, y), b = x - Col(ss, x, y);
      ASSERT_TRUE(a >= 1 && a <= 3) << a;
      ASSERT_TRUE(b >= 1 && b <= 3) << b;
      ++seenSd[a], ++seenSs[b];
    }
  EXPECT_GT(seenSs[1], 0);  // the push moved by 1 and scattered back by 1 lands at 1 ...
  EXPECT_GT(seenSs[3], 0);
  // The vertical sandstorm keeps the column.
  const Bitmap v = Apply(FilterSandstormBottomToTop, Coords(6, 30), {2, 0, 0, 0});
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 6; ++x)
      if (Red(v, x, y) == 7) {
        EXPECT_EQ(Col(v, x, y), x);
      }
}

// ---- Glitter wind and glitter sheet -------------------------------------------------------------

TEST(Glitter, WorkedStreaksOfLengthTwenty) {
  // L = 11 and a first draw giving 9: g = 20. Start pixel 0, streak pixels 1..20 with n = 20..1,
  // pixel 21 starts the next streak.
  const int64_t t = SeedWhere([] { return RandomNext() % 11 == 9; });
  FixedClock clock(t);
  const Bitmap grey = Flat(22, 1, 100, 100, 100);
  const Bitmap wind = Apply(FilterGlitterWindRatioLeftToRight, grey, {80, 80, 80, 120, 120, 120, 11});
  EXPECT_EQ(Line(wind, 0, 0, 1), (std::vector<int>{80, 240}));
  EXPECT_EQ(Col(wind, 11, 0), 160);
  EXPECT_EQ(Col(wind, 20, 0), 88);
  EXPECT_EQ(Col(wind, 21, 0), 80);
  const Bitmap sheet = Apply(FilterGlitterSheetRatioLeftToRight, grey, {80, 80, 80, 150, 150, 150, 11});
  EXPECT_EQ(Line(sheet, 0, 0, 1), (std::vector<int>{180, 150}));  // the start adds 80 as an amount
  EXPECT_EQ(Col(sheet, 11, 0), 115);
  EXPECT_EQ(Col(sheet, 20, 0), 83);
  EXPECT_EQ(Col(sheet, 21, 0), 180);
  // Value kinds: the start takes set 1 (wind) or set 2 (sheet); the wind's trailing colour 164
  // stays unclamped and M = (64 + 19 × −64) / 20 truncates toward zero to −57.
  const Bitmap wv = Apply(FilterGlitterWindValueLeftToRight, grey, {-64, -64, -64, 64, 64, 64, 11});
  EXPECT_EQ(Line(wv, 0, 0, 1), (std::vector<int>{36, 255}));
  EXPECT_EQ(Col(wv, 20, 0), -57 + 100 + 164 / 20);
  const Bitmap sv = Apply(FilterGlitterSheetValueLeftToRight, grey, {-16, -16, -16, 96, 96, 96, 11});
  EXPECT_EQ(Line(sv, 0, 0, 1), (std::vector<int>{196, 196}));
  // The same streak runs the other way along a column.
  const Bitmap col = Apply(FilterGlitterWindRatioBottomToTop, Flat(1, 23, 100, 100, 100), {80, 80, 80, 120, 120, 120, 11});
  EXPECT_EQ(Col(col, 0, 22), 80);
  EXPECT_EQ(Col(col, 0, 21), 240);
  EXPECT_EQ(Col(col, 0, 2), 88);
  EXPECT_EQ(Col(col, 0, 1), 80);
  EXPECT_EQ(Col(col, 0, 0), 100);  // row 0 is never written
}

TEST(Glitter, LengthOneAlternatesAndBackwardMembersSkipTheirLastPosition) {
  FixedClock clock(77);
  // g = 1: start pixels and streak pixels alternate; a streak pixel gets I × A2 / 100 + S.
  const Bitmap row = Apply(FilterGlitterWindRatioLeftToRight, GreyRow({100, 50, 100, 50}), {80, 80, 80, 120, 120, 120, 1});
  EXPECT_EQ(Line(row, 0, 0, 3), (std::vector<int>{80, 60 + 120, 80, 180}));
  // Ratio 100 in both sets: the sheet keeps streak pixels and brightens start pixels by 100.
  const Bitmap sheet = Apply(FilterGlitterSheetRatioRightToLeft, GreyRow({1, 2, 3, 4, 5, 6}), {100, 100, 100, 100, 100, 100, 2});
  EXPECT_EQ(Col(sheet, 5, 0), 106);
  EXPECT_EQ(Col(sheet, 4, 0), 5);
  EXPECT_EQ(Col(sheet, 0, 0), 1);
  // One pixel wide under right-to-left: nothing visited, nothing drawn.
  RandomSeedFromClock();
  const uint64_t seeded = RandomGetState();
  EXPECT_EQ(Apply(FilterGlitterSheetValueRightToLeft, Coords(1, 6), {-16, -16, -16, 96, 96, 96, 15}), Coords(1, 6));
  EXPECT_EQ(RandomGetState(), seeded);
  EXPECT_EQ(Apply(FilterGlitterWindRatioBottomToTop, Coords(6, 1), {80, 80, 80, 120, 120, 120, 15}), Coords(6, 1));
}

// ---- Graphic pen --------------------------------------------------------------------------------

TEST(GraphicPen, StrokesOfAMiddleGrey) {
  // k = 16 (P1 = 15, first draw 14), P3 = 192: eleven pixels of sum 300 pass 3072 and the twelfth
  // ends the white stroke; the next stroke is black.
  const uint32_t seed = SeedWhere([] { return RandomNext() % 15 == 14; });
  const Bitmap row = Flat(30, 1, 100, 100, 100);
  RandomSeed(seed);
  const Bitmap h = Apply(FilterGraphicPenHorz, row, {15, 128, 192});
  for (int x = 0; x < 12; ++x) EXPECT_EQ(Rgb(h, x, 0), (std::vector<int>{255, 255, 255})) << x;
  for (int x = 12; x < 15; ++x) EXPECT_EQ(Rgb(h, x, 0), (std::vector<int>{0, 0, 0})) << x;
  RandomSeed(seed);
  EXPECT_EQ(Apply(FilterGraphicPenVert, Transpose(row), {15, 128, 192}), Transpose(h));
}

TEST(GraphicPen, ThresholdsAndBudgetZero) {
  RandomSeed(1);
  // Budget 0 and k = 2: a stroke ends at the dark pixel after its first non-black one. A grey
  // level equal to the threshold counts as brighter (the weighted grey is a hair above it).
  const Bitmap eq = Apply(FilterGraphicPenHorz, GreyRow({50, 50, 50, 128, 50}), {1, 128, 0});
  EXPECT_EQ(Line(eq, 0, 0, 4), (std::vector<int>{255, 255, 0, 255, 0}));
  const Bitmap below = Apply(FilterGraphicPenHorz, GreyRow({50, 50, 50, 127, 50}), {1, 128, 0});
  EXPECT_EQ(Line(below, 0, 0, 4), (std::vector<int>{255, 255, 0, 0, 255}));
  // Threshold 0: everything but pure black is white, and pure black takes the first (white) stroke.
  EXPECT_EQ(Apply(FilterGraphicPenVert, Noise(9, 9), {30, 0, 192}), Flat(9, 9, 255, 255, 255));
  EXPECT_EQ(Apply(FilterGraphicPenHorz, Flat(4, 4, 0, 0, 0), {30, 0, 0}), Flat(4, 4, 255, 255, 255));
  // Threshold 255: only pure white passes.
  Bitmap two = Flat(2, 1, 255, 255, 255);
  two.Pixel(1, 0)[0] = 254;
  const Bitmap t255 = Apply(FilterGraphicPenHorz, two, {1, 255, 0});
  EXPECT_EQ(Col(t255, 0, 0), 255);
  EXPECT_EQ(Col(t255, 1, 0), 255);  // dark, but the first stroke is white
  const Bitmap t255b = Apply(FilterGraphicPenHorz, GreyRow({9, 9, 255, 254}), {1, 255, 0});
  EXPECT_EQ(Line(t255b, 0, 0, 3), (std::vector<int>{255, 255, 255, 0}));
}

// ---- Colour shower ------------------------------------------------------------------------------

TEST(ColorShower, EveryPixelADotSpreadsRightInOnePass) {
  FixedClock clock(5);
  // A dot on every interior pixel of a black 4 × 3 picture: (1, 1) gets 255 / 4 = 63, (2, 1)
  // sees it on its left: (255 + 63) / 4 = 79. The border is never written.
  const Bitmap out = Apply(FilterColorShower1, Flat(4, 3, 0, 0, 0), {10000, 1});
  EXPECT_EQ(Rgb(out, 1, 1), (std::vector<int>{63, 63, 63}));
  EXPECT_EQ(Rgb(out, 2, 1), (std::vector<int>{79, 79, 79}));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Col(out, x, 0) + Col(out, x, 2), 0);
}

TEST(ColorShower, FourWaysIntoRange) {
  FixedClock clock(5);
  // Without dots (P1 = -1) the centre of a 3 × 3 picture becomes (sum of neighbours) / 4 − own:
  // d = 256, 300 and −20.
  struct Case { int sum, own; int want[4]; } cases[] = {
      {1024, 0, {255, 0, 0, 0}}, {1200, 0, {255, 44, 44, 44}}, {0, 20, {0, 0, 20, 236}}};
  const Fn fns[] = {FilterColorShower1, FilterColorShower2, FilterColorShower3, FilterColorShower4};
  for (const Case& c : cases) {
    Bitmap in = Flat(3, 3, 0, 0, 0);
    int left = c.sum;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        if (x != 1 || y != 1) {
          const int v = std::min(left, 255);
          in.Pixel(x, y)[0] = in.Pixel(x, y)[1] = in.Pixel(x, y)[2] = static_cast<uint8_t>(v);
          left -= v;
        }
    in.Pixel(1, 1)[0] = in.Pixel(1, 1)[1] = in.Pixel(1, 1)[2] = static_cast<uint8_t>(c.own);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Col(Apply(fns[k], in, {-1, 1}), 1, 1), c.want[k]) << k << " " << c.sum;
  }
  // A flat picture without dots is a fixed point; the inverted members flip it once per pass.
  EXPECT_EQ(Apply(FilterColorShower2, Flat(6, 5, 40, 50, 60), {-1, 3}), Flat(6, 5, 40, 50, 60));
  EXPECT_EQ(Apply(FilterColorShower2Inverted, Flat(6, 5, 40, 50, 60), {-1, 3}), Flat(6, 5, 215, 205, 195));
  EXPECT_EQ(Apply(FilterColorShower4Inverted, Flat(6, 5, 40, 50, 60), {-1, 4}), Flat(6, 5, 40, 50, 60));
}

TEST(ColorShower, NoInteriorDrawsNothing) {
  FixedClock clock(21);
  RandomSeedFromClock();
  const uint64_t seeded = RandomGetState();
  EXPECT_EQ(Apply(FilterColorShower3, Coords(2, 9), {10000, 4}), Coords(2, 9));
  EXPECT_EQ(RandomGetState(), seeded);
  const Bitmap inv = Apply(FilterColorShower1Inverted, Flat(9, 2, 10, 20, 30), {10000, 3});
  EXPECT_EQ(inv, Flat(9, 2, 245, 235, 225));
  EXPECT_EQ(Apply(FilterColorShower1Inverted, Flat(9, 2, 10, 20, 30), {10000, 2}), Flat(9, 2, 10, 20, 30));
}

// ---- Smoke noise --------------------------------------------------------------------------------

TEST(SmokeNoise, RunningColourWithoutNoise) {
  // Strength 1: every step moves by 0, so the run is exact whatever the starting colour, because
  // row 0 adds 255 and the clamp forgets it. Input rows (255, 45) and anything: first-pass row 1
  // is (185, 161), which becomes output row 0; the new last row blends it with the colour 161:
  // (161 + 185 + 161) / 3 = 169, then (169 + 161 + 185) / 3 = 171.
  Bitmap in = Flat(2, 2, 0, 0, 0);
  for (int c = 0; c < 3; ++c) in.Pixel(0, 0)[c] = 255, in.Pixel(1, 0)[c] = 45, in.Pixel(0, 1)[c] = 99;
  RandomSeed(4);
  for (Fn fn : {FilterSmokeNoiseColor, FilterSmokeNoiseGrayWeighted, FilterSmokeNoiseGrayAverage, FilterSmokeNoiseGrayLightness}) {
    const Bitmap out = Apply(fn, in, {1});
    EXPECT_EQ(Line(out, 0, 0, 1), (std::vector<int>{185, 161}));
    EXPECT_EQ(Line(out, 1, 0, 1), (std::vector<int>{169, 171}));
  }
  // One pixel wide: the missing neighbour reads the column's own pixel: (255 + 45 + 45) / 3 = 115.
  Bitmap narrow = Flat(1, 3, 0, 0, 0);
  for (int c = 0; c < 3; ++c) narrow.Pixel(0, 0)[c] = 255, narrow.Pixel(0, 1)[c] = 45;
  const Bitmap n = Apply(FilterSmokeNoiseColor, narrow, {1});
  EXPECT_EQ((std::vector<int>{Col(n, 0, 0), Col(n, 0, 1), Col(n, 0, 2)}), (std::vector<int>{255, 115, 115}));
}

TEST(SmokeNoise, GreyVariantsWriteGrey) {
  RandomSeed(10);
  for (Fn fn : {FilterSmokeNoiseGrayWeighted, FilterSmokeNoiseGrayAverage, FilterSmokeNoiseGrayLightness}) {
    const Bitmap out = Apply(fn, Noise(17, 13), {16});
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 17; ++x) {
        EXPECT_EQ(out.Pixel(x, y)[0], out.Pixel(x, y)[1]);
        EXPECT_EQ(out.Pixel(x, y)[0], out.Pixel(x, y)[2]);
      }
  }
  // The second pass relies on the weighted grey of a grey pixel being its level.
  for (int g = 0; g < 256; ++g) EXPECT_EQ(GrayWeightedExt(g, g, g), g);
  // Strength 2: every step moves a channel by 0 or 1, so a white picture stays near white.
  const Bitmap flat = Apply(FilterSmokeNoiseColor, Flat(20, 10, 255, 255, 255), {2});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_GE(Col(flat, x, y), 248);
}

// ---- Streak noise -------------------------------------------------------------------------------

TEST(StreakNoise, HeldValuesAlongTheScan) {
  // Threshold 8: 0 5 20 25 30 10 holds 0 0 20 20 30 10; threshold 1: 0 1 2 3 4 gives 0 0 2 2 4.
  EXPECT_EQ(Line(Apply(FilterStreakNoiseLeftToRight, GreyRow({0, 5, 20, 25, 30, 10}), {8, 8, 8}), 0, 0, 5),
            (std::vector<int>{0, 0, 20, 20, 30, 10}));
  EXPECT_EQ(Line(Apply(FilterStreakNoiseLeftToRight, GreyRow({0, 1, 2, 3, 4}), {1, 1, 1}), 0, 0, 4),
            (std::vector<int>{0, 0, 2, 2, 4}));
  const Bitmap rev = MirrorX(GreyRow({0, 5, 20, 25, 30, 10}));
  EXPECT_EQ(Apply(FilterStreakNoiseRightToLeft, rev, {8, 8, 8}), MirrorX(GreyRow({0, 0, 20, 20, 30, 10})));
  const Bitmap col = Transpose(rev);
  EXPECT_EQ(Apply(FilterStreakNoiseBottomToTop, col, {8, 8, 8}), Transpose(MirrorX(GreyRow({0, 0, 20, 20, 30, 10}))));
  // Per channel thresholds: red 128 keeps 0 for values up to 128.
  Bitmap px = Flat(3, 1, 200, 100, 128);
  EXPECT_EQ(Rgb(Apply(FilterStreakNoiseTopToBottom, px, {128, 128, 100}), 1, 0), (std::vector<int>{0, 0, 200}));
}

TEST(StreakNoise, HeldValuesCarryOverToTheNextLine) {
  // Row 1 starts against the 100 held at the end of row 0, not against 0.
  Bitmap in = Flat(2, 2, 0, 0, 0);
  for (int c = 0; c < 3; ++c) in.Pixel(1, 0)[c] = 100, in.Pixel(0, 1)[c] = 95;
  const Bitmap out = Apply(FilterStreakNoiseLeftToRight, in, {8, 8, 8});
  EXPECT_EQ(Line(out, 1, 0, 1), (std::vector<int>{100, 0}));
  // Columns carry over the same way (column 0 ends on row 1, column 1 starts on row 0).
  const Bitmap cols = Apply(FilterStreakNoiseTopToBottom, Transpose(in), {8, 8, 8});
  EXPECT_EQ(cols, Transpose(out));
}

TEST(StreakNoiseAdd, RandomOffsetsAtEachChange) {
  const uint32_t t = 31;
  FixedClock clock(t);
  // One pixel: red 200 and blue 100 change (two draws each, red first), green 3 stays 0.
  RandomSeed(t);
  int32_t want[3];
  for (int c : {0, 2}) {
    const int32_t v = c == 0 ? 200 : 100;
    const bool plus = RandomNext() % 2 != 0;
    const int32_t amount = RandomNext() % 100;
    want[c] = std::clamp(plus ? v + amount : v - amount, 0, 255);
  }
  Bitmap px = Flat(1, 1, 100, 3, 200);
  EXPECT_EQ(Rgb(Apply(FilterStreakNoiseAddLeftToRight, px, {8, 8, 8, 100}), 0, 0), (std::vector<int>{want[0], 0, want[2]}));
  // Size 1: the plain result, although the draws take place.
  const Bitmap noise = Noise(15, 11);
  EXPECT_EQ(Apply(FilterStreakNoiseAddBottomToTop, noise, {20, 30, 40, 1}), Apply(FilterStreakNoiseBottomToTop, noise, {20, 30, 40}));
}

// ---- TV noise -----------------------------------------------------------------------------------

TEST(TvNoise1, FadingAndWrappingStreaks) {
  // P1 = 128, P2 = 24, r = 10.
  const int64_t t = SeedWhere([] { return RandomNext() % 24 == 10; });
  FixedClock clock(t);
  std::vector<int> down(80, 50);
  down[0] = 200;
  const Bitmap d = Apply(FilterTvNoise1LeftToRight, GreyRow(down), {128, 24});
  EXPECT_EQ(Line(d, 0, 0, 6), (std::vector<int>{200, 200, 197, 195, 193, 191, 189}));
  // The streak is 74 long (10 + 24 + 322 / 8): pixel 75 is tested again and keeps 50.
  EXPECT_EQ(Col(d, 74, 0), 50 * 73 / 74 + 200 * 1 / 74);
  EXPECT_EQ(Col(d, 75, 0), 50);
  // Toward a brighter pixel the length is 34 − 578 / 8 = −38: the streak runs to the end of the
  // line and wraps, and the line's last pixel keeps its colour.
  std::vector<int> up(20, 200);
  up[0] = 50;
  const Bitmap u = Apply(FilterTvNoise1LeftToRight, GreyRow(up), {128, 24});
  EXPECT_EQ(Line(u, 0, 0, 19),
            (std::vector<int>{50, 50, 46, 42, 38, 34, 30, 26, 23, 18, 14, 11, 7, 2, 255, 251, 247, 243, 239, 200}));
  // The same along a column, upward.
  const Bitmap col = Apply(FilterTvNoise1BottomToTop, Transpose(MirrorX(GreyRow(up))), {128, 24});
  EXPECT_EQ(col, Transpose(MirrorX(u)));
}

TEST(TvNoise1, StepsAtTheThreshold) {
  FixedClock clock(3);
  // A step of exactly P1 starts nothing; one of P1 + 7 gets the base length P2 + r (here P2 = 1,
  // so r = 0 and one pixel is painted).
  EXPECT_EQ(Apply(FilterTvNoise1LeftToRight, GreyRow({100, 50, 50, 50}), {150, 1}), GreyRow({100, 50, 50, 50}));
  EXPECT_EQ(Line(Apply(FilterTvNoise1LeftToRight, GreyRow({100, 48, 40, 40}), {149, 1}), 0, 0, 3),
            (std::vector<int>{100, 100, 40, 40}));
  EXPECT_EQ(Apply(FilterTvNoise1TopToBottom, Flat(7, 9, 1, 2, 3), {1, 24}), Flat(7, 9, 1, 2, 3));
  EXPECT_EQ(Apply(FilterTvNoise1RightToLeft, Coords(1, 9), {1, 24}), Coords(1, 9));
  EXPECT_EQ(Apply(FilterTvNoise1BottomToTop, Coords(9, 1), {1, 24}), Coords(9, 1));
  // The last pixel along the scan keeps its colour even inside a streak.
  const Bitmap rl = Apply(FilterTvNoise1RightToLeft, GreyRow({0, 0, 0, 255}), {1, 20});
  EXPECT_EQ(Col(rl, 2, 0), 255);
  EXPECT_GT(Col(rl, 1, 0), 200);
  EXPECT_EQ(Col(rl, 0, 0), 0);
}

TEST(TvNoise2, PickedLinesAreClampedNotWrapped) {
  FixedClock clock(8);
  // P1 = 1000 picks every line; P2 = 1 changes nothing.
  EXPECT_EQ(Apply(FilterTvNoise2Horz, Noise(12, 9), {1000, 1}), Noise(12, 9));
  // P2 = 2: a channel moves by −2 .. +1; black and white clamp.
  for (Fn fn : {FilterTvNoise2Horz, FilterTvNoise2Vert}) {
    const Bitmap black = Apply(fn, Flat(20, 20, 0, 0, 0), {1000, 2});
    const Bitmap white = Apply(fn, Flat(20, 20, 255, 255, 255), {1000, 2});
    int ones = 0, lows = 0;
    for (int y = 0; y < 20; ++y)
      for (size_t i = 0; i < black.Stride(); ++i) {
        ASSERT_LE(black.ScanLine(y)[i], 1);
        ASSERT_GE(white.ScanLine(y)[i], 253);
        ones += black.ScanLine(y)[i], lows += white.ScanLine(y)[i] < 255;
      }
    EXPECT_GT(ones, 0);
    EXPECT_GT(lows, 0);
  }
  // A picked row shares one offset: with P2 = 2 and noise 0..1, every channel of a grey row lies
  // within 1 of the others.
  const Bitmap rows = Apply(FilterTvNoise2Horz, Flat(30, 8, 100, 100, 100), {1000, 2});
  for (int y = 0; y < 8; ++y) {
    int lo = 255, hi = 0;
    for (size_t i = 0; i < rows.Stride(); ++i) lo = std::min<int>(lo, rows.ScanLine(y)[i]), hi = std::max<int>(hi, rows.ScanLine(y)[i]);
    EXPECT_LE(hi - lo, 1);
  }
}

// ---- Camera shake -------------------------------------------------------------------------------

TEST(CameraShake, WorkedRows) {
  EXPECT_EQ(Line(Apply(FilterCameraShakeLeftToRight, GreyRow({0, 30, 60, 90}), {2}), 0, 0, 3), (std::vector<int>{0, 30, 50, 80}));
  EXPECT_EQ(Line(Apply(FilterCameraShakeRightToLeft, GreyRow({0, 30, 60, 90}), {3}), 0, 0, 3), (std::vector<int>{22, 52, 70, 90}));
  // Near a corner the diagonal run is as short as the tighter limit: (W − 2, 0) averages itself
  // twice and (W − 1, 1).
  Bitmap big = Flat(20, 20, 0, 0, 0);
  big.Pixel(18, 0)[0] = 30, big.Pixel(19, 1)[0] = 90, big.Pixel(17, 0)[0] = 250;
  EXPECT_EQ(Col(Apply(FilterCameraShakeBottomRightToTopLeft, big, {10}), 18, 0), (30 + 30 + 90) / 3);
  EXPECT_EQ(Apply(FilterCameraShakeTopToBottom, Flat(1, 1, 5, 6, 7), {10}), Flat(1, 1, 5, 6, 7));
  EXPECT_EQ(Apply(FilterCameraShakeTopLeftToBottomRight, Flat(9, 8, 5, 6, 7), {4}), Flat(9, 8, 5, 6, 7));
}

TEST(CameraShake, RunningSumsMatchTheRunsPixelByPixel) {
  struct Member { Fn fn; int dx, dy; } members[] = {
      {FilterCameraShakeBottomRightToTopLeft, 1, 1}, {FilterCameraShakeRightToLeft, 1, 0},
      {FilterCameraShakeTopRightToBottomLeft, 1, -1}, {FilterCameraShakeBottomToTop, 0, 1},
      {FilterCameraShakeLeftToRight, -1, 0}, {FilterCameraShakeBottomLeftToTopRight, -1, 1},
      {FilterCameraShakeTopLeftToBottomRight, -1, -1}, {FilterCameraShakeTopToBottom, 0, -1}};
  const int W = 23, H = 17;
  const Bitmap in = Noise(W, H);
  for (const Member& m : members)
    for (int len : {2, 3, 10, 40}) {
      const Bitmap out = Apply(m.fn, in, {len});
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const int right = x + len > W ? W - x : len, bottom = y + len > H ? H - y : len;
          const int left = x < len ? x : len, top = y < len ? y : len;
          int n = len;
          if (m.dx > 0) n = std::min(n, right);
          if (m.dx < 0) n = std::min(n, left);
          if (m.dy > 0) n = std::min(n, bottom);
          if (m.dy < 0) n = std::min(n, top);
          for (int c = 0; c < 3; ++c) {
            int sum = in.Pixel(x, y)[c];
            for (int k = 0; k < n; ++k) sum += in.Pixel(x + k * m.dx, y + k * m.dy)[c];
            ASSERT_EQ(out.Pixel(x, y)[c], sum / (n + 1)) << m.dx << "," << m.dy << " len " << len << " at " << x << "," << y;
          }
        }
    }
}

// ---- Dot noise, sesame noise and mist spray -----------------------------------------------------

TEST(DotNoise, FullDensityTreatments) {
  FixedClock clock(4);
  RandomSeed(4);
  const Bitmap in = Noise(8, 6);
  EXPECT_EQ(Apply(FilterDotNoiseAddOverpaint, in, {100, 10, 20, 30}), Flat(8, 6, 30, 20, 10));
  EXPECT_EQ(Apply(FilterMistSpray, in, {100, 10, 20, 30}), Flat(8, 6, 30, 20, 10));
  EXPECT_EQ(Apply(FilterDotNoiseAddColorOffset, in, {100, -255, -255, -255}), Flat(8, 6, 0, 0, 0));
  EXPECT_EQ(Apply(FilterDotNoiseAddColorOffset, in, {100, 255, 255, 255}), Flat(8, 6, 255, 255, 255));
  EXPECT_EQ(Apply(FilterDotNoiseAddColorOffset, in, {100, 0, 0, 0}), in);
  EXPECT_EQ(Apply(FilterDotNoiseAddRandom, in, {100, 1, 1, 1}), in);
  // Density 1 still chooses some pixels (2 in 101).
  const Bitmap sparse = Apply(FilterDotNoiseAddOverpaint, Flat(100, 50, 0, 0, 0), {1, 255, 255, 255});
  int chosen = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) chosen += Col(sparse, x, y) == 255;
  EXPECT_GT(chosen, 40);
  EXPECT_LT(chosen, 200);
}

TEST(SesameNoise, OneGreyOffsetOnAllChannels) {
  // Chosen at density 1000; a odd and b mod 64 = 40 lifts (100, 150, 200) to (140, 190, 240); a
  // white pixel stays white.
  const int64_t up = SeedWhere([] { RandomNext(); return RandomNext() % 2 == 1 && RandomNext() % 64 == 40; });
  const int64_t down = SeedWhere([] { RandomNext(); return RandomNext() % 2 == 0 && RandomNext() % 64 == 40; });
  Bitmap px = Flat(1, 1, 200, 150, 100);
  {
    FixedClock clock(up);
    EXPECT_EQ(Rgb(Apply(FilterSesameNoise, px, {1000, 64}), 0, 0), (std::vector<int>{140, 190, 240}));
    EXPECT_EQ(Apply(FilterSesameNoise, Flat(1, 1, 255, 255, 255), {1000, 64}), Flat(1, 1, 255, 255, 255));
  }
  FixedClock clock(down);
  EXPECT_EQ(Rgb(Apply(FilterSesameNoise, px, {1000, 64}), 0, 0), (std::vector<int>{60, 110, 160}));
}

// ---- Changing wind ------------------------------------------------------------------------------

TEST(ChangingWind, LinesMoveByTheirOwnDistance) {
  FixedClock clock(9);
  const Bitmap in = Coords(30, 20);
  // P1 = 1: every line moves by exactly 1.
  const Bitmap rl = Apply(FilterChangingWindRightToLeft, in, {1});
  const Bitmap tb = Apply(FilterChangingWindTopToBottom, in, {1});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      EXPECT_EQ(Col(rl, x, y), std::min(x + 1, 29));
      EXPECT_EQ(Row(tb, x, y), y == 0 ? 0 : y - 1);
    }
  // P1 = 3: each row's own distance lies in 3 .. 5 and the uncovered end repeats the edge pixel.
  std::vector<int> seen(6, 0);
  const Bitmap lr = Apply(FilterChangingWindLeftToRight, in, {3});
  for (int y = 0; y < 20; ++y) {
    const int s = 29 - Col(lr, 29, y);
    ASSERT_TRUE(s >= 3 && s <= 5) << s;
    ++seen[s];
    for (int x = 0; x < 30; ++x) EXPECT_EQ(Col(lr, x, y), std::max(x - s, 0));
  }
  EXPECT_GT(seen[3] + seen[4], 0);
  EXPECT_GT(seen[5], 0);
}

TEST(ChangingWind, LinesShorterThanTheDistance) {
  FixedClock clock(10);
  const Bitmap in = Coords(5, 5);
  const Bitmap rl = Apply(FilterChangingWindRightToLeft, in, {10});
  const Bitmap bt = Apply(FilterChangingWindBottomToTop, in, {10});
  const Bitmap lr = Apply(FilterChangingWindLeftToRight, in, {10});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(Col(rl, x, y), 4);
      EXPECT_EQ(Row(bt, x, y), 4);
      EXPECT_EQ(Col(lr, x, y), 0);
    }
  EXPECT_EQ(Apply(FilterChangingWindTopToBottom, in, {10}), in);
  EXPECT_EQ(Apply(FilterChangingWindTopToBottom, Flat(9, 9, 1, 2, 3), {4}), Flat(9, 9, 1, 2, 3));
}

// ---- Wind and gust ------------------------------------------------------------------------------

namespace {

// White up to x = 10, black from x = 11 on.
Bitmap Edge(int w) {
  std::vector<int> v(static_cast<size_t>(w), 0);
  for (int x = 0; x <= 10; ++x) v[static_cast<size_t>(x)] = 255;
  return GreyRow(v);
}

}  // namespace

TEST(Wind, WorkedStreakOfLengthFortyEight) {
  // P1 = 20, P2 = 15, r = 4: L = 4 + 15 + 235 / 8 = 48.
  const int64_t t = SeedWhere([] { return RandomNext() % 15 == 4; });
  FixedClock clock(t);
  for (Fn fn : {FilterWind1WeightedLeftToRight, FilterWind1LightnessLeftToRight}) {
    const Bitmap out = Apply(fn, Edge(70), {20, 15});
    EXPECT_EQ(Line(out, 0, 10, 13), (std::vector<int>{255, 255, 249, 244}));
    EXPECT_EQ(Col(out, 58, 0), 5);
    EXPECT_EQ(Col(out, 59, 0), 0);
  }
  // The average measure: D = 765 and L = 4 + 15 + 93 = 112.
  const Bitmap avg = Apply(FilterWind1AverageLeftToRight, Edge(130), {20, 15});
  EXPECT_EQ(Col(avg, 11, 0), 255);
  EXPECT_EQ(Col(avg, 121, 0), 255 * 2 / 112);
  EXPECT_EQ(Col(avg, 122, 0), 255 / 112);
  EXPECT_EQ(Col(avg, 123, 0), 0);
  // Gust paints the streak colour unchanged.
  const Bitmap gust = Apply(FilterGust1WeightedLeftToRight, Edge(70), {20, 15});
  for (int x = 0; x <= 58; ++x) EXPECT_EQ(Col(gust, x, 0), 255) << x;
  EXPECT_EQ(Col(gust, 59, 0), 0);
}

TEST(Wind, VariantsAtAThinDarkLine) {
  // White, dark red at x = 11, white again: variant 1 paints over the line, variant 2 keeps it
  // and carries it on.
  FixedClock clock(1);
  Bitmap in = Flat(40, 1, 255, 255, 255);
  in.Pixel(11, 0)[0] = 0, in.Pixel(11, 0)[1] = 0, in.Pixel(11, 0)[2] = 128;
  const Bitmap w1 = Apply(FilterWind1AverageLeftToRight, in, {20, 1});
  const Bitmap w2 = Apply(FilterWind2AverageLeftToRight, in, {20, 1});
  const Bitmap g2 = Apply(FilterGust2AverageLeftToRight, in, {20, 1});
  EXPECT_EQ(Rgb(w1, 11, 0), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(Rgb(w2, 11, 0), (std::vector<int>{128, 0, 0}));
  EXPECT_EQ(Rgb(g2, 11, 0), (std::vector<int>{128, 0, 0}));
  EXPECT_EQ(Rgb(g2, 12, 0), (std::vector<int>{128, 0, 0}));
  // L = 0 + 1 + (637 − 20) / 8 = 78: variant 2 changes positions 12 .. 10 + L.
  EXPECT_EQ(Rgb(g2, 38, 0), (std::vector<int>{128, 0, 0}));
  EXPECT_EQ(Rgb(w2, 12, 0), (std::vector<int>{255 / 78 + 128 * 77 / 78, 255 / 78, 255 / 78}));
}

TEST(Wind, DropsAtTheThreshold) {
  FixedClock clock(2);
  // Neutral greys 100 → 80 with P1 = 20: the weighted measure sees a drop a hair above 20.
  const Bitmap in = GreyRow({100, 80, 80, 80});
  EXPECT_EQ(Col(Apply(FilterGust1WeightedLeftToRight, in, {20, 1}), 1, 0), 100);
  EXPECT_EQ(Apply(FilterGust1LightnessLeftToRight, in, {20, 1}), in);
  EXPECT_EQ(Apply(FilterGust1AverageLeftToRight, in, {60, 1}), in);
  EXPECT_EQ(Col(Apply(FilterGust1AverageLeftToRight, in, {59, 1}), 1, 0), 100);
  // P1 = 255: lightness never, weighted only from pure white to pure black, average where the sum
  // falls by more than 255.
  Bitmap wb = GreyRow({255, 0, 0});
  Bitmap soft = GreyRow({255, 1, 1});
  EXPECT_EQ(Apply(FilterGust1LightnessLeftToRight, wb, {255, 1}), wb);
  EXPECT_EQ(Col(Apply(FilterGust1WeightedLeftToRight, wb, {255, 1}), 1, 0), 255);
  EXPECT_EQ(Apply(FilterGust1WeightedLeftToRight, soft, {255, 1}), soft);
  EXPECT_EQ(Col(Apply(FilterGust1AverageLeftToRight, GreyRow({100, 0, 0}), {255, 1}), 1, 0), 100);
  // A rise never starts a streak.
  EXPECT_EQ(Apply(FilterWind1AverageLeftToRight, GreyRow({0, 255, 255}), {1, 1}), GreyRow({0, 255, 255}));
}

TEST(Wind, DirectionsLastPositionsAndLineEnds) {
  FixedClock clock(6);
  // Two rows: the first streak is cut at the line's end (the last pixel keeps its black) and does
  // not continue into the all-black second row.
  Bitmap two = Flat(8, 2, 0, 0, 0);
  for (int x = 0; x < 3; ++x) two.Pixel(x, 0)[0] = two.Pixel(x, 0)[1] = two.Pixel(x, 0)[2] = 255;
  const Bitmap lr = Apply(FilterGust1AverageLeftToRight, two, {20, 15});
  EXPECT_EQ(Line(lr, 0, 0, 7), (std::vector<int>{255, 255, 255, 255, 255, 255, 255, 0}));
  EXPECT_EQ(Line(lr, 1, 0, 7), std::vector<int>(8, 0));
  // The other three directions give the same streaks on the turned picture.
  const Bitmap noise = Noise(13, 1);
  const std::pair<Fn, Fn> members[] = {{FilterWind2WeightedLeftToRight, FilterWind2WeightedRightToLeft},
                                       {FilterGust1LightnessLeftToRight, FilterGust1LightnessRightToLeft}};
  for (auto [forward, backward] : members) {
    const Bitmap want = Apply(forward, noise, {10, 3});
    EXPECT_EQ(Apply(backward, MirrorX(noise), {10, 3}), MirrorX(want));
  }
  const Bitmap want = Apply(FilterWind1AverageLeftToRight, noise, {30, 4});
  EXPECT_EQ(Apply(FilterWind1AverageTopToBottom, Transpose(noise), {30, 4}), Transpose(want));
  EXPECT_EQ(Apply(FilterWind1AverageBottomToTop, Transpose(MirrorX(noise)), {30, 4}), Transpose(MirrorX(want)));
  // One pixel across the direction of travel: nothing changes.
  EXPECT_EQ(Apply(FilterGust2WeightedRightToLeft, Coords(1, 7), {1, 15}), Coords(1, 7));
  EXPECT_EQ(Apply(FilterWind2LightnessTopToBottom, Coords(7, 1), {1, 15}), Coords(7, 1));
  // The last position in the direction of travel keeps its input colour.
  const Bitmap n2 = Noise(12, 12);
  const Bitmap rl = Apply(FilterGust1AverageRightToLeft, n2, {1, 15});
  const Bitmap bt = Apply(FilterGust1AverageBottomToTop, n2, {1, 15});
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(Rgb(rl, 0, k), Rgb(n2, 0, k));
    EXPECT_EQ(Rgb(bt, k, 0), Rgb(n2, k, 0));
  }
}

// ---- Seeding, progress and cancel ---------------------------------------------------------------

TEST(StreakSeeding, ClockSeededFiltersIgnoreEarlierDrawsAndTheOthersContinueThem) {
  const Fn unseeded[] = {FilterDiffusion, FilterEdgeDiffusionVertOnly, FilterShiftDiffusionTopToBottom,
                         FilterSandstormRightToLeft, FilterGraphicPenHorz, FilterSmokeNoiseColor, FilterMistSpray};
  const Fn seeded[] = {FilterGlitterWindRatioTopToBottom, FilterColorShower2, FilterStreakNoiseAddLeftToRight,
                       FilterTvNoise1LeftToRight, FilterTvNoise2Vert, FilterDotNoiseAddRandom, FilterSesameNoise,
                       FilterChangingWindBottomToTop, FilterWind1WeightedTopToBottom, FilterGust2LightnessRightToLeft};
  const Bitmap in = Noise(21, 17);
  auto run = [&](Fn fn, uint32_t seed, int64_t clock) {
    EffectState st;
    st.EffectName = "";
    FixedClock c(clock);
    RandomSeed(seed);
    st.EffectImage = in;
    for (const auto& e : FilterTableStreak())
      if (e.func == fn) st.EffectName = std::string(e.name);
    PresetFilterParams(st, 21, 17);
    if (fn == FilterColorShower2 || fn == FilterTvNoise2Vert) st.EffectParams[0] = 500;  // surely some dots
    fn(st);
    return std::move(st.EffectImage);
  };
  for (Fn fn : unseeded) {
    EXPECT_EQ(run(fn, 7, 100), run(fn, 7, 200));
    EXPECT_NE(run(fn, 7, 100), run(fn, 8, 100));
  }
  for (Fn fn : seeded) {
    EXPECT_EQ(run(fn, 7, 100), run(fn, 8, 100));
    EXPECT_NE(run(fn, 7, 100), run(fn, 7, 200));
  }
}

TEST(StreakCancel, RowLoopsPassesAndColumns) {
  ParallelRowsThreads one(1);  // rows in order, so the rows done before the cancel are known
  {  // One row loop: row 0 done, the rest keeps the input.
    EffectState st;
    st.EffectImage = Noise(9, 6);
    st.EffectParams[0] = 4;
    st.EffectCancel = 1;  // seen at the first test
    Recorder rec(st, 0);
    st.Progress = &rec;
    FilterCameraShakeLeftToRight(st);
    EXPECT_EQ(rec.reports, (std::vector<std::pair<int32_t, int32_t>>{{6, 6}}));
    EXPECT_NE(Rgb(st.EffectImage, 8, 0), Rgb(Noise(9, 6), 8, 0));
    for (int y = 1; y < 6; ++y) EXPECT_EQ(Rgb(st.EffectImage, 4, y), Rgb(Noise(9, 6), 4, y));
  }
  {  // The push ends at its first test: row 0 pushed, the rest keeps the input.
    RandomSeed(2);
    EffectState st;
    st.EffectImage = Coords(6, 5);
    st.EffectParams = {2, 1, 2, 3};
    st.EffectCancel = 1;  // seen at the first test
    Recorder rec(st, 0);
    st.Progress = &rec;
    FilterShiftDiffusionLeftToRight(st);
    EXPECT_EQ(rec.reports, (std::vector<std::pair<int32_t, int32_t>>{{5, 5}}));
    EXPECT_EQ(Rgb(st.EffectImage, 0, 0), (std::vector<int>{1, 2, 3}));
    for (int y = 1; y < 5; ++y) EXPECT_EQ(Rgb(st.EffectImage, 3, y), Rgb(Coords(6, 5), 3, y));
  }
  {  // Colour shower, inverted: both loops of every pass end at their first test.
    FixedClock clock(1);
    EffectState st;
    st.EffectImage = Flat(6, 6, 10, 10, 10);
    st.EffectParams = {-1, 3};
    st.EffectCancel = 1;  // seen at the first test
    Recorder rec(st, 0);
    st.Progress = &rec;
    FilterColorShower1Inverted(st);
    EXPECT_EQ(rec.reports.size(), 6u);
    EXPECT_EQ(Col(st.EffectImage, 0, 0), 245);  // inverted three times
    EXPECT_EQ(Col(st.EffectImage, 0, 1), 10);   // row 1 only by the interior loop, never inverted
    EXPECT_EQ(Col(st.EffectImage, 0, 5), 10);
  }
  {  // Smoke noise: the second pass still makes its first row from the untouched row below.
    RandomSeed(3);
    EffectState st;
    st.EffectImage = Flat(5, 4, 10, 20, 30);
    st.EffectParams[0] = 16;
    st.EffectCancel = 1;  // seen at the first test
    Recorder rec(st, 0);
    st.Progress = &rec;
    FilterSmokeNoiseGrayAverage(st);
    EXPECT_EQ(rec.reports.size(), 2u);
    EXPECT_EQ(Rgb(st.EffectImage, 2, 0), (std::vector<int>{20, 20, 20}));
    EXPECT_EQ(Rgb(st.EffectImage, 2, 2), (std::vector<int>{30, 20, 10}));
  }
  {  // Column filters count columns.
    FixedClock clock(1);
    for (Fn fn : {FilterWind1WeightedTopToBottom, FilterChangingWindBottomToTop, FilterStreakNoiseBottomToTop,
                  FilterTvNoise2Vert, FilterGlitterSheetValueTopToBottom, FilterGraphicPenVert}) {
      EffectState st;
      st.EffectImage = Noise(7, 4);
      st.EffectParams = {5, 5, 5, 5, 5, 5, 5};
      Recorder rec(st, 0);
      st.Progress = &rec;
      fn(st);
      ASSERT_EQ(rec.reports.size(), 7u);
      for (int x = 0; x < 7; ++x) EXPECT_EQ(rec.reports[x], (std::pair<int32_t, int32_t>{7, x}));
    }
  }
}

TEST(StreakSmoke, EveryFilterOnTinyPictures) {
  SetRandomClock([] { return int64_t{99}; });
  RandomSeed(99);
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {17, 13}, {2, 2}, {0, 4}, {4, 0}};
  const std::vector<std::vector<int32_t>> extremes = {
      {}, {-300, -300, -300, -300, -300, -300, -300, -300}, {5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000},
      {INT_MAX, 3, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX},
      {INT_MIN, 3, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN}};
  size_t count = 0;
  for (const auto& e : FilterTableStreak()) {
    ++count;
    for (auto [w, h] : sizes) {
      EffectState preset;
      preset.EffectName = std::string(e.name);
      PresetFilterParams(preset, w, h);
      std::vector<std::vector<int32_t>> params = extremes;
      params.emplace_back(preset.EffectParams.begin(), preset.EffectParams.end());
      for (const auto& p : params) {
        const Bitmap out = Apply(e.func, Noise(w, h), p);
        EXPECT_EQ(out.Width(), w) << e.name;
        EXPECT_EQ(out.Height(), h) << e.name;
      }
    }
  }
  EXPECT_EQ(count, 131u);
  SetRandomClock({});
}

TEST(StreakDraws, RemainderByMultiplicationMatchesTheDivision) {
  // The draws of the parallel filters take the remainder by a fixed n through two products; it
  // must equal Next() % n for every draw, the largest and smallest n included.
  const int32_t ns[] = {-3, 0, 1, 2, 3, 7, 255, 1000, 10001, 65537, 1 << 20, 123456789, INT32_MAX - 1, INT32_MAX};
  for (int32_t n : ns) {
    const streak::DrawBelow below(n);
    RowRandom a{0x0123456789abcdefULL}, b = a;
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(below(a), b.Below(n)) << n << " draw " << i;
    EXPECT_EQ(a.s, b.s) << n;  // the same number of draws (none for n <= 0)
  }
  // Numerators at the ends of the range, through a generator state that yields them.
  for (int32_t n : ns) {
    if (n <= 0) continue;
    for (uint32_t top : {0u, 1u, 0x7fffffffu, 0x7ffffffeu, static_cast<uint32_t>(n), static_cast<uint32_t>(n - 1)}) {
      // The state whose next draw is `top`: s × A + 1 has `top` in bits 32..62.
      const uint64_t A = (uint64_t{346} << 32) + 20021u;
      uint64_t inv = A;  // A is odd: its inverse mod 2^64 by Newton steps
      for (int k = 0; k < 6; ++k) inv *= 2 - A * inv;
      RowRandom r{((uint64_t{top} << 32) - 1) * inv};
      RowRandom check = r;
      ASSERT_EQ(check.Next(), static_cast<int32_t>(top));
      EXPECT_EQ(streak::DrawBelow(n)(r), static_cast<int32_t>(top % static_cast<uint32_t>(n))) << n << " " << top;
    }
  }
}
