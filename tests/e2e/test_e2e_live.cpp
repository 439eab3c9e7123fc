// End to end: the window stays live while a filter runs on a large picture. The real program
// under its own X server, driven by xdotool: a Gaussian blur is started on a generated picture
// large enough to run for seconds, and once the progress bar has moved the run is cancelled with a
// click on キャンセル, and again with Esc after a click on the category list has been taken. Each
// time the dialog closes promptly and the picture saved afterwards is the original, byte for byte.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kavrin::e2e::Screen;
using kavrin::e2e::Until;

// The catalogue dialog's controls (client coordinates of the fixed-size dialog).
int ListRowY(int row) { return 24 + 2 + row * 14 + 7; }  // list_part and list_sort
constexpr int kPartX = 232, kSortX = 448, kOneX = 232, kOneY = 156 + 2 + 7;
constexpr int kOkX = 488, kOkY = 500;          // 実行
constexpr int kCancelX = 572, kCancelY = 500;  // キャンセル
constexpr int kSliderRightX = 584, kSliderY = 342;  // the right arrow of the first slider
constexpr int kCategoryPhoto = 3, kKindGaussian = 1;

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class LiveWindow : public kavrin::e2e::ProgramHarness {
 protected:
  LiveWindow() : ProgramHarness({"xwd"}) {}

  // The bottom-right corner of the main window, where the status bar's progress bar is.
  std::vector<uint32_t> BarArea(const std::string& main) {
    const Screen s = Grab(main);
    std::vector<uint32_t> v;
    for (int y = s.height - 24; y < s.height; ++y)
      for (int x = s.width - 220; x < s.width; ++x) v.push_back(s.At(x, y));
    return v;
  }

  // Opens the catalogue, picks the Gaussian blur with its largest size and starts the run; true
  // once the progress bar has moved. `dlg` is the dialog's window.
  bool StartLongRun(const std::string& main, std::string& dlg) {
    dlg = MenuWindow("c", "l", "^フィルタ - 一覧$");
    if (dlg.empty()) return false;
    Click(dlg, kPartX, ListRowY(kCategoryPhoto));
    Click(dlg, kSortX, ListRowY(kKindGaussian));
    Click(dlg, kOneX, kOneY);
    // Held on the slider's arrow, the size steps up to its maximum.
    Xdo("mousemove --window " + dlg + " " + std::to_string(kSliderRightX) + " " + std::to_string(kSliderY) +
        " mousedown 1 sleep 3 mouseup 1");
    const std::vector<uint32_t> idle = BarArea(main);
    Click(dlg, kOkX, kOkY);
    return Until([&] { return BarArea(main) != idle; }, 20s);
  }

  // File → Save over the opened file, answering the question with Enter (its default, Yes).
  void SaveOver(const std::string& path) {
    const auto before = fs::last_write_time(path);
    const std::string box = MenuWindow("f", "s", "^警告$");
    ASSERT_FALSE(box.empty()) << "no save question";
    Keys(box, {"Return"});
    ASSERT_TRUE(Until([&] { return fs::last_write_time(path) != before; }, 30s)) << "the file was not saved";
    ASSERT_TRUE(WindowGone("^警告$"));
  }
};

TEST_F(LiveWindow, CancelAndEscStopALongFilterRunAndKeepThePicture) {
  const std::string path = Pic("large.bmp");
  kavrin::WriteBmpFile(path, kavrin::e2e::TestPicture(6000, 4000));
  const std::vector<uint8_t> original = Bytes(path);

  StartProgram(/*one_cpu=*/true);  // the blur runs on every core: keep it long enough to cancel
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  Menu("f", "o");
  ASSERT_TRUE(ChooseInFileDialog("Open", path)) << "no open dialog, or it did not close";
  ASSERT_TRUE(Until([&] { return Caption(main) == "Kavrin 3 - [" + path + "]"; }, 30s)) << Caption(main);

  // 1. A click on キャンセル once the bar has moved.
  std::string dlg;
  ASSERT_TRUE(StartLongRun(main, dlg)) << "the progress bar did not move";
  // The run is far from its end: a dialog that closes and a picture that stays the original show
  // the cancel stopped it (a finished run would have changed the picture).
  Click(dlg, kCancelX, kCancelY);
  ASSERT_TRUE(WindowGone("^フィルタ - 一覧$")) << "the dialog did not close";
  SaveOver(path);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Bytes(path) == original) << "the saved picture is not the original";

  // 2. During the next run a click on the category list is taken (the row turns highlighted),
  //    then Esc cancels.
  ASSERT_TRUE(StartLongRun(main, dlg)) << "the progress bar did not move";
  const uint32_t rowBefore = Grab(dlg).At(kPartX + 60, ListRowY(0));
  Click(dlg, kPartX, ListRowY(0));
  EXPECT_TRUE(Until([&] { return Grab(dlg).At(kPartX + 60, ListRowY(0)) != rowBefore; }))
      << "the click on the list was not taken during the run";
  Keys(dlg, {"Escape"});
  ASSERT_TRUE(WindowGone("^フィルタ - 一覧$")) << "Esc did not close the dialog";
  SaveOver(path);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Bytes(path) == original) << "the saved picture is not the original";
}

}  // namespace
