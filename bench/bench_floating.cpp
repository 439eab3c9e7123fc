// The floating selection on a 4000 × 3000 document with a 2000 × 1500 selection: the lift, a
// composite after a move (also with dot noise), and a render with incline and distance values.
// Each at 1 thread and at 8 (the argument): wall time and the processor time of all threads.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "base/parallel_rows.h"
#include "base/pixel.h"
#include "geometry/floating.h"

using namespace kavrin;

namespace {

// Runs during static initialization and exists only for its side effects: no block is served by
// mmap, and freed memory below 1 GiB is not handed back, so repeated large pictures reuse pages
// already touched instead of paying first-touch costs in the timed loop.
const bool kKeepMemory = [] {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return true;
}();

// Seed 1 each call, so every call yields the same bytes.
Bitmap Noise(int32_t w, int32_t h) {
  Bitmap b(w, h);
  uint32_t s = 1;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  }
  return b;
}

// A 4000 × 3000 noise document whose mask is white except for the 2000 × 1500 rectangle x
// 1000–2999, y 700–2199, where grey levels x & 63 (0 to 63) repeat every 64 columns. The expansion
// and distance settings are all 100.
std::unique_ptr<MainState> Document() {
  auto m = std::make_unique<MainState>();
  m->DocImage = Noise(4000, 3000);
  m->DocMask.SetSize(4000, 3000, 255, 255, 255);
  for (int32_t y = 700; y < 2200; ++y) {
    uint8_t* row = m->DocMask.ScanLine(y);
    for (int32_t x = 1000; x < 3000; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = static_cast<uint8_t>(x & 63);
  }
  m->MaskState = mdOutline;
  auto& s = m->ToolVarietyAll;
  s.ExpaW = s.ExpaH = s.DistT = s.DistB = s.DistL = s.DistR = 100;
  return m;
}

void BM_Lift(benchmark::State& state) {
  // Kept for the whole benchmark, so the lift and every iteration run with the argument's thread
  // count, 1 or 8.
  ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  auto m = Document();
  for (auto _ : state) {
    LiftSelection(*m, NullProgressSink::Instance());
    benchmark::DoNotOptimize(m->FloatImage.Width());
  }
}
// MeasureProcessCPUTime adds the processor time of all threads, while UseRealTime reports wall
// time, so their ratio shows how many cores stayed busy.
BENCHMARK(BM_Lift)->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void CompositeAfterMove(benchmark::State& state, int32_t mode) {
  ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  auto m = Document();
  m->ToolVarietyAll.Mixup = mode;
  m->ToolVarietyAll.Trans = 30;
  // Lifted once before the loop, so only the composite is timed.
  LiftSelection(*m, NullProgressSink::Instance());
  int32_t step = 1;
  for (auto _ : state) {
    // step flips sign after each use, so the moves alternate between {1, -1} and {-1, 1}: every
    // iteration is a one-pixel move from the same origin.
    m->FloatMoveFrom = {0, 0};
    m->FloatMoveTo = {step, -step};
    step = -step;
    CompositeFloating(*m, NullProgressSink::Instance());
    benchmark::DoNotOptimize(m->DocImage.Width());
  }
}
BENCHMARK_CAPTURE(CompositeAfterMove, Normal, int32_t{bmNormal})->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompositeAfterMove, DotNoise, int32_t{bmDotNoise})->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RenderInclineDistance(benchmark::State& state) {
  ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  auto m = Document();
  LiftSelection(*m, NullProgressSink::Instance());
  // Incline and distance are set after the lift and before the loop, so each timed render uses the
  // same transform on the same lifted image.
  m->ToolVarietyAll.InclT = 200;
  m->ToolVarietyAll.InclL = -150;
  m->ToolVarietyAll.DistT = 70;
  m->ToolVarietyAll.DistR = 120;
  for (auto _ : state) {
    RenderTransform(*m, NullProgressSink::Instance());
    benchmark::DoNotOptimize(m->FloatImage.Width());
  }
}
BENCHMARK(BM_RenderInclineDistance)->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
