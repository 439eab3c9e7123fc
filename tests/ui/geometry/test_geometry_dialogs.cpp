// The five geometry dialogs on the real main window (offscreen): the resize lock and method,
// the expand margins and colour, the rotation angle fields, the shear preview, and that every
// "実行" commits one undo step while キャンセル and failures leave the document alone.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <functional>
#include <memory>

#include "app/ui/dialog_controls.h"
#include "app/unit_color.h"
#include "geometry/unit_imgExpand.h"
#include "geometry/unit_imgRoll.h"
#include "geometry/unit_imgScale.h"
#include "geometry/unit_imgVarietyH.h"
#include "geometry/unit_imgVarietyW.h"
#include "ui/dialogs/dialogs_fixture.h"

using namespace kavrin;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Types `text` over the whole field, as one edit.
void Type(QLineEdit* e, const char* text) {
  e->selectAll();
  e->insert(QString::fromUtf8(text));
}

class GeometryDialogTest : public DialogTest {
 protected:
  // Answers the message box that a run shows after its worker ends (the run's own event loop
  // comes first, so the box is looked for until it appears).
  static void AnswerBoxAfterRun(QString* seen) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      *seen = box->text();
      box->button(QMessageBox::Ok)->click();
      timer->deleteLater();
      timer->stop();
    });
    timer->start(20);
  }

  Tfrm_main& Doc(int32_t w, int32_t h) {
    Tfrm_main& m = Main();
    EXPECT_TRUE(m.NewImage(w, h));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = m.DocImage.Pixel(x, y);
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = 7;
      }
    return m;
  }
};

TEST_F(GeometryDialogTest, ResizeLockFollowsTypedValues) {
  Tfrm_main& m = Doc(640, 480);
  Tfrm_imgScale d(&m);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.lbl_width2->text(), "640");
  EXPECT_EQ(d.lbl_height2->text(), "480");
  EXPECT_EQ(d.edit_intWidth->text(), "640");
  EXPECT_EQ(d.edit_intHeight->text(), "480");
  EXPECT_EQ(d.edit_perWidth->text(), "100");
  EXPECT_EQ(d.lbl_size2->text(), "900 KByte");
  EXPECT_TRUE(d.rdo_choice[2]->isChecked());  // "3次補間法" at the first opening
  EXPECT_EQ(d.rdo_choice[2]->text(), U("3次補間法"));

  d.chk_propotion->click();
  EXPECT_FALSE(d.edit_perHeight->isEnabled());
  EXPECT_EQ(d.lbl_perWidth2->text(), "%");
  Type(d.edit_perWidth, "50");
  EXPECT_EQ(d.edit_perHeight->text(), "50");
  EXPECT_EQ(d.edit_intWidth->text(), "320");
  EXPECT_EQ(d.edit_intHeight->text(), "240");
  EXPECT_EQ(d.lbl_size2->text(), "225 KByte");

  Type(d.edit_intWidth, "100");
  EXPECT_EQ(d.edit_intHeight->text(), "75");
  EXPECT_EQ(d.edit_perWidth->text(), "15");
  EXPECT_EQ(d.edit_perHeight->text(), "15");

  Type(d.edit_perWidth, "33");
  EXPECT_EQ(d.edit_intWidth->text(), "211");
  EXPECT_EQ(d.edit_intHeight->text(), "158");
  EXPECT_EQ(d.lbl_size2->text(), "97 KByte");
  EXPECT_EQ(d.SyncBusy(), 0);

  // An arrow of the percent spin steps it and the lock follows.
  d.updw_perWidth->UpButton()->click();
  EXPECT_EQ(d.edit_perWidth->text(), "34");
  EXPECT_EQ(d.edit_intHeight->text(), "163");

  // Lock off again: a pixel edit moves nothing else.
  d.chk_propotion->click();
  EXPECT_EQ(d.lbl_perHeight2->text(), U("% (高さ)"));
  Type(d.edit_intHeight, "");  // an empty edit keeps its spin
  EXPECT_EQ(d.updw_intHeight->Position(), 163);
  Type(d.edit_intWidth, "99999");
  EXPECT_EQ(d.edit_intWidth->text(), "32000");
  EXPECT_EQ(d.edit_perWidth->text(), "34");
  d.reject();
}

