#include "geometry/shear.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/numeric.h"
#include "base/steady_rows.h"
#include "catalogue/thumbnail.h"
#include "geometry/bilinear.h"
#include "geometry/expand.h"

namespace kavrin {

namespace {

// Offset of the real position from the moving coordinate along the shear, for line `k` of
// `lines` (columns of the vertical shear, rows of the horizontal one), as the extended-precision
// term of the position: P > 0 adds it to (coordinate + P), P <= 0 to the coordinate.
inline long double ShiftTerm(int32_t p, int32_t k, int32_t lines) {
  if (lines <= 1) return 0.0L;  // 0 / 0: no shift
  if (p > 0) return static_cast<long double>(-int64_t{p} * k) / (lines - 1);
  return static_cast<long double>(int64_t{-p} * k) / (lines - 1);
}

inline double Position(int32_t coord, int32_t p, long double term, bool noShift) {
  if (noShift) return coord;
  if (p > 0) return static_cast<double>(static_cast<long double>(int64_t{coord} + p) + term);
  return static_cast<double>(term + static_cast<long double>(coord));
}

inline void Put(const uint8_t* cur, const uint8_t* prev, double f, bool blend, uint8_t* out) {
  if (!blend) {
    out[0] = cur[0];
    out[1] = cur[1];
    out[2] = cur[2];
    return;
  }
  const long double fe = f;  // the blend in extended precision
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(ToInt((1 - fe) * cur[c] + fe * prev[c] + 0.5L));
}

void FillRow(uint8_t* row, int32_t w, const uint8_t bg[3]) {
  for (int32_t x = 0; x < w; ++x, row += 3) {
    row[0] = bg[0];
    row[1] = bg[1];
    row[2] = bg[2];
  }
}

// Shears `src` (and `srcMask` when given) into `dst` (and `dstMask`), whose sizes are set and whose
// pixels are not yet written: every target pixel that no source pixel reaches takes the colour
// (the mask 255).
//
// The source rows run in parallel bands. In the horizontal shear a source row writes only its own
// target row, in order. In the vertical shear a column's target row trunc(pos) never falls as the
// source row grows, so the source rows that land on one target pixel follow each other; the one
// loop leaves the last of them there, and so does this: a pixel is written only when the next
// source row lands elsewhere.
void ShearInto(const Bitmap& src, const Bitmap* srcMask, Bitmap& dst, Bitmap* dstMask, const ShearOptions& o,
               ProgressSink& sink) {
  const int32_t w = src.Width(), h = src.Height();
  const int32_t p = o.amount;
  const bool vertical = o.axis == ShearAxis::Vertical;
  uint8_t bg[3];
  SlotBytes(o.colour, bg);
  const uint8_t white[3] = {255, 255, 255};
  if (vertical) {
    EveryRowQuiet(dst.Height(), [&](int32_t t) {
      FillRow(dst.ScanLine(t), w, bg);
      if (dstMask) std::memset(dstMask->ScanLine(t), 255, dstMask->Stride());
    });
    const int32_t limit = dst.Height() - 1;
    const bool noShift = w <= 1;
    std::vector<long double> term(static_cast<size_t>(w));
    for (int32_t x = 0; x < w; ++x) term[static_cast<size_t>(x)] = ShiftTerm(p, x, w);
    const std::vector<uint8_t*> rows = RowTable(dst);
    std::vector<uint8_t*> mrows;
    if (dstMask && srcMask) mrows = RowTable(*dstMask);
    EveryRow(sink, h, [&](int32_t y) {
      const uint8_t* cur = src.ScanLine(y);
      const uint8_t* prev = y > 0 ? src.ScanLine(y - 1) : cur;
      const uint8_t* mcur = srcMask ? srcMask->ScanLine(y) : nullptr;
      const uint8_t* mprev = srcMask && y > 0 ? srcMask->ScanLine(y - 1) : mcur;
      const bool blend = o.quality && y > 0 && y < h - 1;
      const bool last = y == h - 1;
      for (int32_t x = 0; x < w; ++x) {
        const long double tx = term[static_cast<size_t>(x)];
        const double pos = Position(y, p, tx, noShift);
        const int32_t t = ClampInt(ToInt(pos), 0, limit);
        if (!last && ClampInt(ToInt(Position(y + 1, p, tx, noShift)), 0, limit) == t) continue;
        const double f = pos - t;
        const size_t off = static_cast<size_t>(x) * 3;
        Put(cur + off, prev + off, f, blend, rows[static_cast<size_t>(t)] + off);
        if (mcur && !mrows.empty()) Put(mcur + off, mprev + off, f, blend, mrows[static_cast<size_t>(t)] + off);
      }
    });
  } else {
    const int32_t limit = dst.Width() - 1;
    const bool noShift = h <= 1;
    EveryRow(sink, h, [&](int32_t y) {
      const long double term = ShiftTerm(p, y, h);
      const uint8_t* row = src.ScanLine(y);
      uint8_t* out = dst.ScanLine(y);
      FillRow(out, dst.Width(), bg);
      const uint8_t* mrow = srcMask ? srcMask->ScanLine(y) : nullptr;
      uint8_t* mout = dstMask ? dstMask->ScanLine(y) : nullptr;
      if (mout) FillRow(mout, dstMask->Width(), white);
      if (!mrow) mout = nullptr;
      for (int32_t x = 0; x < w; ++x) {
        const double pos = Position(x, p, term, noShift);
        const int32_t t = ClampInt(ToInt(pos), 0, limit);
        const double f = pos - t;
        const bool blend = o.quality && x > 0 && x < w - 1;
        const size_t off = static_cast<size_t>(x) * 3;
        const size_t to = static_cast<size_t>(t) * 3;
        Put(row + off, row + off - (x > 0 ? 3 : 0), f, blend, out + to);
        if (mout) Put(mrow + off, mrow + off - (x > 0 ? 3 : 0), f, blend, mout + to);
      }
    });
  }
}

// The target sizes: the canvas grows by |P| along the shear.
void MakeTargets(const Bitmap& src, const ShearOptions& o, Bitmap& dst, Bitmap* dstMask) {
  const int32_t grow = std::abs(ClampInt(o.amount, -kShearMax, kShearMax));
  int32_t w = src.Width(), h = src.Height();
  if (o.axis == ShearAxis::Vertical)
    h += grow;
  else
    w += grow;
  dst.SetSizeForOverwrite(w, h);
  if (dstMask) dstMask->SetSizeForOverwrite(w, h);
}

}  // namespace

PicturePair ShearDocument(const Bitmap& image, const Bitmap* mask, const ShearOptions& options, ProgressSink& sink) {
  if (image.Empty()) return {};
  ShearOptions o = options;
  o.amount = ClampInt(o.amount, -kShearMax, kShearMax);
  mask = MaskOf(image, mask);
  PicturePair out;
  MakeTargets(image, o, out.image, &out.mask);
  ShearInto(image, mask, out.image, &out.mask, o, sink);
  return out;
}

Bitmap ShearPicture(const Bitmap& picture, const ShearOptions& options) {
  Bitmap out;
  if (picture.Empty()) return out;
  ShearOptions o = options;
  o.amount = ClampInt(o.amount, -kShearMax, kShearMax);
  MakeTargets(picture, o, out, nullptr);
  ShearInto(picture, nullptr, out, nullptr, o, NullProgressSink::Instance());
  return out;
}

ShearPreview MakeShearPreview(const Bitmap& image, const ShearOptions& options) {
  ShearPreview pv;
  if (image.Empty()) return pv;
  const int32_t w = image.Width(), h = image.Height();
  ShearOptions o = options;
  o.amount = ClampInt(o.amount, -kShearMax, kShearMax);
  Bitmap thumb;
  if (w <= kShearPreviewW && h <= kShearPreviewH) {
    thumb = image;  // shown at its own size, sheared by the amount itself
  } else {
    const ThumbnailSize ts = FittedThumbnailSize(w, h, PreviewBox{kShearPreviewW, kShearPreviewH, false});
    thumb = ResampleBilinear(image, ts.width, ts.height);
    o.amount = static_cast<int32_t>(int64_t{ts.width} * o.amount / w);
  }
  pv.amount = o.amount;
  pv.picture = ShearPicture(thumb, o);
  pv.left = (kShearPreviewW - pv.picture.Width()) / 2;
  pv.top = (kShearPreviewH - pv.picture.Height()) / 2;
  return pv;
}

std::string ShearLabel(ShearAxis axis, int32_t amount) {
  if (amount == 0) return "変形しない";
  const bool v = axis == ShearAxis::Vertical;
  const char* dir = amount > 0 ? (v ? "上方向に " : "右方向に ") : (v ? "下方向に " : "左方向に ");
  return std::string(dir) + std::to_string(std::abs(amount)) + " px 変形する";
}

}  // namespace kavrin
