// The four mask dialogs and the trims' window steps on the offscreen platform: opening values,
// remembered choices, a run with its one undo step, and the error paths.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "files/image_files.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/main_commands.h"
#include "mask/unit_maskBlur.h"
#include "mask/unit_maskHole.h"
#include "mask/unit_maskLoad.h"
#include "mask/unit_maskSize.h"
#include "tools/canvas_controller.h"
#include "tools/ui/canvas_input.h"
#include "ui/support/ui_fixture.h"

using kavrin::Bitmap;

namespace {

// Writes one grey level into all three channels of a pixel.
void SetLevel(Bitmap& b, int32_t x, int32_t y, uint8_t v) {
  uint8_t* p = b.Pixel(x, y);
  p[0] = p[1] = p[2] = v;
}

class MaskWindowTest : public KavrinUiTest {
 protected:
  // Shows the main window with a new w × h picture; EXPECT records a failed NewImage without
  // stopping the test.
  Tfrm_main& Doc(int32_t w, int32_t h) {
    Tfrm_main& m = Shown();
    EXPECT_TRUE(m.NewImage(w, h));
    return m;
  }
  // Shows `dlg` modally; `act` runs once it is up. Returns the dialog's result.
  static int Run(QDialog& dlg, std::function<void()> act) {
    // A zero-delay timer fires only once exec() has entered the dialog's event loop, so act runs
    // against a shown dialog.
    QTimer::singleShot(0, [act] { act(); });
    return dlg.exec();
  }
  // Answers the next message box with OK; its text lands in `seen`.
  static void AnswerBox(QString* seen) {
    QTimer::singleShot(0, [seen] {
      // If no message box is up when the timer fires, nothing is answered and seen stays as it
      // was.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        *seen = box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
  }
};

TEST_F(MaskWindowTest, BlurOpensWithItsDefaultsAndRemembersTheWeighting) {
  Tfrm_main& m = Doc(9, 7);
  {
    Tfrm_maskBlur dlg(&m);
    const int r = Run(dlg, [&] {
      EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("マスクをぼかす"));
      EXPECT_TRUE(dlg.rdo_sort[0]->isChecked());
      EXPECT_EQ(dlg.edit_level->text(), "2");
      EXPECT_EQ(dlg.edit_trans->text(), "0");
      dlg.rdo_sort[2]->click();
      dlg.edit_level->setText("x");  // no number: 1, kept within 2..20
      EXPECT_EQ(dlg.updw_level->Position(), 2);
      dlg.btn_cancel->click();
    });
    EXPECT_EQ(r, QDialog::Rejected);
  }
  // The weighting is stored even though the dialog was cancelled, and the next dialog opens with
  // it checked.
  EXPECT_EQ(m.MaskBlurSort, 2);
  Tfrm_maskBlur again(&m);
  Run(again, [&] {
    EXPECT_TRUE(again.rdo_sort[2]->isChecked());
    again.btn_cancel->click();
  });
}

TEST_F(MaskWindowTest, BlurRunChangesTheMaskWithOneUndoStep) {
  Tfrm_main& m = Doc(9, 7);
  // A single black mask pixel, committed as its own undo step so that the blur's step can be
  // counted on its own.
  SetLevel(m.DocMask, 4, 3, 0);
  m.RefreshMaskState();
  m.UndoRequest = kavrin::urPush;
  m.CommitAndRedraw();
  const int undo = m.UndoCount;
  m.MaskBlurSort = 0;
  Tfrm_maskBlur dlg(&m);
  EXPECT_EQ(Run(dlg, [&] { dlg.btn_ok->click(); }), QDialog::Accepted);
  // With weighting 0 the black pixel and its diagonal neighbour both end at 226, while the far
  // corner stays white.
  EXPECT_EQ(m.DocMask.Pixel(3, 2)[0], 226);
  EXPECT_EQ(m.DocMask.Pixel(4, 3)[2], 226);
  EXPECT_EQ(m.DocMask.Pixel(0, 0)[0], 255);
  EXPECT_EQ(m.UndoCount, undo + 1);
  EXPECT_EQ(m.ProgressBusy, 0);
  // One undo brings the single black pixel back.
  m.menu_editUndo_Click();
  EXPECT_EQ(m.DocMask.Pixel(4, 3)[0], 0);
}

TEST_F(MaskWindowTest, HoleRunAndRememberedNeighbourhood) {
  Tfrm_main& m = Doc(12, 7);
  // A black line right across row 3.
  for (int32_t x = 0; x < 12; ++x) SetLevel(m.DocMask, x, 3, 0);
  const Bitmap line = m.DocMask;
  {
    Tfrm_maskHole dlg(&m);
    Run(dlg, [&] {
      EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("マスク内にある穴の削除"));
      EXPECT_TRUE(dlg.rdo_sort[0]->isChecked());
      EXPECT_EQ(dlg.edit_loop->text(), "1");
      dlg.btn_ok->click();  // N4: the line stays
    });
  }
  EXPECT_EQ(m.DocMask.Pixel(5, 3)[0], 0);
  {
    Tfrm_maskHole dlg(&m);
    Run(dlg, [&] {
      dlg.rdo_sort[1]->click();
      dlg.btn_ok->click();  // N8: it goes
    });
  }
  // The chosen neighbourhood, rdo_sort index 1, is stored in MaskHoleSort.
  EXPECT_EQ(m.MaskHoleSort, 1);
  EXPECT_EQ(m.DocMask.Pixel(5, 3)[0], 255);
}

TEST_F(MaskWindowTest, LoadIntoAUserRectangle) {
  Tfrm_main& m = Doc(60, 50);
  Bitmap file;
  // An all-black 8 × 8 mask file.
  file.SetSize(8, 8, 0, 0, 0);
  kavrin::WriteMaskFile(Home("square.msk"), file);
  m.MaskLoadPath = Home("square.msk");
  m.MaskLoadDelete = 0;
  Tfrm_maskLoad dlg(&m);
  Run(dlg, [&] {
    EXPECT_EQ(dlg.edit_width->text(), "8");  // the file's size
    EXPECT_EQ(dlg.edit_height->text(), "8");
    EXPECT_FALSE(dlg.edit_left->isEnabled());
    EXPECT_FALSE(dlg.chk_delete->isChecked());
    // The second placement choice enables the position and size fields, which start disabled.
    dlg.rdo_sort[1]->click();
    EXPECT_TRUE(dlg.edit_left->isEnabled());
    EXPECT_TRUE(dlg.updw_height->isEnabled());
    dlg.edit_left->setText("10");
    dlg.edit_top->setText("10");
    dlg.edit_width->setText("20");
    dlg.edit_height->setText("20");
    dlg.btn_ok->click();
  });
  // The 8 × 8 file is stretched over x and y 10 to 29, so column 29 is the last black one, and
  // columns 30 and 9 stay white.
  EXPECT_EQ(m.MaskLoadSort, 1);
  EXPECT_EQ(m.DocMask.Pixel(10, 10)[0], 0);
  EXPECT_EQ(m.DocMask.Pixel(29, 29)[0], 0);
  EXPECT_EQ(m.DocMask.Pixel(30, 29)[0], 255);
  EXPECT_EQ(m.DocMask.Pixel(9, 10)[0], 255);
}

TEST_F(MaskWindowTest, LoadOfABrokenFileWarnsAndKeepsTheMask) {
  Tfrm_main& m = Doc(20, 10);
  SetLevel(m.DocMask, 3, 3, 7);
  const Bitmap before = m.DocMask;
  WriteFile("broken.msk", "not a picture at all");
  m.MaskLoadPath = Home("broken.msk");
  QString seen;
  AnswerBox(&seen);
  Tfrm_maskLoad dlg(&m);
  // With the broken file the dialog ends rejected during exec() without any action from the test;
  // only the error box answer queued above is needed.
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  EXPECT_EQ(seen, QString::fromUtf8("エラーが発生しました !"));
  EXPECT_EQ(m.DocMask, before);
}

TEST_F(MaskWindowTest, SizeShowsTheBoxAndScalesIt) {
  Tfrm_main& m = Doc(200, 120);
  for (int32_t y = 20; y < 50; ++y)
    for (int32_t x = 10; x < 60; ++x) SetLevel(m.DocMask, x, y, 0);
  const Bitmap before = m.DocMask;
  {
    Tfrm_maskSize dlg(&m);
    Run(dlg, [&] {
      // The opening labels show the black box's bounds: x 10 to 59 and y 20 to 49 give left 10,
      // top 20, width 50 and height 30.
      EXPECT_EQ(dlg.lbl_left2->text(), "10");
      EXPECT_EQ(dlg.lbl_top2->text(), "20");
      EXPECT_EQ(dlg.lbl_width2->text(), "50");
      EXPECT_EQ(dlg.lbl_height2->text(), "30");
      EXPECT_EQ(dlg.edit_width->text(), "50");
      EXPECT_TRUE(dlg.rdo_choice[1]->isChecked());
      dlg.btn_ok->click();  // the values at opening: no change
    });
  }
  EXPECT_EQ(m.DocMask, before);
  {
    Tfrm_maskSize dlg(&m);
    Run(dlg, [&] {
      // Choice 0 with 100 × 60 keeps the top-left at (10, 20), so the box now covers x 10 to 109
      // and y 20 to 79.
      dlg.rdo_choice[0]->click();
      dlg.edit_width->setText("100");
      dlg.edit_height->setText("60");
      dlg.btn_ok->click();
    });
  }
  EXPECT_EQ(m.MaskSizeChoice, 0);
  EXPECT_EQ(m.DocMask.Pixel(109, 79)[0], 0);
  EXPECT_EQ(m.DocMask.Pixel(110, 79)[0], 255);
  EXPECT_EQ(m.DocMask.Pixel(109, 80)[0], 255);
}

TEST_F(MaskWindowTest, SizeWithoutSelectionClosesWithoutChange) {
  Tfrm_main& m = Doc(20, 10);
  const int undo = m.UndoCount;
  Tfrm_maskSize dlg(&m);
  // With no mask the dialog rejects at once and adds no undo step.
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  EXPECT_EQ(m.UndoCount, undo);
}

TEST_F(MaskWindowTest, TrimThroughTheCanvasResetsTheZoomBox) {
  Tfrm_main& m = Doc(100, 80);
  kavrin::ui::InstallMainCommands();
  // The zoom box and Zoom are both set to 50, so screen offsets double into image coordinates.
  m.cmb_viewZoom->setEditText("50");
  m.Zoom = 50;
  m.ToolCode = 1301;
  const int undo = m.UndoCount;
  auto& c = kavrin::ui::CanvasInputOf(m).Controller();
  // At zoom 50 a screen offset of 5 is image 10 and 15 is image 30; the inclusive span 10 to 30
  // leaves a picture 21 pixels square.
  c.Press(1, m.ScrollOffset.x + 5, m.ScrollOffset.y + 5);  // image (10, 10)
  c.Move(m.ScrollOffset.x + 15, m.ScrollOffset.y + 15);
  c.Release(1, m.ScrollOffset.x + 15, m.ScrollOffset.y + 15);  // image (30, 30)
  EXPECT_EQ(m.DocImage.Width(), 21);
  EXPECT_EQ(m.ImageWidth, 21);
  // After the trim the zoom box reads 100 and the size label follows the new picture.
  EXPECT_EQ(m.cmb_viewZoom->currentText(), "100");
  EXPECT_EQ(m.lbl_mainSize->text(), "[ 21 x 21 ] ");
  EXPECT_EQ(m.UndoCount, undo + 1);
  m.menu_editUndo_Click();
  EXPECT_EQ(m.DocImage.Width(), 100);
}

}  // namespace
