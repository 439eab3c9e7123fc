#include "filters/photo/photo_b_blur.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/pixel.h"
#include "base/parallel_rows.h"
#include "filters/photo/window_shape.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

// A size slot: below 1 means the one-pixel window (the picture is copied).
int32_t SizeSlot(int32_t v) { return v < 1 ? 1 : v; }

// Reach of a window of size s along a picture side of n pixels: offsets beyond n - 1 never land
// inside the picture.
int32_t Reach(int32_t s, int32_t n) {
  const int64_t r = static_cast<int64_t>(SizeSlot(s)) - 1;
  const int64_t lim = n > 0 ? n - 1 : 0;
  return static_cast<int32_t>(r < lim ? r : lim);
}

// Divisor of each column of row y: the weights of the rows inside, summed over the columns inside.
void ClippedDivisors(const WindowWeights& win, int32_t w, int32_t up, int32_t down, int32_t rx,
                     std::vector<int64_t>& colw, std::vector<int64_t>& div) {
  colw[0] = 0;
  for (int32_t dx = -rx; dx <= rx; ++dx) {
    int64_t c = 0;
    for (int32_t dy = -up; dy <= down; ++dy) c += win.At(dx, dy);
    colw[static_cast<size_t>(dx + rx + 1)] = colw[static_cast<size_t>(dx + rx)] + c;
  }
  for (int32_t x = 0; x < w; ++x) {
    const int32_t l = std::min(x, rx), r = std::min(w - 1 - x, rx);
    div[static_cast<size_t>(x)] = colw[static_cast<size_t>(r + rx + 1)] - colw[static_cast<size_t>(rx - l)];
  }
}

// Exact quotient a / d (a >= 0, d > 0) through a reciprocal, corrected to the integer quotient.
inline int64_t Quotient(int64_t a, int64_t d, double inv) {
  int64_t q = static_cast<int64_t>(static_cast<double>(a) * inv);
  while (q > 0 && q * d > a) --q;
  while ((q + 1) * d <= a) ++q;
  return q;
}

// Distance windows: the weighted sum over the clipped square, divided by the clipped weights.
// The weights are symmetric in dx and in dy, so the rows y - d and y + d are added first and
// each pair of columns x - dx, x + dx shares one multiplication. Pixels outside the picture
// count as 0 (that is the clipping of the numerator); the divisor sums only the weights inside.
// While the largest weight times a doubled pair (4 × 255) fits 16 bits (sizes up to 22), eight
// channel values are summed at a time over every tap in 16-bit products and 32-bit sums.
void BlurDistanceRows(RunFrame& f, const WindowWeights& win) {
  const int32_t w = f.Width(), h = f.Height();
  const int32_t rx = std::min(win.reachX, w - 1);
  const int32_t ry = std::min(win.reachY, h - 1);
  const size_t n = static_cast<size_t>(w) * 3;
  const size_t n8 = (n + 7) / 8 * 8;
  const size_t pad = static_cast<size_t>(rx) * 3;
  const size_t padded = pad + n8 + pad;
  const bool narrow = int64_t{win.At(0, 0)} * 1020 <= 32767;

  struct Tap {
    int32_t d, off, weight;
  };
  std::vector<Tap> taps;
  for (int32_t d = 0; d <= ry; ++d)
    for (int32_t dx = 0; dx <= rx; ++dx) taps.push_back({d, 3 * dx, win.At(dx, d)});

  // Each thread's rows: the paired rows (their padding stays 0), the sums and the divisors.
  struct Scratch {
    std::vector<std::vector<int16_t>> pairs;
    std::vector<const int16_t*> rowOf;
    std::vector<int64_t> acc, colw, div;
    std::vector<double> inv;
    int32_t up = -1, down = -1;  // the clipping the divisors were made for
  };
  ScratchPerThread<Scratch> scratch([&] {
    Scratch sc;
    sc.pairs.assign(static_cast<size_t>(ry) + 1, std::vector<int16_t>(padded, 0));
    sc.rowOf.resize(static_cast<size_t>(ry) + 1);
    for (int32_t d = 0; d <= ry; ++d) sc.rowOf[static_cast<size_t>(d)] = sc.pairs[static_cast<size_t>(d)].data() + pad;
    sc.acc.resize(n8);
    sc.colw.resize(static_cast<size_t>(2 * rx + 2));
    sc.div.resize(static_cast<size_t>(w));
    sc.inv.resize(static_cast<size_t>(w));
    return sc;
  });

  ParallelRows(f.State(), h, [&](int32_t y) {
    Scratch& sc = scratch.local();
    std::vector<int64_t>& acc = sc.acc;
    const int32_t up = std::min(y, ry), down = std::min(h - 1 - y, ry);
    const int32_t dlim = std::max(up, down);
    for (int32_t d = 0; d <= dlim; ++d) {
      int16_t* t = sc.pairs[static_cast<size_t>(d)].data() + pad;
      const uint8_t* a = d <= up ? f.Row(0, y - d) : nullptr;
      const uint8_t* b = (d > 0 && d <= down) ? f.Row(0, y + d) : nullptr;
      if (a && b) for (size_t i = 0; i < n; ++i) t[i] = static_cast<int16_t>(a[i] + b[i]);
      else if (a) for (size_t i = 0; i < n; ++i) t[i] = a[i];
      else for (size_t i = 0; i < n; ++i) t[i] = b[i];
    }
    size_t ntaps = 0;
    while (ntaps < taps.size() && taps[ntaps].d <= dlim) ++ntaps;

    if (narrow) {
      for (size_t i = 0; i < n8; i += 8) {
#if defined(__SSE2__)
        __m128i lo32 = _mm_setzero_si128(), hi32 = _mm_setzero_si128();
        const __m128i zero = _mm_setzero_si128();
        for (size_t k = 0; k < ntaps; ++k) {
          const Tap& tp = taps[k];
          const int16_t* t = sc.rowOf[static_cast<size_t>(tp.d)] + i;
          __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t - tp.off));
          if (tp.off) v = _mm_add_epi16(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + tp.off)));
          const __m128i prod = _mm_mullo_epi16(v, _mm_set1_epi16(static_cast<int16_t>(tp.weight)));
          lo32 = _mm_add_epi32(lo32, _mm_unpacklo_epi16(prod, zero));
          hi32 = _mm_add_epi32(hi32, _mm_unpackhi_epi16(prod, zero));
        }
        alignas(16) int32_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), lo32);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), hi32);
        for (int j = 0; j < 8; ++j) acc[i + static_cast<size_t>(j)] = lanes[j];
