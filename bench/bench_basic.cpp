// The heaviest scrambles and undercoat generators on a 4000 × 3000 picture.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "base/parallel_rows.h"
#include "base/random.h"
#include "base/work_memory.h"
#include "filters/basic/basic_filters.h"
#include "filters/filter_table.h"

using namespace kavrin;

namespace {

// Each iteration copies the picture into a fresh EffectState and runs the filter, and the copy is
// timed too; CopyOnly measures that share alone.
void RunFilter(benchmark::State& state, FilterFunc f, std::vector<int32_t> slots) {
  const Bitmap picture(4000, 3000);
  // Seeded once, so successive iterations continue one random sequence rather than repeat it.
  RandomSeed(1);
  for (auto _ : state) {
    EffectState st;
    st.EffectImage = picture;
    int k = 0;
    // Slot k receives the k-th value; the rest keep what EffectState starts with.
    for (int32_t v : slots) st.EffectParams[static_cast<size_t>(k++)] = v;
    // The filter works on st.EffectImage in place; DoNotOptimize keeps its pixels from being
    // optimized away.
    f(st);
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

// What every run pays besides the filter: the caller's copy of the picture.
void NoFilter(EffectState&) {}

// The same at the thread count given as the benchmark's argument, with the work memory kept as the
// catalogue dialog keeps it (no fresh pages for the copies in every run); wall time, and the CPU
// time of the whole process, so that CPU / wall shows how many cores the run kept busy.
void RunFilterThreads(benchmark::State& state, FilterFunc f, std::vector<int32_t> slots) {
  // state.range(0) is the 1 or 8 given by Arg; both guards live across every iteration.
  const ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  // Held for the whole benchmark, so work buffers a filter returns stay in the store for the next
  // iteration.
  const ScopedWorkMemory keep;
  const Bitmap picture(4000, 3000);
  RandomSeed(1);
  // Made once, so CopyPictureInto can reuse the memory of EffectImage from the previous iteration
  // instead of allocating again.
  EffectState st;
  for (auto _ : state) {
    // At 4000 × 3000 the copy exceeds the 2 MiB limit, so it runs in parallel 1 MiB chunks and is
    // part of the timed work.
    CopyPictureInto(picture, st.EffectImage);
    int k = 0;
    for (int32_t v : slots) st.EffectParams[static_cast<size_t>(k++)] = v;
    f(st);
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

}  // namespace

// Registers RunFilterThreads at 1 and at 8 threads, timing wall-clock time and the whole process's
// CPU time.
#define KAVRIN_THREAD_ROWS(Name, Fn, ...)                                                              \
  BENCHMARK_CAPTURE(RunFilterThreads, Name, Fn, std::vector<int32_t>{__VA_ARGS__})                     \
      ->Arg(1)                                                                                          \
      ->Arg(8)                                                                                          \
      ->UseRealTime()                                                                                   \
      ->MeasureProcessCPUTime()                                                                         \
      ->Unit(benchmark::kMillisecond)

// The walks that run through the whole picture in one order, at 1 and 8 threads.
KAVRIN_THREAD_ROWS(FadedCloudsColorThreads, FilterFadedCloudsColor, 32);
// Each line gives the benchmark name, the filter and its slot values.
KAVRIN_THREAD_ROWS(FadedCloudsGrayWeightedThreads, FilterFadedCloudsGrayWeighted, 32);
KAVRIN_THREAD_ROWS(CrossNoiseColorThreads, FilterCrossNoiseColor, 8);
KAVRIN_THREAD_ROWS(StoneNoise1ColorThreads, FilterStoneNoise1Color, 64);
KAVRIN_THREAD_ROWS(StoneNoise2ColorThreads, FilterStoneNoise2Color, 16);
KAVRIN_THREAD_ROWS(StoneNoise3ColorThreads, FilterStoneNoise3Color, 64);
KAVRIN_THREAD_ROWS(LineNoiseHorzColorThreads, FilterLineNoiseHorzColor, 16);
KAVRIN_THREAD_ROWS(LineNoiseVertColorThreads, FilterLineNoiseVertColor, 16);

// The baseline to subtract: the same copy with a filter that does nothing.
BENCHMARK_CAPTURE(RunFilter, CopyOnly, NoFilter, std::vector<int32_t>{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, FadedCloudsColor, FilterFadedCloudsColor, std::vector<int32_t>{32})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, CrossNoiseColor, FilterCrossNoiseColor, std::vector<int32_t>{8})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, StoneNoise2Color, FilterStoneNoise2Color, std::vector<int32_t>{16})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, LineNoiseVertColor, FilterLineNoiseVertColor, std::vector<int32_t>{16})
    ->Unit(benchmark::kMillisecond);
// Six values per pattern filter, passed as a braced list that becomes the slots vector.
BENCHMARK_CAPTURE(RunFilter, SolidPattern5SmoothHorzColor, FilterSolidPattern5SmoothHorzColor,
                  {150, 200, 250, 256, 256, 256})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, SolidPattern1SharpVertColor, FilterSolidPattern1SharpVertColor,
                  {150, 200, 250, 256, 256, 256})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, GeometricPatternVertColor, FilterGeometricPatternVertColor,
                  {100, 1000, 10000, 256, 256, 256})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, FlatDithering5Circle, FilterFlatDithering5Circle, {17, 96, 0, 0, 0, 255, 255, 255})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, FlatPatternSpiral, FilterFlatPatternSpiral,
                  std::vector<int32_t>{128, 255, 255, 255, 0, 0, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, FlatButtonTile, FilterFlatButtonTile,
                  {16, 16, 50, 128, 128, 128, 192, 192, 192, 255, 255, 255, 64, 64, 64, 0, 0, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, FlatCubeMesh2, FilterFlatCubeMesh2,
                  std::vector<int32_t>{255, 255, 255, 0, 0, 0, 10, 10, 10, 10})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, FlatSesameNoise, FilterFlatSesameNoise, std::vector<int32_t>{50, 255, 255, 255, 0, 0, 0})
    ->Unit(benchmark::kMillisecond);
// An empty list leaves every slot as EffectState starts it.
BENCHMARK_CAPTURE(RunFilter, WinBoth, FilterWinBoth, std::vector<int32_t>{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, GlassBoth, FilterGlassBoth, std::vector<int32_t>{4, 4})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, RgbSwap, FilterRgbSwap, std::vector<int32_t>{})->Unit(benchmark::kMillisecond);
