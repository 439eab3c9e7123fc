// End to end: the real program under its own X server. A new white document, the brush chosen from
// the paint button's menu, a horizontal line dragged with real pointer events and the picture
// saved as PNG: the dragged row is the paint colour (black), a row 30 pixels away is white. Undo
// and a second save give an all-white picture.
#include <filesystem>
#include <string>
#include <thread>

#include "files/image_files.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kavrin::e2e::Until;

constexpr int kToolColumnX = 15;
constexpr int kPaintButtonY = 281;          // btn_mainPaint
constexpr int kCanvasX = 48, kCanvasY = 173;  // the paint box's top-left corner (rulers shown)

class BrushEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  BrushEndToEnd() : ProgramHarness({"xwd"}) {}
  std::string At(const std::string& window, int x, int y) {
    return "mousemove --window " + window + " " + std::to_string(kCanvasX + x) + " " + std::to_string(kCanvasY + y);
  }
};

TEST_F(BrushEndToEnd, DraggedLineSavedThenUndone) {
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  // File › New, 100 × 100 white.
  NewDocument(main);
  if (HasFatalFailure()) return;
  // The paint button's menu; b picks ブラシ.
  ASSERT_TRUE(PickFromButton(main, kToolColumnX, kPaintButtonY, {"b"})) << "the brush was not chosen";
  ASSERT_TRUE(WaitIdle()) << "the program did not take input again";  // the option bar laid out anew

  Xdo(At(main, 20, 50) + " mousedown 1 sleep 0.1 " + At(main, 35, 50) + " sleep 0.05 " + At(main, 50, 50) +
      " sleep 0.05 " + At(main, 65, 50) + " sleep 0.05 " + At(main, 80, 50) + " sleep 0.1 mouseup 1");

  const kavrin::Bitmap painted = SaveAsPngRead("line.png");
  ASSERT_EQ(painted.Width(), 100);
  for (int x : {20, 50, 80}) {
    const uint8_t* p = painted.Pixel(x, 50);
    EXPECT_EQ(p[0] + p[1] + p[2], 0) << "dragged row at x " << x;
  }
  const uint8_t* w = painted.Pixel(50, 80);
  EXPECT_EQ(w[0] + w[1] + w[2], 3 * 255) << "row 30 px away";

  Menu("e", "u");  // Undo
  const kavrin::Bitmap undone = SaveAsPngRead("undone.png");
  kavrin::Bitmap white;
  white.SetSize(100, 100, 255, 255, 255);
  EXPECT_TRUE(undone == white) << "the undo left paint behind";
}

}  // namespace
