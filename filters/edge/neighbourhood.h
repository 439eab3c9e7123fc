// The 3 × 3 neighbourhood that the edge, relief, emboss and shading filters read, and the
// difference and gradient responses they share.
//
// A neighbourhood is three raw row pointers at the pixel's column and two byte offsets to the
// left and right neighbours. A neighbour outside the picture reads as the nearest pixel inside it
// (row above the first row = the first row, column left of the first column = the first column),
// so no read ever leaves the picture; the Has*() flags tell a response that wants to drop a
// missing row or column instead. Inner pixels use Nb3<true>, whose flags and offsets are
// constants, so the inner loop runs without a bounds test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin::edge {

template <bool kInner>
struct Nb3 {
  const uint8_t* u;  // the row above at the pixel (the pixel's own row when there is none)
  const uint8_t* m;  // the pixel itself
  const uint8_t* d;  // the row below at the pixel (the pixel's own row when there is none)
  int32_t lo = -3, ro = 3;  // byte offsets of the left and right neighbours (0 when missing)
  bool hl = true, hr = true, hu = true, hd = true;

  bool HasL() const { if constexpr (kInner) return true; else return hl; }
  bool HasR() const { if constexpr (kInner) return true; else return hr; }
  bool HasU() const { if constexpr (kInner) return true; else return hu; }
  bool HasD() const { if constexpr (kInner) return true; else return hd; }
  int32_t Lo() const { if constexpr (kInner) return -3; else return lo; }
  int32_t Ro() const { if constexpr (kInner) return 3; else return ro; }

  // The neighbour at (dx, dy), dx and dy in -1..1, clamped into the picture.
  template <int dx, int dy>
  int32_t At(int c) const {
    const uint8_t* row = dy < 0 ? u : (dy > 0 ? d : m);
    const int32_t off = dx < 0 ? Lo() : (dx > 0 ? Ro() : 0);
    return row[off + c];
  }
  int32_t C(int c) const { return m[c]; }
  int32_t L(int c) const { return At<-1, 0>(c); }
  int32_t R(int c) const { return At<1, 0>(c); }
  int32_t U(int c) const { return At<0, -1>(c); }
  int32_t D(int c) const { return At<0, 1>(c); }
  int32_t UL(int c) const { return At<-1, -1>(c); }
  int32_t UR(int c) const { return At<1, -1>(c); }
  int32_t DL(int c) const { return At<-1, 1>(c); }
  int32_t DR(int c) const { return At<1, 1>(c); }
};

// One pass over all rows: fn(nb, dstPixel) for every pixel, reading copy `src` and writing copy
// `dst` of the frame; after each row the cancel test, progress and pump of the frame. Rows run in
// parallel bands, so fn keeps no state from one pixel to the next.
// With a row function, the inner pixels of rows that have a row above and below and at least
// three pixels go to row(up, mid, dn, out) instead (row pointers at the row's start), the first
// and last pixel of those rows still to fn.
struct NoRowFn {};

template <class Fn, class RowFn = NoRowFn>
void NeighbourhoodPass(RunFrame& f, int src, int dst, Fn&& fn, RowFn&& row = RowFn{}) {
  const int32_t w = f.Width(), h = f.Height();
  ParallelRows(f.State(), h, [&](int32_t y) {
    const bool hu = y > 0, hd = y < h - 1;
    const uint8_t* mid = f.Row(src, y);
    const uint8_t* up = hu ? f.Row(src, y - 1) : mid;
    const uint8_t* dn = hd ? f.Row(src, y + 1) : mid;
    uint8_t* out = f.Row(dst, y);
    auto border = [&](int32_t x) {
      Nb3<false> n;
      const size_t o = static_cast<size_t>(x) * 3;
      n.u = up + o;
      n.m = mid + o;
      n.d = dn + o;
      n.hl = x > 0;
      n.hr = x < w - 1;
      n.hu = hu;
      n.hd = hd;
      n.lo = n.hl ? -3 : 0;
      n.ro = n.hr ? 3 : 0;
      fn(n, out + o);
    };
    if (hu && hd && w >= 3) {
      border(0);
      if constexpr (std::is_same_v<std::decay_t<RowFn>, NoRowFn>) {
        for (int32_t x = 1; x < w - 1; ++x) {
          const size_t o = static_cast<size_t>(x) * 3;
          Nb3<true> n{up + o, mid + o, dn + o};
          fn(n, out + o);
        }
      } else {
        row(up, mid, dn, out);
      }
      border(w - 1);
    } else {
      for (int32_t x = 0; x < w; ++x) border(x);
    }
  });
}

// The usual one-pass frame: copy 0 is the source, copy 1 the destination written back.
template <class Fn>
void RunNeighbourhood(EffectState& st, Fn&& fn) {
  RunFrame f(st, 2);
  NeighbourhoodPass(f, 0, 1, fn);
  f.WriteBack(1);
}

