/*
 * Checks the text tip pipeline stage by stage, then end to end: measuring the canvas, splitting
 * lines, rendering and cropping to ink, exact and free turns, two-level threshold, edge rule,
 * smoothing, density and gamma, level stretch, storing into the settings record, and BuildFontTip.
 * FakeRaster gives every character a fixed 10-pixel width and draws a bar half a cell tall, so
 * every ink box can be worked out by hand. Recorder captures progress calls in order. Each test
 * builds a small bitmap or input, runs one function and compares exact sizes and pixel values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/text_tip.h"
#include "tools/tool_codes.h"
#include "tools/tool_settings.h"

using namespace kavrin;

namespace {

// Every character is 10 pixels wide; a line is drawn as a black bar of its width and half the
// cell height, so the render's ink box is known exactly.
class FakeRaster : public TextRasterizer {
 public:
  // Width counts every byte, spaces included. It also records the font asked for, so a test can
  // check, for example, that smoothing doubled CellHeight.
  int32_t MeasureWidth(const TextFont& f, const std::string& line) override {
    last = f;
    return 10 * static_cast<int32_t>(line.size());
  }
  void DrawLine(const TextFont& f, const std::string& line, int32_t x, int32_t y, Bitmap& b) override {
    last = f;
    // Only non-space characters make ink, so a line of spaces measures wide but draws nothing;
    // NoInkGivesAnEmptyTip relies on this.
    const int32_t w = 10 * static_cast<int32_t>(std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; }));
    // The bar is at least one row tall, and both loops stop at the bitmap edge, so a line drawn
    // partly outside is clipped rather than written out of range.
    for (int32_t yy = y; yy < y + std::max(1, f.CellHeight / 2) && yy < b.Height(); ++yy)
      for (int32_t xx = x; xx < x + w && xx < b.Width(); ++xx) {
        uint8_t* p = b.Pixel(xx, yy);
        p[0] = p[1] = p[2] = 0;
      }
    // Counts DrawLine calls; tests expect 0 when building is refused or skipped.
    ++drawn;
  }
  TextFont last;
  int drawn = 0;
};

// Keeps each (total, current) pair in call order; Pump is a no-op so nothing else happens between
// reports.
struct Recorder : ProgressSink {
  void ReportProgress(int32_t t, int32_t c) override { calls.emplace_back(t, c); }
  void Pump() override {}
  std::vector<std::pair<int32_t, int32_t>> calls;
};

Bitmap White(int32_t w, int32_t h) {
  Bitmap b(w, h);
  b.Fill(255, 255, 255);
  return b;
}
void Put(Bitmap& b, int32_t x, int32_t y, uint8_t v) {
  uint8_t* p = b.Pixel(x, y);
  p[0] = p[1] = p[2] = v;
}
// Reads only the first channel; every pixel the tests write is grey, so one channel is enough.
uint8_t At(const Bitmap& b, int32_t x, int32_t y) { return b.Pixel(x, y)[0]; }

NullProgressSink& Null() { return NullProgressSink::Instance(); }

}  // namespace

// The second line's top is the first top plus height plus spacing. With height 20 and spacing −5
// that is 2 + 20 − 5 = 17. An empty line list still gets a width of 1 + 16 and a height of 1.
TEST(TextTip, CanvasSizeFromLinesHeightSpacingAndStyle) {
  struct Case {
    std::vector<std::string> lines;
    int32_t height, spacing;
    bool italic, smooth;
    int64_t width, canvasHeight;
    int32_t secondTop;
  };
  // Italic adds half the cell height to the width (15 for height 30), plus 32 instead of 16.
  // Smoothing doubles the cell height, so that part becomes 30. A secondTop of −1 means the case
  // has no second line to check.
  const Case cases[] = {
      {{"abc"}, 12, 1, false, false, 30 + 16, 115, -1},
      {{"abcd", "ab"}, 20, -5, false, false, 40 + 16, 137, 17},
      {{"abc"}, 30, 1, true, true, 30 + 30 + 32, 2 * 31 + 102, -1},
      {{"abc"}, 30, 1, true, false, 30 + 15 + 32, 31 + 102, -1},
      {{}, 12, 1, false, false, 1 + 16, 1, -1},
  };
  for (const Case& c : cases) {
    FakeRaster r;
    TextTipInput in;
    in.Lines = c.lines;
    in.Height = c.height;
    in.Spacing = c.spacing;
    in.Italic = c.italic;
    in.Smooth = c.smooth;
    const TextCanvasSize s = MeasureTextCanvas(in, r);
    EXPECT_EQ(s.Width, c.width) << c.height;
    EXPECT_EQ(s.Height, c.canvasHeight) << c.height;
    // The left margin is 8 pixels, or 16 when italic.
    EXPECT_EQ(s.Left, c.italic ? 16 : 8);
    if (c.secondTop >= 0) EXPECT_EQ(s.Tops[1], c.secondTop);
    // With smoothing the rasterizer must be asked for a cell twice the requested height.
    if (c.smooth) EXPECT_EQ(r.last.CellHeight, 2 * c.height);
  }
}

// CR LF, LF and CR each end a line. A trailing break adds no empty line, but an empty line between
// two breaks is kept.
TEST(TextTip, SplitsAtEveryKindOfLineBreak) {
  EXPECT_EQ(SplitTextLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitTextLines("a\r\n"), std::vector<std::string>{"a"});
  EXPECT_EQ(SplitTextLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(TextTip, RenderCropsToTheInkAndStretchesIt) {
  FakeRaster r;
  TextTipInput in;
  in.Lines = {"abc", "a"};
  in.Height = 12;
  in.Spacing = 1;
  Bitmap out;
  // The bars are 6 rows tall (half of 12). The second top is 2 + 12 + 1 = 15, so rows 2 through 20
  // hold ink, giving a height of 19.
  ASSERT_EQ(RenderTextTip(in, r, Null(), out), TextRenderStatus::Ok);
  // Two bars: 30 × 6 at (8, 2) and 10 × 6 at (8, 15): the crop is 30 × 19.
  EXPECT_EQ(out.Width(), 30);
  EXPECT_EQ(out.Height(), 19);
  EXPECT_EQ(At(out, 0, 0), 0);
  // Column 29, row 10 lies in the gap below the first bar and right of the 10-pixel second bar, so
  // it stays white.
  EXPECT_EQ(At(out, 29, 10), 255);
  EXPECT_EQ(At(out, 5, 18), 0);
}

TEST(TextTip, ExactTurnsMovePixelsWithoutResampling) {
  Bitmap b = White(4, 3);
  Put(b, 1, 0, 10);
  Put(b, 3, 2, 20);
  struct Case {
    int32_t deg;
    int32_t w, h;
    int32_t x10, y10, x20, y20;
  };
  // 90: (x, y) → (H − 1 − y, x); 180: (W − 1 − x, H − 1 − y); 270: (y, W − 1 − x).
  const Case cases[] = {{90, 3, 4, 2, 1, 0, 3}, {180, 4, 3, 2, 2, 0, 0}, {270, 3, 4, 0, 2, 2, 0}, {0, 4, 3, 1, 0, 3, 2}};
  for (const Case& c : cases) {
    Bitmap t = b;
    ASSERT_EQ(TurnText(t, c.deg, 0, Null()), TextRenderStatus::Ok);
    ASSERT_EQ(t.Width(), c.w) << c.deg;
    ASSERT_EQ(t.Height(), c.h) << c.deg;
    EXPECT_EQ(At(t, c.x10, c.y10), 10) << c.deg;
    EXPECT_EQ(At(t, c.x20, c.y20), 20) << c.deg;
    std::multiset<int> values;
    for (int32_t y = 0; y < t.Height(); ++y)
      for (int32_t x = 0; x < t.Width(); ++x) values.insert(At(t, x, y));
    // Twelve pixels, two marked: exactly ten whites must remain, so no value was blended or
    // duplicated.
    EXPECT_EQ(values.count(255), 10u) << c.deg;
  }
}

TEST(TextTip, OddAngleTurnsExactlyThenResamples) {
  Bitmap b = White(40, 20);
  for (int32_t x = 5; x < 35; ++x) Put(b, x, 10, 0);
  Bitmap t = b;
  // The third argument is hundredths of a degree, applied after the quarter turn.
  ASSERT_EQ(TurnText(t, 90, 1, Null()), TextRenderStatus::Ok);
  // After the quarter turn 20 × 40, then 0.01°: trunc(c·20 + s·40) × trunc(s·20 + c·40).
  const double w = 0.01 * 3.141592653589793 / 180.0;
  EXPECT_EQ(t.Width(), static_cast<int32_t>(std::cos(w) * 20 + std::sin(w) * 40));
  EXPECT_EQ(t.Height(), static_cast<int32_t>(std::sin(w) * 20 + std::cos(w) * 40));
  // The bar (row 10) became column 9 of the quarter turn; the tiny turn keeps it there but
  // blends it at its ends.
  EXPECT_LT(At(t, 9, 20), 64);
  Bitmap f = b;
  ASSERT_EQ(TurnText(f, 0, 50, Null()), TextRenderStatus::Ok);
  // With no quarter turn the 40-pixel width is not swapped to 20, and a 0.5° turn only grows the
  // bounds.
  EXPECT_GE(f.Width(), 40);  // only the free turn: wider than 20
  // A free turn of 45°: the picture's corners outside the turned one are white.
  Bitmap g = b;
  ASSERT_EQ(TurnText(g, 45, 0, Null()), TextRenderStatus::Ok);
  // Both opposite corners fall outside the rotated picture and must be filled white, not left
  // black or undefined.
  EXPECT_EQ(At(g, 0, 0), 255);
  EXPECT_EQ(At(g, g.Width() - 1, g.Height() - 1), 255);
}

TEST(TextTip, TwoLevelsLeaveOnlyBlackAndWhite) {
  Bitmap b(256, 1);
  for (int32_t x = 0; x < 256; ++x) Put(b, x, 0, static_cast<uint8_t>(x));
  ThresholdText(b, Null());
  // The cut is at 192: 191 becomes black and 192 becomes white.
  for (int32_t x = 0; x < 256; ++x) EXPECT_EQ(At(b, x, 0), x >= 192 ? 255 : 0) << x;
}

TEST(TextTip, EdgeRuleMakesASquareOfADotAndTwoLinesOfABar) {
  Bitmap dot = White(9, 9);
  Put(dot, 4, 4, 0);
  EdgeText(dot, Null());
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(At(dot, x, y), (std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1) ? 0 : 255) << x << "," << y;

  Bitmap bar = White(11, 7);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 4; x <= 6; ++x) Put(bar, x, y, 0);
  Recorder rec;
  EdgeText(bar, rec);
  // Inside the 3-wide bar the pixels turn white; the columns just outside it, 3 and 7, turn black.
  // Row 3 avoids the image border.
  for (int32_t x = 1; x < 10; ++x) EXPECT_EQ(At(bar, x, 3), (x == 3 || x == 7) ? 0 : 255) << x;
  ASSERT_FALSE(rec.calls.empty());
  // The first report's total is the row count less one: 6 for this 7-row image.
  EXPECT_EQ(rec.calls.front().first, 6);  // height − 1
}

TEST(TextTip, SmoothingHalvesToHalfPlusOne) {
  Bitmap b = White(21, 10);
  SmoothText(b, 100, Null());
  // Each side becomes half plus one: 21 / 2 + 1 = 11 and 10 / 2 + 1 = 6.
  EXPECT_EQ(b.Width(), 11);
  EXPECT_EQ(b.Height(), 6);
  // Contrast at density 100 maps 32..224 onto 0..255.
  Bitmap flat(4, 4);
  flat.Fill(32, 32, 32);
  SmoothText(flat, 100, Null());
  EXPECT_EQ(At(flat, 0, 0), 0);
  // SetSize refills the 4 × 4 bitmap with 224 before the second run.
  flat.SetSize(4, 4, 224, 224, 224);
  SmoothText(flat, 100, Null());
  EXPECT_EQ(At(flat, 1, 1), 255);
}

TEST(TextTip, DensityAndGammaTable) {
  struct Case {
    int32_t thick, gamma, in, out;
  };
  const Case cases[] = {
      {200, 200, 155, 255 - 156},  // ink 200 → trunc(255 (200/255)²) = 156
      {50, 200, 55, 255 - 39},     // ink 100 → 39
      {100, 50, 191, 255 - 127},   // ink 64 → trunc(255 √(64/255)) = 127
      {200, 100, 0, 0},            // ink 510 limited to 255
      {100, 100, 255, 255},
  };
  for (const Case& c : cases) {
    Bitmap b(1, 1);
    Put(b, 0, 0, static_cast<uint8_t>(c.in));
    DensityGamma(b, c.thick, c.gamma, Null());
    EXPECT_EQ(At(b, 0, 0), c.out) << c.thick << " " << c.gamma << " " << c.in;
  }
}

TEST(TextTip, StretchMakesTheDarkestBlack) {
  Bitmap b(3, 1);
  Put(b, 0, 0, 100);
  Put(b, 1, 0, 255);
  Put(b, 2, 0, 177);
  StretchLevels(b, Null());
  EXPECT_EQ(At(b, 0, 0), 0);
  EXPECT_EQ(At(b, 1, 0), 255);
  // The darkest value, 100, maps to 0, with rounding: (77 · 255 + 77) / 155 = 127.
  EXPECT_EQ(At(b, 2, 0), ((177 - 100) * 255 + 155 / 2) / 155);
}

TEST(TextTip, StoreKeepsTopLeft800AndMarksWhiteOutside) {
  Bitmap b = White(900, 850);
  uint8_t* p = b.Pixel(799, 799);
  p[0] = 10, p[1] = 20, p[2] = 30;  // B, G, R
  Put(b, 850, 10, 0);
  TFontToolSettings r;
  // Only the top-left 800 × 800 is kept, so the dark pixel at (850, 10) is dropped.
  StoreTextTip(b, r);
  EXPECT_EQ(r.TipWidth, 800);
  EXPECT_EQ(r.TipHeight, 800);
  const size_t idx = 799u * 800 + 799;
  // Plane 0 holds 255 minus red, plane 2 255 minus blue, reversing the bitmap's B, G, R byte
  // order.
  EXPECT_EQ(r.Tip->Planes[0][idx], 255 - 30);
  EXPECT_EQ(r.Tip->Planes[1][idx], 255 - 20);
  EXPECT_EQ(r.Tip->Planes[2][idx], 255 - 10);
  // A white pixel is stored as 256, one above any ink value, so it is told apart from zero ink.
  EXPECT_EQ(r.Tip->Planes[0][0], 256);
}

namespace {
// FontName is an index into kFonts, so 1 picks "B". FontLines is the line spacing.
TFontToolSettings TextRecord(const std::string& text) {
  TFontToolSettings r;
  r.Text = text;
  r.FontName = 1;
  r.FontHeight = 12;
  r.FontLines = 1;
  r.FontWeight = 400;
  r.FontThick = 100;
  r.FontGamma = 100;
  return r;
}
const std::vector<std::string> kFonts = {"A", "B"};
}  // namespace

TEST(TextTip, BuildFontTipOnlyForTheTextToolAndKeepsTheTipOnABadFace) {
  FakeRaster raster;
  Recorder rec;
  TFontToolSettings r = TextRecord("ab");
  r.TipWidth = 7;
  // For a non-text code nothing is drawn and the record is left as it was.
  EXPECT_EQ(BuildFontTip(tcPaintBrush, r, kFonts, raster, rec), FontTipResult::NotTextTool);
  EXPECT_EQ(r.TipWidth, 7);
  EXPECT_EQ(raster.drawn, 0);
  r.FontName = 2;
  // An index past the end, or a negative one, is rejected before any progress report.
  EXPECT_EQ(BuildFontTip(tcFontBrush, r, kFonts, raster, rec), FontTipResult::BadFace);
  r.FontName = -1;
  EXPECT_EQ(BuildFontTip(tcFontBrush, r, kFonts, raster, rec), FontTipResult::BadFace);
  EXPECT_EQ(r.TipWidth, 7);
  EXPECT_TRUE(rec.calls.empty());

  r.FontName = 1;
  ASSERT_EQ(BuildFontTip(tcFontBrush, r, kFonts, raster, rec), FontTipResult::Built);
  EXPECT_EQ(raster.last.Face, "B");
  // "ab" gives a 20-pixel bar, 6 rows tall (half of 12), after cropping.
  EXPECT_EQ(r.TipWidth, 20);
  EXPECT_EQ(r.TipHeight, 6);
  EXPECT_EQ(r.Tip->Planes[0][0], 255);
  ASSERT_GE(rec.calls.size(), 3u);
  // Progress starts at (100, 20), reaches (100, 99) and ends with (0, 0).
  EXPECT_EQ(rec.calls.front(), std::make_pair(100, 20));
  EXPECT_EQ(rec.calls[rec.calls.size() - 2], std::make_pair(100, 99));
  EXPECT_EQ(rec.calls.back(), std::make_pair(0, 0));
}

TEST(TextTip, NoInkGivesAnEmptyTip) {
  FakeRaster raster;
  for (const auto& [text, spacing] : std::vector<std::pair<std::string, int32_t>>{{"   ", 1}, {"a\r\nb", -250}, {"", 1}}) {
    TFontToolSettings r = TextRecord(text);
    r.FontLines = spacing;
    r.TipWidth = 5;
    r.TipHeight = 5;
    EXPECT_EQ(BuildFontTip(tcFontBrush, r, kFonts, raster, NullProgressSink::Instance()), FontTipResult::Built) << text;
    // Each case yields no ink; the build still reports Built, and the earlier 5 × 5 tip is
    // replaced by a 0 × 0 one.
    EXPECT_EQ(r.TipWidth, 0) << text;
    EXPECT_EQ(r.TipHeight, 0) << text;
  }
}

TEST(TextTip, HugeRenderIsRefusedBeforeAllocating) {
  FakeRaster raster;
  // 3000 characters are 30000 pixels wide, and smoothing doubles the 600 height. The size check
  // must fail before any line is drawn or the tip changed.
  TFontToolSettings r = TextRecord(std::string(3000, 'x') + "\r\n" + std::string(10, 'x'));
  r.FontHeight = 600;
  r.FontSmooth = 1;
  r.TipWidth = 9;
  EXPECT_EQ(BuildFontTip(tcFontBrush, r, kFonts, raster, NullProgressSink::Instance()), FontTipResult::TooLarge);
  EXPECT_EQ(r.TipWidth, 9);
  EXPECT_EQ(raster.drawn, 0);
}

TEST(TextTip, InversionInksTheBoxAroundTheLetters) {
  FakeRaster raster;
  TFontToolSettings r = TextRecord("ab\r\nab");
  r.FontTurn = 1;
  ASSERT_EQ(BuildFontTip(tcFontBrush, r, kFonts, raster, NullProgressSink::Instance()), FontTipResult::Built);
  // Two 20 × 6 bars 13 apart: a 20 × 19 box; the bars are outside (256), the gap between is ink.
  ASSERT_EQ(r.TipWidth, 20);
  ASSERT_EQ(r.TipHeight, 19);
  // The planes are indexed column first: x · 800 + y.
  auto cell = [&](int x, int y) { return r.Tip->Planes[1][static_cast<size_t>(x) * 800 + y]; };
  EXPECT_EQ(cell(0, 0), 256);
  EXPECT_EQ(cell(19, 18), 256);
  // Row 9 lies in the gap, rows 6 to 12, between the two bars, so inversion makes it full ink.
  EXPECT_EQ(cell(10, 9), 255);
}
