// Shared set-up of the main window tests: a fresh settings folder per test and a helper that
// answers the next message box.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "files/ini_file.h"
#include "app/unit_main.h"
#include "ui/support/ui_fixture.h"

class MainWindowTest : public KavrinUiTest {
 protected:
  bool Enabled(const char* name) { return Window().Action(QString::fromLatin1(name))->isEnabled(); }
  void Trigger(const char* name) { Window().Action(QString::fromLatin1(name))->trigger(); }

  // Answers the next message box with `button`; its text lands in `seen`.
  void AnswerNextBox(QMessageBox::StandardButton button, QString* seen = nullptr) {
    QTimer::singleShot(0, [button, seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      if (seen) *seen = box->text();
      box->button(button)->click();
    });
  }

};
