/*
 * Scales a keyed mark picture so its key colour neither spreads nor mixes into its edges, gives
 * the stamp's top-left corner for each base, and stamps the mark onto an image in place.
 * ResampleMark produces the stamp, MarkPosition its origin, and StampMark writes the stamp row by
 * row, clamping targets onto the image and mixing through the fill settings and an optional mask.
 * ResampleMark and StampMark each take the key colour from the top-left pixel of the picture they
 * read.
 */
#include "effects/mark.h"

#include <vector>

#include "base/numeric.h"
#include "base/pixel.h"
#include "geometry/bilinear.h"

namespace kavrin {

Bitmap ResampleMark(const Bitmap& src, int32_t dw, int32_t dh, bool key, ProgressSink* sink) {
  if (!key) return ResampleBilinear(src, dw, dh, sink);
  Bitmap target;
  const int32_t sw = src.Width(), sh = src.Height();
  // A target size below 1 or an empty source returns the empty bitmap before any pixel is read, so
  // src(0, 0) below always exists.
  if (dw < 1 || dh < 1 || sw <= 0 || sh <= 0) return target;
  target.SetSize(dw, dh);
  const uint8_t* k = src.Pixel(0, 0);
  const uint8_t K[3] = {k[0], k[1], k[2]};
  // Column taps depend only on x, so they are computed once and shared by every row.
  std::vector<BilinearTap> taps(static_cast<size_t>(dw));
  for (int32_t x = 0; x < dw; ++x) taps[static_cast<size_t>(x)] = MakeBilinearTap(static_cast<double>(x) * sw / dw, sw);
  for (int32_t y = 0; y < dh; ++y) {
    const BilinearTap ty = MakeBilinearTap(static_cast<double>(y) * sh / dh, sh);
    const uint8_t* r0 = src.ScanLine(ty.index);
    const uint8_t* r1 = ty.next ? src.ScanLine(ty.index + 1) : r0;
    const double fy = ty.frac;
    uint8_t* out = target.ScanLine(y);
    for (int32_t x = 0; x < dw; ++x) {
      const BilinearTap& tx = taps[static_cast<size_t>(x)];
      const size_t off = static_cast<size_t>(tx.index) * 3;
      const uint8_t* p00 = r0 + off;
      const uint8_t* p10 = tx.next ? p00 + 3 : p00;
      const uint8_t* p01 = r1 + off;
      // p11 falls back to p00, not to p01 or p10, whenever either axis has no next pixel.
      const uint8_t* p11 = (tx.next && ty.next) ? p01 + 3 : p00;
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      // Only the top-left neighbour decides whether the output is the key; key-coloured channels
      // of p10, p01 and p11 are replaced by p00's below, so they never pull the mix toward K.
      if (p00[0] == K[0] && p00[1] == K[1] && p00[2] == K[2]) {
        o[0] = K[0];
        o[1] = K[1];
        o[2] = K[2];
        continue;
      }
      const double fx = tx.frac;
      for (int c = 0; c < 3; ++c) {
        const double a = p00[c];
        const double b = p10[c] == K[c] ? a : p10[c];
        const double d = p01[c] == K[c] ? a : p01[c];
        const double e = p11[c] == K[c] ? a : p11[c];
        const double top = a * (1 - fx) + b * fx;
        const double bottom = d * (1 - fx) + e * fx;
        const double v = (1 - fy) * top + fy * bottom;
        // Adding 0.5 before ToInt rounds the non-negative mix to nearest, so 127.5 becomes 128.
        o[c] = static_cast<uint8_t>(ToInt(v + 0.5));
      }
    }
    // The sink is optional here; a null sink skips both progress and pumping.
    if (sink) {
      sink->ReportProgress(dh, y);
      sink->Pump();
    }
  }
  return target;
}

MarkOrigin MarkPosition(MarkBase base, int32_t W, int32_t H, int32_t w, int32_t h) {
  switch (base) {
    case MarkBase::LeftTop: return {0, 0};
    case MarkBase::LeftBottom: return {0, H - h};
    case MarkBase::RightTop: return {W - w, 0};
    case MarkBase::RightBottom: return {W - w, H - h};
    case MarkBase::Centre: return {(W - w) / 2, (H - h) / 2};
  }
  // Reached only for a base value outside the enumerators, which falls back to the top-left
  // corner.
  return {0, 0};
}

void StampMark(Bitmap& image, const Bitmap& mask, const Bitmap& stamp, const Bitmap& pattern, MarkOrigin at,
               const MarkSettings& s, ProgressSink& sink) {
  const int32_t W = image.Width(), H = image.Height();
  const int32_t w = stamp.Width(), h = stamp.Height();
  if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
  PictureFill fill = s.fill;
  fill.pattern = s.kind == MarkFillKind::Pattern;
  // A mask of any other size is ignored, so mrow below is only read when it covers every clamped
  // target.
  fill.use_mask = fill.use_mask && mask.Width() == W && mask.Height() == H;
  const uint8_t* k0 = stamp.Pixel(0, 0);
  const uint8_t K[3] = {k0[0], k0[1], k0[2]};
  const int32_t t = fill.trans;
  for (int32_t y = 0; y < h; ++y) {
    const int32_t ty = ClampInt(y + at.top, 0, H - 1);
    const uint8_t* srow = stamp.ScanLine(y);
    uint8_t* irow = image.ScanLine(ty);
    const uint8_t* mrow = fill.use_mask ? mask.ScanLine(ty) : nullptr;
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = srow + static_cast<size_t>(x) * 3;
      if (s.key && p[0] == K[0] && p[1] == K[1] && p[2] == K[2]) continue;
      const int32_t tx = ClampInt(x + at.left, 0, W - 1);
      uint8_t* px = irow + static_cast<size_t>(tx) * 3;
      // The level is the mask's blue byte at the target; without a mask 255 is passed on, and Hold
      // uses 0 instead.
      const int32_t m = mrow ? mrow[static_cast<size_t>(tx) * 3] : 255;
      if (s.kind == MarkFillKind::Hold) {
        // A mask byte of 128 gives 128 × 100 / 255 = 50 as BlendPixel's transparency.
        const int32_t tr = mrow ? m * 100 / 255 : 0;
        const int32_t ir = px[2], ig = px[1], ib = px[0];
        int32_t r = ir, g = ig, b = ib;
        BlendPixel(fill.mode, tr, p[2], p[1], p[0], r, g, b);
        // t is the share the unprocessed pixel keeps: t 25, image 200 and blend 100 give (5000 +
        // 7500) / 100 = 125; t 0 keeps the blend alone.
        px[2] = static_cast<uint8_t>(ClampInt((ir * t + (100 - t) * r) / 100, 0, 255));
        px[1] = static_cast<uint8_t>(ClampInt((ig * t + (100 - t) * g) / 100, 0, 255));
        px[0] = static_cast<uint8_t>(ClampInt((ib * t + (100 - t) * b) / 100, 0, 255));
      } else {
        // The image pixel is copied first because ApplyPictureFill writes its result over px,
        // which is also its unprocessed input.
        const uint8_t i[3] = {px[0], px[1], px[2]};
        const uint8_t* pat = fill.pattern ? PatternPixelAt(pattern, x, y) : nullptr;
        ApplyPictureFill(fill, i, m, p, pat, px);
      }
    }
    sink.ReportProgress(h, y);
    sink.Pump();
  }
}

}  // namespace kavrin
