// The document commands on the real main window (offscreen): the mask menu, rotation and flips,
// printing to a PDF file, scanning from SANE's test backend, and the plug-ins at start-up.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QPrinter>
#include <QTimer>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "base/doc_size.h"
#include "app/document.h"
#include "files/image_files.h"
#include "files/plugin_host.h"
#include "app/scanner.h"
#include "app/ui/doc_commands.h"
#include "app/ui/file_menu.h"
#include "app/ui/main_commands.h"
#include "mask/unit_maskLoad.h"
#include "ui/main/main_fixture.h"

using namespace kavrin;

namespace {

// Writes v into all three colour bytes of one pixel, so a mask pixel reads the same whichever
// channel a test checks; (x, y) must lie inside the bitmap.
void SetPixel(Bitmap& b, int32_t x, int32_t y, uint8_t v) {
  uint8_t* p = b.Pixel(x, y);
  p[0] = p[1] = p[2] = v;
}

// Answers the next modal file dialog with `name` (typed into it), or cancels it.
void AnswerFileDialog(const QString& name) {
  // The zero-delay timer fires only once the event loop turns again, which is inside the modal
  // loop of the dialog that the following Trigger opens; it fires once and does not retry, so if
  // no file dialog is modal at that moment the answer is lost.
  QTimer::singleShot(0, [name] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    if (name.isEmpty()) {
      dlg->reject();
      return;
    }
    dlg->selectFile(name);
    static_cast<QDialog*>(dlg)->accept();  // QFileDialog::accept, as the OK button does
  });
}

// Presses "実行" (or "キャンセル") of the mask-load window once it is the modal window.
void AnswerMaskLoad(bool ok, int tries = 200) {
  // Polls every 10 ms, up to `tries` times (about 2 s by default), because the mask-load window
  // appears only after the file dialog has closed and the file has been read, not at the first
  // turn of the loop; if it never appears, nothing is pressed.
  QTimer::singleShot(10, [ok, tries] {
    auto* dlg = qobject_cast<Tfrm_maskLoad*>(QApplication::activeModalWidget());
    if (!dlg) {
      if (tries > 0) AnswerMaskLoad(ok, tries - 1);
      return;
    }
    (ok ? dlg->btn_ok : dlg->btn_cancel)->click();
  });
}

// Reads the file as raw bytes; a file that cannot be opened yields an empty string, so the finds
// that follow simply fail.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The contents of every stream of a PDF file, inflated where they are compressed.
std::string PdfStreams(const std::string& pdf) {
  std::string out;
  size_t pos = 0;
  // Every "stream" keyword opens a stream body, but the same word also ends each "endstream";
  // those matches are skipped by looking at the three bytes before.
  while ((pos = pdf.find("stream", pos)) != std::string::npos) {
    if (pos >= 3 && pdf.compare(pos - 3, 3, "end") == 0) {
      pos += 6;
      continue;
    }
    size_t start = pos + 6;
    // The keyword is followed by CR LF or by LF alone; both are stepped over so that the body
    // starts at its first byte.
    if (start < pdf.size() && pdf[start] == '\r') ++start;
    if (start < pdf.size() && pdf[start] == '\n') ++start;
    const size_t end = pdf.find("endstream", start);
    if (end == std::string::npos) break;
    const std::string raw = pdf.substr(start, end - start);
    // A 4 MiB (1 << 22 bytes) output buffer: a stream that is not zlib data, or that inflates to
    // more than this, makes uncompress fail, and then its raw bytes are kept instead.
    std::vector<unsigned char> buf(1 << 22);
    uLongf len = static_cast<uLongf>(buf.size());
    if (uncompress(buf.data(), &len, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size())) == Z_OK)
      out.append(reinterpret_cast<const char*>(buf.data()), len);
    else
      out += raw;
    out += "\n";
    // 9 is the length of "endstream", so the next search starts after it.
    pos = end + 9;
  }
  return out;
}

}  // namespace

