#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_data.h"
#include "catalogue/slider_layout.h"
#include "filters/filter_table.h"
#include "base/parallel_rows.h"
#include "support/filter_test.h"
#include "filters/wave/deform.h"

using namespace kavrin;

namespace {
Bitmap Coords(int32_t w, int32_t h) { return test::WideCoords(w, h); }
}  // namespace

namespace {

int Col(const Bitmap& b, int x, int y) { return test::WideCol(b, x, y); }
int Row(const Bitmap& b, int x, int y) { return test::WideRow(b, x, y); }
std::pair<int, int> Src(const Bitmap& b, int x, int y) { return {Col(b, x, y), Row(b, x, y)}; }
bool White(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

Bitmap Apply(void (*fn)(EffectState&), Bitmap in, std::vector<int32_t> params) {
  return test::ApplyFilter(fn, std::move(in), params);
}

// The covered stretch of a line: first and last position that is not white (−1, −1 when all is
// white), and whether everything between them is covered.
struct Cover {
  int first = -1, last = -1;
  bool gapless = true;
  bool operator==(const Cover&) const = default;
};
Cover Covered(const Bitmap& b, bool row, int line) {
  Cover c;
  const int n = row ? b.Width() : b.Height();
  for (int k = 0; k < n; ++k) {
    const bool white = row ? White(b, k, line) : White(b, line, k);
    if (white) continue;
    if (c.first < 0) c.first = k;
    if (c.last >= 0 && c.last != k - 1) c.gapless = false;
    c.last = k;
  }
  return c;
}
Cover Span(int first, int last) { return Cover{first, last, true}; }

// Records progress; sets EffectCancel to 1 in the pump that follows report number `at`.
class Recorder : public ProgressSink {
 public:
  Recorder(EffectState& st, int at) : st_(st), at_(at) {}
  void ReportProgress(int32_t total, int32_t current) override {
    totals.push_back(total);
    positions.push_back(current);
  }
  void Pump() override {
    if (static_cast<int>(positions.size()) == at_) st_.EffectCancel = 1;
  }
  std::vector<int32_t> totals, positions;

 private:
  EffectState& st_;
  int at_;
};

}  // namespace

// ---- The frame ----------------------------------------------------------------------------------

TEST(DeformFrame, CancelDuringTheWhitePassStillMapsTheFirstLine) {
  ParallelRowsThreads one(1);  // rows in order, so the rows done before the cancel are known
  const Bitmap in = Coords(9, 7);
  EffectState st;
  st.EffectImage = in;
  st.EffectParams[0] = 100;
  Recorder rec(st, 1);  // seen at the end of row 1
  st.Progress = &rec;
  FilterDiamondHorz(st);
  EXPECT_EQ(rec.positions, (std::vector<int32_t>{0, 7, 7}));
  EXPECT_EQ(rec.totals, (std::vector<int32_t>{7, 7, 7}));
  const Bitmap& out = st.EffectImage;
  // Row 0 mapped (every pixel onto column 4, the last one wins), row 1 white, the rest the input.
  for (int x = 0; x < 9; ++x) {
    if (x == 4)
      EXPECT_EQ(Src(out, x, 0), std::make_pair(8, 0));
    else
      EXPECT_TRUE(White(out, x, 0)) << x;
    EXPECT_TRUE(White(out, x, 1)) << x;
    for (int y = 2; y < 7; ++y) EXPECT_EQ(Src(out, x, y), std::make_pair(x, y));
  }
}

TEST(DeformFrame, CancelInTheColumnPassLeavesTheLaterColumnsWhite) {
  ParallelRowsThreads one(1);  // rows in order, so the rows done before the cancel are known
  EffectState st;
  st.EffectImage = Coords(6, 5);
  st.EffectParams = {500, 100};
  Recorder rec(st, 5 + 1);  // white pass 0..4, then the pump of column 0
  st.Progress = &rec;
  FilterTriangleRight(st);
  EXPECT_EQ(rec.totals.back(), 6);  // the column pass reports with W as the total
  EXPECT_EQ(rec.positions.back(), 6);
  EXPECT_EQ(rec.positions.size(), 5u + 2u);
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(Src(st.EffectImage, 0, y), std::make_pair(0, y));  // column 0 keeps its length
    for (int x = 2; x < 6; ++x) EXPECT_TRUE(White(st.EffectImage, x, y));
  }
}

