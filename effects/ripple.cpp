/*
 * Samples each pixel of the source at a position shifted by a wave of its distance from point 1,
 * and hands the bilinear colour to the frame's per-pixel finish. RippleRunParams turns the
 * dialog's sliders into the record of a run, RipplePosition gives the position a pixel samples,
 * and Ripple runs that in parallel rows over the unchanged source.
 */
#include "effects/ripple.h"

#include <cmath>

#include "base/numeric.h"
#include "base/parallel_rows.h"

namespace kavrin {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Function 2 is sine and 3 is tangent; 1 and every other value fall back to cosine.
double Wave(int32_t function, double a) {
  if (function == 2) return std::sin(a);
  if (function == 3) return std::tan(a);
  return std::cos(a);
}

// Keeps a real position inside the int32 range so that its integer part exists.
double Limit(double v) {
  // NaN fails v == v and becomes position 0, so the integer conversion never sees it.
  if (!(v == v)) return 0;
  if (v > 2147483647.0) return 2147483647.0;
  if (v < -2147483648.0) return -2147483648.0;
  return v;
}

}  // namespace

RippleParams RippleRunParams(const RippleSliders& s, int32_t image_width, int32_t image_height,
                             int32_t thumb_width, int32_t thumb_height) {
  RippleParams p;
  p.function = s.function;
  p.weighting = s.weighting;
  // Without a thumbnail size the sliders' hundredths become units directly: strength 1000 gives A
  // = 10.
  if (thumb_width <= 0 || thumb_height <= 0) {
    p.x1 = s.x1;
    p.y1 = s.y1;
    p.x2 = s.x2;
    p.y2 = s.y2;
    p.strength = s.strength * 0.01;
    p.wavelength = s.wavelength * 0.01;
    p.phase = s.phase * 0.01;
  } else {
    // The 64-bit products keep thumb × point from overflowing. With image 1000 × 800 and thumbnail
    // 200 × 160, x1 = 500 becomes 100; image sides below 1 count as 1.
    const int64_t iw = AtLeast1(image_width), ih = AtLeast1(image_height);
    p.x1 = static_cast<int32_t>(int64_t{thumb_width} * s.x1 / iw);
    p.y1 = static_cast<int32_t>(int64_t{thumb_height} * s.y1 / ih);
    p.x2 = static_cast<int32_t>(int64_t{thumb_width} * s.x2 / iw);
    p.y2 = static_cast<int32_t>(int64_t{thumb_height} * s.y2 / ih);
    // A, L and P scale by the mean side: t = 180 and i = 900 turn strength 1000 (A = 10) into 2.
    const int32_t t = (thumb_width + thumb_height) / 2;
    const int32_t i = AtLeast1(static_cast<int32_t>((int64_t{image_width} + image_height) / 2));
    p.strength = t * (s.strength * 0.01) / i;
    p.wavelength = t * (s.wavelength * 0.01) / i;
    p.phase = t * (s.phase * 0.01) / i;
  }
  // After these bumps the two points never share a coordinate, so R in weightings 2 and 3 is at
  // least 1 for records built here.
  if (p.x1 == p.x2) p.x2 = p.x2 + 1;
  if (p.y1 == p.y2) p.y2 = p.y2 + 1;
  return p;
}

void RipplePosition(const RippleParams& p, int32_t x, int32_t y, double& sx, double& sy) {
  const double dx = static_cast<double>(x) - p.x1, dy = static_cast<double>(y) - p.y1;
  const double d = std::sqrt(dx * dx + dy * dy);
  // A wavelength of 0 cannot come from the slider (minimum 0.01); a record may still hold one.
  const double l = p.wavelength == 0 ? 0.01 : p.wavelength;
  const double s = p.strength * Wave(p.function, d / l * kTwoPi + p.phase);
  double X = x + s, Y = y + s;
  if (p.weighting == 2 || p.weighting == 3) {
    const double rx = static_cast<double>(p.x2) - p.x1, ry = static_cast<double>(p.y2) - p.y1;
    double r = std::sqrt(rx * rx + ry * ry);
    // Two equal points in a record built elsewhere get √2, the distance the bumps would give.
    if (r == 0) r = 1.4142135623730951;
    if (p.weighting == 2) {
      // Weighting 2 scales the shift by (R − d) / R: full at point 1, half at d = R / 2, none from
      // R outward.
      if (d <= r) {
        X = (r - d) * (X - x) / r + x;
        Y = (r - d) * (Y - y) / r + y;
      } else {
        X = x;
        Y = y;
      }
    } else {
      // Weighting 3 scales it by d / R, so the shift keeps growing past R.
      X = d * (X - x) / r + x;
      Y = d * (Y - y) / r + y;
    }
  }
  sx = X;
  sy = Y;
}

Bitmap Ripple(const Bitmap& src, const Bitmap& mask, const RippleParams& p, const PixelFinish& finish,
              const RowControl& ctl) {
  Bitmap out = src;
  const int32_t w = src.Width(), h = src.Height();
  if (w <= 0 || h <= 0) return out;
  const std::vector<const uint8_t*> rows = RowTable(src);
  const bool useMask = MaskUsable(mask, src, finish);
  // Rows are independent: each writes its own row of `out` from the unchanged source and draws
  // the blend's values from its own generator state.
  ParallelRowsDrawing(ctl, h, finish.DrawsPerRow(w), [&](int32_t y, RowRandom& rnd) {
    const uint8_t* own = rows[static_cast<size_t>(y)];
    const uint8_t* mrow = useMask ? mask.ScanLine(y) : nullptr;
    uint8_t* o = out.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      double X, Y;
      RipplePosition(p, x, y, X, Y);
      X = Limit(X);
      Y = Limit(Y);
      // The fraction is taken before clamping: X = −3.2 gives ix = −3 and fx = −0.2, then ix is
      // clamped to 0, extrapolating from columns 0 and 1.
      int32_t ix = ToInt(X), iy = ToInt(Y);
      const double fx = X - ix, fy = Y - iy;
      ix = ClampInt(ix, 0, w - 1);
      iy = ClampInt(iy, 0, h - 1);
      // At the last column or row the neighbour index stays put, so the border colour repeats.
      const int32_t ix1 = ix < w - 1 ? ix + 1 : ix;
      const int32_t iy1 = iy < h - 1 ? iy + 1 : iy;
      const uint8_t* r0 = rows[static_cast<size_t>(iy)];
      const uint8_t* r1 = rows[static_cast<size_t>(iy1)];
      // p11 only when both the right and the lower neighbour exist, else p00.
      const bool both = ix < w - 1 && iy < h - 1;
      const size_t i00 = static_cast<size_t>(ix) * 3, i10 = static_cast<size_t>(ix1) * 3;
      uint8_t processed[3];
      for (int c = 2; c >= 0; --c) {
        const double p00 = r0[i00 + c], p10 = r0[i10 + c], p01 = r1[i00 + c];
        const double p11 = both ? r1[i10 + c] : p00;
        const double top = p00 * (1 - fx) + p10 * fx;
        const double bottom = p01 * (1 - fx) + p11 * fx;
        double v = top * (1 - fy) + bottom * fy;
        // Negative fractions can push v outside 0..255, so it is clamped before rounding half up.
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        processed[c] = static_cast<uint8_t>(ToInt(v + 0.5));
      }
      const size_t k = static_cast<size_t>(x) * 3;
      FinishPixel(finish, processed, own + k, mrow ? mrow[k] : -1, o + k, rnd);
    }
  });
  return out;
}

}  // namespace kavrin
