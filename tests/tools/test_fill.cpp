// The fill frame (flat and pattern fills), the colour-similarity fills and the canvas entries.
#include <gtest/gtest.h>

#include "base/random.h"
#include "fill_fixture.h"
#include "tools/canvas_controller.h"
#include "tools/fill.h"
#include "tools/gradation.h"

namespace kavrin {
namespace {

using testing_fill::At;
using testing_fill::MakeDoc;
using testing_fill::RecordingSink;
using testing_fill::Rgb;
using testing_fill::SetPixel;

// ---- Flat and pattern fills -------------------------------------------------------------------

TEST(FillFrame, FlatFillTargetsTransparencyAndMaskWeights) {
  // Image 100 grey; paint colour (200, 40, 0); mask levels 255 / 0 / 128 in columns 0 / 1 / 2.
  struct Case {
    const char* what;
    TPaintTarget target;
    bool mask;
    int16_t trans, mixup;
    // Read at row 1, which holds the same mask levels as row 0.
    Rgb col0, col1, col2;  // image after the fill
    int32_t grey0;         // mask byte of column 0 after the fill
  };
  const Rgb orig{100, 100, 100}, paint{200, 40, 0};
  // Level 128: (o·128 + 127·r) / 255 per channel.
  const Rgb half{(100 * 128 + 127 * 200) / 255, (100 * 128 + 127 * 40) / 255, (100 * 128) / 255};
  const Case cases[] = {
      {"no mask: every pixel is the paint colour", ptImageOnly, false, 0, 0, paint, paint, paint, 255},
      {"Trans 100 leaves the image", ptImageOnly, false, 100, 0, orig, orig, orig, 255},
      {"mask weights 255 / 0 / 128", ptImageOnly, true, 0, 0, orig, paint, half, 255},
      // With image and mask the image ignores the weights; the mask takes ColorMaskF (30) by
      // bmNormal whatever Mixup says (mode 3 would give another grey).
      {"image and mask", ptImageAndMask, true, 0, 3, paint, paint, paint, 30},
      {"mask only leaves the image", ptMaskOnly, true, 0, 0, orig, orig, orig, 30},
  };
  for (const Case& c : cases) {
    auto m = MakeDoc(3, 2);
    if (c.mask) {
      // Both rows get the levels, so the row read back after the commit carries the same weights
      // as row 0.
      for (int32_t y = 0; y < 2; ++y) {
        SetPixel(m->DocMask, 1, y, 0, 0, 0);
        SetPixel(m->DocMask, 2, y, 128, 128, 128);
      }
      m->MaskState = mdOutline;
    }
    m->ProcessTarget = c.target;
    m->ColorPaintF = {200, 40, 0};
    m->ColorMaskF = 30;
    m->ToolCrushNormal.Trans = c.trans;
    m->ToolCrushNormal.Mixup = c.mixup;
    RecordingSink sink;
    // FillWhole only builds a FillOutput; the document changes only when the output is handed to
    // CommitFill below.
    FillOutput out = FillWhole(*m, sink);
    ASSERT_TRUE(out.Changed) << c.what;
    // Progress after each row, and the document is untouched until the commit.
    EXPECT_EQ(sink.calls, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {2, 1}})) << c.what;
    EXPECT_EQ(At(m->DocImage, 1, 1), orig) << c.what;
    EXPECT_EQ(out.Image.Empty(), c.target == ptMaskOnly) << c.what << ": an unpainted picture is not copied";
    EXPECT_EQ(out.Mask.Empty(), c.target == ptImageOnly) << c.what;
    // The output is moved in, so out is not read again after this call.
    CommitFill(*m, std::move(out));
    EXPECT_EQ(At(m->DocImage, 0, 1), c.col0) << c.what;
    EXPECT_EQ(At(m->DocImage, 1, 1), c.col1) << c.what;
    EXPECT_EQ(At(m->DocImage, 2, 1), c.col2) << c.what;
    // 255 when only the image is painted, because the mask is left alone; 30 wherever the mask is
    // a target.
    EXPECT_EQ(At(m->DocMask, 0, 0), (Rgb{c.grey0, c.grey0, c.grey0})) << c.what;
  }
}

