// Every filter of the family on tiny and odd pictures, with default slots and with every slot 0:
// no crash, no read or write outside the picture (run under the sanitizers), size kept.
#include <set>
#include <string>

#include "base/random.h"
#include "edge_test_util.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

// Default slots per family (the catalogue's slider defaults); unknown names run with zeros only.
std::vector<int32_t> DefaultSlots(std::string_view name) {
  // Matching looks for the text anywhere in the name, and the first family that matches wins, so
  // the order of these checks decides which default slots a name gets.
  auto has = [&](std::string_view s) { return name.find(s) != std::string_view::npos; };
  // In the last four branches a name containing 十字 gets one extra leading slot, for example {10,
  // 10, 200, 0} instead of {10, 200, 0}.
  const bool cross = has("十字");
  // This returns an empty list, so no slot is written and the default run of these filters starts
  // from the same slots as the zero run.
  if (has("エッジ検出")) return {};
  if (has("カーブ")) return {80, 128, 128, 128};
  if (has("エンボス") || has("ソーベル") || has("プレウィット") || has("ライン") || has("ラプラシアン"))
    return {100, 128, 128, 128};
  if (has("陰影")) return {100};
  if (has("拡散グロー")) return {80, 48, 40, 40, 120, 0};
  if (has("金属化")) return has("クロム") ? std::vector<int32_t>{7, 20, 200} : std::vector<int32_t>{7, 200};
  if (has("エッジ上塗り")) return cross ? std::vector<int32_t>{2, 2, 100, 0} : std::vector<int32_t>{2, 100, 0};
  if (has("ナイトビジョン"))
    return cross ? std::vector<int32_t>{10, 10, 500, 0, 0, 255, 0} : std::vector<int32_t>{10, 500, 0, 0, 255, 0};
  if (has("ネオンエッジ")) return cross ? std::vector<int32_t>{6, 6, 500, 0} : std::vector<int32_t>{6, 500, 0};
  // This is the fallback for every name that matched none of the checks above.
  return cross ? std::vector<int32_t>{10, 10, 200, 0} : std::vector<int32_t>{10, 200, 0};
}

}  // namespace

// Every entry needs a function, and no name may appear twice. The four exact names must be
// present, so a change to any one of them fails the test.
TEST(EdgeSmoke, TableHoldsEveryFilterOnceByExactName) {
  std::set<std::string_view> names;
  for (const FilterEntry& e : FilterTableEdge()) {
    EXPECT_NE(e.func, nullptr) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << "twice: " << e.name;
  }
  // Any repeated name fails the insert above, so 132 here counts distinct names.
  EXPECT_EQ(names.size(), 132u);
  EXPECT_TRUE(names.count("エッジ検出 (1ピクセル 左-右)"));
  EXPECT_TRUE(names.count("エンボス (薄く描画 右下-左上)"));
  EXPECT_TRUE(names.count("金属化 (クロム + 色付き 2)"));
  EXPECT_TRUE(names.count("拡散グロー"));
}

// Each filter runs 20 times: two slot settings at each of ten sizes.
TEST(EdgeSmoke, EveryFilterSurvivesTinyPicturesAndZeroSlots) {
  // The sizes include pictures with zero width or zero height, a single row, a single column, and
  // odd sizes up to 17 × 13.
  const std::pair<int32_t, int32_t> sizes[] = {{0, 0}, {0, 4}, {4, 0}, {1, 1}, {1, 5}, {5, 1},
                                               {2, 2}, {3, 3}, {5, 3}, {17, 13}};
  // The seed is fixed, so Noise gives the same pictures on every run.
  RandomSeed(7);
  for (const FilterEntry& e : FilterTableEdge()) {
    for (bool zero : {false, true}) {
      for (auto [w, h] : sizes) {
        EffectState st;
        st.EffectImage = Noise(w, h);
        if (!zero) {
          const std::vector<int32_t> slots = DefaultSlots(e.name);
          // Only the first slots.size() slots are written, and the rest keep the values they
          // started with.
          for (size_t i = 0; i < slots.size(); ++i) st.EffectParams[i] = slots[i];
        }
        e.func(st);
        EXPECT_EQ(st.EffectImage.Width(), w) << e.name;
        EXPECT_EQ(st.EffectImage.Height(), h) << e.name;
      }
    }
  }
}

TEST(EdgeSmoke, ExtremeSlotsNeitherOverflowNorCrash) {
  // Every slot holds the same extreme value at once; a single slot at a time is not tested here.
  const int32_t extremes[] = {INT32_MIN, -1, 1, INT32_MAX};
  RandomSeed(3);
  for (const FilterEntry& e : FilterTableEdge()) {
    for (int32_t v : extremes) {
      EffectState st;
      st.EffectImage = Noise(6, 5);
      st.EffectParams.fill(v);
      e.func(st);
      EXPECT_EQ(st.EffectImage.Width(), 6) << e.name;
    }
  }
}

// Only filters whose names contain 距離を考慮, 平均 or 十字 run here. Window sizes 50 and 101 are larger
// than the 45 × 41 picture.
TEST(EdgeSmoke, EdgeEffectWindowsAtEverySize) {
  // Large enough for the undisturbed inner windows, whose rows read zero-padded runs.
  const Bitmap in = Noise(45, 41);
  for (const FilterEntry& e : FilterTableEdge()) {
    const std::string_view n = e.name;
    if (n.find("距離を考慮") == std::string_view::npos && n.find("平均") == std::string_view::npos &&
        n.find("十字") == std::string_view::npos)
      continue;
    for (int32_t s : {2, 3, 8, 20, 50, 101}) {
      EffectState st;
      st.EffectImage = in;
      // The first two slots both take the window size s, and the later slots stay fixed across the
      // sizes.
      st.EffectParams = {s, s, 300, 0, 255, 255, 255};
      e.func(st);
      EXPECT_EQ(st.EffectImage.Width(), 45) << n;
    }
  }
}