// ---- Letters ------------------------------------------------------------------------------------

TEST(LetterShapes, StretchesOfTheExamples) {
  struct Line {
    int line, first, last;
  };
  // I (横方向), 200 × 99: output columns 0 and 199 of each row show these input columns.
  const Bitmap i = Apply(FilterILetterHorz, Coords(200, 99), {100});
  for (Line c : {Line{0, 100, 100}, {10, 70, 129}, {32, 4, 195}, {33, 0, 199}, {66, 0, 199}, {67, 4, 195},
                 {80, 43, 156}, {98, 97, 102}}) {
    EXPECT_EQ(Src(i, 0, c.line), std::make_pair(c.first, c.line)) << c.line;
    EXPECT_EQ(Src(i, 199, c.line), std::make_pair(c.last, c.line)) << c.line;
  }
  // X (横方向), 200 × 100.
  const Bitmap x = Apply(FilterXLetterHorz, Coords(200, 100), {100});
  for (Line c : {Line{0, 100, 100}, {25, 50, 149}, {49, 2, 197}, {50, 0, 199}, {75, 50, 149}, {99, 98, 101}}) {
    EXPECT_EQ(Col(x, 0, c.line), c.first) << c.line;
    EXPECT_EQ(Col(x, 199, c.line), c.last) << c.line;
  }
  // An odd height: the middle row runs from −2 to 200 and is clamped.
  const Bitmap xo = Apply(FilterXLetterHorz, Coords(200, 101), {100});
  EXPECT_EQ(Col(xo, 0, 50), 0);
  EXPECT_EQ(Col(xo, 1, 50), 0);
  EXPECT_EQ(Col(xo, 199, 50), 199);
  // The vertical twin walks rows but moves pixels within columns: its transpose.
  const Bitmap xv = Apply(FilterXLetterVert, Coords(100, 200), {100});
  EXPECT_EQ(Src(xv, 25, 0), std::make_pair(25, 50));
  EXPECT_EQ(Src(xv, 25, 199), std::make_pair(25, 149));
  // Y (右向き), 200 × 101, apex in the middle of the right edge.
  const Bitmap yr = Apply(FilterYLetterRight, Coords(200, 101), {500, 100});
  for (Line c : {Line{0, 0, 100}, {100, 25, 75}, {199, 50, 50}}) {
    EXPECT_EQ(Row(yr, c.line, 0), c.first) << c.line;
    EXPECT_EQ(Row(yr, c.line, 100), c.last) << c.line;
  }
  // Y (下向き), 201 × 100: divided by N, so row 0 ends at input column 199 and column 100 takes 99.
  const Bitmap yd = Apply(FilterYLetterDown, Coords(201, 100), {500, 100});
  for (Line c : {Line{0, 0, 199}, {50, 50, 149}, {99, 99, 100}}) {
    EXPECT_EQ(Col(yd, 0, c.line), c.first) << c.line;
    EXPECT_EQ(Col(yd, 200, c.line), c.last) << c.line;
  }
  EXPECT_EQ(Col(yd, 100, 0), 99);
  // Y (左向き), 200 × 101: the widest line is the last column, e = (100 × 199) div 200 = 99, so it
  // shows input rows 0..99 only.
  const Bitmap yl = Apply(FilterYLetterLeft, Coords(200, 101), {500, 100});
  EXPECT_EQ(Row(yl, 199, 0), 0);
  EXPECT_EQ(Row(yl, 199, 100), 99);
  EXPECT_EQ(Row(yl, 0, 0), 50);  // e = 0: the apex row
  EXPECT_EQ(Row(yl, 0, 100), 50);
  // The apex position: a line with e = 0 repeats position last × P1 div 1000.
  EXPECT_EQ(Col(Apply(FilterYLetterUp, Coords(201, 100), {0, 100}), 150, 0), 0);
  EXPECT_EQ(Col(Apply(FilterYLetterUp, Coords(201, 100), {1000, 100}), 150, 0), 200);
}

