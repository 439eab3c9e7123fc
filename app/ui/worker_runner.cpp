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

namespace {

// The widget an event addressed to `watched` belongs to. Real input from the window system is
// first delivered to the top-level QWindow (a QWidgetWindow, which is no QWidget) and only then
// passed on to the widget under the pointer or with the focus; such an event belongs to the
// window's top-level widget. A shortcut event goes to its action or shortcut object, which
// belongs to the widget it was made in.
QWidget* OwningWidget(QObject* watched) {
  if (auto* window = qobject_cast<QWindow*>(watched)) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top;
    return nullptr;
  }
  for (QObject* o = watched; o; o = o->parent())
    if (auto* w = qobject_cast<QWidget*>(o)) return w;
  return nullptr;
}

// True when `w` is `allowed` or lies inside it: a child, or a pop-up window (a combo box's list, a
// context menu) whose parent chain leads into it.
bool InsideAllowed(const QWidget* w, const QWidget* allowed) {
  for (; w; w = w->parentWidget())
    if (w == allowed) return true;
  return false;
}

}  // namespace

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
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      const QWidget* owner = OwningWidget(watched);
      return !(owner && allowed_ && InsideAllowed(owner, allowed_));
    }
    case QEvent::Close: {
      // No other window closes while an operation runs. A close request on the window that runs
      // it (while it takes input) reaches that window, which treats it as its Cancel and waits for
      // the run to stop.
      if (!watched->isWidgetType() && !watched->isWindowType()) return false;
      if (allowed_ && allowed_->isEnabled() && OwningWidget(watched) == allowed_) return false;
      event->ignore();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kavrin::ui
