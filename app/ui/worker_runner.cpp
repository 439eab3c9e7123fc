#include "app/ui/worker_runner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <thread>

namespace kavrin::ui {

namespace {
bool OnUiThread() { return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread(); }
}  // namespace

void MainProgressSink::ReportProgress(int32_t total, int32_t current) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    model_.ReportProgress(total, current);
  }
  if (OnUiThread()) RefreshBar();
}

void MainProgressSink::RefreshBar() {
  if (!bar_) return;
  int32_t max, pos;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    max = model_.BarMax;
    pos = model_.BarPos;
  }
  if (max <= 0) {  // a bar of range 0..0 would show the busy animation
    bar_->setRange(0, 1);
    bar_->setValue(0);
    return;
  }
  bar_->setRange(0, max);
  bar_->setValue(std::clamp(pos, 0, max));
}

bool MainProgressSink::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return model_.ProgressBusy == 1;
}

bool WorkerRunner::Run(const std::function<void()>& job, QWidget* allowed) {
  bool expected = false;
  if (!running_.compare_exchange_strong(expected, true)) return false;
  allowed_ = allowed;
  qApp->installEventFilter(this);

  QEventLoop loop;
  std::exception_ptr failure;
  std::atomic<bool> done{false};
  QTimer refresh;
  refresh.setInterval(30);
  QObject::connect(&refresh, &QTimer::timeout, [this] { sink_.RefreshBar(); });
  refresh.start();
  std::thread worker([&] {
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  if (!done) loop.exec();
  // A queued quit may still arrive after the job ended before exec(); the loop object then ends
  // with its scope, which drops the pending call.
  worker.join();
  refresh.stop();
  sink_.RefreshBar();
  qApp->removeEventFilter(this);
  allowed_ = nullptr;
  running_ = false;
  if (failure) std::rethrow_exception(failure);
  return true;
}

bool WorkerRunner::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: {
      auto* w = qobject_cast<QWidget*>(watched);
      if (w && allowed_ && (w == allowed_ || allowed_->isAncestorOf(w))) return false;
      // Input from the window system reaches the allowed window's QWindow first.
      if (auto* win = qobject_cast<QWindow*>(watched); win && allowed_ && allowed_->window()->windowHandle() == win)
        return false;
      return true;
    }
    case QEvent::Close:
      if (qobject_cast<QWidget*>(watched)) {
        event->ignore();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace kavrin::ui
