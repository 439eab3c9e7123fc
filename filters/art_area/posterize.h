// The level cut of the three channels, shared by the poster and lithograph filters, the
// posterization filter and the posterize dialog.
//
// levels = 1: every channel becomes 128. levels of 2 or more: step = 256 / levels and
// factor = 256 / (levels - 1) (integer divisions); a channel c becomes (c / step) × factor,
// then clamped to 0..255. Levels below 1 or above 256 would divide by zero; there the
// channels keep their values.
#pragma once

#include <array>
#include <cstdint>

namespace kavrin {

// Cuts r, g and b (each 0..255) to `levels` levels, in place.
void PosterizeChannels(int32_t levels, int32_t& r, int32_t& g, int32_t& b);

// The same cut of one channel value, as a 256-entry table (what the pixel loops use).
std::array<uint8_t, 256> PosterizeTable(int32_t levels);

// Cuts `width` B,G,R pixels from src into dst through a table of PosterizeTable (src may be dst).
void PosterizeRow(const std::array<uint8_t, 256>& table, const uint8_t* src, uint8_t* dst, int32_t width);

}  // namespace kavrin
