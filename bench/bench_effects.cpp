// The art and edge dialogs' pre-processing chain at its neutral positions (noise removal ticked,
// gamma 1.00, lightness 0, contrast 0) on 4000 × 3000, beside each of its steps alone: the chain
// should cost no more than the sum of its steps (no extra copies between them).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "catalogue/dispatcher.h"
#include "effects/art_edge.h"

namespace {

using kavrin::EffectState;

void Step(benchmark::State& state, const char* name, int32_t p1) {
  kavrin::bench::Run(state, kavrin::FindFilterFunction(name), {p1});
}

void MedianN8(benchmark::State& s) { Step(s, "ノイズ除去 (メディアン 8近傍)", 0); }
void Gamma100(benchmark::State& s) { Step(s, "ガンマ補正", 100); }
void LightnessMid0(benchmark::State& s) { Step(s, "明度変更 (中間色)", 0); }
void Contrast0(benchmark::State& s) { Step(s, "コントラスト", 0); }
void MedianMeanN8(benchmark::State& s) { Step(s, "ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)", 0); }

void NeutralChain(benchmark::State& state) {
  const kavrin::Bitmap& in = kavrin::bench::SharedPhoto();
  for (auto _ : state) {
    EffectState st;
    st.EffectImage = in;
    kavrin::RunPreprocessChain(st, kavrin::PreprocessSettings{});
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

BENCHMARK(MedianN8)->Unit(benchmark::kMillisecond);
BENCHMARK(Gamma100)->Unit(benchmark::kMillisecond);
BENCHMARK(LightnessMid0)->Unit(benchmark::kMillisecond);
BENCHMARK(Contrast0)->Unit(benchmark::kMillisecond);
BENCHMARK(MedianMeanN8)->Unit(benchmark::kMillisecond);
BENCHMARK(NeutralChain)->Unit(benchmark::kMillisecond);

}  // namespace
