// The value correction dialogs on the offscreen platform: opening and previews, the scroll bars'
// end of scroll, the tone range and mask controls, settings files, Esc, the apply and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <memory>
#include <set>

#include "app/unit_main.h"
#include "correction/unit_revColor.h"
#include "correction/unit_revHue.h"
#include "correction/unit_revImage.h"
#include "correction/unit_revMix.h"
#include "correction/unit_revPost.h"
#include "correction/unit_revThresh.h"
#include "ui/support/ui_fixture.h"

namespace {

using kavrin::ui::CorrectionForm;

// Owns one main window and at most one open correction dialog. Each Open replaces the previous
// dialog, and Main drops the dialog before it replaces the window.
class CorrectionFormTest : public KavrinUiTest {
 protected:
  void TearDown() override {
    // Released before the base teardown, keeping to the rule stated in Main that the dialog goes
    // before the window it belongs to.
    dialog_.reset();
    KavrinUiTest::TearDown();
  }
  // A w × h document whose pixels run through many values.
  Tfrm_main& Main(int32_t w, int32_t h) {
    dialog_.reset();  // a dialog is a child of the window it was opened on
    window_ = std::make_unique<Tfrm_main>();
    window_->show();
    QApplication::processEvents();
    EXPECT_TRUE(window_->NewImage(w, h));
    // Blue is 3x, green is 5y + x and red is 255 − x, each cut to a byte. For example, pixel (10,
    // 4) gets 30, 30 and 245.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = window_->DocImage.Pixel(x, y);
        p[0] = static_cast<uint8_t>(x * 3);
        p[1] = static_cast<uint8_t>(y * 5 + x);
        p[2] = static_cast<uint8_t>(255 - x);
      }
    // Pushing this as its own undo step is what lets later tests expect exactly one more step from
    // an apply and undo back to the pattern.
    window_->UndoRequest = kavrin::urPush;  // the pattern is a step of its own
    window_->CommitAndRedraw();
    return *window_;
  }
  template <typename Form>
  Form& Open() {
    // The dialog is parented to window_ and owned by dialog_; the reset deletes any dialog opened
    // before it.
    auto* f = new Form(window_.get());
    dialog_.reset(f);
    f->show();
    QApplication::processEvents();
    return *f;
  }
  static std::string Text(QLabel* l) { return l->text().toStdString(); }
  // Collects every byte value in every row's stride, all channels together, so a posterized
  // picture reports just its output levels.
  static std::set<int> Levels(const kavrin::Bitmap& b) {
    std::set<int> s;
    for (int32_t y = 0; y < b.Height(); ++y)
      for (size_t i = 0; i < b.Stride(); ++i) s.insert(b.ScanLine(y)[i]);
    return s;
  }
  // Press and release with the mouse at a point of a widget.
  static void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
    // The buttons held are LeftButton for a press or move and none on release, matching a real
    // click.
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // Works out the centre of the scroll bar's add-line arrow from a style option filled from the
  // bar, so a press there steps the value by one singleStep.
  static QPoint AddLineCentre(QScrollBar* bar) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, bar).center();
  }

  std::unique_ptr<CorrectionForm> dialog_;
};

TEST_F(CorrectionFormTest, PosterizationAndThresholdPreviewAtOpening) {
  Main(280, 240);
  auto& post = Open<Tfrm_revPost>();
  EXPECT_EQ(post.windowTitle().toStdString(), "ポスタリゼーション");
  EXPECT_EQ(post.size(), QSize(332, 292));
  // The thumbnail is 140 × 120 for the 280 × 240 document, half size in each direction.
  EXPECT_EQ(post.ThumbImage.Width(), 140);
  EXPECT_EQ(post.ThumbImage.Height(), 120);
  EXPECT_EQ(Text(post.lbl_set2[0]), "5");
  // Posterization opens with 5 levels and previews at once: 0, 64, 128, 192 and 255.
  EXPECT_EQ(Levels(post.AfterImage), (std::set<int>{0, 64, 128, 192, 255}));
  EXPECT_NE(post.AfterImage, post.ThumbImage);
  auto& thresh = Open<Tfrm_revThresh>();
  EXPECT_EQ(Text(thresh.lbl_set2[0]), "128");
  EXPECT_EQ(Levels(thresh.AfterImage), (std::set<int>{0, 255}));
  // The others show the unprocessed thumbnail until the first change.
  auto& image = Open<Tfrm_revImage>();
  // Image balance opens at neutral values, so its preview is the thumbnail unchanged.
  EXPECT_EQ(image.AfterImage, image.ThumbImage);
  EXPECT_EQ(Text(image.lbl_set2[0]), "1.00");
  EXPECT_EQ(image.size(), QSize(332, 366));
}

