#include "filters/art_area/art_steps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "base/numeric.h"
#include "base/pixel.h"
#include "base/random.h"
#include "base/parallel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavrin {

namespace {

inline void Exchange(int32_t& a, int32_t& b) {
  const int32_t lo = std::min(a, b);
  b = std::max(a, b);
  a = lo;
}

// Ascending order of five values (a sorting network of nine exchanges).
inline void Sort5(int32_t* v) {
  Exchange(v[0], v[3]);
  Exchange(v[1], v[4]);
  Exchange(v[0], v[2]);
  Exchange(v[1], v[3]);
  Exchange(v[0], v[1]);
  Exchange(v[2], v[4]);
  Exchange(v[1], v[2]);
  Exchange(v[3], v[4]);
  Exchange(v[2], v[3]);
}

#if defined(__SSE2__)
// The same exchange on 16 byte lanes at once.
inline void Exchange(__m128i& a, __m128i& b) {
  const __m128i lo = _mm_min_epu8(a, b);
  b = _mm_max_epu8(a, b);
  a = lo;
}
#endif

// Selection network of nineteen exchanges: afterwards p[4] is the middle of the nine values (the
// order of the others is left partial). Runs on integers and, lane by lane, on byte vectors.
template <class T>
inline void Median9Network(T* p) {
  Exchange(p[1], p[2]);
  Exchange(p[4], p[5]);
  Exchange(p[7], p[8]);
  Exchange(p[0], p[1]);
  Exchange(p[3], p[4]);
  Exchange(p[6], p[7]);
  Exchange(p[1], p[2]);
  Exchange(p[4], p[5]);
  Exchange(p[7], p[8]);
  Exchange(p[0], p[3]);
  Exchange(p[5], p[8]);
  Exchange(p[4], p[7]);
  Exchange(p[3], p[6]);
  Exchange(p[1], p[4]);
  Exchange(p[2], p[5]);
  Exchange(p[4], p[7]);
  Exchange(p[4], p[2]);
  Exchange(p[6], p[4]);
  Exchange(p[4], p[2]);
}

// The middle of nine values.
inline int32_t Median9(int32_t* p) {
  Median9Network(p);
  return p[4];
}

// Ascending order of up to nine values, in place, by insertion.
inline void SortSmall(int32_t* v, int32_t n) {
  for (int32_t i = 1; i < n; ++i) {
    const int32_t t = v[i];
    int32_t j = i - 1;
    while (j >= 0 && v[j] > t) {
      v[j + 1] = v[j];
      --j;
    }
    v[j + 1] = t;
  }
}

// Largest k >= 0 with k * k <= q (q >= 0).
inline int64_t ISqrt(int64_t q) {
  int64_t k = static_cast<int64_t>(std::sqrt(static_cast<double>(q)));
  while (k > 0 && k * k > q) --k;
  while ((k + 1) * (k + 1) <= q) ++k;
  return k;
}

// The channels in the order the random rule draws them: red, green, blue (byte 2, 1, 0).
constexpr int kRgb[3] = {2, 1, 0};

// The generator's step composed with itself 1 .. 15 times: state n + 1 steps on is
// mul[n] × s + add[n].
struct DrawsAhead {
  uint64_t mul[15], add[15];
};
constexpr DrawsAhead MakeDrawsAhead() {
  DrawsAhead a{};
  uint64_t m = 1, c = 0;
  for (int n = 0; n < 15; ++n) {
    m = m * ((uint64_t{346} << 32) + 20021u);
    c = c * ((uint64_t{346} << 32) + 20021u) + 1u;
    a.mul[n] = m;
    a.add[n] = c;
  }
  return a;
}
constexpr DrawsAhead kAhead = MakeDrawsAhead();

// The shared generator's draws, run on a local copy of its state for the length of one row
// (the same recurrence as RandomNext); the caller hands the state on when the row is done.
class RowDraws {
 public:
  explicit RowDraws(uint64_t s) : s_(s) {}
  RowDraws(const RowDraws&) = delete;
  RowDraws& operator=(const RowDraws&) = delete;
  uint64_t State() const { return s_; }
  int32_t Next() {
    s_ = s_ * ((uint64_t{346} << 32) + 20021u) + 1u;
    return static_cast<int32_t>((s_ >> 32) & 0x7fffffffu);
  }
  // The next fifteen draws mod 4 at once: draw n (0-based) from the state n + 1 steps on, each
  // found from the current state alone (the steps composed ahead of time), so the
  // multiplications do not wait for each other.
  // Draw n belongs to pixel n / 3 of the five and channel red, green, blue for n % 3: it lands
  // in byte 3 × (n / 3) + 2 − n % 3 of the sixteen (byte order B, G, R), bytes 0 .. 7 in `lo`.
  void Next15Mod4(uint64_t& lo, uint64_t& hi) {
    lo = hi = 0;
#pragma GCC unroll 15
    for (int n = 0; n < 15; ++n) {
      const uint64_t v = (kAhead.mul[n] * s_ + kAhead.add[n]) >> 32 & 3u;
      const int byte = (n / 3) * 3 + 2 - n % 3;
      if (byte < 8) lo |= v << (8 * byte);
      else hi |= v << (8 * (byte - 8));
    }
    s_ = kAhead.mul[14] * s_ + kAhead.add[14];
  }

