// The catalogue dialog: preview, apply, cancel, the mask and mix method, unbuilt filters and the
// Effect menu's road into the dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWindow>
#include <new>

#include "base/pixel.h"
#include "catalogue/dispatcher.h"
#include "efflook_fixture.h"

namespace {

using kavrin::ScopedFilterOverride;

std::vector<int> Bgr(const kavrin::Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Paints every pixel R 10, G 20, B 30.
void PaintFixed(kavrin::EffectState& st) { st.EffectImage.Fill(30, 20, 10); }

// A circle deformation of a tall picture: the result is square, as wide as the picture is high.
void MakeSquare(kavrin::EffectState& st) {
  const int32_t side = std::max(st.EffectImage.Width(), st.EffectImage.Height());
  st.EffectImage.SetSize(side, side, 0, 0, 255);
}

TEST_F(EffLookTest, PreviewShowsTheFilteredWindowAndTheTimes) {
  Tfrm_main& m = Main(1000, 800);
  Pattern(m);
  Tfrm_effLook& d = Dialog();
  d.img_viewBefore_MouseDown(90, 72);
  Choose("マスク", "ネガポジ反転");
  d.btn_view_Click();
  // The window 410..589 × 310..489, inverted.
  ASSERT_EQ(m.EffectSource.Width(), 180);
  EXPECT_EQ(Bgr(m.EffectSource, 0, 0), Bgr(m.DocImage, 410, 310));
  EXPECT_EQ(d.img_viewAfter->geometry(), QRect(12, 244, 180, 180));
  const QImage after = d.img_viewAfter->pixmap().toImage();
  const uint8_t* src = m.DocImage.Pixel(410 + 5, 310 + 7);
  EXPECT_EQ(after.pixelColor(5, 7), QColor(255 - src[2], 255 - src[1], 255 - src[0]));
  EXPECT_EQ(Text(d.lbl_viewGet1).rfind("処理時間 ", 0), 0u);
  EXPECT_EQ(Text(d.lbl_viewGet2).rfind("全体で約 ", 0), 0u);
  EXPECT_GE(d.ElapsedMs, 100);  // the estimate, at least its 100 ms offset
  EXPECT_TRUE(d.btn_view->isEnabled());
  EXPECT_TRUE(d.btn_ok->isEnabled());
  EXPECT_EQ(m.DocImage.Pixel(0, 0)[0], 0);  // the document is untouched
}

TEST_F(EffLookTest, WholeImageFilterPreviewsOnTheThumbnail) {
  Tfrm_main& m = Main(1000, 800);
  ScopedFilterOverride run("六角形 (縦方向)", PaintFixed);
  Tfrm_effLook& d = Dialog();
  Choose("変形", "六角形", "六角形 (縦方向)");
  d.btn_view_Click();
  EXPECT_EQ(m.EffectImage.Width(), 180);
  EXPECT_EQ(m.EffectImage.Height(), 144);
  EXPECT_EQ(d.img_viewAfter->geometry(), QRect(12, 244 + 18, 180, 144));
  EXPECT_EQ(d.img_viewAfter->pixmap().toImage().pixelColor(0, 0), QColor(10, 20, 30));
}

TEST_F(EffLookTest, SlidersMovedDuringARunAreWhatTheNextRunUses) {
  // "放射ぼかし" previews on the thumbnail with P1 scaled; the slider moves while it runs.
  Tfrm_main& m = Main(2000, 1200);
  ScopedFilterOverride run("放射ぼかし", SlowFilter::Run);
  Tfrm_effLook& d = Dialog();
  Choose("写真", "放射ぼかし");
  d.scr_set[0]->setValue(1000);
  DuringRun([&] {
    EXPECT_FALSE(d.btn_view->isEnabled());
    EXPECT_FALSE(d.btn_ok->isEnabled());
    EXPECT_TRUE(d.btn_cancel->isEnabled());
    d.scr_set[0]->setValue(1500);
    SlowFilter::stop = true;  // end the run without cancelling the dialog
  });
  d.btn_view_Click();
  EXPECT_EQ(SlowFilter::firstP1.load(), 180 * 1000 / 2000);  // scaled for the thumbnail
  EXPECT_EQ(SlowFilter::lastP1.load(), 90);                  // and unchanged by the slider
  EXPECT_EQ(d.scr_set[0]->value(), 1500);
  EXPECT_EQ(m.P(1), 1500);  // the slider's value, not the one from before the run
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.img_viewAfter->pixmap().isNull());
}

TEST_F(EffLookTest, CancelledFirstPreviewKeepsTheViewAndSkipsTheEstimate) {
  Tfrm_main& m = Main(640, 480);
  ScopedFilterOverride run("RGB入れ替え", SlowFilter::Run);
  Tfrm_effLook& d = Dialog();
  DuringRun([&] { d.btn_cancel->click(); });
  d.btn_view_Click();
  EXPECT_EQ(m.EffectCancel.load(), 1);
  EXPECT_TRUE(d.img_viewAfter->pixmap().isNull());
  EXPECT_EQ(Text(d.lbl_viewGet1).rfind("処理時間 ", 0), 0u);
  EXPECT_EQ(Text(d.lbl_viewGet2), "");
  // The dialog closes once the preview has ended, with the Cancel result.
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), 2);
}

