#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "base/numeric.h"

using kavrin::FixedRemainder;

// The multiply form equals the division for divisors and numerators at both ends of their range
// and for a spread of numerators between them.
TEST(FixedRemainder, EqualsTheDivisionEverywhere) {
  const uint32_t divisors[] = {1u, 2u, 3u, 7u, 255u, 1000u, 65537u, 123456789u, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu};
  for (uint32_t d : divisors) {
    const FixedRemainder mod(d);
    for (uint32_t x : {0u, 1u, d - 1, d, d + 1, 2 * d, 0x7fffffffu, 0x80000000u, 0xffffffffu})
      ASSERT_EQ(mod(x), x % d) << x << " mod " << d;
    uint64_t s = 0x9e3779b97f4a7c15ull ^ d;
    for (int i = 0; i < 100000; ++i) {
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      const uint32_t x = static_cast<uint32_t>(s >> 32);
      ASSERT_EQ(mod(x), x % d) << x << " mod " << d;
    }
  }
  EXPECT_EQ(FixedRemainder(0)(12345u), 0u);
  // The magnitude of a signed slot: −7 and 7 alike, INT32_MIN as 2^31.
  EXPECT_EQ(FixedRemainder::OfMagnitude(-7)(100u), 2u);
  EXPECT_EQ(FixedRemainder::OfMagnitude(7)(100u), 2u);
  EXPECT_EQ(FixedRemainder::OfMagnitude(INT32_MIN).Divisor(), 0x80000000u);
  EXPECT_EQ(FixedRemainder::OfMagnitude(INT32_MIN)(0x7fffffffu), 0x7fffffffu);
}
