// The heaviest video and distortion filters on a 4000 × 3000 picture.
#include <benchmark/benchmark.h>

#include "filters/video/video.h"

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

BENCHMARK_CAPTURE(Run, FlameWeighted, FilterFlameWeighted, {120, 10, 8, 0, 0, 4})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, RainTrace1HQ, FilterRainTrace1HQ, {4, 10, 30})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, RainTrace2CosHQ, FilterRainTrace2CosHQ, {20, 25, 2000, 500, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, ColorWaveCurvedHls, FilterColorWaveCurvedHlsBlackFirst, {50, 50, 100, 100})->Unit(benchmark::kMillisecond);
