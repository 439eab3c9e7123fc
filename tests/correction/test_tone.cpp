// Tone curve, tone balance and histograms: tables, editor rules, pictures and settings files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <unistd.h>

#include "base/parallel_rows.h"
#include "base/tone_range.h"
#include "correction/histogram.h"
#include "correction/tone_curve.h"
#include "correction/tone_levels.h"

namespace kavrin {
namespace {

// Copies the listed points, in order, into slots 0, 1, … of a value-initialised point array and
// replaces channel ch's points with it; slots past the list keep that initial value.
void SetPoints(ToneCurves& c, int32_t ch, std::initializer_list<CurvePointXY> pts) {
  CurveChannelPoints p{};
  size_t i = 0;
  for (const CurvePointXY& q : pts) p[i++] = q;
  c.CurvePoints[static_cast<size_t>(ch)] = p;
}

// Looks each input up in the table of its byte in a pixel (index 0 blue, 1 green, 2 red) and
// returns the outputs as red, green, blue; every input must be an index of its table.
std::array<int32_t, 3> Apply(const ChannelTables& t, int32_t r, int32_t g, int32_t b) {
  return {t[2][static_cast<size_t>(r)], t[1][static_cast<size_t>(g)], t[0][static_cast<size_t>(b)]};
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folders; create_directories also accepts a folder that is already there.
    dir_ = std::filesystem::temp_directory_path() / ("kavrin_tone_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* n) const { return (dir_ / n).string(); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next read of that file.
  void Write(const char* n, const std::string& text) const { std::ofstream(Path(n)) << text; }
  std::string Read(const char* n) const {
    std::ifstream in(Path(n));
    // A missing file gives an empty string; the extra parentheses keep the line a variable
    // definition rather than a function declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::filesystem::path dir_;
};

// The weight tables of the tone ranges are made by the same samplers as the tone curves: their
// bits over many boundary pairs are pinned (FNV-1a over every double).
TEST(ToneCurve, ToneRangeTablesStayAsTheyWere) {
  // Each double's raw bit pattern is folded in, so a change in any bit of any table, signed zero
  // included, changes the final value.
  uint64_t h = 1469598103934665603ull;
  // lo runs 4, 7, …, 247 and hi from lo + 4 in steps of 5 up to 251, so every pair is at least 4
  // apart.
  for (int32_t lo = 4; lo <= 247; lo += 3)
    for (int32_t hi = lo + 4; hi <= 251; hi += 5) {
      ToneRangeWeights w;
      BuildToneRangeWeights(lo, hi, w);
      for (const auto& t : w)
        for (double d : t) {
          uint64_t b;
          std::memcpy(&b, &d, sizeof b);
          h = (h ^ b) * 1099511628211ull;
        }
    }
  EXPECT_EQ(h, 0x697c5e2c5c583b37ull);
}

// ---- Tone curve -----------------------------------------------------------------------------

TEST(ToneCurve, NeutralCurvesByLineType) {
  for (int32_t kind : {ckStraight, ckQuadraticSpline, ckCatmullRom}) {
    ToneCurves c;
    c.Rebuild(ccAll, kind);
    for (int32_t v = 0; v < 256; ++v) {
      // The quadratic spline is the one kind allowed a departure from identity, 254 → 255; every
      // other input of every kind must map to itself.
      const int32_t want = kind == ckQuadraticSpline && v == 254 ? 255 : v;
      ASSERT_EQ(c.Output(ccAll, v), want) << "kind " << kind << " input " << v;
    }
  }
}

TEST(ToneCurve, StraightCurveValuesAndChannels) {
  ToneCurves c;
  SetPoints(c, ccAll, {{0, 0}, {127, 200}, {255, 255}});
  c.Rebuild(ccAll, ckStraight);
  // Straight segments truncate: 63 × 200 / 127 = 99.2 gives 99, and 200 + 64 × 55 / 128 = 227.5
  // gives 227.
  EXPECT_EQ(c.Output(ccAll, 63), 99);
  EXPECT_EQ(c.Output(ccAll, 191), 227);
  // CurveTable holds graph rows with row 0 at the top: 255 − 99 = 156.
  EXPECT_EQ(c.CurveTable[0][63], 156);
  // CurveRows is the same row as a double taken from 255.9999, which truncates to the same 156.
  EXPECT_DOUBLE_EQ(c.CurveRows[0][63], 255.9999 - 99);
  EXPECT_EQ(DrawCurveGraph(c, ccAll).Pixel(63, 156)[0], 64);  // the curve's dark grey

  // The same curve on red alone raises red only.
  ToneCurves red;
  SetPoints(red, ccRed, {{0, 0}, {127, 200}, {255, 255}});
  red.Rebuild(ccRed, ckStraight);
  EXPECT_EQ(Apply(CurveTables(red), 127, 50, 50), (std::array<int32_t, 3>{200, 50, 50}));

  // The all-channel curve acts first: 100 → 150, then red 150 → 60.
  ToneCurves both;
  SetPoints(both, ccAll, {{0, 0}, {100, 150}, {255, 255}});
  SetPoints(both, ccRed, {{0, 0}, {150, 60}, {255, 255}});
  // Each channel's table comes from its own Rebuild call, so both are rebuilt before CurveTables
  // combines them.
  both.Rebuild(ccAll, ckStraight);
  both.Rebuild(ccRed, ckStraight);
  EXPECT_EQ(Apply(CurveTables(both), 100, 100, 100), (std::array<int32_t, 3>{60, 150, 150}));
}

TEST(ToneCurve, CatmullRomPassesThroughTenPoints) {
  ToneCurves c;
  SetPoints(c, ccGreen,
            {{0, 10}, {20, 40}, {50, 60}, {80, 120}, {110, 100}, {140, 170}, {170, 160}, {200, 220}, {230, 200}, {255, 250}});
  c.Rebuild(ccGreen, ckCatmullRom);
  // The loop covers every point slot of channel 2, which the ten points fill; a tolerance of 1
  // allows for rounding of the sampled curve.
  for (const CurvePointXY& p : c.CurvePoints[2]) EXPECT_NEAR(c.Output(ccGreen, p.x), p.y, 1) << p.x;
}

TEST(ToneCurve, GraphGridAndInvertedPointSquares) {
  const Bitmap g = DrawCurveGraph(ToneCurves(), ccAll);
  ASSERT_EQ(g.Width(), 256);
  ASSERT_EQ(g.Height(), 256);
  EXPECT_EQ(g.Pixel(64, 2)[0], 224);
  EXPECT_EQ(g.Pixel(64, 3)[0], 255);
  EXPECT_EQ(g.Pixel(10, 128)[0], 224);
  EXPECT_EQ(g.Pixel(0, 64)[0], 255);  // never in column 0
  // The neutral point (127, 127) sits at column 127, row 255 − 127 = 128; the outline of its
  // square, 3 pixels out on each side, inverts what lies under it, while the inside is left as
  // drawn.
  EXPECT_EQ(g.Pixel(124, 125)[0], 0);     // the point (127, 127)'s square, white inverted
  EXPECT_EQ(g.Pixel(130, 125)[0], 191);   // its corner on the curve, dark grey inverted
  EXPECT_EQ(g.Pixel(127, 128)[0], 64);    // inside the square: the curve as drawn
  // A steep step of d rows: the first ⌈d/2⌉ pixels in the left column, the rest in the right.
  ToneCurves steep;
  SetPoints(steep, ccAll, {{0, 0}, {200, 0}, {255, 255}});
  steep.Rebuild(ccAll, ckStraight);
  const Bitmap s = DrawCurveGraph(steep, ccAll);
  // Rows fall as the output rises, so d is the height of the step between columns 229 and 230;
  // were d 5, left would be 3: rows r0 to r0 − 2 in column 229, r0 − 3 to r0 − 5 in column 230.
  const int32_t r0 = steep.CurveTable[0][229], r1 = steep.CurveTable[0][230], d = r0 - r1, left = (d + 1) / 2;
  ASSERT_GE(d, 4);
  for (int32_t j = 0; j <= d; ++j) EXPECT_EQ(s.Pixel(j < left ? 229 : 230, r0 - j)[0], 64) << j;
  // The left column stops at its share: the first row given to the right column is white in column
  // 229.
  EXPECT_EQ(s.Pixel(229, r0 - left)[0], 255);
}

TEST(ToneCurve, AddingGrabbingAndDragLimits) {
  ToneCurves c;
  CurveEditor e;
  // Hover over the curve at input 60 (row 195): add a point there and drag it up.
  EXPECT_TRUE(e.MouseMove(c, ccAll, 60, 196));
  EXPECT_EQ(e.HoverKind, 1);
  // The point goes into slot 1, between (0, 0) and (127, 127), raising the last slot from 2 to 3;
  // its y comes from the mouse row, 255 − 196 = 59, not from the curve.
  EXPECT_EQ(e.MouseDown(c, ccAll, 60, 196), CurveDown::Added);
  EXPECT_EQ(e.DragPoint, 1);
  EXPECT_EQ(c.LastSlot(ccAll), 3);
  EXPECT_EQ(c.CurvePoints[0][1], (CurvePointXY{60, 59}));
  // A dragged point stays one column inside its neighbours: 0 + 1 and 127 − 1.
  EXPECT_EQ(e.DragMinX, 1);
  EXPECT_EQ(e.DragMaxX, 126);
  // Dragging clamps x to the drag limits and y to 0..255, a row above the graph giving 255.
  e.MouseMove(c, ccAll, -40, -30);  // out of the graph, left and up
  EXPECT_EQ(c.CurvePoints[0][1], (CurvePointXY{1, 255}));
  e.MouseMove(c, ccAll, 500, 300);
  EXPECT_EQ(c.CurvePoints[0][1], (CurvePointXY{126, 0}));
  e.MouseUp();
  EXPECT_EQ(e.DragKind, 0);

  // The first point keeps column 0 while its y follows.
  e.MouseMove(c, ccAll, 2, 253);
  EXPECT_EQ(e.HoverKind, 2);
  EXPECT_EQ(e.MouseDown(c, ccAll, 2, 253), CurveDown::Grabbed);
  EXPECT_EQ(e.DragPoint, 0);
  e.MouseMove(c, ccAll, 90, 200);
  // Only y follows the mouse: 255 − 200 = 55, while x stays 0.
  EXPECT_EQ(c.CurvePoints[0][0], (CurvePointXY{0, 55}));
  e.MouseUp();

  // Two points within 4 pixels: the higher slot is grabbed.
  SetPoints(c, ccAll, {{0, 0}, {100, 100}, {103, 102}, {255, 255}});
  c.Rebuild(ccAll, ckStraight);
  // (101, 154) is within reach of both (100, 100) at row 155 and (103, 102) at row 153; the limits
  // then come from slots 1 and 3: 100 + 1 and 255 − 1.
  e.MouseMove(c, ccAll, 101, 154);
  EXPECT_EQ(e.MouseDown(c, ccAll, 101, 154), CurveDown::Grabbed);
  EXPECT_EQ(e.DragPoint, 2);
  EXPECT_EQ(e.DragMinX, 101);
  EXPECT_EQ(e.DragMaxX, 254);
  e.MouseUp();
}

TEST(ToneCurve, TenPointsAndClicksInAPointsColumnAddNothing) {
  ToneCurves c;
  SetPoints(c, ccAll,
            {{0, 0}, {25, 25}, {50, 50}, {75, 75}, {100, 100}, {125, 125}, {150, 150}, {175, 175}, {200, 200}, {255, 255}});
  c.Rebuild(ccAll, ckStraight);
  const ToneCurves before = c;
  CurveEditor e;
  // The straight curve gives 230 at input 230, row 25, so the mouse is over the curve, but all ten
  // slots are taken.
  e.MouseMove(c, ccAll, 230, 25);
  ASSERT_EQ(e.HoverKind, 1);
  EXPECT_EQ(e.MouseDown(c, ccAll, 230, 25), CurveDown::Full);
  EXPECT_EQ(c.CurvePoints, before.CurvePoints);
  EXPECT_EQ(e.DragKind, 0);
  // A point can still be grabbed.
  e.MouseMove(c, ccAll, 100, 155);
  EXPECT_EQ(e.MouseDown(c, ccAll, 100, 155), CurveDown::Grabbed);

  // The quadratic spline leaves its middle point: a click in that point's column on the curve.
  ToneCurves q;
  SetPoints(q, ccAll, {{0, 0}, {127, 250}, {255, 255}});
  q.Rebuild(ccAll, ckQuadraticSpline);
  // The spline's row at column 127 is more than 4 rows from the point's own row 5, so a click
  // there is on the curve but not on the point, and that column takes no second point.
  const int32_t row = q.CurveTable[0][127];
  ASSERT_GT(std::abs(row - (255 - 250)), 4);
  CurveEditor f;
  f.MouseMove(q, ccAll, 127, row);
  ASSERT_EQ(f.HoverKind, 1);
  EXPECT_EQ(f.MouseDown(q, ccAll, 127, row), CurveDown::Nothing);
  EXPECT_EQ(q.LastSlot(ccAll), 2);
  EXPECT_EQ(f.DragKind, 0);
}

using ToneCurveFiles = TempDir;

TEST_F(ToneCurveFiles, SaveOrderRoundTripAndRepair) {
  ToneCurves c;
  SetPoints(c, ccGreen, {{0, 10}, {60, 90}, {255, 240}});
  ASSERT_TRUE(WriteCurveSettings(c, ckQuadraticSpline, ccGreen, Path("a")));
  const std::string text = Read("a");
  // rfind at position 0 tests that the file starts with this text: the section, then keys ptIn
  // with the channel digit, two point digits and 0 for x or 1 for y; channel 0 holds the neutral
  // points.
  EXPECT_EQ(text.rfind("[revCurve]\nptIn0000=0\nptIn0001=0\nptIn0010=127\nptIn0011=127\nptIn0020=255\n", 0), 0u);
  // The green channel has three points, so its fourth slot is written as -99.
  EXPECT_NE(text.find("ptIn2011=90\nptIn2020=255\nptIn2021=240\nptIn2030=-99\n"), std::string::npos);
  // The last point key is channel 3, slot 9; setSort then carries the line kind and setRange the
  // channel.
  EXPECT_NE(text.find("ptIn3091=-99\nsetSort=1\nsetRange=2\n"), std::string::npos);
  const CurveSettings s = ReadCurveSettings(Path("a"));
  EXPECT_EQ(s.points[2], c.CurvePoints[2]);
  EXPECT_EQ(s.points[0], c.CurvePoints[0]);
  EXPECT_EQ(s.kind, ckQuadraticSpline);
  EXPECT_EQ(s.channel, ccGreen);

  // Channels that break the rules open neutral; the others as stored.
  Write("b",
        "[revCurve]\n"
        "ptIn0000=0\nptIn0001=0\nptIn0010=255\nptIn0011=255\n"                         // two points
        "ptIn1000=0\nptIn1001=0\nptIn1010=90\nptIn1011=5\nptIn1020=90\nptIn1021=9\nptIn1030=255\nptIn1031=255\n"
        "ptIn2000=3\nptIn2001=0\nptIn2010=90\nptIn2011=5\nptIn2020=255\nptIn2021=255\n"  // first x not 0
        "ptIn3000=0\nptIn3001=-7\nptIn3010=90\nptIn3011=300\nptIn3020=255\nptIn3021=255\n"
        "setSort=7\nsetRange=-2\n");
  // Channel 0 has two points, channel 1 two at x 90 and channel 2 does not start at x 0, so each
  // opens neutral; channel 3 only has y out of range and is kept with y clamped (−7 → 0, 300 →
  // 255); setSort 7 and setRange −2 come back as ckCatmullRom and ccAll.
  const CurveSettings b = ReadCurveSettings(Path("b"));
  const ToneCurves neutral;
  for (size_t ch = 0; ch < 3; ++ch) EXPECT_EQ(b.points[ch], neutral.CurvePoints[0]) << ch;
  EXPECT_EQ(b.points[3][0], (CurvePointXY{0, 0}));  // y clamped
  EXPECT_EQ(b.points[3][1], (CurvePointXY{90, 255}));
  EXPECT_EQ(b.kind, ckCatmullRom);
  EXPECT_EQ(b.channel, ccAll);
  // No file at all: neutral, straight lines, "全体".
  const CurveSettings none = ReadCurveSettings(Path("none"));
  EXPECT_EQ(none.points, neutral.CurvePoints);
  EXPECT_EQ(none.kind, ckStraight);
}

// ---- Tone balance ---------------------------------------------------------------------------

TEST(ToneLevels, LevelFunctionCases) {
  struct Case {
    int32_t i1, i2, o1, o2;
    std::vector<std::pair<int32_t, int32_t>> map;
  };
  // Inputs below InMin give OutMin and above InMax give OutMax; between them the output rounds to
  // nearest, e.g. 50..200 → 0..255 at 125: 75 × 255 / 150 = 127.5 → 128, and at 51: 1.7 → 2.
  const Case cases[] = {
      {0, 255, 0, 255, {{0, 0}, {1, 1}, {128, 128}, {254, 254}, {255, 255}}},
      {50, 200, 0, 255, {{49, 0}, {50, 0}, {51, 2}, {125, 128}, {200, 255}, {201, 255}}},
      {0, 255, 100, 200, {{0, 100}, {1, 100}, {128, 150}, {255, 200}}},
      {0, 255, 200, 100, {{0, 200}, {128, 200}, {254, 200}, {255, 201}}},  // the run uses 200..201
      {254, 254, 0, 255, {{0, 0}, {200, 0}, {254, 0}, {255, 255}}},        // the run uses 254..255
  };
  // Only index 0 is set, yet every case expects the same output in red, green and blue.
  for (const Case& c : cases) {
    ToneLevels l;
    l.InMin[0] = c.i1;
    l.InMax[0] = c.i2;
    l.OutMin[0] = c.o1;
    l.OutMax[0] = c.o2;
    const ChannelTables t = LevelTables(l);
    for (const auto& [in, out] : c.map)
      EXPECT_EQ(Apply(t, in, in, in), (std::array<int32_t, 3>{out, out, out}))
          << c.i1 << ".." << c.i2 << " → " << c.o1 << ".." << c.o2 << " at " << in;
  }
  ToneLevels red;
  // Only red's input range is narrowed: 64 × 255 / 128 = 127.5 rounds to 128, while green and blue
  // keep 64.
  red.InMax[ccRed] = 128;
  EXPECT_EQ(Apply(LevelTables(red), 64, 64, 64), (std::array<int32_t, 3>{128, 64, 64}));
}

using ToneLevelFiles = TempDir;

TEST_F(ToneLevelFiles, KeysInOrderAndClampedOnReading) {
  ToneLevels l;
  l.InMin[1] = 10;
  l.OutMax[3] = 99;
  ASSERT_TRUE(WriteToneSettings(l, 3, Path("t")));
  // Keys go channel by channel, 0 to 3, each as InMin, InMax, OutMin, OutMax, with setRange last.
  EXPECT_EQ(Read("t").rfind("[revTone]\nsetInMin0=0\nsetInMax0=255\nsetOutMin0=0\nsetOutMax0=255\nsetInMin1=10\nsetInMax1=255\n", 0), 0u);
  EXPECT_NE(Read("t").find("setOutMax3=99\nsetRange=3\n"), std::string::npos);
  const ToneSettings s = ReadToneSettings(Path("t"));
  EXPECT_EQ(s.levels, l);
  EXPECT_EQ(s.channel, 3);
  // Reading clamps each level to 0..255 and the channel to 3; InMin equal to InMax (254) is read
  // back as it is.
  Write("c", "[revTone]\nsetInMin0=254\nsetInMax0=254\nsetOutMin2=-5\nsetOutMax2=900\nsetRange=8\n");
  const ToneSettings c = ReadToneSettings(Path("c"));
  EXPECT_EQ(c.levels.InMin[0], 254);
  EXPECT_EQ(c.levels.InMax[0], 254);
  EXPECT_EQ(c.levels.OutMin[2], 0);
  EXPECT_EQ(c.levels.OutMax[2], 255);
  EXPECT_EQ(c.channel, 3);
}

// ---- Histograms -----------------------------------------------------------------------------

Bitmap Filled(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
  Bitmap bmp;
  // SetSize takes the fill as blue, green, red, so a pixel's bytes are [0] blue, [1] green, [2]
  // red.
  bmp.SetSize(w, h, b, g, r);
  return bmp;
}

TEST(Histogram, CountsScaleAndBars) {
  const Bitmap one = Filled(100, 100, 10, 20, 30);
  // Table 0 counts lightness, (30 + 10) / 2 = 20, and tables 1 to 3 red, green and blue; every
  // pixel adds one to each table.
  const HistogramCounts c = CountHistograms(one);
  EXPECT_EQ(c[0][20], 10000);
  EXPECT_EQ(c[1][10], 10000);
  EXPECT_EQ(c[3][30], 10000);
  EXPECT_EQ(InitialHistoScale(c, 10000), 3);
  // At scale 3 the 10000 pixels of level 20 fill column 20 of the 128-row view from top to bottom,
  // while column 21 stays empty.
  const Bitmap view = DrawHistoView(c, HistoView{hcLightness, 3, false, 0, 0, 85, 170});
  for (int32_t row = 0; row < 128; ++row) EXPECT_EQ(view.Pixel(20, row)[1], 0) << row;
  EXPECT_EQ(view.Pixel(21, 127)[1], 255);
  // At red level 10 the bar's top row has red byte 128 and no blue; column 20, with no red pixels,
  // has red 255 at the bottom row.
  const Bitmap red = DrawLevelHistogram(c, 1, 3);
  EXPECT_EQ(red.Pixel(10, 0)[2], 128);
  EXPECT_EQ(red.Pixel(10, 0)[0], 0);
  EXPECT_EQ(red.Pixel(20, 127)[2], 255);

  // Black and white do not count towards the scale; four pixels of one level: 3.
  Bitmap bw = Filled(4, 2, 0, 0, 0);
  for (int32_t x = 0; x < 4; ++x) std::fill_n(bw.Pixel(x, 1), 3, 255);
  // Four black and four white pixels leave nothing to count, like four pixels of one level: both
  // give scale 3.
  EXPECT_EQ(InitialHistoScale(CountHistograms(bw), 8), 3);
  EXPECT_EQ(InitialHistoScale(CountHistograms(Filled(2, 2, 200, 200, 200)), 4), 3);
  // a is the maximum before the last rise, not the second largest count; N / 2 caps it.
  HistogramCounts walk{};
  walk[0][10] = 50;
  walk[0][20] = 40;
  walk[0][30] = 100;
  EXPECT_EQ(InitialHistoScale(walk, 10000), 56);
  // With 60 pixels the cap lowers the result from 56 to 34.
  EXPECT_EQ(InitialHistoScale(walk, 60), 34);

  EXPECT_EQ(HistoBarTop(1, 1), 64);
  EXPECT_EQ(HistoBarTop(2, 1), 0);
  EXPECT_EQ(HistoBarTop(20000000, 40000000), 65);  // 128 × count needs 64 bits
  // A zero count puts the bar's top at 128, one row below the view's last row 127.
  EXPECT_EQ(HistoBarTop(0, 5), 128);
}

// Counted in bands on several threads, the counts are the one-thread counts.
TEST(Histogram, CountsDoNotDependOnThreads) {
  Bitmap img(777, 1203);
  uint32_t seed = 3;
  for (int32_t y = 0; y < img.Height(); ++y) {
    uint8_t* p = img.ScanLine(y);
    // Every byte of each scan line, Stride long, gets the top 7 bits of a linear congruential
    // generator, values 0..127.
    for (size_t i = 0; i < img.Stride(); ++i) p[i] = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 25);
  }
  HistogramCounts one;
  {
    // The block ends this one-thread setting before the runs with 4 and 8 threads.
    const ParallelRowsThreads threads(1);
    one = CountHistograms(img);
  }
  // Each of the four tables counts every pixel once: 777 × 1203 = 934,731, which fits accumulate's
  // int start.
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(std::accumulate(one[k].begin(), one[k].end(), 0), 777 * 1203);
  for (int n : {4, 8}) {
    const ParallelRowsThreads threads(n);
    EXPECT_EQ(CountHistograms(img), one) << n;
  }
  // A picture with no rows gives tables of zeros.
  EXPECT_EQ(CountHistograms(Bitmap(5, 0)), HistogramCounts{});
}

TEST(Histogram, AllColoursRangeAndBoundaryColumns) {
  HistogramCounts c{};
  c[1][5] = 4;  // red full height at scale 3
  c[2][5] = 2;  // green from row 64
  c[1][6] = 4;
  c[2][6] = 4;
  c[3][6] = 4;
  // One channel's column shows its own colour, red and green together give (128, 128, 0), all
  // three give black and an empty column stays white.
  const Bitmap v = DrawHistoView(c, HistoView{hcAllColors, 3, false, 0, 0, 85, 170});
  auto rgb = [&v](int32_t x, int32_t y) {
    const uint8_t* p = v.Pixel(x, y);
    return std::array<int, 3>{p[2], p[1], p[0]};
  };
  EXPECT_EQ(rgb(5, 10), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(rgb(5, 100), (std::array<int, 3>{128, 128, 0}));
  EXPECT_EQ(rgb(6, 0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(rgb(7, 0), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(rgb(85, 0), (std::array<int, 3>{0, 0, 0}));  // boundary columns: complement of white
  // A range drag marks its columns, from either side.
  const Bitmap r = DrawHistoView(c, HistoView{hcAllColors, 3, true, 7, 5, 85, 170});
  EXPECT_EQ(r.Pixel(7, 0)[0], 0);
  const uint8_t* p = r.Pixel(5, 10);  // red (255, 0, 0) → (255 − 0, 255 − 0, 255 − 255)
  EXPECT_EQ((std::array<int, 3>{p[2], p[1], p[0]}), (std::array<int, 3>{255, 255, 0}));
  EXPECT_EQ(r.Pixel(8, 0)[0], 255);
}

TEST(Histogram, SharesReadoutsAndMarkerLimits) {
  // Red 84 lies below the boundary 85, green 85 in the midtones and blue 170 in the highlights, so
  // over all colours each band holds three of the nine values: a boundary level counts in the band
  // above it.
  const Bitmap img = Filled(3, 1, 84, 85, 170);  // lightness (170 + 84) / 2 = 127
  HistogramCounts c = CountHistograms(img);
  const ToneShareTexts red = ToneShares(c, hcRed, 85, 170);
  EXPECT_EQ(red.shadow, "100.000%");
  const ToneShareTexts all = ToneShares(c, hcAllColors, 85, 170);
  EXPECT_EQ(all.shadow, "33.333%");
  EXPECT_EQ(all.midtone, "33.333%");
  EXPECT_EQ(all.highlight, "33.333%");
  EXPECT_NEAR(all.values[0] + all.values[1] + all.values[2], 100.0, 1e-9);
  EXPECT_EQ(HistoLevelCount(c, hcAllColors, 85), "赤: 0,  緑: 3,  青: 0");
  // The lightness table holds all three pixels at 127.
  EXPECT_EQ(HistoLevelCount(c, hcLightness, 127), "3");
  EXPECT_EQ(HistoRangeLevels(20, 85), "20 - 85   階調差 : 65");
  EXPECT_EQ(HistoRangeCount(c, hcAllColors, 0, 255), "赤: 3,  緑: 3,  青: 3");
  // The range includes its end: blue 170 counts within 100..170.
  EXPECT_EQ(HistoRangeCount(c, hcBlue, 100, 170), "3");

  // The low marker's left stays between 10 and the high marker's left − 4 (176 − 4 = 172); the
  // high marker's stays between the low one's + 4 (91 + 4 = 95) and 257.
  EXPECT_EQ(LowMarkerLeft(-50, 176), 10);   // boundary 4
  EXPECT_EQ(LowMarkerLeft(100, 176), 100);
  EXPECT_EQ(LowMarkerLeft(173, 176), 172);  // 4 apart
  EXPECT_EQ(HighMarkerLeft(400, 91), 257);  // boundary 251
  EXPECT_EQ(HighMarkerLeft(50, 91), 95);
  EXPECT_EQ(HighMarkerLeft(95, 91), 95);
}

}  // namespace
}  // namespace kavrin