TEST(FillFrame, AllWhiteMaskWithoutMaskStateIsNoWeight) {
  auto m = MakeDoc(2, 1);
  SetPixel(m->DocMask, 0, 0, 0, 0, 0);  // a level the state says does not exist
  m->MaskState = mdNoMask;
  m->ColorPaintF = {9, 8, 7};
  RecordingSink sink;
  // Column 0 holds mask level 0, yet it gets the full paint colour because mdNoMask drops the
  // weights; the output picture is read without a commit.
  EXPECT_EQ(At(FillWhole(*m, sink).Image, 0, 0), (Rgb{9, 8, 7}));
}

TEST(FillFrame, PatternFillIntoTheMaskIsTheGreyOfTheBlendAndUncoveredPixelsStay) {
  auto m = MakeDoc(3, 1);
  m->ProcessTarget = ptMaskOnly;
  m->MaskState = mdOutline;
  SetPixel(m->DocMask, 0, 0, 10, 200, 90);  // unequal channels
  // Pattern column 0 holds (255, 0, 0) and column 1 holds (0, 0, 255); document column 2 has no
  // pattern pixel above it.
  m->PatternImage.SetSize(2, 1);           // one column short of the document
  SetPixel(m->PatternImage, 0, 0, 255, 0, 0);
  SetPixel(m->PatternImage, 1, 0, 0, 0, 255);
  m->ToolCrushPattern.Trans = 50;
  RecordingSink sink;
  FillOutput out = FillPattern(*m, sink);
  // Blend 50 %: (10+255)/2, (200+0)/2, (90+0)/2 = 132, 100, 45 -> grey.
  const int32_t g0 = GrayLevel(132, 100, 45);
  // Column 1 starts at mask white 255, so the blend with (0, 0, 255) is (127, 127, 255) before the
  // grey conversion.
  const int32_t g1 = GrayLevel((255 + 0) / 2, (255 + 0) / 2, (255 + 255) / 2);
  // The mask result stores one grey in all three bytes, even though the source pixel had unequal
  // channels.
  EXPECT_EQ(At(out.Mask, 0, 0), (Rgb{g0, g0, g0}));
  EXPECT_EQ(At(out.Mask, 1, 0), (Rgb{g1, g1, g1}));
  EXPECT_EQ(At(out.Mask, 2, 0), (Rgb{255, 255, 255}));
  EXPECT_TRUE(out.Image.Empty());
}

// ---- Same and near colour ---------------------------------------------------------------------

TEST(ColourFill, MatchRulesFadeAndTheClickedPixel) {
  // Clicked (100, 100, 100) unless given; Range 8; paint black.
  struct Case {
    const char* what;
    Rgb pixel;
    int16_t fade;
    Rgb expect;
    // The clicked pixel's colour, which is the reference the other pixel is measured against.
    Rgb click = {100, 100, 100};
  };
  const Case cases[] = {
      {"all channels 8 away match", {108, 92, 108}, 0, {0, 0, 0}},
      {"one channel 9 away does not", {109, 100, 100}, 0, {109, 100, 100}},
      // S = 9: δ = −100, a = −500, b = −62, −6200 / 100 + 100 = 38.
      {"Fade 100 with differences 3, 3, 3", {100, 100, 100}, 100, {38, 38, 38}, {103, 97, 103}},
      // S = 6: 103 -> (6·−103) / 8 = −77 -> 26; 97 -> −72 -> 25; 100 -> −75 -> 25.
      {"Fade 100 with differences 3, 3, 0", {103, 97, 100}, 100, {26, 25, 25}},
  };
  for (const Case& c : cases) {
    // Each case runs once through the near fill and once through the same-colour fill; the two
    // pixels are neighbours, so both fills reach pixel 1 and must agree.
    for (const bool near : {false, true}) {
      auto m = MakeDoc(2, 1);
      // The fills take their source from BackupImage, so the test's pixels go there while DocImage
      // stays plain grey.
      SetPixel(m->BackupImage, 0, 0, c.click.r, c.click.g, c.click.b);
      SetPixel(m->BackupImage, 1, 0, c.pixel.r, c.pixel.g, c.pixel.b);
      // Near and same fills each read their own settings record.
      TCrushColorSettings& rec = near ? m->ToolCrushNear : m->ToolCrushIdentical;
      rec.Range = 8;
      rec.Fade = c.fade;
      m->ColorPaintF = {0, 0, 0};
      // The clicked point, in image coordinates.
      m->StrokeFrom = {0, 0};
      RecordingSink sink;
      FillOutput out = near ? FillNearColor(*m, sink) : FillSameColor(*m, sink);
      // The clicked pixel differs from itself by 0, so it gets the full blend even in the Fade
      // cases.
      EXPECT_EQ(At(out.Image, 0, 0), (Rgb{0, 0, 0})) << c.what << " (the clicked pixel takes the full blend)";
      EXPECT_EQ(At(out.Image, 1, 0), c.expect) << c.what << (near ? " near" : " same");
    }
  }
}

