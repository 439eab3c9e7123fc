/*
 * Drives the main window through its named commands and checks the state that results. The areas
 * covered are zoom and fit-to-window arithmetic, scrolling, the XOR outline, the undo/redo chain,
 * side bar and ruler toggles, the New dialog and its allocation failure, owner message boxes,
 * effect hooks and the long-operation runner. Each test starts from Shown(), usually followed by
 * NewImage(). It fires commands by object name through Trigger() and reads fields, widgets and
 * Enabled() back. Modal dialogs are handled by zero-delay timers queued before the call that
 * blocks.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "app/ui/main_commands.h"
#include "app/ui/paint_box.h"
#include "main_fixture.h"

using namespace kavrin;

namespace {
// Fills the whole picture with one grey level and commits it as a content redraw that asks for an
// undo push, so each call normally adds one undo step; the MouseHeld case below shows when it does
// not.
void Paint(Tfrm_main& w, uint8_t value) {
  w.DocImage.Fill(value, value, value);
  w.RedrawKind = rkContent;
  w.UndoRequest = urPush;
  w.CommitAndRedraw();
}
// Reads byte 0 of the document's top-left pixel; Paint writes the same value into every channel,
// so any channel would do.
int OnShow(const Tfrm_main& w) { return w.DocImage.Pixel(0, 0)[0]; }
}  // namespace

TEST_F(MainWindowTest, ZoomCommands) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(200, 150));
  // The expected values fix the stepping: from 100 the minus command lands on 1, and from 1 the
  // plus command lands on 101.
  Trigger("menu_viewZoomMinus");
  EXPECT_EQ(w.Zoom, 1);
  EXPECT_EQ(w.cmb_viewZoom->currentText(), QStringLiteral("1"));
  Trigger("btn_viewZoomPlus");
  EXPECT_EQ(w.Zoom, 101);
  // Text typed into the zoom box is what the next plus command works from: 9999 stays 9999, while
  // the unparsable abc ends at 200.
  w.cmb_viewZoom->setEditText(QStringLiteral("9999"));
  Trigger("menu_viewZoomPlus");
  EXPECT_EQ(w.Zoom, 9999);
  w.cmb_viewZoom->setEditText(QStringLiteral("abc"));
  Trigger("menu_viewZoomPlus");
  EXPECT_EQ(w.Zoom, 200);
  // ZoomWidth is the picture width scaled by the zoom: 200 × 200 / 100 = 400.
  EXPECT_EQ(w.ZoomWidth, 400);
  Trigger("btn_viewZoom100");
  EXPECT_EQ(w.Zoom, 100);
  EXPECT_EQ(w.cmb_viewZoom->currentText(), QStringLiteral("100"));
}

TEST_F(MainWindowTest, FitToWindowUsesThePanelAndTheRulers) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(4000, 3000));
  const int pw = w.main_barCenter->width(), ph = w.main_barCenter->height();
  Trigger("menu_viewZoomWin");
  // With rulers shown, 32 pixels are reserved each way, written as 3200 because panel sizes are
  // multiplied by 100 before dividing by the picture size; an 800 × 600 panel gives min((80000 −
  // 3200) / 4000, (60000 − 3200) / 3000) = min(19, 18) = 18.
  const int want = std::min((pw * 100 - 3200) / 4000, (ph * 100 - 3200) / 3000);
  // The zoom never drops below 1, even when the panel is too small for the formula to give a
  // positive value.
  EXPECT_EQ(w.Zoom, std::max(want, 1));
  EXPECT_FALSE(w.main_scrWidth->isEnabled());  // the whole picture is visible
  EXPECT_FALSE(w.main_scrHeight->isEnabled());
  EXPECT_LE(w.main_paint->width(), pw - 32);
  Trigger("menu_viewRuler");  // without rulers the view gains 16 pixels each way
  Trigger("menu_viewZoomWin");
  // Without rulers only 16 pixels are reserved, so the same 800 × 600 panel gives min(78400 /
  // 4000, 58400 / 3000) = min(19, 19) = 19.
  EXPECT_EQ(w.Zoom, std::max(std::min((pw * 100 - 1600) / 4000, (ph * 100 - 1600) / 3000), 1));
  EXPECT_EQ(w.main_rulerWidth->width(), 0);
  EXPECT_EQ(w.main_scrWidth->x(), 0);
}

TEST_F(MainWindowTest, LargePictureScrolls) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(3000, 2000));
  EXPECT_TRUE(w.main_scrWidth->isEnabled());
  // A picture larger than the panel enables the horizontal scroll bar and sets ChipMoveShown, and
  // the paint box takes the whole panel minus the 32 reserved pixels.
  EXPECT_EQ(w.ChipMoveShown, 1);
  EXPECT_EQ(w.main_paint->width(), w.main_barCenter->width() - 32);
  // Byte 0 is the blue channel: the marked column must show as blue 77 at screen x 0 once the view
  // has scrolled 1500 pixels, which ScrollOffset records as a negative shift.
  w.DocImage.Pixel(1500, 0)[0] = 77;
  w.main_scrWidth->setValue(1500);  // the change event scrolls and redraws
  EXPECT_EQ(w.ScrollOffset.x, -1500);
  EXPECT_EQ(w.main_paint->Screen().pixelColor(0, 0).blue(), 77);
}

TEST_F(MainWindowTest, InvertingQuadDrawnTwiceLeavesTheCanvasUnchanged) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(60, 40));
  // A green ramp along row 10 gives distinct values to invert; x × 4 peaks at 236 and still fits a
  // byte. Pixel (5, 10) is white with green 20, so inverted it reads (0, 235, 0).
  for (int x = 0; x < 60; ++x) w.DocImage.Pixel(x, 10)[1] = static_cast<uint8_t>(x * 4);
  w.RedrawKind = rkContent;
  // urNone redraws the content without adding an undo step, so the XOR checks below start from a
  // plain screen.
  w.UndoRequest = urNone;
  w.CommitAndRedraw();
  const QImage before = w.main_paint->Screen().copy();
  w.XorQuad({5, 5}, {50, 5}, {50, 30}, {5, 30});
  EXPECT_NE(w.main_paint->Screen(), before);
  EXPECT_EQ(w.main_paint->Screen().pixelColor(5, 10), QColor(0, 255 - 20, 0));
  // XOR is its own inverse, so drawing the identical outline a second time restores every screen
  // pixel.
  w.XorQuad({5, 5}, {50, 5}, {50, 30}, {5, 30});
  EXPECT_EQ(w.main_paint->Screen(), before);
}

TEST_F(MainWindowTest, UndoAndRedoThroughTheWindow) {
  Tfrm_main& w = Shown();
  // After the two Paint calls the undo chain holds three steps: the white start, grey 10 and grey
  // 20.
  ASSERT_TRUE(w.NewImage(4, 4));  // white: the opened picture
  Paint(w, 10);
  Paint(w, 20);
  Trigger("menu_editUndo");
  EXPECT_EQ(OnShow(w), 10);
  EXPECT_TRUE(Enabled("btn_editReturn"));
  // The image popup's undo entry walks the same chain as the menu, so this second undo reaches the
  // white start and every undo entry turns off.
  Trigger("pop_imageUndo");
  EXPECT_EQ(OnShow(w), 255);
  EXPECT_FALSE(Enabled("menu_editUndo"));
  EXPECT_FALSE(Enabled("pop_imageUndo"));
  // The menu and toolbar redo commands each move one step forward, ending on grey 20, the newest
  // step, which also reaches the screen.
  Trigger("menu_editReturn");
  Trigger("btn_editReturn");
  EXPECT_EQ(OnShow(w), 20);
  EXPECT_FALSE(Enabled("menu_editReturn"));
  EXPECT_EQ(w.main_paint->Screen().pixelColor(1, 1).red(), 20);

  // a held canvas button never stores a step
  w.MouseHeld = 1;
  Paint(w, 30);
  w.MouseHeld = 0;
  // Still three steps, the white start and the two greys: the held paint added none.
  EXPECT_EQ(w.UndoCount, 3);

  // New at another size, then Undo: the size comes back and the label follows
  ASSERT_TRUE(w.NewImage(9, 2));
  // The size label has the form "[ W x H ] " with a trailing space.
  EXPECT_EQ(w.lbl_mainSize->text(), QStringLiteral("[ 9 x 2 ] "));
  Trigger("menu_editUndo");
  EXPECT_EQ(w.DocImage.Width(), 4);
  EXPECT_EQ(w.ImageWidth, 4);
  EXPECT_EQ(w.lbl_mainSize->text(), QStringLiteral("[ 4 x 4 ] "));
}

TEST_F(MainWindowTest, SideBarAndRulerToggles) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(50, 50));
  // Kind 2 captions its rows from x1 onwards; the eight strings fill the value labels in order.
  w.ShowSideInfo(2, "1", "2", "3", "4", "5", "6", "7", "8");
  EXPECT_EQ(w.lbl_sideCaption[0]->text(), QStringLiteral("x1 :"));
  EXPECT_EQ(w.lbl_sideValue[7]->text(), QStringLiteral("8"));
  Trigger("btn_viewSide");
  EXPECT_EQ(w.ViewSide, 0);
  EXPECT_FALSE(w.main_barRight->isVisible());
  EXPECT_FALSE(w.Action("menu_viewSide")->isChecked());
  w.ShowSideInfo(1, "9", "9", "9", "9", "9", "9", "9", "9");  // hidden: nothing changes
  EXPECT_EQ(w.lbl_sideValue[0]->text(), QStringLiteral("1"));
  // Showing the bar again does not bring back the kind-2 rows: it shows the default X caption, a
  // blank first value and " - " in the last.
  Trigger("menu_viewSide");
  EXPECT_TRUE(w.main_barRight->isVisible());
  EXPECT_EQ(w.lbl_sideCaption[0]->text(), QStringLiteral("X :"));
  EXPECT_EQ(w.lbl_sideValue[0]->text(), QString());
  EXPECT_EQ(w.lbl_sideValue[7]->text(), QStringLiteral(" - "));

  // The rulers are 16 pixels thick, so while they are on the paint box starts at x 16.
  EXPECT_EQ(w.main_paint->x(), 16);
  Trigger("menu_viewRuler");
  EXPECT_EQ(w.ViewRuler, 0);
  EXPECT_EQ(w.main_paint->x(), 0);
  // main_chipWidth is hidden together with the rulers.
  EXPECT_FALSE(w.main_chipWidth->isVisible());
  Trigger("btn_viewRuler");
  EXPECT_EQ(w.main_paint->x(), 16);
  EXPECT_EQ(w.main_rulerWidth->height(), 16);
  EXPECT_TRUE(w.Action("menu_viewRuler")->isChecked());
}

TEST_F(MainWindowTest, NewImageDialogAndItsFailure) {
  Tfrm_main& w = Shown();
  w.ImagePath = "/x/old.png";
  w.SavePath = "/x/old.png";
  w.setWindowTitle(QStringLiteral("Kavrin 3 - old.png"));
  QString estimate;
  // The New dialog runs modally, so its checks and the OK click are queued on a zero-delay timer
  // that fires inside the dialog's own event loop; the width field opens at 100 and the lbl_size2
  // estimate is captured for the check after the call.
  QTimer::singleShot(0, [&] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    estimate = dlg->findChild<QLabel*>(QStringLiteral("lbl_size2"))->text();
    EXPECT_EQ(dlg->findChild<QSpinBox*>(QStringLiteral("edit_width"))->value(), 100);
    dlg->findChild<QPushButton*>(QStringLiteral("btn_ok"))->click();
  });
  // The fill colour comes from ColorNew, given as R, G, B, while the bitmap stores blue in byte 0.
  w.ColorNew = TColorSlot{0, 128, 255};
  Trigger("btn_fileNew");
  EXPECT_EQ(estimate, QStringLiteral("29 KByte"));
  ASSERT_EQ(w.DocImage.Width(), 100);
  EXPECT_EQ(w.DocImage.Pixel(99, 99)[0], 255);  // B of (0, 128, 255)
  // A new picture has no file, so the title loses its file name, both paths are cleared and the
  // fresh picture is the only undo step.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kavrin 3"));
  EXPECT_TRUE(w.ImagePath.empty());
  EXPECT_TRUE(w.SavePath.empty());
  EXPECT_EQ(w.UndoCount, 1);

  // Cancel keeps the picture but forgets its file.
  w.SavePath = "/x/b.png";
  // Cancel is clicked on the next modal dialog; the picture stays 100 wide but SavePath is cleared
  // all the same.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("btn_cancel"))->click(); });
  Trigger("menu_fileNew");
  EXPECT_EQ(w.DocImage.Width(), 100);
  EXPECT_TRUE(w.SavePath.empty());

  // A size that cannot be allocated warns and keeps the document.
  w.DocMask.Pixel(0, 0)[0] = 0;
  // The black mask pixel makes this mask differ from a fresh one, so the equality checks below
  // show that the failed New replaced neither bitmap.
  const Bitmap image = w.DocImage, mask = w.DocMask;
  QString warned;
  AnswerNextBox(QMessageBox::Ok, &warned);
  // 32000 × 32000 cannot be allocated: NewImage shows the error box and returns false, and the
  // document, ImageWidth and undo count stay as they were.
  EXPECT_FALSE(w.NewImage(32000, 32000));
  EXPECT_EQ(warned, QStringLiteral("エラーが発生しました !"));
  EXPECT_EQ(w.DocImage, image);
  EXPECT_EQ(w.DocMask, mask);
  EXPECT_EQ(w.ImageWidth, 100);
  EXPECT_EQ(w.UndoCount, 1);
}

TEST_F(MainWindowTest, OwnerMessageKinds) {
  Tfrm_main& w = Shown();
  const QRect rect(100, 50, 600, 400);
  QPoint at;
  QSize size;
  // Before answering, the box's title and placement are captured; it must be centred on the
  // rectangle passed in.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("警告"));
    at = box->pos();
    size = box->size();
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(w.ShowOwnerMessage(QStringLiteral("q"), QStringLiteral("警告"), rect, QStringLiteral("mtConfirmation")),
            QStringLiteral("Yes"));
  // For a 200 × 100 box on the 600 × 400 rectangle at (100, 50) that is (100 + 200, 50 + 150) =
  // (300, 200).
  EXPECT_EQ(at, QPoint(100 + (600 - size.width()) / 2, 50 + (400 - size.height()) / 2));
  AnswerNextBox(QMessageBox::No);
  // Only Yes on a confirmation returns text; No, and OK on an information box, both return an
  // empty string. This overload takes no rectangle.
  EXPECT_EQ(w.ShowOwnerMessage(QStringLiteral("q"), QStringLiteral("t"), QStringLiteral("mtConfirmation")), QString());
  AnswerNextBox(QMessageBox::Ok);
  EXPECT_EQ(w.ShowOwnerMessage(QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("mtInformation")), QString());
  // an unknown kind shows nothing (no box would be answered, so the call must return at once)
  EXPECT_EQ(w.ShowOwnerMessage(QStringLiteral("x"), QStringLiteral("t"), QStringLiteral("mtError")), QString());
}

TEST_F(MainWindowTest, DialogCommandsSetTheirKeyAndRunTheirHook) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(10, 10));
  std::vector<std::string> calls;
  // The dialogs' commands, replaced by stand-ins for a moment: the key is set before they run.
  const char* const hooks[] = {"menu_effectPic_Click", "menu_effectArt_Click", "menu_reviseCurve_Click",
                               "menu_effectMark_Click"};
  // The real commands are saved first, with a default MainCommand where none is registered, and
  // put back at the end so later tests find them again.
  std::vector<kavrin::ui::MainCommand> saved;
  for (const char* h : hooks) {
    const kavrin::ui::MainCommand* real = kavrin::ui::FindMainCommand(h);
    saved.push_back(real ? *real : kavrin::ui::MainCommand());
    // h is captured by value and points at a string literal, which lives for the whole run; each
    // replacement records its hook name with the key seen at call time.
    kavrin::ui::RegisterMainCommand(h, [&calls, h](Tfrm_main& m) { calls.push_back(std::string(h) + ":" + m.EffectCallerKey); });
  }
  w.EffectCallerKey = "effLook";
  // The button runs the same _Click hook as its menu item and overwrites the effLook key with
  // effPic.
  Trigger("btn_effectPic");
  Trigger("menu_effectArt");  // sets no key: the last one stays
  Trigger("btn_reviseCurve");
  Trigger("menu_effectMark");
  EXPECT_EQ(calls, (std::vector<std::string>{"menu_effectPic_Click:effPic", "menu_effectArt_Click:effPic",
                                             "menu_reviseCurve_Click:effPic", "menu_effectMark_Click:effMark"}));
  for (size_t i = 0; i < saved.size(); ++i) kavrin::ui::RegisterMainCommand(hooks[i], saved[i]);
}

TEST_F(MainWindowTest, LongOperationRunsOffTheUiThreadAndCancels) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(10, 10));
  // Recorded so the job's thread id can be compared with it: RunLongOperation must not run the job
  // on the ui thread.
  const std::thread::id ui = std::this_thread::get_id();
  std::thread::id worker;
  // Written by the worker and read by the ui timer, hence atomic.
  std::atomic<int> rows{0};
  bool busySeen = false, nestedRefused = false;
  int barMax = 0;
  const int zoomBefore = w.Zoom;
  // The ui thread's timer cancels: the job can only end if the event loop stays live meanwhile.
  // It waits until the worker has reported a few rows (a loaded machine can be slow to start it).
  QTimer poll;
  int polls = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Waits until the worker has reported at least three rows and the bar has its maximum, but
    // stops waiting after 500 polls of 10 ms, about five seconds, so the cancel below is always
    // sent.
    if ((rows.load() < 3 || w.bar_mainProgress->maximum() != 1000000) && ++polls < 500) return;
    poll.stop();
    busySeen = w.ProgressBusyNow();
    barMax = w.bar_mainProgress->maximum();
    // A second RunLongOperation started while one is running is refused and returns false.
    nestedRefused = !w.RunLongOperation([] {});
    // input to the main window is held back while the operation runs
    auto* button = qobject_cast<QToolButton*>(w.bar_view->widgetForAction(w.Action("btn_viewZoomPlus")));
    const QPointF c(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, c, button->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, c, button->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    // The worker checks Cancelled() before each row and leaves its loop once this is set.
    w.EffectCancel = 1;
  });
  poll.start(10);
  w.EffectCancel = 0;
  ASSERT_TRUE(w.RunLongOperation([&] {
    worker = std::this_thread::get_id();
    // Uncancelled, the loop would run a million rows of 200 µs, about 200 seconds, so the test
    // finishes in time only through the cancel.
    for (int y = 0; y < 1000000 && !w.Cancelled(); ++y) {
      // Each row reports against a total of 1000000, which is the bar maximum the timer waits for.
      w.Sink().ReportProgress(1000000, y);
      w.Sink().Pump();
      rows = y;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }));
  EXPECT_NE(worker, ui);
  EXPECT_TRUE(busySeen);
  EXPECT_EQ(barMax, 1000000);
  EXPECT_TRUE(nestedRefused);
  EXPECT_GT(rows.load(), 0);
  EXPECT_EQ(w.Zoom, zoomBefore);
  // A zero total clears the busy state and empties the bar.
  w.ReportProgress(0, 0);
  EXPECT_FALSE(w.ProgressBusyNow());
  EXPECT_EQ(w.bar_mainProgress->value(), 0);

  // An exception thrown by the job reaches the caller of RunLongOperation, and the runner is
  // released, as the next call shows.
  EXPECT_THROW(w.RunLongOperation([] { throw std::runtime_error("broken"); }), std::runtime_error);
  EXPECT_TRUE(w.RunLongOperation([] {}));  // the runner is free again
}
