// Ordered patterns, pattern overpaint and the black-and-white conversions.
#pragma once

#include "base/effect_state.h"
#include "filters/basic/threshold_tables.h"

namespace kavrin {

// The random threshold table: the generator seeded from the clock, then 256 draws modulo 255.
ThresholdTable16 RandomThresholdTable();

// Every channel becomes 255 at or above its tile threshold and 0 below it. The Random variant
// draws its table on each call.
void FilterPatternBayer(EffectState& st);
void FilterPatternLine(EffectState& st);
void FilterPatternRandom(EffectState& st);
void FilterPatternSpiral(EffectState& st);
void FilterPatternHalftoneDot(EffectState& st);
// Overpaint: BlackFirst sets only the channels below the threshold to 0, and PureColorFirst sets
// only those above it to 255. Other channels keep their values.
void FilterPatternOverpaintBayerBlackFirst(EffectState& st);
void FilterPatternOverpaintBayerPureColorFirst(EffectState& st);
void FilterPatternOverpaintLineBlackFirst(EffectState& st);
void FilterPatternOverpaintLinePureColorFirst(EffectState& st);
void FilterPatternOverpaintRandomBlackFirst(EffectState& st);
void FilterPatternOverpaintRandomPureColorFirst(EffectState& st);
void FilterPatternOverpaintSpiralBlackFirst(EffectState& st);
void FilterPatternOverpaintSpiralPureColorFirst(EffectState& st);
void FilterPatternOverpaintHalftoneDotBlackFirst(EffectState& st);
void FilterPatternOverpaintHalftoneDotPureColorFirst(EffectState& st);

// Grey pattern: all three channels become white when the channel mean reaches the threshold.
void FilterBlackWhitePatternBayer(EffectState& st);
void FilterBlackWhitePatternLine(EffectState& st);
void FilterBlackWhitePatternRandom(EffectState& st);
void FilterBlackWhitePatternSpiral(EffectState& st);
void FilterBlackWhitePatternHalftoneDot(EffectState& st);
// Line art with a pattern and edge P1: variant 1 is white when the mean is above either, variant 2
// when it is above both.
void FilterBlackWhiteLineArtPatternBayer1(EffectState& st);
void FilterBlackWhiteLineArtPatternBayer2(EffectState& st);
void FilterBlackWhiteLineArtPatternLine1(EffectState& st);
void FilterBlackWhiteLineArtPatternLine2(EffectState& st);
void FilterBlackWhiteLineArtPatternRandom1(EffectState& st);
void FilterBlackWhiteLineArtPatternRandom2(EffectState& st);
void FilterBlackWhiteLineArtPatternSpiral1(EffectState& st);
void FilterBlackWhiteLineArtPatternSpiral2(EffectState& st);
void FilterBlackWhiteLineArtPatternHalftoneDot1(EffectState& st);
void FilterBlackWhiteLineArtPatternHalftoneDot2(EffectState& st);
// Diffusions joined with the line-art edge P1. The random ones take their noise amplitude from P2.
void FilterBlackWhiteLineArtRandomDiffusion1(EffectState& st);
void FilterBlackWhiteLineArtRandomDiffusion2(EffectState& st);
void FilterBlackWhiteLineArtErrorDiffusion1(EffectState& st);
void FilterBlackWhiteLineArtErrorDiffusion2(EffectState& st);
// P1 is the edge for line art and the noise amplitude for plain random diffusion. Plain error
// diffusion ignores it.
void FilterBlackWhiteLineArt(EffectState& st);
void FilterBlackWhiteRandomDiffusion(EffectState& st);
void FilterBlackWhiteErrorDiffusion(EffectState& st);

}  // namespace kavrin