#else
        int32_t lanes[8] = {};
        for (size_t k = 0; k < ntaps; ++k) {
          const Tap& tp = taps[k];
          const int16_t* t = sc.rowOf[static_cast<size_t>(tp.d)] + i;
          for (int j = 0; j < 8; ++j)
            lanes[j] += tp.weight * (t[j - tp.off] + (tp.off ? t[j + tp.off] : 0));
        }
        for (int j = 0; j < 8; ++j) acc[i + static_cast<size_t>(j)] = lanes[j];
#endif
      }
    } else {
      std::fill(acc.begin(), acc.end(), 0);
      for (size_t k = 0; k < ntaps; ++k) {
        const Tap& tp = taps[k];
        const int16_t* t = sc.rowOf[static_cast<size_t>(tp.d)];
        const int64_t wv = tp.weight;
        if (tp.off == 0)
          for (size_t i = 0; i < n; ++i) acc[i] += wv * t[i];
        else
          for (size_t i = 0; i < n; ++i) {
            const ptrdiff_t at = static_cast<ptrdiff_t>(i);
            acc[i] += wv * (t[at - tp.off] + t[at + tp.off]);
          }
      }
    }
    if (up != sc.up || down != sc.down) {  // the divisors depend on the clipping alone
      ClippedDivisors(win, w, up, down, rx, sc.colw, sc.div);
      for (int32_t x = 0; x < w; ++x)
        sc.inv[static_cast<size_t>(x)] = 1.0 / static_cast<double>(sc.div[static_cast<size_t>(x)]);
      sc.up = up;
      sc.down = down;
    }
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < w; ++x) {
      const int64_t dv = sc.div[static_cast<size_t>(x)];
      const double iv = sc.inv[static_cast<size_t>(x)];
      for (int c = 0; c < 3; ++c) {
        const size_t i = static_cast<size_t>(x) * 3 + static_cast<size_t>(c);
        out[i] = static_cast<uint8_t>(Quotient(acc[i], dv, iv));
      }
    }
  });
}

