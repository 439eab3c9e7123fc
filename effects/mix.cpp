#include "effects/mix.h"

#include <algorithm>
#include <cstring>

#include "app/pixel.h"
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
  for (int32_t y = 0; y < h; ++y) std::memcpy(holder.ScanLine(y), pic.ScanLine(y), static_cast<size_t>(w) * 3);
  return holder;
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
    const uint8_t* br = base.ScanLine(y);
    const uint8_t* tr = top.ScanLine(y);
    const uint8_t* dr = doc.ScanLine(y);
    const uint8_t* pr = pattern ? pattern->ScanLine(y) : nullptr;
    const uint8_t* kr = use_mask && y < mh ? mask.ScanLine(y) : nullptr;
    const int32_t kw = kr ? mw : 0;
    uint8_t* o = out.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      const int32_t T = pr ? TextureProportion(pr + i, s.gray, s.channel, s.turn) : percent;
      int32_t r, g, b;
      if (normal) {
        const int32_t U = 100 - T;
        b = (tr[i] * T + br[i] * U) / 100;
        g = (tr[i + 1] * T + br[i + 1] * U) / 100;
        r = (tr[i + 2] * T + br[i + 2] * U) / 100;
      } else {
        r = tr[i + 2];
        g = tr[i + 1];
        b = tr[i];
        BlendPixel(s.mode, T, br[i + 2], br[i + 1], br[i], r, g, b);
      }
      if (x < kw) {
        const int32_t K = kr[i] * 100 / 255, V = 100 - K;
        b = (dr[i] * K + b * V) / 100;
        g = (dr[i + 1] * K + g * V) / 100;
        r = (dr[i + 2] * K + r * V) / 100;
      }
      o[i] = static_cast<uint8_t>(b);
      o[i + 1] = static_cast<uint8_t>(g);
      o[i + 2] = static_cast<uint8_t>(r);
    }
    sink.ReportProgress(h, y);
    sink.Pump();
  }
  return out;
}

}  // namespace kavrin
