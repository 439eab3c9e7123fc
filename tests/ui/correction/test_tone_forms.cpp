// The tone curve, tone balance and histogram view windows on the offscreen platform, driven with
// mouse and key events sent to their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <memory>

#include "base/tone_range.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "correction/unit_revCurve.h"
#include "correction/unit_revTone.h"
#include "correction/unit_viewHisto.h"
#include "ui/support/ui_fixture.h"

namespace {

class ToneFormTest : public KavrinUiTest {
 protected:
  void TearDown() override {
    dialog_.reset();
    KavrinUiTest::TearDown();
  }
  Tfrm_main& Main(int32_t w, int32_t h, bool gradient = true) {
    dialog_.reset();
    window_ = std::make_unique<Tfrm_main>();
    window_->show();
    QApplication::processEvents();
    EXPECT_TRUE(window_->NewImage(w, h));
    if (gradient)
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          uint8_t* p = window_->DocImage.Pixel(x, y);
          p[0] = static_cast<uint8_t>(x * 255 / w);
          p[1] = static_cast<uint8_t>(y * 255 / h);
          p[2] = static_cast<uint8_t>((x + y) * 127 / (w + h) + 60);
        }
    return *window_;
  }
  template <typename Form>
  Form& Open() {
    auto* f = new Form(window_.get());
    dialog_.reset(f);
    f->show();
    QApplication::processEvents();
    return *f;
  }
  static void Mouse(QWidget* w, QEvent::Type type, int x, int y) {
    const QPointF at(x, y);
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void Move(QWidget* w, int x, int y) { Mouse(w, QEvent::MouseMove, x, y); }
  static void Press(QWidget* w, int x, int y) { Mouse(w, QEvent::MouseButtonPress, x, y); }
  static void Release(QWidget* w, int x, int y) { Mouse(w, QEvent::MouseButtonRelease, x, y); }
  static std::string Text(QLabel* l) { return l->text().toStdString(); }
  static int64_t Sum(const kavrin::Bitmap& b) {
    int64_t s = 0;
    for (int32_t y = 0; y < b.Height(); ++y)
      for (size_t i = 0; i < b.Stride(); ++i) s += b.ScanLine(y)[i];
    return s;
  }
  // Answers the next message box with OK; its text lands in `seen`.
  static void AnswerNextBox(QString* seen, int tries = 300) {
    QTimer::singleShot(10, [seen, tries] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        if (tries > 0) AnswerNextBox(seen, tries - 1);
        return;
      }
      *seen = box->text();
      box->accept();
    });
  }

  std::unique_ptr<QDialog> dialog_;
};

// ---- Tone curve -----------------------------------------------------------------------------

TEST_F(ToneFormTest, CurveDragRaisesTheMiddleAndPreviewsAtRelease) {
  Main(200, 150);
  auto& d = Open<Tfrm_revCurve>();
  EXPECT_EQ(d.windowTitle().toStdString(), "トーンカーブ");
  EXPECT_EQ(d.size(), QSize(332, 534));
  EXPECT_EQ(d.cmb_sort->currentIndex(), 2);
  EXPECT_EQ(d.AfterImage, d.ThumbImage);  // neutral curves
  QWidget* g = d.pit_graph;
  Move(g, 127, 128);
  EXPECT_EQ(d.Editor.HoverKind, 2);
  EXPECT_EQ(g->cursor().shape(), Qt::SizeAllCursor);
  EXPECT_EQ(Text(d.lbl_in2), "127");
  EXPECT_EQ(Text(d.lbl_out2), "127");
  Press(g, 127, 128);
  Move(g, 127, 60);
  EXPECT_EQ(d.Curves.CurvePoints[0][1], (kavrin::CurvePointXY{127, 195}));
  EXPECT_EQ(d.AfterImage, d.ThumbImage);  // no preview during the drag
  EXPECT_EQ(d.GraphBitmap.Pixel(127, 60)[0], 64);  // the graph follows
  Release(g, 127, 60);
  EXPECT_GT(Sum(d.AfterImage), Sum(d.ThumbImage));
  // Out of the graph: the readouts empty.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(g, &leave);
  EXPECT_EQ(Text(d.lbl_in2), "");
  // Hovering the curve away from the points gives the cross cursor; a click adds a point.
  const int row = d.Curves.CurveTable[0][200];
  Move(g, 200, row);
  EXPECT_EQ(g->cursor().shape(), Qt::CrossCursor);
  Press(g, 200, row);
  Release(g, 200, row);
  EXPECT_EQ(d.Curves.LastSlot(0), 3);
  EXPECT_EQ(d.Curves.CurvePoints[0][2].x, 200);
}

