/*
 * Provides the shared do-nothing sink and the progress model that turns each (total, position)
 * report into a busy flag and bar state.
 */
#include "base/progress.h"

#include <thread>

namespace kavrin {

NullProgressSink& NullProgressSink::Instance() {
  static NullProgressSink sink;
  return sink;
}

void ProgressModel::ReportProgress(int32_t total, int32_t position) {
  if (position == ProgressPos) {
    if (total == 0 && position == 0) {
      ProgressBusy = 0;
      BarPos = 0;
    }
    return;
  }
  // Widening to 64 bits keeps total - 1 from overflowing at INT32_MIN.
  ProgressBusy = (total != 0 && static_cast<int64_t>(position) < static_cast<int64_t>(total) - 1) ? 1 : 0;
  std::this_thread::yield();
  BarMax = total;
  BarPos = position;
  ProgressPos = position;
  if (static_cast<int64_t>(position) >= static_cast<int64_t>(total) - 1) {
    BarPos = 0;
    ProgressPos = 0;
  }
}

}  // namespace kavrin
