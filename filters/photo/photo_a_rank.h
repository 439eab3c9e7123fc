// Ranking of the 3 × 3 (or 4-neighbour) values around every inner pixel of a row at once: sorting
// networks over the row's bytes, sixteen channel values per instruction.
// Only values are ranked, so this gives what sorting each window would.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavrin::rank {

inline void Order(uint8_t& a, uint8_t& b) {
  const uint8_t lo = a < b ? a : b;
  const uint8_t hi = a < b ? b : a;
  a = lo;
  b = hi;
}

// Byte m of the row `cur`: the nine values of its 3 × 3 window (m - 3 and m + 3 are the same
// channel of the pixels left and right) sorted ascending, combine(s) stored at out[m].
template <class Combine>
inline void Rank9One(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, size_t m,
                     uint8_t* out, Combine combine) {
  uint8_t s[9] = {up[m - 3], up[m], up[m + 3], cur[m - 3], cur[m], cur[m + 3], dn[m - 3], dn[m], dn[m + 3]};
  Order(s[0], s[3]); Order(s[1], s[7]); Order(s[2], s[5]); Order(s[4], s[8]);
  Order(s[0], s[7]); Order(s[2], s[4]); Order(s[3], s[8]); Order(s[5], s[6]);
  Order(s[0], s[2]); Order(s[1], s[3]); Order(s[4], s[5]); Order(s[7], s[8]);
  Order(s[1], s[4]); Order(s[3], s[6]); Order(s[5], s[7]);
  Order(s[0], s[1]); Order(s[2], s[4]); Order(s[3], s[5]); Order(s[6], s[8]);
  Order(s[2], s[3]); Order(s[4], s[5]); Order(s[6], s[7]);
  Order(s[1], s[2]); Order(s[3], s[4]); Order(s[5], s[6]);
  out[m] = combine(s);
}

// The same for the five values of the centre and its 4 neighbours.
template <class Combine>
inline void Rank5One(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, size_t m,
                     uint8_t* out, Combine combine) {
  uint8_t s[5] = {up[m], cur[m - 3], cur[m], cur[m + 3], dn[m]};
  Order(s[0], s[3]); Order(s[1], s[4]);
  Order(s[0], s[2]); Order(s[1], s[3]);
  Order(s[0], s[1]); Order(s[2], s[4]);
  Order(s[1], s[2]); Order(s[3], s[4]);
  Order(s[2], s[3]);
  out[m] = combine(s);
}

#if defined(__SSE2__)
inline void Order(__m128i& a, __m128i& b) {
  const __m128i lo = _mm_min_epu8(a, b);
  b = _mm_max_epu8(a, b);
  a = lo;
}
inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

// Every byte m in [from, to) of a row (from ≥ 3, to + 3 ≤ the row's length): 16 bytes at a time
// in vector registers where the processor has them, then the rest one by one.
template <class Combine>
inline void Rank9Row(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, size_t from, size_t to,
                     uint8_t* out, Combine combine) {
  size_t m0 = from;
#if defined(__SSE2__)
  for (; m0 + 16 <= to; m0 += 16) {
    __m128i v[9] = {Load(up + m0 - 3),  Load(up + m0),  Load(up + m0 + 3),
                    Load(cur + m0 - 3), Load(cur + m0), Load(cur + m0 + 3),
                    Load(dn + m0 - 3),  Load(dn + m0),  Load(dn + m0 + 3)};
    Order(v[0], v[3]); Order(v[1], v[7]); Order(v[2], v[5]); Order(v[4], v[8]);
    Order(v[0], v[7]); Order(v[2], v[4]); Order(v[3], v[8]); Order(v[5], v[6]);
    Order(v[0], v[2]); Order(v[1], v[3]); Order(v[4], v[5]); Order(v[7], v[8]);
    Order(v[1], v[4]); Order(v[3], v[6]); Order(v[5], v[7]);
    Order(v[0], v[1]); Order(v[2], v[4]); Order(v[3], v[5]); Order(v[6], v[8]);
    Order(v[2], v[3]); Order(v[4], v[5]); Order(v[6], v[7]);
    Order(v[1], v[2]); Order(v[3], v[4]); Order(v[5], v[6]);
    alignas(16) uint8_t ranks[9][16];
    for (int r = 0; r < 9; ++r) _mm_store_si128(reinterpret_cast<__m128i*>(ranks[r]), v[r]);
    for (int l = 0; l < 16; ++l) {
      const uint8_t s[9] = {ranks[0][l], ranks[1][l], ranks[2][l], ranks[3][l], ranks[4][l],
                            ranks[5][l], ranks[6][l], ranks[7][l], ranks[8][l]};
      out[m0 + static_cast<size_t>(l)] = combine(s);
    }
  }
#endif
  for (size_t m = m0; m < to; ++m) Rank9One(up, cur, dn, m, out, combine);
}

