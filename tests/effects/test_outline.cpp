// The painting effect's six outline methods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "effects/outline.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::FlatBgr;
using test::RecordingSink;

// Takes the bitmap by value, so the method changes only this copy and the caller's picture stays
// as it was. The cancel flag starts at 0, so no pass is cut short, and the recorded reports are
// dropped.
Bitmap Outline(OutlineMethod m, Bitmap in, OutlineValues v) {
  std::atomic<uint8_t> cancel{0};
  RecordingSink sink;
  m(in, v, cancel, sink);
  return in;
}

// Fills every byte of each row (width × 3, in B, G, R order) from a linear congruential generator,
// keeping bits 16 to 23 of the state. The same seed always gives the same picture, so two runs can
// be compared byte for byte.
Bitmap Noise(int32_t w, int32_t h, uint32_t seed) {
  Bitmap b(w, h);
  uint32_t s = seed;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w * 3; ++x) {
      s = s * 1103515245u + 12345u;
      b.ScanLine(y)[x] = static_cast<uint8_t>(s >> 16);
    }
  return b;
}

// True when every pixel has all three channels at `level`. An empty bitmap has no pixels to check,
// so it also gives true.
bool AllGrey(const Bitmap& b, int level) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      const uint8_t* p = b.Pixel(x, y);
      if (p[0] != level || p[1] != level || p[2] != level) return false;
    }
  return true;
}

// Read as PlainSharpSingle reads them: v1 is the gain on the step to the lower-right neighbour, v2
// the gain on darkness, and v3 the threshold the result must pass.
const OutlineValues kSharp{1000, 50, 128};

// Checks the six kinds in list order and the lookup by caption. A caption with a trailing space
// finds nothing, so the match is exact.
TEST(OutlineKinds, TableInListOrder) {
  const auto kinds = OutlineKinds();
  ASSERT_EQ(kinds.size(), 6u);
  const std::vector<std::string_view> captions{"エッジ部分全体", "くっきりとした1本線", "くっきりとした2本線",
                                               "ぼやけた細線",     "ぼやけた太線",         "輪郭をトレース"};
  const std::vector<OutlineMethod> methods{LineEdgeWhole, LineSharpSingle, LineSharpDouble,
                                           LineBlurThin,  LineBlurThick,   LineTrace};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(kinds[i].caption, captions[i]);
    EXPECT_EQ(kinds[i].method, methods[i]);
    EXPECT_EQ(FindOutlineKind(captions[i]), &kinds[i]);
  }
  EXPECT_EQ(FindOutlineKind("くっきりとした1本線 "), nullptr);
  EXPECT_EQ(kinds[0].rows[0].max, 2000);
  EXPECT_TRUE(kinds[0].rows[1].caption.empty());
  EXPECT_EQ(kinds[3].rows[1].def, 224);
  EXPECT_EQ(kinds[4].rows[0].def, 0);
  EXPECT_EQ(kinds[4].rows[1].def, 192);
  EXPECT_TRUE(kinds[4].rows[2].caption.empty());
  EXPECT_EQ(kinds[5].rows[2].caption, "数字.3 :");
}

TEST(LineEdgeWhole, GainOfTheLargestChannelStep) {
  // With no step anywhere, a uniform picture gives white at any gain.
  EXPECT_TRUE(AllGrey(Outline(LineEdgeWhole, FlatBgr(9, 6, 30, 90, 200), {1000, 0, 0}), 255));
  // A vertical step between columns 1 and 2, of `step` in green only.
  auto stepped = [](int step) {
    Bitmap b = FlatBgr(4, 3, 0, 100, 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 2; x < 4; ++x) b.Pixel(x, y)[1] = static_cast<uint8_t>(100 + step);
    return b;
  };
  struct Case {
    int step, gain, grey;
  } cases[] = {{10, 1000, 155}, {26, 1000, 0}, {155, 1, 254}, {13, 2000, 0}, {12, 2000, 15}};
  for (const Case& c : cases) {
    const Bitmap out = Outline(LineEdgeWhole, stepped(c.step), {c.gain, 0, 0});
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(out.Pixel(1, y)[0], c.grey) << c.step << " " << c.gain;
      EXPECT_EQ(out.Pixel(1, y)[2], c.grey);
      // Column 0 matches column 1 and column 3 has only its equal pixel below, so neither sees the
      // step.
      EXPECT_EQ(out.Pixel(0, y)[1], 255);
      EXPECT_EQ(out.Pixel(3, y)[1], 255);  // last column: only the pixel below
    }
  }
  // 度合 1: nothing darker than 253, whatever the picture.
  const Bitmap out = Outline(LineEdgeWhole, Noise(20, 20, 3), {1, 0, 0});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_GE(out.Pixel(x, y)[0], 253);
  EXPECT_EQ(out.Pixel(19, 19)[0], 255);  // bottom-right: no neighbour
}

