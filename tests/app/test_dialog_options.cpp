/*
 * Checks that the options dialog reads the ini file's [option] section as its controls would hold
 * the values. Missing keys give the defaults, and values a control cannot take are clamped or
 * replaced.
 */
#include <gtest/gtest.h>

#include "app/option_dialog.h"

using namespace kavrin;

TEST(DialogOptions, NoFileShowsTheDefaults) {
  const OptionValues v = ReadOptionDialog(IniFile());
  EXPECT_EQ(v.ViewPosition, 1);
  EXPECT_EQ(v.EditCountMax, 10);
  EXPECT_EQ(v.ReadSusieCheck, 0);
  EXPECT_EQ(v.ReadSusieFolder, "");
  EXPECT_EQ(v.AutoSpaceCheck, 1);
  EXPECT_EQ(v.AutoSpaceSense, 30);
  EXPECT_EQ(v.TabletMaxPercent, 60);
  EXPECT_EQ(v.SaveWindow, 0);
  EXPECT_EQ(v.TaskWindow, 1);
}

TEST(DialogOptions, FileValuesAsTheControlsTakeThem) {
  struct Case {
    const char* text;
    int pos, undo, susie, autoCheck, sense, tablet, save, task;
  };
  // In these cases editCountMax is held to 3..99, autoSpaceSense to 10..50 and tabletMax to at
  // least 10. Check boxes other than 1 read as 0, a viewPosition other than 0 or 1 gives 0, and an
  // unreadable viewPosition or tabletMax keeps its default.
  const Case cases[] = {
      {"viewPosition=0\neditCountMax=50\nreadSusieCheck=1\nautoSpaceCheck=0\nautoSpaceSense=12\ntabletMax=100\n"
       "saveWindow=1\ntaskWindow=0",
       0, 50, 1, 0, 12, 100, 1, 0},
      // Values the controls cannot hold: the design choice, or the end of the control's range.
      {"viewPosition=5\neditCountMax=2\nreadSusieCheck=2\nautoSpaceCheck=-1\nautoSpaceSense=99\ntabletMax=0\n"
       "saveWindow=3\ntaskWindow=7",
       0, 3, 0, 0, 50, 10, 0, 0},
      {"viewPosition=x\neditCountMax=300\nautoSpaceSense=1\ntabletMax=abc", 1, 99, 0, 1, 10, 60, 0, 1},
  };
  for (const auto& c : cases) {
    IniFile ini;
    // Every case gets the section header and the same folder line, which is read back as plain
    // text.
    ini.ParseText(std::string("[option]\n") + c.text + "\nreadSusieFolder=/opt/spi\n");
    const OptionValues v = ReadOptionDialog(ini);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(v.ViewPosition, c.pos);
    EXPECT_EQ(v.EditCountMax, c.undo);
    EXPECT_EQ(v.ReadSusieCheck, c.susie);
    EXPECT_EQ(v.ReadSusieFolder, "/opt/spi");
    EXPECT_EQ(v.AutoSpaceCheck, c.autoCheck);
    EXPECT_EQ(v.AutoSpaceSense, c.sense);
    EXPECT_EQ(v.TabletMaxPercent, c.tablet);
    EXPECT_EQ(v.SaveWindow, c.save);
    EXPECT_EQ(v.TaskWindow, c.task);
  }
}

// The label is the percentage divided by 100, shown with two decimals.
TEST(DialogOptions, TabletLabel) {
  EXPECT_EQ(TabletMaxLabel(60), "0.60");
  EXPECT_EQ(TabletMaxLabel(100), "1.00");
  EXPECT_EQ(TabletMaxLabel(10), "0.10");
  EXPECT_EQ(TabletMaxLabel(57), "0.57");
}
