#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_data.h"
#include "catalogue/slider_layout.h"
#include "filters/filter_table.h"
#include "base/parallel_rows.h"
#include "support/filter_test.h"
#include "filters/remap/remap.h"
#include "filters/remap/remap_frame.h"

using namespace kavrin;

namespace {
Bitmap Coords(int32_t w, int32_t h) { return test::WideCoords(w, h); }
}  // namespace

namespace {

int Col(const Bitmap& b, int x, int y) { return test::WideCol(b, x, y); }
int Row(const Bitmap& b, int x, int y) { return test::WideRow(b, x, y); }
std::pair<int, int> Src(const Bitmap& b, int x, int y) { return {Col(b, x, y), Row(b, x, y)}; }

Bitmap Apply(void (*fn)(EffectState&), Bitmap in, std::vector<int32_t> params) {
  return test::ApplyFilter(fn, std::move(in), params);
}

// Records progress; sets EffectCancel to `value` in the pump that follows report number `at`.
class Recorder : public ProgressSink {
 public:
  Recorder(EffectState& st, int at, uint8_t value = 1) : st_(st), at_(at), value_(value) {}
  void ReportProgress(int32_t total, int32_t current) override {
    totals.push_back(total);
    positions.push_back(current);
  }
  void Pump() override {
    if (static_cast<int>(positions.size()) == at_) st_.EffectCancel = value_;
  }
  std::vector<int32_t> totals, positions;

 private:
  EffectState& st_;
  int at_;
  uint8_t value_;
};

}  // namespace

// ---- The frame ----------------------------------------------------------------------------------

TEST(RemapFrame, BilinearBlendsAndExtrapolatesAtTheBorders) {
  Bitmap b(3, 2);
  b.Fill(0, 0, 0);
  b.Pixel(0, 0)[0] = 10;
  b.Pixel(1, 0)[0] = 20;
  b.Pixel(2, 0)[0] = 200;
  b.Pixel(2, 1)[0] = 100;
  const auto rows = RowTable(static_cast<const Bitmap&>(b));
  uint8_t out[3];
  remap::Bilinear(rows.data(), 3, 2, 0.25, 0.0, out);
  EXPECT_EQ(out[0], 13);  // trunc(12.5 + 0.5)
  // Past the last column p10 and p11 are the base pixel (not the pixel below): halfway down
  // between 200 and the blend of 100 and 200.
  remap::Bilinear(rows.data(), 3, 2, 2.5, 0.5, out);
  EXPECT_EQ(out[0], 175);
  // Left of column 0 the fraction is negative: 1.5 × 10 − 0.5 × 20 = 5.
  remap::Bilinear(rows.data(), 3, 2, -0.5, 0.0, out);
  EXPECT_EQ(out[0], 5);
  // ... and the blend is limited to 0 .. 255: −0.9 gives 1.9 × 10 − 0.9 × 20 = 1, −0.5 at the
  // 200/20 pair gives 290.
  remap::Bilinear(rows.data(), 3, 2, -0.9, 0.0, out);
  EXPECT_EQ(out[0], 1);
  Bitmap c(2, 1);
  c.Pixel(0, 0)[0] = 200;
  c.Pixel(1, 0)[0] = 20;
  const auto crow = RowTable(static_cast<const Bitmap&>(c));
  remap::Bilinear(crow.data(), 2, 1, -0.5, 0.0, out);
  EXPECT_EQ(out[0], 255);
  // Positions beyond the 32-bit range read the border pixel without a blend.
  remap::Bilinear(rows.data(), 3, 2, 1e300, -1e300, out);
  EXPECT_EQ(out[0], 200);
}

TEST(RemapFrame, WrapOnce) {
  const std::pair<int64_t, int64_t> ints[] = {{12, 2}, {25, 15}, {-3, 7}, {-13, -3}, {9, 9}, {0, 0}, {10, 0}};
  for (auto [in, want] : ints) EXPECT_EQ(remap::WrapOnce(in, 10), want) << in;
  EXPECT_DOUBLE_EQ(remap::WrapOnce(10.3, 10), 10.3 - 10);
  EXPECT_DOUBLE_EQ(remap::WrapOnce(-0.4, 10), -0.4);
  EXPECT_DOUBLE_EQ(remap::WrapOnce(-1.2, 10), -1.2 + 10);
}

