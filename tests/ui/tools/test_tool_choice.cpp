// The tool buttons and the option bar on the offscreen platform: choosing tools, the fields'
// clamping and wrapping, the lists, shared records, the move tools' mask check, the settings menu
// and the zoom box.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <string>
#include <vector>

#include "effects/ui/load_texture.h"
#include "tools/tool_hooks.h"
#include "tools/ui/option_bar.h"
#include "tools/ui/tool_buttons.h"
#include "ui/main/main_fixture.h"

namespace {

using kavrin::ui::OptionBar;
using kavrin::ui::OptionBarOf;

class ToolChoice : public MainWindowTest {
 protected:
  OptionBar& Bar() { return OptionBarOf(Window()); }
  // The document is needed for the fields to be stored into the tool records; without one they are
  // ignored (see WithoutADocumentTheFieldsAreIgnored).
  Tfrm_main& WithDocument() {
    Tfrm_main& m = Window();
    EXPECT_TRUE(m.NewImage(40, 30));
    return m;
  }
  // The action is triggered as a click on the menu item would be. An ASSERT in a void helper
  // returns only from the helper, so a missing item fails the test while the caller goes on.
  void Choose(const char* item) {
    QAction* a = Window().main_barLeft->findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
  }
  // Fields are numbered from 1 as the labels are, while edit_infoInt is indexed from 0;
  // OptionControls reads entries 0 to 3.
  QLineEdit* Edit(int k) { return Bar().edit_infoInt[static_cast<size_t>(k - 1)]; }
  // The option bar's controls that ShowToolOptions shows for some tool, visible or not.
  std::vector<QWidget*> OptionControls() {
    OptionBar& b = Bar();
    std::vector<QWidget*> all = {b.lbl_infoState, b.cmb_infoState, b.lbl_infoMixup, b.cmb_infoMixup, b.img_infoPen,
                              b.lbl_infoPen, b.btn_infoPen, b.img_infoTab1, b.img_infoTab2, b.img_infoPattern,
                              b.lbl_infoPattern, b.btn_infoPattern, b.btn_infoClone, b.btn_infoString,
                              b.btn_infoVariety, b.btn_infoDecide};
    // Each integer slot contributes its label, its edit and its up-down control.
    for (size_t k = 0; k < 4; ++k) {
      all.push_back(b.lbl_infoInt[k]);
      all.push_back(b.edit_infoInt[k]);
      all.push_back(b.updw_infoInt[k]);
    }
    return all;
  }
  // Every hook slot up to ToolHook::Count is reset. Recording lambdas in these tests capture
  // locals by reference, and they must not fire after the test's frame is gone.
  void TearDown() override {
    for (int h = 0; h < static_cast<int>(kavrin::ToolHook::Count); ++h)
      kavrin::RegisterToolHook(static_cast<kavrin::ToolHook>(h), nullptr);
    MainWindowTest::TearDown();
  }
};

// Every tool button must be enabled even with no document. The codes read after each Choose show
// the item-to-code mapping, such as the three freehand-like mask items giving 1211, 1221 and 1231.
TEST_F(ToolChoice, ButtonsAndItemsChooseTheTool) {
  Tfrm_main& m = Window();
  const char* buttons[] = {"btn_mainChoice", "btn_mainVariety", "btn_mainMask", "btn_mainTrim", "btn_mainPaint",
                           "btn_mainFilter", "btn_mainSharp", "btn_mainCrush", "btn_mainFont", "btn_mainSyringe"};
  for (const char* b : buttons) {
    auto* button = m.main_barLeft->findChild<QToolButton*>(QString::fromLatin1(b));
    ASSERT_NE(button, nullptr) << b;
    EXPECT_TRUE(button->isEnabled()) << b;  // also without a document
  }
  // A fresh window starts at tool code 0, whose bar title is 標準.
  EXPECT_EQ(m.ToolCode, 0);
  EXPECT_EQ(Bar().lbl_infoText->text(), QString::fromUtf8("標準"));
  // The two "フリーハンド" items of the mask submenus and the plain one give three codes.
  Choose("pop_mainMaskSquare1");
  EXPECT_EQ(m.ToolCode, 1211);
  Choose("pop_mainMaskCircle1");
  EXPECT_EQ(m.ToolCode, 1221);
  Choose("pop_mainMaskFree");
  EXPECT_EQ(m.ToolCode, 1231);
  EXPECT_EQ(Bar().lbl_infoText->text(), QString::fromUtf8("フリーハンド"));
  // Choosing updates the title and the icon along with the code.
  Choose("pop_mainSharpCircle2");
  EXPECT_EQ(m.ToolCode, 1612);
  EXPECT_EQ(Bar().lbl_infoText->text(), QString::fromUtf8("円 (両方)"));
  EXPECT_FALSE(Bar().img_infoIcon->pixmap().isNull());
}

// The recorder logs each hook's name with the ToolCode at the call. The expected list gives each
// code's preparations in order: 1406 builds the tip then the clone source, 1407 the tip then the
// texture, 1703 only the texture and 1801 the font tip. pop_mainCrushNormal runs none.
TEST_F(ToolChoice, PreparationsRunInOrder) {
  std::vector<std::string> calls;
  auto record = [&calls](const char* what) {
    return [&calls, what](kavrin::MainState& s) { calls.push_back(what + std::to_string(s.ToolCode)); };
  };
  Window();  // its start-up installs the real hooks; the test replaces them afterwards
  kavrin::RegisterToolHook(kavrin::ToolHook::BuildPenTip, record("tip"));
  kavrin::RegisterToolHook(kavrin::ToolHook::BuildCloneSource, record("clone"));
  kavrin::RegisterToolHook(kavrin::ToolHook::LoadTexture, record("texture"));
  kavrin::RegisterToolHook(kavrin::ToolHook::BuildFontTip, record("font"));
  Choose("pop_mainPaintClone");
  Choose("pop_mainPaintPattern");
  Choose("pop_mainCrushPattern");
  Choose("pop_mainFontBrush");
  Choose("pop_mainCrushNormal");
  Choose("pop_mainPaintClone");  // the current tool again: built again
  EXPECT_EQ(calls, (std::vector<std::string>{"tip1406", "clone1406", "tip1407", "texture1407", "texture1703",
                                             "font1801", "tip1406", "clone1406"}));
}

// Shown() is needed because isVisible is false for every widget of a hidden window. The brush is
// chosen between the other items, so each of them follows a tool whose field 1 was visible; for
// the brush itself only that is checked.
TEST_F(ToolChoice, CodesWithoutSettingsShowOnlyTheTitleAndSetup) {
  Shown();
  for (const char* item : {"pop_mainPaintBrush", "pop_mainChoiceNormal", "pop_mainPaintBrush", "pop_mainTrimFree",
                           "pop_mainPaintBrush", "pop_mainSyringePoint", "pop_mainSyringeLine", "pop_mainSyringeSquare"}) {
    Choose(item);
    if (Window().ToolCode == 1401) {
      EXPECT_TRUE(Edit(1)->isVisible());
      continue;
    }
    for (QWidget* w : OptionControls()) {
      EXPECT_FALSE(w->isVisible()) << item << " shows " << w->objectName().toStdString();
      EXPECT_FALSE(w->isEnabled()) << item << " enables " << w->objectName().toStdString();
    }
    EXPECT_TRUE(Bar().lbl_infoText->isVisible());
    EXPECT_TRUE(Bar().btn_infoSetup->isVisible());
  }
}

// Field 1 of the brush (Space) runs 1..200. Typing 250 shows 200, the up button at 200 wraps to 1,
// and the down button at 1 wraps to 200. Non-numeric text shows 1. Each shown value is already in
// ToolPaintBrush, since setText alone stores it.
TEST_F(ToolChoice, FieldClampsWrapsAndStores) {
  Tfrm_main& m = WithDocument();
  Choose("pop_mainPaintBrush");
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("1"));
  EXPECT_EQ(Bar().lbl_infoInt[0]->text(), QString::fromUtf8("間隔"));
  Edit(1)->setText(QStringLiteral("250"));
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("200"));
  EXPECT_EQ(m.ToolPaintBrush.Space, 200);
  Bar().updw_infoInt[0]->UpButton()->click();  // above 200 wraps to 1
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("1"));
  EXPECT_EQ(m.ToolPaintBrush.Space, 1);
  Bar().updw_infoInt[0]->DownButton()->click();  // below 1 wraps to 200
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("200"));
  EXPECT_EQ(m.ToolPaintBrush.Space, 200);
  Edit(1)->setText(QStringLiteral("abc"));
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("1"));
  EXPECT_EQ(m.ToolPaintBrush.Space, 1);
  // Field 2 of the brush is 延長率; a negative 偏り of the noise filter keeps its sign.
  Edit(2)->setText(QStringLiteral("300"));
  EXPECT_EQ(m.ToolPaintBrush.Extend, 300);
  Choose("pop_mainFilterNoise");
  // -5 is below the field's lower bound and comes back as -2.
  Edit(3)->setText(QStringLiteral("-5"));
  EXPECT_EQ(Edit(3)->text(), QStringLiteral("-2"));
  EXPECT_EQ(m.ToolFilterNoise.Type, -2);
}