TEST_F(CorrectionFormTest, PreviewsAreCentredAndMayBeEmpty) {
  struct Case {
    int32_t w, h;
    QRect before, after;
  };
  // The cases are a tall picture, one a pixel wider than 140, one smaller than the preview box,
  // and a 2000 × 10 strip whose previews are 0 × 0.
  for (const Case& c : {Case{100, 500, QRect(70, 28, 24, 120), QRect(238, 28, 24, 120)},
                        Case{141, 120, QRect(12, 28, 140, 119), QRect(180, 28, 140, 119)},
                        Case{40, 30, QRect(62, 73, 40, 30), QRect(230, 73, 40, 30)},
                        Case{2000, 10, QRect(82, 88, 0, 0), QRect(250, 88, 0, 0)}}) {
    Main(c.w, c.h);
    auto& d = Open<Tfrm_revPost>();
    EXPECT_EQ(d.img_viewBefore->geometry(), c.before) << c.w << "x" << c.h;
    EXPECT_EQ(d.img_viewAfter->geometry(), c.after) << c.w << "x" << c.h;
    d.btn_reset_Click();  // previews on an empty thumbnail
    // Only the 10-high strip must give an empty preview; the other cases merely must not fail on
    // reset.
    EXPECT_TRUE(c.h != 10 || d.AfterImage.Empty());
  }
}

TEST_F(CorrectionFormTest, ScrollBarActsWhenTheMouseLetsGo) {
  Main(64, 48);
  auto& d = Open<Tfrm_revPost>();
  QScrollBar* bar = d.scr_set[0];
  const QPoint arrow = AddLineCentre(bar);
  const kavrin::Bitmap before = d.AfterImage;
  Mouse(bar, QEvent::MouseButtonPress, arrow);
  QApplication::processEvents();
  // The press steps the bar to 6, but the label, the stored value and the preview wait for the
  // release.
  EXPECT_EQ(bar->value(), 6);
  EXPECT_EQ(Text(d.lbl_set2[0]), "5");  // still held: nothing yet
  EXPECT_EQ(d.Values[0], 5);
  Mouse(bar, QEvent::MouseButtonRelease, arrow);
  QApplication::processEvents();
  EXPECT_EQ(Text(d.lbl_set2[0]), "6");
  EXPECT_EQ(d.Values[0], 6);
  // Posterizing with 6 levels leaves exactly six byte values.
  EXPECT_EQ(Levels(d.AfterImage).size(), 6u);
  EXPECT_NE(d.AfterImage, before);
}

TEST_F(CorrectionFormTest, RangeAndMaskControlsRedoThePreview) {
  Tfrm_main& m = Main(64, 48);
  // A mask that keeps the left half: level 255 there, 0 on the right.
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      uint8_t* p = m.DocMask.Pixel(x, y);
      p[0] = p[1] = p[2] = x < 32 ? 255 : 0;
    }
  m.RefreshMaskState();
  ASSERT_NE(m.MaskState, kavrin::mdNoMask);
  auto& d = Open<Tfrm_revThresh>();
  // With the mask considered, the left 32 pixels (3 bytes each) of a preview row stay as in the
  // thumbnail, and level 17 occurs in the preview exactly as often as in the thumbnail.
  EXPECT_EQ(0, std::memcmp(d.AfterImage.Pixel(0, 5), d.ThumbImage.Pixel(0, 5), 32 * 3));
  EXPECT_EQ(Levels(d.AfterImage).count(17), Levels(d.ThumbImage).count(17));
  // The click turns ConsiderMask off, and the whole preview becomes pure threshold levels.
  d.chk_mask->click();
  EXPECT_EQ(d.ConsiderMask, 0);
  EXPECT_EQ(Levels(d.AfterImage), (std::set<int>{0, 255}));
  d.cmb_range->setCurrentIndex(3);
  EXPECT_EQ(d.ToneRange, 3);
  EXPECT_NE(Levels(d.AfterImage), (std::set<int>{0, 255}));  // weighted by the shadow table
}

