// The pen-tip dialog and the clone-offset dialog on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <filesystem>

#include "files/image_files.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/main_commands.h"
#include "tools/ui/option_bar.h"
#include "tools/pen_tip.h"
#include "tools/tool_hooks.h"
#include "tools/unit_clone.h"
#include "tools/unit_pen.h"
#include "ui/support/ui_fixture.h"

namespace {

// Writes pen picture files under the home folder's resources/bmp/pen and prepares a main window on
// the brush tool, for the pen-tip dialog to read.
class BrushDialogs : public KavrinUiTest {
 protected:
  std::filesystem::path PenFolder() {
    auto p = home_ / "resources" / "bmp" / "pen";
    // The folder is created on each call so that Picture can write into it before any dialog lists
    // it.
    std::filesystem::create_directories(p);
    return p;
  }
  // Writes an all-black w × h picture. A name ending in ".jpg" is written as JPEG at quality 90,
  // and any other name as BMP.
  void Picture(const char* name, int w, int h) {
    kavrin::Bitmap b;
    b.SetSize(w, h, 0, 0, 0);
    const std::string path = (PenFolder() / name).string();
    if (std::string(name).ends_with(".jpg"))
      kavrin::WriteJpegFile(path, b, 90);
    else
      kavrin::WriteBmpFile(path, b);
  }
  // Sets tool code 1401, resets its settings to the defaults and installs the pen tools before any
  // dialog is opened on the window.
  Tfrm_main& Brush() {
    Tfrm_main& m = Window();
    m.ToolCode = 1401;
    kavrin::ResetToolSettings(m, 1401);
    kavrin::ui::InstallPenTools();
    return m;
  }
};

TEST_F(BrushDialogs, PenListAndSelection) {
  Picture("pen0000.jpg", 300, 120);
  Picture("pen0000.bmp", 10, 10);
  Picture("pen0001.jpg", 8, 8);
  Picture("pen0002.bmp", 8, 8);
  Tfrm_main& m = Brush();
  m.ToolPaintBrush.PenFile = "pen0003.bmp";  // not listed: the number rule gives position 8
  {
    Tfrm_pen d(&m);
    // The five built-in shapes come first and the files follow in the listed order, so a file's
    // row is 5 plus its position.
    const QStringList expect{"四角形", "円形", "三角形", "ひし形", "斜め線", "pen0000.jpg", "pen0000.bmp", "pen0001.jpg", "pen0002.bmp"};
    ASSERT_EQ(d.list_view->count(), expect.size());
    for (int i = 0; i < expect.size(); ++i) EXPECT_EQ(d.list_view->item(i)->text(), expect[i]);
    EXPECT_EQ(d.list_view->currentRow(), 8);
  }
  m.ToolPaintBrush.PenFile = "pen0001.jpg";  // the exact name wins over its number (6)
  {
    Tfrm_pen d(&m);
    // Row 7 is pen0001.jpg itself: after the five shapes come pen0000.jpg, pen0000.bmp and then
    // pen0001.jpg.
    EXPECT_EQ(d.list_view->currentRow(), 7);
    EXPECT_EQ(d.TipName, "pen0001.jpg");
    d.list_view->setCurrentRow(5);  // the 300 × 120 picture
    // The selected picture is wider than it is tall, and only the width scroll bar is enabled for
    // it.
    EXPECT_TRUE(d.scr_viewWidth->isEnabled());
    EXPECT_EQ(d.scr_viewWidth->maximum(), 156);
    EXPECT_FALSE(d.scr_viewHeight->isEnabled());
    EXPECT_EQ(d.lbl_file->text(), QString::fromUtf8("pen0000.jpg  (幅:300 高さ:120)"));
    EXPECT_EQ(d.PictureWidth, 300);
    d.list_view->setCurrentRow(2);
    // A built-in shape is labelled by its name alone, with no size.
    EXPECT_EQ(d.lbl_file->text(), QString::fromUtf8("三角形"));
    EXPECT_EQ(d.TipName, "三角形");
  }
}

TEST_F(BrushDialogs, PenValuesOkAndCancel) {
  Tfrm_main& m = Brush();
  {
    Tfrm_pen d(&m);
    // A non-number in the up-down's edit gives position 1, and 999 is held at 250. The trackbar
    // follows the up-down, and a trackbar move is passed back to it.
    d.edit[2]->setText(QStringLiteral("abc"));
    EXPECT_EQ(d.updw[2]->Position(), 1);
    d.edit[2]->setText(QStringLiteral("999"));
    EXPECT_EQ(d.updw[2]->Position(), 250);
    EXPECT_EQ(d.trk[2]->value(), 250);
    d.trk[0]->setValue(50);
    EXPECT_EQ(d.updw[0]->Position(), 50);
    d.btn_cancel_Click();
  }
  EXPECT_EQ(m.ToolPaintBrush.PenWidth, 20);  // Cancel leaves the record
  EXPECT_EQ(m.ToolPaintBrush.PenThick, 100);
  {
    Tfrm_pen d(&m);
    // Row 1 is the second built-in shape; OK writes it, width 7, density 50 and the cleared tablet
    // box into the record.
    d.list_view->setCurrentRow(1);
    d.edit[2]->setText(QStringLiteral("7"));
    d.edit[0]->setText(QStringLiteral("50"));
    d.chk_tabSize->setChecked(false);
    d.btn_ok_Click();
  }
  EXPECT_EQ(m.ToolPaintBrush.PenFile, "円形");
  EXPECT_EQ(m.ToolPaintBrush.PenWidth, 7);
  EXPECT_EQ(m.ToolPaintBrush.TabSize, 0);
  EXPECT_EQ(m.ToolPaintBrush.Tip->At(0, 3, 10), 127);  // rebuilt: circle 7 × 20 at density 50
  // The option bar shows the new tip: its name, a preview with grey 128 inside, one tablet marker.
  kavrin::ui::OptionBar& bar = kavrin::ui::OptionBarOf(m);
  EXPECT_EQ(bar.lbl_infoPen->text(), QString::fromUtf8("円形"));
  const QImage preview = bar.img_infoPen->pixmap().toImage();
  ASSERT_EQ(preview.size(), QSize(20, 20));
  // The preview is 20 × 20, with grey 128 at the centre and white 255 in the corner.
  EXPECT_EQ(qRed(preview.pixel(10, 10)), 128);
  EXPECT_EQ(qRed(preview.pixel(0, 0)), 255);
  // With TabSize cleared, only the second tablet image holds a picture.
  EXPECT_TRUE(bar.img_infoTab1->pixmap().isNull());
  EXPECT_FALSE(bar.img_infoTab2->pixmap().isNull());
  // Both option-bar button commands must be registered by name.
  EXPECT_NE(kavrin::ui::FindMainCommand("btn_infoPen_Click"), nullptr);
  EXPECT_NE(kavrin::ui::FindMainCommand("btn_infoClone_Click"), nullptr);
  // The shape tools' tablet boxes are disabled.
  m.ToolCode = 1612;
  kavrin::ResetToolSettings(m, 1612);
  Tfrm_pen d(&m);
  // After switching to code 1612 and resetting it, a new dialog opens with both tablet check boxes
  // disabled.
  EXPECT_FALSE(d.chk_tabSize->isEnabled());
  EXPECT_FALSE(d.chk_tabLevel->isEnabled());
}

TEST_F(BrushDialogs, ClonePreviewDragAndOk) {
  Tfrm_main& m = Window();
  ASSERT_TRUE(m.NewImage(40, 20));
  m.ToolPaintClone.Left = 50;
  m.ToolPaintClone.Top = 50;
  Tfrm_clone d(&m);
  // The 40 × 20 image is shown at 160 × 80, four preview pixels per image pixel.
  EXPECT_EQ(d.img_view->geometry(), QRect(10, 44, 160, 80));
  EXPECT_EQ(d.updw_width->Position(), 40);  // 50 held within −40..40
  d.edit_width->setText(QStringLiteral("-3"));
  d.edit_height->setText(QStringLiteral("2"));
  // A drag 8 preview pixels to the right: −3 + 40 × 8 / 160 = −1, wraps to 39.
  d.img_view_MouseDown(20, 20);
  d.img_view_MouseMove(28, 20);
  d.img_view_MouseUp(28, 20);
  EXPECT_EQ(d.edit_width->text(), QStringLiteral("39"));
  // OK copies the shown offsets into the record and builds the clone image at the document's width
  // of 40.
  d.btn_ok_Click();
  EXPECT_EQ(m.ToolPaintClone.Left, 39);
  EXPECT_EQ(m.ToolPaintClone.Top, 2);
  EXPECT_EQ(m.CloneImage.Width(), 40);
}

TEST_F(BrushDialogs, CloneOffsetTypedIsTheNumberOrZero) {
  Tfrm_main& m = Window();
  ASSERT_TRUE(m.NewImage(200, 100));
  // Each row holds the typed width and height text and the Left and Top that OK must store.
  struct Row {
    const char* width;
    const char* height;
    int32_t left, top;
  };
  const Row rows[] = {
      {"abc", "-7", 0, -7},      // not a number: 0
      {"", "x1", 0, 0},          // an empty text neither
      {"-", "12", 0, 12},        // a sign alone, as while a negative number is typed
      {"99999", "-500", 200, -100},  // kept within ±the picture's size
      {"-35", "5", -35, 5},
  };
  for (const Row& r : rows) {
    // Both offsets are set back to 50 and a new dialog is made for each row, so no row sees an
    // earlier row's result.
    m.ToolPaintClone.Left = 50;
    m.ToolPaintClone.Top = 50;
    Tfrm_clone d(&m);
    d.edit_width->setText(QString::fromUtf8(r.width));
    d.edit_height->setText(QString::fromUtf8(r.height));
    // The edit is not rewritten as text is typed; only OK turns the text into a number held within
    // range.
    EXPECT_EQ(d.edit_width->text(), QString::fromUtf8(r.width)) << "the text stays as typed";
    d.btn_ok_Click();
    EXPECT_EQ(m.ToolPaintClone.Left, r.left) << r.width;
    EXPECT_EQ(m.ToolPaintClone.Top, r.top) << r.height;
  }
}

}  // namespace
