/*
 * Resamples three-channel byte bitmaps with bilinear weights, as a single point sample, as a
 * whole-image resize, or one target row at a time. The row path splits each blend in two.
 * BilinearColumns precomputes per-column byte offsets and weights from taps made by
 * MakeBilinearTap. BilinearRowCache converts a source row to doubles once, blends it horizontally
 * into a small least-recently-used store, and Samples blends two stored rows vertically into
 * bytes. The SIMD kernels multiply and add in Blend4's order, and Samples redoes the last-column
 * pixels whose lower pair spans two rows, so the blended values follow Blend4's rule.
 */
#include "geometry/bilinear.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "base/numeric.h"

namespace kavrin {

namespace {

// One channel triple from the four neighbours; weights as in the header.
inline void Blend4(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11,
                   double fx, double fy, uint8_t* out) {
  // Each channel is blended across x in the upper and lower pairs first, then across y; the SIMD
  // row kernels repeat these operations in this same order.
  for (int c = 0; c < 3; ++c) {
    const double top = p00[c] * (1 - fx) + p10[c] * fx;
    const double bottom = p01[c] * (1 - fx) + p11[c] * fx;
    const double v = (1 - fy) * top + fy * bottom;
    out[c] = static_cast<uint8_t>(ToInt(v + 0.5));
  }
}

}  // namespace

void BilinearSample(const Bitmap& plane, double sx, double sy, uint8_t out[3]) {
  const int32_t w = plane.Width();
  const int32_t h = plane.Height();
  // An empty plane has no pixel to clamp to, so the sample is all zeros.
  if (w <= 0 || h <= 0) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  const int32_t ix = ToIndex(sx, w);
  const int32_t iy = ToIndex(sy, h);
  double fx = sx - ix;
  double fy = sy - iy;
  // Outside the plane (or NaN) the clamped pixel stands alone.
  if (!(fx >= 0 && fx < 1)) fx = 0;
  if (!(fy >= 0 && fy < 1)) fy = 0;
  // A missing right or lower neighbour is replaced by p00 itself. In the last column with a row
  // below, the lower pair is therefore p01 and p00, not p01 twice; BilinearRowCache::Samples
  // reproduces exactly this.
  const bool right = ix < w - 1;
  const bool below = iy < h - 1;
  const uint8_t* p00 = plane.Pixel(ix, iy);
  const uint8_t* p10 = right ? p00 + 3 : p00;
  const uint8_t* p01 = below ? plane.Pixel(ix, iy + 1) : p00;
  const uint8_t* p11 = (right && below) ? p01 + 3 : p00;
  Blend4(p00, p10, p01, p11, fx, fy, out);
}

Bitmap ResampleBilinear(const Bitmap& src, int32_t dw, int32_t dh, ProgressSink* sink) {
  Bitmap target;
  const int32_t sw = src.Width();
  const int32_t sh = src.Height();
  // Any empty size gives a default, empty Bitmap instead of an allocation.
  if (dw < 1 || dh < 1 || sw <= 0 || sh <= 0) return target;
  target.SetSize(dw, dh);

  // Per target column: source column, whether a right neighbour exists, and the weight.
  std::vector<int32_t> xs(static_cast<size_t>(dw));
  std::vector<uint8_t> has_right(static_cast<size_t>(dw));
  std::vector<double> fxs(static_cast<size_t>(dw));
  for (int32_t x = 0; x < dw; ++x) {
    // Target x maps to x·sw/dw in source space, e.g. sw = 4, dw = 8, x = 3 gives sx = 1.5; with ix
    // = 1 the weight fx is 0.5.
    const double sx = static_cast<double>(x) * sw / dw;
    const int32_t ix = ToIndex(sx, sw);
    xs[static_cast<size_t>(x)] = ix;
    has_right[static_cast<size_t>(x)] = ix < sw - 1;
    fxs[static_cast<size_t>(x)] = sx - ix;
  }
  // Each target row reads only source rows iy and iy + 1, and r1 falls back to r0 on the last
  // source row, as in BilinearSample.
  for (int32_t y = 0; y < dh; ++y) {
    const double sy = static_cast<double>(y) * sh / dh;
    const int32_t iy = ToIndex(sy, sh);
    const double fy = sy - iy;
    const bool below = iy < sh - 1;
    const uint8_t* r0 = src.ScanLine(iy);
    const uint8_t* r1 = below ? src.ScanLine(iy + 1) : r0;
    uint8_t* out = target.ScanLine(y);
    for (int32_t x = 0; x < dw; ++x) {
      const size_t i = static_cast<size_t>(x);
      // Pixels are three bytes, so the source column index becomes a byte offset into the scan
      // line.
      const size_t off = static_cast<size_t>(xs[i]) * 3;
      const uint8_t* p00 = r0 + off;
      const uint8_t* p10 = has_right[i] ? p00 + 3 : p00;
      const uint8_t* p01 = r1 + off;
      const uint8_t* p11 = (has_right[i] && below) ? p01 + 3 : p00;
      Blend4(p00, p10, p01, p11, fxs[i], fy, out + i * 3);
    }
    // Progress is reported and pumped once per finished target row.
    if (sink) {
      sink->ReportProgress(dh, y);
      sink->Pump();
    }
  }
  return target;
}

BilinearTap MakeBilinearTap(double s, int32_t size) {
  BilinearTap t;
  // With no pixels the tap keeps its default values.
  if (size <= 0) return t;
  t.index = ToIndex(s, size);
  t.frac = s - t.index;
  if (!(t.frac >= 0 && t.frac < 1)) t.frac = 0;  // outside the plane (or NaN): the border pixel alone
  t.next = t.index < size - 1;
  return t;
}

void BilinearRowSamples(const uint8_t* rowA, const uint8_t* rowB, bool below, double fy,
                        const BilinearTap* taps, int32_t n, uint8_t* out) {
  // Without a row below, rowB is never read; rowA stands in, matching the single-pixel rule.
  if (!below) rowB = rowA;
  for (int32_t x = 0; x < n; ++x) {
    const BilinearTap& t = taps[x];
    const size_t off = static_cast<size_t>(t.index) * 3;
    const uint8_t* p00 = rowA + off;
    const uint8_t* p10 = t.next ? p00 + 3 : p00;
    const uint8_t* p01 = rowB + off;
    const uint8_t* p11 = (t.next && below) ? p01 + 3 : p00;
    Blend4(p00, p10, p01, p11, t.frac, fy, out + static_cast<size_t>(x) * 3);
  }
}


// Negative counts are treated as zero columns.
BilinearColumns::BilinearColumns(const BilinearTap* t, int32_t count) : n(count < 0 ? 0 : count), taps(t, t + n) {
  const size_t m = static_cast<size_t>(n);
  left.resize(m);
  right.resize(m);
  keep.resize(m);
  take.resize(m);
  for (size_t x = 0; x < m; ++x) {
    const BilinearTap& tap = taps[x];
    // Offsets are in bytes (three per pixel); a column without a right neighbour reads its left
    // pixel twice.
    left[x] = tap.index * 3;
    right[x] = tap.next ? left[x] + 3 : left[x];
    keep[x] = 1 - tap.frac;
    take[x] = tap.frac;
    // These columns need the two-row correction in BilinearRowCache::Samples.
    if (!tap.next) lastColumn.push_back(static_cast<int32_t>(x));
  }
}

namespace {

// GCC 12 takes the intrinsics' deliberately undefined registers for uninitialised variables.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// out[i] = trunc((1 − fy) top[i] + fy bottom[i] + 0.5) for i < m, the blend's operations in the
// rule's order (no fused multiply-add), in lanes of two or four doubles.
using VerticalBlendFn = void (*)(const double* top, const double* bottom, double fy, size_t m, uint8_t* out);

// Scalar tail of the vertical kernels; the int32 cast truncates, so adding 0.5 rounds halves
// upward for non-negative values.
inline uint8_t VerticalOne(const double* top, const double* bottom, double gy, double fy, size_t i) {
  return static_cast<uint8_t>(static_cast<int32_t>(gy * top[i] + fy * bottom[i] + 0.5));
}

void VerticalBlendSse2(const double* top, const double* bottom, double fy, size_t m, uint8_t* out) {
  const double gy = 1 - fy;
  const __m128d vg = _mm_set1_pd(gy), vf = _mm_set1_pd(fy), half = _mm_set1_pd(0.5);
  auto lanes = [&](size_t k) {
    const __m128d v =
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(vg, _mm_loadu_pd(top + k)), _mm_mul_pd(vf, _mm_loadu_pd(bottom + k))), half);
    // The truncating conversion leaves two int32 results in the low half of the register.
    return _mm_cvttpd_epi32(v);
  };
  size_t i = 0;
  for (; i + 8 <= m; i += 8) {
    // Pairs are joined into four ints, packed with signed saturation to 16 bits and then unsigned
    // saturation to bytes; only the low eight bytes are stored.
    const __m128i a = _mm_unpacklo_epi64(lanes(i), lanes(i + 2));
    const __m128i b = _mm_unpacklo_epi64(lanes(i + 4), lanes(i + 6));
    const __m128i words = _mm_packs_epi32(a, b);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
  }
  for (; i < m; ++i) out[i] = VerticalOne(top, bottom, gy, fy, i);
}

