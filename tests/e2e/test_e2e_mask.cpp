// End to end: the real program under its own X server. A picture opened; マスク › 四角形 ›
// フリーハンド picked from the tool button's menu and a rectangle dragged on the canvas with real
// pointer events; the mask saved through マスク › マスクの保存 holds exactly the dragged rectangle.
// マスクをぼかす with its defaults (Enter on its "実行") then leaves the rectangle's edge strictly
// between selected and unselected.
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kavrin::Bitmap;
using kavrin::e2e::Screen;
using kavrin::e2e::Until;

// The main window at its start-up layout (rulers shown): the paint box's top-left corner, and the
// tool column's third button (マスク), 25 pixels above ペイント.
constexpr int kCanvasX = 48, kCanvasY = 173;
constexpr int kToolColumnX = 15, kMaskButtonY = 231;
constexpr int kW = 320, kH = 240;

class MaskEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  MaskEndToEnd() : ProgramHarness({"xwd"}) {}
  std::string main_;  // the main window's id
  std::string At(const std::string& window, int x, int y) {
    return "mousemove --window " + window + " " + std::to_string(kCanvasX + x) + " " + std::to_string(kCanvasY + y);
  }
  // Keys (one xdotool key argument) that pick an item of the マスク menu.
  void MaskMenu(const char* keys) {
    const std::string open = "windowfocus --sync " + main_ + " key alt+m";
    EXPECT_TRUE(ChooseFromMenu([&] { Xdo(open); }, {keys})) << "マスク menu, " << keys;
  }
  // マスク › マスクの保存 (through the main window's menu bar) under `name`; the file as read back.
  Bitmap SaveMask(const char* name) {
    MaskMenu("s Return");  // two items share S: the first one (保存) is marked, Enter runs it
    if (!ChooseInFileDialog("Save As", Pic(name))) return Bitmap();
    if (!Until([&] { return fs::exists(Pic(name)); }, 60s)) return Bitmap();  // written whole, then renamed
    return kavrin::ReadMaskFile(Pic(name));
  }
  // A grab of a window as a picture, kept in the test's folder for a look (KAVRIN_E2E_KEEP=1).
  void Keep(const std::string& window, const char* name) {
    const Screen s = Grab(window);
    if (s.width <= 0) return;
    Bitmap b(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const uint32_t c = s.At(x, y);
        uint8_t* p = b.Pixel(x, y);
        p[0] = c & 0xFF;
        p[1] = (c >> 8) & 0xFF;
        p[2] = (c >> 16) & 0xFF;
      }
    kavrin::WritePngFile((root_ / name).string(), b, nullptr, kavrin::PngWriteOptions{});
  }
};

TEST_F(MaskEndToEnd, DraggedRectangleSavedThenBlurred) {
  kavrin::WritePngFile(Pic("start.png"), kavrin::e2e::TestPicture(kW, kH), nullptr, kavrin::PngWriteOptions{});
  StartProgram();
  const std::string main = main_ = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  OpenByMenu(main, Pic("start.png"));
  if (HasFatalFailure()) return;

  // The mask button's menu: 四角形(&S) › フリーハンド(&F).
  ASSERT_TRUE(PickFromButton(main, kToolColumnX, kMaskButtonY, {"s", "f"})) << "the mask tool was not chosen";
  ASSERT_TRUE(WaitIdle()) << "the program did not take input again";  // the option bar laid out anew

  // Drag from (50, 40) to (150, 120): both corners belong to the selection.
  Xdo(At(main, 50, 40) + " mousedown 1 sleep 0.1 " + At(main, 100, 80) + " sleep 0.1 " + At(main, 150, 120) +
      " sleep 0.1 mouseup 1");
  Keep(main, "selected.png");

  const Bitmap mask = SaveMask("drag.msk");
  ASSERT_EQ(mask.Width(), kW) << "no mask file";
  ASSERT_EQ(mask.Height(), kH);
  int32_t wrong = 0;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      const bool in = x >= 50 && x <= 150 && y >= 40 && y <= 120;
      wrong += mask.Pixel(x, y)[0] != (in ? 0 : 255);
    }
  EXPECT_EQ(wrong, 0) << "pixels of the saved mask that do not match the drag";

  // マスク › マスクをぼかす, its defaults, Enter on 実行.
  MaskMenu("b");
  const std::string blur = WaitWindow("^マスクをぼかす$");
  ASSERT_FALSE(blur.empty()) << "the blur dialog did not open";
  Keep(blur, "blur_dialog.png");
  Keys(blur, {"Return"});
  ASSERT_TRUE(WindowGone("^マスクをぼかす$"));

  const Bitmap soft = SaveMask("soft.msk");
  ASSERT_EQ(soft.Width(), kW) << "no mask file after the blur";
  for (auto [x, y] : {std::pair{49, 80}, std::pair{50, 80}, std::pair{151, 80}, std::pair{100, 39}, std::pair{100, 121}}) {
    const int v = soft.Pixel(x, y)[0];
    EXPECT_GT(v, 0) << x << "," << y;
    EXPECT_LT(v, 255) << x << "," << y;
  }
  EXPECT_EQ(soft.Pixel(100, 80)[0], 0);    // inside stays selected
  EXPECT_EQ(soft.Pixel(10, 10)[0], 255);   // far outside stays unselected
  EXPECT_EQ(soft.Pixel(49, 80)[0], 170);   // one of three columns selected: 1530 / 9
}

}  // namespace
