// The brush on a 4000 × 3000 picture under bmNormal: a drag of 1000 points one pixel apart (each
// 1-px segment walks two positions, so about 2000 stamps) with a 250 × 250 and a 20 × 20 square tip
// at Space 1, one 10-pixel segment with a 100 × 100 tip, and one 250 × 250 marker stamp.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_state.h"
#include "bench_support.h"
#include "tools/pen_tip.h"
#include "tools/stroke.h"

namespace {

using namespace kavrin;

std::unique_ptr<MainState> Document(int32_t code, int16_t size) {
  auto m = std::make_unique<MainState>();
  m->DocImage = bench::SharedPhoto();
  m->DocMask.SetSize(4000, 3000, 255, 255, 255);
  m->ImageWidth = 4000;
  m->ImageHeight = 3000;
  m->AutoSpaceCheck = 0;
  ResetToolSettings(*m, code);
  TPenHead* head = PenHeadFor(*m, code);
  head->PenWidth = head->PenHeight = size;
  BuildPenTip(*m, code, "/nonexistent");
  return m;
}

void Press(MainState& m, int32_t x, int32_t y) {
  m.StampDistance = 100000;
  m.BackupImage = m.DocImage;
  m.BackupMask = m.DocMask;
  m.StrokeTo = {x, y};
  m.CurPressure = 0.0001;
}

void Drag(benchmark::State& state, int16_t size) {
  auto m = Document(1401, size);
  for (auto _ : state) {
    state.PauseTiming();
    m->DocImage = bench::SharedPhoto();
    Press(*m, 1000, 1500);
    state.ResumeTiming();
    for (int32_t i = 0; i < 1000; ++i) StrokeBrush(*m, 1000 + i, 1500, 0.0);
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}

void BM_BrushDrag250(benchmark::State& state) { Drag(state, 250); }
void BM_BrushDrag20(benchmark::State& state) { Drag(state, 20); }

void BM_BrushSegment100(benchmark::State& state) {
  auto m = Document(1401, 100);
  Press(*m, 1000, 1500);
  for (auto _ : state) {
    m->StrokeTo = {1000, 1500};
    StrokeBrush(*m, 1010, 1500, 0.0);
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}

void BM_MarkerStamp250(benchmark::State& state) {
  auto m = Document(1402, 250);
  Press(*m, 2000, 1500);
  for (auto _ : state) {
    m->StrokeTo = {2000, 1500};
    StrokeMarker(*m, 2000, 1500, 0.0);
    benchmark::DoNotOptimize(m->DocImage.Bits());
  }
}

}  // namespace

BENCHMARK(BM_BrushDrag250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushDrag20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushSegment100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerStamp250)->Unit(benchmark::kMillisecond);
