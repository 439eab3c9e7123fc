// Number rules shared by the engines.
//
// Integer work is int32_t and C++ division truncates toward zero (never replace it by a shift).
// Every real position becomes an integer through ToInt (truncation toward zero that saturates:
// NaN gives 0, infinities and huge values the int32 limits), so no cast is ever undefined.
#pragma once

#include <cstdint>
#include <limits>

namespace kavrin {

template <typename F>
inline int32_t ToInt(F v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<F>(2147483647.0)) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<F>(-2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Index into 0 .. n-1 from a real position: truncates, then clamps.
template <typename F>
inline int32_t ToIndex(F v, int32_t n) {
  int32_t i = ToInt(v);
  if (i < 0) return 0;
  if (i >= n) return n > 0 ? n - 1 : 0;
  return i;
}

// Remainder in 0 .. n-1 for any a (n > 0).
inline int32_t PosMod(int32_t a, int32_t n) {
  const int32_t r = a % n;
  return r < 0 ? r + n : r;
}

// A divisor that input can make 0 or negative: at least 1.
inline int32_t AtLeast1(int32_t v) { return v < 1 ? 1 : v; }

inline int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace kavrin
