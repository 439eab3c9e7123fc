// Radial blur: every pixel becomes the weighted mean of N = P + 1 samples on the line from the
// centre through the pixel, on the far side of the pixel.
//
// For pixel (x, y) and sample i = 0 .. N − 1, in int32 with truncating divisions, in this order:
//   sx = clamp(x + (i × (x − cx) / N) × S / 100, 0, W − 1), sy likewise with y and cy;
//   w  = i × (B2 − B1) / (N − 1) + 1            when B1 < B2 (starts at 1, not B1 + 1),
//        B1 − i × (B1 − B2) / (N − 1) + 1       otherwise (B1 + 1 down to B2 + 1);
//   the colour is Σ w × channel / Σ w per channel (sample 0 is the pixel itself).
// Then the frame's tail per pixel (FinishPixel): blend over the pixel's own colour with the mask,
// channel shares, tone range, clamp. Example: P = 4, S = 50, centre (0, 0), pixel (100, 0)
// samples x = 100, 110, 120, 130, 140; B1 = 10, B2 = 2 weighs them 11, 9, 7, 5, 3.
//
// RadialBlur(src, mask, params, finish, ctl) returns the result; rows after a cancel keep the
// source's colours (the caller discards a cancelled result). The per-sample offsets and weights
// are tables made once per run (columns) and once per row, so the inner loop is loads and
// integer sums.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "effects/effect_frame.h"

namespace kavrin {

struct RadialParams {
  int32_t cx = 0, cy = 0;   // the centre, in the source's pixels
  int32_t precision = 100;  // P, 1 .. 500 (N = P + 1 samples)
  int32_t strength = 50;    // S, percent of the distance from the centre
  int32_t bias1 = 10000;    // B1, weight at the pixel
  int32_t bias2 = 1;        // B2, weight at the far end
};

// The sample weights of a run (N entries).
std::vector<int32_t> RadialWeights(const RadialParams& p);
// The clamped sample positions along one axis for position v (N entries).
void RadialOffsets(int32_t v, int32_t centre, int32_t size, const RadialParams& p, int32_t* out);

Bitmap RadialBlur(const Bitmap& src, const Bitmap& mask, const RadialParams& p, const PixelFinish& finish,
                  const RowControl& ctl);

}  // namespace kavrin
