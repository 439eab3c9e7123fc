// Oil painting 1, 2 and 3.
#include <cstdlib>
#include <vector>

#include "base/pixel.h"
#include "base/random.h"
#include "filters/art_area/art_area.h"
#include "filters/art_area/art_steps.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

// Oil painting 2: C block-painting cycles (stage A), then C random cross rank cycles (stage B).
void OilPainting2Run(EffectState& st, BlockShape shape, BlockAdjust adjust) {
  RunFrame f(st, 2);
  BlockPaintOptions o;
  o.shape = shape;
  o.adjust = adjust;
  int32_t cycles;
  if (shape == BlockShape::Disc) {
    o.sizeW = o.sizeH = st.P(1);
    if (adjust == BlockAdjust::None) {
      cycles = st.P(2);
    } else {
      o.cr = st.P(2);
      o.cg = st.P(3);
      o.cb = st.P(4);
      cycles = st.P(5);
    }
  } else {
    o.sizeW = st.P(1);
    o.sizeH = st.P(2);
    if (adjust == BlockAdjust::None) {
      cycles = st.P(3);
    } else {
      o.cr = st.P(3);
      o.cg = st.P(4);
      o.cb = st.P(5);
      cycles = st.P(6);
    }
  }
  RandomSeedFromClock();
  for (int32_t i = 0; i < cycles; ++i) RandomBlockPaint(f, 0, 1, o);
  for (int32_t i = 0; i < cycles; ++i) CrossMedianCycle(f, 0, 1, RankRule::Random);
  f.WriteBack(1);
}

}  // namespace

void FilterOilPainting1(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t cycles = st.P(1);
  RandomSeedFromClock();
  for (int32_t i = 0; i < cycles; ++i) CrossMedianCycle(f, 0, 1, RankRule::Random);
  f.WriteBack(1);
}

void FilterOilPainting2CircleToneChange(EffectState& st) {
  OilPainting2Run(st, BlockShape::Disc, BlockAdjust::Tone);
}
void FilterOilPainting2CircleColorChange(EffectState& st) {
  OilPainting2Run(st, BlockShape::Disc, BlockAdjust::Color);
}
void FilterOilPainting2Circle(EffectState& st) { OilPainting2Run(st, BlockShape::Disc, BlockAdjust::None); }
void FilterOilPainting2SquareToneChange(EffectState& st) {
  OilPainting2Run(st, BlockShape::Square, BlockAdjust::Tone);
}
void FilterOilPainting2SquareColorChange(EffectState& st) {
  OilPainting2Run(st, BlockShape::Square, BlockAdjust::Color);
}
void FilterOilPainting2Square(EffectState& st) { OilPainting2Run(st, BlockShape::Square, BlockAdjust::None); }

// Oil painting 3: a grey relief of the picture (S into T), its copy back, the sharpened relief
// (S into T), and the input colours laid over it (T and O into O).
void FilterOilPainting3(EffectState& st) {
  // The input colours are read from EffectImage itself (it stays as it is until the write-back),
  // and the overlay is laid over the sharpened relief in place: two work copies.
  RunFrame f(st, 2);
  const int64_t amount = st.P(1);
  const int32_t W = f.Width(), H = f.Height();
  enum { S = 0, T = 1 };
  // Relief. A picture one row high has no second row: its corner differences are 0.
  ParallelRows(f.State(), H, [&](int32_t y) {
    uint8_t* const* s = f.Rows(S);
    const uint8_t* cur = s[y];
    const uint8_t* up = s[y > 0 ? y - 1 : y];
    const uint8_t* dn = s[y < H - 1 ? y + 1 : y];
    uint8_t* t = f.Row(T, y);
    const bool edgeRow = y == 0 || y == H - 1;
    for (int32_t x = 0; x < W; ++x) {
      const int32_t o = x * 3;
      const bool edgeCol = x == 0 || x == W - 1;
      int32_t d[3];
      for (int c = 0; c < 3; ++c) {
        if (!edgeRow && !edgeCol) {
          d[c] = (dn[o + 3 + c] + cur[o + 3 + c] + dn[o + c]) - (up[o - 3 + c] + cur[o - 3 + c] + up[o + c]);
        } else if (edgeRow && !edgeCol) {
          d[c] = cur[o + 3 + c] - cur[o - 3 + c];
        } else if (edgeCol && !edgeRow) {
          d[c] = dn[o + c] - up[o + c];
        } else if (y == 0) {
          d[c] = dn[o + c] - cur[o + c];  // row 1 minus row 0
        } else {
          d[c] = cur[o + c] - up[o + c];  // row H-1 minus row H-2
        }
      }
      int32_t g = GrayWeightedFast(d[2] + 128, d[1] + 128, d[0] + 128);
      int32_t g2 = g, g3 = g;
      ClampChannels(g, g2, g3, 0, 255, 0, 255, 0, 255);
      t[o] = t[o + 1] = t[o + 2] = static_cast<uint8_t>(g);
    }
  });
  CopyPass(f, T, S);
  // Sharpening over the cross window.
  ParallelRows(f.State(), H, [&](int32_t y) {
    uint8_t* const* s = f.Rows(S);
    const uint8_t* cur = s[y];
    const uint8_t* up = y > 0 ? s[y - 1] : nullptr;
    const uint8_t* dn = y < H - 1 ? s[y + 1] : nullptr;
    uint8_t* t = f.Row(T, y);
    for (int32_t x = 0; x < W; ++x) {
      const int32_t o = x * 3;
      int32_t out[3];
      for (int c = 0; c < 3; ++c) {
        const int32_t v = cur[o + c];
        int32_t n = 1, others = 0;
        if (up) { others += up[o + c]; ++n; }
        if (dn) { others += dn[o + c]; ++n; }
        if (x > 0) { others += cur[o - 3 + c]; ++n; }
        if (x < W - 1) { others += cur[o + 3 + c]; ++n; }
        const int64_t sv = static_cast<int64_t>(n) * v - others;
        const int64_t r = (sv - v) * amount / 100 + v;
        out[c] = r > 255 ? 255 : (r < 0 ? 0 : static_cast<int32_t>(r));
      }
      t[o] = static_cast<uint8_t>(out[0]);
      t[o + 1] = static_cast<uint8_t>(out[1]);
      t[o + 2] = static_cast<uint8_t>(out[2]);
    }
  });
  // Colour overlay: the result of every relief value e and input value o (both 0 .. 255).
  std::vector<uint8_t> overlay(256 * 256);
  for (int32_t e = 0; e < 256; ++e)
    for (int32_t o = 0; o < 256; ++o) {
      int32_t v;
      if (o > 128) v = e + (e * (o - 127)) / 128;
      else v = e - ((255 - e) * std::abs(o - 127)) / 128;
      overlay[static_cast<size_t>(e * 256 + o)] = static_cast<uint8_t>(Clamp255(v));
    }
  const Bitmap& input = st.EffectImage;
  ParallelRows(f.State(), H, [&](int32_t y) {
    uint8_t* t = f.Row(T, y);
    const uint8_t* in = input.ScanLine(y);
    for (int32_t i = 0; i < W * 3; ++i) t[i] = overlay[static_cast<size_t>(t[i]) * 256 + in[i]];
  });
  f.WriteBack(T);
}

}  // namespace kavrin
