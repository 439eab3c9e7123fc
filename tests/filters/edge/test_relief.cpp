// Emboss, curve and the gradient reliefs with their base colour and grey mix.
#include "edge_test_util.h"
#include "filters/edge/neighbourhood.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

using RGB = std::array<int, 3>;

RGB Mix(bool folded, int32_t grayPct, int32_t base, int32_t rR, int32_t rG, int32_t rB) {
  edge::BaseColorGrayMix m{grayPct, base, base, base, folded};
  uint8_t px[3];
  m.Apply(rR, rG, rB, px);
  return {px[2], px[1], px[0]};
}

Bitmap Sample() {
  return Grey({{10, 20, 40, 80},  //
               {15, 35, 75, 155},
               {5, 50, 90, 200}});
}

void FillRect(Bitmap& b, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int v) {
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) b.Pixel(x, y)[0] = b.Pixel(x, y)[1] = b.Pixel(x, y)[2] = static_cast<uint8_t>(v);
}

}  // namespace

TEST(BaseColorGrayMix, WorkedValues) {
  struct C {
    bool folded;
    int32_t pct, base, r, g, b;
    RGB want;
  } cases[] = {
      {false, 50, 128, 100, -200, 0, {134, 0, 84}},   // working 228, -72, 128, grey 40
      {true, 50, 128, 100, -200, 0, {177, 98, 127}},  // working 228, 72, 128, grey 125
      {false, 0, 128, -200, 0, 0, {0, 128, 128}},     // -72 clamped
      {true, 0, 128, -200, 0, 0, {72, 128, 128}},     // |-72|
      {false, 50, 0, 10, 18, 0, {11, 16, 6}},         // (10 - 13) × 50 / 100 = -1
      {false, 100, 0, 0, 255, 0, {149, 149, 149}},
      {false, 100, 0, 0, 0, 255, {29, 29, 29}},
      {false, 100, 0, 286, 324, -243, {248, 248, 248}},  // grey exact at a whole thousand
      {false, 100, 0, 492, -124, 120, {88, 88, 88}},
      {false, 100, 0, -1, 0, 0, {0, 0, 0}},
      {false, 37, 0, 300, 300, 300, {255, 255, 255}},  // equal values: grey mix changes nothing
      {false, 37, -200, 128, 128, 128, {0, 0, 0}},
  };
  for (const C& c : cases) EXPECT_EQ(Mix(c.folded, c.pct, c.base, c.r, c.g, c.b), c.want) << c.r << "," << c.g;
}

TEST(Emboss, FlatPictures) {
  const auto all = Kind("エンボス");
  ASSERT_EQ(all.size(), 16u);
  struct C {
    std::initializer_list<int32_t> slots;
    RGB want;
  } cases[] = {
      {{100, 128, 128, 128}, {128, 128, 128}},
      {{0, 255, 0, 0}, {255, 0, 0}},
      {{50, 255, 0, 0}, {166, 38, 38}},
      {{33, 200, 100, 0}, {173, 105, 38}},
  };
  const Bitmap in = Flat(5, 4, 90, 160, 30);
  for (const FilterEntry& e : all)
    for (const C& c : cases) {
      const Bitmap out = Apply(e.func, in, c.slots);
      for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) ASSERT_EQ(Rgb(out, x, y), c.want) << e.name;
    }
}

