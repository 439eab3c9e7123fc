/*
 * Reduces every pixel to a grey by one of three rules and replaces it with a tinted, tone-mapped
 * colour. The colour depends on the grey alone, so RunSepia first fills a 256-entry lookup with
 * SepiaTint and then SepiaToneTable. It then rewrites frame 0 in place, rows in parallel, and
 * writes the frame back.
 */
#include "filters/photo/photo_a_sepia.h"

#include <cmath>

#include "base/numeric.h"
#include "base/pixel.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

std::array<int32_t, 256> SepiaToneTable(int32_t p1) {
  // Exponent P1 / 100: for example, P1 = 100 gives 1 and P1 = 50 gives a square-root curve.
  const double exponent = static_cast<double>(static_cast<long double>(p1) * 0.01L);
  const long double step = 1.0L / 255.0L;
  std::array<int32_t, 256> t{};
  for (int32_t i = 0; i < 256; ++i) {
    const double x = static_cast<double>(i * step);
    t[static_cast<size_t>(i)] = ToInt(static_cast<long double>(std::pow(x, exponent)) * 255.0L);
  }
  return t;
}

void SepiaTint(int32_t g, int32_t degrees, int32_t& r, int32_t& gr, int32_t& b) {
  // 257 spreads 0..255 over 0..65535 (255 × 257 = 65535), the 16-bit scale of the HLS conversion.
  const int32_t c = g * 257;
  double H, L, S;
  RgbToHls16(c, c, c, H, L, S);
  // Moves the saturation 45% of the way from its value towards the top of the 0..10000 scale.
  S = static_cast<double>(static_cast<long double>(S) + (10000.0L - S) * 45.0L * 0.01L);
  H = static_cast<double>(static_cast<long double>(degrees) * 100.0L);
  int32_t r16, g16, b16;
  HlsToRgb16(H, L, S, r16, g16, b16);
  // Division by 256 brings the 16-bit channels back to 0..255 (65535 / 256 = 255).
  r = r16 / 256;
  gr = g16 / 256;
  b = b16 / 256;
}

namespace {

enum class Grey { Weighted, Average, Lightness };

template <Grey G>
void RunSepia(EffectState& st) {
  RunFrame f(st, 1);
  const int32_t W = f.Width(), H = f.Height();
  const std::array<int32_t, 256> tone = SepiaToneTable(st.P(1));
  const int32_t hue = st.P(2);
  // The result depends on the grey alone: one entry per grey, computed once per run.
  uint8_t lut[256][3];
  for (int32_t g = 0; g < 256; ++g) {
    int32_t r, gr, b;
    SepiaTint(g, hue, r, gr, b);
    r = tone[static_cast<size_t>(r)];
    gr = tone[static_cast<size_t>(gr)];
    b = tone[static_cast<size_t>(b)];
    // Tone entries can fall outside 0..255 when P1 ≤ 0, so the channels are clamped before
    // storing.
    ClampChannels(r, gr, b);
    // Stored blue, green, red, the byte order of the pixels read below.
    lut[g][0] = static_cast<uint8_t>(b);
    lut[g][1] = static_cast<uint8_t>(gr);
    lut[g][2] = static_cast<uint8_t>(r);
  }
  ParallelRows(st, H, [&](int32_t y) {
    uint8_t* p = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x, p += 3) {
      int32_t g;
      if constexpr (G == Grey::Weighted)
        g = GrayWeightedExt(p[2], p[1], p[0]);
      else if constexpr (G == Grey::Average)
        g = GrayAverage(p[2], p[1], p[0]);
      else
        g = GrayLightness(p[2], p[1], p[0]);
      const uint8_t* t = lut[g];
      p[0] = t[0];
      p[1] = t[1];
      p[2] = t[2];
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterSepiaWeighted(EffectState& st) { RunSepia<Grey::Weighted>(st); }
void FilterSepiaAverage(EffectState& st) { RunSepia<Grey::Average>(st); }
void FilterSepiaLightness(EffectState& st) { RunSepia<Grey::Lightness>(st); }

}  // namespace kavrin
