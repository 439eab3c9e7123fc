// The heaviest colour-adjustment and photo filters on a 4000 × 3000 picture.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "filters/photo/photo_b_blur.h"
#include "filters/photo/photo_b_colour.h"
#include "filters/photo/photo_b_dither.h"
#include "filters/photo/photo_b_lightness.h"
#include "filters/photo/photo_b_pattern.h"

using namespace kavrin;

namespace {

// Built on the first call only (a function-local static) and shared by every later call. Each
// pixel takes three bytes: byte 0 is x / 16 plus the top 3 bits of the generator (0..7), byte 1 is
// y / 12 plus its top 4 bits (0..15), and byte 2 is (x + y) / 28 with no noise. Each is masked to
// 8 bits, so it wraps to 0 past 255: at x = 3999, 249 + 7 = 256 gives 0.
const Bitmap& Picture() {
  static const Bitmap pic = [] {
    Bitmap b(4000, 3000);
    // A fixed seed, so every run of the program times the same picture.
    uint32_t s = 12345;
    for (int32_t y = 0; y < b.Height(); ++y) {
      uint8_t* p = b.ScanLine(y);
      for (int32_t x = 0; x < b.Width(); ++x) {
        s = s * 1664525u + 1013904223u;
        // Smooth gradients with a little noise, like a photograph.
        p[x * 3] = static_cast<uint8_t>((x / 16 + (s >> 29)) & 255);
        p[x * 3 + 1] = static_cast<uint8_t>((y / 12 + (s >> 28)) & 255);
        p[x * 3 + 2] = static_cast<uint8_t>(((x + y) / 28) & 255);
      }
    }
    return b;
  }();
  return pic;
}

// Only `fn` is timed: the copy of the picture and the slot writes sit between PauseTiming and
// ResumeTiming. `st` is reused across iterations, so only the picture and the listed slots are
// reset. Any slot past the list keeps what it held before. The list must not be longer than
// EffectParams.
void RunOn(benchmark::State& state, void (*fn)(EffectState&), std::initializer_list<int32_t> params) {
  EffectState st;
  for (auto _ : state) {
    state.PauseTiming();
    st.EffectImage = Picture();
    size_t k = 0;
    for (int32_t v : params) st.EffectParams[k++] = v;
    state.ResumeTiming();
    fn(st);
    // Keeps the filtered bytes observable, so the call cannot be dropped as unused.
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

// s.range(0) is the Arg of this run from the registrations below (2 or 20), passed as slot 0.
void BlurDistance1(benchmark::State& s) { RunOn(s, FilterBlurSquareDistance1, {static_cast<int32_t>(s.range(0))}); }
void BlurDistance2(benchmark::State& s) { RunOn(s, FilterBlurSquareDistance2, {static_cast<int32_t>(s.range(0))}); }
void BlurMean(benchmark::State& s) { RunOn(s, FilterBlurSquareMean, {20, 20}); }
void BlurCross(benchmark::State& s) { RunOn(s, FilterBlurCross, {50, 50}); }
void Sharpening(benchmark::State& s) { RunOn(s, FilterSharpening, {100}); }
// The Arg (1 or 500) goes into slot 2; the other five slots are fixed.
void RadialBlur(benchmark::State& s) { RunOn(s, FilterRadialBlur, {2000, 1500, static_cast<int32_t>(s.range(0)), 50, 1, 10000}); }
void Dithering(benchmark::State& s) { RunOn(s, FilterDithering5Circle, {9}); }
void HueAdjust(benchmark::State& s) { RunOn(s, FilterHueAdjust, {10, 60, 120, 180, 240, 300}); }
void ErrorDiffusion(benchmark::State& s) { RunOn(s, FilterBlackWhiteLineArtErrorDiffusion1, {128}); }
void ContourTrace(benchmark::State& s) { RunOn(s, FilterContourTraceColor, {128}); }
void Posterization(benchmark::State& s) { RunOn(s, FilterPosterization, {5}); }

}  // namespace

// Each Arg registers a separate run of the same function.
BENCHMARK(BlurDistance1)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BlurDistance2)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BlurMean)->Unit(benchmark::kMillisecond);
BENCHMARK(BlurCross)->Unit(benchmark::kMillisecond);
BENCHMARK(Sharpening)->Unit(benchmark::kMillisecond);
BENCHMARK(RadialBlur)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(Dithering)->Unit(benchmark::kMillisecond);
BENCHMARK(HueAdjust)->Unit(benchmark::kMillisecond);
BENCHMARK(ErrorDiffusion)->Unit(benchmark::kMillisecond);
BENCHMARK(ContourTrace)->Unit(benchmark::kMillisecond);
BENCHMARK(Posterization)->Unit(benchmark::kMillisecond);
