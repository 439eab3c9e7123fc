// The engines behind the mask dialogs and the trims: blur, hole removal, placement, resize and
// crop, checked against worked values and against direct evaluations of their definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/parallel_rows.h"
#include "files/image_files.h"
#include "app/mask_commands.h"
#include "mask/mask_blur.h"
#include "mask/mask_hole.h"
#include "mask/mask_place.h"
#include "mask/mask_planes.h"
#include "mask/mask_trim.h"
#include "mask_fixture.h"

namespace kavrin {
namespace {

// All three channels get v, so the mask reads as one plane.
Bitmap GreyMask(int32_t w, int32_t h, uint8_t v) {
  Bitmap b(w, h);
  b.Fill(v, v, v);
  return b;
}

void Set(Bitmap& b, int32_t x, int32_t y, uint8_t v) {
  uint8_t* p = b.Pixel(x, y);
  p[0] = p[1] = p[2] = v;
}

// A fixed seed makes each call reproducible; about a quarter of the blue bytes are 255, and grey
// copies blue into green and red so B = G = R in every pixel.
Bitmap RandomMask(int32_t w, int32_t h, uint32_t seed, bool grey) {
  std::mt19937 rng(seed);
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(rng() % 4 == 0 ? 255 : rng() % 256);
      p[1] = grey ? p[0] : static_cast<uint8_t>(rng() % 256);
      p[2] = grey ? p[0] : static_cast<uint8_t>(rng() % 256);
    }
  return b;
}

// ---- Blur -------------------------------------------------------------------------------------

// The weight of one offset, straight from the definition.
int32_t DirectWeight(int32_t sort, int32_t r, int32_t l, int32_t k) {
  // Sort 0 is the plain mean: every offset weighs 1.
  if (sort == 0) return 1;
  int32_t a;
  // The base weight is truncated after adding 1, so where s × s in long double falls just below
  // 2r² it comes out as 2r² rather than 2r² + 1: r = 3 gives 18, while r = 2 and r = 4 give 9 and
  // 33.
  if (sort == 2) {
    const long double s = std::sqrt(2.0L * r * r);
    a = static_cast<int32_t>(s * s + 1);
  } else {
    // Sorts 1 and 3 share the base floor(r√2) + 1: r = 2 gives 3, r = 3 gives 5.
    a = static_cast<int32_t>(std::floor(r * std::sqrt(2.0))) + 1;
  }
  if (l == 0 && k == 0) return a;
  // On an axis d is the whole distance: sort 1 divides the base by it, sort 2 subtracts its
  // square, sort 3 subtracts it.
  if (l == 0 || k == 0) {
    const int32_t d = l == 0 ? std::abs(k) : std::abs(l);
    return sort == 1 ? a / d : sort == 2 ? a - d * d : a - d;
  }
  // Off the axes the distance is Euclidean and each result is floored; sort 2 squares it in long
  // double, as the base is.
  const double u = std::sqrt(static_cast<double>(l * l + k * k));
  if (sort == 1) return static_cast<int32_t>(std::floor(a / u));
  if (sort == 2) return static_cast<int32_t>(std::floor(static_cast<long double>(a) - static_cast<long double>(u) * u));
  return static_cast<int32_t>(std::floor(a - u));
}

Bitmap DirectBlur(const Bitmap& src, int32_t sort, int32_t r, int32_t t) {
  const int32_t W = src.Width(), H = src.Height();
  Bitmap out(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) {
        int64_t S = 0, T = 0;
        // The window runs from −(r − 1) to r − 1 on each axis, cut at the picture edges, so r = 2
        // gives 3 × 3 inside and 2 × 2 at a corner.
        for (int32_t k = -std::min(y, r - 1); k <= std::min(r, H - y) - 1; ++k)
          for (int32_t l = -std::min(x, r - 1); l <= std::min(r, W - x) - 1; ++l) {
            const int32_t w = DirectWeight(sort, r, l, k);
            S += int64_t{w} * src.Pixel(x + l, y + k)[c];
            T += w;
          }
        // t percent of the pixel itself is mixed with (100 − t) percent of the truncated weighted
        // mean S / T, and the sum is truncated again.
        out.Pixel(x, y)[c] = static_cast<uint8_t>(((100 - t) * (S / T) + t * src.Pixel(x, y)[c]) / 100);
      }
  return out;
}

TEST(MaskBlur, BaseWeights) {
  const int32_t one[] = {3, 5, 6, 8, 9, 10, 12, 13, 15, 16, 17, 19, 20, 22, 23, 25, 26, 27, 29};
  const int32_t two[] = {9, 18, 33, 50, 72, 99, 129, 163, 200, 243, 288, 339, 393, 451, 513, 579, 649, 723, 800};
  for (int32_t r = 2; r <= 20; ++r) {
    EXPECT_EQ(BlurBaseWeight(1, r), one[r - 2]) << r;
    EXPECT_EQ(BlurBaseWeight(3, r), one[r - 2]) << r;
    EXPECT_EQ(BlurBaseWeight(2, r), two[r - 2]) << r;
    const auto w = BlurWeights(2, r);
    // Even the far corner offset (r − 1, r − 1) subtracts only 2(r − 1)², which stays below a base
    // of at least 2r².
    for (int32_t v : w) EXPECT_GT(v, 0) << r;  // positive in the whole window
  }
}

// The nine pixels around the hole mix eight 255s and one 0: 2040 / 9 = 226.
TEST(MaskBlur, SingleHoleAndKeptShare) {
  Bitmap m = GreyMask(7, 6, 255);
  Set(m, 3, 2, 0);
  NullProgressSink& none = NullProgressSink::Instance();
  const Bitmap b = BlurMask(m, 0, 2, 0, none);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      const bool near = std::abs(x - 3) <= 1 && std::abs(y - 2) <= 1;
      EXPECT_EQ(Level(b, x, y), near ? 226 : 255) << x << "," << y;  // 2040 / 9
    }
  EXPECT_EQ(BlurMask(m, 2, 5, 100, none), m);  // t = 100 keeps the mask
  // r = 2, plain mean: 2 × 2 at a corner, 2 × 3 on an edge.
  Bitmap c = GreyMask(5, 5, 255);
  Set(c, 0, 0, 0);
  // The corner window holds four pixels, three of them 255 (765 / 4 = 191); the edge window holds
  // six, five of them 255 (1275 / 6 = 212).
  EXPECT_EQ(Level(BlurMask(c, 0, 2, 0, none), 0, 0), 765 / 4);
  EXPECT_EQ(Level(BlurMask(c, 0, 2, 0, none), 1, 0), 1275 / 6);
  // Half of the corner mean 191 and half of the pixel's own 0 give 95.
  EXPECT_EQ(Level(BlurMask(c, 0, 2, 50, none), 0, 0), (50 * 191 + 50 * 0) / 100);
}

