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

}  // namespace kavrin