TEST_F(MainWindowTest, MaskCommandsEndInOneUndoStepEach) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(20, 10));
  // Each mask command below must add exactly one undo step, counted from here.
  const int32_t undo = w.UndoCount;
  // A new document has no mask, so inverting is disabled until one exists.
  EXPECT_FALSE(Enabled("menu_maskTurn"));
  Trigger("menu_maskImage");
  EXPECT_TRUE(HasMask(w.DocMask));
  // In the mask 0 marks a selected pixel, as the later tests also use it; the far corner (19, 9)
  // shows that the whole picture was selected.
  EXPECT_EQ(w.DocMask.Pixel(19, 9)[0], 0);
  EXPECT_TRUE(Enabled("menu_maskTurn"));
  EXPECT_TRUE(Enabled("btn_maskTrim"));
  Trigger("btn_maskTurn");  // a whole-image mask inverted is no mask
  EXPECT_FALSE(HasMask(w.DocMask));
  EXPECT_EQ(w.MaskState, mdNoMask);
  for (const char* n : {"menu_maskDelete", "menu_maskSave", "menu_maskTurn", "menu_maskBlur", "menu_maskSize",
                        "menu_maskHole", "menu_maskTrim", "pop_imageDelete", "pop_imageSave"})
    EXPECT_FALSE(Enabled(n)) << n;
  // Two commands ran (select all, invert), hence two steps.
  EXPECT_EQ(w.UndoCount, undo + 2);

  SetPixel(w.DocMask, 3, 4, 9);
  w.DocImage.Pixel(3, 4)[2] = 77;
  // The pixels were written directly, so the window's MaskState and the menu enables are brought
  // up to date before the next command.
  w.RefreshMaskState();
  Trigger("menu_maskDelete");
  EXPECT_FALSE(HasMask(w.DocMask));
  EXPECT_EQ(w.UndoCount, undo + 3);

  // Swap: the image shows the former mask, and the mask holds the former image.
  SetPixel(w.DocMask, 3, 4, 9);
  Trigger("menu_maskSwitch");
  // The image now holds the mask pixel set to 9 in all channels; the mask holds the red byte 77
  // written at (3, 4), which the earlier mask delete left in the image.
  EXPECT_EQ(w.DocImage.Pixel(3, 4)[2], 9);
  EXPECT_EQ(w.DocMask.Pixel(3, 4)[2], 77);
  EXPECT_EQ(w.UndoCount, undo + 4);
}

TEST_F(MainWindowTest, TrimResetsTheZoomAndLaysOutTheNewSize) {
  Tfrm_main& w = Shown();
  // Only (10, 20) is selected below, so trimming cuts the 200 × 100 picture down to that single
  // pixel.
  ASSERT_TRUE(w.NewImage(200, 100));
  w.DocImage.Pixel(10, 20)[0] = 42;
  SetPixel(w.DocMask, 10, 20, 30);
  w.RefreshMaskState();
  // The zoom is moved away from 100 first, so that the reset after the trim can be observed.
  Trigger("menu_viewZoomPlus");
  ASSERT_NE(w.Zoom, 100);
  const int32_t undo = w.UndoCount;
  Trigger("menu_maskTrim");
  EXPECT_EQ(w.ImageWidth, 1);
  EXPECT_EQ(w.ImageHeight, 1);
  EXPECT_EQ(w.DocImage.Pixel(0, 0)[0], 42);
  EXPECT_EQ(w.DocMask.Pixel(0, 0)[0], 30);
  EXPECT_EQ(w.Zoom, 100);
  EXPECT_EQ(w.cmb_viewZoom->currentText(), QStringLiteral("100"));
  EXPECT_EQ(w.UndoCount, undo + 1);
  // A single undo restores the full 200-pixel width, so the trim was one step.
  Trigger("menu_editUndo");
  EXPECT_EQ(w.ImageWidth, 200);
}

