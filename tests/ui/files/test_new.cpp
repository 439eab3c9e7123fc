/*
 * Tests the new-document command through its modal dialog. Each test queues an OnModal callback
 * before it triggers the action, because the dialog blocks until it closes. The callback drives
 * the dialog's controls and records what it shows. The test then checks the results after the
 * trigger returns. The first test covers the size estimate, how typed sizes are clamped, and the
 * new document's colour and state; the second covers the colour chooser opened from the dialog and
 * what Cancel leaves behind.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/dialog_controls.h"
#include "app/ui/main_commands.h"
#include "app/unit_color.h"
#include "app/unit_new.h"
#include "files_fixture.h"

using namespace kavrin;

TEST_F(FileCommandsTest, NewDialogEstimateFollowsTheArrowsNotTheTyping) {
  Tfrm_main& w = Shown();
  // 341 × 1 × 3 = 1023 bytes shows as 0 KByte: the estimate divides by 1024 and truncates.
  w.ImageWidth = 341;  // the size of an earlier document is proposed
  w.ImageHeight = 1;
  QString proposed, afterArrow, afterTyping, atThousand, typedValue, lettersValue, tooLong;
  OnModal([&](QWidget* m) {
    auto* d = qobject_cast<Tfrm_new*>(m);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("新規作成"));
    proposed = d->lbl_size2->text();
    d->edit_width->stepBy(1);  // 342 × 1 × 3 = 1026 bytes
    afterArrow = d->lbl_size2->text();
    d->edit_width->findChild<QLineEdit*>()->setText(QStringLiteral("1000"));
    d->edit_height->findChild<QLineEdit*>()->setText(QStringLiteral("1000"));
    // Typed text reaches the spin box value at once, but the estimate label waits for an arrow
    // step.
    typedValue = QString::number(d->edit_width->value());
    afterTyping = d->lbl_size2->text();
    // An up step and a down step return the height to 1000 while refreshing the estimate: 1000 ×
    // 1000 × 3 / 1024 = 2929.7, shown as 2929.
    d->edit_height->stepBy(1);
    d->edit_height->stepBy(-1);
    atThousand = d->lbl_size2->text();  // now 1000 × 1000
    // Letters give the value 1, and 99999 is clamped to 32000.
    d->edit_width->findChild<QLineEdit*>()->setText(QStringLiteral("ab"));
    lettersValue = QString::number(d->edit_width->value());
    d->edit_width->findChild<QLineEdit*>()->setText(QStringLiteral("99999"));
    tooLong = QString::number(d->edit_width->value());
    d->edit_width->findChild<QLineEdit*>()->setText(QStringLiteral("40"));
    d->edit_height->findChild<QLineEdit*>()->setText(QStringLiteral("30"));
    d->btn_ok->click();
  });
  w.ColorNew = TColorSlot{10, 20, 30};
  Trigger("menu_fileNew");
  EXPECT_EQ(proposed, QStringLiteral("0 KByte"));
  EXPECT_EQ(afterArrow, QStringLiteral("1 KByte"));
  EXPECT_EQ(typedValue, QStringLiteral("1000"));
  EXPECT_EQ(afterTyping, QStringLiteral("1 KByte"));  // typing does not refresh the estimate
  EXPECT_EQ(atThousand, QStringLiteral("2929 KByte"));
  EXPECT_EQ(lettersValue, QStringLiteral("1"));
  EXPECT_EQ(tooLong, QStringLiteral("32000"));
  ASSERT_EQ(w.DocImage.Width(), 40);
  EXPECT_EQ(w.DocImage.Height(), 30);
  const uint8_t* px = w.DocImage.Pixel(39, 29);
  EXPECT_EQ(px[0], 30);  // B, G, R of ColorNew
  EXPECT_EQ(px[1], 20);
  EXPECT_EQ(px[2], 10);
  EXPECT_EQ(w.MaskState, mdNoMask);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kavrin 3"));
  EXPECT_TRUE(w.SavePath.empty());
  EXPECT_TRUE(Enabled("btn_fileSaveAs"));
}

TEST_F(FileCommandsTest, NewDialogColourAndCancel) {
  Tfrm_main& w = Shown();
  w.ImageWidth = 1000;
  w.ImageHeight = 1000;
  w.SavePath = "/pics/kept.png";
  w.ImagePath = "/pics/kept.png";
  std::string key;
  QString estimate;
  QColor shown;
  OnModal([&](QWidget* m) {
    auto* d = qobject_cast<Tfrm_new*>(m);
    ASSERT_NE(d, nullptr);
    estimate = d->lbl_size2->text();
    // The inner watcher is given d as previous, so it skips the still-open new dialog and acts on
    // the colour chooser opened by the button click below.
    OnModal(
        [&](QWidget* c) {
          auto* chooser = qobject_cast<Tfrm_color*>(c);
          ASSERT_NE(chooser, nullptr);
          key = w.ColorTargetKey;
          chooser->Red = 200;
          chooser->Green = 100;
          chooser->Blue = 50;
          chooser->btn_ok_Click();
        },
        d);
    d->btn_color->click();
    shown = d->shp_color->Color();
    d->btn_cancel->click();
  });
  Trigger("btn_fileNew");
  EXPECT_EQ(estimate, QStringLiteral("2929 KByte"));
  EXPECT_EQ(key, "new");
  EXPECT_EQ(shown, QColor(200, 100, 50));
  // The chosen colour is stored in ColorNew even though the dialog is then cancelled.
  EXPECT_EQ(w.ColorNew, (TColorSlot{200, 100, 50}));
  // Cancel makes no document but forgets the file name.
  EXPECT_TRUE(w.DocImage.Empty());
  EXPECT_TRUE(w.SavePath.empty());
  EXPECT_TRUE(w.ImagePath.empty());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kavrin 3"));
}
