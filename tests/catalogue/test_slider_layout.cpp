// The slider panel: layout rule, panels of chosen filters, ranges and value labels.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "catalogue/slider_layout.h"

namespace kavrin {
namespace {

// Collects the tops of the first count rows only, so the spare rows parked out of sight never
// enter the compared vector.
std::vector<int32_t> Tops(const SliderPanelLayout& p) {
  std::vector<int32_t> t;
  for (int32_t k = 0; k < p.count; ++k) t.push_back(p.rows[static_cast<size_t>(k)].top);
  return t;
}

// Rows step by 34 from a top of 30, and the panel ends 34 below the last top: 166 + 34 = 200. With
// no rows, the panel is 24 high.
TEST(SliderLayout, RuleStepsByRowsAndGroups) {
  auto tops = RuleRowTops(5, 0);
  EXPECT_EQ(std::vector<int32_t>(tops.begin(), tops.begin() + 5),
            (std::vector<int32_t>{30, 64, 98, 132, 166}));
  // The first row past the count is parked at -200, where it cannot be seen.
  EXPECT_EQ(tops[5], -200);
  EXPECT_EQ(RulePanelHeight(5, tops), 200);

  // Groups starting at rows 3, 4, 7, 10, 13 and 16 (bit k-1 = row k).
  const uint32_t groups = 1u << 2 | 1u << 3 | 1u << 6 | 1u << 9 | 1u << 12 | 1u << 15;
  // Each row that starts a group lies 8 lower than the plain step: row 3 sits at 64 + 34 + 8 =
  // 106, not 98. The panel still ends at 656 + 34 = 690.
  tops = RuleRowTops(18, groups);
  EXPECT_EQ(std::vector<int32_t>(tops.begin(), tops.end()),
            (std::vector<int32_t>{30, 64, 106, 148, 182, 216, 258, 292, 326, 368, 402, 436, 478, 512,
                                  546, 588, 622, 656}));
  EXPECT_EQ(RulePanelHeight(18, tops), 690);
  EXPECT_EQ(RulePanelHeight(0, RuleRowTops(0, 0)), 24);
}

// Rebuilds each slider set's tops and panel height from its count and group bits, then compares
// them with the stored values. Only the named sets may differ.
TEST(SliderLayout, EveryDefinitionFollowsTheRuleExceptTheNamedSets) {
  // These sets place their rows or end their panel differently from the rule.
  const std::set<std::string_view> exceptions = {
      "クリスタル (四角形 + ランダム)", "クリスタル (四角形 + 色補正)",
      "モーションブラー (回転 指定点 １方向に回転)", "モーションブラー (回転 指定点 対照的に回転)",
      "モーションブラー (回転 中心点 １方向に回転)", "モーションブラー (回転 中心点 対照的に回転)"};
  int checked = 0;
  for (const FilterInfo& f : Filters()) {
    if (!f.sliders) continue;
    const SliderSet& set = *f.sliders;
    const auto rule = RuleRowTops(set.count, set.group_starts);
    bool same = RulePanelHeight(set.count, rule) == set.panel_height;
    for (int32_t k = 0; k < set.count; ++k) same = same && rule[static_cast<size_t>(k)] == set.sliders[k].top;
    EXPECT_EQ(same, !exceptions.contains(f.name)) << f.name;
    ++checked;
  }
  // Fixes how many filters carry sliders, so adding or dropping one shows up here.
  EXPECT_EQ(checked, 1142);
}

TEST(SliderLayout, FilterWithoutSlidersGetsTheResetPanel) {
  // A filter without sliders, an empty name and an unknown name all get the same reset panel.
  for (const char* name : {"RGB入れ替え", "", "no such filter"}) {
    const SliderPanelLayout p = LayoutFilterSliders(name, 640, 480);
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.panel_height, 24);
    EXPECT_FALSE(p.scroll_enabled);
    // Every row, not only those up to count, must carry the reset state: top -200, range 0..1,
    // position 0 and no caption.
    for (const SliderRowLayout& r : p.rows) {
      EXPECT_EQ(r.top, -200);
      EXPECT_EQ(r.min, 0);
      EXPECT_EQ(r.max, 1);
      EXPECT_EQ(r.position, 0);
      EXPECT_TRUE(r.caption.empty());
    }
  }
}

// In every case below, scroll_max is the panel height minus 190 (690 − 190 = 500, 200 − 190 = 10).
// It is 0, with the bar disabled, when the panel is 190 or less.
struct PanelCase {
  const char* name;
  int32_t count;
  int32_t panel;
  int32_t scroll_max;  // 0 = scroll bar disabled
  std::vector<int32_t> tops;  // empty = not checked
};

TEST(SliderLayout, PanelsOfChosenFilters) {
  const PanelCase cases[] = {
      {"I字 (横方向)", 1, 64, 0, {30}},
      {"かすれ雲 (色付き)", 1, 64, 0, {}},
      {"ガラス処理 (縦横)", 2, 98, 0, {30, 64}},
      {"べたボタンタイル", 18, 690, 500,
       {30, 64, 106, 148, 182, 216, 258, 292, 326, 368, 402, 436, 478, 512, 546, 588, 622, 656}},
      {"ソリッドパターン 1 (スムース処理あり 横方向 色付き)", 6, 242, 52, {}},
      {"べたごまノイズ", 7, 284, 94, {}},
      {"べたディザリング 3 (円)", 8, 318, 128, {}},
      {"べたキューブメッシュ 1", 10, 386, 196, {}},
      {"べたコーンタイル", 14, 538, 348, {}},
      {"パステル画 (淡く描画)", 4, 174, 0, {30, 64, 98, 140}},
      {"セル画", 5, 200, 10, {}},
      {"油絵画 2 (四角形 色変化)", 6, 234, 44, {}},
      {"エイリアンマップ 2 (sin)", 6, 242, 52, {30, 64, 98, 140, 174, 208}},
      {"色相調整", 6, 234, 44, {30, 64, 98, 132, 166, 200}},
      {"放射ぼかし", 6, 242, 52, {}},
      {"クリスタル (四角形 + 色補正)", 6, 248, 58, {30, 64, 106, 140, 172, 214}},
      {"ボタンタイル (割合指定)", 15, 580, 390, {}},
      {"コーンタイル (実数指定)", 14, 538, 348, {}},
      {"ブラインド (横方向のみ)", 5, 208, 18, {}},
      {"フラクタル変形 1 (曲線 全体)", 5, 208, 18, {}},
      {"ブラインド (両方向 高品質)", 7, 276, 86, {}},
      {"モーションブラー (回転 指定点 対照的に回転)", 9, 360, 170, {}},
      {"モーションブラー (回転 中心点 １方向に回転)", 5, 216, 26, {30, 64, 106, 140, 174}},
      {"モーションブラー (拡大縮小)", 6, 258, 68, {}},
      {"円形波紋 1 (指定点 cos 高品質)", 5, 208, 18, {30, 64, 106, 140, 174}},
      {"円形反射 2 (中心点 sin)", 3, 132, 0, {}},
      {"レンズ効果 3 (枠外を無視)", 2, 98, 0, {}},
      {"六角形 (縦方向)", 1, 64, 0, {}},
  };
  for (const PanelCase& c : cases) {
    const SliderPanelLayout p = LayoutFilterSliders(c.name, 640, 480);
    EXPECT_EQ(p.count, c.count) << c.name;
    EXPECT_EQ(p.panel_height, c.panel) << c.name;
    EXPECT_EQ(p.scroll_enabled, c.scroll_max != 0) << c.name;
    EXPECT_EQ(p.scroll_max, c.scroll_max) << c.name;
    if (!c.tops.empty()) {
      EXPECT_EQ(Tops(p), c.tops) << c.name;
    }
    // Spare rows lie out of sight with the reset range.
    for (size_t k = static_cast<size_t>(p.count); k < p.rows.size(); ++k) {
      EXPECT_EQ(p.rows[k].top, -200) << c.name;
      EXPECT_EQ(p.rows[k].max, 1) << c.name;
      EXPECT_TRUE(p.rows[k].caption.empty()) << c.name;
    }
  }
}

TEST(SliderLayout, RangesAndPositionsForTheDocumentSize) {
  // The first two rows here take their maxima from the document's width and height as passed (640,
  // 480).
  SliderPanelLayout p = LayoutFilterSliders("放射ぼかし", 640, 480);
  EXPECT_EQ(p.rows[0].min, 0);
  EXPECT_EQ(p.rows[0].max, 640);
  EXPECT_EQ(p.rows[1].max, 480);
  EXPECT_EQ(p.rows[0].position, 0);
  EXPECT_EQ(p.rows[0].caption, "放射点の位置 (横方向) :");

  // Row 4's maximum of 36000 does not depend on the document, so a 1 × 1 document leaves it intact
  // while row 0 shrinks to 0..0.
  p = LayoutFilterSliders("円形波紋 1 (指定点 cos 高品質)", 1, 1);
  EXPECT_EQ(p.rows[0].min, 0);
  EXPECT_EQ(p.rows[0].max, 0);
  EXPECT_EQ(p.rows[4].max, 36000);

  p = LayoutFilterSliders("ガンマ補正", 640, 480);
  EXPECT_EQ(p.count, 1);
  EXPECT_EQ(p.rows[0].position, 100);

  // No document at all: a size-dependent range collapses instead of turning upside down.
  p = LayoutFilterSliders("円形波紋 1 (指定点 cos 高品質)", 0, 0);
  EXPECT_EQ(p.rows[0].min, 0);
  EXPECT_EQ(p.rows[0].max, 0);
  EXPECT_EQ(p.rows[0].position, 0);

  // The scroll bar takes Max first when its present Max is not above the new minimum.
  EXPECT_TRUE(SetMinBeforeMax(100, 0));
  EXPECT_FALSE(SetMinBeforeMax(100, 200));
  EXPECT_FALSE(SetMinBeforeMax(1, 1));
}

TEST(SliderLayout, ChoosingAFilterPresetsItsParameters) {
  EffectState st;
  // Filling with -1 makes any slot the preset leaves alone stand out.
  st.EffectParams.fill(-1);
  st.EffectName = "ガンマ補正";
  PresetFilterParams(st, 640, 480);
  EXPECT_EQ(st.P(1), 100);
  // Parameters 1..18 are written: the filter's own starting positions, and 0 for rows it lacks.
  // Parameters 19 and 20 keep the -1 they had.
  for (int k = 2; k <= 18; ++k) EXPECT_EQ(st.P(k), 0) << k;
  EXPECT_EQ(st.P(19), -1);
  EXPECT_EQ(st.P(20), -1);

  st.EffectName = "べたボタンタイル";
  PresetFilterParams(st, 640, 480);
  EXPECT_EQ(st.P(1), 16);
  EXPECT_EQ(st.P(3), 50);
  EXPECT_EQ(st.P(13), 64);
  EXPECT_EQ(st.P(18), 0);

  st.EffectName = "RGB入れ替え";
  PresetFilterParams(st, 640, 480);
  // A filter without sliders zeroes all 18 parameters, clearing values left by the previous
  // filter.
  for (int k = 1; k <= 18; ++k) EXPECT_EQ(st.P(k), 0) << k;
}

TEST(SliderLayout, HundredthsText) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0.00"},        {5, "0.05"},         {250, "2.50"},    {1000, "10.00"},
      {-250, "-2.50"},    {-5, "-0.05"},       {-99, "-0.99"},   {-100, "-1.00"},
      {-36000, "-360.00"}, {9000, "90.00"},    {INT32_MAX, "21474836.47"},
      {INT32_MIN, "-21474836.48"}};
  // The value is divided by 100 with two decimals. The minus sign survives when the whole part is
  // 0 (-5 → "-0.05"), and INT32_MIN prints without wrapping.
  for (auto [p, text] : cases) EXPECT_EQ(FormatHundredths(p), text) << p;
}

