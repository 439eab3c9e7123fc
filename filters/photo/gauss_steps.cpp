#include "filters/photo/gauss_steps.h"

#include <algorithm>
#include <iterator>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KAVRIN_GAUSS_VECTOR 1
#endif

namespace kavrin {

namespace {

// Sums kept in blocks of this many, so that a block stays in the first-level cache while the
// offsets of the window pass over it.
constexpr size_t kBlock = 1024;

void WindowExtended(const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count, uint8_t* out, size_t n,
                    double wsum, double inverse) {
  double sums[kBlock];
  for (size_t b0 = 0; b0 < n; b0 += kBlock) {
    const size_t m = std::min(kBlock, n - b0);
    const uint8_t* q0 = src + b0;
    for (size_t i = 0; i < m; ++i) sums[i] = AddWeighted(0.0, w[0], q0[i]);
    for (int32_t k = 1; k < count; ++k) {
      const double wk = w[k];
      const uint8_t* q = src + static_cast<ptrdiff_t>(b0) + k * stride;
      for (size_t i = 0; i < m; ++i) sums[i] = AddWeighted(sums[i], wk, q[i]);
    }
    for (size_t i = 0; i < m; ++i) out[b0 + i] = QuotientBy(sums[i], wsum, inverse);
  }
}

#ifdef KAVRIN_GAUSS_VECTOR

// The lanes the quick sums could not decide: the extended steps, once per value for a flat window.
class Undecided {
 public:
  Undecided(const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count, double wsum, double inverse)
      : src_(src), stride_(stride), w_(w), count_(count), wsum_(wsum), inverse_(inverse) {
    std::fill(std::begin(flat_), std::end(flat_), int16_t{-1});
  }
  // Lane i, its window tested here.
  uint8_t Lane(size_t i) {
    const uint8_t* p = src_ + i;
    bool flat = true;
    for (int32_t k = 1; k < count_ && flat; ++k) flat = p[k * stride_] == p[0];
    return flat ? Flat(p[0]) : Steps(i);
  }
  // A window of the one value v.
  uint8_t Flat(uint8_t v) {
    if (flat_[v] < 0) {
      double s = 0.0;
      for (int32_t k = 0; k < count_; ++k) s = AddWeighted(s, w_[k], v);
      flat_[v] = QuotientBy(s, wsum_, inverse_);
    }
    return static_cast<uint8_t>(flat_[v]);
  }
  // The flat lanes i + j of a run for the bits j of `flat`.
  void ResolveFlat(uint8_t* out, size_t i, uint32_t flat) {
    for (; flat != 0; flat &= flat - 1) {
      const size_t j = static_cast<size_t>(__builtin_ctz(flat));
      out[i + j] = Flat(src_[i + j]);
    }
  }
  // The extended steps over lane i's window.
  uint8_t Steps(size_t i) const {
    const uint8_t* p = src_ + i;
    double s = 0.0;
    for (int32_t k = 0; k < count_; ++k) s = AddWeighted(s, w_[k], p[k * stride_]);
    return QuotientBy(s, wsum_, inverse_);
  }