TEST(MaskBlur, EveryWeightingMatchesTheDefinition) {
  struct Case {
    int32_t sort, r, t;
    bool grey;
  };
  const Case cases[] = {{0, 2, 0, true},  {0, 4, 30, false}, {1, 3, 0, true},  {1, 5, 10, false},
                        {2, 2, 0, true},  {2, 6, 0, false},  {3, 4, 25, true}, {3, 20, 0, false}};
  NullProgressSink& none = NullProgressSink::Instance();
  for (const Case& c : cases) {
    // The seed changes with sort and radius, so each case blurs a different mask.
    const Bitmap src = RandomMask(23, 17, static_cast<uint32_t>(c.sort * 100 + c.r), c.grey);
    EXPECT_EQ(BlurMask(src, c.sort, c.r, c.t, none), DirectBlur(src, c.sort, c.r, c.t)) << c.sort << " r" << c.r;
  }
  // A picture narrower than the window.
  const Bitmap thin = RandomMask(1, 9, 7, true);
  // r = 5 spans 9 columns, far wider than the single column.
  EXPECT_EQ(BlurMask(thin, 2, 5, 0, none), DirectBlur(thin, 2, 5, 0));
}

TEST(MaskBlur, ProgressPerRow) {
  ParallelRowsThreads one(1);  // a pump after every row (more threads pump once per run of reports)
  RecordingSink sink;
  BlurMask(GreyMask(4, 3, 0), 1, 2, 0, sink);
  // Each report is (height, row), once per row in order.
  EXPECT_EQ(sink.calls, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {3, 1}, {3, 2}}));
  EXPECT_EQ(sink.pumps, 3);
  // An empty picture gives an empty result.
  EXPECT_TRUE(BlurMask(Bitmap(), 0, 2, 0, sink).Empty());
}