TEST(RemapFrame, CancelInThePumpOfRowZeroStopsAfterRowOne) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves done is fixed on one thread only
  const Bitmap in = Coords(9, 7);
  const Bitmap full = Apply(FilterTunnel1, in, {10});
  EffectState st;
  st.EffectImage = in;
  st.EffectParams[0] = 10;
  Recorder rec(st, 1);
  st.Progress = &rec;
  FilterTunnel1(st);
  EXPECT_EQ(rec.positions, (std::vector<int32_t>{0, 7}));
  EXPECT_EQ(rec.totals, (std::vector<int32_t>{7, 7}));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(Src(st.EffectImage, x, y), y < 2 ? Src(full, x, y) : Src(in, x, y)) << x << "," << y;
  // Any other value than 1 does not stop the run.
  EffectState st2;
  st2.EffectImage = in;
  st2.EffectParams[0] = 10;
  Recorder rec2(st2, 1, 2);
  st2.Progress = &rec2;
  FilterTunnel1(st2);
  EXPECT_EQ(rec2.positions, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(st2.EffectImage, full);
}

// ---- Tunnel -------------------------------------------------------------------------------------

TEST(Tunnel, AnglesAndDistancesOfTheExamples) {
  const Bitmap t1 = Apply(FilterTunnel1, Coords(9, 7), {10});
  // Centre: T = 4 + 4 / 2 = 6, D = 10 wraps once to row 3.
  EXPECT_EQ(Src(t1, 4, 3), std::make_pair(6, 3));
  // Right of the centre (angle 0): column 1.5 × cx for an even cx ...
  EXPECT_EQ(Col(t1, 7, 3), 6);
  // ... and 1.5 × cx − 0.5 for an odd one (11 × 7: cx = 5, column 7).
  EXPECT_EQ(Col(Apply(FilterTunnel1, Coords(11, 7), {10}), 8, 3), 7);
  // Directly above the centre the extended angle −π/2 plus the double π/2 is a tiny negative
  // number: the plain filter truncates to column cx − 1, the high-quality one stores T as a
  // double and samples column cx.
  EXPECT_EQ(Col(t1, 4, 1), 3);
  EXPECT_EQ(Col(Apply(FilterTunnel1HQ, Coords(9, 7), {10}), 4, 1), 4);
  // Kind 2 swaps the roles: the centre takes row T = cy + cx / 2 = 5 and column D = 10, wrapped
  // once to 1.
  EXPECT_EQ(Src(Apply(FilterTunnel2, Coords(9, 7), {10}), 4, 3), std::make_pair(1, 5));
  // Kind 2 on 40 × 10 (cx = 20, cy = 5): left of the centre the row term is 35, wrapped to 25 and
  // clamped to row 9; just above it, at (0, 4), the term is −4.68, truncated to −4 and wrapped to 6.
  const Bitmap t2 = Apply(FilterTunnel2, Coords(40, 10), {10});
  EXPECT_EQ(Row(t2, 0, 5), 9);
  EXPECT_EQ(Row(t2, 0, 4), 6);
  EXPECT_EQ(Row(t2, 5, 3), 6);
  // A single pixel keeps its colour (D = P1 wraps to P1 − 1 and clamps to 0).
  for (auto fn : {FilterTunnel1, FilterTunnel1HQ, FilterTunnel2, FilterTunnel2HQ})
    EXPECT_EQ(Apply(fn, Coords(1, 1), {10}), Coords(1, 1));
}

// ---- Mirror circle ------------------------------------------------------------------------------

