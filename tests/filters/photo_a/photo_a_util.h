// Small fixtures shared by the photo filter tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "filters/filter_table.h"

namespace kavrin::test {

// A picture whose three channels hold the same value: `v` row by row from the top.
inline Bitmap Grey(int32_t w, int32_t h, std::initializer_list<int> v) {
  Bitmap b(w, h);
  auto it = v.begin();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t g = static_cast<uint8_t>(it == v.end() ? 0 : *it++);
      uint8_t* p = b.Pixel(x, y);
      p[0] = p[1] = p[2] = g;
    }
  return b;
}

// A picture of pseudo-random bytes.
inline Bitmap Noise(int32_t w, int32_t h, uint32_t seed) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      p[i] = static_cast<uint8_t>(seed >> 24);
    }
  }
  return b;
}

// One channel of a picture, row by row.
inline std::vector<int> Channel(const Bitmap& b, int c = 0) {
  std::vector<int> out;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) out.push_back(b.Pixel(x, y)[c]);
  return out;
}

// Runs a filter on a copy of `in` with the slots P1, P2, ... and returns the result.
inline Bitmap Apply(FilterFunc fn, const Bitmap& in, std::initializer_list<int32_t> slots = {}) {
  EffectState st;
  st.EffectImage = in;
  int k = 0;
  for (int32_t v : slots) st.EffectParams[static_cast<size_t>(k++)] = v;
  fn(st);
  return std::move(st.EffectImage);
}

// Records the progress reports; sets the cancel flag during report number `cancelAt` (1-based).
class CancelSink : public ProgressSink {
 public:
  CancelSink(EffectState& st, int cancelAt) : st_(st), cancelAt_(cancelAt) {}
  void ReportProgress(int32_t total, int32_t current) override {
    reports.emplace_back(total, current);
    if (static_cast<int>(reports.size()) == cancelAt_) st_.EffectCancel = 1;
  }
  void Pump() override {}
  std::vector<std::pair<int32_t, int32_t>> reports;

 private:
  EffectState& st_;
  int cancelAt_;
};

}  // namespace kavrin::test
