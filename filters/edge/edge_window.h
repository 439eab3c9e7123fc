// The windows and the response that every edge-effect filter shares (overpaint, glitter,
// crystal, night vision, neon, hot edges).
//
// EdgeEffectWindow: for the pixel (x, y) the window of the blur shape (filters/photo/
// window_shape.h) of size s, clipped at the picture's border, with one rule of its own for the
// distance and mean shapes: an offset of the clipped square is used only when
// (i - s)² + (j - s)² < s², where (i, j) is its place counted from the clipped square's first
// column and row. In picture coordinates that is a disc of radius s whose centre lies at
// (max(x + 1, s), max(y + 1, s)). Distance weights are taken at the true offset from the pixel;
// the mean disc weighs 1 everywhere. The Cross is the blur's cross (row and column through the
// pixel, the pixel once), without the disc rule.
//
// EdgeResponse: per channel, InvMean = Σ (255 - n)·w / Σ w over the used offsets,
// h = (InvMean + v) / 2 - 127, response = h·E / 100. A window without a used offset (only in
// pictures narrower or lower than s, and at every pixel of a picture one pixel wide or high)
// has no mean: its response is 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/parallel_rows.h"
#include "filters/photo/window_shape.h"
#include "filters/run_frame.h"

namespace kavrin::edge {

// InvMean of the three channels (B, G, R) of every pixel of a row, or -1 where the window holds
// no used offset. Rows may be asked for in any order and by several threads at once (each for
// rows of its own); a thread that asks for the rows of a band one after the other is fastest.
class EdgeEffectWindow {
 public:
  // sizeX: s of the distance and mean shapes, horizontal size of the Cross; sizeY: vertical size
  // of the Cross (not read by the others). The source rows stay owned by the caller. The disc
  // shapes copy the picture in parallel bands that only pump `st` (no progress, no cancel).
  EdgeEffectWindow(EffectState& st, const uint8_t* const* rows, int32_t w, int32_t h, WindowShape shape, int32_t sizeX,
                   int32_t sizeY);
  ~EdgeEffectWindow();
  EdgeEffectWindow(const EdgeEffectWindow&) = delete;
  EdgeEffectWindow& operator=(const EdgeEffectWindow&) = delete;

  // invMean receives 3 × width values.
  void Row(int32_t y, int32_t* invMean);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The signed response of one channel of value v with the window's InvMean (-1: no window).
inline int64_t EdgeResponse(int32_t invMean, int32_t v, int64_t emphasis) {
  if (invMean < 0) return 0;
  const int64_t h = (invMean + v) / 2 - 127;
  return h * emphasis / 100;
}

// The frame of an edge-effect filter: for each row the InvMeans of its pixels, then
// row(inv, src, dst) with the source and destination rows. Rows run in parallel bands, each
// thread with its own row of means. Slot P1 is the size (P1 and P2 for the Cross).
template <class RowFn>
void RunEdgeRows(EffectState& st, WindowShape shape, RowFn&& row) {
  const bool cross = shape == WindowShape::Cross;
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  EdgeEffectWindow window(st, f.Rows(0), w, h, shape, st.P(1), cross ? st.P(2) : st.P(1));
  ScratchPerThread<std::vector<int32_t>> means;
  ParallelRows(st, h, [&](int32_t y) {
    std::vector<int32_t>& inv = means.local();
    inv.resize(static_cast<size_t>(w) * 3);
    window.Row(y, inv.data());
    row(static_cast<const int32_t*>(inv.data()), static_cast<const uint8_t*>(f.Row(0, y)), f.Row(1, y));
  });
  f.WriteBack(1);
}

// Runs an edge-effect filter: for each pixel the three responses, then finish(r, src, dst)
// with r = {rB, rG, rR}, the source pixel and the destination pixel.
// Slots: P1 size (P1 and P2 for the Cross), then the emphasis and the threshold; `finish`
// reads any further slots itself.
template <class Finish>
void RunEdgeEffect(EffectState& st, WindowShape shape, Finish&& finish) {
  const int64_t emphasis = st.P(shape == WindowShape::Cross ? 3 : 2);
  const int32_t w = st.EffectImage.Width();
  RunEdgeRows(st, shape, [&](const int32_t* inv, const uint8_t* src, uint8_t* dst) {
    for (int32_t x = 0; x < w; ++x) {
      const size_t o = static_cast<size_t>(x) * 3;
      const int64_t r[3] = {EdgeResponse(inv[o], src[o], emphasis), EdgeResponse(inv[o + 1], src[o + 1], emphasis),
                            EdgeResponse(inv[o + 2], src[o + 2], emphasis)};
      finish(r, src + o, dst + o);
    }
  });
}

// The rule of an edge-effect filter that treats each channel on its own, as a table over every
// channel value v and a = (InvMean + v) / 2: entry v × 257 + a is rule(v, response), and entry
// v × 257 + 256 the value for a window without a used offset (response 0). A response is a
// function of a alone, so the table holds every value the rule can give.
struct ChannelTable {
  uint8_t at[256 * 257];

  // rule(v, r) -> the new channel value for the channel value v and its response r.
  template <class Rule>
  ChannelTable(int64_t emphasis, Rule&& rule) {
    for (int32_t v = 0; v < 256; ++v) {
      uint8_t* row = at + v * 257;
      for (int32_t a = 0; a < 256; ++a) row[a] = rule(v, (a - 127) * emphasis / 100);
      row[256] = rule(v, int64_t{0});
    }
  }
};

// Runs an edge-effect filter whose rule is a ChannelTable (the emphasis it was built for is slot
// P2, P3 for the Cross).
inline void RunEdgeEffectPerChannel(EffectState& st, WindowShape shape, const ChannelTable& table) {
  const size_t n = static_cast<size_t>(st.EffectImage.Width()) * 3;
  RunEdgeRows(st, shape, [&](const int32_t* inv, const uint8_t* src, uint8_t* dst) {
    for (size_t i = 0; i < n; ++i) {
      const int32_t v = src[i], m = inv[i];
      dst[i] = table.at[v * 257 + (m < 0 ? 256 : (m + v) / 2)];
    }
  });
}

// The threshold slot of an edge-effect filter.
inline int64_t EdgeThreshold(const EffectState& st, WindowShape shape) {
  return st.P(shape == WindowShape::Cross ? 4 : 3);
}

}  // namespace kavrin::edge
