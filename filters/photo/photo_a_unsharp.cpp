#include "filters/photo/photo_a_unsharp.h"

#include <algorithm>
#include <climits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

UnsharpWindow::UnsharpWindow(UnsharpShape shape, int32_t s, int32_t sv) : shape_(shape) {
  if (shape == UnsharpShape::Cross) {
    s_ = s < 1 ? 1 : s;
    sv_ = sv < 1 ? 1 : sv;
    return;
  }
  if (s > MaxSize) s = MaxSize;
  if (s < 1) return;  // every window empty
  s_ = s;
  peak_ = shape == UnsharpShape::Mean ? 0 : static_cast<int32_t>(std::sqrt(2.0 * s * s) + 1.0);
  const double p = peak_;
  weights_.assign(static_cast<size_t>(s) * static_cast<size_t>(s), 1);
  for (int32_t j = 0; j < s; ++j)
    for (int32_t i = 0; i < s; ++i) {
      const int32_t n = i * i + j * j;
      int32_t w = 1;
      switch (shape) {
        case UnsharpShape::Distance1: w = static_cast<int32_t>(p - std::sqrt(static_cast<double>(n))); break;
        case UnsharpShape::Distance2: w = (2 * s * s + 1) - n; break;
        case UnsharpShape::Distance3:
          w = n == 0 ? peak_ : static_cast<int32_t>(p / std::sqrt(static_cast<double>(n)));
          break;
        default: break;
      }
      weights_[static_cast<size_t>(j * s + i)] = w;
    }
  halfWidth_.assign(static_cast<size_t>(s) + 1, -1);
  for (int32_t dy = 0; dy <= s; ++dy) {
    const int32_t rem = s * s - dy * dy;
    int32_t m = -1;
    while ((m + 1) * (m + 1) < rem) ++m;
    halfWidth_[static_cast<size_t>(dy)] = m;
  }
}

namespace {

// Prefix sums of a source row, per channel, kept for the 2s - 1 rows a window row can reach:
// entry 3X + c is the sum of channel c over the columns before X. Sums wrap modulo 2^32; a
// difference over a window row (at most 39 pixels) is exact.
class PrefixRows {
 public:
  PrefixRows(uint8_t* const* rows, int32_t width, int32_t count)
      : rows_(rows), stride_(static_cast<size_t>(width) * 3 + 3), count_(count),
        data_(stride_ * static_cast<size_t>(count)), which_(static_cast<size_t>(count), -1) {}

  const uint32_t* Get(int32_t y) {
    const size_t slot = static_cast<size_t>(y % count_);
    uint32_t* p = data_.data() + slot * stride_;
    if (which_[slot] != y) {
      const uint8_t* src = rows_[y];
      p[0] = p[1] = p[2] = 0;
      for (size_t k = 0; k + 3 < stride_; ++k) p[k + 3] = p[k] + src[k];
      which_[slot] = y;
    }
    return p;
  }

 private:
  uint8_t* const* rows_;
  size_t stride_;
  int32_t count_;
  std::vector<uint32_t> data_;
  std::vector<int32_t> which_;
};

struct Run {
  int32_t j, a, b, w;  // window row j, offsets a .. b, all of weight w
};

// One window pixel of the columns that share a window: where its row segment starts, and its weight.
struct Tap {
  const uint8_t* p;
  int32_t w;
};

// ac[k] = the sum over the taps of w × p[k], for k in [0, n). With SSE2, sixteen bytes at a time
// and two taps per multiply-add: values 0..255 and weights up to 801 are 16-bit numbers whose
// products and pair sums stay exact in 32 bits.
void TapSums(const std::vector<Tap>& taps, size_t n, int32_t* ac) {
  size_t k0 = 0;
#if defined(__SSE2__)
  const size_t nt = taps.size();
  const __m128i zero = _mm_setzero_si128();
  for (; k0 + 16 <= n; k0 += 16) {
    __m128i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
    for (size_t t = 0; t < nt; t += 2) {
      const bool pair = t + 1 < nt;
      const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[t].p + k0));
      const __m128i vb = pair ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[t + 1].p + k0)) : zero;
      const uint32_t wb = pair ? static_cast<uint32_t>(taps[t + 1].w) : 0u;
      const __m128i wab = _mm_set1_epi32(static_cast<int32_t>((wb << 16) | static_cast<uint32_t>(taps[t].w)));
      const __m128i lo = _mm_unpacklo_epi8(va, vb), hi = _mm_unpackhi_epi8(va, vb);
      a0 = _mm_add_epi32(a0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), wab));
      a1 = _mm_add_epi32(a1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), wab));
      a2 = _mm_add_epi32(a2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), wab));
      a3 = _mm_add_epi32(a3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), wab));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ac + k0), a0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ac + k0 + 4), a1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ac + k0 + 8), a2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ac + k0 + 12), a3);
  }
