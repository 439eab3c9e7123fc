/*
 * Recolours each pixel independently: channel-rank edits, sine and cosine transfer curves, power
 * curves, grey conversions, gradient maps, contrast, thresholds and solarization. Filters whose
 * result depends on one channel value build a 256-entry table once and hand it to RunChannelTable
 * or RunChannelTables. Most others run a lambda per pixel through RunPixelsInPlace, copying p[2],
 * p[1], p[0] into an R, G, B array and writing back in the same order. HLS solarization instead
 * edits one component through RunHls16. Gradient maps precompute a 256-colour table indexed by
 * grey, and solarization folds its values through a table from SolarizationFoldTable.
 */
#include "filters/photo/photo_b_tone.h"

#include <cmath>

#include "base/numeric.h"
#include "base/pixel.h"
#include "filters/photo/photo_b_common.h"

namespace kavrin {

using photob::ChannelTable;
using photob::Grey;

namespace {

constexpr double kPi = 3.141592653589793;

// Clamps to 0..255. The per-pixel paths compute in int64 and clamp only here, so an overshoot such
// as 200 + 100 lands on 255 instead of wrapping.
inline uint8_t Sat8(int64_t v) { return static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v)); }

// ---- Channel rank --------------------------------------------------------------------------

// Index (0 = R, 1 = G, 2 = B) of the first channel holding the largest (smallest) value.
inline int Largest(const int32_t c[3]) {
  // Strict comparisons keep the first of equal values: {200, 200, 50} gives 0 for Largest, and
  // {50, 50, 50} gives 0 for both functions.
  int i = 0;
  if (c[1] > c[i]) i = 1;
  if (c[2] > c[i]) i = 2;
  return i;
}
inline int Smallest(const int32_t c[3]) {
  int i = 0;
  if (c[1] < c[i]) i = 1;
  if (c[2] < c[i]) i = 2;
  return i;
}

// Emphasis: the largest channel raised (to 255, or by the step), then the first channel that
// now holds the old smallest value lowered by the step.
void Emphasis(EffectState& st, bool toTop) {
  const int64_t amount = st.P(1);
  photob::RunPixelsInPlace(st, [&](uint8_t* p) {
    int64_t c[3] = {p[2], p[1], p[0]};
    const int32_t c32[3] = {p[2], p[1], p[0]};
    const int hi = Largest(c32);
    // mn is the smallest value before the raise. When all channels are equal, the raised channel
    // no longer matches it, so the next one is lowered. Example with toTop: (100, 100, 100) gives
    // c = (255, 100, 100) and d = 155; G falls to -55 and clamps, giving (255, 0, 100).
    const int64_t mn = c32[Smallest(c32)];
    int64_t d;
    if (toTop) {
      // d is what the largest channel gained, so a largest channel already at 255 gives d = 0 and
      // leaves the pixel as it was.
      d = 255 - c[hi];
      c[hi] = 255;
    } else {
      d = amount;
      c[hi] += amount;
    }
    for (int i = 0; i < 3; ++i)
      if (c[i] == mn) {
        c[i] -= d;
        break;
      }
    p[2] = Sat8(c[0]);
    p[1] = Sat8(c[1]);
    p[0] = Sat8(c[2]);
  });
}

// KeepOthersTo sets the two other channels to P1, SetTo sets the chosen channel to P1, and Scale
// multiplies it by P1 / 100. Sat8 clamps every result.
enum class RankOp { KeepOthersTo, SetTo, Scale };

void Rank(EffectState& st, bool largest, RankOp op) {
  const int64_t p1 = st.P(1);
  photob::RunPixelsInPlace(st, [&](uint8_t* p) {
    const int32_t c32[3] = {p[2], p[1], p[0]};
    const int k = largest ? Largest(c32) : Smallest(c32);
    int64_t c[3] = {c32[0], c32[1], c32[2]};
    switch (op) {
      case RankOp::KeepOthersTo:
        for (int i = 0; i < 3; ++i)
          if (i != k) c[i] = p1;
        break;
      case RankOp::SetTo:
        c[k] = p1;
        break;
      case RankOp::Scale:
        // Integer division truncates toward zero. Example: 200 with P1 = 150 gives 300, which
        // clamps to 255; 3 with P1 = 50 gives 1.
        c[k] = c[k] * p1 / 100;
        break;
    }
    p[2] = Sat8(c[0]);
    p[1] = Sat8(c[1]);
    p[0] = Sat8(c[2]);
  });
}

