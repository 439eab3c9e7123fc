#include "app/ui/application.h"
#include "app/ui/icons.h"
#include "app/unit_main.h"

int main(int argc, char** argv) {
  KavrinApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kavrin 3"));
  // The task bar finds the installed desktop entry and its icon through this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("kavrin"));
  QApplication::setWindowIcon(kavrin::ui::ProgramIcon());
  kavrin::ui::InstallQtJapanese();  // Qt's own dialogs in Japanese, whatever the locale
  kavrin::ui::InstallProgramFont();  // a Japanese Gothic face when the system has one
  Tfrm_main window;
  window.show();
  return app.exec();
}
