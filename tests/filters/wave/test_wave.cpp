#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "filters/filter_table.h"
#include "base/parallel_rows.h"
#include "filters/extreme_slots.h"
#include "support/filter_test.h"
#include "filters/wave/wave.h"
#include "filters/wave/wave_common.h"

using namespace kavrin;
using kavrin::test::ApplyFilter;
using kavrin::test::Coords;
using kavrin::test::RecordingSink;

namespace {

int Col(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[0]; }
int Row(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[1]; }

std::vector<int> RowCols(const Bitmap& b, int y) {
  std::vector<int> v;
  for (int x = 0; x < b.Width(); ++x) v.push_back(Col(b, x, y));
  return v;
}

}  // namespace

TEST(Wave1, ColumnDisplacementsOfTheDefaultWave) {
  const Bitmap out = ApplyFilter(FilterWave1ReverseSHorzOnly, Coords(30, 60), {20, 30});
  // Source row of result row 20 for the displacements 92, 83, 66, 42, 14, -14, -42, -66, -83, -92.
  const int want[] = {29, 28, 26, 24, 21, 18, 15, 13, 11, 10, 10, 11, 13, 15, 18, 21, 24, 26, 28, 29};
  for (int x = 0; x < 20; ++x) EXPECT_EQ(Row(out, x, 20), want[x]) << x;
  // Column 0 shows rows y + 9, the last rows repeat the last source row; column 5 (d = -14) shows
  // row 0 for y = 0 and 1.
  EXPECT_EQ(Row(out, 0, 0), 9);
  EXPECT_EQ(Row(out, 0, 55), 59);
  EXPECT_EQ(Row(out, 5, 0), 0);
  EXPECT_EQ(Row(out, 5, 1), 0);
  EXPECT_EQ(Row(out, 5, 2), 0);
  EXPECT_EQ(Row(out, 5, 3), 1);
  const Bitmap fwd = ApplyFilter(FilterWave1ForwardSHorzOnly, Coords(30, 60), {20, 30});
  EXPECT_EQ(Row(fwd, 0, 20), 10);  // d = -92
  // The high-quality variant samples column 0 at y + 9.2.
  const Bitmap hq = ApplyFilter(FilterWave1ReverseSHorzOnlyHQ, Coords(30, 60), {20, 30});
  EXPECT_EQ(Row(hq, 0, 20), 29);
  EXPECT_EQ(Row(hq, 5, 20), 19);  // 18.6 rounds up
  // An odd width acts as the next even one.
  EXPECT_EQ(ApplyFilter(FilterWave1ReverseSHorzOnly, Coords(30, 60), {21, 30}),
            ApplyFilter(FilterWave1ReverseSHorzOnly, Coords(30, 60), {22, 30}));
}

TEST(Wave1, BothDirectionsPhaseRunsOnAcrossRows) {
  // Width 50 with wave width 20: row 1 starts at phase 5π, the negative of row 0.
  const Bitmap out = ApplyFilter(FilterWave1ReverseSBoth, Coords(50, 60), {20, 50, 30, 0});
  EXPECT_EQ(Row(out, 0, 30), 39);  // row 0 of the result is not row 30: use the vertical shift
  const Bitmap a = ApplyFilter(FilterWave1ReverseSBoth, Coords(50, 40), {20, 50, 30, 0});
  EXPECT_EQ(Row(a, 0, 20), 29);
  EXPECT_EQ(Row(a, 0, 21), 21 - 10);  // row 1 of the x-wave begins with -92
  const Bitmap b = ApplyFilter(FilterWave1ReverseSBoth, Coords(40, 40), {20, 50, 30, 0});
  EXPECT_EQ(Row(b, 0, 21), 21 + 9);  // width 40 repeats the pattern every row
}

TEST(Wave2And3, RowShifts) {
  const Bitmap w2 = ApplyFilter(FilterWave2, Coords(40, 40), {400, 100});
  EXPECT_EQ(Col(w2, 10, 5), 13);
  EXPECT_EQ(Col(w2, 10, 10), 9);
  EXPECT_EQ(Col(w2, 0, 10), 0);
  EXPECT_EQ(Col(w2, 17, 0), 17);
  EXPECT_EQ(Row(w2, 0, 17), 17);
  const Bitmap w3 = ApplyFilter(FilterWave3, Coords(40, 40), {100, 500});
  EXPECT_EQ(Col(w3, 10, 0), 10);
  EXPECT_EQ(Col(w3, 10, 2), 13);
}

TEST(DitheringWave, DiagonalPull) {
  const Bitmap out = ApplyFilter(FilterDitheringWave, Coords(40, 40), {10});
  struct { int x, y, sx, sy; } cases[] = {{5, 5, 14, 14}, {1, 1, 1, 1}, {15, 5, 5, 0}, {15, 15, 24, 24}, {0, 9, 0, 9}};
  for (auto c : cases) {
    EXPECT_EQ(Col(out, c.x, c.y), c.sx) << c.x << "," << c.y;
    EXPECT_EQ(Row(out, c.x, c.y), c.sy) << c.x << "," << c.y;
  }
  const Bitmap small = ApplyFilter(FilterDitheringWave, Coords(20, 20), {10});
  EXPECT_EQ(Col(small, 15, 15), 19);
  EXPECT_EQ(Row(small, 15, 15), 19);
}

