// Shared set-up of the effect dialog tests: a main window with a document, a dialog shown on it,
// list picks with the mouse, message-box answers and actions during a running job.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/unit_main.h"
#include "effects/ui/effect_frame_dialog.h"
#include "ui/support/message_boxes.h"
#include "ui/support/ui_fixture.h"

class EffectDialogTest : public KavrinUiTest {
 protected:
  void TearDown() override {
    dialog_.reset();
    KavrinUiTest::TearDown();
  }

  // The main window with a new w × h document filled with a pattern.
  Tfrm_main& Main(int32_t w, int32_t h) {
    window_ = std::make_unique<Tfrm_main>();
    window_->show();
    QApplication::processEvents();
    EXPECT_TRUE(window_->NewImage(w, h));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = window_->DocImage.Pixel(x, y);
        p[0] = static_cast<uint8_t>(x * 3);
        p[1] = static_cast<uint8_t>(y * 5);
        p[2] = static_cast<uint8_t>((x ^ y) * 7);
      }
    return *window_;
  }
  // The dialog shown (not modal) on the main window.
  template <typename D>
  D& Dialog() {
    auto d = std::make_unique<D>(window_.get());
    D& ref = *d;
    dialog_ = std::move(d);
    dialog_->show();
    QApplication::processEvents();
    return ref;
  }

  static void Pick(QListWidget* list, const std::string& text) {
    int row = -1;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == QString::fromStdString(text)) row = i;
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
  static std::string Text(QLabel* l) { return l->text().toStdString(); }
  // Keeps a picture of a window for a person to look at, when KAVRIN_UI_SHOTS names a folder.
  static void Snap(QWidget* w, const char* name) {
    if (const char* dir = std::getenv("KAVRIN_UI_SHOTS")) w->grab().save(QString::fromUtf8(dir) + "/" + name);
  }
  static std::vector<int32_t> Params(const Tfrm_main& m, int n) {
    return std::vector<int32_t>(m.EffectParams.begin(), m.EffectParams.begin() + n);
  }

  std::unique_ptr<TEffectFrameDialog> dialog_;
};

// A stand-in filter that runs until it is cancelled (or 4 s pass), reporting steps; it paints the
// picture black and records its parameters and the cancel flag it started with.
struct SlowStep {
  static inline std::atomic<int> steps{0};
  static inline std::atomic<int> cancelAtStart{-1};
  static void Run(kavrin::EffectState& st) {
    cancelAtStart = st.EffectCancel.load();
    for (int i = 0; i < 4000 && !st.Cancelled(); ++i) {
      steps = i + 1;
      st.Sink().ReportProgress(4000, i);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    st.EffectImage.Fill(0, 0, 0);
  }
};

// Runs `action` on the ui thread once SlowStep has taken some steps.
inline void DuringSlowStep(std::function<void()> action) {
  SlowStep::steps = 0;
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [action, poll] {
    if (SlowStep::steps.load() >= 20)
      action();
    else
      QTimer::singleShot(2, *poll);
  };
  QTimer::singleShot(2, *poll);
}
