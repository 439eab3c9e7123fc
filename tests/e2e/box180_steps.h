// What the end-to-end tests of the effect dialogs built on the 180-box frame share: where its
// controls are (client coordinates of the fixed-size dialog), the preview of the thumbnail's
// middle, and 実行 followed by Edit › Undo.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "e2e/e2e_harness.h"

namespace kavrin::e2e {

class Box180EndToEnd : public ProgramHarness {
 protected:
  static constexpr int kViewX = 48, kViewY = 452;  // btn_view
  static constexpr int kOkX = 488, kOkY = 500;     // btn_ok
  static constexpr int kAfterX = 12, kAfterY = 244;
  static constexpr int kSortX = 240;  // list_sort

  Box180EndToEnd() : ProgramHarness({"xwd"}) {}

  // The thumbnail (tw × th) is centred in the bevel at 12, 28: a click on its middle, then
  // btn_view. The after view, empty before, shows a picture that is neither the empty view nor
  // the unprocessed 180 × 180 window of `original` around that point.
  void ExpectPreviewOfTheMiddle(const std::string& dlg, const Bitmap& original) {
    const int32_t w = original.Width(), h = original.Height();
    const int tw = 180, th = static_cast<int>(int64_t{h} * 180 / w);
    const int px = tw / 2, py = th / 2;
    Click(dlg, 12 + (180 - tw) / 2 + px, 28 + (180 - th) / 2 + py);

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
  }

  // 実行: the dialog (`title`, a window-name pattern) closes; the document saved as pics/`saved`
  // is processed. Then Undo: the photograph's own pixels.
  void ApplyThenUndo(const std::string& dlg, const std::string& title, const char* notClosed, const char* saved,
                     const Bitmap& original) {
    const int32_t w = original.Width(), h = original.Height();
    Click(dlg, kOkX, kOkY);
    ASSERT_TRUE(WindowGone(title)) << notClosed;
    SaveAsPng(Pic(saved));
    if (HasFatalFailure()) return;
    const Bitmap applied = ReadImageFile(Pic(saved)).image;
    ASSERT_EQ(applied.Width(), w);
    EXPECT_GT(Differences(applied, original, 0, 0, w, h), int64_t{w} * h) << "the apply changed too little";

    Menu("e", "u");
    SaveAsPng(Pic("undone.png"));
    if (HasFatalFailure()) return;
    const Bitmap undone = ReadImageFile(Pic("undone.png")).image;
    ASSERT_EQ(undone.Width(), w);
    ASSERT_EQ(undone.Height(), h);
    EXPECT_EQ(Differences(undone, original, 0, 0, w, h), 0) << "the undo left changes";
  }
};

}  // namespace kavrin::e2e
