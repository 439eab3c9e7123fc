// End to end: the real program under its own X server. A new document; the paint tool button
// clicked and ブラシ picked from its menu; 7 typed into the option bar's 間隔; the settings saved
// through 設定 › 保存 under a typed name. The file the program writes holds the brush's keys with
// paintBrushSpace=7 in section "main", under the tool's own extension.
#include <filesystem>
#include <string>
#include <thread>

#include "files/ini_file.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kavrin::e2e::Until;

// Window coordinates of the controls (the main window at its start-up size and layout): the tool
// column's buttons are 25 pixels apart, the option bar sits under the three tool-bar rows.
constexpr int kToolColumnX = 15;
constexpr int kPaintButtonY = 281;        // btn_mainPaint, the fifth button
constexpr int kBarX = 11, kBarY = 115;    // bar_info1's top-left corner
constexpr int kField1X = kBarX + 256 + 20, kField1Y = kBarY + 24;  // edit_infoInt1 of the brush
constexpr int kSetupX = kBarX + 68, kSetupY = kBarY + 27;         // btn_infoSetup

class ToolsEndToEnd : public kavrin::e2e::ProgramHarness {};

TEST_F(ToolsEndToEnd, BrushSpacingTypedAndSavedThroughTheSettingsMenu) {
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";

  // File → New with the proposed 100 × 100.
  NewDocument(main);
  if (HasFatalFailure()) return;

  // The paint button opens its menu; its mnemonic b picks ブラシ.
  ASSERT_TRUE(PickFromButton(main, kToolColumnX, kPaintButtonY, {"b"})) << "the brush was not chosen";

  // 間隔: select what it shows and type 7.
  Xdo("mousemove --window " + main + " " + std::to_string(kField1X) + " " + std::to_string(kField1Y) +
      " click 1 key ctrl+a type 7");

  // 設定 › 保存(&S), a name without extension: the dialog adds the brush's own.
  ASSERT_TRUE(PickFromButton(main, kSetupX, kSetupY, {"s"})) << "no settings menu";
  ASSERT_TRUE(ChooseInFileDialog("保存", Pic("brush"))) << "no save dialog, or it did not close";
  const std::string saved = Pic("brush.k3main_paintBrush");
  ASSERT_TRUE(Until([&] { return fs::exists(saved); })) << "the settings file was not written";
  const kavrin::IniFile ini(saved);
  EXPECT_EQ(ini.ReadString("main", "paintBrushSpace", ""), "7");
  EXPECT_EQ(ini.ReadString("main", "paintBrushPenWidth", ""), "20");
  EXPECT_EQ(ini.Keys("main").size(), 16u);
}

}  // namespace