// ---- Transfer curves -----------------------------------------------------------------------

void AlienMap1(EffectState& st, bool useCos) {
  auto table = [&](int32_t amp) {
    return photob::MakeClampedTable([&](int32_t v) {
      // v · 0.0078125 is v / 128, so x runs from -π at 0, through 0 at 128, to just under π at
      // 255. The curve spans 0..2·amp; the cosine gives 0 at v = 0 and 2·amp at v = 128.
      const double x = (v * 0.0078125 - 1) * kPi;
      return ToInt(((useCos ? std::cos(x) : std::sin(x)) + 1) * amp);
    });
  };
  // The table built from P3 is passed first and the one from P1 last, one amplitude per channel
  // table.
  photob::RunChannelTables(st, table(st.P(3)), table(st.P(2)), table(st.P(1)));
}

void AlienMap2(EffectState& st, bool useCos) {
  auto table = [&](int32_t degree, int32_t angle) {
    // Integer division: P values of 150 and 199 both give k = 1, and any value from 0 to 99 gives
    // k = 0, a flat curve set by the angle alone.
    const int32_t k = degree / 100;
    return photob::MakeClampedTable([&](int32_t v) {
      // The input maps to -1..1, so x spans -kπ..kπ plus the angle shift. The output lies in
      // 0.5..255.5 before ToInt.
      const double x = ((v * 2 / 255.0 - 1) * k + angle / 180.0) * kPi;
      return ToInt(((useCos ? std::cos(x) : std::sin(x)) + 1) * 127.5 + 0.5);
    });
  };
  // The channel tables pair P3 with P6, P2 with P5 and P1 with P4, in the same argument order as
  // AlienMap1.
  photob::RunChannelTables(st, table(st.P(3), st.P(6)), table(st.P(2), st.P(5)), table(st.P(1), st.P(4)));
}

// ---- Grey, gradient maps, contrast, thresholds ---------------------------------------------

void Grayscale(EffectState& st, Grey m) {
  photob::RunPixelsInPlace(st, [&](uint8_t* p) {
    const uint8_t g = static_cast<uint8_t>(photob::GreyOf(m, p[2], p[1], p[0]));
    p[0] = p[1] = p[2] = g;
  });
}

void Graying(EffectState& st, Grey m) {
  const int64_t amount = st.P(1);
  photob::RunPixelsInPlace(st, [&](uint8_t* p) {
    // An amount of zero leaves every pixel untouched, although the pixel pass still runs.
    if (amount == 0) return;
    const int64_t g = photob::GreyOf(m, p[2], p[1], p[0]);
    // Moves each channel toward the grey by amount percent. Example: 200 with grey 100 and amount
    // 50 gives 150. Amounts above 100 pass the grey and clamp: 300 gives 200 - 300 = -100, which
    // becomes 0.
    for (int c = 0; c < 3; ++c) p[c] = Sat8(p[c] - (p[c] - g) * amount / 100);
  });
}

// The result depends on the grey value alone: one table of 256 colours per run.
void GradientMap(EffectState& st, Grey m, bool dropMax) {
  const ChannelTable power = photob::PowerTable(st.P(1));
  const double hue = st.P(2);
  std::array<std::array<uint8_t, 3>, 256> lut{};
  for (int32_t g = 0; g < 256; ++g) {
    double h, l, s;
    // Only the lightness of the grey input is kept. HlsToRgb rebuilds it with hue P2 and
    // saturation 100, so every grey level gets a colour of the chosen hue.
    RgbToHls(g, g, g, h, l, s);
    int32_t r, gg, b;
    HlsToRgb(hue, l, 100.0, r, gg, b);
    if (dropMax) {  // the first largest in the order R, G, B
      if (r >= gg && r >= b) r = 0;
      else if (gg >= b) gg = 0;
      else b = 0;
    } else {  // the first smallest in the order B, G, R
      if (b <= gg && b <= r) b = 0;
      else if (gg <= r) gg = 0;
      else r = 0;
    }
    // Each channel, including the zeroed one, goes through the P1 power curve. Clamp255 keeps the
    // index inside the 256-entry table.
    auto bend = [&](int32_t v) { return static_cast<int32_t>(power[static_cast<size_t>(Clamp255(v))]); };
    int32_t nb = bend(b), ng = bend(gg), nr = bend(r);
    ClampChannels(nr, ng, nb);
    // Stored in B, G, R order to match p[0], p[1], p[2] in the pixel pass below.
    lut[static_cast<size_t>(g)] = {static_cast<uint8_t>(nb), static_cast<uint8_t>(ng), static_cast<uint8_t>(nr)};
  }
  photob::RunPixelsInPlace(st, [&](uint8_t* p) {
    // GreyOf's result indexes the 256-entry table directly, so it must lie in 0..255.
    const auto& c = lut[static_cast<size_t>(photob::GreyOf(m, p[2], p[1], p[0]))];
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
  });
}

