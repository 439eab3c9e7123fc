// BlendPixel over a 4000 × 3000 picture: a plain mode and an HLS mode.
#include <benchmark/benchmark.h>

#include "base/bitmap.h"
#include "base/pixel.h"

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

}  // namespace

BENCHMARK(BlendPicture)->Arg(bmNormal)->Arg(bmColor)->Unit(benchmark::kMillisecond);
