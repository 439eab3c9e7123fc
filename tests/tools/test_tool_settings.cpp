// Tool codes, the settings records and their reset.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/tool_codes.h"
#include "tools/tool_settings.h"

namespace kavrin {
namespace {

// Each code must appear exactly once among the 43 entries. A code is looked up for its pop-up item
// name, its settings-file filter and its preparation bits. Code 1301 has an empty filter, and five
// codes report no settings at all.
TEST(ToolCodes, TableHasEveryCodeOnceWithItemNamesAndFilters) {
  const auto& table = ToolCodeTable();
  ASSERT_EQ(table.size(), 43u);
  std::set<int> codes;
  // set::insert returns false in .second when the code is already there, so a repeated code fails
  // here and prints itself.
  for (const ToolCodeInfo& r : table) EXPECT_TRUE(codes.insert(r.code).second) << r.code;
  EXPECT_EQ(ToolItemName(*FindToolCode(1401)), "pop_mainPaintBrush");
  EXPECT_EQ(ToolItemName(*FindToolCode(0)), "pop_mainChoiceNormal");
  EXPECT_EQ(ToolItemName(*FindToolCode(1903)), "pop_mainSyringeSquare");
  EXPECT_EQ(ToolFileFilter(1001), "移動 - 設定ファイル (*.k3main_varietyAll01)|*.k3main_varietyAll01");
  EXPECT_EQ(ToolFileFilter(1401), "ペイント - 設定ファイル (*.k3main_paintBrush)|*.k3main_paintBrush");
  EXPECT_EQ(ToolFileFilter(1301), "");
  EXPECT_EQ(FindToolCode(1406)->preparations, prepPenTip | prepCloneSource);
  EXPECT_EQ(FindToolCode(1703)->preparations, prepTexture);
  // A code missing from the table gives nullptr rather than a default entry.
  EXPECT_EQ(FindToolCode(1234), nullptr);
  for (int code : {0, 1301, 1901, 1902, 1903}) EXPECT_FALSE(HasToolSettings(code)) << code;
}

// Each key is the record's stem plus the field's suffix. Codes that share a record yield the same
// keys more than once, so it is the set's size, not the running total, that must come to 307.
TEST(ToolSettings, KeysOfEveryCodeAreThe307OfTheFiles) {
  std::set<std::string> keys;
  size_t total = 0;
  for (const ToolCodeInfo& r : ToolCodeTable())
    for (const ToolField* f : ToolCodeKeys(r.code)) {
      keys.insert(std::string(r.stem) + f->suffix);
      ++total;
    }
  EXPECT_EQ(keys.size(), 307u);
  // Head and tail in file order.
  const auto brush = ToolCodeKeys(1401);
  std::string order;
  for (const ToolField* f : brush) order += std::string(f->suffix) + ",";
  // The brush's sixteen suffixes joined with a trailing comma each, so a field out of order or
  // missing changes the string.
  EXPECT_EQ(order,
            "PenFile,PenSpin,PenFlipH,PenFlipP,PenThick,PenGamma,PenWidth,PenHeight,TabSize,TabLevel,Space,Extend,"
            "Trans,State,Rough,Mixup,");
  EXPECT_EQ(ToolCodeKeys(1621).size(), 9u + 4u);  // short head, tail
  EXPECT_EQ(ToolCodeKeys(1801).size(), 20u);      // the text is in the companion file
}

TEST(ToolSettings, ResetGivesTheDefaults) {
  ToolSettings t;
  ResetAllToolSettings(t);
  // Trans: 90 for the marker and airbrush, 50 for the writing brush, 0 for every other.
  for (const ToolRecord& r : RecordFields())
    if (const ToolField* f = FindToolField(r, "Trans")) {
      const std::string stem = r.stem;
      // Worked: stem "paintMaker" or "paintBlow" expects 90, "paintWrite" expects 50, and any
      // other stem with a Trans field expects 0.
      const int want = stem == "paintMaker" || stem == "paintBlow" ? 90 : stem == "paintWrite" ? 50 : 0;
      EXPECT_EQ(FieldValue(t, *f), want) << stem;
    }
  EXPECT_EQ(t.ToolPaintBlur.Count, 50);
  EXPECT_EQ(t.ToolPaintWrite.Count, 20);
  // The sharpen, smooth, noise and eye filter records all default their Count to 100.
  for (int16_t c : {t.ToolFilterSharp.Count, t.ToolFilterSmooth.Count, t.ToolFilterNoise.Count, t.ToolFilterEye.Count})
    EXPECT_EQ(c, 100);
  EXPECT_EQ(t.ToolFontBrush.Text, "Kavrin 3");
  EXPECT_EQ(t.ToolPaintBrush.PenFile, "四角形");
  EXPECT_EQ(t.ToolPaintBrush.PenWidth, 20);
  EXPECT_EQ(t.ToolPaintBrush.TabSize, 1);
  EXPECT_EQ(t.ToolPaintPattern.File, "tex0000.bmp");
  EXPECT_EQ(t.ToolCrushGradation.Count, 1);
  EXPECT_EQ(t.ToolMaskIdentical.Count, 255);
  EXPECT_EQ(t.ToolMaskIdentical.Range, 8);
  EXPECT_EQ(t.ToolPaintClone.Left, 50);
  EXPECT_EQ(t.ToolVarietyAll.DistR, 100);
  EXPECT_EQ(t.ToolFontBrush.FontWeight, 400);
  EXPECT_EQ(t.ToolTrimSettle.Width, 200);
}

// Every variety field set to 7, every mask-square field to 7; then one reset.
TEST(ToolSettings, ResetOfASharedRecordSetsOnlyTheCodesFields) {
  // For each code, the expected values of every varietyAll and maskSquare field, in record order,
  // after all of them were set to 7 and only that code was reset.
  struct Case {
    int code;
    std::vector<int32_t> variety;  // ExpaW ExpaH InclT InclB InclL InclR DistT DistB DistL DistR Trans State Mixup
    std::vector<int32_t> square;   // Width Height Count Mixup
  };
  // Codes 1001 to 1103 zero Trans, State and Mixup of varietyAll. On top of that, 1101 sets ExpaW
  // and ExpaH to 100, 1102 zeroes the four Incl fields, and 1103 sets the four Dist fields to 100.
  // Codes 1211 and 1212 leave varietyAll at 7 and reset maskSquare Count to 255 and Mixup to 0.
  // Code 1212 also resets Width and Height to 200.
  const Case cases[] = {
      {1001, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 0, 0}, {7, 7, 7, 7}},
      {1101, {100, 100, 7, 7, 7, 7, 7, 7, 7, 7, 0, 0, 0}, {7, 7, 7, 7}},
      {1102, {7, 7, 0, 0, 0, 0, 7, 7, 7, 7, 0, 0, 0}, {7, 7, 7, 7}},
      {1103, {7, 7, 7, 7, 7, 7, 100, 100, 100, 100, 0, 0, 0}, {7, 7, 7, 7}},
      {1211, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, {7, 7, 255, 0}},
      {1212, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, {200, 200, 255, 0}},
  };
  for (const Case& c : cases) {
    // A fresh ToolSettings for each case, so one code's reset cannot leak into the next case.
    ToolSettings t;
    for (const char* stem : {"varietyAll", "maskSquare"})
      for (const ToolField& f : FindToolRecord(stem)->fields) SetFieldValue(t, f, 7);
    // Any field now different from 7 was changed by this single reset.
    ResetToolSettings(t, c.code);
    std::vector<int32_t> variety, square;
    for (const ToolField& f : FindToolRecord("varietyAll")->fields) variety.push_back(FieldValue(t, f));
    for (const ToolField& f : FindToolRecord("maskSquare")->fields) square.push_back(FieldValue(t, f));
    EXPECT_EQ(variety, c.variety) << c.code;
    EXPECT_EQ(square, c.square) << c.code;
  }
}

TEST(ToolSettings, CodesWithoutSettingsChangeNothing) {
  for (int code : {0, 1301, 1901, 1902, 1903}) {
    ToolSettings t;
    t.ToolPaintBrush.Space = 9;
    t.ToolVarietyAll.Trans = 9;
    t.ToolFontBrush.Text = "x";
    // A code without settings returns prepNone and must leave every value as it was set.
    EXPECT_EQ(ResetToolSettings(t, code), prepNone) << code;
    for (const ToolRecord& r : RecordFields())
      for (const ToolField& f : r.fields) {
        // Text fields are not compared through FieldValue; the font text is checked on its own
        // after the loop.
        if (f.kind == FieldKind::Text) continue;
        // The comparison is by address, so it only matches if FindToolKey points into the same
        // field entries that RecordFields lists. Every other numeric field must still hold the 0
        // of a freshly constructed ToolSettings.
        const bool set = &f == FindToolKey("paintBrushSpace") || &f == FindToolKey("varietyAllTrans");
        EXPECT_EQ(FieldValue(t, f), set ? 9 : 0) << code << " " << r.stem << f.suffix;
      }
    EXPECT_EQ(t.ToolFontBrush.Text, "x");
  }
}

TEST(ToolSettings, ResetReturnsThePreparationsAndSharesRecords) {
  ToolSettings t;
  // The return value is the code's preparation bits. That is the pen tip for 1401, the pen tip
  // plus texture for 1407, the font tip for 1801, and none for 1702 and 1001.
  EXPECT_EQ(ResetToolSettings(t, 1401), prepPenTip);
  EXPECT_EQ(ResetToolSettings(t, 1407), prepPenTip | prepTexture);
  EXPECT_EQ(ResetToolSettings(t, 1801), prepFontTip);
  EXPECT_EQ(ResetToolSettings(t, 1702), prepNone);
  EXPECT_EQ(ResetToolSettings(t, 1001), prepNone);
  // One record for 1601..1603.
  t.ToolSharpSquare.Space = 33;
  // 1602 resets the record it shares with 1601 and 1603, so the 33 written just before is back to
  // the default 1.
  ResetToolSettings(t, 1602);
  EXPECT_EQ(t.ToolSharpSquare.Space, 1);
  // Codes sharing a record give the same pen head pointer, and 1701 gives nullptr.
  EXPECT_EQ(PenHeadFor(t, 1603), PenHeadFor(t, 1601));
  EXPECT_EQ(PenHeadFor(t, 1701), nullptr);
}

TEST(ToolSettings, FieldsNarrowToTheirWidth) {
  ToolSettings t;
  SetFieldValue(t, *FindToolKey("paintBrushSpace"), 70000);  // short
  // A short field wraps: 70000 − 65536 = 4464.
  EXPECT_EQ(t.ToolPaintBrush.Space, static_cast<int16_t>(70000));
  SetFieldValue(t, *FindToolKey("paintBrushState"), 300);  // byte
  // A byte field wraps: 300 − 256 = 44.
  EXPECT_EQ(t.ToolPaintBrush.State, 44);
  SetFieldValue(t, *FindToolKey("paintBrushTabSize"), 5);  // flag
  // A flag field stores any nonzero value as 1.
  EXPECT_EQ(t.ToolPaintBrush.TabSize, 1);
  SetFieldValue(t, *FindToolKey("maskSquareWidth"), 70000);  // int
  // An int field keeps 70000 whole.
  EXPECT_EQ(t.ToolMaskSquare.Width, 70000);
}

}  // namespace
}  // namespace kavrin
