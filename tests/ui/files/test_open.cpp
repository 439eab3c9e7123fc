/*
 * Tests for opening images into the main window: from the recent-files list, through the open
 * function with missing or unreadable files, with a PNG's alpha as mask, through the open dialog,
 * and by drag and drop. Each test writes its files and settings before calling Shown(), so the
 * window starts from them. It then drives commands by action name and checks the window's shared
 * document state: RecentFiles, DocImage, DocMask, ImagePath, SavePath, the caption and UndoCount.
 * Message boxes and dialogs are answered by handlers armed before the command that opens them.
 */
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/ui/file_menu.h"
#include "app/ui/main_commands.h"
#include "files_fixture.h"

using namespace kavrin;

namespace {

// The "?" default cannot equal a written path, so a missing key fails the comparison.
std::string LogEntry(const std::string& iniPath, int k) {
  return IniFile(iniPath).ReadString("log", "fileLog" + std::to_string(k), "?");
}

void Drop(Tfrm_main& w, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  // The event only borrows the stack-owned mime data, so it must be handled before this function
  // returns.
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Straight to the window's handler: a drop sent through the application needs a real drag.
  static_cast<QObject&>(w).event(&drop);
}

}  // namespace

TEST_F(FileCommandsTest, OpeningFromTheRecentListMovesTheEntryToTheTop) {
  std::vector<std::string> p;
  // Widths 9 to 13 and seeds 1 to 5 make every file's picture distinct; p[2] is 11 wide with seed
  // 3, as checked below.
  for (int i = 1; i <= 5; ++i) p.push_back(WritePng("p" + std::to_string(i) + ".png", Picture(8 + i, 6, i)));
  std::string log = "[log]\n";
  // The log lists p1 to p5 as fileLog0 to fileLog4, in that order.
  for (int k = 0; k < 5; ++k) log += "fileLog" + std::to_string(k) + "=" + p[static_cast<size_t>(k)] + "\n";
  WriteText(Home("kav3log.dat"), log);
  Tfrm_main& w = Shown();
  ASSERT_FALSE(Enabled("btn_fileSave"));

  // Entry index 2 moves to the top and the two before it shift down one, giving {p3, p1, p2, p4,
  // p5}.
  Trigger("menu_fileLog2");  // "&3: p3"
  EXPECT_EQ(w.RecentFiles, (RecentFileList{p[2], p[0], p[1], p[3], p[4]}));
  // The log file on disk is rewritten to match the new order.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(LogEntry(Home("kav3log.dat"), k), w.RecentFiles[static_cast<size_t>(k)]);
  EXPECT_EQ(w.Action("menu_fileLog0")->text(), QString::fromStdString("&1: " + p[2]));
  EXPECT_EQ(w.DocImage, Picture(11, 6, 3));
  EXPECT_EQ(w.DocMask.Width(), 11);
  EXPECT_EQ(w.MaskState, mdNoMask);
  EXPECT_EQ(w.ImageWidth, 11);
  EXPECT_EQ(w.ImagePath, p[2]);
  EXPECT_EQ(w.SavePath, p[2]);
  EXPECT_EQ(w.windowTitle(), QString::fromStdString("Kavrin 3 - [" + p[2] + "]"));
  // The open itself counts as one undo step.
  EXPECT_EQ(w.UndoCount, 1);
  EXPECT_TRUE(Enabled("btn_fileSave"));
  EXPECT_TRUE(Enabled("menu_effect"));

  // A second open replaces the document at zoom 100 with the pointer tool and keeps the undo steps.
  w.Zoom = 300;
  // A non-zero tool shows that the next open resets it to 0.
  w.ToolCode = 1001;
  // After the first reorder, index 3 holds p4, so the list becomes {p4, p3, p1, p2, p5}.
  Trigger("menu_fileLog3");  // p4
  EXPECT_EQ(w.RecentFiles, (RecentFileList{p[3], p[2], p[0], p[1], p[4]}));
  EXPECT_EQ(w.Zoom, 100);
  EXPECT_EQ(w.cmb_viewZoom->currentText(), QStringLiteral("100"));
  EXPECT_EQ(w.ToolCode, 0);
  EXPECT_EQ(w.UndoCount, 2);
  EXPECT_EQ(w.DocImage, Picture(12, 6, 4));

  // The newest entry opened again leaves the order as it is.
  Trigger("menu_fileLog0");
  EXPECT_EQ(w.RecentFiles, (RecentFileList{p[3], p[2], p[0], p[1], p[4]}));
}