TEST(WaveCircle, Rings) {
  const Bitmap cosBoth = ApplyFilter(FilterWaveCircleCosBoth, Coords(201, 201), {90});
  EXPECT_EQ(Col(cosBoth, 100, 100), 100);
  EXPECT_EQ(Col(cosBoth, 190, 100), 10);
  EXPECT_EQ(Row(cosBoth, 190, 100), 100);
  EXPECT_EQ(Col(cosBoth, 145, 100), 100);
  EXPECT_EQ(Col(cosBoth, 163, 163), 37);
  EXPECT_EQ(Row(cosBoth, 163, 163), 37);
  const Bitmap sinH = ApplyFilter(FilterWaveCircleSinHorzOnly, Coords(201, 201), {90});
  EXPECT_EQ(Col(sinH, 145, 100), 145);
  EXPECT_EQ(Col(sinH, 190, 100), 100);
  const Bitmap tanH = ApplyFilter(FilterWaveCircleTanHorzOnly, Coords(201, 201), {90});
  EXPECT_EQ(Col(tanH, 145, 100), 200);  // next to the pole: far past the last column
  const Bitmap far = ApplyFilter(FilterWaveCircleCosBoth, Coords(201, 201), {720});
  EXPECT_EQ(Col(far, 0, 0), 18);
  EXPECT_EQ(Row(far, 0, 0), 18);
}

TEST(WaveTile, ColumnsOfTheExamples) {
  EXPECT_EQ(RowCols(ApplyFilter(FilterWaveTileCosHorzOnly, Coords(10, 3), {7}), 1),
            (std::vector<int>{0, 1, 3, 4, 5, 5, 4, 3, 2, 2}));
  EXPECT_EQ(RowCols(ApplyFilter(FilterWaveTileCosHorzOnly, Coords(9, 3), {7}), 1),
            (std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1, 0}));
  // Sine: column 0 shows the centre column.
  EXPECT_EQ(Col(ApplyFilter(FilterWaveTileSinHorzOnly, Coords(9, 3), {7}), 0, 0), 4);
}

TEST(CubeWave, RowZeroAfterOneAndTwoPasses) {
  EXPECT_EQ(RowCols(ApplyFilter(FilterCubeWave, Coords(25, 3), {300, 100, 1}), 0),
            (std::vector<int>{0, 1, 3, 5, 6, 7, 8, 9, 9, 9, 9, 9, 10, 10, 11, 12, 13, 14, 16, 18, 20, 22, 23, 24, 24}));
  EXPECT_EQ(RowCols(ApplyFilter(FilterCubeWave, Coords(25, 3), {300, 100, 2}), 0),
            (std::vector<int>{0, 1, 5, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 10, 11, 13, 16, 20, 23, 24, 24, 24}));
}

TEST(CornerWave, FactorsOfTheExamples) {
  const Bitmap both = ApplyFilter(FilterCornerWaveCosBoth, Coords(10, 10), {2});
  EXPECT_EQ(Col(both, 7, 7), 3);
  EXPECT_EQ(Row(both, 7, 7), 3);
  const Bitmap horz = ApplyFilter(FilterCornerWaveCosHorzOnly, Coords(10, 10), {2});
  EXPECT_EQ(Col(horz, 7, 7), 3);
  EXPECT_EQ(Row(horz, 7, 7), 7);
  const Bitmap vert = ApplyFilter(FilterCornerWaveCosVertOnlyHQ, Coords(10, 10), {2});
  EXPECT_EQ(Col(vert, 7, 7), 7);
  EXPECT_EQ(Row(vert, 7, 7), 3);
  const Bitmap tanH = ApplyFilter(FilterCornerWaveTanHorzOnly, Coords(10, 10), {4});
  EXPECT_EQ(Col(tanH, 8, 7), 9);
  const Bitmap tanB = ApplyFilter(FilterCornerWaveTanBoth, Coords(10, 10), {4});
  EXPECT_EQ(Col(tanB, 8, 7), 9);
  EXPECT_EQ(Row(tanB, 8, 7), 9);
  // Left of column 0 the high-quality blend extrapolates: 100 and 200 give 76.
  Bitmap in = Coords(10, 10);
  for (int y = 0; y < 10; ++y) {
    in.Pixel(0, y)[2] = 100;
    in.Pixel(1, y)[2] = 200;
  }
  const Bitmap hq = ApplyFilter(FilterCornerWaveTanHorzOnlyHQ, in, {4});
  EXPECT_EQ(hq.Pixel(2, 3)[2], 76);
}

TEST(MirrorWave, AlternatingColumnsAndPoles) {
  EXPECT_EQ(RowCols(ApplyFilter(FilterMirrorWaveTopLeftToBottomRightCosHorzOnly, Coords(8, 2), {1}), 0),
            (std::vector<int>{0, 7, 2, 5, 4, 3, 6, 1}));
  EXPECT_EQ(RowCols(ApplyFilter(FilterMirrorWaveTopLeftToBottomRightCosHorzOnlyHQ, Coords(8, 2), {1}), 0),
            (std::vector<int>{0, 7, 2, 5, 4, 3, 6, 1}));
  EXPECT_EQ(RowCols(ApplyFilter(FilterMirrorWaveTopLeftToBottomRightCosHorzOnly, Coords(7, 2), {1}), 0),
            (std::vector<int>{0, 5, 2, 3, 4, 1, 6}));
  EXPECT_EQ(RowCols(ApplyFilter(FilterMirrorWaveTopLeftToBottomRightCosHorzOnlyHQ, Coords(7, 2), {1}), 0),
            (std::vector<int>{0, 6, 2, 4, 4, 2, 6}));
  const Bitmap tr = ApplyFilter(FilterMirrorWaveTopRightToBottomLeftCosVertOnly, Coords(10, 4), {5});
  EXPECT_EQ(Row(tr, 4, 1), 3);
  EXPECT_EQ(Row(ApplyFilter(FilterMirrorWaveTopRightToBottomLeftCosVertOnlyHQ, Coords(10, 4), {5}), 4, 1), 3);
  Bitmap in = Coords(8, 2);
  in.Pixel(0, 0)[2] = 100;
  in.Pixel(1, 0)[2] = 200;
  EXPECT_EQ(ApplyFilter(FilterMirrorWaveTopLeftToBottomRightTanHorzOnlyHQ, in, {3}).Pixel(1, 0)[2], 80);
  // Next to a pole the sign of the tangent follows the last bit of the angle (d × π) / P1, π being
  // the double 3.141592653589793: P1 = 2 and d = 11, 15, 19 give +3 to +4 × 10^14, so the position lies
  // far past the last column (with π to 64 bits the tangent would be negative and read column 0).
  for (auto fn : {FilterMirrorWaveTopLeftToBottomRightTanHorzOnly, FilterMirrorWaveTopLeftToBottomRightTanHorzOnlyHQ}) {
    const Bitmap pole = ApplyFilter(fn, Coords(20, 2), {2});
    for (int x : {11, 15, 19}) EXPECT_EQ(Col(pole, x, 0), 19) << x;
  }
}