// ---- Linear responses a whole row at a time ----------------------------------------------------
//
// A response that is a sum of the nine taps times small whole numbers on inner pixels (the
// directional differences) is worked out for a row's inner bytes at once: every byte of a row is
// one channel of one pixel and its taps are the bytes 3 apart, so the same sum serves all three
// channels, eight bytes per vector step.

// The weights of a response on inner pixels, tap (dx, dy) at (dy + 1) × 3 + dx + 1: its value
// when that tap alone is 1. Only for responses that are linear there.
template <class Resp>
std::array<int32_t, 9> InnerWeights(Resp resp) {
  std::array<int32_t, 9> w{};
  for (int t = 0; t < 9; ++t) {
    uint8_t patch[3][9] = {};  // three rows of three pixels, channel 0 of tap t set
    patch[t / 3][(t % 3) * 3] = 1;
    const Nb3<true> n{patch[0] + 3, patch[1] + 3, patch[2] + 3};
    w[static_cast<size_t>(t)] = resp(n, 0);
  }
  return w;
}

// out[m] = the weighted sum of the taps of byte m, for m in [from, to) of a row (from ≥ 3,
// to + 3 ≤ the row's length). The sums must fit in 16 bits: 255 × the sum of |weights| ≤ 32767.
inline void WeightedTapRow(const std::array<int32_t, 9>& w, const uint8_t* up, const uint8_t* mid,
                           const uint8_t* dn, size_t from, size_t to, int16_t* out) {
  const uint8_t* rows[3] = {up, mid, dn};
  int taps = 0;
  const uint8_t* row[9];  // the tap's row; its byte for m is m + 3 × dx, dx = shift − 1
  size_t shift[9];
  int16_t weight[9];
  for (int t = 0; t < 9; ++t) {
    if (w[static_cast<size_t>(t)] == 0) continue;
    row[taps] = rows[t / 3];
    shift[taps] = static_cast<size_t>(t % 3) * 3;
    weight[taps++] = static_cast<int16_t>(w[static_cast<size_t>(t)]);
  }
  size_t m = from;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; m + 8 <= to; m += 8) {
    __m128i sum = zero;
    for (int i = 0; i < taps; ++i) {
      const uint8_t* p = row[i] + (m - 3) + shift[i];
      const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
      sum = _mm_add_epi16(sum, _mm_mullo_epi16(v, _mm_set1_epi16(weight[i])));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m), sum);
  }
#endif
  for (; m < to; ++m) {
    int32_t sum = 0;
    for (int i = 0; i < taps; ++i) sum += weight[i] * row[i][(m - 3) + shift[i]];
    out[m] = static_cast<int16_t>(sum);
  }
}

// A pass like NeighbourhoodPass whose inner pixels (rows with a row above and below, columns
// 1 .. w − 2, w ≥ 3) take a linear response from WeightedTapRow into a per-thread row of sums and
// then finish(sums, first, count, out) for count pixels from x = first (sums and out point at the
// row's start, channel order B, G, R); the other pixels go through fn as before. When the weights
// could overflow 16 bits every pixel goes through fn.
template <class Resp, class Fn, class Finish>
void LinearNeighbourhoodPass(RunFrame& f, int src, int dst, Resp resp, Fn&& fn, Finish&& finish) {
  const std::array<int32_t, 9> w = InnerWeights(resp);
  int32_t total = 0;
  for (int32_t v : w) total += v < 0 ? -v : v;
  if (total * 255 > 32767) {
    NeighbourhoodPass(f, src, dst, fn);
    return;
  }
  const int32_t width = f.Width();
  const size_t n3 = static_cast<size_t>(width) * 3;
  ScratchPerThread<std::vector<int16_t>> scratch([n3] { return std::vector<int16_t>(n3); });
  NeighbourhoodPass(f, src, dst, fn, [&](const uint8_t* up, const uint8_t* mid, const uint8_t* dn, uint8_t* out) {
    int16_t* sums = scratch.local().data();
    WeightedTapRow(w, up, mid, dn, 3, n3 - 3, sums);
    finish(sums, 1, width - 2, out);
  });
}

// ---- Directional differences (one channel c) -------------------------------------------------

// The pixel minus its neighbour at (dx, dy), the neighbour clamped into the picture.
template <int dx, int dy, class N>
inline int32_t DiffOne(const N& n, int c) {
  return n.C(c) - n.template At<dx, dy>(c);
}

// The neighbour at (dx, dy) minus the one at (-dx, -dy), both clamped into the picture.
template <int dx, int dy, class N>
inline int32_t DiffPair(const N& n, int c) {
  return n.template At<dx, dy>(c) - n.template At<-dx, -dy>(c);
}