TEST_F(FileCommandsTest, MissingOrUnreadableFilesKeepTheDocument) {
  const std::string good = WritePng("good.png", Picture(7, 5));
  WriteBytes(Pic("garbage.jpg"), {'G', 'I', 'F', '8', '9', 'a', 0, 0});
  WriteBytes(Pic("scan.tif"), {'I', 'I', 42, 0});
  // An RLE8 bitmap of 2 × 1 pixels whose run of 3 leaves the row: a damaged file.
  WriteBytes(Pic("run.bmp"), {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  // file header
                              40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  // information header
                              0, 0, 0, 0, 255, 255, 255, 0,                                // two colours
                              3, 1, 0, 1});
  Tfrm_main& w = Shown();
  // The open function is looked up rather than called directly; a null result would make every
  // later call invalid.
  const auto* open = ui::FindOpenImageFile();
  ASSERT_NE(open, nullptr);
  (*open)(w, good);
  const QString caption = w.windowTitle();
  const Bitmap image = w.DocImage;
  const RecentFileList recent = w.RecentFiles;

  QString text, title;
  // Armed before the call: it records the next box's text and title and answers Ok.
  AnswerBox(QMessageBox::Ok, &text, &title);
  (*open)(w, Pic("absent.png"));
  EXPECT_EQ(text, QStringLiteral("指定したファイルはありません。"));
  EXPECT_EQ(title, QStringLiteral("警告"));
  // A missing file changes nothing. The unreadable files below do change ImagePath.
  EXPECT_EQ(w.ImagePath, good);  // not even the path changes

  struct Case {
    const char* file;
    const char* message;
  } cases[] = {{"garbage.jpg", "エラーが発生しました !"},
               {"run.bmp", "エラーが発生しました !"},
               {"scan.tif", "このファイルは、読み込む事が出来ませんでした。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Re-armed for each file, since each open shows its own box.
    AnswerBox(QMessageBox::Ok, &text, &title);
    (*open)(w, Pic(c.file));
    EXPECT_EQ(text, QString::fromUtf8(c.message));
    EXPECT_EQ(title, QStringLiteral("メッセージ"));
    EXPECT_EQ(w.ImagePath, Pic(c.file));  // the next open dialog starts in its folder
    EXPECT_EQ(w.SavePath, good);
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(w.DocImage, image);
    EXPECT_EQ(w.RecentFiles, recent);
    // A failed open adds no undo step.
    EXPECT_EQ(w.UndoCount, 1);
  }
}

TEST_F(FileCommandsTest, TransparentPngOpensWithItsMask) {
  Bitmap mask(4, 3);
  mask.Fill(255, 255, 255);
  // Two mask pixels differ from the all-255 fill (0 at (1,1) and 100 at (3,2)), so the read-back
  // mask must carry real values.
  mask.Pixel(1, 1)[0] = mask.Pixel(1, 1)[1] = mask.Pixel(1, 1)[2] = 0;
  mask.Pixel(3, 2)[0] = mask.Pixel(3, 2)[1] = mask.Pixel(3, 2)[2] = 100;
  const std::string path = WritePng("alpha.png", Picture(4, 3), &mask);
  Tfrm_main& w = Shown();
  ui::OpenImageFile(w, path);
  EXPECT_EQ(w.DocImage, Picture(4, 3));  // colours as stored, also where alpha is 0
  EXPECT_EQ(w.DocMask, mask);
  EXPECT_NE(w.MaskState, mdNoMask);
  EXPECT_TRUE(Enabled("btn_maskDelete"));
}

TEST_F(FileCommandsTest, OpenDialogStartsInTheLastFolderWithTheImageFilter) {
  std::filesystem::create_directories(root_ / "pics" / "sub");
  const std::string inSub = WritePng("sub/b.png", Picture(3, 3, 9));
  Tfrm_main& w = Shown();
  // The file does not exist; only its folder matters for where the dialog starts.
  w.ImagePath = Pic("sub/gone.png");  // the folder of the last open, whether or not it worked
  // A plug-in's filter is added as a second entry with its pattern lower-cased, and its extension
  // is also added to the all-images filter.
  w.SusieNames = {"PCX Plug-in"};
  w.SusieFilters = {"*.PCX"};
  QStringList filters;
  QString folder, name;
  OnModal([&](QWidget* m) {
    auto* seen = qobject_cast<QFileDialog*>(m);
    ASSERT_NE(seen, nullptr);
    name = seen->objectName();
    filters = seen->nameFilters();
    folder = seen->directory().absolutePath();
    // Selects the file and accepts the dialog, so the command opens it.
    Pick(seen, inSub);
  });
  Trigger("btn_fileOpen");
  EXPECT_EQ(filters, (QStringList{QStringLiteral("All Image File (*.bmp *.dib *.jpg *.png *.gif *.pcx)"),
                                  QStringLiteral("PCX Plug-in (*.pcx)")}));
  EXPECT_EQ(folder, QString::fromStdString((root_ / "pics" / "sub").string()));
  EXPECT_EQ(name, QStringLiteral("open_file"));
  EXPECT_EQ(w.DocImage, Picture(3, 3, 9));

  // A cancelled dialog does nothing.
  OnModal([](QWidget* m) { static_cast<QDialog*>(m)->reject(); });
  Trigger("menu_fileOpen");
  EXPECT_EQ(w.ImagePath, inSub);
}

TEST_F(FileCommandsTest, DroppedFiles) {
  const std::string a = WritePng("a.png", Picture(5, 5, 1));
  const std::string b = WritePng("b.png", Picture(6, 6, 2));
  Tfrm_main& w = Shown();
  std::vector<std::string> floated;
  // Records floating loads instead of performing them; it is unregistered at the end so later
  // tests do not inherit it.
  ui::RegisterLoadImageAsFloating([&](Tfrm_main&, const std::string& p) { floated.push_back(p); });

  // Two files: a warning, nothing read.
  QString text, title;
  AnswerBox(QMessageBox::Ok, &text, &title);
  Drop(w, {QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b))});
  // The warning appears only after the drop has been handled, so events are pumped for up to about
  // a second until the box has been seen.
  for (int i = 0; i < 50 && text.isEmpty(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(text, QStringLiteral("ドラッグ＆ドロップするファイルは、１つでお願いします。"));
  EXPECT_EQ(title, QStringLiteral("警告"));
  EXPECT_TRUE(w.DocImage.Empty());

  // One file on the empty window opens it (a web address beside it does not count).
  Drop(w, {QUrl(QStringLiteral("https://example.org/x.png")), QUrl::fromLocalFile(QString::fromStdString(a))});
  QApplication::processEvents();
  EXPECT_EQ(w.DocImage, Picture(5, 5, 1));
  EXPECT_EQ(w.RecentFiles[0], a);

  // One file on a document goes to the floating load.
  Drop(w, {QUrl::fromLocalFile(QString::fromStdString(b))});
  QApplication::processEvents();
  EXPECT_EQ(floated, std::vector<std::string>{b});
  EXPECT_EQ(w.DocImage, Picture(5, 5, 1));
  ui::RegisterLoadImageAsFloating(nullptr);
}