TEST_F(EffLookTest, ApplyBlendsThroughTheMaskAndRecordsOneStep) {
  Tfrm_main& m = Main(1, 1);
  ScopedFilterOverride run("RGB入れ替え", PaintFixed);
  m.DocImage.Fill(50, 100, 200);  // R 200, G 100, B 50
  m.DocMask.Fill(200, 200, 200);
  m.RefreshMaskState();
  ASSERT_NE(m.MaskState, kavrin::mdNoMask);
  const int steps = m.UndoCount;
  Tfrm_effLook& d = Dialog();
  d.btn_ok_Click();
  // T = 200 × 100 / 255 = 78: (base × 78 + processed × 22) / 100.
  EXPECT_EQ(Bgr(m.DocImage, 0, 0), (std::vector<int>{45, 82, 158}));
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_EQ(m.EffectCallerKey, "");
  EXPECT_EQ(d.result(), 1);
  EXPECT_FALSE(d.isVisible());

  // The box not ticked: the whole result.
  m.DocImage.Fill(50, 100, 200);
  m.EffectCallerKey = "effLook";
  Tfrm_effLook& d2 = Dialog();
  d2.chk_mask->setChecked(false);
  d2.btn_ok_Click();
  EXPECT_EQ(Bgr(m.DocImage, 0, 0), (std::vector<int>{30, 20, 10}));
}

TEST_F(EffLookTest, ApplyWithAnotherMixMethodAndUndo) {
  Tfrm_main& m = Main(8, 4);
  Pattern(m);
  m.UndoRequest = kavrin::urPush;  // the pattern is a step of its own
  m.CommitAndRedraw();
  const kavrin::Bitmap original = m.DocImage;
  Tfrm_effLook& d = Dialog();
  Choose("マスク", "ネガポジ反転");
  d.cmb_mixup->setCurrentIndex(kavrin::bmLightColorMix);
  d.btn_ok_Click();
  // Lighten of the negative over the picture: the larger of each channel.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{7, 3}, std::pair{3, 1}}) {
    const uint8_t* o = original.Pixel(x, y);
    int32_t r = o[2], g = o[1], b = o[0];
    kavrin::BlendPixel(kavrin::bmLightColorMix, 0, 255 - o[2], 255 - o[1], 255 - o[0], r, g, b);
    EXPECT_EQ(Bgr(m.DocImage, x, y), (std::vector<int>{b, g, r}));
  }
  EXPECT_NE(m.DocImage, original);
  m.menu_editUndo_Click();
  EXPECT_EQ(m.DocImage, original);
}

TEST_F(EffLookTest, CancelledApplyKeepsThePictureButRecordsAStep) {
  Tfrm_main& m = Main(64, 48);
  Pattern(m);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  ScopedFilterOverride run("RGB入れ替え", SlowFilter::Run);
  Tfrm_effLook& d = Dialog();
  DuringRun([&] { d.btn_cancel->click(); });
  d.btn_ok_Click();
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_EQ(m.EffectCallerKey, "");
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), 1);  // the apply ends the dialog as OK after the cancel
}

