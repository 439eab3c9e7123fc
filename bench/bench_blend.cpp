// BlendPixel over a 4000 × 3000 picture: a plain mode and an HLS mode; and the catalogue's blend of
// a result over the document through its mask (6000 × 4000) on one thread and on all of them.
#include <benchmark/benchmark.h>

#include "base/bitmap.h"
#include "base/parallel_rows.h"
#include "base/pixel.h"
#include "catalogue/effect_apply.h"

using namespace kavrin;

namespace {

void Fill(Bitmap& b, int seed) {
  uint32_t s = static_cast<uint32_t>(seed);
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) {
      s = s * 1664525u + 1013904223u;
      p[i] = static_cast<uint8_t>(s >> 24);
    }
  }
}

void BlendPicture(benchmark::State& state) {
  Bitmap dst(4000, 3000), src(4000, 3000);
  Fill(dst, 1);
  Fill(src, 2);
  const int32_t mode = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    for (int32_t y = 0; y < dst.Height(); ++y) {
      uint8_t* d = dst.ScanLine(y);
      const uint8_t* s = src.ScanLine(y);
      for (int32_t x = 0; x < dst.Width(); ++x) BlendPixelBgr(mode, 30, s + x * 3, d + x * 3);
    }
    benchmark::DoNotOptimize(dst.Bits());
  }
}

// Arguments: mode, thread limit (0 = all).
void BlendDocument(benchmark::State& state) {
  Bitmap doc(6000, 4000), result(6000, 4000), mask(6000, 4000);
  Fill(doc, 1);
  Fill(result, 2);
  Fill(mask, 3);
  const int32_t mode = static_cast<int32_t>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  ParallelRowsThreads limit(threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency()));
  for (auto _ : state) {
    state.PauseTiming();
    Bitmap work = result;
    state.ResumeTiming();
    BlendResult(work, doc, mask, mode, true);
    benchmark::DoNotOptimize(work.Bits());
  }
}

}  // namespace

BENCHMARK(BlendDocument)->ArgsProduct({{bmNormal, bmColor, bmDotNoise}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BlendPicture)->Arg(bmNormal)->Arg(bmColor)->Unit(benchmark::kMillisecond);