TEST_F(MainWindowTest, MaskFilesThroughTheirDialogs) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(6, 4));
  SetPixel(w.DocMask, 2, 1, 50);
  w.RefreshMaskState();
  // A copy, kept to compare against both the file on disk and the mask loaded back later.
  const Bitmap saved = w.DocMask;

  AnswerFileDialog(QString::fromStdString(Home("selection")));  // no extension typed: ".msk" is added
  Trigger("menu_maskSave");
  EXPECT_EQ(w.MaskSavePath, Home("selection.msk"));
  EXPECT_EQ(ReadMaskFile(Home("selection.msk")), saved);

  Trigger("menu_maskDelete");
  const int32_t undo = w.UndoCount;
  // The remembered load path is updated even though the file does not exist; the mask and the undo
  // count stay as they are.
  AnswerFileDialog(QString::fromStdString(Home("typed.msk")));  // a name of no file: nothing happens
  Trigger("menu_maskLoad");
  EXPECT_EQ(w.MaskLoadPath, Home("typed.msk"));
  EXPECT_FALSE(HasMask(w.DocMask));
  AnswerFileDialog(QString());  // cancelled: the remembered path stays
  Trigger("btn_maskLoad");
  EXPECT_EQ(w.MaskLoadPath, Home("typed.msk"));
  EXPECT_EQ(w.UndoCount, undo);

  // Two answers are armed in order: the file dialog at the first turn of the loop, then the
  // mask-load window by polling.
  AnswerFileDialog(QString::fromStdString(Home("selection.msk")));
  AnswerMaskLoad(true);  // stretched over the picture of the same size: the saved mask again
  Trigger("pop_imageLoad");
  EXPECT_EQ(w.DocMask, saved);
  EXPECT_EQ(w.MaskState, mdOutline);
  EXPECT_EQ(w.UndoCount, undo + 1);
}

TEST_F(MainWindowTest, MaskLoadOpensTheLoadWindowAndWarnsOnBrokenFiles) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(4, 3));
  Bitmap small;
  // A 2 × 2 mask of zeros, that is, fully selected; stretched over 4 × 3 it stays selected
  // everywhere, including the corner (3, 2).
  small.SetSize(2, 2, 0, 0, 0);
  WriteMaskFile(Home("small.msk"), small);
  const Bitmap before = w.DocMask;
  // Armed before the call, because MaskLoadFile blocks in the window's modal loop until a button
  // is pressed.
  AnswerMaskLoad(false);  // the window opens; Cancel changes nothing
  ui::MaskLoadFile(w, Home("small.msk"));
  EXPECT_EQ(w.MaskLoadPath, Home("small.msk"));
  EXPECT_EQ(w.DocMask, before);
  AnswerMaskLoad(true);  // stretched over the 4 × 3 picture
  ui::MaskLoadFile(w, Home("small.msk"));
  EXPECT_EQ(w.DocMask.Width(), 4);
  EXPECT_EQ(w.DocMask.Pixel(3, 2)[0], 0);

  WriteFile("broken.msk", "BM not really");
  const Bitmap loaded = w.DocMask;
  QString seen;
  // Records the text of the next message box and presses OK in it.
  AnswerNextBox(QMessageBox::Ok, &seen);
  ui::MaskLoadFile(w, Home("broken.msk"));
  EXPECT_EQ(seen, QString::fromUtf8("エラーが発生しました !"));
  // A file that cannot be read leaves the mask exactly as it was.
  EXPECT_EQ(w.DocMask, loaded);

  seen.clear();
  AnswerNextBox(QMessageBox::Ok, &seen);
  ui::MaskSaveFile(w, Home("no-such-folder/m.msk"));
  EXPECT_EQ(seen, QString::fromStdString("「" + Home("no-such-folder/m.msk") + "」を保存できませんでした。\n保存先のフォルダがありません。"));
}

