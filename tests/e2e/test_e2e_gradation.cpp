// End to end: the real program under its own X server. A new 300 × 200 document, the fill button's
// menu and its グラデーション item, a drag from the left edge to the right edge at zoom 100 with
// real pointer events, and the picture saved as PNG: column 0 is the paint colour (black), the last
// column the background colour (white), and the middle column lies between them on every row.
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
constexpr int kFillButtonY = 281 + 3 * 25;  // btn_mainCrush, three buttons below btn_mainPaint
constexpr int kCanvasX = 48, kCanvasY = 173;  // the paint box's top-left corner (rulers shown)

class GradationEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  GradationEndToEnd() : ProgramHarness({"xwd"}) {}
  std::string At(const std::string& window, int x, int y) {
    return "mousemove --window " + window + " " + std::to_string(kCanvasX + x) + " " + std::to_string(kCanvasY + y);
  }
};

TEST_F(GradationEndToEnd, DragAcrossThePictureSavedAsPng) {
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  FileMenu("n");
  const std::string dlg = WaitWindow("新規作成");
  ASSERT_FALSE(dlg.empty());
  Keys(dlg, {"ctrl+a", "3", "0", "0", "Tab", "ctrl+a", "2", "0", "0", "Return"});
  ASSERT_TRUE(WindowGone("新規作成"));
  // The fill button's menu; g picks グラデーション.
  ASSERT_TRUE(PickFromButton(main, kToolColumnX, kFillButtonY, {"g"})) << "the gradation was not chosen";
  ASSERT_TRUE(WaitIdle()) << "the program did not take input again";  // the option bar laid out anew

  Xdo(At(main, 0, 100) + " mousedown 1 sleep 0.1 " + At(main, 100, 100) + " sleep 0.05 " + At(main, 200, 100) +
      " sleep 0.05 " + At(main, 299, 100) + " sleep 0.1 mouseup 1");

  const kavrin::Bitmap out = SaveAsPngRead("gradation.png");
  ASSERT_EQ(out.Width(), 300);
  ASSERT_EQ(out.Height(), 200);
  for (int y : {0, 100, 199}) {
    const uint8_t* first = out.Pixel(0, y);
    const uint8_t* last = out.Pixel(299, y);
    const uint8_t* mid = out.Pixel(150, y);
    EXPECT_EQ(first[0] + first[1] + first[2], 0) << "column 0, row " << y;
    EXPECT_EQ(last[0] + last[1] + last[2], 3 * 255) << "last column, row " << y;
    EXPECT_GT(mid[0], 100) << "middle column, row " << y;
    EXPECT_LT(mid[0], 155) << "middle column, row " << y;
    EXPECT_EQ(mid[0], mid[2]);
  }
}

}  // namespace
