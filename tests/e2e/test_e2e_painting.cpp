// End to end: the painting-effect dialog in the real program under its own X server, driven by
// mouse and keyboard (xdotool), checked on screen (xwd) and in the files it saves.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "e2e/box180_steps.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kavrin::Bitmap;
using kavrin::e2e::Differences;
using kavrin::e2e::Screen;
using kavrin::e2e::Until;

// The painting dialog's rows (its other controls: Box180EndToEnd).
int SortRowY(int row) { return 156 + 2 + row * 12 + 6; }  // list_sort of the painting dialog

class PaintingEndToEnd : public kavrin::e2e::Box180EndToEnd {};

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
  const std::string dlg = MenuWindow("c", "p", "^絵画効果$");
  ASSERT_FALSE(dlg.empty()) << "the painting dialog did not open";
  EXPECT_NE(Grab(dlg).At(214 + 30, 222 + 6) & 0xFFFFFF, 0x808080u);
  Click(dlg, kSortX, SortRowY(2));
  EXPECT_TRUE(Until([&] { return (Grab(dlg).At(214 + 30, 222 + 6) & 0xFFFFFF) == 0x808080u; }))
      << "the kind click showed no filter sliders";
  ExpectPreviewOfTheMiddle(dlg, original);
  Shot(dlg, "painting_dialog.png");

  // 実行, then Undo.
  ApplyThenUndo(dlg, "^絵画効果$", "the painting dialog did not close", "painted.png", original);
}

}  // namespace
