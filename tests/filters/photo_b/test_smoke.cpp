// Every filter of the table on tiny and empty pictures with default, zero and extreme slots.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "filters/filter_table.h"
#include "photo_b_test_util.h"

using namespace kavrin;
using namespace kavrin::photob_test;

namespace {

// The sliders' defaults (slots not listed are 0).
const std::map<std::string_view, std::vector<int32_t>>& Defaults() {
  // Built once on the first call and shared by every lookup. Each vector fills the slots from slot
  // 0 upward, so a shorter list leaves the later slots at zero. Keys must match the table names
  // character for character, because an unmatched key would silently fall back to all-zero slots.
  static const std::map<std::string_view, std::vector<int32_t>> d = {
    {"ぼかし (四角形 距離を考慮 1)", {2}},
    {"ぼかし (四角形 距離を考慮 2)", {2}},
    {"ぼかし (四角形 距離を考慮 3)", {2}},
    {"ぼかし (四角形 平均)", {2, 2}},
    {"ぼかし (十字)", {2, 2}},
    {"鮮鋭化", {100}},
    {"放射ぼかし", {0, 0, 1, 50, 10000, 10000}},
    {"RGB強調 2", {64}},
    {"RGB最小値 3", {50}},
    {"RGB最大値 3", {200}},
    {"エイリアンマップ 1 (cos)", {128, 128, 128}},
    {"エイリアンマップ 1 (sin)", {128, 128, 128}},
    {"エイリアンマップ 2 (cos)", {100, 100, 100}},
    {"エイリアンマップ 2 (sin)", {100, 100, 100}},
    {"ガンマ補正", {100}},
    {"グラデーションマップ (最小値削除 重み重視)", {100}},
    {"グラデーションマップ (最小値削除 平均値重視)", {100}},
    {"グラデーションマップ (最小値削除 明るさ重視)", {100}},
    {"グラデーションマップ (最大値削除 重み重視)", {100}},
    {"グラデーションマップ (最大値削除 平均値重視)", {100}},
    {"グラデーションマップ (最大値削除 明るさ重視)", {100}},
    {"しきい値 (黒色化)", {128}},
    {"しきい値 (純色化)", {128}},
    {"しきい値 (全体)", {128}},
    {"ソラリゼーション (HLS-H)", {7}},
    {"ソラリゼーション (HLS-L)", {7}},
    {"ソラリゼーション (HLS-S)", {7}},
    {"ソラリゼーション (RGB)", {7}},
    {"ディザリング 1 (円)", {8}},
    {"ディザリング 1 (扇形 右下方向)", {8}},
    {"ディザリング 1 (扇形 右上方向)", {8}},
    {"ディザリング 1 (扇形 左下方向)", {8}},
    {"ディザリング 1 (扇形 左上方向)", {8}},
    {"ディザリング 1 (半円 右方向)", {8}},
    {"ディザリング 1 (半円 下方向)", {8}},
    {"ディザリング 1 (半円 左方向)", {8}},
    {"ディザリング 1 (半円 上方向)", {8}},
    {"ディザリング 2 (円)", {8}},
    {"ディザリング 2 (扇形 右下方向)", {8}},
    {"ディザリング 2 (扇形 右上方向)", {8}},
    {"ディザリング 2 (扇形 左下方向)", {8}},
    {"ディザリング 2 (扇形 左上方向)", {8}},
    {"ディザリング 2 (半円 右方向)", {8}},
    {"ディザリング 2 (半円 下方向)", {8}},
    {"ディザリング 2 (半円 左方向)", {8}},
    {"ディザリング 2 (半円 上方向)", {8}},
    {"ディザリング 3 (円)", {9}},
    {"ディザリング 3 (扇形 右下方向)", {9}},
    {"ディザリング 3 (扇形 右上方向)", {9}},
    {"ディザリング 3 (扇形 左下方向)", {9}},
    {"ディザリング 3 (扇形 左上方向)", {9}},
    {"ディザリング 3 (半円 右方向)", {9}},
    {"ディザリング 3 (半円 下方向)", {9}},
    {"ディザリング 3 (半円 左方向)", {9}},
    {"ディザリング 3 (半円 上方向)", {9}},
    {"ディザリング 4 (円)", {9}},
    {"ディザリング 4 (扇形 右下方向)", {9}},
    {"ディザリング 4 (扇形 右上方向)", {9}},
    {"ディザリング 4 (扇形 左下方向)", {9}},
    {"ディザリング 4 (扇形 左上方向)", {9}},
    {"ディザリング 4 (半円 右方向)", {9}},
    {"ディザリング 4 (半円 下方向)", {9}},
    {"ディザリング 4 (半円 左方向)", {9}},
    {"ディザリング 4 (半円 上方向)", {9}},
    {"ディザリング 5 (円)", {9}},
    {"ディザリング 5 (扇形 右下方向)", {9}},
    {"ディザリング 5 (扇形 右上方向)", {9}},
    {"ディザリング 5 (扇形 左下方向)", {9}},
    {"ディザリング 5 (扇形 左上方向)", {9}},
    {"ディザリング 5 (半円 右方向)", {9}},
    {"ディザリング 5 (半円 下方向)", {9}},
    {"ディザリング 5 (半円 左方向)", {9}},
    {"ディザリング 5 (半円 上方向)", {9}},
    {"ヒストグラム伸張", {0, 255}},
    {"ポスタリゼーション", {5}},
    {"細部拡張", {10, 10}},
    {"色ずらし", {128, 128, 128}},
    {"色相調整", {0, 60, 120, 180, 240, 300}},
    {"色補正", {32, 32, 32}},
    {"単色化 (重み重視)", {255, 255, 255}},
    {"単色化 (平均値重視)", {255, 255, 255}},
    {"単色化 (明るさ重視)", {255, 255, 255}},
    {"白黒 (ラインアート + パターン (ベイヤー) 1)", {128}},
    {"白黒 (ラインアート + パターン (ベイヤー) 2)", {128}},
    {"白黒 (ラインアート + パターン (ライン) 1)", {128}},
    {"白黒 (ラインアート + パターン (ライン) 2)", {128}},
    {"白黒 (ラインアート + パターン (ランダム) 1)", {128}},
    {"白黒 (ラインアート + パターン (ランダム) 2)", {128}},
    {"白黒 (ラインアート + パターン (渦巻き) 1)", {128}},
    {"白黒 (ラインアート + パターン (渦巻き) 2)", {128}},
    {"白黒 (ラインアート + パターン (綱点) 1)", {128}},
    {"白黒 (ラインアート + パターン (綱点) 2)", {128}},
    {"白黒 (ラインアート + ランダム拡散 1)", {128, 64}},
    {"白黒 (ラインアート + ランダム拡散 2)", {128, 64}},
    {"白黒 (ラインアート + 誤差拡散 1)", {128}},
    {"白黒 (ラインアート + 誤差拡散 2)", {128}},
    {"白黒 (ラインアート)", {128}},
    {"白黒 (ランダム拡散)", {64}},
    {"明度変更 (全体 割合指定)", {100}},
    {"輪郭のトレース (カラー)", {128}},
    {"輪郭のトレース (白黒)", {128}},
  };
  return d;
}

// Zero-initialises the whole slot array, then copies the listed defaults over its first entries; a
// filter absent from Defaults gets all zeros. For example "放射ぼかし" yields 0, 0, 1, 50, 10000, 10000
// followed by zeros. No default list may be longer than EffectParamCount, since the copy indexes p
// directly.
std::array<int32_t, EffectParamCount> DefaultSlots(std::string_view name) {
  std::array<int32_t, EffectParamCount> p{};
  auto it = Defaults().find(name);
  if (it != Defaults().end())
    for (size_t k = 0; k < it->second.size(); ++k) p[k] = it->second[k];
  return p;
}

}  // namespace

