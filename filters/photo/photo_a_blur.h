// Gaussian blur, sharpen and smooth: window filters of one picture channel by channel.
#pragma once

#include <cstdint>

#include "base/effect_state.h"

namespace kavrin {

// Weight of offset k in the Gaussian window of reach r (r ≥ 1): exp(-k² / b) with the spread
// b = (r × 2 × ⅓) × r × ⅓, evaluated in extended precision and held as doubles.
double GaussianSpread(int32_t r);
double GaussianWeight(double spread, int32_t k);

// Separable Gaussian blur: P1 reach (window up to P1 - 1 pixels each side, deviation P1 / 3).
// Three passes (rows, copy, columns), each reporting every row; on several threads the columns
// pass runs in bands of rows and reports each band's last row.
void FilterGaussianBlur(EffectState& st);

// 4-neighbour Laplacian sharpening. Strong and weak edges: P1 threshold, P2 amount (percent);
// whole: P1 amount.
void FilterSharpenStrongEdges(EffectState& st);
void FilterSharpenWeakEdges(EffectState& st);
void FilterSharpenWhole(EffectState& st);

// Rank and mean statistics of a (2 P1 - 1) × (2 P2 - 1) window cut at the borders: the mean of
// the lower half, the upper half or the middle half of each channel's ranking, or the plain mean.
void FilterSmoothMin(EffectState& st);
void FilterSmoothMax(EffectState& st);
void FilterSmoothMid(EffectState& st);
void FilterSmoothMean(EffectState& st);

}  // namespace kavrin