// Without a document, typed text is kept as typed (999 is not clamped), and neither the field nor
// the list writes into the brush record, which keeps Space 1 and State 0.
TEST_F(ToolChoice, WithoutADocumentTheFieldsAreIgnored) {
  Tfrm_main& m = Window();
  Choose("pop_mainPaintBrush");
  Edit(1)->setText(QStringLiteral("999"));
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("999"));
  EXPECT_EQ(m.ToolPaintBrush.Space, 1);
  Bar().cmb_infoState->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
  // emits it to act as one.
  emit Bar().cmb_infoState->activated(1);
  EXPECT_EQ(m.ToolPaintBrush.State, 0);
}

// A loaded file's values are shown clamped to the fields' ranges (0 → 1, 999 → 400, 150 → 100),
// and the record then holds the clamped values. The 5 typed before the load does not survive it.
TEST_F(ToolChoice, SettingsFileValuesAreShownClamped) {
  Tfrm_main& m = WithDocument();
  Choose("pop_mainPaintBrush");
  WriteFile("b.k3main_paintBrush", "[main]\npaintBrushSpace=0\npaintBrushExtend=999\npaintBrushTrans=150\n");
  Edit(1)->setText(QStringLiteral("5"));
  Bar().LoadSettingsFile(Home("b.k3main_paintBrush"));
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("1"));
  EXPECT_EQ(m.ToolPaintBrush.Space, 1);
  // Values stored out of range come into the fields' ranges when the bar shows them.
  EXPECT_EQ(Edit(2)->text(), QStringLiteral("400"));
  EXPECT_EQ(m.ToolPaintBrush.Extend, 400);
  EXPECT_EQ(Edit(3)->text(), QStringLiteral("100"));
  EXPECT_EQ(m.ToolPaintBrush.Trans, 100);
  // 初期化 puts the defaults back and shows them.
  Bar().findChild<QAction*>(QStringLiteral("pop_infoSetupFormat"))->trigger();
  EXPECT_EQ(m.ToolPaintBrush.Extend, 100);
  EXPECT_EQ(Edit(2)->text(), QStringLiteral("100"));
}