 private:
  uint64_t s_;
};

#if defined(__SSE2__)
// Five inside pixels x .. x + 4 of a row at once: every byte lane is one channel of one pixel,
// ranked over its cross window by the sorting network of Sort5. Writes 16 bytes at dst + 3x
// (the 16th is the first byte of pixel x + 5, which its own step writes again).
template <RankRule Rule>
inline void CrossFive(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, uint8_t* dst, int32_t o,
                      RowDraws* draws) {
  __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + o));
  __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + o - 3));
  __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + o + 3));
  __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + o));
  __m128i v4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dn + o));
  Exchange(v0, v3);
  Exchange(v1, v4);
  Exchange(v0, v2);
  Exchange(v1, v3);
  Exchange(v0, v1);
  Exchange(v2, v4);
  Exchange(v1, v2);
  Exchange(v3, v4);
  Exchange(v2, v3);
  __m128i r;
  if constexpr (Rule == RankRule::Median) {
    r = v2;
  } else if constexpr (Rule == RankRule::Upper) {
    r = v3;
  } else if constexpr (Rule == RankRule::Lower) {
    r = v1;
  } else {
    // The ranks as bytes of two words (no byte stores read back as a vector).
    uint64_t lo, hi;
    draws->Next15Mod4(lo, hi);
    const __m128i kv = _mm_set_epi64x(static_cast<int64_t>(hi), static_cast<int64_t>(lo));
    r = v0;
    const __m128i m1 = _mm_cmpeq_epi8(kv, _mm_set1_epi8(1));
    const __m128i m2 = _mm_cmpeq_epi8(kv, _mm_set1_epi8(2));
    const __m128i m3 = _mm_cmpeq_epi8(kv, _mm_set1_epi8(3));
    r = _mm_or_si128(_mm_andnot_si128(m1, r), _mm_and_si128(m1, v1));
    r = _mm_or_si128(_mm_andnot_si128(m2, r), _mm_and_si128(m2, v2));
    r = _mm_or_si128(_mm_andnot_si128(m3, r), _mm_and_si128(m3, v3));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o), r);
}

// Five inside pixels of the square median at once (the network of Median9 on byte lanes).
inline void SquareFive(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, uint8_t* dst, int32_t o) {
  auto at = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  __m128i p[9] = {at(r0 + o - 3), at(r0 + o), at(r0 + o + 3), at(r1 + o - 3), at(r1 + o),
                  at(r1 + o + 3), at(r2 + o - 3), at(r2 + o), at(r2 + o + 3)};
  Median9Network(p);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o), p[4]);
}
#endif

// One row of the cross rank filter. The random rule draws exactly three numbers per pixel,
// starting from *state, which it leaves at the state after the row.
template <RankRule Rule>
void CrossRowT(uint8_t* const* src, uint8_t* dst, int32_t w, int32_t h, int32_t y, uint64_t* state) {
  const uint8_t* cur = src[y];
  const uint8_t* up = y > 0 ? src[y - 1] : nullptr;
  const uint8_t* dn = y < h - 1 ? src[y + 1] : nullptr;
  std::optional<RowDraws> draws;
  if constexpr (Rule == RankRule::Random) draws.emplace(*state);
  int32_t v[9];
  for (int32_t x = 0; x < w; ++x) {
    const int32_t o = x * 3;
#if defined(__SSE2__)
    // Five inside pixels at once while the 16-byte loads stay inside the rows.
    if (up && dn && x > 0 && x + 7 <= w) {
      CrossFive<Rule>(up, cur, dn, dst, o, draws ? &*draws : nullptr);
      x += 4;
      continue;
    }
#endif
    if (up && dn && x > 0 && x < w - 1) {
      for (int c : kRgb) {
        v[0] = cur[o + c];
        v[1] = cur[o - 3 + c];
        v[2] = cur[o + 3 + c];
        v[3] = up[o + c];
        v[4] = dn[o + c];
        Sort5(v);
        int32_t r;
        if constexpr (Rule == RankRule::Median) r = v[2];
        else if constexpr (Rule == RankRule::Upper) r = v[3];
        else if constexpr (Rule == RankRule::Lower) r = v[1];
        else r = v[draws->Next() % 4];
        dst[o + c] = static_cast<uint8_t>(r);
      }
    } else {
      for (int c : kRgb) {
        int32_t n = 0;
        v[n++] = cur[o + c];
        if (x > 0) v[n++] = cur[o - 3 + c];
        if (up) v[n++] = up[o + c];
        if (x < w - 1) v[n++] = cur[o + 3 + c];
        if (dn) v[n++] = dn[o + c];
        SortSmall(v, n);
        const int32_t draw = Rule == RankRule::Random ? draws->Next() : 0;
        dst[o + c] = static_cast<uint8_t>(RankPick(v, n, Rule, draw));
      }
    }
  }
  if constexpr (Rule == RankRule::Random) *state = draws->State();
}

void CrossRow(uint8_t* const* src, uint8_t* dst, int32_t w, int32_t h, int32_t y, RankRule rule, uint64_t* state) {
  switch (rule) {
    case RankRule::Median: CrossRowT<RankRule::Median>(src, dst, w, h, y, state); break;
    case RankRule::Upper: CrossRowT<RankRule::Upper>(src, dst, w, h, y, state); break;
    case RankRule::Lower: CrossRowT<RankRule::Lower>(src, dst, w, h, y, state); break;
    case RankRule::Random: CrossRowT<RankRule::Random>(src, dst, w, h, y, state); break;
  }
}

}  // namespace

// ---- Row steps and copies -----------------------------------------------------------------------

namespace {
RowProgress BandProgress(StepMode mode) {
  switch (mode) {
    case StepMode::Cancellable: return RowProgress::Cancellable;
    case StepMode::ReportOnly: return RowProgress::ReportOnly;
    case StepMode::PumpOnly: return RowProgress::PumpOnly;
  }
  return RowProgress::Cancellable;
}
}  // namespace

void CopyPass(RunFrame& f, int src, int dst, StepMode mode) {
  const int32_t h = f.Height();
  const size_t bytes = static_cast<size_t>(f.Width()) * 3;
  ParallelRows(f.State(), h, [&](int32_t y) {
    if (bytes) std::memcpy(f.Row(dst, y), f.Row(src, y), bytes);
  }, BandProgress(mode));
}

