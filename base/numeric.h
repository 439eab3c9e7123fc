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

// x mod d for a divisor fixed over a loop, by two multiplications instead of a division: with
// c = floor((2^64 − 1) / d) + 1, x mod d is the high 64 bits of (c × x mod 2^64) × d, exactly, for
// every 32-bit x and every d from 1 to 2^32 − 1 (d = 1 gives c = 0 and the remainder 0). d = 0
// gives 0; callers test for it where it means something else.
class FixedRemainder {
 public:
  explicit FixedRemainder(uint32_t d) : d_(d), c_(d ? UINT64_MAX / d + 1 : 0) {}
  // The remainder by |a| (a = INT32_MIN included).
  static FixedRemainder OfMagnitude(int32_t a) {
    return FixedRemainder(a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a));
  }
  uint32_t operator()(uint32_t x) const {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(c_ * x) * d_) >> 64);
  }
  uint32_t Divisor() const { return d_; }

 private:
  uint32_t d_;
  uint64_t c_;
};

}  // namespace kavrin