TEST(SliderLayout, ValueLabelsOfChosenFilters) {
  // Whether a row's value is shown in hundredths or as a plain integer depends on the filter and
  // the row. For 渦巻, rows 1 to 3 use hundredths, while row 7 and every row of a filter without
  // sliders print the raw integer ("-30").
  EXPECT_EQ(SliderValueText("ガンマ補正", 1, 100), "1.00");
  EXPECT_EQ(SliderValueText("渦巻", 1, 9000), "90.00");
  EXPECT_EQ(SliderValueText("渦巻", 2, 0), "0.00");
  EXPECT_EQ(SliderValueText("渦巻", 3, 100), "1.00");
  EXPECT_EQ(SliderValueText("渦巻", 1, -36000), "-360.00");
  EXPECT_EQ(SliderValueText("渦巻", 2, -5), "-0.05");
  EXPECT_EQ(SliderValueText("モーションブラー (回転 指定点 １方向に回転)", 6, 3000), "30.00");
  EXPECT_EQ(SliderValueText("モーションブラー (回転 指定点 １方向に回転)", 1, 0), "0");
  EXPECT_EQ(SliderValueText("ステンドグラス 4", 3, 0), "0.00");
  EXPECT_EQ(SliderValueText("RGB入れ替え", 1, 0), "0");
  EXPECT_EQ(SliderValueText("RGB入れ替え", 1, -30), "-30");
  EXPECT_EQ(SliderValueText("渦巻", 7, -30), "-30");
}

}  // namespace
}  // namespace kavrin
