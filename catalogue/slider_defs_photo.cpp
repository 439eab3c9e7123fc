// Generated table of the filter catalogue; edit with care, the tests check every count.
// Slider definitions of the category "写真": caption, minimum, maximum, default, row top.
// A limit C(v) is the constant v; {c, w, h} is c + w × ImageWidth + h × ImageHeight.
#include "catalogue/catalogue_tables.h"

namespace kavrin::catalogue_tables {
namespace {

constexpr SliderLimit C(int32_t v) { return SliderLimit{v, 0, 0}; }

// アンシャープマスク (距離を考慮 1) ... (4 names)
constexpr SliderDef kSet0[] = {
    {"処理範囲の大きさ :", C(2), C(20), 4, 30},
    {"強調の度合 :", C(1), C(500), 100, 64},
    {"しきい値 :", C(0), C(255), 0, 98},
};
// アンシャープマスク (十字)
constexpr SliderDef kSet1[] = {
    {"処理範囲の幅 :", C(2), C(50), 4, 30},
    {"処理範囲の高さ :", C(2), C(50), 4, 64},
    {"強調の度合 :", C(1), C(500), 100, 98},
    {"しきい値 :", C(0), C(255), 0, 132},
};
// ガウスぼかし ... (4 names)
constexpr SliderDef kSet2[] = {
    {"処理範囲の大きさ :", C(2), C(20), 2, 30},
};
// シャープ (強いエッジ) ... (2 names)
constexpr SliderDef kSet3[] = {
    {"エッジ部のしきい値 :", C(0), C(128), 32, 30},
    {"強調の度合 :", C(0), C(100), 100, 64},
};
// シャープ (全体) ... (2 names)
constexpr SliderDef kSet4[] = {
    {"強調の度合 :", C(0), C(100), 100, 30},
};
// スムーズ (最小) ... (3 names)
constexpr SliderDef kSet5[] = {
    {"処理範囲の幅 :", C(2), C(5), 2, 30},
    {"処理範囲の高さ :", C(2), C(5), 2, 64},
};
// スムーズ (平均) ... (2 names)
constexpr SliderDef kSet6[] = {
    {"処理範囲の幅 :", C(2), C(20), 2, 30},
    {"処理範囲の高さ :", C(2), C(20), 2, 64},
};
// セピア (重み重視) ... (3 names)
constexpr SliderDef kSet7[] = {
    {"色の伸張の大きさ :", C(1), C(1000), 100, 30},
    {"色相 :", C(0), C(360), 42, 64},
};
// ソフトフォーカス 1 (距離を考慮 1) ... (8 names)
constexpr SliderDef kSet8[] = {
    {"処理範囲の大きさ :", C(2), C(20), 6, 30},
    {"強調の度合 :", C(1), C(500), 100, 64},
    {"しきい値 :", C(0), C(255), 0, 98},
};
// ソフトフォーカス 1 (十字) ... (2 names)
constexpr SliderDef kSet9[] = {
    {"処理範囲の幅 :", C(2), C(50), 6, 30},
    {"処理範囲の高さ :", C(2), C(50), 6, 64},
    {"強調の度合 :", C(1), C(500), 100, 98},
    {"しきい値 :", C(0), C(255), 0, 132},
};
// ノイズ除去 (ソーベル 4近傍 重み重視) ... (6 names)
constexpr SliderDef kSet10[] = {
    {"強調の度合 :", C(1), C(100), 20, 30},
};
// ノイズ除去 (色近接 4近傍) ... (2 names)
constexpr SliderDef kSet11[] = {
    {"エッジ部分のしきい値 (赤色) :", C(1), C(255), 32, 30},
    {"エッジ部分のしきい値 (緑色) :", C(1), C(255), 32, 64},
    {"エッジ部分のしきい値 (青色) :", C(1), C(255), 32, 98},
};
// ぼかし (十字)
constexpr SliderDef kSet12[] = {
    {"処理範囲の幅 :", C(2), C(50), 2, 30},
    {"処理範囲の高さ :", C(2), C(50), 2, 64},
};
// 放射ぼかし
constexpr SliderDef kSet13[] = {
    {"放射点の位置 (横方向) :", C(0), {0, 1, 0}, 0, 30},
    {"放射点の位置 (縦方向) :", C(0), {0, 0, 1}, 0, 64},
    {"放射線の精度 :", C(1), C(500), 1, 106},
    {"放射線の強さ :", C(1), C(50), 50, 140},
    {"放射線の片寄り方１ :", C(1), C(10000), 10000, 174},
    {"放射線の片寄り方２ :", C(1), C(10000), 10000, 208},
};

}  // namespace

// sliders, count, panel height, rows that start a group (bit k-1 = row k)
constinit const SliderSet kSliderSetsPhoto[14] = {
    {kSet0, 3, 132, 0x0},
    {kSet1, 4, 166, 0x0},
    {kSet2, 1, 64, 0x0},
    {kSet3, 2, 98, 0x0},
    {kSet4, 1, 64, 0x0},
    {kSet5, 2, 98, 0x0},
    {kSet6, 2, 98, 0x0},
    {kSet7, 2, 98, 0x0},
    {kSet8, 3, 132, 0x0},
    {kSet9, 4, 166, 0x0},
    {kSet10, 1, 64, 0x0},
    {kSet11, 3, 132, 0x0},
    {kSet12, 2, 98, 0x0},
    {kSet13, 6, 242, 0x4},
};

}  // namespace kavrin::catalogue_tables
