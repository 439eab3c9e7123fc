// Helpers of the filter benchmarks: a 4000 × 3000 picture of pseudo-random bytes and a runner that
// applies one filter with the given slots to a fresh copy of it in every iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>

#include "base/effect_state.h"

namespace kavrin::bench {

inline Bitmap Photo4000x3000() {
  Bitmap b(4000, 3000);
  uint32_t s = 1;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  }
  return b;
}

// The picture above, built once per benchmark program.
inline const Bitmap& SharedPhoto() {
  static const Bitmap picture = Photo4000x3000();
  return picture;
}

inline void Run(benchmark::State& state, void (*fn)(EffectState&), std::initializer_list<int32_t> params) {
  const Bitmap& in = SharedPhoto();
  for (auto _ : state) {
    EffectState st;
    st.EffectImage = in;
    size_t i = 0;
    for (int32_t p : params) st.EffectParams[i++] = p;
    fn(st);
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

}  // namespace kavrin::bench