#endif
  for (size_t k = k0; k < n; ++k) {
    int32_t sum = 0;
    for (const Tap& t : taps) sum += t.w * t.p[k];
    ac[k] = sum;
  }
}

// x / wt for the numerators 0 ≤ x ≤ 255 × wt of a window mean, through one multiplication:
// with N = bits(255 × wt), k = N + bits(wt) and M = ceil(2^k / wt), x × M >> k is the exact
// quotient (x × (M × wt − 2^k) < 2^N × wt ≤ 2^k), and x × M < 2^(2N + 1) stays within 64 bits for
// every window sum an int32 holds here (N ≤ 29).
class MeanDivisor {
 public:
  explicit MeanDivisor(int32_t wt) {
    auto bits = [](uint64_t v) {
      int b = 0;
      while (v) {
        ++b;
        v >>= 1;
      }
      return b;
    };
    const uint64_t d = static_cast<uint64_t>(wt);
    k_ = bits(255 * d) + bits(d);
    m_ = ((uint64_t{1} << k_) + d - 1) / d;
  }
  int32_t operator()(int32_t x) const { return static_cast<int32_t>((static_cast<uint64_t>(x) * m_) >> k_); }

 private:
  uint64_t m_ = 0;
  int k_ = 0;
};

// UnsharpChannel of one run for every value v and window mean m, entry 256 v + m.
std::vector<uint8_t> ChannelTable(DetailUse use, int32_t amount, int32_t threshold) {
  std::vector<uint8_t> t(256 * 256);
  for (int32_t v = 0; v < 256; ++v)
    for (int32_t m = 0; m < 256; ++m)
      t[static_cast<size_t>(v * 256 + m)] = static_cast<uint8_t>(UnsharpChannel(use, v, m, amount, threshold));
  return t;
}

// ac[k] += hi[k] − lo[k] for k in [0, n): one window row added from two prefix-sum rows (the
// differences wrap modulo 2^32 the same way in the vector lanes).
void AddPrefixDifference(int32_t* ac, const uint32_t* hi, const uint32_t* lo, size_t n) {
  size_t k = 0;
#if defined(__SSE2__)
  for (; k + 4 <= n; k += 4) {
    const __m128i d = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hi + k)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo + k)));
    __m128i* a = reinterpret_cast<__m128i*>(ac + k);
    _mm_storeu_si128(a, _mm_add_epi32(_mm_loadu_si128(a), d));
  }
#endif
  for (; k < n; ++k) ac[k] += static_cast<int32_t>(hi[k] - lo[k]);
}