TEST(LineShift, TriangleAndSquareShifts) {
  // Shift of row y read at column 20 of a 40-wide picture.
  auto shifts = [](void (*fn)(EffectState&), int32_t a, int32_t l, int rows) {
    const Bitmap out = ApplyFilter(fn, Coords(40, rows), {a, l});
    std::vector<int> v;
    for (int y = 0; y < rows; ++y) v.push_back(Col(out, 20, y) - 20);
    return v;
  };
  EXPECT_EQ(shifts(FilterLineShiftTriangleHorzOnly, 10, 8, 8), (std::vector<int>{5, 2, 0, -3, -5, -3, 0, 2}));
  const auto def = shifts(FilterLineShiftTriangleHorzOnly, 20, 50, 50);
  EXPECT_EQ(def[0], 10); EXPECT_EQ(def[1], 9); EXPECT_EQ(def[12], 0); EXPECT_EQ(def[24], -10);
  EXPECT_EQ(def[25], -10); EXPECT_EQ(def[26], -10); EXPECT_EQ(def[37], -1); EXPECT_EQ(def[49], 9);
  const auto odd = shifts(FilterLineShiftTriangleHorzOnly, 21, 50, 26);
  EXPECT_EQ(odd[0], 11); EXPECT_EQ(odd[25], -10);
  const auto sq = shifts(FilterLineShiftSquareHorzOnly, 19, 50, 50);
  EXPECT_EQ(sq[0], 19); EXPECT_EQ(sq[24], 19); EXPECT_EQ(sq[25], -19); EXPECT_EQ(sq[49], -19);
  EXPECT_EQ(shifts(FilterLineShiftTriangleHorzOnly, 10, 51, 52), shifts(FilterLineShiftTriangleHorzOnly, 10, 52, 52));
  // "両方向" with the column amplitude 1 over a period of 2 (likewise the rows): even columns
  // read the row below (q = 1, A / 2 = 0), odd columns stay (q = 0); even rows the next column.
  const Bitmap both = ApplyFilter(FilterLineShiftTriangleBoth, Coords(6, 6), {1, 1, 2, 2});
  EXPECT_EQ(Row(both, 0, 2), 3);
  EXPECT_EQ(Row(both, 1, 2), 2);
  EXPECT_EQ(Col(both, 2, 0), 3);
  EXPECT_EQ(Col(both, 2, 1), 2);
  // High quality, A = 10, L = 8, row 3 (shift -2.5): 100 and 200 at columns 0 and 1.
  Bitmap in = Coords(8, 8);
  in.Pixel(0, 3)[2] = 100;
  in.Pixel(1, 3)[2] = 200;
  const Bitmap hq = ApplyFilter(FilterLineShiftTriangleHorzOnlyHQ, in, {10, 8});
  EXPECT_EQ(hq.Pixel(1, 3)[2], 50);
  EXPECT_EQ(hq.Pixel(2, 3)[2], 50);
  EXPECT_EQ(hq.Pixel(3, 3)[2], 150);
}

TEST(TileMap, TileLayout) {
  EXPECT_EQ(RowCols(ApplyFilter(FilterTileMapNearest, Coords(10, 2), {3, 1}), 0),
            (std::vector<int>{0, 2, 5, 0, 2, 5, 0, 2, 5, 7}));
  EXPECT_EQ(RowCols(ApplyFilter(FilterTileMapNearest, Coords(10, 2), {4, 1}), 0),
            (std::vector<int>{0, 3, 0, 3, 6, 0, 3, 0, 3, 6}));
  const Bitmap in = Coords(13, 9);
  EXPECT_EQ(ApplyFilter(FilterTileMapNearest, in, {1, 1}), in);
  EXPECT_EQ(ApplyFilter(FilterTileMapLinear, in, {1, 1}), in);
  Bitmap checker(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) checker.Pixel(x, y)[0] = ((x + y) % 2) ? 200 : 0;
  EXPECT_NE(ApplyFilter(FilterTileMapCubic, checker, {1, 1}), checker);  // softened, not a copy
}

TEST(Blinds, SlatsOfTheExample) {
  Bitmap in = Coords(3, 100);
  const Bitmap out = ApplyFilter(FilterBlindsHorzOnly, in, {10, 5, 255, 0, 1});
  auto isBg = [&](int y) {
    const uint8_t* p = out.Pixel(1, y);
    return p[2] == 255 && p[1] == 0 && p[0] == 1;
  };
  EXPECT_TRUE(isBg(0)); EXPECT_TRUE(isBg(1)); EXPECT_TRUE(isBg(19)); EXPECT_TRUE(isBg(20));
  const int want[] = {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18, 20};
  for (int m = 2; m <= 18; ++m) EXPECT_EQ(Row(out, 1, m), want[m - 2]) << m;
  EXPECT_EQ(Row(out, 1, 43), 43 - 3 + 1);  // second period, position 3
  const Bitmap hq = ApplyFilter(FilterBlindsHorzOnlyHQ, Coords(3, 100), {10, 5, 255, 255, 255});
  EXPECT_EQ(Row(hq, 1, 3), 1);  // 1.25
  EXPECT_EQ(Row(hq, 1, 4), 3);  // 2.5 rounds up
  // Fewer rows than slats: the picture is left as it is.
  EXPECT_EQ(ApplyFilter(FilterBlindsHorzOnly, Coords(3, 4), {10, 5, 0, 0, 0}), Coords(3, 4));
}

