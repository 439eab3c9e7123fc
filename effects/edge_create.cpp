/*
 * Builds the border effect: a frame picture is stretched, clipped to the image and shifted
 * cyclically into a white layer, and each image pixel is then filled by how dark that layer is
 * there. BuildFrameLayer makes the whole layer for EdgeCreate. EdgeCreateFramed samples the same
 * layer one row at a time into a reused buffer. Both fill passes call ApplyPictureFill per pixel
 * and report progress after every row.
 */
#include "effects/edge_create.h"

#include <cstring>
#include <vector>

#include "base/numeric.h"
#include "geometry/bilinear.h"

namespace kavrin {

// For example, 200 × 100 into 180 × 180 gives fw = 360 and fh = 90, so bw < fw selects 180 × 90 at
// left 0, top 45. The 64-bit products keep w0 × bh from overflowing.
FittedSize FitKeepingProportions(int32_t w0, int32_t h0, int32_t bw, int32_t bh) {
  FittedSize r;
  // An empty picture keeps size 0 × 0 and sits at the box centre.
  if (w0 <= 0 || h0 <= 0) {
    r.left = bw / 2;
    r.top = bh / 2;
    return r;
  }
  const int32_t fw = static_cast<int32_t>(int64_t{w0} * bh / h0);
  const int32_t fh = static_cast<int32_t>(int64_t{h0} * bw / w0);
  if (bw < fw) {
    r.w = bw;
    r.h = fh;
  } else if (bh < fh) {
    r.w = fw;
    r.h = bh;
  } else {
    r.w = bw;
    r.h = bh;
  }
  r.left = (bw - r.w) / 2;
  r.top = (bh - r.h) / 2;
  return r;
}

Bitmap BuildFrameLayer(const Bitmap& frame, int32_t W, int32_t H, const FrameGeometry& g, ProgressSink* sink) {
  Bitmap layer;
  if (W < 1 || H < 1) return layer;
  // The stretched frame: empty when a side is below 1 or there is no frame picture.
  const Bitmap stretched = ResampleBilinear(frame, g.w, g.h, sink);
  const int32_t cw = stretched.Width() < W ? stretched.Width() : W;
  const int32_t ch = stretched.Height() < H ? stretched.Height() : H;
  // Reduced modulo the picture's size, so the column split below works with a shift in 0..W−1.
  const int32_t ox = PosMod(g.ox, W);
  const int32_t oy = PosMod(g.oy, H);
  layer.SetSize(W, H, 255, 255, 255);
  // Copy and shift in one pass: source row y lands on row (y + oy) mod H, its columns split at
  // the wrap into two runs.
  for (int32_t y = 0; y < H; ++y) {
    if (y < ch) {
      const uint8_t* src = stretched.ScanLine(y);
      uint8_t* dst = layer.ScanLine((y + oy) % H);
      // For example, W = 100, ox = 80, cw = 50 sends 20 columns to 80..99 and the other 30 to
      // 0..29.
      const int32_t first = cw < W - ox ? cw : W - ox;  // columns before the wrap
      std::memcpy(dst + static_cast<size_t>(ox) * 3, src, static_cast<size_t>(first) * 3);
      if (cw > first) std::memcpy(dst, src + static_cast<size_t>(first) * 3, static_cast<size_t>(cw - first) * 3);
    }
    if (sink) {
      sink->ReportProgress(H, y);
      sink->Pump();
    }
  }
  return layer;
}

// A layer of another size reads as white, which gives strength 0 at every pixel.
Bitmap EdgeCreate(const Bitmap& image, const Bitmap& mask, const Bitmap& layer, const Bitmap& pattern,
                  const PictureFill& fill_in, ProgressSink& sink) {
  Bitmap out = image;
  const int32_t W = image.Width(), H = image.Height();
  PictureFill fill = fill_in;
  fill.use_mask = fill.use_mask && mask.Width() == W && mask.Height() == H;
  const bool layer_ok = layer.Width() == W && layer.Height() == H;
  static const uint8_t kWhite[3] = {255, 255, 255};
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* irow = image.ScanLine(y);
    uint8_t* orow = out.ScanLine(y);
    const uint8_t* lrow = layer_ok ? layer.ScanLine(y) : nullptr;
    const uint8_t* mrow = fill.use_mask ? mask.ScanLine(y) : nullptr;
    for (int32_t x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      const uint8_t* pat = fill.pattern ? PatternPixelAt(pattern, x, y) : nullptr;
      // The mask level is the mask pixel's B byte; 255 is passed when no mask is read, and
      // ApplyPictureFill then ignores it.
      ApplyPictureFill(fill, irow + i, mrow ? mrow[i] : 255, lrow ? lrow + i : kWhite, pat, orow + i);
    }
    sink.ReportProgress(H, y);
    sink.Pump();
  }
  return out;
}

