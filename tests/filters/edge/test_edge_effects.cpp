// Edge-effect windows and the eight kinds built on them: overpaint, glitter, crystal, night
// vision, neon, hot edges 1 to 3.
#include <cstdlib>

#include "edge_test_util.h"
#include "base/parallel_rows.h"
#include "filters/edge/edge_window.h"
#include "filters/photo/window_shape.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

using RGB = std::array<int, 3>;

Bitmap Dot(int32_t w, int32_t h, int32_t x, int32_t y, int field, int value) {
  Bitmap b = Flat(w, h, field, field, field);
  b.Pixel(x, y)[0] = b.Pixel(x, y)[1] = b.Pixel(x, y)[2] = static_cast<uint8_t>(value);
  return b;
}

// The window straight from its definition: every offset of the clipped square, its place
// (i, j) in that square, the disc rule, the weight at the true offset.
int32_t InvMeanByDefinition(const Bitmap& b, WindowShape shape, int32_t s, int32_t x, int32_t y, int c) {
  const int32_t w = b.Width(), h = b.Height();
  const int32_t left = std::min(x, s - 1), top = std::min(y, s - 1);
  int64_t sum = 0, weights = 0;
  for (int32_t dy = -top; dy <= std::min(s - 1, h - 1 - y); ++dy)
    for (int32_t dx = -left; dx <= std::min(s - 1, w - 1 - x); ++dx) {
      const int64_t i = dx + left, j = dy + top;
      if ((i - s) * (i - s) + (j - s) * (j - s) >= static_cast<int64_t>(s) * s) continue;
      const int64_t wt = shape == WindowShape::Mean ? 1 : WindowWeight(shape, s, s, dx, dy);
      sum += (255 - b.Pixel(x + dx, y + dy)[c]) * wt;
      weights += wt;
    }
  return weights == 0 ? -1 : static_cast<int32_t>(sum / weights);
}

}  // namespace

TEST(EdgeEffectWindow, DiscWindowsMatchTheirDefinition) {
  // Neon with E = 100 and T = -1 writes |h| of every pixel, so the whole window shows.
  const std::pair<WindowShape, Filter> shapes[] = {{WindowShape::Distance1, FilterNeonEdgeDistance1},
                                                   {WindowShape::Distance2, FilterNeonEdgeDistance2},
                                                   {WindowShape::Distance3, FilterNeonEdgeDistance3},
                                                   {WindowShape::Mean, FilterNeonEdgeMean}};
  const std::pair<int32_t, int32_t> sizes[] = {{23, 19}, {7, 30}, {4, 3}};
  for (auto [shape, filter] : shapes)
    for (auto [w, h] : sizes) {
      const Bitmap in = Noise(w, h, static_cast<uint32_t>(w));
      for (int32_t s : {2, 3, 5, 9, 20}) {
        const Bitmap out = Apply(filter, in, {s, 100, -1});
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
              const int32_t inv = InvMeanByDefinition(in, shape, s, x, y, c);
              const int want = inv < 0 ? 0 : std::abs((inv + in.Pixel(x, y)[c]) / 2 - 127);
              ASSERT_EQ(Ch(out, x, y, c), want) << static_cast<int>(shape) << " s " << s << " " << w << "x" << h
                                                << " at " << x << "," << y;
            }
      }
    }
}

TEST(EdgeEffectWindow, RowsAreTheSameInAnyOrder) {
  // Parallel bands ask for rows out of order: the Cross must sum its columns afresh for a row
  // that does not follow the last one, and no shape may carry anything from one row to another.
  const Bitmap in = Noise(31, 23, 5);
  const std::vector<const uint8_t*> rows = RowTable(in);
  const int32_t w = in.Width(), h = in.Height();
  struct Case {
    WindowShape shape;
    int32_t sx, sy;
  } cases[] = {{WindowShape::Cross, 4, 6}, {WindowShape::Cross, 50, 1}, {WindowShape::Mean, 5, 5},
               {WindowShape::Distance2, 3, 3}};
  const int32_t order[] = {9, 10, 11, 0, 22, 21, 3, 4, 4, 15, 1, 2};
  EffectState st;
  for (const Case& c : cases) {
    edge::EdgeEffectWindow top(st, rows.data(), w, h, c.shape, c.sx, c.sy);
    std::vector<std::vector<int32_t>> want(static_cast<size_t>(h), std::vector<int32_t>(static_cast<size_t>(w) * 3));
    for (int32_t y = 0; y < h; ++y) top.Row(y, want[static_cast<size_t>(y)].data());
    edge::EdgeEffectWindow jumping(st, rows.data(), w, h, c.shape, c.sx, c.sy);
    std::vector<int32_t> got(static_cast<size_t>(w) * 3);
    for (int32_t y : order) {
      jumping.Row(y, got.data());
      EXPECT_EQ(got, want[static_cast<size_t>(y)]) << static_cast<int>(c.shape) << " row " << y;
    }
  }
}

