/*
 * Cuts channel values to a few levels. PosterizeChannels does the arithmetic on three values.
 * PosterizeTable runs it once for each value 0..255, so that PosterizeRow can map every byte of a
 * row with one lookup and no division.
 */
#include "filters/art_area/posterize.h"

#include "base/pixel.h"

namespace kavrin {

namespace {

// The cut of one value, before the clamp.
inline int32_t CutValue(int32_t c, int32_t step, int32_t factor) { return (c / step) * factor; }

}  // namespace

void PosterizeChannels(int32_t levels, int32_t& r, int32_t& g, int32_t& b) {
  if (levels == 1) {
    r = g = b = 128;
    return;
  }
  if (levels < 1 || levels > 256) return;  // no cut: step or factor would be 0
  const int32_t step = 256 / levels;
  // Example for levels = 3: step 85 and factor 128, so c = 255 gives 3 × 128 = 384. The clamp
  // below brings it to 255.
  const int32_t factor = 256 / (levels - 1);
  r = CutValue(r, step, factor);
  g = CutValue(g, step, factor);
  b = CutValue(b, step, factor);
  ClampChannels(r, g, b, 0, 255, 0, 255, 0, 255);
}

std::array<uint8_t, 256> PosterizeTable(int32_t levels) {
  std::array<uint8_t, 256> t{};
  for (int32_t c = 0; c < 256; ++c) {
    int32_t r = c, g = c, b = c;
    PosterizeChannels(levels, r, g, b);
    // All three channels start at c and get the same cut, so r alone holds the result.
    t[static_cast<size_t>(c)] = static_cast<uint8_t>(r);
  }
  return t;
}

void PosterizeRow(const std::array<uint8_t, 256>& table, const uint8_t* src, uint8_t* dst, int32_t width) {
  const int32_t n = width * 3;
  for (int32_t i = 0; i < n; ++i) dst[i] = table[src[i]];
}

}  // namespace kavrin
