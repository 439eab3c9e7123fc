/*
 * Exercises the options, version and navigator dialogs. The options dialog reads and writes
 * kav3opt.dat in the per-test settings folder; OK first shows a notice, then writes, and a write
 * that fails shows an error and keeps the dialog open. The version dialog's labels become links
 * only when addresses are given, and UrlCatcher stands in for the desktop so that opened addresses
 * can be counted. The navigator shows a thumbnail of the document, scrolls the main view as the
 * pointer moves over it, and on closing either redraws the outline or leaves MaskState alone.
 */
#include <QCheckBox>
#include <QDesktopServices>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QUrl>
#include <fstream>

#include "files/ini_file.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/paint_box.h"
#include "app/unit_move.h"
#include "app/unit_option.h"
#include "app/unit_version.h"
#include "dialogs_fixture.h"

using namespace kavrin;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// Receives the addresses the desktop would open.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // The addresses handed to the desktop, in the order they were opened.
  QStringList seen;
 public slots:
  // setUrlHandler calls this slot by its name, "Open", so its name and signature must stay as they
  // are.
  void Open(const QUrl& url) { seen << url.toString(); }
};
}  // namespace

// ---- Options ----------------------------------------------------------------------------------

TEST_F(DialogTest, OptionsWithoutAFileShowTheDefaults) {
  Tfrm_main& m = Main();
  Tfrm_option d(&m);
  d.show();
  EXPECT_EQ(d.windowTitle(), U("オプション"));
  // With no file, the dialog shows position 1, 10 undo steps, the folder option off, auto spacing
  // on at 30, and tablet maximum 60.
  EXPECT_TRUE(d.rdo_pos1->isChecked());
  EXPECT_EQ(d.rdo_pos1->text(), U("左上に表示"));
  EXPECT_EQ(d.edit_undoMax->text(), QStringLiteral("10"));
  EXPECT_FALSE(d.chk_susie->isChecked());
  EXPECT_EQ(d.edit_susie->text(), QString());
  EXPECT_FALSE(d.edit_susie->isEnabled());
  EXPECT_FALSE(d.btn_susie->isEnabled());
  EXPECT_TRUE(d.chk_autoSpace->isChecked());
  EXPECT_TRUE(d.trk_autoSpace->isEnabled());
  EXPECT_TRUE(d.lbl_autoSpace0->isEnabled());
  EXPECT_EQ(d.trk_autoSpace->value(), 30);
  EXPECT_EQ(d.lbl_tabMax->text(), QStringLiteral("0.60"));
  EXPECT_FALSE(d.chk_save->isChecked());
  EXPECT_TRUE(d.chk_task->isChecked());
  // The label shows the scroll value divided by 100 with two decimals: 100 shows "1.00" and 10
  // shows "0.10".
  d.scr_tabMax->setValue(100);
  EXPECT_EQ(d.lbl_tabMax->text(), QStringLiteral("1.00"));
  d.scr_tabMax->setValue(10);
  EXPECT_EQ(d.lbl_tabMax->text(), QStringLiteral("0.10"));
  // Each check box turns its own controls on or off, and this follows at once, with no OK needed.
  d.chk_autoSpace->setChecked(false);
  EXPECT_FALSE(d.trk_autoSpace->isEnabled());
  EXPECT_FALSE(d.lbl_autoSpace1->isEnabled());
  d.chk_susie->setChecked(true);
  EXPECT_TRUE(d.edit_susie->isEnabled());
  EXPECT_TRUE(d.btn_susie->isEnabled());
  d.btn_cancel->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // Cancel writes nothing, so no settings file appears.
  EXPECT_FALSE(std::filesystem::exists(Home("kav3opt.dat")));
}

