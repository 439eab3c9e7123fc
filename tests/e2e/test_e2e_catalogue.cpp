// End to end: the real program under its own X server, driven by keyboard and mouse events
// (xdotool) and checked on screen (xwd) and in the files it saves:
// - a new document, Effect → Filter list, pick "マスク" / "ネガポジ反転", preview, apply, undo;
// - a photograph opened, "特殊効果" / "ネガ反転" picked with the keyboard, preview, apply, undo,
//   redo, each state saved as PNG and compared with the photograph pixel by pixel.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kavrin::Bitmap;
using kavrin::e2e::Screen;
using kavrin::e2e::Until;

// Where the catalogue dialog's controls are (client coordinates of the fixed-size dialog).
using namespace kavrin::e2e::catalogue;  // the lists
constexpr int kViewX = 48, kViewY = 452;   // btn_view
constexpr int kOkX = 488, kOkY = 500;      // btn_ok
constexpr int kAfterX = 12, kAfterY = 244;  // a full 180 × 180 after-view

// Bytes of `got` (w × h from its top-left corner) that differ from `want`, or from 255 − `want`
// when `negative`; the first difference goes to `where`.
int64_t Differences(const Bitmap& got, const Bitmap& want, int32_t w, int32_t h, bool negative, std::string& where) {
  int64_t n = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        const int v = want.Pixel(x, y)[c], expected = negative ? 255 - v : v, g = got.Pixel(x, y)[c];
        if (g == expected) continue;
        if (n++ == 0) {
          std::ostringstream s;
          s << "(" << x << ", " << y << ") byte " << c << ": " << g << " instead of " << expected;
          where = s.str();
        }
      }
  return n;
}


class EndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  EndToEnd() : ProgramHarness({"xwd"}) {}
};

TEST_F(EndToEnd, FilterFromTheCataloguePreviewApplyUndo) {
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";

  // File → New with the proposed 100 × 100: a white document.
  NewDocument(main);
  if (HasFatalFailure()) return;
  const Screen fresh = SettledGrab();
  ASSERT_GT(fresh.width, 0) << "no screen grab";
  const int blackBefore = fresh.CountBlack(0, 0, fresh.width, fresh.height);

  // Effect → Filter list.
  const std::string dlg = MenuWindow("c", "l", "フィルタ - 一覧");
  ASSERT_FALSE(dlg.empty()) << "the catalogue did not open";
  ASSERT_GE(Position(dlg).first, 0);

  // Category "マスク" (row 0), kind "ネガポジ反転" (row 4): its only filter becomes current.
  Click(dlg, kPartX, PartRowY(0));
  Click(dlg, kSortX, PartRowY(4));
  // Preview: the 100 × 100 document is the window; the after view (centred at 102, 334 of the
  // dialog) turns black.
  EXPECT_NE(Grab(dlg).At(102, 334), 0u) << "the after view is black before the preview";
  Click(dlg, kViewX, kViewY);
  EXPECT_TRUE(Until([&] { return Grab(dlg).At(102, 334) == 0; })) << "the preview shows no negative";

  // Apply: the dialog closes and the white document on the canvas turns black.
  Click(dlg, kOkX, kOkY);
  ASSERT_TRUE(WindowGone("フィルタ - 一覧"));
  int blackApplied = 0;
  EXPECT_TRUE(Until([&] {
    const Screen s = Grab();
    blackApplied = s.CountBlack(0, 0, s.width, s.height);
    return blackApplied - blackBefore >= 100 * 100 / 2;  // the visible part of the document
  })) << blackApplied - blackBefore
      << " pixels turned black";

  // Edit → Undo brings the white document back.
  Menu("e", "u");
  int blackUndone = 0;
  EXPECT_TRUE(Until([&] {
    const Screen s = Grab();
    blackUndone = s.CountBlack(0, 0, s.width, s.height);
    return std::abs(blackUndone - blackBefore) < 200;
  })) << blackUndone - blackBefore
      << " black pixels left after the undo";
}

TEST_F(EndToEnd, PhotoThroughTheCatalogueUndoRedoSavedAsPng) {
  // A real photograph when one is at hand, else a generated picture.
  const Bitmap original = CopyPhoto(320, 240);
  const int32_t w = original.Width(), h = original.Height();
  ASSERT_GE(w, 180);
  ASSERT_GE(h, 180);

  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";

  // File → Open the photograph.
  OpenByMenu(main, Pic("photo.png"));
  if (HasFatalFailure()) return;

  // Effect → Filter list; category "特殊効果" (row 5), its first kind, then 41 lines down with the
  // keyboard to "ネガ反転", and its only filter.
  const std::string dlg = MenuWindow("c", "l", "^フィルタ - 一覧$");
  ASSERT_FALSE(dlg.empty()) << "the catalogue did not open";
  PickNegative(dlg);

  // Preview at the preview point (0, 0): the after view shows the photograph's top-left
  // 180 × 180 turned negative, exactly.
  Click(dlg, kViewX, kViewY);
  int64_t previewDiff = -1;
  std::string where;
  EXPECT_TRUE(Until([&] {
    previewDiff = Differences(ScreenArea(Grab(dlg), kAfterX, kAfterY, 180, 180), original, 180, 180, true, where);
    return previewDiff == 0;
  })) << previewDiff << " bytes of the preview are not the negative, first at " << where;

  // Apply, then Edit → Undo: the saved picture is the photograph again.
  Click(dlg, kOkX, kOkY);
  ASSERT_TRUE(WindowGone("^フィルタ - 一覧$")) << "the catalogue did not close";
  Menu("e", "u");
  const auto saveAsPng = [&](const char* name) {
    FileMenu("a");
    ASSERT_TRUE(ChooseInFileDialog("Save As", Pic(name))) << "no save dialog, or it did not close";
    const std::string options = WaitWindow("^PNG保存設定$");
    ASSERT_FALSE(options.empty()) << "the PNG options dialog did not open";
    Keys(options, {"Return"});
    ASSERT_TRUE(WindowGone("^PNG保存設定$"));
    ASSERT_TRUE(Until([&] { return fs::exists(Pic(name)); })) << name << " was not written";
  };
  saveAsPng("undone.png");
  if (HasFatalFailure()) return;
  const Bitmap undone = kavrin::ReadImageFile(Pic("undone.png")).image;
  ASSERT_EQ(undone.Width(), w);
  ASSERT_EQ(undone.Height(), h);
  EXPECT_EQ(Differences(undone, original, w, h, false, where), 0) << "the undo left changes, first at " << where;

  // Edit → Redo: the saved picture is the whole photograph turned negative (255 − v).
  Menu("e", "r");
  saveAsPng("negative.png");
  if (HasFatalFailure()) return;
  const Bitmap negative = kavrin::ReadImageFile(Pic("negative.png")).image;
  ASSERT_EQ(negative.Width(), w);
  ASSERT_EQ(negative.Height(), h);
  EXPECT_EQ(Differences(negative, original, w, h, true, where), 0) << "not the negative, first at " << where;
}

}  // namespace