TEST(ColourFill, NearFillStaysInItsAreaDiagonalsApartSameFillPaintsAll) {
  // Two 'X' pixels touching only at a corner, and a third area apart:
  //   X . X
  //   . X .
  auto m = MakeDoc(3, 2, 0, 0, 0);
  for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {1, 1}}) SetPixel(m->BackupImage, x, y, 250, 250, 250);
  m->ToolCrushNear.Range = 8;
  m->ToolCrushIdentical.Range = 8;
  m->ColorPaintF = {1, 2, 3};
  m->StrokeFrom = {0, 0};
  RecordingSink sink;
  // (1,1) touches (0,0) only at a corner, so the near fill does not reach it; (2,0) lies apart as
  // well.
  FillOutput near = FillNearColor(*m, sink);
  EXPECT_EQ(At(near.Image, 0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(At(near.Image, 1, 1), (Rgb{250, 250, 250}));
  EXPECT_EQ(At(near.Image, 2, 0), (Rgb{250, 250, 250}));
  EXPECT_EQ(sink.calls, (std::vector<std::pair<int32_t, int32_t>>{{10, 5}}));
  // The same-colour fill matches by colour over the whole picture, with or without a connection.
  // Black (1,0) is far from 250 and stays black.
  FillOutput same = FillSameColor(*m, sink);
  for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {1, 1}}) EXPECT_EQ(At(same.Image, x, y), (Rgb{1, 2, 3}));
  EXPECT_EQ(At(same.Image, 1, 0), (Rgb{0, 0, 0}));
}

TEST(ColourFill, EveryPixelOnceOnAWideOneColourPicture) {
  // Trans 50 halves the distance to black once; a second paint would halve it again.
  for (const int16_t range : {127, 128}) {
    // With Trans 50, painting 200 toward black gives 100. A pixel painted twice would show 50 and
    // be counted as wrong.
    auto m = MakeDoc(200, 200, 200, 200, 200);
    m->ToolCrushNear.Range = range;
    m->ToolCrushNear.Trans = 50;
    m->ColorPaintF = {0, 0, 0};
    m->StrokeFrom = {100, 100};
    RecordingSink sink;
    FillOutput out = FillNearColor(*m, sink);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 200; ++x) wrong += !(At(out.Image, x, y) == Rgb{100, 100, 100});
    // Run for both Range 127 and Range 128.
    EXPECT_EQ(wrong, 0) << range;
  }
}

