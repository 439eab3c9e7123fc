// The HLS conversions of base/pixel.h as inline templates, for the engines that run them on every
// pixel (the colour correction). RgbToHls, HlsToRgb, RgbToHls16 and HlsToRgb16 are these with
// Bits 8 and 16; whoever calls the pieces directly gets the same values bit for bit.
//
// The pieces of HlsToRgb: NormalHue(H) (a negative or NaN hue counts as 0, the rest is reduced
// modulo a full turn), HlsMix(L, S) → (m1, m2) (lightness and saturation clamped into 0..1), then
// HlsChannel at H + a third, H and H − a third, each truncated. m1 and m2 depend on L and S only.
//
// Hue reduction: fmod(h, full), then a full turn added to a negative remainder. The conversions
// meet hues from −⅓ to 1⅓ turns; there the remainder is h itself, h − full (exact: h lies within
// [full, 2 × full]) or h + full, so fmod is called only outside that range, with the same result.
#pragma once

#include <cmath>
#include <cstdint>

namespace kavrin::hls {

template <int Bits>
struct Scale;
template <>
struct Scale<8> {
  static constexpr double Channel = 255.0;
  static constexpr double Percent = 100.0;
  static constexpr double Half = 50.0;
  static constexpr double Sector = 60.0;
  static constexpr double Full = 360.0;
  static constexpr double Third = 120.0;
  static constexpr double S180 = 180.0;
  static constexpr double S240 = 240.0;
  static constexpr double PercentInv = 0.01;
};
template <>
struct Scale<16> {
  static constexpr double Channel = 65535.0;
  static constexpr double Percent = 10000.0;
  static constexpr double Half = 5000.0;
  static constexpr double Sector = 6000.0;
  static constexpr double Full = 36000.0;
  static constexpr double Third = 12000.0;
  static constexpr double S180 = 18000.0;
  static constexpr double S240 = 24000.0;
  static constexpr double PercentInv = 0.0001;
};

// Double to int32 truncation that saturates instead of invoking undefined behaviour.
inline int32_t TruncSat(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}

// fmod(h, full), plus a full turn when that is negative.
template <int Bits>
inline double WrapHue(double h) {
  constexpr double full = Scale<Bits>::Full;
  if (h >= 0.0) {
    if (h < full) return h;
    if (h <= 2.0 * full) return h == 2.0 * full ? 0.0 : h - full;
  } else if (h > -full) {
    return h + full;
  }
  h = std::fmod(h, full);
  if (h < 0.0) h += full;
  return h;
}

template <int Bits>
inline void RgbToHls(int32_t R, int32_t G, int32_t B, double& H, double& L, double& S) {
  using C = Scale<Bits>;
  constexpr double inv = 1.0 / C::Channel;
  const double r = R * inv;
  const double g = G * inv;
  const double b = B * inv;
  double mx = r, mn = r;
  if (g > mx) mx = g;
  if (b > mx) mx = b;
  if (g < mn) mn = g;
  if (b < mn) mn = b;
  L = (mx + mn) * 0.5 * C::Percent;
  if (static_cast<int64_t>(mx * C::Channel) == static_cast<int64_t>(mn * C::Channel)) {
    H = 0.0;
    S = 0.0;
    return;
  }
  const double d = mx - mn;
  if (L <= C::Half)
    S = d / (mx + mn) * C::Percent;
  else
    S = d / (2.0 - mx - mn) * C::Percent;
  double h = 0.0;
  if (r == mx)
    h = (g - b) / d;
  else if (g == mx)
    h = (b - r) / d + 2.0;
  else if (b == mx)
    h = (r - g) / d + 4.0;
  H = h * C::Sector;
  if (H < 0.0)
    H += C::Full;
  else if (H >= C::Full)
    H -= C::Full;
}

template <int Bits>
inline double HlsChannel(double h, double m1, double m2) {
  using C = Scale<Bits>;
  constexpr double inv = 1.0 / C::Sector;
  h = WrapHue<Bits>(h);
  if (h < C::Sector) return (m1 + (m2 - m1) * h * inv) * C::Channel;
  if (h < C::S180) return m2 * C::Channel;
  if (h < C::S240) return (m1 + (m2 - m1) * (C::S240 - h) * inv) * C::Channel;
  return m1 * C::Channel;
}

template <int Bits>
inline double NormalHue(double H) {
  if (H < 0.0 || !(H == H)) return 0.0;
  H = WrapHue<Bits>(H);
  return H == H ? H : 0.0;  // fmod(inf) is NaN
}

template <int Bits>
inline void HlsMix(double L, double S, double& m1, double& m2) {
  using C = Scale<Bits>;
  double l = L * C::PercentInv;
  double s = S * C::PercentInv;
  if (l < 0.0) l = 0.0;
  if (l > 1.0) l = 1.0;
  if (s < 0.0) s = 0.0;
  if (s > 1.0) s = 1.0;
  if (l <= 0.5) {
    m1 = l * (1.0 - s);
    m2 = 2.0 * l - m1;
  } else {
    m2 = s + l * (1.0 - s);
    m1 = 2.0 * l - m2;
  }
}

// HlsToRgb with the hue already through NormalHue and (m1, m2) from HlsMix.
template <int Bits>
inline void HlsChannels(double H, double m1, double m2, int32_t& R, int32_t& G, int32_t& B) {
  using C = Scale<Bits>;
  R = TruncSat(HlsChannel<Bits>(H + C::Third, m1, m2));
  G = TruncSat(HlsChannel<Bits>(H, m1, m2));
  B = TruncSat(HlsChannel<Bits>(H - C::Third, m1, m2));
}

template <int Bits>
inline void HlsToRgb(double H, double L, double S, int32_t& R, int32_t& G, int32_t& B) {
  double m1, m2;
  HlsMix<Bits>(L, S, m1, m2);
  HlsChannels<Bits>(NormalHue<Bits>(H), m1, m2, R, G, B);
}

}  // namespace kavrin::hls