TEST(MirrorCircle, RingsAndTheScaledOtherCoordinate) {
  // Centre pixel of 9 × 7 with P1 = 0: D = cx = 4, its own pixel.
  EXPECT_EQ(Src(Apply(FilterMirrorCircle1Horz, Coords(9, 7), {0}), 4, 3), std::make_pair(4, 3));
  EXPECT_EQ(Apply(FilterMirrorCircle1Horz, Coords(1, 1), {0}), Coords(1, 1));
  EXPECT_EQ(Apply(FilterMirrorCircle2Vert, Coords(1, 1), {5}), Coords(1, 1));
  // Kind 2 (cos): column 0 keeps each row, column 90 takes row cy, column 180 mirrors about cy
  // (the top row of an even height: 2 cy = H wraps to row 0).
  const Bitmap k2 = Apply(FilterMirrorCircle2Horz, Coords(200, 10), {0});
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(Row(k2, 0, y), y) << y;
    EXPECT_EQ(Row(k2, 90, y), 5) << y;
    EXPECT_EQ(Row(k2, 180, y), y == 0 ? 0 : 10 - y) << y;
  }
  // Kind 3 (sin): column 0 takes row cy.
  const Bitmap k3 = Apply(FilterMirrorCircle3Horz, Coords(200, 10), {0});
  for (int y = 0; y < 10; ++y) EXPECT_EQ(Row(k3, 0, y), 5) << y;
  // Kind 4 (tan) at the pole of column 90: the centre row still takes row cy; the others saturate
  // and read a border row.
  const Bitmap k4 = Apply(FilterMirrorCircle4Horz, Coords(200, 10), {0});
  EXPECT_EQ(Row(k4, 90, 5), 5);
  EXPECT_EQ(Row(k4, 90, 2), 0);
  EXPECT_EQ(Row(k4, 90, 8), 9);
}

// ---- Miracle circle -----------------------------------------------------------------------------

TEST(MiracleCircle, CentrePixelAndTinyPictures) {
  // 41 × 41: q = 10, A = 1 + 10 = 11; the centre samples (20 + 11, 20 + 11) with cos, itself
  // with sin.
  EXPECT_EQ(Src(Apply(FilterMiracleCircleCos, Coords(41, 41), {100, 1000, 0}), 20, 20), std::make_pair(31, 31));
  EXPECT_EQ(Src(Apply(FilterMiracleCircleCosHQ, Coords(41, 41), {100, 1000, 0}), 20, 20), std::make_pair(31, 31));
  EXPECT_EQ(Src(Apply(FilterMiracleCircleSin, Coords(41, 41), {100, 1000, 0}), 20, 20), std::make_pair(20, 20));
  // A 9 × 41 picture stretches its columns: hx = 41 / 9, the shift across is d / hx.
  const Bitmap tall = Apply(FilterMiracleCircleCos, Coords(9, 41), {100, 1000, 0});
  EXPECT_EQ(Src(tall, 4, 20), std::make_pair(4 + 2, 31));  // 11 / (41 / 9) = 2.41
  for (auto fn : {FilterMiracleCircleTan, FilterMiracleCircleTanHQ, FilterMiracleCircleCos})
    EXPECT_EQ(Apply(fn, Coords(1, 1), {1000, 1000, 0}), Coords(1, 1));
}

// ---- Lens ---------------------------------------------------------------------------------------

TEST(Lens, MagnificationOfTheDefaults) {
  const Bitmap in = Coords(200, 100);
  const Bitmap keep = Apply(FilterLens1KeepOutside, in, {100, 100});
  EXPECT_EQ(Src(keep, 125, 50), std::make_pair(115, 50));  // J = 0.625
  EXPECT_EQ(Src(keep, 150, 50), std::make_pair(150, 50));  // on the rim
  EXPECT_EQ(Src(keep, 100, 50), std::make_pair(100, 50));  // centre
  const Bitmap keepHq = Apply(FilterLens1KeepOutsideHQ, in, {100, 100});
  EXPECT_EQ(Col(keepHq, 125, 50), 116);  // blended at 115.625
  const Bitmap ignore = Apply(FilterLens1IgnoreOutside, in, {100, 100});
  EXPECT_EQ(Src(ignore, 150, 50), std::make_pair(150, 50));  // J = 1 on the rim
  EXPECT_EQ(Src(ignore, 0, 0), std::make_pair(0, 0));        // J = 3: (−200, −100) clamped
  EXPECT_NE(Src(ignore, 20, 10), std::make_pair(20, 10));
  // P1 = 0: the plain variants give the picture back.
  EXPECT_EQ(Apply(FilterLens1IgnoreOutside, in, {0, 100}), in);
  // A square picture: lens 2 is lens 1.
  EXPECT_EQ(Apply(FilterLens2IgnoreOutsideHQ, Coords(30, 30), {300, 50}),
            Apply(FilterLens1IgnoreOutsideHQ, Coords(30, 30), {300, 50}));
}