TEST(FractalDeform, CombinationAndTriangle) {
  Bitmap grey(6, 6);
  grey.Fill(128, 128, 128);
  const Bitmap black = ApplyFilter(FilterFractalDeform1CurvedBlackFirst, grey, {50, 50, 100, 100, 4});
  EXPECT_EQ(black.Pixel(3, 3)[0], 127);
  EXPECT_EQ(ApplyFilter(FilterFractalDeform1CurvedPureColorFirst, grey, {50, 50, 100, 100, 4}), grey);
  // Straight wave, P2 = 100, P3 = 100: dy is 50, 0, -50 and 48 at m = 0, 25, 50 and 99.
  const Bitmap s = ApplyFilter(FilterFractalDeform1StraightWhole, Coords(100, 120), {0, 100, 100, 2, 1});
  EXPECT_EQ(Row(s, 0, 60), 110);
  EXPECT_EQ(Row(s, 25, 60), 60);
  EXPECT_EQ(Row(s, 50, 60), 10);
  EXPECT_EQ(Row(s, 99, 60), 108);
  const Bitmap f2 = ApplyFilter(FilterFractalDeform2, Coords(30, 30), {400, 100, 1});
  EXPECT_EQ(Col(f2, 7, 0), 7);
  EXPECT_EQ(Row(f2, 0, 7), 7);
}

TEST(WaveCancel, ColumnLoopRowLoopAndRepetitions) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  {
    EffectState st;
    st.EffectImage = Coords(30, 30);
    st.EffectCancel = 1;  // seen at the first cancel test, after column 0
    RecordingSink sink(&st, -1);
    st.Progress = &sink;
    st.EffectParams[0] = 20;
    st.EffectParams[1] = 30;
    FilterWave1ReverseSHorzOnly(st);
    EXPECT_EQ(Row(st.EffectImage, 0, 5), 14);  // first column done
    EXPECT_EQ(Row(st.EffectImage, 1, 5), 5);   // the rest untouched
    EXPECT_EQ(sink.Count(), 1);
  }
  {
    // Cancelled in the second of four repetitions: no further repetition runs.
    EffectState st;
    st.EffectImage = Coords(20, 10);
    RecordingSink sink(&st, 20 + 3);  // during row 2 of the second repetition
    st.Progress = &sink;
    st.EffectParams = {400, 100, 4};
    FilterFractalDeform2(st);
    EXPECT_EQ(sink.Count(), 24);  // row 3 finishes, reports the total, and the run ends
  }
}

TEST(WaveSmoke, EveryFilterOnTinyPicturesAndZeroSlots) {
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {17, 13}, {0, 4}, {4, 0}};
  const std::vector<std::vector<int32_t>> params = {
      {}, {20, 30, 50, 50, 4, 255, 255, 255}, {1, 1, 1, 1, 1, 1, 1, 1}, {720, 10000, 20, 10000, 20, 0, 0, 0},
      {-5, -5, -5, -5, 3, 0, 0, 0}};
  size_t count = 0;
  for (const auto& e : FilterTableWave()) {
    ++count;
    for (auto [w, h] : sizes)
      for (const auto& p : params) {
        const Bitmap out = ApplyFilter(e.func, Coords(w, h), p);
        EXPECT_EQ(out.Width(), w) << e.name;
        EXPECT_EQ(out.Height(), h) << e.name;
      }
  }
  EXPECT_EQ(count, 137u);
}

TEST(WaveSmoke, EveryFilterWithSlotsBeyondTheSliders) {
  for (const auto& e : FilterTableWave())
    kavrin::test::RunWithExtremeSlots(e.name, e.func, {20, 30, 50, 50, 4, 255, 255, 255}, 8);
}

namespace {

// Blue = k × column + 10, green = k × row + 10 (clamped to 255): a high-quality sample at the real
// position (u, v) reads trunc(k × u + 10 + 0.5) and trunc(k × v + 10 + 0.5), so the position shows to
// a tenth of a pixel for k = 10, and positions below 0 show the extrapolating weight.
Bitmap Ramp(int32_t w, int32_t h, int k) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(std::min(255, k * x + 10));
      p[1] = static_cast<uint8_t>(std::min(255, k * y + 10));
      p[2] = 7;
    }
  return b;
}

int At(int k, double pos) { return static_cast<int>(k * pos + 10 + 0.5); }

}  // namespace

