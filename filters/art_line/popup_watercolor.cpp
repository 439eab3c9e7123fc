// Pop-up painting 1 and 2 and watercolour 2.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/numeric.h"
#include "base/pixel.h"
#include "filters/art_area/art_steps.h"
#include "filters/art_line/art_line.h"
#include "filters/art_line/line_steps.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

// ---- Colour rules ---------------------------------------------------------------------------------

namespace {

// The first of r, g, b (in that order) holding the largest value (a later one only when
// strictly greater).
// base - (d × pct) / div in 64 bits, held within ±2^30 so that the feed's lift cannot overflow:
// a value that far below 0 still ends at 0 after the lift and the clamp, one far above at 255.
inline int32_t Darken(int32_t base, int32_t d, int32_t pct, int32_t div) {
  // The 64-bit product keeps d × pct from overflowing 32 bits for large percentages.
  const int64_t v = base - (int64_t{d} * pct) / div;
  constexpr int64_t kLimit = int64_t{1} << 30;
  return static_cast<int32_t>(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v));
}

// Returns a reference, so callers rewrite the chosen channel in place.
inline int32_t& Strongest(int32_t& r, int32_t& g, int32_t& b) {
  int32_t* m = &r;
  if (g > *m) m = &g;
  if (b > *m) m = &b;
  return *m;
}

}  // namespace

void PopUpColorRule1(int32_t& r, int32_t& g, int32_t& b) {
  // The minimum is taken before the top channel is raised.
  int32_t mn = r;
  if (g < mn) mn = g;
  if (b < mn) mn = b;
  int32_t& top = Strongest(r, g, b);
  const int32_t d = 255 - top;
  top = 255;
  // For example, 200, 100, 50 becomes 255, 100, 0 (50 - 55 is held at 0). For 100, 100, 100, r is
  // raised, so g is the first still at 100 and ends at 0: the result is 255, 0, 100.
  int32_t* low = r == mn ? &r : (g == mn ? &g : (b == mn ? &b : nullptr));
  if (low) {
    *low -= d;
    if (*low < 0) *low = 0;
  }
}

void PopUpColorRule2(int32_t& r, int32_t& g, int32_t& b) {
  int32_t& top = Strongest(r, g, b);
  top = 255;
  // Integer half-way: 100 becomes 100 + 77 = 177.
  if (&top != &r) r = r + (255 - r) / 2;
  if (&top != &g) g = g + (255 - g) / 2;
  if (&top != &b) b = b + (255 - b) / 2;
}

bool PopUpBandCurve(int32_t bands, std::array<uint8_t, 256>& curve) {
  if (bands < 1) return false;
  // Band width on the 16-bit scale; more than 65536 bands give 0, and no curve.
  const int64_t b = 65536 / bands;
  if (b < 1) return false;
  for (int32_t x = 0; x < 256; ++x) {
    // i spans 0..65535 as x runs over 0..255.
    const int64_t i = 257 * x;
    int64_t entry;
    if (i == 65535) {
      // The top entry is white for an odd band count and black for an even one.
      entry = (bands % 2 != 0) ? 65535 : 0;
    } else {
      // The band index is capped at 15. Beyond it, q exceeds 65535 (or its mirror drops below 0),
      // and the clamp below holds it.
      const int64_t e = std::min<int64_t>(i / b, 15);
      const int64_t q = ((i - e * b) * 65535) / b;
      // Even bands rise and odd bands fall. For example, with 4 bands (b = 16384) and x = 100: i =
      // 25700, e = 1, q = 37263, entry = 28272, and the curve value is 110.
      entry = (e % 2 == 0) ? q : 65535 - q;
      entry = entry < 0 ? 0 : (entry > 65535 ? 65535 : entry);
    }
    curve[static_cast<size_t>(x)] = static_cast<uint8_t>(entry / 256);
  }
  return true;
}

// ---- Pop-up painting ------------------------------------------------------------------------------

