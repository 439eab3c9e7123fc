// The HLS round trips of the colour balance and hue dialogs, in two forms with the same values.
//
// A round trip takes a colour (R, G, B in 0..255) through RgbToHls, a change of hue, lightness or
// saturation, and HlsToRgb (before the step's clamp and tone weighting):
//   - DirectTurn computes it as written, with the shared conversions (base/hls.h) and the change
//     in extended precision;
//   - TabledTurn gives the same channels faster, for a run over many pixels: HlsToRgb reads
//     lightness and saturation only through m1 and m2 (HlsMix), and RgbToHls makes both from the
//     colour's largest and smallest channel alone, so m1 and m2 after the change are made once
//     for each of the 32896 pairs (max, min). Per pixel there remain the hue (one division), the
//     hue's change, and the three channel formulas, chosen by selects rather than branches (a
//     noisy picture makes every branch a guess).
// The hue dialog's map (HueMapTable) is a change of the hue alone; its round trip is 16-bit: each
// channel widened by 257, back through HlsToRgb16 and divided by 256 (DirectHueTurn16,
// TabledHueTurn16).
#pragma once

// SSE2, the floor of every x86-64 processor (the program needs x86's extended long double).
#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/hls.h"
#include "base/numeric.h"

namespace kavrin::hlsturn {

// ---- Changes (hue, lightness, saturation in extended precision) -----------------------------

// The colour balance's hue shift: H + shift, brought into 0 ≤ H < 360.
struct HueShift {
  static constexpr bool kTurnsHue = true;
  int32_t shift;
  void operator()(long double& h, long double&, long double&) const {
    h += shift;
    if (h >= 360)
      h -= 360;
    else if (h < 0)
      h += 360;
  }
};

// x + (100 − x) × p × 0.01 for p > 0, x + p × x × 0.01 for p < 0 (0.01 as a long double).
inline long double RaiseOrLower(long double x, int32_t p) {
  return p > 0 ? x + (100 - x) * p * 0.01L : x + p * x * 0.01L;
}
struct LightnessShift {
  static constexpr bool kTurnsHue = false;
  int32_t p;
  void operator()(long double&, long double& l, long double&) const { l = RaiseOrLower(l, p); }
};
struct SaturationShift {
  static constexpr bool kTurnsHue = false;
  int32_t p;
  void operator()(long double&, long double&, long double& s) const { s = RaiseOrLower(s, p); }
};
struct Unchanged {
  static constexpr bool kTurnsHue = false;
  void operator()(long double&, long double&, long double&) const {}
};

// ---- Direct ---------------------------------------------------------------------------------

template <typename Change>
struct DirectTurn {
  Change change;
  void operator()(int32_t& r, int32_t& g, int32_t& b) const {
    double hd = 0, ld = 0, sd = 0;
    hls::RgbToHls<8>(r, g, b, hd, ld, sd);
    long double h = hd, l = ld, s = sd;
    change(h, l, s);
    hls::HlsToRgb<8>(static_cast<double>(h), static_cast<double>(l), static_cast<double>(s), r, g, b);
  }
};

// The hue dialog's round trip: hue → map[hue truncated].
inline void DirectHueTurn16(const std::vector<double>& map, int32_t& r, int32_t& g, int32_t& b) {
  double h = 0, l = 0, s = 0;
  hls::RgbToHls<16>(r * 257, g * 257, b * 257, h, l, s);
  const double nh = map[static_cast<size_t>(ToIndex(h, 36001))];
  hls::HlsToRgb<16>(nh, l, s, r, g, b);
  r /= 256;
  g /= 256;
  b /= 256;
}

// ---- Tabled ---------------------------------------------------------------------------------

// A channel value v (0..255) as RgbToHls<Bits> sees it: unit = (v × widen) / Channel, and the
// truncated unit × Channel that decides grey (the largest and smallest channel alike).
template <int Bits>
struct Units {
  static constexpr int32_t kWiden = Bits == 8 ? 1 : 257;
  std::array<double, 256> unit{};
  std::array<int64_t, 256> whole{};
  Units() {
    using C = hls::Scale<Bits>;
    constexpr double inv = 1.0 / C::Channel;
    for (int32_t v = 0; v < 256; ++v) {
      unit[static_cast<size_t>(v)] = (v * kWiden) * inv;
      whole[static_cast<size_t>(v)] = static_cast<int64_t>(unit[static_cast<size_t>(v)] * C::Channel);
    }
  }
};

inline size_t PairIndex(int32_t mx, int32_t mn) {
  return static_cast<size_t>(mx) * static_cast<size_t>(mx + 1) / 2 + static_cast<size_t>(mn);
}
inline constexpr size_t kPairs = 256 * 257 / 2;

struct Mix {
  double m1, m2;
};

// HlsMix after the change, for every pair (max, min); the hue given to the change is 0.
template <int Bits, typename Change>
std::vector<Mix> MixTable(const Change& change) {
  constexpr int32_t w = Units<Bits>::kWiden;
  std::vector<Mix> t(kPairs);
  for (int32_t mx = 0; mx < 256; ++mx)
    for (int32_t mn = 0; mn <= mx; ++mn) {
      double hd = 0, ld = 0, sd = 0;
      hls::RgbToHls<Bits>(mx * w, mn * w, mn * w, hd, ld, sd);
      long double h = 0, l = ld, s = sd;
      change(h, l, s);
      Mix& m = t[PairIndex(mx, mn)];
      hls::HlsMix<Bits>(static_cast<double>(l), static_cast<double>(s), m.m1, m.m2);
    }
  return t;
}

// The hue RgbToHls<Bits> gives (R, G, B), whose largest channel is mx and smallest mn (0 for a
// grey). Choices go through indexes, not branches: on a noisy picture every branch on a colour's
// hue is a guess, and a wrong one costs more than computing both sides.
template <int Bits>
inline double HueOf(const Units<Bits>& u, int32_t R, int32_t G, int32_t B, int32_t mx, int32_t mn) {
  using C = hls::Scale<Bits>;
  if (u.whole[static_cast<size_t>(mx)] == u.whole[static_cast<size_t>(mn)]) return 0.0;
  const double r = u.unit[static_cast<size_t>(R)], g = u.unit[static_cast<size_t>(G)],
               b = u.unit[static_cast<size_t>(B)];
  const double d = u.unit[static_cast<size_t>(mx)] - u.unit[static_cast<size_t>(mn)];
  // (g − b) / d, (b − r) / d + 2 or (r − g) / d + 4 by the first channel that is the largest;
  // adding 0 to the first leaves it as it is (it is never −0).
  const int32_t k = (R != mx) * (1 + (G != mx));
  const double num[3] = {g - b, b - r, r - g};
  const double H = (num[k] / d + 2.0 * k) * C::Sector;
  const double wrapped[3] = {H, H + C::Full, H - C::Full};
  return wrapped[(H < 0.0) | (H >= C::Full) << 1];
}

// HlsChannel of two channel hues at once (SSE2 lanes; the same operations lane by lane): each hue
// brought into 0..Full as the reduction does, then by its sector (below 60°: rising; below 180°:
// m2; below 240°: falling; else m1), truncated. m1c and m2c are m1 and m2 times Channel.
inline __m128d Choose(__m128d mask, __m128d a, __m128d b) {
  return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

template <int Bits>
inline __m128i ChannelPair(__m128d h, __m128d m1, __m128d dm, __m128d m1c, __m128d m2c) {
  using C = hls::Scale<Bits>;
  const __m128d full = _mm_set1_pd(C::Full);
  h = Choose(_mm_cmpge_pd(h, full), _mm_sub_pd(h, full), h);  // exact: h < 2 × Full
  h = Choose(_mm_cmplt_pd(h, _mm_setzero_pd()), _mm_add_pd(h, full), h);
  const __m128d ge60 = _mm_cmpge_pd(h, _mm_set1_pd(C::Sector));
  const __m128d ge180 = _mm_cmpge_pd(h, _mm_set1_pd(C::S180));
  const __m128d ge240 = _mm_cmpge_pd(h, _mm_set1_pd(C::S240));
  const __m128d t = Choose(ge180, _mm_sub_pd(_mm_set1_pd(C::S240), h), h);
  // (m1 + (m2 − m1) × t × (1 / Sector)) × Channel
  const __m128d slope = _mm_mul_pd(
      _mm_add_pd(m1, _mm_mul_pd(_mm_mul_pd(dm, t), _mm_set1_pd(1.0 / C::Sector))), _mm_set1_pd(C::Channel));
  const __m128d flat = Choose(ge240, m1c, m2c);
  const __m128d is_flat = _mm_xor_pd(_mm_xor_pd(ge60, ge180), ge240);  // sectors 1 and 3
  // m1 and m2 lie in 0..1, so the value is near 0..Channel: the conversion truncates as TruncSat.
  return _mm_cvttpd_epi32(Choose(is_flat, flat, slope));
}

// HlsToRgb's three channels for a hue through NormalHue: HlsChannel at H + Third, H, H − Third.
template <int Bits>
inline void ChannelsOf(double H, const Mix& m, int32_t& R, int32_t& G, int32_t& B) {
  using C = hls::Scale<Bits>;
  const __m128d m1 = _mm_set1_pd(m.m1), m2 = _mm_set1_pd(m.m2);
  const __m128d dm = _mm_sub_pd(m2, m1), channel = _mm_set1_pd(C::Channel);
  const __m128d m1c = _mm_mul_pd(m1, channel), m2c = _mm_mul_pd(m2, channel);
  const __m128i rg = ChannelPair<Bits>(_mm_set_pd(H, H + C::Third), m1, dm, m1c, m2c);
  const __m128i b = ChannelPair<Bits>(_mm_set_pd(H, H - C::Third), m1, dm, m1c, m2c);
  R = _mm_cvtsi128_si32(rg);
  G = _mm_cvtsi128_si32(_mm_srli_si128(rg, 4));
  B = _mm_cvtsi128_si32(b);
}

inline void MaxMin(int32_t r, int32_t g, int32_t b, int32_t& mx, int32_t& mn) {
  mx = r > g ? r : g;
  mx = b > mx ? b : mx;
  mn = r < g ? r : g;
  mn = b < mn ? b : mn;
}

template <typename Change>
class TabledTurn {
 public:
  // A step that does not run (used false) makes no table and must not be called.
  TabledTurn(const Change& change, bool used) : change_(change) {
    if (used) mix_ = MixTable<8>(change);
  }
  void operator()(int32_t& r, int32_t& g, int32_t& b) const {
    int32_t mx, mn;
    MaxMin(r, g, b, mx, mn);
    double H = HueOf(units_, r, g, b, mx, mn);
    if constexpr (Change::kTurnsHue) {
      long double h = H, l = 0, s = 0;
      change_(h, l, s);
      H = static_cast<double>(h);
    }
    ChannelsOf<8>(hls::NormalHue<8>(H), mix_[PairIndex(mx, mn)], r, g, b);
  }
  // The step's table, or nullptr for a step that does not run.
  const Mix* Table() const { return mix_.empty() ? nullptr : mix_.data(); }

 private:
  Change change_;
  Units<8> units_;
  std::vector<Mix> mix_;
};

class TabledHueTurn16 {
 public:
  explicit TabledHueTurn16(const std::vector<double>& map) : map_(map), mix_(MixTable<16>(Unchanged{})) {}
  void operator()(int32_t& r, int32_t& g, int32_t& b) const {
    int32_t mx, mn;
    MaxMin(r, g, b, mx, mn);
    const double H = HueOf(units_, r, g, b, mx, mn);
    const double nh = hls::NormalHue<16>(map_[static_cast<size_t>(ToIndex(H, 36001))]);
    ChannelsOf<16>(nh, mix_[PairIndex(mx, mn)], r, g, b);
    r /= 256;
    g /= 256;
    b /= 256;
  }
  const Mix* Table() const { return mix_.data(); }

 private:
  const std::vector<double>& map_;
  Units<16> units_;
  std::vector<Mix> mix_;
};

}  // namespace kavrin::hlsturn
