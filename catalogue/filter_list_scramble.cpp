// Generated table of the filter catalogue; edit with care, the tests check every count.
// Filters of the category "マスク" in list order.
#include "catalogue/catalogue_tables.h"

namespace kavrin::catalogue_tables {

// name, function, kind, slots read, sliders, whole-image preview, slots scaled by width,
// slots scaled by height, sliders shown in hundredths (bit k-1 = slot / slider k)
constinit const FilterInfo kFiltersScramble[9] = {
    {"RGB入れ替え", "FilterRgbSwap", fkRgbSwap, 0, nullptr, false, 0x00, 0x00, 0x00},
    {"Win処理 (横のみ)", "FilterWinHorzOnly", fkWin, 0, nullptr, false, 0x00, 0x00, 0x00},
    {"Win処理 (縦のみ)", "FilterWinVertOnly", fkWin, 0, nullptr, false, 0x00, 0x00, 0x00},
    {"Win処理 (縦横)", "FilterWinBoth", fkWin, 0, nullptr, false, 0x00, 0x00, 0x00},
    {"XOR 0x80", "FilterXor80", fkXor80, 0, nullptr, false, 0x00, 0x00, 0x00},
    {"ガラス処理 (横のみ)", "FilterGlassHorzOnly", fkGlass, 1, &kSliderSetsScramble[0], false, 0x00, 0x00, 0x00},
    {"ガラス処理 (縦のみ)", "FilterGlassVertOnly", fkGlass, 1, &kSliderSetsScramble[1], false, 0x00, 0x00, 0x00},
    {"ガラス処理 (縦横)", "FilterGlassBoth", fkGlass, 2, &kSliderSetsScramble[2], false, 0x00, 0x00, 0x00},
    {"ネガポジ反転", "FilterNegaPosi", fkNegaPosi, 0, nullptr, false, 0x00, 0x00, 0x00},
};

}  // namespace kavrin::catalogue_tables
