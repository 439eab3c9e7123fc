// The edge-effect windows: weighted sums over the clipped disc (distance and mean shapes) or
// the cross, per pixel and channel.
//
// Disc shapes work on planar copies of the three channels. Each row of the window is one
// contiguous run of a plane times one run of the weight table, a dot product of bytes with
// 16-bit weights (every weight of the shared tables up to size 100 fits, and a row's sum stays
// below 2^31). Pixels whose disc the border neither moves nor clips use precomputed row runs
// with zero-padded weights; the others work out their runs one by one. The mean disc weighs
// every offset 1, so along a row of such pixels its sums slide: each run gives up the column it
// leaves and takes the one it enters. The Distance2 disc weighs K - dx² - dy², so its sums
// slide too, through the moments Σ p, Σ dx·p, Σ dx²·p and Σ dy²·p of each plane.
//
// Rows may be asked for from several threads at once: the disc reads shared tables only, the
// Cross keeps one set of sliding sums per thread.
#include "filters/edge/edge_window.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstddef>

#include "base/bitmap.h"
#include "filters/edge/cross_sums.h"
#include "base/parallel_rows.h"

namespace kavrin::edge {

namespace {

constexpr int32_t kPad = 8;  // weights per SIMD step

// Σ a[i]·w[i] for the three planes over n entries; `padded` allows reading up to the next
// multiple of 8 (the weights there are 0 and the planes have room).
template <bool padded>
inline void Dot3(const uint8_t* a0, const uint8_t* a1, const uint8_t* a2, const int16_t* w, int32_t n,
                 int64_t& s0, int64_t& s1, int64_t& s2) {
  int32_t i = 0;
  int32_t t0 = 0, t1 = 0, t2 = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i c0 = zero, c1 = zero, c2 = zero;
  const int32_t end = padded ? n : (n & ~(kPad - 1));
  for (; i < end; i += kPad) {
    const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i));
    c0 = _mm_add_epi32(c0, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a0 + i)), zero), wv));
    c1 = _mm_add_epi32(c1, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a1 + i)), zero), wv));
    c2 = _mm_add_epi32(c2, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a2 + i)), zero), wv));
  }
  auto hsum = [](__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0xB1));
    return _mm_cvtsi128_si32(v);
  };
  t0 = hsum(c0);
  t1 = hsum(c1);
  t2 = hsum(c2);
#endif
  for (; i < n; ++i) {
    t0 += a0[i] * w[i];
    t1 += a1[i] * w[i];
    t2 += a2[i] * w[i];
  }
  s0 += t0;
  s1 += t1;
  s2 += t2;
}

#if defined(__SSE2__)
inline int32_t HorizontalSum(__m128i v) {
  v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0x4E));
  v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0xB1));
  return _mm_cvtsi128_si32(v);
}
#endif

// d[x] += enter[x] - leave[x] for x in from .. to - 1.
inline void AddDifference(const uint8_t* enter, const uint8_t* leave, int32_t* d, int32_t from, int32_t to) {
  int32_t x = from;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; x + 8 <= to; x += 8) {
    const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(enter + x)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(leave + x)), zero);
    const __m128i diff = _mm_sub_epi16(a, b);  // -255 .. 255
    const __m128i sign = _mm_srai_epi16(diff, 15);
    __m128i* out = reinterpret_cast<__m128i*>(d + x);
    _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), _mm_unpacklo_epi16(diff, sign)));
    _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), _mm_unpackhi_epi16(diff, sign)));
  }
#endif
  for (; x < to; ++x) d[x] += enter[x] - leave[x];
}

// The change of four weighted sums from one pixel to the next along a row: for x in
// from .. to - 1 and k = 0 .. 3, d[k][x] += coef[k][0]·enter[x] + coef[k][1]·leave[x]
// (coefficients within 16 bits).
inline void AddWeightedDifferences(const uint8_t* enter, const uint8_t* leave, const int16_t (*coef)[2],
                                   int32_t* const* d, int32_t from, int32_t to) {
  int32_t x = from;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i c[4];
  for (int k = 0; k < 4; ++k)
    c[k] = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(coef[k][0])) |
                                               (static_cast<uint32_t>(static_cast<uint16_t>(coef[k][1])) << 16)));
  for (; x + 8 <= to; x += 8) {
    const __m128i e = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(enter + x)), zero);
    const __m128i l = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(leave + x)), zero);
    const __m128i lo = _mm_unpacklo_epi16(e, l), hi = _mm_unpackhi_epi16(e, l);  // (enter, leave) pairs
    for (int k = 0; k < 4; ++k) {
      __m128i* out = reinterpret_cast<__m128i*>(d[k] + x);
      _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), _mm_madd_epi16(lo, c[k])));
      _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), _mm_madd_epi16(hi, c[k])));
    }
  }
