// The fills and the filter brushes on a 4000 × 3000 picture: the flat fill, a circle gradation,
// the near-colour fill on one colour and on a maze, and a 1000-pixel stroke of the sharpen and the
// noise-removal brushes with a 100 × 100 tip at spacing 1.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_state.h"
#include "bench_support.h"
#include "tools/fill.h"
#include "tools/filter_brush.h"
#include "tools/gradation.h"
#include "tools/tool_settings.h"

namespace {

using kavrin::Bitmap;
using kavrin::MainState;

std::unique_ptr<MainState> Doc(const Bitmap& picture) {
  auto m = std::make_unique<MainState>();
  m->DocImage = picture;
  m->BackupImage = picture;
  m->DocMask.SetSize(picture.Width(), picture.Height(), 255, 255, 255);
  m->BackupMask = m->DocMask;
  m->ImageWidth = picture.Width();
  m->ImageHeight = picture.Height();
  return m;
}

void FillWhole(benchmark::State& state) {
  auto m = Doc(kavrin::bench::SharedPhoto());
  m->ColorPaintF = {10, 20, 30};
  // Each run commits, as the window does, so the replaced picture's memory serves the next copy.
  for (auto _ : state) {
    kavrin::FillOutput out = kavrin::FillWhole(*m, kavrin::NullProgressSink::Instance());
    kavrin::CommitFill(*m, std::move(out));
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}
BENCHMARK(FillWhole)->Unit(benchmark::kMillisecond);

void GradationCircle(benchmark::State& state) {
  auto m = Doc(kavrin::bench::SharedPhoto());
  m->ToolCrushGradation.State = kavrin::gkCircle;
  m->ToolCrushGradation.Count = 3;
  m->StrokeFrom = {2000, 1500};
  m->StrokeTo = {3800, 2900};
  for (auto _ : state) {
    kavrin::FillOutput out = kavrin::FillGradation(*m, kavrin::NullProgressSink::Instance());
    kavrin::CommitFill(*m, std::move(out));
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}
BENCHMARK(GradationCircle)->Unit(benchmark::kMillisecond);

// One colour (range 0) or a serpentine maze with a wall on every other row.
void NearColour(benchmark::State& state) {
  Bitmap b(4000, 3000);
  b.Fill(200, 200, 200);
  if (state.range(0) == 1)
    for (int32_t y = 1; y < b.Height(); y += 2) {
      uint8_t* row = b.ScanLine(y);
      const int32_t gap = (y / 2) % 2 == 0 ? b.Width() - 1 : 0;
      for (int32_t x = 0; x < b.Width(); ++x)
        if (x != gap) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 0;
    }
  auto m = Doc(b);
  m->ToolCrushNear.Range = 8;
  m->StrokeFrom = {0, 0};
  for (auto _ : state) {
    kavrin::FillOutput out = kavrin::FillNearColor(*m, kavrin::NullProgressSink::Instance());
    kavrin::CommitFill(*m, std::move(out));
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}
BENCHMARK(NearColour)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FilterStroke(benchmark::State& state) {
  auto m = Doc(kavrin::bench::SharedPhoto());
  const bool sharpen = state.range(0) == 0;
  const int32_t code = sharpen ? 1501 : 1503;
  kavrin::ResetToolSettings(*m, code);
  kavrin::TPenHead& head = sharpen ? static_cast<kavrin::TPenHead&>(m->ToolFilterSharp) : m->ToolFilterNoise;
  head.PenWidth = head.PenHeight = 100;
  for (int c = 0; c < 3; ++c)
    for (int32_t j = 0; j < 100; ++j)
      for (int32_t k = 0; k < 100; ++k) head.Tip->At(c, j, k) = 255;
  m->ToolFilterSharp.Space = m->ToolFilterNoise.Space = 1;
  m->AutoSpaceCheck = 0;
  auto engine = sharpen ? kavrin::StrokeSharpen : kavrin::StrokeDenoise;
  for (auto _ : state) {
    m->StampDistance = 100000;
    m->StrokeTo = {1000, 1500};
    m->CurPressure = 0.0001;
    engine(*m, 1000, 1500, 0.0);
    engine(*m, 2000, 1500, 0.0);
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}
BENCHMARK(FilterStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