TEST(LineTrace, BandsAndContours) {
  const Bitmap in = Noise(23, 17, 11);
  const Bitmap a = Outline(LineTrace, in, {64, 128, 192});
  // Any order of the same three thresholds gives the same picture, so only the set of band limits
  // matters.
  EXPECT_EQ(a, Outline(LineTrace, in, {192, 64, 128}));
  EXPECT_EQ(a, Outline(LineTrace, in, {128, 192, 64}));
  EXPECT_TRUE(AllGrey(Outline(LineTrace, in, {0, 0, 0}), 255));
  // All three at 128: the contour of the single threshold, drawn on the upper and left side.
  Bitmap half = FlatBgr(6, 4, 100, 100, 100);
  for (int y = 0; y < 4; ++y)
    for (int x = 3; x < 6; ++x) {
      uint8_t* p = half.Pixel(x, y);
      p[0] = p[1] = p[2] = 130;
    }
  // The step from 100 to 130 crosses 128 only between columns 2 and 3, and the line falls on
  // column 2, the darker side.
  const Bitmap c = Outline(LineTrace, half, {128, 128, 128});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(c.Pixel(x, y)[1], x == 2 ? 0 : 255) << x << "," << y;
}

TEST(LineSharp, UniformPicturesAtTheDefaults) {
  struct Case {
    uint8_t b, g, r;
    int grey;
  } cases[] = {{0, 0, 0, 0},       {1, 1, 1, 0},     {2, 2, 2, 255},  {128, 128, 128, 255},
               {255, 255, 255, 255}, {0, 0, 255, 76}, {0, 255, 0, 149}, {255, 0, 0, 29}};
  for (const Case& c : cases) {
    const Bitmap out = Outline(LineSharpSingle, FlatBgr(7, 5, c.b, c.g, c.r), kSharp);
    EXPECT_TRUE(AllGrey(out, c.grey)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  // The threshold at 255 gives black on anything; T 0 gives white below 255 and black at it.
  EXPECT_TRUE(AllGrey(Outline(LineSharpSingle, Noise(9, 9, 5), {1000, 50, 255}), 0));
  EXPECT_TRUE(AllGrey(Outline(LineSharpSingle, FlatBgr(5, 5, 9, 9, 9), {1000, 0, 254}), 255));
  EXPECT_TRUE(AllGrey(Outline(LineSharpSingle, FlatBgr(5, 5, 9, 9, 9), {1000, 0, 255}), 0));
}

// The median of the clipped window removes a single dark pixel. In a corner window of four, for
// example, the two middle values are both 255.
TEST(LineSharp, ALonePixelLeavesNoTrace) {
  for (auto [x, y] : {std::pair{3, 2}, std::pair{0, 2}, std::pair{0, 0}, std::pair{6, 4}}) {
    Bitmap in = FlatBgr(7, 5, 255, 255, 255);
    uint8_t* p = in.Pixel(x, y);
    p[0] = p[1] = p[2] = 0;
    EXPECT_TRUE(AllGrey(Outline(LineSharpSingle, in, kSharp), 255)) << x << "," << y;
  }
}

// The sharp sequence written out plainly (clipped windows sorted per channel), to hold the fast
// passes to the definition on pictures with every kind of window.
Bitmap PlainSharpSingle(const Bitmap& in, OutlineValues v) {
  // Rank filter over each channel's clipped 3 × 3 window. Interior windows have 9 values, edge
  // windows 6 and corner windows 4. `median` picks the middle value; otherwise the middle values
  // are averaged with weights.
  const int w = in.Width(), h = in.Height();
  auto rank = [&](const Bitmap& src, bool median) {
    Bitmap out = src;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
          std::vector<int> s;
          for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
            for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) s.push_back(src.Pixel(xx, yy)[c]);
          std::sort(s.begin(), s.end());
          int r = 0;
          if (s.size() == 9) r = median ? s[4] : (s[3] + 2 * s[4] + s[5]) / 4;
          if (s.size() == 6) r = median ? (s[2] + s[3]) / 2 : (s[1] + 3 * s[2] + 3 * s[3] + s[4]) / 8;
          if (s.size() == 4) r = median ? (s[1] + s[2]) / 2 : (s[0] + 3 * s[1] + 3 * s[2] + s[3]) / 8;
          out.Pixel(x, y)[c] = static_cast<uint8_t>(r);
        }
    return out;
  };
  // The median pass comes first and the weighted-middle pass runs on its result.
  const Bitmap cleaned = rank(rank(in, true), false);
  Bitmap out = cleaned;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // In the last column or row the neighbour index stays on the pixel itself. At the
      // bottom-right corner the pixel is compared with itself, so the step there is 0.
      const int nx = x + 1 < w ? x + 1 : x, ny = y + 1 < h ? y + 1 : y;
      int k[3];
      for (int c = 0; c < 3; ++c) {
        const int a = cleaned.Pixel(x, y)[c], b = cleaned.Pixel(nx, ny)[c];
        const int val = 255 - (std::abs(a - b) * v.v1) / 100 - ((255 - a) * v.v2) / 100;
        k[c] = val > v.v3 ? 255 : 0;
      }
      uint8_t* p = out.Pixel(x, y);
      // Each k is 0 or 255, so the weighted grey (red 2990, green 5870, blue 1140 per 10000) can
      // take only eight values.
      p[0] = p[1] = p[2] = static_cast<uint8_t>((k[2] * 2990 + k[1] * 5870 + k[0] * 1140) / 10000);
    }
  return out;
}

