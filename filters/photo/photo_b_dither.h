// Halftone-cell dithering: every channel becomes a screen of dots in a grid of cells.
#pragma once

#include <cstdint>

#include "base/effect_state.h"

namespace kavrin {

// Dot shapes of the cells.
enum class DitherCell : int32_t {
  Circle, FanDownRight, FanUpRight, FanDownLeft, FanUpLeft,
  HalfCircleRight, HalfCircleDown, HalfCircleLeft, HalfCircleUp
};

// Kind 1: black dots in every cell; 2: white dots; 3: alternating along each band of cells;
// 4: alternating from band to band; 5: alternating along the band, each band starting by its
// top row divided by the size. P1 is the size.
void RunDithering(EffectState& st, int32_t kind, DitherCell cell);

void FilterDithering1Circle(EffectState& st);
void FilterDithering1FanDownRight(EffectState& st);
void FilterDithering1FanUpRight(EffectState& st);
void FilterDithering1FanDownLeft(EffectState& st);
void FilterDithering1FanUpLeft(EffectState& st);
void FilterDithering1HalfCircleRight(EffectState& st);
void FilterDithering1HalfCircleDown(EffectState& st);
void FilterDithering1HalfCircleLeft(EffectState& st);
void FilterDithering1HalfCircleUp(EffectState& st);
void FilterDithering2Circle(EffectState& st);
void FilterDithering2FanDownRight(EffectState& st);
void FilterDithering2FanUpRight(EffectState& st);
void FilterDithering2FanDownLeft(EffectState& st);
void FilterDithering2FanUpLeft(EffectState& st);
void FilterDithering2HalfCircleRight(EffectState& st);
void FilterDithering2HalfCircleDown(EffectState& st);
void FilterDithering2HalfCircleLeft(EffectState& st);
void FilterDithering2HalfCircleUp(EffectState& st);
void FilterDithering3Circle(EffectState& st);
void FilterDithering3FanDownRight(EffectState& st);
void FilterDithering3FanUpRight(EffectState& st);
void FilterDithering3FanDownLeft(EffectState& st);
void FilterDithering3FanUpLeft(EffectState& st);
void FilterDithering3HalfCircleRight(EffectState& st);
void FilterDithering3HalfCircleDown(EffectState& st);
void FilterDithering3HalfCircleLeft(EffectState& st);
void FilterDithering3HalfCircleUp(EffectState& st);
void FilterDithering4Circle(EffectState& st);
void FilterDithering4FanDownRight(EffectState& st);
void FilterDithering4FanUpRight(EffectState& st);
void FilterDithering4FanDownLeft(EffectState& st);
void FilterDithering4FanUpLeft(EffectState& st);
void FilterDithering4HalfCircleRight(EffectState& st);
void FilterDithering4HalfCircleDown(EffectState& st);
void FilterDithering4HalfCircleLeft(EffectState& st);
void FilterDithering4HalfCircleUp(EffectState& st);
void FilterDithering5Circle(EffectState& st);
void FilterDithering5FanDownRight(EffectState& st);
void FilterDithering5FanUpRight(EffectState& st);
void FilterDithering5FanDownLeft(EffectState& st);
void FilterDithering5FanUpLeft(EffectState& st);
void FilterDithering5HalfCircleRight(EffectState& st);
void FilterDithering5HalfCircleDown(EffectState& st);
void FilterDithering5HalfCircleLeft(EffectState& st);
void FilterDithering5HalfCircleUp(EffectState& st);

}  // namespace kavrin