TEST(WaveHighQuality, SamplePositionsOfTheExamples) {
  struct Case {
    const char* what;
    void (*fn)(EffectState&);
    int w, h, k;
    std::vector<int32_t> params;
    int x, y;
    int channel;  // 0: column ramp, 1: row ramp
    int want;
  };
  const Case cases[] = {
      // Wave 1, 逆S字, defaults: column 0 at y + 9.2, column 5 at y − 1.4; rows 0 and 1 of column 5
      // extrapolate below row 0 (10 − 0.4 × 4).
      {"wave1 col0", FilterWave1ReverseSHorzOnlyHQ, 30, 60, 4, {20, 30}, 0, 20, 1, At(4, 29.2)},
      {"wave1 col5", FilterWave1ReverseSHorzOnlyHQ, 30, 60, 4, {20, 30}, 5, 20, 1, At(4, 18.6)},
      {"wave1 col5 y0", FilterWave1ReverseSHorzOnlyHQ, 30, 60, 4, {20, 30}, 5, 0, 1, 8},
      {"wave1 col5 y1", FilterWave1ReverseSHorzOnlyHQ, 30, 60, 4, {20, 30}, 5, 1, 1, 8},
      {"wave1 vert row5", FilterWave1ReverseSVertOnlyHQ, 60, 30, 4, {20, 30}, 20, 5, 0, At(4, 18.6)},
      {"wave1 forward", FilterWave1ForwardSHorzOnlyHQ, 30, 60, 4, {20, 30}, 0, 20, 1, At(4, 10.8)},
      // Wave 2 (400, 100): row 5 moves 3.9991 to the right, row 10 by −0.166.
      {"wave2 row5", FilterWave2HQ, 25, 25, 10, {400, 100}, 10, 5, 0, At(10, 13.9991)},
      {"wave2 row10", FilterWave2HQ, 25, 25, 10, {400, 100}, 10, 10, 0, At(10, 9.834)},
      // Wave 3 (100, 500): row 0 moves 0.3821, row 2 moves 3.9962.
      {"wave3 row0", FilterWave3HQ, 25, 25, 10, {100, 500}, 10, 0, 0, At(10, 10.3821)},
      {"wave3 row2", FilterWave3HQ, 25, 25, 10, {100, 500}, 10, 2, 0, At(10, 13.9962)},
      // Dithering wave, P1 = 10: (5, 5) at 14.9957 and (1, 1) at 1.9795 on both axes.
      {"dither 5,5 u", FilterDitheringWaveHQ, 24, 24, 10, {10}, 5, 5, 0, At(10, 14.9957)},
      {"dither 5,5 v", FilterDitheringWaveHQ, 24, 24, 10, {10}, 5, 5, 1, At(10, 14.9957)},
      {"dither 1,1", FilterDitheringWaveHQ, 24, 24, 10, {10}, 1, 1, 0, At(10, 1.9795)},
      // Wave tile, W = 9, P1 = 7, real centre 4.5.
      {"tile sin col0", FilterWaveTileSinHorzOnlyHQ, 9, 3, 10, {7}, 0, 1, 0, At(10, 4.5)},
      {"tile sin row0", FilterWaveTileSinVertOnlyHQ, 3, 9, 10, {7}, 1, 0, 1, At(10, 4.5)},
      {"tile cos both", FilterWaveTileCosBothHQ, 9, 9, 10, {7}, 3, 4, 1, At(10, 4.6113)},
      // Mirror wave, W = 8, P1 = 8, tan: (3, 0) at 1.58579, (0, 1) at 5.65685.
      {"mirror tan 3,0", FilterMirrorWaveTopLeftToBottomRightTanHorzOnlyHQ, 8, 2, 10, {8}, 3, 0, 0, At(10, 1.58579)},
      {"mirror tan 0,1", FilterMirrorWaveTopLeftToBottomRightTanHorzOnlyHQ, 8, 2, 10, {8}, 0, 1, 0, At(10, 5.65685)},
      // Line shift, defaults A = 20, L = 50, read at column 20.
      {"shift row1", FilterLineShiftTriangleHorzOnlyHQ, 40, 50, 5, {20, 50}, 20, 1, 0, At(5, 29.2)},
      {"shift row12", FilterLineShiftTriangleHorzOnlyHQ, 40, 50, 5, {20, 50}, 20, 12, 0, At(5, 20.4)},
      {"shift row24", FilterLineShiftTriangleHorzOnlyHQ, 40, 50, 5, {20, 50}, 20, 24, 0, At(5, 10.8)},
      {"shift row25", FilterLineShiftTriangleHorzOnlyHQ, 40, 50, 5, {20, 50}, 20, 25, 0, At(5, 10)},
      {"shift row37", FilterLineShiftTriangleHorzOnlyHQ, 40, 50, 5, {20, 50}, 20, 37, 0, At(5, 19.6)},
      {"shift odd A t0", FilterLineShiftTriangleHorzOnlyHQ, 40, 50, 5, {21, 50}, 20, 0, 0, At(5, 30.5)},
      {"shift odd A t25", FilterLineShiftTriangleHorzOnlyHQ, 40, 50, 5, {21, 50}, 20, 25, 0, At(5, 9.5)},
      // Fractal deformation, straight, P2 = 5, P3 = 100: 2.5 at m = 0 and −2.5 at m = 50.
      {"straight m0", FilterFractalDeform1StraightWholeHQ, 100, 120, 2, {0, 5, 100, 2, 1}, 0, 60, 1, At(2, 62.5)},
      {"straight m50", FilterFractalDeform1StraightWholeHQ, 100, 120, 2, {0, 5, 100, 2, 1}, 50, 60, 1, At(2, 57.5)},
  };
  for (const auto& c : cases) {
    const Bitmap out = ApplyFilter(c.fn, Ramp(c.w, c.h, c.k), c.params);
    EXPECT_EQ(out.Pixel(c.x, c.y)[c.channel], c.want) << c.what;
  }
  // Wave tile cos, W = 9, P1 = 7: the positions 0, 1.3466, 2.9413, 4.1662, 4.6113, 4.1883, 3.1485, 2, 1.3466.
  const Bitmap tile = ApplyFilter(FilterWaveTileCosHorzOnlyHQ, Ramp(9, 2, 10), {7});
  const double pos[] = {0, 1.3466, 2.9413, 4.1662, 4.6113, 4.1883, 3.1485, 2, 1.3466};
  for (int x = 0; x < 9; ++x) EXPECT_EQ(tile.Pixel(x, 1)[0], At(10, pos[x])) << x;
}