TEST(Lens, EllipseNormalisationAndOnePixelSides) {
  // Lens 3 with P1 = 0 on 400 × 200, row 100: the integer normalisation repeats columns.
  const Bitmap l3 = Apply(FilterLens3IgnoreOutside, Coords(400, 200), {0, 100});
  const int want[] = {196, 198, 198, 199, 200, 201, 202, 202, 204};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Col(l3, 196 + i, 100), want[i]) << i;
  // The pixels whose two offsets are both 0 keep their colour.
  const Bitmap l3d = Apply(FilterLens3KeepOutside, Coords(400, 200), {100, 100});
  for (int x : {199, 200, 201}) EXPECT_EQ(Src(l3d, x, 100), std::make_pair(x, 100));
  // A side of one pixel: no lens, the picture stays (also where the formula would divide by 0).
  for (auto fn : {FilterLens1KeepOutside, FilterLens1IgnoreOutside, FilterLens3IgnoreOutsideHQ,
                  FilterLens3KeepOutside})
    EXPECT_EQ(Apply(fn, Coords(1, 9), {100, 100}), Coords(1, 9));
}

// ---- Swirl --------------------------------------------------------------------------------------

TEST(Swirl, SourcesOfTheExamples) {
  EXPECT_EQ(Src(Apply(FilterSwirl, Coords(101, 101), {9000, 0, 100}), 60, 50), std::make_pair(55, 58));
  EXPECT_EQ(Src(Apply(FilterSwirl, Coords(101, 101), {-9000, 0, 100}), 60, 50), std::make_pair(55, 41));
  EXPECT_EQ(Src(Apply(FilterSwirl, Coords(201, 101), {9000, 0, 100}), 150, 50), std::make_pair(146, 59));
  EXPECT_EQ(Src(Apply(FilterSwirl, Coords(100, 100), {0, 50, 100}), 60, 50), std::make_pair(67, 50));
  const Bitmap hq = Apply(FilterSwirlHQ, Coords(101, 101), {9000, 0, 100});
  EXPECT_EQ(Src(hq, 60, 50), std::make_pair(55, 58));  // 55.358, 58.443 round down
  EXPECT_EQ(Src(hq, 0, 0), std::make_pair(0, 0));      // outside the region
  // No region, no turn, or a single pixel: the picture stays.
  EXPECT_EQ(Apply(FilterSwirl, Coords(31, 21), {9000, 0, 0}), Coords(31, 21));
  EXPECT_EQ(Apply(FilterSwirlHQ, Coords(30, 30), {0, 0, 100}), Coords(30, 30));
  EXPECT_EQ(Apply(FilterSwirl, Coords(1, 1), {9000, 50, 100}), Coords(1, 1));
  // The exact centre keeps its colour for every pinch (sin 0 to a negative power has no value).
  for (int32_t pinch : {-50, 0, 50}) {
    EXPECT_EQ(Src(Apply(FilterSwirl, Coords(21, 21), {9000, pinch, 100}), 10, 10), std::make_pair(10, 10)) << pinch;
    EXPECT_EQ(Src(Apply(FilterSwirlHQ, Coords(21, 21), {9000, pinch, 100}), 10, 10), std::make_pair(10, 10)) << pinch;
  }
  // A side of one pixel (the axis scale would divide by 0) stays.
  EXPECT_EQ(Apply(FilterSwirl, Coords(1, 9), {9000, 0, 100}), Coords(1, 9));
  EXPECT_EQ(Apply(FilterSwirlHQ, Coords(9, 1), {9000, 0, 100}), Coords(9, 1));
}

// ---- Circular ripple ----------------------------------------------------------------------------