TEST(EdgeOverpaint, SinglePixelWorkedExample) {
  struct C {
    Filter f;
    std::initializer_list<int32_t> slots;
    int pixel, side, corner;
    bool crossSides;  // the Cross paints all four side neighbours
  } cases[] = {
      {FilterEdgeOverpaintDistance1, {2, 100, 0}, 80, 32, 16, false},
      {FilterEdgeOverpaintDistance2, {2, 100, 0}, 92, 32, 28, false},
      {FilterEdgeOverpaintDistance3, {2, 100, 0}, 93, 35, 23, false},
      {FilterEdgeOverpaintMean, {2, 100, 0}, 96, 32, 32, false},
      {FilterEdgeOverpaintCross, {2, 2, 100, 0}, 102, 25, 0, true},
  };
  const Bitmap in = Dot(7, 7, 3, 3, 0, 255);
  for (const C& c : cases) {
    const Bitmap out = Apply(c.f, in, c.slots);
    for (int32_t y = 0; y < 7; ++y)
      for (int32_t x = 0; x < 7; ++x) {
        int want = 0;
        if (x == 3 && y == 3) want = c.pixel;
        else if ((x == 2 && y == 3) || (x == 3 && y == 2)) want = c.side;
        else if (c.crossSides && ((x == 4 && y == 3) || (x == 3 && y == 4))) want = c.side;
        else if (x == 2 && y == 2) want = c.corner;
        ASSERT_EQ(Rgb(out, x, y), (RGB{want, want, want})) << c.pixel << " at " << x << "," << y;
      }
  }
}

TEST(EdgeOverpaint, ThresholdEmphasisAndCorners) {
  const Bitmap noise = Noise(9, 8);
  for (const FilterEntry& e : Kind("エッジ上塗り")) {
    const bool cross = e.name.find("十字") != std::string_view::npos;
    // E = 100: no response exceeds 128, so a threshold of 128 keeps the picture.
    EXPECT_EQ(Apply(e.func, noise, cross ? std::initializer_list<int32_t>{3, 4, 100, 128}
                                         : std::initializer_list<int32_t>{3, 100, 128}),
              noise)
        << e.name;
    // A flat picture is unchanged at any setting.
    const Bitmap flat = Flat(6, 5, 40, 170, 220);
    EXPECT_EQ(Apply(e.func, flat, cross ? std::initializer_list<int32_t>{7, 2, 500, 0}
                                        : std::initializer_list<int32_t>{7, 500, 0}),
              flat);
  }
  // The top-left pixel at size 2 sees only its diagonal neighbour (1, 1).
  Bitmap tl = Noise(4, 4);
  tl.Pixel(0, 0)[2] = 200;
  tl.Pixel(1, 1)[2] = 100;
  EXPECT_EQ(Ch(Apply(FilterEdgeOverpaintDistance1, tl, {2, 100, 0}), 0, 0, 2), 50);  // InvMean 155, h 50
  // h = -1: 0 at E = 50 (truncation toward zero), painted as 1 at E = 150.
  Bitmap minus = Flat(3, 3, 0, 0, 0);
  minus.Pixel(0, 0)[2] = 100;
  minus.Pixel(1, 1)[2] = 103;
  EXPECT_EQ(Ch(Apply(FilterEdgeOverpaintDistance2, minus, {2, 50, 0}), 0, 0, 2), 100);
  EXPECT_EQ(Ch(Apply(FilterEdgeOverpaintDistance2, minus, {2, 150, 0}), 0, 0, 2), 1);
  // A response of 300 paints 255.
  Bitmap big = Flat(3, 3, 0, 0, 0);
  big.Pixel(0, 0)[2] = 219;
  big.Pixel(1, 1)[2] = 100;
  EXPECT_EQ(Ch(Apply(FilterEdgeOverpaintMean, big, {2, 500, 0}), 0, 0, 2), 255);
  // The bottom-right pixel's window at size 2 is the pixel alone.
  const Bitmap out = Apply(FilterEdgeOverpaintDistance1, noise, {2, 500, 0});
  EXPECT_EQ(Rgb(out, 8, 7), Rgb(noise, 8, 7));
  // Channels are independent: a red edge on black paints only red.
  Bitmap red = Flat(6, 6, 0, 0, 0);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 3; x < 6; ++x) red.Pixel(x, y)[2] = 255;
  const Bitmap redOut = Apply(FilterEdgeOverpaintDistance1, red, {2, 100, 0});
  EXPECT_EQ(Rgb(redOut, 2, 2), (RGB{48, 0, 0}));  // red: InvMean 1275 / 8 = 159, h = -48
}

