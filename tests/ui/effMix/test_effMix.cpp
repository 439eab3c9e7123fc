// The filter mix dialog: set-up, the catalogue roads, percentage and texture mixes, the preview
// box, the option handlers, and LoadTexture's choice of settings.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <fstream>
#include <optional>

#include "app/main_state.h"
#include "effects/ui/load_texture.h"
#include "effects/ui/pattern_controls.h"
#include "app/ui/dialog_controls.h"
#include "ui/effMix/effmix_fixture.h"

namespace {

using kavrin::Bitmap;

bool AllChannels(const Bitmap& b, int v) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      for (int c = 0; c < 3; ++c)
        if (b.Pixel(x, y)[c] != v) return false;
  return true;
}

TEST_F(EffMixTest, ShowsBothPicturesAndTheDefaults) {
  WriteTexture("tex0000.bmp", Solid(300, 50, 1, 2, 3));
  WriteTexture("tex0001.bmp", Solid(4, 4, 1, 2, 3));
  Tfrm_main& m = Main(100, 100);
  Tfrm_effMix& d = Dialog();
  EXPECT_EQ(d.windowTitle().toStdString(), "フィルタ - ミックス");
  EXPECT_EQ(d.cmb_mixup->count(), 37);
  EXPECT_EQ(d.cmb_mixup->currentIndex(), 0);
  EXPECT_EQ(d.edit_percent->text().toStdString(), "50");
  EXPECT_TRUE(d.rdo_select0->isChecked());
  EXPECT_TRUE(d.pnl_select0->isEnabled());
  EXPECT_FALSE(d.pnl_select1->isEnabled());
  EXPECT_EQ(d.pnl_select1->x(), d.pnl_select->width());  // out of sight
  // Both pictures are the document; a 100 × 100 one is shown unscaled, centred in its bevel.
  EXPECT_EQ(m.MixBaseImage, m.DocImage);
  EXPECT_EQ(m.MixTopImage, m.DocImage);
  EXPECT_EQ(d.img_view0->geometry(), QRect(40 + 8 + 4, 40 + 24 + 4, 100, 100));
  EXPECT_EQ(d.img_view1->geometry(), QRect(52, 40 + 240 + 4, 100, 100));
  // The texture list: item 0 chosen and shown; a texture wider than the panel can be panned.
  ASSERT_EQ(d.pattern->list_pattern->count(), 2);
  EXPECT_EQ(d.pattern->list_pattern->currentRow(), 0);
  EXPECT_TRUE(d.pattern->scr_patternWidth->isEnabledTo(d.pnl_select1));  // the panel itself waits
  EXPECT_EQ(d.pattern->scr_patternWidth->maximum(), 300 - 194);
  EXPECT_FALSE(d.pattern->scr_patternHeight->isEnabledTo(d.pnl_select1));
  d.pattern->scr_patternWidth->setValue(30);
  EXPECT_EQ(d.pattern->img_pattern->x(), -30);
  d.pattern->list_pattern->setCurrentRow(1);
  EXPECT_EQ(d.pattern->img_pattern->pos(), QPoint(0, 0));
  EXPECT_FALSE(d.pattern->scr_patternWidth->isEnabledTo(d.pnl_select1));
  // A large document is fitted into 180 × 180.
  dialog_.reset();
  Tfrm_main& big = Main(300, 200);
  Tfrm_effMix& d2 = Dialog();
  EXPECT_EQ(d2.ThumbBase.Width(), 180);
  EXPECT_EQ(d2.ThumbBase.Height(), 120);
  EXPECT_EQ(d2.img_view0->geometry(), QRect(12, 28 + 30, 180, 120));
  EXPECT_EQ(big.MixTopImage.Width(), 300);
}

TEST_F(EffMixTest, ProcessedBaseMixedHalfWithTheTopIsMidGrey) {
  Tfrm_main& m = Main(300, 200);  // a white document
  Tfrm_effMix& d = Dialog();
  // 加工 opens the catalogue with the base key; its apply writes the base and our thumbnail.
  NegativeInCatalogue(true);
  d.btn_viewEffect0->click();
  EXPECT_EQ(m.EffectCallerKey, "effMix0");  // the catalogue keeps the key
  EXPECT_TRUE(AllChannels(m.MixBaseImage, 0));
  EXPECT_TRUE(AllChannels(m.DocImage, 255));
  EXPECT_EQ(d.ThumbBase.Width(), 180);
  EXPECT_TRUE(AllChannels(d.ThumbBase, 0));
  EXPECT_EQ(d.img_view0->geometry(), QRect(12, 58, 180, 120));
  // そのまま brings the document back; 加工 again starts from the document.
  d.btn_viewAssign0->click();
  EXPECT_TRUE(AllChannels(m.MixBaseImage, 255));
  NegativeInCatalogue(true);
  d.btn_viewEffect0->click();
  EXPECT_TRUE(AllChannels(m.MixBaseImage, 0));

  const int undoBefore = m.UndoCount;
  d.edit_percent->setText("50");
  d.btn_ok->click();
  EXPECT_TRUE(AllChannels(m.DocImage, 127));  // (50 × 255 + 50 × 0) / 100
  EXPECT_EQ(m.EffectCallerKey, "");
  EXPECT_EQ(m.UndoCount, undoBefore + 1);
  EXPECT_EQ(d.result(), 1);
}

