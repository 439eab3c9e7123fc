/*
 * Adapts the main window to the CanvasHost interface that the canvas controller calls back into.
 * It forwards drawing, side-info, menu, ruler-chip and error requests to Tfrm_main, and it owns
 * the controller, a repeat timer and a millisecond clock. Mouse events reach the controller
 * through four hooks registered by name. Each hook fetches the window's single input object
 * through CanvasInputOf, creating it on first use. The controller starts and stops the timer, and
 * each timeout passes a fresh clock reading to RepeatTick.
 */
#include "tools/ui/canvas_input.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>

#include "app/ui/main_commands.h"
#include "app/ui/paint_box.h"
#include "app/unit_main.h"

namespace kavrin::ui {

// The window is the QObject parent, so the input is deleted with it; the controller receives this
// object as its host.
CanvasInput::CanvasInput(Tfrm_main& m) : QObject(&m), m_(m), controller_(m, *this, CanvasEngines()) {
  // CanvasInputOf looks the input up by this exact name; with another name every hook call would
  // create a new input.
  setObjectName(QStringLiteral("canvas_input"));
  // Started before Clock can first be read.
  clock_.start();
  // Milliseconds since the window's canvas was made, starting high enough that the first press
  // repeats at once.
  controller_.Clock = [this] { return static_cast<uint32_t>(clock_.elapsed()) + 100000u; };
  repeat_.setTimerType(Qt::PreciseTimer);
  // With a 1 ms interval the repeat runs about as often as the event loop can serve it.
  repeat_.setInterval(1);
  connect(&repeat_, &QTimer::timeout, this, [this] { controller_.RepeatTick(controller_.Clock()); });
}

bool CanvasInput::ProgressBusy() const { return m_.ProgressBusyNow(); }
void CanvasInput::CommitAndRedraw() { m_.CommitAndRedraw(); }
void CanvasInput::RefreshMaskState() { m_.RefreshMaskState(); }
void CanvasInput::XorQuad(TPoint p1, TPoint p2, TPoint p3, TPoint p4) { m_.XorQuad(p1, p2, p3, p4); }
void CanvasInput::XorLine(TPoint from, TPoint to) { m_.XorLine(from, to); }
void CanvasInput::XorEllipse(TPoint p1, TPoint p2) { m_.XorEllipse(p1, p2); }
void CanvasInput::XorHandle(int32_t size, TPoint p) { m_.XorHandle(size, p); }

void CanvasInput::ShowSideInfo(uint8_t mode, const std::array<std::string, 8>& v) {
  // The eight strings go to the window positionally, v[0] first.
  m_.ShowSideInfo(mode, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

void CanvasInput::PopupImageMenu() { m_.pop_image->popup(QCursor::pos()); }

void CanvasInput::MoveRulerChips(int32_t x, int32_t y) {
  // Centres each 8 × 8 chip on the point, in the parent's coordinates; e.g. x = 100 with the paint
  // box at x 30 puts the width chip's left edge at 126, so its middle is at 130.
  m_.main_chipWidth->setGeometry(m_.main_paint->x() + x - 4, 8, 8, 8);
  m_.main_chipHeight->setGeometry(8, m_.main_paint->y() + y - 4, 8, 8);
}

void CanvasInput::HideRulerChips() {
  // Parking both chips at (-8, -8) puts them wholly outside the parent without hiding them.
  m_.main_chipWidth->setGeometry(-8, -8, 8, 8);
  m_.main_chipHeight->setGeometry(-8, -8, 8, 8);
}

TPoint CanvasInput::PaintSize() const { return {m_.main_paint->width(), m_.main_paint->height()}; }

void CanvasInput::ShowError(const std::string& text) {
  m_.ShowOwnerMessage(QString::fromStdString(text), QString::fromUtf8("メッセージ"), QStringLiteral("mtWarning"));
}

void CanvasInput::StartRepeat() { repeat_.start(); }
void CanvasInput::StopRepeat() { repeat_.stop(); }

CanvasInput& CanvasInputOf(Tfrm_main& m) {
  // Only a direct child with this name counts, which the constructor guarantees by parenting the
  // input to the window.
  if (auto* input = m.findChild<CanvasInput*>(QStringLiteral("canvas_input"), Qt::FindDirectChildrenOnly)) return *input;
  return *new CanvasInput(m);
}

void InstallCanvasInput() {
  // The move and leave hooks ignore the button; leave ignores the position too.
  RegisterCanvasHandler("main_paint_MouseDown",
                        [](Tfrm_main& m, int button, int x, int y) { CanvasInputOf(m).Controller().Press(button, x, y); });
  RegisterCanvasHandler("main_paint_MouseMove",
                        [](Tfrm_main& m, int, int x, int y) { CanvasInputOf(m).Controller().Move(x, y); });
  RegisterCanvasHandler("main_paint_MouseUp",
                        [](Tfrm_main& m, int button, int x, int y) { CanvasInputOf(m).Controller().Release(button, x, y); });
  RegisterCanvasHandler("main_paint_MouseLeave", [](Tfrm_main& m, int, int, int) { CanvasInputOf(m).Controller().Leave(); });
}

}  // namespace kavrin::ui
