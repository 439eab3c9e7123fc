/*
 * Routes every event through a handler that turns an exception thrown anywhere in event handling
 * into a critical message box rather than ending the program. Two start-up helpers go with it: one
 * installs Qt's Japanese translator at most once, and one picks the program font from a short
 * preference list.
 */
#include "app/ui/application.h"

#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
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
  // Reached only after a catch: the event counts as not handled and the event loop carries on.
  return false;
}

namespace kavrin::ui {

bool InstallQtJapanese() {
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  // A translator left on the application by an earlier successful call is found by its object
  // name, which marks the work as already done.
  if (app->findChild<QTranslator*>(QStringLiteral("qtbase_ja"), Qt::FindDirectChildrenOnly)) return true;
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* translator = new QTranslator(app);
  translator->setObjectName(QStringLiteral("qtbase_ja"));
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

QString InstallProgramFont() {
  for (const char* family : {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP"}) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
      QFont f(QString::fromLatin1(family));
      f.setPixelSize(12);
      QApplication::setFont(f);
      return f.family();
    }
  }
  return {};
}

}  // namespace kavrin::ui
