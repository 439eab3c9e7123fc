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
  // The opened picture is on the canvas once a grab shows it there (its top-left pixel).
  Screen before;
  const uint32_t corner = uint32_t{picture.Pixel(0, 0)[2]} << 16 | uint32_t{picture.Pixel(0, 0)[1]} << 8 |
                          picture.Pixel(0, 0)[0];
  ASSERT_TRUE(Until([&] { return (before = Grab(main)).At(kCanvasX, kCanvasY) == corner; }))
      << "the picture is not on the canvas";

  // Press, drag: the rubber band (100 × 80, inverted) is on the canvas while the button is held.
  Xdo(At(main, 50, 40) + " mousedown 1 sleep 0.1 " + At(main, 100, 80) + " sleep 0.1 " + At(main, 150, 120));
  int during = 0;
  EXPECT_TRUE(Until([&] { return (during = Changed(before, Grab(main))) >= 2 * (100 + 80) - 8; }))
      << during << " pixels changed during the drag";
  EXPECT_LT(during, 2 * (100 + 80) + 8) << "more than the rubber band changed";

  // The release ends the gesture: the band is gone and the picture is unchanged.
  Xdo("mouseup 1");
  int after = -1;
  EXPECT_TRUE(Until([&] { return (after = Changed(before, Grab(main))) == 0; })) << after << " pixels left changed";

  // A save holds the opened pixels (the save's dialogs are gone when it returns).
  EXPECT_TRUE(SaveAsPngRead("after.png") == picture) << "the drag changed the picture";

  // A right click on the canvas opens the pop-up menu (a window that was not on the screen), and
  // Escape closes it.
  const std::string menu = NewWindowAfter([&] { Xdo(At(main, 60, 60) + " click 3"); });
  ASSERT_FALSE(menu.empty()) << "no pop-up menu";
  Xdo("key Escape");
  EXPECT_TRUE(OffScreen(menu));
}

}  // namespace
