// Rotational motion blur: every pixel becomes the average of its position rotated step by step
// about point 1 and carried over to point 2; positions outside the picture add the background.
//
// φ = −angle (degrees); for step k: θ = k × φ / n × π / 180 (π = 3.141592653589793, the division
// by 180 as × 0.005555555555555556), and
//   sx = trunc(cos θ × (x − x1) − sin θ × (y − y1)) + x2,
//   sy = trunc(sin θ × (x − x1) + cos θ × (y − y1)) + y2        (double).
// One direction: k = 0 .. n − 1 (n samples); symmetric: also k = −1 .. −(n − 1) (2n − 1).
// The colour is each channel's sum / count (integer). Then the frame's tail (FinishPixel).
// cos θ and sin θ are computed once per step per run (the same values as per pixel).
//
// MotionAngles(p) lists the step angles θ in degrees (for tests and the label); MotionBlur
// returns the result; rows after a cancel keep the source's colours.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "effects/effect_frame.h"

namespace kavrin {

struct MotionParams {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // point 1 (centre), point 2 (where it lands)
  int32_t steps = 25;                       // n, 2 .. 500
  int32_t angle = 3000;                     // hundredths of a degree, −8999 .. 8999
  bool symmetric = false;                   // method 2
  uint8_t background[3] = {255, 255, 255};  // B, G, R
};

std::vector<double> MotionAngles(const MotionParams& p);  // θ of each sample, in degrees
Bitmap MotionBlur(const Bitmap& src, const Bitmap& mask, const MotionParams& p, const PixelFinish& finish,
                  const RowControl& ctl);

}  // namespace kavrin