TEST_F(EffLookTest, CloseRequestDuringAnApplyIsACancel) {
  Tfrm_main& m = Main(64, 48);
  Pattern(m);
  const kavrin::Bitmap original = m.DocImage;
  ScopedFilterOverride run("RGB入れ替え", SlowFilter::Run);
  Tfrm_effLook& d = Dialog();
  bool mainStayed = false;
  DuringRun([&] {
    m.windowHandle()->close();  // no other window closes meanwhile
    mainStayed = m.isVisible();
    d.windowHandle()->close();  // as the window manager asks
  });
  d.btn_ok_Click();
  EXPECT_TRUE(mainStayed);
  EXPECT_LT(SlowFilter::steps.load(), 4000) << "the run stopped early";
  EXPECT_EQ(m.DocImage, original);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(EffLookTest, CancelWithoutARunClosesAndChangesNothing) {
  Tfrm_main& m = Main(16, 16);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  Tfrm_effLook& d = Dialog();
  d.btn_cancel_Click();
  EXPECT_EQ(m.EffectCancel.load(), 1);
  EXPECT_EQ(d.result(), 2);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps);
  EXPECT_EQ(m.EffectCallerKey, "effLook");
}

TEST_F(EffLookTest, ResultOfAnotherSizeResizesTheDocumentAndItsMask) {
  Tfrm_main& m = Main(30, 50);
  ScopedFilterOverride run("円 (縦方向)", MakeSquare);
  m.DocMask.Fill(0, 0, 0);
  m.RefreshMaskState();
  Tfrm_effLook& d = Dialog();
  Choose("変形", "円", "円 (縦方向)");
  d.btn_view_Click();  // on the 30 × 50 window: a 50 × 50 result
  EXPECT_EQ(m.EffectImage.Width(), 50);
  d.btn_ok_Click();
  EXPECT_EQ(m.DocImage.Width(), 50);
  EXPECT_EQ(m.DocImage.Height(), 50);
  EXPECT_EQ(m.DocMask.Width(), 50);
  EXPECT_EQ(m.DocMask.Height(), 50);
  EXPECT_EQ(m.ImageWidth, 50);
  EXPECT_EQ(m.DocMask.Pixel(49, 0)[0], 255);  // the new part is not selected
  EXPECT_EQ(Bgr(m.DocImage, 49, 49), (std::vector<int>{0, 0, 255}));
}

TEST_F(EffLookTest, FailedRunWarnsAndLosesNothing) {
  Tfrm_main& m = Main(32, 32);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  ScopedFilterOverride run("RGB入れ替え", [](kavrin::EffectState&) { throw std::bad_alloc(); });
  Tfrm_effLook& d = Dialog();
  QString seen;
  AnswerNextBox(&seen);
  d.btn_ok_Click();
  EXPECT_EQ(seen.toStdString(), "エラーが発生しました !");
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps);
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.btn_ok->isEnabled());
  EXPECT_FALSE(d.Running());
}

TEST_F(EffLookTest, MixKeysStoreTheResultInTheMixPictures) {
  Tfrm_main& m = Main(8, 8);
  ScopedFilterOverride run("RGB入れ替え", PaintFixed);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  m.EffectCallerKey = "effMix1";
  Dialog().btn_ok_Click();
  EXPECT_EQ(Bgr(m.MixTopImage, 3, 3), (std::vector<int>{30, 20, 10}));
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps);
  EXPECT_EQ(m.EffectCallerKey, "effMix1");
}

TEST_F(EffLookTest, EffectMenuOpensTheDialog) {
  Tfrm_main& m = Main(64, 48);
  m.EffectCallerKey = "";
  std::string key;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    opened = frm_effLook != nullptr && frm_effLook->isVisible();
    key = m.EffectCallerKey;
    if (frm_effLook) frm_effLook->btn_cancel->click();
  });
  m.Action(QStringLiteral("menu_effectLook"))->trigger();
  EXPECT_TRUE(opened);
  EXPECT_EQ(key, "effLook");
  EXPECT_EQ(frm_effLook, nullptr);
}

}  // namespace