TEST(LetterShapes, StrengthAndHighQuality) {
  // Strength 1 moves nothing on lines of at most 100 positions; M < 3 has no bands.
  EXPECT_EQ(Apply(FilterILetterVert, Coords(60, 90), {1}), Coords(60, 90));
  EXPECT_EQ(Apply(FilterILetterHorz, Coords(60, 2), {100}), Coords(60, 2));
  // M = 3 has only the upper band (row 0); the lower band needs four lines.
  const Bitmap three = Apply(FilterILetterHorz, Coords(60, 3), {100});
  EXPECT_EQ(Src(three, 0, 0), std::make_pair(30, 0));
  for (int y : {1, 2})
    for (int x : {0, 31, 59}) EXPECT_EQ(Src(three, x, y), std::make_pair(x, y)) << x << "," << y;
  // High quality: the middle band stays (f = 0 blends the pixel with weight 1) ...
  const Bitmap hq = Apply(FilterILetterHorzHQ, Coords(200, 99), {100});
  for (int x : {0, 57, 199}) EXPECT_EQ(Src(hq, x, 50), std::make_pair(x, 50));
  // ... and a shape position between two pixels blends them: X row 25 has g = 50 + k / 2.
  const Bitmap xhq = Apply(FilterXLetterHorzHQ, Coords(200, 100), {100});
  EXPECT_EQ(Col(xhq, 0, 25), 50);
  EXPECT_EQ(Col(xhq, 1, 25), 51);  // 50.5 rounds up
  EXPECT_EQ(Col(xhq, 2, 25), 51);
  EXPECT_EQ(Col(Apply(FilterXLetterHorz, Coords(200, 100), {100}), 1, 25), 50);
  // Strength 50 moves half way: X row 25, output column 0 reads (0 + 50) / 2.
  EXPECT_EQ(Col(Apply(FilterXLetterHorz, Coords(200, 100), {50}), 0, 25), 25);
}

// ---- Scatter shapes -----------------------------------------------------------------------------

TEST(Diamond, SqueezedRowsOfTheExample) {
  const Bitmap d = Apply(FilterDiamondHorz, Coords(200, 100), {100});
  EXPECT_EQ(Covered(d, true, 0), Span(100, 100));
  EXPECT_EQ(Col(d, 100, 0), 199);
  EXPECT_EQ(Covered(d, true, 25), Span(50, 149));
  for (int c : {50, 51, 100, 149}) EXPECT_EQ(Col(d, c, 25), 2 * (c - 50) + 1) << c;
  for (int c : {0, 99, 199}) EXPECT_EQ(Src(d, c, 50), std::make_pair(c, 50));
  EXPECT_EQ(Covered(d, true, 75), Span(50, 149));
  const int last[] = {49, 99, 149, 199};
  for (int c = 98; c <= 101; ++c) EXPECT_EQ(Col(d, c, 99), last[c - 98]);
  EXPECT_EQ(Covered(d, true, 99), Span(98, 101));
  // An odd height stretches the middle row: some of its positions receive no pixel.
  const Bitmap odd = Apply(FilterDiamondHorz, Coords(200, 101), {100});
  for (int c : {48, 99, 150}) EXPECT_TRUE(White(odd, c, 50)) << c;
  // High quality, the unmoved middle row: each position shows its next neighbour, the last its own.
  const Bitmap hq = Apply(FilterDiamondHorzHQ, Coords(200, 100), {100});
  EXPECT_EQ(Col(hq, 0, 50), 1);
  EXPECT_EQ(Col(hq, 198, 50), 199);
  EXPECT_EQ(Col(hq, 199, 50), 199);
  // The vertical twin squeezes columns.
  EXPECT_EQ(Covered(Apply(FilterDiamondVert, Coords(100, 200), {100}), false, 25), Span(50, 149));
}

