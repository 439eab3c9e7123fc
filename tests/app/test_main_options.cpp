/*
 * Checks how options, window positions and recent files are stored as IniFile text. Reading fills
 * OptionValues from defaults and WindowPositions from the current values, and option numbers are
 * clamped to the option dialog's ranges. The option dialog and the window close write separate
 * keys. The file paths come from the KAVRIN_HOME environment variable, which the folder test sets
 * and then clears.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/options.h"

using namespace kavrin;

TEST(MainOptions, MissingFileGivesDefaults) {
  // A default IniFile holds no keys, so every value here comes from the defaults.
  const OptionValues v = ReadOptions(IniFile());
  EXPECT_EQ(v.ViewPosition, 1);
  EXPECT_EQ(v.ViewRuler, 1);
  EXPECT_EQ(v.ViewSide, 1);
  EXPECT_EQ(v.EditCountMax, 10);
  EXPECT_EQ(v.ReadSusieCheck, 0);
  EXPECT_EQ(v.ReadSusieFolder, "");
  EXPECT_EQ(v.AutoSpaceCheck, 1);
  EXPECT_EQ(v.AutoSpaceSense, 30);
  // TabletMax is the stored percent × 0.01, so the default 60 gives 0.6.
  EXPECT_FLOAT_EQ(v.TabletMax, 0.6f);
  EXPECT_EQ(v.SaveWindow, 0);
  EXPECT_EQ(v.TaskWindow, 1);
}

TEST(MainOptions, ValuesAreClampedToTheDialogRanges) {
  struct Case {
    const char* text;
    int editCountMax, autoSpaceSense, tabletPercent, viewRuler, viewSide;
  };
  // The rows set the ranges: editCountMax 3..99, autoSpaceSense 10..50 and tabletMax 10..100. A
  // positive view flag becomes 1 and a negative one 0, and text that is not a number falls back to
  // the default.
  const Case cases[] = {
      {"editCountMax=2\nautoSpaceSense=5\ntabletMax=0\nviewRuler=7\nviewSide=-3", 3, 10, 10, 1, 0},
      {"editCountMax=120\nautoSpaceSense=60\ntabletMax=150\nviewRuler=0\nviewSide=1", 99, 50, 100, 0, 1},
      {"editCountMax=50\nautoSpaceSense=x\ntabletMax=25\nviewRuler=1\nviewSide=0", 50, 30, 25, 1, 0},
  };
  for (const auto& c : cases) {
    IniFile ini;
    // readSusieFolder is added to every case to show a string value is read next to the clamped
    // ones.
    ini.ParseText(std::string("[option]\n") + c.text + "\nreadSusieFolder=/opt/spi\n");
    const OptionValues v = ReadOptions(ini);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(v.EditCountMax, c.editCountMax);
    EXPECT_EQ(v.AutoSpaceSense, c.autoSpaceSense);
    EXPECT_EQ(v.TabletMaxPercent, c.tabletPercent);
    EXPECT_FLOAT_EQ(v.TabletMax, static_cast<float>(c.tabletPercent * 0.01));
    EXPECT_EQ(v.ViewRuler, c.viewRuler);
    EXPECT_EQ(v.ViewSide, c.viewSide);
    EXPECT_EQ(v.ReadSusieFolder, "/opt/spi");
  }
}

TEST(MainOptions, DialogAndCloseWriteSeparateKeys) {
  OptionValues v;
  v.EditCountMax = 7;
  v.SaveWindow = 1;
  IniFile dialog;
  // WriteOptions leaves out the view flags, which only WriteViewOptions writes at close, and it
  // stores tabletMax as a percent.
  WriteOptions(dialog, v);
  EXPECT_FALSE(dialog.ValueExists("option", "viewRuler"));
  EXPECT_FALSE(dialog.ValueExists("option", "viewSide"));
  EXPECT_EQ(dialog.ReadInteger("option", "editCountMax", 0), 7);
  EXPECT_EQ(dialog.ReadInteger("option", "saveWindow", 0), 1);
  EXPECT_EQ(dialog.ReadInteger("option", "tabletMax", 0), 60);

  IniFile close;
  close.ParseText("[option]\neditCountMax=4\n");
  WriteViewOptions(close, 0, 1);
  // WriteViewOptions adds to the existing section and leaves the keys already there in place.
  EXPECT_EQ(close.Text(), "[option]\neditCountMax=4\nviewRuler=0\nviewSide=1\n");
}

TEST(MainOptions, FilesLiveInTheConfigFolder) {
  // The folder name includes the process id, so parallel test runs do not share it.
  const auto dir = std::filesystem::temp_directory_path() / ("kavrin_opt_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  ::setenv("KAVRIN_HOME", dir.c_str(), 1);
  EXPECT_EQ(OptionsFilePath(), (dir / "kav3opt.dat").string());
  EXPECT_EQ(PositionsFilePath(), (dir / "kav3pos.dat").string());
  EXPECT_EQ(RecentFilesPath(), (dir / "kav3log.dat").string());
  ASSERT_TRUE(SaveViewOptions(0, 0));  // creates the folder on the first write
  const OptionValues v = LoadOptions();
  EXPECT_EQ(v.ViewRuler, 0);
  EXPECT_EQ(v.ViewSide, 0);
  EXPECT_EQ(v.EditCountMax, 10);
  std::filesystem::remove_all(dir);
  ::unsetenv("KAVRIN_HOME");
}

// When State is 2, WritePositions still writes the state but keeps the earlier normal left, top,
// width and height in the file.
TEST(MainPositions, MaximisedCloseKeepsTheNormalBounds) {
  WindowPositions p;
  p.Left = 10;
  p.Top = 20;
  p.Width = 960;
  p.Height = 700;
  p.Bars[3] = {120, 26};
  IniFile ini;
  WritePositions(ini, p);
  EXPECT_EQ(ini.ReadInteger("main", "frm_width", 0), 960);
  EXPECT_EQ(ini.ReadInteger("tool", "view_left", 0), 120);
  EXPECT_EQ(ini.ReadInteger("tool", "view_top", 0), 26);
  // There are twenty keys, a left and a top for each of the ten bars.
  EXPECT_EQ(ini.Keys("tool").size(), 20u);

  WindowPositions max = p;
  max.State = 2;
  max.Left = max.Top = 0;
  max.Width = 1920;
  max.Height = 1080;
  WritePositions(ini, max);
  EXPECT_EQ(ini.ReadInteger("main", "frm_state", 0), 2);
  EXPECT_EQ(ini.ReadInteger("main", "frm_left", 0), 10);
  EXPECT_EQ(ini.ReadInteger("main", "frm_width", 0), 960);

  WindowPositions current;
  current.Bars[9] = {5, 6};
  // Keys found in the file override the current values, so bar 9 gets the zeros written by the
  // first WritePositions.
  const WindowPositions r = ReadPositions(ini, current);
  EXPECT_EQ(r.State, 2);
  EXPECT_EQ(r.Left, 10);
  EXPECT_EQ(r.Height, 700);
  EXPECT_EQ(r.Bars[3].Left, 120);
  EXPECT_EQ(r.Bars[9].Left, 0);  // written by the first close
}

TEST(MainPositions, MissingKeysKeepTheCurrentValues) {
  IniFile ini;
  // Only frm_left and one bar's top are present; every other field keeps the value passed in.
  ini.ParseText("[main]\nfrm_left=33\n[tool]\nhelp_top=44\n");
  WindowPositions current;
  current.Top = 7;
  current.Width = 960;
  current.Bars[8] = {1, 2};
  const WindowPositions r = ReadPositions(ini, current);
  EXPECT_EQ(r.Left, 33);
  EXPECT_EQ(r.Top, 7);
  EXPECT_EQ(r.Width, 960);
  EXPECT_EQ(r.Bars[8].Left, 1);
  EXPECT_EQ(r.Bars[8].Top, 44);
}

// The list holds five entries. The pushed path moves or enters at the front and the others shift
// down in order; a new path drops the last one, and matching is case-sensitive.
TEST(MainRecentFiles, PushMovesThePathToTheFront) {
  const RecentFileList start{"p1", "p2", "p3", "p4", "p5"};
  struct Case {
    const char* path;
    RecentFileList want;
  };
  const Case cases[] = {
      {"p3", {"p3", "p1", "p2", "p4", "p5"}},
      {"p6", {"p6", "p1", "p2", "p3", "p4"}},
      {"p1", {"p1", "p2", "p3", "p4", "p5"}},
      {"p5", {"p5", "p1", "p2", "p3", "p4"}},
      {"P1", {"P1", "p1", "p2", "p3", "p4"}},  // another letter case is another entry
  };
  for (const auto& c : cases) {
    RecentFileList list = start;
    PushRecentFile(list, c.path);
    EXPECT_EQ(list, c.want) << c.path;
  }
  RecentFileList empty{};
  PushRecentFile(empty, "/a.png");
  // Unused slots are empty strings.
  EXPECT_EQ(empty, (RecentFileList{"/a.png", "", "", "", ""}));
}

TEST(MainRecentFiles, ReadWriteAndCaptions) {
  IniFile ini;
  // Missing fileLog keys read as empty, and writing emits all five keys in index order, empty ones
  // included.
  ini.ParseText("[log]\nfileLog0=/x/a.png\nfileLog3=/y/b c.jpg\n");
  const RecentFileList list = ReadRecentFiles(ini);
  EXPECT_EQ(list, (RecentFileList{"/x/a.png", "", "", "/y/b c.jpg", ""}));
  IniFile out;
  WriteRecentFiles(out, list);
  EXPECT_EQ(out.Text(), "[log]\nfileLog0=/x/a.png\nfileLog1=\nfileLog2=\nfileLog3=/y/b c.jpg\nfileLog4=\n");
  // The caption numbers entries from 1 and puts '&' in front of the number.
  EXPECT_EQ(RecentFileCaption(0, "/x/a.png"), "&1: /x/a.png");
  EXPECT_EQ(RecentFileCaption(3, "/y/b c.jpg"), "&4: /y/b c.jpg");
}
