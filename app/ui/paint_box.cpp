/*
 * Owns the canvas's screen picture and resizes it with the widget. Painting draws the picture
 * unchanged, and mouse events are passed to the optional callbacks as a button code and integer
 * pixel positions.
 */
#include "app/ui/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Only the button that changed state is mapped; any other button, or none, gives 0.
int ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
  }
}
}  // namespace

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  // Tracking delivers moves with no button held, so OnMouseMove also sees plain hovering.
  setMouseTracking(true);
  // The picture covers the widget whenever sizes match, so the background need not be erased
  // before painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(0, 0);
}

void PaintBox::SetPaintSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The picture is replaced, and its content lost, only when the size changes; a call with the
  // same size keeps what the renderer wrote.
  if (screen_.width() != width || screen_.height() != height) {
    screen_ = QImage(width, height, QImage::Format_BGR888);
    screen_.fill(QColor(128, 128, 128));
  }
  if (this->width() != width || this->height() != height) resize(width, height);
}

kavrin::ScreenBuffer PaintBox::Buffer() {
  // A zero width or height leaves a null image, and then an empty buffer is returned.
  if (screen_.isNull()) return {};
  return kavrin::ScreenBuffer{screen_.bits(), static_cast<ptrdiff_t>(screen_.bytesPerLine()), screen_.width(),
                              screen_.height()};
}

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!screen_.isNull()) p.drawImage(0, 0, screen_);
}

void PaintBox::mousePressEvent(QMouseEvent* e) {
  // Positions are rounded to whole pixels in the paint box's own coordinates.
  if (OnMouseDown) OnMouseDown(ButtonCode(e->button()), e->position().toPoint().x(), e->position().toPoint().y());
}
void PaintBox::mouseMoveEvent(QMouseEvent* e) {
  if (OnMouseMove) OnMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}
void PaintBox::mouseReleaseEvent(QMouseEvent* e) {
  if (OnMouseUp) OnMouseUp(ButtonCode(e->button()), e->position().toPoint().x(), e->position().toPoint().y());
}
void PaintBox::leaveEvent(QEvent*) {
  if (OnMouseLeave) OnMouseLeave();
}
