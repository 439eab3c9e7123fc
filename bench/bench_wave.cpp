// The heaviest wave filters on a 4000 × 3000 picture.
#include "bench/bench_support.h"
#include "filters/wave/wave.h"

using namespace kavrin;
using kavrin::bench::Run;

// Both of these wave filters take the single slot 90.
BENCHMARK_CAPTURE(Run, WaveCircleCosBothHQ, FilterWaveCircleCosBothHQ, {90})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, MirrorWaveTanBothHQ, FilterMirrorWaveTopLeftToBottomRightTanBothHQ, {90})
    ->Unit(benchmark::kMillisecond);
// Two slots, both 2, on a fresh copy of the shared picture.
BENCHMARK_CAPTURE(Run, TileMapLar, FilterTileMapLar, {2, 2})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, FractalDeform1CurvedHQ, FilterFractalDeform1CurvedBlackFirstHQ, {50, 50, 100, 100, 4})
    ->Unit(benchmark::kMillisecond);
