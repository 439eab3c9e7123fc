// Answering the program's message boxes in the offscreen window tests: a box is modal, so the
// answer is posted on the event loop before the action that shows it runs.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

// Answers the next message box with OK once it shows; its text lands in `seen`.
inline void AnswerNextBox(QString* seen, int tries = 500) {
  QTimer::singleShot(10, [seen, tries] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      if (tries > 0) AnswerNextBox(seen, tries - 1);
      return;
    }
    if (seen) *seen = box->text();
    box->button(QMessageBox::Ok)->click();
  });
}

// Answers every message box that shows while `action` runs; returns their texts.
inline std::vector<QString> Answering(const std::function<void()>& action) {
  auto seen = std::make_shared<std::vector<QString>>();
  auto alive = std::make_shared<bool>(true);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [seen, alive, poll] {
    if (!*alive) return;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen->push_back(box->text());
      box->button(QMessageBox::Ok)->click();
    }
    QTimer::singleShot(5, *poll);
  };
  QTimer::singleShot(5, *poll);
  action();
  QApplication::processEvents();
  *alive = false;
  return *seen;
}