TEST(WaveHighQuality, PlainStraightAndBlindsBelowTheFirstRow) {
  // Straight fractal wave, P2 = 5: dy is 3 at m = 0 and −2 at m = 50 in the plain variant.
  const Bitmap s = ApplyFilter(FilterFractalDeform1StraightWhole, Coords(100, 120), {0, 5, 100, 2, 1});
  EXPECT_EQ(Row(s, 0, 60), 63);
  EXPECT_EQ(Row(s, 50, 60), 58);
  // Blinds, height 99, P2 = 3, P1 = 10: row 3 samples −0.375, blending rows 0 and 1 with that weight.
  Bitmap in = Coords(3, 99);
  for (int x = 0; x < 3; ++x) {
    in.Pixel(x, 0)[2] = 100;
    in.Pixel(x, 1)[2] = 200;
  }
  EXPECT_EQ(ApplyFilter(FilterBlindsHorzOnlyHQ, in, {10, 3, 0, 0, 0}).Pixel(1, 3)[2], 63);
  // Mirror wave tan, W = 8, P1 = 3, pixel (1, 0) at −1.19615: 200 and 0 give 239.
  Bitmap m = Coords(8, 2);
  m.Pixel(0, 0)[2] = 200;
  m.Pixel(1, 0)[2] = 0;
  EXPECT_EQ(ApplyFilter(FilterMirrorWaveTopLeftToBottomRightTanHorzOnlyHQ, m, {3}).Pixel(1, 0)[2], 239);
}

TEST(WaveCircle, HighQualityCentreOfAnOddSizeAndTheWideRing) {
  // Columns 101 onwards are 200: the pixel (100, 100) of a 201 × 201 picture is sampled at
  // 100.00015 (cos) and 100.48766 (sin) on both axes.
  Bitmap step(201, 201);
  for (int y = 0; y < 201; ++y)
    for (int x = 0; x < 201; ++x) step.Pixel(x, y)[0] = x >= 101 ? 200 : 0;
  EXPECT_EQ(ApplyFilter(FilterWaveCircleCosBothHQ, step, {90}).Pixel(100, 100)[0], 0);
  EXPECT_EQ(ApplyFilter(FilterWaveCircleSinBothHQ, step, {90}).Pixel(100, 100)[0], 98);
  EXPECT_EQ(ApplyFilter(FilterWaveCircleSinHorzOnlyHQ, step, {90}).Pixel(100, 100)[0], 98);
  // P1 = 720: the plain corner (0, 0) reads 18.44 (centre 100); the high-quality one measures from
  // the real centre 100.5 (r = 142.128, k = 0.81379) and samples 18.714. 100 per column from 18.
  Bitmap ramp(201, 201);
  for (int y = 0; y < 201; ++y)
    for (int x = 0; x < 201; ++x) ramp.Pixel(x, y)[0] = static_cast<uint8_t>(std::clamp(100 * (x - 18), 0, 255));
  EXPECT_EQ(ApplyFilter(FilterWaveCircleCosBothHQ, ramp, {720}).Pixel(0, 0)[0], 71);
}

TEST(CornerWave, WideAngleAtTheCorner) {
  // 100 × 100, P1 = 720: the corner's angle is about 0.01515; cos keeps it, sin and tan show (49, 49).
  struct { void (*fn)(EffectState&); int want; } cases[] = {
      {FilterCornerWaveCosBoth, 0}, {FilterCornerWaveSinBoth, 49}, {FilterCornerWaveTanBoth, 49}};
  for (auto c : cases) {
    const Bitmap out = ApplyFilter(c.fn, Coords(100, 100), {720});
    EXPECT_EQ(Col(out, 0, 0), c.want);
    EXPECT_EQ(Row(out, 0, 0), c.want);
  }
  // sin, 10 × 10, P1 = 2: (6, 7) has k = 1 and stays; (7, 7) shows the centre (5, 5).
  for (auto fn : {FilterCornerWaveSinBoth, FilterCornerWaveSinBothHQ, FilterCornerWaveSinHorzOnlyHQ, FilterCornerWaveSinVertOnly}) {
    const Bitmap out = ApplyFilter(fn, Coords(10, 10), {2});
    EXPECT_EQ(Col(out, 6, 7), 6);
    EXPECT_EQ(Row(out, 6, 7), 7);
  }
  const Bitmap sinBoth = ApplyFilter(FilterCornerWaveSinBoth, Coords(10, 10), {2});
  EXPECT_EQ(Col(sinBoth, 7, 7), 5);
  EXPECT_EQ(Row(sinBoth, 7, 7), 5);
}

TEST(WaveBorders, ClampedPositionsPartialPeriodsAndProgressTotals) {
  // Cube wave, P1 = 10000, P2 = 1: row 0 column 1 is displaced to about 41.3 and column 4 to 103.6.
  const Bitmap cube = ApplyFilter(FilterCubeWave, Coords(200, 3), {10000, 1, 1});
  EXPECT_EQ(Col(cube, 1, 0), 41);
  EXPECT_EQ(Col(cube, 4, 0), 103);
  // Mirror wave "両方向", cos, P1 = 1, odd size: f = −1 at (1, 0) copies (W − 1 − x, H − 1 − y).
  const Bitmap mirror = ApplyFilter(FilterMirrorWaveTopLeftToBottomRightCosBoth, Coords(7, 5), {1});
  EXPECT_EQ(Col(mirror, 1, 0), 5);
  EXPECT_EQ(Row(mirror, 1, 0), 4);
  // Line shift A = 10, L = 8: row 0 shifts by 5 (the last six columns show the last one), row 4
  // by −5 (the first six show column 0).
  const Bitmap shift = ApplyFilter(FilterLineShiftTriangleHorzOnly, Coords(40, 8), {10, 8});
  for (int x = 34; x < 40; ++x) EXPECT_EQ(Col(shift, x, 0), 39) << x;
  for (int x = 0; x < 6; ++x) EXPECT_EQ(Col(shift, x, 4), 0) << x;
  // The plain vertical line shift runs over columns, its high-quality twin over rows.
  using Fn = void (*)(EffectState&);
  for (auto [fn, total] : {std::pair<Fn, int>{FilterLineShiftTriangleVertOnly, 7}, {FilterLineShiftTriangleVertOnlyHQ, 5}}) {
    EffectState st;
    st.EffectImage = Coords(7, 5);
    RecordingSink sink;
    st.Progress = &sink;
    st.EffectParams[0] = 10;
    st.EffectParams[1] = 8;
    fn(st);
    ASSERT_FALSE(sink.reports.empty());
    EXPECT_EQ(sink.reports.front().first, total);
  }
  // Tile map, W = 2, P1 = 5: one-pixel tiles at the origins 0, 0, 0, 1, 1, each the source column 0.
  EXPECT_EQ(RowCols(ApplyFilter(FilterTileMapNearest, Coords(2, 2), {5, 1}), 0), (std::vector<int>{0, 0}));
  // Blinds, height 103, P2 = 5, P1 = 10: the last full period's last slat row (98) shows row 100;
  // rows 100 and 101 are gaps of the partial period, row 102 its slat row showing row 100.
  const Bitmap blinds = ApplyFilter(FilterBlindsHorzOnly, Coords(3, 103), {10, 5, 255, 0, 1});
  auto isBg = [&](int y) {
    const uint8_t* p = blinds.Pixel(1, y);
    return p[2] == 255 && p[1] == 0 && p[0] == 1;
  };
  EXPECT_EQ(Row(blinds, 1, 98), 100);
  EXPECT_TRUE(isBg(99));
  EXPECT_TRUE(isBg(100));
  EXPECT_TRUE(isBg(101));
  EXPECT_EQ(Row(blinds, 1, 102), 100);
  // A period of one row: everything takes the background colour.
  EXPECT_EQ(ApplyFilter(FilterBlindsHorzOnly, Coords(3, 50), {10, 50, 1, 2, 3}), kavrin::test::FlatBgr(3, 50, 3, 2, 1));
}

