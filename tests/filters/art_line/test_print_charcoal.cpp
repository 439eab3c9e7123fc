// Copperplate, block print and charcoal drawing 1 and 2.
#include <gtest/gtest.h>

#include "base/parallel_rows.h"
#include "filters/art_area/art_test_util.h"
#include "filters/art_line/art_line.h"

using namespace kavrin;
using namespace arttest;

namespace {

bool AllPixels(const Bitmap& b, RGB c) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (Get(b, x, y) != c) return false;
  return true;
}

// Values in a narrow band, so that no difference of the block print crosses a threshold of 100.
Bitmap FaintNoise(int w, int h, uint32_t seed) {
  Bitmap b = Noise(w, h, seed);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * 3; ++i) b.ScanLine(y)[i] = static_cast<uint8_t>(100 + b.ScanLine(y)[i] % 11);
  return b;
}

}  // namespace

TEST(Copperplate, FlatPicturesAndCancel) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  EXPECT_TRUE(AllPixels(RunFilter(FilterCopperplate, Uniform(4, 3, {255, 255, 255}), {20, 25}), {255, 255, 255}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterCopperplate, Uniform(4, 3, {0, 0, 0}), {20, 25}), {128, 128, 128}));
  // Grey 128 tinted at hue 20 degrees with 45 % saturation is (185, 109, 71); over the flat
  // relief of 128 that blends to (132, 92, 97).
  for (int32_t p2 : {0, 25, 50})
    EXPECT_TRUE(AllPixels(RunFilter(FilterCopperplate, Uniform(5, 4, {128, 128, 128}), {20, p2}), {132, 92, 97}));
  // Cancel during the first pass: each of the four later passes still does its first row.
  EffectState st;
  st.EffectImage = Noise(3, 4, 2);
  st.EffectParams = {20, 25};
  RecordingSink sink(&st, 1);
  st.Progress = &sink;
  FilterCopperplate(st);
  const std::vector<std::pair<int32_t, int32_t>> want = {{4, 0}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}};
  EXPECT_EQ(sink.reports, want);
}

TEST(BlockPrint, FlatAreasTakeTheLeadPixel) {
  struct Case {
    FilterFunc f;
    int dr, dc;
  };
  const Case cases[] = {
      {FilterBlockPrintBottomRightToTopLeft, 1, 1},       {FilterBlockPrintRightToLeft, -1, 1},
      {FilterBlockPrintTopRightToBottomLeft, -1, 1},      {FilterBlockPrintBottomToTop, 1, -1},
      {FilterBlockPrintLeftToRight, -1, -1},              {FilterBlockPrintBottomLeftToTopRight, 1, -1},
      {FilterBlockPrintTopLeftToBottomRight, -1, -1},     {FilterBlockPrintTopToBottom, -1, -1},
      {FilterBlockPrintFaintBottomRightToTopLeft, 1, 1},  {FilterBlockPrintFaintRightToLeft, 0, 1},
      {FilterBlockPrintFaintTopRightToBottomLeft, -1, 1}, {FilterBlockPrintFaintBottomToTop, 1, 0},
      {FilterBlockPrintFaintLeftToRight, 0, -1},          {FilterBlockPrintFaintBottomLeftToTopRight, 1, -1},
      {FilterBlockPrintFaintTopLeftToBottomRight, -1, -1}, {FilterBlockPrintFaintTopToBottom, -1, 0},
  };
  const Bitmap in = FaintNoise(6, 5, 3);
  for (const Case& c : cases) {
    const Bitmap out = RunFilter(c.f, in, {100});
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 6; ++j)
        EXPECT_EQ(Get(out, j, i), Get(in, std::clamp(j + c.dc, 0, 5), std::clamp(i + c.dr, 0, 4)))
            << "lead " << c.dr << "," << c.dc << " at " << j << "," << i;
    EXPECT_TRUE(AllPixels(RunFilter(c.f, Uniform(4, 4, {9, 99, 199}), {1}), {9, 99, 199}));
  }
}