TEST(CircularRipple, WaveCentreReachAndFades) {
  const Bitmap in = Coords(40, 30);
  // Defaults of a given-point filter: the corner shows (10, 10) with cos, itself with sin.
  EXPECT_EQ(Src(Apply(FilterCircularRipple1AtPointCos, in, {0, 0, 1000, 2000, 0}), 0, 0), std::make_pair(10, 10));
  EXPECT_EQ(Src(Apply(FilterCircularRipple1AtPointCosHQ, in, {0, 0, 1000, 2000, 0}), 0, 0), std::make_pair(10, 10));
  EXPECT_EQ(Src(Apply(FilterCircularRipple1AtPointSin, in, {0, 0, 1000, 2000, 0}), 0, 0), std::make_pair(0, 0));
  // Kind 3: the given point keeps its colour; kind 2 about the centre: the corners do.
  EXPECT_EQ(Src(Apply(FilterCircularRipple3AtPointCos, in, {7, 9, 1000, 2000, 0}), 7, 9), std::make_pair(7, 9));
  const Bitmap k2 = Apply(FilterCircularRipple2AtCenterCos, in, {1000, 2000, 0});
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}}) EXPECT_EQ(Src(k2, x, y), std::make_pair(x, y));
  EXPECT_EQ(Src(Apply(FilterCircularRipple3AtCenterCos, Coords(41, 31), {1000, 2000, 0}), 20, 15),
            std::make_pair(20, 15));
  // The smallest amplitude, phase 3.14 (cos ≈ −1 near the centre): a negative shift truncates to
  // the upper-left diagonal neighbour.
  const Bitmap tiny = Apply(FilterCircularRipple1AtCenterCos, Coords(21, 21), {1, 2000, 314});
  EXPECT_EQ(Src(tiny, 10, 10), std::make_pair(9, 9));
  EXPECT_EQ(Src(tiny, 12, 10), std::make_pair(11, 9));
  EXPECT_EQ(Src(tiny, 8, 10), std::make_pair(7, 9));
  // The phase is in radians: 36000 is not 0.
  EXPECT_NE(Apply(FilterCircularRipple1AtCenterCos, in, {1000, 2000, 36000}),
            Apply(FilterCircularRipple1AtCenterCos, in, {1000, 2000, 0}));
  // A wave length of 0 (the preview's scaling) counts as the smallest one.
  EXPECT_EQ(Apply(FilterCircularRipple1AtPointCosHQ, in, {5, 5, 1000, 0, 0}),
            Apply(FilterCircularRipple1AtPointCosHQ, in, {5, 5, 1000, 1, 0}));
  // A single pixel in the fading kinds (reach 0) keeps its colour.
  for (auto fn : {FilterCircularRipple2AtCenterCos, FilterCircularRipple3AtPointSinHQ})
    EXPECT_EQ(Apply(fn, Coords(1, 1), {0, 0, 1000, 2000, 0}), Coords(1, 1));
}

// ---- Circular reflection ------------------------------------------------------------------------

TEST(CircularReflection, ScaleAlongTheRay) {
  const Bitmap in = Coords(30, 20);
  // a = 1, L = 1, cos, phase 0: every distance that is a whole number keeps its pixel, in all kinds
  // and both samplers; with the origin at (5, 7) that is its row and its column.
  for (auto fn : {FilterCircularReflection1AtPointCos, FilterCircularReflection2AtPointCosHQ,
                  FilterCircularReflection3AtPointCos}) {
    const Bitmap out = Apply(fn, in, {5, 7, 100, 100, 0});
    for (int x = 0; x < 30; ++x) EXPECT_EQ(Src(out, x, 7), std::make_pair(x, 7)) << x;
    for (int y = 0; y < 20; ++y) EXPECT_EQ(Src(out, 5, y), std::make_pair(5, y)) << y;
  }
  // Defaults: the origin keeps its colour; (1, 0) lies at 10 |cos(2π / 20)| = 9.51 times its
  // distance along the ray (column 9), (3, 0) at 5.88 times (column 17); (10, 0) at 10 times,
  // clamped to the last column.
  const Bitmap def = Apply(FilterCircularReflection1AtPointCos, in, {0, 0, 1000, 2000, 0});
  EXPECT_EQ(Src(def, 0, 0), std::make_pair(0, 0));
  EXPECT_EQ(Src(def, 1, 0), std::make_pair(9, 0));
  EXPECT_EQ(Src(def, 3, 0), std::make_pair(17, 0));
  EXPECT_EQ(Src(def, 10, 0), std::make_pair(29, 0));
  // Kind 2 about the centre leaves the corners, kind 3 the origin.
  const Bitmap k2 = Apply(FilterCircularReflection2AtCenterSin, in, {1000, 2000, 0});
  EXPECT_EQ(Src(k2, 29, 19), std::make_pair(29, 19));
  EXPECT_EQ(Src(Apply(FilterCircularReflection3AtPointTan, in, {3, 4, 1000, 2000, 0}), 3, 4), std::make_pair(3, 4));
  for (auto fn : {FilterCircularReflection1AtCenterTanHQ, FilterCircularReflection2AtCenterCos,
                  FilterCircularReflection3AtPointCosHQ})
    EXPECT_EQ(Apply(fn, Coords(1, 1), {0, 0, 1000, 2000, 0}), Coords(1, 1));
}

