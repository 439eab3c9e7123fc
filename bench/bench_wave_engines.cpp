// The wave engines at their slider defaults on a 4000 × 3000 picture: the stepped sine of the
// waves 1, the fractal deformations (repetitions), the centre-scaling waves (scattered reads) and
// the displacement samplers on their own. KAVRIN_THREADS limits the threads of the row bands.
#include <cstdint>
#include <vector>

#include "bench/bench_support.h"
#include "filters/displace.h"
#include "filters/wave/wave.h"
#include "filters/wave/wave_common.h"

using namespace kavrin;
using kavrin::bench::Run;

#define KAVRIN_WAVE_BENCH(Name, Fn, ...) \
  BENCHMARK_CAPTURE(Run, Name, Fn, __VA_ARGS__)->Unit(benchmark::kMillisecond)->UseRealTime()

KAVRIN_WAVE_BENCH(Wave1ReverseSBothHQ, FilterWave1ReverseSBothHQ, {50, 50, 80, 80});
KAVRIN_WAVE_BENCH(Wave1ForwardSBoth, FilterWave1ForwardSBoth, {50, 50, 80, 80});
KAVRIN_WAVE_BENCH(Wave2HQ, FilterWave2HQ, {400, 100});
KAVRIN_WAVE_BENCH(Wave3HQ, FilterWave3HQ, {100, 500});
KAVRIN_WAVE_BENCH(FractalDeform1CurvedBlackFirstHQ, FilterFractalDeform1CurvedBlackFirstHQ, {50, 50, 100, 100, 4});
KAVRIN_WAVE_BENCH(FractalDeform1CurvedWhole, FilterFractalDeform1CurvedWhole, {50, 50, 100, 100, 4});
KAVRIN_WAVE_BENCH(FractalDeform1StraightWholeHQ, FilterFractalDeform1StraightWholeHQ, {100, 100, 100, 100, 4});
KAVRIN_WAVE_BENCH(FractalDeform2HQ, FilterFractalDeform2HQ, {400, 100, 4});
KAVRIN_WAVE_BENCH(CornerWaveTanVertOnlyHQ, FilterCornerWaveTanVertOnlyHQ, {360});
KAVRIN_WAVE_BENCH(WaveCircleTanBothHQ, FilterWaveCircleTanBothHQ, {90});
KAVRIN_WAVE_BENCH(MirrorWaveTopLeftToBottomRightTanBothHQ, FilterMirrorWaveTopLeftToBottomRightTanBothHQ, {90});
KAVRIN_WAVE_BENCH(CubeWaveHQ, FilterCubeWaveHQ, {300, 100, 2});

// One million stepped sines of the both-directions wave (large phases, as late in a picture).
static void SineSteps(benchmark::State& state) {
  for (auto _ : state) {
    wave::SineStep s = wave::MakeStep(50, 80, false);
    s.phase = 1.0e6;
    s.sinPhase = std::sin(s.phase);
    int64_t sum = 0;
    for (int i = 0; i < 1000000; ++i) sum += s.Next();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(SineSteps)->Unit(benchmark::kMillisecond);

// The bilinear sampler over one 4000-pixel row at positions a tenth apart, 3000 times.
static void BilinearRows(benchmark::State& state) {
  const Bitmap& in = kavrin::bench::SharedPhoto();
  std::vector<const uint8_t*> rows(static_cast<size_t>(in.Height()));
  for (int32_t y = 0; y < in.Height(); ++y) rows[static_cast<size_t>(y)] = in.ScanLine(y);
  std::vector<uint8_t> out(static_cast<size_t>(in.Width()) * 3);
  for (auto _ : state) {
    for (int32_t y = 0; y < in.Height(); ++y)
      for (int32_t x = 0; x < in.Width(); ++x)
        SampleBilinear(rows.data(), in.Width(), in.Height(), TenthsCoord(x, 7), TenthsCoord(y, -13),
                       out.data() + static_cast<size_t>(x) * 3);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BilinearRows)->Unit(benchmark::kMillisecond);
