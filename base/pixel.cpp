/*
 * Defines the blend-mode captions and the pixel blending behind BlendPixel and BlendPixelWithDraw,
 * plus thin HLS wrappers at 8-bit and 16-bit scale. Both blend entries call one template,
 * BlendModes, which switches on the mode. They differ only in where the single draw of bmDotNoise
 * comes from: the shared generator, or a value the caller passes. Throughout, T is the weight of
 * the unprocessed colour and U = 100 − T the weight of the processed one.
 */
#include "base/pixel.h"

#include <cmath>

#include "base/hls.h"
#include "base/random.h"

namespace kavrin {

// Must stay in TBlendMode order and hold exactly BlendModeCount entries; BlendModeCommaText below
// repeats the same captions in the same order, so a change to one needs the same change to the
// other.
const std::array<std::string_view, BlendModeCount> BlendModeCaptions = {
    "標準",     "加色混合",   "減色混合",     "明色混合",     "暗色混合",     "フィルタ.1",   "フィルタ.2",
    "増加",     "減少",       "差違",         "模様化.1",     "模様化.2",     "色",           "色相",
    "彩度",     "RGB強調.1",  "RGB強調.2",    "エイリアス.1", "エイリアス.2", "ルミナンス.1", "ルミナンス.2",
    "赤色",     "緑色",       "青色",         "反転",         "オーバーレイ", "スクリーン",   "ハードライト",
    "ソフトライト", "カラーダッジ", "カラーバーン", "点ノイズ", "カラーフィルタ", "ライトフィルタ",
    "ダークフィルタ", "ライトアップ.1", "ライトアップ.2"};

const std::string_view BlendModeCommaText =
    "標準,加色混合,減色混合,明色混合,暗色混合,フィルタ.1,フィルタ.2,増加,減少,差違,模様化.1,模様化.2,"
    "色,色相,彩度,RGB強調.1,RGB強調.2,エイリアス.1,エイリアス.2,ルミナンス.1,ルミナンス.2,赤色,緑色,青色,"
    "反転,オーバーレイ,スクリーン,ハードライト,ソフトライト,カラーダッジ,カラーバーン,点ノイズ,"
    "カラーフィルタ,ライトフィルタ,ダークフィルタ,ライトアップ.1,ライトアップ.2";

// ---- HLS ----------------------------------------------------------------------------------------

void RgbToHls(int32_t r, int32_t g, int32_t b, double& h, double& l, double& s) { hls::RgbToHls<8>(r, g, b, h, l, s); }
void HlsToRgb(double h, double l, double s, int32_t& r, int32_t& g, int32_t& b) { hls::HlsToRgb<8>(h, l, s, r, g, b); }
double HlsChannel(double h, double m1, double m2) { return hls::HlsChannel<8>(h, m1, m2); }
void RgbToHls16(int32_t r, int32_t g, int32_t b, double& h, double& l, double& s) {
  hls::RgbToHls<16>(r, g, b, h, l, s);
}
void HlsToRgb16(double h, double l, double s, int32_t& r, int32_t& g, int32_t& b) {
  hls::HlsToRgb<16>(h, l, s, r, g, b);
}
double HlsChannel16(double h, double m1, double m2) { return hls::HlsChannel<16>(h, m1, m2); }

// ---- Blend --------------------------------------------------------------------------------------

namespace {

// 256 / (256 - n) with n outside 0..255 kept from dividing by zero: n is limited to 0..255.
inline int32_t DodgeQuotient(int32_t n) {
  if (n > 255) n = 255;
  if (n < 0) n = 0;
  // Integer quotient: n = 0 gives 1, n = 128 gives 2, n = 255 gives 256.
  return 256 / (256 - n);
}
// 256 / (n + 1), n limited to 0..255 likewise.
inline int32_t BurnQuotient(int32_t n) {
  if (n > 255) n = 255;
  if (n < 0) n = 0;
  // n = 0 gives 256, n = 127 gives 2, n = 255 gives 1.
  return 256 / (n + 1);
}

inline int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

constexpr long double kPi = 3.14159265358979323846264338327950288L;

inline int32_t Alias1(int32_t o) {
  // o / 128 − 1 maps o = 64 to −1/2 and o = 192 to +1/2, so the curve runs from about 0 up to 256;
  // the caller's clamp brings 256 back to 255.
  return static_cast<int32_t>((std::sin((o * 0.0078125L - 1.0L) * kPi) + 1.0L) * 128.0L);
}
inline int32_t Alias2(int32_t o) {
  const long double x = static_cast<long double>(o) * 2.0L / 255.0L;
  // x runs over 0..2 for o in 0..255, and the + 0.5 rounds a result that already stays within
  // 0..255.
  return static_cast<int32_t>((std::sin(((x - 1.0L) * 2.0L + 0.5L) * kPi) + 1.0L) * 127.5L + 0.5L);
}

// The blend of every mode; `draw()` gives the one draw of bmDotNoise. Both entries below inline it,
// so the shared generator's entry keeps its speed.
template <class Draw>
inline void BlendModes(int32_t mode, int32_t T, const Draw& draw, int32_t nr, int32_t ng, int32_t nb, int32_t& orr,
                       int32_t& og, int32_t& ob) {
  // An unknown mode returns before anything is written, so the caller's colour survives untouched.
  if (mode < 0 || mode >= BlendModeCount) return;
  const int32_t U = 100 - T;
  auto K = [U](int32_t x) { return (x * U) / 100; };
  // Integer weighted mean, e.g. T = 30, a = 200, b = 100 gives (6000 + 7000) / 100 = 130.
  auto Mix = [T, U](int32_t a, int32_t b) { return (a * T + b * U) / 100; };

  // The mode works on copies, and the result goes back to the outputs only at the end.
  int32_t r = orr, g = og, b = ob;
  // Applies f(o, n) to each channel, then clamps the three results to 0..255.
  auto eachClamped = [&](auto f) {
    r = f(r, nr);
    g = f(g, ng);
    b = f(b, nb);
    ClampChannels(r, g, b);
  };
  switch (static_cast<TBlendMode>(mode)) {
    case bmNormal:
      r = Mix(r, nr);
      g = Mix(g, ng);
      b = Mix(b, nb);
      break;
    case bmAdditiveMix: {
      const int32_t mr = Mix(r, nr), mg = Mix(g, ng), mb = Mix(b, nb);
      // Each channel keeps the larger of its original and its mixed value, so this mode can only
      // lighten; the subtractive mode below only darkens.
      r = r > mr ? r : mr;
      g = g > mg ? g : mg;
      b = b > mb ? b : mb;
      break;
    }
    case bmSubtractiveMix: {
      const int32_t mr = Mix(r, nr), mg = Mix(g, ng), mb = Mix(b, nb);
      r = r < mr ? r : mr;
      g = g < mg ? g : mg;
      b = b < mb ? b : mb;
      break;
    }
    case bmLightColorMix:
    case bmDarkColorMix: {
      double ho, lo, so, hn, ln, sn;
      RgbToHls(r, g, b, ho, lo, so);
      RgbToHls(nr, ng, nb, hn, ln, sn);
      // The HLS lightness of the two colours decides whether the pixel is mixed at all; otherwise
      // it stays as it was.
      const bool apply = (mode == bmLightColorMix) ? (lo <= ln) : (lo >= ln);
      if (apply) {
        r = Mix(r, nr);
        g = Mix(g, ng);
        b = Mix(b, nb);
      }
      break;
    }
    case bmFilter1:
      eachClamped([&](int32_t o, int32_t n) { return o + K(n); });
      break;
    case bmFilter2:
      eachClamped([&](int32_t o, int32_t n) { return o - K(n); });
      break;
    case bmIncrease:
      eachClamped([&](int32_t o, int32_t n) { return o - K(255 - n); });
      break;
    case bmDecrease:
      eachClamped([&](int32_t o, int32_t n) { return o + K(255 - n); });
      break;
    case bmDifference: {
      auto f = [&](int32_t o, int32_t n) {
        int32_t v = o + K(n);
        // A sum past 255 folds back instead of clamping: 300 becomes 211.
        if (v > 255) v = 511 - v;
        return v;
      };
      r = f(r, nr);
      g = f(g, ng);
      b = f(b, nb);
      break;
    }
    case bmPatternize1:
    case bmPatternize2: {
      int32_t mx = nr, mn = nr;
      if (ng > mx) mx = ng;
      if (nb > mx) mx = nb;
      if (ng < mn) mn = ng;
      if (nb < mn) mn = nb;
      // The processed colour's (max + min) / 2, scaled by U, is subtracted from every original
      // channel (mode 1) or added to it (mode 2).
      const int32_t m = K((mx + mn) / 2);
      if (mode == bmPatternize1) {
        r -= m;
        g -= m;
        b -= m;
      } else {
        r += m;
        g += m;
        b += m;
      }
      ClampChannels(r, g, b);
      break;
    }
    case bmColor:
    case bmHue: {
      double ho, lo, so, hn, ln, sn;
      RgbToHls(r, g, b, ho, lo, so);
      RgbToHls(nr, ng, nb, hn, ln, sn);
      int32_t cr, cg, cb;
      // Takes the processed hue and the original lightness; the saturation comes from the
      // processed colour for bmColor and from the original for bmHue.
      HlsToRgb(hn, lo, mode == bmColor ? sn : so, cr, cg, cb);
      r = Mix(r, cr);
      g = Mix(g, cg);
      b = Mix(b, cb);
      break;
    }
    case bmSaturation: {
      double ho, lo, so, hn, ln, sn;
      RgbToHls(r, g, b, ho, lo, so);
      RgbToHls(nr, ng, nb, hn, ln, sn);
      // Only the saturation is blended; the original hue and lightness stay, and Mix is not
      // applied afterwards.
      const double s = (U * sn + T * so) * 0.01;
      HlsToRgb(ho, lo, s, r, g, b);
      break;
    }
    case bmRgbEmphasis1:
    case bmRgbEmphasis2: {
      int32_t mx = r, mn = r;
      if (g > mx) mx = g;
      if (b > mx) mx = b;
      if (g < mn) mn = g;
      if (b < mn) mn = b;
      int32_t* ch[3] = {&r, &g, &b};
      int32_t d = 0;
      // Only the first channel equal to the maximum, in r, g, b order, is raised: mode 1 sets it
      // to 255 and remembers the rise d, mode 2 doubles it.
      for (int i = 0; i < 3; ++i) {
        if (*ch[i] == mx) {
          if (mode == bmRgbEmphasis1) {
            d = 255 - mx;
            *ch[i] = 255;
          } else {
            *ch[i] = *ch[i] * 2;
          }
          break;
        }
      }
      // The search for the minimum runs after that change, so with a grey (100, 100, 100) mode 1
      // gives (255, 0, 100) before the mix.
      for (int i = 0; i < 3; ++i) {
        if (*ch[i] == mn) {
          if (mode == bmRgbEmphasis1) {
            *ch[i] = *ch[i] - d;
            if (*ch[i] < 0) *ch[i] = 0;
          } else {
            *ch[i] = *ch[i] / 2;
          }
          break;
        }
      }
      // Mode 2 can double a channel past 255, so only it needs this clamp.
      if (mode == bmRgbEmphasis2) ClampChannels(r, g, b);
      r = Mix(r, nr);
      g = Mix(g, ng);
      b = Mix(b, nb);
      break;
    }
    case bmAlias1:
    case bmAlias2: {
      if (mode == bmAlias1) {
        r = Alias1(r);
        g = Alias1(g);
        b = Alias1(b);
      } else {
        r = Alias2(r);
        g = Alias2(g);
        b = Alias2(b);
      }
      ClampChannels(r, g, b);
      r = Mix(r, nr);
      g = Mix(g, ng);
      b = Mix(b, nb);
      break;
    }
    case bmLuminance1:
    case bmLuminance2: {
      // key is the largest channel for mode 1 and the smallest for mode 2; the first channel equal
      // to it, in r, g, b order, keeps its original value, and the other two take the mix.
      int32_t key = r;
      if (mode == bmLuminance1) {
        if (g > key) key = g;
        if (b > key) key = b;
      } else {
        if (g < key) key = g;
        if (b < key) key = b;
      }
      const int32_t mr = Mix(r, nr), mg = Mix(g, ng), mb = Mix(b, nb);
      if (r == key) {
        g = mg;
        b = mb;
      } else if (g == key) {
        r = mr;
        b = mb;
      } else {
        r = mr;
        g = mg;
      }
      break;
    }
    case bmRed:
      r = Mix(r, nr);
      break;
    case bmGreen:
      g = Mix(g, ng);
      break;
    case bmBlue:
      b = Mix(b, nb);
      break;
    case bmInvert:
      // T = 100 gives mid-grey 128 in every channel, and T = 0 gives |n − o|.
      r = (T * 128 + U * Abs(nr - r)) / 100;
      g = (T * 128 + U * Abs(ng - g)) / 100;
      b = (T * 128 + U * Abs(nb - b)) / 100;
      break;
    case bmOverlay: {
      eachClamped([&](int32_t o, int32_t n) {
        if (n > 128) return o + K(((n - 127) * o) / 128);
        return o - K((Abs(n - 127) * (255 - o)) / 128);
      });
      break;
    }
    case bmScreen: {
      eachClamped([&](int32_t o, int32_t n) {
        // With n = 0 the result is o whatever T is, because only the (255 − n) × o term is left.
        const int32_t s = (n * n) / 255;
        const int32_t m = Mix(o, s);
        return (m * n + (255 - n) * o) / 255;
      });
      break;
    }
    case bmHardLight: {
      eachClamped([&](int32_t o, int32_t n) {
        if (n > 128) return o + K(((255 - o) * (n - 128)) / 128);
        return o - K(((128 - n) * o) / 128);
      });
      break;
    }
    case bmSoftLight: {
      eachClamped([&](int32_t o, int32_t n) { return o + K(((255 - o) * (n - 128)) / 256); });
      break;
    }
    case bmColorDodge: {
      eachClamped([&](int32_t o, int32_t n) { return o + K(DodgeQuotient(n) * (n / 16)); });
      break;
    }
    case bmColorBurn: {
      eachClamped([&](int32_t o, int32_t n) { return o - K(BurnQuotient(n) * ((256 - n) / 16)); });
      break;
    }
    case bmDotNoise: {
      // For a non-negative draw, draw % 100 lies in 0..99, so T = 100 always keeps the original
      // and T = 0 always takes the processed colour.
      const int32_t rnd = draw() % 100;
      if (!(T > rnd)) {
        r = nr;
        g = ng;
        b = nb;
      }
      ClampChannels(r, g, b);
      break;
    }
    case bmColorFilter:
      // The result is K(quotient × o), so n = 128 gives K(2o) and the original value itself is not
      // added back.
      eachClamped([&](int32_t o, int32_t n) { return K(DodgeQuotient(n) * o); });
      break;
    case bmLightFilter:
      eachClamped([&](int32_t o, int32_t n) { return o + K(DodgeQuotient(n) * o); });
      break;
    case bmDarkFilter:
      eachClamped([&](int32_t o, int32_t n) { return o - K(DodgeQuotient(n) * o); });
      break;
    case bmLightUp1: {
      eachClamped([&](int32_t o, int32_t n) {
        if (n > 128) return o + K(((n - 63) * o) / 64);
        return o - K((Abs(n - 63) * (255 - o)) / 64);
      });
      break;
    }
    case bmLightUp2: {
      eachClamped([&](int32_t o, int32_t n) { return o + K(((255 - o) * (n - 128)) / 64); });
      break;
    }
  }
  // The outputs are written only here, after the switch.
  orr = r;
  og = g;
  ob = b;
}

}  // namespace

void BlendPixel(int32_t mode, int32_t T, int32_t nr, int32_t ng, int32_t nb, int32_t& orr, int32_t& og,
                int32_t& ob) {
  // The lambda is called only in the bmDotNoise case, so the shared generator moves on once per
  // call in that mode and never in the others.
  BlendModes(mode, T, [] { return RandomNext(); }, nr, ng, nb, orr, og, ob);
}

void BlendPixelWithDraw(int32_t mode, int32_t T, int32_t draw, int32_t nr, int32_t ng, int32_t nb, int32_t& orr,
                        int32_t& og, int32_t& ob) {
  // Every mode reaches the same blend code as BlendPixel; only the dot-noise value comes from the
  // argument instead of the shared generator.
  BlendModes(mode, T, [draw] { return draw; }, nr, ng, nb, orr, og, ob);
}

}  // namespace kavrin
