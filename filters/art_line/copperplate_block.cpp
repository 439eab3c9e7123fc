// Copperplate and block print.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/pixel.h"
#include "filters/art_area/art_steps.h"
#include "filters/art_line/art_line.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

// ---- Copperplate ----------------------------------------------------------------------------------

// Tint (copy 0, in place), relief of the input (copy 1 into copy 2), the relief copied back
// into copy 1, its sharpening (copy 1 into copy 2), and the blend of tint and relief (copies 0
// and 2 into copy 2).
void FilterCopperplate(EffectState& st) {
  // Three work copies: copy 0 holds the tint, copy 1 the relief and copy 2 each intermediate
  // result. The blend at the end reads copy 0 while writing copy 2, so the tint must stay
  // untouched after the first pass.
  RunFrame f(st, 3);
  // p1 sets the tint's hue and p2 the sharpening amount.
  const int32_t p1 = st.P(1), p2 = st.P(2);
  const int32_t W = f.Width(), H = f.Height();
  enum { Tint = 0, Relief = 1, Result = 2 };
  // The tint depends on the pixel's grey alone: one colour per grey value.
  std::array<std::array<uint8_t, 3>, 256> tint{};
  const double hue = static_cast<double>(p1) * 100.0;
  for (int32_t grey = 0; grey < 256; ++grey) {
    // Multiplying by 257 spreads 0..255 over the full 16-bit range, since 255 × 257 = 65535.
    const int32_t n = grey * 257;
    double hh, ll, ss;
    // A grey has equal channels, so only its lightness ll is carried on; its hue is replaced by
    // the slider's and its saturation is raised.
    RgbToHls16(n, n, n, hh, ll, ss);
    const long double sat = ss;
    // Moves the saturation 45 % of the way from sat toward 10000; for example, sat 0 gives 4500
    // and sat 10000 stays 10000.
    const double s2 = static_cast<double>((10000.0L - sat) * 45.0L * 0.01L + sat);
    int32_t r, g, b;
    HlsToRgb16(hue, ll, s2, r, g, b);
    // Dividing by 256 brings the 16-bit results back to 8 bits before the clamp.
    r /= 256;
    g /= 256;
    b /= 256;
    ClampChannels(r, g, b, 0, 255, 0, 255, 0, 255);
    // Stored blue, green, red to match the pixel layout, in which index 2 is red.
    tint[static_cast<size_t>(grey)] = {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r)};
  }
  ParallelRows(f.State(), H, [&](int32_t y) {
    uint8_t* p = f.Row(Tint, y);
    for (int32_t x = 0; x < W; ++x, p += 3) {
      const auto& t = tint[static_cast<size_t>(GrayWeightedFast(p[2], p[1], p[0]))];
      p[0] = t[0];
      p[1] = t[1];
      p[2] = t[2];
    }
  });
  // Relief.
  uint8_t* const* src = f.Rows(Relief);
  ParallelRows(f.State(), H, [&](int32_t y) {
    uint8_t* d = f.Row(Result, y);
    // The rows above and below are clamped, so at the top and bottom edges they repeat the current
    // row.
    const uint8_t* up = src[y > 0 ? y - 1 : 0];
    const uint8_t* cur = src[y];
    const uint8_t* dn = src[y < H - 1 ? y + 1 : H - 1];
    for (int32_t x = 0; x < W; ++x) {
      const int32_t o = x * 3;
      int32_t e[3];
      for (int c = 0; c < 3; ++c) {
        if (x > 0 && x < W - 1 && y > 0 && y < H - 1) {
          // Lower-right, right and below minus upper-left, left and above: a relief lit along the
          // diagonal, ranging from -765 to 765 per channel.
          e[c] = dn[o + 3 + c] + cur[o + 3 + c] + dn[o + c] - up[o - 3 + c] - cur[o - 3 + c] - up[o + c];
        } else if (x > 0 && x < W - 1) {
          // On the top and bottom rows, away from the side columns, only the right pixel minus the
          // left one is used.
          e[c] = cur[o + 3 + c] - cur[o - 3 + c];
        } else {
          // Side columns, corners included, use below minus above on the clamped rows; in a
          // picture one row high both are the pixel itself and e is 0.
          e[c] = dn[o + c] - up[o + c];
        }
      }
      // The +128 offset makes a flat area (e = 0) mid grey. g2 and g3 exist only because
      // ClampChannels takes three values.
      int32_t g = GrayWeightedFast(e[2] + 128, e[1] + 128, e[0] + 128), g2 = g, g3 = g;
      ClampChannels(g, g2, g3, 0, 255, 0, 255, 0, 255);
      d[o] = d[o + 1] = d[o + 2] = static_cast<uint8_t>(g);
    }
  });
  // After this copy, src, which still points at copy 1's rows, reads the relief rather than the
  // input.
  CopyPass(f, Result, Relief);
  // Sharpening over the pixel's edge neighbours inside the picture.
  ParallelRows(f.State(), H, [&](int32_t y) {
    uint8_t* d = f.Row(Result, y);
    const uint8_t* cur = src[y];
    // Null at the top and bottom edges, so missing neighbours are left out of the sum and of the
    // count k instead of being clamped.
    const uint8_t* up = y > 0 ? src[y - 1] : nullptr;
    const uint8_t* dn = y < H - 1 ? src[y + 1] : nullptr;
    for (int32_t x = 0; x < W; ++x) {
      const int32_t o = x * 3;
      int32_t out[3];
      for (int c = 0; c < 3; ++c) {
        const int32_t m = cur[o + c];
        int32_t k = 0, sum = 0;
        if (up) { sum += up[o + c]; ++k; }
        if (dn) { sum += dn[o + c]; ++k; }
        if (x > 0) { sum += cur[o - 3 + c]; ++k; }
        if (x < W - 1) { sum += cur[o + 3 + c]; ++k; }
        // s is m plus (k × m - sum). For example, with an interior m = 100 and neighbours summing
        // to 360, s = 500 - 360 = 140.
        const int32_t s = (k + 1) * m - sum;
        // 64-bit product: the amount is used as given, also far outside the slider's range.
        const int64_t v = static_cast<int64_t>(s - m) * p2 / 100 + m;
        out[c] = v > 255 ? 255 : (v < 0 ? 0 : static_cast<int32_t>(v));
      }
      ClampChannels(out[2], out[1], out[0], 0, 255, 0, 255, 0, 255);
      d[o] = static_cast<uint8_t>(out[0]);
      d[o + 1] = static_cast<uint8_t>(out[1]);
      d[o + 2] = static_cast<uint8_t>(out[2]);
    }
  });
  // Blend.
  ParallelRows(f.State(), H, [&](int32_t y) {
    const uint8_t* t = f.Row(Tint, y);
    uint8_t* d = f.Row(Result, y);
    for (int32_t i = 0; i < W * 3; ++i) {
      const int32_t tv = t[i], rv = d[i];
      // The tint is cubed (tv × tv / 255 × tv) and the relief is weighted by 255 - tv. With tv =
      // 255 the result is 255; with tv = 0 it is rv; with tv = 128 and rv = 200 it is (64 × 128 +
      // 127 × 200) / 255 = 131.
      d[i] = static_cast<uint8_t>(Clamp255(((tv * tv / 255) * tv + (255 - tv) * rv) / 255));
    }
  });
  // Copy 2 holds the finished blend.
  f.WriteBack(Result);
}

