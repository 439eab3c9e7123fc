// Generated table of the filter catalogue; edit with care, the tests check every count.
// Slider definitions of the category "マスク": caption, minimum, maximum, default, row top.
// A limit C(v) is the constant v; {c, w, h} is c + w × ImageWidth + h × ImageHeight.
#include "catalogue/catalogue_tables.h"

namespace kavrin::catalogue_tables {
namespace {

constexpr SliderLimit C(int32_t v) { return SliderLimit{v, 0, 0}; }

// ガラス処理 (横のみ)
constexpr SliderDef kSet0[] = {
    {"縦幅 :", C(1), C(100), 4, 30},
};
// ガラス処理 (縦のみ)
constexpr SliderDef kSet1[] = {
    {"横幅 :", C(1), C(100), 4, 30},
};
// ガラス処理 (縦横)
constexpr SliderDef kSet2[] = {
    {"縦幅 :", C(1), C(100), 4, 30},
    {"横幅 :", C(1), C(100), 4, 64},
};

}  // namespace

// sliders, count, panel height, rows that start a group (bit k-1 = row k)
constinit const SliderSet kSliderSetsScramble[3] = {
    {kSet0, 1, 64, 0x0},
    {kSet1, 1, 64, 0x0},
    {kSet2, 2, 98, 0x0},
};

}  // namespace kavrin::catalogue_tables