// ---- Cross rank filter --------------------------------------------------------------------------

int32_t RankPick(const int32_t* a, int32_t n, RankRule rule, int32_t draw) {
  if (n <= 1) return a[0];
  switch (rule) {
    case RankRule::Median:
      return (n & 1) ? a[n / 2] : (a[n / 2 - 1] + a[n / 2]) / 2;
    case RankRule::Upper:
      if (n == 2) return a[1];
      return (n & 1) ? a[n / 2 + 1] : (a[n / 2] + a[n / 2 + 1]) / 2;
    case RankRule::Lower:
      if (n == 2) return a[0];
      return (n & 1) ? a[n / 2 - 1] : (a[n / 2 - 2] + a[n / 2 - 1]) / 2;
    case RankRule::Random:
      return a[draw % (n - 1)];
  }
  return a[0];
}

void CrossMedianRow(uint8_t* const* src, uint8_t* dst, int32_t w, int32_t h, int32_t y, RankRule rule) {
  uint64_t state = RandomGetState();
  CrossRow(src, dst, w, h, y, rule, &state);
  if (rule == RankRule::Random) RandomSetState(state);
}

void SquareMedianRow(uint8_t* const* src, uint8_t* dst, int32_t w, int32_t h, int32_t y) {
  const int32_t y0 = y > 0 ? y - 1 : y, y1 = y < h - 1 ? y + 1 : y;
  int32_t v[9];
  for (int32_t x = 0; x < w; ++x) {
    const int32_t x0 = x > 0 ? x - 1 : x, x1 = x < w - 1 ? x + 1 : x;
#if defined(__SSE2__)
    if (y1 - y0 == 2 && x > 0 && x + 7 <= w) {
      SquareFive(src[y0], src[y], src[y1], dst, x * 3);
      x += 4;
      continue;
    }
#endif
    if (y1 - y0 == 2 && x1 - x0 == 2) {  // inside: nine values
      const uint8_t* r0 = src[y0] + x0 * 3;
      const uint8_t* r1 = src[y] + x0 * 3;
      const uint8_t* r2 = src[y1] + x0 * 3;
      for (int c = 0; c < 3; ++c) {
        v[0] = r0[c], v[1] = r0[c + 3], v[2] = r0[c + 6];
        v[3] = r1[c], v[4] = r1[c + 3], v[5] = r1[c + 6];
        v[6] = r2[c], v[7] = r2[c + 3], v[8] = r2[c + 6];
        dst[x * 3 + c] = static_cast<uint8_t>(Median9(v));
      }
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      int32_t n = 0;
      for (int32_t yy = y0; yy <= y1; ++yy) {
        const uint8_t* row = src[yy];
        for (int32_t xx = x0; xx <= x1; ++xx) v[n++] = row[xx * 3 + c];
      }
      SortSmall(v, n);
      dst[x * 3 + c] = static_cast<uint8_t>(RankPick(v, n, RankRule::Median, 0));
    }
  }
}

void CrossMedianPass(RunFrame& f, int src, int dst, RankRule rule, StepMode mode) {
  const int32_t w = f.Width(), h = f.Height();
  uint8_t* const* s = f.Rows(src);
  {
    // Rows in parallel bands. Every row of the random rule draws 3 × w numbers, so row y starts
    // from the state 3 × w × y draws on, and the shared state ends where the one-thread run leaves
    // it: after 3 × w draws per row done.
    const uint64_t start = RandomGetState();
    const uint64_t perRow = uint64_t{3} * static_cast<uint64_t>(w);
    std::atomic<int64_t> rowsDone{0};
    ParallelRows(f.State(), h, [&](int32_t y) {
      uint64_t state = rule == RankRule::Random ? RandomStateAfter(start, perRow * static_cast<uint64_t>(y)) : 0;
      CrossRow(s, f.Row(dst, y), w, h, y, rule, &state);
      rowsDone.fetch_add(1, std::memory_order_relaxed);
    }, BandProgress(mode));
    if (rule == RankRule::Random) RandomSetState(RandomStateAfter(start, perRow * static_cast<uint64_t>(rowsDone.load())));
  }
}

void CrossMedianCycle(RunFrame& f, int src, int dst, RankRule rule, StepMode pass, StepMode copy) {
  CrossMedianPass(f, src, dst, rule, pass);
  CopyPass(f, dst, src, copy);
}

void SquareMedianCycle(RunFrame& f, int src, int dst) {
  const int32_t w = f.Width(), h = f.Height();
  uint8_t* const* s = f.Rows(src);
  ParallelRows(f.State(), h, [&](int32_t y) { SquareMedianRow(s, f.Row(dst, y), w, h, y); }, RowProgress::ReportOnly);
  CopyPass(f, dst, src, StepMode::PumpOnly);
}

// ---- Selective cross average --------------------------------------------------------------------