#endif
  for (; x < to; ++x)
    for (int k = 0; k < 4; ++k) d[k][x] += coef[k][0] * enter[x] + coef[k][1] * leave[x];
}

// floor(n / d) for 0 <= n <= 255·d with one multiplication where d is at least 2 and below 2^28:
// m = floor(2^64 / d) + 1 = (2^64 + t) / d with 0 <= t <= d, so n·m / 2^64 = q + (r + n·t / 2^64) / d
// for n = q·d + r; n·t <= 255·d² < 2^64 keeps the bracket below d, so the integer part is q.
// Other divisors divide plainly.
class ExactDivider {
 public:
  explicit ExactDivider(int64_t d) : d_(d), fast_(d >= 2 && d < (int64_t{1} << 28)) {
    if (fast_) m_ = ~uint64_t{0} / static_cast<uint64_t>(d) + 1;
  }
  int64_t operator()(int64_t n) const {
    if (fast_) return static_cast<int64_t>((static_cast<unsigned __int128>(static_cast<uint64_t>(n)) * m_) >> 64);
    return n / d_;
  }

 private:
  int64_t d_;
  bool fast_;
  uint64_t m_ = 0;
};

}  // namespace

struct EdgeEffectWindow::Impl {
  int32_t w = 0, h = 0;
  bool cross = false;
  bool mean = false;   // every weight of the disc is 1
  bool empty = false;  // disc of size below 2: no offset is ever used
  int32_t s = 0, reach = 0, span = 0;

  // Cross: the sizes, and each thread's sliding sums.
  int32_t crossReachX = 0, crossReachY = 0;
  ScratchPerThread<std::unique_ptr<CrossSums>> crossSums;

  // Disc shapes.
  // Planar channels, padded at the end, in picture memory (base/bitmap.h: few page faults),
  // filled in parallel bands and never cleared first.
  struct Plane {
    uint8_t* p = nullptr;
    size_t bytes = 0;
    Plane() = default;
    Plane(const Plane&) = delete;
    Plane& operator=(const Plane&) = delete;
    ~Plane() { FreePictureMemory(p, bytes); }
    void Allocate(size_t n) {
      p = static_cast<uint8_t*>(AllocatePictureMemory(n));
      bytes = n;
    }
    const uint8_t* data() const { return p; }
  };
  Plane planes[3];
  std::vector<int16_t> weights;     // (2·reach + 1)² weights, row dy = -reach first
  std::vector<int64_t> rowPrefix;   // per weight row: prefix sums, span + 1 entries
  std::vector<int32_t> halfWidth;   // halfWidth[k]: largest a with a² + k² < s²
  // Precomputed runs of the undisturbed disc (centre at (x + 1, y + 1)).
  struct Run {
    int32_t dy, dx0, len;
    ptrdiff_t at;            // plane offset of its first entry from the pixel
    std::vector<int16_t> w;  // len weights, zero-padded to a multiple of 8
    int16_t moment[4][2] = {};  // quadratic disc: (entering, leaving) coefficients of A, M, Q, D
  };
  std::vector<Run> runs;
  int64_t innerWeightSum = 0;
  bool laneSums = false;  // 255 × innerWeightSum fits 32 bits: one accumulator over all runs
  // Each thread's row of mean-disc changes (three planes of width entries).
  ScratchPerThread<std::vector<int32_t>> meanChanges;
  // The quadratic disc (weights K - dx² - dy², checked entry by entry): its sum is
  // K·A - Q - D with A = Σ p, Q = Σ dx²·p, D = Σ dy²·p, and with M = Σ dx·p these slide from one
  // undisturbed pixel to the next in exact integers. Each thread keeps four change rows a plane.
  bool quadratic = false;
  int64_t quadK = 0;
  ScratchPerThread<std::vector<int32_t>> quadChanges;

  const uint8_t* const* rows = nullptr;
  int32_t crossRow = -1;

  int32_t HalfWidth(int32_t k) const { return halfWidth[static_cast<size_t>(k < 0 ? -k : k)]; }
  const int16_t* WeightAt(int32_t dx, int32_t dy) const {
    return weights.data() + static_cast<size_t>((dy + reach) * span + (dx + reach));
  }
  int64_t WeightSum(int32_t dx0, int32_t dx1, int32_t dy) const {
    const int64_t* p = rowPrefix.data() + static_cast<size_t>((dy + reach) * (span + 1));
    return p[dx1 + reach + 1] - p[dx0 + reach];
  }

