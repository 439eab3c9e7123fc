// Shared pixel helpers: blend modes, HLS conversions, channel clamping, grey values.
#pragma once

#include <array>
#include <limits>
#include <cstdint>
#include <string_view>

namespace kavrin {

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "extended precision (64-bit significand) long double is required");

// ---- Blend modes ------------------------------------------------------------------------------

enum TBlendMode : int32_t {
  bmNormal = 0,
  bmAdditiveMix,
  bmSubtractiveMix,
  bmLightColorMix,
  bmDarkColorMix,
  bmFilter1,
  bmFilter2,
  bmIncrease,
  bmDecrease,
  bmDifference,
  bmPatternize1,
  bmPatternize2,
  bmColor,
  bmHue,
  bmSaturation,
  bmRgbEmphasis1,
  bmRgbEmphasis2,
  bmAlias1,
  bmAlias2,
  bmLuminance1,
  bmLuminance2,
  bmRed,
  bmGreen,
  bmBlue,
  bmInvert,
  bmOverlay,
  bmScreen,
  bmHardLight,
  bmSoftLight,
  bmColorDodge,
  bmColorBurn,
  bmDotNoise,
  bmColorFilter,
  bmLightFilter,
  bmDarkFilter,
  bmLightUp1,
  bmLightUp2,
};

inline constexpr int32_t BlendModeCount = 37;

// Captions of every 37-item mix list, in TBlendMode order.
extern const std::array<std::string_view, BlendModeCount> BlendModeCaptions;
// The same captions as one comma text (what the lists are filled with).
extern const std::string_view BlendModeCommaText;

// Mixes the processed colour (r, g, b) into the unprocessed colour (or, og, ob) by `mode` with
// `transparency` 0..100 (the share of the unprocessed colour that survives in most modes) and
// writes the result over (or, og, ob). A mode outside 0..36 leaves the colour unchanged.
// Mode bmDotNoise ("点ノイズ") takes one draw of the shared generator per call: the pixel keeps
// its unprocessed colour when transparency > draw % 100. No other mode draws.
void BlendPixel(int32_t mode, int32_t transparency, int32_t r, int32_t g, int32_t b, int32_t& orr,
                int32_t& og, int32_t& ob);

// Whether BlendPixel draws from the shared generator in `mode` (one draw per call).
inline bool BlendModeDraws(int32_t mode) { return mode == bmDotNoise; }

// BlendPixel with the draw given: `draw` (0 .. 2147483647) stands for the value BlendPixel would
// take from the shared generator; modes that do not draw ignore it. Engines whose rows blend in
// parallel bands draw each row's values from that row's own generator state (base/parallel_rows.h).
void BlendPixelWithDraw(int32_t mode, int32_t transparency, int32_t draw, int32_t r, int32_t g, int32_t b,
                        int32_t& orr, int32_t& og, int32_t& ob);

// Blends a processed B,G,R pixel over an unprocessed B,G,R pixel in place (convenience for rows).
inline void BlendPixelBgr(int32_t mode, int32_t transparency, const uint8_t* processed, uint8_t* dst) {
  int32_t r = dst[2], g = dst[1], b = dst[0];
  BlendPixel(mode, transparency, processed[2], processed[1], processed[0], r, g, b);
  dst[0] = static_cast<uint8_t>(b);
  dst[1] = static_cast<uint8_t>(g);
  dst[2] = static_cast<uint8_t>(r);
}

// ---- Channel clamp ----------------------------------------------------------------------------

// Each value limited to its own range: above its high bound it becomes the high bound,
// otherwise below its low bound it becomes the low bound.
inline void ClampChannels(int32_t& a, int32_t& b, int32_t& c, int32_t lo1, int32_t hi1, int32_t lo2,
                          int32_t hi2, int32_t lo3, int32_t hi3) {
  if (a > hi1) a = hi1; else if (a < lo1) a = lo1;
  if (b > hi2) b = hi2; else if (b < lo2) b = lo2;
  if (c > hi3) c = hi3; else if (c < lo3) c = lo3;
}

// The usual call: all three channels into 0..255.
inline void ClampChannels(int32_t& a, int32_t& b, int32_t& c) { ClampChannels(a, b, c, 0, 255, 0, 255, 0, 255); }

inline int32_t Clamp255(int32_t v) { return v > 255 ? 255 : (v < 0 ? 0 : v); }

// ---- HLS conversions (double precision) -------------------------------------------------------

// 8-bit channels to hue 0..360, lightness and saturation 0..100.
void RgbToHls(int32_t r, int32_t g, int32_t b, double& h, double& l, double& s);
// Hue, lightness, saturation to 8-bit channels (truncated).
void HlsToRgb(double h, double l, double s, int32_t& r, int32_t& g, int32_t& b);
// One channel of HlsToRgb before truncation, 0..255.
double HlsChannel(double h, double m1, double m2);

// 16-bit scale: channels 0..65535, hue 0..36000, lightness and saturation 0..10000.
void RgbToHls16(int32_t r, int32_t g, int32_t b, double& h, double& l, double& s);
void HlsToRgb16(double h, double l, double s, int32_t& r, int32_t& g, int32_t& b);
double HlsChannel16(double h, double m1, double m2);

// ---- Grey values ------------------------------------------------------------------------------

// The grey the painting tools, the colour picker and the painting-effect dialog store into the
// mask: (R × 2990 + G × 5870 + B × 1140) / 10000.
inline int32_t GrayLevel(int32_t r, int32_t g, int32_t b) { return (r * 2990 + g * 5870 + b * 1140) / 10000; }

// "Weighted" grey in extended precision, before truncation:
// (R × 29.9 + G × 58.7 + B × 11.4) × 0.01 with the constants as doubles, summed R, G, B.
inline long double GrayWeightedExtValue(int32_t r, int32_t g, int32_t b) {
  const long double sum = static_cast<long double>(r) * static_cast<long double>(29.9) +
                          static_cast<long double>(g) * static_cast<long double>(58.7) +
                          static_cast<long double>(b) * static_cast<long double>(11.4);
  return sum * 0.01L;
}
// "Weighted" grey in extended precision, truncated ((24, 0, 16) gives 8).
inline int32_t GrayWeightedExt(int32_t r, int32_t g, int32_t b) {
  return static_cast<int32_t>(GrayWeightedExtValue(r, g, b));
}
// "Weighted" grey in exact integer arithmetic: (299 R + 587 G + 114 B) / 1000 ((24, 0, 16) gives 9).
inline int32_t GrayWeightedInt(int32_t r, int32_t g, int32_t b) { return (299 * r + 587 * g + 114 * b) / 1000; }
// "Average" grey: (R + G + B) / 3.
inline int32_t GrayAverage(int32_t r, int32_t g, int32_t b) { return (r + g + b) / 3; }
// "Lightness" grey: (max + min) / 2.
inline int32_t GrayLightness(int32_t r, int32_t g, int32_t b) {
  int32_t mx = r, mn = r;
  if (g > mx) mx = g;
  if (b > mx) mx = b;
  if (g < mn) mn = g;
  if (b < mn) mn = b;
  return (mx + mn) / 2;
}

}  // namespace kavrin