// Compiled for AVX2 whatever the build flags, and reached only through Kernels when UseFourLanes
// reports AVX2 support.
__attribute__((target("avx2"))) void VerticalBlendAvx2(const double* top, const double* bottom, double fy, size_t m,
                                                         uint8_t* out) {
  const double gy = 1 - fy;
  const __m256d vg = _mm256_set1_pd(gy), vf = _mm256_set1_pd(fy), half = _mm256_set1_pd(0.5);
  auto lanes = [&](size_t k) __attribute__((target("avx2"))) {
    const __m256d v = _mm256_add_pd(
        _mm256_add_pd(_mm256_mul_pd(vg, _mm256_loadu_pd(top + k)), _mm256_mul_pd(vf, _mm256_loadu_pd(bottom + k))),
        half);
    return _mm256_cvttpd_epi32(v);
  };
  size_t i = 0;
  for (; i + 16 <= m; i += 16) {
    const __m128i words0 = _mm_packs_epi32(lanes(i), lanes(i + 4));
    const __m128i words1 = _mm_packs_epi32(lanes(i + 8), lanes(i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words0, words1));
  }
  for (; i < m; ++i) out[i] = VerticalOne(top, bottom, gy, fy, i);
}

// v[3(x − x0) + c] = p[left[x] − base + c] keep[x] + p[right[x] − base + c] take[x] for
// x0 <= x < x1, c < 3: a pixel's three channels in one vector. Each pixel also writes the value after
// its three (the next pixel's first channel, or one spare value) and reads the value after each of
// its two source pixels, so p holds one value more than the source pixels read and v one more than
// 3 (x1 − x0).
using HorizontalBlendFn = void (*)(const double* p, int32_t base, const BilinearColumns& c, int32_t x0, int32_t x1,
                                   bool flat, double* v);