TEST(Hexagon, SqueezedRowsOfTheExample) {
  const Bitmap h = Apply(FilterHexagonHorz, Coords(200, 99), {100});
  EXPECT_EQ(Covered(h, true, 0), Span(100, 100));
  EXPECT_EQ(Col(h, 100, 0), 199);
  EXPECT_EQ(Covered(h, true, 10), Span(70, 129));
  EXPECT_EQ(Covered(h, true, 32), Span(4, 195));
  for (int y : {33, 50, 66})
    for (int c : {0, 199}) EXPECT_EQ(Src(h, c, y), std::make_pair(c, y));
  EXPECT_EQ(Covered(h, true, 80), Span(43, 156));
  EXPECT_EQ(Covered(h, true, 98), Span(97, 102));
  EXPECT_EQ(Apply(FilterHexagonVert, Coords(2, 40), {100}), Coords(2, 40));  // no bands
  // High quality: the middle band shows the next pixel along the row, the last pixel its own.
  const Bitmap hq = Apply(FilterHexagonHorzHQ, Coords(200, 99), {100});
  for (int y : {33, 50, 65}) {
    EXPECT_EQ(Src(hq, 0, y), std::make_pair(1, y)) << y;
    EXPECT_EQ(Src(hq, 198, y), std::make_pair(199, y)) << y;
    EXPECT_EQ(Src(hq, 199, y), std::make_pair(199, y)) << y;
  }
  EXPECT_EQ(Apply(FilterHexagonHorz, Coords(90, 30), {1}), Coords(90, 30));  // strength 1
}

TEST(Triangle, ApexOfTheExamples) {
  const Bitmap r = Apply(FilterTriangleRight, Coords(200, 101), {500, 100});
  for (int y = 0; y <= 100; ++y) EXPECT_EQ(Src(r, 0, y), std::make_pair(0, y));
  EXPECT_EQ(Covered(r, false, 100), Span(25, 75));
  for (int y : {25, 26, 74}) EXPECT_EQ(Row(r, 100, y), 2 * (y - 25) + 1) << y;
  EXPECT_EQ(Row(r, 100, 75), 100);
  EXPECT_EQ(Covered(r, false, 199), Span(50, 50));
  EXPECT_EQ(Row(r, 199, 50), 100);
  const Bitmap r0 = Apply(FilterTriangleRight, Coords(200, 101), {0, 100});
  EXPECT_EQ(Covered(r0, false, 100), Span(0, 50));
  EXPECT_EQ(Covered(r0, false, 199), Span(0, 0));
  const Bitmap r1 = Apply(FilterTriangleRight, Coords(200, 101), {1000, 100});
  EXPECT_EQ(Covered(r1, false, 100), Span(50, 100));
  EXPECT_EQ(Covered(r1, false, 199), Span(100, 100));
  // 下向き, 201 × 100: plain divides by N − 1, the high-quality twin by N.
  const Bitmap d = Apply(FilterTriangleDown, Coords(201, 100), {500, 100});
  EXPECT_EQ(Covered(d, true, 0), Span(0, 200));
  EXPECT_EQ(Covered(d, true, 50), Span(50, 150));
  EXPECT_EQ(Covered(d, true, 99), Span(99, 101));
  EXPECT_EQ(Col(d, 99, 99), 99);
  EXPECT_EQ(Col(d, 100, 99), 199);
  EXPECT_EQ(Col(d, 101, 99), 200);
  const Bitmap dhq = Apply(FilterTriangleDownHQ, Coords(201, 100), {500, 100});
  EXPECT_EQ(Covered(dhq, true, 0), Span(0, 199));
  EXPECT_EQ(Covered(dhq, true, 50), Span(50, 149));
  EXPECT_EQ(Covered(dhq, true, 99), Span(99, 100));
  // 左向き and 上向き grow toward the last line, which stays one or more positions short.
  const Bitmap l = Apply(FilterTriangleLeft, Coords(200, 101), {500, 100});
  EXPECT_EQ(Covered(l, false, 0), Span(50, 50));
  EXPECT_EQ(Row(l, 0, 50), 100);
  EXPECT_EQ(Covered(l, false, 199), Span(0, 99));
  const Bitmap u = Apply(FilterTriangleUp, Coords(201, 100), {500, 100});
  EXPECT_EQ(Covered(u, true, 0), Span(100, 100));
  EXPECT_EQ(Col(u, 100, 0), 200);
  EXPECT_EQ(Covered(u, true, 99), Span(1, 199));
  // Strength 1 on lines of at most 100 positions: every pixel back on its own place.
  EXPECT_EQ(Apply(FilterTriangleUp, Coords(100, 40), {500, 1}), Coords(100, 40));
  // High quality, the unchanged first line of "右向き": each position shows its next neighbour,
  // the last its own.
  const Bitmap rhq = Apply(FilterTriangleRightHQ, Coords(200, 101), {500, 100});
  for (int y : {0, 37, 99}) EXPECT_EQ(Src(rhq, 0, y), std::make_pair(0, y + 1)) << y;
  EXPECT_EQ(Src(rhq, 0, 100), std::make_pair(0, 100));
}