  void BuildDisc(EffectState& st, WindowShape shape) {
    const WindowWeights table = MakeWindowWeights(shape, s, s);
    reach = s - 1;
    span = 2 * reach + 1;
    weights.resize(static_cast<size_t>(span) * static_cast<size_t>(span));
    rowPrefix.assign(static_cast<size_t>(span) * static_cast<size_t>(span + 1), 0);
    for (int32_t dy = -reach; dy <= reach; ++dy) {
      int64_t* p = rowPrefix.data() + static_cast<size_t>((dy + reach) * (span + 1));
      for (int32_t dx = -reach; dx <= reach; ++dx) {
        const int32_t v = table.At(dx, dy);
        weights[static_cast<size_t>((dy + reach) * span + (dx + reach))] = static_cast<int16_t>(v);
        p[dx + reach + 1] = p[dx + reach] + v;
      }
    }
    halfWidth.assign(static_cast<size_t>(s), 0);
    for (int32_t k = 0; k < s; ++k) {
      int32_t a = 0;
      while (static_cast<int64_t>(a + 1) * (a + 1) + static_cast<int64_t>(k) * k < static_cast<int64_t>(s) * s) ++a;
      halfWidth[static_cast<size_t>(k)] = a;
    }
    // Runs of the undisturbed disc: rows dy whose distance to the centre row (dy - 1) is below s.
    for (int32_t dy = -reach; dy <= reach; ++dy) {
      const int32_t k = dy - 1;
      if (k <= -s || k >= s) continue;
      const int32_t hw = HalfWidth(k);
      const int32_t dx0 = std::max(-reach, 1 - hw), dx1 = std::min(reach, 1 + hw);
      if (dx0 > dx1) continue;
      Run r;
      r.dy = dy;
      r.dx0 = dx0;
      r.len = dx1 - dx0 + 1;
      r.at = static_cast<ptrdiff_t>(dy) * w + dx0;
      r.w.assign(static_cast<size_t>((r.len + kPad - 1) / kPad * kPad), 0);
      for (int32_t i = 0; i < r.len; ++i) r.w[static_cast<size_t>(i)] = *WeightAt(dx0 + i, dy);
      innerWeightSum += WeightSum(dx0, dx1, dy);
      runs.push_back(std::move(r));
    }
    laneSums = 255 * innerWeightSum <= INT32_MAX;
    if (shape == WindowShape::Distance2) {
      quadK = WindowDistanceK(shape, s);
      quadratic = true;
      int64_t bound = 0;  // the largest change of a sum from one pixel to the next
      for (Run& r : runs) {
        const int64_t dx0 = r.dx0, dx1 = r.dx0 + r.len - 1, dy = r.dy;
        for (int32_t i = 0; i < r.len; ++i) {
          const int64_t dx = dx0 + i;
          if (r.w[static_cast<size_t>(i)] != quadK - dx * dx - dy * dy) quadratic = false;
        }
        const int64_t c[4][2] = {{1, -1}, {dx1, 1 - dx0}, {dx1 * dx1, -(dx0 - 1) * (dx0 - 1)}, {dy * dy, -dy * dy}};
        for (int k = 0; k < 4; ++k)
          for (int j = 0; j < 2; ++j) {
            if (c[k][j] < INT16_MIN || c[k][j] > INT16_MAX) quadratic = false;
            r.moment[k][j] = static_cast<int16_t>(c[k][j]);
            bound = std::max(bound, (std::abs(c[k][0]) + std::abs(c[k][1])) * 255 * static_cast<int64_t>(runs.size()));
          }
      }
      if (bound > INT32_MAX) quadratic = false;
    }
    const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (Plane& plane : planes) {
      plane.Allocate(area + kPad * 2);
      std::fill(plane.p + area, plane.p + area + kPad * 2, uint8_t{0});
    }
    ParallelRows(
        st, h,
        [&](int32_t y) {
          const uint8_t* row = rows[y];
          const size_t o = static_cast<size_t>(y) * static_cast<size_t>(w);
          uint8_t *b = planes[0].p + o, *g = planes[1].p + o, *r = planes[2].p + o;
          for (int32_t x = 0; x < w; ++x, row += 3) {
            b[x] = row[0];
            g[x] = row[1];
            r[x] = row[2];
          }
        },
        RowProgress::PumpOnly);
  }

