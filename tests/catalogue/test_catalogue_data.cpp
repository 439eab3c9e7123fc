// The catalogue tables: categories, kinds, names, slider definitions, preview and label flags.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_data.h"

namespace kavrin {
namespace {

using Names = std::vector<std::string_view>;

// The catalogue has 8 categories, 232 kinds and 1331 filters. The loop below checks that
// categories hand out kinds, and kinds hand out filters, in unbroken runs that reach these totals.
TEST(Catalogue, CategoriesKindsAndNamesAddUp) {
  ASSERT_EQ(Categories().size(), 8u);
  ASSERT_EQ(Kinds().size(), 232u);
  ASSERT_EQ(Filters().size(), 1331u);

  const std::array<std::string_view, 8> captions = {"マスク", "下塗り", "芸術", "写真",
                                                    "色調整", "特殊効果", "特殊変形", "変形"};
  // Per category, the kinds it owns and the filters those kinds hold. The kind counts sum to 232
  // and the filter counts to 1331.
  const std::array<int, 8> kinds = {5, 26, 19, 11, 44, 83, 34, 10};
  const std::array<int, 8> filters = {9, 135, 114, 51, 148, 552, 270, 52};
  int next_kind = 0;
  for (int c = 0; c < 8; ++c) {
    const CategoryInfo& cat = Categories()[static_cast<size_t>(c)];
    EXPECT_EQ(cat.id, c);
    EXPECT_EQ(cat.caption, captions[static_cast<size_t>(c)]);
    // Each category's first kind is the sum of the earlier categories' kind counts, so the kind
    // ranges touch without gaps or overlap.
    EXPECT_EQ(cat.first_kind, next_kind);
    ASSERT_EQ(static_cast<int>(CategoryKinds(cat.id).size()), kinds[static_cast<size_t>(c)]) << c;
    int n = 0;
    for (const KindInfo& k : CategoryKinds(cat.id)) {
      EXPECT_EQ(k.category, cat.id) << k.caption;
      n += k.filter_count;
    }
    EXPECT_EQ(n, filters[static_cast<size_t>(c)]) << cat.caption;
    next_kind += cat.kind_count;
  }
  EXPECT_EQ(next_kind, 232);
}

TEST(Catalogue, EveryKindListsItsStatedNumberOfFiltersContiguously) {
  // The number of filters of each kind as the kind summary gives it, in kind order.
  const std::array<int, 232> stated = {
      1, 3, 1, 3, 1, 4, 2, 2, 2, 2, 8, 8, 8, 8, 8, 8, 3, 5, 1, 1, 9, 9, 9, 9, 9, 5, 1, 3, 3, 4, 4, 1,
      2, 5, 5, 5, 5, 5, 6, 6, 5, 2, 6, 1, 16, 32, 4, 1, 6, 1, 5, 1, 3, 4, 3, 5, 5, 18, 5, 1, 1, 1, 1,
      1, 1, 1, 1, 1, 1, 2, 2, 1, 6, 3, 3, 1, 3, 4, 9, 9, 9, 9, 9, 5, 10, 1, 1, 1, 1, 1, 1, 1, 3, 4, 1,
      1, 1, 1, 3, 3, 22, 1, 1, 5, 2, 3, 28, 5, 16, 1, 1, 4, 24, 2, 2, 2, 2, 3, 9, 15, 8, 5, 8, 2, 8,
      5, 2, 1, 1, 12, 1, 1, 1, 1, 4, 3, 2, 8, 3, 3, 4, 2, 5, 3, 1, 5, 1, 5, 41, 41, 3, 3, 3, 2, 2, 5,
      5, 5, 9, 9, 52, 6, 3, 3, 3, 3, 3, 3, 16, 2, 6, 1, 3, 3, 1, 6, 8, 8, 4, 4, 8, 3, 12, 12, 12, 12,
      4, 1, 12, 2, 2, 18, 12, 2, 18, 4, 2, 2, 2, 6, 12, 2, 36, 2, 2, 2, 2, 6, 5, 9, 4, 4, 4, 2, 12,
      12, 12, 12, 12, 12, 12, 12, 4, 4, 8, 4, 4, 6, 8, 2, 8, 4};
  // stated is indexed by kind id. Each kind's first filter must equal the running total of earlier
  // counts, and every filter in its span must point back to that kind.
  int next = 0;
  for (const KindInfo& k : Kinds()) {
    EXPECT_EQ(k.filter_count, stated[static_cast<size_t>(k.id)]) << k.caption;
    EXPECT_EQ(k.first_filter, next) << k.caption;
    for (const FilterInfo& f : KindFilters(k.id)) EXPECT_EQ(f.kind, k.id) << f.name;
    next += k.filter_count;
  }
  EXPECT_EQ(next, 1331);
}

TEST(Catalogue, NamesAreUniqueAndFoundOnlyByExactText) {
  std::set<std::string_view> names;
  for (const FilterInfo& f : Filters()) {
    // insert returns false for a name already seen, which flags duplicates. FindFilter must return
    // the address of this very entry, not an equal copy.
    EXPECT_TRUE(names.insert(f.name).second) << "twice: " << f.name;
    EXPECT_EQ(FindFilter(std::string(f.name)), &f);
  }
  EXPECT_EQ(names.size(), 1331u);
  EXPECT_EQ(Filters().front().name, "RGB入れ替え");
  EXPECT_EQ(Filters().back().name, "六角形 (縦方向)");

  // Near misses are not names: empty, a missing blank, a full-width letter or parenthesis, case.
  for (const char* miss : {"", "Win処理(縦横)", "Ｗin処理 (縦横)", "Win処理 （縦横)", "win処理 (縦横)",
                           "RGB入れ替え ", "モーションブラー (回転 指定点 1方向に回転)"})
    EXPECT_EQ(FindFilter(miss), nullptr) << miss;
  // The same name with a full-width digit is a real entry, so the half-width spelling in the miss
  // list is not.
  EXPECT_NE(FindFilter("モーションブラー (回転 指定点 １方向に回転)"), nullptr);
  EXPECT_NE(FindFilter("Win処理 (縦横)"), nullptr);
}

TEST(Catalogue, KindListsFromTheDialogsPointOfView) {
  const KindInfo* swap = FindKindByCaption("色情報の入れ替え");
  ASSERT_NE(swap, nullptr);
  const auto swaps = KindFilters(swap->id);
  ASSERT_EQ(swaps.size(), 4u);
  // Both filter names spell one word of the kind caption with a different character; searching the
  // kind by that spelling finds nothing further down.
  EXPECT_EQ(swaps.front().name, "色情報の入れ換え (HLS L-S)");
  EXPECT_EQ(swaps.back().name, "色情報の入れ換え (RGB R-G)");

  const KindInfo* sobel = FindKindByCaption("ソーベル (Sobel) 1");
  ASSERT_NE(sobel, nullptr);
  // KindFilterNames takes the document's width and height; a square 10 × 10 document is used here.
  EXPECT_EQ(KindFilterNames(sobel->id, 10, 10),
            (Names{"ソーベル 1 (横方向のみ)", "ソーベル 1 (縦方向のみ)", "ソーベル 1"}));

  const KindInfo* glass = FindKindByCaption("ガラス処理");
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(KindFilterNames(glass->id, 10, 10),
            (Names{"ガラス処理 (横のみ)", "ガラス処理 (縦のみ)", "ガラス処理 (縦横)"}));

  Names scramble_kinds;
  const CategoryInfo* cat = FindCategoryByCaption("マスク");
  ASSERT_NE(cat, nullptr);
  // The first category's kind captions, in catalogue order.
  for (const KindInfo& k : CategoryKinds(cat->id)) scramble_kinds.push_back(k.caption);
  EXPECT_EQ(scramble_kinds,
            (Names{"RGB入れ替え", "Win処理", "XOR 0x80", "ガラス処理", "ネガポジ反転"}));

  // Lookups need the exact text: the other spelling, or a trailing blank, finds nothing.
  EXPECT_EQ(FindKindByCaption("色情報の入れ換え"), nullptr);
  EXPECT_EQ(FindCategoryByCaption("マスク "), nullptr);

  std::set<std::string_view> captions;
  // Kind captions are unique, so a caption names one kind.
  for (const KindInfo& k : Kinds()) EXPECT_TRUE(captions.insert(k.caption).second) << k.caption;
}

TEST(Catalogue, CircleKindListsByTheDocumentsShape) {
  // For the circle kind the list depends on shape: a square document lists all four names, 640 ×
  // 480 only the first two and 480 × 640 only the last two.
  EXPECT_EQ(KindFilterNames(fkCircle, 300, 300),
            (Names{"円 (横方向 高品質)", "円 (横方向)", "円 (縦方向 高品質)", "円 (縦方向)"}));
  EXPECT_EQ(KindFilterNames(fkCircle, 640, 480), (Names{"円 (横方向 高品質)", "円 (横方向)"}));
  EXPECT_EQ(KindFilterNames(fkCircle, 480, 640), (Names{"円 (縦方向 高品質)", "円 (縦方向)"}));
  // The ellipse lists both names whatever the shape.
  EXPECT_EQ(KindFilterNames(fkEllipse, 640, 480), (Names{"楕円 (横方向)", "楕円 (縦方向)"}));
  // KindFilters takes no size and holds all four circle filters.
  EXPECT_EQ(KindFilters(fkCircle).size(), 4u);
  // Every kind shows at least one filter for every shape.
  for (const KindInfo& k : Kinds())
    for (auto [w, h] : {std::pair{5, 5}, std::pair{6, 5}, std::pair{5, 6}})
      EXPECT_FALSE(KindFilterNames(k.id, w, h).empty()) << k.caption;
}

TEST(Catalogue, SliderDefinitionsMatchTheSlotsEachFilterReads) {
  int with = 0, without = 0;
  for (const FilterInfo& f : Filters()) {
    // A filter without sliders has a null sliders pointer; those with sliders have between 1 and
    // 18.
    if (f.sliders) {
      ++with;
      EXPECT_GE(f.SliderCount(), 1) << f.name;
      EXPECT_LE(f.SliderCount(), 18) << f.name;
    } else {
      ++without;
    }
    // Two independent records: the slots the function reads and the sliders that write them.
    EXPECT_EQ(f.reads, f.SliderCount()) << f.name;
    EXPECT_TRUE(f.function.starts_with("Filter")) << f.name;
  }
  // 1142 filters with sliders and 189 without make up all 1331.
  EXPECT_EQ(with, 1142);
  EXPECT_EQ(without, 189);

  std::set<std::string_view> functions;
  // No two filters share a function name.
  for (const FilterInfo& f : Filters()) EXPECT_TRUE(functions.insert(f.function).second) << f.function;

  // Filters from several kinds that take no sliders at all.
  for (const char* none : {"RGB入れ替え", "Win処理 (横のみ)", "XOR 0x80", "ネガポジ反転", "RGB強調 1",
                           "エッジ検出 (Sobel)", "ビデオ 2 (3本線8つずらす 縦方向)",
                           "直立座標変換 1 (横方向 右側 高品質)", "ノイズ除去 (平均値 8近傍)"}) {
    const FilterInfo* f = FindFilter(none);
    ASSERT_NE(f, nullptr) << none;
    EXPECT_EQ(f->sliders, nullptr) << none;
  }
}

TEST(Catalogue, DefaultsLieInsideTheirRangesOnLargeAndTinyDocuments) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1, 1}}) {
    for (const FilterInfo& f : Filters()) {
      for (const SliderDef& d : FilterSliders(f)) {
        // Limits are evaluated against the document size while the default is a fixed number, so
        // the default must fit both a 640 × 480 and a 1 × 1 document.
        const int32_t lo = d.min.Eval(w, h), hi = d.max.Eval(w, h);
        EXPECT_LE(lo, d.def) << f.name << " / " << d.caption << " on " << w << "x" << h;
        EXPECT_LE(d.def, hi) << f.name << " / " << d.caption << " on " << w << "x" << h;
        EXPECT_FALSE(d.caption.empty()) << f.name;
      }
    }
  }
}

