// Filters pinned to the pixels and generator state of their one-loop form: a picture with
// gradients and bit patterns in every channel, a pixel hash, and a check at 1 and at 4 threads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "base/random.h"
#include "base/parallel_rows.h"

namespace kavrin::test {

// 233 × 171, gradients and bit patterns in every channel: large enough for many bands.
inline Bitmap BandsPicture() {
  Bitmap in(233, 171);
  for (int32_t y = 0; y < in.Height(); ++y)
    for (int32_t x = 0; x < in.Width(); ++x) {
      uint8_t* p = in.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 5 + y);
      p[1] = static_cast<uint8_t>(x ^ (y * 3));
      p[2] = static_cast<uint8_t>((x * y) >> 4);
    }
  return in;
}

inline uint64_t PixelHash(const Bitmap& b) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (int32_t y = 0; y < b.Height(); ++y) {
    const uint8_t* row = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) h = (h ^ row[i]) * 0x100000001b3ull;
  }
  return h;
}

struct PinnedRun {
  void (*fn)(EffectState&);
  std::vector<int32_t> slots;
  uint64_t hash, state;  // of the pixels, and the generator after the run
};

// Each filter, at 1 and at 4 threads, gives the pixels and generator state pinned from the one-loop
// form these filters had before they ran in bands (seeded from a fixed clock, or from 1).
inline void ExpectPinned(const std::vector<PinnedRun>& runs) {
  SetRandomClock([] { return int64_t{4242}; });
  const Bitmap in = BandsPicture();
  for (const PinnedRun& r : runs)
    for (int threads : {1, 4}) {
      ParallelRowsThreads limit(threads);
      EffectState st;
      st.EffectImage = in;
      for (size_t i = 0; i < r.slots.size(); ++i) st.EffectParams[i] = r.slots[i];
      RandomSeed(1);
      r.fn(st);
      EXPECT_EQ(PixelHash(st.EffectImage), r.hash) << &r - runs.data() << " at " << threads << " threads";
      EXPECT_EQ(RandomGetState(), r.state) << &r - runs.data() << " at " << threads << " threads";
    }
  SetRandomClock({});
}

}  // namespace kavrin::test
