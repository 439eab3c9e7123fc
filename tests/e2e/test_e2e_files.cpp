// End to end: the real program under its own X server, driven by the keyboard (xdotool) through
// File → Open, File → Save As with the JPEG options dialog, and File → Open again; checked on the
// window caption, on the dialog's before pane as the screen shows it, and on the files the program
// writes (the JPEG, the recent-files list, the save-options file) and leaves behind (no preview
// file). Then a save that fails: the message names
// the chosen file, the options dialog stays open, and a second try writes through the link.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "files/ini_file.h"
#include "e2e/e2e_harness.h"

namespace {

namespace fs = std::filesystem;
using kavrin::e2e::Until;

class FileCommandsEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  FileCommandsEndToEnd() : ProgramHarness({"xwd"}) {}
  // The dialogs' private preview folders in the program's temporary folder.
  int PreviewFolders() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(root_ / "tmp"))
      n += e.path().filename().string().rfind("kavrin-preview-", 0) == 0;
    return n;
  }
};

TEST_F(FileCommandsEndToEnd, OpenPngSaveAsJpegReopen) {
  const kavrin::Bitmap picture = kavrin::e2e::TestPicture(320, 240);
  kavrin::WritePngFile(Pic("start.png"), picture, nullptr, kavrin::PngWriteOptions{});
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";

  // File → Open the PNG: the caption names it and it heads the recent list.
  FileMenu("o");
  ASSERT_TRUE(ChooseInFileDialog("Open", Pic("start.png"))) << "no open dialog, or it did not close";
  EXPECT_TRUE(Until([&] { return Caption(main) == "Kavrin 3 - [" + Pic("start.png") + "]"; })) << Caption(main);

  // File → Save As a JPEG: the options dialog opens; Enter presses its OK.
  FileMenu("a");
  ASSERT_TRUE(ChooseInFileDialog("Save As", Pic("copy.jpg"))) << "no save dialog, or it did not close";
  const std::string jpegDialog = WaitWindow("^JPEG保存設定$");
  ASSERT_FALSE(jpegDialog.empty()) << "the JPEG options dialog did not open";
  EXPECT_EQ(PreviewFolders(), 1) << "no preview files while the dialog is open";
  // The before pane (188 × 188 at 16, 24 in the dialog) shows the picture from its top-left corner,
  // painted straight from the document.
  int64_t paneDiff = -1;
  EXPECT_TRUE(Until([&] {
    paneDiff = kavrin::e2e::Differences(kavrin::e2e::ScreenArea(Grab(jpegDialog), 16, 24, 188, 188), picture, 0, 0,
                                        188, 188);
    return paneDiff == 0;
  })) << paneDiff << " bytes of the before pane differ from the picture";
  Keys(jpegDialog, {"Return"});
  ASSERT_TRUE(Until([&] { return Window("^JPEG保存設定$").empty(); }));
  EXPECT_TRUE(Until([&] { return Caption(main) == "Kavrin 3 - [" + Pic("copy.jpg") + "]"; })) << Caption(main);
  ASSERT_TRUE(Until([&] { return fs::exists(Pic("copy.jpg")); }));

  // The JPEG holds the picture (at the default quality 90), the choices are stored and the
  // preview files are gone.
  const kavrin::LoadedImage jpeg = kavrin::ReadImageFile(Pic("copy.jpg"));
  ASSERT_EQ(jpeg.image.Width(), 320);
  ASSERT_EQ(jpeg.image.Height(), 240);
  int64_t diff = 0;
  for (int32_t y = 0; y < 240; ++y)
    for (size_t i = 0; i < 320 * 3; ++i) diff += std::abs(int(jpeg.image.ScanLine(y)[i]) - int(picture.ScanLine(y)[i]));
  EXPECT_LT(diff / (320 * 240 * 3), 4) << "the JPEG does not look like the picture";
  EXPECT_EQ(kavrin::IniFile(Home("kav3file.dat")).ReadInteger("jpg", "jpgPercent", -1), 90);
  EXPECT_EQ(PreviewFolders(), 0) << "preview files were left behind";

  // File → Open the JPEG: it becomes the newest entry of the recent list, the PNG the next.
  FileMenu("o");
  ASSERT_TRUE(ChooseInFileDialog("Open", Pic("copy.jpg")));
  EXPECT_TRUE(Until([&] {
    const kavrin::IniFile log(Home("kav3log.dat"));
    return log.ReadString("log", "fileLog0", "") == Pic("copy.jpg") &&
           log.ReadString("log", "fileLog1", "") == Pic("start.png");
  })) << "the reopened JPEG is not at the top of the recent list";
  EXPECT_EQ(Caption(main), "Kavrin 3 - [" + Pic("copy.jpg") + "]");
}

// Save As a PNG through a symbolic link whose folder is missing: the error box comes up, the PNG
// dialog stays open, nothing is written; once the folder exists, OK again writes the file the link
// names and keeps the link.
TEST_F(FileCommandsEndToEnd, FailedSaveNamesTheFileAndTheDialogStaysOpen) {
  kavrin::WriteBmpFile(Pic("start.bmp"), kavrin::e2e::TestPicture(64, 48));
  fs::create_symlink("later/real.png", Pic("link.png"));
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  FileMenu("o");
  ASSERT_TRUE(ChooseInFileDialog("Open", Pic("start.bmp")));
  ASSERT_TRUE(Until([&] { return Caption(main) == "Kavrin 3 - [" + Pic("start.bmp") + "]"; })) << Caption(main);

  FileMenu("a");
  ASSERT_TRUE(ChooseInFileDialog("Save As", Pic("link.png")));
  const std::string pngDialog = WaitWindow("^PNG保存設定$");
  ASSERT_FALSE(pngDialog.empty()) << "the PNG options dialog did not open";
  Keys(pngDialog, {"Return"});
  const std::string box = WaitWindow("^Kavrin 3$");  // the main window's caption names the file now
  ASSERT_FALSE(box.empty()) << "no error box";
  // Its text (checked word for word by the window tests) can be looked at in a grab of it.
  if (const char* shot = std::getenv("KAVRIN_E2E_SHOT"))
    std::ofstream(shot, std::ios::binary) << kavrin::e2e::Output(XwdCommand(box));
  Keys(box, {"Return"});
  ASSERT_TRUE(WindowGone("^Kavrin 3$")) << "the error box did not close";
  EXPECT_FALSE(Window("^PNG保存設定$").empty()) << "the PNG dialog closed after the failed save";
  EXPECT_TRUE(fs::is_symlink(Pic("link.png")));
  EXPECT_FALSE(fs::exists(Pic("later")));

  // The folder exists now: OK again writes the file the link names.
  fs::create_directory(Pic("later"));
  Keys(pngDialog, {"Return"});
  ASSERT_TRUE(WindowGone("^PNG保存設定$")) << "the PNG dialog did not close after the save";
  ASSERT_TRUE(Until([&] { return fs::exists(Pic("later/real.png")); }));
  EXPECT_TRUE(fs::is_symlink(Pic("link.png")));
  EXPECT_EQ(kavrin::ReadImageFile(Pic("later/real.png")).image, kavrin::e2e::TestPicture(64, 48));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(Pic("later"))) ++entries;
  EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

}  // namespace
