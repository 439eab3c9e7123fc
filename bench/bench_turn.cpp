// Rotation and flips of a whole 6000 × 4000 document (picture and mask), at 1 thread and at 8 (the
// argument): wall time and the processor time of all threads.
#include <benchmark/benchmark.h>

#include "app/geometry_commands.h"
#include "base/parallel_rows.h"

using namespace kavrin;

namespace {

// 6000 × 4000 pseudo-random bytes from seed 1. Built on each call of Turn, before its timed loop.
Bitmap Picture() {
  Bitmap b(6000, 4000);
  uint32_t s = 1;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  }
  return b;
}

void Turn(benchmark::State& state, TurnKind kind) {
  // The limit lives until Turn returns, so the thread count from the Arg covers every iteration.
  ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  const Bitmap image = Picture();
  Bitmap mask;
  // A mask of the picture's size with 255 in every channel, turned together with the picture.
  mask.SetSize(image.Width(), image.Height(), 255, 255, 255);
  for (auto _ : state) {
    TurnedDocument t = TurnDocument(image, mask, kind, NullProgressSink::Instance());
    benchmark::DoNotOptimize(t.image.Bits());
  }
}

}  // namespace

// Arg 1 and 8 are the thread counts. UseRealTime reports wall time, and MeasureProcessCPUTime
// reports the processor time of every thread.
BENCHMARK_CAPTURE(Turn, Clockwise90, TurnKind::Clockwise90)->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Turn, Anticlockwise90, TurnKind::Anticlockwise90)->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Turn, Rotate180, TurnKind::Rotate180)->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Turn, FlipVertical, TurnKind::FlipVertical)->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
