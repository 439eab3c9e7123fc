#include "geometry/resample.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "base/box_mean.h"
#include "base/numeric.h"
#include "base/steady_rows.h"
#include "geometry/bilinear.h"

namespace kavrin {

namespace {

// Reports a pass whose work is already done (a copy that needs no pixels moved).
void ReportPass(ProgressSink& sink, int32_t rows) {
  for (int32_t y = 0; y < rows; ++y) {
    sink.ReportProgress(rows, y);
    sink.Pump();
  }
}

// A picture whose every byte the caller writes.
Bitmap Unwritten(int32_t w, int32_t h) {
  Bitmap b;
  b.SetSizeForOverwrite(w, h);
  return b;
}

// An all-255 mask, its rows written in bands; `sink` receives one pass over its rows (nullptr: none).
Bitmap WhiteMask(int32_t w, int32_t h, ProgressSink* sink) {
  Bitmap m = Unwritten(w, h);
  auto row = [&m](int32_t y) { std::memset(m.ScanLine(y), 255, m.Stride()); };
  if (sink)
    EveryRow(*sink, h, row);
  else
    EveryRowQuiet(h, row);
  return m;
}

// One nearest-neighbour row: pixel x of `dst` is the pixel at byte offset col[x] of `src`.
void PickColumns(const uint8_t* src, const std::vector<size_t>& col, uint8_t* dst, int32_t newW) {
  for (int32_t x = 0; x < newW; ++x) {
    const uint8_t* p = src + col[static_cast<size_t>(x)];
    dst[0] = p[0];
    dst[1] = p[1];
    dst[2] = p[2];
    dst += 3;
  }
}

PicturePair Nearest(const Bitmap& image, const Bitmap* mask, int32_t newW, int32_t newH, ProgressSink& sink) {
  const int32_t srcW = image.Width(), srcH = image.Height();
  PicturePair out{Unwritten(newW, newH), Unwritten(newW, newH)};
  std::vector<size_t> col(static_cast<size_t>(newW));
  for (int32_t x = 0; x < newW; ++x) col[static_cast<size_t>(x)] = static_cast<size_t>(int64_t{x} * srcW / newW) * 3;
  EveryRow(sink, newH, [&](int32_t y) {
    const int32_t sy = static_cast<int32_t>(int64_t{y} * srcH / newH);
    PickColumns(image.ScanLine(sy), col, out.image.ScanLine(y), newW);
    if (mask)
      PickColumns(mask->ScanLine(sy), col, out.mask.ScanLine(y), newW);
    else
      std::memset(out.mask.ScanLine(y), 255, out.mask.Stride());
  });
  return out;
}

// GCC 12 takes the intrinsics' deliberately undefined registers for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The smCubic row: sample k (0 (xa, ya), 1 (xa, yb), 2 (xb, ya), 3 (xb, yb)) of value i is
// trunc((1 − fy[k]) top[k][i] + fy[k] bottom[k][i] + 0.5), the bilinear rule's last step on the
// kept horizontal blends; out[i] = (s0 + s1 + s2 + s3) div 4. In lanes of two or four doubles,
// with the rule's operations in its order (no fused multiply-add).
struct CubicRows {
  const double* top[4];
  const double* bottom[4];
  double fy[4];
};
using CubicRowFn = void (*)(const CubicRows& r, size_t m, uint8_t* out);
typedef uint32_t Quads __attribute__((vector_size(16)));

inline uint8_t CubicOne(const CubicRows& r, size_t i) {
  int32_t sum = 0;
  for (int k = 0; k < 4; ++k)
    sum += static_cast<int32_t>((1 - r.fy[k]) * r.top[k][i] + r.fy[k] * r.bottom[k][i] + 0.5);
  return static_cast<uint8_t>(sum / 4);
}

void CubicRowSse2(const CubicRows& r, size_t m, uint8_t* out) {
  __m128d g[4], f[4];
  for (int k = 0; k < 4; ++k) {
    g[k] = _mm_set1_pd(1 - r.fy[k]);
    f[k] = _mm_set1_pd(r.fy[k]);
  }
  const __m128d half = _mm_set1_pd(0.5);
  // The sums of values i and i + 1 in the low half.
  auto pair = [&](size_t i) {
    __m128i sum = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      const __m128d v = _mm_add_pd(
          _mm_add_pd(_mm_mul_pd(g[k], _mm_loadu_pd(r.top[k] + i)), _mm_mul_pd(f[k], _mm_loadu_pd(r.bottom[k] + i))), half);
      sum = _mm_add_epi32(sum, _mm_cvttpd_epi32(v));
    }
    return sum;
  };
  size_t i = 0;
  for (; i + 8 <= m; i += 8) {
    Quads a = reinterpret_cast<Quads>(_mm_unpacklo_epi64(pair(i), pair(i + 2)));
    Quads b = reinterpret_cast<Quads>(_mm_unpacklo_epi64(pair(i + 4), pair(i + 6)));
    a = a / 4;
    b = b / 4;
    const __m128i words = _mm_packs_epi32(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
  }
  for (; i < m; ++i) out[i] = CubicOne(r, i);
}

__attribute__((target("avx2"))) void CubicRowAvx2(const CubicRows& r, size_t m, uint8_t* out) {
  __m256d g[4], f[4];
  for (int k = 0; k < 4; ++k) {
    g[k] = _mm256_set1_pd(1 - r.fy[k]);
    f[k] = _mm256_set1_pd(r.fy[k]);
  }
  const __m256d half = _mm256_set1_pd(0.5);
  // The sums of values i .. i + 3, divided by 4.
  auto quad = [&](size_t i) __attribute__((target("avx2"))) {
    __m128i sum = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      const __m256d v = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(g[k], _mm256_loadu_pd(r.top[k] + i)),
                                                    _mm256_mul_pd(f[k], _mm256_loadu_pd(r.bottom[k] + i))),
                                      half);
      sum = _mm_add_epi32(sum, _mm256_cvttpd_epi32(v));
    }
    return reinterpret_cast<__m128i>(reinterpret_cast<Quads>(sum) / 4);
  };
  size_t i = 0;
  for (; i + 16 <= m; i += 16) {
    const __m128i words0 = _mm_packs_epi32(quad(i), quad(i + 4));
    const __m128i words1 = _mm_packs_epi32(quad(i + 8), quad(i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words0, words1));
  }
  for (; i < m; ++i) out[i] = CubicOne(r, i);
}

