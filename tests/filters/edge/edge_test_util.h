// Small pictures and runners for the edge and relief filter tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "support/filter_test.h"
#include "base/effect_state.h"
#include "filters/edge/edge_filters.h"
#include "filters/filter_table.h"

namespace kavrin::test {

using Filter = void (*)(EffectState&);

// A grey picture from rows of values (every channel equal).
inline Bitmap Grey(std::initializer_list<std::initializer_list<int>> rows) {
  Bitmap b;
  const int32_t h = static_cast<int32_t>(rows.size());
  const int32_t w = h ? static_cast<int32_t>(rows.begin()->size()) : 0;
  b.SetSize(w, h);
  int32_t y = 0;
  for (const auto& row : rows) {
    int32_t x = 0;
    for (int v : row) {
      uint8_t* p = b.Pixel(x++, y);
      p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
    }
    ++y;
  }
  return b;
}

// A flat picture of one colour (r, g, b).
inline Bitmap Flat(int32_t w, int32_t h, int r, int g, int b) {
  Bitmap bmp;
  bmp.SetSize(w, h, static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r));
  return bmp;
}

// Runs a filter on a picture with the given slots P1, P2, ...
inline Bitmap Apply(Filter f, const Bitmap& in, std::initializer_list<int32_t> slots = {}) {
  EffectState st;
  st.EffectImage = in;
  size_t i = 0;
  for (int32_t v : slots) st.EffectParams[i++] = v;
  f(st);
  return std::move(st.EffectImage);
}

// One channel (0 = B, 1 = G, 2 = R) of a pixel.
inline int Ch(const Bitmap& b, int32_t x, int32_t y, int c) { return b.Pixel(x, y)[c]; }
// The red channel (the tests on grey pictures read one channel).
inline int V(const Bitmap& b, int32_t x, int32_t y) { return b.Pixel(x, y)[2]; }
// The pixel as {r, g, b}.
inline std::array<int, 3> Rgb(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[2], p[1], p[0]};
}

// Looks a filter up by its catalogue name in the family table.
inline Filter ByName(std::string_view name) {
  for (const FilterEntry& e : FilterTableEdge())
    if (e.name == name) return e.func;
  ADD_FAILURE() << "no filter named " << name;
  return nullptr;
}

}  // namespace kavrin::test

namespace kavrin::test {

using kavrin::test::RecordingSink;

// A picture of pseudo-random bytes.
inline Bitmap Noise(int32_t w, int32_t h, uint32_t seed = 1) {
  Bitmap b;
  b.SetSize(w, h);
  uint32_t s = seed * 2654435761u + 17u;
  for (int32_t y = 0; y < h; ++y)
    for (size_t i = 0; i < b.Stride(); ++i) {
      s = s * 1664525u + 1013904223u;
      b.ScanLine(y)[i] = static_cast<uint8_t>(s >> 24);
    }
  return b;
}

// True when row y of a and b hold the same bytes.
inline bool SameRow(const Bitmap& a, const Bitmap& b, int32_t y) {
  for (size_t i = 0; i < a.Stride(); ++i)
    if (a.ScanLine(y)[i] != b.ScanLine(y)[i]) return false;
  return true;
}

// The table's filters whose catalogue name starts with `prefix`.
inline std::vector<FilterEntry> Kind(std::string_view prefix) {
  std::vector<FilterEntry> out;
  for (const FilterEntry& e : FilterTableEdge())
    if (e.name.substr(0, prefix.size()) == prefix) out.push_back(e);
  return out;
}

}  // namespace kavrin::test