TEST_F(EffMixTest, CancelAfterProcessingTheTopLeavesTheDocument) {
  Tfrm_main& m = Main(60, 40);
  Tfrm_effMix& d = Dialog();
  const Bitmap doc = m.DocImage;
  NegativeInCatalogue(true);
  d.btn_viewEffect1->click();
  EXPECT_EQ(m.EffectCallerKey, "effMix1");
  EXPECT_TRUE(AllChannels(m.MixTopImage, 0));
  EXPECT_TRUE(AllChannels(d.ThumbTop, 0));
  // A cancelled catalogue changes neither picture but still has the thumbnail rebuilt.
  m.MixBaseImage.Fill(9, 9, 9);
  NegativeInCatalogue(false);
  d.btn_viewEffect0->click();
  EXPECT_TRUE(AllChannels(m.MixBaseImage, 9));
  d.btn_cancel->click();
  EXPECT_EQ(m.DocImage, doc);
  EXPECT_EQ(m.EffectCallerKey, "");
  EXPECT_EQ(d.result(), 2);
}

TEST_F(EffMixTest, PreviewPansAFullSizeResult) {
  Tfrm_main& m = Main(300, 200);
  Tfrm_effMix& d = Dialog();
  const Bitmap doc = m.DocImage;
  d.btn_preview->click();
  EXPECT_EQ(d.img_preview->size(), QSize(300, 200));
  EXPECT_TRUE(d.scr_previewWidth->isEnabled());
  EXPECT_TRUE(d.scr_previewHeight->isEnabled());
  EXPECT_EQ(d.scr_previewWidth->maximum(), 86);
  EXPECT_EQ(d.scr_previewHeight->maximum(), 30);
  EXPECT_EQ(m.DocImage, doc);  // a preview changes nothing
  // Dragging by 20 × 10 pixels to the left and up moves the view by as much.
  d.img_preview_MouseDown(100, 100);
  d.img_preview_MouseMove(80, 90);
  d.img_preview_MouseUp();
  EXPECT_EQ(d.scr_previewWidth->value(), 21);  // from the minimum 1
  EXPECT_EQ(d.scr_previewHeight->value(), 11);
  EXPECT_EQ(d.img_preview->pos(), QPoint(-21, -11));
  d.img_preview_MouseMove(0, 0);  // released: no effect
  EXPECT_EQ(d.scr_previewWidth->value(), 21);
  // A small document fits: no panning.
  dialog_.reset();
  Main(100, 100);
  Tfrm_effMix& s = Dialog();
  s.btn_preview->click();
  EXPECT_FALSE(s.scr_previewWidth->isEnabled());
  EXPECT_FALSE(s.scr_previewHeight->isEnabled());
}

TEST_F(EffMixTest, OptionHandlers) {
  WriteTexture("tex0000.bmp", Solid(4, 4, 0, 0, 0));
  Main(20, 20);
  Tfrm_effMix& d = Dialog();
  d.edit_percent->setText("");
  EXPECT_EQ(d.updw_percent->Position(), 50);
  d.edit_percent->setText("abc");
  EXPECT_EQ(d.updw_percent->Position(), 1);
  EXPECT_EQ(d.edit_percent->text().toStdString(), "1");
  d.edit_percent->setText("250");
  EXPECT_EQ(d.updw_percent->Position(), 100);
  d.pattern->edit_patternRate->setText("x");
  EXPECT_EQ(d.pattern->updw_patternRate->Position(), 100);
  d.pattern->edit_patternRate->setText("5000");
  EXPECT_EQ(d.pattern->updw_patternRate->Position(), 999);
  // The channel buttons follow the grey box; red is the choice.
  d.rdo_select1->click();
  EXPECT_TRUE(d.pnl_select1->isEnabled());
  EXPECT_EQ(d.pnl_select0->x(), d.pnl_select->width());
  EXPECT_FALSE(d.rdo_patternMuchR->isEnabled());
  d.chk_patternGray->click();
  EXPECT_TRUE(d.rdo_patternMuchR->isEnabled());
  EXPECT_TRUE(d.rdo_patternMuchB->isEnabled());
  EXPECT_TRUE(d.rdo_patternMuchR->isChecked());
  d.chk_patternGray->click();
  EXPECT_FALSE(d.rdo_patternMuchG->isEnabled());
  d.rdo_select0->click();
  EXPECT_TRUE(d.pnl_select0->isEnabled());
}

