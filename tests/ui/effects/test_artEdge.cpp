// The art and edge effect dialogs: opening, lists and sliders, preview and apply runs, cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>
#include <stdexcept>

#include "catalogue/dispatcher.h"
#include "catalogue/slider_layout.h"
#include "effects/unit_effArt.h"
#include "effects/unit_effEdgePr.h"
#include "effects_fixture.h"

namespace {

using kavrin::ScopedFilterOverride;

// Records the name and parameters a filter ran with; paints the picture a fixed colour.
struct Recorder {
  // The fields are static so a test can read what the overridden filter saw after the dialog ran
  // it. They carry over between tests, so tests that count runs reset runs and cancelAtStart
  // first.
  static inline std::vector<int32_t> params;
  static inline int runs = 0;
  static inline int cancelAtStart = -1;
  static void Run(kavrin::EffectState& st) {
    // Copies seven parameters; the preview tests compare only the first six or the first three.
    params.assign(st.EffectParams.begin(), st.EffectParams.begin() + 7);
    ++runs;
    cancelAtStart = st.EffectCancel.load();
    // Byte 0 of each pixel becomes 30, which later reads as blue in QColor(10, 20, 30) and as
    // Pixel(...)[0] == 30 after an apply.
    st.EffectImage.Fill(30, 20, 10);
  }
};

TEST_F(EffectDialogTest, ArtOpensWithTheDesignValues) {
  Tfrm_main& m = Main(1000, 700);
  // Every parameter is set to 9 first, so the check below shows which ones the dialog overwrites:
  // the first six take the gouache defaults and the seventh keeps 9.
  m.EffectParams.fill(9);
  Tfrm_effArt& d = Dialog<Tfrm_effArt>();
  EXPECT_EQ(d.windowTitle().toStdString(), "芸術効果");
  EXPECT_EQ(frm_effArt, &d);
  // A 1000 × 700 document gives a 180 × 126 thumbnail, centred vertically in a 180-high box at y
  // 28: (180 − 126) / 2 = 27.
  EXPECT_EQ(d.img_viewBefore->geometry(), QRect(12, 28 + 27, 180, 126));
  EXPECT_EQ(m.EffectName, "ガッシュ");
  EXPECT_EQ(Params(m, 7), (std::vector<int32_t>{8, 100, 0, 20, 4, 0, 9}));
  EXPECT_EQ(d.list_sort->count(), 19);
  EXPECT_TRUE(d.list_sort->selectedItems().isEmpty());
  EXPECT_EQ(d.list_one->count(), 0);
  EXPECT_EQ(d.cmb_mixup->count(), 37);
  EXPECT_EQ(d.cmb_mixup->currentText().toStdString(), "標準");
  EXPECT_EQ(d.cmb_mixup->itemText(36).toStdString(), "ライトアップ.2");
  EXPECT_TRUE(d.chk_mask->isChecked());
  EXPECT_TRUE(d.chk_preNoise->isChecked());
  EXPECT_FALSE(d.chk_preSmooth->isChecked());
  EXPECT_EQ(Text(d.lbl_preGamma2), "1.00");
  // The label shows the bar value divided by 100 with two decimals: 100 reads "1.00" and 5 reads
  // "0.05".
  d.scr_preGamma->setValue(5);
  EXPECT_EQ(Text(d.lbl_preGamma2), "0.05");
  EXPECT_EQ(d.pnl_set0->geometry(), QRect(214, 274, 396, 206));
  EXPECT_EQ(d.pnl_set1->y(), 207);
  EXPECT_FALSE(d.scr_setH->isEnabled());
  EXPECT_EQ(d.scr_set.size(), 6u);
}

TEST_F(EffectDialogTest, ArtPreviewBeforeAnyClickRunsGouacheWithTheDesignPositions) {
  Main(1000, 700);
  ScopedFilterOverride gouache("ガッシュ", Recorder::Run);
  Recorder::runs = 0;
  Tfrm_effArt& d = Dialog<Tfrm_effArt>();
  // No list has been clicked yet, so the preview uses the effect name and parameters the dialog
  // set when it opened.
  d.btn_view_Click();
  // A short preview runs once more for its time (catalogue/thumbnail.h, TimePreview).
  ASSERT_GE(Recorder::runs, 1);
  ASSERT_LE(Recorder::runs, 2);
  EXPECT_EQ(std::vector<int32_t>(Recorder::params.begin(), Recorder::params.begin() + 6),
            (std::vector<int32_t>{8, 100, 0, 20, 4, 0}));
  // The 180 × 180 window, blended in "標準": the filter's colour (after the final step).
  ASSERT_FALSE(d.img_viewAfter->pixmap().isNull());
  EXPECT_EQ(d.img_viewAfter->geometry(), QRect(12, 244, 180, 180));
  // The after view is the full 180 × 180 window of the 1000 × 700 document, and with the "標準"
  // blend the centre pixel equals the filter's fill.
  EXPECT_EQ(d.img_viewAfter->pixmap().toImage().pixelColor(90, 90), QColor(10, 20, 30));
  EXPECT_EQ(Text(d.lbl_viewGet1).rfind("処理時間 ", 0), 0u);
  EXPECT_EQ(Text(d.lbl_viewGet2).rfind("全体で約 ", 0), 0u);
  EXPECT_TRUE(d.btn_view->isEnabled());
  EXPECT_TRUE(d.btn_ok->isEnabled());
}

TEST_F(EffectDialogTest, ArtSlidersFollowTheCatalogue) {
  Tfrm_main& m = Main(640, 480);
  Tfrm_effArt& d = Dialog<Tfrm_effArt>();
  // Picking a kind puts its first filter into EffectName but leaves the second list without a
  // selection.
  Pick(d.list_sort, "油絵画 2");
  EXPECT_EQ(m.EffectName, "油絵画 2 (円形 色調変化)");
  EXPECT_TRUE(d.list_one->selectedItems().isEmpty());
  Pick(d.list_one, "油絵画 2 (四角形 色調変化)");
  EXPECT_EQ(Text(d.lbl_setName), "油絵画 2 (四角形 色調変化)");
  EXPECT_EQ(d.pnl_set1->height(), 234);
  EXPECT_TRUE(d.scr_setH->isEnabled());
  EXPECT_EQ(d.scr_setH->maximum(), 28);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(d.lbl_set1[k]->y(), 30 + 34 * k) << k;
  EXPECT_EQ(Params(m, 6), (std::vector<int32_t>{4, 4, 16, 16, 16, 4}));
  // The wheel scrolls once the panel's bar has the focus: one notch toward the user moves 6.
  d.pnl_set1_MouseDown();
  ASSERT_TRUE(d.scr_setH->hasFocus());
  d.frm_MouseWheel(-120);
  EXPECT_EQ(d.scr_setH->value(), 6);
  // The panel moves up by the bar value: value 6 puts it at y −6.
  EXPECT_EQ(d.pnl_set1->y(), -6);

  Pick(d.list_sort, "パステル画");
  EXPECT_EQ(m.EffectName, "パステル画 (エッジを強調し描画)");
  EXPECT_FALSE(d.scr_setH->isEnabled());
  // The captions and ranges are checked against the catalogue layout for this filter at the
  // document size, not against fixed numbers.
  const kavrin::SliderPanelLayout cat = kavrin::LayoutFilterSliders(m.EffectName, 640, 480);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(d.lbl_set1[k]->text().toStdString(), cat.rows[k].caption);
    EXPECT_EQ(d.scr_set[k]->minimum(), cat.rows[k].min);
    EXPECT_EQ(d.scr_set[k]->maximum(), cat.rows[k].max);
  }
  EXPECT_EQ(d.lbl_set1[3]->y(), 140);
  EXPECT_EQ(d.lbl_set1[4]->y(), -200);  // an unused row out of sight, its slot 0
  EXPECT_EQ(Params(m, 6), (std::vector<int32_t>{8, 8, 8, 10, 0, 0}));
  // A kind click after moving a slider resets it to the first filter's default.
  d.scr_set[0]->setValue(200);
  EXPECT_EQ(m.P(1), 200);
  // Emitting itemClicked on the kind that is already selected applies the kind again, which puts
  // slider 0's parameter back from 200 to the default 8.
  d.list_sort->itemClicked(d.list_sort->selectedItems().front());
  EXPECT_EQ(m.P(1), 8);
}

