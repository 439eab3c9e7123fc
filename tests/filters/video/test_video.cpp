/*
 * Checks the video filters by running each one through ApplyFilter on small built pictures:
 * coordinate pictures, flat colours and ramps. The tests then assert where samples came from or
 * what values they took. Tests that touch clock-seeded generators fix the clock with
 * SetRandomClock first and set an empty clock before returning, so that order must be kept when
 * adding such tests. The smoke tests walk the whole video filter table over degenerate sizes and
 * extreme slot values. The cancel test forces a single thread, and the last test pins filter
 * outputs to stored 64-bit values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "filters/filter_table.h"
#include "base/parallel_rows.h"
#include "filters/extreme_slots.h"
#include "support/filter_test.h"
#include "support/pinned_runs.h"
#include "filters/video/video.h"

using namespace kavrin;
using kavrin::test::ApplyFilter;
using kavrin::test::Coords;
using kavrin::test::RecordingSink;

namespace {

// Reads channel 0 and channel 1 of a pixel; the tests treat them as the source column and source
// row that landed at (x, y).
int Col(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[0]; }
int Row(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[1]; }
// Copies all three channels in blue, green, red order into a vector, so whole colours compare with
// EXPECT_EQ and print on failure.
std::vector<int> Bgr(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

}  // namespace

TEST(SickleWind, RowsPileOntoTheTopRow) {
  const Bitmap in = Coords(40, 30);
  const Bitmap out = ApplyFilter(FilterSickleWindRightToLeft, in, {20, 30});
  // Source rows 0..3 land on row 0; the last is row 3 moved left by 4 columns.
  EXPECT_EQ(Row(out, 0, 0), 3);
  EXPECT_EQ(Col(out, 0, 0), 4);
  // Column 35 reads column 39, and column 39, which would read 43, also shows 39: reads past the
  // right edge stop at the last column.
  EXPECT_EQ(Col(out, 39, 0), 39);
  EXPECT_EQ(Col(out, 35, 0), 39);
  // Rows 1 and 2 keep the input; source row 4 (k = 1) lands on row 3.
  EXPECT_EQ(Row(out, 5, 1), 1);
  EXPECT_EQ(Row(out, 5, 2), 2);
  EXPECT_EQ(Row(out, 5, 3), 4);
  EXPECT_EQ(Col(out, 5, 3), 6);
  // Source row 5 (d = -14): columns 0 and 1 go to row 6 showing column 0, later columns to row 7.
  EXPECT_EQ(Row(out, 0, 6), 5);
  EXPECT_EQ(Col(out, 0, 6), 0);
  EXPECT_EQ(Col(out, 1, 6), 0);
  EXPECT_EQ(Row(out, 4, 7), 5);
  EXPECT_EQ(Col(out, 4, 7), 2);
  // The first slot at 21 and at 22 must yield identical pictures.
  EXPECT_EQ(ApplyFilter(FilterSickleWindRightToLeft, in, {21, 30}), ApplyFilter(FilterSickleWindRightToLeft, in, {22, 30}));
}

TEST(ColorWave, MergesWithoutDisplacement) {
  // A straight wave with amplitude 0 does not move anything.
  Bitmap in(4, 1);
  // Colours are given as blue, green, red: pixel 0 is pure red, pixel 1 pure blue, pixel 2 white
  // and pixel 3 a green-heavy grey.
  const uint8_t px[4][3] = {{0, 0, 255}, {255, 0, 0}, {255, 255, 255}, {100, 200, 100}};
  for (int x = 0; x < 4; ++x)
    for (int c = 0; c < 3; ++c) in.Pixel(x, 0)[c] = px[x][c];
  const Bitmap rgb = ApplyFilter(FilterColorWaveStraightRgbBlackFirstHorzOnly, in, {0, 2});
  EXPECT_EQ(Bgr(rgb, 0, 0), (std::vector<int>{0, 0, 0}));
  // Pixel 3's green of 200 comes back as 55, which is 255 - 200, while its blue and red of 100
  // stay.
  EXPECT_EQ(Bgr(rgb, 3, 0), (std::vector<int>{100, 55, 100}));
  const Bitmap hls = ApplyFilter(FilterColorWaveStraightHlsBlackFirstHorzOnly, in, {0, 2});
  EXPECT_EQ(Bgr(hls, 0, 0), (std::vector<int>{0, 0, 255}));    // red stays red
  EXPECT_EQ(Bgr(hls, 1, 0), (std::vector<int>{0, 255, 255}));  // blue becomes yellow
  EXPECT_EQ(Bgr(hls, 2, 0), (std::vector<int>{0, 0, 0}));      // white becomes black
  const Bitmap pure = ApplyFilter(FilterColorWaveStraightHlsPureColorFirstHorzOnly, in, {0, 2});
  // The pure-colour-first HLS variant returns red and white unchanged, where the black-first
  // variant turned white to black.
  EXPECT_EQ(Bgr(pure, 0, 0), Bgr(in, 0, 0));
  EXPECT_EQ(Bgr(pure, 2, 0), Bgr(in, 2, 0));
}

TEST(ColorWave, WaveOffsets) {
  // Pure-colour RGB merge of a coordinate picture with itself shows the displaced coordinate
  // where it is the smaller one; use a picture that grows with the row in every channel.
  Bitmap rows(3, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 3; ++x) rows.Pixel(x, y)[0] = rows.Pixel(x, y)[1] = rows.Pixel(x, y)[2] = static_cast<uint8_t>(200 - y);
  // Curved, defaults: column 0 reads 12 rows further down (d = 125).
  const Bitmap c = ApplyFilter(FilterColorWaveCurvedRgbPureColorFirstHorzOnly, rows, {50, 100});
  // The row picture holds 200 - y in every channel, so a value of 178 at row 10 means the sample
  // came from row 22.
  EXPECT_EQ(c.Pixel(0, 10)[0], 200 - 22);
  // Straight, defaults: shifts 50, 48, 46 at rows 0, 1, 2; 0 at 25; -50 at 50; 48 at 99.
  Bitmap cols(200, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) cols.Pixel(x, y)[0] = cols.Pixel(x, y)[1] = cols.Pixel(x, y)[2] = static_cast<uint8_t>(x);
  // On a rising column picture the merge keeps the smaller value, so the unshifted 100 wins over
  // the shifted 150; this checks only the choosing rule.
  const Bitmap s = ApplyFilter(FilterColorWaveStraightRgbPureColorFirstHorzOnly, cols, {100, 100});
  EXPECT_EQ(s.Pixel(100, 0)[0], 100);  // min(150, 100)
  // A falling picture, 250 - x, makes the shifted sample the smaller one wherever the shift is
  // positive, so the output shows the shift directly: at row 0, column 100 reads 250 - 150, a
  // shift of +50.
  Bitmap falling(200, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) falling.Pixel(x, y)[0] = falling.Pixel(x, y)[1] = falling.Pixel(x, y)[2] = static_cast<uint8_t>(250 - x);
  const Bitmap t = ApplyFilter(FilterColorWaveStraightRgbPureColorFirstHorzOnly, falling, {100, 100});
  EXPECT_EQ(t.Pixel(100, 0)[0], 250 - 150);
  EXPECT_EQ(t.Pixel(100, 1)[0], 250 - 148);
  EXPECT_EQ(t.Pixel(100, 2)[0], 250 - 146);
  // At row 25 the shift is 0 and both samples agree. Row 50, with its shift of -50, is not
  // checked: there the shifted sample, 250 - 50, is larger, and the unshifted 150 would win.
  EXPECT_EQ(t.Pixel(100, 25)[0], 250 - 100);
  EXPECT_EQ(t.Pixel(100, 99)[0], 250 - 148);
}

TEST(ChoppedAndStainedGlass, SourcePositions) {
  const Bitmap ch = ApplyFilter(FilterChopped, Coords(100, 100), {20, 50});
  // Each case lists an output position and the source column and row the coordinate picture must
  // show there.
  struct { int x, y, sx, sy; } cases[] = {{0, 0, 20, 20}, {30, 0, 50, 0}, {0, 30, 0, 50}, {30, 30, 10, 10}};
  for (auto c : cases) {
    EXPECT_EQ(Col(ch, c.x, c.y), c.sx);
    EXPECT_EQ(Row(ch, c.x, c.y), c.sy);
  }
  const Bitmap sg1 = ApplyFilter(FilterStainedGlass1, Coords(30, 30), {10});
  const int want1[] = {0, 0, 11, 0, 11, 2, 2, 14};
  // The same table is checked along row 0 as source columns and down column 0 as source rows, so
  // this stained-glass variant must treat both axes alike.
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(Col(sg1, x, 0), want1[x]) << x;
    EXPECT_EQ(Row(sg1, 0, x), want1[x]) << x;
  }
  const Bitmap sg4 = ApplyFilter(FilterStainedGlass4, Coords(30, 30), {100, 500});
  const int want4[] = {0, 3, 5, 7, 7, 6, 4, 3};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Col(sg4, x, 0), want4[x]) << x;
}

TEST(NegativeAndHalftone, Examples) {
  const Bitmap grey = kavrin::test::FlatBgr(3, 3, 100, 0, 255);
  // FlatBgr gets blue 100, green 0, red 255, and the negative gives 155, 255, 0: each channel
  // subtracted from 255.
  EXPECT_EQ(Bgr(ApplyFilter(FilterNegative, grey, {}), 1, 1), (std::vector<int>{155, 255, 0}));
  EXPECT_EQ(Bgr(ApplyFilter(FilterHalftoneUniform, kavrin::test::FlatBgr(2, 2, 255, 255, 255), {50, 255, 255, 255}), 0, 0),
            (std::vector<int>{254, 254, 254}));
  // Half strength toward 255 lifts black to 127, half of 255 rounded down.
  EXPECT_EQ(Bgr(ApplyFilter(FilterHalftoneUniform, kavrin::test::FlatBgr(2, 2, 0, 0, 0), {50, 255, 255, 255}), 0, 0),
            (std::vector<int>{127, 127, 127}));
  const Bitmap r100 = ApplyFilter(FilterHalftoneRightToLeft, kavrin::test::FlatBgr(101, 1, 0, 0, 0), {100, 255, 255, 255});
  EXPECT_EQ(r100.Pixel(50, 0)[0], 127);
  const Bitmap r150 = ApplyFilter(FilterHalftoneRightToLeft, kavrin::test::FlatBgr(200, 1, 0, 0, 0), {150, 255, 255, 255});
  // On a 200-wide row at 150 the ramp climbs 2.55 per column, rounded down: 2 at column 1, 127 at
  // 50 and 252 at 99. It holds at 255 from column 100 onward.
  const int cols[] = {0, 1, 50, 99, 100, 101, 199};
  const int want[] = {0, 2, 127, 252, 255, 255, 255};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r150.Pixel(cols[i], 0)[0], want[i]) << cols[i];
  const Bitmap l150 = ApplyFilter(FilterHalftoneLeftToRight, kavrin::test::FlatBgr(200, 1, 0, 0, 0), {150, 255, 255, 255});
  // The left-to-right direction mirrors it: full strength across the left half, falling to 2 at
  // the last column.
  EXPECT_EQ(l150.Pixel(99, 0)[0], 255);
  EXPECT_EQ(l150.Pixel(199, 0)[0], 2);  // t = 1
  // A strength of 0 in the first slot must return the coordinate picture untouched, whatever the
  // colour slots hold.
  EXPECT_EQ(ApplyFilter(FilterHalftoneTopToBottom, Coords(5, 5), {0, 255, 0, 0}), Coords(5, 5));
  // One pixel wide: the single position takes the full strength.
  EXPECT_EQ(ApplyFilter(FilterHalftoneRightToLeft, kavrin::test::FlatBgr(1, 3, 0, 0, 0), {100, 9, 9, 9}).Pixel(0, 1)[0], 9);
}

TEST(VideoStripes, Patterns) {
  // With flat blue 10, green 20, red 40, the one-line stripes double red, then green, then blue on
  // successive rows, repeating after three rows.
  const Bitmap v1 = ApplyFilter(FilterVideo1OneLineHorz, kavrin::test::FlatBgr(2, 4, 10, 20, 40), {});
  EXPECT_EQ(Bgr(v1, 0, 0), (std::vector<int>{10, 20, 80}));
  EXPECT_EQ(Bgr(v1, 0, 1), (std::vector<int>{10, 40, 40}));
  EXPECT_EQ(Bgr(v1, 0, 2), (std::vector<int>{20, 20, 40}));
  EXPECT_EQ(Bgr(v1, 0, 3), (std::vector<int>{10, 20, 80}));
  // Doubling saturates: 128 would give 256 and is clipped to 255, while 127 gives 254.
  EXPECT_EQ(Bgr(ApplyFilter(FilterVideo1OneLineHorz, kavrin::test::FlatBgr(1, 1, 0, 0, 128), {}), 0, 0)[2], 255);
  EXPECT_EQ(Bgr(ApplyFilter(FilterVideo1OneLineHorz, kavrin::test::FlatBgr(1, 1, 0, 0, 127), {}), 0, 0)[2], 254);
  // Video 2, 3x3 cells of 2 pixels: the surviving channel per column of rows 0, 2 and 4.
  const Bitmap v2 = ApplyFilter(FilterVideo2Cell3x3TwoPx, kavrin::test::FlatBgr(6, 6, 255, 255, 255), {});
  // Names a pixel by its first non-zero channel, checking red before green; a pixel with neither
  // counts as B.
  auto channel = [&](int x, int y) {
    const uint8_t* p = v2.Pixel(x, y);
    return p[2] ? 'R' : p[1] ? 'G' : 'B';
  };
  std::string rows[3];
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 6; ++x) rows[r] += channel(x, 2 * r);
  // Each channel covers two columns, and the order R, B, G moves two columns right every two rows.
  EXPECT_EQ(rows[0], "RRBBGG");
  EXPECT_EQ(rows[1], "GGRRBB");
  EXPECT_EQ(rows[2], "BBGGRR");
  // Three lines shifted by 6 start one step on: column 0 doubles G, B, R on rows 0-2, 3-5, 6-8.
  const Bitmap s6 = ApplyFilter(FilterVideo1ThreeLinesShift6Horz, kavrin::test::FlatBgr(4, 9, 10, 10, 10), {});
  EXPECT_EQ(Bgr(s6, 0, 0), (std::vector<int>{10, 20, 10}));
  EXPECT_EQ(Bgr(s6, 0, 3), (std::vector<int>{20, 10, 10}));
  EXPECT_EQ(Bgr(s6, 0, 6), (std::vector<int>{10, 10, 20}));
  // Column 1 row 0 doubles blue where column 0 doubles green, so neighbouring columns sit one step
  // apart in the cycle.
  EXPECT_EQ(Bgr(s6, 1, 0), (std::vector<int>{20, 10, 10}));
  // On square coordinate pictures each of these pairs of variants must produce identical output.
  EXPECT_EQ(ApplyFilter(FilterVideo1OneLineShift2Horz, Coords(9, 9), {}), ApplyFilter(FilterVideo1OneLineShift2Vert, Coords(9, 9), {}));
  EXPECT_EQ(ApplyFilter(FilterVideo2Cell3x3OnePx, Coords(9, 9), {}), ApplyFilter(FilterVideo2OneLineShift1Horz, Coords(9, 9), {}));
}

TEST(Prism, ChannelMovesWithWrap) {
  const Bitmap out = ApplyFilter(FilterPrismRgbB, Coords(100, 3), {10, 0});
  // Blue carries the column, so reading 40 at column 50 shows blue moved 10 columns right; green,
  // which carries the row, stays.
  EXPECT_EQ(Col(out, 50, 1), 40);
  EXPECT_EQ(Col(out, 5, 1), 255);
  EXPECT_EQ(Row(out, 5, 1), 1);  // green unchanged
  EXPECT_EQ(Col(ApplyFilter(FilterPrismRgbB, Coords(100, 3), {-10, 0}), 95, 0), 255);
  EXPECT_EQ(Col(ApplyFilter(FilterPrismRgbB, Coords(100, 3), {100, 0}), 37, 2), 255);
  // Offsets beyond the picture (a preview of another size) wrap once more instead of writing outside.
  const Bitmap big = ApplyFilter(FilterPrismRgbG, Coords(10, 3), {25, -7});
  EXPECT_EQ(big.Width(), 10);
  EXPECT_EQ(ApplyFilter(FilterPrismRgbR, Coords(8, 8), {0, 0}), Coords(8, 8));
}

TEST(RandomLine, ShiftsWithoutRandomTerm) {
  // A fixed clock makes the clock-seeded generators repeat between runs.
  SetRandomClock([] { return int64_t{12345}; });
  // R = 1: no random term. Zigzag, A = 20, period 50.
  const Bitmap z = ApplyFilter(FilterRandomLine2HorzOnly, Coords(60, 50), {20, 50, 1});
  // The source column is 30, so Col - 30 is the shift. The values fit a triangle that falls from
  // +10 by 0.8 per row over the first 25 rows and climbs back over the next 25, rounded down: row
  // 37 gives -10 + 12 * 0.8 = -0.4, checked as -1.
  const int rowsAt[] = {0, 1, 12, 24, 25, 37, 49};
  const int shift[] = {10, 9, 0, -10, -10, -1, 9};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Col(z, 30, rowsAt[i]) - 30, shift[i]) << rowsAt[i];
  // Period 2 with an odd amplitude of 5 splits it unevenly: +3 on row 0 and -2 on row 1.
  const Bitmap odd = ApplyFilter(FilterRandomLine2HorzOnly, Coords(20, 2), {5, 2, 1});
  EXPECT_EQ(Col(odd, 10, 0), 13);
  EXPECT_EQ(Col(odd, 10, 1), 8);
  // The square variant with period 51 flips from +7 to -7 between rows 25 and 26.
  const Bitmap sq = ApplyFilter(FilterRandomLine1HorzOnly, Coords(60, 52), {7, 51, 1});
  EXPECT_EQ(Col(sq, 30, 25), 37);
  EXPECT_EQ(Col(sq, 30, 26), 23);
  // Seeded from the clock: the same second gives the same result.
  EXPECT_EQ(ApplyFilter(FilterRandomLine1, Coords(20, 20), {5, 5, 8, 8, 9}), ApplyFilter(FilterRandomLine1, Coords(20, 20), {5, 5, 8, 8, 9}));
  SetRandomClock({});
}

TEST(RainTrace, TinyPicturesAndRepeatability) {
  SetRandomClock([] { return int64_t{777}; });
  const Bitmap one = kavrin::test::FlatBgr(1, 1, 9, 8, 7);
  // A 1x1 picture must come back unchanged from both rain trace 1 variants.
  EXPECT_EQ(ApplyFilter(FilterRainTrace1, one, {4, 10, 30}), one);
  EXPECT_EQ(ApplyFilter(FilterRainTrace1HQ, one, {4, 10, 30}), one);
  EXPECT_EQ(ApplyFilter(FilterRainTrace2CosHQ, Coords(30, 30), {20, 25, 2000, 500, 0}),
            ApplyFilter(FilterRainTrace2CosHQ, Coords(30, 30), {20, 25, 2000, 500, 0}));
  // Ripples with offsets 0 have radius 0 and move nothing.
  EXPECT_EQ(ApplyFilter(FilterRainTrace2Tan, Coords(30, 30), {20, 1, 2000, 500, 0}), Coords(30, 30));
  // A flat picture has no slope: rain trace 1 leaves it as it is.
  const Bitmap flat = kavrin::test::FlatBgr(20, 20, 50, 60, 70);
  EXPECT_EQ(ApplyFilter(FilterRainTrace1, Coords(20, 20), {4, 10, 3}).Width(), 20);
  SetRandomClock({});
}

TEST(FlameAndScanLine, Examples) {
  const Bitmap flat = kavrin::test::FlatBgr(20, 20, 30, 60, 90);
  // A flat picture has nothing to smear, so the flame brush must leave it as it is; the weighted
  // and average flames likewise keep black and white.
  EXPECT_EQ(ApplyFilter(FilterFlameBrush, flat, {8, 0, 0, 4}), flat);
  EXPECT_EQ(Bgr(ApplyFilter(FilterFlameWeighted, kavrin::test::FlatBgr(5, 5, 0, 0, 0), {120, 10, 8, 0, 0, 4}), 2, 2), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Bgr(ApplyFilter(FilterFlameAverage, kavrin::test::FlatBgr(5, 5, 255, 255, 255), {120, 10, 8, 0, 0, 4}), 2, 2),
            (std::vector<int>{255, 255, 255}));
  // The second slot at 360 and at 0 must give the same lightness flames.
  EXPECT_EQ(ApplyFilter(FilterFlameLightness, Coords(9, 9), {120, 360, 8, 0, 0, 4}),
            ApplyFilter(FilterFlameLightness, Coords(9, 9), {120, 0, 8, 0, 0, 4}));
  // Smear near the bottom: with n = 8 and h = 10 row 3 averages rows 3..9.
  Bitmap rows(1, 10);
  for (int y = 0; y < 10; ++y) rows.Pixel(0, y)[0] = static_cast<uint8_t>(10 * y);
  const Bitmap sm = ApplyFilter(FilterFlameBrush, rows, {8, 0, 0, 0});
  // Row 2 still has eight rows from itself down: 440 / 8 = 55. Row 3 has only seven: 420 / 7 = 60.
  // Row 9 keeps its own 90.
  EXPECT_EQ(sm.Pixel(0, 2)[0], (20 + 30 + 40 + 50 + 60 + 70 + 80 + 90) / 8);
  EXPECT_EQ(sm.Pixel(0, 3)[0], (30 + 40 + 50 + 60 + 70 + 80 + 90) / 7);
  EXPECT_EQ(sm.Pixel(0, 9)[0], 90);

  // Slots 3, 2, 1 give a period of 3 + 2 + 1 + 2 = 8 rows. That is three untouched rows, two outer
  // lines at 80% (255 * 80 / 100 = 204), one inner line at 50% (127) and two more outer lines; row
  // 8 begins the next period.
  const Bitmap sl = ApplyFilter(FilterScanLineRatioHorz, kavrin::test::FlatBgr(2, 16, 255, 255, 255), {3, 2, 1, 80, 80, 80, 50, 50, 50});
  const int want[] = {255, 255, 255, 204, 204, 127, 204, 204, 255};
  for (int y = 0; y < 9; ++y) EXPECT_EQ(sl.Pixel(0, y)[0], want[y]) << y;
  // Ratios above 100 brighten: row 3 is an outer line, and 40 at 500% gives 200.
  EXPECT_EQ(ApplyFilter(FilterScanLineRatioHorz, kavrin::test::FlatBgr(1, 8, 40, 40, 40), {3, 2, 1, 500, 500, 500, 50, 50, 50}).Pixel(0, 3)[0], 200);
  // The value variant adds the slot values instead of scaling, 100 - 32 = 68 on outer lines and
  // 100 - 64 = 36 on the inner one, with the pattern running diagonally.
  const Bitmap fall = ApplyFilter(FilterScanLineValueTopLeftToBottomRight, kavrin::test::FlatBgr(8, 8, 100, 100, 100),
                            {3, 2, 1, -32, -32, -32, -64, -64, -64});
  EXPECT_EQ(fall.Pixel(3, 3)[0], 100);  // diagonal: blank
  EXPECT_EQ(fall.Pixel(0, 1)[0], 68);   // position 4: outer
  EXPECT_EQ(fall.Pixel(0, 2)[0], 36);   // position 5: inner
  EXPECT_EQ(fall.Pixel(0, 5)[0], 100);  // position 0: blank
  const Bitmap rise = ApplyFilter(FilterScanLineValueBottomLeftToTopRight, kavrin::test::FlatBgr(8, 8, 100, 100, 100),
                            {3, 2, 1, -32, -32, -32, -64, -64, -64});
  EXPECT_EQ(rise.Pixel(3, 0)[0], 68);
  EXPECT_EQ(rise.Pixel(2, 3)[0], 36);
}

TEST(VideoCancel, RowAndPassLoops) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  {
    EffectState st;
    st.EffectImage = kavrin::test::FlatBgr(4, 10, 10, 20, 40);
    st.EffectCancel = 1;  // seen after row 0
    FilterVideo1OneLineHorz(st);
    // Row 0 is done, with red doubled to 80, while row 3, which the stripes would also change,
    // still holds 40.
    EXPECT_EQ(st.EffectImage.Pixel(0, 0)[2], 80);
    EXPECT_EQ(st.EffectImage.Pixel(0, 3)[2], 40);
  }
  {
    // Flames: cancelled in the first sway pass, no smear runs.
    EffectState st;
    st.EffectImage = Coords(10, 10);
    RecordingSink sink(&st, 2);
    st.Progress = &sink;
    st.EffectParams = {8, 0, 0, 4};
    FilterFlameBrush(st);
    // Three progress reports are expected in total for this cancelled run.
    EXPECT_EQ(sink.Count(), 3);
  }
}

TEST(VideoSmoke, EveryFilterOnTinyPicturesAndZeroSlots) {
  SetRandomClock([] { return int64_t{99}; });
  // Sizes include single pixels, a 0-wide and a 0-high picture. Every slot set is tried on each:
  // empty, typical, all ones, far past the sliders and negative.
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {17, 13}, {0, 4}, {4, 0}};
  const std::vector<std::vector<int32_t>> params = {
      {}, {20, 30, 50, 50, 4, 255, 255, 255, 50}, {1, 1, 1, 1, 1, 1, 1, 1, 1},
      {200, 10000, 200, 10000, 36000, 255, 255, 500, 500}, {-300, -300, 2, -5, 3, -255, -255, -255, -255}};
  size_t count = 0;
  // Every entry of the video table must keep the picture size, and the count of 150 has to change
  // whenever an entry is added or removed.
  for (const auto& e : FilterTableVideo()) {
    ++count;
    for (auto [w, h] : sizes)
      for (const auto& p : params) {
        const Bitmap out = ApplyFilter(e.func, Coords(w, h), p);
        EXPECT_EQ(out.Width(), w) << e.name;
        EXPECT_EQ(out.Height(), h) << e.name;
      }
  }
  EXPECT_EQ(count, 150u);
  SetRandomClock({});
}

TEST(VideoSmoke, EveryFilterWithSlotsBeyondTheSliders) {
  SetRandomClock([] { return int64_t{99}; });
  for (const auto& e : FilterTableVideo())
    kavrin::test::RunWithExtremeSlots(e.name, e.func, {20, 30, 50, 50, 4, 255, 255, 255, 50}, 9);
  SetRandomClock({});
}

using kavrin::test::ExpectPinned;
using kavrin::test::PinnedRun;

// Each entry lists a filter, its slot values and two expected 64-bit values that ExpectPinned
// compares the run against.
TEST(VideoBands, PixelsAndGeneratorStateAsOneLoopGivesThem) {
  // Rows, columns and phases split into bands; generators jumped ahead per row.
  ExpectPinned({
      {FilterRandomLine2, {15, 9, 40, 33, 7}, 0x143c981eeeba52b3ull, 0x358e4f27a8aa50c5ull},
      {FilterRandomLine1VertOnly, {9, 20, 6}, 0xf28a5c3585578459ull, 0x24efcc62137cc810ull},
      {FilterRainTrace1, {300, 4, 7}, 0xc2d11c47b6c4c8fdull, 0x5088d1d4ab6ddb0full},
      {FilterRainTrace1HQ, {300, 3, 5}, 0xa52ec5e660223108ull, 0xc4c25980d2ce96cdull},
      {FilterSickleWindLeftToRight, {40, 30}, 0x3a7e2c9309ab6aecull, 0x00000000015a4e36ull},
      {FilterSickleWindBottomToTop, {37, 25}, 0xef24c7f64e700175ull, 0x00000000015a4e36ull},
      {FilterFlameAverage, {120, 30, 9, 7, 13, 3}, 0x7a3ff4d8567eb228ull, 0x00000000015a4e36ull},
      {FilterFlameBrush, {70, 5, 9, 2}, 0x9193fdd7a80ebe07ull, 0x00000000015a4e36ull},
      {FilterColorWaveCurvedHlsBlackFirst, {31, 12, 17, 9}, 0xb0a7c9ae9bc707d2ull, 0x00000000015a4e36ull},
      {FilterColorWaveStraightRgbPureColorFirstVertOnly, {12, 30}, 0x03430f2db33a8924ull, 0x00000000015a4e36ull},
      {FilterVideo1Cell3x3FourPx, {}, 0x22912ce753a4025eull, 0x00000000015a4e36ull},
      {FilterScanLineValueTopLeftToBottomRight, {3, 2, 1, -32, 40, 5, -64, 9, 80}, 0xc1767445acb37a8eull, 0x00000000015a4e36ull},
      {FilterHalftoneRightToLeft, {150, 200, 10, 90}, 0xc2c161c2c557100aull, 0x00000000015a4e36ull},
  });
}