// Loops that carry running sums from row to row, split into bands of rows that each start their
// sums afresh at their top row (integer sums: the same values as one pass from the top). With one
// thread, one band covers every row and reports after each row; with more, the bands run in
// parallel and report as they finish. band(y0, y1, next) runs rows y0 .. y1 - 1 and calls
// next(y) after each row, stopping when it returns false (a cancel).
template <class Band>
void RunningBands(RunFrame& f, int32_t minRows, Band&& band) {
  const int32_t h = f.Height();
  const int32_t threads = ParallelRowsConcurrency();
  const int32_t most = minRows < 1 ? h : h / minRows;
  const int32_t bands = std::min(threads * 4, most);
  if (threads <= 1 || bands <= 1) {
    band(0, h, [&](int32_t y) { return f.StepUp(y, h) < h; });
    return;
  }
  auto top = [h, bands](int32_t i) { return static_cast<int32_t>(int64_t{h} * i / bands); };
  EffectState& st = f.State();
  ParallelSteps(
      st, bands, h, [&](int32_t i) { return top(i + 1) - 1; },
      [&](int32_t i) { band(top(i), top(i + 1), [&](int32_t) { return !st.Cancelled(); }); });
}

// Distance2 weighs K - dx² - dy², so the weighted sum is K·Σv - Σdx²·v - Σdy²·v. Running sums of
// v, offset·v and offset²·v down each column and then along each row give all three terms
// exactly; moving the window by one pixel shifts every offset by one (d² becomes d² - 2d + 1).
void BlurDistance2Moments(RunFrame& f, const WindowWeights& win) {
  const int32_t w = f.Width(), h = f.Height();
  const int64_t r = win.reachX;
  const int64_t k = win.At(0, 0);
  const int32_t rx = static_cast<int32_t>(std::min<int64_t>(r, w - 1));
  const size_t n = static_cast<size_t>(w) * 3;
  const int32_t minRows = static_cast<int32_t>(std::min<int64_t>(4 * (2 * r + 1), h));
  RunningBands(f, minRows, [&](int32_t y0, int32_t y1, auto&& next) {
    std::vector<int64_t> d0(n, 0), d1(n, 0), d2(n, 0);  // per column: Σv, Σdy·v, Σdy²·v
    std::vector<int64_t> colw(static_cast<size_t>(2 * rx + 2)), div(static_cast<size_t>(w));
    for (int64_t yy = std::max<int64_t>(0, y0 - r); yy <= y0 + r && yy < h; ++yy) {
      const uint8_t* s = f.Row(0, static_cast<int32_t>(yy));
      const int64_t dy = yy - y0;
      for (size_t i = 0; i < n; ++i) {
        d0[i] += s[i];
        d1[i] += dy * s[i];
        d2[i] += dy * dy * s[i];
      }
    }
    int32_t lastUp = -1, lastDown = -1;  // the clipping the divisors were made for
    for (int32_t y = y0; y < y1; ++y) {
      const int32_t up = static_cast<int32_t>(std::min<int64_t>(y, r));
      const int32_t down = static_cast<int32_t>(std::min<int64_t>(h - 1 - y, r));
      if (up != lastUp || down != lastDown) {
        ClippedDivisors(win, w, up, down, rx, colw, div);
        lastUp = up;
        lastDown = down;
      }
      uint8_t* out = f.Row(1, y);
      for (int c = 0; c < 3; ++c) {
        // Along the row: c0 = Σ d0, c1 = Σ dx·d0, c2 = Σ dx²·d0, e0 = Σ d2 over the columns inside.
        int64_t c0 = 0, c1 = 0, c2 = 0, e0 = 0;
        for (int64_t xx = 0; xx <= r && xx < w; ++xx) {
          const size_t i = static_cast<size_t>(xx) * 3 + c;
          c0 += d0[i];
          c1 += xx * d0[i];
          c2 += xx * xx * d0[i];
          e0 += d2[i];
        }
        for (int32_t x = 0; x < w; ++x) {
          out[static_cast<size_t>(x) * 3 + c] = static_cast<uint8_t>((k * c0 - c2 - e0) / div[static_cast<size_t>(x)]);
          c2 += c0 - 2 * c1;
          c1 -= c0;
          if (x - r >= 0) {  // leaves at offset -r - 1
            const size_t i = static_cast<size_t>(x - r) * 3 + c;
            c0 -= d0[i];
            c1 += (r + 1) * d0[i];
            c2 -= (r + 1) * (r + 1) * d0[i];
            e0 -= d2[i];
          }
          if (x + 1 + r < w) {  // enters at offset r
            const size_t i = static_cast<size_t>(x + 1 + r) * 3 + c;
            c0 += d0[i];
            c1 += r * d0[i];
            c2 += r * r * d0[i];
            e0 += d2[i];
          }
        }
      }
      if (!next(y)) return;
      if (y + 1 == y1) break;
      // Down one row: shift the column sums, drop row y - r, take in row y + 1 + r.
      for (size_t i = 0; i < n; ++i) {
        d2[i] += d0[i] - 2 * d1[i];
        d1[i] -= d0[i];
      }
      if (y - r >= 0) {
        const uint8_t* s = f.Row(0, static_cast<int32_t>(y - r));
        for (size_t i = 0; i < n; ++i) {
          d0[i] -= s[i];
          d1[i] += (r + 1) * s[i];
          d2[i] -= (r + 1) * (r + 1) * s[i];
        }
      }
      if (y + 1 + r < h) {
        const uint8_t* s = f.Row(0, static_cast<int32_t>(y + 1 + r));
        for (size_t i = 0; i < n; ++i) {
          d0[i] += s[i];
          d1[i] += r * s[i];
          d2[i] += r * r * s[i];
        }
      }
    }
  });
}