void SelectiveCrossAverageRow(uint8_t* const* src, uint8_t* dst, int32_t w, int32_t h, int32_t y, int32_t tr,
                              int32_t tg, int32_t tb) {
  const uint8_t* cur = src[y];
  const uint8_t* up = y > 0 ? src[y - 1] : nullptr;
  const uint8_t* dn = y < h - 1 ? src[y + 1] : nullptr;
  const int32_t t[3] = {tb, tg, tr};  // byte order B, G, R
#if defined(__SSE2__)
  // Five inside pixels at once, on 16-bit lanes, where every threshold lies in 1 .. 255: a
  // neighbour joins where |u - v| <= threshold - 1; the mean is the sum times a reciprocal,
  // exact for sums up to 5 × 255 and counts 2 .. 5 (a count of 1 keeps the value).
  const bool lanes = up && dn && tr >= 1 && tr <= 255 && tg >= 1 && tg <= 255 && tb >= 1 && tb <= 255;
  alignas(16) uint8_t limit[16];
  for (int i = 0; i < 16; ++i) limit[i] = static_cast<uint8_t>(t[i % 3] - 1);
  const __m128i lim = _mm_load_si128(reinterpret_cast<const __m128i*>(limit));
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  auto at = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  // The joined neighbour values (0 where not joined) and the join flags (1 or 0), 16 bits wide.
  auto join = [&](__m128i u, __m128i v, __m128i& sumLo, __m128i& sumHi, __m128i& nLo, __m128i& nHi) {
    const __m128i diff = _mm_or_si128(_mm_subs_epu8(u, v), _mm_subs_epu8(v, u));
    const __m128i in = _mm_cmpeq_epi8(_mm_min_epu8(diff, lim), diff);
    const __m128i taken = _mm_and_si128(u, in);
    sumLo = _mm_add_epi16(sumLo, _mm_unpacklo_epi8(taken, zero));
    sumHi = _mm_add_epi16(sumHi, _mm_unpackhi_epi8(taken, zero));
    const __m128i flag = _mm_and_si128(in, _mm_set1_epi8(1));
    nLo = _mm_add_epi16(nLo, _mm_unpacklo_epi8(flag, zero));
    nHi = _mm_add_epi16(nHi, _mm_unpackhi_epi8(flag, zero));
  };
  auto mean = [&](__m128i sum, __m128i n) {
    auto pick = [&](int k, int r) {
      return _mm_and_si128(_mm_cmpeq_epi16(n, _mm_set1_epi16(static_cast<int16_t>(k))), _mm_set1_epi16(static_cast<int16_t>(r)));
    };
    const __m128i recip = _mm_or_si128(_mm_or_si128(pick(2, 32768), pick(3, 21846)), _mm_or_si128(pick(4, 16384), pick(5, 13108)));
    const __m128i keep = _mm_and_si128(_mm_cmpeq_epi16(n, one), sum);
    return _mm_or_si128(_mm_mulhi_epu16(sum, recip), keep);
  };
#endif
  for (int32_t x = 0; x < w; ++x) {
    const int32_t o = x * 3;
#if defined(__SSE2__)
    if (lanes && x > 0 && x + 7 <= w) {
      const __m128i v = at(cur + o);
      __m128i sumLo = _mm_unpacklo_epi8(v, zero), sumHi = _mm_unpackhi_epi8(v, zero), nLo = one, nHi = one;
      join(at(up + o), v, sumLo, sumHi, nLo, nHi);
      join(at(dn + o), v, sumLo, sumHi, nLo, nHi);
      join(at(cur + o - 3), v, sumLo, sumHi, nLo, nHi);
      join(at(cur + o + 3), v, sumLo, sumHi, nLo, nHi);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + o), _mm_packus_epi16(mean(sumLo, nLo), mean(sumHi, nHi)));
      x += 4;
      continue;
    }
#endif
    for (int c = 0; c < 3; ++c) {
      const int32_t v = cur[o + c], th = t[c];
      int32_t sum = v, n = 1;
      auto take = [&](int32_t u) {
        if (std::abs(u - v) < th) {
          sum += u;
          ++n;
        }
      };
      if (up) take(up[o + c]);
      if (dn) take(dn[o + c]);
      if (x > 0) take(cur[o - 3 + c]);
      if (x < w - 1) take(cur[o + 3 + c]);
      dst[o + c] = static_cast<uint8_t>(sum / n);
    }
  }
}

// ---- Dark seam pass -----------------------------------------------------------------------------

void EdgeStressPass(RunFrame& f, int src, int dst) {
  const int32_t w = f.Width(), h = f.Height();
  uint8_t* const* s = f.Rows(src);
  ParallelRows(f.State(), h, [&](int32_t y) {
    uint8_t* d = f.Row(dst, y);
    const uint8_t* p = s[y];
    for (int32_t x = 0; x < w; ++x) {
      int32_t px, py;
      const int32_t o = x * 3;
      if (!LowerRightPartner(x, y, w, h, px, py)) {
        d[o] = p[o];
        d[o + 1] = p[o + 1];
        d[o + 2] = p[o + 2];
        continue;
      }
      const uint8_t* q = s[py] + px * 3;
      int32_t b = p[o] - 2 * std::abs(p[o] - q[0]);
      int32_t g = p[o + 1] - 2 * std::abs(p[o + 1] - q[1]);
      int32_t r = p[o + 2] - 2 * std::abs(p[o + 2] - q[2]);
      ClampChannels(r, g, b, 0, 255, 0, 255, 0, 255);
      d[o] = static_cast<uint8_t>(b);
      d[o + 1] = static_cast<uint8_t>(g);
      d[o + 2] = static_cast<uint8_t>(r);
    }
  });
}

// ---- Random block painting ----------------------------------------------------------------------