TEST_F(GeometryDialogTest, ResizeRunsOrCancels) {
  Tfrm_main& m = Doc(640, 480);
  const Bitmap original = m.DocImage;
  const int32_t undo = m.UndoCount;
  {
    // A method clicked, then キャンセル: the method is remembered, nothing else changes.
    Tfrm_imgScale d(&m);
    d.show();
    QApplication::processEvents();
    d.rdo_choice[0]->click();
    Type(d.edit_perWidth, "50");
    d.btn_cancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  EXPECT_EQ(m.ImgScaleChoice, 0);
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, undo);

  Tfrm_imgScale d(&m);
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.rdo_choice[0]->isChecked());
  EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);  // no close box
  Type(d.edit_perWidth, "50");
  Type(d.edit_perHeight, "25");
  d.btn_ok->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(m.ImageWidth, 320);
  ASSERT_EQ(m.ImageHeight, 120);
  EXPECT_EQ(m.DocImage.Pixel(3, 5)[0], 6);  // nearest: column 6 of row 20
  EXPECT_EQ(m.DocImage.Pixel(3, 5)[1], 20);
  EXPECT_EQ(m.UndoCount, undo + 1);
}

TEST_F(GeometryDialogTest, ExpandMarginsColourAndFailure) {
  Tfrm_main& m = Doc(100, 50);
  const int32_t undo = m.UndoCount;
  Tfrm_imgExpand d(&m);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.lbl_width2->text(), "100");
  EXPECT_EQ(d.lbl_size2->text(), "14 KByte");
  Type(d.edit_left, "10");
  EXPECT_EQ(d.lbl_size2->text(), "16 KByte");  // 110 × 50 × 3 / 1024
  Type(d.edit_top, "abc");
  EXPECT_EQ(d.edit_top->text(), "0");
  Type(d.edit_right, "40000");
  EXPECT_EQ(d.edit_right->text(), "32000");
  Type(d.edit_right, "0");
  d.updw_bottom->UpButton()->click();
  EXPECT_EQ(d.edit_bottom->text(), "1");
  EXPECT_EQ(d.lbl_size2->text(), "16 KByte");
  Type(d.edit_bottom, "0");

  // The colour button opens the chooser for "imgExpand"; its OK paints the swatch.
  OnNextModal([](QWidget* w) {
    auto* c = qobject_cast<Tfrm_color*>(w);
    ASSERT_NE(c, nullptr);
    c->Red = 255;
    c->Green = 0;
    c->Blue = 0;
    c->btn_ok_Click();
  });
  d.btn_color->click();
  EXPECT_EQ(m.ColorTargetKey, "imgExpand");
  EXPECT_EQ(m.ColorImgExpand, (TColorSlot{255, 0, 0}));
  EXPECT_EQ(d.shp_color->Color(), QColor(255, 0, 0));

  d.btn_ok->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(m.ImageWidth, 110);
  ASSERT_EQ(m.ImageHeight, 50);
  EXPECT_EQ(m.DocImage.Pixel(9, 3)[2], 255);
  EXPECT_EQ(m.DocImage.Pixel(9, 3)[0], 0);
  EXPECT_EQ(m.DocImage.Pixel(10, 3)[0], 0);  // old column 0
  EXPECT_EQ(m.DocImage.Pixel(10, 3)[1], 3);
  EXPECT_EQ(m.UndoCount, undo + 1);

  // Margins too large to allocate: a message, the document kept, the buttons usable again.
  Tfrm_imgExpand big(&m);
  big.show();
  QApplication::processEvents();
  for (QLineEdit* e : {big.edit_left, big.edit_right, big.edit_top, big.edit_bottom}) Type(e, "32000");
  const Bitmap before = m.DocImage;
  QString seen;
  AnswerBoxAfterRun(&seen);
  big.btn_ok->click();
  EXPECT_EQ(seen, U("エラーが発生しました !"));
  EXPECT_EQ(m.DocImage, before);
  EXPECT_EQ(m.UndoCount, undo + 1);
  EXPECT_TRUE(big.btn_ok->isEnabled());
  EXPECT_TRUE(big.btn_cancel->isEnabled());
  EXPECT_TRUE(big.isVisible());
  big.btn_cancel->click();
  EXPECT_EQ(big.result(), QDialog::Rejected);
}

