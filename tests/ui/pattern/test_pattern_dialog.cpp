// The pattern dialog on the offscreen platform: the texture list, the stored texture's position,
// the rate limits, the preview's scroll bars, OK and Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <filesystem>

#include "files/image_files.h"
#include "app/ui/dialog_controls.h"
#include "tools/tool_settings.h"
#include "tools/unit_pattern.h"
#include "ui/support/ui_fixture.h"

namespace {

// Fixture for the texture dialog: helpers write pictures into home_/resources/bmp/texture, where
// the tests expect the dialog to find its list, and prepare the main window's tool record before
// any dialog is built.
class PatternDialog : public KavrinUiTest {
 protected:
  // Writes a w × h picture of one colour (blue 10, green 200, red 30 in SetSize's order). A name
  // ending in .jpg goes through the JPEG writer and any other name through the BMP writer, so the
  // extension alone decides the format.
  void Picture(const std::string& name, int w = 8, int h = 8) {
    const auto folder = home_ / "resources" / "bmp" / "texture";
    std::filesystem::create_directories(folder);
    kavrin::Bitmap b;
    b.SetSize(w, h, 10, 200, 30);
    const std::string path = (folder / name).string();
    if (name.ends_with(".jpg"))
      kavrin::WriteJpegFile(path, b, 90);
    else
      kavrin::WriteBmpFile(path, b);
  }
  // Writes one default picture for each number from `from` to `to` inclusive, named by tex%04d
  // plus ext: n = 3 with .bmp gives tex0003.bmp.
  void Numbered(int from, int to, const char* ext = ".bmp") {
    for (int n = from; n <= to; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "tex%04d%s", n, ext);
      Picture(name);
    }
  }
  // Sets the tool code and resets the tool settings for that same code, so each test starts from a
  // default record that the dialog then reads.
  Tfrm_main& Fill() {
    Tfrm_main& m = Window();
    m.ToolCode = 1703;
    kavrin::ResetToolSettings(m, 1703);
    return m;
  }
};

TEST_F(PatternDialog, ListsJpegBeforeBitmapOfOneNumber) {
  Picture("tex0000.jpg");
  Picture("tex0001.bmp");
  Picture("tex0001.jpg");
  Tfrm_main& m = Fill();
  Tfrm_pattern d(&m);
  // Within number 0001 the .jpg is listed before the .bmp, though both files exist.
  const QStringList expect{"tex0000.jpg", "tex0001.jpg", "tex0001.bmp"};
  ASSERT_EQ(d.list_view->count(), expect.size());
  for (int i = 0; i < expect.size(); ++i) EXPECT_EQ(d.list_view->item(i)->text(), expect[i]);
}

TEST_F(PatternDialog, StoredTextureSelectsItsPosition) {
  struct Case {
    const char* file;
    int row;
  };
  // Rows 0..9 hold tex0000.bmp..tex0009.bmp and rows 10..15 hold tex1000.jpg..tex1005.jpg, sixteen
  // rows in all.
  Numbered(0, 9);
  Numbered(1000, 1005, ".jpg");
  Tfrm_main& m = Fill();
  // tex1003.jpg: the ten of the first block, then 1003 − 1000 = 13; a missing number by the rule;
  // a number beyond the list: the last item.
  const Case cases[] = {{"tex0002.bmp", 2}, {"tex1003.jpg", 13}, {"tex0004.jpg", 4}, {"tex1900.bmp", 15}};
  for (const Case& c : cases) {
    m.ToolCrushPattern.File = c.file;
    // Each case builds a new dialog after setting File, so the selected row comes from the record
    // as it stands at construction.
    Tfrm_pattern d(&m);
    EXPECT_EQ(d.list_view->currentRow(), c.row) << c.file;
    EXPECT_EQ(d.lbl_file->text(), d.list_view->item(c.row)->text()) << c.file;
  }
}

TEST_F(PatternDialog, RateLimitsAndPreviewBars) {
  Picture("tex0000.bmp", 100, 100);
  Picture("tex0001.bmp", 400, 400);
  Tfrm_main& m = Fill();
  Tfrm_pattern d(&m);
  d.edit_rate->setText(QStringLiteral("0"));
  EXPECT_EQ(d.updw_rate->Position(), 1);
  d.edit_rate->setText(QStringLiteral("5000"));
  EXPECT_EQ(d.updw_rate->Position(), 1000);
  d.edit_rate->setText(QStringLiteral("x"));
  EXPECT_EQ(d.updw_rate->Position(), 1);
  // A 100 × 100 picture leaves both bars off. Row 1 picks the 400 × 400 picture, which turns them
  // on with maximum 256, and a value of 30 shifts the full-size image left by 30.
  EXPECT_FALSE(d.scr_viewWidth->isEnabled());
  EXPECT_FALSE(d.scr_viewHeight->isEnabled());
  d.list_view->setCurrentRow(1);
  EXPECT_TRUE(d.scr_viewWidth->isEnabled());
  EXPECT_TRUE(d.scr_viewHeight->isEnabled());
  EXPECT_EQ(d.scr_viewWidth->maximum(), 256);
  EXPECT_EQ(d.scr_viewHeight->maximum(), 256);
  d.scr_viewWidth->setValue(30);
  EXPECT_EQ(d.img_view->x(), -30);
  EXPECT_EQ(d.img_view->width(), 400);
}

TEST_F(PatternDialog, CancelKeepsTheRecordOkWritesAndRebuilds) {
  Numbered(0, 2);
  Tfrm_main& m = Window();
  ASSERT_TRUE(m.NewImage(30, 20));
  m.ToolCode = 1703;
  kavrin::ResetToolSettings(m, 1703);
  const kavrin::TCrushPatternSettings before = m.ToolCrushPattern;
  // Cleared so that an empty pattern after Cancel shows that no rebuild happened. The inner blocks
  // destroy each dialog before the record is checked.
  m.PatternImage.Clear();
  {
    Tfrm_pattern d(&m);
    d.list_view->setCurrentRow(2);
    d.edit_rate->setText(QStringLiteral("250"));
    d.chk_flipH->setChecked(true);
    d.btn_cancel_Click();
  }
  EXPECT_EQ(m.ToolCrushPattern.File, before.File);
  EXPECT_EQ(m.ToolCrushPattern.Rate, before.Rate);
  EXPECT_EQ(m.ToolCrushPattern.FlipH, before.FlipH);
  EXPECT_TRUE(m.PatternImage.Empty());  // not rebuilt
  {
    Tfrm_pattern d(&m);
    d.list_view->setCurrentRow(2);
    d.edit_rate->setText(QStringLiteral("250"));
    d.cmb_spin->setCurrentIndex(3);
    d.chk_flipP->setChecked(true);
    d.btn_ok_Click();
  }
  EXPECT_EQ(m.ToolCrushPattern.File, "tex0002.bmp");
  EXPECT_EQ(m.ToolCrushPattern.Rate, 250);
  EXPECT_EQ(m.ToolCrushPattern.Spin, 3);
  EXPECT_EQ(m.ToolCrushPattern.FlipP, 1);
  EXPECT_EQ(m.PatternImage.Width(), 30);  // rebuilt to the document's size
  EXPECT_EQ(m.PatternImage.Height(), 20);
}

}  // namespace
