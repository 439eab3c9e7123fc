// Long operations off the user-interface thread.
//
// MainProgressSink is the main window's ProgressSink: engines on a worker thread report through
// it (the main window's ProgressModel is updated under a lock) and the progress bar follows on
// the ui thread. Pump() does nothing: the ui thread's own event loop keeps the window live.
//
// WorkerRunner::Run starts one operation on one worker thread and keeps the ui thread's event
// loop running until it ends: the window repaints, the bar moves, and the widget passed as
// `allowed` (a dialog with its Cancel button) still takes all its input (buttons, lists, sliders,
// keys including Esc, and its pop-ups such as a combo box's list, and, while it is enabled, a
// close request from the window system, which the widget handles as its Cancel), while input to
// every other window is held back and no other window closes. Input from the window system is addressed first to
// a top-level QWindow and then to the widget; both steps are judged by the widget the window
// belongs to. Only one operation runs at a time. The operation must not touch widgets;
// it works on the state it is given, and the caller changes the document after Run returns.
//
//   frm_main->EffectCancel = 0;
//   frm_main->RunLongOperation([&] { FilterXxx(work); }, this);   // `work.Progress` = &frm_main->ProgressOut()
//   if (frm_main->EffectCancel == 0) { ...commit the result... }
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <atomic>
#include <functional>
#include <mutex>

#include "base/progress.h"


namespace kavrin::ui {

class MainProgressSink final : public ProgressSink {
 public:
  MainProgressSink(ProgressModel& model, QProgressBar* bar) : model_(model), bar_(bar) {}
  // Safe from any thread; on the ui thread the bar follows at once.
  void ReportProgress(int32_t total, int32_t current) override;
  void Pump() override {}
  // Shows the model in the bar (ui thread).
  void RefreshBar();
  // ProgressBusy, read under the lock.
  bool Busy() const;
  void SetBar(QProgressBar* bar) { bar_ = bar; }

 private:
  mutable std::mutex mutex_;
  ProgressModel& model_;
  QPointer<QProgressBar> bar_;
};

class WorkerRunner final : public QObject {
 public:
  explicit WorkerRunner(MainProgressSink& sink) : sink_(sink) {}
  // Runs `job` on a worker thread while the ui stays live; returns false (without running it)
  // when another operation is under way. An exception the job throws is rethrown here.
  bool Run(const std::function<void()>& job, QWidget* allowed = nullptr);
  bool Running() const { return running_.load(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainProgressSink& sink_;
  std::atomic<bool> running_{false};
  QPointer<QWidget> allowed_;
};

}  // namespace kavrin::ui