// A mask is read as one plane only when B = G = R in every pixel: one byte off anywhere in a row
// (each position of a pixel, the word-wide middle of the row and its tail) makes three.
TEST(MaskPlanesOf, OneByteOffAnywhereMakesThreePlanes) {
  // Widths 1, 8, 9 and 30 put the changed byte in rows of many lengths.
  for (int32_t w : {1, 8, 9, 30}) {
    const Bitmap grey = RandomMask(w, 3, 5, true);
    EXPECT_EQ(MaskPlanes(grey), 1u) << w;
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        Bitmap m = grey;
        // Flipping the lowest bit of one channel of one pixel in the last row is enough to make
        // three planes.
        m.Pixel(x, 2)[c] ^= 1;
        EXPECT_EQ(MaskPlanes(m), 3u) << w << " " << x << " " << c;
      }
  }
}

// The rows run in parallel bands, each thread with its own window (and the plain mean's running
// column sums started afresh where a thread's rows jump): every weighting, grey and colour masks
// taller than many bands, give the one-thread result at any thread count, with every row reported
// in order; so does hole removal, pass after pass.
TEST(MaskRowsInBands, BlurAndHoleRemovalEqualOneThread) {
  NullProgressSink& none = NullProgressSink::Instance();
  for (bool grey : {true, false}) {
    const Bitmap m = RandomMask(150, 260, grey ? 11 : 12, grey);
    for (int32_t sort = 0; sort < 4; ++sort)
      for (int32_t r : {1, 6, 20}) {
        Bitmap one;
        {
          // Scoped so that the one-thread setting has ended before the runs at 4 and 8 threads.
          ParallelRowsThreads t(1);
          one = BlurMask(m, sort, r, 30, none);
        }
        for (int threads : {4, 8}) {
          ParallelRowsThreads t(threads);
          RecordingSink sink;
          EXPECT_EQ(BlurMask(m, sort, r, 30, sink), one) << grey << " sort " << sort << " r" << r << " " << threads;
          // Exactly one report per row, in row order, whichever thread made the row.
          ASSERT_EQ(sink.calls.size(), 260u);
          for (int32_t y = 0; y < 260; ++y) EXPECT_EQ(sink.calls[static_cast<size_t>(y)], std::make_pair(260, y));
        }
      }
    for (bool n8 : {false, true})
      for (int32_t passes : {1, 2, 3}) {
        Bitmap one;
        {
          ParallelRowsThreads t(1);
          one = RemoveMaskHoles(m, n8, passes, none);
        }
        ParallelRowsThreads t(4);
        RecordingSink sink;
        EXPECT_EQ(RemoveMaskHoles(m, n8, passes, sink), one) << grey << " " << n8 << " " << passes;
        // Each pass reports all 260 rows again from row 0.
        ASSERT_EQ(sink.calls.size(), 260u * static_cast<size_t>(passes));
        for (size_t i = 0; i < sink.calls.size(); ++i)
          EXPECT_EQ(sink.calls[i], std::make_pair(260, static_cast<int32_t>(i % 260)));
      }
  }
}