namespace {

enum class PopOut : uint8_t { Plain, Inverted, Color1, Color1Inverted, Color2, Color2Inverted };

// Writes in blue, green, red order, the pixel layout.
inline void PutRgb(uint8_t* p, int32_t r, int32_t g, int32_t b) {
  p[0] = static_cast<uint8_t>(b);
  p[1] = static_cast<uint8_t>(g);
  p[2] = static_cast<uint8_t>(r);
}

// Every colour output other than the Color1 kinds uses rule 2; callers pass only colour outputs.
inline void ApplyColorRule(PopOut out, int32_t r, int32_t g, int32_t b, uint8_t* p) {
  if (out == PopOut::Color1 || out == PopOut::Color1Inverted) PopUpColorRule1(r, g, b);
  else PopUpColorRule2(r, g, b);
  PutRgb(p, r, g, b);
}

// One work copy rewritten in place. Kind 1 sends the grey through the band curve and decides by
// the contrast-stretched value w; kind 2 compares the grey with the threshold.
void PopUpRun(EffectState& st, int kind, PopOut out) {
  RunFrame f(st, 1);
  const int32_t p1 = st.P(1), p2 = st.P(2);
  std::array<uint8_t, 256> curve{};
  // Band counts without a curve (below 1, or so many that a band is empty) leave the picture.
  const bool active = kind == 2 || PopUpBandCurve(p1, curve);
  const int32_t w = f.Width(), h = f.Height();
  const long double contrast = static_cast<long double>(p2);
  ParallelRows(f.State(), h, [&](int32_t y) {
    uint8_t* row = f.Row(0, y);
    for (int32_t x = 0; active && x < w; ++x) {
      uint8_t* p = row + x * 3;
      const int32_t r = p[2], g = p[1], b = p[0];
      const int32_t grey = GrayWeightedFast(r, g, b);
      if (kind == 1) {
        const int32_t v = curve[static_cast<size_t>(grey)];
        // Stretches v around 127.5 by p2 %. For example, v = 100 with p2 = 50 gives ToInt(86.25).
        const int32_t wv = ToInt((static_cast<long double>(v) - 127.5L) * contrast * 0.01L + v);
        switch (out) {
          case PopOut::Plain: {
            // A value of exactly 128 gives mid grey in both plain kinds.
            const uint8_t o = wv > 128 ? 255 : (wv < 128 ? 0 : 128);
            p[0] = p[1] = p[2] = o;
            break;
          }
          case PopOut::Inverted: {
            const uint8_t o = wv > 128 ? 0 : (wv < 128 ? 255 : 128);
            p[0] = p[1] = p[2] = o;
            break;
          }
          case PopOut::Color1:
          case PopOut::Color2:
            // Kept pixels take the curve of each channel through the colour rule; the rest turn
            // black. At wv = 128 both colour kinds keep the pixel.
            if (wv >= 128) ApplyColorRule(out, curve[r], curve[g], curve[b], p);
            else PutRgb(p, 0, 0, 0);
            break;
          case PopOut::Color1Inverted:
          case PopOut::Color2Inverted:
            if (wv <= 128) ApplyColorRule(out, curve[r], curve[g], curve[b], p);
            else PutRgb(p, 0, 0, 0);
            break;
        }
      } else {
        const bool inverted = out == PopOut::Inverted || out == PopOut::Color1Inverted || out == PopOut::Color2Inverted;
        // p1 is the grey threshold here, inclusive on both sides.
        const bool kept = inverted ? grey <= p1 : grey >= p1;
        if (!kept) PutRgb(p, 0, 0, 0);
        else if (out == PopOut::Plain || out == PopOut::Inverted) PutRgb(p, 255, 255, 255);
        else ApplyColorRule(out, r, g, b, p);
      }
    }
  });
  f.WriteBack(0);
}

// ---- Watercolour 2 --------------------------------------------------------------------------------

enum class Tone : uint8_t { Feed, Standard, Bright };

void Watercolor2Run(EffectState& st, bool bold, Tone tone) {
  RunFrame f(st, 2);
  const int32_t p1 = st.P(1);
  const int32_t w = f.Width(), h = f.Height();
  uint8_t* const* s = f.Rows(0);
  ParallelRows(f.State(), h, [&](int32_t y) {
    uint8_t* d = f.Row(1, y);
    // The fine line uses the pixel itself as the base; the bold line uses its clamped upper-left
    // neighbour. The far sample is always the clamped lower-right neighbour.
    const uint8_t* baseRow = s[bold ? (y > 0 ? y - 1 : 0) : y];
    const uint8_t* farRow = s[y < h - 1 ? y + 1 : h - 1];
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* bp = baseRow + (bold ? (x > 0 ? x - 1 : 0) : x) * 3;
      const uint8_t* fp = farRow + (x < w - 1 ? x + 1 : w - 1) * 3;
      int32_t br = bp[2], bg = bp[1], bb = bp[0];
      const int32_t dr = std::abs(br - fp[2]), dg = std::abs(bg - fp[1]), db = std::abs(bb - fp[0]);
      int32_t tr, tg, tb;
      if (tone == Tone::Standard) {
        // Standard darkens the base by each channel's difference × p1 / 100.
        tr = Darken(br, dr, p1, 100);
        tg = Darken(bg, dg, p1, 100);
        tb = Darken(bb, db, p1, 100);
      } else {
        if (tone == Tone::Bright) PopUpColorRule1(br, bg, bb);
        // The base is lifted half-way to 255 and darkened twice as strongly. For example, br =
        // 100, dr = 20 and p1 = 50 give 177 - 20 = 157.
        tr = Darken((br + 255) / 2, dr, p1, 50);
        tg = Darken((bg + 255) / 2, dg, p1, 50);
        tb = Darken((bb + 255) / 2, db, p1, 50);
        if (tone == Tone::Feed) {
          // Feed lifts only the strongest result channel half-way to 255; Darken's ±2^30 bound
          // keeps this sum within 32 bits.
          int32_t& top = Strongest(tr, tg, tb);
          top = top + (255 - top) / 2;
        }
      }
      ClampChannels(tr, tg, tb, 0, 255, 0, 255, 0, 255);
      PutRgb(d + x * 3, tr, tg, tb);
    }
  });
  f.WriteBack(1);
}

}  // namespace