TEST(GlitterCrystalNight, WorkedExamples) {
  const Bitmap white = Dot(7, 7, 3, 3, 0, 255);
  const Bitmap soft = Dot(7, 7, 3, 3, 100, 150);
  struct C {
    Filter f;
    const Bitmap* in;
    std::initializer_list<int32_t> slots;
    RGB pixel, side, corner, other;
  } cases[] = {
      {FilterGlitterEdgeDistance1, &white, {2, 200, 0}, {255, 255, 255}, {255, 255, 255}, {127, 127, 127}, {0, 0, 0}},
      {FilterCrystalEdgeDistance1, &white, {2, 200, 0}, {255, 255, 255}, {255, 255, 255}, {127, 127, 127}, {0, 0, 0}},
      {FilterNightVisionDistance1, &white, {2, 500, 0, 0, 255, 0}, {0, 255, 0}, {0, 160, 0}, {0, 80, 0}, {0, 0, 0}},
      {FilterNightVisionDistance1, &white, {2, 100, 0, 0, 255, 0}, {0, 80, 0}, {0, 32, 0}, {0, 16, 0}, {0, 0, 0}},
      {FilterGlitterEdgeDistance1, &soft, {2, 200, 0}, {202, 202, 202}, {129, 129, 129}, {114, 114, 114}, {100, 100, 100}},
      {FilterCrystalEdgeDistance1, &soft, {2, 200, 0}, {98, 98, 98}, {129, 129, 129}, {114, 114, 114}, {100, 100, 100}},
  };
  for (const C& c : cases) {
    const Bitmap out = Apply(c.f, *c.in, c.slots);
    EXPECT_EQ(Rgb(out, 3, 3), c.pixel);
    EXPECT_EQ(Rgb(out, 2, 3), c.side);
    EXPECT_EQ(Rgb(out, 3, 2), c.side);
    EXPECT_EQ(Rgb(out, 2, 2), c.corner);
    EXPECT_EQ(Rgb(out, 4, 3), c.other);
    EXPECT_EQ(Rgb(out, 0, 6), c.other);
  }
  for (Filter f : {FilterGlitterEdgeCross, FilterCrystalEdgeCross}) {
    const Bitmap out = Apply(f, white, {2, 2, 200, 0});
    EXPECT_EQ(V(out, 3, 3), 255);
    for (auto [x, y] : {std::pair{2, 3}, std::pair{4, 3}, std::pair{3, 2}, std::pair{3, 4}}) EXPECT_EQ(V(out, x, y), 199);
  }
}

TEST(GlitterCrystalNight, SmallResponsesThresholdAndEdge) {
  // The top-left pixel at size 2 sees (1, 1) alone, so its responses are set by two pixels.
  auto corner = [](RGB v, RGB n) {
    Bitmap b = Flat(3, 3, 0, 0, 0);
    b.Pixel(0, 0)[2] = static_cast<uint8_t>(v[0]);
    b.Pixel(0, 0)[1] = static_cast<uint8_t>(v[1]);
    b.Pixel(0, 0)[0] = static_cast<uint8_t>(v[2]);
    b.Pixel(1, 1)[2] = static_cast<uint8_t>(n[0]);
    b.Pixel(1, 1)[1] = static_cast<uint8_t>(n[1]);
    b.Pixel(1, 1)[0] = static_cast<uint8_t>(n[2]);
    return b;
  };
  // Responses (E = 100) red 40, green -60, blue 100; at T = 50 red is left out: F = 46.
  const Bitmap nv = corner({180, 0, 250}, {100, 120, 51});
  EXPECT_EQ(Rgb(Apply(FilterNightVisionDistance3, nv, {2, 100, 50, 255, 255, 255}), 0, 0), (RGB{46, 46, 46}));
  EXPECT_EQ(Rgb(Apply(FilterNightVisionDistance3, nv, {2, 100, 50, 0, 0, 0}), 0, 0), (RGB{0, 0, 0}));
  // Red r = -1 and green r = 1 on channels of 100.
  const Bitmap small = corner({100, 100, 255}, {103, 99, 0});
  EXPECT_EQ(Rgb(Apply(FilterCrystalEdgeDistance1, small, {2, 100, 0}), 0, 0), (RGB{102, 98, 255}));
  EXPECT_EQ(Rgb(Apply(FilterGlitterEdgeDistance1, small, {2, 100, 0}), 0, 0), (RGB{102, 102, 255}));

  // A vertical edge 100 | 200 between columns 2 and 3: the column of 100s next to it lights up.
  Bitmap edge = Flat(7, 5, 100, 100, 100);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 3; x < 7; ++x) edge.Pixel(x, y)[0] = edge.Pixel(x, y)[1] = edge.Pixel(x, y)[2] = 200;
  const Bitmap night = Apply(FilterNightVisionDistance1, edge, {2, 500, 0, 0, 255, 0});
  const Bitmap glit = Apply(FilterGlitterEdgeDistance1, edge, {2, 200, 0});
  const Bitmap crys = Apply(FilterCrystalEdgeDistance1, edge, {2, 200, 0});
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      const bool lit = x == 2;
      const int g = y == 0 ? 85 : (y == 4 ? 100 : 95);
      const int gl = y == 0 ? 182 : (y == 4 ? 196 : 192);
      EXPECT_EQ(Rgb(night, x, y), (RGB{0, lit ? g : 0, 0})) << x << "," << y;
      EXPECT_EQ(V(glit, x, y), lit ? gl : V(edge, x, y)) << x << "," << y;
      EXPECT_EQ(V(crys, x, y), lit ? gl : V(edge, x, y)) << x << "," << y;
    }
  // A channel of 255 never changes under crystal edge.
  const Bitmap top = Dot(7, 7, 3, 3, 255, 0);
  const Bitmap c = Apply(FilterCrystalEdgeMean, top, {2, 500, 0});
  EXPECT_EQ(V(c, 2, 2), 255);
}