  // The sums of the undisturbed disc around plane offset `at` (the pixel itself).
  void InnerDot(const uint8_t* p0, const uint8_t* p1, const uint8_t* p2, ptrdiff_t at, int64_t& s0, int64_t& s1,
                int64_t& s2) const {
#if defined(__SSE2__)
    if (laneSums) {  // every lane's share of a sum fits 32 bits
      const __m128i zero = _mm_setzero_si128();
      __m128i c0 = zero, c1 = zero, c2 = zero;
      for (const Run& r : runs) {
        const uint8_t *a0 = p0 + at + r.at, *a1 = p1 + at + r.at, *a2 = p2 + at + r.at;
        for (int32_t i = 0; i < r.len; i += kPad) {
          const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.w.data() + i));
          c0 = _mm_add_epi32(c0, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a0 + i)), zero), wv));
          c1 = _mm_add_epi32(c1, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a1 + i)), zero), wv));
          c2 = _mm_add_epi32(c2, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a2 + i)), zero), wv));
        }
      }
      s0 = HorizontalSum(c0);
      s1 = HorizontalSum(c1);
      s2 = HorizontalSum(c2);
      return;
    }
#endif
    for (const Run& r : runs) {
      const ptrdiff_t o = at + r.at;
      Dot3<true>(p0 + o, p1 + o, p2 + o, r.w.data(), r.len, s0, s1, s2);
    }
  }

  // The undisturbed pixels xa .. xb of inner row y of the quadratic disc.
  void QuadraticRow(int32_t y, int32_t xa, int32_t xb, const ExactDivider& byInner, int32_t* inv) {
    const size_t W = static_cast<size_t>(w);
    std::vector<int32_t>& d = quadChanges.local();
    d.assign(W * 4, 0);
    int32_t* const change[4] = {d.data(), d.data() + W, d.data() + 2 * W, d.data() + 3 * W};
    const int64_t full = 255 * innerWeightSum;
    for (int c = 0; c < 3; ++c) {
      const uint8_t* plane = planes[c].data() + static_cast<ptrdiff_t>(y) * w;
      if (c > 0) std::fill(d.begin(), d.end(), 0);
      for (const Run& r : runs) {
        const uint8_t* first = plane + r.at;  // the run's first entry at x = 0
        AddWeightedDifferences(first + r.len - 1, first - 1, r.moment, change, xa + 1, xb + 1);
      }
      int64_t A = 0, M = 0, Q = 0, D = 0;
      for (const Run& r : runs) {
        const uint8_t* p = plane + xa + r.at;
        const int64_t dy2 = static_cast<int64_t>(r.dy) * r.dy;
        for (int32_t i = 0; i < r.len; ++i) {
          const int64_t dx = r.dx0 + i, v = p[i];
          A += v;
          M += dx * v;
          Q += dx * dx * v;
          D += dy2 * v;
        }
      }
      for (int32_t x = xa; x <= xb; ++x) {
        if (x > xa) {  // every offset moves one column left: dx -> dx - 1, then the runs' ends
          const int64_t a = A, m = M;
          Q += a - 2 * m + change[2][x];
          M = m - a + change[1][x];
          A = a + change[0][x];
          D += change[3][x];
        }
        inv[static_cast<size_t>(x) * 3 + static_cast<size_t>(c)] =
            static_cast<int32_t>(byInner(full - (quadK * A - Q - D)));
      }
    }
  }

  void DiscRow(int32_t y, int32_t* inv) {
    const size_t W = static_cast<size_t>(w);
    const uint8_t* p0 = planes[0].data();
    const uint8_t* p1 = planes[1].data();
    const uint8_t* p2 = planes[2].data();
    const bool innerRow = y >= s - 1 && y + reach <= h - 1;
    const int32_t xa = s - 1, xb = w - 1 - reach;  // the undisturbed columns of an inner row
    // The mean disc: from one undisturbed pixel to the next each run gives up the column it
    // leaves and takes the one it enters; the changes of the whole row first.
    const int32_t* change[3] = {nullptr, nullptr, nullptr};
    if (mean && innerRow && xb > xa) {
      std::vector<int32_t>& d = meanChanges.local();
      d.assign(W * 3, 0);
      const uint8_t* plane[3] = {p0, p1, p2};
      for (int c = 0; c < 3; ++c) {
        int32_t* dc = d.data() + W * static_cast<size_t>(c);
        for (const Run& r : runs) {
          const uint8_t* first = plane[c] + static_cast<ptrdiff_t>(y) * w + r.at;  // at x = 0
          AddDifference(first + r.len - 1, first - 1, dc, xa + 1, xb + 1);
        }
        change[c] = dc;
      }
    }
    const ExactDivider byInner(innerWeightSum);
    const bool quadRow = quadratic && innerRow && xb >= xa;
    if (quadRow) QuadraticRow(y, xa, xb, byInner, inv);
    int64_t m0 = 0, m1 = 0, m2 = 0;  // the mean disc's sums at the previous undisturbed pixel
    for (int32_t x = 0; x < w; ++x) {
      int64_t s0 = 0, s1 = 0, s2 = 0, ws = 0;
      int32_t* out = inv + static_cast<size_t>(x) * 3;
      if (innerRow && x >= xa && x <= xb) {
        if (quadRow) continue;
        if (change[0] && x > xa) {
          m0 += change[0][x];
          m1 += change[1][x];
          m2 += change[2][x];
          s0 = m0;
          s1 = m1;
          s2 = m2;
        } else {
          InnerDot(p0, p1, p2, static_cast<ptrdiff_t>(y) * w + x, s0, s1, s2);
          m0 = s0;
          m1 = s1;
          m2 = s2;
        }
        const int64_t full = 255 * innerWeightSum;
        out[0] = static_cast<int32_t>(byInner(full - s0));
        out[1] = static_cast<int32_t>(byInner(full - s1));
        out[2] = static_cast<int32_t>(byInner(full - s2));
        continue;
      }
      const int32_t cx = std::max(x + 1, s), cy = std::max(y + 1, s);
      const int32_t y0 = std::max({0, y - reach, cy - reach}), y1 = std::min({h - 1, y + reach, cy + reach});
      for (int32_t yy = y0; yy <= y1; ++yy) {
        const int32_t hw = HalfWidth(yy - cy);
        const int32_t x0 = std::max({0, x - reach, cx - hw}), x1 = std::min({w - 1, x + reach, cx + hw});
        if (x0 > x1) continue;
        const size_t o = static_cast<size_t>(yy) * W + static_cast<size_t>(x0);
        Dot3<false>(p0 + o, p1 + o, p2 + o, WeightAt(x0 - x, yy - y), x1 - x0 + 1, s0, s1, s2);
        ws += WeightSum(x0 - x, x1 - x, yy - y);
      }
      if (ws == 0) {
        out[0] = out[1] = out[2] = -1;
      } else {
        out[0] = static_cast<int32_t>((255 * ws - s0) / ws);
        out[1] = static_cast<int32_t>((255 * ws - s1) / ws);
        out[2] = static_cast<int32_t>((255 * ws - s2) / ws);
      }
    }
  }

  void CrossRow(int32_t y, int32_t* inv) {
    std::unique_ptr<CrossSums>& sums = crossSums.local();
    if (!sums) sums = std::make_unique<CrossSums>(rows, w, h, crossReachX, crossReachY);
    sums->SetRow(y);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t n = sums->Count(x);
      int32_t* out = inv + static_cast<size_t>(x) * 3;
      for (int c = 0; c < 3; ++c) out[c] = sums->Sum(x, c) / n;
    }
  }
};

