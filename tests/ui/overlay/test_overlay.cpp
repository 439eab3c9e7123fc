// The border, marks and shape dialogs on a main window: their picture lists from the data folder,
// preview and apply through the frame (one undo step, the caller key cleared), the size and offset
// boxes, the preview's own pattern, and the refusals when no picture can be used.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>

#include "files/image_files.h"
#include "app/ui/dialog_controls.h"
#include "effects/unit_effEdgeCr.h"
#include "effects/unit_effMark.h"
#include "effects/unit_effModel.h"
#include "effects/unit_effPic.h"
#include "effects/ui/pattern_controls.h"
#include "ui/effects/effects_fixture.h"

namespace {

kavrin::Bitmap Solid(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  kavrin::Bitmap p;
  p.SetSize(w, h, b, g, r);
  return p;
}

// 20 × 20: a black border 4 pixels wide around a white inside.
kavrin::Bitmap BorderFrame() {
  kavrin::Bitmap f = Solid(20, 20, 255, 255, 255);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x)
      if (x < 4 || y < 4 || x >= 16 || y >= 16) std::fill(f.Pixel(x, y), f.Pixel(x, y) + 3, uint8_t{0});
  return f;
}

bool Is(const uint8_t* p, uint8_t b, uint8_t g, uint8_t r) { return p[0] == b && p[1] == g && p[2] == r; }

class OverlayDialogTest : public EffectDialogTest {
 protected:
  std::filesystem::path Folder(const char* name) {
    const std::filesystem::path d = home_ / "resources" / "bmp" / name;
    std::filesystem::create_directories(d);
    return d;
  }
  void Write(const char* folder, const char* file, const kavrin::Bitmap& pic) {
    kavrin::WriteBmpFile((Folder(folder) / file).string(), pic);
  }
  void WriteBroken(const char* folder, const char* file) {
    std::ofstream((Folder(folder) / file).string(), std::ios::binary) << "BM not a picture";
  }
  void Resources() {
    Write("texture", "tex0000.bmp", Solid(8, 8, 10, 20, 30));
    Write("edge", "edge0000.bmp", BorderFrame());
    Write("edge", "edge0002.bmp", Solid(4, 4, 0, 0, 0));
    WriteBroken("edge", "edge0001.bmp");
    kavrin::Bitmap mark = Solid(10, 8, 0, 255, 0);  // key colour background
    for (int32_t y = 2; y < 6; ++y)
      for (int32_t x = 3; x < 7; ++x) std::fill(mark.Pixel(x, y), mark.Pixel(x, y) + 3, uint8_t{0});
    Write("mark", "mark0000.bmp", mark);
    Write("mark", "mark0001.bmp", Solid(300, 70, 1, 2, 3));
    Write("model", "modl0000.bmp", Solid(10, 10, 255, 255, 255));
  }
};

TEST_F(OverlayDialogTest, BorderPreviewAndApplyFillTheDarkFrame) {
  Resources();
  Tfrm_main& m = Main(200, 100);
  m.EffectCallerKey = "effEdgeCr";
  m.ColorEffEdgeCr = kavrin::TColorSlot{200, 100, 50};
  const kavrin::Bitmap original = m.DocImage;
  const kavrin::Bitmap tools_pattern = m.PatternImage;
  const int steps = m.UndoCount;
  Tfrm_effEdgeCr& d = Dialog<Tfrm_effEdgeCr>();
  ASSERT_EQ(d.list_frame->count(), 3);
  EXPECT_EQ(d.list_frame->item(0)->text(), "edge0000.bmp");
  EXPECT_FALSE(d.Picture.Empty());
  EXPECT_TRUE(d.btn_view->isEnabled());
  // Frame preview fitted into 296 × 124 and centred: 124 × 124 at (86, 0).
  EXPECT_EQ(d.img_frame->geometry(), QRect(86, 0, 124, 124));
  // Colour fill: pattern controls off; the swatch shows the slot.
  EXPECT_FALSE(d.pattern->list_pattern->isEnabled());
  EXPECT_TRUE(d.btn_color->isEnabled());
  EXPECT_EQ(d.shp_color->Color(), QColor(200, 100, 50));
  d.rdo_pattern->click();
  EXPECT_TRUE(d.pattern->list_pattern->isEnabled());
  EXPECT_TRUE(d.chk_patternTurn->isEnabled());
  EXPECT_FALSE(d.btn_color->isEnabled());
  d.rdo_color->click();

  d.btn_view_Click();
  ASSERT_FALSE(d.img_viewAfter->pixmap().isNull());
  EXPECT_EQ(d.img_viewAfter->width(), 180);
  EXPECT_EQ(m.PatternImage, tools_pattern);  // the preview keeps its pattern to itself
  // The timing adds the pattern's time, unscaled, to the run's and to its estimate.
  // The run counts in whole milliseconds (truncated) before it is scaled.
  const int64_t run = d.EngineTime.count() / 1000, pat = d.PatternMs;
  EXPECT_EQ(Text(d.lbl_viewGet1), "処理時間 " + std::to_string(run + pat) + "m/s");
  EXPECT_EQ(Text(d.lbl_viewGet2), "全体で約 " + std::to_string(run * 200 / 180 * 100 / 90 * 108 / 100 + pat) + "m/s");
  Snap(&d, "edgecr.png");

  d.btn_ok_Click();
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(m.EffectCallerKey, "");
  EXPECT_TRUE(Is(m.DocImage.Pixel(0, 0), 50, 100, 200));
  EXPECT_TRUE(Is(m.DocImage.Pixel(199, 99), 50, 100, 200));
  EXPECT_TRUE(std::equal(m.DocImage.Pixel(100, 50), m.DocImage.Pixel(100, 50) + 3, original.Pixel(100, 50)));
  EXPECT_EQ(m.PatternImage.Width(), 200);  // the apply builds the document-sized pattern
}

