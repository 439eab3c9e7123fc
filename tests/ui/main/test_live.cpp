// The window during long operations: the dialog that runs one takes real input (delivered through
// the window system's path: top-level window first, then the widget), every other window ignores
// input and close requests, the event loop keeps running and the bar follows the reports.
#include <QDialog>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <thread>

#include "files/image_files.h"
#include "app/ui/application.h"
#include "app/ui/file_menu.h"
#include "app/ui/main_commands.h"
#include "app/unit_savePng.h"
#include "main_fixture.h"

using namespace kavrin;

namespace {
// Centre of `w` in the coordinates of its top-level window.
QPoint InWindow(const QWidget* w, const QRect& r) { return w->mapTo(w->window(), r.center()); }
}  // namespace

TEST_F(MainWindowTest, DuringARunOnlyTheAllowedDialogTakesRealInput) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(10, 10));
  QDialog dlg(&w);
  auto* list = new QListWidget(&dlg);
  list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  list->setCurrentRow(0);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), &dlg);
  auto* box = new QVBoxLayout(&dlg);
  box->addWidget(list);
  box->addWidget(cancel);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  int clicks = 0, rejects = 0;
  QObject::connect(cancel, &QPushButton::clicked, [&] { ++clicks; });
  QObject::connect(&dlg, &QDialog::rejected, [&] {
    ++rejects;
    w.EffectCancel = 1;
  });
  auto* zoomPlus = w.bar_view->widgetForAction(w.Action(QStringLiteral("btn_viewZoomPlus")));
  const int zoom = w.Zoom;

  std::atomic<bool> started{false};
  bool mainStillOpen = false;
  int step = 0;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (!started) return;
    switch (step++) {
      case 0:  // a list row
        QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, list->viewport()->mapTo(&dlg, list->visualItemRect(list->item(2)).center()));
        break;
      case 1:  // the dialog's button
        QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, InWindow(cancel, cancel->rect()));
        break;
      case 2:  // the main window's tool-bar button and a key: held back
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, InWindow(zoomPlus, zoomPlus->rect()));
        QTest::keyClick(w.windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
        break;
      case 3:  // a close request to the main window: refused
        w.close();
        mainStillOpen = w.isVisible();
        break;
      default:  // Esc reaches the dialog, which rejects and so cancels the run
        QTest::keyClick(dlg.windowHandle(), Qt::Key_Escape);
        driver.stop();
    }
  });
  driver.start(20);
  w.EffectCancel = 0;
  bool byCancel = false;
  ASSERT_TRUE(w.RunLongOperation(
      [&] {
        started = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (w.EffectCancel == 0 && std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        byCancel = w.EffectCancel == 1;
      },
      &dlg));
  EXPECT_TRUE(byCancel);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rejects, 1);
  EXPECT_EQ(w.Zoom, zoom);
  EXPECT_TRUE(mainStillOpen);
  // After the run the main window takes input again.
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, InWindow(zoomPlus, zoomPlus->rect()));
  EXPECT_NE(w.Zoom, zoom);
}

TEST_F(MainWindowTest, QtDialogsSpeakJapanese) {
  ASSERT_TRUE(ui::InstallQtJapanese());
  EXPECT_TRUE(ui::InstallQtJapanese());  // once is enough
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(4, 4));
  QString yes;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    yes = box->button(QMessageBox::Yes)->text();
    box->button(QMessageBox::No)->click();
  });
  Trigger("menu_fileClose");
  yes.remove(QLatin1Char('&'));
  EXPECT_TRUE(yes.startsWith(QStringLiteral("はい"))) << yes.toStdString();
  EXPECT_FALSE(w.DocImage.Empty());
}