namespace {

inline int32_t ClampTo255(int64_t v) { return v > 255 ? 255 : (v < 0 ? 0 : static_cast<int32_t>(v)); }

// One block of a band: its columns, its height (from the band's top row), and per channel
// (red, green, blue) first the colour change drawn for it, then the colour it is painted with.
struct PaintBlock {
  int32_t x, w, h;
  int32_t c[3];
};

// One band of blocks: the height of its last block (the step to the next band) and of its
// tallest.
struct PaintBand {
  int32_t step, tall;
};


// What the bands of one pass draw with: the side divisors, and the jump over a block's colour
// draws (per channel a coin and, for a nonzero amplitude, an amount) for a walk that only needs
// the band's geometry.
struct BandDraws {
  FixedRemainder modW, modH;
  uint64_t skipMul = 1, skipAdd = 0;
  explicit BandDraws(const BlockPaintOptions& o) : modW(FixedRemainder::OfMagnitude(o.sizeW)), modH(FixedRemainder::OfMagnitude(o.sizeH)) {
    if (o.adjust != BlockAdjust::Color) return;
    const uint64_t n = 3u + (o.cr != 0) + (o.cg != 0) + (o.cb != 0);
    skipAdd = RandomStateAfter(0, n);
    skipMul = RandomStateAfter(1, n) - skipAdd;
  }
};

// Draws the blocks of the band at row y from `rnd` (a copy of the shared generator's state), in
// the order the painting draws them: width, height, then the colour changes. With `blocks` the
// blocks are appended to it; without, only the band's geometry is found (the colour draws are
// jumped over).
PaintBand DrawBand(int32_t W, int32_t H, int32_t y, const BlockPaintOptions& o, const BandDraws& dr,
                   RowRandom& rnd, std::vector<PaintBlock>* blocks) {
  // A block side: 1 + draw mod |size| (1 without a draw for size 0).
  auto side = [&rnd](int32_t size, const FixedRemainder& mod) -> int64_t {
    return size == 0 ? 1 : static_cast<int64_t>(mod(static_cast<uint32_t>(rnd.Next()))) + 1;
  };
  PaintBand band{1, 1};
  int32_t x = 0;
  while (x < W) {
    int64_t bw64 = side(o.sizeW, dr.modW);
    int64_t bh64 = side(o.sizeH, dr.modH);
    if (x + bw64 > W) bw64 = W - x;
    if (y + bh64 > H) bh64 = H - y;
    PaintBlock b{x, static_cast<int32_t>(bw64), static_cast<int32_t>(bh64), {0, 0, 0}};
    if (o.adjust == BlockAdjust::Color) {
      if (blocks) {
        const int32_t amp[3] = {o.cr, o.cg, o.cb};
        for (int c = 0; c < 3; ++c) {
          const int32_t coin = rnd.Next() % 2;
          const int32_t m = amp[c] != 0 ? rnd.Next() % amp[c] : 0;
          b.c[c] = coin == 1 ? m : -m;
        }
      } else {
        rnd.s = rnd.s * dr.skipMul + dr.skipAdd;
      }
    }
    if (blocks) blocks->push_back(b);
    band.step = b.h;
    band.tall = std::max(band.tall, b.h);
    x += b.w;
  }
  return band;
}

// The block's colour: the mean of its rectangle in the source (the sum divided by the width,
// then the height), adjusted; stored over the drawn changes.
void SetBlockColour(uint8_t* const* A, int32_t y, PaintBlock& b, const BlockPaintOptions& o) {
  int64_t sb = 0, sg = 0, sr = 0;
  for (int32_t j = 0; j < b.h; ++j) {
    const uint8_t* p = A[y + j] + b.x * 3;
    for (int32_t i = 0; i < b.w; ++i, p += 3) {
      sb += p[0];
      sg += p[1];
      sr += p[2];
    }
  }
  // sum / w / h is sum / (w × h) (truncated quotients of whole numbers nest), here found from
  // one double reciprocal and made exact by a step either way.
  const int64_t area = int64_t{b.w} * b.h;
  const double inv = 1.0 / static_cast<double>(area);
  auto mean = [area, inv](int64_t sum) {
    int64_t q = static_cast<int64_t>(static_cast<double>(sum) * inv);
    if (q * area > sum) --q;
    else if ((q + 1) * area <= sum) ++q;
    return q;
  };
  int64_t mb = mean(sb), mg = mean(sg), mr = mean(sr);
  if (o.adjust == BlockAdjust::Tone) {
    mr = ClampTo255(mr + o.cr);
    mg = ClampTo255(mg + o.cg);
    mb = ClampTo255(mb + o.cb);
  } else if (o.adjust == BlockAdjust::Color) {
    mr = ClampTo255(mr + b.c[0]);
    mg = ClampTo255(mg + b.c[1]);
    mb = ClampTo255(mb + b.c[2]);
  }
  b.c[0] = static_cast<int32_t>(mr);
  b.c[1] = static_cast<int32_t>(mg);
  b.c[2] = static_cast<int32_t>(mb);
}

// Columns i0 .. i1 of row j of a w × h disc block: (i - hw)² + (j - hh)² < hw × hh; false for
// an empty row.
inline bool DiscSpan(int64_t w, int64_t h, int64_t j, int64_t& i0, int64_t& i1) {
  const int64_t hw = w / 2, hh = h / 2, r2 = hw * hh;
  const int64_t dj = j - hh;
  const int64_t q = r2 - dj * dj;
  if (q <= 0) return false;
  const int64_t k = ISqrt(q - 1);
  i0 = std::max<int64_t>(hw - k, 0);
  i1 = std::min<int64_t>(hw + k, w - 1);
  return i0 <= i1;
}

// The disc spans of every block size a pass can lay, kept where they are few (an empty span
// is i0 > i1); otherwise each is found when painted.
class DiscSpans {
 public:
  DiscSpans(BlockShape shape, int32_t sizeW, int32_t sizeH, int32_t W, int32_t H) {
    if (shape != BlockShape::Disc) return;
    auto most = [](int32_t size, int32_t limit) {
      const int64_t a = size == 0 ? 1 : (size < 0 ? -int64_t{size} : int64_t{size});
      return std::min<int64_t>(a, limit);
    };
    const int64_t mw = most(sizeW, W), mh = most(sizeH, H);
    if (mw < 1 || mh < 1 || mw * mh * mh > (int64_t{1} << 18)) return;
    maxW_ = mw;
    maxH_ = mh;
    spans_.resize(static_cast<size_t>(mw * mh * mh) * 2);
    for (int64_t w = 1; w <= mw; ++w)
      for (int64_t h = 1; h <= mh; ++h)
        for (int64_t j = 0; j < h; ++j) {
          int64_t i0 = 1, i1 = 0;
          if (!DiscSpan(w, h, j, i0, i1)) i0 = 1, i1 = 0;
          int32_t* e = &spans_[static_cast<size_t>(((w - 1) * mh + (h - 1)) * mh + j) * 2];
          e[0] = static_cast<int32_t>(i0);
          e[1] = static_cast<int32_t>(i1);
        }
  }
  // The span of row j of a w × h block; false where the table does not hold it.
  bool Find(int32_t w, int32_t h, int32_t j, int64_t& i0, int64_t& i1) const {
    if (w > maxW_ || h > maxH_) return false;
    const int32_t* e = &spans_[static_cast<size_t>(((w - 1) * maxH_ + (h - 1)) * maxH_ + j) * 2];
    i0 = e[0];
    i1 = e[1];
    return true;
  }

