// The tabled HLS round trips of correction/hls_turn.h four pixels at a time, with the 256-bit
// vector instructions of processors that have them (AVX2). Lane by lane they are the same IEEE
// operations in the same order as TabledTurn and TabledHueTurn16 (no fused multiply-add), so the
// values are the same; the runs use them where Available() and fall back to the one-pixel forms.
//
// A kernel takes n pixels of a row (B, G, R bytes; n a multiple of 4) and writes each pixel's
// processed channels, before the mask blend, into r[i], g[i], b[i].
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "correction/hls_turn.h"

namespace kavrin::hlswide {

// The processor has the instructions, and the tests have not switched them off.
bool Available();
// Tests compare the two forms: false makes Available() false until it is set true again.
void Allow(bool allowed);

// The colour balance: step 1 as three maps (B, G, R order, clamped), then the HLS steps whose
// table is not null (hue with its shift, lightness, saturation), each clamped and, with a weight
// table (ApplyToneRangeExt by [o × 256 + p]), weighted against the channels it began with.
struct ColorBalanceQuads {
  const std::array<std::array<uint8_t, 256>, 3>* shifts = nullptr;  // [0] R, [1] G, [2] B
  const hlsturn::Mix* hue = nullptr;
  int32_t hue_shift = 0;
  const hlsturn::Mix* lightness = nullptr;
  const hlsturn::Mix* saturation = nullptr;
  const int32_t* weights = nullptr;
};
void RunColorBalance(const ColorBalanceQuads& q, const uint8_t* src, int32_t n, int32_t* r, int32_t* g, int32_t* b);

// The hue dialog: 16-bit round trip through the map (TabledHueTurn16), then clamp, weight against
// the unprocessed channels (when a table is given), clamp.
struct HueQuads {
  const std::vector<double>* map = nullptr;
  const hlsturn::Mix* mix = nullptr;  // MixTable<16>(Unchanged)
  const int32_t* weights = nullptr;
};
void RunHue(const HueQuads& q, const uint8_t* src, int32_t n, int32_t* r, int32_t* g, int32_t* b);

}  // namespace kavrin::hlswide
