#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include "app/file_commands.h"
#include "files/save_options.h"
#include "app/ui/file_menu.h"
#include "app/unit_saveGif.h"
#include "app/unit_saveJpg.h"
#include "app/unit_savePng.h"
#include "files_fixture.h"

using namespace kavrin;

namespace {

// A picture's pixel as a QImage holds it.
QRgb PixelOf(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Pixel(x, y);
  return qRgb(p[2], p[1], p[0]);
}

std::vector<uint8_t> Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(FileCommandsTest, SaveAsksFirstAndWithoutANameRunsSaveAs) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(5, 4));
  w.DocImage = Picture(5, 4);

  // No: nothing at all.
  QString question;
  AnswerBox(QMessageBox::No, &question);
  Trigger("btn_fileSave");
  EXPECT_EQ(question, QStringLiteral("画像を保存してもよろしいですか ?"));
  EXPECT_TRUE(w.SavePath.empty());

  // Yes without a name: the save dialog; a name without extension gets the first type's ".bmp".
  QFileDialog* dlg = nullptr;  // kept by the main window for the run
  OnModal([&](QWidget* box) {
    ChooseFile(Pic("out"), &dlg);
    static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
  });
  Trigger("menu_fileSave");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->objectName(), QStringLiteral("save_file"));
  EXPECT_EQ(dlg->nameFilters(), (QStringList{QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("JPEG File (*.jpg)"),
                                             QStringLiteral("PNG File (*.png)"), QStringLiteral("GIF File (*.gif)")}));
  EXPECT_EQ(w.SavePath, Pic("out.bmp"));
  EXPECT_EQ(ReadImageFile(Pic("out.bmp")).image, Picture(5, 4));
  EXPECT_EQ(w.windowTitle(), QString::fromStdString("Kavrin 3 - [" + Pic("out.bmp") + "]"));

  // Save with a name writes there without a dialog; the extension test ignores case.
  w.SavePath = Pic("UPPER.BMP");
  AnswerBox(QMessageBox::Yes);
  Trigger("menu_fileSave");
  EXPECT_EQ(ReadImageFile(Pic("UPPER.BMP")).image, Picture(5, 4));
  EXPECT_EQ(w.windowTitle(), QString::fromStdString("Kavrin 3 - [" + Pic("out.bmp") + "]"));  // Save keeps the caption

  // A bitmap that cannot be written is reported and changes nothing.
  w.SavePath = Pic("no/such/folder/x.bmp");
  QString error;
  OnModal([&](QWidget* box) {
    AnswerBox(QMessageBox::Ok, &error);
    static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
  });
  Trigger("menu_fileSave");
  EXPECT_EQ(error, QString::fromStdString("「" + Pic("no/such/folder/x.bmp") + "」を保存できませんでした。\n保存先のフォルダがありません。"));
  EXPECT_FALSE(std::filesystem::exists(Pic("no")));
}

// A failed write in any options dialog: the one message naming the chosen file and the reason, in
// the application's error box, and the dialog stays open to try again or cancel.
TEST_F(FileCommandsTest, AFailedWriteInAnOptionsDialogNamesTheFileAndKeepsTheDialogOpen) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(5, 4));
  for (const char* ext : {".jpg", ".png", ".gif"}) {
    w.SavePath = Pic(std::string("gone/x") + ext);
    QString text, title;
    bool openAfter = false;
    OnModal([&](QWidget* d) {
      auto* ok = d->findChild<QPushButton*>(QStringLiteral("btn_ok"));
      auto* cancel = d->findChild<QPushButton*>(QStringLiteral("btn_cancel"));
      ASSERT_TRUE(ok && cancel);
      OnModal(
          [&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            ASSERT_NE(box, nullptr);
            text = box->text();
            title = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
          },
          d);
      ok->click();
      openAfter = d->isVisible();
      cancel->click();
    });
    ui::SaveBySavePath(w);
    EXPECT_EQ(text, QString::fromStdString("「" + w.SavePath + "」を保存できませんでした。\n保存先のフォルダがありません。"))
        << ext;
    EXPECT_EQ(title, QStringLiteral("Kavrin 3")) << ext;
    EXPECT_TRUE(openAfter) << ext;
  }
  EXPECT_FALSE(std::filesystem::exists(Pic("gone")));
}

