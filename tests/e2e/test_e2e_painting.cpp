// End to end: the painting-effect dialog in the real program under its own X server, driven by
// mouse and keyboard (xdotool), checked on screen (xwd) and in the files it saves.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "app/bitmap.h"
#include "app/files/image_files.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kavrin::Bitmap;
using kavrin::e2e::Differences;
using kavrin::e2e::Screen;
using kavrin::e2e::Until;

// Client coordinates of the 180-box dialogs (fixed size).
constexpr int kViewX = 48, kViewY = 452;  // btn_view
constexpr int kOkX = 488, kOkY = 500;     // btn_ok
constexpr int kAfterX = 12, kAfterY = 244;
int SortRowY(int row) { return 156 + 2 + row * 12 + 6; }  // list_sort of the painting dialog
constexpr int kSortX = 240;

class PaintingEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  PaintingEndToEnd() : ProgramHarness({"xwd"}) {}
};

TEST_F(PaintingEndToEnd, PreviewApplySaveAndUndo) {
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  const Bitmap original = OpenPhoto(main);
  if (HasFatalFailure()) return;
  const int32_t w = original.Width(), h = original.Height();
  ASSERT_GE(w, 180);
  ASSERT_GE(h, 180);

  // Effect → 絵画効果; the kind "セル画" (row 2): the filter's grey name bar comes into view at
  // the top of the slider panel (214, 222).
  Menu("c", "p");
  const std::string dlg = WaitWindow("^絵画効果$");
  ASSERT_FALSE(dlg.empty()) << "the painting dialog did not open";
  EXPECT_NE(Grab(dlg).At(214 + 30, 222 + 6) & 0xFFFFFF, 0x808080u);
  Click(dlg, kSortX, SortRowY(2));
  EXPECT_TRUE(Until([&] { return (Grab(dlg).At(214 + 30, 222 + 6) & 0xFFFFFF) == 0x808080u; }))
      << "the kind click showed no filter sliders";
  // The thumbnail (tw × th) is centred in the bevel at 12, 28; click its middle.
  const int tw = 180, th = static_cast<int>(int64_t{h} * 180 / w);
  const int px = tw / 2, py = th / 2;
  Click(dlg, 12 + (180 - tw) / 2 + px, 28 + (180 - th) / 2 + py);

  // Preview: the after view shows a picture that is neither the empty view nor the window.
  const int32_t x0 = std::max(0, std::min(px * w / tw - 90, w - 180));
  const int32_t y0 = std::max(0, std::min(py * h / th - 90, h - 180));
  const Bitmap empty = ScreenArea(Grab(dlg), kAfterX, kAfterY, 180, 180);
  Click(dlg, kViewX, kViewY);
  int64_t fromEmpty = 0, fromOriginal = 0;
  EXPECT_TRUE(Until([&] {
    const Bitmap after = ScreenArea(Grab(dlg), kAfterX, kAfterY, 180, 180);
    fromEmpty = Differences(after, empty, 0, 0, 180, 180);
    fromOriginal = Differences(after, original, x0, y0, 180, 180);
    return fromEmpty > 180 * 180 && fromOriginal > 180 * 180;
  })) << fromEmpty << " bytes differ from the empty view, " << fromOriginal << " from the unprocessed window";
  Shot(dlg, "painting_dialog.png");

  // 実行: the dialog closes; the saved document is painted.
  Click(dlg, kOkX, kOkY);
  ASSERT_TRUE(WindowGone("^絵画効果$")) << "the painting dialog did not close";
  SaveAsPng(Pic("painted.png"));
  if (HasFatalFailure()) return;
  const Bitmap applied = kavrin::ReadImageFile(Pic("painted.png")).image;
  ASSERT_EQ(applied.Width(), w);
  EXPECT_GT(Differences(applied, original, 0, 0, w, h), int64_t{w} * h) << "the apply changed too little";

  // Undo: the photograph's own pixels.
  Menu("e", "u");
  SaveAsPng(Pic("undone.png"));
  if (HasFatalFailure()) return;
  const Bitmap undone = kavrin::ReadImageFile(Pic("undone.png")).image;
  ASSERT_EQ(undone.Width(), w);
  ASSERT_EQ(undone.Height(), h);
  EXPECT_EQ(Differences(undone, original, 0, 0, w, h), 0) << "the undo left changes";
}

}  // namespace