TEST(Trapezoid, ShortenedLinesOfTheExample) {
  for (auto fn : {FilterTrapezoidRight, FilterTrapezoidRightHQ}) {
    const Bitmap t = Apply(fn, Coords(200, 100), {500, 20});
    EXPECT_EQ(Covered(t, false, 0), Span(0, 98));
    EXPECT_EQ(Covered(t, false, 100), Span(20, 78));
    EXPECT_EQ(Covered(t, false, 199), Span(40, 59));
  }
  // P2 = 100: "左向き" and "上向き" give the picture back; "右向き" shortens only line 0 by one,
  // its first two pixels landing on position 0.
  EXPECT_EQ(Apply(FilterTrapezoidLeft, Coords(30, 20), {500, 100}), Coords(30, 20));
  EXPECT_EQ(Apply(FilterTrapezoidUp, Coords(30, 20), {0, 100}), Coords(30, 20));
  const Bitmap r = Apply(FilterTrapezoidRight, Coords(30, 20), {500, 100});
  EXPECT_EQ(Covered(r, false, 0), Span(0, 18));
  EXPECT_EQ(Row(r, 0, 0), 1);
  for (int x = 1; x < 30; ++x) EXPECT_EQ(Covered(r, false, x), Span(0, 19)) << x;
  EXPECT_EQ(Covered(Apply(FilterTrapezoidRight, Coords(30, 20), {1000, 100}), false, 0), Span(1, 19));
  // High quality with L = N − 1: each position shows the next input pixel, the last two the last.
  const Bitmap hq = Apply(FilterTrapezoidUpHQ, Coords(30, 20), {500, 100});
  EXPECT_EQ(Col(hq, 0, 5), 1);
  EXPECT_EQ(Col(hq, 28, 5), 29);
  EXPECT_EQ(Col(hq, 29, 5), 29);
}

// ---- Circle and ellipse -------------------------------------------------------------------------

TEST(Circle, ChordsOfTheExamples) {
  const Bitmap c = Apply(FilterCircleHorz, Coords(200, 100), {100});
  ASSERT_EQ(c.Width(), 200);
  ASSERT_EQ(c.Height(), 100);
  EXPECT_EQ(Covered(c, true, 0), Span(90, 110));
  EXPECT_EQ(Col(c, 90, 0), 9);
  EXPECT_EQ(Col(c, 110, 0), 199);
  EXPECT_EQ(Covered(c, true, 25), Span(56, 144));
  EXPECT_EQ(Covered(c, true, 50), Span(50, 150));
  EXPECT_EQ(Covered(c, true, 99), Span(86, 114));
  EXPECT_EQ(Covered(Apply(FilterCircleHorzHQ, Coords(200, 100), {100}), true, 25), Span(56, 144));
  const Bitmap half = Apply(FilterCircleHorz, Coords(200, 100), {50});
  EXPECT_EQ(Covered(half, true, 0), Span(45, 155));
  EXPECT_EQ(Covered(half, true, 50), Span(25, 175));
  const Bitmap halfHq = Apply(FilterCircleHorzHQ, Coords(200, 100), {50});
  EXPECT_EQ(Covered(halfHq, true, 0), Span(45, 154));
  EXPECT_EQ(Covered(halfHq, true, 50), Span(25, 174));
}