TEST_F(FileCommandsTest, SaveAsProposesTheLastNameAndKeepsTheChosenType) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(6, 6));
  w.SavePath = Pic("shot.png");
  QString folder, name;
  OnModal([&](QWidget* m) {
    auto* dlg = qobject_cast<QFileDialog*>(m);
    ASSERT_NE(dlg, nullptr);
    folder = dlg->directory().absolutePath();
    if (auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = edit->text();
    // The user picks the PNG type: the default extension follows it.
    dlg->selectNameFilter(QStringLiteral("PNG File (*.png)"));
    emit dlg->filterSelected(QStringLiteral("PNG File (*.png)"));
    Pick(dlg, Pic("odd.jpeg"));
  });
  Trigger("menu_fileSaveAs");
  EXPECT_EQ(folder, QString::fromStdString((root_ / "pics").string()));
  EXPECT_EQ(name, QStringLiteral("shot"));
  // An extension without a writer: the path and the caption change, nothing is written or shown.
  EXPECT_EQ(w.SavePath, Pic("odd.jpeg"));
  EXPECT_FALSE(std::filesystem::exists(Pic("odd.jpeg")));
  EXPECT_EQ(w.windowTitle(), QString::fromStdString("Kavrin 3 - [" + Pic("odd.jpeg") + "]"));

  // The next Save As of the run keeps the type: a bare name becomes .png, through the PNG dialog.
  QString suffix;
  ChooseFile(Pic("next"), nullptr, [&](QWidget* m) {
    auto* png = qobject_cast<Tfrm_filePng*>(m);
    ASSERT_NE(png, nullptr);
    png->btn_ok->click();
  });
  Trigger("btn_fileSaveAs");
  EXPECT_EQ(w.SavePath, Pic("next.png"));
  EXPECT_EQ(ReadImageFile(Pic("next.png")).image, w.DocImage);

  // A writing error inside Save As: the warning naming the chosen file and the reason, the new path
  // kept, the caption not changed.
  ChooseFile(Pic("no/folder/x.bmp"));
  QString text, title;
  OnModal(
      [&](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
      },
      w.findChild<QFileDialog*>(QStringLiteral("save_file")));
  Trigger("menu_fileSaveAs");
  EXPECT_EQ(text, QString::fromStdString("「" + Pic("no/folder/x.bmp") + "」を保存できませんでした。\n保存先のフォルダがありません。"));
  EXPECT_EQ(title, QStringLiteral("メッセージ"));
  EXPECT_EQ(w.SavePath, Pic("no/folder/x.bmp"));
  EXPECT_EQ(w.windowTitle(), QString::fromStdString("Kavrin 3 - [" + Pic("next.png") + "]"));
}