TEST(CubeWave, CancelInTheSecondPassKeepsTheFirstPassBelow) {
  ParallelRowsThreads oneThread(1);  // rows in order, so the rows done before the cancel are known
  EffectState st;
  st.EffectImage = Coords(25, 10);
  RecordingSink sink(&st, 20 + 3);  // reported after row 2 of the second pass; row 3 still runs
  st.Progress = &sink;
  st.EffectParams = {300, 100, 5};
  FilterCubeWave(st);
  const Bitmap one = ApplyFilter(FilterCubeWave, Coords(25, 10), {300, 100, 1});
  const Bitmap two = ApplyFilter(FilterCubeWave, Coords(25, 10), {300, 100, 2});
  ASSERT_NE(one, two);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 25; ++x) {
      const Bitmap& want = y <= 3 ? two : one;
      EXPECT_EQ(Col(st.EffectImage, x, y), Col(want, x, y)) << x << "," << y;
      EXPECT_EQ(Row(st.EffectImage, x, y), Row(want, x, y)) << x << "," << y;
    }
}

TEST(Blinds, NarrowPeriodsAndTwoDirections) {
  // Height 99, 33 periods of 3 rows, gap 49 %: the only slat position is 1; the plain variant shows
  // the period's first row, the high-quality one samples 23.5 rows above it (row 31: 30 − 23.5).
  const Bitmap plain = ApplyFilter(FilterBlindsHorzOnly, Coords(3, 99), {49, 33, 0, 0, 0});
  EXPECT_EQ(Row(plain, 1, 31), 30);
  const Bitmap hq = ApplyFilter(FilterBlindsHorzOnlyHQ, Coords(3, 99), {49, 33, 0, 0, 0});
  EXPECT_EQ(Row(hq, 1, 31), 7);  // 6.5 rounds up
  // Two directions, 20 × 20, column gap 10 % and row gap 1 % over two periods each (loy = 0): row
  // position 0 belongs to the slat, column position 0 is background.
  const Bitmap both = ApplyFilter(FilterBlindsBoth, Coords(20, 20), {10, 1, 2, 2, 9, 8, 7});
  EXPECT_EQ(Col(both, 5, 0), 4);  // (12 × (5 − 1)) / 10
  EXPECT_EQ(Row(both, 5, 0), 0);
  for (auto [x, y] : {std::pair{0, 5}, {10, 5}, {10, 0}}) {
    const uint8_t* p = both.Pixel(x, y);
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(p[1], 8);
    EXPECT_EQ(p[2], 9);
  }
}

TEST(TileMap, CancelDuringTheFirstTileLeavesTheWhiteFill) {
  // 10 × 10 in 2 × 2 tiles of 5 × 5: five fill rows, then the first tile; the cancel raised at its
  // second row is seen after its third.
  EffectState st;
  st.EffectImage = Coords(10, 10);
  RecordingSink sink(&st, 5 + 2);
  st.Progress = &sink;
  st.EffectParams[0] = 2;
  st.EffectParams[1] = 2;
  FilterTileMapNearest(st);
  const Bitmap& out = st.EffectImage;
  EXPECT_EQ(Col(out, 1, 1), 2);  // tile pixel (1, 1) is source (2, 2)
  EXPECT_EQ(Row(out, 1, 1), 2);
  EXPECT_EQ(Col(out, 4, 2), 8);
  for (int y : {3, 4})
    for (int x = 0; x < 5; ++x) {
      const uint8_t* p = out.Pixel(x, y);
      EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << x << "," << y;
    }
  EXPECT_EQ(Col(out, 7, 2), 7);  // the other tiles are not drawn
  EXPECT_EQ(Row(out, 2, 7), 7);
  EXPECT_EQ(sink.reports.back(), std::make_pair(5, 5));
}

TEST(TileMap, LarOnOneTileIsTheFourSampleMeanSharpened) {
  // P1 = P2 = 1: a 1 × 1 box (no blur), the four-sample mean, then the whole picture sharpened with
  // f = trunc(sqrt(10 + 1)) + 1 = 4 (edges and corners with their three or two neighbours).
  Bitmap in(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) in.Pixel(x, y)[1] = static_cast<uint8_t>((37 * x + 53 * y * y + 11 * x * y) % 256);
  const int want[4][5] = {{19, 61, 101, 141, 165}, {89, 93, 146, 197, 225}, {172, 24, 95, 157, 208}, {191, 67, 109, 180, 231}};
  const Bitmap out = ApplyFilter(FilterTileMapLar, in, {1, 1});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(out.Pixel(x, y)[1], want[y][x]) << x << "," << y;
}