TEST(BlockPrint, StepsCrossTheThreshold) {
  // Black left half, white right half: the two columns at the boundary turn white under
  // right-to-left and black under left-to-right.
  Bitmap half = Uniform(6, 4, {0, 0, 0});
  for (int y = 0; y < 4; ++y)
    for (int x = 3; x < 6; ++x) Put(half, x, y, {255, 255, 255});
  const Bitmap rl = RunFilter(FilterBlockPrintRightToLeft, half, {20});
  const Bitmap lr = RunFilter(FilterBlockPrintLeftToRight, half, {20});
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(Get(rl, 2, y), (RGB{255, 255, 255}));
    EXPECT_EQ(Get(rl, 3, y), (RGB{255, 255, 255}));
    EXPECT_EQ(Get(rl, 1, y), (RGB{0, 0, 0}));
    EXPECT_EQ(Get(lr, 2, y), (RGB{0, 0, 0}));
    EXPECT_EQ(Get(lr, 3, y), (RGB{0, 0, 0}));
    EXPECT_EQ(Get(lr, 4, y), (RGB{255, 255, 255}));
  }
  // A step of 7: three lines cross 20 in the inner rows (21), two do not in the outer ones (14).
  const Bitmap step = Grey(4, 4, {50, 50, 57, 57, 50, 50, 57, 57, 50, 50, 57, 57, 50, 50, 57, 57});
  const Bitmap out = RunFilter(FilterBlockPrintRightToLeft, step, {20});
  EXPECT_EQ(Get(out, 1, 1)[0], 255);
  EXPECT_EQ(Get(out, 1, 0)[0], 57);  // the lead pixel (row -1 clamped, column 2)
  EXPECT_EQ(Get(RunFilter(FilterBlockPrintFaintRightToLeft, step, {20}), 1, 1)[0], 57);
  EXPECT_EQ(Get(RunFilter(FilterBlockPrintFaintRightToLeft, step, {6}), 1, 1)[0], 255);
  EXPECT_EQ(Get(RunFilter(FilterBlockPrintFaintRightToLeft, step, {7}), 1, 1)[0], 57);
  // One column: no horizontal difference; the plain filter shows the pixel above.
  const Bitmap col = Grey(1, 4, {10, 200, 30, 90});
  EXPECT_EQ(RunFilter(FilterBlockPrintFaintRightToLeft, col, {20}), col);
  EXPECT_EQ(RunFilter(FilterBlockPrintRightToLeft, col, {20}), Grey(1, 4, {10, 10, 200, 30}));
}

TEST(Charcoal1, SketchValues) {
  // Flat pictures: white minus the darkness term; the streak keeps them.
  EXPECT_TRUE(AllPixels(RunFilter(FilterCharcoal1FineLineRightToLeft, Uniform(5, 4, {100, 100, 100}), {500, 10, 12}),
                        {240, 240, 240}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterCharcoal1BoldLineColorTopToBottom, Uniform(5, 4, {200, 100, 0}), {500, 10, 12}),
                        {250, 240, 230}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterCharcoal1FineLineColorLeftToRight, Uniform(3, 3, {20, 90, 160}), {500, 0, 12}),
                        {255, 255, 255}));
  // P1 = 2000: an edge value of 13 wipes the pixel out, 12 leaves 15.
  EXPECT_EQ(Get(RunFilter(FilterCharcoal1FineLineRightToLeft, Grey(2, 1, {100, 113}), {2000, 0, 1}), 0, 0),
            (RGB{0, 0, 0}));
  EXPECT_EQ(Get(RunFilter(FilterCharcoal1FineLineRightToLeft, Grey(2, 1, {100, 112}), {2000, 0, 1}), 0, 0),
            (RGB{15, 15, 15}));
  // Bold line: the top-left pixel compares itself with (1, 1); the bottom-right pixel takes
  // (W-2, H-2) against itself.
  const Bitmap g = Grey(3, 3, {100, 0, 0, 0, 110, 0, 0, 0, 0});
  const Bitmap bold = RunFilter(FilterCharcoal1BoldLineColorRightToLeft, g, {100, 0, 1});
  EXPECT_EQ(Get(bold, 0, 0)[0], 245);  // |100 - 110|
  EXPECT_EQ(Get(bold, 2, 2)[0], 145);  // |110 - 0|
}

