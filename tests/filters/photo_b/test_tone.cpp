/*
 * Checks the tone filters of photo_b_tone.h pixel by pixel. Each test builds tiny pictures, runs a
 * filter with the given slots through the photo_b_test_util.h helpers, and compares the exact
 * output colours. The cases cover channel ranking, the alien-map and gamma curves, grey conversion
 * and partial grey, gradient maps, contrast, thresholds and solarization, including zero, negative
 * and out-of-range slots.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "filters/photo/photo_b_tone.h"
#include "photo_b_test_util.h"

using namespace kavrin;
using namespace kavrin::photob_test;

namespace {

using Fn = void (*)(EffectState&);

}  // namespace

// Emphasis 2 with 64 adds 64 to the largest channel and subtracts it from the smallest, clamping
// to 0..255: 264 becomes 255 and −14 becomes 0. Minimum and maximum 1 keep the chosen channel and
// set the others to P1; 2 set the chosen one to 0; 3 scale it by P1 percent, 50 × 50 / 100 = 25.
// Ties go to the earlier of R, G, B.
TEST(ChannelRank, WorkedPixels) {
  CheckPixels({
      {FilterRgbEmphasis1, {}, Rgb(200, 100, 50), Rgb(255, 100, 0)},
      {FilterRgbEmphasis1, {}, G(100), Rgb(255, 0, 100)},
      {FilterRgbEmphasis1, {}, G(150), Rgb(255, 45, 150)},
      {FilterRgbEmphasis1, {}, G(255), G(255)},
      {FilterRgbEmphasis1, {}, Rgb(10, 255, 10), Rgb(10, 255, 10)},  // step 0
      {FilterRgbEmphasis2, {64}, Rgb(200, 100, 50), Rgb(255, 100, 0)},
      {FilterRgbEmphasis2, {64}, G(100), Rgb(164, 36, 100)},
      {FilterRgbEmphasis2, {64}, Rgb(10, 90, 90), Rgb(0, 154, 90)},  // largest tie: G before B
      {FilterRgbMinimum1, {0}, Rgb(200, 100, 50), Rgb(0, 0, 50)},
      {FilterRgbMaximum1, {0}, Rgb(200, 100, 50), Rgb(200, 0, 0)},
      {FilterRgbMaximum1, {9}, Rgb(7, 80, 80), Rgb(9, 80, 9)},
      {FilterRgbMinimum2, {0}, Rgb(200, 100, 50), Rgb(200, 100, 0)},
      {FilterRgbMaximum2, {0}, Rgb(200, 100, 50), Rgb(0, 100, 50)},
      {FilterRgbMinimum2, {0}, G(80), Rgb(0, 80, 80)},
      {FilterRgbMaximum2, {0}, G(80), Rgb(0, 80, 80)},
      {FilterRgbMinimum3, {50}, Rgb(200, 100, 50), Rgb(200, 100, 25)},
      {FilterRgbMinimum3, {500}, Rgb(200, 100, 60), Rgb(200, 100, 255)},
      {FilterRgbMaximum3, {200}, Rgb(100, 50, 20), Rgb(200, 50, 20)},
      {FilterRgbMaximum3, {-50}, Rgb(100, 50, 20), Rgb(0, 50, 20)},
  });
}

// Each value runs as a one-pixel grey and must come back grey. In the second map, degree 200 gives
// 255 at 0, 128 and 255 and gives 0 at 64 and 192. A degree below 100 gives a constant set by the
// angle slots alone: 0°, 90° and 180° give 255, 128 and 0 with cos, and 0° gives 128 with sin.
TEST(TransferCurves, AlienMapsOnGreyLevels) {
  struct Case {
    Fn fn;
    std::vector<int32_t> params;
    std::vector<std::pair<int, int>> values;
  };
  const std::vector<Case> cases = {
      {FilterAlienMap1Cos, {128, 128, 128}, {{0, 0}, {64, 128}, {128, 255}, {192, 128}, {255, 0}}},
      {FilterAlienMap1Sin, {128, 128, 128}, {{64, 0}, {128, 128}, {192, 255}, {255, 131}}},
      {FilterAlienMap2Cos, {100, 100, 100, 0, 0, 0}, {{0, 0}, {64, 128}, {128, 255}, {192, 125}, {255, 0}}},
      {FilterAlienMap2Cos, {200, 200, 200, 0, 0, 0}, {{0, 255}, {128, 255}, {255, 255}, {64, 0}, {192, 0}}},
      {FilterAlienMap2Cos, {99, 99, 99, 0, 0, 0}, {{0, 255}, {200, 255}}},
      {FilterAlienMap2Cos, {50, 50, 50, 180, 180, 180}, {{0, 0}, {255, 0}}},
      {FilterAlienMap2Cos, {0, 0, 0, 90, 90, 90}, {{17, 128}}},
      {FilterAlienMap2Sin, {1, 1, 1, 0, 0, 0}, {{17, 128}, {240, 128}}},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    for (auto [in, out] : cases[i].values) {
      const int level = in;
      const Bgr got = [&] {
        EffectState st;
        st.EffectImage = Grey(1, 1, static_cast<uint8_t>(level));
        for (size_t k = 0; k < cases[i].params.size(); ++k) st.EffectParams[k] = cases[i].params[k];
        cases[i].fn(st);
        return At(st.EffectImage, 0, 0);
      }();
      EXPECT_EQ(got, G(out)) << "case " << i << " value " << in;
    }
}

TEST(TransferCurves, EachChannelUsesItsOwnSlots) {
  // Red, green, blue amplitudes P1, P2, P3: at v = 128 the first map gives 2 × amplitude.
  EXPECT_EQ(RunPixel(FilterAlienMap1Cos, G(128), {100, 20, 3}), Rgb(200, 40, 6));
  // Second map: red degree 200 (k = 2), green below 100 (constant), blue angle 180.
  EXPECT_EQ(RunPixel(FilterAlienMap2Cos, G(0), {200, 50, 100, 0, 0, 180}), Rgb(255, 255, 255));
  // At 128 only blue, degree 100 with angle 180, drops from 255 to 0; red at degree 200 and the
  // constant green stay 255.
  EXPECT_EQ(RunPixel(FilterAlienMap2Cos, G(128), {200, 50, 100, 0, 0, 180}), Rgb(255, 255, 0));
}

TEST(TransferCurves, GammaPowerTable) {
  const Bitmap img = Varied(16, 16);
  // Slot 100 is the identity; the cases fit 255 · (v / 255)^(P1 / 100) truncated, so 200 squares:
  // 128² / 255 = 64.25 gives 64.
  EXPECT_EQ(RunFilter(FilterGammaCorrection, img, {100}), img);
  EXPECT_EQ(RunPixel(FilterGammaCorrection, G(128), {200}), G(64));
  EXPECT_EQ(RunPixel(FilterGammaCorrection, G(128), {50}), G(180));  // 255 · sqrt(128/255) = 180.66
  for (int32_t p : {1, 50, 200, 1000, 0, -100}) {
    EXPECT_EQ(RunPixel(FilterGammaCorrection, Rgb(0, 255, 0), {p}), Rgb(0, 255, 0)) << p;
  }
}

// The primaries grey to 76, 149 and 29; average truncates 4 / 3 to 1; lightness is (max + min) / 2
// truncated, 41 / 2 = 20. Partial grey moves each channel P1 percent toward the grey: 200 → 150 at
// 50. At 33 a one-level pull vanishes, and −100 doubles the distance, clamping 300 to 255.
TEST(Grey, MethodsAndPartialGrey) {
  CheckPixels({
      {FilterGrayscaleWeighted, {}, Rgb(14, 0, 51), G(10)},
      {FilterGrayscaleWeighted, {}, Rgb(255, 0, 0), G(76)},
      {FilterGrayscaleWeighted, {}, Rgb(0, 255, 0), G(149)},
      {FilterGrayscaleWeighted, {}, Rgb(0, 0, 255), G(29)},
      {FilterGrayscaleWeighted, {}, Rgb(24, 0, 16), G(9)},  // the integer grey, not the extended one
      {FilterGrayscaleAverage, {}, Rgb(0, 0, 255), G(85)},
      {FilterGrayscaleAverage, {}, Rgb(1, 1, 2), G(1)},
      {FilterGrayscaleLightness, {}, Rgb(0, 0, 255), G(127)},
      {FilterGrayscaleLightness, {}, Rgb(10, 20, 31), G(20)},
      {FilterGrayingAverage, {50}, Rgb(200, 100, 0), Rgb(150, 100, 50)},
      {FilterGrayingAverage, {33}, Rgb(101, 100, 99), Rgb(101, 100, 99)},
      {FilterGrayingAverage, {100}, Rgb(200, 100, 0), G(100)},
      {FilterGrayingWeighted, {100}, Rgb(255, 0, 0), G(76)},
      {FilterGrayingLightness, {100}, Rgb(10, 20, 31), G(20)},
      {FilterGrayingLightness, {0}, Rgb(10, 20, 31), Rgb(10, 20, 31)},
      {FilterGrayingAverage, {-100}, Rgb(200, 100, 0), Rgb(255, 100, 0)},  // pushed away from grey, clamped
  });
}

TEST(Grey, GradientMapsOfBlackAndWhite) {
  const Fn dropMin[] = {FilterGradientMapDropMinWeighted, FilterGradientMapDropMinAverage, FilterGradientMapDropMinLightness};
  const Fn dropMax[] = {FilterGradientMapDropMaxWeighted, FilterGradientMapDropMaxAverage, FilterGradientMapDropMaxLightness};
  // Black stays black and white loses its blue (drop-min) or its red (drop-max) for every hue, and
  // P1 = 300 on white matches P1 = 100.
  for (int32_t hue : {0, 120, 300}) {
    for (Fn fn : dropMin) {
      EXPECT_EQ(RunPixel(fn, G(0), {100, hue}), G(0));
      EXPECT_EQ(RunPixel(fn, G(255), {100, hue}), Rgb(255, 255, 0));
      EXPECT_EQ(RunPixel(fn, Rgb(255, 255, 255), {300, hue}), Rgb(255, 255, 0));
    }
    for (Fn fn : dropMax) {
      EXPECT_EQ(RunPixel(fn, G(0), {100, hue}), G(0));
      EXPECT_EQ(RunPixel(fn, G(255), {100, hue}), Rgb(0, 255, 255));
    }
  }
  // A dark grey at hue 0: the fully saturated red of its lightness keeps only its red channel
  // after the smaller ones tie (B is the first of them to go, G stays 0).
  const Bgr dark = RunPixel(FilterGradientMapDropMinAverage, G(64), {100, 0});
  EXPECT_EQ(dark.g, 0);
  EXPECT_EQ(dark.b, 0);
  EXPECT_GE(dark.r, 127);
  EXPECT_LE(dark.r, 128);
}

TEST(Contrast, BothHalves) {
  struct Case {
    int32_t p, in, out;
  };
  // Negative slots pull levels toward the middle, all reaching 127 at −255; 0 is the identity;
  // positive slots push them apart, 200 reaching 255 at 100.
  for (const Case& c : {Case{-100, 200, 172}, Case{-100, 50, 80}, Case{255, 128, 129}, Case{255, 127, 125},
                        Case{255, 0, 0}, Case{255, 255, 255}, Case{-255, 0, 127}, Case{-255, 255, 127},
                        Case{-255, 10, 127}, Case{0, 33, 33}, Case{100, 200, 255}, Case{100, 100, 72}})
    EXPECT_EQ(RunPixel(FilterContrast, G(c.in), {c.p}), G(c.out)) << c.p << " " << c.in;
}

// Blacken zeroes channels at or below P1, Purify raises channels at or above P1 to 255, and Whole
// makes channels above P1 255 and the rest 0. Hence 254 survives Purify at 255, and Whole at 255
// turns 255 into 0 because 255 is not above the threshold.
TEST(Threshold, RulesAtTheExtremes) {
  const Bitmap img = Varied(16, 8);
  EXPECT_EQ(RunFilter(FilterThresholdBlacken, img, {0}), img);
  EXPECT_EQ(RunFilter(FilterThresholdPurify, img, {0}), Grey(16, 8, 255));
  EXPECT_EQ(RunFilter(FilterThresholdBlacken, img, {255}), Grey(16, 8, 0));
  EXPECT_EQ(RunFilter(FilterThresholdWhole, img, {255}), Grey(16, 8, 0));
  EXPECT_EQ(RunFilter(FilterThresholdPurify, img, {255}), RunFilter(FilterThresholdPurify, img, {256}));
  EXPECT_EQ(RunFilter(FilterThresholdPurify, Grey(2, 1, 254), {255}), Grey(2, 1, 254));
  EXPECT_EQ(RunFilter(FilterThresholdWhole, Grey(2, 1, 255), {255}), Grey(2, 1, 0));
  CheckPixels({
      {FilterThresholdWhole, {0}, Rgb(0, 1, 200), Rgb(0, 255, 255)},
      {FilterThresholdBlacken, {128}, Rgb(128, 129, 7), Rgb(0, 129, 0)},
      {FilterThresholdPurify, {128}, Rgb(127, 128, 200), Rgb(127, 255, 255)},
      {FilterThresholdWhole, {128}, Rgb(128, 129, 7), Rgb(0, 255, 0)},
  });
}

TEST(Solarization, RgbFoldValues) {
  struct Case {
    int32_t n, in, out;
  };
  // The level rises and falls in turn across n segments; at n = 2 it reaches 255 at 128 and
  // returns to 0 at 255, and an odd n ends on a rise.
  for (const Case& c : {Case{2, 0, 0}, Case{2, 1, 2}, Case{2, 64, 128}, Case{2, 127, 254}, Case{2, 128, 255},
                        Case{2, 200, 110}, Case{2, 254, 2}, Case{2, 255, 0}, Case{7, 0, 0}, Case{7, 36, 252},
                        Case{7, 37, 251}, Case{7, 73, 1}, Case{7, 255, 255}})
    EXPECT_EQ(RunPixel(FilterSolarizationRgb, G(c.in), {c.n}), G(c.out)) << c.n << " " << c.in;
  // One segment: the rising ramp r · 65535 / 65536 needs more than 32 bits; it maps every value to itself.
  const Bitmap img = Varied(16, 16);
  EXPECT_EQ(RunFilter(FilterSolarizationRgb, img, {1}), img);
}

// The table has max + 1 entries; at 7 segments the first peak falls between 5142 and 5143 and the
// fall ends at 2 × 5143 = 10286. Slot 0 gives an empty table, and every filter then leaves the
// picture unchanged.
TEST(Solarization, FoldTablesAndGuards) {
  const std::vector<int32_t> hue = SolarizationFoldTable(36000, 7);
  ASSERT_EQ(hue.size(), 36001u);
  EXPECT_EQ(hue[5142], 35993);
  EXPECT_EQ(hue[5143], 36000);
  EXPECT_EQ(hue[10286], 0);
  EXPECT_EQ(hue[36000], 36000);
  EXPECT_EQ(SolarizationFoldTable(10000, 2)[10000], 0);
  EXPECT_TRUE(SolarizationFoldTable(10000, 0).empty());
  EXPECT_TRUE(SolarizationFoldTable(10000, 10002).empty());  // segments narrower than one step
  const Bitmap img = Varied(8, 8);
  for (Fn fn : {FilterSolarizationHlsH, FilterSolarizationHlsL, FilterSolarizationHlsS, FilterSolarizationRgb})
    EXPECT_EQ(RunFilter(fn, img, {0}), img);
}

TEST(Solarization, HlsComponents) {
  for (int32_t n = 2; n <= 10; ++n) {
    EXPECT_EQ(RunPixel(FilterSolarizationHlsL, G(0), {n}), G(0)) << n;
    EXPECT_EQ(RunPixel(FilterSolarizationHlsL, G(255), {n}), G(n % 2 ? 255 : 0)) << n;
  }
  Bitmap greys(4, 1);
  // The four greys 0, 70, 140 and 210 have no saturation, so folding hue or saturation leaves them
  // unchanged.
  for (int32_t x = 0; x < 4; ++x) greys.Pixel(x, 0)[0] = greys.Pixel(x, 0)[1] = greys.Pixel(x, 0)[2] = static_cast<uint8_t>(x * 70);
  for (int32_t n : {2, 7, 18}) {
    EXPECT_EQ(RunFilter(FilterSolarizationHlsH, greys, {n}), greys);
    EXPECT_EQ(RunFilter(FilterSolarizationHlsS, greys, {n}), greys);
  }
  // Full saturation folds to 0 at two segments: pure red turns into the grey of its lightness.
  EXPECT_EQ(RunPixel(FilterSolarizationHlsS, Rgb(255, 0, 0), {2}), G(127));
}
