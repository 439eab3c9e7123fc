// The application object: an exception that escapes an event handler is shown in a message box
// and the program goes on running.
#pragma once

#include <QApplication>

class KavrinApplication : public QApplication {
 public:
  KavrinApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};
