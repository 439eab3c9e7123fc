// The radial blur, motion blur, ripple and JPEG noise dialogs: opening values, points placed with
// the mouse, previews, applies and a cancelled apply.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "effects/unit_effCircle.h"
#include "effects/unit_effMotion.h"
#include "effects/unit_effNoise.h"
#include "effects/unit_effRadial.h"
#include "effects_fixture.h"

namespace {

// A press and release with the left button at (x, y) of a widget, delivered as events.
void ClickAt(QWidget* w, int x, int y) {
  // The same point is sent as the local and the global position; sendEvent delivers each event at
  // once, without the event loop.
  const QPointF at(x, y);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

std::vector<int> Positions(const TEffectFrameDialog& d) {
  std::vector<int> v;
  // One value per slider in scr_set order, so a dialog's whole slider state can be compared in one
  // check.
  for (QScrollBar* b : d.scr_set) v.push_back(b->value());
  return v;
}

TEST_F(EffectDialogTest, RadialOpensCentredAndAClickMovesTheCentre) {
  Main(1000, 700);
  Tfrm_effRadial& d = Dialog<Tfrm_effRadial>();
  EXPECT_EQ(d.windowTitle().toStdString(), "放射ぼかし");
  // The centre opens at half the document size, (500, 350) in document pixels, and CenterX/CenterY
  // at half the 180 × 126 thumbnail.
  EXPECT_EQ(Positions(d), (std::vector<int>{500, 350, 100, 50, 10000, 1, 100, 100, 100}));
  EXPECT_EQ(d.scr_set[0]->maximum(), 1000);
  EXPECT_EQ(Text(d.lbl_set1[2]), "放射線の精度 :");
  EXPECT_EQ(Text(d.lbl_set2[4]), "10000");
  EXPECT_EQ(d.CenterX, 90);
  EXPECT_EQ(d.CenterY, 63);
  EXPECT_FALSE(d.scr_setH->isEnabled());
  EXPECT_EQ(d.cmb_range->count(), 4);
  // A click maps thumbnail pixels to document pixels: 45 × 1000 / 180 = 250, and 100 × 700 / 126 =
  // 555.5, truncated to 555.
  ClickAt(d.img_viewBefore, 45, 100);
  EXPECT_EQ(d.scr_set[0]->value(), 250);
  EXPECT_EQ(d.scr_set[1]->value(), 555);
  EXPECT_EQ(d.CenterX, 45);
  ClickAt(d.img_viewBefore, 90, 63);
  EXPECT_EQ(d.scr_set[0]->value(), 500);
  EXPECT_EQ(d.scr_set[1]->value(), 350);
  // The mark: 24 inverted pixels per stroke, the centre inverted twice keeps its colour.
  const QImage mark = d.img_viewBefore->pixmap().toImage();
  const kavrin::Bitmap& t = d.ThumbImage;
  auto same = [&](int x, int y) {
    const uint8_t* p = t.Pixel(x, y);
    return mark.pixelColor(x, y) == QColor(p[2], p[1], p[0]);
  };
  // The horizontal stroke covers x 78 to 101, which is 24 pixels. The centre lies on both strokes,
  // so it is inverted twice and matches the thumbnail, as do x 77 and x 102 just outside.
  EXPECT_TRUE(same(90, 63));
  EXPECT_FALSE(same(78, 63));
  EXPECT_FALSE(same(101, 63));
  EXPECT_TRUE(same(102, 63));
  EXPECT_TRUE(same(77, 63));
}

TEST_F(EffectDialogTest, RadialPreviewRunsOnTheThumbnailAndApplyOnTheDocument) {
  Tfrm_main& m = Main(360, 240);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  Tfrm_effRadial& d = Dialog<Tfrm_effRadial>();
  d.scr_set[2]->setValue(8);
  d.btn_view_Click();
  ASSERT_FALSE(d.img_viewAfter->pixmap().isNull());
  // 360 × 240 gives a 180 × 120 preview, centred 30 pixels down from y 244.
  EXPECT_EQ(d.img_viewAfter->geometry(), QRect(12, 244 + 30, 180, 120));
  EXPECT_EQ(Text(d.lbl_viewGet2).rfind("全体で約 ", 0), 0u);
  // Shares 0: the apply changes nothing but still records its step.
  for (int k = 6; k < 9; ++k) d.scr_set[k]->setValue(0);
  d.btn_ok_Click();
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(EffectDialogTest, RadialCancelledApplyKeepsTheDocumentAndAddsAStep) {
  Tfrm_main& m = Main(1600, 1200);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  Tfrm_effRadial& d = Dialog<Tfrm_effRadial>();
  // A large document and a precision of 500 keep the run going past 100 ms, so the timer finds it
  // running and presses Cancel mid-run.
  d.scr_set[2]->setValue(500);
  QTimer::singleShot(100, [&] {
    EXPECT_TRUE(d.Running());
    EXPECT_FALSE(d.btn_ok->isEnabled());
    d.btn_cancel->click();
  });
  d.btn_ok_Click();
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_FALSE(d.isVisible());
  // The cancel flag is still 1 after the dialog closes.
  EXPECT_EQ(m.EffectCancel.load(), 1);
}

TEST_F(EffectDialogTest, MotionOpeningValuesAClickAndTheAngleLabel) {
  Main(1800, 1200);
  Tfrm_effMotion& d = Dialog<Tfrm_effMotion>();
  EXPECT_EQ(d.windowTitle().toStdString(), "モーションブラー");
  // Both points open at the document centre (900, 600).
  EXPECT_EQ(Positions(d), (std::vector<int>{900, 600, 900, 600, 25, 3000, 255, 255, 255, 100, 100, 100}));
  EXPECT_EQ(d.scr_set[0]->minimum(), -1800);
  // The angle label is the value divided by 100 with two decimals: 3000 reads "30.00" and −1205
  // reads "-12.05".
  EXPECT_EQ(Text(d.lbl_set2[5]), "30.00");
  d.scr_set[5]->setValue(-1205);
  EXPECT_EQ(Text(d.lbl_set2[5]), "-12.05");
  EXPECT_TRUE(d.rdo_set01->isChecked());
  EXPECT_TRUE(d.scr_setH->isEnabled());
  EXPECT_EQ(d.scr_setH->maximum(), 132);
  // The 1800 × 1200 document has a 180 × 120 thumbnail, so one thumbnail pixel is 10 document
  // pixels, and a click at (40, 30) sets both points to (400, 300).
  ClickAt(d.img_viewBefore, 40, 30);
  EXPECT_EQ(Positions(d)[0], 400);
  EXPECT_EQ(Positions(d)[2], 400);
  EXPECT_EQ(Positions(d)[1], 300);
  EXPECT_EQ(Positions(d)[3], 300);
  ClickAt(d.img_viewBefore, 90, 60);
  EXPECT_EQ(Positions(d)[0], 900);
  EXPECT_EQ(Positions(d)[3], 600);
  d.btn_view_Click();
  EXPECT_FALSE(d.img_viewAfter->pixmap().isNull());
  Snap(&d, "motion.png");
}

TEST_F(EffectDialogTest, MotionApplyMovesThePictureWithAngleZero) {
  Tfrm_main& m = Main(60, 40);
  const kavrin::Bitmap original = m.DocImage;
  Tfrm_effMotion& d = Dialog<Tfrm_effMotion>();
  d.scr_set[5]->setValue(0);
  // With angle 0 and point 2 ten pixels right of point 1, the apply shifts the picture by 10:
  // pixel (5, 7) takes the old (15, 7), and pixels within 10 of the right edge get the background
  // 255.
  d.scr_set[2]->setValue(d.scr_set[0]->value() + 10);
  d.btn_ok_Click();
  EXPECT_EQ(m.DocImage.Pixel(5, 7)[0], original.Pixel(15, 7)[0]);
  EXPECT_EQ(m.DocImage.Pixel(55, 7)[0], 255);  // the background
}

TEST_F(EffectDialogTest, RippleOpeningLabelsDragAndPreview) {
  Main(400, 300);
  Tfrm_effCircle& d = Dialog<Tfrm_effCircle>();
  EXPECT_EQ(d.windowTitle().toStdString(), "円形波紋");
  // Point 1 opens at the origin and point 2 at (400, 300), the document size; labels 4 to 6 show
  // their values divided by 100 with two decimals.
  EXPECT_EQ(Positions(d), (std::vector<int>{0, 0, 400, 300, 1000, 2000, 0, 100, 100, 100}));
  EXPECT_EQ(Text(d.lbl_set2[4]), "10.00");
  EXPECT_EQ(Text(d.lbl_set2[5]), "20.00");
  EXPECT_EQ(Text(d.lbl_set2[6]), "0");
  EXPECT_EQ(d.scr_setH->maximum(), 108);
  EXPECT_TRUE(d.rdo_set1_01->isChecked());
  EXPECT_TRUE(d.rdo_set2_02->isChecked());
  // The last pixel of the 180 × 135 thumbnail of a 400 × 300 document.
  EXPECT_EQ(d.Point2X, 179);
  EXPECT_EQ(d.Point2Y, 134);
  // Press at one place, drag, release at another: point 1 and point 2.
  QWidget* v = d.img_viewBefore;
  auto send = [v](QEvent::Type t, int x, int y, Qt::MouseButtons b) {
    const QPointF at(x, y);
    QMouseEvent e(t, at, v->mapToGlobal(at), Qt::LeftButton, b, Qt::NoModifier);
    QApplication::sendEvent(v, &e);
  };
  // The press sets point 1: 18 × 400 / 180 = 40 and 27 × 300 / 135 = 60.
  send(QEvent::MouseButtonPress, 18, 27, Qt::LeftButton);
  send(QEvent::MouseMove, 60, 60, Qt::LeftButton);
  // While the button is held, a move updates point 2: 60 × 400 / 180 = 133.
  EXPECT_EQ(Positions(d)[2], 60 * 400 / 180);
  // The release fixes point 2 at 90 × 400 / 180 = 200 and 45 × 300 / 135 = 100, and ends the drag.
  send(QEvent::MouseButtonRelease, 90, 45, Qt::NoButton);
  EXPECT_EQ(Positions(d)[0], 40);
  EXPECT_EQ(Positions(d)[1], 60);
  EXPECT_EQ(Positions(d)[2], 200);
  EXPECT_EQ(Positions(d)[3], 100);
  EXPECT_EQ(d.Dragging, 0);
  send(QEvent::MouseMove, 10, 10, Qt::NoButton);  // no drag: nothing moves
  EXPECT_EQ(Positions(d)[2], 200);
  d.rdo_set1_03->setChecked(true);
  d.btn_view_Click();
  EXPECT_FALSE(d.img_viewAfter->pixmap().isNull());
  EXPECT_EQ(d.img_viewAfter->width(), 180);
  Snap(&d, "ripple.png");
}

TEST_F(EffectDialogTest, NoiseOpeningLabelsPreviewAndFlatApply) {
  Tfrm_main& m = Main(300, 200);
  Tfrm_effNoise& d = Dialog<Tfrm_effNoise>();
  EXPECT_EQ(d.windowTitle().toStdString(), "JPEG用ノイズ除去");
  // The percentage labels are the raw values followed by " %".
  EXPECT_EQ(Positions(d), (std::vector<int>{8, 8, 8, 2, 25, 100}));
  EXPECT_EQ(Text(d.lbl_set2[4]), "25 %");
  EXPECT_EQ(Text(d.lbl_set2[5]), "100 %");
  d.scr_set[4]->setValue(1);
  d.scr_set[5]->setValue(200);
  EXPECT_EQ(Text(d.lbl_set2[4]), "1 %");
  EXPECT_EQ(Text(d.lbl_set2[5]), "200 %");
  EXPECT_FALSE(d.scr_setH->isEnabled());
  d.pnl_set1_MouseDown();
  d.frm_MouseWheel(-120);
  // The bar is disabled, so the wheel leaves the panel at y 0 even after a press.
  EXPECT_EQ(d.pnl_set1->y(), 0);
  // The preview on the window around the picked point.
  ClickAt(d.img_viewBefore, 170, 110);
  d.btn_view_Click();
  EXPECT_EQ(d.img_viewAfter->geometry(), QRect(12, 244, 180, 180));
  Snap(&d, "noise.png");
  m.DocImage.Fill(10, 20, 30);
  const kavrin::Bitmap flat = m.DocImage;
  d.btn_ok_Click();
  // A flat picture comes out of the apply unchanged.
  EXPECT_EQ(m.DocImage, flat);
}

TEST_F(EffectDialogTest, AThinDocumentHasAnEmptyThumbnailAndStillPreviews) {
  // 2000 × 10: the thumbnail is 180 × 0, so the before view is empty.
  Main(2000, 10);
  {
    Tfrm_effRadial& d = Dialog<Tfrm_effRadial>();
    EXPECT_TRUE(d.ThumbImage.Empty());
    EXPECT_TRUE(d.img_viewBefore->pixmap().isNull());
    // With an empty thumbnail the preview makes no after picture and leaves the estimate label
    // empty.
    d.btn_view_Click();
    EXPECT_TRUE(d.img_viewAfter->pixmap().isNull());
    EXPECT_EQ(Text(d.lbl_viewGet2), "");
    ClickAt(d.img_viewBefore, 0, 0);
  }
  // Replacing dialog_ destroys the radial dialog before the noise dialog opens.
  Tfrm_effNoise& n = Dialog<Tfrm_effNoise>();
  n.btn_view_Click();  // the crop: 180 × 10 of the document
  // The noise preview crops the document itself to 180 × 10, centred (180 − 10) / 2 = 85 below y
  // 244.
  EXPECT_EQ(n.img_viewAfter->geometry(), QRect(12, 244 + 85, 180, 10));
}

}  // namespace
