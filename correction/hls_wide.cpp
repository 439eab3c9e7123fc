/*
 * AVX2 counterparts of the tabled colour balance and hue round trips, handling four pixels per
 * loop step with the same formulas as the SSE2 and scalar code of correction/hls_turn.h. Available
 * combines a runtime switch set by Allow with a one-time CPU check, and the exported runs may only
 * be called when it returns true. Each run reads B, G, R byte triples from src, 12 bytes per step,
 * and stores four results per step into each of the r, g and b arrays. HueOf, NormalHue and
 * Channels form each step's path: hue, then reduced hue, then channels from the gathered (max,
 * min) mix.
 */
#include "correction/hls_wide.h"

#include <immintrin.h>

#include <atomic>

#include "base/hls.h"

namespace kavrin::hlswide {

namespace {

// Relaxed loads and stores are enough here because the flag does not guard any other data.
std::atomic<bool> g_allowed{true};

bool HasAvx2() {
  // A function-local static, so the CPU query runs only once, and its initialisation is
  // thread-safe.
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

// Lets single functions use AVX2 instructions; running any of them on a processor without AVX2
// faults.
#define KAVRIN_AVX2 __attribute__((target("avx2")))

// Lanes where mask (all ones or zero per lane) is set take b, the others a.
KAVRIN_AVX2 inline __m256d Choose(__m256d a, __m256d b, __m256d mask) { return _mm256_blendv_pd(a, b, mask); }

// Four 32-bit lane masks widened to the four 64-bit lanes of doubles.
KAVRIN_AVX2 inline __m256d Wide(__m128i mask) { return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(mask)); }

KAVRIN_AVX2 inline __m256d Set(double v) { return _mm256_set1_pd(v); }

// Gathers with every lane enabled (the masked forms: the plain ones start from an undefined
// register, which the compiler warns about).
KAVRIN_AVX2 inline __m256d Gather(const double* base, __m128i at) {
  // A scale of 8 means the indexes count doubles, not bytes.
  return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), base, at, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 8);
}
KAVRIN_AVX2 inline __m128i Gather(const int32_t* base, __m128i at) {
  // A scale of 4 means the indexes count int32_t elements.
  return _mm_mask_i32gather_epi32(_mm_setzero_si128(), base, at, _mm_set1_epi32(-1), 4);
}

// Units<Bits>::unit of four channel values: (v × widen) × (1 / Channel).
template <int Bits>
KAVRIN_AVX2 inline __m256d Unit(__m128i v) {
  using C = hls::Scale<Bits>;
  // For 16 bits, each value is first widened by 257 as RgbToHls<16> sees it; the 32-bit product,
  // at most 65535, cannot overflow.
  if constexpr (Bits == 16) v = _mm_mullo_epi32(v, _mm_set1_epi32(hlsturn::Units<16>::kWiden));
  return _mm256_mul_pd(_mm256_cvtepi32_pd(v), Set(1.0 / C::Channel));
}

// HueOf for four colours.
template <int Bits>
KAVRIN_AVX2 inline __m256d HueOf(__m128i R, __m128i G, __m128i B, __m128i mx, __m128i mn) {
  using C = hls::Scale<Bits>;
  const __m256d r = Unit<Bits>(R), g = Unit<Bits>(G), b = Unit<Bits>(B);
  const __m256d umx = Unit<Bits>(mx), umn = Unit<Bits>(mn);
  // The same grey test as the scalar HueOf: the truncated unit × Channel of max and min compared.
  const __m128i grey = _mm_cmpeq_epi32(_mm256_cvttpd_epi32(_mm256_mul_pd(umx, Set(C::Channel))),
                                       _mm256_cvttpd_epi32(_mm256_mul_pd(umn, Set(C::Channel))));
  const __m256d d = _mm256_sub_pd(umx, umn);
  // k0 marks lanes where red is the largest, and k1 lanes where green is largest but red is not.
  // Blue is the starting case, and k1 then k0 override it, so ties go to red first, then green, as
  // in the scalar index k.
  const __m128i k0 = _mm_cmpeq_epi32(R, mx);
  const __m128i k1 = _mm_andnot_si128(k0, _mm_cmpeq_epi32(G, mx));
  __m256d num = _mm256_sub_pd(r, g), off = Set(4.0);
  num = Choose(num, _mm256_sub_pd(b, r), Wide(k1));
  off = Choose(off, Set(2.0), Wide(k1));
  num = Choose(num, _mm256_sub_pd(g, b), Wide(k0));
  off = Choose(off, Set(0.0), Wide(k0));
  // A grey's d may be 0: its quotient is replaced by 0 below.
  const __m256d H = _mm256_mul_pd(_mm256_add_pd(_mm256_div_pd(num, d), off), Set(C::Sector));
  // Both wraps test H itself; since no lane can be both below 0 and at or above Full, at most one
  // of them applies.
  __m256d out = Choose(H, _mm256_add_pd(H, Set(C::Full)), _mm256_cmp_pd(H, _mm256_setzero_pd(), _CMP_LT_OQ));
  out = Choose(out, _mm256_sub_pd(H, Set(C::Full)), _mm256_cmp_pd(H, Set(C::Full), _CMP_GE_OQ));
  // Grey lanes are set to 0 last, which also replaces the result of a 0 / 0 division.
  return Choose(out, _mm256_setzero_pd(), Wide(grey));
}

