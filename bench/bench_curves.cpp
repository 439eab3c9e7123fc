// Histogram counting, the tone curve and the tone balance on a 6000 × 4000 picture (24 MP) of
// pseudo-random bytes, against a plain copy of the picture. The argument is the number of threads
// (1 and 8); times are wall-clock times.
#include <benchmark/benchmark.h>

#include "base/bitmap.h"
#include "base/parallel_rows.h"
#include "correction/correction.h"
#include "correction/histogram.h"
#include "correction/tone_curve.h"
#include "correction/tone_levels.h"

using namespace kavrin;

namespace {

const Bitmap& Picture() {
  static const Bitmap picture = [] {
    Bitmap b(6000, 4000);
    uint32_t s = 11;
    for (int32_t y = 0; y < b.Height(); ++y) {
      uint8_t* p = b.ScanLine(y);
      for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
    }
    return b;
  }();
  return picture;
}

void Copy(benchmark::State& state) {
  for (auto _ : state) {
    Bitmap out = Picture();
    benchmark::DoNotOptimize(out.Bits());
  }
}

void CountHistogramsBench(benchmark::State& state) {
  const ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HistogramCounts c = CountHistograms(Picture());
    benchmark::DoNotOptimize(c.data());
  }
}

void ToneCurveApply(benchmark::State& state) {
  const ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  ToneCurves c;
  c.CurvePoints[0][1] = {127, 190};
  c.Rebuild(ccAll, ckCatmullRom);
  c.CurvePoints[1][1] = {100, 140};
  c.Rebuild(ccRed, ckStraight);
  for (auto _ : state) {
    // What an apply does: the tables from the curves, then the frame over a fresh output.
    const ChannelTables t = CurveTables(c);
    Bitmap out;
    RunChannelTables(t, CorrectionRun{}, Picture(), Bitmap(), out, nullptr);
    benchmark::DoNotOptimize(out.Bits());
  }
}

void ToneBalanceApply(benchmark::State& state) {
  const ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  ToneLevels l;
  l.InMin[0] = 20;
  l.InMax[0] = 230;
  l.OutMax[3] = 200;
  for (auto _ : state) {
    const ChannelTables t = LevelTables(l);
    Bitmap out;
    RunChannelTables(t, CorrectionRun{}, Picture(), Bitmap(), out, nullptr);
    benchmark::DoNotOptimize(out.Bits());
  }
}

}  // namespace

BENCHMARK(Copy)->Unit(benchmark::kMillisecond);
#define THREADS ->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)
BENCHMARK(CountHistogramsBench) THREADS;
BENCHMARK(ToneCurveApply) THREADS;
BENCHMARK(ToneBalanceApply) THREADS;
