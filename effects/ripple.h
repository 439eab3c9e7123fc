// Circular ripple: every pixel samples the picture at a position shifted by a wave of its
// distance to point 1, optionally faded toward point 2's distance.
//
// Per pixel (x, y), double precision:
//   d = √((x − x1)² + (y − y1)²);  s = A × f(d / L × 2π + P), f = cos / sin / tan,
//   2π = 6.283185307179586 (P is added in radians as it stands);
//   X = x + s, Y = y + s (the same shift on both axes);
//   weighting 2 (point 1 stronger): d ≤ R: X = (R − d)(X − x) / R + x (Y alike), d > R: no shift;
//   weighting 3 (point 2 stronger): X = d (X − x) / R + x (Y alike); R = |point 2 − point 1|.
//   Sampling: ix = trunc(X), fx = X − ix (before clamping); ix clamped to 0..W − 1 (iy alike);
//   p10 / p01 / p11 beyond the last column or row are p00; bilinear per channel, v clamped to
//   0..255, the channel = trunc(v + 0.5). Left of or above the picture the negative fraction
//   extrapolates from the first two columns or rows; right or below the border repeats.
//   A position beyond the int32 range (tan near its poles) is first limited to it, so nothing
//   outside the picture is read.
// Then the frame's tail (FinishPixel). Equal coordinates of the two points: x2 + 1 (y2 + 1).
//
// RippleRunParams(...) builds the record of a run from the sliders: the apply in document
// pixels; the preview in thumbnail pixels, points scaled by thumb / image size and A, L, P by
// t / i with t = (tw + th) / 2 and i = (W + H) / 2.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "effects/effect_frame.h"

namespace kavrin {

struct RippleParams {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double strength = 10;    // A
  double wavelength = 20;  // L
  double phase = 0;        // P, radians
  int32_t function = 1;    // 1 cos, 2 sin, 3 tan
  int32_t weighting = 2;   // 1 none, 2 point 1 stronger, 3 point 2 stronger
};

// The sliders of the dialog, in their own units (points in document pixels, A, L, P in
// hundredths).
struct RippleSliders {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t strength = 1000, wavelength = 2000, phase = 0;
  int32_t function = 1, weighting = 2;
};

// thumb_* = 0 for the apply (document pixels), else the thumbnail's size for the preview.
RippleParams RippleRunParams(const RippleSliders& s, int32_t image_width, int32_t image_height,
                             int32_t thumb_width = 0, int32_t thumb_height = 0);

// The position pixel (x, y) samples (before clamping), for tests.
void RipplePosition(const RippleParams& p, int32_t x, int32_t y, double& sx, double& sy);

Bitmap Ripple(const Bitmap& src, const Bitmap& mask, const RippleParams& p, const PixelFinish& finish,
              const RowControl& ctl);

}  // namespace kavrin
