// End to end: the real program under its own X server, a picture opened and the canvas driven by
// real pointer events (xdotool). A drag with the plain pointer shows its rubber band while the
// button is held and leaves the picture as it was (a save has the opened pixels); a right click
// opens the canvas pop-up menu.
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
using kavrin::e2e::Screen;
using kavrin::e2e::Until;

// The paint box's top-left corner in the main window at its start-up layout (rulers shown).
constexpr int kCanvasX = 48, kCanvasY = 173;
constexpr int kW = 320, kH = 240;

class CanvasEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  CanvasEndToEnd() : ProgramHarness({"xwd"}) {}
  // Pixels of the picture's area on the canvas that differ between two grabs of the window.
  static int Changed(const Screen& a, const Screen& b) {
    int n = 0;
    for (int y = kCanvasY; y < kCanvasY + kH; ++y)
      for (int x = kCanvasX; x < kCanvasX + kW; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
  }
  int VisibleWindows() {
    int n = 0;
    for (char c : Xdo("search --onlyvisible --class ''")) n += c == '\n';
    return n;
  }
  std::string At(const std::string& window, int x, int y) {
    return "mousemove --window " + window + " " + std::to_string(kCanvasX + x) + " " + std::to_string(kCanvasY + y);
  }
};

TEST_F(CanvasEndToEnd, PointerDragAndRightClick) {
  const kavrin::Bitmap picture = kavrin::e2e::TestPicture(kW, kH);
  kavrin::WritePngFile(Pic("start.png"), picture, nullptr, kavrin::PngWriteOptions{});
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  OpenByMenu(main, Pic("start.png"));
  if (HasFatalFailure()) return;
  std::this_thread::sleep_for(300ms);
  const Screen before = Grab(main);
  ASSERT_GT(before.width, 0) << "no window grab";

  // Press, drag: the rubber band (100 × 80, inverted) is on the canvas while the button is held.
  Xdo(At(main, 50, 40) + " mousedown 1 sleep 0.1 " + At(main, 100, 80) + " sleep 0.1 " + At(main, 150, 120));
  int during = 0;
  EXPECT_TRUE(Until([&] { return (during = Changed(before, Grab(main))) >= 2 * (100 + 80) - 8; }, 5s))
      << during << " pixels changed during the drag";
  EXPECT_LT(during, 2 * (100 + 80) + 8) << "more than the rubber band changed";

  // The release ends the gesture: the band is gone and the picture is unchanged.
  Xdo("mouseup 1");
  int after = -1;
  EXPECT_TRUE(Until([&] { return (after = Changed(before, Grab(main))) == 0; }, 5s)) << after << " pixels left changed";

  // A save holds the opened pixels.
  FileMenu("a");
  ASSERT_TRUE(ChooseInFileDialog("Save As", Pic("after.png"))) << "no save dialog, or it did not close";
  const std::string options = WaitWindow("^PNG保存設定$");
  ASSERT_FALSE(options.empty()) << "the PNG options dialog did not open";
  Keys(options, {"Return"});
  ASSERT_TRUE(Until([&] { return fs::exists(Pic("after.png")); }));
  EXPECT_TRUE(kavrin::ReadImageFile(Pic("after.png")).image == picture) << "the drag changed the picture";

  // A right click on the canvas opens the pop-up menu (one more window on the screen).
  const int windows = VisibleWindows();
  Xdo(At(main, 60, 60) + " click 3");
  EXPECT_TRUE(Until([&] { return VisibleWindows() == windows + 1; }, 5s)) << "no pop-up menu";
  Xdo("key Escape");
  EXPECT_TRUE(Until([&] { return VisibleWindows() == windows; }, 5s));
}

}  // namespace