TEST(Circle, NarrowPicturesAreEnlargedToASquare) {
  const Bitmap c = Apply(FilterCircleHorz, Coords(60, 100), {100});
  ASSERT_EQ(c.Width(), 100);
  ASSERT_EQ(c.Height(), 100);
  // Row 50's chord is recorded from position 1: position 0 keeps the input pixel (0, 50), the rest
  // takes the row stretched to 100 positions.
  EXPECT_EQ(Src(c, 0, 50), std::make_pair(0, 50));
  EXPECT_EQ(Src(c, 1, 50), std::make_pair(0, 50));
  EXPECT_EQ(Src(c, 99, 50), std::make_pair(59, 50));
  // Every row has a chord through the centre column.
  for (int y = 0; y < 100; ++y) EXPECT_FALSE(White(c, 50, y)) << y;
  const Bitmap v = Apply(FilterCircleVertHQ, Coords(30, 20), {100});
  EXPECT_EQ(v.Width(), 30);
  EXPECT_EQ(v.Height(), 30);
  for (auto fn : {FilterCircleHorz, FilterCircleHorzHQ, FilterCircleVert, FilterCircleVertHQ}) {
    const Bitmap sq = Apply(fn, Coords(16, 16), {100});
    EXPECT_EQ(sq.Width(), 16);
    EXPECT_EQ(sq.Height(), 16);
  }
}

TEST(Ellipse, InscribedShapeLeavesNoBlack) {
  for (auto [w, h] : {std::pair{40, 20}, {20, 40}, {31, 31}}) {
    Bitmap tinted = Coords(w, h);  // red 77: no pixel of the input is black
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) tinted.Pixel(x, y)[2] = 77;
    for (auto fn : {FilterEllipseHorz, FilterEllipseVert}) {
      const Bitmap e = Apply(fn, tinted, {100});
      ASSERT_EQ(e.Width(), w);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_NE(e.Pixel(x, y)[2], 0) << x << "," << y;
    }
  }
  // Wider than high: every row carries a chord; the corners stay white.
  const Bitmap wide = Apply(FilterEllipseHorz, Coords(40, 20), {100});
  for (int y = 0; y < 20; ++y) EXPECT_NE(Covered(wide, true, y).first, -1) << y;
  EXPECT_TRUE(White(wide, 0, 0));
  EXPECT_EQ(Covered(wide, true, 10), Span(0, 39));
  // Much higher than wide: the first row gets no black; all its pixels land on N div 2 and the
  // last one wins.
  const Bitmap tall = Apply(FilterEllipseHorz, Coords(7, 40), {100});
  EXPECT_EQ(Covered(tall, true, 0), Span(3, 3));
  EXPECT_EQ(Src(tall, 3, 0), std::make_pair(6, 0));
}

TEST(Ellipse, CancelInTheWhitePassStillDrawsTheOutline) {
  ParallelRowsThreads one(1);  // rows in order, so the rows done before the cancel are known
  Bitmap grey(12, 8);
  grey.Fill(128, 128, 128);
  EffectState st;
  st.EffectImage = grey;
  st.EffectParams[0] = 100;
  Recorder rec(st, 1);
  st.Progress = &rec;
  FilterEllipseHorz(st);
  // Rows 2..7 were not reached by the white pass: the black ellipse over the grey input.
  const Bitmap& e = st.EffectImage;
  EXPECT_EQ(e.Pixel(6, 4)[0], 0);
  EXPECT_EQ(e.Pixel(0, 4)[0], 0);   // the middle rows span the full width
  EXPECT_EQ(e.Pixel(0, 7)[0], 128);
  EXPECT_TRUE(White(e, 0, 1));
}

