// End to end: the effect dialogs in the real program under its own X server, driven by mouse and
// keyboard (xdotool), checked on screen (xwd) and in the files it saves.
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

// Client coordinates of the 180-box dialogs beyond those of Box180EndToEnd.
constexpr int kCancelX = 572, kCancelY = 500;
int SortRowY(int row) { return 140 + 2 + row * 14 + 7; }  // list_sort of the art and edge dialogs

class EffectsEndToEnd : public kavrin::e2e::Box180EndToEnd {};

TEST_F(EffectsEndToEnd, ArtEffectPreviewApplyUndoSavedAsPng) {
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  const Bitmap original = OpenPhoto(main);
  if (HasFatalFailure()) return;
  const int32_t w = original.Width(), h = original.Height();
  ASSERT_GE(w, 180);
  ASSERT_GE(h, 180);

  // Effect → 芸術効果, the kind "ポスター画" (row 6), a click on the thumbnail.
  const std::string dlg = MenuWindow("c", "a", "^芸術効果$");
  ASSERT_FALSE(dlg.empty()) << "the art dialog did not open";
  Click(dlg, kSortX, SortRowY(6));
  ExpectPreviewOfTheMiddle(dlg, original);
  Shot(dlg, "art_dialog.png");

  // 実行, then Undo.
  ApplyThenUndo(dlg, "^芸術効果$", "the art dialog did not close", "applied.png", original);
}

TEST_F(EffectsEndToEnd, RadialBlurCancelledAtMostSamplesThenAppliedAndUndone) {
  // A picture large enough that the blur at 501 samples per pixel runs for seconds.
  const int32_t w = 2400, h = 1800;
  kavrin::WritePngFile(Pic("big.png"), kavrin::e2e::TestPicture(w, h), nullptr, kavrin::PngWriteOptions{});
  const Bitmap original = kavrin::ReadImageFile(Pic("big.png")).image;
  ASSERT_EQ(original.Width(), w);
  StartProgram(/*one_cpu=*/true);  // the blur runs on every core: keep it long enough to cancel
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  FileMenu("o");
  ASSERT_TRUE(ChooseInFileDialog("Open", Pic("big.png")));
  ASSERT_TRUE(Until([&] { return Caption(main) == "Kavrin 3 - [" + Pic("big.png") + "]"; })) << Caption(main);

  // Effect → 放射ぼかし; the sample count (third slider) to its maximum with a middle click at
  // the right end of its bar, which puts the thumb there.
  std::string dlg = MenuWindow("c", "r", "^放射ぼかし$");
  ASSERT_FALSE(dlg.empty()) << "the radial blur dialog did not open";
  const int barY = 26 + 76 + 16 + 6;  // pnl_set0 top + row top + 16 + half the bar
  Xdo("mousemove --window " + dlg + " " + std::to_string(214 + 4 + 372 - 16) + " " + std::to_string(barY) + " click 2");
  Shot(dlg, "radial_dialog.png");
  // 実行, then キャンセル while it runs: the dialog closes and the document is unchanged.
  Click(dlg, kOkX, kOkY);
  std::this_thread::sleep_for(400ms);
  ASSERT_FALSE(Window("^放射ぼかし$").empty()) << "the run ended before it could be cancelled";
  Click(dlg, kCancelX, kCancelY);
  ASSERT_TRUE(WindowGone("^放射ぼかし$")) << "the dialog did not close after the cancel";
  SaveAsPng(Pic("cancelled.png"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(Differences(kavrin::ReadImageFile(Pic("cancelled.png")).image, original, 0, 0, w, h), 0)
      << "the cancelled run changed the document";

  // Again at the opening values: the document changes; Undo restores it.
  dlg = MenuWindow("c", "r", "^放射ぼかし$");
  ASSERT_FALSE(dlg.empty());
  Click(dlg, kOkX, kOkY);
  ASSERT_TRUE(WindowGone("^放射ぼかし$")) << "the apply did not end";
  SaveAsPng(Pic("blurred.png"));
  if (HasFatalFailure()) return;
  const Bitmap blurred = kavrin::ReadImageFile(Pic("blurred.png")).image;
  ASSERT_EQ(blurred.Width(), w);
  EXPECT_GT(Differences(blurred, original, 0, 0, w, h), int64_t{w} * h / 4) << "the blur changed too little";
  Menu("e", "u");
  SaveAsPng(Pic("undone.png"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(Differences(kavrin::ReadImageFile(Pic("undone.png")).image, original, 0, 0, w, h), 0)
      << "the undo did not restore the picture";
}

}  // namespace
