// The painting effect on a 4000 × 3000 picture: each outline method at its defaults, the outline,
// texture and mixing steps without the art filter, the art filter "ガッシュ" alone, and the whole
// apply with the dialog's defaults. The first three of those should together cost less than the
// filter.
#include <benchmark/benchmark.h>

#include <atomic>

#include "base/effect_state.h"
#include "base/random.h"
#include "bench_support.h"
#include "catalogue/dispatcher.h"
#include "effects/outline.h"
#include "effects/painting.h"
#include "effects/pattern.h"

using namespace kavrin;

namespace {

// A 256 × 256 grey texture; each run lays it over the document as the apply does (rate 20).
const Bitmap& Texture() {
  static const Bitmap tex = [] {
    Bitmap t(256, 256);
    uint32_t s = 3;
    for (int32_t y = 0; y < 256; ++y)
      for (int32_t x = 0; x < 256 * 3; ++x)
        t.ScanLine(y)[x] = static_cast<uint8_t>(96 + ((s = s * 1664525u + 1013904223u) >> 26));
    return t;
  }();
  return tex;
}

void Outline(benchmark::State& state, const char* kind) {
  const OutlineKindInfo* info = FindOutlineKind(kind);
  const OutlineValues v{info->rows[0].def, info->rows[1].def, info->rows[2].def};
  const Bitmap& in = bench::SharedPhoto();
  std::atomic<uint8_t> cancel{0};
  for (auto _ : state) {
    Bitmap pic = in;
    info->method(pic, v, cancel, NullProgressSink::Instance());
    benchmark::DoNotOptimize(pic.Bits());
  }
}

void Painting(benchmark::State& state, bool with_filter) {
  SetRandomClock([] { return int64_t{1}; });
  const Bitmap& in = bench::SharedPhoto();
  for (auto _ : state) {
    const Bitmap pattern = BuildPattern(Texture(), 20, 0, false, false, in.Width(), in.Height());
    EffectState st;
    st.EffectImage = in;
    st.EffectName = with_filter ? "ガッシュ" : "木炭画 1";  // the second names no filter
    st.EffectParams = {8, 100, 0, 20, 4, 0};
    PaintingSettings s;
    s.apply = with_filter;
    s.noise = with_filter;
    RunPainting(st, s, &pattern);
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

void Gouache(benchmark::State& state) {
  SetRandomClock([] { return int64_t{1}; });
  bench::Run(state, FindFilterFunction("ガッシュ"), {8, 100, 0, 20, 4, 0});
}

}  // namespace

BENCHMARK_CAPTURE(Outline, edge_whole, "エッジ部分全体")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Outline, sharp_single, "くっきりとした1本線")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Outline, sharp_double, "くっきりとした2本線")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Outline, blur_thin, "ぼやけた細線")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Outline, blur_thick, "ぼやけた太線")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Outline, trace, "輪郭をトレース")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Painting, outline_texture_mix, false)->Unit(benchmark::kMillisecond);
BENCHMARK(Gouache)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Painting, whole_apply_defaults, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