TEST_F(MainWindowTest, RotationsAndFlipsMoveImageAndMask) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(2, 3));
  // Pixel values y × 2 + x + 1 give rows (1 2), (3 4), (5 6), so every value tells where it came
  // from.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 2; ++x) SetPixel(w.DocImage, x, y, static_cast<uint8_t>(y * 2 + x + 1));
  // Selects only the top-left pixel, so each turn can be followed through the mask as well.
  SetPixel(w.DocMask, 0, 0, 0);
  w.RefreshMaskState();
  const Bitmap original = w.DocImage;
  const int32_t undo = w.UndoCount;

  // A clockwise quarter turn: the new (0, 0) is the old bottom-left value 5.
  Trigger("menu_imageRoll1");  // rows (5 3 1), (6 4 2)
  ASSERT_EQ(w.ImageWidth, 3);
  ASSERT_EQ(w.ImageHeight, 2);
  EXPECT_EQ(w.lbl_mainSize->text(), QString::fromStdString(ImageSizeLabel(3, 2)));
  const int want[2][3] = {{5, 3, 1}, {6, 4, 2}};
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(w.DocImage.Pixel(x, y)[1], want[y][x]);
  EXPECT_EQ(w.DocMask.Pixel(2, 0)[0], 0);  // the top-left selection is now top-right
  EXPECT_EQ(w.UndoCount, undo + 1);

  // From rows (5 3 1), (6 4 2) a half turn gives (2 4 6), (1 3 5); the selected (2, 0) moves to
  // (0, 1).
  Trigger("btn_imageFrip3");  // = 180°
  EXPECT_EQ(w.DocImage.Pixel(0, 0)[0], 2);
  EXPECT_EQ(w.DocMask.Pixel(0, 1)[0], 0);
  // Together with the turns above, these two make a full circle, so the 2 × 3 original and its
  // mask come back.
  Trigger("menu_imageRoll3");
  Trigger("menu_imageRoll2");
  EXPECT_EQ(w.DocImage, original);
  EXPECT_EQ(w.ImageWidth, 2);
  EXPECT_EQ(w.DocMask.Pixel(0, 0)[0], 0);
  // The two flips together make a half turn of the original, which moves the value 6 from (1, 2)
  // to (0, 0).
  Trigger("menu_imageFrip1");
  Trigger("menu_imageFrip2");
  EXPECT_EQ(w.DocImage.Pixel(0, 0)[0], 6);
  EXPECT_EQ(w.UndoCount, undo + 6);
  Trigger("menu_editUndo");
  // Undo takes back only the second flip; (0, 0) then shows 2, the left-right mirror of the first
  // row (1 2).
  EXPECT_EQ(w.DocImage.Pixel(0, 0)[0], 2);
}

TEST_F(MainWindowTest, PrintWithoutADocumentDoesNothing) {
  Tfrm_main& w = Shown();
  bool dialog = false;
  // Any modal window that opens is recorded and closed, so the test cannot hang on a print dialog.
  QTimer::singleShot(0, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      dialog = true;
      m->close();
    }
  });
  Trigger("menu_filePrint");
  // Runs the timer in case no modal loop ran it.
  QApplication::processEvents();
  EXPECT_FALSE(dialog);
  EXPECT_TRUE(w.DocImage.Empty());
}