TEST(NeonHotEdges, LineWorkedExample) {
  Bitmap in = Flat(6, 6, 100, 100, 100);
  for (int32_t y = 0; y < 6; ++y) in.Pixel(2, y)[0] = in.Pixel(2, y)[1] = in.Pixel(2, y)[2] = 200;
  struct C {
    Filter f;
    int inner[2], first[2], last[2], rest;
  } cases[] = {
      {FilterNeonEdgeDistance1, {19, 19}, {17, 17}, {20, 20}, 0},
      {FilterHotEdge1Distance1, {81, 181}, {83, 183}, {80, 180}, 100},
      {FilterHotEdge2Distance1, {54, 184}, {59, 186}, {52, 183}, 100},
      {FilterHotEdge3Distance1, {54, 216}, {59, 214}, {52, 217}, 100},
  };
  for (const C& c : cases) {
    const Bitmap out = Apply(c.f, in, {2, 100, 0});
    for (int32_t y = 0; y < 6; ++y) {
      const int* want = y == 0 ? c.first : (y == 5 ? c.last : c.inner);
      for (int32_t x = 0; x < 6; ++x) {
        const int w = x == 1 ? want[0] : (x == 2 ? want[1] : c.rest);
        ASSERT_EQ(Rgb(out, x, y), (RGB{w, w, w})) << c.inner[0] << " at " << x << "," << y;
      }
    }
  }
  // |r| equal to T counts as below: the largest response is 20 (last row).
  EXPECT_EQ(Apply(FilterHotEdge1Distance1, in, {2, 100, 20}), in);
  EXPECT_EQ(Apply(FilterNeonEdgeDistance1, in, {2, 100, 20}), Flat(6, 6, 0, 0, 0));
  EXPECT_NE(Apply(FilterNeonEdgeDistance1, in, {2, 100, 19}), Flat(6, 6, 0, 0, 0));
}