// Choosing スキャタ (index 1) enables field 4 and index 0 disables it again. The mix list has 37
// entries, and its index is stored as Mixup unchanged.
TEST_F(ToolChoice, ScatterEnablesRoughAndListsStore) {
  Tfrm_main& m = WithDocument();
  Choose("pop_mainPaintBrush");
  QComboBox* state = Bar().cmb_infoState;
  ASSERT_EQ(state->count(), 2);
  EXPECT_EQ(state->itemText(1), QString::fromUtf8("スキャタ"));
  EXPECT_FALSE(Edit(4)->isEnabled());
  state->setCurrentIndex(1);
  emit state->activated(1);
  EXPECT_TRUE(Edit(4)->isEnabled());
  EXPECT_EQ(m.ToolPaintBrush.State, 1);
  state->setCurrentIndex(0);
  emit state->activated(0);
  EXPECT_FALSE(Edit(4)->isEnabled());
  EXPECT_EQ(m.ToolPaintBrush.State, 0);
  QComboBox* mix = Bar().cmb_infoMixup;
  ASSERT_EQ(mix->count(), 37);
  mix->setCurrentIndex(25);
  emit mix->activated(25);
  EXPECT_EQ(m.ToolPaintBrush.Mixup, 25);
  // The gradation fill: 14 kinds in its method list, and its stored kind selected on showing.
  m.ToolCrushGradation.State = 9;
  Choose("pop_mainCrushGradation");
  EXPECT_EQ(state->count(), 14);
  EXPECT_EQ(state->currentIndex(), 9);
  EXPECT_EQ(Bar().lbl_infoInt[0]->text(), QString::fromUtf8("回数"));
}

