// Small building blocks shared by the colour-adjustment filters (internal to filters/photo).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/effect_state.h"
#include "base/pixel.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin::photob {

// The grey values the filters name: Weighted (integer), Average and Lightness.
enum class Grey : int32_t { Weighted, Average, Lightness };

inline int32_t GreyOf(Grey m, int32_t r, int32_t g, int32_t b) {
  switch (m) {
    case Grey::Weighted: return GrayWeightedInt(r, g, b);
    case Grey::Average: return GrayAverage(r, g, b);
    default: return GrayLightness(r, g, b);
  }
}

// The in-place frame: one work copy of EffectImage, each row rewritten in place by `fn`
// (called with the row pointer and the width), the cancel test and progress after each row,
// and the copy written back also after a cancel.
template <class RowFn>
void RunRowsInPlace(EffectState& st, RowFn fn) {
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  for (int32_t y = 0; y < h; ++y) {
    fn(f.Row(0, y), w, y);
    y = f.StepUp(y, h);
  }
  f.WriteBack(0);
}

// The same frame for rows that keep no state from one row to the next: RunRowsInParallel
// (base/parallel_rows.h).

// The same frame with a per-pixel function fn(uint8_t* bgr) that keeps no state from one pixel to
// the next: the rows run in parallel bands.
template <class PixelFn>
void RunPixelsInPlace(EffectState& st, PixelFn fn) {
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  ParallelRows(st, h, [&](int32_t y) {
    uint8_t* p = f.Row(0, y);
    for (int32_t x = 0; x < w; ++x, p += 3) fn(p);
  });
  f.WriteBack(0);
}

// One lookup table per channel, indexed by the channel value.
using ChannelTable = std::array<uint8_t, 256>;

inline void RunChannelTables(EffectState& st, const ChannelTable& tb, const ChannelTable& tg, const ChannelTable& tr) {
  RunPixelsInPlace(st, [&](uint8_t* p) {
    p[0] = tb[p[0]];
    p[1] = tg[p[1]];
    p[2] = tr[p[2]];
  });
}

inline void RunChannelTable(EffectState& st, const ChannelTable& t) { RunChannelTables(st, t, t, t); }

// A table from any int32 mapping, each entry clamped into 0..255.
template <class Fn>
ChannelTable MakeClampedTable(Fn fn) {
  ChannelTable t{};
  for (int32_t v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = static_cast<uint8_t>(Clamp255(fn(v)));
  return t;
}

// The 16-bit HLS route: channels widened to v × 257, converted, changed by `change(h, l, s)`,
// converted back, each channel divided by 256 (truncated) and stored. The result depends on the
// colour alone, so each thread keeps the results of the colours it met last in a small table
// indexed by a hash of the colour (a colour that is not there is converted and takes its slot).
template <class Change>
void RunHls16(EffectState& st, Change change) {
  constexpr int HashBits = 14;
  // Entry: bit 63 set when filled, the colour in bits 32..55, the result (B | G << 8 | R << 16) below.
  using Cache = std::vector<uint64_t>;
  ScratchPerThread<Cache> caches([] { return Cache(size_t{1} << HashBits, 0); });
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  ParallelRows(st, h, [&](int32_t y) {
    uint64_t* cache = caches.local().data();
    uint8_t* p = f.Row(0, y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      const uint32_t key = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
      const uint64_t tag = (uint64_t{1} << 63) | (uint64_t{key} << 32);
      uint64_t& slot = cache[(key * 2654435761u) >> (32 - HashBits)];
      if ((slot & ~uint64_t{0xffffffff}) != tag) {
        double hh, l, s;
        RgbToHls16(p[2] * 257, p[1] * 257, p[0] * 257, hh, l, s);
        change(hh, l, s);
        int32_t r, g, b;
        HlsToRgb16(hh, l, s, r, g, b);
        const uint32_t out = static_cast<uint32_t>(Clamp255(b / 256)) | static_cast<uint32_t>(Clamp255(g / 256)) << 8 |
                             static_cast<uint32_t>(Clamp255(r / 256)) << 16;
        slot = tag | out;
      }
      const uint32_t out = static_cast<uint32_t>(slot);
      p[0] = static_cast<uint8_t>(out);
      p[1] = static_cast<uint8_t>(out >> 8);
      p[2] = static_cast<uint8_t>(out >> 16);
    }
  });
  f.WriteBack(0);
}

// The power table: T[i] = floor(255 · (i / 255)^(p / 100)), exact where the value is an integer.
ChannelTable PowerTable(int32_t p);

}  // namespace kavrin::photob
