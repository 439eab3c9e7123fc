// The heaviest edge and relief filters on a 4000 × 3000 picture.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "base/effect_state.h"
#include "filters/edge/edge_filters.h"

using namespace kavrin;

namespace {

// Built once, on the first call, as a function-local static and then shared by every benchmark
// below, so no timed run pays for making it.
const Bitmap& Picture() {
  static const Bitmap pic = [] {
    Bitmap b(4000, 3000);
    uint32_t s = 1;
    for (int32_t y = 0; y < b.Height(); ++y) {
      uint8_t* p = b.ScanLine(y);
      // i / 3 stands for the column of a 3-byte pixel; (column + y) / 32 rises slowly along both
      // axes and s >> 29 adds 0 to 7 of grain, masked to a byte. For example, i = 96 on row 0 with
      // s >> 29 = 5 gives 32 / 32 + 5 = 6.
      for (size_t i = 0; i < b.Stride(); ++i) {
        s = s * 1664525u + 1013904223u;
        // Smooth gradients with some noise, like a photograph.
        p[i] = static_cast<uint8_t>(((i / 3 + static_cast<size_t>(y)) / 32 + (s >> 29)) & 255);
      }
    }
    return b;
  }();
  return pic;
}

// The state and the copy of the picture are made with timing paused, so only f is measured. Slots
// are filled from index 0 in list order, and any slot not listed keeps its EffectState default. A
// fresh state each iteration means each run filters the untouched picture, not the last run's
// output.
void RunFilter(benchmark::State& state, void (*f)(EffectState&), std::initializer_list<int32_t> slots) {
  for (auto _ : state) {
    state.PauseTiming();
    EffectState st;
    st.EffectImage = Picture();
    size_t i = 0;
    for (int32_t v : slots) st.EffectParams[i++] = v;
    state.ResumeTiming();
    f(st);
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

}  // namespace

// An empty list runs the filter on default slot values.
BENCHMARK_CAPTURE(RunFilter, EdgeDetectSobel, FilterEdgeDetectSobel, {})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, Line1, FilterLine1, {100, 128, 128, 128})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, EmbossBottomRightToTopLeft, FilterEmbossBottomRightToTopLeft, {100, 128, 128, 128})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, Curve, FilterCurve, {80, 128, 128, 128})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, ShadingRightToLeft, FilterShadingRightToLeft, {100})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, DiffusionGlow, FilterDiffusionGlow, {80, 48, 40, 40, 120, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, MetallizeChromeColor2, FilterMetallizeChromeColor2, {7, 20, 200})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, EdgeOverpaintDistance1_2, FilterEdgeOverpaintDistance1, {2, 100, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, NeonEdgeMean_6, FilterNeonEdgeMean, {6, 500, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, GlitterEdgeDistance1_10, FilterGlitterEdgeDistance1, {10, 200, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, NightVisionDistance2_10, FilterNightVisionDistance2, {10, 500, 0, 0, 255, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, HotEdge3Distance3_20, FilterHotEdge3Distance3, {20, 200, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFilter, HotEdge1Cross_10, FilterHotEdge1Cross, {10, 10, 200, 0})->Unit(benchmark::kMillisecond);
