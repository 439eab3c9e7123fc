// End to end: the real program under its own X server.
// - A picture whose transparency selects a rectangle is opened; 移動 is chosen from the tool
//   button's menu, the selection dragged 40 px to the right with the mouse, ブラシ chosen, and the
//   saved picture holds the rectangle at its new place and white at the old one.
// - A PNG put on the clipboard by another program (xclip) is pasted: it lands at the view's
//   top-left corner.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kavrin::Bitmap;
using kavrin::e2e::Until;

constexpr int kCanvasX = 48, kCanvasY = 173;  // the paint box's top-left in the main window
constexpr int kToolColumnX = 15;
constexpr int kChoiceButtonY = 181;  // btn_mainChoice, the first tool button
constexpr int kMaskButtonY = 231;    // btn_mainMask, the third
constexpr int kPaintButtonY = 281;   // btn_mainPaint, the fifth
constexpr int kW = 200, kH = 150;

class FloatingEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  FloatingEndToEnd() : ProgramHarness({"xclip"}) {}

  std::string At(const std::string& window, int x, int y) {
    return "mousemove --window " + window + " " + std::to_string(kCanvasX + x) + " " + std::to_string(kCanvasY + y);
  }

  std::string OpenPicture(const Bitmap& picture, const Bitmap* mask) {
    kavrin::WritePngFile(Pic("start.png"), picture, mask, kavrin::PngWriteOptions{});
    StartProgram();
    const std::string main = WaitWindow("^Kavrin 3$");
    if (main.empty()) return main;
    FileMenu("o");
    if (!ChooseInFileDialog("Open", Pic("start.png"))) return "";
    if (!Until([&] { return Caption(main) == "Kavrin 3 - [" + Pic("start.png") + "]"; })) return "";
    return main;
  }

  // The choice button's menu, m (移動), then a drag from (30, 30) to (70, 30) on the picture: what
  // is selected moves 40 px to the right. The drag waits until the program has done all that the
  // choice brings (the selection lifted, the option bar laid out anew for the tool).
  void MoveRight40(const std::string& main) {
    ASSERT_TRUE(PickFromButton(main, kToolColumnX, kChoiceButtonY, {"m"})) << "the move tool was not chosen";
    ASSERT_TRUE(WaitIdle()) << "the program did not take input again";
    Xdo(At(main, 30, 30) + " mousedown 1 sleep 0.1 " + At(main, 50, 30) + " sleep 0.1 " + At(main, 70, 30) +
        " sleep 0.1 mouseup 1");
  }

  // Chooses ブラシ (which leaves the composite as it is) and saves as PNG; the picture read back.
  Bitmap SaveAfterBrush(const std::string& main) {
    EXPECT_TRUE(PickFromButton(main, kToolColumnX, kPaintButtonY, {"b"})) << "the brush was not chosen";
    return SaveAsPngRead("after.png");
  }
};

