// The geometry engines on large documents, one thread: each resize method from 6000 × 4000 to
// half and to 150 %, rotation by 25.00° with and without quality, and 1000-pixel shears of
// 4000 × 3000. Documents without a selection (the common case: the mask is written as 255).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "geometry/resample.h"
#include "geometry/rotate.h"
#include "geometry/shear.h"

using namespace kavrin;

namespace {

// Freed pictures stay with the process and each benchmark runs once before it is timed, so that
// the iterations measure the engine and not the first touch of fresh pages (which costs more than
// the work itself on some virtual machines).
const bool kKeepMemory = [] {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return true;
}();

Bitmap Noise(int32_t w, int32_t h) {
  Bitmap b(w, h);
  uint32_t s = 1;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  }
  return b;
}

const Bitmap& Big() {
  static const Bitmap b = Noise(6000, 4000);
  return b;
}
const Bitmap& Photo() {
  static const Bitmap b = Noise(4000, 3000);
  return b;
}

void Resize(benchmark::State& state, TScaleMethod method, int percent) {
  const Bitmap& img = Big();
  ResampleDocument(img, nullptr, 6000 * percent / 100, 4000 * percent / 100, method, NullProgressSink::Instance());
  for (auto _ : state) {
    PicturePair out = ResampleDocument(img, nullptr, 6000 * percent / 100, 4000 * percent / 100, method,
                                       NullProgressSink::Instance());
    benchmark::DoNotOptimize(out.image.Bits());
  }
}

void Rotate(benchmark::State& state, bool quality) {
  const Bitmap& img = Photo();
  RotateDocument(img, nullptr, {25, 0, quality, {}}, NullProgressSink::Instance());  // warms the memory
  for (auto _ : state) {
    PicturePair out = RotateDocument(img, nullptr, {25, 0, quality, {}}, NullProgressSink::Instance());
    benchmark::DoNotOptimize(out.image.Bits());
  }
}

void Shear(benchmark::State& state, ShearAxis axis, bool quality) {
  const Bitmap& img = Photo();
  ShearDocument(img, nullptr, {axis, 1000, quality, {}}, NullProgressSink::Instance());
  for (auto _ : state) {
    PicturePair out = ShearDocument(img, nullptr, {axis, 1000, quality, {}}, NullProgressSink::Instance());
    benchmark::DoNotOptimize(out.image.Bits());
  }
}

}  // namespace

BENCHMARK_CAPTURE(Resize, NearestHalf, smNearest, 50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, Nearest150, smNearest, 150)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, LinearHalf, smLinear, 50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, Linear150, smLinear, 150)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, CubicHalf, smCubic, 50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, Cubic150, smCubic, 150)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, LarHalf, smLar, 50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resize, Lar150, smLar, 150)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rotate, Quality25, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rotate, Plain25, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shear, Vertical1000, ShearAxis::Vertical, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shear, Horizontal1000, ShearAxis::Horizontal, true)->Unit(benchmark::kMillisecond);