// Band of three across a horizontal difference: over the rows y-1, y, y+1 that exist, the
// pixel at column x+dx minus the one at x-dx (columns clamped, missing rows dropped).
template <int dx, class N>
inline int32_t DiffBandH(const N& n, int c) {
  int32_t s = n.template At<dx, 0>(c) - n.template At<-dx, 0>(c);
  if (n.HasU()) s += n.template At<dx, -1>(c) - n.template At<-dx, -1>(c);
  if (n.HasD()) s += n.template At<dx, 1>(c) - n.template At<-dx, 1>(c);
  return s;
}

// Band of three across a vertical difference (rows clamped, missing columns dropped).
template <int dy, class N>
inline int32_t DiffBandV(const N& n, int c) {
  int32_t s = n.template At<0, dy>(c) - n.template At<0, -dy>(c);
  if (n.HasL()) s += n.template At<-1, dy>(c) - n.template At<-1, -dy>(c);
  if (n.HasR()) s += n.template At<1, dy>(c) - n.template At<1, -dy>(c);
  return s;
}

// Corner of three along a diagonal (dx, dy): in the first or last column the vertical part
// alone (rows clamped), else in the first or last row the horizontal part alone, else the three
// neighbours touching the (dx, dy) corner minus the three touching the opposite one.
template <int dx, int dy, class N>
inline int32_t DiffCorner(const N& n, int c) {
  if (!n.HasL() || !n.HasR()) return n.template At<0, dy>(c) - n.template At<0, -dy>(c);
  if (!n.HasU() || !n.HasD()) return n.template At<dx, 0>(c) - n.template At<-dx, 0>(c);
  return n.template At<dx, dy>(c) + n.template At<dx, 0>(c) + n.template At<0, dy>(c) -
         n.template At<-dx, -dy>(c) - n.template At<-dx, 0>(c) - n.template At<0, -dy>(c);
}

// ---- Gradient kernels -------------------------------------------------------------------------
//
// h works along the row (answers to vertical edges), v along the column. Laplacian borders are
// one-sided (a missing neighbour counts as the pixel). Line, Prewitt and Sobel h is 0 on the
// first and last column and drops the terms of a missing row; v likewise with rows and columns
// exchanged.

template <class N> inline int32_t LaplacianH(const N& n, int c) { return n.L(c) + n.R(c) - 2 * n.C(c); }
template <class N> inline int32_t LaplacianV(const N& n, int c) { return n.U(c) + n.D(c) - 2 * n.C(c); }
template <class N>
inline int32_t LaplacianN(const N& n, int c) {
  return n.L(c) + n.R(c) + n.U(c) + n.D(c) - 4 * n.C(c);
}

template <class N>
inline int32_t PrewittH(const N& n, int c) {
  if (!n.HasL() || !n.HasR()) return 0;
  int32_t s = n.L(c) - n.R(c);
  if (n.HasU()) s += n.UL(c) - n.UR(c);
  if (n.HasD()) s += n.DL(c) - n.DR(c);
  return s;
}
template <class N>
inline int32_t PrewittV(const N& n, int c) {
  if (!n.HasU() || !n.HasD()) return 0;
  int32_t s = n.U(c) - n.D(c);
  if (n.HasL()) s += n.UL(c) - n.DL(c);
  if (n.HasR()) s += n.UR(c) - n.DR(c);
  return s;
}
template <class N>
inline int32_t SobelH(const N& n, int c) {
  if (!n.HasL() || !n.HasR()) return 0;
  int32_t s = 2 * (n.L(c) - n.R(c));
  if (n.HasU()) s += n.UL(c) - n.UR(c);
  if (n.HasD()) s += n.DL(c) - n.DR(c);
  return s;
}
template <class N>
inline int32_t SobelV(const N& n, int c) {
  if (!n.HasU() || !n.HasD()) return 0;
  int32_t s = 2 * (n.U(c) - n.D(c));
  if (n.HasL()) s += n.UL(c) - n.DL(c);
  if (n.HasR()) s += n.UR(c) - n.DR(c);
  return s;
}
// Line: the middle column (row) minus the half sums of the two side columns (rows), each half
// sum rounded down on its own.
template <class N>
inline int32_t LineH(const N& n, int c) {
  if (!n.HasL() || !n.HasR()) return 0;
  int32_t mid = n.C(c), left = n.L(c), right = n.R(c);
  if (n.HasU()) { mid += n.U(c); left += n.UL(c); right += n.UR(c); }
  if (n.HasD()) { mid += n.D(c); left += n.DL(c); right += n.DR(c); }
  return mid - left / 2 - right / 2;
}
template <class N>
inline int32_t LineV(const N& n, int c) {
  if (!n.HasU() || !n.HasD()) return 0;
  int32_t mid = n.C(c), top = n.U(c), bottom = n.D(c);
  if (n.HasL()) { mid += n.L(c); top += n.UL(c); bottom += n.DL(c); }
  if (n.HasR()) { mid += n.R(c); top += n.UR(c); bottom += n.DR(c); }
  return mid - top / 2 - bottom / 2;
}