// ---- Hole removal -----------------------------------------------------------------------------

Bitmap DirectMedian(const Bitmap& src, bool n8) {
  // N4 takes the pixel and its four side neighbours, N8 the full 3 × 3, both cut at the edges; an
  // even count, as at corners and sides, averages the two middle values, truncated.
  const int32_t W = src.Width(), H = src.Height();
  Bitmap out(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) {
        std::vector<int> v;
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx) {
            if (!n8 && dx != 0 && dy != 0) continue;
            if (x + dx < 0 || y + dy < 0 || x + dx >= W || y + dy >= H) continue;
            v.push_back(src.Pixel(x + dx, y + dy)[c]);
          }
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        out.Pixel(x, y)[c] = static_cast<uint8_t>(n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
      }
  return out;
}

// One pixel unlike all its neighbours is always outvoted, both for N4 (1 of 5) and for N8 (1 of
// 9).
TEST(MaskHole, HolesCornersAndLines) {
  NullProgressSink& none = NullProgressSink::Instance();
  for (bool n8 : {false, true}) {
    Bitmap m = GreyMask(9, 9, 0);
    Set(m, 4, 4, 255);
    EXPECT_EQ(RemoveMaskHoles(m, n8, 1, none), GreyMask(9, 9, 0)) << n8;
    Bitmap s = GreyMask(9, 9, 255);
    Set(s, 4, 4, 0);
    EXPECT_EQ(RemoveMaskHoles(s, n8, 1, none), GreyMask(9, 9, 255)) << n8;
  }
  // Corner: N4 takes the middle of 3, N8 halves the 2nd and 3rd of 4 (0, 0, 255, 255 → 127).
  Bitmap corner = GreyMask(4, 4, 255);
  Set(corner, 0, 0, 0);
  Set(corner, 1, 0, 0);
  // N4 at the corner sees itself, its right neighbour and the pixel below: 0, 0, 255 gives 0.
  EXPECT_EQ(Level(RemoveMaskHoles(corner, false, 1, none), 0, 0), 0);
  EXPECT_EQ(Level(RemoveMaskHoles(corner, true, 1, none), 0, 0), 127);
  // A line of 0 one pixel high stays with N4 and goes with N8.
  Bitmap line = GreyMask(12, 7, 255);
  for (int32_t x = 0; x < 12; ++x) Set(line, x, 3, 0);
  const Bitmap n4 = RemoveMaskHoles(line, false, 1, none);
  // Inside the line N4 sees three 0s of five.
  for (int32_t x = 1; x < 11; ++x) EXPECT_EQ(Level(n4, x, 3), 0) << x;  // the ends see 0, 0, 255, 255
  EXPECT_EQ(Level(n4, 0, 3), 127);
  // N8 sees three 0s of nine inside the line; at its ends two 0s of six leave both middle values
  // at 255.
  EXPECT_EQ(RemoveMaskHoles(line, true, 1, none), GreyMask(12, 7, 255));
}

TEST(MaskHole, MatchesTheDefinitionAndPassesChain) {
  NullProgressSink& none = NullProgressSink::Instance();
  for (bool grey : {true, false})
    for (bool n8 : {false, true}) {
      const Bitmap src = RandomMask(19, 13, grey ? 3 : 4, grey);
      const Bitmap once = RemoveMaskHoles(src, n8, 1, none);
      EXPECT_EQ(once, DirectMedian(src, n8)) << grey << n8;
      // Two passes give the same mask as one pass run on the result of one pass.
      EXPECT_EQ(RemoveMaskHoles(src, n8, 2, none), RemoveMaskHoles(once, n8, 1, none)) << grey << n8;
    }
  for (int32_t w : {1, 2}) {  // pictures without an inside
    const Bitmap small = RandomMask(w, 3, 9, true);
    EXPECT_EQ(RemoveMaskHoles(small, true, 1, none), DirectMedian(small, true));
  }
  RecordingSink sink;
  RemoveMaskHoles(GreyMask(3, 2, 0), true, 2, sink);
  // Each pass reports (height, row) for every row, so two passes over two rows give four reports.
  EXPECT_EQ(sink.calls, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {2, 1}, {2, 0}, {2, 1}}));
}

