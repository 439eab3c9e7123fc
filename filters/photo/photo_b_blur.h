// Blurs over the five neighbourhood windows, four-neighbour sharpening and the radial blur.
#pragma once

#include "base/effect_state.h"

namespace kavrin {

void FilterBlurSquareDistance1(EffectState& st);  // P1 size
void FilterBlurSquareDistance2(EffectState& st);  // P1 size
void FilterBlurSquareDistance3(EffectState& st);  // P1 size
void FilterBlurSquareMean(EffectState& st);       // P1 width, P2 height
void FilterBlurCross(EffectState& st);            // P1 width, P2 height

// Four-neighbour sharpening by P1 percent (0 copies, 100 gives the full kernel). Also the
// sharpening step the effect dialogs run before their own filters.
void FilterSharpening(EffectState& st);

// Radial blur away from (P1, P2): P3 + 100 samples, strength P4 percent, weights ramped by P5, P6.
void FilterRadialBlur(EffectState& st);

}  // namespace kavrin
