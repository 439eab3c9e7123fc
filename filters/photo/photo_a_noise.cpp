#include "filters/photo/photo_a_noise.h"

#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "base/numeric.h"
#include "base/pixel.h"
#include "filters/photo/photo_a_rank.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

// The neighbours of pixel x that lie inside the picture, as pointers to their first byte. The
// rows above and below are null at the top and bottom borders.
struct Neighbours {
  const uint8_t* p[8];
  int32_t n = 0;
};

template <bool Eight>
inline void Gather(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, int32_t x, int32_t w,
                   Neighbours& nb) {
  const size_t k = static_cast<size_t>(x) * 3;
  const bool left = x > 0, right = x < w - 1;
  nb.n = 0;
  if (up) {
    if (Eight && left) nb.p[nb.n++] = up + k - 3;
    nb.p[nb.n++] = up + k;
    if (Eight && right) nb.p[nb.n++] = up + k + 3;
  }
  if (left) nb.p[nb.n++] = cur + k - 3;
  if (right) nb.p[nb.n++] = cur + k + 3;
  if (dn) {
    if (Eight && left) nb.p[nb.n++] = dn + k - 3;
    nb.p[nb.n++] = dn + k;
    if (Eight && right) nb.p[nb.n++] = dn + k + 3;
  }
}

// One pass over the rows in parallel bands: fn(up, cur, dn, x, w, out) for every pixel, the row
// step after each row.
// With a row function, rows that have a row above and below and at least three pixels hand their
// inner pixels (x = 1 .. w - 2) to row(up, cur, dn, w, out) instead.
template <class Fn, class RowFn>
void EachPixel(EffectState& st, Fn fn, RowFn row) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  uint8_t* const* src = f.Rows(0);
  ParallelRows(st, H, [&](int32_t y) {
    const uint8_t* up = y > 0 ? src[y - 1] : nullptr;
    const uint8_t* dn = y < H - 1 ? src[y + 1] : nullptr;
    const uint8_t* cur = src[y];
    uint8_t* out = f.Row(1, y);
    if constexpr (!std::is_same_v<RowFn, std::nullptr_t>) {
      if (up && dn && W >= 3) {
        row(up, cur, dn, W, out);
        fn(up, cur, dn, 0, W, out);
        fn(up, cur, dn, W - 1, W, out + static_cast<size_t>(W - 1) * 3);
        return;
      }
    }
    for (int32_t x = 0; x < W; ++x) fn(up, cur, dn, x, W, out + static_cast<size_t>(x) * 3);
  });
  f.WriteBack(1);
}

template <class Fn>
void EachPixel(EffectState& st, Fn fn) {
  EachPixel(st, fn, nullptr);
}

// ---- Sobel-weighted mean ----

enum class Grey { Weighted, Average, Lightness };

// Signed response of channel c at pixel x. Border columns keep the upper-minus-lower part,
// border rows the left-minus-right part, cut to the taps that exist; corners answer 0.
inline int32_t SobelResponse(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, int32_t x,
                             int32_t w, int c) {
  const size_t k = static_cast<size_t>(x) * 3 + static_cast<size_t>(c);
  if (x == 0) {
    if (!up || !dn) return 0;
    int32_t r = 2 * up[k] - 2 * dn[k];
    if (w > 1) r += up[k + 3] - dn[k + 3];
    return r;
  }
  if (x == w - 1) {
    if (!up || !dn) return 0;
    return up[k - 3] + 2 * up[k] - dn[k - 3] - 2 * dn[k];
  }
  if (!up) {
    int32_t r = 2 * cur[k - 3] - 2 * cur[k + 3];
    if (dn) r += dn[k - 3] - dn[k + 3];
    return r;
  }
  if (!dn) return up[k - 3] + 2 * cur[k - 3] - up[k + 3] - 2 * cur[k + 3];
  return 2 * up[k - 3] + 2 * up[k] + 2 * cur[k - 3] - 2 * cur[k + 3] - 2 * dn[k] - 2 * dn[k + 3];
}

