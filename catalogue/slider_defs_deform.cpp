// Generated table of the filter catalogue; edit with care, the tests check every count.
// Slider definitions of the category "変形": caption, minimum, maximum, default, row top.
// A limit C(v) is the constant v; {c, w, h} is c + w × ImageWidth + h × ImageHeight.
#include "catalogue/catalogue_tables.h"

namespace kavrin::catalogue_tables {
namespace {

constexpr SliderLimit C(int32_t v) { return SliderLimit{v, 0, 0}; }

// I字 (横方向 高品質) ... (26 names)
constexpr SliderDef kSet0[] = {
    {"度合 :", C(1), C(100), 100, 30},
};
// Y字 (右向き 高品質) ... (16 names)
constexpr SliderDef kSet1[] = {
    {"変形の位置 :", C(0), C(1000), 500, 30},
    {"変形の度合 :", C(1), C(100), 100, 64},
};
// 楕円 (横方向) ... (2 names)
constexpr SliderDef kSet2[] = {
    {"変形の度合 :", C(1), C(100), 100, 30},
};
// 台形 (右向き 高品質) ... (8 names)
constexpr SliderDef kSet3[] = {
    {"変形の位置 :", C(0), C(1000), 500, 30},
    {"変形の幅 :", C(1), C(100), 20, 64},
};

}  // namespace

// sliders, count, panel height, rows that start a group (bit k-1 = row k)
constinit const SliderSet kSliderSetsDeform[4] = {
    {kSet0, 1, 64, 0x0},
    {kSet1, 2, 98, 0x0},
    {kSet2, 1, 64, 0x0},
    {kSet3, 2, 98, 0x0},
};

}  // namespace kavrin::catalogue_tables
