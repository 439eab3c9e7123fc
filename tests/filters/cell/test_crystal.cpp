#include "cell_test_support.h"

#include <algorithm>
#include <vector>

#include "filters/cell/cell_common.h"
#include "base/parallel_rows.h"

using namespace kavrin;
using namespace kavrin::celltest;

TEST(Crystal, DiscOfOneCellCoveringThePicture) {
  // With a huge largest size the first cell is cut to the picture; one pass paints its disc in the
  // mean colour. Pixel (0, 0) holds 255 in blue, every other pixel 0.
  struct Case {
    int w, h;
    std::vector<std::string> rows;
  } cases[] = {
      {4, 4, {"?...", ".ccc", ".ccc", ".ccc"}},
      {2, 2, {"?.", ".c"}},
      {3, 3, {"?..", ".c.", "..."}},
      {6, 2, {"?.ccc.", "..ccc."}},
  };
  const int64_t t = 77;
  FixedClock clock(t);
  RandomSeed(static_cast<uint32_t>(t));
  const int32_t cw = RandomBelow(1000000) + 1, ch = RandomBelow(1000000) + 1;
  ASSERT_GE(cw, 6);
  ASSERT_GE(ch, 4);
  for (const auto& c : cases) {
    Bitmap in = Uniform(c.w, c.h, 0, 0, 0);
    in.Pixel(0, 0)[0] = 255;
    const Bitmap out = Apply(FilterCrystalCircle, in, {1000000, 1});
    const int mean = 255 / (c.w * c.h);
    for (int y = 0; y < c.h; ++y)
      EXPECT_EQ(RowMask(out, y, {mean, 0, 0}, {0, 0, 0}), c.rows[static_cast<size_t>(y)]) << c.w << "x" << c.h;
    EXPECT_EQ(RandomGetState(), StateAfterDraws(t, 2));
  }
}

TEST(Crystal, OnePixelPicturesAcrossPasses) {
  FixedClock clock(5);
  const Bitmap one = Uniform(1, 1, 10, 20, 30);
  // Every cell is 1 × 1: a disc paints nothing, a square takes its treated colour every pass, and
  // each pass means the result of the one before.
  EXPECT_EQ(Apply(FilterCrystalCircleInverted, one, {10, 3}), one);
  EXPECT_EQ(Px(Apply(FilterCrystalSquareInverted, one, {10, 10, 3}), 0, 0), (std::vector<int>{245, 235, 225}));
  EXPECT_EQ(Apply(FilterCrystalSquareInverted, one, {10, 10, 4}), one);
  EXPECT_EQ(Px(Apply(FilterCrystalSquareColorOffset, one, {10, 10, 100, -100, 1, 2}), 0, 0),
            (std::vector<int>{12, 0, 230}));
  // Random with ranges of 1: unchanged, two size draws and six colour draws per cell and pass.
  EXPECT_EQ(Apply(FilterCrystalSquareRandom, one, {10, 10, 1, 1, 1, 3}), one);
  EXPECT_EQ(RandomGetState(), StateAfterDraws(5, 3 * 8));
}

TEST(Crystal, WidthIsDrawnBeforeHeight) {
  // Largest width 1, largest height huge: every cell is one column of the picture (cut at the
  // bottom), so each column takes the inverted mean of itself.
  FixedClock clock(21);
  const Bitmap out = Apply(FilterCrystalSquareInverted, Coords(5, 4), {1, 1000000, 1});
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Px(out, x, y), (std::vector<int>{255 - x, 254, 248})) << x << "," << y;
  EXPECT_EQ(RandomGetState(), StateAfterDraws(21, 5 * 2));
}

