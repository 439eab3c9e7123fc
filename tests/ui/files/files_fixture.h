// Shared set-up of the file command tests: a fresh settings folder and a picture folder per test,
// pictures written into it, and helpers that act on the next modal window (a message box, a file
// dialog, an options dialog) the way a user would.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "files/ini_file.h"
#include "app/unit_main.h"
#include "ui/support/ui_fixture.h"

class FileCommandsTest : public KavrinUiTest {
 protected:
  void SetUp() override {
    KavrinUiTest::SetUp();
    std::filesystem::create_directories(root_ / "pics");
  }
  void TearDown() override {
    for (QTimer* t : timers_)
      if (t) {
        t->stop();
        t->deleteLater();
      }
    KavrinUiTest::TearDown();
  }

  std::string Pic(const std::string& file) const { return (root_ / "pics" / file).string(); }
  void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A picture whose every pixel differs from its neighbours, seeded so that pictures differ.
  static kavrin::Bitmap Picture(int32_t w, int32_t h, int seed = 0) {
    kavrin::Bitmap b(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = b.Pixel(x, y);
        p[0] = static_cast<uint8_t>(x * 40 + seed);
        p[1] = static_cast<uint8_t>(y * 50 + seed * 3);
        p[2] = static_cast<uint8_t>((x + y) * 20 + seed * 7);
      }
    return b;
  }
  std::string WritePng(const std::string& name, const kavrin::Bitmap& image, const kavrin::Bitmap* mask = nullptr) {
    const std::string path = Pic(name);
    kavrin::WritePngFile(path, image, mask, kavrin::PngWriteOptions{});
    return path;
  }

  Tfrm_main& Shown() {
    if (!window_) window_ = std::make_unique<Tfrm_main>();
    window_->show();
    QApplication::processEvents();
    return *window_;
  }
  void Trigger(const char* name) { window_->Action(QString::fromLatin1(name))->trigger(); }
  bool Enabled(const char* name) { return window_->Action(QString::fromLatin1(name))->isEnabled(); }

  // Runs `fn` on the next modal window that is not `previous` (polling the event loop; gives up
  // after five seconds so that a window that never comes cannot hang the test).
  void OnModal(std::function<void(QWidget*)> fn, QWidget* previous = nullptr) {
    auto* t = new QTimer;
    t->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QPointer<QWidget> prev(previous);
    QObject::connect(t, &QTimer::timeout, [t, fn, prev, tries, previous] {
      QWidget* w = QApplication::activeModalWidget();
      if (++*tries > 1000) {
        t->stop();
        t->deleteLater();
        return;
      }
      if (!w || !w->isVisible() || (previous && w == prev.data())) return;
      t->stop();
      t->deleteLater();
      fn(w);
    });
    timers_.push_back(t);
    t->start();
  }
  // Answers the next message box with `button`; its text and title land in `seen`.
  void AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr, QString* title = nullptr) {
    OnModal([button, text, title](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      if (text) *text = box->text();
      if (title) *title = box->windowTitle();
      box->button(button)->click();
    });
  }
  // Chooses `path` in the next file dialog (the dialog itself lands in `seen`), then `next` runs on
  // the modal window that follows it.
  void ChooseFile(const std::string& path, QFileDialog** seen = nullptr,
                  std::function<void(QWidget*)> next = nullptr) {
    OnModal([this, path, seen, next](QWidget* w) {
      auto* dlg = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dlg, nullptr);
      if (seen) *seen = dlg;
      if (next) OnModal(next, dlg);
      Pick(dlg, path);
    });
  }
  // Chooses `path` in an open file dialog as typed into its name field, and accepts.
  static void Pick(QFileDialog* dlg, const std::string& path) {
    const QString p = QString::fromStdString(path);
    dlg->selectFile(p);
    // selectFile leaves a focused name field alone: type the path as a user would.
    if (auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(p);
    QMetaObject::invokeMethod(dlg, "accept");
  }

  std::vector<QPointer<QTimer>> timers_;
};
