// Every filter of the family over tiny and empty pictures and over every kind of slot value the
// catalogue (or its preview scaling) can hand it: no crash, no access outside the picture (the
// sanitizer build checks that), and the picture keeps its size.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "basic_test_support.h"
#include "filters/filter_table.h"

using namespace kavrin;
using namespace kavrin::test;

TEST(BasicTable, HoldsEveryFilterOnceUnderItsName) {
  const auto table = FilterTableBasic();
  EXPECT_EQ(table.size(), 144u);
  std::set<std::string_view> names;
  std::set<FilterFunc> funcs;
  for (const auto& e : table) {
    EXPECT_NE(e.func, nullptr) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_TRUE(funcs.insert(e.func).second) << e.name;
  }
  EXPECT_TRUE(names.count("RGB入れ替え"));
  EXPECT_TRUE(names.count("ソリッドパターン 6 (スムース処理なし 縦方向)"));
  EXPECT_TRUE(names.count("べたディザリング 5 (半円 上方向)"));
  EXPECT_TRUE(names.count("べたパターン (綱点)"));
  EXPECT_TRUE(names.count("かすれ雲 (グレー 明るさ重視)"));
}

TEST(BasicTable, EveryFilterSurvivesTinyPicturesAndAnySlotValue) {
  FixedClock clock(1234567890);
  const std::vector<std::pair<int32_t, int32_t>> sizes = {{0, 0}, {0, 5}, {5, 0}, {1, 1},  {1, 5},
                                                          {5, 1}, {2, 2}, {3, 3}, {17, 13}};
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  for (const auto& e : FilterTableBasic()) {
    const std::vector<int32_t> defaults = DefaultSlots(e.name);
    std::vector<std::vector<int32_t>> sets;
    sets.push_back(defaults);
    sets.push_back(std::vector<int32_t>(EffectParamCount, 0));
    for (size_t k = 0; k < EffectParamCount; ++k) {  // each slot at 0 in turn, the others at defaults
      std::vector<int32_t> s = defaults;
      s.resize(EffectParamCount, 0);
      s[k] = 0;
      sets.push_back(s);
    }
    for (int32_t v : {1, 2, 255, 256, 500, 10000, -1, kMax, kMin})
      sets.push_back(std::vector<int32_t>(EffectParamCount, v));
    for (const auto& [w, h] : sizes) {
      for (const auto& s : sets) {
        EffectState st;
        st.EffectImage = Numbered(w, h);
        for (size_t k = 0; k < s.size() && k < EffectParamCount; ++k) st.EffectParams[k] = s[k];
        e.func(st);
        ASSERT_EQ(st.EffectImage.Width(), w) << e.name;
        ASSERT_EQ(st.EffectImage.Height(), h) << e.name;
      }
    }
  }
}
