// Generated table of the filter catalogue; edit with care, the tests check every count.
// Internal: the generated arrays that catalogue_data.cpp joins.
#pragma once

#include "catalogue/catalogue_data.h"

namespace kavrin::catalogue_tables {

extern const CategoryInfo kCategories[8];
extern const KindInfo kKinds[232];

extern const FilterInfo kFiltersScramble[9];
extern const SliderSet kSliderSetsScramble[3];
extern const FilterInfo kFiltersUndercoat[135];
extern const SliderSet kSliderSetsUndercoat[20];
extern const FilterInfo kFiltersArt[114];
extern const SliderSet kSliderSetsArt[21];
extern const FilterInfo kFiltersPhoto[51];
extern const SliderSet kSliderSetsPhoto[14];
extern const FilterInfo kFiltersColorAdjust[148];
extern const SliderSet kSliderSetsColorAdjust[32];
extern const FilterInfo kFiltersSpecialEffect[552];
extern const SliderSet kSliderSetsSpecialEffect[119];
extern const FilterInfo kFiltersSpecialDeform[270];
extern const SliderSet kSliderSetsSpecialDeform[28];
extern const FilterInfo kFiltersDeform[52];
extern const SliderSet kSliderSetsDeform[4];

}  // namespace kavrin::catalogue_tables