// The rows of bilinear samples of one plane, one cache per thread.
class SampledRows {
 public:
  SampledRows(const Bitmap& plane, const BilinearColumns& columns)
      : caches_([&plane, &columns] { return BilinearRowCache(plane, columns); }) {}
  void Samples(const BilinearTap& ty, uint8_t* out) { caches_.local().Samples(ty, out); }

 private:
  ScratchPerThread<BilinearRowCache> caches_;
};

PicturePair Linear(const Bitmap& image, const Bitmap* mask, int32_t newW, int32_t newH, ProgressSink& sink) {
  const int32_t srcW = image.Width(), srcH = image.Height();
  PicturePair out{Unwritten(newW, newH), Unwritten(newW, newH)};
  std::vector<BilinearTap> taps(static_cast<size_t>(newW));
  for (int32_t x = 0; x < newW; ++x)
    taps[static_cast<size_t>(x)] = MakeBilinearTap(static_cast<double>(x) * srcW / newW, srcW);
  const BilinearColumns columns(taps.data(), newW);
  SampledRows imageRows(image, columns);
  std::optional<SampledRows> maskRows;
  if (mask) maskRows.emplace(*mask, columns);
  EveryRow(sink, newH, [&](int32_t y) {
    const BilinearTap ty = MakeBilinearTap(static_cast<double>(y) * srcH / newH, srcH);
    imageRows.Samples(ty, out.image.ScanLine(y));
    if (maskRows)
      maskRows->Samples(ty, out.mask.ScanLine(y));
    else
      std::memset(out.mask.ScanLine(y), 255, out.mask.Stride());
  });
  return out;
}

