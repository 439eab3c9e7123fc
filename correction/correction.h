// Colour correction: the per-pixel frame every correction dialog runs, and each dialog's steps.
//
// The frame, for every pixel of a picture (the preview runs it on the 140 × 120 thumbnail, the
// apply on a copy of the document):
//   1. read the unprocessed R0, G0, B0 and m, the blue byte of the mask pixel at the same place;
//   2. run the dialog's steps (below), each ending in ClampChannels and ApplyToneRange against its
//      reference value (the unprocessed channel, except in the colour balance's HLS steps, which
//      weight against the channels as they were before the step);
//   3. blend: with the mask considered and a mask present, BlendPixel(bmNormal, m × 100 / 255,
//      processed, unprocessed); else the processed colour as it is. Level 255 keeps the pixel,
//      0 takes the processed colour.
// Progress: ReportProgress(height, y) for every row, in row order, then Pump(), from the calling
// thread (a pump may cover several rows). The mask is never written.
//
// Speed: the rows run in parallel bands (base/parallel_rows.h); the picture is the same at any
// thread count. Image balance, channel mix, posterization and threshold change each channel as a
// function of its own unprocessed value (tone-range weight included), so a run evaluates the
// steps once for each of the 256 values and maps the rows through three tables (so does colour
// balance without HLS steps). Colour balance and hue depend on the whole colour: over a large
// picture they take their tone weightings and HLS round trips from tables made once
// (correction/hls_turn.h), four pixels at a time where the processor can (correction/hls_wide.h),
// and remember recent colours per thread; every pixel still gets exactly its colour's steps.
//
// Usage:
//   CorrectionValues v = NeutralCorrectionValues(cdPost);   // 5 levels
//   CorrectionRun run{ToneRange, ConsiderMask != 0, MaskState != mdNoMask, &ToneRangeWeights};
//   Bitmap out;
//   RunCorrection(cdPost, v, run, image, mask, out, &sink);  // out may also be image itself
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/progress.h"
#include "base/tone_range.h"
#include "catalogue/thumbnail.h"
#include "correction/correction_settings.h"

namespace kavrin {

// The previews' box: FitThumbnail(image, mask, thumb, thumb_mask, CorrectionPreviewBox) gives
// 141 × 120 → 140 × 119, 100 × 500 → 24 × 120 and 2000 × 10 → 140 × 0 (empty previews).
inline constexpr PreviewBox CorrectionPreviewBox{140, 120, true};

// What a run reads besides the dialog's values.
struct CorrectionRun {
  int32_t tone_range = trAll;  // TToneRange 0..3
  bool consider_mask = true;   // chk_mask ticked
  bool has_mask = false;       // MaskState is not mdNoMask
  const ToneRangeWeights* weights = nullptr;  // required when tone_range is 1..3
};

// ---- The dialogs' steps (unprocessed channels in, processed channels out, before the blend) ----
// Each function takes r, g, b as the unprocessed channels and leaves the processed ones there;
// the tone range is v.tone_range.

// Colour balance: values RedShift, GreenShift, BlueShift, HueShift, LightnessShift,
// SaturationShift (set1..set6). RgbToHls and HlsToRgb are the shared double conversions; hue,
// lightness and saturation between them, their changes (L + (100 − L) × p × 0.01 and
// L + p × L × 0.01, 0.01 as a long double) and the tone-range weighted sums are extended
// precision. So lightness 100 gives white and −100 black, saturation −100 grey, and a hue shift
// of ±360 the same colour as the unchanged hue's round trip, for every colour.
void ColorBalanceSteps(const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g,
                       int32_t& b);

// Image balance: 255 × (i / 255)^(gamma × 0.01), truncated, for i = 0..255.
std::array<int32_t, 256> GammaTable(int32_t gamma_hundredths);
void ImageBalanceSteps(const CorrectionValues& v, const std::array<int32_t, 256>& gamma,
                       const ToneRangeWeights& w, int32_t& r, int32_t& g, int32_t& b);

// Channel mix: RedRate, GreenRate, BlueRate, TotalRate in percent.
void ChannelMixSteps(const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g, int32_t& b);

// Hue: HueMap (36001 doubles, hundredths of a degree) from the six anchors in degrees, each
// value formed in extended precision and stored as a double; the pixel goes through the shared
// 16-bit conversions, and the tone-range weighted sums are extended as in the colour balance.
using HueMapTable = std::vector<double>;
HueMapTable BuildHueMap(const std::array<int32_t, 6>& anchors);
void HueSteps(const HueMapTable& map, const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r,
              int32_t& g, int32_t& b);

// Posterization (levels 1..64) and threshold (0..255).
void PosterizeSteps(const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g, int32_t& b);
void ThresholdSteps(const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g, int32_t& b);

// ---- The frame ------------------------------------------------------------------------------

// Three 256-entry maps of a channel's unprocessed value, in pixel byte order: B, G, R.
using ChannelTables = std::array<std::array<uint8_t, 256>, 3>;

// The maps of a table dialog (image balance, channel mix, posterization, threshold, and colour
// balance without HLS steps); false for a run that needs the whole colour.
bool CorrectionTables(TCorrectionDialog dialog, const CorrectionValues& v, const ToneRangeWeights& w,
                      ChannelTables& tables);

// Runs the frame with three maps as the steps (the tone curve and tone balance dialogs).
void RunChannelTables(const ChannelTables& tables, const CorrectionRun& run, const Bitmap& image, const Bitmap& mask,
                      Bitmap& out, ProgressSink* sink);

// The blend of step 3 for one channel: T 0 gives n, T 100 gives o.
inline int32_t MaskBlend(int32_t transparency, int32_t n, int32_t o) {
  return (o * transparency + n * (100 - transparency)) / 100;
}

// Runs the frame over `image` into `out` (resized to the image's size; it may be the image
// itself). Mask positions outside `mask` (an empty mask, or one of another size) count as no
// mask. Values are taken as given (the settings file reader clamps them); the tone range comes
// from run.tone_range, not from v.
void RunCorrection(TCorrectionDialog dialog, const CorrectionValues& v, const CorrectionRun& run,
                   const Bitmap& image, const Bitmap& mask, Bitmap& out, ProgressSink* sink);

}  // namespace kavrin
