// The option bar's layout table: groups placed by the layout rule, fields with their keys and
// ranges, and the key of every field and list naming a real settings field of the code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/option_layout.h"
#include "tools/tool_settings.h"

namespace kavrin {
namespace {

using K = OptionGroupKind;

// Reduces a layout to its (kind, x) pairs in group order, so the placement tests compare positions
// and ignore each group's fields and lists.
std::vector<std::pair<K, int32_t>> Places(int code) {
  std::vector<std::pair<K, int32_t>> out;
  for (const OptionGroup& g : LayOutOptionBar(code).groups) out.emplace_back(g.kind, g.x);
  return out;
}

TEST(OptionLayout, GroupsFollowTheLayoutRule) {
  using P = std::vector<std::pair<K, int32_t>>;
  // Code 1401: the pen group and its markers share x 128, and the first field starts 128 further
  // on. The three fields then step by 64 (256, 320, 384). The state list takes 104 before the next
  // field (448 to 552).
  EXPECT_EQ(Places(1401), (P{{K::PenGroup, 128}, {K::Markers, 128}, {K::Field, 256}, {K::Field, 320}, {K::Field, 384},
                             {K::StateList, 448}, {K::Field, 552}, {K::MixList, 616}}));
  EXPECT_EQ(Places(1504), (P{{K::PenGroup, 128}, {K::Markers, 128}, {K::Field, 256}, {K::Field, 320}, {K::Field, 384},
                             {K::Field, 468}, {K::MixList, 532}}));
  // With no pen group, the first group starts at 128 itself.
  EXPECT_EQ(Places(1102), (P{{K::Variety, 128}, {K::Field, 192}, {K::StateList, 256}, {K::MixList, 440}, {K::Decide, 544}}));
  EXPECT_EQ(Places(1406), (P{{K::PenGroup, 128}, {K::Markers, 128}, {K::Clone, 256}, {K::Field, 360}, {K::Field, 424},
                             {K::StateList, 488}, {K::Field, 592}, {K::MixList, 656}}));
  EXPECT_EQ(Places(1702), (P{{K::StateList, 128}, {K::Field, 312}, {K::Field, 376}, {K::MixList, 440}}));
  EXPECT_EQ(Places(1801), (P{{K::String, 128}, {K::Field, 212}, {K::Field, 276}, {K::StateList, 340}, {K::Field, 444},
                             {K::MixList, 508}}));
  // Code 0 and these table codes lay out no groups at all.
  for (int code : {0, 1301, 1901, 1902, 1903}) EXPECT_TRUE(Places(code).empty()) << code;
}

TEST(OptionLayout, FieldsListsAndRough) {
  // The captions are compared byte for byte as stored. Field 0 carries the key and the upper limit
  // that are checked here.
  const OptionBarLayout brush = LayOutOptionBar(1401);
  EXPECT_STREQ(brush.fields[0].caption, "間隔");
  EXPECT_STREQ(brush.fields[0].key, "paintBrushSpace");
  EXPECT_EQ(brush.fields[0].hi, 200);
  EXPECT_STREQ(brush.fields[1].caption, "延長率");
  // roughField is compared as a plain number for each code: 4 here, 3 for 1631, 0 for 1504.
  EXPECT_EQ(brush.roughField, 4);
  EXPECT_EQ(brush.state.items, OptionList::StrokeState);
  EXPECT_EQ(LayOutOptionBar(1631).roughField, 3);
  EXPECT_EQ(LayOutOptionBar(1504).roughField, 0);
  EXPECT_EQ(LayOutOptionBar(1504).mix.items, OptionList::ToneRange);
  EXPECT_EQ(LayOutOptionBar(1211).mix.items, OptionList::MaskCombine);
  // A field's lower limit may be negative: -2 for field 2 of code 1503.
  EXPECT_EQ(LayOutOptionBar(1503).fields[2].lo, -2);
  EXPECT_TRUE(LayOutOptionBar(1702).focusStateList);
  EXPECT_EQ(std::string(LayOutOptionBar(1602).fields[0].key), "sharpSquareSpace");
}

// Every key the bar writes is a field of the code's own settings file.
TEST(OptionLayout, EveryKeyIsOneOfTheCodesKeys) {
  // Every code in the table is checked, including codes whose bar is empty.
  for (const ToolCodeInfo& row : ToolCodeTable()) {
    const OptionBarLayout l = LayOutOptionBar(row.code);
    std::vector<const char*> keys;
    // Null keys come from parts of the bar that write no setting, and they are skipped.
    for (const OptionField& f : l.fields)
      if (f.key) keys.push_back(f.key);
    if (l.state.key) keys.push_back(l.state.key);
    if (l.mix.key) keys.push_back(l.mix.key);
    // A code has tool settings exactly when its bar writes at least one key. This fails both for
    // keys without settings and for settings without keys.
    EXPECT_EQ(keys.empty(), !HasToolSettings(row.code)) << row.code;
    const auto own = ToolCodeKeys(row.code);
    for (const char* key : keys) {
      const ToolField* f = FindToolKey(key);
      // ASSERT stops this test at an unknown key, before the find below would search the code's
      // fields for a null pointer.
      ASSERT_NE(f, nullptr) << key;
      EXPECT_NE(std::find(own.begin(), own.end(), f), own.end()) << row.code << " " << key;
    }
  }
}

}  // namespace
}  // namespace kavrin