void HorizontalBlendSse2(const double* p, int32_t base, const BilinearColumns& c, int32_t x0, int32_t x1, bool flat,
                         double* v) {
  const int32_t* left = c.left.data();
  // With flat set, both taps read the left pixel, giving p·keep + p·take, the same sum Blend4
  // forms when p10 equals p00.
  const int32_t* right = flat ? c.left.data() : c.right.data();
  for (int32_t x = x0; x < x1; ++x, v += 3) {
    const __m128d k = _mm_set1_pd(c.keep[static_cast<size_t>(x)]), t = _mm_set1_pd(c.take[static_cast<size_t>(x)]);
    const double* a = p + (left[x] - base);
    const double* b = p + (right[x] - base);
    // Two-lane stores write v[0..3]; the fourth value is overwritten by the next pixel's first
    // channel or lands in the spare slot.
    _mm_storeu_pd(v, _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(a), k), _mm_mul_pd(_mm_loadu_pd(b), t)));
    _mm_storeu_pd(v + 2, _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(a + 2), k), _mm_mul_pd(_mm_loadu_pd(b + 2), t)));
  }
}

__attribute__((target("avx2"))) void HorizontalBlendAvx2(const double* p, int32_t base, const BilinearColumns& c,
                                                           int32_t x0, int32_t x1, bool flat, double* v) {
  const int32_t* left = c.left.data();
  const int32_t* right = flat ? c.left.data() : c.right.data();
  for (int32_t x = x0; x < x1; ++x, v += 3) {
    const __m256d k = _mm256_set1_pd(c.keep[static_cast<size_t>(x)]);
    const __m256d t = _mm256_set1_pd(c.take[static_cast<size_t>(x)]);
    // One four-lane load per tap reads four values starting at the pixel, the fourth being the
    // spare one.
    _mm256_storeu_pd(v, _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(p + (left[x] - base)), k),
                                      _mm256_mul_pd(_mm256_loadu_pd(p + (right[x] - base)), t)));
  }
}

