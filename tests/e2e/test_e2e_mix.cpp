// End to end: the filter mix. A photograph is opened, Effect → "フィルタ - ミックス", the base
// picture processed with "ネガ反転" through the catalogue the mix opens, the percentage set to 50,
// 実行, and the document saved as PNG: every channel of every pixel is (50 × v + 50 × (255 − v)) / 100
// = 127.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

// Client coordinates of the mix dialog's controls (a fixed-size dialog).
constexpr int kEffect0X = 240, kEffect0Y = 64;        // btn_viewEffect0 "加工"
constexpr int kPercentX = 400, kPercentY = 42;        // edit_percent
constexpr int kMixOkX = 488, kMixOkY = 460;           // btn_ok "実行"
constexpr int kThumbX = 102, kThumbY = 118;           // the middle of the base thumbnail
// ... and of the catalogue it opens.
constexpr int kLookOkX = 488, kLookOkY = 500;

class MixEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  MixEndToEnd() : ProgramHarness({"xwd"}) {}
};

TEST_F(MixEndToEnd, NegativeBaseMixedHalfWithThePhotoIsGrey) {
  const Bitmap original = CopyPhoto(320, 240);

  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  OpenByMenu(main, Pic("photo.png"));
  if (HasFatalFailure()) return;

  // Effect → "フィルタ - ミックス(&M)": "m" is shared with "モーションブラー(&M)", so the first
  // press only marks the item and Return runs it.
  const std::string mix = MenuWindow("c", "m Return", "^フィルタ - ミックス$");
  ASSERT_FALSE(mix.empty()) << "the filter mix did not open";
  const uint32_t thumbBefore = Grab(mix).At(kThumbX, kThumbY);

  // 加工 for the base picture: the catalogue opens; "特殊効果" (row 5), its first kind, 41 lines
  // down to "ネガ反転", its only filter, then 実行.
  Click(mix, kEffect0X, kEffect0Y);
  const std::string look = WaitWindow("^フィルタ - 一覧$");
  ASSERT_FALSE(look.empty()) << "the catalogue did not open";
  PickNegative(look);
  Click(look, kLookOkX, kLookOkY);
  ASSERT_TRUE(WindowGone("^フィルタ - 一覧$")) << "the catalogue did not close";
  // The base thumbnail now shows the negative (each channel within the thumbnail's rounding).
  const auto isNegative = [&](uint32_t now) {
    for (int shift : {0, 8, 16}) {
      const int was = (thumbBefore >> shift) & 255, is = (now >> shift) & 255;
      if (std::abs(is - (255 - was)) > 1) return false;
    }
    return true;
  };
  EXPECT_TRUE(Until([&] { return isNegative(Grab(mix).At(kThumbX, kThumbY)); }))
      << std::hex << Grab(mix).At(kThumbX, kThumbY) << " instead of the negative of " << thumbBefore;

  // 50 % typed into the percentage, then 実行.
  Click(mix, kPercentX, kPercentY);
  Keys(mix, {"ctrl+a", "5", "0"});
  Click(mix, kMixOkX, kMixOkY);
  ASSERT_TRUE(WindowGone("^フィルタ - ミックス$")) << "the filter mix did not close";

  FileMenu("a");
  ASSERT_TRUE(ChooseInFileDialog("Save As", Pic("mixed.png"))) << "no save dialog, or it did not close";
  const std::string options = WaitWindow("^PNG保存設定$");
  ASSERT_FALSE(options.empty()) << "the PNG options dialog did not open";
  Keys(options, {"Return"});
  ASSERT_TRUE(WindowGone("^PNG保存設定$"));
  ASSERT_TRUE(Until([&] { return fs::exists(Pic("mixed.png")); })) << "mixed.png was not written";

  const Bitmap mixed = kavrin::ReadImageFile(Pic("mixed.png")).image;
  ASSERT_EQ(mixed.Width(), original.Width());
  ASSERT_EQ(mixed.Height(), original.Height());
  int64_t off = 0;
  for (int32_t y = 0; y < mixed.Height(); ++y)
    for (int32_t x = 0; x < mixed.Width(); ++x)
      for (int c = 0; c < 3; ++c) off += mixed.Pixel(x, y)[c] != 127;
  EXPECT_EQ(off, 0) << "bytes that are not 127";
}

}  // namespace