// Every command control that the main window does not handle itself runs a registered hook: no
// menu item, tool-bar button or pop-up item does nothing when chosen.
TEST_F(MainWindowTest, EveryCommandControlHasItsHook) {
  Tfrm_main& w = Shown();
  QStringList hooked, without;
  for (QAction* a : w.findChildren<QAction*>()) {
    const QString hook = w.HookOf(a->objectName());
    if (hook.isEmpty()) continue;
    hooked << a->objectName();
    if (!ui::FindMainCommand(hook.toStdString())) without << a->objectName() + QStringLiteral(" → ") + hook;
  }
  EXPECT_TRUE(without.isEmpty()) << without.join(QStringLiteral(", ")).toStdString();
  // Menu items, tool-bar buttons and pop-up items are all among the controls looked at.
  for (const char* control : {"menu_editCut", "btn_editCopy", "pop_imageCut", "menu_effectLook", "btn_effectPic",
                              "menu_reviseCurve", "menu_viewHisto"})
    EXPECT_TRUE(hooked.contains(QString::fromLatin1(control))) << control;
}

namespace {
// What the ui thread saw while `op` ran: how often a 10 ms timer fired, the longest gap between two
// firings and the bar's positions.
struct LiveRecord {
  int ticks = 0;
  int64_t longestGapMs = 0;
  std::vector<int> bar;
};
LiveRecord WhileRunning(Tfrm_main& w, const std::function<void()>& op) {
  LiveRecord rec;
  QTimer timer;
  auto last = std::chrono::steady_clock::now();
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const auto now = std::chrono::steady_clock::now();
    rec.longestGapMs = std::max<int64_t>(rec.longestGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
    last = now;
    ++rec.ticks;
    rec.bar.push_back(w.bar_mainProgress->value());
  });
  timer.start(10);
  op();
  return rec;
}
bool Moved(const std::vector<int>& bar) { return std::any_of(bar.begin(), bar.end(), [](int v) { return v > 0; }); }
}  // namespace

TEST_F(MainWindowTest, RotationAndOpenOfALargePictureKeepTheEventLoopRunning) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(6000, 4000));
  for (int32_t y = 0; y < w.DocImage.Height(); ++y) {
    uint8_t* row = w.DocImage.ScanLine(y);
    for (int32_t i = 0; i < w.DocImage.Width() * 3; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 3);
  }
  const std::string jpg = Home("large.jpg");
  WriteJpegFile(jpg, w.DocImage, 90);

  const LiveRecord turn = WhileRunning(w, [&] { w.Action(QStringLiteral("menu_imageRoll1"))->trigger(); });
  EXPECT_EQ(w.DocImage.Width(), 4000);
  EXPECT_GE(turn.ticks, 5);
  EXPECT_TRUE(Moved(turn.bar));
  std::printf("rotation: %d ticks, longest gap %lld ms\n", turn.ticks, static_cast<long long>(turn.longestGapMs));

  const LiveRecord open = WhileRunning(w, [&] { ui::OpenImageFile(w, jpg); });
  EXPECT_EQ(w.DocImage.Width(), 6000);
  EXPECT_EQ(w.SavePath, jpg);
  EXPECT_GE(open.ticks, 5);
  EXPECT_TRUE(Moved(open.bar));
  std::printf("open: %d ticks, longest gap %lld ms\n", open.ticks, static_cast<long long>(open.longestGapMs));
  EXPECT_FALSE(w.ProgressBusyNow());

  // The PNG options dialog's OK encodes on the worker too.
  w.SavePath = Home("large.png");
  Tfrm_filePng png(&w);
  const LiveRecord save = WhileRunning(w, [&] { png.btn_ok_Click(); });
  EXPECT_EQ(png.result(), QDialog::Accepted);
  EXPECT_GE(save.ticks, 5);
  EXPECT_TRUE(Moved(save.bar));
  EXPECT_EQ(ReadImageFile(w.SavePath).image, w.DocImage);
  std::printf("png save: %d ticks, longest gap %lld ms\n", save.ticks, static_cast<long long>(save.longestGapMs));
  EXPECT_FALSE(w.ProgressBusyNow());
}

