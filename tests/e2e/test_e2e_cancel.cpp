// End to end: a Cancel given at once after 実行 stops the run. The program runs on one processor
// with an 8000 × 6000 picture, so that the worker's copies of the document before the filter take
// a noticeable time and the filter itself (放射ぼかし through the catalogue) takes seconds.
// キャンセル and Esc, each sent in the same input as the click on 実行, must close the catalogue
// within 1.5 s and leave the picture as it was; the same run left alone takes far longer.
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "e2e/e2e_harness.h"

namespace {

using namespace std::chrono_literals;
using kavrin::Bitmap;
using kavrin::e2e::Differences;
using kavrin::e2e::Until;
using namespace kavrin::e2e::catalogue;  // the lists

constexpr int kOkX = 488, kOkY = 500;        // btn_ok of the catalogue
constexpr int kCancelX = 572, kCancelY = 500;  // btn_cancel

class CancelEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  // Filter list → 写真 (row 3) → its last kind 放射ぼかし (End on the kind list) → its filter.
  std::string OpenRadialBlur() {
    const std::string dlg = MenuWindow("c", "l", "^フィルタ - 一覧$");
    if (dlg.empty()) return dlg;
    Click(dlg, kPartX, PartRowY(3));
    Click(dlg, kSortX, PartRowY(0));
    Xdo("key End");
    Click(dlg, kPartX, OneRowY(0));
    return dlg;
  }
  // Sends the click on 実行 and at once the Cancel (キャンセル, Esc, or nothing) in one input, and
  // returns how long the catalogue stayed on the screen after it (up to 60 s).
  enum class Stop { Button, Esc, None };
  std::chrono::milliseconds ApplyAndCancel(const std::string& dlg, Stop stop) {
    std::string input = "mousemove --window " + dlg + " " + std::to_string(kOkX) + " " + std::to_string(kOkY) + " click 1";
    if (stop == Stop::Button)
      input += " mousemove --window " + dlg + " " + std::to_string(kCancelX) + " " + std::to_string(kCancelY) + " click 1";
    if (stop == Stop::Esc) input += " key Escape";
    const auto start = std::chrono::steady_clock::now();
    Xdo(input);
    EXPECT_TRUE(Until([&] { return Window("^フィルタ - 一覧$").empty(); }, 60s)) << "the catalogue did not close";
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }
};

TEST_F(CancelEndToEnd, CancelRightAfterApplyStopsTheRunAtOnce) {
  const int32_t w = 8000, h = 6000;
  kavrin::WritePngFile(Pic("big.png"), kavrin::e2e::TestPicture(w, h), nullptr, kavrin::PngWriteOptions{});
  const Bitmap original = kavrin::ReadImageFile(Pic("big.png")).image;
  ASSERT_EQ(original.Width(), w);
  StartProgram(/*one_cpu=*/true);
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  OpenByMenu(main, Pic("big.png"), 60s);
  if (HasFatalFailure()) return;

  // キャンセル, then Esc, each at once after 実行.
  for (const Stop stop : {Stop::Button, Stop::Esc}) {
    const char* how = stop == Stop::Button ? "キャンセル" : "Esc";
    const std::string dlg = OpenRadialBlur();
    ASSERT_FALSE(dlg.empty()) << "the catalogue did not open";
    const std::chrono::milliseconds took = ApplyAndCancel(dlg, stop);
    EXPECT_LT(took.count(), 1500) << how << ": the catalogue stayed " << took.count() << " ms";
    std::cout << how << ": the catalogue closed " << took.count() << " ms after the input\n";
    ASSERT_TRUE(WaitIdle());
  }

  // The picture is as it was.
  SaveAsPng(Pic("cancelled.png"));
  if (HasFatalFailure()) return;
  const Bitmap saved = kavrin::ReadImageFile(Pic("cancelled.png")).image;
  ASSERT_EQ(saved.Width(), w);
  ASSERT_EQ(saved.Height(), h);
  EXPECT_EQ(Differences(saved, original, 0, 0, w, h), 0) << "a cancelled run changed the picture";

  // The same run left alone: long enough that a Cancel it ignored would have shown.
  const std::string dlg = OpenRadialBlur();
  ASSERT_FALSE(dlg.empty()) << "the catalogue did not open";
  const std::chrono::milliseconds full = ApplyAndCancel(dlg, Stop::None);
  EXPECT_GT(full.count(), 3000) << "the whole run took only " << full.count() << " ms";
  std::cout << "the whole run: " << full.count() << " ms\n";
}

}  // namespace