void Threshold(EffectState& st, int kind) {
  const int32_t t = st.P(1);
  photob::RunChannelTable(st, photob::MakeClampedTable([&](int32_t v) {
    switch (kind) {
      // Each test is strict. Example with t = 128: v = 128 gives 0 for blacken, 255 for purify and
      // 0 for whole.
      case 0: return v > t ? v : 0;     // blacken
      case 1: return v < t ? v : 255;   // purify
      default: return v > t ? 255 : 0;  // whole
    }
  }));
}

// ---- Solarization --------------------------------------------------------------------------

enum class HlsPart { Hue, Lightness, Saturation };

void SolarizeHls(EffectState& st, HlsPart part) {
  // Hue folds over 0..36000 and the other two components over 0..10000. Values outside these
  // ranges are clamped before the lookup.
  const int32_t top = part == HlsPart::Hue ? 36000 : 10000;
  const std::vector<int32_t> fold = SolarizationFoldTable(top, st.P(1));
  if (fold.empty()) {  // no segment: the picture is left as it is
    photob::RunRowsInPlace(st, [](uint8_t*, int32_t, int32_t) {});
    return;
  }
  photob::RunHls16(st, [&](double& h, double& l, double& s) {
    double& x = part == HlsPart::Hue ? h : (part == HlsPart::Lightness ? l : s);
    const double c = x < 0 ? 0 : (x > top ? top : x);
    x = fold[static_cast<size_t>(ToIndex(c, top + 1))];
  });
}

}  // namespace

std::vector<int32_t> SolarizationFoldTable(int32_t top, int32_t n) {
  if (n < 1 || top < 1) return {};
  // b is the width of one segment over top + 1 values, so n above top + 1 gives b = 0 and an empty
  // table. int64 keeps r · top from overflowing when top is 65535.
  const int64_t b = (static_cast<int64_t>(top) + 1) / n;
  if (b < 1) return {};
  std::vector<int32_t> w(static_cast<size_t>(top) + 1);
  for (int64_t i = 0; i < top; ++i) {
    const int64_t c = i / b, r = i - c * b;
    // Even segments rise from 0 toward top and odd segments fall back. Example: top = 10000 and n
    // = 2 give b = 5000; i = 2500 gives 5000, and i = 7500 gives 10000 - 5000 = 5000.
    w[static_cast<size_t>(i)] = static_cast<int32_t>(c % 2 == 0 ? r * top / b : top - r * top / b);
  }
  // The last entry ends the wave: top after an odd number of segments, 0 after an even number.
  w[static_cast<size_t>(top)] = n % 2 != 0 ? top : 0;
  return w;
}

// Variant 1 pushes the largest channel to 255, and variant 2 raises it by P1. Each then lowers the
// smallest channel by the same gain.
void FilterRgbEmphasis1(EffectState& st) { Emphasis(st, true); }
void FilterRgbEmphasis2(EffectState& st) { Emphasis(st, false); }
// Minimum and Maximum variants act on the smallest or largest channel: 1 is KeepOthersTo, 2 is
// SetTo, 3 is Scale.
void FilterRgbMinimum1(EffectState& st) { Rank(st, false, RankOp::KeepOthersTo); }
void FilterRgbMinimum2(EffectState& st) { Rank(st, false, RankOp::SetTo); }
void FilterRgbMinimum3(EffectState& st) { Rank(st, false, RankOp::Scale); }
void FilterRgbMaximum1(EffectState& st) { Rank(st, true, RankOp::KeepOthersTo); }
void FilterRgbMaximum2(EffectState& st) { Rank(st, true, RankOp::SetTo); }
void FilterRgbMaximum3(EffectState& st) { Rank(st, true, RankOp::Scale); }

