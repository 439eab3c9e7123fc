#include "effects/shape_deform.h"

#include <cmath>
#include <vector>

#include "app/numeric.h"
#include "app/pixel.h"

namespace kavrin {

namespace {

constexpr double kEpsilon = 0.0000001;

// One row or column of the deformation: `pix(i)` is the image pixel i of the line (B, G, R), the
// dark positions of the map line are `dark[0 .. n)`, `put(j, A)` writes the composition.
template <typename Pix, typename Put>
void DeformLine(int32_t len, const int32_t* dark, int32_t n, Pix pix, Put put) {
  if (n <= 0 || len <= 0) return;
  if (len == 1) {
    put(dark[0], pix(0));
    return;
  }
  const double start = len * 0.5 - n * 0.5;
  uint8_t a[3];
  for (int32_t x = 0; x < len; ++x) {
    const double pos = start + static_cast<double>(x) * n / (len - 1);
    const double f = pos - std::trunc(pos);
    const uint8_t* p = pix(x);
    if (x < len - 1) {
      const uint8_t* q = pix(x + 1);
      for (int c = 0; c < 3; ++c) a[c] = static_cast<uint8_t>(ToInt(q[c] * (1 - f) + p[c] * f + 0.5));
    } else {
      a[0] = p[0];
      a[1] = p[1];
      a[2] = p[2];
    }
    const int32_t k = ToInt(pos - start - kEpsilon);
    if (k >= 0 && k < n) put(dark[k], a);
  }
}

}  // namespace

Bitmap ShapeBackground(int32_t W, int32_t H, const Bitmap& pattern, const PictureFill& fill, ProgressSink& sink) {
  Bitmap comp;
  if (W < 1 || H < 1) return comp;
  comp.SetSize(W, H, fill.color[2], fill.color[1], fill.color[0]);
  for (int32_t y = 0; y < H; ++y) {
    if (fill.pattern) {
      uint8_t* row = comp.ScanLine(y);
      for (int32_t x = 0; x < W; ++x) {
        const uint8_t* p = PatternPixelAt(pattern, x, y);
        uint8_t* o = row + static_cast<size_t>(x) * 3;
        for (int c = 0; c < 3; ++c) o[c] = fill.turn ? static_cast<uint8_t>(255 - p[c]) : p[c];
      }
    }
    sink.ReportProgress(H, y);
    sink.Pump();
  }
  return comp;
}

Bitmap BuildShapeMap(const Bitmap& shape, int32_t W, int32_t H, const ShapeSettings& s, ProgressSink& sink) {
  Bitmap map;
  const int32_t ws = shape.Width(), hs = shape.Height();
  if (W < 1 || H < 1) return map;
  map.SetSize(W, H, 255, 255, 255);
  if (ws <= 0 || hs <= 0) return map;
  std::vector<double> fxs(static_cast<size_t>(W));
  for (int32_t x = 0; x < W; ++x) fxs[static_cast<size_t>(x)] = static_cast<double>(x) * ws / W;
  for (int32_t y = 0; y < H; ++y) {
    const double fy0 = static_cast<double>(y) * hs / H;
    uint8_t* out = map.ScanLine(y);
    for (int32_t x = 0; x < W; ++x) {
      double fx = fxs[static_cast<size_t>(x)], fy = fy0;
      switch (s.spin) {
        case 1: {
          const double t = fx;
          fx = fy;
          fy = ws - t - kEpsilon;
          break;
        }
        case 2:
          fx = ws - fx - kEpsilon;
          fy = hs - fy - kEpsilon;
          break;
        case 3: {
          const double t = fx;
          fx = hs - fy - kEpsilon;
          fy = t;
          break;
        }
        default:
          break;
      }
      if (s.flipH) fx = ws - fx - kEpsilon;
      if (s.flipV) fy = hs - fy - kEpsilon;
      const int32_t ix = ToIndex(fx, ws);
      const int32_t iy = ToIndex(fy, hs);
      const bool right = ix < ws - 1, below = iy < hs - 1;
      const uint8_t* p00 = shape.Pixel(ix, iy);
      const uint8_t* p01 = below ? shape.Pixel(ix, iy + 1) : p00;
      const uint8_t* p10 = right ? p00 + 3 : p00;
      const uint8_t* p11 = right && below ? p01 + 3 : p00;
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((p00[c] + p01[c] + p10[c] + p11[c]) / 4);
    }
    sink.ReportProgress(H, y);
    sink.Pump();
  }
  return map;
}

void DeformIntoShape(const Bitmap& image, const Bitmap& map, bool rows, Bitmap& comp, ProgressSink& sink) {
  const int32_t W = image.Width(), H = image.Height();
  if (W < 1 || H < 1 || map.Width() != W || map.Height() != H || comp.Width() != W || comp.Height() != H) return;
  if (rows) {
    std::vector<int32_t> dark(static_cast<size_t>(W));
    for (int32_t y = 0; y < H; ++y) {
      const uint8_t* mrow = map.ScanLine(y);
      int32_t n = 0;
      for (int32_t x = 0; x < W; ++x)
        if (ShapeDark(mrow + static_cast<size_t>(x) * 3)) dark[static_cast<size_t>(n++)] = x;
      const uint8_t* irow = image.ScanLine(y);
      uint8_t* crow = comp.ScanLine(y);
      DeformLine(
          W, dark.data(), n, [irow](int32_t i) { return irow + static_cast<size_t>(i) * 3; },
          [crow](int32_t j, const uint8_t* a) {
            uint8_t* o = crow + static_cast<size_t>(j) * 3;
            o[0] = a[0];
            o[1] = a[1];
            o[2] = a[2];
          });
      sink.ReportProgress(H, y);
      sink.Pump();
    }
    return;
  }
  // Columns: the dark positions of every column indexed in two passes over the rows (counts, then
  // positions), column after column in one array.
  std::vector<size_t> first(static_cast<size_t>(W) + 1, 0);
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* mrow = map.ScanLine(y);
    for (int32_t x = 0; x < W; ++x)
      if (ShapeDark(mrow + static_cast<size_t>(x) * 3)) ++first[static_cast<size_t>(x) + 1];
  }
  for (size_t x = 0; x < static_cast<size_t>(W); ++x) first[x + 1] += first[x];
  std::vector<int32_t> dark(first.back() > 0 ? first.back() : 1);
  std::vector<size_t> fill(first.begin(), first.end() - 1);
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* mrow = map.ScanLine(y);
    for (int32_t x = 0; x < W; ++x)
      if (ShapeDark(mrow + static_cast<size_t>(x) * 3)) dark[fill[static_cast<size_t>(x)]++] = y;
  }
  for (int32_t x = 0; x < W; ++x) {
    const size_t cx = static_cast<size_t>(x) * 3;
    DeformLine(
        H, dark.data() + first[static_cast<size_t>(x)],
        static_cast<int32_t>(first[static_cast<size_t>(x) + 1] - first[static_cast<size_t>(x)]),
        [&image, cx](int32_t i) { return image.ScanLine(i) + cx; },
        [&comp, cx](int32_t j, const uint8_t* a) {
          uint8_t* o = comp.ScanLine(j) + cx;
          o[0] = a[0];
          o[1] = a[1];
          o[2] = a[2];
        });
    sink.ReportProgress(W, x);
    sink.Pump();
  }
}