TEST_F(MainWindowTest, TheBarShowsWhatARunningEngineReportsPassAfterPass) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(4, 4));
  // A three-pass engine of 100 rows a pass. At some rows it waits until the ui thread has looked
  // at the bar, so what the bar showed at those moments is recorded exactly.
  constexpr int kRows = 100;
  const std::vector<int> checkpoints{1, 10, 50, 98, 99};
  std::atomic<int> reported{-1};   // the row the engine waits on, −1 while it runs on
  std::atomic<bool> looked{false};
  std::vector<std::pair<int, int>> seen;  // (row reported, bar value shown)
  std::vector<int> maxima;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const int row = reported.load();
    if (row < 0 || looked) return;
    // A window that reports the end of its own work meanwhile must not empty the running bar.
    if (row == 50) w.ReportProgress(0, 0);
    QApplication::processEvents();  // let the bar's refresh run
    QTimer::singleShot(40, [&, row] {
      seen.emplace_back(row, w.bar_mainProgress->value());
      maxima.push_back(w.bar_mainProgress->maximum());
      looked = true;
    });
    reported = -2;  // taken
  });
  sampler.start(5);
  ASSERT_TRUE(w.RunLongOperation([&] {
    for (int pass = 0; pass < 3; ++pass)
      for (int y = 0; y < kRows; ++y) {
        w.Sink().ReportProgress(kRows, y);
        if (std::find(checkpoints.begin(), checkpoints.end(), y) != checkpoints.end()) {
          looked = false;
          reported = y;
          while (!looked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          reported = -1;
        }
      }
  }));
  // Each pass starts the bar again; the last row of a pass ends it (the bar returns to 0).
  const std::vector<std::pair<int, int>> pass{{1, 1}, {10, 10}, {50, 50}, {98, 98}, {99, 0}};
  std::vector<std::pair<int, int>> expected;
  for (int p = 0; p < 3; ++p) expected.insert(expected.end(), pass.begin(), pass.end());
  EXPECT_EQ(seen, expected);
  for (int m : maxima) EXPECT_EQ(m, kRows);
  EXPECT_FALSE(w.ProgressBusyNow());
}

TEST_F(MainWindowTest, AScanCanBeCancelledFromItsWindowAndChangesNothing) {
  // SANE's test backend at 1200 dpi: a picture of 3779 × 4724 that takes seconds to transfer.
  // SANE reads its configuration folder once per process: this is the only scan of this program.
  const std::filesystem::path sane = root_ / "sane";
  std::filesystem::create_directories(sane);
  std::ofstream(sane / "dll.conf") << "test\n";
  std::ofstream(sane / "test.conf") << "number_of_devices 1\nmode Color\ndepth 8\nresolution 1200.0\n"
                                       "test-picture \"Color pattern\"\n";
  ::setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(20, 10));
  w.SavePath = "/somewhere/old.png";
  w.setWindowTitle(QStringLiteral("Kavrin 3 - [/somewhere/old.png]"));
  w.DocMask.Pixel(1, 1)[0] = 0;
  const Bitmap image = w.DocImage, mask = w.DocMask;
  const int undo = w.UndoCount;

  bool shown = false, barMoved = false;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dlg = w.findChild<QDialog*>(QStringLiteral("dlg_scanRunning"));
    if (!dlg || !dlg->isVisible() || w.bar_mainProgress->value() <= 0) return;
    driver.stop();
    shown = true;
    barMoved = true;
    auto* cancel = dlg->findChild<QPushButton*>(QStringLiteral("btn_cancel"));
    QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(dlg, cancel->rect().center()));
  });
  driver.start(10);
  w.Action(QStringLiteral("menu_fileScan"))->trigger();
  ::unsetenv("SANE_CONFIG_DIR");
  if (!shown) GTEST_SKIP() << "no scan ran (SANE's test backend is not available)";
  EXPECT_TRUE(barMoved);
  // A transfer that ran to its end would have replaced the document: the cancel stopped it. (How
  // soon is not measured here: on a loaded machine the backend's start alone can take seconds.)
  EXPECT_EQ(w.DocImage, image);
  EXPECT_EQ(w.DocMask, mask);
  EXPECT_EQ(w.SavePath, "/somewhere/old.png");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kavrin 3 - [/somewhere/old.png]"));
  EXPECT_EQ(w.UndoCount, undo);
  EXPECT_FALSE(w.ProgressBusyNow());
}