// ---- Cylinder -----------------------------------------------------------------------------------

TEST(Cylinder, ProfileOfTheExample) {
  const int cols[] = {0, 1, 2, 10, 25, 50, 100, 101, 150, 175, 199};
  const int full[] = {0, 10, 14, 31, 50, 70, 100, 101, 130, 150, 190};
  const int half[] = {0, 5, 8, 20, 37, 60, 100, 101, 140, 163, 195};
  const Bitmap c100 = Apply(FilterCylinderHorz, Coords(200, 3), {100});
  const Bitmap c50 = Apply(FilterCylinderHorz, Coords(200, 3), {50});
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(Src(c100, cols[i], 1), std::make_pair(full[i], 1)) << cols[i];
    EXPECT_EQ(Col(c50, cols[i], 1), half[i]) << cols[i];
  }
  // The real profile (0, 10, 14.142, 31.623, 50, 70.711, 100, 100.501, 129.289, 150, 190) blends.
  const int hq[] = {0, 10, 14, 32, 50, 71, 100, 101, 129, 150, 190};
  const Bitmap h = Apply(FilterCylinderHorzHQ, Coords(200, 3), {100});
  for (int i = 0; i < 11; ++i) EXPECT_EQ(Col(h, cols[i], 1), hq[i]) << cols[i];
  // Odd N: the middle position stays in the integer form.
  EXPECT_EQ(Row(Apply(FilterCylinderVert, Coords(3, 101), {100}), 1, 50), 50);
}

TEST(Cylinder, PillowIsBothAxesAndNothingTurnsWhite) {
  const Bitmap in = Coords(60, 45);
  const Bitmap pillow = Apply(FilterCylinderPillow, in, {70});
  EXPECT_EQ(pillow, Apply(FilterCylinderVert, Apply(FilterCylinderHorz, in, {70}), {70}));
  for (auto fn : {FilterCylinderPillowHQ, FilterCylinderHorzHQ, FilterCylinderVert}) {
    const Bitmap out = Apply(fn, in, {100});
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 60; ++x) ASSERT_FALSE(White(out, x, y));
  }
  // Strength 1 moves a pixel only where the profile lies 100 positions away (about N / 8).
  EXPECT_EQ(Apply(FilterCylinderHorz, Coords(700, 2), {1}), Coords(700, 2));
  EXPECT_NE(Apply(FilterCylinderHorz, Coords(800, 2), {1}), Coords(800, 2));
}

// ---- Every filter on tiny pictures --------------------------------------------------------------

TEST(DeformSmoke, EveryFilterOnTinyPicturesAndZeroSlots) {
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {17, 13}, {2, 2}, {13, 17}, {0, 4}, {4, 0}};
  size_t count = 0;
  for (const auto& e : FilterTableDeform()) {
    ++count;
    const FilterInfo* info = FindFilter(e.name);
    ASSERT_NE(info, nullptr) << e.name;
    const std::string name(e.name);
    const bool circle = name.rfind("円 (", 0) == 0;
    const bool horz = name.find("横方向") != std::string::npos;
    for (auto [w, h] : sizes) {
      EffectState preset;
      preset.EffectName = name;
      PresetFilterParams(preset, w, h);
      std::vector<std::array<int32_t, 20>> slots = {preset.EffectParams, {}};
      std::array<int32_t, 20> extreme{};
      extreme.fill(2000000000);
      slots.push_back(extreme);
      extreme.fill(-2000000000);
      slots.push_back(extreme);
      for (const auto& p : slots) {
        EffectState st;
        st.EffectImage = Coords(w, h);
        st.EffectParams = p;
        e.func(st);
        const int side = w > h ? w : h;
        const bool grows = circle && w > 0 && h > 0;
        EXPECT_EQ(st.EffectImage.Width(), grows && horz ? side : w) << e.name << " " << w << "x" << h;
        EXPECT_EQ(st.EffectImage.Height(), grows && !horz ? side : h) << e.name << " " << w << "x" << h;
      }
    }
  }
  EXPECT_EQ(count, 52u);
}