template <bool Eight, Grey G>
void RunSobel(EffectState& st) {
  const int32_t p1 = st.P(1);
  EachPixel(st, [p1](const uint8_t* up, const uint8_t* cur, const uint8_t* dn, int32_t x, int32_t w,
                     uint8_t* out) {
    if (p1 == 0) return;  // no divisor: the pixel keeps its value
    const int32_t rb = SobelResponse(up, cur, dn, x, w, 0);
    const int32_t rg = SobelResponse(up, cur, dn, x, w, 1);
    const int32_t rr = SobelResponse(up, cur, dn, x, w, 2);
    int32_t wc;
    if constexpr (G == Grey::Weighted) {
      wc = SobelCenterWeightWeighted(rb, rg, rr, p1);
    } else if constexpr (G == Grey::Average) {
      wc = std::abs(((rr + rg + rb) / 3) / p1);
    } else {
      int32_t mx = rr, mn = rr;
      if (rg > mx) mx = rg;
      if (rb > mx) mx = rb;
      if (rg < mn) mn = rg;
      if (rb < mn) mn = rb;
      wc = std::abs(((mx + mn) / 2) / p1);
    }
    Neighbours nb;
    Gather<Eight>(up, cur, dn, x, w, nb);
    const int32_t div = wc + nb.n;
    if (div == 0) return;  // a lone pixel
    const size_t k = static_cast<size_t>(x) * 3;
    for (int c = 0; c < 3; ++c) {
      int32_t s = wc * cur[k + static_cast<size_t>(c)];
      for (int32_t i = 0; i < nb.n; ++i) s += nb.p[i][c];
      out[c] = static_cast<uint8_t>(s / div);
    }
  });
}

// ---- Median and median plus mean ----

enum class Rank { Median, Mean, MeanHeavy };

// Combines the sorted values s[0 .. n-1] (n ≥ 1). Odd n: the median (Median) or the three middle
// ranks weighted 1, 1, 1 / 1, 2, 1; even n: the two middle ranks halved (Median) or the four middle
// ranks weighted 1, 2, 2, 1 / 1, 3, 3, 1. Fewer values than a rule needs (a picture one pixel
// wide or high) use the middle ranks there are with the same middle weights.
template <Rank R>
inline int32_t CombineRanks(const int32_t* s, int32_t n) {
  if (n == 1) return s[0];
  const int32_t h = n / 2;
  if constexpr (R == Rank::Median) {
    return n % 2 ? s[h] : (s[h - 1] + s[h]) / 2;
  } else {
    constexpr int32_t mid = R == Rank::Mean ? 2 : 3;
    if (n % 2) {
      constexpr int32_t centre = R == Rank::Mean ? 1 : 2;
      return (s[h - 1] + centre * s[h] + s[h + 1]) / (2 + centre);
    }
    if (n == 2) return (mid * s[0] + mid * s[1]) / (2 * mid);
    return (s[h - 2] + mid * s[h - 1] + mid * s[h] + s[h + 1]) / (2 + 2 * mid);
  }
}

// The rule for an odd count N of sorted values.
template <Rank R, int N>
inline uint8_t CombineSorted(const uint8_t* s) {
  constexpr int h = N / 2;
  if constexpr (R == Rank::Median)
    return s[h];
  else if constexpr (R == Rank::Mean)
    return static_cast<uint8_t>((s[h - 1] + s[h] + s[h + 1]) / 3);
  else
    return static_cast<uint8_t>((s[h - 1] + 2 * s[h] + s[h + 1]) / 4);
}

template <bool Eight, Rank R>
void RunMedian(EffectState& st) {
  auto inner = [](const uint8_t* up, const uint8_t* cur, const uint8_t* dn, int32_t w, uint8_t* out) {
    const size_t to = static_cast<size_t>(w - 1) * 3;
    if constexpr (Eight && R == Rank::Median)
      rank::Median9Row(up, cur, dn, 3, to, out);
    else if constexpr (Eight)
      rank::Rank9Row(up, cur, dn, 3, to, out, CombineSorted<R, 9>);
    else
      rank::Rank5Row(up, cur, dn, 3, to, out, CombineSorted<R, 5>);
  };
  EachPixel(st, [](const uint8_t* up, const uint8_t* cur, const uint8_t* dn, int32_t x, int32_t w,
                   uint8_t* out) {
    Neighbours nb;
    Gather<Eight>(up, cur, dn, x, w, nb);
    const size_t k = static_cast<size_t>(x) * 3;
    const int32_t n = nb.n + 1;
    for (int c = 0; c < 3; ++c) {
      int32_t v[9];
      v[0] = cur[k + static_cast<size_t>(c)];
      for (int32_t i = 0; i < nb.n; ++i) {  // insertion into the sorted prefix
        const int32_t u = nb.p[i][c];
        int32_t j = i + 1;
        while (j > 0 && v[j - 1] > u) {
          v[j] = v[j - 1];
          --j;
        }
        v[j] = u;
      }
      out[c] = static_cast<uint8_t>(CombineRanks<R>(v, n));
    }
  }, inner);
}

