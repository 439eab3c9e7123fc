#include "filters/photo/gauss_steps.h"

#include <algorithm>
#include <type_traits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KAVRIN_GAUSS_VECTOR 1
#endif

namespace kavrin {

namespace {

// Sums kept in blocks of this many, so that a block stays in the first-level cache while the
// offsets of the window pass over it.
constexpr size_t kBlock = 1024;

// Where a window run leaves its results: the quotients as bytes, or the sums themselves.
struct QuotientsOut {
  uint8_t* out;
  double wsum, inverse;
};
struct SumsOut {
  double* out;
};

template <class Out>
void WindowExtended(const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count, size_t n, const Out& to) {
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
    if constexpr (std::is_same_v<Out, SumsOut>)
      std::copy(sums, sums + m, to.out + b0);
    else
      for (size_t i = 0; i < m; ++i) to.out[b0 + i] = QuotientBy(sums[i], to.wsum, to.inverse);
  }
}

#ifdef KAVRIN_GAUSS_VECTOR

// GCC 12 takes the intrinsics' deliberately undefined registers for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define KAVRIN_AVX2 __attribute__((target("avx2,fma")))
#define KAVRIN_AVX512 __attribute__((target("avx2,fma,avx512f,avx512dq,avx512bw,avx512vl")))

// ---- 4 lanes ------------------------------------------------------------------------------------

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

// Four values as doubles.
KAVRIN_AVX2 inline __m256d Values4(const uint8_t* q) {
  int32_t four;
  __builtin_memcpy(&four, q, 4);
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(four)));
}

// Quotients of four sums; those near a whole number (and from 255 up) by the extended division.
KAVRIN_AVX2 inline void ResultsAvx2(__m256d sums, const SumsOut& to, size_t i) { _mm256_storeu_pd(to.out + i, sums); }
KAVRIN_AVX2 inline void ResultsAvx2(__m256d sums, const QuotientsOut& to, size_t i) {
  uint8_t* out = to.out + i;
  const double wsum = to.wsum, inverse = to.inverse;
  const __m256d q = _mm256_mul_pd(sums, _mm256_set1_pd(inverse));
  const __m128i t = _mm256_cvttpd_epi32(q);
  const __m256d f = _mm256_sub_pd(q, _mm256_cvtepi32_pd(t));
  const __m256d ok = _mm256_and_pd(
      _mm256_and_pd(_mm256_cmp_pd(q, _mm256_setzero_pd(), _CMP_GE_OQ), _mm256_cmp_pd(q, _mm256_set1_pd(255.0), _CMP_LT_OQ)),
      _mm256_and_pd(_mm256_cmp_pd(f, _mm256_set1_pd(0x1p-40), _CMP_GT_OQ),
                    _mm256_cmp_pd(f, _mm256_set1_pd(1.0 - 0x1p-40), _CMP_LT_OQ)));
  const int good = _mm256_movemask_pd(ok);
  const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(t, t), t)));
  alignas(32) double s[4];
  _mm256_store_pd(s, sums);
  for (int j = 0; j < 4; ++j) out[j] = (good >> j) & 1 ? static_cast<uint8_t>(packed >> (8 * j)) : Quotient(s[j], wsum);
}

template <class Out>
KAVRIN_AVX2 void WindowAvx2(const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count, size_t n,
                            const Out& to) {
  size_t i = 0;
  // Sixteen sums in registers across the whole window.
  for (; i + 16 <= n; i += 16) {
    const uint8_t* q = src + i;
    __m256d W = _mm256_set1_pd(w[0]), z = _mm256_setzero_pd();
    __m256d s0 = StepAvx2(z, Values4(q), W), s1 = StepAvx2(z, Values4(q + 4), W);
    __m256d s2 = StepAvx2(z, Values4(q + 8), W), s3 = StepAvx2(z, Values4(q + 12), W);
    for (int32_t k = 1; k < count; ++k) {
      q += stride;
      W = _mm256_set1_pd(w[k]);
      s0 = StepAvx2(s0, Values4(q), W);
      s1 = StepAvx2(s1, Values4(q + 4), W);
      s2 = StepAvx2(s2, Values4(q + 8), W);
      s3 = StepAvx2(s3, Values4(q + 12), W);
    }
    ResultsAvx2(s0, to, i);
    ResultsAvx2(s1, to, i + 4);
    ResultsAvx2(s2, to, i + 8);
    ResultsAvx2(s3, to, i + 12);
  }
  if (i < n) {
    Out rest = to;
    rest.out += i;
    WindowExtended(src + i, stride, w, count, n - i, rest);
  }
}

// ---- 8 lanes ------------------------------------------------------------------------------------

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

