// End to end: the real program under its own X server. A new white document, the text tool chosen
// from the font button's menu (default text "Kavrin 3"), one click on the canvas and the picture
// saved as PNG: the dark pixels form one box, the text tip's, centred on the clicked pixel.
#include <algorithm>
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
constexpr int kFontButtonY = 382;          // btn_mainFont
constexpr int kCanvasX = 48, kCanvasY = 173;  // the paint box's top-left corner (rulers shown)

class TextEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  TextEndToEnd() : ProgramHarness({"xwd"}) {}
};

TEST_F(TextEndToEnd, ClickStampsTheTextCentredOnThePoint) {
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  // File › New, 100 × 100 white.
  NewDocument(main);
  if (HasFatalFailure()) return;
  // The font button's menu; f picks フォント. The canvas click comes after it in the program's queue.
  ASSERT_TRUE(PickFromButton(main, kToolColumnX, kFontButtonY, {"f"})) << "the text tool was not chosen";
  ASSERT_TRUE(WaitIdle()) << "the program did not take input again";  // the option bar laid out anew
  Click(main, kCanvasX + 50, kCanvasY + 50);

  const kavrin::Bitmap b = SaveAsPngRead("text.png");
  ASSERT_EQ(b.Width(), 100);
  int left = 100, right = -1, top = 100, bottom = -1, dark = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const uint8_t* p = b.Pixel(x, y);
      if (p[0] + p[1] + p[2] == 3 * 255) continue;
      ++dark;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  ASSERT_GT(dark, 20) << "nothing was stamped";
  // The tip is cropped to its ink, so the changed pixels span exactly the tip's W × H box at
  // (50 − W/2, 50 − H/2): its ends add up to 99 or 100 in each direction.
  EXPECT_TRUE(left + right == 99 || left + right == 100) << left << ".." << right;
  EXPECT_TRUE(top + bottom == 99 || top + bottom == 100) << top << ".." << bottom;
  EXPECT_GT(right - left, 3 * (bottom - top)) << "one line of text is wider than high";
}

}  // namespace
