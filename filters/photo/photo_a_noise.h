// Noise removal: means and rank statistics of a pixel and its 4 or 8 neighbours, channel by
// channel, with the neighbours outside the picture left out.
#pragma once

#include <cstdint>

#include "base/effect_state.h"

namespace kavrin {

// Centre weight of the Sobel-weighted mean from the three signed channel responses and the
// divisor p1 (not 0): |trunc(weighted grey of the responses / p1)|, in extended precision.
int32_t SobelCenterWeightWeighted(int32_t rb, int32_t rg, int32_t rr, int32_t p1);

// Sobel-weighted mean: the pixel counts with a weight of its edge response / P1.
// P1 = 0 leaves the picture unchanged.
void FilterNoiseRemovalSobelN4Weighted(EffectState& st);
void FilterNoiseRemovalSobelN4Average(EffectState& st);
void FilterNoiseRemovalSobelN4Lightness(EffectState& st);
void FilterNoiseRemovalSobelN8Weighted(EffectState& st);
void FilterNoiseRemovalSobelN8Average(EffectState& st);
void FilterNoiseRemovalSobelN8Lightness(EffectState& st);

// Median and weighted means of the middle ranks (no slots).
void FilterNoiseRemovalMedianMeanN4CenterHeavy(EffectState& st);
void FilterNoiseRemovalMedianMeanN4(EffectState& st);
void FilterNoiseRemovalMedianMeanN8CenterHeavy(EffectState& st);
void FilterNoiseRemovalMedianMeanN8(EffectState& st);
void FilterNoiseRemovalMedianN4(EffectState& st);
void FilterNoiseRemovalMedianN8(EffectState& st);

// Mean of the pixel and the neighbours closer than a threshold: P1 red, P2 green, P3 blue.
void FilterNoiseRemovalColorProximityN4(EffectState& st);
void FilterNoiseRemovalColorProximityN8(EffectState& st);

// Plain mean, the centre counted once or twice (no slots).
void FilterNoiseRemovalMeanN4CenterHeavy(EffectState& st);
void FilterNoiseRemovalMeanN4(EffectState& st);
void FilterNoiseRemovalMeanN8CenterHeavy(EffectState& st);
void FilterNoiseRemovalMeanN8(EffectState& st);

}  // namespace kavrin