// ---- Placement --------------------------------------------------------------------------------

TEST(MaskPlace, BilinearAndNearestWorkedValues) {
  Bitmap file(2, 1);
  Set(file, 0, 0, 0);
  Set(file, 1, 0, 255);
  Bitmap target = GreyMask(4, 1, 9);
  // Choice 1 interpolates: position 0.5 is half way between 0 and 255, and the last column repeats
  // the last pixel; the 9s are all overwritten.
  PlaceInto(file, target, {0, 0, 4, 1}, 1, nullptr);
  EXPECT_EQ((std::vector<int>{Level(target, 0, 0), Level(target, 1, 0), Level(target, 2, 0), Level(target, 3, 0)}),
            (std::vector<int>{0, 128, 255, 255}));
  // Choice 0 repeats each file pixel twice.
  PlaceInto(file, target, {0, 0, 4, 1}, 0, nullptr);
  EXPECT_EQ((std::vector<int>{Level(target, 0, 0), Level(target, 1, 0), Level(target, 2, 0), Level(target, 3, 0)}),
            (std::vector<int>{0, 0, 255, 255}));
}

TEST(MaskPlace, StretchOntoAnotherSize) {
  // 100 × 100 file whose pixel (x, y) is x + y mod 256 onto 200 × 50: column j from x = j / 2,
  // row i from y = 2i.
  Bitmap file(100, 100);
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 100; ++x) Set(file, x, y, static_cast<uint8_t>((x + 3 * y) % 256));
  const Bitmap mask = GreyMask(200, 50, 7);
  const Bitmap near = LoadMaskPicture(file, mask, 0, 0, false, {}, nullptr);
  for (int32_t i = 0; i < 50; ++i)
    for (int32_t j = 0; j < 200; ++j) ASSERT_EQ(Level(near, j, i), (j / 2 + 6 * i) % 256) << j << "," << i;
}

TEST(MaskPlace, SaveThenLoadIsTheIdentity) {
  const Bitmap mask = RandomMask(31, 17, 11, true);
  const auto path = std::filesystem::temp_directory_path() / "kavrin_masksel_roundtrip.msk";
  // Written and read back through a temporary file, which is removed before the checks.
  WriteMaskFile(path.string(), mask);
  const Bitmap file = ReadMaskFile(path.string());
  std::filesystem::remove(path);
  // At the same size both choices give the mask back exactly.
  for (int32_t choice : {0, 1}) EXPECT_EQ(LoadMaskPicture(file, GreyMask(31, 17, 3), 0, choice, true, {}, nullptr), mask) << choice;
}

