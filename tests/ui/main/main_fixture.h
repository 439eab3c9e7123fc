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

#include "app/ini_file.h"
#include "app/unit_main.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    home_ = std::filesystem::temp_directory_path() /
            ("kavrin_ui_main_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
    ::setenv("KAVRIN_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    window_.reset();
    std::filesystem::remove_all(home_);
    ::unsetenv("KAVRIN_HOME");
  }
  std::string Home(const char* file) const { return (home_ / file).string(); }
  void WriteFile(const char* file, const std::string& text) { std::ofstream(Home(file)) << text; }
  Tfrm_main& Window() {
    if (!window_) window_ = std::make_unique<Tfrm_main>();
    return *window_;
  }
  Tfrm_main& Shown() {
    Tfrm_main& w = Window();
    w.show();
    QApplication::processEvents();
    return w;
  }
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

  std::filesystem::path home_;
  std::unique_ptr<Tfrm_main> window_;
};