TEST(LineSharp, FastPassesMatchThePlainDefinition) {
  // The sizes include 2 × 2, 3 × 3 and narrow strips, so that corner and edge windows are compared
  // as well as interior ones.
  for (auto [w, h] : {std::pair{37, 23}, std::pair{2, 2}, std::pair{3, 3}, std::pair{18, 5}, std::pair{19, 4}}) {
    for (uint32_t seed : {1u, 2u}) {
      const Bitmap in = Noise(w, h, seed);
      for (OutlineValues v : {kSharp, OutlineValues{300, 20, 60}})
        EXPECT_EQ(Outline(LineSharpSingle, in, v), PlainSharpSingle(in, v)) << w << "x" << h << " seed " << seed;
    }
  }
}

TEST(LineSharp, OutputsAreOneOfEightGreys) {
  // Each level is the sum of some of the three channel weights at 255, for example 29 + 76 = 105
  // and 149 + 76 = 225.
  const std::set<int> levels{0, 29, 76, 105, 149, 178, 225, 255};
  for (OutlineMethod m : {LineSharpSingle, LineSharpDouble}) {
    const Bitmap out = Outline(m, Noise(31, 19, 7), kSharp);
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x) EXPECT_TRUE(levels.count(out.Pixel(x, y)[0])) << x << "," << y;
  }
}

TEST(LineBlur, LevelTable) {
  // The table sends the first value to 0, the second to 255 and the point half-way between to 128.
  // Entries outside that range run on past 0 and 255 without clamping.
  const auto t = LevelTable(64, 224);
  EXPECT_EQ(t[0], -101);
  EXPECT_EQ(t[64], 0);
  EXPECT_EQ(t[144], 128);
  EXPECT_EQ(t[224], 255);
  EXPECT_EQ(t[255], 304);
  const auto t2 = LevelTable(0, 192);
  EXPECT_EQ(t2[96], 128);
  EXPECT_EQ(t2[192], 255);
  // With the first value above the second, the table falls as the index rises.
  EXPECT_EQ(LevelTable(200, 100)[255], -139);
  // When both values are equal, the table jumps from 0 to 128 to 255 at that value.
  const auto eq = LevelTable(100, 100);
  EXPECT_EQ(eq[99], 0);
  EXPECT_EQ(eq[100], 128);
  EXPECT_EQ(eq[101], 255);
  // Values beyond the sliders' 0..255 are taken at the nearest end (no quotient can overflow).
  EXPECT_EQ(LevelTable(INT32_MIN, INT32_MIN + 1), LevelTable(0, 0));
  EXPECT_EQ(LevelTable(-5, 1000), LevelTable(0, 255));
}