Bitmap ShapeDeform(const Bitmap& image, const Bitmap& mask, const Bitmap& shape, const Bitmap& pattern,
                   const ShapeSettings& s, ProgressSink& sink) {
  const int32_t W = image.Width(), H = image.Height();
  if (W < 1 || H < 1) return Bitmap();
  Bitmap comp = ShapeBackground(W, H, pattern, s.fill, sink);
  const Bitmap map = BuildShapeMap(shape, W, H, s, sink);
  DeformIntoShape(image, map, s.rows, comp, sink);
  Bitmap out = image;
  const bool use_mask = s.fill.use_mask && mask.Width() == W && mask.Height() == H;
  const int32_t t = s.fill.trans;
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* krow = comp.ScanLine(y);
    const uint8_t* mrow = use_mask ? mask.ScanLine(y) : nullptr;
    uint8_t* orow = out.ScanLine(y);
    for (int32_t x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      uint8_t* o = orow + i;
      const int32_t ir = o[2], ig = o[1], ib = o[0];
      int32_t r = ir, g = ig, b = ib;
      BlendPixel(s.fill.mode, mrow ? mrow[i] * 100 / 255 : 0, krow[i + 2], krow[i + 1], krow[i], r, g, b);
      o[2] = static_cast<uint8_t>(ClampInt((ir * t + (100 - t) * r) / 100, 0, 255));
      o[1] = static_cast<uint8_t>(ClampInt((ig * t + (100 - t) * g) / 100, 0, 255));
      o[0] = static_cast<uint8_t>(ClampInt((ib * t + (100 - t) * b) / 100, 0, 255));
    }
    sink.ReportProgress(H, y);
    sink.Pump();
  }
  return out;
}

}  // namespace kavrin
