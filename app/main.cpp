#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "app/unit_main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kavrin 3"));
  // A Japanese Gothic face when the system has one (fontconfig picks a fallback otherwise).
  for (const char* family : {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP"}) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
      QFont f(QString::fromLatin1(family));
      f.setPointSize(9);
      QApplication::setFont(f);
      break;
    }
  }
  Tfrm_main window;
  frm_main = &window;
  window.show();
  const int rc = app.exec();
  frm_main = nullptr;
  return rc;
}
