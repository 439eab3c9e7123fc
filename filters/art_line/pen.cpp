// Pen drawing 1 and 2: black and white (or the eight full colours) from edges and darkness.
#include <algorithm>
#include <cstdlib>

#include "base/pixel.h"
#include "filters/art_area/art_steps.h"
#include "filters/art_line/art_line.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

enum class PenOut : uint8_t { Color, GrayWeighted, GrayAverage, GrayLightness, BlackWhite };

// Writes the three channel decisions (each 0 or 255) as the member's result.
inline void WriteDecisions(PenOut out, int32_t tr, int32_t tg, int32_t tb, uint8_t* d) {
  // The runs below handle BlackWhite themselves; if it reached here, it would fall to the
  // lightness grey.
  int32_t g;
  switch (out) {
    case PenOut::Color:
      d[0] = static_cast<uint8_t>(tb);
      d[1] = static_cast<uint8_t>(tg);
      d[2] = static_cast<uint8_t>(tr);
      return;
    case PenOut::GrayWeighted: g = GrayWeightedFast(tr, tg, tb); break;
    case PenOut::GrayAverage: g = GrayAverage(tr, tg, tb); break;
    default: g = GrayLightness(tr, tg, tb); break;
  }
  // The grey of decisions that are each 0 or 255 can be an intermediate grey, for example when
  // only red is 255.
  d[0] = d[1] = d[2] = static_cast<uint8_t>(g);
}

// Pen drawing 1: each pixel against its lower-right partner.
void PenDrawing1Run(EffectState& st, PenOut out) {
  RunFrame f(st, 2);
  // p1 weights the edge difference, p2 the darkness, and p3 is the threshold the result must
  // exceed to become white.
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3);
  const int32_t w = f.Width(), h = f.Height();
  uint8_t* const* s = f.Rows(0);
  ParallelRows(f.State(), h, [&](int32_t y) {
    const uint8_t* row = s[y];
    uint8_t* d = f.Row(1, y);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = row + x * 3;
      // A pixel without a partner keeps zero differences, so only its darkness decides.
      int32_t db = 0, dg = 0, dr = 0;
      int32_t px, py;
      if (LowerRightPartner(x, y, w, h, px, py)) {
        const uint8_t* q = s[py] + px * 3;
        db = std::abs(p[0] - q[0]);
        dg = std::abs(p[1] - q[1]);
        dr = std::abs(p[2] - q[2]);
      }
      if (out == PenOut::BlackWhite) {
        // Wide intermediates: the same values within the sliders' ranges, and no overflow
        // beyond them (the colour step runs three times, so s3 grows with the cube of P2).
        using Wide = __int128;
        const Wide k = GrayWeightedFast(p[2], p[1], p[0]);
        const Wide dk = GrayWeightedFast(dr, dg, db);
        const Wide u = 255 - (dk * p1) / 100;
        const Wide s1 = u - ((255 - k) * p2) / 100;
        // The darkness step repeats on the previous result. For example, with k = 255, dk = 0 and
        // p1 = p2 = 50: u = 255, s1 = 255, s2 = 255 - 127 = 128, and s3 = 255 - 64 = 191.
        const Wide s2 = u - (s1 * p2) / 100;
        const Wide s3 = u - (s2 * p2) / 100;
        // Continuing the example: with p3 = 128, 191 > 128, so the pixel is white.
        d[x * 3] = d[x * 3 + 1] = d[x * 3 + 2] = s3 > p3 ? 255 : 0;
        continue;
      }
      auto decide = [&](int32_t ch, int32_t diff) {
        // For example, ch = 200, diff = 20, p1 = 100, p2 = 50 and p3 = 128 give e = 235 and v =
        // 235 - 27 = 208, which is white.
        const int64_t e = 255 - (int64_t{diff} * p1) / 100;
        const int64_t v = e - (int64_t{255 - ch} * p2) / 100;
        return v > p3 ? 255 : 0;
      };
      // The decisions are passed as red, green, blue from p[2], p[1], p[0].
      WriteDecisions(out, decide(p[2], dr), decide(p[1], dg), decide(p[0], db), d + x * 3);
    }
  });
  f.WriteBack(1);
}