// The smLar chain on one plane.
Bitmap LarPlane(const Bitmap& plane, int32_t newW, int32_t newH, ProgressSink& sink) {
  const int32_t srcW = plane.Width(), srcH = plane.Height();
  const int32_t rx = BoxRadius(srcW, newW), ry = BoxRadius(srcH, newH);
  Bitmap filtered;
  if (rx > 0 || ry > 0)
    filtered = BoxPrefilter(plane, rx, ry, sink);
  else
    ReportPass(sink, srcH);  // every window is the pixel itself: the plane is read as it is
  ReportPass(sink, srcH);    // the filtered plane is read in place of the source
  const Bitmap soft = ResampleCubic(filtered.Empty() ? plane : filtered, newW, newH, sink);
  return LarSharpen(soft, LarStrength(srcW, srcH, newW, newH), sink);
}

}  // namespace

Bitmap ResampleCubic(const Bitmap& src, int32_t newW, int32_t newH, ProgressSink& sink) {
  const int32_t srcW = src.Width(), srcH = src.Height();
  Bitmap out = Unwritten(newW, newH);
  const double stepX = (srcW - 0.0001) / newW;
  const double stepY = (srcH - 0.0001) / newH;
  const double halfX = stepX * 0.5;
  const double halfY = stepY * 0.5;
  std::vector<BilinearTap> tapsA(static_cast<size_t>(newW)), tapsB(static_cast<size_t>(newW));
  for (int32_t x = 0; x < newW; ++x) {
    const double xa = x * stepX;
    tapsA[static_cast<size_t>(x)] = MakeBilinearTap(xa, srcW);
    tapsB[static_cast<size_t>(x)] = MakeBilinearTap(xa + halfX, srcW);
  }
  const BilinearColumns columnsA(tapsA.data(), newW), columnsB(tapsB.data(), newW);
  struct Caches {
    BilinearRowCache a, b;  // the columns at xa and at xb
  };
  ScratchPerThread<Caches> caches(
      [&] { return Caches{BilinearRowCache(src, columnsA), BilinearRowCache(src, columnsB)}; });
  const CubicRowFn kernel = UseFourLanes() ? CubicRowAvx2 : CubicRowSse2;
  // A band of rows goes through the picture in strips of columns, so that the blends its rows
  // share stay in the processor's cache from one row to the next.
  constexpr int32_t kStrip = 512;
  EveryBand(sink, newH, 32, [&](int32_t y0, int32_t y1) {
    Caches& c = caches.local();
    for (int32_t x0 = 0; x0 < newW; x0 += kStrip) {
      const int32_t x1 = std::min(newW, x0 + kStrip);
      c.a.SetColumns(x0, x1);
      c.b.SetColumns(x0, x1);
      for (int32_t y = y0; y < y1; ++y) {
        const double ya = y * stepY;
        const BilinearTap ta = MakeBilinearTap(ya, srcH);
        const BilinearTap tb = MakeBilinearTap(ya + halfY, srcH);
        const BilinearRowCache::Blended s0 = c.a.Rows(ta), s1 = c.a.Rows(tb);  // (xa, ya), (xa, yb)
        const BilinearRowCache::Blended s2 = c.b.Rows(ta), s3 = c.b.Rows(tb);  // (xb, ya), (xb, yb)
        const CubicRows rows{{s0.top, s1.top, s2.top, s3.top},
                             {s0.bottom, s1.bottom, s2.bottom, s3.bottom},
                             {ta.frac, tb.frac, ta.frac, tb.frac}};
        uint8_t* dst = out.ScanLine(y);
        kernel(rows, static_cast<size_t>(x1 - x0) * 3, dst + static_cast<size_t>(x0) * 3);
        // The last columns (no right neighbour) by the rule itself: their lower pair may mix two rows.
        auto exact = [&](const BilinearColumns& cols, const BilinearTap& ty, int32_t x, uint8_t sample[3]) {
          BilinearRowSamples(src.ScanLine(ty.index), src.ScanLine(ty.next ? ty.index + 1 : ty.index), ty.next,
                             ty.frac, &cols.taps[static_cast<size_t>(x)], 1, sample);
        };
        for (const BilinearColumns* cols : {&columnsA, &columnsB})
          for (int32_t x : cols->lastColumn) {
            if (x < x0 || x >= x1) continue;
            uint8_t q[4][3];
            exact(columnsA, ta, x, q[0]);
            exact(columnsA, tb, x, q[1]);
            exact(columnsB, ta, x, q[2]);
            exact(columnsB, tb, x, q[3]);
            for (int ch = 0; ch < 3; ++ch)
              dst[static_cast<size_t>(x) * 3 + ch] =
                  static_cast<uint8_t>((q[0][ch] + q[1][ch] + q[2][ch] + q[3][ch]) / 4);
          }
      }
    }
  });
  return out;
}