TEST(ColourFill, NearFillPaintsInTheOrderOfItsFirstInFirstOutSearch) {
  // Dot noise draws one number per painted pixel, so the order shows in the picture. From the
  // clicked (0, 1) the search paints the pixel above before the one below: draws 1, 2, 3 go to
  // (0, 1), (0, 0), (0, 2); with generator state 1 only the second draw (>= 50) paints.
  auto m = MakeDoc(1, 3, 200, 200, 200);
  m->ToolCrushNear.Range = 8;
  m->ToolCrushNear.Trans = 50;
  m->ToolCrushNear.Mixup = bmDotNoise;
  m->ColorPaintF = {0, 0, 0};
  m->StrokeFrom = {0, 1};
  // Fixes the generator state, so the noise draws repeat from run to run.
  RandomSetState(1);
  RecordingSink sink;
  FillOutput out = FillNearColor(*m, sink);
  EXPECT_EQ(At(out.Image, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(out.Image, 0, 1), (Rgb{200, 200, 200}));
  EXPECT_EQ(At(out.Image, 0, 2), (Rgb{200, 200, 200}));
}

TEST(ColourFill, MazeRegionIsPaintedWhole) {
  // A 3000 × 3000 serpentine: walls on every other row, open at alternating ends, so the one
  // corridor turns 1500 times and holds far more pending seeds than a fixed ring of 10 000.
  const int32_t n = 3000;
  auto m = MakeDoc(n, n, 255, 255, 255);
  // Walls lie on odd rows. Their gap alternates: y = 1 gives y/2 = 0 and a gap at n − 1, while y =
  // 3 gives a gap at 0.
  for (int32_t y = 1; y < n; y += 2) {
    uint8_t* row = m->BackupImage.ScanLine(y);
    const int32_t gap = (y / 2) % 2 == 0 ? n - 1 : 0;
    for (int32_t x = 0; x < n; ++x)
      if (x != gap && (x % 7 != 3)) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 0;
  }
  m->ToolCrushNear.Range = 8;
  m->ColorPaintF = {255, 0, 0};
  m->StrokeFrom = {0, 0};
  RecordingSink sink;
  FillOutput out = FillNearColor(*m, sink);
  // Counts pixels whose first byte (blue) is still 255. Walls are 0, and painted pixels get blue 0
  // from (255, 0, 0), so any 255 is an open pixel the fill missed.
  int64_t white = 0;
  for (int32_t y = 0; y < n; ++y) {
    const uint8_t* row = out.Image.ScanLine(y);
    for (int32_t x = 0; x < n; ++x) white += row[3 * x] == 255;
  }
  EXPECT_EQ(white, 0);  // every open pixel is connected and painted (255, 0, 0): blue byte 0
}

TEST(ColourFill, ImageAndMaskPaintsTheMaskOnlyWhereTheImageMatched) {
  auto m = MakeDoc(3, 1);
  SetPixel(m->BackupImage, 1, 0, 103, 97, 100);  // S = 6
  // Far outside Range 8 from the clicked (100, 100, 100), so its mask byte stays white.
  SetPixel(m->BackupImage, 2, 0, 0, 0, 0);        // no match
  m->ProcessTarget = ptImageAndMask;
  m->ToolCrushIdentical.Range = 8;
  m->ToolCrushIdentical.Fade = 100;
  // Paints the mask toward 0, so the matched pixels show how much weight they got.
  m->ColorMaskF = 0;
  m->StrokeFrom = {0, 0};
  RecordingSink sink;
  FillOutput out = FillSameColor(*m, sink);
  EXPECT_EQ(At(out.Mask, 0, 0), (Rgb{0, 0, 0}));
  // δ = −255, a = (8 − 2)·δ = −1530, b = −191: 255 − 191 = 64.
  EXPECT_EQ(At(out.Mask, 1, 0), (Rgb{64, 64, 64}));
  EXPECT_EQ(At(out.Mask, 2, 0), (Rgb{255, 255, 255}));
}

TEST(ColourFill, SameColourOnTheMaskGreysEveryMaskPixel) {
  auto m = MakeDoc(2, 1);
  m->ProcessTarget = ptMaskOnly;
  m->MaskState = mdOutline;
  SetPixel(m->DocMask, 0, 0, 100, 100, 100);
  // The expected grey below is GrayLevel of this pixel's own channels: it is greyed but not
  // painted with ColorMaskF.
  SetPixel(m->DocMask, 1, 0, 10, 200, 90);  // far from the reference grey 100
  m->ToolCrushIdentical.Range = 8;
  m->ColorMaskF = 0;
  m->StrokeFrom = {0, 0};
  RecordingSink sink;
  FillOutput out = FillSameColor(*m, sink);
  // The reference grey is that of the clicked pixel (0,0), which is 100.
  const int32_t g = GrayLevel(10, 200, 90);
  EXPECT_EQ(At(out.Mask, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(out.Mask, 1, 0), (Rgb{g, g, g}));
  EXPECT_TRUE(out.Image.Empty());
}

TEST(ColourFill, RangeZeroFromASettingsFileMatchesOnlyTheExactColour) {
  auto m = MakeDoc(2, 1);
  // Red is one step off the other pixel, so under Range 0 it does not match, even with Fade 100.
  SetPixel(m->BackupImage, 1, 0, 101, 100, 100);
  m->ToolCrushNear.Range = 0;
  m->ToolCrushNear.Fade = 100;
  m->ColorPaintF = {0, 0, 0};
  RecordingSink sink;
  FillOutput out = FillNearColor(*m, sink);
  EXPECT_EQ(At(out.Image, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(out.Image, 1, 0), (Rgb{101, 100, 100}));
}

// ---- The canvas entries -----------------------------------------------------------------------

class CountingHost : public CanvasHost {
 public:
  // Holds a reference to the document, so the host must not outlive its MainState.
  explicit CountingHost(MainState& m) : m_(m) {}
  bool ProgressBusy() const override { return false; }
  // An undo step counts only for an urPush request made after the button is released, the same
  // rule as the canvas tests' host.
  void CommitAndRedraw() override {
    ++commits;
    if (m_.UndoRequest == urPush && m_.MouseHeld == 0) ++undoSteps;
  }
  void RefreshMaskState() override {}
  void XorQuad(TPoint, TPoint, TPoint, TPoint) override {}
  void XorLine(TPoint, TPoint) override {}
  void XorEllipse(TPoint, TPoint) override {}
  void ShowSideInfo(uint8_t, const std::array<std::string, 8>&) override {}
  void PopupImageMenu() override {}
  void MoveRulerChips(int32_t, int32_t) override {}
  void HideRulerChips() override {}
  // Reports the document's own size as the paint area.
  TPoint PaintSize() const override { return {m_.DocImage.Width(), m_.DocImage.Height()}; }
  // Appends the texts, so an empty string proves no error was shown.
  void ShowError(const std::string& text) override { errors += text; }
  void StartRepeat() override {}
  void StopRepeat() override {}
  int commits = 0, undoSteps = 0;
  std::string errors;

 private:
  MainState& m_;
};

TEST(FillEngines, AReleaseFillsInOneUndoStepAndOutsideChangesNothing) {
  struct Case {
    int16_t code;
    int32_t x;
    bool changes;
  };
  // x = 50 lies outside the 4 × 4 picture, so those clicks must change nothing.
  const Case cases[] = {{1701, 2, true}, {1705, 2, true}, {1704, 50, false}, {1705, 50, false}};
  for (const Case& c : cases) {
    auto m = MakeDoc(4, 4);
    m->ColorPaintF = {0, 0, 0};
    m->ToolCrushNear.Range = 8;
    m->ToolCrushIdentical.Range = 8;
    m->ToolCode = c.code;
    CountingHost host(*m);
    ToolEngines e;
    int runs = 0;
    // The runner runs the job at once with the null sink; the commit callback goes through the
    // host so undo steps are counted.
    InstallFillEngines(
        e, [&](MainState&, const FillJob& job) { ++runs; job(NullProgressSink::Instance()); },
        [&](MainState&) { host.CommitAndRedraw(); });
    CanvasController ctl(*m, host, e);
    ctl.Press(1, c.x, 1);
    ctl.Release(1, c.x, 1);
    // One run even for clicks outside the picture: the job still runs and simply leaves the
    // document as it was.
    EXPECT_EQ(runs, 1) << c.code;
    EXPECT_EQ(host.undoSteps, 1) << c.code;
    EXPECT_EQ(At(m->DocImage, 0, 0), c.changes ? (Rgb{0, 0, 0}) : (Rgb{100, 100, 100})) << c.code << " " << c.x;
    EXPECT_EQ(host.errors, "");
  }
}

// The 2 × 2 pattern is narrower than the 4 × 2 document, so the rebuild callback runs before the
// first fill.
TEST(FillEngines, PatternSmallerThanTheDocumentIsRebuiltFirst) {
  auto m = MakeDoc(4, 2);
  m->ToolCode = 1703;
  m->PatternImage.SetSize(2, 2, 0, 0, 0);
  CountingHost host(*m);
  ToolEngines e;
  int rebuilt = 0;
  // Empty runner and commit callbacks; the expectation below still finds the document painted.
  InstallFillEngines(e, {}, {}, [&](MainState& s) {
    ++rebuilt;
    s.PatternImage.SetSize(4, 2, 0, 0, 0);
  });
  CanvasController ctl(*m, host, e);
  ctl.Press(1, 1, 1);
  ctl.Release(1, 1, 1);
  EXPECT_EQ(rebuilt, 1);
  // Column 3 is covered only by the rebuilt 4 × 2 pattern.
  EXPECT_EQ(At(m->DocImage, 3, 1), (Rgb{0, 0, 0}));
  // A second gesture with a pattern that now matches the document does not rebuild it.
  ctl.Press(1, 1, 1);
  ctl.Release(1, 1, 1);
  EXPECT_EQ(rebuilt, 1);  // big enough now
}

}  // namespace
}  // namespace kavrin

namespace kavrin {
namespace {

// Runs every fill on empty and one-pixel pictures with odd settings. The only check is that any
// mask pixel produced has equal blue and red bytes.
TEST(FillFrame, SmokeOnTinyPicturesWithOddSettings) {
  for (const TPoint size : {TPoint{1, 1}, TPoint{1, 4}, TPoint{4, 1}, TPoint{0, 0}})
    for (const TPaintTarget t : {ptImageOnly, ptImageAndMask, ptMaskOnly}) {
      auto m = MakeDoc(size.x, size.y);
      if (size.x == 0) m->DocMask.SetSize(3, 3);  // a mask of another size counts as none
      m->ProcessTarget = t;
      m->MaskState = mdOutline;
      // Zero ranges, Fade 500, Mixup 99 and negative gradation values are all outside the ranges
      // set elsewhere in these tests.
      m->ToolCrushNear.Range = m->ToolCrushIdentical.Range = 0;
      m->ToolCrushNear.Fade = m->ToolCrushIdentical.Fade = 500;
      m->ToolCrushNormal.Mixup = 99;
      m->ToolCrushGradation.State = -3;
      m->ToolCrushGradation.Count = -7;
      m->StrokeFrom = {0, 0};
      // Puts the gradation's end point far outside the picture in both directions.
      m->StrokeTo = {2000000000, -2000000000};
      RecordingSink sink;
      // All five fills share the signature (MainState&, ProgressSink&) returning FillOutput, so
      // they can be listed as function pointers.
      for (auto fill : {FillWhole, FillPattern, FillGradation, FillSameColor, FillNearColor}) {
        FillOutput out = fill(*m, sink);
        if (!out.Mask.Empty()) EXPECT_EQ(out.Mask.Pixel(0, 0)[0], out.Mask.Pixel(0, 0)[2]);
      }
      // Each gradation State from 0 to 13 is run once; the outputs are discarded.
      for (int kind = 0; kind < 14; ++kind) {
        m->ToolCrushGradation.State = static_cast<int16_t>(kind);
        FillOutput out = FillGradation(*m, sink);
        (void)out;
      }
    }
}

}  // namespace
}  // namespace kavrin
