// Progress reporting of long operations.
//
// An engine reports after each row, band or column: it tests the cancel flag, calls
// ReportProgress(total, current) and then Pump() on the sink it was given. The engine never
// touches a window; the ui implements the sink (it shows the bar, and its Pump does nothing
// because the engine runs on a worker thread).
#pragma once

#include <cstdint>

namespace kavrin {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void ReportProgress(int32_t total, int32_t current) = 0;
  virtual void Pump() = 0;
};

// A sink that ignores everything (the default of an EffectState).
class NullProgressSink final : public ProgressSink {
 public:
  void ReportProgress(int32_t, int32_t) override {}
  void Pump() override {}
  static NullProgressSink& Instance();
};

// The main window's progress state: ProgressPos, ProgressBusy and the bar's maximum and position.
//
// ReportProgress(total, position):
//  1. position == ProgressPos: nothing changes; except that the closing call (0, 0) always clears
//     the busy flag and the bar, so a run that ended on position 0 cannot leave the canvas locked.
//  2. ProgressBusy = 1 if total != 0 and position < total - 1, else 0.
//  3. bar maximum = total, bar position = position, ProgressPos = position.
//  4. position >= total - 1: bar position and ProgressPos return to 0.
class ProgressModel {
 public:
  void ReportProgress(int32_t total, int32_t position);

  int32_t ProgressPos = 0;
  uint8_t ProgressBusy = 0;
  int32_t BarMax = 0;
  int32_t BarPos = 0;
};

}  // namespace kavrin