TEST_F(DialogTest, OptionsOkWritesNineKeysAfterTheNotice) {
  Tfrm_main& m = Main();
  {
    // viewRuler is not one of the dialog's fields; it is seeded here to show that OK keeps keys it
    // does not edit.
    std::ofstream(Home("kav3opt.dat")) << "[option]\nviewRuler=0\nreadSusieCheck=1\nreadSusieFolder=/opt/spi\n";
  }
  QString notice;
  {
    Tfrm_option d(&m);
    d.show();
    EXPECT_TRUE(d.chk_susie->isChecked());
    EXPECT_TRUE(d.edit_susie->isEnabled());
    d.chk_susie->setChecked(false);  // the folder is kept and written all the same
    d.rdo_pos0->setChecked(true);
    d.edit_undoMax->setText(QStringLiteral("50"));  // typed: the up-down reads its field
    d.trk_autoSpace->setValue(44);
    d.scr_tabMax->setValue(85);
    d.chk_save->setChecked(true);
    d.chk_task->setChecked(false);
    // Armed before the click, because OK shows a modal notice; without an answer the click would
    // not return.
    AnswerNextBox(&notice);
    d.btn_ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(notice, U("この設定は、次回実行時に反映されます。\nアプリケーションを終了し、再度、実行してください。"));
  const IniFile ini(Home("kav3opt.dat"));
  // The eight keys the dialog writes, plus viewRuler kept from the seed file.
  const std::pair<const char*, int> want[] = {{"viewPosition", 0}, {"editCountMax", 50}, {"readSusieCheck", 0},
                                              {"autoSpaceCheck", 1}, {"autoSpaceSense", 44}, {"tabletMax", 85},
                                              {"saveWindow", 1}, {"taskWindow", 0}, {"viewRuler", 0}};
  for (const auto& [key, value] : want) EXPECT_EQ(ini.ReadInteger("option", key, -1), value) << key;
  EXPECT_EQ(ini.ReadString("option", "readSusieFolder", "?"), "/opt/spi");
  EXPECT_FALSE(ini.ValueExists("option", "viewSide"));
  // Ten keys in all: nine integers and the folder string; no viewSide is added.
  EXPECT_EQ(ini.Keys("option").size(), 10u);
  // Only saveWindow takes effect at once.
  EXPECT_EQ(m.SaveWindow, 1);
  EXPECT_EQ(m.EditCountMax, 10);
  EXPECT_EQ(m.TaskWindow, 1);
  // Reopening shows what was written.
  Tfrm_option again(&m);
  again.show();
  EXPECT_TRUE(again.rdo_pos0->isChecked());
  EXPECT_EQ(again.edit_undoMax->text(), QStringLiteral("50"));
  EXPECT_FALSE(again.chk_susie->isChecked());
  EXPECT_EQ(again.edit_susie->text(), QStringLiteral("/opt/spi"));
  EXPECT_EQ(again.trk_autoSpace->value(), 44);
  EXPECT_EQ(again.lbl_tabMax->text(), QStringLiteral("0.85"));
  EXPECT_TRUE(again.chk_save->isChecked());
  EXPECT_FALSE(again.chk_task->isChecked());
}

TEST_F(DialogTest, OptionsOkCreatesTheFileWithTheDefaults) {
  Tfrm_main& m = Main();
  Tfrm_option d(&m);
  d.show();
  AnswerNextBox();
  d.btn_ok->click();
  const IniFile ini(Home("kav3opt.dat"));
  const std::pair<const char*, int> want[] = {{"viewPosition", 1}, {"editCountMax", 10}, {"readSusieCheck", 0},
                                              {"autoSpaceCheck", 1}, {"autoSpaceSense", 30}, {"tabletMax", 60},
                                              {"saveWindow", 0}, {"taskWindow", 1}};
  for (const auto& [key, value] : want) EXPECT_EQ(ini.ReadInteger("option", key, -1), value) << key;
  // The folder key is written even though it holds nothing.
  EXPECT_TRUE(ini.ValueExists("option", "readSusieFolder"));
}

TEST_F(DialogTest, OptionsThatCannotBeWrittenKeepTheDialogOpen) {
  Tfrm_main& m = Main();
  // The settings folder is a plain file: nothing can be written below it.
  const std::string blocked = Home("blocked");
  { std::ofstream(blocked) << "x"; }
  ::setenv("KAVRIN_HOME", blocked.c_str(), 1);
  // Main() already built the window, so only this dialog sees the settings folder now pointing at
  // a plain file.
  Tfrm_option d(&m);
  d.show();
  d.chk_save->setChecked(true);
  QString notice, error;
  AnswerNextBox(&notice);
  // The outer timer is queued after AnswerNextBox's timer and fires just after it; the inner timer
  // it adds fires on a later pass, once the error box is the active modal.
  QTimer::singleShot(0, [&error] {
    // The error comes after the notice has been answered.
    QTimer::singleShot(0, [&error] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        error = box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
  });
  d.btn_ok->click();
  EXPECT_FALSE(notice.isEmpty());
  // The error message names the path that could not be written.
  EXPECT_TRUE(error.contains(QString::fromStdString(blocked))) << error.toStdString();
  // The failed write leaves the dialog open and unaccepted, and SaveWindow is not applied.
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(m.SaveWindow, 0);
}

// ---- Version ----------------------------------------------------------------------------------

TEST_F(DialogTest, VersionShowsNoAddressThatDoesNotExist) {
  Tfrm_main& m = Main();
  UrlCatcher catcher;
  // URL handlers send every http, https and mailto address to the catcher, so no browser or mail
  // program starts.
  for (const char* scheme : {"http", "https", "mailto"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
  Tfrm_version d(&m);
  d.show();
  EXPECT_EQ(d.windowTitle(), U("バージョン情報"));
  EXPECT_EQ(d.edit_title->text(), QStringLiteral("Kavrin 3  Version 3.10"));
  // The program has no web page and no mail address: the labels say so and are no links.
  EXPECT_EQ(d.lbl_http->text(), U("> ホームページはありません"));
  EXPECT_EQ(d.lbl_mail->text(), U("> メールアドレスはありません"));
  EXPECT_EQ(d.memo_text->toPlainText(), U("最新版の公開先は、まだありません。"));
  // With no address, the label keeps the arrow cursor and hovering does not recolour it.
  EXPECT_EQ(d.lbl_http->cursor().shape(), Qt::ArrowCursor);
  const QColor plain = d.lbl_http->palette().color(QPalette::WindowText);
  d.lbl_http_MouseEnter();
  EXPECT_EQ(d.lbl_http->palette().color(QPalette::WindowText), plain);
  Mouse(d.lbl_http, QEvent::MouseButtonPress, 5, 5);
  Mouse(d.lbl_http, QEvent::MouseButtonRelease, 5, 5);
  Mouse(d.lbl_mail, QEvent::MouseButtonPress, 5, 5);
  Mouse(d.lbl_mail, QEvent::MouseButtonRelease, 5, 5);
  EXPECT_TRUE(catcher.seen.empty()) << "nothing is opened";

  // Given addresses, the labels are links that open with the desktop.
  d.WebAddress = QStringLiteral("https://www.example.com/");
  d.MailAddress = QStringLiteral("someone@example.com");
  // ShowLinks rebuilds both labels from the addresses just set.
  d.ShowLinks();
  EXPECT_EQ(d.lbl_http->text(), QStringLiteral("> https://www.example.com/"));
  EXPECT_EQ(d.lbl_mail->cursor().shape(), Qt::PointingHandCursor);
  Mouse(d.lbl_http, QEvent::MouseButtonPress, 5, 5);
  Mouse(d.lbl_http, QEvent::MouseButtonRelease, 5, 5);
  // The mail click hands the address to the desktop with a mailto: scheme added, as the final
  // comparison shows.
  d.lbl_mail_Click();
  d.lbl_http_MouseEnter();
  EXPECT_NE(d.lbl_http->palette().color(QPalette::WindowText), plain);
  d.lbl_http_MouseLeave();
  EXPECT_EQ(d.lbl_http->palette().color(QPalette::WindowText), plain);
  // The handlers are removed before the catcher, a local object, goes out of scope.
  for (const char* scheme : {"http", "https", "mailto"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  EXPECT_EQ(catcher.seen, (QStringList{QStringLiteral("https://www.example.com/"), QStringLiteral("mailto:someone@example.com")}));
  d.reject();  // Escape closes with OK too
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

// ---- Navigator --------------------------------------------------------------------------------

TEST_F(DialogTest, NavigatorChipDoesNothingWhenTheWholePictureIsVisible) {
  Tfrm_main& m = Main();
  // A 100 by 80 picture fits in the view, so both scroll bars are off.
  ASSERT_TRUE(m.NewImage(100, 80));
  ASSERT_FALSE(m.main_scrWidth->isEnabled());
  ASSERT_FALSE(m.main_scrHeight->isEnabled());
  m.MaskState = mdOutline;
  bool opened = false;
  OnNextModal([&opened](QWidget* w) {
    opened = true;
    w->close();
  });
  Mouse(m.img_sideMove, QEvent::MouseButtonPress, 5, 5);
  // Processes events so that any modal the press queued would have opened by now.
  QApplication::processEvents();
  EXPECT_FALSE(opened);
  EXPECT_EQ(m.MaskState, mdOutline);
}

TEST_F(DialogTest, NavigatorThumbnailRectangleAndScroll) {
  Tfrm_main& m = Main();
  ASSERT_TRUE(m.NewImage(3000, 300));
  // Grey 200 makes the inverted rectangle edge show as 255 - 200 = 55.
  m.DocImage.Fill(200, 200, 200);
  ASSERT_TRUE(m.main_scrWidth->isEnabled());
  const int maxX = m.main_scrWidth->maximum();
  Tfrm_move d(&m);
  d.frm_Show();
  EXPECT_EQ(m.NavigatorOpen, 1);
  // 3000 by 300 scaled by 1/15 gives the 200 by 20 thumbnail.
  EXPECT_EQ(d.ThumbImage.Width(), 200);
  EXPECT_EQ(d.ThumbImage.Height(), 20);
  EXPECT_EQ(d.img_move->geometry(), QRect(40, 130, 200, 20));
  EXPECT_EQ(d.windowTitle(), U("範囲移動"));

  // The view shows the whole height: the rectangle spans it, and only the horizontal offset moves.
  const int visible = m.main_paint->width() * 200 / 3000;  // the view's width in thumbnail pixels
  // The rectangle is centred on the pointer, so its left edge lies half the visible width left of
  // x 100.
  d.img_move_MouseMove(100, 10);
  const QImage shown = d.img_move->pixmap().toImage();
  const int left = 100 - visible / 2;
  EXPECT_EQ(shown.pixelColor(left + 1, 0), QColor(55, 55, 55));    // top edge, inverted
  EXPECT_EQ(shown.pixelColor(left + 1, 19), QColor(55, 55, 55));   // bottom edge
  EXPECT_EQ(shown.pixelColor(left + 1, 10), QColor(200, 200, 200));
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(200, 200, 200));
  EXPECT_EQ(m.ScrollOffset.y, 0);
  EXPECT_LT(m.ScrollOffset.x, 0);
  // The horizontal scroll bar always shows minus the scroll offset.
  EXPECT_EQ(m.main_scrWidth->value(), -m.ScrollOffset.x);
  // Near the edges the rectangle is pushed back inside: first and last positions.
  d.img_move_MouseMove(199, 19);
  EXPECT_EQ(m.ScrollOffset.x, -maxX);
  d.pnl_move_MouseMove(0, 0);  // over the panel: minus the thumbnail's place
  // Panel coordinates minus the thumbnail's place (40, 130) give (-40, -130); the rectangle is
  // pushed back to the left edge, offset 0.
  EXPECT_EQ(d.PointerX, -40);
  EXPECT_EQ(d.PointerY, -130);
  EXPECT_EQ(m.ScrollOffset.x, 0);

  m.MaskState = mdSuspended;
  // Releasing over the thumbnail closes the dialog, clears NavigatorOpen and restores the outline.
  d.img_move_MouseUp();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(m.NavigatorOpen, 0);
  EXPECT_EQ(m.MaskState, mdOutline);
}

TEST_F(DialogTest, NavigatorLosingTheFocusOnlyCloses) {
  Tfrm_main& m = Main();
  ASSERT_TRUE(m.NewImage(300, 3000));
  Tfrm_move d(&m);
  d.frm_Show();
  EXPECT_EQ(d.img_move->geometry(), QRect(130, 40, 20, 200));
  m.MaskState = mdSuspended;
  // Losing the application focus closes the navigator as accepted but does no redraw, so MaskState
  // stays suspended.
  m.RunHook("ApplicationDeactivate");  // the application lost the focus
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(m.NavigatorOpen, 0);
  EXPECT_EQ(m.MaskState, mdSuspended);
}

TEST_F(DialogTest, NavigatorPanelReleaseInsideClosesAndRedrawsOutsideOnlyCloses) {
  Tfrm_main& m = Main();
  ASSERT_TRUE(m.NewImage(3000, 2000));
  for (bool inside : {true, false}) {
    Tfrm_move d(&m);
    d.frm_Show();
    Mouse(d.pnl_move, QEvent::MouseMove, 140, 150);
    // Panel x 140 minus the thumbnail's left edge 40 gives 100.
    EXPECT_EQ(d.PointerX, 100);
    EXPECT_EQ(d.PointerY, 150 - d.img_move->y());
    m.MaskState = mdSuspended;
    // While the navigator holds the mouse, a release beyond its edge is a click elsewhere.
    Mouse(d.pnl_move, QEvent::MouseButtonRelease, inside ? 10 : 300, inside ? 10 : -4);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(m.NavigatorOpen, 0);
    EXPECT_EQ(m.MaskState, inside ? mdOutline : mdSuspended) << inside;
  }
}

TEST_F(DialogTest, NavigatorChipSuspendsTheOutlineWhileOpen) {
  Tfrm_main& m = Main();
  ASSERT_TRUE(m.NewImage(2000, 1500));
  m.MaskState = mdOutline;
  int stateWhileOpen = -1;
  // Captures MaskState while the navigator is open, then closes it with a release over the
  // thumbnail.
  OnNextModal([&](QWidget* w) {
    auto* nav = qobject_cast<Tfrm_move*>(w);
    ASSERT_NE(nav, nullptr);
    stateWhileOpen = m.MaskState;
    EXPECT_EQ(m.NavigatorOpen, 1);
    nav->img_move_MouseUp();
  });
  Mouse(m.img_sideMove, QEvent::MouseButtonPress, 5, 5);
  // While the navigator was open the outline was suspended; closing it restores the outline.
  EXPECT_EQ(stateWhileOpen, mdSuspended);
  EXPECT_EQ(m.MaskState, mdOutline);
  EXPECT_EQ(m.NavigatorOpen, 0);
}

#include "test_small_dialogs.moc"