TEST(Charcoal1, StreakDirections) {
  // With P1 = 0 and P2 = 100 the coloured sketch is the picture itself, so the result is the
  // streak of the input: sample i at (x + i dx, y + i dy) with weight 3 - i.
  struct Case {
    FilterFunc f;
    int dx, dy;
  };
  const Case cases[] = {
      {FilterCharcoal1FineLineColorBottomRightToTopLeft, 1, 1}, {FilterCharcoal1FineLineColorRightToLeft, 1, 0},
      {FilterCharcoal1FineLineColorTopRightToBottomLeft, 1, -1}, {FilterCharcoal1FineLineColorBottomToTop, 0, 1},
      {FilterCharcoal1FineLineColorLeftToRight, -1, 0},          {FilterCharcoal1FineLineColorBottomLeftToTopRight, -1, 1},
      {FilterCharcoal1FineLineColorTopLeftToBottomRight, -1, -1}, {FilterCharcoal1FineLineColorTopToBottom, 0, -1},
  };
  const Bitmap in = Noise(7, 7, 5);
  for (const Case& c : cases) {
    const Bitmap out = RunFilter(c.f, in, {0, 100, 3});
    for (int k = 0; k < 3; ++k) {
      const int expect = (3 * Get(in, 3, 3)[k] + 2 * Get(in, 3 + c.dx, 3 + c.dy)[k] + Get(in, 3 + 2 * c.dx, 3 + 2 * c.dy)[k]) / 6;
      EXPECT_EQ(Get(out, 3, 3)[k], expect) << c.dx << "," << c.dy;
    }
    // The pixel with only itself inside the picture keeps its value; one step from the border
    // two samples count, weighted 3 and 2.
    const int ex = c.dx > 0 ? 6 : 0, ey = c.dy > 0 ? 6 : 0;
    const int fx = c.dx > 0 ? 5 : (c.dx < 0 ? 1 : 3), fy = c.dy > 0 ? 5 : (c.dy < 0 ? 1 : 3);
    EXPECT_EQ(Get(out, ex, ey), Get(in, ex, ey));
    if (c.dx != 0 && c.dy != 0) continue;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(Get(out, fx, fy)[k], (3 * Get(in, fx, fy)[k] + 2 * Get(in, fx + c.dx, fy + c.dy)[k]) / 5);
  }
  // Column W-3 under right-to-left with 12: three samples weighted 12, 11 and 10, over 33.
  const Bitmap row = Grey(6, 1, {0, 0, 0, 30, 60, 90});
  EXPECT_EQ(Get(RunFilter(FilterCharcoal1FineLineColorRightToLeft, row, {0, 100, 12}), 3, 0)[0],
            (12 * 30 + 11 * 60 + 10 * 90) / 33);
  // A streak length below 1 takes no sample: the sketch stays.
  EXPECT_EQ(RunFilter(FilterCharcoal1FineLineColorRightToLeft, in, {0, 100, 0}), in);
}

TEST(Charcoal1, StreaksMatchTheirDefinitionForEveryLength) {
  // Brute force: with P1 = 0 and P2 = 100 the coloured sketch is the input, so every output
  // pixel is the weighted mean of the input samples along the step.
  const FilterFunc funcs[] = {FilterCharcoal1FineLineColorBottomRightToTopLeft, FilterCharcoal1FineLineColorRightToLeft,
                              FilterCharcoal1FineLineColorTopRightToBottomLeft, FilterCharcoal1FineLineColorBottomToTop,
                              FilterCharcoal1FineLineColorLeftToRight,          FilterCharcoal1FineLineColorBottomLeftToTopRight,
                              FilterCharcoal1FineLineColorTopLeftToBottomRight, FilterCharcoal1FineLineColorTopToBottom};
  const int steps[8][2] = {{1, 1}, {1, 0}, {1, -1}, {0, 1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, -1}};
  // On several threads the streaks across rows run in bands of rows that start afresh: the tall
  // picture spans several bands.
  ParallelRowsThreads four(4);
  for (auto [w, h] : {std::pair{11, 7}, std::pair{4, 9}, std::pair{1, 6}, std::pair{6, 1}, std::pair{13, 300}})
    for (int len : {1, 2, 3, 5, 12, 50}) {
      const Bitmap in = Noise(w, h, static_cast<uint32_t>(w * 100 + h * 10 + len));
      for (int k = 0; k < 8; ++k) {
        const Bitmap out = RunFilter(funcs[k], in, {0, 100, len});
        const int dx = steps[k][0], dy = steps[k][1];
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
              int sum = 0, ws = 0;
              for (int i = 0; i < len; ++i) {
                const int sx = x + i * dx, sy = y + i * dy;
                if (sx < 0 || sx >= w || sy < 0 || sy >= h) break;
                sum += (len - i) * in.Pixel(sx, sy)[c];
                ws += len - i;
              }
              ASSERT_EQ(out.Pixel(x, y)[c], sum / ws) << w << "x" << h << " len " << len << " step " << dx << "," << dy
                                                      << " at " << x << "," << y;
            }
      }
    }
}

