// Shared set-up of the dialog tests: a fresh settings folder and a main window per test, and
// helpers that act on the next modal window.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/unit_main.h"
#include "ui/support/ui_fixture.h"

class DialogTest : public KavrinUiTest {
 protected:
  Tfrm_main& Main() {
    if (!window_) {
      window_ = std::make_unique<Tfrm_main>();
      window_->show();
      QApplication::processEvents();
    }
    return *window_;
  }

  // Runs `act` on the next modal window once it is shown.
  static void OnNextModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
      if (QWidget* w = QApplication::activeModalWidget()) act(w);
    });
  }
  // Answers the next message box with OK; its text lands in `seen`.
  static void AnswerNextBox(QString* seen = nullptr) {
    OnNextModal([seen](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box) return;
      if (seen) *seen = box->text();
      box->button(QMessageBox::Ok)->click();
    });
  }

  static void Mouse(QWidget* w, QEvent::Type type, int x, int y) {
    const QPointF p(x, y);
    QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  static QColor PixelOf(const QLabel* l, int x, int y) { return l->pixmap().toImage().pixelColor(x, y); }

};
