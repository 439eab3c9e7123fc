// End to end: the colour correction dialogs in the real program under its own X server.
// - a photograph opened, 補正 → ポスタリゼーション, 実行 at the 5 levels it opens with, saved as PNG:
//   every channel is one of 0, 64, 128, 192, 255; Undo and save again: the photograph's pixels;
// - a photograph opened, 補正 → トーンカーブ, the middle of the curve dragged upwards with the
//   mouse, 実行, saved as PNG: no channel darker anywhere and the mean brighter; Undo: the
//   photograph's bytes again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kavrin::Bitmap;
using kavrin::e2e::Until;

class CorrectionEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  CorrectionEndToEnd() : ProgramHarness({}) {}

  // Edit → Undo, then a save: the photograph again, byte for byte.
  void UndoGivesBack(const Bitmap& original) {
    Menu("e", "u");
    SaveAsPng(Pic("undone.png"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(kavrin::ReadImageFile(Pic("undone.png")).image == original) << "the undo left changes";
  }
};

TEST_F(CorrectionEndToEnd, PosterizeAtFiveLevelsThenUndo) {
  const Bitmap original = CopyPhoto(320, 240);
  ASSERT_FALSE(original.Empty());
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  OpenByMenu(main, Pic("photo.png"));
  if (HasFatalFailure()) return;

  // 補正 → ポスタリゼーション; 実行 (80 × 24 at 160, 262 of the 332 × 292 dialog) with the mouse.
  const std::string dlg = MenuWindow("r", "p", "^ポスタリゼーション$");
  ASSERT_FALSE(dlg.empty()) << "the posterization dialog did not open";
  Click(dlg, 200, 274);
  ASSERT_TRUE(WindowGone("^ポスタリゼーション$")) << "the dialog did not close";

  SaveAsPng(Pic("posterized.png"));
  if (HasFatalFailure()) return;
  const Bitmap poster = kavrin::ReadImageFile(Pic("posterized.png")).image;
  ASSERT_EQ(poster.Width(), original.Width());
  ASSERT_EQ(poster.Height(), original.Height());
  std::set<int> levels;
  for (int32_t y = 0; y < poster.Height(); ++y)
    for (size_t i = 0; i < poster.Stride(); ++i) levels.insert(poster.ScanLine(y)[i]);
  EXPECT_EQ(levels, (std::set<int>{0, 64, 128, 192, 255}));

  UndoGivesBack(original);
}

TEST_F(CorrectionEndToEnd, ToneCurveDraggedUpwardsThenUndo) {
  const Bitmap original = CopyPhoto(320, 240);
  ASSERT_FALSE(original.Empty());
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  OpenByMenu(main, Pic("photo.png"));
  if (HasFatalFailure()) return;

  // 補正 → トーンカーブ; the graph's top-left is at 24, 172 of the dialog, so the middle point
  // (127, 127) is at 151, 300. Press there, move up in steps, release.
  const std::string dlg = MenuWindow("r", "t", "^トーンカーブ$");
  ASSERT_FALSE(dlg.empty()) << "the tone curve dialog did not open";
  Xdo("mousemove --window " + dlg + " 151 300");
  std::this_thread::sleep_for(100ms);
  Xdo("mousedown 1");
  for (int y = 290; y >= 230; y -= 10) {
    Xdo("mousemove --window " + dlg + " 151 " + std::to_string(y));
    std::this_thread::sleep_for(30ms);
  }
  Xdo("mouseup 1");
  Click(dlg, 200, 516);  // 実行
  ASSERT_TRUE(WindowGone("^トーンカーブ$")) << "the dialog did not close";

  SaveAsPng(Pic("curve.png"));
  if (HasFatalFailure()) return;
  const Bitmap bright = kavrin::ReadImageFile(Pic("curve.png")).image;
  ASSERT_EQ(bright.Width(), original.Width());
  ASSERT_EQ(bright.Height(), original.Height());
  int64_t darker = 0, sum0 = 0, sum1 = 0;
  for (int32_t y = 0; y < bright.Height(); ++y)
    for (size_t i = 0; i < bright.Stride(); ++i) {
      const int a = original.ScanLine(y)[i], b = bright.ScanLine(y)[i];
      darker += b < a;
      sum0 += a;
      sum1 += b;
    }
  EXPECT_EQ(darker, 0) << "bytes got darker";
  EXPECT_GT(sum1, sum0 + static_cast<int64_t>(original.ByteSize()) * 10) << "the mean did not rise by 10 levels";

  UndoGivesBack(original);
}

}  // namespace