 private:
  const uint8_t* src_;
  ptrdiff_t stride_;
  const double* w_;
  int32_t count_;
  double wsum_, inverse_;
  int16_t flat_[256];  // the quotient of a window of one value, −1 until needed
};

// Three-offset windows a, b, c with a + c = 2b (the flat ones among them): with the centre between
// its neighbours the quotient of any weights symmetric about the centre is a whole number (b), so
// these are nearly all the lanes the quick sums leave open at the smallest reach, a tenth of a
// photograph's. Their extended results are kept per thread for the weights of the last run, each
// worked out by the extended steps when first needed, keyed by b and c − b (−127 .. 127, as a and
// c lie in 0 .. 255).
class MirroredTriples {
 public:
  // This thread's table, emptied when the weights differ from its last ones.
  static MirroredTriples& For(const double* w, double wsum, double inverse) {
    thread_local MirroredTriples t;
    if (!(t.w_[0] == w[0] && t.w_[1] == w[1] && t.w_[2] == w[2] && t.wsum_ == wsum && t.inverse_ == inverse)) {
      std::copy(w, w + 3, t.w_);
      t.wsum_ = wsum;
      t.inverse_ = inverse;
      std::fill(std::begin(t.known_), std::end(t.known_), uint64_t{0});
    }
    return t;
  }
  // Lanes i + j for the bits j of `lanes`, whose windows src[i + j + k × stride] are mirrored.
  void Resolve(uint8_t* out, const uint8_t* src, ptrdiff_t stride, size_t i, uint32_t lanes) {
    for (; lanes != 0; lanes &= lanes - 1) {
      const size_t j = i + static_cast<size_t>(__builtin_ctz(lanes));
      const uint8_t a = src[j], b = src[j + static_cast<size_t>(stride)], c = src[j + 2 * static_cast<size_t>(stride)];
      const size_t key = static_cast<size_t>(b) * 256 + static_cast<size_t>(c - b + 128);
      if (!((known_[key >> 6] >> (key & 63)) & 1)) {
        double sum = AddWeighted(0.0, w_[0], a);
        sum = AddWeighted(sum, w_[1], b);
        sum = AddWeighted(sum, w_[2], c);
        result_[key] = QuotientBy(sum, wsum_, inverse_);
        known_[key >> 6] |= uint64_t{1} << (key & 63);
      }
      out[j] = result_[key];
    }
  }

 private:
  double w_[3] = {-1.0, -1.0, -1.0};
  double wsum_ = -1.0, inverse_ = -1.0;
  uint64_t known_[256 * 256 / 64];
  uint8_t result_[256 * 256];
};

// How far from a whole number a quick quotient must lie to decide (see the header).
double Margin(int32_t count) { return (static_cast<double>(count) + 2.0) * 0x1p-40; }

// GCC 12 takes the intrinsics' deliberately undefined registers for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#define KAVRIN_AVX2 __attribute__((target("avx2,fma")))
#define KAVRIN_AVX512 __attribute__((target("avx2,fma,avx512f,avx512dq,avx512bw,avx512vl")))

// ---- 4 lanes ------------------------------------------------------------------------------------

// One extended step, sum + w × v rounded to 64 bits and then to 53, done exactly in doubles (the
// header's preconditions): a = w v rounded, b = fma(w, v, −a) its remainder, s1 = fma(w, v, sum)
// the exact sum X rounded once; d = ((max(sum, a) − s1) + min(sum, a)) + b = X − s1 is exact
// (Sterbenz for the first difference, the others short on the 2^-59 grid every value lies on);
// rounding d to the 64-bit grid of s1's binade (adding and taking away 1.5 × 2^-11 × 2^e) gives
// round64(X) − s1, and s1 plus it rounds as the second rounding does.
KAVRIN_AVX2 inline __m256d StepAvx2(__m256d s, __m256d v, __m256d w) {
  const __m256d expMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7ff0000000000000LL));
  const __m256d magic = _mm256_set1_pd(1.5 / 2048.0);
  const __m256d a = _mm256_mul_pd(w, v);
  const __m256d b = _mm256_fmsub_pd(w, v, a);
  const __m256d s1 = _mm256_fmadd_pd(w, v, s);
  const __m256d hi = _mm256_max_pd(s, a), lo = _mm256_min_pd(s, a);
  const __m256d d = _mm256_add_pd(_mm256_add_pd(_mm256_sub_pd(hi, s1), lo), b);
  const __m256d c = _mm256_mul_pd(_mm256_and_pd(s1, expMask), magic);
  return _mm256_add_pd(s1, _mm256_sub_pd(_mm256_add_pd(d, c), c));
}

