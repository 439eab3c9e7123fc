#include "effects/mix.h"

#include <algorithm>
#include <cstring>

#include "base/pixel.h"
#include "effects/pattern.h"

namespace kavrin {

int32_t TextureProportion(const uint8_t* bgr, bool gray, int32_t channel, bool turn) {
  int32_t t;
  if (gray)
    t = (bgr[2] * 2990 + bgr[1] * 5870 + bgr[0] * 1140) / 25500;
  else
    t = bgr[channel == 1 ? 1 : (channel == 2 ? 0 : 2)] * 100 / 255;
  return turn ? 100 - t : t;
}

namespace {

// `pic` when it has the document's size; else a copy of the document with the overlap of `pic`.
const Bitmap& AtDocSize(const Bitmap& pic, const Bitmap& doc, Bitmap& holder) {
  if (pic.Width() == doc.Width() && pic.Height() == doc.Height()) return pic;
  holder = doc;
  const int32_t w = std::min(pic.Width(), doc.Width()), h = std::min(pic.Height(), doc.Height());
  if (w > 0)  // a 0-wide picture has no rows to copy
    for (int32_t y = 0; y < h; ++y) std::memcpy(holder.ScanLine(y), pic.ScanLine(y), static_cast<size_t>(w) * 3);
  return holder;
}

// One row's pictures.
struct Row {
  const uint8_t* b;  // base
  const uint8_t* t;  // top
  const uint8_t* d;  // document
  const uint8_t* p;  // pattern (nullptr: percentage)
  const uint8_t* k;  // mask (nullptr: none on this row)
  uint8_t* o;
};

// Pixels x0 .. x1 − 1 of a row: Normal = the bmNormal formula written out (else BlendPixel),
// Texture = the proportion from the pattern, Masked = the mask blend over the document.
template <bool Normal, bool Texture, bool Masked>
void MixRow(const Row& r, int32_t x0, int32_t x1, int32_t percent, const MixSettings& s) {
  for (int32_t x = x0; x < x1; ++x) {
    const size_t i = static_cast<size_t>(x) * 3;
    const int32_t T = Texture ? TextureProportion(r.p + i, s.gray, s.channel, s.turn) : percent;
    int32_t cr, cg, cb;
    if constexpr (Normal) {
      const int32_t U = 100 - T;
      cb = (r.t[i] * T + r.b[i] * U) / 100;
      cg = (r.t[i + 1] * T + r.b[i + 1] * U) / 100;
      cr = (r.t[i + 2] * T + r.b[i + 2] * U) / 100;
    } else {
      cr = r.t[i + 2];
      cg = r.t[i + 1];
      cb = r.t[i];
      BlendPixel(s.mode, T, r.b[i + 2], r.b[i + 1], r.b[i], cr, cg, cb);
    }
    if constexpr (Masked) {
      const int32_t K = r.k[i] * 100 / 255, V = 100 - K;
      cb = (r.d[i] * K + cb * V) / 100;
      cg = (r.d[i + 1] * K + cg * V) / 100;
      cr = (r.d[i + 2] * K + cr * V) / 100;
    }
    r.o[i] = static_cast<uint8_t>(cb);
    r.o[i + 1] = static_cast<uint8_t>(cg);
    r.o[i + 2] = static_cast<uint8_t>(cr);
  }
}

// The masked part of a row (x < kw), then the rest; each loop with its choices fixed.
template <bool Normal>
void MixRowParts(const Row& r, int32_t kw, int32_t w, int32_t percent, const MixSettings& s) {
  if (r.p) {
    MixRow<Normal, true, true>(r, 0, kw, percent, s);
    MixRow<Normal, true, false>(r, kw, w, percent, s);
  } else {
    MixRow<Normal, false, true>(r, 0, kw, percent, s);
    MixRow<Normal, false, false>(r, kw, w, percent, s);
  }
}

}  // namespace

Bitmap MixPictures(const Bitmap& base_in, const Bitmap& top_in, const Bitmap* pattern_in, const Bitmap& doc,
                   const Bitmap& mask, const MixSettings& s, ProgressSink& sink) {
  const int32_t w = doc.Width(), h = doc.Height();
  if (doc.Empty()) return Bitmap();
  Bitmap base_h, top_h, pat_h;
  const Bitmap& base = AtDocSize(base_in, doc, base_h);
  const Bitmap& top = AtDocSize(top_in, doc, top_h);
  const Bitmap* pattern = nullptr;
  if (s.texture) {
    if (pattern_in && pattern_in->Width() == w && pattern_in->Height() == h) {
      pattern = pattern_in;
    } else {
      pat_h = TilePicture(pattern_in ? *pattern_in : Bitmap(), w, h);
      pattern = &pat_h;
    }
  }
  const bool use_mask = s.use_mask && !mask.Empty();
  const int32_t mw = use_mask ? mask.Width() : 0, mh = use_mask ? mask.Height() : 0;
  const int32_t percent = std::clamp(s.percent, 0, 100);
  const bool normal = s.mode == bmNormal;

  Bitmap out(w, h);
  for (int32_t y = 0; y < h; ++y) {
    Row row{base.ScanLine(y), top.ScanLine(y), doc.ScanLine(y), pattern ? pattern->ScanLine(y) : nullptr,
            use_mask && y < mh ? mask.ScanLine(y) : nullptr, out.ScanLine(y)};
    const int32_t kw = row.k ? std::min(mw, w) : 0;
    if (normal)
      MixRowParts<true>(row, kw, w, percent, s);
    else
      MixRowParts<false>(row, kw, w, percent, s);
    sink.ReportProgress(h, y);
    sink.Pump();
  }
  return out;
}

}  // namespace kavrin
