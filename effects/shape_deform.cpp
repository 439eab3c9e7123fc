/*
 * Deforms a picture into the dark area of a shape map, along rows or along columns, over a
 * background of fill colour or pattern, then blends that composition over the picture.
 * ShapeDeformSteps runs four whole-picture steps: ShapeBackground, BuildShapeMap, DeformIntoShape
 * and a blend pass. ShapeDeform runs the same steps fused per row or per strip of columns, with
 * MapSampler giving map pixels on demand instead of a stored map. Pixels are three bytes, B, G, R,
 * and progress goes to the sink as the work proceeds.
 */
#include "effects/shape_deform.h"

#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "base/pixel.h"

namespace kavrin {

namespace {

// Pulls mirrored and split positions just below an integer, so an edge lands in the last index
// rather than one past it.
constexpr double kEpsilon = 0.0000001;

// One row or column of the deformation: `pix(i)` is the image pixel i of the line (B, G, R), the
// dark positions of the map line are `dark[0 .. n)`, `put(j, A)` writes the composition.
template <typename Pix, typename Put>
void DeformLine(int32_t len, const int32_t* dark, int32_t n, Pix pix, Put put) {
  if (n <= 0 || len <= 0) return;
  // A one-pixel line has no neighbour to mix with: its pixel goes whole to the first dark slot.
  if (len == 1) {
    put(dark[0], pix(0));
    return;
  }
  // Image pixel x maps to pos = start + x × n / (len − 1), a span of n centred in the line; its
  // colour mixes it with the next pixel by the fraction of pos.
  const double start = len * 0.5 - n * 0.5;
  uint8_t a[3];
  for (int32_t x = 0; x < len; ++x) {
    const double pos = start + static_cast<double>(x) * n / (len - 1);
    const double f = pos - std::trunc(pos);
    const uint8_t* p = pix(x);
    if (x < len - 1) {
      const uint8_t* q = pix(x + 1);
      // The next pixel weighs 1 − f and this pixel f, rounded half up.
      for (int c = 0; c < 3; ++c) a[c] = static_cast<uint8_t>(ToInt(q[c] * (1 - f) + p[c] * f + 0.5));
    } else {
      // The last pixel has no next one and is copied as it is.
      a[0] = p[0];
      a[1] = p[1];
      a[2] = p[2];
    }
    // k is the dark slot; the ε keeps an exact integer in the slot below, so the last pixel, at n
    // − ε, lands in slot n − 1. With len 5 and n 2, pixels 1 to 4 fill slots 0, 0, 1, 1; a later
    // pixel overwrites an earlier one in the same slot.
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
    // The fill colour covers every pixel first; with a pattern each pixel becomes the pattern's
    // pixel at (x, y), inverted when fill.turn is set.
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

namespace {

// The shape map's pixels: the stretch, turn and flip of one position and the 2 × 2 mean.
class MapSampler {
 public:
  MapSampler(const Bitmap& shape, int32_t W, int32_t H, const ShapeSettings& s)
      : shape_(shape), ws_(shape.Width()), hs_(shape.Height()), H_(H), s_(s), fxs_(static_cast<size_t>(W)) {
    // Column positions in shape pixels are the same for every row, so they are made once as x × ws
    // / W.
    for (int32_t x = 0; x < W; ++x) fxs_[static_cast<size_t>(x)] = static_cast<double>(x) * ws_ / W;
  }
  bool Empty() const { return ws_ <= 0 || hs_ <= 0; }
  double RowPosition(int32_t y) const { return static_cast<double>(y) * hs_ / H_; }
  // fy0: RowPosition(y).
  void Pixel(int32_t x, double fy0, uint8_t* o) const {
    double fx = fxs_[static_cast<size_t>(x)], fy = fy0;
    // The turns swap or mirror the stretched position within the shape's sides before it becomes a
    // pixel index.
    switch (s_.spin) {
      case 1: {
        const double t = fx;
        fx = fy;
        fy = ws_ - t - kEpsilon;
        break;
      }
      case 2:
        fx = ws_ - fx - kEpsilon;
        fy = hs_ - fy - kEpsilon;
        break;
      case 3: {
        const double t = fx;
        fx = hs_ - fy - kEpsilon;
        fy = t;
        break;
      }
      default:
        break;
    }
    if (s_.flipH) fx = ws_ - fx - kEpsilon;
    if (s_.flipV) fy = hs_ - fy - kEpsilon;
    const int32_t ix = ToIndex(fx, ws_);
    const int32_t iy = ToIndex(fy, hs_);
    // Neighbours past the last column or row are replaced by p00, so the mean reads only pixels of
    // the shape; p10 is the next three bytes of the same row.
    const bool right = ix < ws_ - 1, below = iy < hs_ - 1;
    const uint8_t* p00 = shape_.Pixel(ix, iy);
    const uint8_t* p01 = below ? shape_.Pixel(ix, iy + 1) : p00;
    const uint8_t* p10 = right ? p00 + 3 : p00;
    const uint8_t* p11 = right && below ? p01 + 3 : p00;
    // Integer mean, truncating: 10, 20, 30, 41 give 25.
    for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((p00[c] + p01[c] + p10[c] + p11[c]) / 4);
  }
  bool Dark(int32_t x, double fy0) const {
    uint8_t o[3];
    Pixel(x, fy0, o);
    return ShapeDark(o);
  }

 private:
  const Bitmap& shape_;
  int32_t ws_, hs_, H_;
  ShapeSettings s_;
  std::vector<double> fxs_;
};

// Background pixel (x, y) into o.
inline void BackgroundPixel(const PictureFill& fill, const Bitmap& pattern, int32_t x, int32_t y, uint8_t* o) {
  if (!fill.pattern) {
    o[0] = fill.color[2];
    o[1] = fill.color[1];
    o[2] = fill.color[0];
    return;
  }
  const uint8_t* p = PatternPixelAt(pattern, x, y);
  for (int c = 0; c < 3; ++c) o[c] = fill.turn ? static_cast<uint8_t>(255 - p[c]) : p[c];
}

// The blend of one composition pixel K over the image pixel I, written to `o` (which may be I).
inline void BlendOver(const PictureFill& fill, const uint8_t* k, const uint8_t* i, int32_t mask_level, uint8_t* o) {
  const int32_t t = fill.trans;
  // All of i is read into locals and k is used before o is written, so o may be the same pixel as
  // i or k.
  const int32_t ir = i[2], ig = i[1], ib = i[0];
  int32_t r = ir, g = ig, b = ib;
  // The mask level 0..255 becomes 0..100: level 255 gives tr = 100, which in mode 0 keeps the
  // image; no mask gives tr = 0, the composition alone.
  const int32_t tr = mask_level < 0 ? 0 : mask_level * 100 / 255;
  if (fill.mode == 0) {  // "標準", as BlendPixel has it
    r = (ir * tr + k[2] * (100 - tr)) / 100;
    g = (ig * tr + k[1] * (100 - tr)) / 100;
    b = (ib * tr + k[0] * (100 - tr)) / 100;
  } else {
    BlendPixel(fill.mode, tr, k[2], k[1], k[0], r, g, b);
  }
  // fill.trans then mixes the blend back toward the image: t = 100 keeps the image, t = 0 the
  // blend.
  o[2] = static_cast<uint8_t>(ClampInt((ir * t + (100 - t) * r) / 100, 0, 255));
  o[1] = static_cast<uint8_t>(ClampInt((ig * t + (100 - t) * g) / 100, 0, 255));
  o[0] = static_cast<uint8_t>(ClampInt((ib * t + (100 - t) * b) / 100, 0, 255));
}

}  // namespace

Bitmap BuildShapeMap(const Bitmap& shape, int32_t W, int32_t H, const ShapeSettings& s, ProgressSink& sink) {
  Bitmap map;
  if (W < 1 || H < 1) return map;
  // The map starts white and stays white when the shape is empty.
  map.SetSize(W, H, 255, 255, 255);
  const MapSampler sampler(shape, W, H, s);
  if (sampler.Empty()) return map;
  for (int32_t y = 0; y < H; ++y) {
    const double fy0 = sampler.RowPosition(y);
    uint8_t* out = map.ScanLine(y);
    for (int32_t x = 0; x < W; ++x) sampler.Pixel(x, fy0, out + static_cast<size_t>(x) * 3);
    sink.ReportProgress(H, y);
    sink.Pump();
  }
  return map;
}

void DeformIntoShape(const Bitmap& image, const Bitmap& map, bool rows, Bitmap& comp, ProgressSink& sink) {
  const int32_t W = image.Width(), H = image.Height();
  // Sizes that differ from the image's leave comp untouched.
  if (W < 1 || H < 1 || map.Width() != W || map.Height() != H || comp.Width() != W || comp.Height() != H) return;
  if (rows) {
    std::vector<int32_t> dark(static_cast<size_t>(W));
    for (int32_t y = 0; y < H; ++y) {
      const uint8_t* mrow = map.ScanLine(y);
      // Dark x positions are gathered in ascending order, so the image row keeps its left-to-right
      // order inside the shape.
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
  // Pass 1 counts the dark pixels of column x into first[x + 1].
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* mrow = map.ScanLine(y);
    for (int32_t x = 0; x < W; ++x)
      if (ShapeDark(mrow + static_cast<size_t>(x) * 3)) ++first[static_cast<size_t>(x) + 1];
  }
  // The prefix sum makes first[x] the start of column x's positions and first[W] their total:
  // counts 2, 0, 3 give starts 0, 2, 2 and total 5.
  for (size_t x = 0; x < static_cast<size_t>(W); ++x) first[x + 1] += first[x];
  // At least one entry, so data() points into storage even when nothing is dark; DeformLine then
  // returns at n = 0.
  std::vector<int32_t> dark(first.back() > 0 ? first.back() : 1);
  // fill holds each column's write cursor; pass 2 walks the rows top to bottom, so each column's
  // positions come out ascending.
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

Bitmap ShapeDeformSteps(const Bitmap& image, const Bitmap& mask, const Bitmap& shape, const Bitmap& pattern,
                        const ShapeSettings& s, ProgressSink& sink) {
  const int32_t W = image.Width(), H = image.Height();
  if (W < 1 || H < 1) return Bitmap();
  // The deformation writes over the background, and the blend reads that composition into a copy
  // of the image, row by row in scan order.
  Bitmap comp = ShapeBackground(W, H, pattern, s.fill, sink);
  const Bitmap map = BuildShapeMap(shape, W, H, s, sink);
  DeformIntoShape(image, map, s.rows, comp, sink);
  Bitmap out = image;
  // A mask of another size than the image is ignored.
  const bool use_mask = s.fill.use_mask && mask.Width() == W && mask.Height() == H;
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* krow = comp.ScanLine(y);
    const uint8_t* mrow = use_mask ? mask.ScanLine(y) : nullptr;
    uint8_t* orow = out.ScanLine(y);
    for (int32_t x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      BlendOver(s.fill, krow + i, orow + i, mrow ? mrow[i] : -1, orow + i);
    }
    sink.ReportProgress(H, y);
    sink.Pump();
  }
  return out;
}

Bitmap ShapeDeform(const Bitmap& image, const Bitmap& mask, const Bitmap& shape, const Bitmap& pattern,
                   const ShapeSettings& s, ProgressSink& sink) {
  const int32_t W = image.Width(), H = image.Height();
  if (W < 1 || H < 1) return Bitmap();
  Bitmap out(W, H);  // every pixel is written below
  const bool use_mask = s.fill.use_mask && mask.Width() == W && mask.Height() == H;
  const MapSampler sampler(shape, W, H, s);
  auto put = [](uint8_t* o, const uint8_t* a) {
    o[0] = a[0];
    o[1] = a[1];
    o[2] = a[2];
  };
  if (s.rows) {
    // One row of composition at a time: background, dark slots from the sampler, the deformed
    // image row, then the blend straight into out.
    std::vector<uint8_t> comp(static_cast<size_t>(W) * 3);
    std::vector<int32_t> dark(static_cast<size_t>(W));
    for (int32_t y = 0; y < H; ++y) {
      uint8_t* c = comp.data();
      for (int32_t x = 0; x < W; ++x) BackgroundPixel(s.fill, pattern, x, y, c + static_cast<size_t>(x) * 3);
      int32_t n = 0;
      // With an empty shape no slot is dark, and the row's composition is the background alone.
      if (!sampler.Empty()) {
        const double fy0 = sampler.RowPosition(y);
        for (int32_t x = 0; x < W; ++x)
          if (sampler.Dark(x, fy0)) dark[static_cast<size_t>(n++)] = x;
      }
      const uint8_t* irow = image.ScanLine(y);
      DeformLine(
          W, dark.data(), n, [irow](int32_t i) { return irow + static_cast<size_t>(i) * 3; },
          [c, &put](int32_t j, const uint8_t* a) { put(c + static_cast<size_t>(j) * 3, a); });
      const uint8_t* mrow = use_mask ? mask.ScanLine(y) : nullptr;
      uint8_t* orow = out.ScanLine(y);
      for (int32_t x = 0; x < W; ++x) {
        const size_t i = static_cast<size_t>(x) * 3;
        BlendOver(s.fill, c + i, irow + i, mrow ? mrow[i] : -1, orow + i);
      }
      sink.ReportProgress(H, y);
      sink.Pump();
    }
    return out;
  }
  // Columns, in strips: the dark flags of a strip of columns, then its background and
  // deformation straight into `out`, which holds the composition until every strip is done. The
  // blend follows in scan order over the whole picture, as in the four steps: a blend mode that
  // draws from the shared generator ("点ノイズ") takes its draws pixel by pixel along the rows.
  constexpr int32_t kStrip = 64;
  // The flags hold one strip, H × 64 bytes whatever W is; the last, narrower strip packs its rows
  // at stride sw.
  std::vector<uint8_t> flags(static_cast<size_t>(H) * kStrip);
  std::vector<int32_t> dark(static_cast<size_t>(H));
  for (int32_t x0 = 0; x0 < W; x0 += kStrip) {
    const int32_t sw = W - x0 < kStrip ? W - x0 : kStrip;
    // Flags and background are made row by row across the strip before any of its columns is
    // deformed.
    for (int32_t y = 0; y < H; ++y) {
      const double fy0 = sampler.Empty() ? 0.0 : sampler.RowPosition(y);
      uint8_t* f = flags.data() + static_cast<size_t>(y) * static_cast<size_t>(sw);
      uint8_t* c = out.ScanLine(y) + static_cast<size_t>(x0) * 3;
      for (int32_t dx = 0; dx < sw; ++dx) {
        f[dx] = !sampler.Empty() && sampler.Dark(x0 + dx, fy0);
        BackgroundPixel(s.fill, pattern, x0 + dx, y, c + static_cast<size_t>(dx) * 3);
      }
    }
    for (int32_t dx = 0; dx < sw; ++dx) {
      int32_t n = 0;
      for (int32_t y = 0; y < H; ++y)
        if (flags[static_cast<size_t>(y) * static_cast<size_t>(sw) + static_cast<size_t>(dx)]) dark[static_cast<size_t>(n++)] = y;
      const size_t cx = static_cast<size_t>(x0 + dx) * 3;
      DeformLine(
          H, dark.data(), n, [&image, cx](int32_t i) { return image.ScanLine(i) + cx; },
          [&out, &put, cx](int32_t j, const uint8_t* a) { put(out.ScanLine(j) + cx, a); });
      sink.ReportProgress(W, x0 + dx);
      sink.Pump();
    }
  }
  // The composition held in out is blended over the image in place, in scan order; this pass
  // reports no progress.
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* mrow = use_mask ? mask.ScanLine(y) : nullptr;
    const uint8_t* irow = image.ScanLine(y);
    uint8_t* orow = out.ScanLine(y);
    for (int32_t x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      BlendOver(s.fill, orow + i, irow + i, mrow ? mrow[i] : -1, orow + i);
    }
  }
  return out;
}

}  // namespace kavrin