TEST_F(OverlayDialogTest, BorderSizeAndOffsetBoxes) {
  Resources();
  Tfrm_main& m = Main(400, 300);
  m.EffectCallerKey = "effEdgeCr";
  Tfrm_effEdgeCr& d = Dialog<Tfrm_effEdgeCr>();
  EXPECT_FALSE(d.setSizeWidth.edit->isEnabled());
  EXPECT_EQ(d.setSizeWidth.updw->Position(), 400);
  EXPECT_EQ(d.setOffsetX.updw->Min(), -399);
  d.chk_setSize->click();
  EXPECT_TRUE(d.setSizeWidth.edit->isEnabled());
  d.setSizeWidth.edit->setText("100");
  d.setSizeHeight.edit->setText("abc");  // not a number: the image height
  EXPECT_EQ(d.setSizeHeight.updw->Position(), 300);
  d.setSizeHeight.edit->setText("50");
  d.setSizeWidth.edit->setText("99999");  // bounded
  EXPECT_EQ(d.setSizeWidth.updw->Position(), 400);
  d.setSizeWidth.edit->setText("100");
  d.edit_setTrans->setText("x");
  EXPECT_EQ(d.updw_setTrans->Position(), 0);
  const kavrin::Bitmap original = m.DocImage;
  d.btn_ok_Click();
  // Only the top-left 100 × 50 is touched.
  for (int32_t y = 0; y < 300; y += 7)
    for (int32_t x = 0; x < 400; x += 7)
      if (x >= 100 || y >= 50)
        ASSERT_TRUE(std::equal(m.DocImage.Pixel(x, y), m.DocImage.Pixel(x, y) + 3, original.Pixel(x, y))) << x << "," << y;
  EXPECT_FALSE(std::equal(m.DocImage.Pixel(0, 0), m.DocImage.Pixel(0, 0) + 3, original.Pixel(0, 0)));
}

TEST_F(OverlayDialogTest, UnreadableLaterChoiceKeepsThePictureAndWarns) {
  Resources();
  Tfrm_main& m = Main(60, 40);
  m.EffectCallerKey = "effEdgeCr";
  Tfrm_effEdgeCr& d = Dialog<Tfrm_effEdgeCr>();
  const kavrin::Bitmap first = d.Picture;
  QString seen;
  AnswerNextBox(&seen);
  Pick(d.list_frame, "edge0001.bmp");
  EXPECT_EQ(seen, "エラーが発生しました !");
  EXPECT_EQ(d.Picture, first);
  EXPECT_EQ(d.list_frame->currentRow(), 0);
  EXPECT_TRUE(d.btn_ok->isEnabled());
  Pick(d.list_frame, "edge0002.bmp");
  EXPECT_EQ(d.Picture.Width(), 4);
}

TEST_F(OverlayDialogTest, EmptyFolderDisablesPreviewAndApply) {
  Write("texture", "tex0000.bmp", Solid(8, 8, 10, 20, 30));
  Folder("edge");
  Folder("model");
  Tfrm_main& m = Main(60, 40);
  const kavrin::Bitmap original = m.DocImage;
  const int steps = m.UndoCount;
  QString seen;
  AnswerNextBox(&seen);
  Tfrm_effModel& d = Dialog<Tfrm_effModel>();
  QApplication::processEvents();
  EXPECT_EQ(seen, "使用できる画像がありません。");
  EXPECT_TRUE(d.Picture.Empty());
  EXPECT_FALSE(d.btn_view->isEnabled());
  EXPECT_FALSE(d.btn_ok->isEnabled());
  // Even driven directly, the apply refuses and keeps the document without a step.
  AnswerNextBox(nullptr);
  d.btn_ok_Click();
  EXPECT_EQ(m.DocImage, original);
  EXPECT_EQ(m.UndoCount, steps);
  EXPECT_FALSE(d.btn_ok->isEnabled());
}