TEST_F(GeometryDialogTest, RotateFieldsAndRuns) {
  Tfrm_main& m = Doc(200, 100);
  const Bitmap original = m.DocImage;
  const int32_t undo = m.UndoCount;
  {
    Tfrm_imgRoll d(&m);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.lbl_res->text(), U("時計回りに 0.00°回転する"));
    EXPECT_TRUE(d.chk_quality->isChecked());
    d.updw_int->DownButton()->click();  // wraps to 359
    EXPECT_EQ(d.edit_int->text(), "359");
    d.updw_dec->DownButton()->click();
    EXPECT_EQ(d.lbl_res->text(), U("時計回りに 359.99°回転する"));
    d.updw_dec->UpButton()->click();  // 99 wraps to 0
    EXPECT_EQ(d.edit_dec->text(), "0");
    Type(d.edit_dec, "5");
    EXPECT_EQ(d.lbl_res->text(), U("時計回りに 359.05°回転する"));
    d.updw_dec->UpButton()->click();  // one step inside the range
    EXPECT_EQ(d.lbl_res->text(), U("時計回りに 359.06°回転する"));
    Type(d.edit_int, "720");
    EXPECT_EQ(d.edit_int->text(), "359");
    d.chk_quality->click();  // remembered although the dialog is cancelled
    d.btn_cancel->click();
  }
  EXPECT_EQ(m.ImgRollQuality, 0);
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, undo);
  {
    // 0.00°: unchanged, one undo step.
    Tfrm_imgRoll d(&m);
    d.show();
    QApplication::processEvents();
    EXPECT_FALSE(d.chk_quality->isChecked());
    d.btn_ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, undo + 1);
  {
    Tfrm_imgRoll d(&m);
    d.show();
    QApplication::processEvents();
    Type(d.edit_int, "90");
    d.btn_ok->click();
  }
  ASSERT_EQ(m.ImageWidth, 100);
  ASSERT_EQ(m.ImageHeight, 200);
  EXPECT_EQ(m.DocImage.Pixel(99, 0)[0], 0);  // old (0, 0)
  EXPECT_EQ(m.DocImage.Pixel(99, 0)[1], 0);
  EXPECT_EQ(m.DocImage.Pixel(0, 0)[1], 99);  // old bottom-left
  EXPECT_EQ(m.UndoCount, undo + 2);
}

TEST_F(GeometryDialogTest, ShearPreviewAndRun) {
  Tfrm_main& m = Doc(1600, 1200);
  {
    Tfrm_imgVarietyH d(&m);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), U("せん断的変形 縦方向"));
    EXPECT_EQ(d.lbl_res->text(), U("変形しない"));
    EXPECT_EQ(d.img_view->geometry(), QRect(0, 0, 160, 120));
    d.scr_h->setValue(100);
    EXPECT_EQ(d.lbl_res->text(), U("上方向に 100 px 変形する"));
    EXPECT_EQ(d.img_view->geometry(), QRect(0, -5, 160, 130));
    EXPECT_EQ(d.ThumbImage.Height(), 130);
    // Quality and colour are stored at once but do not redraw the preview.
    const Bitmap shown = d.ThumbImage;
    d.chk_quality->click();
    EXPECT_EQ(m.ImgVarietyHQuality, 0);
    EXPECT_EQ(d.ThumbImage, shown);
    d.scr_h->setValue(-30);
    EXPECT_EQ(d.lbl_res->text(), U("下方向に 30 px 変形する"));
    d.btn_cancel->click();
  }
  Tfrm_main& s = Doc(300, 200);
  const int32_t undo = s.UndoCount;
  Tfrm_imgVarietyH d(&s);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.img_view->geometry(), QRect(0, 7, 160, 106));  // fitted to 160 wide, centred
  d.scr_h->setValue(-1000);
  d.btn_ok->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(s.ImageWidth, 300);
  ASSERT_EQ(s.ImageHeight, 1200);
  EXPECT_EQ(s.DocImage.Pixel(299, 1000)[1], 0);
  EXPECT_EQ(s.UndoCount, undo + 1);
  EXPECT_EQ(s.MaskState, mdNoMask);

  Tfrm_imgVarietyW w(&s);
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.windowTitle(), U("せん断的変形 横方向"));
  w.scr_w->setValue(7);
  EXPECT_EQ(w.lbl_res->text(), U("右方向に 7 px 変形する"));
  w.btn_cancel->click();
}

