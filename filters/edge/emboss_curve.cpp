// Emboss and faint emboss (a signed directional difference plus a base colour, pulled toward
// grey), and the curve relief (a smoothed picture's diagonal relief with its dark parts set off).
#include "base/pixel.h"
#include "filters/edge/edge_filters.h"
#include "filters/edge/neighbourhood.h"

namespace kavrin {

namespace {

using namespace edge;

// The differences are linear in the taps on inner pixels: those run a row at a time.
template <class Diff>
void Emboss(EffectState& st, Diff diff) {
  const BaseColorGrayMix mix = BaseColorGrayMix::FromSlots(st, false);
  RunFrame f(st, 2);
  LinearNeighbourhoodPass(
      f, 0, 1, diff, [&](const auto& n, uint8_t* dst) { mix.Apply(diff(n, 2), diff(n, 1), diff(n, 0), dst); },
      [&](const int16_t* sums, int32_t first, int32_t count, uint8_t* out) { mix.ApplyRow(sums, first, count, out); });
  f.WriteBack(1);
}

}  // namespace

// ---- Normal forms: three neighbours on each side ----

void FilterEmbossBottomRightToTopLeft(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffCorner<1, 1>(n, c); });
}
void FilterEmbossRightToLeft(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffBandH<1>(n, c); });
}
void FilterEmbossTopRightToBottomLeft(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffCorner<1, -1>(n, c); });
}
void FilterEmbossBottomToTop(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffBandV<1>(n, c); });
}
void FilterEmbossLeftToRight(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffBandH<-1>(n, c); });
}
void FilterEmbossBottomLeftToTopRight(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffCorner<-1, 1>(n, c); });
}
void FilterEmbossTopLeftToBottomRight(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffCorner<-1, -1>(n, c); });
}
void FilterEmbossTopToBottom(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffBandV<-1>(n, c); });
}

// ---- Faint forms: one neighbour on each side ----

void FilterEmbossFaintBottomRightToTopLeft(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffPair<1, 1>(n, c); });
}
void FilterEmbossFaintRightToLeft(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffPair<1, 0>(n, c); });
}
void FilterEmbossFaintTopRightToBottomLeft(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffPair<1, -1>(n, c); });
}
void FilterEmbossFaintBottomToTop(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffPair<0, 1>(n, c); });
}
void FilterEmbossFaintLeftToRight(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffPair<-1, 0>(n, c); });
}
void FilterEmbossFaintBottomLeftToTopRight(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffPair<-1, 1>(n, c); });
}
void FilterEmbossFaintTopLeftToBottomRight(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffPair<-1, -1>(n, c); });
}
void FilterEmbossFaintTopToBottom(EffectState& st) {
  Emboss(st, [](const auto& n, int c) { return DiffPair<0, -1>(n, c); });
}

// ---- Curve ----
//
// Three passes in parallel row bands, each with its own cancel test and progress run: smooth
// into the destination (the mean of the pixel and its left, upper and upper-left neighbours
// that exist), copy that back into the source, then the relief of the smoothed picture S into
// the destination.
void FilterCurve(EffectState& st) {
  const int64_t dark = st.P(1);
  const int64_t baseR = st.P(2), baseG = st.P(3), baseB = st.P(4);
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  const size_t stride = static_cast<size_t>(w) * 3;

  ParallelRows(st, h, [&](int32_t y) {
    const uint8_t* cur = f.Row(0, y);
    const uint8_t* up = y > 0 ? f.Row(0, y - 1) : nullptr;
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t o = static_cast<size_t>(x) * 3;
      for (int c = 0; c < 3; ++c) {
        int32_t sum = cur[o + c], count = 1;
        if (x > 0) { sum += cur[o - 3 + c]; ++count; }
        if (up) {
          sum += up[o + c];
          ++count;
          if (x > 0) { sum += up[o - 3 + c]; ++count; }
        }
        out[o + c] = static_cast<uint8_t>(sum / count);
      }
    }
  });

  ParallelRows(st, h, [&](int32_t y) {
    const uint8_t* from = f.Row(1, y);
    uint8_t* to = f.Row(0, y);
    for (size_t i = 0; i < stride; ++i) to[i] = from[i];
  });

  NeighbourhoodPass(f, 0, 1, [&](const auto& n, uint8_t* dst) {
    const int64_t r = DiffPair<1, 1>(n, 2) + baseR;
    const int64_t g = DiffPair<1, 1>(n, 1) + baseG;
    const int64_t b = DiffPair<1, 1>(n, 0) + baseB;
    const int64_t grey = (299 * r + 587 * g + 114 * b) / 1000;
    int64_t outR = grey, outG = grey, outB = grey;
    const int32_t luminance = GrayWeightedInt(n.C(2), n.C(1), n.C(0));
    if (luminance < dark) {
      outR = grey - baseR;
      outG = grey - baseG;
      outB = grey - baseB;
    }
    dst[0] = ClampByte64(outB);
    dst[1] = ClampByte64(outG);
    dst[2] = ClampByte64(outR);
  });
  f.WriteBack(1);
}

}  // namespace kavrin