// ---- Colour proximity ----

template <bool Eight>
void RunProximity(EffectState& st) {
  const int32_t t[3] = {st.P(3), st.P(2), st.P(1)};  // blue, green, red
  EachPixel(st, [&t](const uint8_t* up, const uint8_t* cur, const uint8_t* dn, int32_t x, int32_t w,
                     uint8_t* out) {
    Neighbours nb;
    Gather<Eight>(up, cur, dn, x, w, nb);
    const size_t k = static_cast<size_t>(x) * 3;
    for (int c = 0; c < 3; ++c) {
      const int32_t v = cur[k + static_cast<size_t>(c)];
      int32_t sum = v, count = 1;
      for (int32_t i = 0; i < nb.n; ++i) {
        const int32_t u = nb.p[i][c];
        if (std::abs(u - v) < t[c]) {
          sum += u;
          ++count;
        }
      }
      out[c] = static_cast<uint8_t>(sum / count);
    }
  });
}

// ---- Mean ----

template <bool Eight, int32_t CentreWeight>
void RunMean(EffectState& st) {
  EachPixel(st, [](const uint8_t* up, const uint8_t* cur, const uint8_t* dn, int32_t x, int32_t w,
                   uint8_t* out) {
    Neighbours nb;
    Gather<Eight>(up, cur, dn, x, w, nb);
    const size_t k = static_cast<size_t>(x) * 3;
    const int32_t div = CentreWeight + nb.n;
    for (int c = 0; c < 3; ++c) {
      int32_t s = CentreWeight * cur[k + static_cast<size_t>(c)];
      for (int32_t i = 0; i < nb.n; ++i) s += nb.p[i][c];
      out[c] = static_cast<uint8_t>(s / div);
    }
  });
}

}  // namespace

int32_t SobelCenterWeightWeighted(int32_t rb, int32_t rg, int32_t rr, int32_t p1) {
  const long double t = GrayWeightedExtValue(rr, rg, rb) / static_cast<long double>(p1);
  return std::abs(ToInt(t));
}

void FilterNoiseRemovalSobelN4Weighted(EffectState& st) { RunSobel<false, Grey::Weighted>(st); }
void FilterNoiseRemovalSobelN4Average(EffectState& st) { RunSobel<false, Grey::Average>(st); }
void FilterNoiseRemovalSobelN4Lightness(EffectState& st) { RunSobel<false, Grey::Lightness>(st); }
void FilterNoiseRemovalSobelN8Weighted(EffectState& st) { RunSobel<true, Grey::Weighted>(st); }
void FilterNoiseRemovalSobelN8Average(EffectState& st) { RunSobel<true, Grey::Average>(st); }
void FilterNoiseRemovalSobelN8Lightness(EffectState& st) { RunSobel<true, Grey::Lightness>(st); }

void FilterNoiseRemovalMedianMeanN4CenterHeavy(EffectState& st) { RunMedian<false, Rank::MeanHeavy>(st); }
void FilterNoiseRemovalMedianMeanN4(EffectState& st) { RunMedian<false, Rank::Mean>(st); }
void FilterNoiseRemovalMedianMeanN8CenterHeavy(EffectState& st) { RunMedian<true, Rank::MeanHeavy>(st); }
void FilterNoiseRemovalMedianMeanN8(EffectState& st) { RunMedian<true, Rank::Mean>(st); }
void FilterNoiseRemovalMedianN4(EffectState& st) { RunMedian<false, Rank::Median>(st); }
void FilterNoiseRemovalMedianN8(EffectState& st) { RunMedian<true, Rank::Median>(st); }

void FilterNoiseRemovalColorProximityN4(EffectState& st) { RunProximity<false>(st); }
void FilterNoiseRemovalColorProximityN8(EffectState& st) { RunProximity<true>(st); }

void FilterNoiseRemovalMeanN4CenterHeavy(EffectState& st) { RunMean<false, 2>(st); }
void FilterNoiseRemovalMeanN4(EffectState& st) { RunMean<false, 1>(st); }
void FilterNoiseRemovalMeanN8CenterHeavy(EffectState& st) { RunMean<true, 2>(st); }
void FilterNoiseRemovalMeanN8(EffectState& st) { RunMean<true, 1>(st); }

}  // namespace kavrin