Bitmap EdgeCreateFramed(const Bitmap& image, const Bitmap& mask, const Bitmap& frame, const FrameGeometry& g,
                        const Bitmap& pattern, const PictureFill& fill_in, ProgressSink& sink) {
  Bitmap out = image;
  const int32_t W = image.Width(), H = image.Height();
  if (W < 1 || H < 1) return out;
  PictureFill fill = fill_in;
  fill.use_mask = fill.use_mask && mask.Width() == W && mask.Height() == H;
  const int32_t sw = frame.Width(), sh = frame.Height();
  // Without a usable frame, cw and ch are 0, so no row is framed and in "標準" the output stays the
  // image.
  const bool has_frame = sw > 0 && sh > 0 && g.w >= 1 && g.h >= 1;
  const int32_t cw = has_frame ? (g.w < W ? g.w : W) : 0;
  const int32_t ch = has_frame ? (g.h < H ? g.h : H) : 0;
  const int32_t ox = PosMod(g.ox, W), oy = PosMod(g.oy, H);
  std::vector<BilinearTap> taps(static_cast<size_t>(cw));
  // Column taps depend only on x, so they are made once; column x reads source position x × sw /
  // g.w.
  for (int32_t x = 0; x < cw; ++x) taps[static_cast<size_t>(x)] = MakeBilinearTap(static_cast<double>(x) * sw / g.w, sw);
  std::vector<uint8_t> stretched(static_cast<size_t>(cw) * 3);
  std::vector<uint8_t> layer(static_cast<size_t>(W) * 3);
  const bool normal = fill.mode == 0;
  for (int32_t y = 0; y < H; ++y) {
    // Undoes the vertical shift: layer row yy lands on (yy + oy) mod H, and oy lies in 0..H−1, so
    // one + H suffices.
    const int32_t yy = y - oy < 0 ? y - oy + H : y - oy;  // the layer row before the shift
    const bool framed = yy < ch;
    // An unframed row is all white, which in "標準" leaves the copied image row as it is, so it is
    // skipped; other modes may still change white pixels.
    if (framed || !normal) {
      // Reset every row: a framed row writes only cw columns, and the rest must be white, not the
      // previous row's samples.
      std::memset(layer.data(), 255, layer.size());
      if (framed) {
        const BilinearTap ty = MakeBilinearTap(static_cast<double>(yy) * sh / g.h, sh);
        const uint8_t* r0 = frame.ScanLine(ty.index);
        const uint8_t* r1 = ty.next ? frame.ScanLine(ty.index + 1) : r0;
        BilinearRowSamples(r0, r1, ty.next, ty.frac, taps.data(), cw, stretched.data());
        const int32_t first = cw < W - ox ? cw : W - ox;
        std::memcpy(layer.data() + static_cast<size_t>(ox) * 3, stretched.data(), static_cast<size_t>(first) * 3);
        if (cw > first)
          std::memcpy(layer.data(), stretched.data() + static_cast<size_t>(first) * 3, static_cast<size_t>(cw - first) * 3);
      }
      const uint8_t* irow = image.ScanLine(y);
      uint8_t* orow = out.ScanLine(y);
      const uint8_t* mrow = fill.use_mask ? mask.ScanLine(y) : nullptr;
      for (int32_t x = 0; x < W; ++x) {
        const size_t i = static_cast<size_t>(x) * 3;
        const uint8_t* p = layer.data() + i;
        // This is the same S as in ApplyPictureFill; at S = 0 the mask gives T = 0 and the
        // transparency step returns I, which out already holds.
        if (normal && (765 - p[0] - p[1] - p[2]) / 3 * 100 / 255 == 0) continue;  // strength 0 keeps I
        const uint8_t* pat = fill.pattern ? PatternPixelAt(pattern, x, y) : nullptr;
        ApplyPictureFill(fill, irow + i, mrow ? mrow[i] : 255, p, pat, orow + i);
      }
    }
    sink.ReportProgress(H, y);
    sink.Pump();
  }
  return out;
}

}  // namespace kavrin