// The middle one of three values.
inline uint8_t Median3(uint8_t a, uint8_t b, uint8_t c) {
  Order(a, b);
  return c >= b ? b : (c > a ? c : a);
}

// The median alone of every byte m in [from, to) (the same bounds): the middle value of the nine
// is the middle one of (the largest of the three column minima, the middle of the three column
// middles, the smallest of the three column maxima), so each window needs its three columns
// sorted and a few minima and maxima instead of a whole sort; the vector form stores sixteen
// medians at once.

inline void Median9Row(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, size_t from, size_t to,
                       uint8_t* out) {
  size_t m0 = from;
#if defined(__SSE2__)
  for (; m0 + 16 <= to; m0 += 16) {
    __m128i lo[3], mid[3], hi[3];
    for (int i = 0; i < 3; ++i) {  // columns m - 3, m, m + 3
      const size_t at = m0 + static_cast<size_t>(i) * 3 - 3;
      __m128i a = Load(up + at), b = Load(cur + at), c = Load(dn + at);
      Order(a, b);
      Order(b, c);
      Order(a, b);
      lo[i] = a;
      mid[i] = b;
      hi[i] = c;
    }
    __m128i a = _mm_max_epu8(_mm_max_epu8(lo[0], lo[1]), lo[2]);
    __m128i b = mid[0], c = mid[1], d = mid[2];
    Order(b, c);
    Order(c, d);
    Order(b, c);  // c: the middle of the middles
    __m128i e = _mm_min_epu8(_mm_min_epu8(hi[0], hi[1]), hi[2]);
    Order(a, c);
    Order(c, e);
    Order(a, c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m0), c);
  }
#endif
  for (size_t m = m0; m < to; ++m) {
    uint8_t lo[3], mid[3], hi[3];
    for (int i = 0; i < 3; ++i) {
      const size_t at = m + static_cast<size_t>(i) * 3 - 3;
      uint8_t a = up[at], b = cur[at], c = dn[at];
      Order(a, b);
      Order(b, c);
      Order(a, b);
      lo[i] = a;
      mid[i] = b;
      hi[i] = c;
    }
    const uint8_t a = lo[0] > lo[1] ? (lo[0] > lo[2] ? lo[0] : lo[2]) : (lo[1] > lo[2] ? lo[1] : lo[2]);
    const uint8_t e = hi[0] < hi[1] ? (hi[0] < hi[2] ? hi[0] : hi[2]) : (hi[1] < hi[2] ? hi[1] : hi[2]);
    out[m] = Median3(a, Median3(mid[0], mid[1], mid[2]), e);
  }
}

template <class Combine>
inline void Rank5Row(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, size_t from, size_t to,
                     uint8_t* out, Combine combine) {
  size_t m0 = from;
#if defined(__SSE2__)
  for (; m0 + 16 <= to; m0 += 16) {
    __m128i v[5] = {Load(up + m0), Load(cur + m0 - 3), Load(cur + m0), Load(cur + m0 + 3), Load(dn + m0)};
    Order(v[0], v[3]); Order(v[1], v[4]);
    Order(v[0], v[2]); Order(v[1], v[3]);
    Order(v[0], v[1]); Order(v[2], v[4]);
    Order(v[1], v[2]); Order(v[3], v[4]);
    Order(v[2], v[3]);
    alignas(16) uint8_t ranks[5][16];
    for (int r = 0; r < 5; ++r) _mm_store_si128(reinterpret_cast<__m128i*>(ranks[r]), v[r]);
    for (int l = 0; l < 16; ++l) {
      const uint8_t s[5] = {ranks[0][l], ranks[1][l], ranks[2][l], ranks[3][l], ranks[4][l]};
      out[m0 + static_cast<size_t>(l)] = combine(s);
    }
  }
#endif
  for (size_t m = m0; m < to; ++m) Rank5One(up, cur, dn, m, out, combine);
}

}  // namespace kavrin::rank