TEST(Emboss, StepAndBorderForms) {
  Bitmap step = Flat(8, 4, 0, 0, 0);
  FillRect(step, 4, 8, 0, 4, 100);
  const Bitmap full = Apply(FilterEmbossRightToLeft, step, {0, 128, 128, 128});
  const Bitmap faint = Apply(FilterEmbossFaintRightToLeft, step, {0, 128, 128, 128});
  EXPECT_EQ(V(full, 3, 1), 255);  // 128 + 300, clamped
  EXPECT_EQ(V(faint, 3, 1), 228);
  EXPECT_EQ(V(full, 1, 1), 128);
  EXPECT_EQ(V(faint, 6, 2), 128);

  const Bitmap in = Sample();
  struct C {
    Filter f;
    int32_t x, y;
    int want;
  } cases[] = {
      {FilterEmbossBottomRightToTopLeft, 1, 0, 128 + 30},      // R - L on the first row
      {FilterEmbossBottomRightToTopLeft, 0, 0, 128 + 5},       // D - C in the top-left corner
      {FilterEmbossBottomRightToTopLeft, 3, 2, 128 + 45},      // C - U in the bottom-right corner
      {FilterEmbossBottomRightToTopLeft, 1, 1, 255},           // 170, inside
      {FilterEmbossTopLeftToBottomRight, 1, 1, 0},             // -170
      {FilterEmbossRightToLeft, 0, 0, 128 + 30},               // (R + DR) - (C + D)
      {FilterEmbossRightToLeft, 0, 2, 128 + 65},               // (UR + R) - (U + C)
      {FilterEmbossBottomToTop, 0, 1, 128 + 25},               // (D + DR) - (U + UR)
      {FilterEmbossFaintBottomRightToTopLeft, 3, 2, 128 + 125},  // C - UL
      {FilterEmbossFaintBottomRightToTopLeft, 1, 0, 128 + 65},  // DR - L
      {FilterEmbossFaintBottomRightToTopLeft, 0, 1, 128 + 40},  // DR - U
      {FilterEmbossFaintTopToBottom, 2, 0, 128 - 35},          // C - D on the first row
  };
  for (const C& c : cases) EXPECT_EQ(V(Apply(c.f, in, {0, 128, 128, 128}), c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(Curve, FlatPicturesAndThreshold) {
  struct C {
    Bitmap in;
    std::initializer_list<int32_t> slots;
    RGB want;
  } cases[] = {
      {Flat(4, 3, 80, 80, 80), {80, 128, 128, 128}, {128, 128, 128}},
      {Flat(4, 3, 255, 255, 255), {80, 128, 128, 128}, {128, 128, 128}},
      {Flat(4, 3, 79, 79, 79), {80, 128, 128, 128}, {0, 0, 0}},
      {Flat(4, 3, 0, 0, 0), {80, 128, 128, 128}, {0, 0, 0}},
      {Flat(4, 3, 10, 10, 10), {0, 255, 0, 0}, {76, 76, 76}},
      {Flat(4, 3, 10, 10, 10), {255, 255, 0, 0}, {0, 76, 76}},
  };
  for (const C& c : cases) {
    const Bitmap out = Apply(FilterCurve, c.in, c.slots);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 4; ++x) ASSERT_EQ(Rgb(out, x, y), c.want);
  }
}

TEST(Curve, SmoothsThenTakesTheDiagonalRelief) {
  // Smoothed: 10 15 30 / 8 17 47.
  const Bitmap in = Grey({{10, 21, 40}, {7, 30, 100}});
  const Bitmap plain = Apply(FilterCurve, in, {0, 128, 128, 128});
  const int want[2][3] = {{135, 165, 160}, {135, 165, 160}};
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(V(plain, x, y), want[y][x]) << x << "," << y;
  // Threshold 20: the four smoothed pixels below 20 lose the base colour again.
  const Bitmap dark = Apply(FilterCurve, in, {20, 128, 128, 128});
  const int wantDark[2][3] = {{7, 37, 160}, {7, 37, 160}};
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(V(dark, x, y), wantDark[y][x]) << x << "," << y;
}

TEST(Relief, SobelPrewittFlatBordersAndStep) {
  const auto kinds = {Kind("ソーベル"), Kind("プレウィット"), Kind("ライン"), Kind("ラプラシアン")};
  size_t count = 0;
  for (const auto& kind : kinds) {
    count += kind.size();
    for (const FilterEntry& e : kind) {
      EXPECT_EQ(Apply(e.func, Flat(5, 4, 60, 200, 10), {100, 128, 128, 128}), Flat(5, 4, 128, 128, 128)) << e.name;
    }
  }
  EXPECT_EQ(count, 24u);

  // Border pixels without a response show the base colour after the grey mix.
  const Bitmap noise = Noise(6, 5);
  const RGB red76 = {76, 76, 76};
  const Bitmap h = Apply(FilterSobel1HorzOnly, noise, {100, 255, 0, 0});
  const Bitmap v = Apply(FilterPrewitt2VertOnly, noise, {100, 255, 0, 0});
  const Bitmap both = Apply(FilterSobel2, noise, {100, 255, 0, 0});
  for (int32_t y = 0; y < 5; ++y) {
    EXPECT_EQ(Rgb(h, 0, y), red76);
    EXPECT_EQ(Rgb(h, 5, y), red76);
  }
  for (int32_t x = 0; x < 6; ++x) {
    EXPECT_EQ(Rgb(v, x, 0), red76);
    EXPECT_EQ(Rgb(v, x, 4), red76);
  }
  for (auto [x, y] : {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 4}, std::pair{5, 4}}) EXPECT_EQ(Rgb(both, x, y), red76);

  // A vertical step at column 3.
  Bitmap step = Flat(7, 4, 0, 0, 0);
  FillRect(step, 3, 7, 0, 4, 255);
  Bitmap mirrored = Flat(7, 4, 255, 255, 255);
  FillRect(mirrored, 3, 7, 0, 4, 0);
  const Bitmap s1 = Apply(FilterSobel1HorzOnly, step, {100, 128, 128, 128});
  const Bitmap s2 = Apply(FilterSobel2HorzOnly, step, {100, 128, 128, 128});
  const Bitmap m1 = Apply(FilterSobel1HorzOnly, mirrored, {100, 128, 128, 128});
  const Bitmap m2 = Apply(FilterSobel2HorzOnly, mirrored, {100, 128, 128, 128});
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      const bool edge = x == 2 || x == 3;
      EXPECT_EQ(V(s1, x, y), edge ? 0 : 128);
      EXPECT_EQ(V(s2, x, y), edge ? 255 : 128);
      EXPECT_EQ(V(m1, x, y), edge ? 255 : 128);
      EXPECT_EQ(V(m2, x, y), edge ? 255 : 128);
    }
  // Too narrow for a horizontal response: the base colour everywhere.
  EXPECT_EQ(Apply(FilterPrewitt1HorzOnly, Noise(2, 5), {100, 128, 128, 128}), Flat(2, 5, 128, 128, 128));
}