// Square1 and Square2 of the sharpen tools share ToolSharpSquare. A value typed under one shows
// under the other. Choosing the brush in between shows its own 1, so the field is reloaded from
// the record at every choice.
TEST_F(ToolChoice, SharedRecordShowsUnderItsSiblings) {
  Tfrm_main& m = WithDocument();
  Choose("pop_mainSharpSquare2");
  Edit(1)->setText(QStringLiteral("33"));
  Choose("pop_mainPaintBrush");
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("1"));
  Choose("pop_mainSharpSquare1");
  EXPECT_EQ(Edit(1)->text(), QStringLiteral("33"));
  EXPECT_EQ(m.ToolSharpSquare.Space, 33);
}

// Each of the four move items warns, leaves the brush (1401) and its title in place, and never
// runs LiftSelection. With a mask, moving from 移動 to 拡大率 lifts once because the second move tool
// keeps the piece, but going through the brush lifts again.
TEST_F(ToolChoice, MoveToolsWithoutAMaskWarnAndKeepTheTool) {
  Tfrm_main& m = WithDocument();
  int lifts = 0;
  kavrin::RegisterToolHook(kavrin::ToolHook::LiftSelection, [&lifts](kavrin::MainState&) { ++lifts; });
  Choose("pop_mainPaintBrush");
  for (const char* item : {"pop_mainChoiceMove", "pop_mainVarietyExpand", "pop_mainVarietyIncline",
                           "pop_mainVarietyDistance"}) {
    QString seen;
    // The warning box is modal, so the answer is set up before Choose; without it the trigger
    // would not return.
    AnswerNextBox(QMessageBox::Ok, &seen);
    Choose(item);
    EXPECT_EQ(seen, QString::fromUtf8("画像にマスクがかかっていないので、処理できません。")) << item;
    EXPECT_EQ(m.ToolCode, 1401) << item;
    EXPECT_EQ(Bar().lbl_infoText->text(), QString::fromUtf8("ブラシ"));
  }
  EXPECT_EQ(lifts, 0);
  // With a mask: 移動 lifts once, 拡大率 after it keeps the piece, after ブラシ it lifts again.
  m.DocMask = kavrin::Bitmap(40, 30);
  m.RefreshMaskState();
  ASSERT_NE(m.MaskState, kavrin::mdNoMask);
  Choose("pop_mainChoiceMove");
  Choose("pop_mainVarietyExpand");
  EXPECT_EQ(lifts, 1);
  EXPECT_EQ(m.ToolCode, 1101);
  EXPECT_TRUE(Bar().btn_infoVariety->isEnabled());
  Choose("pop_mainPaintBrush");
  Choose("pop_mainVarietyExpand");
  EXPECT_EQ(lifts, 2);
}