KAVRIN_AVX2 inline __m256d Values4(const uint8_t* q) {
  int32_t four;
  __builtin_memcpy(&four, q, 4);
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(four)));
}

// Quotients of four quick sums; returns the lanes (bits 0..3) it could not decide.
KAVRIN_AVX2 inline unsigned DecideAvx2(__m256d sums, uint8_t* out, double inverse, double margin) {
  const __m256d q = _mm256_mul_pd(sums, _mm256_set1_pd(inverse));
  const __m128i t = _mm256_cvttpd_epi32(q);
  const __m256d f = _mm256_sub_pd(q, _mm256_cvtepi32_pd(t));
  const __m256d ok = _mm256_and_pd(
      _mm256_cmp_pd(q, _mm256_set1_pd(255.0 - margin), _CMP_LT_OQ),
      _mm256_and_pd(_mm256_cmp_pd(f, _mm256_set1_pd(margin), _CMP_GT_OQ),
                    _mm256_cmp_pd(f, _mm256_set1_pd(1.0 - margin), _CMP_LT_OQ)));
  const unsigned good = static_cast<unsigned>(_mm256_movemask_pd(ok));
  const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(t, t), t)));
  for (int j = 0; j < 4; ++j)
    if ((good >> j) & 1) out[j] = static_cast<uint8_t>(packed >> (8 * j));
  return ~good & 0xfu;
}

// QuotientBy for four exact sums (the extended steps' results), lanes j for the bits j of `lanes`
// stored: a quick quotient far enough from a whole number is truncated, the others take
// QuotientNearWhole.
KAVRIN_AVX2 inline void ExactAvx2(__m256d s, uint8_t* out, unsigned lanes, double wsum, double inverse) {
  const __m256d W = _mm256_set1_pd(wsum);
  const __m256d q = _mm256_mul_pd(s, _mm256_set1_pd(inverse));
  const __m256d t = _mm256_round_pd(q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m256d f = _mm256_sub_pd(q, t);
  const __m256d quick = _mm256_and_pd(
      _mm256_cmp_pd(q, _mm256_set1_pd(255.0), _CMP_LT_OQ),
      _mm256_and_pd(_mm256_cmp_pd(f, _mm256_set1_pd(0x1p-40), _CMP_GT_OQ),
                    _mm256_cmp_pd(f, _mm256_set1_pd(1.0 - 0x1p-40), _CMP_LT_OQ)));
  const __m256d m = _mm256_round_pd(q, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __m256d reached = _mm256_cmp_pd(_mm256_fnmadd_pd(m, W, s), _mm256_setzero_pd(), _CMP_GE_OQ);
  __m256d r = _mm256_blendv_pd(_mm256_sub_pd(m, _mm256_set1_pd(1.0)), m, reached);
  r = _mm256_max_pd(_mm256_min_pd(r, _mm256_set1_pd(255.0)), _mm256_setzero_pd());
  r = _mm256_blendv_pd(r, t, quick);
  const __m128i v = _mm256_cvttpd_epi32(r);
  const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(v, v), v)));
  for (; lanes != 0; lanes &= lanes - 1) {
    const int j = __builtin_ctz(lanes);
    out[j] = static_cast<uint8_t>(packed >> (8 * j));
  }
}