void FilterPopUp1(EffectState& st) { PopUpRun(st, 1, PopOut::Plain); }
void FilterPopUp1Inverted(EffectState& st) { PopUpRun(st, 1, PopOut::Inverted); }
void FilterPopUp1Color1(EffectState& st) { PopUpRun(st, 1, PopOut::Color1); }
void FilterPopUp1Color1Inverted(EffectState& st) { PopUpRun(st, 1, PopOut::Color1Inverted); }
void FilterPopUp1Color2(EffectState& st) { PopUpRun(st, 1, PopOut::Color2); }
void FilterPopUp1Color2Inverted(EffectState& st) { PopUpRun(st, 1, PopOut::Color2Inverted); }
void FilterPopUp2(EffectState& st) { PopUpRun(st, 2, PopOut::Plain); }
void FilterPopUp2Inverted(EffectState& st) { PopUpRun(st, 2, PopOut::Inverted); }
void FilterPopUp2Color1(EffectState& st) { PopUpRun(st, 2, PopOut::Color1); }
void FilterPopUp2Color1Inverted(EffectState& st) { PopUpRun(st, 2, PopOut::Color1Inverted); }
void FilterPopUp2Color2(EffectState& st) { PopUpRun(st, 2, PopOut::Color2); }
void FilterPopUp2Color2Inverted(EffectState& st) { PopUpRun(st, 2, PopOut::Color2Inverted); }

void FilterWatercolor2FineLineFeed(EffectState& st) { Watercolor2Run(st, false, Tone::Feed); }
void FilterWatercolor2FineLineStandard(EffectState& st) { Watercolor2Run(st, false, Tone::Standard); }
void FilterWatercolor2FineLineBright(EffectState& st) { Watercolor2Run(st, false, Tone::Bright); }
void FilterWatercolor2BoldLineFeed(EffectState& st) { Watercolor2Run(st, true, Tone::Feed); }
void FilterWatercolor2BoldLineStandard(EffectState& st) { Watercolor2Run(st, true, Tone::Standard); }
void FilterWatercolor2BoldLineBright(EffectState& st) { Watercolor2Run(st, true, Tone::Bright); }

}  // namespace kavrin
