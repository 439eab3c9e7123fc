// Generated table of the filter catalogue; edit with care, the tests check every count.
// Slider definitions of the category "芸術": caption, minimum, maximum, default, row top.
// A limit C(v) is the constant v; {c, w, h} is c + w × ImageWidth + h × ImageHeight.
#include "catalogue/catalogue_tables.h"

namespace kavrin::catalogue_tables {
namespace {

constexpr SliderLimit C(int32_t v) { return SliderLimit{v, 0, 0}; }

// ガッシュ ... (3 names)
constexpr SliderDef kSet0[] = {
    {"処理範囲の大きさ :", C(10), C(100), 10, 30},
    {"強調の度合 :", C(100), C(1000), 250, 64},
    {"しきい値 :", C(0), C(255), 0, 98},
};
// セル画 (エッジを強調し描画) ... (5 names)
constexpr SliderDef kSet1[] = {
    {"処理範囲の大きさ :", C(2), C(20), 8, 30},
    {"強調の度合 :", C(1), C(500), 200, 64},
    {"しきい値 :", C(0), C(255), 0, 98},
    {"彩度の調整 :", C(-100), C(100), 20, 132},
    {"繰り返し回数 :", C(2), C(20), 4, 166},
};
// パステル画 (エッジを強調し描画) ... (5 names)
constexpr SliderDef kSet2[] = {
    {"赤色の要素 :", C(1), C(255), 8, 30},
    {"緑色の要素 :", C(1), C(255), 8, 64},
    {"青色の要素 :", C(1), C(255), 8, 98},
    {"繰り返し回数 :", C(2), C(20), 10, 140},
};
// ペン画 1 (カラー) ... (5 names)
constexpr SliderDef kSet3[] = {
    {"エッジ部分の強調の度合 :", C(1), C(1000), 800, 30},
    {"色の強調の度合 :", C(0), C(500), 40, 64},
    {"しきい値 :", C(0), C(255), 128, 98},
};
// ペン画 2 (カラー) ... (5 names)
constexpr SliderDef kSet4[] = {
    {"しきい値 :", C(128), C(192), 192, 30},
};
// ポスター画 (エッジを強調し描画) ... (5 names)
constexpr SliderDef kSet5[] = {
    {"ポスタリゼーションの度合 :", C(1), C(32), 8, 30},
    {"繰り返し回数 :", C(2), C(20), 4, 64},
};
// ポップアップ画 1 (色付き 1 反転) ... (6 names)
constexpr SliderDef kSet6[] = {
    {"ソラリゼーションの度合 :", C(2), C(25), 7, 30},
    {"しきい値 :", C(1), C(100), 20, 64},
};
// ポップアップ画 2 (色付き 1 反転) ... (6 names)
constexpr SliderDef kSet7[] = {
    {"しきい値 :", C(1), C(255), 128, 30},
};
// リトグラフ画 (エッジを強調し描画) ... (5 names)
constexpr SliderDef kSet8[] = {
    {"ポスタリゼーションの度合 :", C(1), C(32), 12, 30},
    {"繰り返し回数 :", C(2), C(20), 4, 64},
};
// 水彩画 1 (淡く描画) ... (2 names)
constexpr SliderDef kSet9[] = {
    {"繰り返し回数 :", C(2), C(20), 5, 30},
};
// 水彩画 2 (細線 フィード) ... (6 names)
constexpr SliderDef kSet10[] = {
    {"強調の度合 :", C(1), C(500), 100, 30},
};
// 銅版画
constexpr SliderDef kSet11[] = {
    {"色相 :", C(0), C(60), 20, 30},
    {"エッジ部分の強調の度合 :", C(0), C(50), 25, 64},
};
// 版画 (右下-左上) ... (16 names)
constexpr SliderDef kSet12[] = {
    {"しきい値 :", C(1), C(100), 20, 30},
};
// 木炭画 1 (細線 右下-左上) ... (32 names)
constexpr SliderDef kSet13[] = {
    {"エッジ部分の強調の度合 :", C(1), C(2000), 500, 30},
    {"色の強調の度合 :", C(0), C(100), 10, 64},
    {"ブラーの長さ :", C(1), C(50), 12, 98},
};
// 木炭画 2 (細線 色付き) ... (4 names)
constexpr SliderDef kSet14[] = {
    {"エッジ部分の強調の度合 :", C(1), C(2000), 500, 30},
    {"色の強調の度合 :", C(0), C(100), 40, 64},
    {"繰り返し回数 :", C(2), C(20), 4, 98},
};
// 油絵画 1
constexpr SliderDef kSet15[] = {
    {"繰り返し回数 :", C(2), C(20), 10, 30},
};
// 油絵画 2 (円形 色調変化) ... (2 names)
constexpr SliderDef kSet16[] = {
    {"色の誤差の大きさ :", C(4), C(100), 4, 30},
    {"赤色の色補正 :", C(-255), C(255), 16, 64},
    {"緑色の色補正 :", C(-255), C(255), 16, 98},
    {"青色の色補正 :", C(-255), C(255), 16, 132},
    {"繰り返し回数 :", C(2), C(20), 4, 166},
};
// 油絵画 2 (円形)
constexpr SliderDef kSet17[] = {
    {"色の誤差の大きさ :", C(4), C(100), 4, 30},
    {"繰り返し回数 :", C(2), C(20), 4, 64},
};
// 油絵画 2 (四角形 色調変化) ... (2 names)
constexpr SliderDef kSet18[] = {
    {"色の誤差の大きさ (横方向) :", C(4), C(100), 4, 30},
    {"色の誤差の大きさ (縦方向) :", C(4), C(100), 4, 64},
    {"赤色の色補正 :", C(-255), C(255), 16, 98},
    {"緑色の色補正 :", C(-255), C(255), 16, 132},
    {"青色の色補正 :", C(-255), C(255), 16, 166},
    {"繰り返し回数 :", C(2), C(20), 4, 200},
};
// 油絵画 2 (四角形)
constexpr SliderDef kSet19[] = {
    {"色の誤差の大きさ (横方向) :", C(4), C(100), 4, 30},
    {"色の誤差の大きさ (縦方向) :", C(4), C(100), 4, 64},
    {"繰り返し回数 :", C(2), C(20), 4, 98},
};
// 油絵画 3
constexpr SliderDef kSet20[] = {
    {"エッジ部分の強調の度合 :", C(0), C(50), 25, 30},
};

}  // namespace

// sliders, count, panel height, rows that start a group (bit k-1 = row k)
constinit const SliderSet kSliderSetsArt[21] = {
    {kSet0, 3, 132, 0x0},
    {kSet1, 5, 200, 0x0},
    {kSet2, 4, 174, 0x8},
    {kSet3, 3, 132, 0x0},
    {kSet4, 1, 64, 0x0},
    {kSet5, 2, 98, 0x0},
    {kSet6, 2, 98, 0x0},
    {kSet7, 1, 64, 0x0},
    {kSet8, 2, 98, 0x0},
    {kSet9, 1, 64, 0x0},
    {kSet10, 1, 64, 0x0},
    {kSet11, 2, 98, 0x0},
    {kSet12, 1, 64, 0x0},
    {kSet13, 3, 132, 0x0},
    {kSet14, 3, 132, 0x0},
    {kSet15, 1, 64, 0x0},
    {kSet16, 5, 200, 0x0},
    {kSet17, 2, 98, 0x0},
    {kSet18, 6, 234, 0x0},
    {kSet19, 3, 132, 0x0},
    {kSet20, 1, 64, 0x0},
};

}  // namespace kavrin::catalogue_tables