// ---- Block print ----------------------------------------------------------------------------------

namespace {

struct Offset {
  // Added to the pixel's row and column to reach a sample.
  int32_t dr, dc;  // row and column offset
};

// Each form measures the signed difference between the positive and negative sides in its own way.
enum class PrintForm : uint8_t { Faint, AxialHorizontal, AxialVertical, Diagonal };

struct PrintDirection {
  PrintForm form;
  // Samples on the positive side are added and those on the negative side subtracted.
  Offset pos[3], neg[3];  // faint: [0] only
  // The pixel whose colour is kept where the difference stays within the threshold.
  Offset lead;
  int32_t sign;  // axial: +1 when the positive side lies right / below; diagonal: v (rows)
  int32_t u;     // diagonal: +1 when the positive side lies to the right
};

// Row i of the print, the form fixed at compile time.
template <PrintForm Form>
void BlockPrintRow(uint8_t* const* S, uint8_t* d, int32_t i, int32_t W, int32_t H, int32_t T, const PrintDirection& dir) {
  // Clamps rows and columns to the picture for the lead and for the clamped samples.
  auto cr = [H](int32_t r) { return r < 0 ? 0 : (r > H - 1 ? H - 1 : r); };
  auto cc = [W](int32_t c) { return c < 0 ? 0 : (c > W - 1 ? W - 1 : c); };
  for (int32_t j = 0; j < W; ++j) {
    const uint8_t* lead = S[cr(i + dir.lead.dr)] + cc(j + dir.lead.dc) * 3;
    for (int c = 0; c < 3; ++c) {
      // Reads channel c with no clamping; each caller below either clamps or stays inside the
      // picture.
      auto at = [&](int32_t r, int32_t col) -> int32_t { return S[r][col * 3 + c]; };
      int32_t diff = 0;
      if constexpr (Form == PrintForm::Faint) {
        // One pair of samples, both clamped, so at an edge a sample may coincide with the pixel
        // itself.
        diff = at(cr(i + dir.pos[0].dr), cc(j + dir.pos[0].dc)) - at(cr(i + dir.neg[0].dr), cc(j + dir.neg[0].dc));
      } else if constexpr (Form == PrintForm::AxialHorizontal) {
        for (int32_t k = -1; k <= 1; ++k)
          if (i + k >= 0 && i + k <= H - 1) diff += at(i + k, cc(j + dir.sign)) - at(i + k, cc(j - dir.sign));
      } else if constexpr (Form == PrintForm::AxialVertical) {
        for (int32_t k = -1; k <= 1; ++k)
          if (j + k >= 0 && j + k <= W - 1) diff += at(cr(i + dir.sign), j + k) - at(cr(i - dir.sign), j + k);
      } else {
        // On the side columns the diagonal falls back to a vertical difference set by sign; on the
        // top and bottom rows, to a horizontal one set by u.
        if (j == 0 || j == W - 1) {
          diff = at(cr(i + dir.sign), j) - at(cr(i - dir.sign), j);
        } else if (i == 0 || i == H - 1) {
          diff = at(i, j + dir.u) - at(i, j - dir.u);
        } else {
          // Interior pixels only, so all six diagonal samples lie inside the picture.
          for (int k = 0; k < 3; ++k)
            diff += at(i + dir.pos[k].dr, j + dir.pos[k].dc) - at(i + dir.neg[k].dr, j + dir.neg[k].dc);
        }
      }
      int32_t v;
      // With T = 40: diff = -50 gives 0, diff = 60 gives 255, and diff = 30 copies the lead's
      // channel.
      if (std::abs(diff) > T) v = diff > 0 ? 255 : 0;
      else v = lead[c];
      d[j * 3 + c] = static_cast<uint8_t>(v);
    }
  }
}

void BlockPrintRun(EffectState& st, const PrintDirection& dir) {
  RunFrame f(st, 2);
  const int32_t T = st.P(1);
  const int32_t W = f.Width(), H = f.Height();
  uint8_t* const* S = f.Rows(0);
  const PrintDirection d = dir;
  // The form is chosen once per run, so the per-pixel form tests are resolved at compile time.
  auto row = d.form == PrintForm::Faint             ? BlockPrintRow<PrintForm::Faint>
             : d.form == PrintForm::AxialHorizontal ? BlockPrintRow<PrintForm::AxialHorizontal>
             : d.form == PrintForm::AxialVertical   ? BlockPrintRow<PrintForm::AxialVertical>
                                                    : BlockPrintRow<PrintForm::Diagonal>;
  // Each row reads only copy 0 and writes only its own row of copy 1, so rows run independently.
  ParallelRows(f.State(), H, [&](int32_t i) { row(S, f.Row(1, i), i, W, H, T, d); });
  f.WriteBack(1);
}

// Fills the unused sample slots of a faint direction.
constexpr Offset kNone{0, 0};

// The plain diagonal directions: positive and negative sides, lead, v and u.
constexpr PrintDirection kBottomRightToTopLeft{PrintForm::Diagonal, {{0, 1}, {1, 0}, {1, 1}}, {{-1, -1}, {-1, 0}, {0, -1}}, {1, 1}, 1, 1};
// The positive side is the upper-right group, the lead is the upper-right neighbour, sign -1 puts
// the positive rows above, and u 1 puts the positive columns to the right.
constexpr PrintDirection kTopRightToBottomLeft{PrintForm::Diagonal, {{-1, 0}, {-1, 1}, {0, 1}}, {{0, -1}, {1, -1}, {1, 0}}, {-1, 1}, -1, 1};
constexpr PrintDirection kBottomLeftToTopRight{PrintForm::Diagonal, {{0, -1}, {1, -1}, {1, 0}}, {{-1, 0}, {-1, 1}, {0, 1}}, {1, -1}, 1, -1};
constexpr PrintDirection kTopLeftToBottomRight{PrintForm::Diagonal, {{-1, -1}, {-1, 0}, {0, -1}}, {{0, 1}, {1, 0}, {1, 1}}, {-1, -1}, -1, -1};
// The plain axial directions.
constexpr PrintDirection kRightToLeft{PrintForm::AxialHorizontal, {}, {}, {-1, 1}, 1, 0};
constexpr PrintDirection kLeftToRight{PrintForm::AxialHorizontal, {}, {}, {-1, -1}, -1, 0};
constexpr PrintDirection kBottomToTop{PrintForm::AxialVertical, {}, {}, {1, -1}, 1, 0};
constexpr PrintDirection kTopToBottom{PrintForm::AxialVertical, {}, {}, {-1, -1}, -1, 0};

// A faint direction: one positive and one negative pixel; the lead is the positive one.
constexpr PrintDirection Faint(Offset pos, Offset neg) {
  // sign and u are 0; the faint form does not read them.
  return PrintDirection{PrintForm::Faint, {pos, kNone, kNone}, {neg, kNone, kNone}, pos, 0, 0};
}

}  // namespace

