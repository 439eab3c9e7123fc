// Shared base of the offscreen window tests: every test gets a fresh temporary folder whose
// home/ sub-folder is the program's settings folder (KAVRIN_HOME), and the main window it creates
// is closed before the folder goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/unit_main.h"

class KavrinUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("kavrin_ui_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    std::filesystem::remove_all(root_);
    home_ = root_ / "home";
    std::filesystem::create_directories(home_);
    ::setenv("KAVRIN_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    window_.reset();
    std::filesystem::remove_all(root_);
    ::unsetenv("KAVRIN_HOME");
  }

  std::string Home(const char* file) const { return (home_ / file).string(); }
  void WriteFile(const char* file, const std::string& text) { std::ofstream(Home(file)) << text; }
  // The main window, created on first use (not shown).
  Tfrm_main& Window() {
    if (!window_) window_ = std::make_unique<Tfrm_main>();
    return *window_;
  }
  // The main window, shown and laid out.
  Tfrm_main& Shown() {
    Tfrm_main& w = Window();
    w.show();
    QApplication::processEvents();
    return w;
  }

  std::filesystem::path root_;
  std::filesystem::path home_;
  std::unique_ptr<Tfrm_main> window_;
};
