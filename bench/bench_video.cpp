// The heaviest video and distortion filters on a 4000 × 3000 picture.
#include "bench/bench_support.h"
#include "filters/video/video.h"

using namespace kavrin;
using kavrin::bench::Run;

// Each runs bench::Run with the braced values as slots 0, 1, …, on a fresh copy of the shared
// picture, timed in milliseconds.
BENCHMARK_CAPTURE(Run, FlameWeighted, FilterFlameWeighted, {120, 10, 8, 0, 0, 4})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, RainTrace1HQ, FilterRainTrace1HQ, {4, 10, 30})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, RainTrace2CosHQ, FilterRainTrace2CosHQ, {20, 25, 2000, 500, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, ColorWaveCurvedHls, FilterColorWaveCurvedHlsBlackFirst, {50, 50, 100, 100})->Unit(benchmark::kMillisecond);
