#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "files/ini_file.h"

using namespace kavrin;

TEST(IniFile, ReadDefaultsAndCaseInsensitiveNames) {
  IniFile ini;
  ini.ParseText("[Option]\nviewRuler=0\nEditCountMax = 12 \nbad=x1\n\n[log]\nfileLog0=/a b/c.png\n");
  EXPECT_EQ(ini.ReadInteger("option", "VIEWRULER", 1), 0);
  EXPECT_EQ(ini.ReadInteger("option", "editCountMax", 10), 12);
  EXPECT_EQ(ini.ReadInteger("option", "bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("option", "missing", 3), 3);
  EXPECT_EQ(ini.ReadInteger("nosection", "viewRuler", 5), 5);
  EXPECT_EQ(ini.ReadString("LOG", "fileLog0", ""), "/a b/c.png");
  EXPECT_EQ(ini.ReadInteger("option", "viewRuler2", -4), -4);
}

TEST(IniFile, WriteUpdatesInPlaceAndKeepsOtherSections) {
  IniFile ini;
  ini.ParseText("[a]\nx=1\ny=2\n\n[b]\nz=3\n");
  ini.WriteInteger("A", "X", 9);
  ini.WriteString("a", "new", "v");
  ini.WriteInteger("c", "k", -1);
  EXPECT_EQ(ini.Text(), "[a]\nx=9\ny=2\nnew=v\n\n[b]\nz=3\n[c]\nk=-1\n");
}

TEST(IniFile, SaveCreatesFolderAndReplacesWhole) {
  const auto dir = std::filesystem::temp_directory_path() / ("kavrin_ini_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "sub" / "opt.dat").string();
  IniFile ini(path);
  ini.WriteInteger("option", "viewSide", 1);
  ASSERT_TRUE(ini.Save());
  IniFile again(path);
  EXPECT_EQ(again.ReadInteger("option", "viewSide", 0), 1);
  // A folder in the way of the file: the save fails with the message naming the file, and nothing is
  // left behind.
  IniFile blocked((dir / "sub").string());
  blocked.WriteInteger("a", "b", 1);
  std::string failure;
  EXPECT_FALSE(blocked.Save(&failure));
  EXPECT_EQ(failure, "「" + (dir / "sub").string() + "」を保存できませんでした。\n同じ名前のフォルダがあります。");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "sub")) ++entries;
  EXPECT_EQ(entries, 1);  // opt.dat alone
  std::filesystem::remove_all(dir);
}

TEST(Paths, HomeOverride) {
  setenv("KAVRIN_HOME", "/tmp/kv-home", 1);
  EXPECT_EQ(ConfigDir(), "/tmp/kv-home");
  unsetenv("KAVRIN_HOME");
  setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(ConfigDir(), "/tmp/xdg/kavrin");
  unsetenv("XDG_CONFIG_HOME");
}

TEST(IniFile, ReadsCp932FilesAndStripsByteOrderMarks) {
  const auto dir = std::filesystem::temp_directory_path() / ("kavrin_ini_sjis_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "log.dat").string();
  {
    // "[log]\nfileLog0=C:\テスト.bmp" as written by an older Windows build (CP932).
    std::ofstream f(path, std::ios::binary);
    f << "[log]\r\nfileLog0=C:\\\x83\x65\x83\x58\x83\x67.bmp\r\n";
  }
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("log", "fileLog0", ""), "C:\\テスト.bmp");
  // Byte-order marks before a section line (two joined files) do not hide the section.
  IniFile joined;
  joined.ParseText("\xEF\xBB\xBF[a]\nx=1\n\xEF\xBB\xBF\xEF\xBB\xBF[gif]\ny=2\n");
  EXPECT_EQ(joined.ReadInteger("gif", "y", 0), 2);
  joined.WriteInteger("gif", "z", 3);
  IniFile again;
  again.ParseText(joined.Text());
  EXPECT_EQ(again.ReadInteger("gif", "z", 0), 3);
  EXPECT_EQ(again.ReadInteger("a", "x", 0), 1);
  std::filesystem::remove_all(dir);
}

// Reading a file and writing it back keeps every key in its section, whatever stands before the
// first character of a line: byte-order marks among leading blanks read as they would once the
// line is written back without its blanks.
TEST(IniFile, RewriteKeepsEveryKeyInItsSection) {
  const char* const lines[] = {
      "\t\xEF\xBB\xBF[a=b]",           // a section: the written file must not put later keys into it
      "\r\xEF\xBB\xBF[a=b]",           // the same after a carriage return
      " \xEF\xBB\xBF \xEF\xBB\xBF[a]",  // marks and blanks mixed
      "\t\xEF\xBB\xBFk=v",             // a key
      "\xEF\xBB\xBF\t;[x]=y",          // a comment stays a comment
      "[a=b",                          // a key named "[a"
      "x\xEF\xBB\xBF[a]=1",            // a mark after the first character is text
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    IniFile ini;
    ini.ParseText(std::string("[gif]\n") + line + "\n");
    ini.WriteInteger("gif", "gifDither", 3);
    IniFile again;
    again.ParseText(ini.Text());
    EXPECT_EQ(again.ReadInteger("gif", "gifDither", 0), 3);
    EXPECT_EQ(again.Sections(), ini.Sections());
    for (const std::string& s : ini.Sections()) EXPECT_EQ(again.Keys(s), ini.Keys(s)) << s;
  }
  IniFile ini;
  ini.ParseText("[gif]\n\t\xEF\xBB\xBF[a=b]\n");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"gif", "a=b"}));
}