TEST(Charcoal2, SketchAndMedians) {
  struct Case {
    int v, want;
  };
  for (const Case c : {Case{0, 153}, Case{128, 205}, Case{255, 255}})
    for (auto f : {FilterCharcoal2FineLineColor, FilterCharcoal2FineLine, FilterCharcoal2BoldLineColor, FilterCharcoal2BoldLine})
      EXPECT_TRUE(AllPixels(RunFilter(f, Uniform(5, 4, {c.v, c.v, c.v}), {500, 40, 4}), {c.want, c.want, c.want}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterCharcoal2FineLine, Uniform(3, 3, {40, 90, 10}), {500, 0, 4}), {255, 255, 255}));
  // Without medians and with the colour term at 100 the bold sketch shows the upper-left pixel.
  const Bitmap in = Noise(5, 4, 9);
  const Bitmap bold = RunFilter(FilterCharcoal2BoldLineColor, in, {0, 100, 0});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Get(bold, x, y), Get(in, std::max(x - 1, 0), std::max(y - 1, 0)));
  // A vertical step of 10 at P1 = 500 lowers one column (fine) or two (bold) by 50.
  const Bitmap step = Grey(4, 3, {100, 100, 110, 110, 100, 100, 110, 110, 100, 100, 110, 110});
  const Bitmap fine = RunFilter(FilterCharcoal2FineLine, step, {500, 0, 0});
  const Bitmap wide = RunFilter(FilterCharcoal2BoldLine, step, {500, 0, 0});
  EXPECT_EQ((std::array<int, 4>{Get(fine, 0, 0)[0], Get(fine, 1, 0)[0], Get(fine, 2, 0)[0], Get(fine, 3, 0)[0]}),
            (std::array<int, 4>{255, 205, 255, 255}));
  EXPECT_EQ((std::array<int, 4>{Get(wide, 0, 1)[0], Get(wide, 1, 1)[0], Get(wide, 2, 1)[0], Get(wide, 3, 1)[0]}),
            (std::array<int, 4>{255, 205, 205, 255}));
}

TEST(LineFilters, CancelKeepsTheInputBelowTheLastRow) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  // One pass: rows 0 .. r carry the effect, the rest keeps the input.
  const Bitmap in = Noise(5, 6, 4);
  EffectState st;
  st.EffectImage = in;
  st.EffectParams[0] = 20;
  RecordingSink sink(&st, 2);  // the flag is set after row 1; row 2 still runs
  st.Progress = &sink;
  FilterBlockPrintRightToLeft(st);
  const Bitmap full = RunFilter(FilterBlockPrintRightToLeft, in, {20});
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Get(st.EffectImage, x, y), Get(y <= 2 ? full : in, x, y)) << x << "," << y;

  // Charcoal 2: the sketch in rows 1 .. r, the input below, and row 0 as each later pass left
  // it after computing that row alone (its medians reading row 1 of the source, still the input).
  EffectState c2;
  c2.EffectImage = in;
  c2.EffectParams = {500, 40, 2};
  RecordingSink sink2(&c2, 3);  // cancel after sketch row 2
  c2.Progress = &sink2;
  FilterCharcoal2FineLineColor(c2);
  const Bitmap sketch = RunFilter(FilterCharcoal2FineLineColor, in, {500, 40, 0});
  for (int y = 1; y <= 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Get(c2.EffectImage, x, y), Get(sketch, x, y)) << x << "," << y;
  for (int y = 4; y < 6; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Get(c2.EffectImage, x, y), Get(in, x, y));
  EXPECT_EQ(sink2.reports.size(), 4u + 5u);  // rows 0 .. 3 of the sketch, then five passes of one row
}

TEST(Charcoal1, FineLinePartnersAtTheBorders) {
  // P1 = 100, P2 = 0, P3 = 1: the sketch is 255 minus the grey difference to the partner.
  EXPECT_EQ(RunFilter(FilterCharcoal1FineLineTopToBottom, Grey(2, 2, {0, 50, 90, 200}), {100, 0, 1}),
            Grey(2, 2, {55, 105, 145, 255}));
  EXPECT_EQ(RunFilter(FilterCharcoal1FineLineColorTopToBottom, Grey(1, 1, {70}), {2000, 50, 1}), Grey(1, 1, {163}));
  EXPECT_TRUE(AllPixels(RunFilter(FilterCharcoal1BoldLineLeftToRight, Uniform(4, 4, {255, 255, 255}), {2000, 100, 12}),
                        {255, 255, 255}));
}

TEST(Charcoal2, MedianWindows) {
  // With P1 = 0 and P2 = 100 the coloured fine sketch is the input; one median pass follows.
  const Bitmap edge = Grey(3, 2, {20, 10, 31, 0, 40, 0});
  EXPECT_EQ(Get(RunFilter(FilterCharcoal2FineLineColor, edge, {0, 100, 1}), 1, 0)[0], 25);
  const Bitmap corner = Grey(3, 3, {0, 255, 0, 255, 0, 0, 0, 0, 0});
  EXPECT_EQ(Get(RunFilter(FilterCharcoal2FineLineColor, corner, {0, 100, 1}), 0, 0)[0], 255);
  const Bitmap col = RunFilter(FilterCharcoal2FineLineColor, Grey(1, 4, {10, 200, 30, 90}), {0, 100, 1});
  EXPECT_EQ(Get(col, 0, 1)[0], 30);
  EXPECT_EQ(Get(col, 0, 2)[0], 90);
}