EdgeEffectWindow::EdgeEffectWindow(EffectState& st, const uint8_t* const* rows, int32_t w, int32_t h, WindowShape shape,
                                   int32_t sizeX, int32_t sizeY)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.w = w;
  m.h = h;
  m.rows = rows;
  // Sizes beyond the shared tables' limit count as that limit.
  auto limit = [](int32_t v) { return v > WindowMaxSize ? WindowMaxSize : v; };
  if (shape == WindowShape::Cross) {
    m.cross = true;
    // The blur's cross: arms of size - 1, at least the pixel itself.
    const int32_t sx = limit(sizeX < 1 ? 1 : sizeX), sy = limit(sizeY < 1 ? 1 : sizeY);
    m.crossReachX = sx - 1;
    m.crossReachY = sy - 1;
    return;
  }
  m.mean = shape == WindowShape::Mean;
  m.s = limit(sizeX);
  if (m.s < 2) {  // at size 1 (or below) the disc rule keeps no offset
    m.empty = true;
    return;
  }
  if (w > 0 && h > 0) m.BuildDisc(st, shape);
}

EdgeEffectWindow::~EdgeEffectWindow() = default;

void EdgeEffectWindow::Row(int32_t y, int32_t* invMean) {
  Impl& m = *impl_;
  if (m.cross) {
    m.CrossRow(y, invMean);
  } else if (m.empty) {
    for (int32_t i = 0; i < m.w * 3; ++i) invMean[i] = -1;
  } else {
    m.DiscRow(y, invMean);
  }
}

}  // namespace kavrin::edge