TEST(Relief, LineAndLaplacian) {
  // A flat odd value: Line's three-term half sums round down inside.
  const Bitmap odd = Flat(5, 4, 37, 37, 37);
  const Bitmap l1h = Apply(FilterLine1HorzOnly, odd, {0, 128, 128, 128});
  const Bitmap l1 = Apply(FilterLine1, odd, {0, 128, 128, 128});
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const bool inner = x > 0 && x < 4 && y > 0 && y < 3;
      EXPECT_EQ(V(l1h, x, y), inner ? 129 : 128);
      EXPECT_EQ(V(l1, x, y), inner ? 130 : 128);
    }
  EXPECT_EQ(Apply(FilterLine1, Flat(5, 4, 38, 38, 38), {0, 128, 128, 128}), Flat(5, 4, 128, 128, 128));

  // A one-pixel line of 255 at column 3 on black.
  Bitmap line = Flat(7, 4, 0, 0, 0);
  FillRect(line, 3, 4, 0, 4, 255);
  const Bitmap a = Apply(FilterLine1HorzOnly, line, {100, 128, 128, 128});
  const Bitmap b = Apply(FilterLine2HorzOnly, line, {100, 128, 128, 128});
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      const bool side = x == 2 || x == 4, centre = x == 3;
      EXPECT_EQ(V(a, x, y), centre ? 255 : (side ? 0 : 128)) << x << "," << y;
      const int sideFolded = (y == 0 || y == 3) ? 127 : 254;
      EXPECT_EQ(V(b, x, y), centre ? 255 : (side ? sideFolded : 128)) << x << "," << y;
    }

  // One white pixel on black.
  Bitmap dot = Flat(5, 5, 0, 0, 0);
  FillRect(dot, 2, 3, 2, 3, 255);
  const Bitmap lap1 = Apply(FilterLaplacian1, dot, {100, 128, 128, 128});
  const Bitmap lap2 = Apply(FilterLaplacian2, dot, {100, 128, 128, 128});
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const int dist = std::abs(x - 2) + std::abs(y - 2);
      EXPECT_EQ(V(lap1, x, y), dist == 0 ? 0 : (dist == 1 ? 255 : 128));
      EXPECT_EQ(V(lap2, x, y), dist <= 1 ? 255 : 128);
    }

  // A ramp 2y: the vertical Laplacian is flat inside, one-sided on the first and last rows.
  Bitmap ramp = Flat(3, 6, 0, 0, 0);
  for (int32_t y = 0; y < 6; ++y) FillRect(ramp, 0, 3, y, y + 1, 2 * y);
  const Bitmap lv = Apply(FilterLaplacian1VertOnly, ramp, {0, 128, 128, 128});
  EXPECT_EQ(V(lv, 1, 0), 130);
  EXPECT_EQ(V(lv, 1, 3), 128);
  EXPECT_EQ(V(lv, 1, 5), 126);
  // The horizontal Laplacian compares the first column with its right neighbour.
  const Bitmap lh = Apply(FilterLaplacian1HorzOnly, Sample(), {0, 128, 128, 128});
  EXPECT_EQ(V(lh, 0, 1), 128 + 20);
  EXPECT_EQ(V(lh, 3, 1), 128 - 80);
}