void RunDisc(EffectState& st, UnsharpShape shape, DetailUse use) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const UnsharpWindow win(shape, st.P(1));
  const int32_t amount = st.P(2), threshold = st.P(3);
  const int32_t s = win.Size();
  uint8_t* const* src = f.Rows(0);
  const std::vector<uint8_t> channel = ChannelTable(use, amount, threshold);

  // Columns whose candidate square is cut on neither side share one window per row.
  const int32_t xa = s - 1, xb = W - s;
  const int32_t inner = xb >= xa ? xb - xa + 1 : 0;
  // Work memory of one thread: window sums, runs, taps and the prefix rows (Mean only).
  struct Scratch {
    std::vector<int32_t> acc;
    std::vector<Run> runs;
    std::vector<Tap> taps;
    PrefixRows prefix;
  };
  ScratchPerThread<Scratch> scratch([&] {
    return Scratch{std::vector<int32_t>(static_cast<size_t>(inner) * 3), {}, {},
                   PrefixRows(src, W, shape == UnsharpShape::Mean && s > 0 ? 2 * s - 1 : 1)};
  });

  ParallelRows(st, H, [&](int32_t y) {
    if (s < 1) return;  // every window empty: the row keeps its pixels
    Scratch& sc = scratch.local();
    std::vector<int32_t>& acc = sc.acc;
    std::vector<Run>& runs = sc.runs;
    std::vector<Tap>& taps = sc.taps;
    PrefixRows& prefix = sc.prefix;
    uint8_t* out = f.Row(1, y);
    const uint8_t* cur = src[y];
    const int32_t T = win.Before(y), B = win.After(y, H);

    if (inner > 0) {
      runs.clear();
      int32_t wt = 0;
      for (int32_t j = -T; j <= B; ++j) {
        int32_t ia, ib;
        if (!win.RowSpan(s - 1, s - 1, T, j, ia, ib)) continue;
        for (int32_t i = ia; i <= ib;) {
          const int32_t w = win.Weight(i, j);
          int32_t e = i;
          while (e < ib && win.Weight(e + 1, j) == w) ++e;
          runs.push_back({j, i, e, w});
          wt += w * (e - i + 1);
          i = e + 1;
        }
      }
      const size_t n = acc.size();
      int32_t* ac = acc.data();
      if (shape == UnsharpShape::Mean) {
        // Weight 1 throughout: one difference of prefix sums per window row.
        std::fill(acc.begin(), acc.end(), 0);
        for (const Run& r : runs) {
          const uint32_t* p = prefix.Get(y + r.j);
          const uint32_t* hi = p + static_cast<size_t>(xa + r.b + 1) * 3;
          const uint32_t* lo = p + static_cast<size_t>(xa + r.a) * 3;
          AddPrefixDifference(ac, hi, lo, n);
        }
      } else {
        taps.clear();
        for (const Run& r : runs)
          for (int32_t i = r.a; i <= r.b; ++i) taps.push_back({src[y + r.j] + static_cast<size_t>(xa + i) * 3, r.w});
        TapSums(taps, n, ac);
      }
      if (wt > 0) {
        const int32_t full = 255 * wt;
        const MeanDivisor divide(wt);
        const uint8_t* v = cur + static_cast<size_t>(xa) * 3;
        uint8_t* o = out + static_cast<size_t>(xa) * 3;
        for (size_t k = 0; k < n; ++k) o[k] = channel[static_cast<size_t>(v[k]) * 256 + static_cast<size_t>(divide(full - ac[k]))];
      }
    }

    // Columns near the left and right borders: each its own window.
    for (int32_t x = 0; x < W; ++x) {
      if (x == xa && inner > 0) {
        x = xb;
        continue;
      }
      const int32_t L = win.Before(x), R = win.After(x, W);
      int32_t wt = 0, sb = 0, sg = 0, sr = 0;
      for (int32_t j = -T; j <= B; ++j) {
        int32_t ia, ib;
        if (!win.RowSpan(L, R, T, j, ia, ib)) continue;
        const uint8_t* row = src[y + j] + static_cast<size_t>(x) * 3;
        for (int32_t i = ia; i <= ib; ++i) {
          const int32_t w = win.Weight(i, j);
          const uint8_t* q = row + i * 3;
          wt += w;
          sb += w * (255 - q[0]);
          sg += w * (255 - q[1]);
          sr += w * (255 - q[2]);
        }
      }
      if (wt == 0) continue;  // empty window: the pixel keeps its value
      const size_t k = static_cast<size_t>(x) * 3;
      out[k] = channel[static_cast<size_t>(cur[k]) * 256 + static_cast<size_t>(sb / wt)];
      out[k + 1] = channel[static_cast<size_t>(cur[k + 1]) * 256 + static_cast<size_t>(sg / wt)];
      out[k + 2] = channel[static_cast<size_t>(cur[k + 2]) * 256 + static_cast<size_t>(sr / wt)];
    }
  });
  f.WriteBack(1);
}