int32_t BoxRadius(int32_t src, int32_t dst) {
  const double ratio = dst < src ? (src / AtLeast1(dst)) + 0.5 : 1.0;
  return ToInt(std::sqrt(2 * ratio)) - 1;
}

Bitmap BoxPrefilter(const Bitmap& plane, int32_t rx, int32_t ry, ProgressSink& sink) {
  const int32_t w = plane.Width(), h = plane.Height();
  rx = std::max(rx, 0);
  ry = std::max(ry, 0);
  if (rx == 0 && ry == 0) {  // every window is the pixel itself
    ReportPass(sink, h);
    return plane;
  }
  Bitmap out = Unwritten(w, h);
  // Column sums over the window rows (the sum over a window is the sum of its column sums),
  // slid down a band of rows; each band starts its sums afresh.
  const size_t n = static_cast<size_t>(w) * 3;
  ScratchPerThread<std::vector<int64_t>> sums([n] { return std::vector<int64_t>(n); });
  EveryBand(sink, h, std::max(32, 2 * ry + 1), [&](int32_t firstRow, int32_t endRow) {
    std::vector<int64_t>& colSum = sums.local();
    std::fill(colSum.begin(), colSum.end(), 0);
    int32_t top = std::max(0, firstRow - ry), bottom = top - 1;  // rows now summed
    for (int32_t y = firstRow; y < endRow; ++y) {
      const int32_t y0 = std::max(0, y - ry);
      const int32_t y1 = std::min(h - 1, y + ry);
      while (bottom < y1) {
        const uint8_t* r = plane.ScanLine(++bottom);
        for (size_t i = 0; i < n; ++i) colSum[i] += r[i];
      }
      while (top < y0) {
        const uint8_t* r = plane.ScanLine(top++);
        for (size_t i = 0; i < n; ++i) colSum[i] -= r[i];
      }
      const int64_t rows = y1 - y0 + 1;
      BoxMeanRow(colSum.data(), w, rx, rows, out.ScanLine(y));
    }
  });
  return out;
}

int32_t LarStrength(int32_t srcW, int32_t srcH, int32_t newW, int32_t newH) {
  const double a = static_cast<double>(int64_t{newW} + newH);
  const double b = static_cast<double>(int64_t{srcW} + srcH);
  if (a <= 0 || b <= 0) return 100;
  const int32_t k = a <= b ? ToInt(std::sqrt(b / a * 10 + 1)) + 1 : ToInt(a / b * 10 + 1) + 1;
  return std::min(k, 100);
}

namespace {

// Sixteen channel values of pixels with all four neighbours: v = p + ((4p − sum) × k) div 100,
// clamped to 0..255. The quotient is taken in single precision, which truncates to the integer
// quotient: the product is below 2^24 in magnitude (exact in a float), and the quotient of one
// that is not a multiple of 100 lies at least 0.01 from a whole number, far beyond the float's
// error on values up to 1020.
void SharpenSixteen(const uint8_t* row, const uint8_t* up, const uint8_t* down, int32_t k, uint8_t* dst) {
  const __m128i zero = _mm_setzero_si128();
  auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i p = load(row), sum4[4] = {load(row - 3), load(row + 3), load(up), load(down)};
  const __m128i kk = _mm_set1_epi16(static_cast<int16_t>(k));
  const __m128 hundred = _mm_set1_ps(100.0f);
  __m128i words[2];
  for (int half = 0; half < 2; ++half) {
    auto widen = [&](__m128i v) { return half == 0 ? _mm_unpacklo_epi8(v, zero) : _mm_unpackhi_epi8(v, zero); };
    const __m128i pw = widen(p);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(widen(sum4[0]), widen(sum4[1])),
                                      _mm_add_epi16(widen(sum4[2]), widen(sum4[3])));
    const __m128i d = _mm_sub_epi16(_mm_slli_epi16(pw, 2), sum);  // 4p − sum, −1020 .. 1020
    const __m128i lo = _mm_mullo_epi16(d, kk), hi = _mm_mulhi_epi16(d, kk);
    const __m128i prod[2] = {_mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi)};  // (4p − sum) k
    __m128i v[2];
    for (int q = 0; q < 2; ++q) {
      const __m128i quotient = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(prod[q]), hundred));
      const __m128i pq = q == 0 ? _mm_unpacklo_epi16(pw, zero) : _mm_unpackhi_epi16(pw, zero);
      v[q] = _mm_add_epi32(pq, quotient);
    }
    words[half] = _mm_packs_epi32(v[0], v[1]);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(words[0], words[1]));  // clamps to 0..255
}

}  // namespace

