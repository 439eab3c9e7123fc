/*
 * Maps a message kind to an icon and a button set, shows a modal box centred on a given rectangle,
 * and reports whether Yes was chosen. The second overload takes the rectangle from the owner's
 * frame.
 */
#include "app/ui/owner_message.h"

#include <QMessageBox>
#include <QWidget>

namespace kavrin::ui {

QString ShowOwnerMessage(QWidget* owner, const QString& text, const QString& caption, const QRect& rect,
                         const QString& kind) {
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  if (kind == QLatin1String("mtConfirmation")) {
    icon = QMessageBox::Question;
    buttons = QMessageBox::Yes | QMessageBox::No;
  } else if (kind == QLatin1String("mtWarning")) {
    icon = QMessageBox::Warning;
    buttons = QMessageBox::Ok;
  } else if (kind == QLatin1String("mtInformation")) {
    icon = QMessageBox::Information;
    buttons = QMessageBox::Ok;
  } else {
    // An unknown kind returns before any box is built, so nothing is shown.
    return QString();
  }
  QMessageBox box(icon, caption, text, buttons, owner);
  box.setWindowTitle(caption);
  box.adjustSize();
  const QSize s = box.sizeHint();
  // Centres by half the spare room on each axis: a 400-wide rect at left 100 and a 200-wide box
  // give x = 100 + (400 - 200) / 2 = 200.
  box.move(rect.left() + (rect.width() - s.width()) / 2, rect.top() + (rect.height() - s.height()) / 2);
  const int answer = box.exec();
  // Every answer other than Yes, OK and No included, yields the empty string.
  return answer == QMessageBox::Yes ? QStringLiteral("Yes") : QString();
}

QString ShowOwnerMessage(QWidget* owner, const QString& text, const QString& caption, const QString& kind) {
  // With a null owner the default QRect has zero size at the origin, so the box's centre is placed
  // at (0, 0).
  const QRect r = owner ? owner->frameGeometry() : QRect();
  return ShowOwnerMessage(owner, text, caption, r, kind);
}

}  // namespace kavrin::ui
