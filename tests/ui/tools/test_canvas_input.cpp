// The canvas input of the main window on the offscreen platform: mouse events on the paint box
// reach the gesture frame, the marker's repeat timer runs while the button is held, and tablet
// events set the pen members and the status-bar readout without stopping the mouse events.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

#include "app/ui/paint_box.h"
#include "tools/canvas_controller.h"
#include "ui/main/main_fixture.h"

namespace {

class CanvasInputTest : public MainWindowTest {
 protected:
  void TearDown() override {
    kavrin::CanvasEngines() = kavrin::ToolEngines{};
    MainWindowTest::TearDown();
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
    PaintBox* box = Window().main_paint;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(box, &e);
  }
  void Tablet(QEvent::Type type, QObject* to, QPointF global, double pressure) {
    // Owned by the application, so it goes before Qt's device registry does at exit.
    static const QPointingDevice* pen = new QPointingDevice(
        QStringLiteral("pen"), 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3, QString(),
        QPointingDeviceUniqueId(), qApp);
    QTabletEvent e(type, pen, QPointF(1, 1), global, pressure, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton,
                   Qt::NoButton);
    QApplication::sendEvent(to, &e);
  }
};

TEST_F(CanvasInputTest, MouseDragReachesTheGestureAndStoresOneUndoStep) {
  Tfrm_main& m = Shown();
  ASSERT_TRUE(m.NewImage(60, 50));
  const int32_t steps = m.UndoCount;
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {5, 6});
  EXPECT_EQ(m.MouseHeld, 1);
  EXPECT_EQ(m.StrokeFrom, (kavrin::TPoint{5, 6}));
  Mouse(QEvent::MouseMove, Qt::LeftButton, {20, 25});
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {22, 27});
  EXPECT_EQ(m.MouseHeld, 0);
  EXPECT_EQ(m.StrokeTo, (kavrin::TPoint{22, 27}));
  EXPECT_EQ(m.UndoCount, steps + 1);
  EXPECT_TRUE(m.Action(QStringLiteral("menu_editUndo"))->isEnabled());
}

TEST_F(CanvasInputTest, MarkerRepeatsWhileHeldAndStopsAtTheRelease) {
  int calls = 0;
  Tfrm_main& m = Shown();  // the window's start-up installs the real engines: replace one after it
  kavrin::CanvasEngines().StrokeMarker = [&calls](kavrin::MainState&, int32_t, int32_t, double) { ++calls; };
  ASSERT_TRUE(m.NewImage(60, 50));
  m.ToolCode = 1402;
  m.ToolPaintMaker.Timer = 5;
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {5, 6});
  EXPECT_EQ(calls, 1);  // at once
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 60) QApplication::processEvents(QEventLoop::AllEvents, 5);
  const int held = calls;
  EXPECT_GE(held, 3);
  EXPECT_LE(held, 1 + 60 / 5 + 1);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {5, 6});
  const int released = calls;
  EXPECT_EQ(released, held + 1);  // the release's own segment
  t.restart();
  while (t.elapsed() < 30) QApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(calls, released);
}

TEST_F(CanvasInputTest, TabletSetsThePenAndTheReadout) {
  Tfrm_main& m = Shown();
  ASSERT_TRUE(m.NewImage(60, 50));
  Tablet(QEvent::TabletEnterProximity, qApp, {}, 0);
  Tablet(QEvent::TabletMove, m.main_paint, {30, 40}, 1.0);
  EXPECT_EQ(m.PenDetected, 1);
  EXPECT_FLOAT_EQ(m.PenPressure, 1.0f);
  EXPECT_EQ(m.PenX, 30);
  EXPECT_EQ(m.lbl_mainTablet->text(), QString::fromUtf8("[ 認識中:   P: 1.000  X: 30  Y: 40 ] "));
  Tablet(QEvent::TabletMove, m.main_paint, {31, 40}, 1.25);  // above the device's range: passed on
  EXPECT_FLOAT_EQ(m.PenPressure, 1.25f);
  Tablet(QEvent::TabletLeaveProximity, qApp, {}, 0);
  EXPECT_EQ(m.PenDetected, 0);
  EXPECT_EQ(m.PenPressure, 0.0f);
  EXPECT_EQ(m.PenX, 0);
  EXPECT_EQ(m.lbl_mainTablet->text(), QString::fromUtf8("[ 認識不能:   P: 1.250  X: 31  Y: 40 ] "));
  // Mouse events still drive the canvas.
  const int32_t steps = m.UndoCount;
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {5, 6});
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {9, 9});
  EXPECT_EQ(m.UndoCount, steps + 1);
}

}  // namespace