TEST(Outline, ValuesBeyondTheSlidersAreHeldToThem) {
  const Bitmap in = Noise(12, 9, 5);
  // A gain of INT32_MAX gives the same result as 2000, the largest value in the table's first row.
  EXPECT_EQ(Outline(LineEdgeWhole, in, {INT32_MAX, 0, 0}), Outline(LineEdgeWhole, in, {2000, 0, 0}));
  EXPECT_EQ(Outline(LineSharpSingle, in, {INT32_MAX, INT32_MIN, 128}), Outline(LineSharpSingle, in, {2000, 0, 128}));
  EXPECT_EQ(Outline(LineBlurThin, in, {INT32_MIN, INT32_MAX, 0}), Outline(LineBlurThin, in, {0, 255, 0}));
}

TEST(LineBlur, UniformPictures) {
  const Bitmap flat = FlatBgr(8, 6, 40, 90, 160);
  EXPECT_TRUE(AllGrey(Outline(LineBlurThin, flat, {64, 224, 0}), 255));
  EXPECT_TRUE(AllGrey(Outline(LineBlurThick, flat, {0, 192, 0}), 255));
  EXPECT_TRUE(AllGrey(Outline(LineBlurThin, flat, {100, 100, 0}), 255));
  EXPECT_TRUE(AllGrey(Outline(LineBlurThin, flat, {255, 255, 0}), 128));
  EXPECT_TRUE(AllGrey(Outline(LineBlurThin, flat, {200, 100, 0}), 0));
}

TEST(LineBlur, StepPictureGivesTwoOrFourBlackColumns) {
  Bitmap step = FlatBgr(12, 7, 255, 255, 255);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 6; ++x) {
      uint8_t* p = step.Pixel(x, y);
      p[0] = p[1] = p[2] = 0;
    }
  const Bitmap thin = Outline(LineBlurThin, step, {64, 224, 0});
  const Bitmap thick = Outline(LineBlurThick, step, {0, 192, 0});
  // In the thick result, row 1 shows one of the near-white greys left by the second cycle, while
  // row 3 is pure white.
  EXPECT_EQ(thick.Pixel(3, 1)[1], 254);
  EXPECT_EQ(thick.Pixel(3, 3)[1], 255);
  for (int y = 1; y < 6; ++y)
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(thin.Pixel(x, y)[1], (x == 5 || x == 6) ? 0 : 255) << "thin " << x << "," << y;
      // The second cycle sees the first one's grey corners: a few pixels beside the band are 254.
      if (x >= 4 && x <= 7)
        EXPECT_EQ(thick.Pixel(x, y)[1], 0) << "thick " << x << "," << y;
      else
        EXPECT_GE(thick.Pixel(x, y)[1], 254) << "thick " << x << "," << y;
    }
  // A single black column: black on itself, white beside it (inner rows).
  Bitmap column = FlatBgr(9, 6, 255, 255, 255);
  for (int y = 0; y < 6; ++y) {
    uint8_t* p = column.Pixel(4, y);
    p[0] = p[1] = p[2] = 0;
  }
  const Bitmap col = Outline(LineBlurThin, column, {64, 224, 0});
  for (int y = 1; y < 5; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(col.Pixel(x, y)[0], x == 4 ? 0 : 255) << x << "," << y;
}

// pixel_passes is the number of row loops a method runs. Each loop reports every row once, so 9
// rows give 9 × pixel_passes reports.
struct MethodCase {
  const char* name;
  OutlineMethod m;
  OutlineValues v;
  int pixel_passes;
};
const MethodCase kMethods[] = {{"edge", LineEdgeWhole, {1000, 0, 0}, 1},  {"sharp1", LineSharpSingle, kSharp, 3},
                               {"sharp2", LineSharpDouble, kSharp, 6},    {"thin", LineBlurThin, {64, 224, 0}, 3},
                               {"thick", LineBlurThick, {0, 192, 0}, 6},  {"trace", LineTrace, {64, 128, 192}, 2}};

TEST(Outline, GreyOutputAndProgressPerPixelPass) {
  for (const MethodCase& c : kMethods) {
    Bitmap pic = Noise(13, 9, 21);
    std::atomic<uint8_t> cancel{0};
    RecordingSink sink;
    c.m(pic, c.v, cancel, sink);
    ASSERT_EQ(pic.Width(), 13);
    ASSERT_EQ(pic.Height(), 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 13; ++x) {
        const uint8_t* p = pic.Pixel(x, y);
        // Every method except trace writes equal channels. Trace is checked only for pure black or
        // white in blue.
        if (c.m != LineTrace) {
          EXPECT_EQ(p[0], p[1]) << c.name;
          EXPECT_EQ(p[1], p[2]) << c.name;
        } else {
          EXPECT_TRUE(p[0] == 0 || p[0] == 255) << c.name;
        }
      }
    EXPECT_EQ(sink.Count(), 9 * c.pixel_passes) << c.name;
    // Each report carries the total row count, then the current row index.
    EXPECT_EQ(sink.reports.front(), std::make_pair(9, 0)) << c.name;
    EXPECT_EQ(sink.reports.back(), std::make_pair(9, 8)) << c.name;
  }
}