Bitmap LarSharpen(const Bitmap& plane, int32_t k, ProgressSink& sink) {
  const int32_t w = plane.Width(), h = plane.Height();
  Bitmap out = Unwritten(w, h);
  auto sharpen = [k](int32_t p, int32_t n, int32_t sum) {
    const int32_t s = (n + 1) * p - sum;
    const int32_t v = p + ((s - p) * k) / 100;
    return static_cast<uint8_t>(ClampInt(v, 0, 255));
  };
  EveryRow(sink, h, [&](int32_t y) {
    const uint8_t* row = plane.ScanLine(y);
    const uint8_t* up = y > 0 ? plane.ScanLine(y - 1) : nullptr;
    const uint8_t* down = y < h - 1 ? plane.ScanLine(y + 1) : nullptr;
    uint8_t* dst = out.ScanLine(y);
    // Pixel x with the neighbours that lie inside the plane.
    auto edge = [&](int32_t x) {
      const size_t i = static_cast<size_t>(x) * 3;
      const bool left = x > 0, right = x < w - 1;
      const int32_t n = int32_t{left} + int32_t{right} + int32_t{up != nullptr} + int32_t{down != nullptr};
      for (int c = 0; c < 3; ++c) {
        int32_t sum = 0;
        if (left) sum += row[i - 3 + c];
        if (right) sum += row[i + 3 + c];
        if (up) sum += up[i + c];
        if (down) sum += down[i + c];
        dst[i + c] = sharpen(row[i + c], n, sum);
      }
    };
    if (!up || !down || w < 3) {
      for (int32_t x = 0; x < w; ++x) edge(x);
      return;
    }
    // Between the first and the last column every pixel has its four neighbours.
    edge(0);
    const size_t end = static_cast<size_t>(w - 1) * 3;
    size_t i = 3;
    for (; i + 16 <= end; i += 16) SharpenSixteen(row + i, up + i, down + i, k, dst + i);
    for (; i < end; ++i) dst[i] = sharpen(row[i], 4, row[i - 3] + row[i + 3] + up[i] + down[i]);
    edge(w - 1);
  });
  return out;
}

PicturePair ResampleDocument(const Bitmap& image, const Bitmap* mask, int32_t newW, int32_t newH,
                             TScaleMethod method, ProgressSink& sink) {
  mask = MaskOf(image, mask);
  newW = AtLeast1(newW);
  newH = AtLeast1(newH);
  if (image.Empty()) return {};
  switch (method) {
    case smNearest:
      return Nearest(image, mask, newW, newH, sink);
    case smLinear:
      return Linear(image, mask, newW, newH, sink);
    case smCubic: {
      PicturePair out;
      out.image = ResampleCubic(image, newW, newH, sink);
      if (mask) {
        out.mask = ResampleCubic(*mask, newW, newH, sink);
      } else {  // all 255 resamples to all 255
        out.mask = WhiteMask(newW, newH, &sink);
      }
      return out;
    }
    case smLar:
    default: {
      PicturePair out;
      out.image = LarPlane(image, newW, newH, sink);
      if (mask) {
        out.mask = LarPlane(*mask, newW, newH, sink);
      } else {  // all 255 stays 255 through the filter, the sampling and the sharpening
        ReportPass(sink, image.Height());
        ReportPass(sink, image.Height());
        out.mask = WhiteMask(newW, newH, &sink);
        ReportPass(sink, newH);
      }
      return out;
    }
  }
}

}  // namespace kavrin