TEST(NeonHotEdges, RulesOnSmallResponses) {
  const Bitmap flat = Flat(6, 5, 33, 66, 250);
  for (auto kind : {"ホットエッジ 1", "ホットエッジ 2", "ホットエッジ 3"})
    for (const FilterEntry& e : Kind(kind)) EXPECT_EQ(Apply(e.func, flat, {3, 3, 200, 0}), flat) << e.name;
  for (const FilterEntry& e : Kind("ネオンエッジ")) EXPECT_EQ(Apply(e.func, flat, {3, 3, 500, 0}), Flat(6, 5, 0, 0, 0));

  // Top-left pixel at size 2 with red h = -1 and green h = 1 (v = 100), blue v = 200 with h = 1.
  Bitmap b = Flat(3, 3, 0, 0, 0);
  b.Pixel(0, 0)[2] = 100;
  b.Pixel(1, 1)[2] = 103;
  b.Pixel(0, 0)[1] = 100;
  b.Pixel(1, 1)[1] = 99;
  b.Pixel(0, 0)[0] = 200;
  b.Pixel(1, 1)[0] = 199;
  EXPECT_EQ(Rgb(Apply(FilterNeonEdgeDistance1, b, {2, 50, 0}), 0, 0), (RGB{0, 0, 0}));  // E = 50: r = 0
  EXPECT_EQ(Rgb(Apply(FilterHotEdge2Distance1, b, {2, 100, 0}), 0, 0), (RGB{98, 98, 200}));  // 55 / 64 = 0
  EXPECT_EQ(Rgb(Apply(FilterHotEdge3Distance1, b, {2, 100, 0}), 0, 0), (RGB{98, 102, 200}));
  EXPECT_EQ(Rgb(Apply(FilterNeonEdgeDistance1, b, {2, 5000, 0}), 0, 0), (RGB{50, 50, 50}));
  // Hot edge 1 goes to 0 where |r| exceeds v.
  EXPECT_EQ(V(Apply(FilterHotEdge1Distance1, Dot(5, 5, 1, 1, 0, 20), {2, 500, 0}), 1, 1), 0);
  // Magnitudes above 255 give 255.
  EXPECT_EQ(V(Apply(FilterNeonEdgeDistance1, Dot(5, 5, 2, 2, 0, 255), {2, 5000, 0}), 2, 2), 255);
}

TEST(EdgeEffects, WindowsWithoutOffsetKeepOrBlacken) {
  // Pictures narrower or lower than the size, and one-pixel rows or columns: no used offset.
  for (auto [w, h, s] : {std::tuple{5, 3, 10}, std::tuple{1, 6, 2}, std::tuple{6, 1, 2}}) {
    const Bitmap in = Noise(w, h, 9);
    for (const FilterEntry& e : FilterTableEdge()) {
      const std::string_view n = e.name;
      const bool window = n.find("距離を考慮") != std::string_view::npos || n.find("平均") != std::string_view::npos;
      if (!window || n.find("エンボス") != std::string_view::npos) continue;
      const bool blackens = n.find("ネオン") != std::string_view::npos || n.find("ナイト") != std::string_view::npos;
      const Bitmap out = Apply(e.func, in, {s, 500, 0, 255, 255, 255});
      EXPECT_EQ(out, blackens ? Flat(w, h, 0, 0, 0) : in) << n << " " << w << "x" << h;
    }
  }
}

TEST(EdgeEffects, CancelKeepsLowerRowsNotBlackened) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  const Bitmap in = Noise(8, 6);
  EffectState st;
  st.EffectImage = in;
  st.EffectParams[0] = 3;
  st.EffectParams[1] = 500;
  RecordingSink sink(&st, 2);
  st.Progress = &sink;
  FilterNeonEdgeDistance2(st);
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{6, 0}, {6, 1}, {6, 6}}));
  const Bitmap full = Apply(FilterNeonEdgeDistance2, in, {3, 500, 0});
  for (int32_t y = 0; y < 3; ++y) EXPECT_TRUE(SameRow(st.EffectImage, full, y));
  for (int32_t y = 3; y < 6; ++y) EXPECT_TRUE(SameRow(st.EffectImage, in, y));
}

TEST(GlitterCrystalNight, NightVisionScalesTheUnclampedMagnitude) {
  // The top-left pixel at size 2 sees only (1, 1): v = 229 against 100 gives h = 65 in every
  // channel, so F = |r|. F is not clamped before the colour scaling: with the colour (100, 200, 0)
  // F = 650 draws R 254 (65000 / 255), G 255 (509 clamped), and from F = 651 on R is 255 too.
  Bitmap b = Flat(3, 3, 0, 0, 0);
  b.Pixel(0, 0)[0] = b.Pixel(0, 0)[1] = b.Pixel(0, 0)[2] = 229;
  b.Pixel(1, 1)[0] = b.Pixel(1, 1)[1] = b.Pixel(1, 1)[2] = 100;
  EXPECT_EQ(Rgb(Apply(FilterNightVisionDistance1, b, {2, 1000, 0, 100, 200, 0}), 0, 0), (RGB{254, 255, 0}));
  EXPECT_EQ(Rgb(Apply(FilterNightVisionDistance1, b, {2, 1002, 0, 100, 200, 0}), 0, 0), (RGB{255, 255, 0}));
  // The Cross reads E, T and the colour one slot later; its window at (0, 0) is the pixel with
  // (1, 0) and (0, 1): InvMean (26 + 255 + 255) / 3 = 178, h = (178 + 229) / 2 - 127 = 76.
  EXPECT_EQ(Rgb(Apply(FilterNightVisionCross, b, {2, 2, 100, 0, 0, 255, 0}), 0, 0), (RGB{0, 76, 0}));
}