// The Cross: the row arm from prefix sums of the row, the column arm from running column sums.
void RunCross(EffectState& st, DetailUse use) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  int32_t sh = st.P(1), sv = st.P(2);
  const int32_t amount = st.P(3), threshold = st.P(4);
  // A reach beyond the picture is cut to it anyway.
  if (sh > W) sh = W;
  if (sv > H) sv = H;
  if (sh < 1) sh = 1;
  if (sv < 1) sv = 1;
  uint8_t* const* src = f.Rows(0);
  const size_t n3 = static_cast<size_t>(W) * 3;
  // Work memory of one thread: the running column sums of rows top .. bottom, which follow the
  // thread's rows downwards (and start afresh where a thread jumps back), and the row prefix sums.
  // The sums are exact integers, so any order of adding gives the same values.
  struct Scratch {
    std::vector<int64_t> col, pre;
    int32_t top = 0, bottom = -1;
  };
  ScratchPerThread<Scratch> scratch([n3] { return Scratch{std::vector<int64_t>(n3, 0), std::vector<int64_t>(n3 + 3, 0)}; });

  ParallelRows(st, H, [&](int32_t y) {
    Scratch& sc = scratch.local();
    std::vector<int64_t>& col = sc.col;
    std::vector<int64_t>& pre = sc.pre;
    int32_t& top = sc.top;
    int32_t& bottom = sc.bottom;
    const int32_t T = y < sv - 1 ? y : sv - 1;
    const int32_t B = sv - 1 < H - 1 - y ? sv - 1 : H - 1 - y;
    if (top > y - T || bottom > y + B || bottom < y - T - 1) {
      std::fill(col.begin(), col.end(), 0);
      top = y - T;
      bottom = top - 1;
    }
    while (bottom < y + B) {
      const uint8_t* r = src[++bottom];
      for (size_t k = 0; k < n3; ++k) col[k] += r[k];
    }
    while (top < y - T) {
      const uint8_t* r = src[top++];
      for (size_t k = 0; k < n3; ++k) col[k] -= r[k];
    }
    const uint8_t* cur = src[y];
    for (size_t k = 0; k < n3; ++k) pre[k + 3] = pre[k] + cur[k];
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      const int32_t L = x < sh - 1 ? x : sh - 1;
      const int32_t R = sh - 1 < W - 1 - x ? sh - 1 : W - 1 - x;
      const int64_t wt = static_cast<int64_t>(L + R + 1) + (T + B + 1) - 1;
      const size_t k = static_cast<size_t>(x) * 3;
      const size_t hi = static_cast<size_t>(x + R + 1) * 3, lo = static_cast<size_t>(x - L) * 3;
      for (int c = 0; c < 3; ++c) {
        const int64_t sum = (pre[hi + c] - pre[lo + c]) + col[k + c] - cur[k + c];
        const int64_t inverted = 255 * wt - sum;
        // 32-bit division wherever the numbers allow it (every picture of sensible size).
        const int32_t m = inverted <= INT32_MAX ? static_cast<int32_t>(inverted) / static_cast<int32_t>(wt)
                                                : static_cast<int32_t>(inverted / wt);
        out[k + c] = static_cast<uint8_t>(UnsharpChannel(use, cur[k + c], m, amount, threshold));
      }
    }
  });
  f.WriteBack(1);
}

}  // namespace

void RunUnsharp(EffectState& st, UnsharpShape shape, DetailUse use) {
  if (shape == UnsharpShape::Cross)
    RunCross(st, use);
  else
    RunDisc(st, shape, use);
}

void FilterUnsharpMaskDistance1(EffectState& st) { RunUnsharp(st, UnsharpShape::Distance1, DetailUse::Add); }
void FilterUnsharpMaskDistance2(EffectState& st) { RunUnsharp(st, UnsharpShape::Distance2, DetailUse::Add); }
void FilterUnsharpMaskDistance3(EffectState& st) { RunUnsharp(st, UnsharpShape::Distance3, DetailUse::Add); }
void FilterUnsharpMaskCross(EffectState& st) { RunUnsharp(st, UnsharpShape::Cross, DetailUse::Add); }
void FilterUnsharpMaskMean(EffectState& st) { RunUnsharp(st, UnsharpShape::Mean, DetailUse::Add); }

void FilterSoftFocus1Distance1(EffectState& st) { RunUnsharp(st, UnsharpShape::Distance1, DetailUse::AddSize); }
void FilterSoftFocus1Distance2(EffectState& st) { RunUnsharp(st, UnsharpShape::Distance2, DetailUse::AddSize); }
void FilterSoftFocus1Distance3(EffectState& st) { RunUnsharp(st, UnsharpShape::Distance3, DetailUse::AddSize); }
void FilterSoftFocus1Cross(EffectState& st) { RunUnsharp(st, UnsharpShape::Cross, DetailUse::AddSize); }
void FilterSoftFocus1Mean(EffectState& st) { RunUnsharp(st, UnsharpShape::Mean, DetailUse::AddSize); }
void FilterSoftFocus2Distance1(EffectState& st) { RunUnsharp(st, UnsharpShape::Distance1, DetailUse::Subtract); }
void FilterSoftFocus2Distance2(EffectState& st) { RunUnsharp(st, UnsharpShape::Distance2, DetailUse::Subtract); }
void FilterSoftFocus2Distance3(EffectState& st) { RunUnsharp(st, UnsharpShape::Distance3, DetailUse::Subtract); }
void FilterSoftFocus2Cross(EffectState& st) { RunUnsharp(st, UnsharpShape::Cross, DetailUse::Subtract); }
void FilterSoftFocus2Mean(EffectState& st) { RunUnsharp(st, UnsharpShape::Mean, DetailUse::Subtract); }

}  // namespace kavrin
