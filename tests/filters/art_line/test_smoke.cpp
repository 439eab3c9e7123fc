// Every line-style art filter on tiny and empty pictures, with default slots and slots at 0.
#include <gtest/gtest.h>

#include <string>

#include "filters/art_area/art_test_util.h"

TEST(ArtLineSmoke, EveryFilterSurvivesTinyPicturesAndZeroSlots) {
  // Defaults by the kind's name (the catalogue name up to its first " (").
  const std::map<std::string, std::vector<int32_t>> byKind = {
      {"ペン画 1", {800, 40, 128}}, {"ペン画 2", {192}},         {"ポップアップ画 1", {7, 20}},
      {"ポップアップ画 2", {128}},  {"水彩画 2", {100}},          {"銅版画", {20, 25}},
      {"版画", {20}},               {"木炭画 1", {500, 10, 12}}, {"木炭画 2", {500, 40, 4}},
  };
  std::map<std::string_view, std::vector<int32_t>> defaults;
  for (const auto& e : kavrin::FilterTableArtLine()) {
    const std::string name(e.name);
    const auto it = byKind.find(name.substr(0, name.find(" (")));
    if (it != byKind.end()) defaults[e.name] = it->second;
  }
  EXPECT_EQ(kavrin::FilterTableArtLine().size(), 81u);
  arttest::SmokeRunTable(kavrin::FilterTableArtLine(), defaults);
}

TEST(ArtLineSmoke, SlotsFarOutsideTheirRanges) {
  // Every slot alone at the extremes of its type (the number of median passes excepted, which
  // only counts): no overflow, and the picture keeps its size.
  const std::map<std::string, std::vector<int32_t>> byKind = {
      {"ペン画 1", {800, 40, 128}}, {"ペン画 2", {192}},         {"ポップアップ画 1", {7, 20}},
      {"ポップアップ画 2", {128}},  {"水彩画 2", {100}},          {"銅版画", {20, 25}},
      {"版画", {20}},               {"木炭画 1", {500, 10, 12}}, {"木炭画 2", {500, 40, 4}},
  };
  for (const auto& e : kavrin::FilterTableArtLine()) {
    const std::string name(e.name);
    const std::string kind = name.substr(0, name.find(" ("));
    const auto it = byKind.find(kind);
    ASSERT_NE(it, byKind.end()) << name;
    for (size_t k = 0; k < it->second.size(); ++k) {
      if (kind == "木炭画 2" && k == 2) continue;
      for (int32_t extreme : {INT32_MAX, INT32_MIN, -1}) {
        kavrin::EffectState st;
        st.EffectImage = arttest::Noise(7, 5, 3);
        for (size_t j = 0; j < it->second.size(); ++j) st.EffectParams[j] = it->second[j];
        st.EffectParams[k] = extreme;
        e.func(st);
        EXPECT_EQ(st.EffectImage.Width(), 7) << name;
        EXPECT_EQ(st.EffectImage.Height(), 5) << name;
      }
    }
  }
}