TEST_F(OverlayDialogTest, MarkSizesFollowTheMarkAndTheStampLandsAtItsCorner) {
  Resources();
  Tfrm_main& m = Main(400, 300);
  m.EffectCallerKey = "effMark";
  m.ColorEffMark = kavrin::TColorSlot{9, 8, 7};
  Tfrm_effMark& d = Dialog<Tfrm_effMark>();
  EXPECT_TRUE(d.rdo_hold->isChecked());
  EXPECT_FALSE(d.btn_color->isEnabled());
  EXPECT_FALSE(d.pattern->list_pattern->isEnabled());
  EXPECT_EQ(d.setSizeWidth.updw->Max(), 40);
  EXPECT_EQ(d.setSizeWidth.updw->Position(), 10);
  EXPECT_FALSE(d.scr_frameWidth->isEnabled());
  // A wide mark: the bar scrolls the picture; the size boxes take its size, even while ticked.
  d.chk_setSize->click();
  d.setSizeWidth.edit->setText("25");
  Pick(d.list_frame, "mark0001.bmp");
  EXPECT_TRUE(d.scr_frameWidth->isEnabled());
  EXPECT_EQ(d.scr_frameWidth->maximum(), 300 - 278);
  EXPECT_EQ(d.setSizeWidth.updw->Position(), 300);
  EXPECT_EQ(d.setSizeHeight.updw->Max(), 280);
  d.scr_frameWidth->setValue(5);
  EXPECT_EQ(d.img_frame->x(), -5);
  Pick(d.list_frame, "mark0000.bmp");
  d.setSizeWidth.edit->setText("33");
  d.chk_setSize->click();  // unticked: back to the mark's size
  EXPECT_EQ(d.setSizeWidth.updw->Position(), 10);

  d.rdo_color->click();
  EXPECT_TRUE(d.btn_color->isEnabled());
  d.rdo_setRB->click();
  d.btn_view_Click();
  ASSERT_FALSE(d.img_viewAfter->pixmap().isNull());
  Snap(&d, "mark.png");
  const kavrin::Bitmap original = m.DocImage;
  d.btn_ok_Click();
  // The 10 × 8 mark at (390, 292): its black block (3..6, 2..5) takes the colour; the key stays.
  EXPECT_TRUE(Is(m.DocImage.Pixel(393, 294), 7, 8, 9));
  EXPECT_TRUE(Is(m.DocImage.Pixel(396, 297), 7, 8, 9));
  EXPECT_TRUE(std::equal(m.DocImage.Pixel(392, 294), m.DocImage.Pixel(392, 294) + 3, original.Pixel(392, 294)));
  EXPECT_TRUE(std::equal(m.DocImage.Pixel(390, 292), m.DocImage.Pixel(390, 292) + 3, original.Pixel(390, 292)));
  EXPECT_EQ(m.EffectCallerKey, "");
}

TEST_F(OverlayDialogTest, MarkPreviewStampsAtThumbnailScale) {
  Write("texture", "tex0000.bmp", Solid(8, 8, 10, 20, 30));
  Write("mark", "mark0000.bmp", Solid(100, 70, 0, 0, 255));  // all red: the key colour too
  Tfrm_main& m = Main(1000, 700);
  m.EffectCallerKey = "effMark";
  Tfrm_effMark& d = Dialog<Tfrm_effMark>();
  d.rdo_frame2->click();  // the whole rectangle
  d.rdo_setCT->click();
  d.btn_view_Click();
  const QImage after = d.img_viewAfter->pixmap().toImage();
  ASSERT_EQ(after.size(), QSize(180, 126));
  int red = 0, left = 180, top = 126;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (after.pixelColor(x, y) == QColor(255, 0, 0)) {
        ++red;
        left = std::min(left, x);
        top = std::min(top, y);
      }
  EXPECT_EQ(red, 18 * 12);  // 100 × 70 of 1000 × 700 on the 180 × 126 thumbnail
  EXPECT_EQ(left, (180 - 18) / 2);
  EXPECT_EQ(top, (126 - 12) / 2);
}

