// The colour correction dialogs' apply on a 6000 × 4000 picture (24 MP) of pseudo-random bytes,
// with the tone range "中間色" and no mask, against a plain copy of the picture. Each run writes
// into a fresh output picture, as the apply does. The argument is the number of threads (1 and 8);
// times are wall-clock times.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/bitmap.h"
#include "base/parallel_rows.h"
#include "base/tone_range.h"
#include "correction/correction.h"

using namespace kavrin;

namespace {

const Bitmap& Picture() {
  static const Bitmap picture = [] {
    Bitmap b(6000, 4000);
    uint32_t s = 7;
    for (int32_t y = 0; y < b.Height(); ++y) {
      uint8_t* p = b.ScanLine(y);
      for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
    }
    return b;
  }();
  return picture;
}

// A smooth picture with a little noise, closer to a photograph's count of colours.
const Bitmap& Smooth() {
  static const Bitmap picture = [] {
    Bitmap b(6000, 4000);
    uint32_t s = 7;
    for (int32_t y = 0; y < b.Height(); ++y) {
      uint8_t* p = b.ScanLine(y);
      for (int32_t x = 0; x < b.Width(); ++x, p += 3) {
        const int32_t n = static_cast<int32_t>((s = s * 1664525u + 1013904223u) >> 29);
        p[0] = static_cast<uint8_t>((x / 24 + n) & 255);
        p[1] = static_cast<uint8_t>((y / 16 + n) & 255);
        p[2] = static_cast<uint8_t>(((x + y) / 40 + n) & 255);
      }
    }
    return b;
  }();
  return picture;
}

const Bitmap& Empty() {
  static const Bitmap empty;
  return empty;
}

void Copy(benchmark::State& state) {
  const Bitmap& in = Picture();
  for (auto _ : state) {
    Bitmap out = in;
    benchmark::DoNotOptimize(out.Bits());
  }
}

void Apply(benchmark::State& state, TCorrectionDialog dialog, std::array<int32_t, 6> set, bool smooth = false,
           bool masked = false) {
  const Bitmap& in = smooth ? Smooth() : Picture();
  const Bitmap& mask = masked ? Smooth() : Empty();
  const ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  ToneRangeWeights w;
  BuildToneRangeWeights(85, 170, w);
  CorrectionValues v;
  v.set = set;
  const CorrectionRun run{trMidtone, true, masked, &w};
  for (auto _ : state) {
    Bitmap out;
    RunCorrection(dialog, v, run, in, mask, out, nullptr);
    benchmark::DoNotOptimize(out.Bits());
  }
}

}  // namespace

#define THREADS ->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)
BENCHMARK(Copy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Apply, ImageBalance, cdImage, {150, 20, -10, 0, 0, 0}) THREADS;
BENCHMARK_CAPTURE(Apply, ChannelMix, cdMix, {80, 120, 100, 110, 0, 0}) THREADS;
BENCHMARK_CAPTURE(Apply, Posterization, cdPost, {5, 0, 0, 0, 0, 0}) THREADS;
BENCHMARK_CAPTURE(Apply, PosterizationMasked, cdPost, {5, 0, 0, 0, 0, 0}, false, true) THREADS;
BENCHMARK_CAPTURE(Apply, Threshold, cdThresh, {128, 0, 0, 0, 0, 0}) THREADS;
BENCHMARK_CAPTURE(Apply, ColorBalanceShiftsOnly, cdColor, {20, -10, 5, 0, 0, 0}) THREADS;
BENCHMARK_CAPTURE(Apply, ColorBalance, cdColor, {20, -10, 5, 40, 10, -20}) THREADS;
BENCHMARK_CAPTURE(Apply, ColorBalanceMasked, cdColor, {20, -10, 5, 40, 10, -20}, false, true) THREADS;
BENCHMARK_CAPTURE(Apply, Hue, cdHue, {30, 60, 150, 180, 240, 300}) THREADS;
BENCHMARK_CAPTURE(Apply, ColorBalanceSmooth, cdColor, {20, -10, 5, 40, 10, -20}, true) THREADS;
BENCHMARK_CAPTURE(Apply, HueSmooth, cdHue, {30, 60, 150, 180, 240, 300}, true) THREADS;
