/*
 * Colour and tone filters that rewrite each pixel from its own B, G, R bytes, with parameters read
 * through st.P. Each filter takes one of three routes from photo_b_common: per-channel tables
 * built once over 256 values, a per-pixel lambda for copies and swaps, or the 16-bit HLS route,
 * whose lambda edits hue, lightness and saturation.
 */
#include "filters/photo/photo_b_colour.h"

#include <cstdint>
#include <vector>

#include "base/numeric.h"
#include "base/pixel.h"
#include "filters/art_area/posterize.h"
#include "filters/photo/photo_b_common.h"

namespace kavrin {

using photob::ChannelTable;
using photob::Grey;

namespace {

inline int32_t Sat(int64_t v) { return v > 255 ? 255 : (v < 0 ? 0 : static_cast<int32_t>(v)); }

// Channel indices within a B, G, R pixel.
constexpr int kB = 0, kG = 1, kR = 2;

void ExtractInfo(EffectState& st, int keep) {
  const uint8_t other = static_cast<uint8_t>(Sat(st.P(1)));
  photob::RunPixelsInPlace(st, [&](uint8_t* p) {
    for (int c = 0; c < 3; ++c)
      if (c != keep) p[c] = other;
  });
}

void SwapRgb(EffectState& st, int a, int b) {
  photob::RunPixelsInPlace(st, [&](uint8_t* p) {
    const uint8_t t = p[a];
    p[a] = p[b];
    p[b] = t;
  });
}

// The chained assignment runs right to left from p[2] = p[c], so channel c is read before anything
// overwrites it.
void ExtractComponent(EffectState& st, int c) {
  photob::RunPixelsInPlace(st, [&](uint8_t* p) { p[0] = p[1] = p[2] = p[c]; });
}

// The result depends on the grey value alone: one table of 256 colours.
void Monochrome(EffectState& st, Grey m) {
  const int64_t pr = st.P(1), pg = st.P(2), pb = st.P(3);
  std::array<std::array<uint8_t, 3>, 256> lut{};
  // Entries are stored in B, G, R order; g = 128 with P1 = 510 gives red 256, clamped to 255.
  for (int64_t g = 0; g < 256; ++g)
    lut[static_cast<size_t>(g)] = {static_cast<uint8_t>(Sat(g * pb / 255)), static_cast<uint8_t>(Sat(g * pg / 255)),
                                   static_cast<uint8_t>(Sat(g * pr / 255))};
  photob::RunPixelsInPlace(st, [&](uint8_t* p) {
    const auto& c = lut[static_cast<size_t>(photob::GreyOf(m, p[2], p[1], p[0]))];
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
  });
}

}  // namespace

void FilterHistogramStretch(EffectState& st) {
  int64_t lo = st.P(1), hi = st.P(2);
  // A window with hi ≤ lo becomes a span of one, so the division never sees zero: lo = hi = 100
  // sends 100 and below to 0 and the rest to 255.
  if (hi <= lo) {
    if (lo >= 254) {
      lo = 254;
      hi = 255;
    } else {
      hi = lo + 1;
    }
  }
  const int64_t span = hi - lo;
  // Rounded stretch of lo..hi onto 0..255: with lo = 50 and hi = 200, i = 125 gives (75·255 + 75)
  // / 150 = 128.
  photob::RunChannelTable(st, photob::MakeClampedTable([&](int32_t i) { return Sat(((i - lo) * 255 + span / 2) / span); }));
}

void FilterPosterization(EffectState& st) { photob::RunChannelTable(st, PosterizeTable(st.P(1))); }

void FilterBlacken(EffectState& st) {
  const int64_t p1 = st.P(1);
  // P1 = 30 turns 200 into 140; P1 over 100 clamps to 0.
  photob::RunChannelTable(st, photob::MakeClampedTable([&](int32_t v) { return p1 == 0 ? v : Sat(v - p1 * v / 100); }));
}

void FilterSaturationInvert(EffectState& st) {
  photob::RunHls16(st, [](double&, double&, double& s) { s = 10000 - s; });
}

void FilterSaturationChange(EffectState& st) {
  const int32_t p1 = st.P(1);
  photob::RunHls16(st, [&](double&, double&, double& s) {
    const long double ls = s;
    // Positive P1 moves s toward 10000 by that percent of the gap, and negative P1 shrinks s by
    // that percent: s = 4000 gives 7000 at 50 and 2000 at −50.
    if (p1 >= 0) s = static_cast<double>(ls + (10000 - ls) * p1 * 0.01L);
    else s = static_cast<double>(ls + p1 * ls * 0.01L);
  });
}

void FilterDetailEnhance(EffectState& st) {
  const int64_t bHigh = static_cast<int64_t>(st.P(1)) * 128 / 100;
  const int64_t bLow = static_cast<int64_t>(st.P(2)) * 128 / 100;
  photob::RunChannelTable(st, photob::MakeClampedTable([&](int32_t i) -> int32_t {
    const int64_t b = i < 128 ? bLow : bHigh;
    const int64_t d = 255 - b;
    if (d == 0) return i;  // no slider value gets here: the channel keeps its value
    // The dark half is shifted down by b before the stretch by 255/(255 − b): b = 64 and i = 100
    // give (36·255 + 95) / 191 = 48.
    const int64_t base = i < 128 ? i - b : i;
    return Sat((base * 255 + d / 2) / d);
  }));
}

void FilterColorShift(EffectState& st) {
  auto table = [](int32_t add) {
    ChannelTable t{};
    for (int64_t v = 0; v < 256; ++v) {
      // % keeps the sign of a negative sum, hence the +256: v = 10 with add = −20 gives 246, so
      // values wrap instead of clamping.
      const int64_t m = (v + add) % 256;
      t[static_cast<size_t>(v)] = static_cast<uint8_t>(m < 0 ? m + 256 : m);
    }
    return t;
  };
  // Tables go in B, G, R order, so P3 shifts blue and P1 shifts red.
  photob::RunChannelTables(st, table(st.P(3)), table(st.P(2)), table(st.P(1)));
}

void FilterColorInfoExtractRgbB(EffectState& st) { ExtractInfo(st, kB); }
void FilterColorInfoExtractRgbG(EffectState& st) { ExtractInfo(st, kG); }
void FilterColorInfoExtractRgbR(EffectState& st) { ExtractInfo(st, kR); }

void FilterColorInfoSwapHlsLS(EffectState& st) {
  photob::RunHls16(st, [](double&, double& l, double& s) {
    const double t = l;
    l = s;
    s = t;
  });
}

void FilterColorInfoSwapRgbBR(EffectState& st) { SwapRgb(st, kB, kR); }
void FilterColorInfoSwapRgbGB(EffectState& st) { SwapRgb(st, kG, kB); }
void FilterColorInfoSwapRgbRG(EffectState& st) { SwapRgb(st, kR, kG); }

void FilterHueAdjust(EffectState& st) {
  int64_t a[7];
  for (int k = 0; k < 6; ++k) a[k] = 100 * static_cast<int64_t>(st.P(k + 1));
  // a[k] is the output hue for input 60k degrees, in hundredths; a[6] repeats a[0] one full turn
  // on to close the circle.
  a[6] = a[0] + 36000;
  std::vector<int32_t> map(36000);
  for (int64_t k = 0; k < 6; ++k)
    for (int64_t i = 0; i < 6000; ++i) {
      // Segment k maps linearly from a[k] to a[k+1]: with a[0] = 0 and a[1] = 3000, input 3000
      // becomes 1500.
      const int64_t v = a[k] + (i * (a[k + 1] - a[k])) / 6000;
      const int64_t m = v % 36000;
      map[static_cast<size_t>(6000 * k + i)] = static_cast<int32_t>(m < 0 ? m + 36000 : m);
    }
  photob::RunHls16(st, [&](double& h, double&, double&) { h = map[static_cast<size_t>(ToIndex(h, 36000))]; });
}

void FilterHueInvert(EffectState& st) {
  photob::RunHls16(st, [](double& h, double&, double&) { h = 36000 - h; });
}

void FilterHueChange(EffectState& st) {
  const double add = 100.0 * st.P(1);
  photob::RunHls16(st, [&](double& h, double&, double&) {
    h += add;
    if (h >= 36000) h -= 36000;
  });
}

void FilterColorOffset(EffectState& st) {
  // Unlike FilterColorShift the sum clamps: 250 + 10 gives 255.
  auto table = [](int64_t add) { return photob::MakeClampedTable([&](int32_t v) { return Sat(v + add); }); };
  photob::RunChannelTables(st, table(st.P(3)), table(st.P(2)), table(st.P(1)));
}

void FilterComponentExtractRgbB(EffectState& st) { ExtractComponent(st, kB); }
void FilterComponentExtractRgbG(EffectState& st) { ExtractComponent(st, kG); }
void FilterComponentExtractRgbR(EffectState& st) { ExtractComponent(st, kR); }

void FilterMonochromeWeighted(EffectState& st) { Monochrome(st, Grey::Weighted); }
void FilterMonochromeAverage(EffectState& st) { Monochrome(st, Grey::Average); }
void FilterMonochromeLightness(EffectState& st) { Monochrome(st, Grey::Lightness); }

}  // namespace kavrin
