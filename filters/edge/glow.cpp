// Diffusion glow: the magnitude of each channel's high pass over a cross is added to it, the
// colour is desaturated to 70 % and a random share of the pixels gets a random positive offset.
#include "app/pixel.h"
#include "app/random.h"
#include "filters/edge/cross_sums.h"
#include "filters/edge/edge_filters.h"
#include "filters/edge/neighbourhood.h"

namespace kavrin {

using edge::ClampByte64;

void FilterDiffusionGlow(EffectState& st) {
  const int32_t density = st.P(1);
  const int32_t amount = st.P(2);
  // Arms reach P3 - 1 and P4 - 1 pixels; a size below 1 gives an arm of 0 (the centre alone),
  // so the pixel count is never 0.
  const int32_t reachX = st.P(3) < 1 ? 0 : st.P(3) - 1;
  const int32_t reachY = st.P(4) < 1 ? 0 : st.P(4) - 1;
  const int64_t gain = st.P(5);
  const int64_t threshold = st.P(6);

  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  edge::CrossSums cross(f.Rows(0), w, h, reachX, reachY);

  for (int32_t y = 0; y < h; ++y) {
    cross.SetRow(y);
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t o = static_cast<size_t>(x) * 3;
      const int32_t count = cross.Count(x);
      int32_t ch[3];
      for (int c = 0; c < 3; ++c) {
        const int32_t p = out[o + c];
        const int32_t m = cross.Sum(x, c) / count;
        const int32_t t = (m + p) / 2;
        int64_t e = (t - 127) * gain / 100;
        if (e < 0) e = -e;
        int64_t v = p;
        if (e > threshold) v += e;
        ch[c] = ClampByte64(v);
      }
      // Desaturation to 70 % through HLS.
      double hue, light, sat;
      RgbToHls(ch[2], ch[1], ch[0], hue, light, sat);
      // The step itself runs in extended precision, as every floating step of this family.
      const long double s = sat;
      sat = static_cast<double>(s - s * 3 * 0.1L);
      int32_t r, g, bl;
      HlsToRgb(hue, light, sat, r, g, bl);
      int64_t nr = r, ng = g, nb = bl;
      // Dot noise.
      if (RandomNext() % 101 <= density) {
        if (amount != 0) nr += RandomNext() % amount;
        if (amount != 0) ng += RandomNext() % amount;
        if (amount != 0) nb += RandomNext() % amount;
      }
      out[o] = ClampByte64(nb);
      out[o + 1] = ClampByte64(ng);
      out[o + 2] = ClampByte64(nr);
    }
    y = f.StepUp(y, h);
  }
  f.WriteBack(1);
}

}  // namespace kavrin