TEST_F(OverlayDialogTest, ShapeWithoutDarkPixelsGivesTheBackground) {
  Resources();
  Tfrm_main& m = Main(120, 80);
  m.EffectCallerKey = "effModel";
  m.ColorEffModel = kavrin::TColorSlot{1, 2, 3};
  Tfrm_effModel& d = Dialog<Tfrm_effModel>();
  EXPECT_EQ(d.list_frame->item(0)->text(), "modl0000.bmp");
  EXPECT_EQ(d.cmb_setSpin->count(), 4);
  EXPECT_TRUE(d.rdo_setWidth->isChecked());
  d.btn_view_Click();
  ASSERT_FALSE(d.img_viewAfter->pixmap().isNull());
  Snap(&d, "model.png");
  const int steps = m.UndoCount;
  d.btn_ok_Click();
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_EQ(m.DocImage, Solid(120, 80, 3, 2, 1));
}

// The rate box of each dialog's pattern controls: how many characters it takes (a typed
// "0000100" is the rate 100 where the box takes it all) and what a text that is no number gives.
TEST_F(OverlayDialogTest, PatternRateLengthAndFallbackPerDialog) {
  Resources();
  Tfrm_main& m = Main(60, 40);
  constexpr int kNoLimit = 32767;  // an edit's own limit
  struct Row {
    const char* key;
    std::function<kavrin::ui::PatternControls&()> open;
    int maxLength, longRate, fallback;
  };
  const Row rows[] = {
      {"effEdgeCr", [&]() -> auto& { return *Dialog<Tfrm_effEdgeCr>().pattern; }, kNoLimit, 100, 100},
      {"effMark", [&]() -> auto& { return *Dialog<Tfrm_effMark>().pattern; }, kNoLimit, 100, 100},
      {"effModel", [&]() -> auto& { return *Dialog<Tfrm_effModel>().pattern; }, 5, 1, 100},
      {"effPic", [&]() -> auto& { return *Dialog<Tfrm_effPic>().pattern; }, 5, 10, 15},  // 10..40, default 20
  };
  for (const Row& r : rows) {
    m.EffectCallerKey = r.key;
    kavrin::ui::PatternControls& p = r.open();
    EXPECT_EQ(p.edit_patternRate->maxLength(), r.maxLength) << r.key;
    p.edit_patternRate->setText(QStringLiteral("0000100"));
    EXPECT_EQ(p.updw_patternRate->Position(), r.longRate) << r.key;
    p.edit_patternRate->setText(QStringLiteral("x"));
    EXPECT_EQ(p.updw_patternRate->Position(), r.fallback) << r.key;
  }
}

// キャンセル, Esc and a close request close these dialogs without touching EffectCancel.
TEST_F(OverlayDialogTest, CancelLeavesTheCancelFlag) {
  Resources();
  Tfrm_main& m = Main(60, 40);
  const std::function<TEffectFrameDialog&()> opens[] = {[&]() -> TEffectFrameDialog& { return Dialog<Tfrm_effEdgeCr>(); },
                                                        [&]() -> TEffectFrameDialog& { return Dialog<Tfrm_effMark>(); },
                                                        [&]() -> TEffectFrameDialog& { return Dialog<Tfrm_effModel>(); }};
  for (const auto& open : opens) {
    const std::function<void(TEffectFrameDialog&)> ways[] = {
        [](TEffectFrameDialog& d) { d.btn_cancel->click(); }, [](TEffectFrameDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TEffectFrameDialog& d) { d.windowHandle()->close(); }};
    for (const auto& cancel : ways)
      for (const uint8_t flag : {0, 1}) {  // the flag as it was: neither set nor cleared
        m.EffectCallerKey = "effMark";
        TEffectFrameDialog& d = open();
        m.EffectCancel = flag;
        cancel(d);
        EXPECT_FALSE(d.isVisible()) << d.windowTitle().toStdString();
        EXPECT_EQ(m.EffectCancel.load(), flag) << d.windowTitle().toStdString();
        EXPECT_EQ(m.EffectCallerKey, "");
      }
  }
}

TEST_F(OverlayDialogTest, ColourButtonOpensTheChooserForTheDialogsSlot) {
  Resources();
  Tfrm_main& m = Main(60, 40);
  m.EffectCallerKey = "effModel";
  Tfrm_effModel& d = Dialog<Tfrm_effModel>();
  std::string key;
  QTimer::singleShot(50, [&] {
    key = m.ColorTargetKey;
    if (QWidget* w = QApplication::activeModalWidget()) qobject_cast<QDialog*>(w)->reject();
  });
  d.btn_color->click();
  EXPECT_EQ(key, "effModel");
  // Cancel closes and clears the key.
  d.btn_cancel->click();
  EXPECT_EQ(m.EffectCallerKey, "");
}

}  // namespace
