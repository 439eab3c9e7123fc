/*
 * Shows a thumbnail of the whole document at the cursor and scrolls the main view live while the
 * mouse moves over it. On the first show, frm_Show places the window and builds the thumbnail from
 * frm_main->DocImage, and the panel then grabs the mouse. Every move, from the image callback or
 * from the panel's event filter, is turned into thumbnail coordinates in PointerX/PointerY.
 * UpdateViewRect then draws the view rectangle and writes the main window's scroll offset. A
 * release inside the panel closes with a redraw, while a release outside or a deactivation closes
 * without one, and CloseUp runs its body only once because of closing_.
 */
#include "app/unit_move.h"

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include "app/navigator.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/paint_box.h"
#include "app/unit_main.h"
#include "app/view.h"

// Set by the constructor; the destructor clears it only while it still points at this instance, so
// destroying an older dialog leaves a newer one's pointer in place.
Tfrm_move* frm_move = nullptr;

Tfrm_move::Tfrm_move(QWidget* owner) : QDialog(owner) {
  frm_move = this;
  frm_Create();
}

Tfrm_move::~Tfrm_move() {
  if (frm_move == this) frm_move = nullptr;
}

void Tfrm_move::frm_Create() {
  setWindowTitle(QString::fromUtf8("範囲移動"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  // Window and panel are both kNavigatorSize square; frm_Show later resizes the image to the
  // thumbnail's own size.
  setFixedSize(kavrin::kNavigatorSize, kavrin::kNavigatorSize);
  pnl_move = new QFrame(this);
  pnl_move->setObjectName(QStringLiteral("pnl_move"));
  pnl_move->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnl_move->setGeometry(0, 0, kavrin::kNavigatorSize, kavrin::kNavigatorSize);
  // Tracking lets moves without a pressed button reach the filter, which sends them to
  // pnl_move_MouseMove.
  pnl_move->setMouseTracking(true);
  pnl_move->installEventFilter(this);
  img_move = new kavrin::ui::ClickImage(pnl_move);
  img_move->setObjectName(QStringLiteral("img_move"));
  img_move->setGeometry(kavrin::kNavigatorMargin, kavrin::kNavigatorMargin, kavrin::kNavigatorArea,
                        kavrin::kNavigatorArea);
  // The image callback's coordinates are stored unchanged as PointerX/PointerY, so they are taken
  // as image-relative.
  img_move->OnMouseMove = [this](int x, int y) { img_move_MouseMove(x, y); };
  img_move->OnMouseUp = [this](int, int, int) { img_move_MouseUp(); };
}

void Tfrm_move::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // shown_ limits positioning and the grab to the first show, and event() ignores deactivation
  // until it is set.
  if (!shown_) {
    shown_ = true;
    frm_Show();
    // The button that opened the navigator may still be held: every move and the release come
    // here, wherever the pointer is.
    activateWindow();
    pnl_move->grabMouse();
  }
}

void Tfrm_move::frm_Show() {
  if (!frm_main) return;
  const QPoint c = QCursor::pos();
  // Without the taskbar option, the limits passed are simply the cursor plus the window size.
  int32_t right = c.x() + kavrin::kNavigatorSize, bottom = c.y() + kavrin::kNavigatorSize;
  if (frm_main->TaskWindow == 1) {
    QScreen* s = QGuiApplication::screenAt(c);
    // screenAt gives null for a point on no screen; the primary screen is used instead, and if
    // that is null too the defaults stay.
    if (!s) s = QGuiApplication::primaryScreen();
    if (s) {
      const QRect wa = s->availableGeometry();
      right = wa.x() + wa.width();
      bottom = wa.y() + wa.height();
    }
  }
  const kavrin::TPoint p = kavrin::NavigatorPosition(c.x(), c.y(), frm_main->TaskWindow, right, bottom);
  move(p.x, p.y);
  ThumbImage = kavrin::NavigatorThumbnail(frm_main->DocImage);
  const kavrin::ThumbSize t{ThumbImage.Width(), ThumbImage.Height()};
  const kavrin::TPoint o = kavrin::NavigatorThumbOrigin(t);
  img_move->setGeometry(o.x, o.y, t.width, t.height);
  // Reset to 0 in CloseUp.
  frm_main->NavigatorOpen = 1;
  img_move->SetBitmap(ThumbImage);
}

void Tfrm_move::img_move_MouseMove(int x, int y) {
  PointerX = x;
  PointerY = y;
  UpdateViewRect();
}

void Tfrm_move::pnl_move_MouseMove(int x, int y) {
  // Panel coordinates become thumbnail coordinates by subtracting the image's offset; e.g. panel
  // (50,40) with the image at (8,8) gives (42,32). Under the grab these can be negative or past
  // the thumbnail.
  PointerX = x - img_move->x();
  PointerY = y - img_move->y();
  UpdateViewRect();
}

void Tfrm_move::UpdateViewRect() {
  // Returns before a thumbnail exists and once closing has begun, so late moves neither draw nor
  // scroll.
  if (!frm_main || ThumbImage.Empty() || closing_) return;
  Tfrm_main& m = *frm_main;
  const int32_t tw = ThumbImage.Width(), th = ThumbImage.Height();
  const kavrin::ViewExtent h = kavrin::NavigatorExtent(tw, m.main_paint->width(), m.Zoom, m.ImageWidth, PointerX);
  const kavrin::ViewExtent v = kavrin::NavigatorExtent(th, m.main_paint->height(), m.Zoom, m.ImageHeight, PointerY);
  // XOR lines are drawn on a copy so each call starts from the clean thumbnail; drawing on
  // ThumbImage itself would pile up old rectangles.
  kavrin::Bitmap shown = ThumbImage;
  const kavrin::ScreenBuffer s = kavrin::ScreenOf(shown);
  const kavrin::TPoint ac{h.first, v.first}, bc{h.last, v.first}, be{h.last, v.last}, ae{h.first, v.last};
  kavrin::XorLine(s, ac, bc);
  kavrin::XorLine(s, bc, be);
  kavrin::XorLine(s, be, ae);
  kavrin::XorLine(s, ae, ac);
  img_move->SetBitmap(shown);
  img_move->repaint();
  // The scroll offset is the negated scroll position derived from the rectangle, scaled to each
  // scroll bar's maximum.
  m.ScrollOffset = {-kavrin::NavigatorScrollPosition(h, tw, m.main_scrWidth->maximum()),
                    -kavrin::NavigatorScrollPosition(v, th, m.main_scrHeight->maximum())};
  m.RedrawKind = kavrin::rkScroll;
  m.UndoRequest = kavrin::urNone;
  m.CommitAndRedraw();
}

void Tfrm_move::img_move_MouseUp() { CloseUp(true); }
void Tfrm_move::pnl_move_MouseUp() { CloseUp(true); }
void Tfrm_move::frm_Deactivate() { CloseUp(false); }

void Tfrm_move::CloseUp(bool redraw) {
  if (closing_) return;
  // Set before accept(), so any re-entry while the window hides, such as a deactivation event,
  // returns at once.
  closing_ = true;
  // The grab is released only if this panel still holds it.
  if (QWidget::mouseGrabber() == pnl_move) pnl_move->releaseMouse();
  accept();
  if (!frm_main) return;
  frm_main->NavigatorOpen = 0;
  if (!redraw) return;
  // Only the redraw path turns a suspended mask back into its outline.
  if (frm_main->MaskState == kavrin::mdSuspended) frm_main->MaskState = kavrin::mdOutline;
  frm_main->RedrawKind = kavrin::rkScroll;
  frm_main->UndoRequest = kavrin::urNone;
  frm_main->CommitAndRedraw();
}

bool Tfrm_move::event(QEvent* e) {
  // The event is still passed on to QDialog after the close.
  if (e->type() == QEvent::WindowDeactivate && shown_) frm_Deactivate();
  return QDialog::event(e);
}

bool Tfrm_move::eventFilter(QObject* watched, QEvent* e) {
  if (watched == pnl_move) {
    if (e->type() == QEvent::MouseMove) {
      const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
      pnl_move_MouseMove(p.x(), p.y());
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      // Under the grab a release outside the window is a click elsewhere: it only closes.
      const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
      if (pnl_move->rect().contains(p))
        pnl_move_MouseUp();
      else
        frm_Deactivate();
      // Both release cases are consumed here.
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}