// The values of the lanes in m as doubles (the others 0; nothing beyond them is read).
KAVRIN_AVX512 inline __m512d Values8(const uint8_t* q, __mmask8 m) {
  return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_maskz_loadu_epi8(m, q)));
}
KAVRIN_AVX512 inline __m512d Values8(const uint8_t* q) {
  return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q))));
}

KAVRIN_AVX512 inline void ResultsAvx512(__m512d sums, const SumsOut& to, size_t i, __mmask8 m) {
  _mm512_mask_storeu_pd(to.out + i, m, sums);
}
KAVRIN_AVX512 inline void ResultsAvx512(__m512d sums, const QuotientsOut& to, size_t i, __mmask8 m) {
  uint8_t* out = to.out + i;
  const double wsum = to.wsum, inverse = to.inverse;
  const __m512d q = _mm512_mul_pd(sums, _mm512_set1_pd(inverse));
  const __m256i t = _mm512_cvttpd_epi32(q);
  const __m512d f = _mm512_sub_pd(q, _mm512_cvtepi32_pd(t));
  const __mmask8 ok = _mm512_cmp_pd_mask(q, _mm512_setzero_pd(), _CMP_GE_OQ) &
                      _mm512_cmp_pd_mask(q, _mm512_set1_pd(255.0), _CMP_LT_OQ) &
                      _mm512_cmp_pd_mask(f, _mm512_set1_pd(0x1p-40), _CMP_GT_OQ) &
                      _mm512_cmp_pd_mask(f, _mm512_set1_pd(1.0 - 0x1p-40), _CMP_LT_OQ) & m;
  _mm_mask_storeu_epi8(out, ok, _mm256_cvtepi32_epi8(t));
  if (ok != m) {
    alignas(64) double s[8];
    _mm512_store_pd(s, sums);
    for (unsigned rest = static_cast<unsigned>(m & ~ok) & 0xffu; rest != 0; rest &= rest - 1) {
      const int j = __builtin_ctz(rest);
      out[j] = Quotient(s[j], wsum);
    }
  }
}

template <class Out>
KAVRIN_AVX512 void WindowAvx512(const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count, size_t n,
                                const Out& to) {
  size_t i = 0;
  // Thirty-two sums in registers across the whole window.
  for (; i + 32 <= n; i += 32) {
    const uint8_t* q = src + i;
    __m512d W = _mm512_set1_pd(w[0]), z = _mm512_setzero_pd();
    __m512d s0 = StepAvx512(z, Values8(q), W), s1 = StepAvx512(z, Values8(q + 8), W);
    __m512d s2 = StepAvx512(z, Values8(q + 16), W), s3 = StepAvx512(z, Values8(q + 24), W);
    for (int32_t k = 1; k < count; ++k) {
      q += stride;
      W = _mm512_set1_pd(w[k]);
      s0 = StepAvx512(s0, Values8(q), W);
      s1 = StepAvx512(s1, Values8(q + 8), W);
      s2 = StepAvx512(s2, Values8(q + 16), W);
      s3 = StepAvx512(s3, Values8(q + 24), W);
    }
    ResultsAvx512(s0, to, i, 0xff);
    ResultsAvx512(s1, to, i + 8, 0xff);
    ResultsAvx512(s2, to, i + 16, 0xff);
    ResultsAvx512(s3, to, i + 24, 0xff);
  }
  // The rest, eight at a time, the last group masked.
  for (; i < n; i += 8) {
    const size_t left = std::min<size_t>(8, n - i);
    const __mmask8 m = static_cast<__mmask8>((1u << left) - 1u);
    const uint8_t* q = src + i;
    __m512d s = StepAvx512(_mm512_setzero_pd(), Values8(q, m), _mm512_set1_pd(w[0]));
    for (int32_t k = 1; k < count; ++k) {
      q += stride;
      s = StepAvx512(s, Values8(q, m), _mm512_set1_pd(w[k]));
    }
    ResultsAvx512(s, to, i, m);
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

namespace {

template <class Out>
void Window(GaussStepForm form, const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count, size_t n,
            const Out& to) {
#ifdef KAVRIN_GAUSS_VECTOR
  if (form == GaussStepForm::Avx512) return WindowAvx512(src, stride, w, count, n, to);
  if (form == GaussStepForm::Avx2) return WindowAvx2(src, stride, w, count, n, to);
#endif
  (void)form;
  WindowExtended(src, stride, w, count, n, to);
}

}  // namespace

void GaussWindowRun(GaussStepForm form, const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count,
                    uint8_t* out, size_t n, double wsum, double inverse) {
  Window(form, src, stride, w, count, n, QuotientsOut{out, wsum, inverse});
}

void GaussWindowSums(GaussStepForm form, const uint8_t* src, ptrdiff_t stride, const double* w, int32_t count,
                     double* sums, size_t n) {
  Window(form, src, stride, w, count, n, SumsOut{sums});
}

}  // namespace kavrin