// d[i] = p[i] for i < n.
void BytesToDoubles(const uint8_t* p, size_t n, double* d) {
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Bytes are zero-extended to 16 bits, then to 32 bits, before conversion to doubles.
    const __m128i lo = _mm_unpacklo_epi8(bytes, zero), hi = _mm_unpackhi_epi8(bytes, zero);
    const __m128i q[4] = {_mm_unpacklo_epi16(lo, zero), _mm_unpackhi_epi16(lo, zero), _mm_unpacklo_epi16(hi, zero),
                          _mm_unpackhi_epi16(hi, zero)};
    for (int k = 0; k < 4; ++k) {
      _mm_storeu_pd(d + i + 4 * k, _mm_cvtepi32_pd(q[k]));
      // The 0x0E shuffle moves the upper two ints down so they can be converted too.
      _mm_storeu_pd(d + i + 4 * k + 2, _mm_cvtepi32_pd(_mm_shuffle_epi32(q[k], 0x0E)));
    }
  }
  for (; i < n; ++i) d[i] = p[i];
}

struct RowKernels {
  HorizontalBlendFn horizontal;
  VerticalBlendFn vertical;
};

std::atomic<RowLanes> gLanes{RowLanes::Widest};

RowKernels Kernels() {
  // The setting is read on every call, so a SetRowLanes change applies from the next row blended.
  return UseFourLanes() ? RowKernels{HorizontalBlendAvx2, VerticalBlendAvx2}
                        : RowKernels{HorizontalBlendSse2, VerticalBlendSse2};
}

}  // namespace

// Relaxed order: only this flag is published, with no ordering against other data.
void SetRowLanes(RowLanes lanes) { gLanes.store(lanes, std::memory_order_relaxed); }

bool UseFourLanes() {
  // The CPU check runs once; the lane setting can still force the two-lane kernels.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 && gLanes.load(std::memory_order_relaxed) == RowLanes::Widest;
}

BilinearRowCache::BilinearRowCache(const Bitmap& plane, const BilinearColumns& columns, int32_t rowsKept)
    : plane_(&plane), columns_(&columns), kept_(static_cast<size_t>(rowsKept < 4 ? 4 : rowsKept)) {
  SetColumns(0, columns.n);
}

