// Whiten, lightness changes and contour tracing.
#pragma once

#include "base/effect_state.h"

namespace kavrin {

void FilterWhiten(EffectState& st);
void FilterLightnessInvert(EffectState& st);
// Tone-range lightness changes: each channel moves by P1 × its weight in the tone range.
void FilterLightnessChangeHighlights(EffectState& st);
void FilterLightnessChangeShadows(EffectState& st);
// Also the brightness step the effect dialogs run before their own filters.
void FilterLightnessChangeMidtones(EffectState& st);
void FilterLightnessChangeWholeRatio(EffectState& st);
void FilterLightnessChangeWholeValue(EffectState& st);
void FilterContourTraceColor(EffectState& st);
void FilterContourTraceBlackWhite(EffectState& st);

}  // namespace kavrin
