// The heaviest wave filters on a 4000 × 3000 picture.
#include <benchmark/benchmark.h>

#include "filters/wave/wave.h"

using namespace kavrin;

namespace {

Bitmap Picture() {
  Bitmap b(4000, 3000);
  uint32_t s = 1;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  }
  return b;
}

void Run(benchmark::State& state, void (*fn)(EffectState&), std::initializer_list<int32_t> params) {
  const Bitmap in = Picture();
  for (auto _ : state) {
    EffectState st;
    st.EffectImage = in;
    int i = 0;
    for (int32_t p : params) st.EffectParams[static_cast<size_t>(i++)] = p;
    fn(st);
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

}  // namespace

BENCHMARK_CAPTURE(Run, WaveCircleCosBothHQ, FilterWaveCircleCosBothHQ, {90})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, MirrorWaveTanBothHQ, FilterMirrorWaveTopLeftToBottomRightTanBothHQ, {90})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, TileMapLar, FilterTileMapLar, {2, 2})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, FractalDeform1CurvedHQ, FilterFractalDeform1CurvedBlackFirstHQ, {50, 50, 100, 100, 4})
    ->Unit(benchmark::kMillisecond);