bool SamePixel(const Bitmap& a, int ax, int ay, const Bitmap& b, int bx, int by) {
  const uint8_t* p = a.Pixel(ax, ay);
  const uint8_t* q = b.Pixel(bx, by);
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

TEST_F(FloatingEndToEnd, SelectionDraggedWithTheMoveToolIsSavedAtItsNewPlace) {
  const Bitmap picture = kavrin::e2e::TestPicture(kW, kH);
  Bitmap mask;
  mask.SetSize(kW, kH, 255, 255, 255);
  for (int y = 20; y <= 49; ++y)
    for (int x = 20; x <= 59; ++x) std::fill(mask.Pixel(x, y), mask.Pixel(x, y) + 3, uint8_t{0});
  const std::string main = OpenPicture(picture, &mask);
  ASSERT_FALSE(main.empty()) << "the picture did not open";

  MoveRight40(main);
  if (HasFatalFailure()) return;

  const Bitmap saved = SaveAfterBrush(main);
  ASSERT_EQ(saved.Width(), kW) << "no picture saved";
  int moved = 0, white = 0, kept = 0;
  for (int y = 20; y <= 49; ++y)
    for (int x = 20; x <= 59; ++x) moved += SamePixel(saved, x + 40, y, picture, x, y);
  for (int y = 20; y <= 49; ++y)
    for (int x = 20; x <= 59; ++x) {
      const uint8_t* p = saved.Pixel(x, y);
      white += p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
  for (int y = 0; y < kH; ++y)
    for (int x = 100; x < kW; ++x) kept += SamePixel(saved, x, y, picture, x, y);
  EXPECT_EQ(moved, 40 * 30) << "the rectangle is not at its new place";
  EXPECT_EQ(white, 40 * 30) << "the old place is not white";
  EXPECT_EQ(kept, 100 * kH) << "pixels beyond the piece changed";
}

TEST_F(FloatingEndToEnd, RectangleSelectedWithTheMaskToolMovesByADrag) {
  const Bitmap picture = kavrin::e2e::TestPicture(kW, kH);
  const std::string main = OpenPicture(picture, nullptr);
  ASSERT_FALSE(main.empty()) << "the picture did not open";

  // マスク › 四角形 › フリーハンド, and a rectangle dragged from (20, 20) to (60, 50).
  ASSERT_TRUE(PickFromButton(main, kToolColumnX, kMaskButtonY, {"s", "f"})) << "the mask tool was not chosen";
  ASSERT_TRUE(WaitIdle()) << "the program did not take input again";  // the option bar laid out anew
  Xdo(At(main, 20, 20) + " mousedown 1 sleep 0.1 " + At(main, 40, 35) + " sleep 0.1 " + At(main, 60, 50) +
      " sleep 0.1 mouseup 1");

  MoveRight40(main);
  if (HasFatalFailure()) return;

  const Bitmap saved = SaveAfterBrush(main);
  ASSERT_EQ(saved.Width(), kW) << "no picture saved";
  // The inside of the rectangle (two pixels in from its edges) sits 40 px to the right, white is
  // left behind, and the far right of the picture is untouched.
  int moved = 0, white = 0, kept = 0;
  for (int y = 22; y <= 47; ++y)
    for (int x = 22; x <= 57; ++x) {
      moved += SamePixel(saved, x + 40, y, picture, x, y);
      const uint8_t* p = saved.Pixel(x, y);
      white += p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
  for (int y = 0; y < kH; ++y)
    for (int x = 110; x < kW; ++x) kept += SamePixel(saved, x, y, picture, x, y);
  EXPECT_EQ(moved, 36 * 26);
  EXPECT_EQ(white, 36 * 26);
  EXPECT_EQ(kept, 90 * kH);
}

TEST_F(FloatingEndToEnd, PictureOnTheClipboardIsPastedAtTheViewTopLeft) {
  Bitmap clip(30, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      uint8_t* p = clip.Pixel(x, y);
      p[0] = static_cast<uint8_t>(8 * x);
      p[1] = 17;
      p[2] = static_cast<uint8_t>(10 * y);
    }
  kavrin::WritePngFile(Pic("clip.png"), clip, nullptr, kavrin::PngWriteOptions{});
  const Bitmap picture = kavrin::e2e::TestPicture(kW, kH);
  const std::string main = OpenPicture(picture, nullptr);
  ASSERT_FALSE(main.empty()) << "the picture did not open";

  // xclip keeps serving the clipboard in the background until another owner takes it.
  const std::string put = "DISPLAY=" + display_ + " xclip -selection clipboard -t image/png -i '" + Pic("clip.png") +
                          "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(put.c_str()), 0);
  // Once the clipboard offers the picture to a reader, the program has been told of the change
  // before it reads the keys that open the menu: Paste is enabled by then.
  const std::string targets = "DISPLAY=" + display_ + " timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null";
  ASSERT_TRUE(Until([&] { return kavrin::e2e::Output(targets).find("image/png") != std::string::npos; }))
      << "the clipboard never offered the picture";
  Menu("e", "p");

  const Bitmap saved = SaveAfterBrush(main);
  ASSERT_EQ(saved.Width(), kW) << "no picture saved";
  int same = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) same += SamePixel(saved, x, y, clip, x, y);
  EXPECT_EQ(same, 30 * 20) << "the pasted picture is not at the top-left";
  EXPECT_TRUE(SamePixel(saved, 30, 0, picture, 30, 0));
  EXPECT_TRUE(SamePixel(saved, 0, 20, picture, 0, 20));
}

}  // namespace