TEST(Outline, CancelShortensEveryLaterPassButStillReplaces) {
  for (const MethodCase& c : kMethods) {
    const Bitmap in = Noise(10, 8, 4);
    Bitmap pic = in;
    std::atomic<uint8_t> cancel{0};
    // A sink that cancels during the second report of the first pass.
    struct CancelSink : RecordingSink {
      std::atomic<uint8_t>* flag = nullptr;
      void ReportProgress(int32_t t, int32_t p) override {
        RecordingSink::ReportProgress(t, p);
        // The flag is raised while the second report is being handled, that is, during row 1 of
        // the first pass.
        if (Count() == 2) *flag = 1;
      }
    } sink;
    sink.flag = &cancel;
    c.m(pic, c.v, cancel, sink);
    // The flag is tested before the report: three rows of the first pass, the third reporting
    // the end, then one row of each later pixel pass.
    EXPECT_EQ(sink.Count(), 3 + (c.pixel_passes - 1)) << c.name;
    EXPECT_EQ(sink.reports[1], std::make_pair(8, 1)) << c.name;
    EXPECT_EQ(sink.reports[2], std::make_pair(8, 8)) << c.name;
    EXPECT_EQ(sink.reports.back(), std::make_pair(8, 8)) << c.name;
    ASSERT_EQ(pic.Width(), 10);
    // Edge-whole has a single pass, so rows it did not reach still hold the noise input, while row
    // 0 was already rewritten.
    if (c.m == LineEdgeWhole) {
      // Rows the pass did not reach keep the input.
      EXPECT_EQ(std::vector<uint8_t>(pic.ScanLine(5), pic.ScanLine(5) + 30),
                std::vector<uint8_t>(in.ScanLine(5), in.ScanLine(5) + 30));
      EXPECT_NE(std::vector<uint8_t>(pic.ScanLine(0), pic.ScanLine(0) + 30),
                std::vector<uint8_t>(in.ScanLine(0), in.ScanLine(0) + 30));
    }
  }
}

TEST(Outline, PicturesOnePixelWideOrHigh) {
  // Only the neighbours that exist are used; a uniform picture stays line-free.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 6}, std::pair{6, 1}, std::pair{2, 2}, std::pair{1, 2}}) {
    for (const MethodCase& c : kMethods) {
      const Bitmap out = Outline(c.m, FlatBgr(w, h, 150, 150, 150), c.v);
      ASSERT_EQ(out.Width(), w);
      ASSERT_EQ(out.Height(), h);
      EXPECT_TRUE(AllGrey(out, 255)) << c.name << " " << w << "x" << h;
    }
    // The output is not checked here; the runs only cover noise input on these thin sizes.
    for (const MethodCase& c : kMethods) Outline(c.m, Noise(w, h, 9), c.v);  // never reads outside
  }
  // One column with a step: the column rule of the edge pass finds it.
  Bitmap col = FlatBgr(1, 6, 255, 255, 255);
  for (int y = 3; y < 6; ++y) {
    uint8_t* p = col.Pixel(0, y);
    p[0] = p[1] = p[2] = 0;
  }
  // A picture one column wide still has its step found along the column.
  const Bitmap out = Outline(LineBlurThin, col, {64, 224, 0});
  EXPECT_EQ(out.Pixel(0, 0)[0], 255);
  EXPECT_LT(out.Pixel(0, 3)[0], 128);
  // Empty pictures pass through, also those with rows but no columns (the thumbnail of a tall,
  // narrow document) and columns but no rows.
  for (const MethodCase& c : kMethods)
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 2000}, std::pair{6, 0}}) {
      // Each empty shape comes back empty with its height kept, including 0 × 2000 with rows but
      // no columns.
      const Bitmap out = Outline(c.m, Bitmap(w, h), c.v);
      EXPECT_TRUE(out.Empty()) << c.name << " " << w << "x" << h;
      EXPECT_EQ(out.Height(), h) << c.name;
    }
}

}  // namespace
}  // namespace kavrin