TEST_F(EffectDialogTest, EdgeListsAndItsOwnSliders) {
  Tfrm_main& m = Main(640, 480);
  Tfrm_effEdgePr& d = Dialog<Tfrm_effEdgePr>();
  EXPECT_EQ(d.windowTitle().toStdString(), "エッジ効果");
  EXPECT_EQ(d.scr_set.size(), 7u);
  // The edge dialog has seven sliders, and its opening parameters differ from the art dialog's.
  EXPECT_EQ(Params(m, 7), (std::vector<int32_t>{10, 100, 0, 1, 1, 1, 1}));
  Pick(d.list_sort, "ナイトビジョン");
  EXPECT_EQ(m.EffectName, "ナイトビジョン (距離を考慮 1)");
  EXPECT_EQ(d.pnl_set1->height(), 242);
  EXPECT_TRUE(d.scr_setH->isEnabled());
  EXPECT_EQ(Params(m, 7), (std::vector<int32_t>{10, 2000, 0, 0, 255, 0, 0}));
  EXPECT_EQ(d.lbl_set1[5]->y(), 208);
  EXPECT_EQ(d.lbl_set1[6]->y(), -200);
  Pick(d.list_one, "ナイトビジョン (十字)");
  // The cross variant brings the seventh row into view at y 242, so the panel grows by one
  // 34-pixel row, from 242 to 276.
  EXPECT_EQ(d.pnl_set1->height(), 276);
  EXPECT_EQ(d.lbl_set1[6]->y(), 242);
  EXPECT_EQ(d.lbl_set1[6]->text().toStdString(), "青色 :");
  Pick(d.list_sort, "金属化");
  EXPECT_EQ(m.EffectName, "金属化 (アルミニウム + 色付き 1)");
  EXPECT_EQ(Params(m, 7), (std::vector<int32_t>{7, 200, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(d.scr_setH->isEnabled());
  Pick(d.list_sort, "ホットエッジ 2");
  Pick(d.list_one, "ホットエッジ 2 (十字)");
  EXPECT_EQ(Params(m, 7), (std::vector<int32_t>{10, 10, 500, 0, 0, 0, 0}));
  EXPECT_EQ(d.scr_set[2]->maximum(), 1000);
}

TEST_F(EffectDialogTest, EdgePreviewBeforeAnyClickRunsGlitterEdge) {
  Main(300, 200);
  // Overrides the filter the edge dialog has selected on opening, so the preview runs the recorder
  // instead.
  ScopedFilterOverride glitter("キラキラエッジ (距離を考慮 1)", Recorder::Run);
  Recorder::runs = 0;
  Tfrm_effEdgePr& d = Dialog<Tfrm_effEdgePr>();
  d.btn_view_Click();
  // A short preview runs once more for its time (catalogue/thumbnail.h, TimePreview).
  ASSERT_GE(Recorder::runs, 1);
  ASSERT_LE(Recorder::runs, 2);
  EXPECT_EQ(std::vector<int32_t>(Recorder::params.begin(), Recorder::params.begin() + 3),
            (std::vector<int32_t>{10, 100, 0}));
}

TEST_F(EffectDialogTest, ApplyBlendsCommitsOneStepAndUndoes) {
  Tfrm_main& m = Main(40, 30);
  m.UndoRequest = kavrin::urPush;
  // Commits the pattern before the dialog opens, so the undo at the end has the unfiltered picture
  // to return to.
  m.CommitAndRedraw();
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  ScopedFilterOverride glitter("キラキラエッジ (距離を考慮 1)", Recorder::Run);
  Tfrm_effEdgePr& d = Dialog<Tfrm_effEdgePr>();
  d.btn_ok_Click();
  // Result 1 marks an accepted dialog; IdleCancelCommitsNothing expects 2 after a cancel.
  EXPECT_EQ(d.result(), 1);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_EQ(m.DocImage.Pixel(5, 5)[0], 30);  // nothing after the filter in the edge dialog
  m.menu_editUndo_Click();
  // A single undo restores the whole document, so the apply was stored as one step.
  EXPECT_EQ(m.DocImage, original);
}

TEST_F(EffectDialogTest, TypedMixTextChangesNothing) {
  Tfrm_main& m = Main(40, 30);
  const kavrin::Bitmap original = m.DocImage;
  ScopedFilterOverride glitter("キラキラエッジ (距離を考慮 1)", Recorder::Run);
  Tfrm_effEdgePr& d = Dialog<Tfrm_effEdgePr>();
  // An edited blend text that matches no entry leaves the document as it was, even though the
  // recorder's filter paints.
  d.cmb_mixup->setEditText(QStringLiteral("xyz"));
  d.btn_ok_Click();
  EXPECT_EQ(m.DocImage, original);
}

TEST_F(EffectDialogTest, CancelDuringTheFilterKeepsTheDocumentButStoresAStep) {
  Tfrm_main& m = Main(64, 48);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  ScopedFilterOverride slow("ガッシュ", SlowStep::Run);
  Tfrm_effArt& d = Dialog<Tfrm_effArt>();
  // The action is queued before the apply and can only fire while events are processed during the
  // run. It checks that OK and preview are locked while Cancel stays live.
  DuringSlowStep([&] {
    EXPECT_FALSE(d.btn_ok->isEnabled());
    EXPECT_FALSE(d.btn_view->isEnabled());
    EXPECT_TRUE(d.btn_cancel->isEnabled());
    d.btn_cancel->click();
  });
  d.btn_ok_Click();
  EXPECT_EQ(m.DocImage, original);
  // The cancelled apply leaves the pixels untouched but still adds one undo step.
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(EffectDialogTest, CloseRequestDuringTheFilterIsACancel) {
  Tfrm_main& m = Main(64, 48);
  const kavrin::Bitmap original = m.DocImage;
  ScopedFilterOverride slow("ガッシュ", SlowStep::Run);
  Tfrm_effArt& d = Dialog<Tfrm_effArt>();
  DuringSlowStep([&] { d.windowHandle()->close(); });  // as the window manager asks
  d.btn_ok_Click();
  // Fewer than 4000 steps shows that the close reached the filter's cancel check.
  EXPECT_LT(SlowStep::steps.load(), 4000) << "the run stopped early";
  EXPECT_EQ(m.DocImage, original);
  EXPECT_FALSE(d.isVisible());
}

// The dialog's dispatcher clears the flag after the pre-processing; the user's Cancel given
// during the pre-processing still stops the filter and the document stays.
TEST_F(EffectDialogTest, CancelDuringThePreprocessingStopsTheFilterToo) {
  Tfrm_main& m = Main(64, 48);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  // The noise filter stands in for the edge dialog's pre-processing and the recorder for the
  // filter itself, so the cancel lands during the pre-processing.
  ScopedFilterOverride slowNoise("ノイズ除去 (メディアン 8近傍)", SlowStep::Run);
  ScopedFilterOverride glitter("キラキラエッジ (距離を考慮 1)", Recorder::Run);
  Recorder::runs = 0;
  Recorder::cancelAtStart = -1;
  Tfrm_effEdgePr& d = Dialog<Tfrm_effEdgePr>();
  DuringSlowStep([&] { d.btn_cancel->click(); });
  d.btn_ok_Click();
  EXPECT_LT(SlowStep::steps.load(), 4000) << "the pre-processing step stopped early";
  // The filter is still called once after a cancel given during the pre-processing, but it sees
  // the flag as 1 and the document is kept.
  ASSERT_EQ(Recorder::runs, 1);
  EXPECT_EQ(Recorder::cancelAtStart, 1) << "the filter started as if nothing had been pressed";
  EXPECT_EQ(m.EffectCancel.load(), 1);
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps + 1);  // a cancelled apply still stores its step
  EXPECT_FALSE(d.isVisible());
}

TEST_F(EffectDialogTest, IdleCancelCommitsNothing) {
  Tfrm_main& m = Main(16, 16);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  Tfrm_effArt& d = Dialog<Tfrm_effArt>();
  d.btn_cancel_Click();
  // Cancel with no run in progress closes with result 2, sets the cancel flag and adds no undo
  // step.
  EXPECT_EQ(d.result(), 2);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(m.EffectCancel.load(), 1);
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps);
}

// A filter override that fails at once by throwing std::bad_alloc.
void Throws(kavrin::EffectState&) { throw std::bad_alloc(); }

TEST_F(EffectDialogTest, AnErrorKeepsTheDocumentAndTheDialog) {
  Tfrm_main& m = Main(32, 32);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  ScopedFilterOverride bad("ガッシュ", Throws);
  Tfrm_effArt& d = Dialog<Tfrm_effArt>();
  QString seen;
  // The next message box's text is captured in seen, which the assertion below reads.
  AnswerNextBox(&seen);
  d.btn_ok_Click();
  EXPECT_EQ(seen.toStdString(), "エラーが発生しました !");
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps);
  // After the error the dialog stays open with its buttons enabled, so the user can try again.
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.btn_ok->isEnabled());
  EXPECT_TRUE(d.btn_view->isEnabled());
}

TEST_F(EffectDialogTest, SmallDocumentPreviewsWholeAndCentred) {
  Tfrm_main& m = Main(100, 50);
  ScopedFilterOverride gouache("ガッシュ", Recorder::Run);
  Tfrm_effArt& d = Dialog<Tfrm_effArt>();
  // A 100 × 50 document is shown whole and centred in the 180 × 180 box: x = 12 + (180 − 100) / 2
  // = 52 and y = 28 + (180 − 50) / 2 = 93.
  EXPECT_EQ(d.img_viewBefore->geometry(), QRect(52, 93, 100, 50));
  d.btn_view_Click();
  // The after view is centred the same way below y 244, again 65 pixels down.
  EXPECT_EQ(d.img_viewAfter->geometry(), QRect(52, 244 + 65, 100, 50));
  (void)m;
}

}  // namespace