TEST_F(MainWindowTest, PrintsThePictureFittedToThePage) {
  Tfrm_main& w = Shown();
  struct Case {
    int32_t w, h;
    const char* drawn;  // the scale and the image's own placement in the page's content
  } const cases[] = {
      {100, 50, "48 0 0 48 0 0 cm\n100 0 0 -50 0 50 cm /Im"},  // 4800 × 2400: full width, top half
      {50, 100, "66 0 0 66 0 0 cm\n50 0 0 -100 0 100 cm /Im"},  // 3300 × 6600: full height, left part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    ASSERT_TRUE(w.NewImage(c.w, c.h));
    const std::string file = Home("page.pdf");
    // An old file from the previous case must not be able to pass the checks.
    std::filesystem::remove(file);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setResolution(1200);
    // 4 × 5.5 inches without margins: a printable area of 4800 × 6600 device pixels.
    printer.setPageSize(QPageSize(QSizeF(288, 396), QPageSize::Point, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The page geometry is checked first, so any mismatch below points at the printing, not at the
    // set-up.
    ASSERT_EQ(printer.width(), 4800);
    ASSERT_EQ(printer.height(), 6600);
    ASSERT_TRUE(ui::PrintPicture(w, printer));

    const std::string pdf = ReadAll(file);
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);  // one page
    EXPECT_NE(pdf.find("/MediaBox [0 0 288.000000 396.000000]"), std::string::npos);
    // The picture is embedded at its own pixel size and is enlarged only by the transformation
    // matrix.
    EXPECT_NE(pdf.find("/Width " + std::to_string(c.w) + "\n/Height " + std::to_string(c.h)), std::string::npos);
    const std::string content = PdfStreams(pdf);
    // 72 / 1200 = 0.06 points per device pixel, with y flipped about the 396-point page height so
    // that the origin is at the top.
    EXPECT_NE(content.find("0.060000000 0 0 -0.060000000 0 396 cm"), std::string::npos);  // device pixels, top-left origin
    EXPECT_NE(content.find(c.drawn), std::string::npos) << content;
  }

  // A job that cannot begin fails without a page; the next print works again.
  QPrinter broken(QPrinter::HighResolution);
  broken.setOutputFormat(QPrinter::PdfFormat);
  broken.setOutputFileName(QString::fromStdString(Home("no-such-folder/page.pdf")));
  // The output folder does not exist, so the job cannot begin.
  EXPECT_FALSE(ui::PrintPicture(w, broken));
  QPrinter again(QPrinter::HighResolution);
  again.setOutputFormat(QPrinter::PdfFormat);
  again.setOutputFileName(QString::fromStdString(Home("again.pdf")));
  // A failed job must not leave the printing path stuck: an ordinary job afterwards succeeds.
  EXPECT_TRUE(ui::PrintPicture(w, again));
  EXPECT_NE(ReadAll(Home("again.pdf")).find("/Count 1"), std::string::npos);
}

namespace {

// SANE configured to know only its "test" backend. SANE reads SANE_CONFIG_DIR once per process,
// so every test of the process uses the same folder.
class ScanWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The process id in the folder name keeps processes that run at the same time apart.
    sane_ = std::filesystem::temp_directory_path() / ("kavrin_ui_sane_" + std::to_string(::getpid()));
    std::filesystem::create_directories(sane_);
    // dll.conf lists the backends that SANE loads; only "test" is named.
    std::ofstream(sane_ / "dll.conf") << "test\n";
    ::setenv("SANE_CONFIG_DIR", sane_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SANE_CONFIG_DIR");
    std::filesystem::remove_all(sane_);
    MainWindowTest::TearDown();
  }
  void Configure(int devices) {
    // The test backend's settings: how many devices it reports, and a colour, 8-bit, 10 dpi scan
    // of its colour test pattern.
    std::ofstream(sane_ / "test.conf")
        << "number_of_devices " << devices << "\nmode Color\ndepth 8\nresolution 10.0\ntest-picture \"Color pattern\"\n";
  }
  std::filesystem::path sane_;
};

}  // namespace

TEST_F(ScanWindowTest, AScanBecomesANewUnnamedDocument) {
  Configure(1);
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(20, 10));
  // A path, a title, a mask and a zoom are set, all of which a scan must reset.
  w.ImagePath = w.SavePath = "/somewhere/old.png";
  w.setWindowTitle(QStringLiteral("Kavrin 3 - [/somewhere/old.png]"));
  SetPixel(w.DocMask, 1, 1, 0);
  Trigger("menu_viewZoomPlus");
  const int32_t undo = w.UndoCount;

  Trigger("menu_fileScan");
  // With these settings the test backend's page comes out 31 × 39 pixels.
  ASSERT_EQ(w.DocImage.Width(), 31);
  ASSERT_EQ(w.DocImage.Height(), 39);
  EXPECT_EQ(w.ImageWidth, 31);
  EXPECT_EQ(w.ImageHeight, 39);
  // Byte 2 is red and byte 0 blue: the red stripe of the pattern has arrived in the bitmap's byte
  // order.
  EXPECT_EQ(w.DocImage.Pixel(1, 6)[2], 255);  // the pattern's red stripe
  EXPECT_EQ(w.DocImage.Pixel(1, 6)[0], 0);
  EXPECT_FALSE(HasMask(w.DocMask));
  EXPECT_EQ(w.DocMask.Width(), 31);
  EXPECT_EQ(w.BackupImage, w.DocImage);
  EXPECT_EQ(w.MaskState, mdNoMask);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kavrin 3"));
  EXPECT_TRUE(w.ImagePath.empty());
  EXPECT_TRUE(w.SavePath.empty());
  EXPECT_EQ(w.Zoom, 100);
  EXPECT_EQ(w.ToolCode, 0);
  EXPECT_EQ(w.UndoCount, undo + 1);
  EXPECT_TRUE(Enabled("menu_fileClose"));
}