// ---- Upright coordinate transform ---------------------------------------------------------------

TEST(UprightTransform, HorizontalRowsOfTheExamples) {
  const Bitmap in = Coords(41, 400);  // cx = 20, cy = 200
  const Bitmap centre = Apply(FilterUprightTransform1HorzCenter, in, {});
  for (int x = 0; x < 41; ++x) {
    EXPECT_EQ(Src(centre, x, 200), std::make_pair(x, 200)) << x;                 // θ = 0
    EXPECT_EQ(Src(centre, x, 20), std::make_pair(40 - x, 200)) << x;             // θ = −180
    EXPECT_EQ(Src(centre, x, 110), std::make_pair(20, 200)) << x;                // θ = −90
  }
  const Bitmap left = Apply(FilterUprightTransform2HorzLeftSide, in, {});
  EXPECT_EQ(Src(left, 0, 200), std::make_pair(20, 200));
  EXPECT_EQ(Src(left, 20, 200), std::make_pair(40, 200));
  EXPECT_EQ(Src(left, 30, 200), std::make_pair(40, 200));
  for (int y : {0, 150, 399}) EXPECT_EQ(Src(left, 0, y), std::make_pair(20, 200)) << y;  // d = 0
  const Bitmap right = Apply(FilterUprightTransform1HorzRightSide, in, {});
  EXPECT_EQ(Src(right, 40, 200), std::make_pair(19, 200));  // d = −1
  EXPECT_EQ(Src(right, 21, 200), std::make_pair(0, 200));
  EXPECT_EQ(Src(right, 5, 200), std::make_pair(0, 200));
  // Kind 2, high quality, θ = 90 (row 290) and −90 (row 110): the column through the centre.
  const Bitmap hq = Apply(FilterUprightTransform2HorzCenterHQ, in, {});
  for (int x = 0; x < 41; ++x) {
    EXPECT_EQ(Src(hq, x, 290), std::make_pair(20, 200 + (x - 20))) << x;
    EXPECT_EQ(Src(hq, x, 110), std::make_pair(20, 200 - (x - 20))) << x;
  }
  EXPECT_EQ(Src(Apply(FilterUprightTransform1HorzCenterHQ, in, {}), 3, 290), std::make_pair(20, 200));
  EXPECT_EQ(Apply(FilterUprightTransform2VertCenterHQ, Coords(1, 1), {}), Coords(1, 1));
}

TEST(UprightTransform, VerticalMembersTakeTheProductAsTheirAngle) {
  const Bitmap in = Coords(41, 21);  // cx = 20, cy = 10
  // Column cx (φ = 0): column cx + e, row cy + trunc(g(e°) × e); e = ±10: 10 sin 10° = 1.74,
  // 10 tan 10° = 1.76.
  const Bitmap k1 = Apply(FilterUprightTransform1VertCenter, in, {});
  EXPECT_EQ(Src(k1, 20, 20), std::make_pair(30, 11));
  EXPECT_EQ(Src(k1, 20, 0), std::make_pair(10, 11));  // sin(−10°) × (−10)
  EXPECT_EQ(Src(Apply(FilterUprightTransform2VertCenter, in, {}), 20, 20), std::make_pair(30, 11));
  // Row 0 of the "左側" members (e = 0) shows the centre pixel in every column.
  const Bitmap left = Apply(FilterUprightTransform2VertLeftSideHQ, in, {});
  for (int x = 0; x < 41; ++x) EXPECT_EQ(Src(left, x, 0), std::make_pair(20, 10)) << x;
  // The tangent pole (u = 90 in column cx of a tall picture): the read row saturates and clamps.
  const Bitmap tall = Apply(FilterUprightTransform2VertLeftSide, Coords(5, 200), {});
  EXPECT_EQ(Src(tall, 2, 90), std::make_pair(4, 199));
}

// ---- Motion blur --------------------------------------------------------------------------------

