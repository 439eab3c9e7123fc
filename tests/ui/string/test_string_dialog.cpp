// The text dialog and the text tip on the offscreen platform, with the installed Japanese font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "app/ui/color_controls.h"
#include "app/ui/dialog_controls.h"
#include "tools/canvas_controller.h"
#include "tools/text_tip.h"
#include "tools/tool_codes.h"
#include "tools/tool_hooks.h"
#include "tools/tool_settings.h"
#include "tools/ui/qt_text_rasterizer.h"
#include "tools/unit_string.h"
#include "ui/support/message_boxes.h"
#include "ui/support/ui_fixture.h"

namespace {

// Fixture for the text dialog: Text() prepares the font brush record and its tip, and the helpers
// pick a face and send mouse clicks.
class StringDialog : public KavrinUiTest {
 protected:
  Tfrm_main& Text() {
    Tfrm_main& m = Window();
    // The shape tools are installed before the font brush code is set and its record reset. The
    // face is then chosen, and the BuildFontTip hook builds the tip from that record, so each test
    // starts with a tip already made.
    kavrin::ui::InstallShapeTools();
    m.ToolCode = kavrin::tcFontBrush;
    kavrin::ResetToolSettings(m, kavrin::tcFontBrush);
    // FontName holds an index into InstalledFontNames, not a name.
    m.ToolFontBrush.FontName = JapaneseFace();
    kavrin::RunToolHook(kavrin::ToolHook::BuildFontTip, m);
    return m;
  }
  // Returns the index of the first installed face whose name contains IPA or Noto Sans CJK. If
  // none is found it falls back to index 0, the first face.
  static int JapaneseFace() {
    const auto names = kavrin::ui::InstalledFontNames();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i].find("IPA") != std::string::npos || names[i].find("Noto Sans CJK") != std::string::npos)
        return static_cast<int>(i);
    return 0;
  }
  // Sends a left press and release at the widget's centre through sendEvent, so both are handled
  // before Click returns; the release carries no held buttons.
  static void Click(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }
};

}  // namespace

TEST_F(StringDialog, ShowsTheRecordAndTheDefaultTipHasInk) {
  Tfrm_main& m = Text();
  EXPECT_GT(m.ToolFontBrush.TipWidth, 20);
  EXPECT_GT(m.ToolFontBrush.TipHeight, 4);
  EXPECT_LE(m.ToolFontBrush.TipHeight, m.ToolFontBrush.FontHeight);
  Tfrm_string d(&m);
  EXPECT_EQ(d.windowTitle().toStdString(), "文字設定");
  EXPECT_EQ(d.memo_text->toPlainText().toStdString(), m.ToolFontBrush.Text);
  EXPECT_EQ(d.cmb_name->currentIndex(), m.ToolFontBrush.FontName);
  EXPECT_EQ(d.lbl_thick->text().toStdString(), "100 %");
  EXPECT_EQ(d.lbl_angleRes->text().toStdString(), "0.00°回転する");
}

TEST_F(StringDialog, EmptyTextWarnsAndRendersNothing) {
  Tfrm_main& m = Text();
  Tfrm_string d(&m);
  d.memo_text->setPlainText(QString());
  QString seen;
  AnswerNextBox(&seen);
  d.btn_test_Click();
  EXPECT_EQ(seen.toStdString(), "文字が入力されていません。");
  EXPECT_TRUE(d.lbl_result->text().isEmpty());
  EXPECT_TRUE(d.TestImage.Empty());
  EXPECT_TRUE(d.btn_ok->isEnabled());
  EXPECT_TRUE(d.btn_cancel->isEnabled());
}

TEST_F(StringDialog, LargeTextWarnsForBothSidesAndScrolls) {
  Tfrm_main& m = Text();
  Tfrm_string d(&m);
  QString line;
  // Ten lines of twelve 文 at height 100 make the test image wider and taller than 800, which
  // triggers the warning naming both sides. The width bar's maximum is the image width less 506.
  for (int i = 0; i < 12; ++i) line += QString::fromUtf8("文");
  QStringList lines;
  for (int i = 0; i < 10; ++i) lines << line;
  d.memo_text->setPlainText(lines.join(QChar('\n')));
  d.updw_height->SetPosition(100);
  QString seen;
  AnswerNextBox(&seen);
  d.btn_test_Click();
  EXPECT_EQ(seen.toStdString(), "縦、横、ともに800 px を超えています。\nこのままだと正しくペン先を作成できません。");
  EXPECT_GT(d.TestImage.Width(), 800);
  EXPECT_GT(d.TestImage.Height(), 800);
  EXPECT_EQ(d.lbl_result->text().toStdString(), "画像の幅 : " + std::to_string(d.TestImage.Width()) + " px 　画像の高さ : " +
                                                     std::to_string(d.TestImage.Height()) + " px");
  EXPECT_TRUE(d.scr_testWidth->isEnabled());
  EXPECT_EQ(d.scr_testWidth->maximum(), d.TestImage.Width() - 506);
  EXPECT_TRUE(d.btn_ok->isEnabled());
}

