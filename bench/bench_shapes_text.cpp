// The shapes and the text tip on a 4000 × 3000 picture under bmNormal: an ellipse fill of the
// whole 4000 × 3000 box, a freehand line of 1000 points one pixel apart with a 20 × 20 tip, the
// text pipeline's passes after the render (steps 5 to 13) on a 2000 × 1200 render with smoothing
// and outline, and 100 stamps of an 800 × 800 text tip.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "app/main_state.h"
#include "bench_support.h"
#include "tools/pen_tip.h"
#include "tools/shapes.h"
#include "tools/text_tip.h"

namespace {

using namespace kavrin;

// A 4000 × 3000 document holding the shared photo, with a mask of 255 in every channel.
std::unique_ptr<MainState> Document() {
  auto m = std::make_unique<MainState>();
  m->DocImage = bench::SharedPhoto();
  m->DocMask.SetSize(4000, 3000, 255, 255, 255);
  m->ImageWidth = 4000;
  m->ImageHeight = 3000;
  m->AutoSpaceCheck = 0;
  return m;
}

// Copies the current picture and mask into the backups. It must run after the picture is reset for
// an iteration, so the backups match what the tool draws over.
void Press(MainState& m) {
  m.StampDistance = 100000;
  m.BackupImage = m.DocImage;
  m.BackupMask = m.DocMask;
}

// The stroke from (0, 0) to (3999, 2999) spans every pixel of the picture's box. The picture reset
// and the press are untimed, so only DrawCircleFill is measured.
void BM_EllipseFill4000x3000(benchmark::State& state) {
  auto m = Document();
  ResetToolSettings(*m, tcSharpCircle3);
  m->ToolCode = tcSharpCircle3;
  for (auto _ : state) {
    state.PauseTiming();
    m->DocImage = bench::SharedPhoto();
    Press(*m);
    m->StrokeFrom = {0, 0};
    m->StrokeTo = {3999, 2999};
    state.ResumeTiming();
    DrawCircleFill(*m, NullProgressSink::Instance());
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}
BENCHMARK(BM_EllipseFill4000x3000)->Unit(benchmark::kMillisecond);

// A 3800 × 60 screen drag at zoom 1 % over a 640 × 480 picture: a 380000 × 6000 ellipse of which
// the picture holds a corner, as the three circle tools draw it.
void WideEllipseAtZoom1(benchmark::State& state, bool (*draw)(MainState&, ProgressSink&), TToolCode tool) {
  // The same setup for the three circle tools; only the draw function and the tool code change.
  auto m = std::make_unique<MainState>();
  m->DocImage.SetSize(640, 480);
  const Bitmap& big = bench::SharedPhoto();
  // Copies the top-left 640 × 480 of the shared photo, 640 × 3 bytes per row, into the small
  // picture.
  for (int32_t y = 0; y < 480; ++y) std::copy_n(big.ScanLine(y), 640 * 3, m->DocImage.ScanLine(y));
  m->DocMask.SetSize(640, 480, 255, 255, 255);
  m->ImageWidth = 640;
  m->ImageHeight = 480;
  m->AutoSpaceCheck = 0;
  m->Zoom = 1;
  ResetToolSettings(*m, tool);
  m->ToolCode = tool;
  // The untouched copy that each iteration restores before the press.
  const Bitmap photo = m->DocImage;
  for (auto _ : state) {
    state.PauseTiming();
    m->DocImage = photo;
    Press(*m);
    m->StrokeFrom = {0, 0};
    m->StrokeTo = {3800, 60};
    state.ResumeTiming();
    draw(*m, NullProgressSink::Instance());
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}
void BM_WideEllipseFillAtZoom1(benchmark::State& s) { WideEllipseAtZoom1(s, DrawCircleFill, tcSharpCircle3); }
void BM_WideEllipseFrameAtZoom1(benchmark::State& s) { WideEllipseAtZoom1(s, DrawCircleFrame, tcSharpCircle1); }
void BM_WideEllipseFrameFillAtZoom1(benchmark::State& s) { WideEllipseAtZoom1(s, DrawCircleFrameFill, tcSharpCircle2); }
BENCHMARK(BM_WideEllipseFillAtZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideEllipseFrameAtZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideEllipseFrameFillAtZoom1)->Unit(benchmark::kMillisecond);

void BM_Freehand1000Points20x20(benchmark::State& state) {
  auto m = Document();
  ResetToolSettings(*m, tcSharpFree);
  m->ToolCode = tcSharpFree;
  // The 20 × 20 tip is built once before the loop, after the size is set, so the timed strokes
  // reuse it.
  m->ToolSharpFree.PenWidth = m->ToolSharpFree.PenHeight = 20;
  BuildPenTip(*m, tcSharpFree, "/nonexistent");
  for (auto _ : state) {
    state.PauseTiming();
    m->DocImage = bench::SharedPhoto();
    Press(*m);
    // Cleared so the points do not pile up across iterations.
    m->FreehandPoints.clear();
    // x runs from 1000 to 1999 and y rises by one every three points: i = 0..2 give 1500, and i =
    // 999 gives 1833.
    for (int32_t i = 0; i < 1000; ++i) m->FreehandPoints.push_back({1000 + i, 1500 + i / 3});
    state.ResumeTiming();
    DrawFreehand(*m, NullProgressSink::Instance());
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}
BENCHMARK(BM_Freehand1000Points20x20)->Unit(benchmark::kMillisecond);

// A 2000 × 1200 render: rows of black letter-like blocks on white.
Bitmap Render() {
  // Ink lies only on rows with y % 200 in 40..160, six bands of 121 rows each. Within x 8..1989,
  // every third 23-pixel column and every fourth 17-pixel diagonal stripe stay white.
  Bitmap b;
  b.SetSize(2000, 1200, 255, 255, 255);
  for (int32_t y = 0; y < 1200; ++y) {
    uint8_t* row = b.ScanLine(y);
    if (y % 200 < 40 || y % 200 > 160) continue;
    for (int32_t x = 8; x < 1990; ++x)
      if ((x / 23) % 3 != 0 && ((x + y) / 17) % 4 != 0) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = 0;
  }
  return b;
}

// The render is copied outside the timing. The passes then run in this order on the same bitmap,
// each taking what the one before left. StoreTextTip writes the result into `tip`, which is reused
// across iterations; its first plane is kept observable.
void TextPasses(benchmark::State& state, int32_t angle) {
  const Bitmap render = Render();
  TFontToolSettings tip;
  for (auto _ : state) {
    state.PauseTiming();
    Bitmap a = render;
    state.ResumeTiming();
    ProgressSink& p = NullProgressSink::Instance();
    TurnText(a, angle, 0, p);
    SmoothText(a, 100, p);
    EdgeText(a, p);
    CropInk(a);
    StretchLevels(a, p);
    DensityGamma(a, 100, 100, p);
    InvertText(a, p);
    StoreTextTip(a, tip);
    benchmark::DoNotOptimize(tip.Tip->Planes[0].data());
  }
}
// The two runs differ only in the angle given to TurnText: 0 or 30.
void BM_TextPassesSmoothEdge2000x1200(benchmark::State& state) { TextPasses(state, 0); }
void BM_TextPassesSmoothEdgeTurn30(benchmark::State& state) { TextPasses(state, 30); }
BENCHMARK(BM_TextPassesSmoothEdge2000x1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPassesSmoothEdgeTurn30)->Unit(benchmark::kMillisecond);

void BM_TextStamps100Of800x800(benchmark::State& state) {
  auto m = Document();
  ResetToolSettings(*m, tcFontBrush);
  m->ToolCode = tcFontBrush;
  Bitmap b;
  // An 800 × 800 white tip with a 40-pixel checker. Squares where (x / 40 + y / 40) is even get
  // grey x % 200, so 0..199 across each row.
  b.SetSize(800, 800, 255, 255, 255);
  for (int32_t y = 0; y < 800; ++y)
    for (int32_t x = 0; x < 800; ++x)
      if ((x / 40 + y / 40) % 2 == 0) b.Pixel(x, y)[0] = b.Pixel(x, y)[1] = b.Pixel(x, y)[2] = static_cast<uint8_t>(x % 200);
  StoreTextTip(b, m->ToolFontBrush);
  m->ToolFontBrush.Space = 1;
  for (auto _ : state) {
    state.PauseTiming();
    m->DocImage = bench::SharedPhoto();
    Press(*m);
    // Reset each iteration, so both stamp calls start from the press point.
    m->StrokeTo = {1000, 1500};
    state.ResumeTiming();
    StampText(*m, 1000, 1500);  // the press: one stamp
    StampText(*m, 1098, 1500);  // 99 positions at Space 1
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}
BENCHMARK(BM_TextStamps100Of800x800)->Unit(benchmark::kMillisecond);

}  // namespace
