// Per-pixel colour filters: channel rank, transfer curves (alien maps, gamma), grey conversions,
// gradient maps, contrast, thresholds and solarization.
#pragma once

#include <cstdint>
#include <vector>

#include "base/effect_state.h"

namespace kavrin {

// Channel rank: the largest or smallest of R, G, B (ties: R before G before B).
void FilterRgbEmphasis1(EffectState& st);
void FilterRgbEmphasis2(EffectState& st);
void FilterRgbMinimum1(EffectState& st);
void FilterRgbMinimum2(EffectState& st);
void FilterRgbMinimum3(EffectState& st);
void FilterRgbMaximum1(EffectState& st);
void FilterRgbMaximum2(EffectState& st);
void FilterRgbMaximum3(EffectState& st);

// Transfer curves.
void FilterAlienMap1Cos(EffectState& st);
void FilterAlienMap1Sin(EffectState& st);
void FilterAlienMap2Cos(EffectState& st);
void FilterAlienMap2Sin(EffectState& st);
// Power curve 255·(v/255)^(P1/100); P1 = 100 leaves the picture unchanged. Also the gamma step
// the effect dialogs run before their own filters.
void FilterGammaCorrection(EffectState& st);

// Gradient maps, grey conversions, contrast and thresholds.
void FilterGradientMapDropMinWeighted(EffectState& st);
void FilterGradientMapDropMinAverage(EffectState& st);
void FilterGradientMapDropMinLightness(EffectState& st);
void FilterGradientMapDropMaxWeighted(EffectState& st);
void FilterGradientMapDropMaxAverage(EffectState& st);
void FilterGradientMapDropMaxLightness(EffectState& st);
void FilterGrayscaleWeighted(EffectState& st);
void FilterGrayscaleAverage(EffectState& st);
void FilterGrayscaleLightness(EffectState& st);
void FilterGrayingWeighted(EffectState& st);
void FilterGrayingAverage(EffectState& st);
void FilterGrayingLightness(EffectState& st);
// Contrast by P1 in -255..255 (0 leaves the picture unchanged). Also the contrast step the
// effect dialogs run before their own filters.
void FilterContrast(EffectState& st);
void FilterThresholdBlacken(EffectState& st);
void FilterThresholdPurify(EffectState& st);
void FilterThresholdWhole(EffectState& st);

// Solarization: a triangle wave of P1 segments over one component.
void FilterSolarizationHlsH(EffectState& st);
void FilterSolarizationHlsL(EffectState& st);
void FilterSolarizationHlsS(EffectState& st);
void FilterSolarizationRgb(EffectState& st);

// The fold table of solarization: W[0..top] for n segments; empty when n gives no segment.
std::vector<int32_t> SolarizationFoldTable(int32_t top, int32_t n);

}  // namespace kavrin