 private:
  int64_t maxW_ = 0, maxH_ = 0;
  std::vector<int32_t> spans_;
};

// Paints row j of the block (image row `row`) with its colour: the whole width for a square,
// the disc span for a disc.
inline void PaintBlockRow(uint8_t* row, const PaintBlock& b, int32_t j, BlockShape shape, const DiscSpans& spans) {
  int64_t i0 = 0, i1 = b.w - 1;
  if (shape == BlockShape::Disc && !spans.Find(b.w, b.h, j, i0, i1) && !DiscSpan(b.w, b.h, j, i0, i1)) return;
  const uint8_t cb = static_cast<uint8_t>(b.c[2]), cg = static_cast<uint8_t>(b.c[1]), cr = static_cast<uint8_t>(b.c[0]);
  uint8_t* q = row + (b.x + i0) * 3;
  for (int64_t i = i0; i <= i1; ++i, q += 3) {
    q[0] = cb;
    q[1] = cg;
    q[2] = cr;
  }
}

}  // namespace

void RandomBlockPaint(RunFrame& f, int src, int dst, const BlockPaintOptions& o) {
  const int32_t W = f.Width(), H = f.Height();
  uint8_t* const* A = f.Rows(src);
  uint8_t* const* B = f.Rows(dst);
  const DiscSpans spans(o.shape, o.sizeW, o.sizeH, W, H);
  const BandDraws dr(o);
  // A picture without columns lays no block, so a band has no height: the pass ends at once.
  if (W > 0 && ParallelRowsConcurrency() <= 1) {
    // One thread: band by band, each band's step after its blocks are painted.
    std::vector<PaintBlock> blocks;
    int32_t y = 0;
    while (y < H) {
      blocks.clear();
      RowRandom rnd{RandomGetState()};
      const PaintBand band = DrawBand(W, H, y, o, dr, rnd, &blocks);
      RandomSetState(rnd.s);
      for (PaintBlock& b : blocks) {
        SetBlockColour(A, y, b, o);
        for (int32_t j = 0; j < b.h; ++j) PaintBlockRow(B[y + j], b, j, o.shape, spans);
      }
      y = RowStep(f, o.bandStep, y, H);
      y += band.step;
    }
  } else if (W > 0) {
    // Several threads. This thread walks the bands first (their draws do not depend on the
    // pixels), keeping each band's top row and generator state, and groups the bands into runs
    // at least as high as the tallest block, so a block reaches at most into the next run.
    // Then every run, in parallel, draws its bands again and paints them in order, each block
    // cut off at the run's last row; the parts below, and the blocks of the next run over the
    // rows they can reach, are kept. Last, in parallel, each run's top rows get the parts
    // reaching in from the run above and then its own blocks over those rows again, which is
    // the order of the one-thread painting.
    struct BandStart {
      int32_t y;
      uint64_t state;
    };
    std::vector<BandStart> starts;
    int32_t tallest = 1;
    {
      RowRandom rnd{RandomGetState()};
      for (int32_t y = 0; y < H;) {
        starts.push_back({y, rnd.s});
        const PaintBand band = DrawBand(W, H, y, o, dr, rnd, nullptr);
        tallest = std::max(tallest, band.tall);
        y += band.step;
      }
      RandomSetState(rnd.s);
    }
    const int32_t nBands = static_cast<int32_t>(starts.size());
    // Runs of bands: [runFirst[r], runFirst[r + 1]).
    // (Runs of several times the tallest block keep the parts painted twice few.)
    const int32_t minRows = static_cast<int32_t>(std::min<int64_t>(int64_t{tallest} * 4 + 48, H));
    std::vector<int32_t> runFirst;
    for (int32_t i = 0; i < nBands; ++i) {
      if (runFirst.empty() || starts[static_cast<size_t>(i)].y >= starts[static_cast<size_t>(runFirst.back())].y + minRows)
        runFirst.push_back(i);
    }
    const int32_t nRuns = static_cast<int32_t>(runFirst.size());
    runFirst.push_back(nBands);
    auto runTop = [&](int32_t r) { return r < nRuns ? starts[static_cast<size_t>(runFirst[static_cast<size_t>(r)])].y : H; };
    // Rows a block from the run above can reach: [top, top + tallest - 1).
    struct Kept {
      int32_t y;
      PaintBlock b;
    };
    std::vector<std::vector<Kept>> below(static_cast<size_t>(nRuns)), head(static_cast<size_t>(nRuns));
    ScratchPerThread<std::vector<PaintBlock>> bandBlocks;
    const bool done = ParallelSteps(
        f.State(), nRuns, H, [&](int32_t r) { return runTop(r); },
        [&](int32_t r) {
          std::vector<PaintBlock>& blocks = bandBlocks.local();
          const int32_t top = runTop(r), bottom = runTop(r + 1), headEnd = top + tallest - 1;
          for (int32_t i = runFirst[static_cast<size_t>(r)]; i < runFirst[static_cast<size_t>(r) + 1]; ++i) {
            const BandStart& bs = starts[static_cast<size_t>(i)];
            blocks.clear();
            RowRandom rnd{bs.state};
            DrawBand(W, H, bs.y, o, dr, rnd, &blocks);
            for (PaintBlock& b : blocks) {
              SetBlockColour(A, bs.y, b, o);
              const int32_t rows = std::min(b.h, bottom - bs.y);
              for (int32_t j = 0; j < rows; ++j) PaintBlockRow(B[bs.y + j], b, j, o.shape, spans);
              if (b.h > rows) below[static_cast<size_t>(r)].push_back({bs.y, b});
              if (bs.y < headEnd) head[static_cast<size_t>(r)].push_back({bs.y, b});
            }
          }
        },
        BandProgress(o.bandStep));
    if (done) {
      ParallelSteps(
          f.State(), nRuns, H, [&](int32_t r) { return runTop(r); },
          [&](int32_t r) {
            if (r == 0) return;
            const int32_t top = runTop(r), headEnd = std::min(top + tallest - 1, runTop(r + 1));
            for (const Kept& k : below[static_cast<size_t>(r) - 1]) {
              for (int32_t j = top - k.y; j < k.b.h; ++j) PaintBlockRow(B[k.y + j], k.b, j, o.shape, spans);
            }
            for (const Kept& k : head[static_cast<size_t>(r)]) {
              const int32_t rows = std::min(k.b.h, headEnd - k.y);
              for (int32_t j = 0; j < rows; ++j) PaintBlockRow(B[k.y + j], k.b, j, o.shape, spans);
            }
          },
          RowProgress::PumpOnly);
    }
  }
  CopyPass(f, dst, src, o.copyStep);
}