TEST_F(ToneFormTest, CurveTenPointsWarnAndChannelsKeepTheirCurves) {
  Main(64, 64);
  auto& d = Open<Tfrm_revCurve>();
  d.cmb_sort->setCurrentIndex(0);
  QWidget* g = d.pit_graph;
  for (int x : {20, 40, 60, 80, 100, 150, 180}) {  // seven more: ten points
    Move(g, x, 255 - x);
    Press(g, x, 255 - x);
    Release(g, x, 255 - x);
  }
  ASSERT_EQ(d.Curves.LastSlot(0), 9);
  const auto points = d.Curves.CurvePoints;
  Move(g, 220, 35);
  QString seen;
  AnswerNextBox(&seen);
  Press(g, 220, 35);
  Release(g, 220, 35);
  EXPECT_EQ(seen.toStdString(), "これ以上、制御点を追加することはできません");
  EXPECT_EQ(d.Curves.CurvePoints, points);

  // Green bent, reset on green only; "全て" brings "全体" back.
  d.cmb_range->setCurrentIndex(2);
  EXPECT_EQ(d.Channel, 2);
  Move(g, 127, 128);
  Press(g, 127, 128);
  Move(g, 127, 100);
  Release(g, 127, 100);
  EXPECT_EQ(d.Curves.CurvePoints[2][1].y, 155);
  d.btn_reset_Click();
  EXPECT_EQ(d.Curves.CurvePoints[2][1].y, 127);
  EXPECT_EQ(d.Curves.CurvePoints[0], points[0]);
  d.cmb_range->setCurrentIndex(3);
  d.btn_reall_Click();
  EXPECT_EQ(d.cmb_range->currentIndex(), 0);
  EXPECT_EQ(d.Curves.LastSlot(0), 2);
  EXPECT_EQ(d.CurveKind, kavrin::ckStraight);
}

TEST_F(ToneFormTest, CurveSettingsFile) {
  Main(32, 32);
  auto& d = Open<Tfrm_revCurve>();
  WriteFile("c.k3rev_curve",
            "[revCurve]\nptIn1000=0\nptIn1001=0\nptIn1010=127\nptIn1011=200\nptIn1020=255\nptIn1021=255\nsetRange=2\n");
  d.OpenSettings(Home("c.k3rev_curve"));
  EXPECT_EQ(d.CurveKind, kavrin::ckStraight);  // no "setSort"
  EXPECT_EQ(d.cmb_sort->currentIndex(), 0);
  EXPECT_EQ(d.Channel, 2);
  EXPECT_EQ(d.cmb_range->currentIndex(), 2);
  // Red was rebuilt with the line type in force before the file's (Catmull-Rom).
  EXPECT_EQ(d.Curves.Output(1, 127), 200);
  ASSERT_TRUE(d.SaveSettings(Home("d.k3rev_curve")));
  d.btn_reall_Click();
  d.OpenSettings(Home("d.k3rev_curve"));
  EXPECT_EQ(d.Curves.CurvePoints[1][1], (kavrin::CurvePointXY{127, 200}));
}

// ---- Tone balance ---------------------------------------------------------------------------

TEST_F(ToneFormTest, ToneEditsBoundsAndChannels) {
  Main(100, 80);
  auto& d = Open<Tfrm_revTone>();
  EXPECT_EQ(d.windowTitle().toStdString(), "トーンバランス");
  EXPECT_EQ(d.AfterImage, d.ThumbImage);
  QLineEdit* inMax = d.edit[1];
  inMax->setText("300");
  EXPECT_EQ(inMax->text().toStdString(), "255");
  EXPECT_EQ(d.Levels.InMax[0], 255);
  inMax->setText("abc");
  EXPECT_EQ(d.Levels.InMax[0], 0);
  EXPECT_EQ(inMax->text().toStdString(), "0");
  inMax->setText("200");
  d.edit[0]->setText("50");
  EXPECT_EQ(d.img_set1->x(), 52);
  EXPECT_EQ(d.img_set2->x(), 202);
  // The preview is the core's levels on the thumbnail.
  kavrin::Bitmap expected;
  kavrin::RunChannelTables(kavrin::LevelTables(d.Levels), kavrin::CorrectionRun{}, d.ThumbImage, d.ThumbMask,
                           expected, nullptr);
  EXPECT_EQ(d.AfterImage, expected);

  // Red: input minimum 120; back on "全体" the input maximum 100 bounds the minimum at 99 there;
  // switching to red again keeps its 120.
  d.cmb_range->setCurrentIndex(1);
  EXPECT_EQ(d.edit[0]->text().toStdString(), "0");
  d.edit[0]->setText("120");
  d.cmb_range->setCurrentIndex(0);
  EXPECT_EQ(d.edit[0]->text().toStdString(), "50");
  inMax->setText("100");
  d.cmb_range->setCurrentIndex(1);
  EXPECT_EQ(d.Levels.InMin[1], 120);
  EXPECT_EQ(d.edit[0]->text().toStdString(), "120");
  EXPECT_EQ(d.Levels.InMin[0], 50);
  EXPECT_EQ(d.Levels.InMax[0], 100);
  d.btn_reset_Click();
  EXPECT_EQ(d.Levels.InMin[1], 0);
  EXPECT_EQ(d.Levels.InMax[0], 100);
}

