/*
 * Keeps the shared generator's state in one global, with an optional injected clock for seeding.
 */
#include "base/random.h"

#include <ctime>

namespace kavrin {
namespace {

uint64_t g_state = 1;
std::function<int64_t()> g_clock;

}  // namespace

int32_t RandomNext() {
  g_state = g_state * ((uint64_t{346} << 32) + 20021u) + 1u;
  return static_cast<int32_t>((g_state >> 32) & 0x7fffffffu);
}

int32_t RandomBelow(int32_t n) {
  if (n <= 0) return 0;
  return RandomNext() % n;
}

// The product wraps in 32 bits before widening, so the state's high half is 0; v = 0 gives state
// 1.
void RandomSeed(uint32_t v) { g_state = static_cast<uint32_t>(v * 22695477u + 1u); }

void RandomSeedFromClock() {
  const int64_t seconds = g_clock ? g_clock() : static_cast<int64_t>(std::time(nullptr));
  RandomSeed(static_cast<uint32_t>(seconds));
}

uint64_t RandomGetState() { return g_state; }
void RandomSetState(uint64_t s) { g_state = s; }

void SetRandomClock(std::function<int64_t()> clock) { g_clock = std::move(clock); }

}  // namespace kavrin
