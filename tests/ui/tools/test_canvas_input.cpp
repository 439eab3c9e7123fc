// The canvas input of the main window on the offscreen platform: mouse events on the paint box
// reach the gesture frame, the marker's repeat timer runs while the button is held, the move and
// transform drags fill the side bar and move their handles, and tablet events set the pen members
// and the status-bar readout (its design text until then) without stopping the mouse events.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

#include <QAction>
#include <QStatusBar>

#include "app/ui/paint_box.h"
#include "geometry/floating.h"
#include "geometry/floating_gestures.h"
#include "tools/canvas_controller.h"
#include "tools/canvas_coords.h"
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

// A 200 × 150 grey picture whose mask selects x 20..99, y 10..59 (80 × 50), with `tool` chosen
// from its menu item, which lifts the selection.
Tfrm_main& FloatingDocument(Tfrm_main& m, const char* item) {
  EXPECT_TRUE(m.NewImage(200, 150));
  for (int32_t y = 0; y < 150; ++y) std::fill(m.DocImage.Pixel(0, y), m.DocImage.Pixel(0, y) + 600, uint8_t{100});
  for (int32_t y = 10; y <= 59; ++y) std::fill(m.DocMask.Pixel(20, y), m.DocMask.Pixel(20, y) + 240, uint8_t{0});
  m.RefreshMaskState();
  QAction* a = m.main_barLeft->findChild<QAction*>(QString::fromLatin1(item));
  EXPECT_NE(a, nullptr) << item;
  if (a) a->trigger();
  return m;
}

QStringList SideValues(const Tfrm_main& m, int n) {
  QStringList v;
  for (int i = 0; i < n; ++i) v << m.lbl_sideValue[static_cast<size_t>(i)]->text();
  return v;
}

TEST_F(CanvasInputTest, MoveAndTransformDragsFillTheSideBar) {
  Tfrm_main& m = FloatingDocument(Shown(), "pop_mainChoiceMove");
  ASSERT_EQ(m.ToolCode, 1001);
  const QPoint at(kavrin::ImageToScreen(40, m.Zoom, m.ScrollOffset.x), kavrin::ImageToScreen(30, m.Zoom, m.ScrollOffset.y));
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
  Mouse(QEvent::MouseMove, Qt::LeftButton, at + QPoint(40, 5));
  // The span between the moved outline's corners: its left-top and the width and height counted
  // between the corners.
  EXPECT_EQ(SideValues(m, 4), (QStringList{"60", "15", "79", "49"}));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at + QPoint(40, 5));
  EXPECT_EQ(m.FloatBounds, (std::array<int32_t, 4>{60, 15, 139, 64}));

  // The expand tool shows the pointer's point, W and H blank, and the pixel and mask level under it.
  QAction* expand = m.main_barLeft->findChild<QAction*>(QStringLiteral("pop_mainVarietyExpand"));
  ASSERT_NE(expand, nullptr);
  expand->trigger();
  ASSERT_EQ(m.ToolCode, 1101);
  const QPoint inside(kavrin::ImageToScreen(100, m.Zoom, m.ScrollOffset.x), kavrin::ImageToScreen(40, m.Zoom, m.ScrollOffset.y));
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, inside);
  Mouse(QEvent::MouseMove, Qt::LeftButton, inside + QPoint(3, 4));
  EXPECT_EQ(SideValues(m, 8), (QStringList{"103", "44", "", "", "100", "100", "100", "0"}));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, inside + QPoint(3, 4));
}

TEST_F(CanvasInputTest, HandlesFollowAHandleDrag) {
  Tfrm_main& m = FloatingDocument(Shown(), "pop_mainVarietyExpand");
  ASSERT_EQ(m.ToolCode, 1101);
  const QImage& screen = m.main_paint->Screen();
  // A pixel of a handle off the outline's lines: 2 right and 2 below the handle's centre.
  auto pixel = [&](QPoint p) { return screen.pixelColor(p + QPoint(2, 2)); };
  const QColor grey(100, 100, 100), inverted(155, 155, 155);
  const std::array<kavrin::TPoint, 8> handles = kavrin::HandlePoints(kavrin::FloatScreenCorners(m));
  const QPoint right(handles[7].x, handles[7].y);  // handle 24, the right edge's midpoint
  ASSERT_EQ(pixel(right), inverted) << "the redraw shows the handle";
  const QPoint moved = right + QPoint(40, 0);
  ASSERT_EQ(pixel(moved), grey);

  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, right);
  EXPECT_EQ(m.TransformHandle, 24);
  Mouse(QEvent::MouseMove, Qt::LeftButton, right + QPoint(20, 0));
  Mouse(QEvent::MouseMove, Qt::LeftButton, moved);
  EXPECT_EQ(pixel(right), grey) << "the old handle is erased";
  EXPECT_EQ(pixel(right + QPoint(20, 0)), grey) << "the handle of the last move is erased";
  EXPECT_EQ(pixel(moved), inverted) << "the handle is drawn at its new place";
  // The corner handles of the dragged edge moved with it; those of the other edge stayed.
  EXPECT_EQ(pixel(QPoint(handles[2].x + 40, handles[2].y)), inverted);
  EXPECT_EQ(pixel(QPoint(handles[0].x, handles[0].y)), inverted);

  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, moved);
  EXPECT_EQ(m.ToolVarietyAll.ExpaW, 150);  // 100 × (79 + 40) / 79
  EXPECT_EQ(m.FloatBounds, (std::array<int32_t, 4>{20, 10, 139, 59}));
}

TEST_F(CanvasInputTest, TabletLabelKeepsItsDesignTextAtTheRightUntilATabletEvent) {
  Tfrm_main& m = Shown();
  m.resize(960, 620);
  QApplication::processEvents();
  QLabel* label = m.lbl_mainTablet;
  EXPECT_EQ(label->text(), QString::fromUtf8("[ タブレットを使用すると、ここに情報が表示されます ] "));
  EXPECT_TRUE(label->alignment() & Qt::AlignRight);
  // The text ends at the label's right side, which is right of the middle of the status bar.
  const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
  EXPECT_GE(label->contentsRect().width(), textWidth);
  EXPECT_GT(label->mapTo(&m, QPoint(label->width(), 0)).x(), m.statusBar()->width() / 2);
  // Mouse events on the canvas do not change it.
  ASSERT_TRUE(m.NewImage(60, 50));
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {5, 6});
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {9, 9});
  EXPECT_EQ(label->text(), QString::fromUtf8("[ タブレットを使用すると、ここに情報が表示されます ] "));
}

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