TEST_F(CorrectionFormTest, SettingsFilesRoundTripAndClampOnOpening) {
  Main(32, 32);
  auto& d = Open<Tfrm_revImage>();
  d.scr_set[0]->setValue(250);  // no mouse held: an end of scroll
  d.scr_set[1]->setValue(-40);
  d.cmb_range->setCurrentIndex(2);
  // The first value is shown divided by 100: 250 appears as 2.50.
  EXPECT_EQ(Text(d.lbl_set2[0]), "2.50");
  const std::string path = Home("a.k3rev_image");
  ASSERT_TRUE(d.SaveSettings(path));
  d.btn_reset_Click();
  // Reset brings back the defaults 100 and five zeros, and the range box goes back to index 0.
  EXPECT_EQ(d.Values, (std::array<int32_t, 6>{100, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.cmb_range->currentIndex(), 0);
  d.OpenSettings(path);
  EXPECT_EQ(d.Values, (std::array<int32_t, 6>{250, -40, 0, 0, 0, 0}));
  EXPECT_EQ(d.ToneRange, 2);
  EXPECT_EQ(d.cmb_range->currentIndex(), 2);
  EXPECT_EQ(Text(d.lbl_set2[1]), "-40");

  auto& post = Open<Tfrm_revPost>();
  // Out-of-range keys are held within limits on opening: set1=0 is raised to 1 and setRange=9 is
  // lowered to 3.
  WriteFile("p.k3rev_post", "[revPost]\nset1=0\nsetRange=9\n");
  post.OpenSettings(Home("p.k3rev_post"));
  EXPECT_EQ(post.Values[0], 1);
  EXPECT_EQ(post.scr_set[0]->value(), 1);
  EXPECT_EQ(Text(post.lbl_set2[0]), "1");
  EXPECT_EQ(post.ToneRange, 3);
  EXPECT_EQ(post.cmb_range->currentIndex(), 3);
  // A name that does not exist gives every default.
  post.OpenSettings(Home("none.k3rev_post"));
  EXPECT_EQ(post.Values[0], 5);
  EXPECT_EQ(post.ToneRange, 0);

  auto& mix = Open<Tfrm_revMix>();
  EXPECT_EQ(Text(mix.lbl_set2[3]), "100 %");
  mix.OpenSettings(path);  // the image balance's file: the rates' default 0 %
  EXPECT_EQ(Text(mix.lbl_set2[0]), "0 %");
}

TEST_F(CorrectionFormTest, CancelAndEscLeaveTheDocument) {
  Tfrm_main& m = Main(50, 40);
  const kavrin::Bitmap doc = m.DocImage;
  const int steps = m.UndoCount;
  auto& d = Open<Tfrm_revColor>();
  // The title bar has no close button.
  EXPECT_EQ(d.windowFlags() & Qt::WindowCloseButtonHint, Qt::WindowFlags());
  d.scr_set[3]->setValue(120);
  d.scr_set[0]->setValue(-50);
  EXPECT_NE(d.AfterImage, d.ThumbImage);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  d.btn_cancel->setEnabled(false);  // as during an apply: Esc does nothing
  QApplication::sendEvent(&d, &esc);
  EXPECT_TRUE(d.isVisible());
  d.btn_cancel->setEnabled(true);
  QApplication::sendEvent(&d, &esc);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(m.DocImage, doc);
  // Cancel leaves both the pixels and the undo count as they were before the dialog.
  EXPECT_EQ(m.UndoCount, steps);
}

TEST_F(CorrectionFormTest, ApplyCommitsOneUndoStepAndKeepsTheMask) {
  Tfrm_main& m = Main(300, 200);
  const kavrin::Bitmap doc = m.DocImage, mask = m.DocMask;
  const int steps = m.UndoCount;
  auto& d = Open<Tfrm_revHue>();
  // The six hue bars open at 0, 60, 120, 180, 240 and 300.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(d.scr_set[static_cast<size_t>(k)]->value(), 60 * k);
  d.scr_set[0]->setValue(120);
  d.btn_ok_Click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_EQ(m.DocMask, mask);
  kavrin::Bitmap expected;
  kavrin::CorrectionValues v = kavrin::NeutralCorrectionValues(kavrin::cdHue);
  v.set[0] = 120;
  // The expected image comes from the core correction run on the untouched document and mask with
  // the window's tone-range weights, and the apply must match it byte for byte.
  kavrin::RunCorrection(kavrin::cdHue, v, kavrin::CorrectionRun{0, true, false, &m.ToneRangeWeights}, doc, mask,
                        expected, nullptr);
  EXPECT_EQ(m.DocImage, expected);
  EXPECT_NE(m.DocImage, doc);
  // One undo step brings back the document exactly as it was before the apply.
  m.menu_editUndo_Click();
  EXPECT_EQ(m.DocImage, doc);
}

// The apply runs off the ui thread: meanwhile the event loop runs, and every control that could
// start or change something is locked (キャンセル too).
TEST_F(CorrectionFormTest, ApplyLocksTheControlsWhileItRuns) {
  // A 3000 × 2000 document makes the apply last long enough for the zero-delay timer to fire while
  // it runs.
  Tfrm_main& m = Main(3000, 2000);
  auto& d = Open<Tfrm_revColor>();
  d.scr_set[3]->setValue(90);
  bool seen = false, cancel = true, range = true, mask = true, bar = true, open = true;
  // The timer fires only while events are processed, which btn_ok_Click must do during the apply.
  // When it fires, it records whether each control is enabled at that moment.
  QTimer::singleShot(0, [&] {
    seen = true;
    cancel = d.btn_cancel->isEnabled();
    range = d.cmb_range->isEnabled();
    mask = d.chk_mask->isEnabled();
    bar = d.scr_set[0]->isEnabled();
    open = d.btn_open->isEnabled();
  });
  const int steps = m.UndoCount;
  d.btn_ok_Click();
  ASSERT_TRUE(seen) << "the event loop did not run during the apply";
  EXPECT_FALSE(cancel);
  EXPECT_FALSE(range);
  EXPECT_FALSE(mask);
  EXPECT_FALSE(bar);
  EXPECT_FALSE(open);
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

}  // namespace
