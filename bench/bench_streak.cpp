// The heaviest streak and scatter filters on a 4000 × 3000 picture.
#include "bench/bench_support.h"

#include "filters/streak/streak.h"

using namespace kavrin;

using kavrin::bench::Run;

// Each registration runs bench::Run with the braced values as slots 0, 1, … on a fresh copy of the
// shared picture. The name after Run is the label in the results. No iteration count is fixed, so
// the library chooses it.
BENCHMARK_CAPTURE(Run, EdgeDiffusion20Samples, FilterEdgeDiffusion, {16, 20})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, ColorShower1Inverted20Passes, FilterColorShower1Inverted, {5, 20})->Unit(benchmark::kMillisecond);
// The three camera shakes get the same slot, 100, so their times differ by direction alone.
BENCHMARK_CAPTURE(Run, CameraShakeDiagonal100, FilterCameraShakeTopLeftToBottomRight, {100})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, CameraShakeColumn100, FilterCameraShakeBottomToTop, {100})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, CameraShakeRow100, FilterCameraShakeLeftToRight, {100})->Unit(benchmark::kMillisecond);
// Four slots: 10, then 255 three times.
BENCHMARK_CAPTURE(Run, SandstormDiagonal, FilterSandstormBottomRightToTopLeft, {10, 255, 255, 255})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, SmokeNoiseWeighted, FilterSmokeNoiseGrayWeighted, {16})->Unit(benchmark::kMillisecond);
// Wind1 and Gust2 take the same slots, {20, 15}, so the two can be compared directly.
BENCHMARK_CAPTURE(Run, Wind1WeightedTopToBottom, FilterWind1WeightedTopToBottom, {20, 15})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, Gust2AverageRightToLeft, FilterGust2AverageRightToLeft, {20, 15})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, StreakNoiseAddBottomToTop, FilterStreakNoiseAddBottomToTop, {8, 8, 8, 32})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, TvNoise1TopToBottom, FilterTvNoise1TopToBottom, {128, 24})->Unit(benchmark::kMillisecond);
// Seven slots, slot 0 first.
BENCHMARK_CAPTURE(Run, GlitterWindRatioBottomToTop, FilterGlitterWindRatioBottomToTop, {80, 80, 80, 120, 120, 120, 15})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, GraphicPenVert, FilterGraphicPenVert, {30, 128, 192})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, ChangingWindBottomToTop, FilterChangingWindBottomToTop, {15})->Unit(benchmark::kMillisecond);
