// The maths every 180-box effect dialog shares: the fitted thumbnail, where the two views sit, the
// per-pixel steps that follow an effect (mask blend, channel transparency, tone range), the time
// estimate and the slider panel's wheel. The windows (effects/ui/effect_frame_dialog.h) only copy
// these results into their controls.
//
// Reused from the catalogue where the rules agree (tests/effects/test_effect_frame.cpp shows it):
// the bilinear fit and nearest-pixel mask of FitThumbnail, the preview window (PreviewWindowFor,
// CropPreviewInput), the inverted frame (PreviewFrameSpan, InvertFrame) and BlendResult. Only the
// box differs: an effect dialog keeps a side that truncates to 0 (2000 × 10 gives 180 × 0 and the
// previews are empty), where the catalogue keeps at least 1.
//
// API
//   EffectPreviewBox             the 180 × 180 box that keeps a 0 side.
//   FitEffectThumbnail(image, mask, thumb, thumb_mask)   FitThumbnail in EffectPreviewBox.
//   EffectViewSpan(origin, size) one axis of a view: {left, extent}; a side of 180 or more sits at
//                                origin with extent 180, a shorter one is centred with its size:
//                                origin + (180 - size) / 2.
//   ChannelTransparency(blended, unprocessed, v)   (blended × v + unprocessed × (100 − v)) / 100,
//                                v in 0..100: 100 keeps the blend, 0 restores the unprocessed value.
//   FinishPixel(...)             the tail of a dialog's pixel: BlendPixel with the mask's
//                                transparency, ChannelTransparency per channel, ApplyToneRange,
//                                ClampChannels; writes B, G, R. The blend's draw (mode "点ノイズ",
//                                one per pixel) comes from the row's own generator state.
//   PixelFinish::DrawsPerRow(w)  what a row of w pixels draws in FinishPixel: the engines run
//                                their rows through ParallelRowsDrawing (base/parallel_rows.h)
//                                with it, so that the picture and the generator state after the
//                                run are those of the one-thread scan, pixel by pixel, at any
//                                thread count.
//   RowControl::EndRow(y, h)     the row loop's end of row: cancel test, progress, pump.
//   MaskUsable(mask, src, f)     whether a run reads the mask (f.use_mask and the same size).
//   InvertLine(pic, x0, y0, x1, y1)   a line drawn with an inverting pen (Bresenham), the end
//                                point left out; pixels outside the picture are skipped. The
//                                marks of the point dialogs (crosses, the line between points).
//   EffectEstimateMs(t, w, h, aw, ah)   the whole-image estimate in ms from the preview engine's
//                                time t taken in whole milliseconds (catalogue/thumbnail.h
//                                WholeImageEstimateMs: ((ms × w / aw) × h / ah) × 108 / 100 + 100);
//                                nothing when the after view has no size (a cancelled first preview).
//   TimingTexts(ms, estimate)    "処理時間 50m/s" and "全体で約 5500m/s" (empty without an estimate).
//   WheelPosition(pos, delta, max)   the panel bar after a wheel turn: pos − delta / 20 (truncated
//                                toward zero), clamped to 0..max. One notch (±120) moves 6.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "base/random.h"
#include "base/progress.h"
#include "base/numeric.h"
#include "base/pixel.h"
#include "base/tone_range.h"
#include "catalogue/effect_apply.h"
#include "catalogue/thumbnail.h"

namespace kavrin {

inline constexpr PreviewBox EffectPreviewBox{ThumbnailBox, ThumbnailBox, true};

inline void FitEffectThumbnail(const Bitmap& image, const Bitmap& mask, Bitmap& thumb, Bitmap& thumb_mask) {
  FitThumbnail(image, mask, thumb, thumb_mask, EffectPreviewBox);
}

struct ViewSpan {
  int32_t start = 0;
  int32_t extent = 0;
};

inline ViewSpan EffectViewSpan(int32_t origin, int32_t size) {
  if (size >= ThumbnailBox) return {origin, ThumbnailBox};
  return {CentreInBox(origin, size), size};
}

inline int32_t ChannelTransparency(int32_t blended, int32_t unprocessed, int32_t v) {
  return (blended * v + unprocessed * (100 - v)) / 100;
}

// What the tail of a dialog's pixel needs; a null transparency or tone table skips that step.
struct PixelFinish {
  int32_t mode = bmNormal;                    // cmb_mixup's item index (-1: typed text)
  bool use_mask = false;                      // mask box ticked and the document has a mask
  const int32_t* channel_alpha = nullptr;     // R, G, B transparency sliders (0..100), or null
  const ToneRangeWeights* tone = nullptr;     // weights, or null for no tone range
  int32_t tone_range = trAll;
  // The dialog's live tone-range choice: when set, it is read for every pixel (instead of
  // tone_range), so a change during a run acts from the next pixel on.
  const std::atomic<int32_t>* live_tone_range = nullptr;

