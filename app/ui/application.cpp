#include "app/ui/application.h"

#include <QMessageBox>
#include <exception>

namespace {
void ShowException(const QString& text) {
  QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Kavrin 3"), text);
}
}  // namespace

bool KavrinApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowException(QString());
  }
  return false;
}