TEST(Emboss, TwoByTwoPicturesFollowTheCornerRules) {
  // Every pixel is a corner. P1 = 0, base 128: the output is 128 + d.
  const Bitmap sq = Grey({{10, 40}, {100, 180}});
  struct C {
    Filter f;
    int want[2][2];  // [y][x]
  } cases[] = {
      // (R + DR) − (C + D), (C + D) − (L + DL), (UR + R) − (U + C), (U + C) − (UL + L): all 110.
      {FilterEmbossRightToLeft, {{238, 238}, {238, 238}}},
      {FilterEmbossLeftToRight, {{18, 18}, {18, 18}}},
      // Rows and columns exchanged: (D + DR) − (C + R), (DL + D) − (L + C), (C + R) − (U + UR),
      // (L + C) − (UL + U): all 230, clamped.
      {FilterEmbossBottomToTop, {{255, 255}, {255, 255}}},
      // D − C in the top corners, C − U in the bottom ones.
      {FilterEmbossBottomRightToTopLeft, {{218, 255}, {218, 255}}},
      {FilterEmbossTopRightToBottomLeft, {{38, 0}, {38, 0}}},
      // Faint: DR − C, D − L, R − U, C − UL, each 170.
      {FilterEmbossFaintBottomRightToTopLeft, {{255, 255}, {255, 255}}},
      // Faint R − L: first column R − C, last column C − L, both 30 on the top row and 80 below.
      {FilterEmbossFaintRightToLeft, {{158, 158}, {208, 208}}},
  };
  for (const C& c : cases) {
    const Bitmap out = Apply(c.f, sq, {0, 128, 128, 128});
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(V(out, x, y), c.want[y][x]) << x << "," << y;
  }
  // The opposite faint diagonal: −170 at every corner, clamped to 0.
  const Bitmap opp = Apply(FilterEmbossFaintTopLeftToBottomRight, sq, {0, 128, 128, 128});
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(V(opp, x, y), 0);
}

TEST(Curve, TwoByTwoPicture) {
  // Smoothed 10 25 / 55 82; every pixel is a corner whose diagonal difference is 82 - 10 = 72
  // (DR - C, D - L, R - U, C - UL). With the threshold 80 the three smoothed pixels below it lose
  // the base colour again.
  const Bitmap sq = Grey({{10, 40}, {100, 180}});
  const Bitmap plain = Apply(FilterCurve, sq, {0, 128, 128, 128});
  const Bitmap dark = Apply(FilterCurve, sq, {80, 128, 128, 128});
  const int wantDark[2][2] = {{72, 72}, {72, 200}};
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) {
      EXPECT_EQ(V(plain, x, y), 200) << x << "," << y;
      EXPECT_EQ(V(dark, x, y), wantDark[y][x]) << x << "," << y;
    }
}

TEST(Relief, BothDirectionsAddTheSignedResponses) {
  // One pixel of 50 at (2, 2) on black: the pixel (2 - dx, 2 - dy) sees it at the offset (dx, dy),
  // so its response is 50 times the weight of that offset in the combined window, rows from the
  // top: 2 2 0 / 2 0 -2 / 0 -2 -2 for Sobel, 2 1 0 / 1 0 -1 / 0 -1 -2 for Prewitt.
  Bitmap dot = Flat(5, 5, 0, 0, 0);
  FillRect(dot, 2, 3, 2, 3, 50);
  struct C {
    Filter f;
    int32_t base;
    int want[3][3];  // pixels (1..3, 1..3), [y][x]
  } cases[] = {
      {FilterSobel1, 128, {{28, 28, 128}, {28, 128, 228}, {128, 228, 228}}},
      {FilterPrewitt1, 128, {{28, 78, 128}, {78, 128, 178}, {128, 178, 228}}},
      // Folded with base 0: the magnitudes.
      {FilterSobel2, 0, {{100, 100, 0}, {100, 0, 100}, {0, 100, 100}}},
      {FilterPrewitt2, 0, {{100, 50, 0}, {50, 0, 50}, {0, 50, 100}}},
  };
  for (const C& c : cases) {
    const Bitmap out = Apply(c.f, dot, {0, c.base, c.base, c.base});
    for (int32_t y = 1; y <= 3; ++y)
      for (int32_t x = 1; x <= 3; ++x) EXPECT_EQ(V(out, x, y), c.want[y - 1][x - 1]) << x << "," << y;
  }
}

