// Parallel row bands: the one way an engine uses more than one core.
//
//   bool ok = ParallelRows(st, height, [&](int32_t y) {
//     uint8_t* out = dst.ScanLine(y);  // writes its own row only
//     ...                              // reads the unchanged source
//   });
//
// `st` is anything with Cancelled() and Sink() (an EffectState, an effect dialog's row control).
// A filter runs its bands inside the run frame (filters/run_frame.h, RunRowsInParallel there).
//
// Contract
// - body(y) runs once for every y in 0 .. total − 1 (a row, or a column of a vertical pass),
//   unless the run is cancelled. Calls for different y may run at the same time on different
//   threads: a body writes only what belongs to its own y and reads nothing another y writes.
//   Loops that depend on the previous row stay plain loops; so do loops that draw random numbers.
//   Per-thread scratch memory comes from ScratchPerThread below.
// - Progress comes from the calling thread only, and every position is reported once, in order,
//   as in the one-thread loop: after each row it finishes itself it reports the positions not yet
//   reported up to (rows finished by all threads − 1) and pumps once; before returning it reports
//   those still missing, so a run that ends normally has reported (total, 0), (total, 1), ...,
//   (total, total − 1). A cancel seen after a report ends the positions there (then (total,
//   total), as below). Other threads never touch the sink.
// - Cancel: every thread tests EffectCancel before each row; the first to see it stops all bands
//   (through the task-group context), so no thread runs on for more than one row. The call then
//   reports (total, total), pumps and returns false. Which rows were done by then depends on the
//   threads: a caller never keeps a cancelled picture as a result.
// - RowProgress::ReportOnly never reads the flag (every row runs); RowProgress::PumpOnly also
//   reports nothing, it only pumps where the other modes report.
// - One thread (ParallelRowsThreads(1), or a one-core machine): a plain loop in row order with the
//   reports of the run frame's row step, (total, 0), (total, 1), ...; after a cancel seen behind
//   row k no later row is touched. The cancel tests run that way.
// - The result never depends on the thread count (the golden table runs at 1 and at 4 threads).
// - Rows that draw from the shared generator (base/random.h) never call RandomNext() inside a
//   band: each row draws from its own RowRandom, started where the rows above it leave the
//   sequence (ParallelRowsDrawing below, or RandomStateAfter by hand).
//
// Band timing (the effect previews' whole-picture estimate). The bands of a 180-row preview gain
// little from more threads (waking them costs as much as the rows), those of a whole photograph
// share the threads well; a preview's time therefore says little about the run. While a BandTiming
// lives on a thread, every ParallelSteps call made on that thread adds the time it takes to
// BandWall() and the time its steps took, on all threads together, to BandWork(); a call inside
// another counts once. TimeSharingBands(n, run) runs `run` so timed and returns its time with the
// bands' work shared evenly by n threads: (total − BandWall()) + BandWork() / n.
#pragma once

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "base/random.h"
#include "base/thread_marks.h"

namespace kavrin {

// While alive, at most n threads (n >= 1) run the bands of every ParallelRows call in the process.
class ParallelRowsThreads {
 public:
  explicit ParallelRowsThreads(int n)
      : control_(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(n < 1 ? 1 : n)) {}

