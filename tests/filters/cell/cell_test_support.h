// Helpers of the cell and tile filter tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "base/random.h"
#include "filters/cell/cell.h"
#include "support/filter_test.h"

namespace kavrin::celltest {

using Fn = void (*)(EffectState&);

using test::Coords;

inline Bitmap Uniform(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) { return test::FlatBgr(w, h, b, g, r); }

inline Bitmap Apply(Fn fn, Bitmap in, std::vector<int32_t> params) { return test::ApplyFilter(fn, std::move(in), params); }

// B, G, R of a pixel as a vector (readable failure messages).
inline std::vector<int> Px(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// One character per pixel of row y: 'c' where the pixel equals `in`, '.' where it equals `out`,
// '?' otherwise.
inline std::string RowMask(const Bitmap& b, int y, const std::vector<int>& in, const std::vector<int>& out) {
  std::string s;
  for (int x = 0; x < b.Width(); ++x) {
    const auto p = Px(b, x, y);
    s += p == in ? 'c' : (p == out ? '.' : '?');
  }
  return s;
}

// Fixes the clock that seeding filters read; restores the system clock when it goes.
class FixedClock {
 public:
  explicit FixedClock(int64_t t) { SetRandomClock([t] { return t; }); }
  ~FixedClock() { SetRandomClock(nullptr); }
};

// The generator's state after seeding from `t` and drawing n values.
inline uint64_t StateAfterDraws(int64_t t, int64_t n) {
  RandomSeed(static_cast<uint32_t>(t));
  for (int64_t i = 0; i < n; ++i) RandomNext();
  return RandomGetState();
}

// Records every progress report; sets EffectCancel after the n-th (n < 1: never). Also stops a run
// outright after `limit` reports by setting the flag.
class Recorder : public ProgressSink {
 public:
  Recorder(EffectState& st, int cancel_after, int limit = 0) : st_(st), n_(cancel_after), limit_(limit) {}
  void ReportProgress(int32_t total, int32_t current) override {
    calls.emplace_back(total, current);
    const int k = static_cast<int>(calls.size());
    if (k == n_ || (limit_ > 0 && k >= limit_)) st_.EffectCancel = 1;
  }
  void Pump() override {}
  std::vector<std::pair<int32_t, int32_t>> calls;

 private:
  EffectState& st_;
  int n_, limit_;
};

}  // namespace kavrin::celltest
