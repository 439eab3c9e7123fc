#include "geometry/bilinear.h"

#include <emmintrin.h>

#include <vector>

#include "base/numeric.h"

namespace kavrin {

namespace {

// One channel triple from the four neighbours; weights as in the header.
inline void Blend4(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11,
                   double fx, double fy, uint8_t* out) {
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
  if (dw < 1 || dh < 1 || sw <= 0 || sh <= 0) return target;
  target.SetSize(dw, dh);

  // Per target column: source column, whether a right neighbour exists, and the weight.
  std::vector<int32_t> xs(static_cast<size_t>(dw));
  std::vector<uint8_t> has_right(static_cast<size_t>(dw));
  std::vector<double> fxs(static_cast<size_t>(dw));
  for (int32_t x = 0; x < dw; ++x) {
    const double sx = static_cast<double>(x) * sw / dw;
    const int32_t ix = ToIndex(sx, sw);
    xs[static_cast<size_t>(x)] = ix;
    has_right[static_cast<size_t>(x)] = ix < sw - 1;
    fxs[static_cast<size_t>(x)] = sx - ix;
  }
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
      const size_t off = static_cast<size_t>(xs[i]) * 3;
      const uint8_t* p00 = r0 + off;
      const uint8_t* p10 = has_right[i] ? p00 + 3 : p00;
      const uint8_t* p01 = r1 + off;
      const uint8_t* p11 = (has_right[i] && below) ? p01 + 3 : p00;
      Blend4(p00, p10, p01, p11, fxs[i], fy, out + i * 3);
    }
    if (sink) {
      sink->ReportProgress(dh, y);
      sink->Pump();
    }
  }
  return target;
}

BilinearTap MakeBilinearTap(double s, int32_t size) {
  BilinearTap t;
  if (size <= 0) return t;
  t.index = ToIndex(s, size);
  t.frac = s - t.index;
  if (!(t.frac >= 0 && t.frac < 1)) t.frac = 0;  // outside the plane (or NaN): the border pixel alone
  t.next = t.index < size - 1;
  return t;
}

void BilinearRowSamples(const uint8_t* rowA, const uint8_t* rowB, bool below, double fy,
                        const BilinearTap* taps, int32_t n, uint8_t* out) {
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


BilinearColumns::BilinearColumns(const BilinearTap* t, int32_t count) : n(count < 0 ? 0 : count), taps(t, t + n) {
  const size_t m = static_cast<size_t>(n) * 3;
  left.resize(m);
  right.resize(m);
  keep.resize(m);
  take.resize(m);
  for (int32_t x = 0; x < n; ++x) {
    const BilinearTap& tap = taps[static_cast<size_t>(x)];
    const int32_t off = tap.index * 3;
    for (int32_t c = 0; c < 3; ++c) {
      const size_t i = static_cast<size_t>(x) * 3 + static_cast<size_t>(c);
      left[i] = off + c;
      right[i] = (tap.next ? off + 3 : off) + c;
      keep[i] = 1 - tap.frac;
      take[i] = tap.frac;
    }
    if (!tap.next) lastColumn.push_back(x);
  }
}

BilinearRowCache::BilinearRowCache(const Bitmap& plane, const BilinearColumns& columns, int32_t rowsKept)
    : plane_(&plane), columns_(&columns), kept_(static_cast<size_t>(rowsKept < 2 ? 2 : rowsKept)) {}

const double* BilinearRowCache::Blends(int32_t row, bool flat) {
  const int64_t key = int64_t{row} * 2 + (flat ? 1 : 0);
  Kept* slot = &kept_[0];
  for (Kept& k : kept_) {
    if (k.key == key) {
      k.used = ++clock_;
      return k.blends.data();
    }
    if (k.used < slot->used) slot = &k;
  }
  const BilinearColumns& c = *columns_;
  const size_t m = c.left.size();
  slot->key = key;
  slot->used = ++clock_;
  slot->blends.resize(m);
  double* v = slot->blends.data();
  const uint8_t* p = plane_->ScanLine(row);
  const int32_t* left = c.left.data();
  const int32_t* right = flat ? c.left.data() : c.right.data();
  const double* keep = c.keep.data();
  const double* take = c.take.data();
  for (size_t i = 0; i < m; ++i) v[i] = p[left[i]] * keep[i] + p[right[i]] * take[i];
  return v;
}

void BilinearRowCache::Samples(const BilinearTap& ty, uint8_t* out) {
  const BilinearColumns& c = *columns_;
  const size_t m = c.left.size();
  if (m == 0) return;
  const double* top = Blends(ty.index, false);
  const double* bottom = ty.next ? Blends(ty.index + 1, false) : Blends(ty.index, true);
  const double fy = ty.frac;
  const double gy = 1 - fy;
  // (1 − fy) top + fy bottom, then + 0.5 and truncated: eight values at a time in two-lane
  // vectors (the same operations in the same order as one at a time).
  const __m128d vg = _mm_set1_pd(gy), vf = _mm_set1_pd(fy), half = _mm_set1_pd(0.5);
  size_t i = 0;
  auto lanes = [&](size_t k) {
    const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(vg, _mm_loadu_pd(top + k)), _mm_mul_pd(vf, _mm_loadu_pd(bottom + k))), half);
    return _mm_cvttpd_epi32(v);
  };
  for (; i + 8 <= m; i += 8) {
    const __m128i a = _mm_unpacklo_epi64(lanes(i), lanes(i + 2));
    const __m128i b = _mm_unpacklo_epi64(lanes(i + 4), lanes(i + 6));
    const __m128i words = _mm_packs_epi32(a, b);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
  }
  for (; i < m; ++i) out[i] = static_cast<uint8_t>(static_cast<int32_t>(gy * top[i] + fy * bottom[i] + 0.5));
  if (ty.next && !c.lastColumn.empty()) {
    // The last column above another row: its lower pair mixes the two rows.
    const uint8_t* rowA = plane_->ScanLine(ty.index);
    const uint8_t* rowB = plane_->ScanLine(ty.index + 1);
    for (int32_t x : c.lastColumn) {
      const BilinearTap& t = c.taps[static_cast<size_t>(x)];
      const size_t off = static_cast<size_t>(t.index) * 3;
      Blend4(rowA + off, rowA + off, rowB + off, rowA + off, t.frac, fy, out + static_cast<size_t>(x) * 3);
    }
  }
}

}  // namespace kavrin