void BilinearRowCache::SetColumns(int32_t x0, int32_t x1) {
  const BilinearColumns& c = *columns_;
  x0_ = std::clamp(x0, 0, c.n);
  x1_ = std::clamp(x1, x0_, c.n);
  // Every slot is invalidated but keeps its buffer; used = 0 makes reset slots the first to be
  // replaced.
  for (Kept& k : kept_) k = Kept{-1, 0, std::move(k.blends)};
  // The source pixels these columns read.
  first_ = last_ = 0;
  // first_ and last_ are byte offsets, e.g. lefts 6 and 9 with rights 9 and 12 give first_ = 6,
  // last_ = 12.
  if (x1_ > x0_) first_ = last_ = c.left[static_cast<size_t>(x0_)];
  for (int32_t x = x0_; x < x1_; ++x) {
    first_ = std::min(first_, c.left[static_cast<size_t>(x)]);
    last_ = std::max(last_, c.right[static_cast<size_t>(x)]);
  }
}

const double* BilinearRowCache::Blends(int32_t row, bool flat) {
  // A row and its flat blend are stored separately, so the key doubles the row and adds the flag.
  const int64_t key = int64_t{row} * 2 + (flat ? 1 : 0);
  Kept* slot = &kept_[0];
  for (Kept& k : kept_) {
    if (k.key == key) {
      k.used = ++clock_;
      return k.blends.data();
    }
    // Scanning also tracks the slot with the oldest stamp, the one a miss replaces.
    if (k.used < slot->used) slot = &k;
  }
  slot->key = key;
  slot->used = ++clock_;
  // Three values per column plus the spare value the horizontal kernels write.
  slot->blends.resize(static_cast<size_t>(x1_ - x0_) * 3 + 1);
  if (x1_ == x0_) return slot->blends.data();
  // The source pixels the columns read, as doubles (each byte converted once, not once per
  // target that reads it), and one value more.
  const size_t count = static_cast<size_t>(last_ - first_) + 3;
  source_.resize(count + 1);
  BytesToDoubles(plane_->ScanLine(row) + first_, count, source_.data());
  // The extra value is what the kernels read after the last pixel.
  source_[count] = 0;
  Kernels().horizontal(source_.data(), first_, *columns_, x0_, x1_, flat, slot->blends.data());
  return slot->blends.data();
}

BilinearRowCache::Blended BilinearRowCache::Rows(const BilinearTap& ty) {
  const double* top = Blends(ty.index, false);
  // The top slot now holds the newest stamp, so this second lookup cannot replace it and top stays
  // valid.
  return {top, ty.next ? Blends(ty.index + 1, false) : Blends(ty.index, true)};
}

void BilinearRowCache::Samples(const BilinearTap& ty, uint8_t* out) {
  const BilinearColumns& c = *columns_;
  if (x1_ == x0_) return;
  const Blended rows = Rows(ty);
  // All 3·(x1 − x0) channel values are blended as one flat run.
  Kernels().vertical(rows.top, rows.bottom, ty.frac, static_cast<size_t>(x1_ - x0_) * 3, out);
  // The cached lower row blends its last column flat, while Blend4's rule mixes p01 with p00
  // there, so those pixels are recomputed.
  if (ty.next && !c.lastColumn.empty()) {
    // The last column above another row: its lower pair mixes the two rows.
    const uint8_t* rowA = plane_->ScanLine(ty.index);
    const uint8_t* rowB = plane_->ScanLine(ty.index + 1);
    for (int32_t x : c.lastColumn) {
      if (x < x0_ || x >= x1_) continue;
      const BilinearTap& t = c.taps[static_cast<size_t>(x)];
      const size_t off = static_cast<size_t>(t.index) * 3;
      Blend4(rowA + off, rowA + off, rowB + off, rowA + off, t.frac, ty.frac,
             out + static_cast<size_t>(x - x0_) * 3);
    }
  }
}

}  // namespace kavrin