KAVRIN_AVX2 void WindowAvx2(const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count, uint8_t* out,
                            size_t n, double wsum, double inverse) {
  Undecided undecided(src, stride, w, count, wsum, inverse);
  MirroredTriples* const triples = count == 3 ? &MirroredTriples::For(w, wsum, inverse) : nullptr;
  const double margin = Margin(count);
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const uint8_t* q = src + i;
    __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    for (int32_t k = 0; k < count; ++k, q += stride) {
      const __m256d W = _mm256_set1_pd(w[k]);
      s0 = _mm256_fmadd_pd(W, Values4(q), s0);
      s1 = _mm256_fmadd_pd(W, Values4(q + 4), s1);
      s2 = _mm256_fmadd_pd(W, Values4(q + 8), s2);
      s3 = _mm256_fmadd_pd(W, Values4(q + 12), s3);
    }
    unsigned open = DecideAvx2(s0, out + i, inverse, margin);
    open |= DecideAvx2(s1, out + i + 4, inverse, margin) << 4;
    open |= DecideAvx2(s2, out + i + 8, inverse, margin) << 8;
    open |= DecideAvx2(s3, out + i + 12, inverse, margin) << 12;
    if (open == 0) continue;
    if (count == 3) {
      // Mirrored windows a, b, c: a + c even and its half b.
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + stride));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 2 * stride));
      const __m128i even = _mm_cmpeq_epi8(_mm_and_si128(_mm_xor_si128(a, c), _mm_set1_epi8(1)), _mm_setzero_si128());
      const uint32_t mirrored =
          open & static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(even, _mm_cmpeq_epi8(_mm_avg_epu8(a, c), b))));
      triples->Resolve(out, src, stride, i, mirrored);
      open &= ~mirrored;
      if (open == 0) continue;
    }
    // Which of the 16 windows hold one value only: their lowest and highest values agree.
    const uint8_t* b = src + i;
    __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), hi = lo;
    for (int32_t k = 1; k < count; ++k) {
      b += stride;
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
      lo = _mm_min_epu8(lo, v);
      hi = _mm_max_epu8(hi, v);
    }
    const uint32_t flat = open & static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, hi)));
    undecided.ResolveFlat(out, i, flat);
    // The others by the exact steps, four lanes at a time.
    for (uint32_t rest = open & ~flat; rest != 0;) {
      const size_t g = static_cast<size_t>(__builtin_ctz(rest)) & ~size_t{3};
      const uint8_t* e = src + i + g;
      __m256d sum = _mm256_setzero_pd();
      for (int32_t k = 0; k < count; ++k, e += stride) sum = StepAvx2(sum, Values4(e), _mm256_set1_pd(w[k]));
      ExactAvx2(sum, out + i + g, (rest >> g) & 0xfu, wsum, inverse);
      rest &= ~(uint32_t{0xf} << g);
    }
  }
  for (; i < n; ++i) out[i] = undecided.Lane(i);
}

// ---- 8 lanes ------------------------------------------------------------------------------------

// The values of the lanes in m as doubles (the others 0; nothing beyond them is read).
// The step of StepAvx2 in eight lanes.
KAVRIN_AVX512 inline __m512d StepAvx512(__m512d s, __m512d v, __m512d w) {
  const __m512d expMask = _mm512_castsi512_pd(_mm512_set1_epi64(0x7ff0000000000000LL));
  const __m512d magic = _mm512_set1_pd(1.5 / 2048.0);
  const __m512d a = _mm512_mul_pd(w, v);
  const __m512d b = _mm512_fmsub_pd(w, v, a);
  const __m512d s1 = _mm512_fmadd_pd(w, v, s);
  const __m512d hi = _mm512_max_pd(s, a), lo = _mm512_min_pd(s, a);
  const __m512d d = _mm512_add_pd(_mm512_add_pd(_mm512_sub_pd(hi, s1), lo), b);
  const __m512d c = _mm512_mul_pd(_mm512_and_pd(s1, expMask), magic);
  return _mm512_add_pd(s1, _mm512_sub_pd(_mm512_add_pd(d, c), c));
}

KAVRIN_AVX512 inline __m512d Values8(const uint8_t* q, __mmask8 m) {
  return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_maskz_loadu_epi8(m, q)));
}
KAVRIN_AVX512 inline __m512d Values8(const uint8_t* q) {
  return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q))));
}