// ---- Disc-neighbourhood edge pass ---------------------------------------------------------------

void DiscEdgePass(RunFrame& f, int src, int dst, int32_t radius, int32_t factor, int32_t threshold,
                  DiscApply apply, StepMode mode) {
  const int32_t W = f.Width(), H = f.Height();
  uint8_t* const* A = f.Rows(src);
  const int64_t R = radius;
  // Rows of the window that can hold disc pixels: j = 1 .. 2R - 2, never more than the picture.
  // hw[j]: the disc's half width in row j, -1 where the row is empty.
  const int32_t jmax = R >= 1 ? static_cast<int32_t>(std::min<int64_t>(2 * R - 1, H)) : 0;
  std::vector<int64_t> hw(static_cast<size_t>(std::max(jmax, 1)), -1);
  for (int32_t j = 0; j < jmax; ++j) {
    const int64_t dj = j - R;
    const int64_t q = R * R - dj * dj;
    hw[static_cast<size_t>(j)] = q > 0 ? ISqrt(q - 1) : -1;
  }
  // Prefix sums of the source rows over the columns, kept for the rows the window can reach.
  const int32_t ring = std::max<int32_t>(1, static_cast<int32_t>(std::min<int64_t>(2 * std::max<int64_t>(R, 1), H)));
  const size_t stride = (static_cast<size_t>(W) + 1) * 3;
  // One ring of prefix rows per thread of the parallel bands.
  struct Ring {
    std::vector<int32_t> prefix, slotRow;
  };
  ScratchPerThread<Ring> rings([&] {
    return Ring{std::vector<int32_t>(static_cast<size_t>(ring) * stride), std::vector<int32_t>(static_cast<size_t>(ring), -1)};
  });
  auto rowPrefix = [&](Ring& rg, int32_t Y) -> const int32_t* {
    const size_t slot = static_cast<size_t>(Y % ring);
    int32_t* p = rg.prefix.data() + slot * stride;
    if (rg.slotRow[slot] != Y) {
      const uint8_t* row = A[Y];
      p[0] = p[1] = p[2] = 0;
      for (int32_t X = 0; X < W; ++X) {
        p[(X + 1) * 3] = p[X * 3] + row[X * 3];
        p[(X + 1) * 3 + 1] = p[X * 3 + 1] + row[X * 3 + 1];
        p[(X + 1) * 3 + 2] = p[X * 3 + 2] + row[X * 3 + 2];
      }
      rg.slotRow[slot] = Y;
    }
    return p;
  };
  const int64_t F = factor, T = threshold;
  // The new value of channel value v against the mean q of (255 - value) over its disc.
  auto finish = [&](int64_t v, int64_t q) -> uint8_t {
    int64_t e = (q + v) / 2 - 127;
    e = e * F / 100;
    const int64_t ae = e < 0 ? -e : e;
    if (ae > T) {
      switch (apply) {
        case DiscApply::Shift: v = v + (255 - v) * e / 64; break;
        case DiscApply::Subtract: v = v - ae; break;
        case DiscApply::SubtractScaled: v = v - ae * (255 - v) / 64; break;
      }
    }
    return static_cast<uint8_t>(ClampTo255(v));
  };
  // Inner columns (x >= R - 1 and x + R <= W) share one window shape in a row, so their disc sums
  // are laid row by row over whole runs of columns: for each disc row a plain loop of prefix
  // differences at fixed offsets. Sums stay below 2^31 for radii up to 1024.
  const bool fast = R >= 2 && R <= 1024 && W - R + 1 > R - 1;
  const int32_t xa = fast ? static_cast<int32_t>(R - 1) : 0, xb = fast ? static_cast<int32_t>(W - R + 1) : 0;
  // For the inner columns: the result of every value v and mean q (both 0 .. 255), and the mean
  // of every sum s = 0 .. 255 m for the disc of the rows inside the picture (m = mInner), where
  // that table stays small.
  std::vector<uint8_t> result, quotient;
  int64_t mInner = 0;
  if (fast) {
    result.resize(256 * 256);
    for (int64_t q = 0; q < 256; ++q)
      for (int64_t v = 0; v < 256; ++v) result[static_cast<size_t>(q * 256 + v)] = finish(v, q);
    for (int64_t j = 1; j < jmax; ++j) {
      const int64_t k = hw[static_cast<size_t>(j)];
      if (k < 0) continue;
      const int64_t i0 = std::max<int64_t>(R - k, 0), i1 = std::min<int64_t>(R + k, 2 * R - 2);
      if (i0 <= i1) mInner += i1 - i0 + 1;
    }
    if (mInner > 0 && mInner <= 4096) {
      quotient.resize(static_cast<size_t>(255 * mInner + 1));
      for (int64_t sum = 0; sum <= 255 * mInner; ++sum) quotient[static_cast<size_t>(sum)] = static_cast<uint8_t>(sum / mInner);
    }
  }
  ScratchPerThread<std::vector<int32_t>> accs([&] { return std::vector<int32_t>(static_cast<size_t>(W) * 3); });
  ParallelRows(f.State(), H, [&](int32_t y) {
    Ring& rg = rings.local();
    const uint8_t* a = A[y];
    uint8_t* b = f.Row(dst, y);
    const int64_t ly = std::min<int64_t>(y, R - 1), ry = std::min<int64_t>(R, H - y);
    // The window rows as (image row, disc row index), clipped to the rows with a disc span.
    const int64_t jEnd = std::min<int64_t>(ly + ry, jmax);
    auto generic = [&](int32_t x) {
      const int32_t o = x * 3;
      const int64_t lx = std::min<int64_t>(x, R - 1), rx = std::min<int64_t>(R, W - x);
      const int64_t iLast = lx + rx - 1;
      int64_t m = 0, s0 = 0, s1 = 0, s2 = 0;
      for (int64_t j = 1; j < jEnd; ++j) {
        const int64_t k = hw[static_cast<size_t>(j)];
        if (k < 0) continue;
        const int64_t i0 = std::max<int64_t>(R - k, 0), i1 = std::min<int64_t>(R + k, iLast);
        if (i0 > i1) continue;
        const int32_t Y = static_cast<int32_t>(y - ly + j);
        const int32_t* p = rowPrefix(rg, Y);
        const int64_t c0 = x - lx + i0, c1 = x - lx + i1 + 1;
        m += i1 - i0 + 1;
        s0 += p[c1 * 3] - p[c0 * 3];
        s1 += p[c1 * 3 + 1] - p[c0 * 3 + 1];
        s2 += p[c1 * 3 + 2] - p[c0 * 3 + 2];
      }
      if (m == 0) {  // an empty disc: the pixel keeps its value
        b[o] = a[o];
        b[o + 1] = a[o + 1];
        b[o + 2] = a[o + 2];
        return;
      }
      b[o] = finish(a[o], (255 * m - s0) / m);
      b[o + 1] = finish(a[o + 1], (255 * m - s1) / m);
      b[o + 2] = finish(a[o + 2], (255 * m - s2) / m);
    };
    if (!fast) {
      for (int32_t x = 0; x < W; ++x) generic(x);
      return;
    }
    for (int32_t x = 0; x < xa; ++x) generic(x);
    int32_t* acc = accs.local().data();
    const size_t t0 = static_cast<size_t>(xa) * 3, t1 = static_cast<size_t>(xb) * 3;
    std::fill(acc + t0, acc + t1, 0);
    int64_t m = 0;
    for (int64_t j = 1; j < jEnd; ++j) {
      const int64_t k = hw[static_cast<size_t>(j)];
      if (k < 0) continue;
      const int64_t i0 = std::max<int64_t>(R - k, 0), i1 = std::min<int64_t>(R + k, 2 * R - 2);
      if (i0 > i1) continue;
      m += i1 - i0 + 1;
      const int32_t* p = rowPrefix(rg, static_cast<int32_t>(y - ly + j));
      // Column x sums prefix columns x - (R - 1) + i0 .. x - (R - 1) + i1 + 1.
      const int32_t* __restrict hi = p + t0 + (i1 + 2 - R) * 3;
      const int32_t* __restrict lo = p + t0 + (i0 - (R - 1)) * 3;
      int32_t* __restrict out = acc + t0;
      const size_t n = t1 - t0;
      size_t t = 0;
#if defined(__SSE2__)
      for (; t + 4 <= n; t += 4) {
        const __m128i h4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi + t));
        const __m128i l4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo + t));
        __m128i* o4 = reinterpret_cast<__m128i*>(out + t);
        _mm_storeu_si128(o4, _mm_add_epi32(_mm_loadu_si128(o4), _mm_sub_epi32(h4, l4)));
      }