void FilterAlienMap1Cos(EffectState& st) { AlienMap1(st, true); }
void FilterAlienMap1Sin(EffectState& st) { AlienMap1(st, false); }
void FilterAlienMap2Cos(EffectState& st) { AlienMap2(st, true); }
void FilterAlienMap2Sin(EffectState& st) { AlienMap2(st, false); }
void FilterGammaCorrection(EffectState& st) { photob::RunChannelTable(st, photob::PowerTable(st.P(1))); }

void FilterGradientMapDropMinWeighted(EffectState& st) { GradientMap(st, Grey::Weighted, false); }
void FilterGradientMapDropMinAverage(EffectState& st) { GradientMap(st, Grey::Average, false); }
void FilterGradientMapDropMinLightness(EffectState& st) { GradientMap(st, Grey::Lightness, false); }
void FilterGradientMapDropMaxWeighted(EffectState& st) { GradientMap(st, Grey::Weighted, true); }
void FilterGradientMapDropMaxAverage(EffectState& st) { GradientMap(st, Grey::Average, true); }
void FilterGradientMapDropMaxLightness(EffectState& st) { GradientMap(st, Grey::Lightness, true); }
void FilterGrayscaleWeighted(EffectState& st) { Grayscale(st, Grey::Weighted); }
void FilterGrayscaleAverage(EffectState& st) { Grayscale(st, Grey::Average); }
void FilterGrayscaleLightness(EffectState& st) { Grayscale(st, Grey::Lightness); }
void FilterGrayingWeighted(EffectState& st) { Graying(st, Grey::Weighted); }
void FilterGrayingAverage(EffectState& st) { Graying(st, Grey::Average); }
void FilterGrayingLightness(EffectState& st) { Graying(st, Grey::Lightness); }

void FilterContrast(EffectState& st) {
  const int32_t p1 = st.P(1);
  photob::RunChannelTable(st, photob::MakeClampedTable([&](int32_t v) -> int32_t {
    if (p1 < 0) {
      // Negative P1 pulls values toward 127; at -255, both 0 and 255 land on 127. The result is
      // held to -1..256 before it reaches the table maker.
      const int64_t r = v + static_cast<int64_t>(v - 127) * p1 / 255;
      return r < -1 ? -1 : (r > 256 ? 256 : static_cast<int32_t>(r));
    }
    // Positive P1 stretches values away from 127.5 by P1 percent. Example: at 100, v = 200 gives
    // 272.5 and v = 100 gives 72.5.
    return ToInt(v + (v - 127.5) * p1 / 100);
  }));
}

void FilterThresholdBlacken(EffectState& st) { Threshold(st, 0); }
void FilterThresholdPurify(EffectState& st) { Threshold(st, 1); }
void FilterThresholdWhole(EffectState& st) { Threshold(st, 2); }

void FilterSolarizationHlsH(EffectState& st) { SolarizeHls(st, HlsPart::Hue); }
void FilterSolarizationHlsL(EffectState& st) { SolarizeHls(st, HlsPart::Lightness); }
void FilterSolarizationHlsS(EffectState& st) { SolarizeHls(st, HlsPart::Saturation); }

void FilterSolarizationRgb(EffectState& st) {
  const std::vector<int32_t> fold = SolarizationFoldTable(65535, st.P(1));
  ChannelTable t{};
  // The fold runs at 16-bit resolution: v · 257 maps 0..255 onto 0..65535, and the division by 256
  // brings the result back. Example: n = 2 and v = 128 read i = 32896, which holds 65280, so the
  // output is 255; v = 255 reads the last entry, 0. An empty fold leaves each value as it is.
  for (int32_t v = 0; v < 256; ++v)
    t[static_cast<size_t>(v)] = static_cast<uint8_t>(fold.empty() ? v : fold[static_cast<size_t>(v * 257)] / 256);
  photob::RunChannelTable(st, t);
}

}  // namespace kavrin