TEST(MotionBlur, RotationSamples) {
  const Bitmap in = Coords(20, 15);
  // No sweep about the centre: every sample is the pixel itself; n = 1 likewise.
  EXPECT_EQ(Apply(FilterMotionBlurRotateAtCenterOneWay, in, {10, 0, 255, 255, 255}), in);
  EXPECT_EQ(Apply(FilterMotionBlurRotateAtCenterSymmetric, in, {1, 3000, 255, 255, 255}), in);
  // No sweep about a point with another target: the pixel shifted by (X2 − X1, Y2 − Y1); outside,
  // exactly the background colour (red 1, green 2, blue 3).
  const Bitmap shifted = Apply(FilterMotionBlurRotateAtPointOneWay, in, {0, 0, 3, 2, 10, 0, 1, 2, 3});
  EXPECT_EQ(Src(shifted, 4, 4), std::make_pair(7, 6));
  const uint8_t* bg = shifted.Pixel(19, 0);
  EXPECT_EQ(bg[0], 3);
  EXPECT_EQ(bg[1], 2);
  EXPECT_EQ(bg[2], 1);
  // No samples at all (n = 0): black.
  const Bitmap none = Apply(FilterMotionBlurRotateAtCenterOneWay, in, {0, 3000, 255, 255, 255});
  const uint8_t* black = none.Pixel(3, 3);
  EXPECT_EQ(black[0] | black[1] | black[2], 0);
  // A grey picture about its centre stays grey (the average of equal samples); corners mix in white.
  Bitmap grey(21, 21);
  grey.Fill(100, 100, 100);
  const Bitmap spun = Apply(FilterMotionBlurRotateAtCenterSymmetric, grey, {10, 3000, 255, 255, 255});
  EXPECT_EQ(spun.Pixel(10, 10)[0], 100);
  EXPECT_EQ(spun.Pixel(12, 10)[0], 100);
  EXPECT_GT(spun.Pixel(0, 0)[0], 100);
}

TEST(MotionBlur, ZoomWeightsAndSamples) {
  Bitmap line(40, 1);
  for (int x = 0; x < 40; ++x) line.Pixel(x, 0)[0] = static_cast<uint8_t>(10 * x % 256);
  // n = 2, L = 100, equal weights: samples x and x + x / 2 → (40 + 60) / 2.
  EXPECT_EQ(Apply(FilterMotionBlurZoom, line, {0, 0, 2, 100, 1, 1}).Pixel(4, 0)[0], 50);
  // Weights 2, 1113, 2224, ..., 10001 over the samples 10 .. 19 of column 10: 816875 / 50015.
  Bitmap ramp(40, 1);
  for (int x = 0; x < 40; ++x) ramp.Pixel(x, 0)[0] = static_cast<uint8_t>(x);
  EXPECT_EQ(Apply(FilterMotionBlurZoom, ramp, {0, 0, 10, 100, 1, 10000}).Pixel(10, 0)[0], 16);
  // The zoom centre is never blurred.
  const Bitmap z = Apply(FilterMotionBlurZoom, Coords(30, 20), {12, 9, 10, 20, 1, 1});
  EXPECT_EQ(Src(z, 12, 9), std::make_pair(12, 9));
  // No samples or weights that cancel out: the pixel stays.
  EXPECT_EQ(Apply(FilterMotionBlurZoom, Coords(30, 20), {12, 9, 0, 20, 1, 1}), Coords(30, 20));
  EXPECT_EQ(Apply(FilterMotionBlurZoom, Coords(30, 20), {12, 9, 1, 20, -1, -1}), Coords(30, 20));
}

// ---- Every filter on tiny pictures --------------------------------------------------------------

TEST(RemapSmoke, EveryFilterOnTinyPicturesAndZeroSlots) {
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {17, 13}, {2, 2}, {0, 4}, {4, 0}};
  size_t count = 0;
  for (const auto& e : FilterTableRemap()) {
    ++count;
    const FilterInfo* info = FindFilter(e.name);
    ASSERT_NE(info, nullptr) << e.name;
    for (auto [w, h] : sizes) {
      std::vector<std::array<int32_t, 20>> slots;
      EffectState preset;
      preset.EffectName = std::string(e.name);
      PresetFilterParams(preset, w, h);
      slots.push_back(preset.EffectParams);
      // Every slot the preview scales at 0.
      auto zero = preset.EffectParams;
      for (int k = 0; k < 8; ++k)
        if ((info->scale_width | info->scale_height) & (1u << k)) zero[static_cast<size_t>(k)] = 0;
      slots.push_back(zero);
      slots.push_back({});  // everything 0
      std::array<int32_t, 20> extreme{};
      extreme.fill(1000000);
      if (info->kind == fkMotionBlur) extreme[0] = extreme[2] = extreme[4] = 100;  // sample counts
      slots.push_back(extreme);
      std::array<int32_t, 20> negative{};
      negative.fill(-36000);
      negative[4] = negative[2] = 3;  // sample counts of the motion blurs
      slots.push_back(negative);
      for (const auto& p : slots) {
        EffectState st;
        st.EffectImage = Coords(w, h);
        st.EffectParams = p;
        e.func(st);
        EXPECT_EQ(st.EffectImage.Width(), w) << e.name;
        EXPECT_EQ(st.EffectImage.Height(), h) << e.name;
      }
    }
  }
  EXPECT_EQ(count, 133u);
}

