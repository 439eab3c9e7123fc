// Colour and tone one-off filters: each pixel changed from its own three channels alone.
#pragma once

#include "base/effect_state.h"

namespace kavrin {

// P1 and P2 are the input low and high ends, stretched to 0 and 255.
void FilterHistogramStretch(EffectState& st);
void FilterPosterization(EffectState& st);
void FilterBlacken(EffectState& st);
void FilterSaturationInvert(EffectState& st);
void FilterSaturationChange(EffectState& st);
void FilterDetailEnhance(EffectState& st);
// P1, P2, P3 are added to red, green, blue modulo 256.
void FilterColorShift(EffectState& st);
void FilterColorInfoExtractRgbB(EffectState& st);
void FilterColorInfoExtractRgbG(EffectState& st);
void FilterColorInfoExtractRgbR(EffectState& st);
void FilterColorInfoSwapHlsLS(EffectState& st);
void FilterColorInfoSwapRgbBR(EffectState& st);
void FilterColorInfoSwapRgbGB(EffectState& st);
void FilterColorInfoSwapRgbRG(EffectState& st);
// P1 to P6 are the output hues, in degrees, for input hues 0, 60, …, 300.
void FilterHueAdjust(EffectState& st);
void FilterHueInvert(EffectState& st);
void FilterHueChange(EffectState& st);
void FilterColorOffset(EffectState& st);
void FilterComponentExtractRgbB(EffectState& st);
void FilterComponentExtractRgbG(EffectState& st);
void FilterComponentExtractRgbR(EffectState& st);
// P1, P2, P3 scale the red, green and blue of the grey value, each over 255.
void FilterMonochromeWeighted(EffectState& st);
void FilterMonochromeAverage(EffectState& st);
void FilterMonochromeLightness(EffectState& st);

}  // namespace kavrin
