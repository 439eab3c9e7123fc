// The step of the Gaussian blur's sums, sum = (double)((long double)sum + (long double)w × v), over
// a block of sums that stays in the first-level cache: the extended-precision form the filter uses,
// and an exact two-lane SSE2 form of the same step, kept here as the measurement behind the choice.
//
// The SSE2 form: w × v is exact in 64 bits; with w split in a 26-bit high part and the rest, the
// products wh × v and wl × v are exact doubles. Two error-free sums give round53(X) = s2 and the
// exact remainder e2 of X = sum + w × v; rounding e2 to the 64-bit grid of s2's binade (a magic
// constant of 1.5 × 2^-11 × 2^e) gives round64(X) − s2, and s2 plus it, correctly rounded, is the
// double rounding of the extended form. Valid for weights in [2^-7, 1], integer values 0..255 and
// sums far below 2^40 (the blur's range). Each run first checks that both forms give the same bits.
//
// On the development machine the extended form took about 0.6 ns per step and the SSE2 form about
// 1.1 ns (the x87 form is bound by one store and one load of the sum per step, the SSE2 form by its
// 16 vector operations per two steps), so the filter keeps the extended form.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/photo/photo_a_blur.h"

using namespace kavrin;

namespace {

constexpr int kSums = 1536;

struct Block {
  std::vector<std::vector<uint8_t>> rows;  // one row of values per offset
  std::vector<double> w, wh, wl;
};

const Block& TheBlock(int32_t r) {
  static Block b[21];
  Block& k = b[r];
  if (k.rows.empty()) {
    const double spread = GaussianSpread(r);
    uint32_t seed = 12345;
    for (int32_t o = -(r - 1); o <= r - 1; ++o) {
      std::vector<uint8_t> row(kSums);
      for (uint8_t& v : row) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint8_t>(seed >> 24);
      }
      k.rows.push_back(std::move(row));
      const double w = GaussianWeight(spread, o);
      uint64_t bits;
      std::memcpy(&bits, &w, 8);
      bits &= ~((uint64_t{1} << 27) - 1);
      double hi;
      std::memcpy(&hi, &bits, 8);
      k.w.push_back(w);
      k.wh.push_back(hi);
      k.wl.push_back(w - hi);
    }
  }
  return k;
}

void Extended(const Block& b, double* s) {
  for (int i = 0; i < kSums; ++i) s[i] = 0.0;
  for (size_t k = 0; k < b.rows.size(); ++k) {
    const long double w = b.w[k];
    const uint8_t* q = b.rows[k].data();
    for (int i = 0; i < kSums; ++i) s[i] = static_cast<double>(static_cast<long double>(s[i]) + w * q[i]);
  }
}

inline __m128d Step(__m128d S, __m128d v, __m128d wh, __m128d wl) {
  const __m128d expMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7ff0000000000000LL));
  const __m128d magic = _mm_set1_pd(1.5 / 2048.0);
  const __m128d a = _mm_mul_pd(wh, v), b = _mm_mul_pd(wl, v);
  const __m128d hi = _mm_max_pd(S, a), lo = _mm_min_pd(S, a);
  const __m128d s1 = _mm_add_pd(hi, lo);
  const __m128d t = _mm_add_pd(_mm_sub_pd(lo, _mm_sub_pd(s1, hi)), b);
  const __m128d s2 = _mm_add_pd(s1, t);
  const __m128d e2 = _mm_sub_pd(t, _mm_sub_pd(s2, s1));
  const __m128d c = _mm_mul_pd(_mm_and_pd(s2, expMask), magic);
  return _mm_add_pd(s2, _mm_sub_pd(_mm_add_pd(e2, c), c));
}

void Emulated(const Block& b, double* s) {
  for (int i = 0; i < kSums; ++i) s[i] = 0.0;
  const __m128i zero = _mm_setzero_si128();
  for (size_t k = 0; k < b.rows.size(); ++k) {
    const __m128d wh = _mm_set1_pd(b.wh[k]), wl = _mm_set1_pd(b.wl[k]);
    const uint8_t* q = b.rows[k].data();
    for (int i = 0; i < kSums; i += 8) {
      const __m128i v8 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + i)), zero);
      const __m128i lo = _mm_unpacklo_epi16(v8, zero), hi = _mm_unpackhi_epi16(v8, zero);
      const __m128d v[4] = {_mm_cvtepi32_pd(lo), _mm_cvtepi32_pd(_mm_srli_si128(lo, 8)), _mm_cvtepi32_pd(hi),
                            _mm_cvtepi32_pd(_mm_srli_si128(hi, 8))};
      for (int j = 0; j < 4; ++j) _mm_storeu_pd(s + i + 2 * j, Step(_mm_loadu_pd(s + i + 2 * j), v[j], wh, wl));
    }
  }
}

template <void (*Form)(const Block&, double*)>
void Steps(benchmark::State& st) {
  const Block& b = TheBlock(static_cast<int32_t>(st.range(0)));
  std::vector<double> want(kSums), got(kSums);
  Extended(b, want.data());
  Form(b, got.data());
  if (std::memcmp(want.data(), got.data(), sizeof(double) * kSums) != 0) {
    st.SkipWithError("the forms differ");
    return;
  }
  for (auto _ : st) {
    Form(b, got.data());
    benchmark::DoNotOptimize(got.data());
  }
  st.SetItemsProcessed(st.iterations() * kSums * static_cast<int64_t>(b.rows.size()));
}

}  // namespace

BENCHMARK(Steps<Extended>)->Arg(2)->Arg(20);
BENCHMARK(Steps<Emulated>)->Arg(2)->Arg(20);