// Tool code 0 has no settings, so the setup menu's save item only shows this warning.
TEST_F(ToolChoice, SettingsMenuWarnsForCodesWithoutSettings) {
  Window();
  QString seen;
  AnswerNextBox(QMessageBox::Ok, &seen);
  Bar().findChild<QAction*>(QStringLiteral("pop_infoSetupSave"))->trigger();
  EXPECT_EQ(seen, QString::fromUtf8("読み込む、または保存できる設定がありません。"));
}

// The text tool's settings need a companion file named after the settings file with ".text" added.
// When it is missing, the warning names that path and the record is left as it was: FontHeight
// stays 44 rather than the file's 30.
TEST_F(ToolChoice, TextToolMissingCompanionWarnsAndKeepsTheRecord) {
  Tfrm_main& m = WithDocument();
  Choose("pop_mainFontBrush");
  m.ToolFontBrush.FontHeight = 44;
  WriteFile("f.k3main_fontBrush", "[main]\nfontBrushFontHeight=30\n");
  QString seen;
  AnswerNextBox(QMessageBox::Ok, &seen);
  Bar().LoadSettingsFile(Home("f.k3main_fontBrush"));
  EXPECT_TRUE(seen.contains(QString::fromStdString(Home("f.k3main_fontBrush.text")))) << seen.toStdString();
  EXPECT_EQ(m.ToolFontBrush.FontHeight, 44);
}

// Return applies the typed zoom within 1..9999: 70000 gives 9999, 0 and -5 give 1, non-numeric
// text gives 100, and 250 is taken as is. The box then shows the applied value, and no typed value
// is added to the 15 items.
TEST_F(ToolChoice, ZoomBoxClampsTyping) {
  Tfrm_main& m = WithDocument();
  QLineEdit* box = m.cmb_viewZoom->lineEdit();
  struct Case {
    const char* typed;
    int zoom;
  };
  for (const Case& c : {Case{"70000", 9999}, Case{"0", 1}, Case{"-5", 1}, Case{"abc", 100}, Case{"250", 250}}) {
    box->setText(QString::fromLatin1(c.typed));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    EXPECT_EQ(m.Zoom, c.zoom) << c.typed;
    EXPECT_EQ(m.cmb_viewZoom->currentText(), QString::number(c.zoom)) << c.typed;
  }
  EXPECT_EQ(m.cmb_viewZoom->count(), 15);  // typing adds no items
}

}  // namespace

namespace {

// A pattern tool loads the texture named in its record at the document's 40 × 30 size, and shows
// the name without ".bmp" and a preview. The crush pattern tool (1703) reads its own record's
// File, so tex0001 is shown after tex0000.
TEST_F(ToolChoice, PatternToolsLoadTheirTextureAtTheDocumentsSize) {
  Tfrm_main& m = WithDocument();
  kavrin::ui::InstallPatternToolTexture();  // the teardown of earlier tests cleared the hooks
  // Clearing the image first means the 40 × 30 size can only come from this choice's load.
  m.PatternImage.Clear();
  Choose("pop_mainPaintPattern");
  ASSERT_EQ(m.ToolCode, 1407);
  EXPECT_EQ(m.ToolPaintPattern.File, "tex0000.bmp");
  EXPECT_EQ(m.PatternImage.Width(), 40);
  EXPECT_EQ(m.PatternImage.Height(), 30);
  EXPECT_EQ(Bar().lbl_infoPattern->text(), QString::fromLatin1("tex0000"));
  EXPECT_FALSE(Bar().img_infoPattern->pixmap().isNull());
  // The fill reads its own record: another texture at half the rate.
  m.ToolCrushPattern.File = "tex0001.bmp";
  Choose("pop_mainCrushPattern");
  ASSERT_EQ(m.ToolCode, 1703);
  EXPECT_EQ(Bar().lbl_infoPattern->text(), QString::fromLatin1("tex0001"));
  EXPECT_EQ(m.PatternImage.Width(), 40);
}

}  // namespace
