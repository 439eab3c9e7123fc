// Shared helpers of the colour and tone filter tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "support/filter_test.h"
#include "base/bitmap.h"
#include "base/effect_state.h"
#include "base/progress.h"

namespace kavrin::photob_test {

using kavrin::test::RecordingSink;

// A picture of one colour.
inline Bitmap Flat(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap bmp;
  bmp.SetSize(w, h, b, g, r);
  return bmp;
}
inline Bitmap Grey(int32_t w, int32_t h, uint8_t v) { return Flat(w, h, v, v, v); }

// A picture of varied colours (deterministic).
inline Bitmap Varied(int32_t w, int32_t h, uint32_t seed = 7) {
  Bitmap bmp(w, h);
  uint32_t s = seed;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = bmp.ScanLine(y);
    for (size_t i = 0; i < bmp.Stride(); ++i) {
      s = s * 1664525u + 1013904223u;
      p[i] = static_cast<uint8_t>(s >> 24);
    }
  }
  return bmp;
}

// Runs `fn` on `img` with P1, P2, ... = params; returns the result.
template <class Fn>
Bitmap RunFilter(Fn fn, const Bitmap& img, std::initializer_list<int32_t> params = {}) {
  EffectState st;
  st.EffectImage = img;
  size_t k = 0;
  for (int32_t v : params) st.EffectParams[k++] = v;
  fn(st);
  return std::move(st.EffectImage);
}

// One pixel (B, G, R) through a filter.
struct Bgr {
  int b, g, r;
  bool operator==(const Bgr&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Bgr& c) {
  return o << "(B " << c.b << ", G " << c.g << ", R " << c.r << ")";
}
inline Bgr Rgb(int r, int g, int b) { return {b, g, r}; }
inline Bgr At(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[0], p[1], p[2]};
}
// Every pixel of a picture satisfies pred(Bgr, x, y).
template <class Pred>
bool AllPixels(const Bitmap& b, Pred pred) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if (!pred(At(b, x, y), x, y)) return false;
  return true;
}

template <class Fn>
Bgr RunPixel(Fn fn, Bgr in, std::initializer_list<int32_t> params = {}) {
  return At(RunFilter(fn, Flat(1, 1, static_cast<uint8_t>(in.b), static_cast<uint8_t>(in.g), static_cast<uint8_t>(in.r)), params), 0, 0);
}

// A grey colour.
inline Bgr G(int v) { return {v, v, v}; }

// One pixel through a filter with the given slots, and the colour it must come out as.
struct PixelCase {
  void (*fn)(EffectState&);
  std::vector<int32_t> params;
  Bgr in, out;
};

inline void CheckPixels(const std::vector<PixelCase>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    const PixelCase& c = cases[i];
    EffectState st;
    st.EffectImage = Flat(1, 1, static_cast<uint8_t>(c.in.b), static_cast<uint8_t>(c.in.g), static_cast<uint8_t>(c.in.r));
    for (size_t k = 0; k < c.params.size(); ++k) st.EffectParams[k] = c.params[k];
    c.fn(st);
    EXPECT_EQ(At(st.EffectImage, 0, 0), c.out) << "case " << i << " in " << c.in;
  }
}

}  // namespace kavrin::photob_test