  // Every pixel of a row passes FinishPixel once: w draws per row in a mode that draws, else none.
  uint64_t DrawsPerRow(int32_t w) const { return BlendModeDraws(mode) && w > 0 ? static_cast<uint64_t>(w) : 0; }
};

// The row loop of the engines: after row y of h rows, a cancel ends the loop (the counter jumps
// to h), ReportProgress(h, counter), then Pump(). Returns false when the loop is to stop.
struct RowControl {
  const std::atomic<uint8_t>& cancel;
  ProgressSink& sink;

  // What the parallel row facility (base/parallel_rows.h) asks of a run.
  bool Cancelled() const { return cancel.load(std::memory_order_relaxed) == 1; }
  ProgressSink& Sink() const { return sink; }

  bool EndRow(int32_t y, int32_t h) const {
    const bool stop = cancel.load(std::memory_order_relaxed) == 1;
    sink.ReportProgress(h, stop ? h : y);
    sink.Pump();
    return !stop;
  }
};
inline RowControl ControlOf(EffectState& st) { return {st.EffectCancel, st.Sink()}; }

// processed: the effect's colour; unprocessed: the picture's own; mask_level: the mask's blue
// byte, or -1 when the mask is not honoured; rnd: the generator state of the pixel's row
// (ParallelRowsDrawing). Writes B, G, R into out.
inline void FinishPixel(const PixelFinish& f, const uint8_t* processed, const uint8_t* unprocessed,
                        int32_t mask_level, uint8_t* out, RowRandom& rnd) {
  const int32_t t = mask_level < 0 ? 0 : MaskTransparency(mask_level);
  int32_t r = unprocessed[2], g = unprocessed[1], b = unprocessed[0];
  const int32_t draw = BlendModeDraws(f.mode) ? rnd.Next() : 0;
  BlendPixelWithDraw(f.mode, t, draw, processed[2], processed[1], processed[0], r, g, b);
  if (f.channel_alpha) {
    r = ChannelTransparency(r, unprocessed[2], f.channel_alpha[0]);
    g = ChannelTransparency(g, unprocessed[1], f.channel_alpha[1]);
    b = ChannelTransparency(b, unprocessed[0], f.channel_alpha[2]);
  }
  if (f.tone) {
    const int32_t k = f.live_tone_range ? f.live_tone_range->load(std::memory_order_relaxed) : f.tone_range;
    r = ApplyToneRange(*f.tone, k, unprocessed[2], r);
    g = ApplyToneRange(*f.tone, k, unprocessed[1], g);
    b = ApplyToneRange(*f.tone, k, unprocessed[0], b);
  }
  ClampChannels(r, g, b);
  out[0] = static_cast<uint8_t>(b);
  out[1] = static_cast<uint8_t>(g);
  out[2] = static_cast<uint8_t>(r);
}

inline bool MaskUsable(const Bitmap& mask, const Bitmap& src, const PixelFinish& f) {
  return f.use_mask && mask.Width() == src.Width() && mask.Height() == src.Height();
}

void InvertLine(Bitmap& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

std::optional<int64_t> EffectEstimateMs(std::chrono::microseconds elapsed, int32_t image_width,
                                        int32_t image_height, int32_t after_width, int32_t after_height);

std::pair<std::string, std::string> TimingTexts(int64_t elapsed_ms, std::optional<int64_t> estimate);

inline int32_t WheelPosition(int32_t position, int32_t wheel_delta, int32_t max) {
  return ClampInt(position - wheel_delta / 20, 0, max < 0 ? 0 : max);
}

}  // namespace kavrin