// Quotients of eight quick sums (the lanes in m); returns the lanes it could not decide.
KAVRIN_AVX512 inline __mmask8 DecideAvx512(__m512d sums, uint8_t* out, __mmask8 m, double inverse, double margin) {
  const __m512d q = _mm512_mul_pd(sums, _mm512_set1_pd(inverse));
  const __m256i t = _mm512_cvttpd_epi32(q);
  const __m512d f = _mm512_sub_pd(q, _mm512_cvtepi32_pd(t));
  const __mmask8 ok = _mm512_cmp_pd_mask(q, _mm512_set1_pd(255.0 - margin), _CMP_LT_OQ) &
                      _mm512_cmp_pd_mask(f, _mm512_set1_pd(margin), _CMP_GT_OQ) &
                      _mm512_cmp_pd_mask(f, _mm512_set1_pd(1.0 - margin), _CMP_LT_OQ) & m;
  _mm_mask_storeu_epi8(out, ok, _mm256_cvtepi32_epi8(t));
  return static_cast<__mmask8>(m & ~ok);
}

// ExactAvx2 in eight lanes, the lanes in m stored.
KAVRIN_AVX512 inline void ExactAvx512(__m512d s, uint8_t* out, __mmask8 lanes, double wsum, double inverse) {
  const __m512d W = _mm512_set1_pd(wsum);
  const __m512d q = _mm512_mul_pd(s, _mm512_set1_pd(inverse));
  const __m512d t = _mm512_roundscale_pd(q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m512d f = _mm512_sub_pd(q, t);
  const __mmask8 quick = _mm512_cmp_pd_mask(q, _mm512_set1_pd(255.0), _CMP_LT_OQ) &
                         _mm512_cmp_pd_mask(f, _mm512_set1_pd(0x1p-40), _CMP_GT_OQ) &
                         _mm512_cmp_pd_mask(f, _mm512_set1_pd(1.0 - 0x1p-40), _CMP_LT_OQ);
  const __m512d m = _mm512_roundscale_pd(q, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __mmask8 reached = _mm512_cmp_pd_mask(_mm512_fnmadd_pd(m, W, s), _mm512_setzero_pd(), _CMP_GE_OQ);
  __m512d r = _mm512_mask_blend_pd(reached, _mm512_sub_pd(m, _mm512_set1_pd(1.0)), m);
  r = _mm512_max_pd(_mm512_min_pd(r, _mm512_set1_pd(255.0)), _mm512_setzero_pd());
  r = _mm512_mask_blend_pd(quick, r, t);
  _mm_mask_storeu_epi8(out, lanes, _mm256_cvtepi32_epi8(_mm512_cvttpd_epi32(r)));
}

KAVRIN_AVX512 void WindowAvx512(const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count, uint8_t* out,
                                size_t n, double wsum, double inverse) {
  Undecided undecided(src, stride, w, count, wsum, inverse);
  MirroredTriples* const triples = count == 3 ? &MirroredTriples::For(w, wsum, inverse) : nullptr;
  const double margin = Margin(count);
  size_t i = 0;
  // Thirty-two sums in registers across the whole window.
  for (; i + 32 <= n; i += 32) {
    const uint8_t* q = src + i;
    __m512d s0 = _mm512_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    for (int32_t k = 0; k < count; ++k, q += stride) {
      const __m512d W = _mm512_set1_pd(w[k]);
      s0 = _mm512_fmadd_pd(W, Values8(q), s0);
      s1 = _mm512_fmadd_pd(W, Values8(q + 8), s1);
      s2 = _mm512_fmadd_pd(W, Values8(q + 16), s2);
      s3 = _mm512_fmadd_pd(W, Values8(q + 24), s3);
    }
    uint32_t open = DecideAvx512(s0, out + i, 0xff, inverse, margin);
    open |= uint32_t{DecideAvx512(s1, out + i + 8, 0xff, inverse, margin)} << 8;
    open |= uint32_t{DecideAvx512(s2, out + i + 16, 0xff, inverse, margin)} << 16;
    open |= uint32_t{DecideAvx512(s3, out + i + 24, 0xff, inverse, margin)} << 24;
    if (open == 0) continue;
    if (count == 3) {
      // Mirrored windows a, b, c: a + c even and its half b.
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + stride));
      const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 2 * stride));
      const __mmask32 even = _mm256_testn_epi8_mask(_mm256_xor_si256(a, c), _mm256_set1_epi8(1));
      const uint32_t mirrored = open & even & _mm256_cmpeq_epi8_mask(_mm256_avg_epu8(a, c), b);
      triples->Resolve(out, src, stride, i, mirrored);
      open &= ~mirrored;
      if (open == 0) continue;
    }
    // Which of the 32 windows hold one value only: their lowest and highest values agree.
    const uint8_t* b = src + i;
    __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)), hi = lo;
    for (int32_t k = 1; k < count; ++k) {
      b += stride;
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
      lo = _mm256_min_epu8(lo, v);
      hi = _mm256_max_epu8(hi, v);
    }
    const uint32_t flat = open & _mm256_cmpeq_epi8_mask(lo, hi);
    undecided.ResolveFlat(out, i, flat);
    // The others by the exact steps, eight lanes at a time.
    for (uint32_t rest = open & ~flat; rest != 0;) {
      const size_t g = static_cast<size_t>(__builtin_ctz(rest)) & ~size_t{7};
      const uint8_t* e = src + i + g;
      __m512d sum = _mm512_setzero_pd();
      for (int32_t k = 0; k < count; ++k, e += stride) sum = StepAvx512(sum, Values8(e), _mm512_set1_pd(w[k]));
      ExactAvx512(sum, out + i + g, static_cast<__mmask8>((rest >> g) & 0xffu), wsum, inverse);
      rest &= ~(uint32_t{0xff} << g);
    }
  }
  // The rest, eight at a time, the last group masked.
  for (; i < n; i += 8) {
    const __mmask8 m = static_cast<__mmask8>((1u << std::min<size_t>(8, n - i)) - 1u);
    const uint8_t* q = src + i;
    __m512d s = _mm512_setzero_pd();
    for (int32_t k = 0; k < count; ++k, q += stride) s = _mm512_fmadd_pd(_mm512_set1_pd(w[k]), Values8(q, m), s);
    for (unsigned open = DecideAvx512(s, out + i, m, inverse, margin); open != 0; open &= open - 1) {
      const size_t j = i + static_cast<size_t>(__builtin_ctz(open));
      out[j] = undecided.Lane(j);
    }
  }
}