TEST(TileMap, LarBlursTilesAndSharpensOnlyTheFirstTile) {
  // 10 × 8 in 2 × 2 tiles of 5 × 4: a 3 × 3 box (bx = by = 2.5, rx = ry = 2), the four-sample mean
  // of the blurred picture in every tile, and f = trunc(sqrt(21)) + 1 = 5 on the top-left tile.
  Bitmap in(10, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) in.Pixel(x, y)[2] = static_cast<uint8_t>((37 * x + 53 * y * y + 11 * x * y) % 256);
  const int want[8][10] = {
      {61, 128, 160, 109, 131, 66, 127, 157, 112, 131}, {115, 135, 160, 120, 143, 115, 135, 157, 122, 140},
      {130, 145, 145, 134, 93, 130, 143, 145, 133, 96}, {113, 116, 142, 141, 91, 114, 118, 141, 139, 93},
      {66, 127, 157, 112, 131, 66, 127, 157, 112, 131}, {115, 135, 157, 122, 140, 115, 135, 157, 122, 140},
      {130, 143, 145, 133, 96, 130, 143, 145, 133, 96}, {114, 118, 141, 139, 93, 114, 118, 141, 139, 93}};
  const Bitmap out = ApplyFilter(FilterTileMapLar, in, {2, 2});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(out.Pixel(x, y)[2], want[y][x]) << x << "," << y;
}

TEST(WaveProgress, PassesRestartTheBar) {
  ParallelRowsThreads one(1);  // every row reported from the one thread
  auto reports = [](void (*fn)(EffectState&), Bitmap in, std::vector<int32_t> params) {
    EffectState st;
    st.EffectImage = std::move(in);
    RecordingSink sink;
    st.Progress = &sink;
    for (size_t i = 0; i < params.size(); ++i) st.EffectParams[i] = params[i];
    fn(st);
    return sink.reports;
  };
  using Reports = std::vector<std::pair<int32_t, int32_t>>;
  auto runs = [](std::initializer_list<std::pair<int, int>> spans) {  // (total, count of runs)
    Reports r;
    for (auto [total, count] : spans)
      for (int c = 0; c < count; ++c)
        for (int i = 0; i < total; ++i) r.emplace_back(total, i);
    return r;
  };
  // Cube wave: a displacement and a copy stage per pass, each 0 .. H − 1.
  EXPECT_EQ(reports(FilterCubeWave, Coords(4, 3), {300, 100, 2}), runs({{3, 4}}));
  // LAR tile map, 10 × 8 in 2 × 2 tiles of 5 × 4: blur and copy over H, then the white fill, the
  // four tiles and the sharpening over th.
  EXPECT_EQ(reports(FilterTileMapLar, Coords(10, 8), {2, 2}), runs({{8, 2}, {4, 6}}));
}

// The stepped sine takes double sines first and the extended ones only near a whole number: every
// step must equal the all-extended arithmetic, also for large phases (the both-directions wave
// runs its phase on over the whole picture) and for heights that put many steps near a boundary
// (the largest height puts one of the million steps of its case on the other side with double sines
// alone).
TEST(Wave1, SineStepsEqualTheExtendedArithmetic) {
  struct Case { int32_t width, height; bool forward; int32_t steps; };
  const Case cases[] = {{20, 30, false, 400000}, {50, 80, true, 400000}, {4, 1, false, 100000},
                        {500, 10000, true, 200000}, {6, 7, false, 200000}, {7, INT32_MAX, true, 20000},
                        {100000, INT32_MAX, false, 1000000},
                        {INT32_MAX, 3, false, 20000}};
  for (const Case& c : cases) {
    wave::SineStep fast = wave::MakeStep(c.width, c.height, c.forward);
    double phase = fast.phase;
    long double sinPhase = sinl(static_cast<long double>(phase));
    int32_t mismatches = 0;
    for (int32_t i = 0; i < c.steps; ++i) {
      const double next = phase + fast.step;
      const long double sinNext = sinl(static_cast<long double>(next));
      const int32_t want = ToInt(static_cast<long double>(fast.height10) * (sinNext - sinPhase));
      phase = next;
      sinPhase = sinNext;
      if (fast.Next() != want) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0) << c.width << " " << c.height;
  }
}

// Every repetition restarts both phases, so n repetitions are n single ones in a row; the later
// repetitions of the sine wave read the steps the first one kept.
TEST(FractalDeform, RepetitionsAreSinglePassesInARow) {
  Bitmap pic(61, 47);
  for (int32_t y = 0; y < pic.Height(); ++y)
    for (int32_t x = 0; x < pic.Width(); ++x)
      for (int c = 0; c < 3; ++c) pic.Pixel(x, y)[c] = static_cast<uint8_t>((x * 37 + y * 11 + c * 85) ^ (x * y));
  using Fn = void (*)(EffectState&);
  const Fn fns[] = {FilterFractalDeform1CurvedBlackFirstHQ, FilterFractalDeform1CurvedPureColorFirst,
                    FilterFractalDeform1CurvedWholeHQ, FilterFractalDeform1StraightBlackFirstHQ,
                    FilterFractalDeform1StraightWhole};
  for (Fn fn : fns) {
    Bitmap once = pic;
    for (int i = 0; i < 3; ++i) once = ApplyFilter(fn, once, {12, 18, 30, 40, 1});
    EXPECT_EQ(ApplyFilter(fn, pic, {12, 18, 30, 40, 3}), once);
  }
}