TEST(MaskPlace, UserRectangleWithAndWithoutClearing) {
  const Bitmap mask = RandomMask(60, 50, 5, true);
  const Bitmap file = GreyMask(8, 8, 0);
  RecordingSink sink;
  const Bitmap kept = LoadMaskPicture(file, mask, 1, 1, false, {10, 10, 20, 20}, &sink);
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 60; ++x) {
      const bool in = x >= 10 && x < 30 && y >= 10 && y < 30;
      // Only the 20 × 20 rectangle at (10, 10) takes the file's 0; every other pixel keeps its old
      // level.
      ASSERT_EQ(Level(kept, x, y), in ? 0 : Level(mask, x, y)) << x << "," << y;
    }
  // Progress runs over the rows of the rectangle, with total 30 = top + height and rows from 10 to
  // 29.
  EXPECT_EQ(sink.calls.front(), (std::pair<int32_t, int32_t>{30, 10}));
  EXPECT_EQ(sink.calls.back(), (std::pair<int32_t, int32_t>{30, 29}));
  const Bitmap cleared = LoadMaskPicture(file, mask, 1, 0, true, {10, 10, 20, 20}, nullptr);
  EXPECT_EQ(Box(cleared), (std::array<int32_t, 4>{10, 10, 29, 29}));
  // With clearing, everything outside the rectangle is 255, so just its 400 pixels differ from a
  // blank mask.
  EXPECT_EQ(Changed(Blank(mask), cleared), 400);
  // Past the edge: clipped, the file still scaled to W × H (only its upper-left part placed).
  Bitmap ramp(4, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) Set(ramp, x, y, static_cast<uint8_t>(10 * x + y));
  // The 4 × 4 ramp is scaled to 8 × 8 at (6, 8) but only a 4 × 2 part fits inside the 10 × 10
  // mask.
  const Bitmap edge = LoadMaskPicture(ramp, GreyMask(10, 10, 255), 1, 0, true, {6, 8, 8, 8}, nullptr);
  EXPECT_EQ(Box(edge), (std::array<int32_t, 4>{6, 8, 9, 9}));
  EXPECT_EQ(Level(edge, 9, 9), 10 * 1 + 0);  // (3, 1) of the 8 × 8 placement → (1, 0) of the file
}

TEST(MaskPlace, ColourFileKeepsItsChannels) {
  Bitmap file(1, 1);
  file.Fill(10, 200, 90);
  const Bitmap out = LoadMaskPicture(file, GreyMask(3, 2, 255), 0, 1, true, {}, nullptr);
  EXPECT_EQ(out.Pixel(2, 1)[0], 10);
  EXPECT_EQ(out.Pixel(2, 1)[1], 200);
  EXPECT_EQ(out.Pixel(2, 1)[2], 90);
  // With an empty file the mask is returned unchanged.
  EXPECT_EQ(LoadMaskPicture(Bitmap(), GreyMask(3, 2, 4), 0, 1, true, {}, nullptr), GreyMask(3, 2, 4));  // nothing to place
}

// ---- Resize -----------------------------------------------------------------------------------

TEST(MaskResize, BoxMovedAndScaled) {
  Bitmap mask = GreyMask(200, 120, 255);
  for (int32_t y = 20; y < 50; ++y)
    for (int32_t x = 10; x < 60; ++x) Set(mask, x, y, static_cast<uint8_t>(x % 2 ? 0 : 100));
  const MaskBounds b = FindMaskBounds(mask, 200, 120);
  // The bounds are inclusive, so 59 − 10 + 1 = 50 columns and 49 − 20 + 1 = 30 rows.
  const Bitmap cut = CutOut(mask, b.left, b.top, b.right, b.bottom);
  ASSERT_EQ(cut.Width(), 50);
  ASSERT_EQ(cut.Height(), 30);
  // Put back at its own place and size, the box gives the mask back with either choice.
  for (int32_t choice : {0, 1}) EXPECT_EQ(ResizeMaskBox(cut, mask, choice, true, {10, 20, 50, 30}, nullptr), mask) << choice;
  // Doubled to 100 × 60, each box pixel covers 2 × 2 target pixels.
  const Bitmap big = ResizeMaskBox(cut, mask, 0, true, {10, 20, 100, 60}, nullptr);
  EXPECT_EQ(Box(big), (std::array<int32_t, 4>{10, 20, 109, 79}));
  EXPECT_EQ(Level(big, 10, 20), 100);  // from (0, 0) of the box: column 10
  EXPECT_EQ(Level(big, 12, 22), 0);    // from (1, 1): column 11
  const Bitmap moved = ResizeMaskBox(cut, mask, 0, true, {20, 20, 50, 30}, nullptr);
  EXPECT_EQ(Box(moved), (std::array<int32_t, 4>{20, 20, 69, 49}));
  // Without clearing, the old selection at columns 10..19 survives next to the moved one.
  const Bitmap over = ResizeMaskBox(cut, mask, 0, false, {20, 20, 50, 30}, nullptr);
  EXPECT_EQ(Box(over), (std::array<int32_t, 4>{10, 20, 69, 49}));
  EXPECT_EQ(Level(over, 10, 30), 100);  // the old selection stays left of the new rectangle
  // 254 belongs to the box, 255 does not.
  Bitmap faint = GreyMask(30, 30, 255);
  // Any level below 255 counts as selected.
  Set(faint, 7, 9, 254);
  const MaskBounds f = FindMaskBounds(faint, 30, 30);
  EXPECT_TRUE(f.found);
  EXPECT_EQ((std::array<int32_t, 4>{f.left, f.top, f.right, f.bottom}), (std::array<int32_t, 4>{7, 9, 7, 9}));
}

