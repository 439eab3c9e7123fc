#include <gtest/gtest.h>

#include <tuple>

#include "base/pixel.h"
#include "base/random.h"

using namespace kavrin;

namespace {

struct Rgb {
  int32_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb Blend(int32_t mode, int32_t t, Rgb n, Rgb o) {
  BlendPixel(mode, t, n.r, n.g, n.b, o.r, o.g, o.b);
  return o;
}

void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

}  // namespace

TEST(BlendPixel, CaptionsInModeOrder) {
  EXPECT_EQ(BlendModeCaptions[bmNormal], "標準");
  EXPECT_EQ(BlendModeCaptions[bmSaturation], "彩度");
  EXPECT_EQ(BlendModeCaptions[bmSoftLight], "ソフトライト");
  EXPECT_EQ(BlendModeCaptions[bmLightUp2], "ライトアップ.2");
  std::string joined;
  for (size_t i = 0; i < BlendModeCaptions.size(); ++i) {
    if (i) joined += ",";
    joined += BlendModeCaptions[i];
  }
  EXPECT_EQ(joined, BlendModeCommaText);
}

TEST(BlendPixel, WorkedExamples) {
  struct Case {
    int32_t mode, t;
    Rgb n, o, want;
  } cases[] = {
      {bmNormal, 0, {10, 20, 30}, {200, 100, 50}, {10, 20, 30}},
      {bmNormal, 100, {10, 20, 30}, {200, 100, 50}, {200, 100, 50}},
      {bmNormal, 50, {255, 255, 255}, {0, 0, 0}, {127, 127, 127}},
      {bmSoftLight, 0, {0, 0, 0}, {100, 100, 100}, {23, 23, 23}},
      {bmDifference, 0, {100, 100, 100}, {200, 200, 200}, {211, 211, 211}},
      {bmDifference, 0, {255, 255, 255}, {255, 255, 255}, {1, 1, 1}},
      // Emphasis 1 on grey 100 reshapes to (255, 0, 100); at T = 100 the reshaped colour remains.
      {bmRgbEmphasis1, 100, {7, 7, 7}, {100, 100, 100}, {255, 0, 100}},
      // Emphasis 2: red doubled, then green halved.
      {bmRgbEmphasis2, 100, {7, 7, 7}, {100, 100, 100}, {200, 50, 100}},
      {bmDarkFilter, 0, {0, 128, 255}, {200, 100, 50}, {0, 0, 0}},
      {bmInvert, 100, {0, 0, 0}, {255, 10, 77}, {128, 128, 128}},
      {bmInvert, 0, {10, 200, 0}, {200, 10, 77}, {190, 190, 77}},
      {bmColorFilter, 100, {50, 60, 70}, {255, 10, 77}, {0, 0, 0}},
      {bmOverlay, 0, {127, 127, 127}, {0, 100, 255}, {0, 100, 255}},
      // n = 128 lowers 1..127 by one, leaves 0 (clamp) and >127.
      {bmOverlay, 0, {128, 128, 128}, {0, 1, 127}, {0, 0, 126}},
      {bmOverlay, 0, {128, 128, 128}, {128, 200, 255}, {128, 200, 255}},
      {bmAlias1, 100, {0, 0, 0}, {128, 0, 255}, {128, 128, 131}},
      {bmLuminance1, 0, {1, 2, 3}, {50, 90, 90}, {1, 90, 3}},
      {bmLuminance2, 0, {1, 2, 3}, {50, 50, 90}, {50, 2, 3}},
      {bmRed, 0, {1, 2, 3}, {50, 60, 70}, {1, 60, 70}},
      {bmGreen, 0, {1, 2, 3}, {50, 60, 70}, {50, 2, 70}},
      {bmBlue, 0, {1, 2, 3}, {50, 60, 70}, {50, 60, 3}},
      {bmFilter1, 0, {200, 10, 0}, {100, 100, 100}, {255, 110, 100}},
      {bmFilter2, 50, {200, 10, 0}, {100, 100, 100}, {0, 95, 100}},
      {bmColorDodge, 0, {255, 128, 0}, {10, 10, 10}, {255, 26, 10}},
      {bmColorBurn, 0, {0, 128, 255}, {255, 255, 255}, {0, 247, 255}},
      {bmHardLight, 0, {255, 0, 128}, {100, 100, 100}, {253, 0, 100}},
      {bmScreen, 0, {255, 0, 128}, {100, 100, 100}, {255, 100, 81}},
      {bmLightColorMix, 0, {255, 255, 255}, {10, 10, 10}, {255, 255, 255}},
      {bmLightColorMix, 0, {0, 0, 0}, {10, 10, 10}, {10, 10, 10}},
      {bmDarkColorMix, 0, {0, 0, 0}, {10, 10, 10}, {0, 0, 0}},
      {bmColor, 0, {255, 0, 0}, {128, 128, 128}, {255, 0, 0}},
      {bmHue, 0, {0, 0, 255}, {255, 0, 0}, {0, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " T " << c.t);
    EXPECT_EQ(Blend(c.mode, c.t, c.n, c.o), c.want);
  }
}

TEST(BlendPixel, FullTransparencyKeepsUnprocessedExceptReshapingModes) {
  const Rgb o{37, 150, 222}, n{250, 3, 90};
  for (int32_t mode = 0; mode < BlendModeCount; ++mode) {
    switch (mode) {
      case bmSaturation: case bmRgbEmphasis1: case bmRgbEmphasis2: case bmAlias1: case bmAlias2:
      case bmInvert: case bmColorFilter:
        continue;
      default:
        break;
    }
    SCOPED_TRACE(mode);
    EXPECT_EQ(Blend(mode, 100, n, o), o);
  }
  // Saturation goes through HLS and back: at most one lower per channel.
  const Rgb s = Blend(bmSaturation, 100, n, o);
  EXPECT_LE(o.r - s.r, 1); EXPECT_GE(o.r - s.r, 0);
  EXPECT_LE(o.g - s.g, 1); EXPECT_GE(o.g - s.g, 0);
  EXPECT_LE(o.b - s.b, 1); EXPECT_GE(o.b - s.b, 0);
}

TEST(BlendPixel, OutOfRangeModeAndGuardedQuotients) {
  EXPECT_EQ(Blend(37, 0, {1, 2, 3}, {9, 8, 7}), (Rgb{9, 8, 7}));
  EXPECT_EQ(Blend(-1, 0, {1, 2, 3}, {9, 8, 7}), (Rgb{9, 8, 7}));
  // Processed values of 256 and -1 would divide by zero; they are treated as 255 and 0.
  EXPECT_EQ(Blend(bmColorDodge, 0, {256, 256, 256}, {10, 10, 10}), (Rgb{255, 255, 255}));
  EXPECT_EQ(Blend(bmColorBurn, 0, {-1, -1, -1}, {200, 200, 200}), (Rgb{0, 0, 0}));
  EXPECT_EQ(Blend(bmLightFilter, 0, {256, 256, 256}, {1, 1, 1}), (Rgb{255, 255, 255}));
}

TEST(BlendPixel, DotNoiseDrawsOncePerCall) {
  RandomSeed(5);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Blend(bmDotNoise, 0, {1, 2, 3}, {9, 8, 7}), (Rgb{1, 2, 3}));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Blend(bmDotNoise, 100, {1, 2, 3}, {9, 8, 7}), (Rgb{9, 8, 7}));
  RandomSeed(5);
  const uint64_t before = RandomGetState();
  Blend(bmDotNoise, 50, {1, 2, 3}, {9, 8, 7});
  RandomSetState(before);
  const int32_t r = RandomNext() % 100;
  RandomSetState(before);
  EXPECT_EQ(Blend(bmDotNoise, 50, {1, 2, 3}, {9, 8, 7}), 50 > r ? (Rgb{9, 8, 7}) : (Rgb{1, 2, 3}));
  RandomSetState(before);
  RandomNext();
  const uint64_t afterOne = RandomGetState();
  RandomSetState(before);
  Blend(bmDotNoise, 50, {1, 2, 3}, {9, 8, 7});
  EXPECT_EQ(RandomGetState(), afterOne);
}