#endif
      for (; t < n; ++t) out[t] += hi[t] - lo[t];
    }
    if (m == 0) {
      std::memcpy(b + t0, a + t0, t1 - t0);
    } else {
      const int64_t full = 255 * m;
      if (m == mInner && !quotient.empty()) {
        for (size_t t = t0; t < t1; ++t) b[t] = result[quotient[static_cast<size_t>(full - acc[t])] * 256u + a[t]];
      } else {
        // s / m for 0 <= s < 2^31 and m < 2^22 through a double quotient, which truncates exactly.
        const double md = static_cast<double>(m);
        for (size_t t = t0; t < t1; ++t) {
          const int64_t s = full - acc[t];
          b[t] = result[static_cast<size_t>(static_cast<double>(s) / md) * 256u + a[t]];
        }
      }
    }
    for (int32_t x = xb; x < W; ++x) generic(x);
  }, BandProgress(mode));
}

// ---- Full saturation ----------------------------------------------------------------------------

void SaturateFully(int32_t& r, int32_t& g, int32_t& b) {
  double hh, ll, ss;
  RgbToHls16(r * 257, g * 257, b * 257, hh, ll, ss);
  HlsToRgb16(hh, ll, 10000.0, r, g, b);
  r /= 256;
  g /= 256;
  b /= 256;
  ClampChannels(r, g, b, 0, 255, 0, 255, 0, 255);
}

}  // namespace kavrin
