/*
 * Implements the shared dialog widgets. The swatch and the clickable picture turn Qt mouse events
 * into button numbers (1 to 3, 0 for others) plus local pixel coordinates and pass them to
 * optional std::function callbacks, which are skipped while empty. UpDown keeps a clamped position
 * mirrored in its buddy edit, and when stepping it treats a number typed into that edit as the
 * current value. ToQImage and SetFittedText are stand-alone helpers for showing pictures and label
 * text.
 */
#include "app/ui/dialog_controls.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

#include "app/color_dialog.h"

namespace kavrin::ui {

QImage ToQImage(const Bitmap& bmp) {
  if (bmp.Empty()) return QImage();
  QImage img(bmp.Width(), bmp.Height(), QImage::Format_BGR888);
  for (int32_t y = 0; y < bmp.Height(); ++y)
    std::copy_n(bmp.ScanLine(y), bmp.Stride(), img.scanLine(y));
  // Format_BGR888 stores B, G, R in memory order, as Bitmap does.
  return img;
}

int ButtonNumber(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------------------------

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {}

void ColorSwatch::SetColor(const QColor& c) {
  color_ = c;
  update();
}

void ColorSwatch::SetCross(bool cross) {
  cross_ = cross;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // One pixel comes off the right and bottom so the one-pixel outline stays inside the widget.
  const QRect r = rect().adjusted(0, 0, -1, -1);
  p.setBrush(QBrush(color_, cross_ ? Qt::DiagCrossPattern : Qt::SolidPattern));
  QPen pen(Qt::black);
  pen.setStyle(cross_ ? Qt::DotLine : Qt::SolidLine);
  p.setPen(pen);
  p.drawRect(r);
}

void ColorSwatch::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) OnMouseDown(ButtonNumber(e->button()), e->position().toPoint().x(), e->position().toPoint().y());
}

// ---------------------------------------------------------------------------------------------

ClickImage::ClickImage(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Tracking is on so that move events arrive even without a button held.
  setMouseTracking(true);
}

void ClickImage::SetBitmap(const Bitmap& bmp) { setPixmap(QPixmap::fromImage(ToQImage(bmp))); }

void ClickImage::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) OnMouseDown(ButtonNumber(e->button()), e->position().toPoint().x(), e->position().toPoint().y());
}

void ClickImage::mouseMoveEvent(QMouseEvent* e) {
  if (OnMouseMove) OnMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void ClickImage::mouseReleaseEvent(QMouseEvent* e) {
  if (OnMouseUp) OnMouseUp(ButtonNumber(e->button()), e->position().toPoint().x(), e->position().toPoint().y());
}

void ClickImage::leaveEvent(QEvent* e) {
  // The base handler runs first, then the callback.
  QLabel::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave();
}

// ---------------------------------------------------------------------------------------------

void SetFittedText(QLabel* label, const QString& text) {
  constexpr int kSmallest = 9;
  QFont f = label->parentWidget() ? label->parentWidget()->font() : label->font();
  // A 12-pixel font whose text is too wide at 12 and 11 but fits at 10 ends at 10, and a text too
  // wide even at 9 stays at 9. Fonts sized in points (pixelSize of -1) are applied unchanged.
  const int room = label->contentsRect().width() - 2 * label->margin();
  if (f.pixelSize() > 0)
    while (f.pixelSize() > kSmallest && QFontMetrics(f).horizontalAdvance(text) > room) f.setPixelSize(f.pixelSize() - 1);
  label->setFont(f);
  label->setText(text);
}

UpDown::UpDown(QLineEdit* buddy, int min, int max, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(min), max_(max), position_(min) {
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  up_->setAutoRepeat(true);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setAutoRepeat(true);
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(6, 4));
  }
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  resize(15, 16);
}

void UpDown::SetPosition(int v) {
  // With range 0..100, SetPosition(120) stores 100 and writes "100" into the buddy.
  position_ = v < min_ ? min_ : (v > max_ ? max_ : v);
  if (buddy_) buddy_->setText(QString::number(position_));
}

void UpDown::FollowBuddy(int v) { position_ = v < min_ ? min_ : (v > max_ ? max_ : v); }

void UpDown::SetRange(int min, int max) {
  min_ = min;
  // A max below min collapses the range to min..min, and the position is clamped again, which also
  // rewrites the buddy.
  max_ = max < min ? min : max;
  SetPosition(position_);
}

int UpDown::Position() const {
  int32_t typed = 0;
  // Text that parses wins over the stored position; text that does not parse, such as an empty
  // edit, falls back to it.
  if (buddy_ && kavrin::ParseEditNumber(buddy_->text().toStdString(), typed))
    return typed < min_ ? min_ : (typed > max_ ? max_ : typed);
  return position_;
}

// The step starts from what the edit shows: with 7 typed, the up arrow gives 8, which is written
// back to the edit.
void UpDown::Step(int delta) { SetPosition(Position() + delta); }

void UpDown::resizeEvent(QResizeEvent*) {
  // A height of 15 gives the up arrow 7 pixels and the down arrow 8, so the lower one takes the
  // odd pixel.
  const int h = height() / 2;
  up_->setGeometry(0, 0, width(), h);
  down_->setGeometry(0, h, width(), height() - h);
}

}  // namespace kavrin::ui