TEST_F(ScanWindowTest, TheFirstScanWithTwoDevicesLetsTheUserChoose) {
  Configure(2);
  // The remembered device choice is dropped, so the choice window appears here as in a fresh run.
  ProgramScanner().ForgetChoice();  // as in a fresh run, also when other scans ran in this process
  Tfrm_main& w = Shown();
  bool asked = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      asked = m->objectName() == QStringLiteral("dlg_scanSource");
      m->close();  // cancelled: nothing changes
    }
  });
  Trigger("btn_fileScan");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(w.DocImage.Empty());

  // The probe is armed again, and now any modal window at all would count as a question.
  asked = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      asked = true;
      m->close();
    }
  });
  Trigger("menu_fileScan");  // the second scan of the run goes straight to the default device
  EXPECT_FALSE(asked);
  EXPECT_EQ(w.DocImage.Width(), 31);
}

TEST_F(MainWindowTest, PluginsAreRegisteredAtStartWhenTheOptionSaysSo) {
  // The plug-in and the option file must be in place before the window is shown, because plug-ins
  // are registered only when the window starts.
  std::filesystem::create_directories(home_ / "spi");
  std::filesystem::copy_file(std::string(KAVRIN_TEST_PLUGIN_DIR) + "/ppm.spi", home_ / "spi" / "ppm.spi");
  WriteFile("kav3opt.dat", "[option]\nreadSusieCheck=1\nreadSusieFolder=" + (home_ / "spi").string() + "\n");
  Tfrm_main& w = Shown();
  ASSERT_EQ(w.SusiePaths.size(), 1u);
  EXPECT_EQ(w.SusiePaths[0], (home_ / "spi" / "ppm.spi").string());
  // The filter lists the built-in types, then the plug-in's extensions appended to the all-images
  // entry, and then one entry of its own.
  EXPECT_EQ(SusieOpenFilter(w),
            "All Image File|*.bmp;*.dib;*.jpg;*.png;*.gif;*.ppm;*.pgm;|Portable pixmap (*.ppm;*.pgm)|*.ppm;*.pgm");
}

TEST_F(MainWindowTest, NoPluginsWhenTheOptionIsOff) {
  std::filesystem::create_directories(home_ / "spi");
  std::filesystem::copy_file(std::string(KAVRIN_TEST_PLUGIN_DIR) + "/ppm.spi", home_ / "spi" / "ppm.spi");
  // The same folder and plug-in file as above, only with the option switched off, so the file
  // alone registers nothing.
  WriteFile("kav3opt.dat", "[option]\nreadSusieCheck=0\nreadSusieFolder=" + (home_ / "spi").string() + "\n");
  Tfrm_main& w = Shown();
  EXPECT_TRUE(w.SusiePaths.empty());
  EXPECT_EQ(SusieOpenFilter(w), "All Image File|*.bmp;*.dib;*.jpg;*.png;*.gif;");
}

TEST_F(MainWindowTest, OpenReadsAFileThroughTheRegisteredPlugin) {
  std::filesystem::create_directories(home_ / "spi");
  std::filesystem::copy_file(std::string(KAVRIN_TEST_PLUGIN_DIR) + "/ppm.spi", home_ / "spi" / "ppm.spi");
  WriteFile("kav3opt.dat", "[option]\nreadSusieCheck=1\nreadSusieFolder=" + (home_ / "spi").string() + "\n");
  // A 2 × 1 pixmap: red, then blue.
  const std::string path = (home_ / "two.ppm").string();
  {
    std::ofstream f(path, std::ios::binary);
    // Binary PPM header: 2 × 1 pixels with a maximum of 255, followed by the RGB bytes red then
    // blue.
    f << "P6 2 1 255\n";
    f.write("\xff\x00\x00\x00\x00\xff", 6);
  }
  Tfrm_main& w = Shown();
  kavrin::ui::OpenImageFile(w, path);
  ASSERT_EQ(w.DocImage.Width(), 2);
  ASSERT_EQ(w.DocImage.Height(), 1);
  // The file's RGB order arrives as the bitmap's byte order: red in byte 2, blue in byte 0.
  EXPECT_EQ(w.DocImage.Pixel(0, 0)[2], 255);
  EXPECT_EQ(w.DocImage.Pixel(1, 0)[0], 255);
  EXPECT_EQ(w.DocImage.Pixel(1, 0)[2], 0);
}
