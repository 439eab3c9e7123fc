// End to end: the border creation dialog. A photograph is opened, Effect → "縁取り作成" with the
// first frame and the solid colour (white, the slot's start), 実行, and the document saved as PNG:
// it equals the border engine's result on the photograph (the frame's white middle keeps the
// photograph, its dark corners take the colour). Edit → Undo, saved again, gives back the
// photograph's bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "files/numbered_pictures.h"
#include "base/progress.h"
#include "e2e/e2e_harness.h"
#include "effects/edge_create.h"

namespace {

namespace fs = std::filesystem;
using kavrin::Bitmap;
using kavrin::e2e::Until;

constexpr int kOkX = 488, kOkY = 500;  // btn_ok "実行"

class OverlayEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  OverlayEndToEnd() : ProgramHarness({"xwd"}) {}

};

bool Same(const Bitmap& a, const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = a.Pixel(x, y);
  const uint8_t* q = b.Pixel(x, y);
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

TEST_F(OverlayEndToEnd, BorderAppliedSavedAndUndone) {
  const Bitmap original = CopyPhoto(320, 240);
  const int32_t w = original.Width(), h = original.Height();

  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  OpenByMenu(main, Pic("photo.png"));
  if (HasFatalFailure()) return;

  // Effect → "縁取り作成(&G)": the first frame is chosen and the solid colour is the fill.
  const std::string dlg = MenuWindow("c", "g", "^縁取り作成$");
  ASSERT_FALSE(dlg.empty()) << "the border dialog did not open";
  Click(dlg, kOkX, kOkY);
  ASSERT_TRUE(WindowGone("^縁取り作成$")) << "the border dialog did not close";

  SaveAsPng(Pic("border.png"));
  const Bitmap bordered = kavrin::ReadImageFile(Pic("border.png")).image;
  // Kept for a person to look at when KAVRIN_UI_SHOTS names a folder.
  if (const char* shots = std::getenv("KAVRIN_UI_SHOTS")) fs::copy_file(Pic("border.png"), fs::path(shots) / "e2e_border.png", fs::copy_options::overwrite_existing);
  ASSERT_EQ(bordered.Width(), w);
  ASSERT_EQ(bordered.Height(), h);
  EXPECT_TRUE(Same(bordered, original, w / 2, h / 2)) << "the middle changed";
  EXPECT_TRUE(Same(bordered, original, w / 2 + 7, h / 2 - 5)) << "the middle changed";
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
    const uint8_t* p = bordered.Pixel(x, y);
    EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "corner " << x << "," << y << " is not the fill";
  }
  // The whole picture is the engine's result for the shipped frame.
  // (the program reads the build's data folder beside it)
  const fs::path data = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "resources";
  const Bitmap frame = kavrin::ReadNumberedPicture((data / "bmp" / "edge" / "edge0000.bmp").string());
  kavrin::NullProgressSink sink;
  const Bitmap layer = kavrin::BuildFrameLayer(frame, w, h, {w, h, 0, 0}, &sink);
  EXPECT_EQ(bordered, kavrin::EdgeCreate(original, Bitmap(), layer, Bitmap(), kavrin::PictureFill{}, sink));

  // Edit → Undo, then saved again: the photograph's own bytes.
  Menu("e", "u");
  SaveAsPng(Pic("undone.png"));
  EXPECT_EQ(kavrin::ReadImageFile(Pic("undone.png")).image, original);
}

}  // namespace
