// The resize engine: the document's image and mask brought to newW × newH by one of four methods.
//
//   PicturePair out = ResampleDocument(doc.DocImage, hasMask ? &doc.DocMask : nullptr,
//                                      newW, newH, smCubic, sink);
//
// Positions are in source pixels from the top-left corner of pixel (0, 0), with no half-pixel
// offset; positions and values are double, every conversion truncates. Image and mask always go
// through the same method; each of the three channels is sampled on its own (the mask too).
//
//   smNearest  target (x, y) copies source ((x × srcW) div newW, (y × srcH) div newH), in 64 bits.
//   smLinear   target (x, y) = BilinearSample(x × srcW / newW, y × srcH / newH).
//   smCubic    step = (src − 0.0001) / new per axis, half = step / 2; with a = x × step and
//              b = a + half (likewise for y), the mean of the four BilinearSamples at (xa, ya),
//              (xa, yb), (xb, ya), (xb, yb), truncated (sum div 4).
//   smLar      BoxPrefilter (radius per axis, BoxRadius), then the smCubic sampling of the filtered
//              plane, then LarSharpen with LarStrength.
//
// Progress (ReportProgress(total, row) then Pump() after every row of every pass):
//   smNearest, smLinear  one pass over the target rows, image and mask together (newH);
//   smCubic              image rows (newH), then mask rows (newH);
//   smLar                per plane, image first: pre-filter (srcH), copy back (srcH),
//                        resampling (newH), sharpening (newH).
// Without a mask the new mask is 255 everywhere with every method.
// A target side below 1 counts as 1. Nothing is cancelled: a run always goes to its end.
// The rows of every pass run in parallel bands on all cores (base/steady_rows.h): the values and
// the reports are those of the one-thread run; at more threads a Pump() follows each run of
// reports rather than each report.
#pragma once

#include <array>
#include <cstdint>

#include "base/bitmap.h"
#include "base/progress.h"
#include "geometry/picture_pair.h"

namespace kavrin {

enum TScaleMethod : uint8_t { smNearest = 0, smLinear = 1, smCubic = 2, smLar = 3 };

// The resize dialog's radios, in Tag order.
struct ScaleMethodInfo {
  TScaleMethod method;
  const char* caption;
};
inline constexpr std::array<ScaleMethodInfo, 4> kScaleMethods{{
    {smNearest, "最近傍法"},
    {smLinear, "線形補間法"},
    {smCubic, "3次補間法"},
    {smLar, "LAR補間法"},
}};

PicturePair ResampleDocument(const Bitmap& image, const Bitmap* mask, int32_t newW, int32_t newH,
                             TScaleMethod method, ProgressSink& sink);

// The smCubic sampling of one plane into newW × newH (reports newH rows).
Bitmap ResampleCubic(const Bitmap& src, int32_t newW, int32_t newH, ProgressSink& sink);

// Radius of the box pre-filter on one axis: an axis that shrinks (dst < src) has
// ratio = (src div dst) + 0.5, else 1.0; radius = trunc(sqrt(2 × ratio)) − 1.
int32_t BoxRadius(int32_t src, int32_t dst);

// Each pixel becomes the truncated mean of the window of (2rx + 1) × (2ry + 1) pixels around it,
// cut at the plane's edges; windows read the unfiltered plane. Reports one pass over the rows.
Bitmap BoxPrefilter(const Bitmap& plane, int32_t rx, int32_t ry, ProgressSink& sink);

// Sharpening strength in percent: A = newW + newH, B = srcW + srcH; A <= B gives
// trunc(sqrt(B / A × 10 + 1)) + 1, else trunc(A / B × 10 + 1) + 1; at most 100.
int32_t LarStrength(int32_t srcW, int32_t srcH, int32_t newW, int32_t newH);

// Per channel, with the n of the four neighbours (left, up, right, down) that lie inside the
// plane: s = (n + 1) p − their sum; v = p + ((s − p) × k) div 100 (truncating), clamped to
// 0..255. Neighbours are read from the input. A plane one pixel wide or high simply has fewer
// neighbours. Reports one pass over the rows.
Bitmap LarSharpen(const Bitmap& plane, int32_t k, ProgressSink& sink);

}  // namespace kavrin
