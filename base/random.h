// The process-wide pseudo-random generator that filters, blend modes and tools share.
//
// 64-bit state s. A draw sets s := s × (346 × 2^32 + 20021) + 1 (mod 2^64) and returns the upper
// 32 bits of the new s with the top bit cleared: an integer 0 .. 2147483647. Seeding with v sets
// the low 32 bits of s to v × 22695477 + 1 (mod 2^32) and the high 32 bits to 0. Before any
// seeding s is 1. Callers take the remainder of a draw by n (0 .. n-1).
//
// One operation runs at a time (on the ui thread or on the one worker), so the state is a
// plain global without locking.
#pragma once

#include <cstdint>
#include <functional>

namespace kavrin {

// Next draw, 0 .. 2147483647.
int32_t RandomNext();
// Draw modulo n (n > 0); n <= 0 gives 0 without drawing.
int32_t RandomBelow(int32_t n);
// Seeds with v.
void RandomSeed(uint32_t v);
// Seeds from the clock: the current calendar time in whole seconds since 1970.
void RandomSeedFromClock();

// Raw state access (tests, and code that must restore the sequence).
uint64_t RandomGetState();
void RandomSetState(uint64_t s);

// The clock RandomSeedFromClock reads (seconds since 1970). Tests inject a fixed clock;
// passing an empty function restores the system clock.
void SetRandomClock(std::function<int64_t()> clock);

// The state of the shared generator after n more draws from state s, in O(log n):
// the step s -> a × s + 1 composed with itself. A filter whose rows draw a known number of values
// each starts row y from the state after the draws of the rows above it, and leaves the shared
// state where the one-thread run leaves it.
inline uint64_t RandomStateAfter(uint64_t s, uint64_t n) {
  uint64_t mul = (uint64_t{346} << 32) + 20021u, add = 1;  // one step: s -> mul × s + add
  uint64_t accMul = 1, accAdd = 0;                          // n steps so far
  while (n) {
    if (n & 1) {
      accMul = accMul * mul;
      accAdd = accAdd * mul + add;
    }
    add = add * mul + add;
    mul = mul * mul;
    n >>= 1;
  }
  return accMul * s + accAdd;
}

// The shared generator's draws within one row of a parallel run, from the state the row starts at
// (RandomStateAfter): Next and Below draw as RandomNext and RandomBelow do. Rows in parallel
// bands draw through one of these each (base/parallel_rows.h), never through RandomNext.
struct RowRandom {
  uint64_t s;
  int32_t Next() {
    s = s * ((uint64_t{346} << 32) + 20021u) + 1u;
    return static_cast<int32_t>((s >> 32) & 0x7fffffffu);
  }
  int32_t Below(int32_t n) { return n <= 0 ? 0 : Next() % n; }
};

}  // namespace kavrin