void BlurDistance(EffectState& st, WindowShape shape) {
  RunFrame f(st, 2);
  if (f.Width() > 0 && f.Height() > 0) {
    const WindowWeights win = MakeWindowWeights(shape, SizeSlot(st.P(1)));
    if (shape == WindowShape::Distance2) {
      BlurDistance2Moments(f, win);
      f.WriteBack(1);
      return;
    }
    BlurDistanceRows(f, win);
  }
  f.WriteBack(1);
}

// Mean window: running column sums over the clipped rows, then a running sum along the row.
// Cross: a running sum along the row plus the running column sum, the centre counted once.
void BlurBox(EffectState& st, bool cross) {
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  const int32_t rx = Reach(st.P(1), w), ry = Reach(st.P(2), h);
  const size_t n = static_cast<size_t>(w) * 3;
  const int32_t minRows = static_cast<int32_t>(std::min<int64_t>(4 * (2 * int64_t{ry} + 1), h));
  RunningBands(f, minRows, [&](int32_t y0, int32_t y1, auto&& next) {
    std::vector<int64_t> col(n, 0);      // sum of the rows y - ry .. y + ry inside the picture
    std::vector<int64_t> pre(n + 3, 0);  // prefix sums along the row (of col, or of the row itself)
    for (int32_t yy = std::max(0, y0 - ry); yy <= y0 + ry && yy < h; ++yy) {
      const uint8_t* s = f.Row(0, yy);
      for (size_t i = 0; i < n; ++i) col[i] += s[i];
    }
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* src = f.Row(0, y);
      uint8_t* out = f.Row(1, y);
      const int64_t rows = std::min(h - 1, y + ry) - std::max(0, y - ry) + 1;
      for (size_t i = 0; i < n; ++i) pre[i + 3] = pre[i] + (cross ? src[i] : col[i]);
      for (int32_t x = 0; x < w; ++x) {
        const int32_t x0 = std::max(0, x - rx), x1 = std::min(w - 1, x + rx);
        const int64_t cols = x1 - x0 + 1;
        for (int c = 0; c < 3; ++c) {
          const size_t i = static_cast<size_t>(x) * 3 + c;
          const int64_t across = pre[static_cast<size_t>(x1) * 3 + 3 + c] - pre[static_cast<size_t>(x0) * 3 + c];
          int64_t v;
          if (cross) v = (across + col[i] - src[i]) / (cols + rows - 1);
          else v = across / (cols * rows);
          out[i] = static_cast<uint8_t>(v);
        }
      }
      if (!next(y)) return;
      if (y + 1 == y1) break;
      if (y + ry + 1 < h) {
        const uint8_t* s = f.Row(0, y + ry + 1);
        for (size_t i = 0; i < n; ++i) col[i] += s[i];
      }
      if (y - ry >= 0) {
        const uint8_t* s = f.Row(0, y - ry);
        for (size_t i = 0; i < n; ++i) col[i] -= s[i];
      }
    }
  });
  f.WriteBack(1);
}

}  // namespace

