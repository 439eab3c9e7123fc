// The correction frame and the steps of the six value dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/parallel_rows.h"
#include "base/pixel.h"
#include "correction/correction.h"
#include "correction/hls_turn.h"
#include "correction/hls_wide.h"

namespace kavrin {
namespace {

struct Rgb {
  int32_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

CorrectionValues Values(TCorrectionDialog d, std::initializer_list<int32_t> set, int32_t range = 0) {
  CorrectionValues v = NeutralCorrectionValues(d);
  size_t i = 0;
  for (int32_t x : set) v.set[i++] = x;
  v.tone_range = range;
  return v;
}

Bitmap Filled(int32_t w, int32_t h, uint8_t v) {
  Bitmap b;
  b.SetSize(w, h, v, v, v);
  return b;
}

// Weights whose every table holds `percent` at every value.
ToneRangeWeights Flat(double percent) {
  ToneRangeWeights w;
  for (auto& t : w) t.fill(percent);
  return w;
}

// One pixel through the whole frame (steps, no mask).
Rgb Apply(TCorrectionDialog d, const CorrectionValues& v, Rgb c, const ToneRangeWeights* w = nullptr) {
  Bitmap img(1, 1);
  uint8_t* p = img.Pixel(0, 0);
  p[0] = static_cast<uint8_t>(c.b);
  p[1] = static_cast<uint8_t>(c.g);
  p[2] = static_cast<uint8_t>(c.r);
  Bitmap out;
  RunCorrection(d, v, CorrectionRun{v.tone_range, true, false, w}, img, Bitmap(), out, nullptr);
  const uint8_t* q = out.Pixel(0, 0);
  return {q[2], q[1], q[0]};
}

// Colour number c as (R, G, B) = (c >> 16, c >> 8 & 255, c & 255).
Rgb ColourOf(int32_t c) { return {c >> 16, c >> 8 & 255, c & 255}; }

// Checks every colour (every 7th under the sanitizers) on several threads: ok(c) checks the span
// colours c .. c + span − 1; the number of spans for which it is false, and the first colour of
// the first of them.
struct Misses {
  int64_t count = 0;
  Rgb first{};
};
std::ostream& operator<<(std::ostream& os, const Misses& m) {
  return os << m.count << " misses, the first at " << m.first;
}
#if defined(__SANITIZE_ADDRESS__)
constexpr int32_t kColourStride = 7;
#else
constexpr int32_t kColourStride = 1;
#endif
// The every-colour checks are about values, which the other builds check; the thread sanitizer's
// pass runs the tests of threads and progress (and would spend minutes on every colour).
#if defined(__SANITIZE_THREAD__)
#define SKIP_VALUES_UNDER_THREAD_SANITIZER() GTEST_SKIP() << "values, checked by the other builds"
#else
#define SKIP_VALUES_UNDER_THREAD_SANITIZER() static_cast<void>(0)
#endif
::testing::AssertionResult NoMisses(const Misses& m) {
  if (m.count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << m;
}
template <typename Ok>
Misses EveryColourMisses(const Ok& ok, int32_t span = 1) {
  const int32_t threads = static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<Misses> misses(static_cast<size_t>(threads));
  std::vector<std::thread> pool;
  for (int32_t t = 0; t < threads; ++t)
    pool.emplace_back([&, t, span] {
      Misses& m = misses[static_cast<size_t>(t)];
      for (int32_t u = t * kColourStride; u < (1 << 24) / span; u += threads * kColourStride)
        if (!ok(u * span) && m.count++ == 0) m.first = ColourOf(u * span);
    });
  for (std::thread& t : pool) t.join();
  Misses all;
  for (const Misses& m : misses) {
    if (all.count == 0) all.first = m.first;
    all.count += m.count;
  }
  return all;
}

TEST(CorrectionSteps, WorkedValues) {
  const ToneRangeWeights half = Flat(50.0);
  struct Case {
    const char* what;
    TCorrectionDialog dialog;
    std::vector<int32_t> set;
    int32_t range;
    Rgb in, out;
  };
  const Case cases[] = {
      {"hue +120: red to green", cdColor, {0, 0, 0, 120, 0, 0}, 0, {255, 0, 0}, {0, 255, 0}},
      {"hue +120: green to blue", cdColor, {0, 0, 0, 120, 0, 0}, 0, {0, 255, 0}, {0, 0, 255}},
      {"hue -120: red to blue", cdColor, {0, 0, 0, -120, 0, 0}, 0, {255, 0, 0}, {0, 0, 255}},
      {"hue 360 keeps the hue", cdColor, {0, 0, 0, 360, 0, 0}, 0, {255, 0, 0}, {255, 0, 0}},
      {"hue -360 keeps the hue", cdColor, {0, 0, 0, -360, 0, 0}, 0, {0, 0, 255}, {0, 0, 255}},
      {"lightness 100: white", cdColor, {0, 0, 0, 0, 100, 0}, 0, {30, 140, 70}, {255, 255, 255}},
      {"lightness -100: black", cdColor, {0, 0, 0, 0, -100, 0}, 0, {30, 140, 70}, {0, 0, 0}},
      {"saturation -100: grey", cdColor, {0, 0, 0, 0, 0, -100}, 0, {200, 0, 0}, {100, 100, 100}},
      // Colours where a change rounded in double missed: (254, 254, 255), (42, 42, 43), (0, 14, 0).
      {"lightness 100: (0, 0, 65) white", cdColor, {0, 0, 0, 0, 100, 0}, 0, {0, 0, 65}, {255, 255, 255}},
      {"saturation -100: (3, 3, 83) grey", cdColor, {0, 0, 0, 0, 0, -100}, 0, {3, 3, 83}, {43, 43, 43}},
      {"hue 360: (0, 14, 1) kept", cdColor, {0, 0, 0, 360, 0, 0}, 0, {0, 14, 1}, {0, 14, 1}},
      {"hue -360: (0, 14, 1) kept", cdColor, {0, 0, 0, -360, 0, 0}, 0, {0, 14, 1}, {0, 14, 1}},
      {"red shift 255", cdColor, {255, 0, 0, 0, 0, 0}, 0, {3, 4, 5}, {255, 4, 5}},
      {"red shift -255", cdColor, {-255, 0, 0, 0, 0, 0}, 0, {250, 4, 5}, {0, 4, 5}},
      {"gamma 4.00: 128 to 16", cdImage, {400, 0, 0}, 0, {128, 128, 128}, {16, 16, 16}},
      {"gamma 0.50: 64 to 127", cdImage, {50, 0, 0}, 0, {64, 64, 64}, {127, 127, 127}},
      {"contrast -50: 255 to 192, 0 to 64", cdImage, {100, -50, 0}, 0, {255, 0, 128}, {192, 64, 128}},
      {"contrast 50", cdImage, {100, 50, 0}, 0, {0, 128, 255}, {0, 128, 255}},
      {"contrast -100 then brightness", cdImage, {100, -100, 20}, 0, {0, 77, 255}, {148, 148, 148}},
      {"tone range: 100 to 129 to 114 to 107", cdImage, {50, 0, 0}, 1, {100, 100, 100}, {107, 107, 107}},
      {"rate 33 % then overall 50 %", cdMix, {33, 100, 100, 50}, 0, {255, 255, 255}, {42, 127, 127}},
      {"rate 33 % alone", cdMix, {33, 100, 100, 100}, 0, {255, 10, 10}, {84, 10, 10}},
      {"overall 400 %", cdMix, {100, 100, 100, 400}, 0, {63, 64, 0}, {252, 255, 0}},
      {"red 200 %", cdMix, {200, 100, 100, 100}, 0, {100, 128, 0}, {200, 128, 0}},
      {"tone range weights step 1 twice", cdMix, {0, 100, 100, 100}, 1, {200, 0, 0}, {150, 0, 0}},
      {"hue neutral: (3, 0, 91) to (2, 0, 91)", cdHue, {0, 60, 120, 180, 240, 300}, 0, {3, 0, 91}, {2, 0, 91}},
      {"hue neutral keeps magenta", cdHue, {0, 60, 120, 180, 240, 300}, 0, {255, 0, 255}, {255, 0, 255}},
      {"300° at 360: magenta to red", cdHue, {0, 60, 120, 180, 240, 360}, 0, {255, 0, 255}, {255, 0, 0}},
      {"posterize 5", cdPost, {5}, 0, {10, 100, 200}, {0, 64, 192}},
      {"posterize 1: grey 128", cdPost, {1}, 0, {10, 100, 255}, {128, 128, 128}},
      {"posterize 8: white to 252", cdPost, {8}, 0, {255, 255, 255}, {252, 252, 252}},
      {"posterize 7: top band clamped", cdPost, {7}, 0, {255, 252, 251}, {255, 255, 252}},
      {"threshold 128", cdThresh, {128}, 0, {128, 129, 0}, {0, 255, 0}},
      {"threshold 128: (200, 100, 50)", cdThresh, {128}, 0, {200, 100, 50}, {255, 0, 0}},
      {"threshold 0", cdThresh, {0}, 0, {0, 1, 255}, {0, 255, 255}},
      {"threshold 255", cdThresh, {255}, 0, {255, 254, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    CorrectionValues v = NeutralCorrectionValues(c.dialog);
    for (size_t i = 0; i < c.set.size(); ++i) v.set[i] = c.set[i];
    v.tone_range = c.range;
    EXPECT_EQ(Apply(c.dialog, v, c.in, &half), c.out) << c.what;
  }
}

// Neutral values leave every colour alone (posterization and threshold excepted), whatever the
// tone range; the hue dialog moves a channel by at most 1, and never a grey.
TEST(CorrectionSteps, NeutralValuesKeepThePicture) {
  ToneRangeWeights w;
  BuildToneRangeWeights(85, 170, w);
  int moved = 0;
  for (TCorrectionDialog d : {cdColor, cdImage, cdMix, cdHue})
    for (int32_t range = 0; range <= 3; ++range)
      for (int32_t r = 0; r < 256; r += 15)
        for (int32_t g = 0; g < 256; g += 17)
          for (int32_t b = 0; b < 256; b += 9) {
            const Rgb in{r, g, b};
            const Rgb out = Apply(d, Values(d, {}, range), in, &w);
            if (d != cdHue) {
              ASSERT_EQ(out, in) << d << " range " << range;
              continue;
            }
            ASSERT_LE(std::abs(out.r - r) + std::abs(out.g - g) + std::abs(out.b - b), 1) << in;
            moved += !(out == in);
          }
  EXPECT_GT(moved, 0);
  // Grey never changes, whatever the anchors.
  const CorrectionValues odd = Values(cdHue, {120, 0, 300, 10, 360, 45});
  for (int32_t v = 0; v < 256; ++v) ASSERT_EQ(Apply(cdHue, odd, {v, v, v}), (Rgb{v, v, v})) << v;
  // The colour balance's hue shift keeps a grey grey (its HLS round trip may truncate the level).
  for (int32_t v = 0; v < 256; ++v) {
    const Rgb c = Apply(cdColor, Values(cdColor, {0, 0, 0, 77}), {v, v, v});
    ASSERT_TRUE(c.r == c.g && c.g == c.b && std::abs(c.r - v) <= 1) << c;
  }
}

// The colour balance's stated outcomes for every colour: lightness 100 white, −100 black,
// saturation −100 grey, and a hue shift of ±360 the colour the HLS round trip gives with the hue
// unchanged. All 2^24 colours, on several threads; the sanitizer build checks every 7th.
TEST(CorrectionSteps, ColourBalanceOutcomesHoldForEveryColour) {
  SKIP_VALUES_UNDER_THREAD_SANITIZER();
  const ToneRangeWeights w{};
  const auto outcome = [&w](const CorrectionValues& v, auto holds) {
    return EveryColourMisses([&](int32_t c) {
      const Rgb in = ColourOf(c);
      Rgb o = in;
      ColorBalanceSteps(v, w, o.r, o.g, o.b);
      return holds(in, o);
    });
  };
  // The round trip with the hue unchanged.
  const auto kept = [](Rgb in) {
    double h = 0, l = 0, s = 0;
    RgbToHls(in.r, in.g, in.b, h, l, s);
    HlsToRgb(h, l, s, in.r, in.g, in.b);
    return in;
  };
  const auto white = [](Rgb, Rgb o) { return o == Rgb{255, 255, 255}; };
  EXPECT_TRUE(NoMisses(outcome(Values(cdColor, {0, 0, 0, 0, 100, 0}), white))) << "lightness 100 not white";
  EXPECT_TRUE(NoMisses(outcome(Values(cdColor, {0, 0, 0, 0, -100, 0}), [](Rgb, Rgb o) { return o == Rgb{0, 0, 0}; })))
      << "lightness -100 not black";
  EXPECT_TRUE(
      NoMisses(outcome(Values(cdColor, {0, 0, 0, 0, 0, -100}), [](Rgb, Rgb o) { return o.r == o.g && o.g == o.b; })))
      << "saturation -100 not grey";
  for (int32_t turn : {360, -360})
    EXPECT_TRUE(NoMisses(outcome(Values(cdColor, {0, 0, 0, turn, 0, 0}), [&](Rgb in, Rgb o) { return o == kept(in); })))
        << "hue " << turn << " moved";
}

TEST(CorrectionSteps, HlsDialogsWeightInExtendedPrecision) {
  // A weight a hair below 100 % (100 − 2^-46): a step that raises a channel by 1 then leaves it
  // 0.99999999999999986 higher, truncated to no change. (In double the sum rounded up to the next
  // integer.)
  const ToneRangeWeights below = Flat(100.0 - 0x1p-46);
  EXPECT_EQ(Apply(cdColor, Values(cdColor, {1, 0, 0}, 1), {212, 0, 0}, &below), (Rgb{212, 0, 0}));
  // The neutral hue map raises (0, 246, 254) to (0, 247, 254) before the weighting.
  EXPECT_EQ(Apply(cdHue, Values(cdHue, {}, 0), {0, 246, 254}), (Rgb{0, 247, 254}));
  EXPECT_EQ(Apply(cdHue, Values(cdHue, {}, 1), {0, 246, 254}, &below), (Rgb{0, 246, 254}));
}

TEST(CorrectionSteps, ToneRangeLooksUpTheUnprocessedValue) {
  // Highlight weight 0 below 128, 100 above: only bright channels change.
  ToneRangeWeights w{};
  for (size_t i = 128; i < 256; ++i) w[0][i] = 100.0;
  EXPECT_EQ(Apply(cdThresh, Values(cdThresh, {128}, 1), {100, 200, 127}, &w), (Rgb{100, 255, 127}));
  EXPECT_EQ(Apply(cdColor, Values(cdColor, {50, 50, 50}, 1), {100, 200, 127}, &w), (Rgb{100, 250, 127}));
  // The colour balance's hue step weights against the channels after the shifts: with weight 100
  // on 100..199 only, red 150 shifted to 210 no longer turns.
  ToneRangeWeights band{};
  for (size_t i = 100; i < 200; ++i) band[0][i] = 100.0;
  EXPECT_EQ(Apply(cdColor, Values(cdColor, {60, 0, 0, 120, 0, 0}, 1), {150, 0, 0}, &band), (Rgb{210, 0, 0}));
  EXPECT_EQ(Apply(cdColor, Values(cdColor, {0, 0, 0, 120, 0, 0}, 1), {150, 0, 0}, &band), (Rgb{0, 0, 0}));
}

TEST(CorrectionSteps, HueMapSegments) {
  const HueMapTable neutral = BuildHueMap({0, 60, 120, 180, 240, 300});
  ASSERT_EQ(neutral.size(), 36001u);
  for (size_t i : {0u, 1u, 5999u, 6000u, 17777u, 30000u, 35999u}) EXPECT_DOUBLE_EQ(neutral[i], static_cast<double>(i));
  EXPECT_EQ(neutral[36000], 0.0);  // hue 36000 takes the first anchor
  const HueMapTable flat = BuildHueMap({0, 0, 120, 180, 240, 300});
  EXPECT_EQ(flat[3000], 0.0);
  EXPECT_DOUBLE_EQ(flat[9000], 6000.0);  // 60°..120° spreads over 0°..120°
  const HueMapTable back = BuildHueMap({120, 0, 120, 180, 240, 300});
  EXPECT_DOUBLE_EQ(back[3000], 6000.0);  // runs backwards
  const HueMapTable wrap = BuildHueMap({0, 60, 120, 180, 240, 360});
  for (size_t i = 30000; i <= 36000; i += 500) EXPECT_EQ(wrap[i], 0.0) << i;
}

TEST(CorrectionSteps, GammaTableEnds) {
  for (int32_t g : {1, 50, 100, 400}) {
    const auto t = GammaTable(g);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 255);
  }
  const auto low = GammaTable(1);
  for (size_t i = 1; i < 256; ++i) ASSERT_GE(low[i], 241) << i;
  const auto one = GammaTable(100);
  for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(one[static_cast<size_t>(i)], i);
}

// Every dialog with its values moved and a tone range (colour balance also without HLS steps).
std::vector<std::pair<TCorrectionDialog, CorrectionValues>> MovedRuns() {
  return {{cdColor, Values(cdColor, {30, -20, 10, 45, 20, -30}, 2)}, {cdColor, Values(cdColor, {30, -20, 10}, 3)},
          {cdImage, Values(cdImage, {150, 30, -10}, 1)},            {cdMix, Values(cdMix, {50, 150, 120, 90}, 3)},
          {cdHue, Values(cdHue, {30, 60, 200, 180, 240, 330}, 2)},  {cdPost, Values(cdPost, {4}, 1)},
          {cdThresh, Values(cdThresh, {100}, 0)}};
}

// The frame's result, pixel by pixel: the dialog's steps on the unprocessed colour, then
// BlendPixel(bmNormal) with the mask's transparency (0 where the mask is not considered). Returns
// the first place that differs, or an empty string.
std::string FirstDifferenceFromSteps(TCorrectionDialog dialog, const CorrectionValues& v, const ToneRangeWeights& w,
                                     const Bitmap& img, const Bitmap* mask, const Bitmap& out) {
  const HueMapTable map = BuildHueMap(v.set);
  const auto gamma = GammaTable(v.set[0]);
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      const uint8_t* p = img.Pixel(x, y);
      int32_t r = p[2], g = p[1], b = p[0];
      switch (dialog) {
        case cdColor: ColorBalanceSteps(v, w, r, g, b); break;
        case cdImage: ImageBalanceSteps(v, gamma, w, r, g, b); break;
        case cdMix: ChannelMixSteps(v, w, r, g, b); break;
        case cdHue: HueSteps(map, v, w, r, g, b); break;
        case cdPost: PosterizeSteps(v, w, r, g, b); break;
        case cdThresh: ThresholdSteps(v, w, r, g, b); break;
      }
      int32_t orr = p[2], og = p[1], ob = p[0];
      BlendPixel(bmNormal, mask ? mask->Pixel(x, y)[0] * 100 / 255 : 0, r, g, b, orr, og, ob);
      const uint8_t* q = out.Pixel(x, y);
      if (!(Rgb{q[2], q[1], q[0]} == Rgb{orr, og, ob}))
        return "at " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

// A pattern picture with a graded mask: the table path and the per-pixel path of the frame
// give what the steps and BlendPixel(bmNormal) give pixel by pixel.
TEST(CorrectionFrame, RunsMatchStepsAndBlend) {
  Bitmap img(37, 23), mask(37, 23);
  for (int32_t y = 0; y < 23; ++y)
    for (int32_t x = 0; x < 37; ++x) {
      uint8_t* p = img.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 7 + y);
      p[1] = static_cast<uint8_t>(y * 11);
      p[2] = static_cast<uint8_t>(x * y);
      uint8_t* m = mask.Pixel(x, y);
      m[0] = m[1] = m[2] = static_cast<uint8_t>((x * 23 + y * 5) % 256);
    }
  ToneRangeWeights w;
  BuildToneRangeWeights(85, 170, w);
  for (const auto& [dialog, v] : MovedRuns())
    for (bool consider : {true, false}) {
      Bitmap out;
      RunCorrection(dialog, v, CorrectionRun{v.tone_range, consider, true, &w}, img, mask, out, nullptr);
      EXPECT_EQ(FirstDifferenceFromSteps(dialog, v, w, img, consider ? &mask : nullptr, out), "") << dialog;
    }
}

// A large picture whose colours repeat (a few hundred, in runs; what a run remembers per thread),
// with bands of noise between (where a thread stops looking colours up for a while), under a
// graded mask: every pixel is its colour's steps, blended; with and without the four-pixel kernels.
TEST(CorrectionFrame, RepeatedColoursGiveTheirSteps) {
  Bitmap img(701, 600), mask(701, 600);
  uint32_t seed = 9;
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      const bool noisy = y % 200 >= 150;
      const uint32_t n = (seed = seed * 1664525u + 1013904223u) >> 8;
      uint8_t* p = img.Pixel(x, y);
      p[0] = static_cast<uint8_t>(noisy ? n : (x / 30) * 11);
      p[1] = static_cast<uint8_t>(noisy ? n >> 8 : (y / 20) * 9 + (n & 3));
      p[2] = static_cast<uint8_t>(noisy ? n >> 16 : ((x + y) / 50) * 13);
      std::fill_n(mask.Pixel(x, y), 3, static_cast<uint8_t>((x + 3 * y) % 256));
    }
  ToneRangeWeights w;
  BuildToneRangeWeights(85, 170, w);
  for (const bool wide : {true, false})
    for (const auto& [dialog, v] : MovedRuns()) {
      Bitmap out;
      hlswide::Allow(wide);
      RunCorrection(dialog, v, CorrectionRun{v.tone_range, true, true, &w}, img, mask, out, nullptr);
      hlswide::Allow(true);
      EXPECT_EQ(FirstDifferenceFromSteps(dialog, v, w, img, &mask, out), "") << dialog << (wide ? " wide" : "");
    }
}

// The tabled round trips of a run over a large picture, one pixel and four at a time (where the
// processor has the instructions), give what the direct ones give, for every colour, at the ends
// of each slider and in between.
TEST(CorrectionSteps, TabledRoundTripsEqualTheDirectOnes) {
  SKIP_VALUES_UNDER_THREAD_SANITIZER();
  using namespace hlsturn;
  const bool wide = hlswide::Available();
  // Rows of 4096 colours: direct(r, g, b) and the clamp against tabled(r, g, b) and against
  // kernel(src, n, r, g, b) (a miss counts a row).
  const auto same = [wide](const auto& direct, const auto& tabled, const auto& kernel) {
    constexpr int32_t kRow = 4096;
    const auto row = [&](int32_t c) {
      std::vector<uint8_t> src(kRow * 3);
      std::vector<int32_t> r(kRow), g(kRow), b(kRow);
      for (int32_t i = 0; i < kRow; ++i) {
        const Rgb in = ColourOf(c + i);
        src[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(in.b);
        src[static_cast<size_t>(i) * 3 + 1] = static_cast<uint8_t>(in.g);
        src[static_cast<size_t>(i) * 3 + 2] = static_cast<uint8_t>(in.r);
      }
      if (wide) kernel(src.data(), kRow, r.data(), g.data(), b.data());
      for (int32_t i = 0; i < kRow; ++i) {
        Rgb want = ColourOf(c + i), got = want;
        direct(want.r, want.g, want.b);
        ClampChannels(want.r, want.g, want.b);
        tabled(got.r, got.g, got.b);
        ClampChannels(got.r, got.g, got.b);
        const size_t k = static_cast<size_t>(i);
        if (!(want == got) || (wide && !(want == Rgb{r[k], g[k], b[k]}))) return false;
      }
      return true;
    };
    return EveryColourMisses(row, kRow);
  };
  std::array<std::array<uint8_t, 256>, 3> identity;
  for (auto& t : identity)
    for (int32_t i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  const auto balance = [&identity](hlswide::ColorBalanceQuads q) {
    q.shifts = &identity;
    return [q](const uint8_t* src, int32_t n, int32_t* r, int32_t* g, int32_t* b) {
      hlswide::RunColorBalance(q, src, n, r, g, b);
    };
  };
  for (int32_t shift : {1, 360, -360}) {
    const TabledTurn t(HueShift{shift}, true);
    EXPECT_TRUE(NoMisses(same(DirectTurn<HueShift>{{shift}}, t, balance({nullptr, t.Table(), shift}))))
        << "hue " << shift;
  }
  for (int32_t p : {100, -100}) {
    const TabledTurn l(LightnessShift{p}, true);
    const TabledTurn s(SaturationShift{-p}, true);
    EXPECT_TRUE(NoMisses(same(DirectTurn<LightnessShift>{{p}}, l, balance({nullptr, nullptr, 0, l.Table()}))))
        << "lightness " << p;
    EXPECT_TRUE(
        NoMisses(same(DirectTurn<SaturationShift>{{-p}}, s, balance({nullptr, nullptr, 0, nullptr, s.Table()}))))
        << "saturation " << -p;
  }
  // Hue maps: odd anchors, and anchors a file could bring.
  for (const std::array<int32_t, 6>& anchors : {std::array<int32_t, 6>{120, 0, 300, 10, 360, 45},
                                                std::array<int32_t, 6>{-50, 400, 120, 180, 240, 900}}) {
    const HueMapTable map = BuildHueMap(anchors);
    const TabledHueTurn16 turn(map);
    const hlswide::HueQuads q{&map, turn.Table(), nullptr};
    const auto kernel = [&q](const uint8_t* src, int32_t n, int32_t* r, int32_t* g, int32_t* b) {
      hlswide::RunHue(q, src, n, r, g, b);
    };
    const auto direct = [&map](int32_t& r, int32_t& g, int32_t& b) { DirectHueTurn16(map, r, g, b); };
    EXPECT_TRUE(NoMisses(same(direct, turn, kernel))) << "hue map " << anchors[0] << ", " << anchors[5];
  }
}

// A picture of every colour (every 7th under the sanitizers), large enough for a run's tables:
// each pixel comes out as the steps make it.
TEST(CorrectionFrame, LargeRunsGiveTheStepsOfEveryColour) {
  SKIP_VALUES_UNDER_THREAD_SANITIZER();
  constexpr int32_t kColours = ((1 << 24) + kColourStride - 1) / kColourStride;
  constexpr int32_t kWidth = 4096, kHeight = (kColours + kWidth - 1) / kWidth;
  Bitmap img(kWidth, kHeight);
  for (int32_t i = 0; i < kColours; ++i) {
    const Rgb c = ColourOf(i * kColourStride);
    uint8_t* p = img.Pixel(i % kWidth, i / kWidth);
    p[0] = static_cast<uint8_t>(c.b);
    p[1] = static_cast<uint8_t>(c.g);
    p[2] = static_cast<uint8_t>(c.r);
  }
  ToneRangeWeights w;
  BuildToneRangeWeights(85, 170, w);
  struct Case {
    TCorrectionDialog dialog;
    CorrectionValues v;
  };
  // With the four-pixel kernels (where the processor has them) and without.
  for (const bool wide : {true, false})
  for (const Case& c : {Case{cdColor, Values(cdColor, {20, -10, 5, 40, 10, -20}, trMidtone)},
                        Case{cdColor, Values(cdColor, {-30, 0, 60, -200, -60, 70}, trAll)},
                        Case{cdHue, Values(cdHue, {30, 60, 150, 180, 240, 300}, trShadow)}}) {
    Bitmap out;
    hlswide::Allow(wide);
    RunCorrection(c.dialog, c.v, CorrectionRun{c.v.tone_range, false, false, &w}, img, Bitmap(), out, nullptr);
    hlswide::Allow(true);
    const HueMapTable map = BuildHueMap(c.v.set);
    EXPECT_TRUE(NoMisses(EveryColourMisses([&](int32_t colour) {
      const int32_t i = colour / kColourStride;
      Rgb want = ColourOf(colour);
      if (c.dialog == cdColor)
        ColorBalanceSteps(c.v, w, want.r, want.g, want.b);
      else
        HueSteps(map, c.v, w, want.r, want.g, want.b);
      const uint8_t* q = out.Pixel(i % kWidth, i / kWidth);
      return want == Rgb{q[2], q[1], q[0]};
    }))) << c.dialog << (wide ? " wide" : "");
  }
}

TEST(CorrectionFrame, MaskLevels) {
  Bitmap img = Filled(3, 1, 200), mask(3, 1);
  mask.Pixel(0, 0)[0] = 255;
  mask.Pixel(1, 0)[0] = 128;  // Transparency 50
  mask.Pixel(2, 0)[0] = 0;
  const CorrectionValues v = Values(cdThresh, {250});  // 200 becomes 0
  Bitmap out;
  RunCorrection(cdThresh, v, CorrectionRun{0, true, true, nullptr}, img, mask, out, nullptr);
  EXPECT_EQ(out.Pixel(0, 0)[1], 200);
  EXPECT_EQ(out.Pixel(1, 0)[1], 100);
  EXPECT_EQ(out.Pixel(2, 0)[1], 0);
  // Box unticked, or no mask in the document: the mask is ignored.
  for (CorrectionRun run : {CorrectionRun{0, false, true, nullptr}, CorrectionRun{0, true, false, nullptr}}) {
    RunCorrection(cdThresh, v, run, img, mask, out, nullptr);
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(out.Pixel(x, 0)[2], 0) << x;
  }
  // The mask itself is never written, also when the image is processed in place.
  const Bitmap before = mask;
  RunCorrection(cdThresh, v, CorrectionRun{0, true, true, nullptr}, img, mask, img, nullptr);
  EXPECT_EQ(mask, before);
  EXPECT_EQ(img.Pixel(1, 0)[0], 100);
}

struct RecordingSink : ProgressSink {
  std::vector<std::pair<int32_t, int32_t>> calls;
  int pumps = 0;
  bool other_thread = false;
  std::thread::id caller = std::this_thread::get_id();
  void ReportProgress(int32_t t, int32_t c) override {
    other_thread |= std::this_thread::get_id() != caller;
    calls.push_back({t, c});
  }
  void Pump() override {
    other_thread |= std::this_thread::get_id() != caller;
    ++pumps;
  }
};

std::vector<std::pair<int32_t, int32_t>> EveryRow(int32_t h) {
  std::vector<std::pair<int32_t, int32_t>> rows;
  for (int32_t y = 0; y < h; ++y) rows.push_back({h, y});
  return rows;
}

TEST(CorrectionFrame, ProgressPerRowAndEmptyPictures) {
  {
    const ParallelRowsThreads one(1);  // a report and a pump after every row
    RecordingSink sink;
    Bitmap img(4, 3), out;
    RunCorrection(cdPost, NeutralCorrectionValues(cdPost), CorrectionRun{}, img, Bitmap(), out, &sink);
    EXPECT_EQ(sink.calls, EveryRow(3));
    EXPECT_EQ(sink.pumps, 3);
  }
  // On four threads every row is still reported once, in order, from the calling thread, for the
  // table runs and the runs of the whole colour alike.
  const ParallelRowsThreads four(4);
  for (TCorrectionDialog d : {cdPost, cdColor, cdHue}) {
    RecordingSink sink;
    Bitmap img(600, 700), out;
    RunCorrection(d, Values(d, {30, 60, 150, 180, 240, 300}), CorrectionRun{}, img, Bitmap(), out, &sink);
    EXPECT_EQ(sink.calls, EveryRow(700)) << d;
    EXPECT_GE(sink.pumps, 1);
    EXPECT_FALSE(sink.other_thread);
  }
  // 140 × 0 thumbnails (and other empty pictures) run without a pixel.
  for (TCorrectionDialog d : {cdColor, cdImage, cdMix, cdHue, cdPost, cdThresh}) {
    Bitmap empty(140, 0), o;
    RunCorrection(d, Values(d, {1, 2, 3, 4, 5, 6}), CorrectionRun{}, empty, Bitmap(), o, nullptr);
    EXPECT_TRUE(o.Empty());
  }
}

// Every dialog, with its values moved, a tone range and a graded mask, gives the one-thread picture
// on four and eight threads: on a picture of many bands and large enough for the tables, and on
// tiny ones; in place as well. The one-thread picture is made without the four-pixel kernels.
TEST(CorrectionFrame, ThreadsGiveTheOneThreadPicture) {
  ToneRangeWeights w;
  BuildToneRangeWeights(85, 170, w);
  const std::vector<std::pair<TCorrectionDialog, CorrectionValues>> runs = MovedRuns();
  for (const auto& [wd, ht] : {std::pair{523, 517}, std::pair{1, 1}, std::pair{2, 3}, std::pair{5, 1}}) {
    Bitmap img(wd, ht), mask(wd, ht);
    uint32_t seed = 5;
    for (int32_t y = 0; y < ht; ++y)
      for (int32_t x = 0; x < wd; ++x) {
        uint8_t* p = img.Pixel(x, y);
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        std::fill_n(mask.Pixel(x, y), 3, static_cast<uint8_t>((x * 7 + y * 3) % 256));
      }
    for (const auto& [dialog, v] : runs) {
      const CorrectionRun run{v.tone_range, true, true, &w};
      Bitmap one;
      {
        const ParallelRowsThreads threads(1);
        hlswide::Allow(false);
        RunCorrection(dialog, v, run, img, mask, one, nullptr);
        hlswide::Allow(true);
      }
      for (int n : {4, 8}) {
        const ParallelRowsThreads threads(n);
        Bitmap out, in_place = img;
        RunCorrection(dialog, v, run, img, mask, out, nullptr);
        RunCorrection(dialog, v, run, in_place, mask, in_place, nullptr);
        EXPECT_EQ(out, one) << dialog << " " << wd << "x" << ht << " on " << n;
        EXPECT_EQ(in_place, one) << dialog << " " << wd << "x" << ht << " on " << n;
      }
    }
  }
}

TEST(CorrectionFrame, ThumbnailFit) {
  struct Case {
    int32_t w, h, tw, th;
  };
  for (const Case& c : {Case{141, 120, 140, 119}, Case{280, 240, 140, 120}, Case{100, 500, 24, 120},
                        Case{1000, 50, 140, 7}, Case{2000, 10, 140, 0}, Case{140, 120, 140, 120}, Case{3, 2, 3, 2}}) {
    Bitmap img = Filled(c.w, c.h, 20), mask = Filled(c.w, c.h, 255), ti, tm;
    FitThumbnail(img, mask, ti, tm, CorrectionPreviewBox);
    const ThumbnailSize size = FittedThumbnailSize(c.w, c.h, CorrectionPreviewBox);
    EXPECT_EQ(size.width, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(size.height, c.th) << c.w << "x" << c.h;
    EXPECT_EQ(ti.Empty(), c.th == 0);
    EXPECT_EQ(ti.Height(), c.th);
    EXPECT_EQ(tm.Height(), c.th);
    if (c.th > 0) {
      EXPECT_EQ(ti.Width(), c.tw);
    }
  }
}

// ---- Settings files -------------------------------------------------------------------------

class CorrectionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("kavrin_corr_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* n) const { return (dir_ / n).string(); }
  void Write(const char* n, const std::string& text) const { std::ofstream(Path(n)) << text; }
  std::filesystem::path dir_;
};

TEST_F(CorrectionFiles, RoundTripInTableOrderKeepingOtherSections) {
  Write("a.k3rev_color", "[other]\nx=1\n");
  const CorrectionValues v = Values(cdColor, {-255, 7, 255, -360, 100, -1}, 3);
  ASSERT_TRUE(WriteCorrectionSettings(cdColor, v, Path("a.k3rev_color")));
  std::ifstream in(Path("a.k3rev_color"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "[other]\nx=1\n[revColor]\nset1=-255\nset2=7\nset3=255\nset4=-360\nset5=100\nset6=-1\nsetRange=3\n")
      << text;
  const CorrectionValues back = ReadCorrectionSettings(cdColor, Path("a.k3rev_color"));
  EXPECT_EQ(back.set, v.set);
  EXPECT_EQ(back.tone_range, 3);
  // Every dialog restores what it saved; another dialog's file gives its defaults on reading.
  for (TCorrectionDialog d : {cdImage, cdMix, cdHue, cdPost, cdThresh}) {
    const CorrectionDialogDef& def = CorrectionDialog(d);
    CorrectionValues w;
    for (size_t i = 0; i < def.sliders.size(); ++i) w.set[i] = def.sliders[i].min + static_cast<int32_t>(i) + 1;
    w.tone_range = 2;
    const std::string p = Path("b");
    ASSERT_TRUE(WriteCorrectionSettings(d, w, p));
    EXPECT_EQ(ReadCorrectionSettings(d, p).set, w.set) << def.section;
    const CorrectionValues other = ReadCorrectionSettings(cdColor, p);
    EXPECT_EQ(other.set, NeutralCorrectionValues(cdColor).set);
    std::filesystem::remove(p);
  }
}

TEST_F(CorrectionFiles, DefaultsAndClampingOnReading) {
  // A file that does not exist gives the defaults; the channel mix's missing rates read as 0 %.
  EXPECT_EQ(ReadCorrectionSettings(cdImage, Path("none")).set, NeutralCorrectionValues(cdImage).set);
  Write("m", "[revMix]\nset1=150\nset4=abc\n");
  EXPECT_EQ(ReadCorrectionSettings(cdMix, Path("m")).set, (std::array<int32_t, 6>{150, 0, 0, 0, 0, 0}));
  struct Case {
    TCorrectionDialog d;
    const char* text;
    int32_t set1, range;
  };
  for (const Case& c : {Case{cdPost, "[revPost]\nset1=0\nsetRange=9\n", 1, 3},
                        Case{cdPost, "[revPost]\nset1=-4\nsetRange=-1\n", 1, 0},
                        Case{cdImage, "[revImage]\nset1=0\n", 1, 0},  // gamma 0 would map all to 255
                        Case{cdImage, "[revImage]\nset1=-30\n", 1, 0},
                        Case{cdThresh, "[revThresh]\nset1=999\n", 255, 0},
                        Case{cdHue, "[revHue]\nset1=900\nset6=-5\n", 360, 0},
                        Case{cdColor, "[revColor]\nset1=300\nset4=-400\n", 255, 0}}) {
    Write("c", c.text);
    const CorrectionValues v = ReadCorrectionSettings(c.d, Path("c"));
    EXPECT_EQ(v.set[0], c.set1) << c.text;
    EXPECT_EQ(v.tone_range, c.range) << c.text;
  }
  EXPECT_EQ(ReadCorrectionSettings(cdColor, Path("c")).set[3], -360);
  Write("h", "[revHue]\nset1=900\nset6=-5\n");
  EXPECT_EQ(ReadCorrectionSettings(cdHue, Path("h")).set[5], 0);
}

TEST(CorrectionSettings, FiltersAndLabels) {
  EXPECT_EQ(CorrectionFileFilter(cdColor), "カラーバランス - 設定ファイル (*.k3rev_color)|*.k3rev_color");
  EXPECT_EQ(CorrectionFileFilter(cdMix), "チャンネルミックス - 設定ファイル (*.k3rev_mix)|*.k3rev_mix");
  EXPECT_EQ(CorrectionFileFilter(cdThresh), "しきい値 - 設定ファイル (*.k3rev_thresh)|*.k3rev_thresh");
  EXPECT_EQ(FormatCorrectionValue(ValueFormat::Hundredths, 100), "1.00");
  EXPECT_EQ(FormatCorrectionValue(ValueFormat::Hundredths, 5), "0.05");
  EXPECT_EQ(FormatCorrectionValue(ValueFormat::Hundredths, 250), "2.50");
  EXPECT_EQ(FormatCorrectionValue(ValueFormat::Percent, 100), "100 %");
  EXPECT_EQ(FormatCorrectionValue(ValueFormat::Plain, -120), "-120");
}

}  // namespace
}  // namespace kavrin