TEST_F(FileCommandsTest, PngDialogWritesTheMaskAsAlphaOnlyWhenThereIsOne) {
  Bitmap mask(5, 4);
  mask.Fill(255, 255, 255);
  mask.Pixel(0, 0)[0] = mask.Pixel(0, 0)[1] = mask.Pixel(0, 0)[2] = 0;
  mask.Pixel(4, 3)[0] = mask.Pixel(4, 3)[1] = mask.Pixel(4, 3)[2] = 128;
  const std::string src = WritePng("masked.png", Picture(5, 4), &mask);
  Tfrm_main& w = Shown();
  ui::OpenImageFile(w, src);
  ASSERT_NE(w.MaskState, mdNoMask);

  bool alphaEnabled = false;
  QString name;
  ChooseFile(Pic("alpha.png"), nullptr, [&](QWidget* m) {
    auto* d = qobject_cast<Tfrm_filePng*>(m);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("PNG保存設定"));
    alphaEnabled = d->chk_alpha->isEnabled() && d->chk_alpha->isChecked();
    name = d->lbl_name->text();
    d->btn_ok->click();
  });
  Trigger("menu_fileSaveAs");
  EXPECT_TRUE(alphaEnabled);
  EXPECT_EQ(name, QString::fromStdString(Pic("alpha.png")));
  const LoadedImage back = ReadImageFile(Pic("alpha.png"));
  EXPECT_EQ(back.image, Picture(5, 4));
  EXPECT_EQ(back.mask, mask);  // alpha = 255 − mask, read back as 255 − alpha
  // Qt's own reader sees the same colours and alpha.
  const QImage qt = QImage(QString::fromStdString(Pic("alpha.png"))).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(qt.size(), QSize(5, 4));
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const QRgb c = qt.pixel(x, y);
      EXPECT_EQ(qAlpha(c), 255 - mask.Pixel(x, y)[0]) << x << "," << y;
      if (qAlpha(c) == 255) {
        EXPECT_EQ(qRgb(qRed(c), qGreen(c), qBlue(c)), PixelOf(Picture(5, 4), x, y));
      }
    }

  // Without a mask the box is disabled, the file has no alpha and the stored tick stays as read.
  WriteText(Home("kav3file.dat"), "[png]\npngAlpha=0\npngInterlace=1\n[jpg]\njpgPercent=33\n");
  // A picture of several compressed stretches (720 KB of rows), interlaced.
  ASSERT_TRUE(w.NewImage(600, 400));
  w.DocImage = Picture(600, 400);
  w.SavePath = Pic("plain.png");
  OnModal([&](QWidget* box) {
    OnModal(
        [&](QWidget* m) {
          auto* d = qobject_cast<Tfrm_filePng*>(m);
          ASSERT_NE(d, nullptr);
          alphaEnabled = d->chk_alpha->isEnabled();
          EXPECT_TRUE(d->chk_interlace->isChecked());
          EXPECT_TRUE(d->chk_compress->isChecked());
          d->btn_ok->click();
        },
        box);
    static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
  });
  Trigger("menu_fileSave");
  EXPECT_FALSE(alphaEnabled);
  const std::vector<uint8_t> bytes = Slurp(Pic("plain.png"));
  ASSERT_GT(bytes.size(), 28u);
  EXPECT_EQ(bytes[25], 2);  // truecolour without alpha
  EXPECT_EQ(bytes[28], 1);  // Adam7
  EXPECT_EQ(ReadImageFile(Pic("plain.png")).image, Picture(600, 400));
  const QImage plain = QImage(QString::fromStdString(Pic("plain.png"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(plain.size(), QSize(600, 400));
  bool same = true;
  for (int32_t y = 0; y < 400 && same; ++y)
    for (int32_t x = 0; x < 600 && same; ++x) same = plain.pixel(x, y) == PixelOf(w.DocImage, x, y);
  EXPECT_TRUE(same);
  const IniFile ini(Home("kav3file.dat"));
  EXPECT_EQ(ini.ReadInteger("png", "pngAlpha", -1), 0);
  EXPECT_EQ(ini.ReadInteger("png", "pngInterlace", -1), 1);
  EXPECT_EQ(ini.ReadInteger("png", "pngCompress", -1), 1);
  EXPECT_EQ(ini.ReadInteger("jpg", "jpgPercent", -1), 33);  // other sections left alone
}

TEST_F(FileCommandsTest, JpegDialogPreviewsAndCancelStillStoresItsChoices) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(300, 200));
  w.DocImage = Picture(300, 200);
  std::string folder;
  QString percent, before, after, estimate, name;
  int64_t jpgSize = -1, bmpSize = -1;
  int hMax = -1, vMax = -1;
  QString estimateAt56k;
  QPoint dragged, shownAt;
  ChooseFile(Pic("photo.jpg"), nullptr, [&](QWidget* m) {
    auto* d = qobject_cast<Tfrm_fileJpeg*>(m);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("JPEG保存設定"));
    folder = d->Folder().Path();
    percent = d->lbl_percent->text();
    before = d->grp_before->title();
    after = d->grp_after->title();
    estimate = d->lbl_speed3->text();
    name = d->lbl_name->text();
    jpgSize = FileSizeOf(d->Folder().File(kPreviewJpgName));
    bmpSize = FileSizeOf(d->Folder().File(kPreviewBmpName));
    hMax = d->scr_beforeWidth->isEnabled() ? d->scr_beforeWidth->maximum() : -1;
    vMax = d->scr_afterHeight->isEnabled() ? d->scr_afterHeight->maximum() : -1;
    // Dragging the picture moves the bars so that the grabbed point stays under the pointer.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(d->img_before, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), QPointF(30, 40), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(d->img_before, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 40), QPointF(30, 40), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(d->img_before, &release);
    dragged = QPoint(d->scr_beforeWidth->value(), d->scr_beforeHeight->value());
    shownAt = d->img_before->pos();
    // The panes show the document and the preview file's decoded pixels where they are panned to.
    const Bitmap decoded = [&] {
      const std::vector<uint8_t> jpg = Slurp(d->Folder().File(kPreviewJpgName));
      return DecodeJpeg(jpg.data(), jpg.size());
    }();
    const QImage shownBefore = d->pnl_before->grab().toImage(), shownAfter = d->pnl_after->grab().toImage();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{187, 187}, std::pair{93, 41}}) {
      EXPECT_EQ(shownBefore.pixel(x, y), PixelOf(w.DocImage, x + 20, y + 10)) << x << "," << y;
      EXPECT_EQ(shownAfter.pixel(x, y), PixelOf(decoded, x, y)) << x << "," << y;
    }
    d->cmb_speed->setCurrentIndex(3);
    estimateAt56k = d->lbl_speed3->text();
    d->scr_percent->setValue(37);
    d->btn_cancel->click();
  });
  Trigger("menu_fileSaveAs");
  EXPECT_EQ(percent, QStringLiteral("90"));  // the default quality
  EXPECT_EQ(bmpSize, BmpFileSize(300, 200));
  EXPECT_EQ(before, QString::fromStdString(BeforeSizeCaption(BmpFileSize(300, 200))));
  ASSERT_GT(jpgSize, 0);
  EXPECT_EQ(jpgSize, static_cast<int64_t>(EncodeJpeg(Picture(300, 200), 90).size()));
  EXPECT_EQ(after, QString::fromStdString(AfterSizeCaption(jpgSize)));
  EXPECT_EQ(estimate, QString::fromStdString(DownloadEstimateText(jpgSize, 0)));
  EXPECT_EQ(estimateAt56k, QString::fromStdString(DownloadEstimateText(jpgSize, 3)));
  EXPECT_EQ(name, QString::fromStdString(Pic("photo.jpg")));
  EXPECT_EQ(hMax, 300 - 188);
  EXPECT_EQ(vMax, 200 - 188);
  EXPECT_EQ(dragged, QPoint(20, 10));
  EXPECT_EQ(shownAt, QPoint(-20, -10));  // the picture from column 20, row 10 on
  // Cancel: no file, no preview files, yet the choices of that moment are stored.
  EXPECT_FALSE(std::filesystem::exists(Pic("photo.jpg")));
  EXPECT_FALSE(folder.empty());
  EXPECT_FALSE(std::filesystem::exists(folder));
  const IniFile ini(Home("kav3file.dat"));
  EXPECT_EQ(ini.ReadInteger("jpg", "jpgPercent", -1), 37);
  EXPECT_EQ(ini.ReadInteger("jpg", "jpgSpeed", -1), 3);
  EXPECT_EQ(ini.ReadInteger("jpg", "jpgPreview", -1), 0);
  EXPECT_EQ(w.windowTitle(), QString::fromStdString("Kavrin 3 - [" + Pic("photo.jpg") + "]"));

  // The next Save opens the dialog again with the stored quality; OK writes the JPEG.
  OnModal([&](QWidget* box) {
    OnModal(
        [&](QWidget* m) {
          auto* d = qobject_cast<Tfrm_fileJpeg*>(m);
          ASSERT_NE(d, nullptr);
          percent = d->lbl_percent->text();
          d->btn_ok->click();
        },
        box);
    static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
  });
  Trigger("menu_fileSave");
  EXPECT_EQ(percent, QStringLiteral("37"));
  EXPECT_EQ(Slurp(Pic("photo.jpg")), EncodeJpeg(Picture(300, 200), 37));
}