// NormalHue of four hues: in 0 ≤ H < Full it keeps them; a lane outside goes the scalar way.
template <int Bits>
KAVRIN_AVX2 inline __m256d NormalHue(__m256d H) {
  // The compares are ordered, so a NaN lane counts as outside and is handled the scalar way.
  const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(H, _mm256_setzero_pd(), _CMP_GE_OQ),
                                       _mm256_cmp_pd(H, Set(hls::Scale<Bits>::Full), _CMP_LT_OQ));
  // The usual case: all four lanes inside, so no store, loop or reload.
  if (_mm256_movemask_pd(inside) == 0xF) return H;
  alignas(32) double h[4];
  _mm256_store_pd(h, H);
  for (double& x : h) x = hls::NormalHue<Bits>(x);
  return _mm256_load_pd(h);
}

// ChannelPair of correction/hls_turn.h on four hues.
template <int Bits>
KAVRIN_AVX2 inline __m128i Channel(__m256d h, __m256d m1, __m256d dm, __m256d m1c, __m256d m2c) {
  using C = hls::Scale<Bits>;
  const __m256d full = Set(C::Full);
  // The same steps as ChannelPair: first brought into 0..Full, then split by sector. Note that
  // here Choose takes its mask last and picks b where the mask is set.
  h = Choose(h, _mm256_sub_pd(h, full), _mm256_cmp_pd(h, full, _CMP_GE_OQ));
  h = Choose(h, _mm256_add_pd(h, full), _mm256_cmp_pd(h, _mm256_setzero_pd(), _CMP_LT_OQ));
  const __m256d ge60 = _mm256_cmp_pd(h, Set(C::Sector), _CMP_GE_OQ);
  const __m256d ge180 = _mm256_cmp_pd(h, Set(C::S180), _CMP_GE_OQ);
  const __m256d ge240 = _mm256_cmp_pd(h, Set(C::S240), _CMP_GE_OQ);
  const __m256d t = Choose(h, _mm256_sub_pd(Set(C::S240), h), ge180);
  const __m256d slope = _mm256_mul_pd(
      _mm256_add_pd(m1, _mm256_mul_pd(_mm256_mul_pd(dm, t), Set(1.0 / C::Sector))), Set(C::Channel));
  // m1c is taken at 240 and above, and m2c below.
  const __m256d flat = Choose(m2c, m1c, ge240);
  // The XOR of the three masks is set only for 60..179 and for 240 up, the flat sectors.
  const __m256d is_flat = _mm256_xor_pd(_mm256_xor_pd(ge60, ge180), ge240);
  return _mm256_cvttpd_epi32(Choose(slope, flat, is_flat));
}

// ChannelsOf: the three channels of four colours from their hues and their (max, min) pairs.
template <int Bits>
KAVRIN_AVX2 inline void Channels(__m256d H, const hlsturn::Mix* mix, __m128i mx, __m128i mn, __m128i& R, __m128i& G,
                                  __m128i& B) {
  using C = hls::Scale<Bits>;
  // PairIndex: mx × (mx + 1) / 2 + mn (non-negative, so the shift is the division), in doubles.
  const __m128i pair = _mm_add_epi32(_mm_srli_epi32(_mm_mullo_epi32(mx, _mm_add_epi32(mx, _mm_set1_epi32(1))), 1), mn);
  // Each Mix holds two doubles, so the pair index is doubled to address doubles; m2 is read one
  // double further on.
  const __m128i at = _mm_slli_epi32(pair, 1);
  const double* base = &mix[0].m1;
  const __m256d m1 = Gather(base, at);
  const __m256d m2 = Gather(base + 1, at);
  const __m256d dm = _mm256_sub_pd(m2, m1);
  const __m256d m1c = _mm256_mul_pd(m1, Set(C::Channel)), m2c = _mm256_mul_pd(m2, Set(C::Channel));
  // R is made at H + Third, G at H and B at H − Third, as in ChannelsOf.
  R = Channel<Bits>(_mm256_add_pd(H, Set(C::Third)), m1, dm, m1c, m2c);
  G = Channel<Bits>(H, m1, dm, m1c, m2c);
  B = Channel<Bits>(_mm256_sub_pd(H, Set(C::Third)), m1, dm, m1c, m2c);
}

KAVRIN_AVX2 inline __m128i Clamp255(__m128i v) {
  return _mm_min_epi32(_mm_max_epi32(v, _mm_setzero_si128()), _mm_set1_epi32(255));
}

// ApplyToneRangeExt from the table: [o × 256 + p].
KAVRIN_AVX2 inline __m128i Weigh(const int32_t* table, __m128i o, __m128i p) {
  // o and p both lie in 0..255, so shifting o by 8 and ORing equals o × 256 + p.
  return Gather(table, _mm_or_si128(_mm_slli_epi32(o, 8), p));
}