// Pen drawing 2: Sobel edge strength per channel, limited to 255 and inverted. The border rules
// read a second row or column; in a picture one pixel wide or high that row or column is the
// pixel's own.
void PenDrawing2Run(EffectState& st, PenOut out) {
  RunFrame f(st, 2);
  // The threshold that the inverted edge value must exceed to become white.
  const int32_t p1 = st.P(1);
  const int32_t w = f.Width(), h = f.Height();
  uint8_t* const* s = f.Rows(0);
  ParallelRows(f.State(), h, [&](int32_t y) {
    uint8_t* d = f.Row(1, y);
    // At the top and bottom rows the missing neighbour row is the pixel's own row.
    const int32_t ym = y > 0 ? y - 1 : y, yp = y < h - 1 ? y + 1 : y;
    const uint8_t* rm = s[ym];
    const uint8_t* r0 = s[y];
    const uint8_t* rp = s[yp];
    for (int32_t x = 0; x < w; ++x) {
      const int32_t xm = (x > 0 ? x - 1 : x) * 3, x0 = x * 3, xp = (x < w - 1 ? x + 1 : x) * 3;
      const bool firstCol = x == 0, lastCol = x == w - 1, firstRow = y == 0, lastRow = y == h - 1;
      int32_t e[3];
      for (int c = 0; c < 3; ++c) {
        int32_t v;
        if ((firstCol || lastCol) && (firstRow || lastRow)) {
          // Corners get no edge, so they become 255 after the inversion.
          v = 0;
        } else if (firstCol) {
          // First column: a vertical gradient from this column and the one to its right only.
          v = std::abs(2 * rm[x0 + c] + rm[xp + c] - 2 * rp[x0 + c] - rp[xp + c]);
        } else if (lastCol) {
          v = std::abs(rm[xm + c] + 2 * rm[x0 + c] - rp[xm + c] - 2 * rp[x0 + c]);
        } else if (firstRow) {
          // First row: a horizontal gradient from this row and the one below only.
          v = std::abs(2 * r0[xm + c] + rp[xm + c] - 2 * r0[xp + c] - rp[xp + c]);
        } else if (lastRow) {
          v = std::abs(rm[xm + c] + 2 * r0[xm + c] - rm[xp + c] - 2 * r0[xp + c]);
        } else {
          const int32_t gx = rm[xm + c] + 2 * r0[xm + c] + rp[xm + c] - rm[xp + c] - 2 * r0[xp + c] - rp[xp + c];
          const int32_t gy = rm[xm + c] + 2 * rm[x0 + c] + rm[xp + c] - rp[xm + c] - 2 * rp[x0 + c] - rp[xp + c];
          // The sum of the absolute gradients can reach 2040; it is limited to 255 below.
          v = std::abs(gx) + std::abs(gy);
        }
        e[c] = v;
      }
      int32_t er = e[2], eg = e[1], eb = e[0];
      ClampChannels(er, eg, eb, 0, 255, 0, 255, 0, 255);
      // Inverting makes strong edges dark and flat areas white.
      const int32_t vr = 255 - er, vg = 255 - eg, vb = 255 - eb;
      if (out == PenOut::BlackWhite) {
        // Black and white decides once, on the weighted grey of the inverted channels; the other
        // outputs decide per channel.
        d[x0] = d[x0 + 1] = d[x0 + 2] = GrayWeightedFast(vr, vg, vb) > p1 ? 255 : 0;
      } else {
        WriteDecisions(out, vr > p1 ? 255 : 0, vg > p1 ? 255 : 0, vb > p1 ? 255 : 0, d + x0);
      }
    }
  });
  f.WriteBack(1);
}

}  // namespace

void FilterPenDrawing1Color(EffectState& st) { PenDrawing1Run(st, PenOut::Color); }
void FilterPenDrawing1GrayWeighted(EffectState& st) { PenDrawing1Run(st, PenOut::GrayWeighted); }
void FilterPenDrawing1GrayAverage(EffectState& st) { PenDrawing1Run(st, PenOut::GrayAverage); }
void FilterPenDrawing1GrayLightness(EffectState& st) { PenDrawing1Run(st, PenOut::GrayLightness); }
void FilterPenDrawing1BlackWhite(EffectState& st) { PenDrawing1Run(st, PenOut::BlackWhite); }

void FilterPenDrawing2Color(EffectState& st) { PenDrawing2Run(st, PenOut::Color); }
void FilterPenDrawing2GrayWeighted(EffectState& st) { PenDrawing2Run(st, PenOut::GrayWeighted); }
void FilterPenDrawing2GrayAverage(EffectState& st) { PenDrawing2Run(st, PenOut::GrayAverage); }
void FilterPenDrawing2GrayLightness(EffectState& st) { PenDrawing2Run(st, PenOut::GrayLightness); }
void FilterPenDrawing2BlackWhite(EffectState& st) { PenDrawing2Run(st, PenOut::BlackWhite); }

}  // namespace kavrin
