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

#include "filters/photo/window_shape.h"
#include "filters/run_frame.h"

namespace kavrin::edge {

// InvMean of the three channels (B, G, R) of every pixel of a row, or -1 where the window holds
// no used offset. Rows are asked for top to bottom.
class EdgeEffectWindow {
 public:
  // sizeX: s of the distance and mean shapes, horizontal size of the Cross; sizeY: vertical size
  // of the Cross (not read by the others). The source rows stay owned by the caller.
  EdgeEffectWindow(const uint8_t* const* rows, int32_t w, int32_t h, WindowShape shape, int32_t sizeX,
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

// Runs an edge-effect filter: for each row the three responses of every pixel, then
// finish(r, src, dst) with r = {rB, rG, rR}, the source pixel and the destination pixel.
// Slots: P1 size (P1 and P2 for the Cross), then the emphasis and the threshold; `finish`
// reads any further slots itself.
template <class Finish>
void RunEdgeEffect(EffectState& st, WindowShape shape, Finish&& finish) {
  const bool cross = shape == WindowShape::Cross;
  const int64_t emphasis = st.P(cross ? 3 : 2);
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  EdgeEffectWindow window(f.Rows(0), w, h, shape, st.P(1), cross ? st.P(2) : st.P(1));
  std::vector<int32_t> inv(static_cast<size_t>(w) * 3);
  for (int32_t y = 0; y < h; ++y) {
    window.Row(y, inv.data());
    const uint8_t* src = f.Row(0, y);
    uint8_t* dst = f.Row(1, y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t o = static_cast<size_t>(x) * 3;
      const int64_t r[3] = {EdgeResponse(inv[o], src[o], emphasis), EdgeResponse(inv[o + 1], src[o + 1], emphasis),
                            EdgeResponse(inv[o + 2], src[o + 2], emphasis)};
      finish(r, src + o, dst + o);
    }
    y = f.StepUp(y, h);
  }
  f.WriteBack(1);
}

// The threshold slot of an edge-effect filter.
inline int64_t EdgeThreshold(const EffectState& st, WindowShape shape) {
  return st.P(shape == WindowShape::Cross ? 4 : 3);
}

}  // namespace kavrin::edge
