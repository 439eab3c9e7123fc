// Metallize: the luma of each pixel mapped through a multi-fold solarisation curve; chrome adds
// a gloss, the coloured members mix the metal level into the pixel's colours and stretch them,
// the second coloured members raise the saturation to full.
#include <vector>

#include "base/numeric.h"
#include "base/pixel.h"
#include "filters/edge/edge_filters.h"
#include "filters/edge/neighbourhood.h"

namespace kavrin {

namespace {

using edge::ClampByte64;

enum MetalSteps : unsigned { kGloss = 1, kColor = 2, kSaturate = 4 };

// The fold table of one run: entry i for the 16-bit brightness i. The fold (i - n·step)·65535
// is formed in 64 bits: for folds above 15 the run counter stops at 15 and the product leaves
// 32 bits.
std::vector<int32_t> FoldTable(int32_t folds, int64_t step) {
  std::vector<int32_t> table(65536);
  for (int32_t i = 0; i <= 65534; ++i) {
    int64_t n = 0;
    for (int64_t k = 1; k <= 15; ++k)
      if (k * step <= i) ++n;
    const int64_t f = ((i - n * step) * 65535) / step;
    int64_t e = (n % 2 == 0) ? f : 65535 - f;
    e = e < 0 ? 0 : (e > 65535 ? 65535 : e);
    table[static_cast<size_t>(i)] = static_cast<int32_t>(e);
  }
  table[65535] = (folds % 2 != 0) ? 65535 : 0;
  return table;
}

// ((value - 127.5) × slot) × 0.01 + value in extended precision, truncated toward zero.
int64_t Stretch(int32_t value, int32_t slot) {
  const long double v = static_cast<long double>(value);
  const long double s = ((v - 127.5L) * static_cast<long double>(slot)) * 0.01L + v;
  return ToInt(s);
}

void Metallize(EffectState& st, unsigned steps) {
  const int32_t folds = st.P(1);
  const int32_t gloss = st.P(2);
  const int32_t emphasis = (steps & kGloss) ? st.P(3) : st.P(2);
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  // A fold count of 0 (or one so large that the step is 0) has no curve: the picture keeps
  // its pixels.
  const int64_t step = folds == 0 ? 0 : 65536 / static_cast<int64_t>(folds);
  if (step == 0) {
    for (int32_t y = 0; y < h; ++y) y = f.StepUp(y, h);
    f.WriteBack(0);
    return;
  }
  const std::vector<int32_t> table = FoldTable(folds, step);
  // Metal level per luma, with the gloss of the chrome members.
  int32_t level[256];
  for (int32_t g = 0; g < 256; ++g) {
    int64_t v = table[static_cast<size_t>(g * 257)] / 256;
    if (steps & kGloss) v = ClampByte64(Stretch(static_cast<int32_t>(v), gloss));
    level[g] = static_cast<int32_t>(v);
  }
  // Colour emphasis of a mixed channel 0..255.
  int32_t emph[256];
  for (int32_t x = 0; x < 256; ++x) emph[x] = ClampByte64(Stretch(x, emphasis));

  // Each pixel on its own: rows in parallel bands.
  ParallelRows(st, h, [&](int32_t y) {
    uint8_t* row = f.Row(0, y);
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = row + static_cast<size_t>(x) * 3;
      const int32_t g = GrayWeightedExt(p[2], p[1], p[0]);
      const int32_t v = level[g < 0 ? 0 : (g > 255 ? 255 : g)];
      if (!(steps & kColor)) {
        p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
        continue;
      }
      int32_t b = emph[(p[0] + v) / 2], gr = emph[(p[1] + v) / 2], r = emph[(p[2] + v) / 2];
      if (steps & kSaturate) {
        double hue, light, sat;
        RgbToHls16(r * 257, gr * 257, b * 257, hue, light, sat);
        HlsToRgb16(hue, light, 10000, r, gr, b);
        r /= 256;
        gr /= 256;
        b /= 256;
      }
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(gr);
      p[2] = static_cast<uint8_t>(r);
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterMetallizeAluminium(EffectState& st) { Metallize(st, 0); }
void FilterMetallizeChrome(EffectState& st) { Metallize(st, kGloss); }
void FilterMetallizeAluminiumColor1(EffectState& st) { Metallize(st, kColor); }
void FilterMetallizeAluminiumColor2(EffectState& st) { Metallize(st, kColor | kSaturate); }
void FilterMetallizeChromeColor1(EffectState& st) { Metallize(st, kGloss | kColor); }
void FilterMetallizeChromeColor2(EffectState& st) { Metallize(st, kGloss | kColor | kSaturate); }

}  // namespace kavrin