// ---- Trim -------------------------------------------------------------------------------------

using MaskTrim = MaskDoc;

TEST_F(MaskTrim, DraggedRectangleStopsAtTheEdges) {
  Set(m_.DocMask, 95, 75, 0);
  m_.Zoom = 50;  // the crop resets it
  // At zoom 50 the screen points double; the release at 400, 400 is cut to the 100 × 80 picture,
  // which leaves columns 90..99 and rows 70..79.
  Gesture(1301, {{'P', 45, 35}, {'M', 60, 60}, {'R', 200, 200}});  // image 90, 70 .. 400, 400
  EXPECT_EQ(m_.DocImage.Width(), 10);
  EXPECT_EQ(m_.DocImage.Height(), 10);
  EXPECT_EQ(m_.ImageWidth, 10);
  EXPECT_EQ(m_.DocMask.Width(), 10);
  // Mask pixel (95, 75) lands at (95 − 90, 75 − 70).
  EXPECT_EQ(Level(m_.DocMask, 5, 5), 0);  // the selection moves with the picture
  EXPECT_EQ(m_.Zoom, 100);
  EXPECT_EQ(host_.undoSteps, 1);
  // A click without a drag still crops, here to one pixel of the 10 × 10 picture.
  Click(1301, 3, 4);
  EXPECT_EQ(m_.DocImage.Width(), 1);
  EXPECT_EQ(m_.DocImage.Height(), 1);
}

TEST_F(MaskTrim, RectangleMissingThePictureChangesNothing) {
  const Bitmap image = m_.DocImage;
  Gesture(1301, {{'P', 150, 10}, {'R', 180, 30}});
  EXPECT_EQ(m_.DocImage, image);
  // The gesture still pushes one undo step even though the picture is unchanged.
  EXPECT_EQ(host_.undoSteps, 1);
}

TEST_F(MaskTrim, FixedSize) {
  Open(150, 400);
  m_.ToolTrimSettle.Width = 200;
  m_.ToolTrimSettle.Height = 200;
  Set(m_.DocMask, 0, 150, 0);
  // The 200-pixel width is cut to the picture's 150; the 200 rows are centred on the clicked row
  // 250.
  Click(1302, 75, 250);  // rows 150..349, all 150 columns
  EXPECT_EQ(m_.DocImage.Width(), 150);
  EXPECT_EQ(m_.DocImage.Height(), 200);
  EXPECT_EQ(Level(m_.DocMask, 0, 0), 0);
  // Near a corner the crop moves inside.
  Open(300, 300);
  m_.ToolTrimSettle.Width = 100;
  m_.ToolTrimSettle.Height = 50;
  Set(m_.DocMask, 299, 299, 0);
  // A crop centred at (295, 298) would run past the picture, so it is moved until its lower right
  // corner is (299, 299), which becomes (99, 49).
  Click(1302, 295, 298);
  EXPECT_EQ(m_.DocImage.Width(), 100);
  EXPECT_EQ(m_.DocImage.Height(), 50);
  EXPECT_EQ(Level(m_.DocMask, 99, 49), 0);
  // Open leaves the 100 × 50 crop size in place; near the top left corner the crop starts at (0,
  // 0).
  Open(300, 300);
  Set(m_.DocMask, 0, 0, 0);
  Click(1302, 2, 1);
  EXPECT_EQ(Level(m_.DocMask, 0, 0), 0);
}

}  // namespace
}  // namespace kavrin