TEST_F(ToneFormTest, ToneMarkerDrags) {
  Main(100, 80);
  auto& d = Open<Tfrm_revTone>();
  d.edit[0]->setText("40");
  d.edit[1]->setText("200");
  // The minimum marker dragged against the maximum stops one value below it.
  Press(d.img_set1, 6, 5);
  Move(d.img_set1, 400, 5);
  Release(d.img_set1, 400, 5);
  EXPECT_EQ(d.Levels.InMin[0], 199);
  EXPECT_EQ(d.edit[0]->text().toStdString(), "199");
  // The maximum dragged far right stops at 255.
  Press(d.img_set2, 6, 5);
  Move(d.img_set2, 300, 5);
  Release(d.img_set2, 300, 5);
  EXPECT_EQ(d.Levels.InMax[0], 255);
  // A click halfway between the two in the histogram grabs the minimum, which keeps its offset.
  d.edit[0]->setText("100");
  d.edit[1]->setText("200");
  Press(d.pit_histo, 150, 60);
  EXPECT_EQ(d.HistoDrag, 1);
  Move(d.pit_histo, 140, 60);
  EXPECT_EQ(d.Levels.InMin[0], 90);
  EXPECT_EQ(d.ShownHisto.Pixel(90, 10)[0], 0);  // the line drawn inverted on white
  EXPECT_EQ(d.ShownHisto.Pixel(100, 10)[0], 255);
  Release(d.pit_histo, 140, 60);
  EXPECT_EQ(d.edit[0]->text().toStdString(), "90");
  EXPECT_EQ(d.HistoDrag, 0);
}

TEST_F(ToneFormTest, ToneHistogramScale) {
  Tfrm_main& m = Main(100, 100, false);
  m.DocImage.Fill(30, 20, 10);  // B, G, R
  auto& d = Open<Tfrm_revTone>();
  EXPECT_EQ(d.HistoScale, 3);
  EXPECT_EQ(d.scr_set_histo->maximum(), 6);
  EXPECT_EQ(d.HistoBitmap.Pixel(20, 0)[0], 0);
  d.cmb_range->setCurrentIndex(1);
  EXPECT_EQ(d.HistoBitmap.Pixel(10, 0)[2], 128);
}

// ---- Histogram view -------------------------------------------------------------------------

TEST_F(ToneFormTest, HistogramViewScaleMarkersAndClose) {
  Tfrm_main& m = Main(100, 100, false);
  m.DocImage.Fill(30, 20, 10);
  m.ToneSplitLow = 60;
  m.ToneSplitHigh = 200;
  kavrin::BuildToneRangeWeights(60, 200, m.ToneRangeWeights);
  auto& d = Open<Tfrm_viewHisto>();
  EXPECT_EQ(d.windowTitle().toStdString(), "ヒストグラム");
  EXPECT_EQ(d.HistoScale, 3);
  EXPECT_EQ(d.scr_set->minimum(), 1);
  EXPECT_EQ(d.scr_set->maximum(), 6);
  EXPECT_EQ(d.img_set1->x(), 66);
  EXPECT_EQ(Text(d.lbl_pic2[0]), "10000");
  EXPECT_EQ(Text(d.lbl_tone2[0]), "100.000%");  // lightness 20, below 60

  Press(d.img_set1, 6, 5);
  Move(d.img_set1, -200, 5);
  Release(d.img_set1, -200, 5);
  EXPECT_EQ(d.SplitLow, 4);
  Press(d.img_set2, 6, 5);
  Move(d.img_set2, 300, 5);
  Release(d.img_set2, 300, 5);
  EXPECT_EQ(d.SplitHigh, 251);
  Press(d.img_set1, 6, 5);
  Move(d.img_set1, 400, 5);
  Release(d.img_set1, 400, 5);
  EXPECT_EQ(d.SplitLow, 247);  // 4 apart
  EXPECT_EQ(Text(d.lbl_pic2[1]), "247");

  // A range drag: levels and the count of the range.
  Press(d.pit_pic, 30, 50);
  Move(d.pit_pic, 10, 50);
  EXPECT_EQ(Text(d.lbl_pic2[1]), "10 - 30   階調差 : 20");
  EXPECT_EQ(Text(d.lbl_pic2[2]), "10000");
  EXPECT_EQ(d.Picture.Pixel(20, 127)[0], 255);  // black bar under the range: complemented
  Release(d.pit_pic, 10, 50);
  EXPECT_EQ(d.Picture.Pixel(20, 127)[0], 0);

  d.btn_reset_Click();
  EXPECT_EQ(d.img_set1->x(), 91);
  EXPECT_EQ(d.img_set2->x(), 176);
  EXPECT_EQ(m.ToneSplitLow, 60);  // only the close stores
  d.btn_cancel_Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(m.ToneSplitLow, 85);
  EXPECT_EQ(m.ToneSplitHigh, 170);
  kavrin::ToneRangeWeights w;
  kavrin::BuildToneRangeWeights(85, 170, w);
  EXPECT_EQ(m.ToneRangeWeights, w);
}

}  // namespace