// Inner rows take their responses a row at a time and the grey step in 32 bits where the slots
// allow; every member at every kind of slot set must give what the pixel-by-pixel form gives.
// 29 pixels: ten vector steps over the inner bytes and a rest.
namespace {

template <class Resp>
void ExpectPixelForm(Filter f, bool folded, Resp resp, const char* name) {
  const Bitmap in = Noise(29, 7, 5);
  const std::initializer_list<int32_t> slotSets[] = {
      {100, 128, 128, 128}, {0, 128, 128, 128}, {37, 200, 90, 10}, {100, -70000, 5, 255}, {150, 128, 128, 128},
  };
  for (const auto& slots : slotSets) {
    EffectState st;
    st.EffectImage = in;
    size_t k = 0;
    for (int32_t v : slots) st.EffectParams[k++] = v;
    const edge::BaseColorGrayMix mix = edge::BaseColorGrayMix::FromSlots(st, folded);
    edge::RunNeighbourhood(st, [&](const auto& n, uint8_t* dst) { mix.Apply(resp(n, 2), resp(n, 1), resp(n, 0), dst); });
    EXPECT_EQ(Apply(f, in, slots), st.EffectImage) << name << " P1 " << *slots.begin();
  }
}

}  // namespace

#define KAVRIN_EXPECT_PIXEL_FORM(f, folded, expr) \
  ExpectPixelForm(f, folded, [](const auto& n, int c) { return expr; }, #f)

TEST(Emboss, InnerRowsMatchThePixelByPixelForms) {
  using namespace edge;
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossBottomRightToTopLeft, false, (DiffCorner<1, 1>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossTopRightToBottomLeft, false, (DiffCorner<1, -1>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossBottomLeftToTopRight, false, (DiffCorner<-1, 1>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossTopLeftToBottomRight, false, (DiffCorner<-1, -1>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossRightToLeft, false, DiffBandH<1>(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossLeftToRight, false, DiffBandH<-1>(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossBottomToTop, false, DiffBandV<1>(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossTopToBottom, false, DiffBandV<-1>(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossFaintBottomRightToTopLeft, false, (DiffPair<1, 1>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossFaintRightToLeft, false, (DiffPair<1, 0>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossFaintTopRightToBottomLeft, false, (DiffPair<1, -1>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossFaintBottomToTop, false, (DiffPair<0, 1>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossFaintLeftToRight, false, (DiffPair<-1, 0>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossFaintBottomLeftToTopRight, false, (DiffPair<-1, 1>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossFaintTopLeftToBottomRight, false, (DiffPair<-1, -1>(n, c)));
  KAVRIN_EXPECT_PIXEL_FORM(FilterEmbossFaintTopToBottom, false, (DiffPair<0, -1>(n, c)));
}

TEST(Relief, InnerRowsMatchThePixelByPixelForms) {
  using namespace edge;
  KAVRIN_EXPECT_PIXEL_FORM(FilterSobel1HorzOnly, false, SobelH(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterSobel1VertOnly, false, SobelV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterSobel1, false, SobelH(n, c) + SobelV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterSobel2HorzOnly, true, SobelH(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterSobel2VertOnly, true, SobelV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterSobel2, true, SobelH(n, c) + SobelV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterPrewitt1HorzOnly, false, PrewittH(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterPrewitt1VertOnly, false, PrewittV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterPrewitt1, false, PrewittH(n, c) + PrewittV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterPrewitt2HorzOnly, true, PrewittH(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterPrewitt2VertOnly, true, PrewittV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterPrewitt2, true, PrewittH(n, c) + PrewittV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterLaplacian1HorzOnly, false, LaplacianH(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterLaplacian1VertOnly, false, LaplacianV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterLaplacian1, false, LaplacianN(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterLaplacian2HorzOnly, true, LaplacianH(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterLaplacian2VertOnly, true, LaplacianV(n, c));
  KAVRIN_EXPECT_PIXEL_FORM(FilterLaplacian2, true, LaplacianN(n, c));
}

#undef KAVRIN_EXPECT_PIXEL_FORM
