// Shading, diffusion glow and metallize.
#include <algorithm>
#include <cstdlib>

#include "base/pixel.h"
#include "base/random.h"
#include "edge_test_util.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

using RGB = std::array<int, 3>;

Bitmap Sample() {
  return Grey({{10, 20, 40, 80},  //
               {15, 35, 75, 155},
               {5, 50, 90, 200}});
}

}  // namespace

TEST(Shading, FlatPictureUnchangedAtEveryDegree) {
  const auto all = Kind("陰影");
  ASSERT_EQ(all.size(), 16u);
  const Bitmap in = Flat(5, 4, 30, 140, 250);
  for (const FilterEntry& e : all)
    for (int32_t p1 : {1, 100, 200}) EXPECT_EQ(Apply(e.func, in, {p1}), in) << e.name;
}

TEST(Shading, WorkedValuesAndBorders) {
  const Bitmap band = Grey({{100, 100, 160}, {100, 100, 160}, {100, 100, 160}});
  EXPECT_EQ(V(Apply(FilterShadingRightToLeft, band, {100}), 1, 1), 255);  // 100 + 180, clamped
  EXPECT_EQ(V(Apply(FilterShadingRightToLeft, band, {50}), 1, 1), 190);
  EXPECT_EQ(V(Apply(FilterShadingLeftToRight, band, {100}), 1, 1), 0);
  const Bitmap pair = Grey({{103, 100, 100}});
  EXPECT_EQ(V(Apply(FilterShadingFaintRightToLeft, pair, {50}), 1, 0), 99);  // -150 / 100 = -1

  const Bitmap in = Sample();
  struct C {
    Filter f;
    int32_t p1, x, y, want;
  } cases[] = {
      {FilterShadingRightToLeft, 100, 0, 1, 15 + 75},             // three rows, one-sided
      {FilterShadingRightToLeft, 100, 0, 0, 10 + 30},             // two rows in the corner
      {FilterShadingBottomRightToTopLeft, 100, 0, 0, 10 + 5},     // in(0, 1) - in(0, 0)
      {FilterShadingBottomRightToTopLeft, 100, 1, 0, 20 + 30},    // in(2, 0) - in(0, 0)
      {FilterShadingBottomRightToTopLeft, 10, 1, 1, 35 + 17},     // six pixels: 170
      {FilterShadingFaintBottomRightToTopLeft, 1, 3, 2, 201},     // in(3, 2) - in(2, 1) = 125
      {FilterShadingFaintBottomRightToTopLeft, 100, 0, 0, 10 + 25},
      {FilterShadingBottomToTop, 100, 0, 0, 10 + 20},             // columns 0 and 1
      {FilterShadingFaintTopToBottom, 50, 1, 1, 35 - 15},         // (20 - 50) × 50 / 100
      {FilterShadingFaintTopToBottom, 200, 1, 1, 0},              // 35 - 60, clamped
  };
  for (const C& c : cases) EXPECT_EQ(V(Apply(c.f, in, {c.p1}), c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(Shading, OppositeDirectionsMirrorTheChange) {
  // Values 100..139 keep every result inside 0..255, so the changes cancel exactly.
  Bitmap in = Noise(7, 6, 3);
  for (int32_t y = 0; y < 6; ++y)
    for (size_t i = 0; i < in.Stride(); ++i) in.ScanLine(y)[i] = static_cast<uint8_t>(100 + in.ScanLine(y)[i] % 40);
  const std::pair<Filter, Filter> pairs[] = {
      {FilterShadingRightToLeft, FilterShadingLeftToRight},
      {FilterShadingBottomRightToTopLeft, FilterShadingTopLeftToBottomRight},
      {FilterShadingFaintTopRightToBottomLeft, FilterShadingFaintBottomLeftToTopRight},
  };
  for (auto [fa, fb] : pairs) {
    const Bitmap a = Apply(fa, in, {100}), b = Apply(fb, in, {100});
    for (int32_t y = 0; y < 6; ++y)
      for (size_t i = 0; i < in.Stride(); ++i)
        ASSERT_EQ(a.ScanLine(y)[i] + b.ScanLine(y)[i], 2 * in.ScanLine(y)[i]);
  }
}

TEST(DiffusionGlow, CrossHighPassOnGreyPixels) {
  // P2 = 0: no dot noise is added (and none drawn for the channels).
  const Bitmap bright = Grey({{100, 100, 100}, {100, 200, 100}, {100, 100, 100}});
  const Bitmap out = Apply(FilterDiffusionGlow, bright, {80, 0, 2, 2, 120, 0});
  // The glow gives 248 and 114; the grey stays grey through the HLS round trip in double
  // precision, which takes 114 (and 98 below) one lower: 114 / 255 × 255 is a hair below 114.
  EXPECT_EQ(V(out, 1, 1), 248);  // S = 675, m = 135, t = 167, e = 48
  EXPECT_EQ(Rgb(out, 0, 1), (RGB{113, 113, 113}));  // four pixels: S = 520, m = 130, t = 115, e = -14
  const Bitmap dark = Grey({{150, 150, 150}, {150, 50, 150}, {150, 150, 150}});
  EXPECT_EQ(V(Apply(FilterDiffusionGlow, dark, {80, 0, 2, 2, 120, 0}), 1, 1), 97);  // 50 + 48
  // A threshold of 254 keeps every glow out.
  EXPECT_EQ(Apply(FilterDiffusionGlow, bright, {80, 0, 2, 2, 120, 254}), bright);
  // Desaturation to 70 %: pure red becomes (216, 38, 38).
  EXPECT_EQ(Rgb(Apply(FilterDiffusionGlow, Flat(3, 2, 255, 0, 0), {80, 0, 40, 40, 120, 0}), 2, 1), (RGB{216, 38, 38}));
}

TEST(DiffusionGlow, DesaturationStepIsExtended) {
  // S − S × 3 × 0.1 in double gives G = 11; the extended step gives 10.
  EXPECT_EQ(Rgb(Apply(FilterDiffusionGlow, Flat(1, 1, 1, 2, 63), {1, 1, 2, 2, 120, 255}), 0, 0), (RGB{10, 10, 53}));
}

TEST(DiffusionGlow, DotNoiseDrawsInOrder) {
  const Bitmap in = Flat(3, 2, 100, 100, 100);
  // Every pixel chosen (P1 = 100): the first draw picks, the next three add to R, G and B.
  RandomSeed(99);
  const Bitmap out = Apply(FilterDiffusionGlow, in, {100, 48, 2, 2, 120, 0});
  RandomSeed(99);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      RandomNext();
      const int r = 100 + RandomNext() % 48, g = 100 + RandomNext() % 48, b = 100 + RandomNext() % 48;
      EXPECT_EQ(Rgb(out, x, y), (RGB{r, g, b}));
    }
  // P2 = 1: the amounts are 0 but the four draws per pixel still happen.
  RandomSeed(5);
  EXPECT_EQ(Apply(FilterDiffusionGlow, in, {100, 1, 2, 2, 120, 0}), in);
  const uint64_t after = RandomGetState();
  RandomSeed(5);
  for (int i = 0; i < 6 * 4; ++i) RandomNext();
  EXPECT_EQ(RandomGetState(), after);
  // P2 = 0: only the choosing draw.
  RandomSeed(5);
  Apply(FilterDiffusionGlow, in, {100, 0, 2, 2, 120, 0});
  const uint64_t after0 = RandomGetState();
  RandomSeed(5);
  for (int i = 0; i < 6; ++i) RandomNext();
  EXPECT_EQ(RandomGetState(), after0);
}

TEST(Metallize, WorkedExamples) {
  struct C {
    Filter f;
    RGB in;
    std::initializer_list<int32_t> slots;
    RGB want;
  } cases[] = {
      {FilterMetallizeAluminium, {128, 128, 128}, {7}, {124, 124, 124}},
      {FilterMetallizeChrome, {128, 128, 128}, {7, 20}, {123, 123, 123}},
      {FilterMetallizeAluminiumColor1, {128, 128, 128}, {7, 200}, {123, 123, 123}},
      {FilterMetallizeChromeColor1, {128, 128, 128}, {7, 20, 200}, {120, 120, 120}},
      {FilterMetallizeAluminium, {255, 0, 0}, {7}, {22, 22, 22}},
      {FilterMetallizeAluminiumColor1, {255, 0, 0}, {7, 200}, {159, 0, 0}},
      {FilterMetallizeChrome, {255, 0, 0}, {7, 20}, {0, 0, 0}},
      {FilterMetallizeAluminium, {255, 255, 255}, {7}, {255, 255, 255}},
      {FilterMetallizeAluminium, {255, 255, 255}, {2}, {0, 0, 0}},
      {FilterMetallizeAluminiumColor1, {255, 255, 255}, {2, 200}, {126, 126, 126}},
      {FilterMetallizeAluminium, {128, 128, 128}, {2}, {255, 255, 255}},
      {FilterMetallizeAluminium, {254, 254, 254}, {2}, {2, 2, 2}},
      // A grey pixel turns into a fully saturated red of its lightness.
      {FilterMetallizeAluminiumColor2, {128, 128, 128}, {7, 200}, {246, 0, 0}},
  };
  for (const C& c : cases) {
    const Bitmap out = Apply(c.f, Flat(2, 2, c.in[0], c.in[1], c.in[2]), c.slots);
    EXPECT_EQ(Rgb(out, 1, 1), c.want) << c.in[0] << "," << c.in[1] << "," << c.in[2];
  }
  // Black stays black in every member.
  for (const FilterEntry& e : Kind("金属化")) EXPECT_EQ(Apply(e.func, Flat(2, 1, 0, 0, 0), {7, 20, 200}), Flat(2, 1, 0, 0, 0));
  // The extended-precision luma of (70, 0, 255) truncates to 49, not 50.
  const Bitmap c = Apply(FilterMetallizeAluminium, Flat(1, 1, 70, 0, 255), {7});
  EXPECT_EQ(c, Apply(FilterMetallizeAluminium, Flat(1, 1, 49, 49, 49), {7}));
  EXPECT_NE(c, Apply(FilterMetallizeAluminium, Flat(1, 1, 50, 50, 50), {7}));
  // Fifteen folds: the curve ends high.
  EXPECT_EQ(Rgb(Apply(FilterMetallizeAluminium, Flat(1, 1, 255, 255, 255), {15}), 0, 0), (RGB{255, 255, 255}));
}

TEST(Metallize, ColourMembersKeepGreyAndFoldCountZeroKeepsThePicture) {
  const Bitmap grey = Flat(3, 2, 77, 77, 77);
  for (Filter f : {FilterMetallizeAluminiumColor1, FilterMetallizeChromeColor1}) {
    const RGB p = Rgb(Apply(f, grey, {7, 20, 200}), 0, 0);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
  }
  const Bitmap noise = Noise(4, 3);
  EXPECT_EQ(Apply(FilterMetallizeChromeColor2, noise, {0, 20, 200}), noise);
}

TEST(DiffusionGlow, CrossMatchesItsDefinition) {
  // P2 = 0 adds no dot noise, so every pixel is the glow of its cross followed by the 70 %
  // desaturation. Pictures lower and narrower than the arms, arms of different reach, and a
  // picture whose corners hold crosses of 40 + 40 − 1 = 79 pixels.
  struct C {
    int32_t w, h, armX, armY, gain, threshold;
  } cases[] = {{9, 7, 40, 40, 120, 0}, {60, 50, 40, 40, 120, 0}, {12, 10, 3, 5, 200, 30}, {5, 6, 2, 2, 1, 0}};
  for (const C& c : cases) {
    const Bitmap in = Noise(c.w, c.h, static_cast<uint32_t>(c.w));
    const Bitmap out = Apply(FilterDiffusionGlow, in, {100, 0, c.armX, c.armY, c.gain, c.threshold});
    for (int32_t y = 0; y < c.h; ++y)
      for (int32_t x = 0; x < c.w; ++x) {
        const int32_t a0 = std::min(x, c.armX - 1), a1 = std::min(c.armX - 1, c.w - 1 - x);
        const int32_t b0 = std::min(y, c.armY - 1), b1 = std::min(c.armY - 1, c.h - 1 - y);
        const int32_t n = (a0 + a1 + 1) + (b0 + b1 + 1) - 1;
        int32_t ch[3];
        for (int k = 0; k < 3; ++k) {
          int32_t s = 0;
          for (int32_t i = x - a0; i <= x + a1; ++i) s += 255 - in.Pixel(i, y)[k];
          for (int32_t j = y - b0; j <= y + b1; ++j)
            if (j != y) s += 255 - in.Pixel(x, j)[k];
          const int32_t p = in.Pixel(x, y)[k];
          const int32_t t = (s / n + p) / 2;
          const int32_t e = std::abs((t - 127) * c.gain / 100);
          ch[k] = std::min(255, e > c.threshold ? p + e : p);
        }
        double hue, light, sat;
        RgbToHls(ch[2], ch[1], ch[0], hue, light, sat);
        int32_t r, g, b;
        const long double ls = sat;
        HlsToRgb(hue, light, static_cast<double>(ls - ls * 3 * 0.1L), r, g, b);
        ASSERT_EQ(Rgb(out, x, y), (RGB{r, g, b})) << c.w << "x" << c.h << " at " << x << "," << y;
      }
  }
}

TEST(Shading, DegreeOneMovesOnlyDifferencesOfAHundred) {
  // P1 = 1: D × 1 / 100 is 0 wherever |D| < 100, and ±1 from 100 on.
  const Bitmap in = Grey({{150, 50, 100, 0, 199, 255}});
  const Bitmap out = Apply(FilterShadingFaintRightToLeft, in, {1});
  const int want[] = {149, 50, 100, 0, 201, 255};  // D = -100, -50, -50, 99, 255, 56
  for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(V(out, x, 0), want[x]) << x;
}