void FilterBlockPrintBottomRightToTopLeft(EffectState& st) { BlockPrintRun(st, kBottomRightToTopLeft); }
void FilterBlockPrintRightToLeft(EffectState& st) { BlockPrintRun(st, kRightToLeft); }
void FilterBlockPrintTopRightToBottomLeft(EffectState& st) { BlockPrintRun(st, kTopRightToBottomLeft); }
void FilterBlockPrintBottomToTop(EffectState& st) { BlockPrintRun(st, kBottomToTop); }
void FilterBlockPrintLeftToRight(EffectState& st) { BlockPrintRun(st, kLeftToRight); }
void FilterBlockPrintBottomLeftToTopRight(EffectState& st) { BlockPrintRun(st, kBottomLeftToTopRight); }
void FilterBlockPrintTopLeftToBottomRight(EffectState& st) { BlockPrintRun(st, kTopLeftToBottomRight); }
void FilterBlockPrintTopToBottom(EffectState& st) { BlockPrintRun(st, kTopToBottom); }

// Lower-right minus upper-left, with the lower-right neighbour as the lead.
void FilterBlockPrintFaintBottomRightToTopLeft(EffectState& st) { BlockPrintRun(st, Faint({1, 1}, {-1, -1})); }
void FilterBlockPrintFaintRightToLeft(EffectState& st) { BlockPrintRun(st, Faint({0, 1}, {0, -1})); }
void FilterBlockPrintFaintTopRightToBottomLeft(EffectState& st) { BlockPrintRun(st, Faint({-1, 1}, {1, -1})); }
void FilterBlockPrintFaintBottomToTop(EffectState& st) { BlockPrintRun(st, Faint({1, 0}, {-1, 0})); }
void FilterBlockPrintFaintLeftToRight(EffectState& st) { BlockPrintRun(st, Faint({0, -1}, {0, 1})); }
void FilterBlockPrintFaintBottomLeftToTopRight(EffectState& st) { BlockPrintRun(st, Faint({1, -1}, {-1, 1})); }
void FilterBlockPrintFaintTopLeftToBottomRight(EffectState& st) { BlockPrintRun(st, Faint({-1, -1}, {1, 1})); }
void FilterBlockPrintFaintTopToBottom(EffectState& st) { BlockPrintRun(st, Faint({-1, 0}, {1, 0})); }

}  // namespace kavrin
