// Shared set-up of the catalogue dialog tests: a main window with a document, the dialog shown
// on it, and helpers to pick list items, answer message boxes and act during a filter run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/document.h"
#include "app/unit_main.h"
#include "catalogue/unit_effLook.h"
#include "ui/support/message_boxes.h"
#include "ui/support/ui_fixture.h"

class EffLookTest : public KavrinUiTest {
 protected:
  void TearDown() override {
    dialog_.reset();
    KavrinUiTest::TearDown();
  }

  // The main window with a new w × h document.
  Tfrm_main& Main(int32_t w, int32_t h) {
    window_ = std::make_unique<Tfrm_main>();
    window_->show();
    QApplication::processEvents();
    EXPECT_TRUE(window_->NewImage(w, h));
    window_->EffectCallerKey = "effLook";
    return *window_;
  }
  // The dialog shown (not modal) on the main window.
  Tfrm_effLook& Dialog() {
    dialog_ = std::make_unique<Tfrm_effLook>(window_.get());
    dialog_->show();
    QApplication::processEvents();
    return *dialog_;
  }

  // Fills the document with a pattern whose pixels tell their place.
  static void Pattern(Tfrm_main& m) {
    for (int32_t y = 0; y < m.DocImage.Height(); ++y)
      for (int32_t x = 0; x < m.DocImage.Width(); ++x) {
        uint8_t* p = m.DocImage.Pixel(x, y);
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = static_cast<uint8_t>(x ^ y);
      }
  }

  static int Row(QListWidget* list, const std::string& text) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == QString::fromStdString(text)) return i;
    return -1;
  }
  // Clicks the item with the mouse, as the user does (press, then release).
  static void Pick(QListWidget* list, const std::string& text) {
    const int row = Row(list, text);
    ASSERT_GE(row, 0) << text;
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    const QPointF at = list->visualItemRect(item).center();
    QWidget* vp = list->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    QApplication::sendEvent(vp, &release);
    ASSERT_TRUE(item->isSelected()) << text;
  }
  static std::vector<std::string> Items(QListWidget* list) {
    std::vector<std::string> v;
    for (int i = 0; i < list->count(); ++i) v.push_back(list->item(i)->text().toStdString());
    return v;
  }
  static std::string Text(QLabel* l) { return l->text().toStdString(); }

  // Picks category, kind and (optionally) filter.
  void Choose(const std::string& category, const std::string& kind, const std::string& filter = "") {
    Tfrm_effLook& d = *dialog_;
    Pick(d.list_part, category);
    Pick(d.list_sort, kind);
    if (!filter.empty()) Pick(d.list_one, filter);
  }

  std::unique_ptr<Tfrm_effLook> dialog_;
};

// A filter for tests that runs until it is cancelled (or `limit` ms pass), reporting rows.
struct SlowFilter {
  static inline std::atomic<int> steps{0};
  static inline std::atomic<int32_t> firstP1{0};
  static inline std::atomic<int32_t> lastP1{0};
  static inline std::atomic<bool> stop{false};
  static void Run(kavrin::EffectState& st) {
    firstP1 = st.P(1);
    for (int i = 0; i < 4000 && !st.Cancelled() && !stop; ++i) {
      steps = i + 1;
      st.Sink().ReportProgress(4000, i);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    lastP1 = st.P(1);
    // Visible in the pixels: everything black.
    st.EffectImage.Fill(0, 0, 0);
  }
};

// Runs `action` on the ui thread once the running filter has taken some steps.
inline void DuringRun(std::function<void()> action) {
  SlowFilter::steps = 0;
  SlowFilter::stop = false;
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [action, poll] {
    if (SlowFilter::steps.load() >= 20)
      action();
    else
      QTimer::singleShot(2, *poll);
  };
  QTimer::singleShot(2, *poll);
}