// ---- Output steps -----------------------------------------------------------------------------

inline uint8_t ClampByte64(int64_t v) { return static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v)); }

// Edge drawing: 255 minus the magnitude capped at 255.
inline uint8_t EdgeInk(int32_t m) {
  if (m < 0) m = -m;
  return static_cast<uint8_t>(255 - (m > 255 ? 255 : m));
}

// The finishing step of the relief filters: base colour, grey mix toward the Weighted grey of the
// unclamped values, clamp. Wide integers keep any slot value from overflowing; within the slider
// ranges every value is the same as in 32 bits.
struct BaseColorGrayMix {
  int64_t grayPct;           // P1: percent pulled toward grey (0 skips the step)
  int64_t baseR, baseG, baseB;  // P2, P3, P4
  bool folded;               // absolute value of response + base

  static BaseColorGrayMix FromSlots(const EffectState& st, bool folded) {
    return {st.P(1), st.P(2), st.P(3), st.P(4), folded};
  }

  // Responses of the pixel's red, green and blue channels; writes B, G, R.
  void Apply(int32_t rR, int32_t rG, int32_t rB, uint8_t* dst) const {
    int64_t r = rR + baseR, g = rG + baseG, b = rB + baseB;
    if (folded) {
      r = r < 0 ? -r : r;
      g = g < 0 ? -g : g;
      b = b < 0 ? -b : b;
    }
    if (grayPct != 0) {
      const int64_t grey = (299 * r + 587 * g + 114 * b) / 1000;
      r -= (r - grey) * grayPct / 100;
      g -= (g - grey) * grayPct / 100;
      b -= (b - grey) * grayPct / 100;
    }
    dst[0] = ClampByte64(b);
    dst[1] = ClampByte64(g);
    dst[2] = ClampByte64(r);
  }

  // Apply for `count` pixels from pixel `first` of a row, their responses given as B, G, R sums
  // (resp and dst at the row's start, |response| ≤ 32767). With the slots inside the sliders'
  // reach (grey 0 .. 100 %, base colours within ±65536) every intermediate fits in 32 bits, so
  // the narrow step gives the same numbers as the wide one; at 100 % each channel becomes the
  // grey itself (r − (r − grey) × 100 / 100 = grey).
  void ApplyRow(const int16_t* resp, int32_t first, int32_t count, uint8_t* dst) const {
    const size_t from = static_cast<size_t>(first) * 3, to = from + static_cast<size_t>(count) * 3;
    auto narrow = [](int64_t v) { return v >= -65536 && v <= 65536; };
    if (grayPct < 0 || grayPct > 100 || !narrow(baseR) || !narrow(baseG) || !narrow(baseB)) {
      for (size_t k = from; k < to; k += 3) Apply(resp[k + 2], resp[k + 1], resp[k], dst + k);
      return;
    }
    const int32_t bR = static_cast<int32_t>(baseR), bG = static_cast<int32_t>(baseG), bB = static_cast<int32_t>(baseB);
    const int32_t pct = static_cast<int32_t>(grayPct);
    auto clamp = [](int32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v)); };
    auto run = [&](auto mode) {
      constexpr int kMode = decltype(mode)::value;  // 0: no grey step, 100: all grey, else pct
      for (size_t k = from; k < to; k += 3) {
        int32_t r = resp[k + 2] + bR, g = resp[k + 1] + bG, b = resp[k] + bB;
        if (folded) {
          r = r < 0 ? -r : r;
          g = g < 0 ? -g : g;
          b = b < 0 ? -b : b;
        }
        if constexpr (kMode == 100) {
          r = g = b = (299 * r + 587 * g + 114 * b) / 1000;
        } else if constexpr (kMode != 0) {
          const int32_t grey = (299 * r + 587 * g + 114 * b) / 1000;
          r -= (r - grey) * pct / 100;
          g -= (g - grey) * pct / 100;
          b -= (b - grey) * pct / 100;
        }
        dst[k] = clamp(b);
        dst[k + 1] = clamp(g);
        dst[k + 2] = clamp(r);
      }
    };
    if (pct == 0)
      run(std::integral_constant<int, 0>{});
    else if (pct == 100)
      run(std::integral_constant<int, 100>{});
    else
      run(std::integral_constant<int, 1>{});
  }
};

}  // namespace kavrin::edge
