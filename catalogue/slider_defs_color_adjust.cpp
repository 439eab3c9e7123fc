// Generated table of the filter catalogue; edit with care, the tests check every count.
// Slider definitions of the category "色調整": caption, minimum, maximum, default, row top.
// A limit C(v) is the constant v; {c, w, h} is c + w × ImageWidth + h × ImageHeight.
#include "catalogue/catalogue_tables.h"

namespace kavrin::catalogue_tables {
namespace {

constexpr SliderLimit C(int32_t v) { return SliderLimit{v, 0, 0}; }

// RGB強調 2
constexpr SliderDef kSet0[] = {
    {"度合 :", C(1), C(255), 64, 30},
};
// RGB最小値 1 ... (4 names)
constexpr SliderDef kSet1[] = {
    {"度合 :", C(0), C(255), 0, 30},
};
// RGB最小値 3
constexpr SliderDef kSet2[] = {
    {"度合 :", C(1), C(500), 50, 30},
};
// RGB最大値 3
constexpr SliderDef kSet3[] = {
    {"度合 :", C(1), C(500), 200, 30},
};
// エイリアンマップ 1 (cos) ... (2 names)
constexpr SliderDef kSet4[] = {
    {"赤色 :", C(1), C(128), 128, 30},
    {"緑色 :", C(1), C(128), 128, 64},
    {"青色 :", C(1), C(128), 128, 98},
};
// エイリアンマップ 2 (cos) ... (2 names)
constexpr SliderDef kSet5[] = {
    {"赤色の度合 :", C(1), C(500), 100, 30},
    {"緑色の度合 :", C(1), C(500), 100, 64},
    {"青色の度合 :", C(1), C(500), 100, 98},
    {"赤色の角度 :", C(0), C(360), 0, 140},
    {"緑色の角度 :", C(0), C(360), 0, 174},
    {"青色の角度 :", C(0), C(360), 0, 208},
};
// ガンマ補正
constexpr SliderDef kSet6[] = {
    {"色の伸張の大きさ :", C(1), C(1000), 100, 30},
};
// グラデーションマップ (最小値削除 重み重視) ... (6 names)
constexpr SliderDef kSet7[] = {
    {"色の伸張の大きさ :", C(1), C(1000), 100, 30},
    {"色相 :", C(0), C(360), 0, 64},
};
// グレー化 (重み重視) ... (5 names)
constexpr SliderDef kSet8[] = {
    {"度合 :", C(0), C(100), 0, 30},
};
// コントラスト ... (5 names)
constexpr SliderDef kSet9[] = {
    {"度合 :", C(-255), C(255), 0, 30},
};
// しきい値 (黒色化) ... (5 names)
constexpr SliderDef kSet10[] = {
    {"度合 :", C(0), C(255), 128, 30},
};
// ソラリゼーション (HLS-H)
constexpr SliderDef kSet11[] = {
    {"度合 :", C(2), C(18), 7, 30},
};
// ソラリゼーション (HLS-L) ... (2 names)
constexpr SliderDef kSet12[] = {
    {"度合 :", C(2), C(10), 7, 30},
};
// ソラリゼーション (RGB)
constexpr SliderDef kSet13[] = {
    {"度合 :", C(2), C(15), 7, 30},
};
// ディザリング 1 (円) ... (18 names)
constexpr SliderDef kSet14[] = {
    {"大きさ :", C(2), C(100), 8, 30},
};
// ディザリング 3 (円) ... (27 names)
constexpr SliderDef kSet15[] = {
    {"大きさ :", C(2), C(100), 9, 30},
};
// ヒストグラム伸張
constexpr SliderDef kSet16[] = {
    {"最小値 :", C(0), C(255), 0, 30},
    {"最大値 :", C(0), C(255), 255, 64},
};
// ポスタリゼーション
constexpr SliderDef kSet17[] = {
    {"度合 :", C(1), C(255), 5, 30},
};
// 彩度変更
constexpr SliderDef kSet18[] = {
    {"度合 :", C(-100), C(100), 0, 30},
};
// 細部拡張
constexpr SliderDef kSet19[] = {
    {"ハイライトの拡張 :", C(0), C(100), 10, 30},
    {"陰影の拡張 :", C(0), C(100), 10, 64},
};
// 色ずらし
constexpr SliderDef kSet20[] = {
    {"赤色 :", C(0), C(255), 128, 30},
    {"緑色 :", C(0), C(255), 128, 64},
    {"青色 :", C(0), C(255), 128, 98},
};
// 色情報の取り出し (RGB-B)
constexpr SliderDef kSet21[] = {
    {"青色以外の色の値 :", C(0), C(255), 0, 30},
};
// 色情報の取り出し (RGB-G)
constexpr SliderDef kSet22[] = {
    {"緑色以外の色の値 :", C(0), C(255), 0, 30},
};
// 色情報の取り出し (RGB-R)
constexpr SliderDef kSet23[] = {
    {"赤色以外の色の値 :", C(0), C(255), 0, 30},
};
// 色相調整
constexpr SliderDef kSet24[] = {
    {"色相 0 :", C(0), C(360), 0, 30},
    {"色相 60 :", C(0), C(360), 60, 64},
    {"色相 120 :", C(0), C(360), 120, 98},
    {"色相 180 :", C(0), C(360), 180, 132},
    {"色相 240 :", C(0), C(360), 240, 166},
    {"色相 300 :", C(0), C(360), 300, 200},
};
// 色相変更
constexpr SliderDef kSet25[] = {
    {"色相の値 :", C(0), C(360), 0, 30},
};
// 色補正
constexpr SliderDef kSet26[] = {
    {"赤色 :", C(-255), C(255), 32, 30},
    {"緑色 :", C(-255), C(255), 32, 64},
    {"青色 :", C(-255), C(255), 32, 98},
};
// 単色化 (重み重視) ... (3 names)
constexpr SliderDef kSet27[] = {
    {"赤色 :", C(0), C(255), 255, 30},
    {"緑色 :", C(0), C(255), 255, 64},
    {"青色 :", C(0), C(255), 255, 98},
};
// 白黒 (ラインアート + パターン (ベイヤー) 1) ... (13 names)
constexpr SliderDef kSet28[] = {
    {"境目 :", C(1), C(255), 128, 30},
};
// 白黒 (ラインアート + ランダム拡散 1) ... (2 names)
constexpr SliderDef kSet29[] = {
    {"境目 :", C(1), C(255), 128, 30},
    {"ランダム :", C(1), C(128), 64, 64},
};
// 白黒 (ランダム拡散)
constexpr SliderDef kSet30[] = {
    {"ランダム :", C(1), C(128), 64, 30},
};
// 明度変更 (全体 割合指定)
constexpr SliderDef kSet31[] = {
    {"度合 :", C(1), C(500), 100, 30},
};

}  // namespace

// sliders, count, panel height, rows that start a group (bit k-1 = row k)
constinit const SliderSet kSliderSetsColorAdjust[32] = {
    {kSet0, 1, 64, 0x0},
    {kSet1, 1, 64, 0x0},
    {kSet2, 1, 64, 0x0},
    {kSet3, 1, 64, 0x0},
    {kSet4, 3, 132, 0x0},
    {kSet5, 6, 242, 0x8},
    {kSet6, 1, 64, 0x0},
    {kSet7, 2, 98, 0x0},
    {kSet8, 1, 64, 0x0},
    {kSet9, 1, 64, 0x0},
    {kSet10, 1, 64, 0x0},
    {kSet11, 1, 64, 0x0},
    {kSet12, 1, 64, 0x0},
    {kSet13, 1, 64, 0x0},
    {kSet14, 1, 64, 0x0},
    {kSet15, 1, 64, 0x0},
    {kSet16, 2, 98, 0x0},
    {kSet17, 1, 64, 0x0},
    {kSet18, 1, 64, 0x0},
    {kSet19, 2, 98, 0x0},
    {kSet20, 3, 132, 0x0},
    {kSet21, 1, 64, 0x0},
    {kSet22, 1, 64, 0x0},
    {kSet23, 1, 64, 0x0},
    {kSet24, 6, 234, 0x0},
    {kSet25, 1, 64, 0x0},
    {kSet26, 3, 132, 0x0},
    {kSet27, 3, 132, 0x0},
    {kSet28, 1, 64, 0x0},
    {kSet29, 2, 98, 0x0},
    {kSet30, 1, 64, 0x0},
    {kSet31, 1, 64, 0x0},
};

}  // namespace kavrin::catalogue_tables