void FilterBlurSquareDistance1(EffectState& st) { BlurDistance(st, WindowShape::Distance1); }
void FilterBlurSquareDistance2(EffectState& st) { BlurDistance(st, WindowShape::Distance2); }
void FilterBlurSquareDistance3(EffectState& st) { BlurDistance(st, WindowShape::Distance3); }
void FilterBlurSquareMean(EffectState& st) { BlurBox(st, false); }
void FilterBlurCross(EffectState& st) { BlurBox(st, true); }

void FilterSharpening(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  const int64_t amount = st.P(1);
  ParallelRows(st, h, [&](int32_t y) {
    const uint8_t* src = f.Row(0, y);
    const uint8_t* above = y > 0 ? f.Row(0, y - 1) : nullptr;
    const uint8_t* below = y + 1 < h ? f.Row(0, y + 1) : nullptr;
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < w; ++x) {
      int32_t res[3];
      for (int c = 0; c < 3; ++c) {
        const int32_t i = x * 3 + c;
        int32_t cnt = 0, sum = 0;
        if (x > 0) { ++cnt; sum += src[i - 3]; }
        if (x + 1 < w) { ++cnt; sum += src[i + 3]; }
        if (above) { ++cnt; sum += above[i]; }
        if (below) { ++cnt; sum += below[i]; }
        const int32_t v = src[i];
        const int64_t sharp = static_cast<int64_t>(cnt + 1) * v - sum;
        const int64_t r = v + (sharp - v) * amount / 100;
        res[c] = static_cast<int32_t>(r > 255 ? 255 : (r < 0 ? 0 : r));
      }
      ClampChannels(res[2], res[1], res[0]);
      out[x * 3] = static_cast<uint8_t>(res[0]);
      out[x * 3 + 1] = static_cast<uint8_t>(res[1]);
      out[x * 3 + 2] = static_cast<uint8_t>(res[2]);
    }
  });
  f.WriteBack(1);
}

namespace {

// Sample count and strength beyond these never come from the sliders (600 and 50); the limits
// keep every product inside 64 bits and the column table within memory.
constexpr int64_t RadialMaxSamples = 10000;
constexpr int64_t RadialMaxStrength = 1000000;

int64_t RadialOffset(int64_t d, int64_t k, int64_t n, int64_t p) { return ((d * k) / n) * p / 100; }

}  // namespace

