// Tool settings files: round trips, defaults, shared records, foreign keys, the reading clamp and
// the text tool's companion file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/ini_file.h"
#include "tools/tool_files.h"

namespace kavrin {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named by process id, removed afterwards. t_ starts with every tool at
// its defaults.
class ToolFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kavrin_toolfiles_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ResetAllToolSettings(t_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // Binary mode keeps line endings byte for byte, so tests can compare CR LF exactly.
  void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  fs::path dir_;
  ToolSettings t_;
};

// Every key of every code gets a value other than its default, is saved, the record reset and
// loaded again: every field comes back.
TEST_F(ToolFiles, SaveLoadRoundTripForEveryCode) {
  for (const ToolCodeInfo& row : ToolCodeTable()) {
    const auto keys = ToolCodeKeys(row.code);
    if (keys.empty()) continue;
    int32_t n = 0;
    // Text fields get a numbered non-ASCII string and flags are flipped. Clamped numbers get hi or
    // hi − 1 so the reading clamp keeps them; the others get def + n.
    for (const ToolField* f : keys) {
      ++n;
      if (f->kind == FieldKind::Text)
        FieldText(t_, *f) = "名前" + std::to_string(n);
      else if (f->kind == FieldKind::Flag)
        SetFieldValue(t_, *f, 1 - f->def);
      else
        SetFieldValue(t_, *f, f->clamped ? f->hi - (n % 2) : f->def + n);
    }
    // This overrides any value the loop gave Text, so the companion file holds two lines.
    if (row.code == tcFontBrush) t_.ToolFontBrush.Text = "一行目\r\n二行目";
    // A copy of just the keyed fields, taken before the reset wipes t_.
    ToolSettings saved;
    for (const ToolField* f : keys) {
      if (f->kind == FieldKind::Text)
        FieldText(saved, *f) = FieldText(t_, *f);
      else
        SetFieldValue(saved, *f, FieldValue(t_, *f));
    }
    const std::string path = Path((std::string("rt.") + row.extension).c_str());
    ASSERT_TRUE(SaveToolSettings(t_, row.code, path).ok) << row.code;
    // Only this code's record is reset, so every value compared below must come from the file.
    ResetToolSettings(t_, row.code);
    const ToolFileResult r = LoadToolSettings(t_, row.code, path);
    ASSERT_TRUE(r.ok) << row.code << r.message;
    // The load reports as many steps as the table's preparations for the code.
    EXPECT_EQ(r.steps, row.preparations) << row.code;
    for (const ToolField* f : keys) {
      if (f->kind == FieldKind::Text) {
        EXPECT_EQ(FieldText(t_, *f), FieldText(saved, *f)) << row.code << f->suffix;
      } else {
        EXPECT_EQ(FieldValue(t_, *f), FieldValue(saved, *f)) << row.code << f->suffix;
      }
    }
    if (row.code == tcFontBrush) {
      // The final line also comes back with CR LF.
      EXPECT_EQ(t_.ToolFontBrush.Text, "一行目\r\n二行目\r\n");
    }
  }
}

TEST_F(ToolFiles, FileLayoutAndCompanion) {
  t_.ToolFontBrush.Text = "Kavrin 3";
  t_.ToolFontBrush.State = 1;
  ASSERT_TRUE(SaveToolSettings(t_, tcFontBrush, Path("f.k3main_fontBrush")).ok);
  // The companion file is the settings path plus ".text", and the text gains a trailing CR LF.
  EXPECT_EQ(Read(Path("f.k3main_fontBrush.text")), "Kavrin 3\r\n");
  const std::string ini = Read(Path("f.k3main_fontBrush"));
  // Keys start right after [main], each prefixed by the tool's stem, end in a bare LF and appear
  // in field order.
  EXPECT_EQ(ini.rfind("[main]\nfontBrushFontName=0\nfontBrushFontHeight=12\n", 0), 0u) << ini;
  EXPECT_NE(ini.find("fontBrushState=1\n"), std::string::npos);
  // Negative numbers with their sign; texts unchanged.
  t_.ToolFilterNoise.Type = -2;
  ASSERT_TRUE(SaveToolSettings(t_, tcFilterNoise, Path("n")).ok);
  EXPECT_NE(Read(Path("n")).find("filterNoiseType=-2\n"), std::string::npos);
  EXPECT_NE(Read(Path("n")).find("filterNoisePenFile=四角形\n"), std::string::npos);
}

TEST_F(ToolFiles, MissingOrUnreadableNumbersGiveTheDefault) {
  for (const char* text : {"[main]\n", "[main]\npaintBrushPenWidth=abc\n", "[main]\npaintBrushPenWidth=\n"}) {
    Write(Path("b"), text);
    t_.ToolPaintBrush.PenWidth = 77;
    ASSERT_TRUE(LoadToolSettings(t_, tcPaintBrush, Path("b")).ok);
    // A missing key, a non-number and an empty value all give the default 20, not the 77 set
    // before loading.
    EXPECT_EQ(t_.ToolPaintBrush.PenWidth, 20) << text;
  }
  // A present but empty text stays empty; a missing one gives the default.
  Write(Path("b"), "[main]\npaintBrushPenFile=\n");
  ASSERT_TRUE(LoadToolSettings(t_, tcPaintBrush, Path("b")).ok);
  EXPECT_EQ(t_.ToolPaintBrush.PenFile, "");
  // A file of another stem: every field of the current record takes its default.
  Write(Path("other"), "[main]\nmaskFreeCount=3\nmaskFreeMixup=2\n");
  t_.ToolCrushNear.Range = 50;
  t_.ToolCrushNear.Trans = 50;
  // Keys of a different stem are ignored: the record takes its defaults, Range 8 and Trans 0.
  ASSERT_TRUE(LoadToolSettings(t_, tcCrushNear, Path("other")).ok);
  EXPECT_EQ(t_.ToolCrushNear.Range, 8);
  EXPECT_EQ(t_.ToolCrushNear.Trans, 0);
}

TEST_F(ToolFiles, SharedRecordsAcrossCodes) {
  // Saved under 1101, loaded under 1102: Trans/State/Mixup from the file, the inclines to 0,
  // the scale fields kept.
  t_.ToolVarietyAll.ExpaW = 250;
  t_.ToolVarietyAll.Trans = 40;
  t_.ToolVarietyAll.State = 3;
  t_.ToolVarietyAll.Mixup = 12;
  ASSERT_TRUE(SaveToolSettings(t_, tcVarietyExpand, Path("v")).ok);
  t_.ToolVarietyAll = {};
  t_.ToolVarietyAll.ExpaW = 55;
  t_.ToolVarietyAll.ExpaH = 66;
  t_.ToolVarietyAll.InclT = t_.ToolVarietyAll.InclR = 9;
  t_.ToolVarietyAll.DistL = 77;
  // The 9s set just before loading come back as 0. The scale fields set to 55, 66 and 77 are not
  // touched by this load.
  ASSERT_TRUE(LoadToolSettings(t_, tcVarietyIncline, Path("v")).ok);
  const TVarietySettings& v = t_.ToolVarietyAll;
  EXPECT_EQ(std::make_tuple(v.Trans, v.State, v.Mixup), std::make_tuple(int16_t{40}, int16_t{3}, int16_t{12}));
  EXPECT_EQ(std::make_tuple(v.InclT, v.InclB, v.InclL, v.InclR), std::make_tuple(0, 0, 0, 0));
  EXPECT_EQ(std::make_tuple(v.ExpaW, v.ExpaH, v.DistL), std::make_tuple(55, 66, 77));

  // Saved under 1212, loaded under 1211: Count and Mixup from the file, the size kept.
  t_.ToolMaskSquare = {500, 600, 30, 2};
  ASSERT_TRUE(SaveToolSettings(t_, tcMaskSquare2, Path("m")).ok);
  t_.ToolMaskSquare = {11, 12, 13, 1};
  ASSERT_TRUE(LoadToolSettings(t_, tcMaskSquare1, Path("m")).ok);
  EXPECT_EQ(t_.ToolMaskSquare.Width, 11);
  EXPECT_EQ(t_.ToolMaskSquare.Height, 12);
  EXPECT_EQ(t_.ToolMaskSquare.Count, 30);
  EXPECT_EQ(t_.ToolMaskSquare.Mixup, 2);
}

TEST_F(ToolFiles, SavingKeepsForeignKeysAndSections) {
  Write(Path("s"), "; mine\n[other]\na=1\n[main]\nmaskFreeCount=3\npaintBrushSpace=99\n");
  t_.ToolPaintBrush.Space = 7;
  // Saving rewrites only this tool's keys. The leading comment, the other section and another
  // tool's key stay, and paintBrushSpace goes from 99 to 7.
  ASSERT_TRUE(SaveToolSettings(t_, tcPaintBrush, Path("s")).ok);
  const IniFile ini(Path("s"));
  EXPECT_EQ(ini.ReadString("other", "a", ""), "1");
  EXPECT_EQ(ini.ReadInteger("main", "maskFreeCount", 0), 3);
  EXPECT_EQ(ini.ReadInteger("main", "paintBrushSpace", 0), 7);
  EXPECT_EQ(Read(Path("s")).rfind("; mine\n", 0), 0u);
}

// Values that would overrun a buffer, a list or a divisor are clamped; others are stored as read.
TEST_F(ToolFiles, ReadingClampsOnlyTheGuardedFields) {
  struct Case {
    int code;
    const char* key;
    const char* text;
    int32_t want;
  };
  const Case cases[] = {
      {1401, "paintBrushPenWidth", "999", 250},     {1401, "paintBrushPenHeight", "0", 1},
      {1401, "paintBrushSpace", "0", 1},            {1401, "paintBrushSpace", "500", 500},
      {1401, "paintBrushMixup", "40", 36},          {1401, "paintBrushMixup", "-1", 0},
      {1401, "paintBrushTrans", "150", 150},        {1401, "paintBrushTabSize", "7", 1},
      {1401, "paintBrushTabLevel", "-1", 1},        {1401, "paintBrushTabSize", "0", 0},
      {1503, "filterNoiseType", "-9", -2},          {1504, "filterImageMixup", "4", 3},
      {1504, "filterImageContrast", "-300", -300},  {1702, "crushGradationState", "20", 13},
      {1702, "crushGradationCount", "0", 1},        {1702, "crushGradationCount", "21", 20},
      {1704, "crushIdenticalRange", "0", 1},        {1705, "crushNearRange", "200", 128},
      {1241, "maskIdenticalRange", "129", 128},     {1251, "maskNearRange", "-4", 1},
      {1241, "maskIdenticalMixup", "9", 9},         {1001, "varietyAllState", "6", 5},
      {1001, "varietyAllMixup", "37", 36},          {1001, "varietyAllTrans", "-5", -5},
      {1101, "varietyAllExpaW", "2147483647", 500}, {1101, "varietyAllExpaH", "0", 1},
      {1102, "varietyAllInclT", "1048546", 1000},   {1102, "varietyAllInclR", "-2147483648", -1000},
      {1103, "varietyAllDistB", "-7", 1},           {1103, "varietyAllDistL", "501", 500},
      {1801, "fontBrushSpace", "-3", 1},            {1801, "fontBrushFontItalic", "2", 1},
  };
  for (const Case& c : cases) {
    Write(Path("c"), std::string("[main]\n") + c.key + "=" + c.text + "\n");
    // An empty companion file is written so that font brush cases load at all.
    Write(Path("c.text"), "");
    ASSERT_TRUE(LoadToolSettings(t_, c.code, Path("c")).ok);
    // FindToolKey finds the field by its full key name, whichever code loaded it.
    EXPECT_EQ(FieldValue(t_, *FindToolKey(c.key)), c.want) << c.key << "=" << c.text;
  }
}

TEST_F(ToolFiles, TextToolCompanionFile) {
  // Missing companion: an error naming the file, nothing read, the record unchanged.
  Write(Path("t"), "[main]\nfontBrushFontHeight=30\n");
  t_.ToolFontBrush.Text = "keep";
  t_.ToolFontBrush.FontHeight = 44;
  ToolFileResult r = LoadToolSettings(t_, tcFontBrush, Path("t"));
  EXPECT_FALSE(r.ok);
  // The companion is checked before any key is read, so FontHeight keeps 44 rather than taking 30.
  EXPECT_NE(r.message.find(Path("t.text")), std::string::npos) << r.message;
  EXPECT_EQ(t_.ToolFontBrush.Text, "keep");
  EXPECT_EQ(t_.ToolFontBrush.FontHeight, 44);
  // Present: lines of any ending come back each followed by CR LF; CP932 bytes are converted.
  Write(Path("t.text"), "a\nb\r\nc");
  ASSERT_TRUE(LoadToolSettings(t_, tcFontBrush, Path("t")).ok);
  // LF, CR LF and a last line without any ending all come back ending in CR LF.
  EXPECT_EQ(t_.ToolFontBrush.Text, "a\r\nb\r\nc\r\n");
  EXPECT_EQ(t_.ToolFontBrush.FontHeight, 30);
  Write(Path("t.text"), "\x93\xfa\x96\x7b\r\n");  // 日本 in CP932
  ASSERT_TRUE(LoadToolSettings(t_, tcFontBrush, Path("t")).ok);
  EXPECT_EQ(t_.ToolFontBrush.Text, "日本\r\n");
  Write(Path("t.text"), "");
  ASSERT_TRUE(LoadToolSettings(t_, tcFontBrush, Path("t")).ok);
  // An empty companion gives empty text, not a lone CR LF.
  EXPECT_EQ(t_.ToolFontBrush.Text, "");
  // Saving into a folder that does not exist fails before any key is written.
  r = SaveToolSettings(t_, tcFontBrush, Path("no/such/f"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.empty());
}

TEST_F(ToolFiles, CodesWithoutSettingsReadAndWriteNothing) {
  Write(Path("x"), "[main]\npaintBrushSpace=5\n");
  for (int code : {0, 1301, 1901}) {
    EXPECT_TRUE(LoadToolSettings(t_, code, Path("x")).ok);
    EXPECT_TRUE(SaveToolSettings(t_, code, Path("y")).ok);
  }
  // Loading under these codes left Space at its default 1, and saving created no file.
  EXPECT_EQ(t_.ToolPaintBrush.Space, 1);
  EXPECT_FALSE(fs::exists(Path("y")));
}

}  // namespace
}  // namespace kavrin