KAVRIN_AVX2 inline void MaxMin(__m128i R, __m128i G, __m128i B, __m128i& mx, __m128i& mn) {
  mx = _mm_max_epi32(_mm_max_epi32(R, G), B);
  mn = _mm_min_epi32(_mm_min_epi32(R, G), B);
}

// One colour-balance HLS step on four colours (HlsStep with a TabledTurn).
KAVRIN_AVX2 inline void Step(const hlsturn::Mix* mix, const int32_t* hue_shift, const int32_t* weights, __m128i& R,
                             __m128i& G, __m128i& B) {
  // The input channels are kept because the tone weighting looks up by both the old and the new
  // value.
  const __m128i r1 = R, g1 = G, b1 = B;
  __m128i mx, mn;
  MaxMin(R, G, B, mx, mn);
  __m256d H = HueOf<8>(R, G, B, mx, mn);
  // The hue shift is done lane by lane in long double, with HueShift itself, so it matches the
  // scalar step.
  if (hue_shift) {
    alignas(32) double h[4];
    _mm256_store_pd(h, H);
    for (double& x : h) {
      long double e = x, l = 0, s = 0;
      hlsturn::HueShift{*hue_shift}(e, l, s);
      x = static_cast<double>(e);
    }
    H = _mm256_load_pd(h);
  }
  Channels<8>(NormalHue<8>(H), mix, mx, mn, R, G, B);
  // Clamping first keeps each new channel a valid index for the weight table.
  R = Clamp255(R);
  G = Clamp255(G);
  B = Clamp255(B);
  if (weights) {
    R = Weigh(weights, r1, R);
    G = Weigh(weights, g1, G);
    B = Weigh(weights, b1, B);
  }
}

}  // namespace

bool Available() { return g_allowed.load(std::memory_order_relaxed) && HasAvx2(); }
void Allow(bool allowed) { g_allowed.store(allowed, std::memory_order_relaxed); }

// Each channel is first mapped through its shift table, then the hue, lightness and saturation
// steps run in that order, each one only when its mix table is non-null, all sharing the same
// weight table.
KAVRIN_AVX2 void RunColorBalance(const ColorBalanceQuads& q, const uint8_t* src, int32_t n, int32_t* r, int32_t* g,
                                 int32_t* b) {
  const auto& shifts = *q.shifts;
  for (int32_t i = 0; i < n; i += 4, src += 12) {
    __m128i R = _mm_setr_epi32(shifts[0][src[2]], shifts[0][src[5]], shifts[0][src[8]], shifts[0][src[11]]);
    __m128i G = _mm_setr_epi32(shifts[1][src[1]], shifts[1][src[4]], shifts[1][src[7]], shifts[1][src[10]]);
    __m128i B = _mm_setr_epi32(shifts[2][src[0]], shifts[2][src[3]], shifts[2][src[6]], shifts[2][src[9]]);
    if (q.hue) Step(q.hue, &q.hue_shift, q.weights, R, G, B);
    if (q.lightness) Step(q.lightness, nullptr, q.weights, R, G, B);
    if (q.saturation) Step(q.saturation, nullptr, q.weights, R, G, B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r + i), R);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + i), G);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), B);
  }
}

KAVRIN_AVX2 void RunHue(const HueQuads& q, const uint8_t* src, int32_t n, int32_t* r, int32_t* g, int32_t* b) {
  // The map is read as raw doubles, to be gathered by hue index.
  const double* map = q.map->data();
  for (int32_t i = 0; i < n; i += 4, src += 12) {
    const __m128i R0 = _mm_setr_epi32(src[2], src[5], src[8], src[11]);
    const __m128i G0 = _mm_setr_epi32(src[1], src[4], src[7], src[10]);
    const __m128i B0 = _mm_setr_epi32(src[0], src[3], src[6], src[9]);
    __m128i mx, mn;
    MaxMin(R0, G0, B0, mx, mn);
    // map[ToIndex(H, 36001)]: H lies in 0 ≤ H < 36000, so truncation is the index.
    const __m128i at = _mm256_cvttpd_epi32(HueOf<16>(R0, G0, B0, mx, mn));
    // A mapped hue may lie outside 0..Full; NormalHue brings it back before the channels are made.
    const __m256d H = NormalHue<16>(Gather(map, at));
    __m128i R, G, B;
    Channels<16>(H, q.mix, mx, mn, R, G, B);
    // Channels of 0..65535 divided by 256 (non-negative, so the shift is the division).
    R = Clamp255(_mm_srli_epi32(R, 8));
    G = Clamp255(_mm_srli_epi32(G, 8));
    B = Clamp255(_mm_srli_epi32(B, 8));
    if (q.weights) {
      // Unlike the colour balance step, the weighted channels here are clamped a second time.
      R = Clamp255(Weigh(q.weights, R0, R));
      G = Clamp255(Weigh(q.weights, G0, G));
      B = Clamp255(Weigh(q.weights, B0, B));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r + i), R);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + i), G);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), B);
  }
}

}  // namespace kavrin::hlswide
