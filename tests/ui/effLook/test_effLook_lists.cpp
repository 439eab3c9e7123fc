// The catalogue dialog: opening, the three lists, the slider panel and the before view.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWheelEvent>

#include "efflook_fixture.h"

namespace {

TEST_F(EffLookTest, OpensWithTheThumbnailAndTheFirstFilter) {
  Tfrm_main& m = Main(640, 480);
  m.EffectParams.fill(7);
  m.EffectName = "渦巻";
  Tfrm_effLook& d = Dialog();
  EXPECT_EQ(d.windowTitle().toStdString(), "フィルタ - 一覧");
  EXPECT_EQ(d.ThumbImage.Width(), 180);
  EXPECT_EQ(d.ThumbImage.Height(), 135);
  EXPECT_EQ(d.img_viewBefore->geometry(), QRect(12, 28 + 22, 180, 135));
  EXPECT_EQ(d.list_part->count(), 8);
  EXPECT_EQ(d.list_part->item(0)->text().toStdString(), "マスク");
  EXPECT_EQ(d.list_part->item(7)->text().toStdString(), "変形");
  EXPECT_TRUE(d.list_part->selectedItems().isEmpty());
  EXPECT_EQ(d.list_sort->count(), 0);
  EXPECT_EQ(d.list_one->count(), 0);
  EXPECT_EQ(m.EffectName, "RGB入れ替え");
  for (int k = 1; k <= 18; ++k) EXPECT_EQ(m.P(k), 0) << k;
  EXPECT_EQ(m.EffectParams[18], 7);  // P19 and P20 are not the sliders'
  EXPECT_EQ(d.cmb_mixup->count(), 37);
  EXPECT_EQ(d.cmb_mixup->currentIndex(), 0);
  EXPECT_EQ(d.cmb_mixup->currentText().toStdString(), "標準");
  EXPECT_TRUE(d.chk_mask->isChecked());
  EXPECT_EQ(d.pnl_set1->y(), 191);  // just below the visible frame
  EXPECT_FALSE(d.scr_setH->isEnabled());
  EXPECT_EQ(d.PreviewPointX, 0);
  EXPECT_EQ(d.PreviewPointY, 0);
}

TEST_F(EffLookTest, BeforeViewSizesAndPlaces) {
  struct Case {
    int32_t w, h;
    QRect view;
  };
  for (const Case& c : {Case{100, 50, QRect(52, 93, 100, 50)}, Case{360, 180, QRect(12, 73, 180, 90)},
                        Case{180, 360, QRect(57, 28, 90, 180)}, Case{181, 180, QRect(12, 28, 180, 179)}}) {
    Main(c.w, c.h);
    Tfrm_effLook& d = Dialog();
    EXPECT_EQ(d.img_viewBefore->geometry(), c.view) << c.w << "x" << c.h;
    dialog_.reset();
  }
}

TEST_F(EffLookTest, CategoryThenKindThenFilter) {
  Tfrm_main& m = Main(640, 480);
  Tfrm_effLook& d = Dialog();
  Pick(d.list_part, "マスク");
  EXPECT_EQ(Items(d.list_sort),
            (std::vector<std::string>{"RGB入れ替え", "Win処理", "XOR 0x80", "ガラス処理", "ネガポジ反転"}));
  EXPECT_TRUE(d.list_sort->selectedItems().isEmpty());
  EXPECT_EQ(d.list_one->count(), 0);
  EXPECT_EQ(m.EffectName, "RGB入れ替え");

  Pick(d.list_sort, "ガラス処理");
  EXPECT_EQ(d.list_one->count(), 3);
  EXPECT_TRUE(d.list_one->selectedItems().isEmpty());
  EXPECT_EQ(m.EffectName, "ガラス処理 (横のみ)");
  EXPECT_EQ(Text(d.lbl_setName), "ガラス処理 (横のみ)");
  EXPECT_EQ(d.pnl_set1->y(), 0);
  EXPECT_EQ(d.lbl_set1[0]->y(), 30);
  EXPECT_EQ(d.scr_set[0]->y(), 46);
  EXPECT_FALSE(Text(d.lbl_set1[0]).empty());

  // Another category rebuilds the kinds only; the filters and the current one stay.
  Pick(d.list_part, "写真");
  EXPECT_EQ(d.list_one->count(), 3);
  EXPECT_EQ(m.EffectName, "ガラス処理 (横のみ)");

  // "Win処理 (横のみ)" has no slider: every row out of sight, the panel only the name bar.
  Pick(d.list_part, "マスク");
  Pick(d.list_sort, "Win処理");
  EXPECT_EQ(m.EffectName, "Win処理 (横のみ)");
  EXPECT_EQ(d.pnl_set1->height(), 24);
  for (int k = 0; k < 18; ++k) {
    EXPECT_EQ(d.lbl_set1[static_cast<size_t>(k)]->y(), -200);
    EXPECT_EQ(Text(d.lbl_set1[static_cast<size_t>(k)]), "");
    EXPECT_EQ(Text(d.lbl_set2[static_cast<size_t>(k)]), "0");
    EXPECT_EQ(m.P(k + 1), 0);
  }
  EXPECT_FALSE(d.scr_setH->isEnabled());

  // A filter clicked in list_one becomes current.
  Pick(d.list_one, "Win処理 (縦横)");
  EXPECT_EQ(m.EffectName, "Win処理 (縦横)");
}

TEST_F(EffLookTest, CircleKindFollowsTheDocumentShape) {
  struct Case {
    int32_t w, h;
    std::vector<std::string> names;
  };
  for (const Case& c :
       {Case{640, 480, {"円 (横方向 高品質)", "円 (横方向)"}},
        Case{300, 300, {"円 (横方向 高品質)", "円 (横方向)", "円 (縦方向 高品質)", "円 (縦方向)"}},
        Case{480, 640, {"円 (縦方向 高品質)", "円 (縦方向)"}}}) {
    Tfrm_main& m = Main(c.w, c.h);
    Dialog();
    Choose("変形", "円");
    EXPECT_EQ(Items(dialog_->list_one), c.names) << c.w << "x" << c.h;
    EXPECT_EQ(m.EffectName, c.names.front());
    dialog_.reset();
  }
}

TEST_F(EffLookTest, SliderValuesInHundredthsAndWholeNumbers) {
  Tfrm_main& m = Main(640, 480);
  Tfrm_effLook& d = Dialog();
  Choose("特殊変形", "渦巻", "渦巻");
  EXPECT_EQ(m.EffectName, "渦巻");
  EXPECT_EQ(Text(d.lbl_set2[0]), "90.00");
  EXPECT_EQ(Text(d.lbl_set2[1]), "0.00");
  EXPECT_EQ(Text(d.lbl_set2[2]), "1.00");
  EXPECT_EQ(m.P(1), 9000);
  EXPECT_EQ(m.P(3), 100);
  d.scr_set[0]->setValue(-36000);
  d.scr_set[1]->setValue(-5);
  EXPECT_EQ(Text(d.lbl_set2[0]), "-360.00");
  EXPECT_EQ(Text(d.lbl_set2[1]), "-0.05");
  EXPECT_EQ(m.P(1), -36000);
  EXPECT_EQ(m.P(2), -5);

  // Clicking the chosen filter again resets it to its defaults, as does choosing another.
  Pick(d.list_one, "渦巻");
  EXPECT_EQ(m.P(1), 9000);
  EXPECT_EQ(Text(d.lbl_set2[0]), "90.00");
  d.scr_set[0]->setValue(100);
  Pick(d.list_one, "渦巻 (高品質)");
  EXPECT_EQ(m.P(1), 9000);
  // A filter of no hundredths list shows whole numbers.
  Choose("写真", "ガウスぼかし");
  EXPECT_EQ(Text(d.lbl_set2[0]), std::to_string(m.P(1)));
}

TEST_F(EffLookTest, TallPanelScrollsWithTheWheelOnlyWithFocus) {
  Main(640, 480);
  Tfrm_effLook& d = Dialog();
  Choose("下塗り", "べたボタンタイル");
  EXPECT_EQ(d.pnl_set1->height(), 690);
  EXPECT_EQ(d.lbl_set1[17]->y(), 656);
  EXPECT_EQ(d.scr_set[17]->y(), 672);
  ASSERT_TRUE(d.scr_setH->isEnabled());
  EXPECT_EQ(d.scr_setH->minimum(), 0);
  EXPECT_EQ(d.scr_setH->maximum(), 500);

  // Without the focus the wheel does nothing.
  d.frm_MouseWheel(-120);
  EXPECT_EQ(d.scr_setH->value(), 0);
  d.activateWindow();
  QApplication::processEvents();
  d.pnl_set1_MouseDown();
  QApplication::processEvents();
  if (!d.scr_setH->hasFocus()) GTEST_SKIP() << "the platform gives no keyboard focus";
  d.frm_MouseWheel(-120);
  EXPECT_EQ(d.scr_setH->value(), 6);
  EXPECT_EQ(d.pnl_set1->y(), -6);
  d.frm_MouseWheel(120);
  d.frm_MouseWheel(120);
  EXPECT_EQ(d.scr_setH->value(), 0);

  // Fewer rows afterwards: the surplus rows go back out of sight with empty captions.
  Choose("マスク", "ガラス処理");
  EXPECT_EQ(d.lbl_set1[17]->y(), -200);
  EXPECT_EQ(Text(d.lbl_set1[17]), "");
  EXPECT_EQ(d.pnl_set1->y(), 0);
}

TEST_F(EffLookTest, AnyListClickClearsTheAfterView) {
  Main(640, 480);
  Tfrm_effLook& d = Dialog();
  d.btn_view_Click();
  ASSERT_FALSE(d.img_viewAfter->pixmap().isNull());
  ASSERT_FALSE(Text(d.lbl_viewGet1).empty());
  // A click that leaves no selection still clears the view and the labels.
  d.list_one_Click();
  EXPECT_TRUE(d.img_viewAfter->pixmap().isNull());
  EXPECT_EQ(Text(d.lbl_viewGet1), "");
  EXPECT_EQ(Text(d.lbl_viewGet2), "");
}

TEST_F(EffLookTest, ClickOnTheBeforeViewMovesTheFrame) {
  Main(1000, 800);
  Tfrm_effLook& d = Dialog();
  const QImage before = d.img_viewBefore->pixmap().toImage();
  // The frame of point (0, 0) runs along the top-left corner: (0, 0) inverted.
  EXPECT_NE(before.pixel(0, 0), before.pixel(100, 100));
  d.img_viewBefore_MouseDown(90, 72);
  EXPECT_EQ(d.PreviewPointX, 90);
  EXPECT_EQ(d.PreviewPointY, 72);
  const QImage moved = d.img_viewBefore->pixmap().toImage();
  // half = 180 × 90 / 1000 = 16: the frame now runs from 74 to 106 and from 56 to 88.
  EXPECT_EQ(moved.pixel(0, 0), moved.pixel(100, 100));
  EXPECT_NE(moved.pixel(74, 56), moved.pixel(75, 57));
  EXPECT_NE(moved.pixel(106, 88), moved.pixel(105, 87));
}

}  // namespace
