#include "geometry/bilinear.h"

#include <vector>

#include "base/numeric.h"

namespace kavrin {

namespace {

// One channel triple from the four neighbours; weights as in the header.
inline void Blend4(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11,
                   double fx, double fy, uint8_t* out) {
  for (int c = 0; c < 3; ++c) {
    const double top = p00[c] * (1 - fx) + p10[c] * fx;
    const double bottom = p01[c] * (1 - fx) + p11[c] * fx;
    const double v = (1 - fy) * top + fy * bottom;
    out[c] = static_cast<uint8_t>(ToInt(v + 0.5));
  }
}

}  // namespace

void BilinearSample(const Bitmap& plane, double sx, double sy, uint8_t out[3]) {
  const int32_t w = plane.Width();
  const int32_t h = plane.Height();
  if (w <= 0 || h <= 0) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  const int32_t ix = ToIndex(sx, w);
  const int32_t iy = ToIndex(sy, h);
  double fx = sx - ix;
  double fy = sy - iy;
  // Outside the plane (or NaN) the clamped pixel stands alone.
  if (!(fx >= 0 && fx < 1)) fx = 0;
  if (!(fy >= 0 && fy < 1)) fy = 0;
  const bool right = ix < w - 1;
  const bool below = iy < h - 1;
  const uint8_t* p00 = plane.Pixel(ix, iy);
  const uint8_t* p10 = right ? p00 + 3 : p00;
  const uint8_t* p01 = below ? plane.Pixel(ix, iy + 1) : p00;
  const uint8_t* p11 = (right && below) ? p01 + 3 : p00;
  Blend4(p00, p10, p01, p11, fx, fy, out);
}

Bitmap ResampleBilinear(const Bitmap& src, int32_t dw, int32_t dh, ProgressSink* sink) {
  Bitmap target;
  const int32_t sw = src.Width();
  const int32_t sh = src.Height();
  if (dw < 1 || dh < 1 || sw <= 0 || sh <= 0) return target;
  target.SetSize(dw, dh);

  // Per target column: source column, whether a right neighbour exists, and the weight.
  std::vector<int32_t> xs(static_cast<size_t>(dw));
  std::vector<uint8_t> has_right(static_cast<size_t>(dw));
  std::vector<double> fxs(static_cast<size_t>(dw));
  for (int32_t x = 0; x < dw; ++x) {
    const double sx = static_cast<double>(x) * sw / dw;
    const int32_t ix = ToIndex(sx, sw);
    xs[static_cast<size_t>(x)] = ix;
    has_right[static_cast<size_t>(x)] = ix < sw - 1;
    fxs[static_cast<size_t>(x)] = sx - ix;
  }
  for (int32_t y = 0; y < dh; ++y) {
    const double sy = static_cast<double>(y) * sh / dh;
    const int32_t iy = ToIndex(sy, sh);
    const double fy = sy - iy;
    const bool below = iy < sh - 1;
    const uint8_t* r0 = src.ScanLine(iy);
    const uint8_t* r1 = below ? src.ScanLine(iy + 1) : r0;
    uint8_t* out = target.ScanLine(y);
    for (int32_t x = 0; x < dw; ++x) {
      const size_t i = static_cast<size_t>(x);
      const size_t off = static_cast<size_t>(xs[i]) * 3;
      const uint8_t* p00 = r0 + off;
      const uint8_t* p10 = has_right[i] ? p00 + 3 : p00;
      const uint8_t* p01 = r1 + off;
      const uint8_t* p11 = (has_right[i] && below) ? p01 + 3 : p00;
      Blend4(p00, p10, p01, p11, fxs[i], fy, out + i * 3);
    }
    if (sink) {
      sink->ReportProgress(dh, y);
      sink->Pump();
    }
  }
  return target;
}

BilinearTap MakeBilinearTap(double s, int32_t size) {
  BilinearTap t;
  if (size <= 0) return t;
  t.index = ToIndex(s, size);
  t.frac = s - t.index;
  if (!(t.frac >= 0 && t.frac < 1)) t.frac = 0;  // outside the plane (or NaN): the border pixel alone
  t.next = t.index < size - 1;
  return t;
}

void BilinearRowSamples(const uint8_t* rowA, const uint8_t* rowB, bool below, double fy,
                        const BilinearTap* taps, int32_t n, uint8_t* out) {
  if (!below) rowB = rowA;
  for (int32_t x = 0; x < n; ++x) {
    const BilinearTap& t = taps[x];
    const size_t off = static_cast<size_t>(t.index) * 3;
    const uint8_t* p00 = rowA + off;
    const uint8_t* p10 = t.next ? p00 + 3 : p00;
    const uint8_t* p01 = rowB + off;
    const uint8_t* p11 = (t.next && below) ? p01 + 3 : p00;
    Blend4(p00, p10, p01, p11, t.frac, fy, out + static_cast<size_t>(x) * 3);
  }
}

}  // namespace kavrin