namespace kavrin {
namespace {

// Tiny and empty pictures through every engine (the sanitizer run's smoke test).
TEST(MaskSmoke, TinyAndEmptyPictures) {
  NullProgressSink& none = NullProgressSink::Instance();
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 5}, std::pair{6, 1}, std::pair{2, 2}}) {
    const Bitmap m = RandomMask(w, h, static_cast<uint32_t>(w * 10 + h), false);
    // r = 20 makes windows far larger than pictures of at most 6 pixels on a side.
    for (int32_t sort = 0; sort < 4; ++sort) EXPECT_EQ(BlurMask(m, sort, 20, 0, none), DirectBlur(m, sort, 20, 0));
    for (bool n8 : {false, true}) EXPECT_EQ(RemoveMaskHoles(m, n8, 3, none).Width(), w);
    Bitmap t = m;
    // Interpolating onto a target of the file's own size gives back the file exactly.
    PlaceInto(m, t, {0, 0, w, h}, 1, nullptr);
    EXPECT_EQ(t, m);
  }
  EXPECT_TRUE(BlurMask(Bitmap(), 2, 5, 0, none).Empty());
  EXPECT_TRUE(RemoveMaskHoles(Bitmap(), true, 2, none).Empty());
  Bitmap target = GreyMask(3, 3, 9);
  // An empty file, a rectangle outside the 3 × 3 target and a rectangle of width 0 all leave the
  // target untouched.
  PlaceInto(Bitmap(), target, {0, 0, 3, 3}, 1, nullptr);
  PlaceInto(GreyMask(2, 2, 0), target, {5, 5, 3, 3}, 0, nullptr);
  PlaceInto(GreyMask(2, 2, 0), target, {0, 0, 0, 3}, 0, nullptr);
  EXPECT_EQ(target, GreyMask(3, 3, 9));
  // A box wholly outside the picture cuts out nothing.
  EXPECT_TRUE(CutOut(GreyMask(3, 3, 0), 5, 5, 9, 9).Empty());
}

class MaskSmokeDoc : public MaskDoc {};

TEST_F(MaskSmokeDoc, EveryToolOnAOnePixelPicture) {
  Open(1, 1);
  // Each mask tool gets a fresh mask, and each gesture drags off the one-pixel picture and ends at
  // a negative x.
  for (int16_t code : {1211, 1212, 1221, 1222, 1231, 1241, 1251}) {
    m_.DocMask.Fill(255, 255, 255);
    Gesture(code, {{'P', 0, 0}, {'M', 30, 30}, {'R', -5, 40}});
  }
  Gesture(1301, {{'P', 0, 0}, {'R', 0, 0}});
  EXPECT_EQ(m_.DocImage.Width(), 1);
  Gesture(1302, {{'P', 0, 0}, {'R', 0, 0}});
  EXPECT_EQ(m_.DocImage.Width(), 1);
  // One undo step for each of the seven tool gestures and each of the two crops.
  EXPECT_EQ(host_.undoSteps, 9);
  EXPECT_TRUE(host_.errors.empty());
  // A document without a picture: nothing happens, nothing breaks.
  Open(0, 0);
  // On a document without a picture no tool reports an error.
  for (int16_t code : {1211, 1221, 1231, 1241, 1251, 1301, 1302}) Click(code, 0, 0);
  EXPECT_TRUE(host_.errors.empty());
}

}  // namespace
}  // namespace kavrin