#endif  // KAVRIN_GAUSS_VECTOR

}  // namespace

bool GaussStepFormRuns(GaussStepForm form) {
  switch (form) {
    case GaussStepForm::Extended:
      return true;
#ifdef KAVRIN_GAUSS_VECTOR
    case GaussStepForm::Avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case GaussStepForm::Avx512:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vl");
#else
    default:
      return false;
#endif
  }
  return false;
}

GaussStepForm BestGaussStepForm() {
  static const GaussStepForm best = GaussStepFormRuns(GaussStepForm::Avx512) ? GaussStepForm::Avx512
                                    : GaussStepFormRuns(GaussStepForm::Avx2) ? GaussStepForm::Avx2
                                                                             : GaussStepForm::Extended;
  return best;
}

void GaussWindowRun(GaussStepForm form, const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count,
                    uint8_t* out, size_t n, double wsum, double inverse) {
#ifdef KAVRIN_GAUSS_VECTOR
  if (form == GaussStepForm::Avx512) return WindowAvx512(src, stride, w, count, out, n, wsum, inverse);
  if (form == GaussStepForm::Avx2) return WindowAvx2(src, stride, w, count, out, n, wsum, inverse);
#endif
  (void)form;
  WindowExtended(src, stride, w, count, out, n, wsum, inverse);
}

}  // namespace kavrin
