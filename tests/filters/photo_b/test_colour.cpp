/*
 * Pins the exact output of the colour filters: tone mappings, per-channel shift and offset,
 * channel extraction and swaps, monochrome mixes, and the HLS-based saturation, lightness and hue
 * filters. Level covers single channel values and CheckPixels covers single colours, each row
 * giving the filter, parameters, input and expected output. RunFilter covers whole pictures under
 * identity settings. The last test checks each pixel of a large picture against a direct
 * RgbToHls16 and HlsToRgb16 round trip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/pixel.h"
#include "filters/photo/photo_b_colour.h"
#include "photo_b_test_util.h"

using namespace kavrin;
using namespace kavrin::photob_test;

namespace {

using Fn = void (*)(EffectState&);

// Channel value v → result under a filter applied to grey pixels.
int Level(Fn fn, int v, std::vector<int32_t> params) {
  EffectState st;
  st.EffectImage = Grey(1, 1, static_cast<uint8_t>(v));
  // Parameters fill EffectParams from slot 0 in order; later slots keep the default EffectState
  // values.
  for (size_t k = 0; k < params.size(); ++k) st.EffectParams[k] = params[k];
  fn(st);
  // Only channel 0 is read, so the result is the mapping of one channel value.
  return st.EffectImage.Pixel(0, 0)[0];
}

}  // namespace

TEST(ColourTables, HistogramStretch) {
  const Bitmap img = Varied(16, 16);
  EXPECT_EQ(RunFilter(FilterHistogramStretch, img, {0, 255}), img);
  // Minimum 50 and maximum 150 spread 100 input steps over 255: (100 − 50) · 255 / 100 = 127.5
  // comes out as 128, and values outside the range clamp to 0 and 255.
  EXPECT_EQ(Level(FilterHistogramStretch, 100, {50, 150}), 128);
  EXPECT_EQ(Level(FilterHistogramStretch, 10, {50, 150}), 0);
  EXPECT_EQ(Level(FilterHistogramStretch, 160, {50, 150}), 255);
  // Maximum not above minimum: a threshold at P1.
  EXPECT_EQ(Level(FilterHistogramStretch, 100, {100, 50}), 0);
  EXPECT_EQ(Level(FilterHistogramStretch, 101, {100, 100}), 255);
  EXPECT_EQ(Level(FilterHistogramStretch, 254, {255, 0}), 0);
  EXPECT_EQ(Level(FilterHistogramStretch, 255, {255, 0}), 255);
}

TEST(ColourTables, PosterizationLevels) {
  struct Case {
    int32_t n;
    std::vector<std::pair<int, int>> values;
  };
  // Each pair is input, then expected output, for n levels: five levels give 0, 64, 128, 192 and
  // 255, and one level sends every input to 128.
  for (const Case& c : {Case{1, {{0, 128}, {255, 128}}}, Case{2, {{127, 0}, {128, 255}}},
                        Case{3, {{0, 0}, {85, 128}, {171, 255}}},
                        Case{5, {{50, 0}, {51, 64}, {103, 128}, {154, 192}, {205, 255}, {255, 255}}},
                        Case{128, {{7, 6}, {200, 200}}}, Case{129, {{7, 14}, {200, 255}}},
                        Case{130, {{7, 7}, {201, 201}}}, Case{255, {{254, 254}}}})
    for (auto [in, out] : c.values) EXPECT_EQ(Level(FilterPosterization, in, {c.n}), out) << c.n << " " << in;
}

TEST(ColourTables, BlackenDetailShiftOffset) {
  // P1 is a percentage towards black: 50 takes 255 to 127.5, expected as 128, and 0 leaves the
  // value alone.
  EXPECT_EQ(Level(FilterBlacken, 255, {100}), 0);
  EXPECT_EQ(Level(FilterBlacken, 255, {50}), 128);
  EXPECT_EQ(Level(FilterBlacken, 77, {0}), 77);
  const Bitmap img = Varied(16, 16);
  EXPECT_EQ(RunFilter(FilterDetailEnhance, img, {0, 0}), img);
  // With both parameters at 100 the filter becomes a threshold between 127 and 128.
  for (int v : {0, 60, 127}) EXPECT_EQ(Level(FilterDetailEnhance, v, {100, 100}), 0) << v;
  for (int v : {128, 200, 255}) EXPECT_EQ(Level(FilterDetailEnhance, v, {100, 100}), 255) << v;
  EXPECT_EQ(Level(FilterDetailEnhance, 100, {0, 10}), 92);   // b = 12: (88·255 + 121) / 243
  EXPECT_EQ(Level(FilterDetailEnhance, 200, {10, 0}), 210);  // (200·255 + 121) / 243
  // Colour shift adds per channel modulo 256 (200 + 128 = 328 gives 72, 0 − 1 gives 255), while
  // colour offset clamps (250 + 32 gives 255, 0 − 255 gives 0).
  CheckPixels({
      {FilterColorShift, {128, 128, 128}, Rgb(0, 200, 128), Rgb(128, 72, 0)},
      {FilterColorShift, {1, 0, 255}, Rgb(255, 3, 1), Rgb(0, 3, 0)},
      {FilterColorShift, {-1, 0, 0}, Rgb(0, 3, 1), Rgb(255, 3, 1)},
      {FilterColorOffset, {32, 32, 32}, Rgb(0, 100, 250), Rgb(32, 132, 255)},
      {FilterColorOffset, {-255, 0, 10}, Rgb(200, 100, 50), Rgb(0, 100, 60)},
  });
}

TEST(ColourTables, ChannelExtractionAndSwaps) {
  // Extract keeps one channel and sets the other two to P1; monochrome scales its grey by each
  // parameter over 255, so grey 102 with 100, 50, 255 gives 40, 20, 102.
  const Bgr px = Rgb(200, 100, 50);
  CheckPixels({
      {FilterColorInfoExtractRgbB, {7}, px, Rgb(7, 7, 50)},
      {FilterColorInfoExtractRgbG, {0}, px, Rgb(0, 100, 0)},
      {FilterColorInfoExtractRgbR, {255}, px, Rgb(200, 255, 255)},
      {FilterColorInfoSwapRgbBR, {}, px, Rgb(50, 100, 200)},
      {FilterColorInfoSwapRgbGB, {}, px, Rgb(200, 50, 100)},
      {FilterColorInfoSwapRgbRG, {}, px, Rgb(100, 200, 50)},
      {FilterComponentExtractRgbB, {}, px, G(50)},
      {FilterComponentExtractRgbG, {}, px, G(100)},
      {FilterComponentExtractRgbR, {}, px, G(200)},
      {FilterMonochromeWeighted, {255, 255, 255}, Rgb(255, 0, 0), G(76)},
      {FilterMonochromeAverage, {255, 255, 255}, Rgb(0, 0, 255), G(85)},
      {FilterMonochromeLightness, {255, 0, 0}, Rgb(0, 0, 255), Rgb(127, 0, 0)},
      {FilterMonochromeAverage, {100, 50, 255}, Rgb(102, 102, 102), Rgb(40, 20, 102)},
  });
}

TEST(ColourHls, SaturationAndLightnessSwap) {
  // Saturating grey 100 to 50 % at hue 0 gives maximum 100 · 1.5 = 150 and minimum 2 · 100 − 150 =
  // 50; black and white have no colour to invert.
  CheckPixels({
      {FilterSaturationInvert, {}, G(127), Rgb(254, 0, 0)},  // a grey has hue 0: full red
      {FilterSaturationInvert, {}, G(0), G(0)},
      {FilterSaturationInvert, {}, G(255), G(255)},
      {FilterSaturationChange, {-100}, Rgb(200, 100, 0), G(100)},
      {FilterSaturationChange, {50}, G(100), Rgb(150, 50, 50)},
      {FilterSaturationChange, {0}, Rgb(200, 100, 0), Rgb(200, 100, 0)},
      {FilterColorInfoSwapHlsLS, {}, G(128), G(0)},             // lightness takes the saturation 0
      {FilterColorInfoSwapHlsLS, {}, Rgb(255, 0, 0), G(255)},   // lightness takes the saturation 100 %
  });
}

TEST(ColourHls, HueOperations) {
  const Bgr red = Rgb(255, 0, 0), yellow = Rgb(255, 255, 0), green = Rgb(0, 255, 0), cyan = Rgb(0, 255, 255),
            blue = Rgb(0, 0, 255), magenta = Rgb(255, 0, 255);
  const std::vector<int32_t> identity = {0, 60, 120, 180, 240, 300};
  const std::vector<int32_t> allGreen = {120, 120, 120, 120, 120, 120};
  // Hue inversion mirrors the hue (green 120° to blue 240°, red stays at 0°), hue change adds
  // degrees and wraps at 360, and hue adjust takes six target hues.
  CheckPixels({
      {FilterHueInvert, {}, red, red},
      {FilterHueInvert, {}, green, blue},
      {FilterHueInvert, {}, blue, green},
      {FilterHueInvert, {}, yellow, magenta},
      {FilterHueChange, {120}, red, green},
      {FilterHueChange, {300}, blue, cyan},  // 240 + 300 - 360
      {FilterHueAdjust, identity, magenta, magenta},
      {FilterHueAdjust, identity, cyan, cyan},
      {FilterHueAdjust, allGreen, red, green},
      {FilterHueAdjust, allGreen, yellow, green},
      {FilterHueAdjust, allGreen, magenta, green},  // the last segment starts at a5 as well
      {FilterHueAdjust, {60, 60, 120, 180, 240, 300}, red, yellow},
  });
  const Bitmap img = Varied(16, 16);
  EXPECT_EQ(RunFilter(FilterHueChange, img, {0}), img);
  EXPECT_EQ(RunFilter(FilterHueChange, img, {360}), img);
  EXPECT_EQ(RunFilter(FilterHueAdjust, img, {0, 60, 120, 180, 240, 300}), img);
}

// Far more colours than the per-thread table of converted colours holds, many sharing a slot:
// every pixel still gets the conversion of its own colour.
TEST(ColourHls, ManyColoursEachConvertedOnTheirOwn) {
  // The three channels follow different formulas over 40960 pixels, so many distinct colours land
  // in the same table slot.
  Bitmap img(256, 160);
  for (int32_t y = 0; y < 160; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      uint8_t* p = img.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 7 + y * 13);
      p[1] = static_cast<uint8_t>(y * 3 + (x >> 4));
      p[2] = static_cast<uint8_t>(x);
    }
  const Bitmap out = RunFilter(FilterHueInvert, img, {});
  for (int32_t y = 0; y < 160; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const uint8_t* p = img.Pixel(x, y);
      double h, l, s;
      // Multiplying by 257 stretches 0–255 onto 0–65535 (255 · 257 = 65535); channel 2 is red and
      // channel 0 blue.
      RgbToHls16(p[2] * 257, p[1] * 257, p[0] * 257, h, l, s);
      int32_t r, g, b;
      // Hue runs up to 36000 here, so 36000 − h is the mirrored hue.
      HlsToRgb16(36000 - h, l, s, r, g, b);
      // Dividing by 256 brings 16-bit results back to bytes; ASSERT stops at the first wrong
      // pixel.
      ASSERT_EQ(At(out, x, y), (Bgr{static_cast<uint8_t>(b / 256), static_cast<uint8_t>(g / 256), static_cast<uint8_t>(r / 256)}))
          << x << "," << y;
    }
}