// ---- Worked examples of the high-quality twins and the sample angles ----------------------------

TEST(RemapExamples, HighQualityPositionsAndSampleAngles) {
  // Lens 1, P1 = 0 (J = 1): an odd width centres the high-quality source half a pixel to the right
  // of every pixel but the centre; an even size gives the picture back.
  const Bitmap lens = Apply(FilterLens1IgnoreOutsideHQ, Coords(21, 20), {0, 100});
  EXPECT_EQ(Src(lens, 5, 3), std::make_pair(6, 3));
  EXPECT_EQ(Src(lens, 10, 10), std::make_pair(10, 10));
  EXPECT_EQ(Src(lens, 20, 3), std::make_pair(20, 3));
  EXPECT_EQ(Apply(FilterLens1IgnoreOutsideHQ, Coords(20, 20), {0, 100}), Coords(20, 20));
  // Swirl sources (55.358, 41.556), (146.193, 59.567) and (67.849, 50.373), blended.
  EXPECT_EQ(Src(Apply(FilterSwirlHQ, Coords(101, 101), {-9000, 0, 100}), 60, 50), std::make_pair(55, 42));
  EXPECT_EQ(Src(Apply(FilterSwirlHQ, Coords(201, 101), {9000, 0, 100}), 150, 50), std::make_pair(146, 60));
  EXPECT_EQ(Src(Apply(FilterSwirlHQ, Coords(100, 100), {0, 50, 100}), 60, 50), std::make_pair(68, 50));
  // Miracle circle on 9 × 7 (q = 2, hy = 4.5 / 3.5), P1 = 100 (A = 3): the grid centre (4, 3)
  // samples (4 + 3, 3 + 3 / hy) = (7, 5.33); phase 3.14 nearly reverses the shift to (1.0, 0.67).
  EXPECT_EQ(Src(Apply(FilterMiracleCircleCos, Coords(9, 7), {100, 1000, 0}), 4, 3), std::make_pair(7, 5));
  EXPECT_EQ(Src(Apply(FilterMiracleCircleSin, Coords(9, 7), {100, 1000, 0}), 4, 3), std::make_pair(4, 3));
  EXPECT_EQ(Src(Apply(FilterMiracleCircleCos, Coords(9, 7), {100, 1000, 314}), 4, 3), std::make_pair(1, 0));
  EXPECT_EQ(Src(Apply(FilterMiracleCircleCosHQ, Coords(9, 7), {100, 1000, 314}), 4, 3), std::make_pair(1, 1));
  // Rotation about the centre (20, 20) of a dark 41 × 41 picture, output pixel (30, 20):
  // one way, n = 10, A = 3000: the last sample lies at −27 degrees, (28, 16); at −30 it would be
  // (28, 15). Symmetric, n = 2: three samples at −15, 0 and +15 degrees, (29, 18), (30, 20), (29, 22).
  auto spot = [](int x, int y) {
    Bitmap b(41, 41);
    b.Pixel(x, y)[0] = 250;
    return b;
  };
  EXPECT_EQ(Apply(FilterMotionBlurRotateAtCenterOneWay, spot(28, 16), {10, 3000, 0, 0, 0}).Pixel(30, 20)[0], 25);
  EXPECT_EQ(Apply(FilterMotionBlurRotateAtCenterOneWay, spot(28, 15), {10, 3000, 0, 0, 0}).Pixel(30, 20)[0], 0);
  EXPECT_EQ(Apply(FilterMotionBlurRotateAtCenterSymmetric, spot(29, 22), {2, 3000, 0, 0, 0}).Pixel(30, 20)[0], 83);
  EXPECT_EQ(Apply(FilterMotionBlurRotateAtCenterSymmetric, spot(29, 18), {2, 3000, 0, 0, 0}).Pixel(30, 20)[0], 83);
}