struct SliderCase {
  const char* name;
  // slider is counted from 1; the lookup below subtracts 1.
  int slider;
  const char* caption;
  int32_t min, max, def;  // on a 640 × 480 document
};

TEST(Catalogue, SliderValuesOfChosenFilters) {
  const SliderCase cases[] = {
      {"ガラス処理 (縦横)", 1, "縦幅 :", 1, 100, 4},
      {"ガラス処理 (縦横)", 2, "横幅 :", 1, 100, 4},
      {"べたコーンタイル", 4, "左辺の緑色:", 0, 255, 128},
      {"べたごまノイズ", 1, "乱数の大きさ :", 1, 1000, 50},
      {"ガンマ補正", 1, "色の伸張の大きさ :", 1, 1000, 100},
      {"ペン画 2 (白黒)", 1, nullptr, 128, 192, 192},
      {"セル画", 4, nullptr, -100, 100, 20},
      {"RGB強調 2", 1, nullptr, 1, 255, 64},
      {"放射ぼかし", 1, "放射点の位置 (横方向) :", 0, 640, 0},
      {"放射ぼかし", 2, "放射点の位置 (縦方向) :", 0, 480, 0},
      {"オフセットタイル", 1, "横方向へのずれ :", -640, 640, 0},
      {"オフセットタイル", 2, "縦方向へのずれ :", -480, 480, 0},
      {"プリズム (RGB-G)", 1, nullptr, -640, 640, 0},
      {"プリズム (RGB-G)", 2, nullptr, -480, 480, 0},
      {"ハーフトーン (均一)", 1, "度合 :", 0, 100, 50},
      {"ハーフトーン (上-下)", 1, "度合 :", 0, 200, 100},
      {"モーションブラー (回転 指定点 １方向に回転)", 1, "指定点 X１ :", -640, 640, 0},
      {"モーションブラー (回転 指定点 １方向に回転)", 4, "指定点 Y２ :", -480, 480, 0},
      {"モーションブラー (回転 指定点 １方向に回転)", 6, "回転の角度 :", -8999, 8999, 3000},
      {"モーションブラー (拡大縮小)", 1, "指定点 X :", 0, 640, 0},
      {"モーションブラー (拡大縮小)", 3, "回転の精度 :", 2, 100, 10},
      {"円形波紋 1 (指定点 cos 高品質)", 1, "指定点 X :", 0, 639, 0},
      {"円形波紋 1 (指定点 cos 高品質)", 2, "指定点 Y :", 0, 479, 0},
      {"円形波紋 1 (指定点 cos 高品質)", 5, "位相 :", 0, 36000, 0},
      {"円形波紋 3 (中心点 tan)", 2, "波の幅 :", 1, 10000, 2000},
      {"渦巻", 1, "角度 :", -36000, 36000, 9000},
      {"渦巻", 2, "ひねる量 :", -100, 100, 0},
      {"渦巻", 3, "半径 :", 0, 2000, 100},
      {"ずれタイル (ベベル効果)", 8, "ベベル部分の赤色 :", 1, 99, 20},
      {"走査線 (実数指定 横方向)", 4, "走査線の外側の赤色 :", -255, 255, -32},
      {"走査線 (実数指定 横方向)", 7, "走査線の内側の赤色 :", -255, 255, -64},
      {"台形 (上向き)", 1, "変形の位置 :", 0, 1000, 500},
      {"台形 (上向き)", 2, "変形の幅 :", 1, 100, 20},
      {"楕円 (横方向)", 1, "変形の度合 :", 1, 100, 100},
      {"六角形 (縦方向)", 1, "度合 :", 1, 100, 100},
  };
  for (const SliderCase& c : cases) {
    const FilterInfo* f = FindFilter(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    ASSERT_GE(f->SliderCount(), c.slider) << c.name;
    const SliderDef& d = FilterSliders(*f)[static_cast<size_t>(c.slider - 1)];
    // A null caption skips the caption check and compares only the numbers.
    if (c.caption) {
      EXPECT_EQ(d.caption, c.caption) << c.name;
    }
    // Size-dependent limits show up as the document's numbers. Some reach 640 or 480, others 639
    // or 479, one less than the width or height.
    EXPECT_EQ(d.min.Eval(640, 480), c.min) << c.name << " slider " << c.slider;
    EXPECT_EQ(d.max.Eval(640, 480), c.max) << c.name << " slider " << c.slider;
    EXPECT_EQ(d.def, c.def) << c.name << " slider " << c.slider;
  }
  // Size-dependent limits follow the document: one pixel wide gives 0..0 and -1..1.
  const FilterInfo* ripple = FindFilter("円形波紋 1 (指定点 cos 高品質)");
  // On a 1 × 1 document the one-less limit becomes 0, and the symmetric ones become -1 and 1.
  EXPECT_EQ(FilterSliders(*ripple)[0].max.Eval(1, 1), 0);
  const FilterInfo* prism = FindFilter("プリズム (RGB-B)");
  EXPECT_EQ(FilterSliders(*prism)[0].min.Eval(1, 1), -1);
  EXPECT_EQ(FilterSliders(*prism)[1].max.Eval(1, 1), 1);
}

TEST(Catalogue, WholeImagePreviewFlagsAndScaledSlots) {
  int whole = 0, scaled = 0, special_deform = 0, deform = 0;
  for (const FilterInfo& f : Filters()) {
    // Only whole-image filters may scale slots for the preview; all others must list none.
    if (!f.whole_image) {
      EXPECT_FALSE(f.HasScaledSlots()) << f.name;
      continue;
    }
    ++whole;
    if (f.HasScaledSlots()) ++scaled;
    // The kind table is indexed by kind id to get the filter's category.
    const TFilterCategory cat = Kinds()[static_cast<size_t>(f.kind)].category;
    if (cat == fcSpecialDeform) ++special_deform;
    if (cat == fcDeform) ++deform;
    // A scaled slot is always one the filter reads.
    EXPECT_LT(f.scale_width | f.scale_height, 1 << f.reads) << f.name;
    // No slot is scaled by both width and height.
    EXPECT_EQ(f.scale_width & f.scale_height, 0) << f.name;
  }
  // Of the 309 whole-image filters, 227 come from fcSpecialDeform and 52 from fcDeform, leaving 30
  // in other categories.
  EXPECT_EQ(whole, 309);
  EXPECT_EQ(scaled, 204);
  EXPECT_EQ(special_deform, 227);
  EXPECT_EQ(deform, 52);

  struct Case {
    const char* name;
    uint8_t width, height;
  };
  // Masks per filter: 0x03 marks the first two slots, 0x1e slots 2 to 5 and 0x1f the first five. A
  // whole-image filter can also scale nothing.
  const Case cases[] = {
      {"プリズム (RGB-B)", 0x01, 0x02},
      {"放射ぼかし", 0x03, 0},
      {"オフセットタイル", 0x03, 0},
      {"雨跡 1", 0x06, 0},
      {"雨跡 2 (tan)", 0x1e, 0},
      {"シークレスタイル (上下)", 0x02, 0},
      {"シークレスタイル (上下左右 上下左右逆 2)", 0x04, 0},
      {"円形反射 3 (指定点 tan)", 0x1f, 0},
      {"円形波紋 1 (中心点 cos 高品質)", 0x07, 0},
      {"モーションブラー (回転 指定点 対照的に回転)", 0x0f, 0},
      {"ミラーサークル 4 (縦方向)", 0x01, 0},
      {"六角形 (縦方向)", 0, 0},
      {"直立座標変換 2 (縦方向 中央)", 0, 0},
  };
  for (const Case& c : cases) {
    const FilterInfo* f = FindFilter(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_TRUE(f->whole_image) << c.name;
    EXPECT_EQ(f->scale_width, c.width) << c.name;
    EXPECT_EQ(f->scale_height, c.height) << c.name;
  }
  for (const char* ordinary : {"ウェーブ 1 (逆S字 両方向)", "ガンマ補正", "モザイク (ひし形 + 色補正)"})
    EXPECT_FALSE(FindFilter(ordinary)->whole_image) << ordinary;
}

TEST(Catalogue, HundredthsListsOfTheValueLabels) {
  // Indexed by slot 1 to 6; entry 0 stays empty.
  std::array<std::vector<std::string_view>, 7> lists;
  for (const FilterInfo& f : Filters())
    for (int k = 1; k <= 6; ++k)
      if (ShowsHundredths(f.name, k)) lists[static_cast<size_t>(k)].push_back(f.name);
  EXPECT_EQ(lists[1].size(), 78u);
  EXPECT_EQ(lists[2].size(), 67u);
  EXPECT_EQ(lists[3].size(), 87u);
  EXPECT_EQ(lists[4].size(), 42u);
  EXPECT_EQ(lists[5].size(), 42u);
  EXPECT_EQ(lists[6].size(), 2u);
  // Slots 4 and 5 are flagged for exactly the same filters.
  EXPECT_EQ(lists[4], lists[5]);
  EXPECT_EQ(lists[6], (Names{"モーションブラー (回転 指定点 １方向に回転)",
                             "モーションブラー (回転 指定点 対照的に回転)"}));

  EXPECT_TRUE(ShowsHundredths("火炎 (重み重視)", 1));
  EXPECT_TRUE(ShowsHundredths("ステンドグラス 4", 3));  // listed beyond its two sliders
  EXPECT_FALSE(ShowsHundredths("ステンドグラス 4", 4));
  EXPECT_TRUE(ShowsHundredths("モーションブラー (回転 中心点 １方向に回転)", 2));
  EXPECT_FALSE(ShowsHundredths("モーションブラー (回転 中心点 １方向に回転)", 1));
  EXPECT_TRUE(ShowsHundredths("雨跡 2 (cos)", 5));
  EXPECT_FALSE(ShowsHundredths("雨跡 2 (cos)", 2));
  // Slot numbers outside 1 to 6 give false, and so does an unknown name.
  EXPECT_FALSE(ShowsHundredths("渦巻", 0));
  EXPECT_FALSE(ShowsHundredths("渦巻", 7));
  EXPECT_FALSE(ShowsHundredths("no such filter", 1));
}

}  // namespace
}  // namespace kavrin