void FilterRadialBlur(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  const int64_t cx = st.P(1), cy = st.P(2);
  int64_t n = static_cast<int64_t>(st.P(3)) + 100;
  if (n > RadialMaxSamples) n = RadialMaxSamples;
  const int64_t p = std::clamp<int64_t>(st.P(4), -RadialMaxStrength, RadialMaxStrength);
  const int64_t p5 = st.P(5), p6 = st.P(6);
  if (n < 2 || w <= 0 || h <= 0) {  // one sample (or none) is the pixel itself
    f.WriteBack(1);
    return;
  }
  std::vector<int64_t> u(static_cast<size_t>(n));
  int64_t usum = 0;
  bool flat = true;
  for (int64_t k = 0; k < n; ++k) {
    const int64_t v = p5 < p6 ? 1 + (p6 - p5) * k / (n - 1) : p5 + 1 - (p5 - p6) * k / (n - 1);
    u[static_cast<size_t>(k)] = v;
    usum += v;
    if (v != u[0]) flat = false;
  }
  // Column of sample k for every x, as a byte offset into the row; the table holds the samples of
  // one x together (x-major).
  const bool table = static_cast<int64_t>(w) * n <= (int64_t{1} << 23);
  std::vector<int32_t> sx(table ? static_cast<size_t>(w * n) : 0);
  auto column = [&](int64_t x, int64_t k) {
    const int64_t c = std::clamp<int64_t>(x + RadialOffset(x - cx, k, n, p), 0, w - 1);
    return static_cast<int32_t>(c * 3);
  };
  if (table)
    for (int32_t x = 0; x < w; ++x)
      for (int64_t k = 0; k < n; ++k) sx[static_cast<size_t>(x * n + k)] = column(x, k);

  // Each row gathers its n samples per pixel from the source rows of its samples (integer sums,
  // so the order of the samples does not matter). Bands of a few rows are worked through in tiles
  // of columns, so the parts of the source rows a tile reads stay in the cache from one row of the
  // band to the next.
  auto pixels = [&](uint8_t* out, const uint8_t* const* src, int32_t x0, int32_t x1) {
    auto put = [&](int32_t x, int64_t b, int64_t g, int64_t r) {
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      o[0] = static_cast<uint8_t>(b > 255 ? 255 : (b < 0 ? 0 : b));
      o[1] = static_cast<uint8_t>(g > 255 ? 255 : (g < 0 ? 0 : g));
      o[2] = static_cast<uint8_t>(r > 255 ? 255 : (r < 0 ? 0 : r));
    };
    if (flat) {  // equal weights: the sum of the values, weighted once at the end
      const int64_t u0 = u[0];
      int32_t x = x0;
      if (table)  // two pixels at a time share the loads of the source rows
        for (; x + 1 < x1; x += 2) {
          const int32_t* c0 = sx.data() + static_cast<size_t>(x) * static_cast<size_t>(n);
          const int32_t* c1 = c0 + n;
          int32_t b0 = 0, g0 = 0, r0 = 0, b1 = 0, g1 = 0, r1 = 0;
          for (int64_t k = 0; k < n; ++k) {
            const uint8_t* row = src[k];
            const uint8_t* q0 = row + c0[k];
            const uint8_t* q1 = row + c1[k];
            b0 += q0[0];
            g0 += q0[1];
            r0 += q0[2];
            b1 += q1[0];
            g1 += q1[1];
            r1 += q1[2];
          }
          put(x, b0 * u0 / usum, g0 * u0 / usum, r0 * u0 / usum);
          put(x + 1, b1 * u0 / usum, g1 * u0 / usum, r1 * u0 / usum);
        }
      for (; x < x1; ++x) {
        int32_t b = 0, g = 0, r = 0;
        if (table) {
          const int32_t* cols = sx.data() + static_cast<size_t>(x) * static_cast<size_t>(n);
          for (int64_t k = 0; k < n; ++k) {
            const uint8_t* q = src[k] + cols[k];
            b += q[0];
            g += q[1];
            r += q[2];
          }
        } else {
          for (int64_t k = 0; k < n; ++k) {
            const uint8_t* q = src[k] + column(x, k);
            b += q[0];
            g += q[1];
            r += q[2];
          }
        }
        put(x, b * u0 / usum, g * u0 / usum, r * u0 / usum);
      }
    } else {
      for (int32_t x = x0; x < x1; ++x) {
        int64_t b = 0, g = 0, r = 0;
        for (int64_t k = 0; k < n; ++k) {
          const uint8_t* q = src[k] + (table ? sx[static_cast<size_t>(x * n + k)] : column(x, k));
          const int64_t uk = u[static_cast<size_t>(k)];
          b += uk * q[0];
          g += uk * q[1];
          r += uk * q[2];
        }
        put(x, b / usum, g / usum, r / usum);
      }
    }
  };
  constexpr int32_t BandRows = 8, TileColumns = 256;
  const int32_t bands = (h + BandRows - 1) / BandRows;
  ScratchPerThread<std::vector<const uint8_t*>> rowsOf(
      [&] { return std::vector<const uint8_t*>(static_cast<size_t>(n) * BandRows); });
  ParallelSteps(
      st, bands, h, [&](int32_t i) { return std::min(h, (i + 1) * BandRows) - 1; },
      [&](int32_t i) {
        if (usum == 0) return;
        const int32_t y0 = i * BandRows, y1 = std::min(h, y0 + BandRows);
        std::vector<const uint8_t*>& rows = rowsOf.local();
        for (int32_t y = y0; y < y1; ++y)
          for (int64_t k = 0; k < n; ++k) {
            const int64_t sy = std::clamp<int64_t>(y + RadialOffset(y - cy, k, n, p), 0, h - 1);
            rows[static_cast<size_t>((y - y0) * n + k)] = f.Row(0, static_cast<int32_t>(sy));
          }
        for (int32_t x0 = 0; x0 < w; x0 += TileColumns) {
          const int32_t x1 = std::min(w, x0 + TileColumns);
          for (int32_t y = y0; y < y1; ++y) pixels(f.Row(1, y), rows.data() + (y - y0) * n, x0, x1);
        }
      });
  f.WriteBack(1);
}

}  // namespace kavrin
