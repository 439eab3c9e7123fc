// The effect dialogs' own engines on 4000 × 3000, at each dialog's opening values and at the
// heaviest settings (radial P = 500, motion 500 steps symmetric), at every core; the JPEG noise
// removal also at 1 and 8 threads (wall time, with the CPU time of the whole process beside it).
#include <benchmark/benchmark.h>

#include <atomic>

#include "bench_support.h"
#include "effects/jpeg_noise.h"
#include "effects/motion_blur.h"
#include "effects/radial_blur.h"
#include "effects/ripple.h"
#include "base/parallel_rows.h"

namespace {

using namespace kavrin;

// The centre (W / 2, H / 2 = 2000, 1500) and the ripple's bounds come from these constants, not
// from the picture.
constexpr int32_t W = 4000, H = 3000;

template <typename F>
void Measure(benchmark::State& state, F run) {
  // Every run reads the one shared photo and gets the same empty mask and a cancel flag left at 0.
  // Each iteration makes a fresh result picture, so its allocation is timed too.
  const Bitmap& src = bench::SharedPhoto();
  const Bitmap mask;  // no mask
  std::atomic<uint8_t> cancel{0};
  const RowControl ctl{cancel, NullProgressSink::Instance()};
  for (auto _ : state) {
    Bitmap out = run(src, mask, ctl);
    benchmark::DoNotOptimize(out.Bits());
  }
}

// Only the per-channel alpha pointer is set; the other PixelFinish fields keep their defaults. The
// pointer is stored, so it must outlive the run, and kFull's static storage gives that.
PixelFinish Finish(const int32_t* alpha) {
  PixelFinish f;
  f.channel_alpha = alpha;
  return f;
}
// One value of 100 for each of the three channels.
const int32_t kFull[3] = {100, 100, 100};

void RadialOpening(benchmark::State& s) {
  Measure(s, [](const Bitmap& b, const Bitmap& m, const RowControl& c) {
    return RadialBlur(b, m, RadialParams{W / 2, H / 2, 100, 50, 10000, 1}, Finish(kFull), c);
  });
}
void RadialHeaviest(benchmark::State& s) {
  Measure(s, [](const Bitmap& b, const Bitmap& m, const RowControl& c) {
    // The third and fourth fields rise from the opening values 100 and 50 to 500 and 100; the
    // third is the P = 500 of the heaviest setting.
    return RadialBlur(b, m, RadialParams{W / 2, H / 2, 500, 100, 10000, 1}, Finish(kFull), c);
  });
}
void MotionOpening(benchmark::State& s) {
  Measure(s, [](const Bitmap& b, const Bitmap& m, const RowControl& c) {
    MotionParams p;
    // Start and end coincide at the centre; steps and the symmetric flag keep MotionParams'
    // defaults.
    p.x1 = p.x2 = W / 2;
    p.y1 = p.y2 = H / 2;
    return MotionBlur(b, m, p, Finish(kFull), c);
  });
}
void MotionHeaviest(benchmark::State& s) {
  Measure(s, [](const Bitmap& b, const Bitmap& m, const RowControl& c) {
    MotionParams p;
    p.x1 = p.x2 = W / 2;
    p.y1 = p.y2 = H / 2;
    p.steps = 500;
    p.symmetric = true;
    return MotionBlur(b, m, p, Finish(kFull), c);
  });
}
void RippleOpening(benchmark::State& s) {
  Measure(s, [](const Bitmap& b, const Bitmap& m, const RowControl& c) {
    return Ripple(b, m, RippleRunParams(RippleSliders{0, 0, W, H, 1000, 2000, 0, 1, 2}, W, H), Finish(kFull), c);
  });
}
void JpegNoiseOpening(benchmark::State& s) {
  Measure(s, [](const Bitmap& b, const Bitmap& m, const RowControl& c) {
    return RemoveJpegNoise(b, m, NoiseParameters{}, c);
  });
}

BENCHMARK(RadialOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(MotionOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(RippleOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegNoiseOpening)->Unit(benchmark::kMillisecond);

void JpegNoiseThreads(benchmark::State& s) {
  // The thread count holds only for this scope, and the opening run is then reused unchanged; the
  // other rows leave the count as it is.
  const ParallelRowsThreads threads(static_cast<int>(s.range(0)));
  JpegNoiseOpening(s);
}
BENCHMARK(JpegNoiseThreads)->Arg(1)->Arg(8)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RadialHeaviest)->Unit(benchmark::kMillisecond);
BENCHMARK(MotionHeaviest)->Unit(benchmark::kMillisecond);

}  // namespace
