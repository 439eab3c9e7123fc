// Every filter of the family on tiny and odd-sized pictures, with the sliders' defaults, with every
// slot at 0 and with extreme slots: no crash, no read or write outside the picture, the size kept.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>

#include "photo_a_util.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

// Catalogue name -> the sliders' defaults.
const std::map<std::string, std::vector<int32_t>>& Defaults() {
  // Built once on first call and kept for the life of the program. Keys must match each
  // FilterEntry name byte for byte, since lookups go through std::string. An empty list leaves
  // every slot as a fresh EffectState holds it.
  static const std::map<std::string, std::vector<int32_t>> d = {
      {"アンシャープマスク (距離を考慮 1)", {4, 100, 0}},
      {"アンシャープマスク (距離を考慮 2)", {4, 100, 0}},
      {"アンシャープマスク (距離を考慮 3)", {4, 100, 0}},
      {"アンシャープマスク (十字)", {4, 4, 100, 0}},
      {"アンシャープマスク (平均)", {4, 100, 0}},
      {"ガウスぼかし", {2}},
      {"シャープ (強いエッジ)", {32, 100}},
      {"シャープ (弱いエッジ)", {32, 100}},
      {"シャープ (全体)", {100}},
      {"スムーズ (最小)", {2, 2}},
      {"スムーズ (最大)", {2, 2}},
      {"スムーズ (中点)", {2, 2}},
      {"スムーズ (平均)", {2, 2}},
      {"セピア (重み重視)", {100, 42}},
      {"セピア (平均値重視)", {100, 42}},
      {"セピア (明るさ重視)", {100, 42}},
      {"ソフトフォーカス 1 (距離を考慮 1)", {6, 100, 0}},
      {"ソフトフォーカス 1 (距離を考慮 2)", {6, 100, 0}},
      {"ソフトフォーカス 1 (距離を考慮 3)", {6, 100, 0}},
      {"ソフトフォーカス 1 (十字)", {6, 6, 100, 0}},
      {"ソフトフォーカス 1 (平均)", {6, 100, 0}},
      {"ソフトフォーカス 2 (距離を考慮 1)", {6, 100, 0}},
      {"ソフトフォーカス 2 (距離を考慮 2)", {6, 100, 0}},
      {"ソフトフォーカス 2 (距離を考慮 3)", {6, 100, 0}},
      {"ソフトフォーカス 2 (十字)", {6, 6, 100, 0}},
      {"ソフトフォーカス 2 (平均)", {6, 100, 0}},
      {"ノイズ除去 (ソーベル 4近傍 重み重視)", {20}},
      {"ノイズ除去 (ソーベル 4近傍 平均値重視)", {20}},
      {"ノイズ除去 (ソーベル 4近傍 明るさ重視)", {20}},
      {"ノイズ除去 (ソーベル 8近傍 重み重視)", {20}},
      {"ノイズ除去 (ソーベル 8近傍 平均値重視)", {20}},
      {"ノイズ除去 (ソーベル 8近傍 明るさ重視)", {20}},
      {"ノイズ除去 (メディアン + 平均値 4近傍 中央を重く)", {}},
      {"ノイズ除去 (メディアン + 平均値 4近傍)", {}},
      {"ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)", {}},
      {"ノイズ除去 (メディアン + 平均値 8近傍)", {}},
      {"ノイズ除去 (メディアン 4近傍)", {}},
      {"ノイズ除去 (メディアン 8近傍)", {}},
      {"ノイズ除去 (色近接 4近傍)", {32, 32, 32}},
      {"ノイズ除去 (色近接 8近傍)", {32, 32, 32}},
      {"ノイズ除去 (平均値 4近傍 中央を重くする)", {}},
      {"ノイズ除去 (平均値 4近傍)", {}},
      {"ノイズ除去 (平均値 8近傍 中央を重くする)", {}},
      {"ノイズ除去 (平均値 8近傍)", {}},
  };
  return d;
}

// A prefix test on the catalogue name. The smoke test uses it to exempt the sepia filters from the
// lone-pixel check, because they recolour even a single pixel.
bool IsSepia(std::string_view name) { return name.starts_with("セピア"); }

}  // namespace

// Ties the filter table to Defaults. The test fails on a name repeated in the table, on a null
// function, or on a name present on only one side. A filter added to the table therefore needs its
// slider defaults added here too.
TEST(PhotoATable, HoldsEveryCatalogueNameOnce) {
  std::set<std::string> names;
  for (const FilterEntry& e : FilterTablePhotoA()) {
    EXPECT_TRUE(names.insert(std::string(e.name)).second) << e.name;
    EXPECT_NE(e.func, nullptr) << e.name;
  }
  std::set<std::string> want;
  for (const auto& [name, slots] : Defaults()) want.insert(name);
  EXPECT_EQ(names, want);
}

TEST(PhotoATable, SmokeOnTinyPicturesWithDefaultZeroAndExtremeSlots) {
  // Zero widths and heights are included, so a filter run on an empty picture must touch no memory
  // and keep the 0 size.
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {17, 13}, {0, 0}, {0, 4}, {4, 0}};
  for (const FilterEntry& e : FilterTablePhotoA()) {
    const auto it = Defaults().find(std::string(e.name));
    ASSERT_NE(it, Defaults().end()) << e.name;
    // Each filter gets four slot sets: its defaults, then twenty slots each of 0, INT_MAX and
    // INT_MIN. The copy loop below writes indices 0 through 19, so EffectParams must hold at least
    // twenty slots.
    std::vector<std::vector<int32_t>> slotSets = {it->second};
    slotSets.push_back(std::vector<int32_t>(20, 0));
    slotSets.push_back(std::vector<int32_t>(20, INT_MAX));
    slotSets.push_back(std::vector<int32_t>(20, INT_MIN));
    for (auto [w, h] : sizes)
      for (size_t k = 0; k < slotSets.size(); ++k) {
        // The input is rebuilt for every slot set from the same seed, so each run starts from
        // identical pixels. The seed differs by size: 17 × 13 gives 540.
        const Bitmap in = Noise(w, h, static_cast<uint32_t>(w * 31 + h));
        // Each run gets a fresh state, so nothing one filter leaves behind carries into the next.
        EffectState st;
        st.EffectImage = in;
        for (size_t i = 0; i < slotSets[k].size(); ++i) st.EffectParams[i] = slotSets[k][i];
        e.func(st);
        EXPECT_EQ(st.EffectImage.Width(), w) << e.name;
        EXPECT_EQ(st.EffectImage.Height(), h) << e.name;
        // A lone pixel has no neighbourhood to work with: at the sliders' values (and at 0) only
        // the sepia tint changes it.
        if (w == 1 && h == 1 && k < 2 && !IsSepia(e.name)) {
          EXPECT_EQ(st.EffectImage, in) << e.name << " slots " << k;
        }
      }
  }
}