TEST_F(FileCommandsTest, GifDialogTransparencyDitherAndStoredChoices) {
  WriteText(Home("kav3file.dat"), "[gif]\ngifDither=9\ngifTrans=1\ngifSpeed=1\n");
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(20, 10));
  w.DocImage = Picture(20, 10);
  std::string folder;
  bool anyDither = true, editsOn = false, autoOn = true;
  int xMax = -1;
  QString after;
  int64_t gifSize = -1;
  ChooseFile(Pic("anim.gif"), nullptr, [&](QWidget* m) {
    auto* d = qobject_cast<Tfrm_fileGif*>(m);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("GIF保存設定"));
    folder = d->Folder().Path();
    anyDither = false;
    for (QRadioButton* r : d->rdo_dither) anyDither = anyDither || r->isChecked();
    editsOn = d->edit_transX->isEnabled() && d->chk_trans->isChecked();
    xMax = d->edit_transX->maximum();
    autoOn = d->chk_auto->isChecked();
    gifSize = FileSizeOf(d->Folder().File(kPreviewGifName));
    after = d->grp_after->title();
    EXPECT_FALSE(d->scr_beforeWidth->isEnabled());  // a picture smaller than the window does not pan
    d->edit_transX->setValue(3);
    d->btn_ok->click();
  });
  Trigger("menu_fileSaveAs");
  EXPECT_FALSE(anyDither);  // 9 names no method
  EXPECT_TRUE(editsOn);
  EXPECT_EQ(xMax, 19);
  EXPECT_FALSE(autoOn);
  ASSERT_GT(gifSize, 0);
  EXPECT_EQ(after, QString::fromStdString(AfterSizeCaption(gifSize)));
  EXPECT_FALSE(std::filesystem::exists(folder));
  // The file: the colour of pixel (3, 0) is the transparent one.
  GifWriteOptions opt;
  opt.dither = 9;
  opt.transparent = true;
  opt.trans_x = 3;
  EXPECT_EQ(Slurp(Pic("anim.gif")), EncodeGif(Picture(20, 10), opt));
  const IniFile ini(Home("kav3file.dat"));
  EXPECT_EQ(ini.ReadInteger("gif", "gifDither", -1), 9);  // unchanged: no button was selected
  EXPECT_EQ(ini.ReadInteger("gif", "gifTrans", -1), 1);
  EXPECT_EQ(ini.ReadInteger("gif", "gifSpeed", -1), 1);
  EXPECT_EQ(ini.ReadInteger("gif", "gifPreview", -1), 0);

  // Automatic preview: a new method re-encodes at once; the choice is stored on Cancel.
  w.SavePath = Pic("anim.gif");
  QString first, second, typedSpeed;
  OnModal([&](QWidget* box) {
    OnModal(
        [&](QWidget* m) {
          auto* d = qobject_cast<Tfrm_fileGif*>(m);
          ASSERT_NE(d, nullptr);
          d->chk_trans->click();  // off
          d->chk_auto->click();   // on: encodes now
          first = d->grp_after->title();
          d->rdo_dither[0]->click();  // Nearest
          second = d->grp_after->title();
          EXPECT_EQ(d->DitherIndex, 0);
          d->cmb_speed->setEditText(QStringLiteral("9600 bps"));  // names no line speed
          typedSpeed = d->lbl_speed3->text();
          d->btn_cancel->click();
        },
        box);
    static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
  });
  Trigger("menu_fileSave");
  GifWriteOptions stucki, nearest;
  nearest.dither = 0;
  stucki.dither = 9;
  EXPECT_EQ(first, QString::fromStdString(AfterSizeCaption(static_cast<int64_t>(EncodeGif(Picture(20, 10), stucki).size()))));
  EXPECT_EQ(second, QString::fromStdString(AfterSizeCaption(static_cast<int64_t>(EncodeGif(Picture(20, 10), nearest).size()))));
  const IniFile again(Home("kav3file.dat"));
  EXPECT_EQ(again.ReadInteger("gif", "gifDither", -1), 0);
  EXPECT_EQ(again.ReadInteger("gif", "gifTrans", -1), 0);
  EXPECT_EQ(again.ReadInteger("gif", "gifPreview", -1), 1);
  EXPECT_EQ(typedSpeed, QStringLiteral("0000分 0秒"));
  EXPECT_EQ(again.ReadInteger("gif", "gifSpeed", 99), -1);
  EXPECT_EQ(Slurp(Pic("anim.gif")), EncodeGif(Picture(20, 10), opt));  // Cancel wrote nothing
}
