// Sepia: every pixel reduced to a grey, tinted with one hue at a fixed saturation and passed
// through a tone table.
#pragma once

#include <array>
#include <cstdint>

#include "base/effect_state.h"

namespace kavrin {

// The tone table of exponent p1 / 100: entry i is trunc(pow(i / 255, p1 / 100) × 255), held
// as computed (a slot of 0 or below can give entries outside 0..255; they are clamped later).
std::array<int32_t, 256> SepiaToneTable(int32_t p1);

// The tint of grey g at hue `degrees`, before the tone table: channels 0..255.
void SepiaTint(int32_t g, int32_t degrees, int32_t& r, int32_t& gr, int32_t& b);

// P1 tone exponent in hundredths, P2 hue in degrees. One work copy, changed in place.
void FilterSepiaWeighted(EffectState& st);
void FilterSepiaAverage(EffectState& st);
void FilterSepiaLightness(EffectState& st);

}  // namespace kavrin