TEST_F(GeometryDialogTest, ColourButtonsAndSwatchesEditTheirOwnSlot) {
  // Each dialog's colour button (or a release of the mouse on its swatch) opens the chooser for
  // its own slot; the chooser's OK writes the slot and paints that dialog's swatch. The colour
  // is kept although the dialog is cancelled, and the shear preview is not redrawn.
  Tfrm_main& m = Doc(300, 200);
  struct Case {
    const char* key;
    std::function<std::unique_ptr<ui::GeometryDialog>()> make;
    TColorSlot* slot;
    bool swatch;  // use the swatch instead of the button
  } cases[] = {
      {"imgExpand", [&m] { return std::make_unique<Tfrm_imgExpand>(&m); }, &m.ColorImgExpand, false},
      {"imgRoll", [&m] { return std::make_unique<Tfrm_imgRoll>(&m); }, &m.ColorImgRoll, true},
      {"imgVarietyW", [&m] { return std::make_unique<Tfrm_imgVarietyW>(&m); }, &m.ColorImgVarietyW, false},
      {"imgVarietyH", [&m] { return std::make_unique<Tfrm_imgVarietyH>(&m); }, &m.ColorImgVarietyH, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::unique_ptr<ui::GeometryDialog> d = c.make();
    d->show();
    QApplication::processEvents();
    auto* swatch = d->findChild<ui::ColorSwatch*>(QStringLiteral("shp_color"));
    auto* button = d->findChild<QAbstractButton*>(QStringLiteral("btn_color"));
    ASSERT_TRUE(swatch && button) << c.key;
    EXPECT_EQ(swatch->Color(), QColor(255, 255, 255)) << c.key;  // white at start
    EXPECT_EQ(button->toolTip(), U("色設定"));
    auto* view = d->findChild<QLabel*>(QStringLiteral("img_view"));
    const QImage before = view ? view->pixmap().toImage() : QImage();
    const int r = 10 + n++;
    OnNextModal([r](QWidget* w) {
      auto* chooser = qobject_cast<Tfrm_color*>(w);
      ASSERT_NE(chooser, nullptr);
      chooser->Red = r;
      chooser->Green = 20;
      chooser->Blue = 30;
      chooser->btn_ok_Click();
    });
    if (c.swatch)
      Mouse(swatch, QEvent::MouseButtonRelease, 3, 3);
    else
      button->click();
    EXPECT_EQ(m.ColorTargetKey, c.key);
    EXPECT_EQ(*c.slot, (TColorSlot{static_cast<int16_t>(r), 20, 30})) << c.key;
    EXPECT_EQ(swatch->Color(), QColor(r, 20, 30)) << c.key;
    if (view) EXPECT_EQ(view->pixmap().toImage(), before) << c.key;
    d->reject();
  }
  EXPECT_EQ(m.ColorImgExpand, (TColorSlot{10, 20, 30}));
}

TEST_F(GeometryDialogTest, MenuCommandsOpenTheDialogs) {
  Tfrm_main& m = Doc(20, 10);
  struct Case {
    const char* action;
    const char* dialog;
  } cases[] = {{"menu_imageScale", "frm_imgScale"},       {"menu_imageExpand", "frm_imgExpand"},
               {"menu_imageRoll4", "frm_imgRoll"},         {"menu_imageVariety1", "frm_imgVarietyW"},
               {"menu_imageVariety2", "frm_imgVarietyH"}};
  for (const Case& c : cases) {
    QString seen;
    OnNextModal([&seen](QWidget* w) {
      seen = w->objectName();
      static_cast<QDialog*>(w)->reject();
    });
    m.Action(QString::fromLatin1(c.action))->trigger();
    EXPECT_EQ(seen, QString::fromLatin1(c.dialog)) << c.action;
  }
}

}  // namespace
