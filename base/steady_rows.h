// Row bands of the runs that always go to their end (the geometry engines, the turns and flips):
// ParallelRows (base/parallel_rows.h) with a sink and no cancel flag.
//
//   EveryRow(sink, newH, [&](int32_t y) { ... writes row y of the result ... });
//   EveryBand(sink, h, 16, [&](int32_t y0, int32_t y1) { ... rows y0 .. y1 − 1 ... });
//   EveryRowQuiet(h, [&](int32_t y) { ... });   // a pass that reports nothing (a fill)
//
// - EveryRow: body(y) once for every y in 0 .. total − 1, in bands on all threads; the calling
//   thread reports (total, 0), (total, 1), ..., (total, total − 1) in order, each followed by one
//   Pump() at one thread; at more threads the reports are the same and a Pump() follows each run
//   of them. A body writes only what belongs to its own y.
// - EveryBand: body(y0, y1) for consecutive bands of `band` rows (the last one shorter) that
//   cover 0 .. total − 1; each row of a finished band is reported, in order, and followed by one
//   Pump(), as the one-row-at-a-time loop did. For passes whose rows share work (a turn that
//   moves 16 source rows at once, a sliding window that starts once per band).
// - EveryRowQuiet: the same bands without any report or pump.
// The result never depends on the number of threads.
#pragma once

#include <cstdint>

#include "base/parallel_rows.h"
#include "base/progress.h"

namespace kavrin {

// The run state ParallelRows reads: a sink, and a cancel flag that is never set.
struct SteadyRun {
  ProgressSink& sink;
  bool Cancelled() const { return false; }
  ProgressSink& Sink() const { return sink; }
};

template <class Body>
void EveryRow(ProgressSink& sink, int32_t total, Body&& body) {
  SteadyRun st{sink};
  ParallelRows(st, total, body, RowProgress::ReportOnly);
}

template <class Body>
void EveryRowQuiet(int32_t total, Body&& body) {
  SteadyRun st{NullProgressSink::Instance()};
  ParallelRows(st, total, body, RowProgress::PumpOnly);
}

namespace detail {

// Turns the report of a band's last row into one report and one pump for each of its rows.
class RowsOfBands final : public ProgressSink {
 public:
  explicit RowsOfBands(ProgressSink& out) : out_(out) {}
  void ReportProgress(int32_t total, int32_t current) override {
    for (; next_ <= current; ++next_) {
      out_.ReportProgress(total, next_);
      out_.Pump();
    }
  }
  void Pump() override {}

 private:
  ProgressSink& out_;
  int32_t next_ = 0;
};

}  // namespace detail

template <class Body>
void EveryBand(ProgressSink& sink, int32_t total, int32_t band, Body&& body) {
  if (total <= 0) return;
  if (band < 1) band = 1;
  const int32_t count = (total - 1) / band + 1;
  detail::RowsOfBands rows(sink);
  SteadyRun st{rows};
  ParallelSteps(
      st, count, total, [&](int32_t i) { return i == count - 1 ? total - 1 : (i + 1) * band - 1; },
      [&](int32_t i) {
        const int32_t y0 = i * band;
        body(y0, i == count - 1 ? total : y0 + band);
      },
      RowProgress::ReportOnly);
}

}  // namespace kavrin
