// End to end: the real program under its own X server, driven by mouse and keyboard (xdotool):
// a photograph opened, Image → "サイズ変更" with the proportion lock ticked, "3次補間法" picked and
// the width percent typed as 50, "実行"; the saved PNG is the half-size picture exactly, and
// after Edit → Undo the saved PNG is the photograph again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "base/progress.h"
#include "e2e/e2e_harness.h"
#include "geometry/resample.h"

namespace {

namespace fs = std::filesystem;
using kavrin::Bitmap;
using kavrin::e2e::Until;

// Where the resize dialog's controls are (client coordinates of the fixed-size dialog).
constexpr int kLockX = 16, kLockY = 66;        // chk_propotion
constexpr int kPerWidthX = 70, kPerWidthY = 90;  // edit_perWidth
constexpr int kCubicX = 20, kCubicY = 235;     // rdo_choice3 "3次補間法"

class GeometryEndToEnd : public kavrin::e2e::ProgramHarness {
 public:
  GeometryEndToEnd() : ProgramHarness({"xwd"}) {}

 protected:
  // A grab of a window, kept next to the pictures (seen with KAVRIN_E2E_KEEP=1).
  void KeepGrab(const std::string& window, const char* name) {
    const kavrin::e2e::Screen s = Grab(window);
    if (s.width == 0) return;
    Bitmap b(s.width, s.height);
    for (int32_t y = 0; y < s.height; ++y)
      for (int32_t x = 0; x < s.width; ++x) {
        const uint32_t rgb = s.At(x, y);
        uint8_t* p = b.Pixel(x, y);
        p[0] = static_cast<uint8_t>(rgb);
        p[1] = static_cast<uint8_t>(rgb >> 8);
        p[2] = static_cast<uint8_t>(rgb >> 16);
      }
    kavrin::WritePngFile(Pic(name), b, nullptr, kavrin::PngWriteOptions{});
  }
};

int64_t Differences(const Bitmap& a, const Bitmap& b, std::string& where) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int64_t n = 0;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      for (int c = 0; c < 3; ++c) {
        if (a.Pixel(x, y)[c] == b.Pixel(x, y)[c]) continue;
        if (n++ == 0) {
          std::ostringstream s;
          s << "(" << x << ", " << y << ") byte " << c << ": " << int(a.Pixel(x, y)[c]) << " instead of "
            << int(b.Pixel(x, y)[c]);
          where = s.str();
        }
      }
  return n;
}

TEST_F(GeometryEndToEnd, ResizeHalfWithCubicThenUndo) {
  const Bitmap original = CopyPhoto(451, 301);
  const int32_t w = original.Width(), h = original.Height();
  ASSERT_GT(w, 2);

  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  OpenByMenu(main, Pic("photo.png"));
  if (HasFatalFailure()) return;

  // Image → サイズ変更: tick the lock, pick the method, type 50 over the width percent, Enter.
  const std::string dlg = MenuWindow("i", "s", "^サイズ変更$");
  ASSERT_FALSE(dlg.empty()) << "the resize dialog did not open";
  Click(dlg, kLockX, kLockY);
  Click(dlg, kCubicX, kCubicY);
  Click(dlg, kPerWidthX, kPerWidthY);
  Keys(dlg, {"ctrl+a", "5", "0"});
  KeepGrab(dlg, "dialog.png");
  Keys(dlg, {"Return"});
  ASSERT_TRUE(WindowGone("^サイズ変更$")) << "the resize dialog did not close";

  SaveAsPng(Pic("half.png"));
  if (HasFatalFailure()) return;
  const Bitmap half = kavrin::ReadImageFile(Pic("half.png")).image;
  ASSERT_EQ(half.Width(), w / 2);
  ASSERT_EQ(half.Height(), h / 2);
  const Bitmap expect =
      kavrin::ResampleDocument(original, nullptr, w / 2, h / 2, kavrin::smCubic, kavrin::NullProgressSink::Instance())
          .image;
  std::string where;
  EXPECT_EQ(Differences(half, expect, where), 0) << "not the cubic half, first at " << where;

  // Edit → Undo: the photograph again.
  Menu("e", "u");
  SaveAsPng(Pic("undone.png"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(Differences(kavrin::ReadImageFile(Pic("undone.png")).image, original, where), 0)
      << "the undo left changes, first at " << where;
}

}  // namespace
