// Helpers of the art filter tests: small pictures, pixel access in R, G, B order and a progress
// sink that records its calls and can set the cancel flag.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "base/progress.h"

namespace arttest {

using RGB = std::array<int, 3>;

// Records the reports; sets the cancel flag to `flag` during the pump after report number
// `cancelAfter` (1-based; -1: never).
class RecordingSink : public kavrin::ProgressSink {
 public:
  explicit RecordingSink(kavrin::EffectState* st = nullptr, int cancelAfter = -1, uint8_t flag = 1)
      : st_(st), cancelAfter_(cancelAfter), flag_(flag) {}
  void ReportProgress(int32_t total, int32_t current) override { reports.emplace_back(total, current); }
  void Pump() override {
    ++pumps;
    if (st_ && static_cast<int>(reports.size()) == cancelAfter_) st_->EffectCancel = flag_;
  }
  std::vector<std::pair<int32_t, int32_t>> reports;
  int pumps = 0;

 private:
  kavrin::EffectState* st_;
  int cancelAfter_;
  uint8_t flag_;
};

inline RGB Get(const kavrin::Bitmap& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[2], p[1], p[0]};
}
inline void Put(kavrin::Bitmap& b, int x, int y, RGB c) {
  uint8_t* p = b.Pixel(x, y);
  p[0] = static_cast<uint8_t>(c[2]);
  p[1] = static_cast<uint8_t>(c[1]);
  p[2] = static_cast<uint8_t>(c[0]);
}
inline kavrin::Bitmap Uniform(int w, int h, RGB c) {
  kavrin::Bitmap b(w, h);
  b.Fill(static_cast<uint8_t>(c[2]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[0]));
  return b;
}
// A grey picture with one value per pixel, given row by row.
inline kavrin::Bitmap Grey(int w, int h, std::initializer_list<int> values) {
  kavrin::Bitmap b(w, h);
  int i = 0;
  for (int v : values) {
    Put(b, i % w, i / w, {v, v, v});
    ++i;
  }
  return b;
}
// Pseudo-random bytes (its own generator, so the shared one is left alone).
inline kavrin::Bitmap Noise(int w, int h, uint32_t seed) {
  kavrin::Bitmap b(w, h);
  uint32_t s = seed;
  for (int y = 0; y < h; ++y) {
    uint8_t* p = b.ScanLine(y);
    for (int i = 0; i < w * 3; ++i) {
      s = s * 1664525u + 1013904223u;
      p[i] = static_cast<uint8_t>(s >> 24);
    }
  }
  return b;
}

// Runs `func` on `pic` with the slots P1.. given.
template <typename F>
kavrin::Bitmap RunFilter(F func, const kavrin::Bitmap& pic, std::initializer_list<int32_t> params) {
  kavrin::EffectState st;
  st.EffectImage = pic;
  int k = 0;
  for (int32_t p : params) st.EffectParams[static_cast<size_t>(k++)] = p;
  func(st);
  return std::move(st.EffectImage);
}

}  // namespace arttest

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "base/random.h"
#include "filters/filter_table.h"

namespace arttest {

// Runs every filter of `table` on pictures of 0 × 0, 0 × N, N × 0, 1 × 1, 1 × N, N × 1, 2 × 2,
// 3 × 3 and 17 × 13 pixels with its default slots, with every slot at 0, and with each slot
// alone at 0: no crash, and the picture keeps its size. `defaults` holds the slots by name.
inline void SmokeRunTable(std::span<const kavrin::FilterEntry> table,
                          const std::map<std::string_view, std::vector<int32_t>>& defaults) {
  kavrin::SetRandomClock([] { return int64_t{1234567}; });
  const std::pair<int, int> sizes[] = {{0, 0}, {0, 5}, {5, 0}, {1, 1}, {1, 5}, {5, 1}, {2, 2}, {3, 3}, {17, 13}};
  for (const auto& e : table) {
    const auto it = defaults.find(e.name);
    ASSERT_NE(it, defaults.end()) << "no default slots for " << e.name;
    std::vector<std::vector<int32_t>> sets{it->second, std::vector<int32_t>(it->second.size(), 0)};
    for (size_t k = 0; k < it->second.size(); ++k) {
      sets.push_back(it->second);
      sets.back()[k] = 0;
    }
    for (auto [w, h] : sizes)
      for (const auto& params : sets) {
        kavrin::EffectState st;
        st.EffectImage = Noise(w, h, static_cast<uint32_t>(w * 7 + h));
        for (size_t k = 0; k < params.size(); ++k) st.EffectParams[k] = params[k];
        e.func(st);
        EXPECT_EQ(st.EffectImage.Width(), w) << e.name;
        EXPECT_EQ(st.EffectImage.Height(), h) << e.name;
      }
  }
  kavrin::SetRandomClock({});
}

}  // namespace arttest
