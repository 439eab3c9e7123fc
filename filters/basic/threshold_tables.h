// The four 16 × 16 threshold tables of the ordered two-colour patterns.
//
// Each table holds 256 entries, 16 rows of 16 stored row by row, on the 0..255 scale of a
// density. Pixel (x, y) uses the entry in row y mod 16, column x mod 16. The flat patterns of the
// undercoat category and the photo pattern filters share these values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kavrin {

using ThresholdTable16 = std::array<int32_t, 256>;

// Bayer index matrix plus one, capped at 255 (1..255, 255 twice, 0 absent).
extern const ThresholdTable16 BayerMatrix16;
// Line screen: fills whole rows as the density rises (0..255, each once).
extern const ThresholdTable16 LineScreenMatrix16;
// Spiral: a literal table (42 and 255 twice, 0 and 32 absent).
extern const ThresholdTable16 SpiralMatrix16;
// Halftone dot (1..255, 255 twice, 0 absent).
extern const ThresholdTable16 HalftoneDotMatrix16;

// Entry of a table for pixel (x, y), x and y >= 0.
inline int32_t ThresholdAt(const ThresholdTable16& t, int32_t x, int32_t y) {
  return t[static_cast<size_t>((y & 15) * 16 + (x & 15))];
}

}  // namespace kavrin
