// Helpers of the scramble and undercoat tests: pictures, a recording progress sink, the
// catalogue's default slots of every filter of the family.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "support/filter_test.h"
#include "base/effect_state.h"
#include "base/random.h"
#include "filters/basic/basic_filters.h"
#include "filters/filter_table.h"

namespace kavrin::test {

using kavrin::test::RecordingSink;

// A picture whose every byte differs from its neighbours': byte i of row y is (y * 37 + i * 11) & 255.
inline Bitmap Numbered(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t i = 0; i < w * 3; ++i) b.ScanLine(y)[i] = static_cast<uint8_t>((y * 37 + i * 11) & 255);
  return b;
}

// Runs a filter on a picture with the given leading slots.
inline Bitmap Apply(FilterFunc f, const Bitmap& in, std::initializer_list<int32_t> slots = {}) {
  EffectState st;
  st.EffectImage = in;
  int k = 0;
  for (int32_t v : slots) st.EffectParams[static_cast<size_t>(k++)] = v;
  f(st);
  return std::move(st.EffectImage);
}
inline Bitmap Apply(FilterFunc f, int32_t w, int32_t h, std::initializer_list<int32_t> slots = {}) {
  return Apply(f, Numbered(w, h), slots);
}

// B, G, R of a pixel.
struct Px {
  int b, g, r;
  bool operator==(const Px&) const = default;
};
inline Px At(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[0], p[1], p[2]};
}
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
  return os << "(B" << p.b << " G" << p.g << " R" << p.r << ")";
}

// Fixes the clock the seeding filters read, for the test's lifetime.
struct FixedClock {
  explicit FixedClock(int64_t seconds) {
    SetRandomClock([seconds] { return seconds; });
  }
  ~FixedClock() { SetRandomClock({}); }
};

// The catalogue's default slots of a filter of the family (by its catalogue name).
std::vector<int32_t> DefaultSlots(std::string_view name);

}  // namespace kavrin::test