 private:
  tbb::global_control control_;
};

// The number of threads ParallelRows may use now.
inline int ParallelRowsConcurrency() {
  return static_cast<int>(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

class BandTiming {
 public:
  BandTiming() : outer_(current_) { current_ = this; }
  ~BandTiming() { current_ = outer_; }
  BandTiming(const BandTiming&) = delete;
  BandTiming& operator=(const BandTiming&) = delete;
  std::chrono::nanoseconds BandWall() const { return std::chrono::nanoseconds(wall_); }
  std::chrono::nanoseconds BandWork() const { return std::chrono::nanoseconds(work_.load()); }

  // The timing a ParallelSteps call on this thread reports to (none inside another call).
  static BandTiming* ForCall() { return current_ && current_->depth_ == 0 ? current_ : nullptr; }
  void AddWork(std::chrono::nanoseconds d) { work_.fetch_add(d.count(), std::memory_order_relaxed); }

  // The span of one ParallelSteps call on the calling thread.
  class Call {
   public:
    explicit Call(BandTiming* t) : t_(t) {
      if (t_) {
        ++t_->depth_;
        start_ = std::chrono::steady_clock::now();
      }
    }
    ~Call() {
      if (!t_) return;
      t_->wall_ += (std::chrono::steady_clock::now() - start_).count();
      --t_->depth_;
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    BandTiming* t_;
    std::chrono::steady_clock::time_point start_{};
  };

 private:
  static inline thread_local BandTiming* current_ = nullptr;
  BandTiming* outer_;
  int64_t wall_ = 0;
  std::atomic<int64_t> work_{0};
  int depth_ = 0;
};

template <class Run>
std::chrono::microseconds TimeSharingBands(int threads, Run&& run) {
  BandTiming timing;
  const auto start = std::chrono::steady_clock::now();
  run();
  const std::chrono::nanoseconds total = std::chrono::steady_clock::now() - start;
  const std::chrono::nanoseconds wall = std::min(timing.BandWall(), total);
  return std::chrono::duration_cast<std::chrono::microseconds>(total - wall + timing.BandWork() / std::max(threads, 1));
}

// How a run of bands reports: the row step with its cancel test (the default), reports without
// ever reading the cancel flag, or pumps alone (the last two for passes that always run to the end).
enum class RowProgress : uint8_t { Cancellable, ReportOnly, PumpOnly };

// The general form: `count` independent steps i = 0 .. count − 1 whose progress counter is pos(i)
// out of `total` (a loop over cell rows that reports the cell's top row, say); pos rises with i.
// ParallelRows is the form with count = total and pos(i) = i.
// `st` is an EffectState, or anything else with Cancelled() and Sink() (the effect dialogs' row
// control).
template <class State, class Pos, class Body>
bool ParallelSteps(State& st, int32_t count, int32_t total, Pos&& pos, Body&& body,
                   RowProgress mode = RowProgress::Cancellable) {
  const bool cancellable = mode == RowProgress::Cancellable;
  auto report = [&st, mode](int32_t t, int32_t c) {
    if (mode != RowProgress::PumpOnly) st.Sink().ReportProgress(t, c);
    st.Sink().Pump();
  };
  // The positions after `reported` up to step `last`, in order, then one pump. A cancel seen
  // after a report ends them there: the run then reports only its end, as the loop does.
  auto reportUpTo = [&st, mode, total, cancellable, &pos](int32_t& reported, int32_t last) {
    if (mode != RowProgress::PumpOnly)
      while (reported < last && !(cancellable && st.Cancelled())) st.Sink().ReportProgress(total, pos(++reported));
    else
      reported = last;
    st.Sink().Pump();
  };
  if (count <= 0) return !(cancellable && st.Cancelled());
  BandTiming* const timing = BandTiming::ForCall();
  const BandTiming::Call call(timing);
  // The time a band's steps take on the thread that runs them.
  struct Work {
    BandTiming* t;
    std::chrono::steady_clock::time_point start = t ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    ~Work() {
      if (t) t->AddWork(std::chrono::steady_clock::now() - start);
    }
  };
  if (ParallelRowsConcurrency() <= 1 || count == 1) {
    const Work work{timing};
    for (int32_t i = 0; i < count; ++i) {
      body(i);
      if (cancellable && st.Cancelled()) {
        report(total, total);
        return false;
      }
      report(total, pos(i));
    }
    return true;
  }

  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int32_t> done{0};
  int32_t reported = -1;  // touched by the calling thread only
  tbb::task_group_context context;
  ForkJoinMarks marks;
  tbb::parallel_for(
      tbb::blocked_range<int32_t>(0, count),
      [&](const tbb::blocked_range<int32_t>& band) {
        const ForkJoinMarks::Task task(marks);
        const Work work{timing};
        const bool onCaller = std::this_thread::get_id() == caller;
        for (int32_t i = band.begin(); i < band.end(); ++i) {
          if (cancellable && st.Cancelled()) {
            context.cancel_group_execution();
            return;
          }
          body(i);
          const int32_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
          if (onCaller && finished - 1 > reported) reportUpTo(reported, finished - 1);
        }
      },
      tbb::auto_partitioner(), context);
  marks.Joined();
  if (cancellable && st.Cancelled()) {
    report(total, total);
    return false;
  }
  if (reported != count - 1) reportUpTo(reported, count - 1);
  if (reported != count - 1) {  // a cancel seen after one of the last reports
    report(total, total);
    return false;
  }
  return true;
}

template <class State, class Body>
bool ParallelRows(State& st, int32_t total, Body&& body, RowProgress mode = RowProgress::Cancellable) {
  return ParallelSteps(st, total, total, [](int32_t i) { return i; }, body, mode);
}

// ParallelRows for rows that draw `perRow` values each from the shared generator, in row order in
// the one-loop form: body(y, rnd) draws from its own RowRandom, started at the state after the
// draws of the rows above it. Afterwards the shared state is where the one-loop form leaves it
// (after a cancel: past the draws of the rows that ran), so the picture and the generator never
// depend on the thread count.
//
//   ParallelRowsDrawing(ctl, h, uint64_t(w), [&](int32_t y, RowRandom& rnd) { ... rnd.Next() ... });
template <class State, class Body>
bool ParallelRowsDrawing(State& st, int32_t total, uint64_t perRow, Body&& body,
                         RowProgress mode = RowProgress::Cancellable) {
  const uint64_t start = RandomGetState();
  std::atomic<int64_t> rows{0};
  const bool ran = ParallelRows(
      st, total,
      [&](int32_t y) {
        RowRandom rnd{RandomStateAfter(start, static_cast<uint64_t>(y) * perRow)};
        body(y, rnd);
        rows.fetch_add(1, std::memory_order_relaxed);
      },
      mode);
  RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(rows.load()) * perRow));
  return ran;
}

// Scratch memory of one kind per thread of a ParallelRows call: Local() hands each thread its own
// T, made by `make` on first use and kept for that thread's later rows.
template <class T>
using ScratchPerThread = tbb::enumerable_thread_specific<T>;

}  // namespace kavrin
