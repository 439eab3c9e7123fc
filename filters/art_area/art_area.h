// Area-style art filters: gouache, sponge, cel, pastel, poster, lithograph, watercolour 1 and
// oil painting 1 to 3. Each is a filter function of the shared run frame.
#pragma once

#include "base/effect_state.h"

namespace kavrin {

// Gouache and sponge (random blocks, random cross ranks, square median, disc edge pass).
void FilterGouache(EffectState& st);
void FilterSpongeLight(EffectState& st);
void FilterSpongeDark(EffectState& st);

// Cel (disc edge pass, saturation change, cross rank cycles).
void FilterCelEdgeStressed(EffectState& st);
void FilterCelJaggyStressed(EffectState& st);
void FilterCelLight(EffectState& st);
void FilterCelDark(EffectState& st);
void FilterCel(EffectState& st);

// Pastel (cross rank cycle and selective cross average per iteration).
void FilterPastelEdgeStressed(EffectState& st);
void FilterPastelJaggyStressed(EffectState& st);
void FilterPastelLight(EffectState& st);
void FilterPastelDark(EffectState& st);
void FilterPastel(EffectState& st);

// Poster (level cut, cross rank cycles).
void FilterPosterEdgeStressed(EffectState& st);
void FilterPosterJaggyStressed(EffectState& st);
void FilterPosterLight(EffectState& st);
void FilterPosterDark(EffectState& st);
void FilterPoster(EffectState& st);

// Lithograph (level cut, cross rank passes each followed by full saturation).
void FilterLithographEdgeStressed(EffectState& st);
void FilterLithographJaggyStressed(EffectState& st);
void FilterLithographLight(EffectState& st);
void FilterLithographDark(EffectState& st);
void FilterLithograph(EffectState& st);

// Watercolour 1 (cross rank cycles only).
void FilterWatercolor1Light(EffectState& st);
void FilterWatercolor1Dark(EffectState& st);

// Oil painting 1 (random cross rank cycles), 2 (random blocks, then random cross ranks) and 3
// (relief, sharpening and colour overlay).
void FilterOilPainting1(EffectState& st);
void FilterOilPainting2CircleToneChange(EffectState& st);
void FilterOilPainting2CircleColorChange(EffectState& st);
void FilterOilPainting2Circle(EffectState& st);
void FilterOilPainting2SquareToneChange(EffectState& st);
void FilterOilPainting2SquareColorChange(EffectState& st);
void FilterOilPainting2Square(EffectState& st);
void FilterOilPainting3(EffectState& st);

}  // namespace kavrin