TEST_F(EffMixTest, TextureMixChoosesTopWhereTheTextureIsLight) {
  // A 2 × 1 texture: white, black. The base is the document (40), the top is set to 240.
  Bitmap tex(2, 1);
  tex.Pixel(0, 0)[0] = tex.Pixel(0, 0)[1] = tex.Pixel(0, 0)[2] = 255;
  WriteTexture("tex0000.bmp", tex);
  Tfrm_main& m = Main(5, 3);
  m.DocImage.Fill(40, 40, 40);
  Tfrm_effMix& d = Dialog();
  m.MixTopImage.Fill(240, 240, 240);
  d.rdo_select1->click();
  const Bitmap patternBefore = m.PatternImage;
  d.btn_preview->click();
  EXPECT_EQ(m.PatternImage, patternBefore);  // the preview's pattern is its own
  d.btn_ok->click();
  for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(m.DocImage.Pixel(x, 2)[1], x % 2 == 0 ? 240 : 40) << x;
  EXPECT_EQ(m.PatternImage.Width(), 5);  // the apply leaves the pattern at the document's size
  EXPECT_EQ(m.PatternImage.Height(), 3);
  EXPECT_EQ(m.EffectCallerKey, "");
}

TEST_F(EffMixTest, AnEmptyTextureFolderLeavesOnlyThePercentage) {
  Tfrm_main& m = Main(8, 8);
  Tfrm_effMix& d = Dialog();
  EXPECT_EQ(d.pattern->list_pattern->count(), 0);
  const std::vector<QString> seen = Answering([&] { d.rdo_select1->click(); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(d.rdo_select0->isChecked());
  EXPECT_FALSE(d.pnl_select1->isEnabled());
  d.btn_ok->click();  // the percentage mix still works
  EXPECT_EQ(m.EffectCallerKey, "");
}

TEST_F(EffMixTest, LoadTextureReadsTheSourceTheKeyNames) {
  WriteTexture("tex0012.bmp", Solid(3, 3, 10, 20, 30));
  WriteTexture("tex0000.bmp", Solid(3, 3, 1, 1, 1));
  Tfrm_main& m = Main(7, 5);
  std::string label = "-";
  kavrin::ui::SetPatternInfoView([&](const Bitmap& thumb, const std::string& l) {
    EXPECT_EQ(thumb.Width(), 20);
    label = l;
  });
  std::optional<kavrin::PatternSettings> tool;
  kavrin::ui::SetPatternToolReader([&](const kavrin::MainState&) { return tool; });
  // No dialog open, no pattern tool: nothing is read; the pattern is the document's size.
  m.EffectCallerKey = "";
  kavrin::ui::LoadTexture();
  EXPECT_EQ(m.PatternImage.Width(), 7);
  EXPECT_EQ(label, "");
  // The pattern tool's record, also under a key that names no open dialog.
  tool = kavrin::PatternSettings{"tex0012.bmp", 100, 0, false, false};
  m.EffectCallerKey = "effLook";
  kavrin::ui::LoadTexture();
  EXPECT_EQ(label, "tex0012");
  EXPECT_EQ(m.PatternImage.Pixel(6, 4)[2], 30);
  // An open mix dialog's controls, under both of its keys.
  {
    Tfrm_effMix& d = Dialog();
    d.pattern->list_pattern->setCurrentRow(0);
    for (const char* key : {"effMix0", "effMix1"}) {
      m.EffectCallerKey = key;
      kavrin::ui::LoadTexture();
      EXPECT_EQ(label, "tex0000") << key;
      EXPECT_EQ(m.PatternImage.Pixel(0, 0)[0], 1);
    }
    dialog_.reset();
  }
  // A texture that cannot be read: one warning, the old pattern kept.
  std::ofstream((TextureDir() / "tex0013.jpg").string()) << "\xFF\xD8\xFF broken";
  tool = kavrin::PatternSettings{"tex0013.jpg", 100, 0, false, false};
  m.EffectCallerKey = "effMix0";  // left behind by the closed dialog: the tool counts
  const Bitmap before = m.PatternImage;
  label = "-";
  const std::vector<QString> seen = Answering([] { kavrin::ui::LoadTexture(); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].toStdString(), "エラーが発生しました !");
  EXPECT_EQ(m.PatternImage, before);
  EXPECT_EQ(label, "");
  kavrin::ui::SetPatternInfoView(nullptr);
  kavrin::ui::SetPatternToolReader(nullptr);
}

}  // namespace
