// The application object: an exception that escapes an event handler is shown in a message box
// and the program goes on running.
//
// InstallQtJapanese loads Qt's own Japanese texts (qtbase_ja from Qt's translations folder) into
// the application, whatever the user's locale, so that the file, print and message dialogs speak
// Japanese with the rest of the program, and makes Japanese the default locale, so that the names
// of file types the file dialogs show (from the system's MIME database) are the Japanese ones too.
// It returns false when the translation cannot be loaded (the dialogs then keep Qt's English
// texts); a second call does nothing and returns true.
//
// InstallProgramFont makes the first Japanese Gothic face the system has (IPAPGothic, IPAGothic,
// Noto Sans CJK JP) at 12 pixels the application's font, and returns its family; without one
// fontconfig's fallback stays and the result is empty.
#pragma once

#include <QApplication>

class KavrinApplication : public QApplication {
 public:
  KavrinApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

namespace kavrin::ui {
bool InstallQtJapanese();
QString InstallProgramFont();
}  // namespace kavrin::ui