TEST(Crystal, SeedFromTheClock) {
  const Bitmap in = Coords(40, 30);
  Bitmap a, b, c;
  {
    FixedClock clock(100);
    a = Apply(FilterCrystalSquare, in, {10, 10, 4});
    b = Apply(FilterCrystalSquare, in, {10, 10, 4});
  }
  {
    FixedClock clock(101);
    c = Apply(FilterCrystalSquare, in, {10, 10, 4});
  }
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(FrostedGlass, CrystalDiscsWithFixedSettings) {
  const Bitmap in = Coords(60, 45);
  struct Case {
    Fn fn;
    int size;
  } cases[] = {{FilterFrostedGlassSmallFaces, 10}, {FilterFrostedGlassMediumFaces, 20}, {FilterFrostedGlassLargeFaces, 30}};
  FixedClock clock(3);
  for (const auto& c : cases) {
    const Bitmap out = Apply(c.fn, in, {});
    EXPECT_EQ(out, Apply(FilterCrystalCircle, in, {c.size, 25})) << c.size;
    EXPECT_NE(out, in);
  }
  // A uniform picture keeps its colour; a picture one pixel wide has only cells that paint nothing.
  const Bitmap grey = Uniform(31, 17, 90, 90, 90);
  EXPECT_EQ(Apply(FilterFrostedGlassLargeFaces, grey, {}), grey);
  EXPECT_EQ(Apply(FilterFrostedGlassSmallFaces, Coords(1, 40), {}), Coords(1, 40));
}

namespace {

// The crystal passes as one plain loop over the cells, each taking its mean from a copy of the
// previous pass's result and painting at once: what the filter's chunked, parallel passes must
// give bit for bit.
Bitmap CrystalByOneLoop(const Bitmap& in, bool disc, int32_t sw, int32_t sh, int32_t passes, const cell::Treatment& treat) {
  Bitmap dst = in;
  const int32_t w = in.Width(), h = in.Height();
  for (int32_t pass = 0; pass < passes; ++pass) {
    const Bitmap src = dst;
    const std::vector<const uint8_t*> rows = RowTable(src);
    for (int32_t y = 0; y < h;) {
      int32_t ch = 1;
      for (int32_t x = 0; x < w;) {
        int32_t cw = RandomBelow(sw) + 1;
        ch = RandomBelow(sh) + 1;
        cw = std::min(cw, w - x);
        ch = std::min(ch, h - y);
        int32_t R, G, B;
        cell::CellMean(rows.data(), x, y, cw, ch, R, G, B);
        treat.Apply(R, G, B);
        const int64_t a = cw / 2, b = ch / 2;
        for (int32_t j = 0; j < ch; ++j)
          for (int32_t i = 0; i < cw; ++i)
            if (!disc || (i - a) * (i - a) + (j - b) * (j - b) < a * b) {
              uint8_t* p = dst.Pixel(x + i, y + j);
              p[0] = static_cast<uint8_t>(Clamp255(B));
              p[1] = static_cast<uint8_t>(Clamp255(G));
              p[2] = static_cast<uint8_t>(Clamp255(R));
            }
        x += cw;
      }
      y += ch;
    }
  }
  return dst;
}

}  // namespace

TEST(Crystal, ChunkedPassesEqualOneLoopOverTheCells) {
  // Big enough for many chunks of rows of cells, with tall cells reaching over chunk borders.
  Bitmap in(157, 203);
  for (int32_t y = 0; y < in.Height(); ++y)
    for (int32_t x = 0; x < in.Width(); ++x) {
      uint8_t* p = in.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 7 + y * 3);
      p[1] = static_cast<uint8_t>((x * y) >> 3);
      p[2] = static_cast<uint8_t>(y * 11 ^ x);
    }
  struct Case {
    Fn fn;
    std::vector<int32_t> slots;
    bool disc;
    int32_t sw, sh, passes;
    cell::Treatment treat;
  } cases[] = {
      {FilterCrystalCircle, {6, 3}, true, 6, 6, 3, {}},
      {FilterCrystalSquare, {3, 17, 2}, false, 3, 17, 2, {}},
      {FilterCrystalSquareRandom, {5, 9, 40, 1, 90, 2}, false, 5, 9, 2, {cell::Treat::Random, 40, 1, 90}},
      {FilterCrystalCircleColorOffset, {8, -20, 30, 255, 2}, true, 8, 8, 2, {cell::Treat::ColorOffset, -20, 30, 255}},
      {FilterCrystalSquareInverted, {1, 40, 1}, false, 1, 40, 1, {cell::Treat::Inverted}},
      {FilterFrostedGlassSmallFaces, {}, true, 10, 10, 25, {}},
  };
  const int64_t t = 1234;
  FixedClock clock(t);
  for (const auto& c : cases)
    for (int threads : {1, 4}) {
      ParallelRowsThreads limit(threads);
      const Bitmap got = Apply(c.fn, in, c.slots);
      const uint64_t state = RandomGetState();
      RandomSeed(static_cast<uint32_t>(t));
      const Bitmap want = CrystalByOneLoop(in, c.disc, c.sw, c.sh, c.passes, c.treat);
      EXPECT_TRUE(got == want) << c.slots.size() << " slots, " << threads << " threads";
      EXPECT_EQ(state, RandomGetState());
    }
}