// The table must hold exactly 155 entries, each with a distinct name and a distinct, non-null
// function, so two names bound to one function also fail.
TEST(PhotoBTable, HoldsEveryFilterOnceUnderItsExactName) {
  const auto table = FilterTablePhotoB();
  EXPECT_EQ(table.size(), 155u);
  std::set<std::string_view> names;
  std::set<FilterFunc> funcs;
  for (const FilterEntry& e : table) {
    // set::insert returns false in .second for a duplicate, so the repeated name is printed.
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_TRUE(funcs.insert(e.func).second) << e.name;
    EXPECT_NE(e.func, nullptr) << e.name;
  }
  // Every key of Defaults must name a real entry; a misspelt key would otherwise leave that filter
  // tested with zero slots only.
  for (const auto& [name, params] : Defaults()) EXPECT_TRUE(names.count(name)) << name;
  // Spot checks names from several families, including some that have no entry in Defaults.
  for (std::string_view n : {"ぼかし (四角形 距離を考慮 1)", "放射ぼかし", "グレースケール (重み重視)",
                             "ディザリング 5 (半円 上方向)", "パターン (綱点)", "白黒 (誤差拡散)", "輪郭のトレース (白黒)"})
    EXPECT_TRUE(names.count(n)) << n;
}

// Builds 14 slot sets for each filter: the defaults, the defaults with one of slots 0 to 5 set to
// 0, and seven uniform fills up to the int32 extremes. Each set runs on 8 sizes, including zero
// width or height, and the filter must keep the picture's size and report progress only against
// its height.
TEST(PhotoBTable, EveryFilterSurvivesTinyPicturesAndAnySlot) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const std::vector<std::pair<int32_t, int32_t>> sizes = {{0, 0}, {0, 3}, {3, 0}, {1, 1}, {1, 5},
                                                          {5, 1}, {3, 3}, {17, 13}};
  for (const FilterEntry& e : FilterTablePhotoB()) {
    std::vector<std::array<int32_t, EffectParamCount>> slotSets;
    const auto def = DefaultSlots(e.name);
    slotSets.push_back(def);
    // Only the first six slots are zeroed, so EffectParamCount must be at least 6.
    for (size_t k = 0; k < 6; ++k) {  // each slot 0 on its own
      auto s = def;
      s[k] = 0;
      slotSets.push_back(s);
    }
    for (int32_t v : {0, -1, 1, 1000, -1000, kMax, kMin}) {
      std::array<int32_t, EffectParamCount> s{};
      s.fill(v);
      slotSets.push_back(s);
    }
    for (const auto& [w, h] : sizes)
      for (const auto& slots : slotSets) {
        // A fresh state and picture for each run, so no run starts from another run's output.
        EffectState st;
        st.EffectImage = Varied(w, h);
        st.EffectParams = slots;
        RecordingSink sink;
        st.Progress = &sink;
        e.func(st);
        // ASSERT ends the test at the first broken filter instead of repeating the failure for
        // every remaining size and slot set.
        ASSERT_EQ(st.EffectImage.Width(), w) << e.name;
        ASSERT_EQ(st.EffectImage.Height(), h) << e.name;
        // Each report's total must equal the height and its position must lie within 0..h; a
        // filter that reports nothing passes this check.
        for (const auto& [total, current] : sink.reports) {
          ASSERT_EQ(total, h) << e.name;
          ASSERT_TRUE(current >= 0 && current <= h) << e.name << " " << current;
        }
      }
  }
}