TEST_F(StringDialog, WholeDegreeArrowWrapsAndShowsTheAngle) {
  Tfrm_main& m = Text();
  Tfrm_string d(&m);
  d.show();
  d.updw_angleInt->SetPosition(358);
  d.updw_angleDec->SetPosition(5);
  // The decimal box at 5 shows as .05. The up arrow at 359 wraps to 0 and the down arrow at 0
  // wraps back to 359, with the decimal part unchanged.
  Click(d.updw_angleInt->UpButton());
  EXPECT_EQ(d.lbl_angleRes->text().toStdString(), "359.05°回転する");
  Click(d.updw_angleInt->UpButton());
  EXPECT_EQ(d.updw_angleInt->Position(), 0);
  EXPECT_EQ(d.lbl_angleRes->text().toStdString(), "0.05°回転する");
  Click(d.updw_angleInt->DownButton());
  EXPECT_EQ(d.updw_angleInt->Position(), 359);
}

TEST_F(StringDialog, CancelKeepsTheRecordAndTheTip) {
  Tfrm_main& m = Text();
  const std::string text = m.ToolFontBrush.Text;
  const int16_t tw = m.ToolFontBrush.TipWidth;
  // Copies the tip's first plane so the test can check that a Cancel after a test render did not
  // rebuild it.
  const auto plane = m.ToolFontBrush.Tip->Planes[0];
  Tfrm_string d(&m);
  d.memo_text->setPlainText(QStringLiteral("XYZ"));
  d.chk_turn->setChecked(true);
  d.btn_test_Click();
  d.btn_cancel->click();
  EXPECT_EQ(m.ToolFontBrush.Text, text);
  EXPECT_EQ(m.ToolFontBrush.TipWidth, tw);
  EXPECT_EQ(m.ToolFontBrush.FontTurn, 0);
  EXPECT_EQ(m.ToolFontBrush.Tip->Planes[0], plane);
}

TEST_F(StringDialog, OkWritesTheRecordAndRebuildsTheTip) {
  Tfrm_main& m = Text();
  const int face = m.ToolFontBrush.FontName;
  Tfrm_string d(&m);
  d.memo_text->setPlainText(QString::fromUtf8("テスト\n二行目"));
  d.cmb_name->setEditText(QStringLiteral("No Such Face 123"));  // not listed: the index stays
  d.updw_height->SetPosition(40);
  d.chk_weight->setChecked(true);
  d.scr_gamma->setValue(150);
  d.btn_ok_Click();
  const auto& r = m.ToolFontBrush;
  // The two lines come back joined by \r\n, and the ticked weight box stores 700. Two lines at
  // height 40 give a tip taller than 40 but under 92 (2 × 41 + 10).
  EXPECT_EQ(r.Text, "テスト\r\n二行目");
  EXPECT_EQ(r.FontName, face);
  EXPECT_EQ(r.FontHeight, 40);
  EXPECT_EQ(r.FontWeight, 700);
  EXPECT_EQ(r.FontGamma, 150);
  EXPECT_GT(r.TipHeight, 40);  // two lines
  EXPECT_LT(r.TipHeight, 2 * 41 + 10);
}

TEST_F(StringDialog, FaceOutsideTheListKeepsTheTipAndWarns) {
  Tfrm_main& m = Text();
  const int16_t tw = m.ToolFontBrush.TipWidth;
  // An index far beyond the installed faces: the hook warns through a message box and keeps the
  // existing tip, so TipWidth is unchanged.
  m.ToolFontBrush.FontName = 100000;
  QString seen;
  AnswerNextBox(&seen);
  kavrin::RunToolHook(kavrin::ToolHook::BuildFontTip, m);
  EXPECT_EQ(m.ToolFontBrush.TipWidth, tw);
  EXPECT_FALSE(seen.isEmpty());
}

TEST_F(StringDialog, PickerShowsOnlyTheSwatchesOfTheTarget) {
  Tfrm_main& m = Window();
  kavrin::ui::InstallShapeTools();
  // SetSize takes blue, green, red, so the picked paint colour shows as RGB (10, 20, 30). With
  // ptImageOnly only the paint swatch's tip changes and the mask swatch keeps its hint, while
  // ptMaskOnly updates the mask swatch from BackupMask.
  m.BackupImage.SetSize(10, 10, 30, 20, 10);
  m.BackupMask.SetSize(10, 10, 0, 0, 255);
  m.StrokeFrom = {2, 2};
  const QString maskHint = m.set_colorMaskF->toolTip();
  m.ProcessTarget = kavrin::ptImageOnly;
  kavrin::CanvasEngines().PickColorPoint(m);
  EXPECT_EQ(m.set_colorPaintF->toolTip().toStdString(), "ペイント RGB (10, 20, 30)");
  EXPECT_EQ(m.set_colorMaskF->toolTip(), maskHint);
  m.ProcessTarget = kavrin::ptMaskOnly;
  kavrin::CanvasEngines().PickColorPoint(m);
  EXPECT_EQ(m.set_colorMaskF->toolTip().toStdString(), "マスク (76)");
}
