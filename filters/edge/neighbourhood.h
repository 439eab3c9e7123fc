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

#include <cstdint>
#include <cstdlib>

#include "filters/parallel_rows.h"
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
template <class Fn>
void NeighbourhoodPass(RunFrame& f, int src, int dst, Fn&& fn) {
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
      for (int32_t x = 1; x < w - 1; ++x) {
        const size_t o = static_cast<size_t>(x) * 3;
        Nb3<true> n{up + o, mid + o, dn + o};
        fn(n, out + o);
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
};

}  // namespace kavrin::edge
