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
// - Progress comes from the calling thread only, in row-count order: after each row it finishes
//   itself it reports (total, rows finished by all threads − 1) and pumps; the counts never go
//   down, and a run that ends normally ends with (total, total − 1). Other threads never touch
//   the sink.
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
#pragma once

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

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
  if (count <= 0) return !(cancellable && st.Cancelled());
  if (ParallelRowsConcurrency() <= 1 || count == 1) {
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
        const bool onCaller = std::this_thread::get_id() == caller;
        for (int32_t i = band.begin(); i < band.end(); ++i) {
          if (cancellable && st.Cancelled()) {
            context.cancel_group_execution();
            return;
          }
          body(i);
          const int32_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
          if (onCaller && finished - 1 > reported) {
            reported = finished - 1;
            report(total, pos(reported));
          }
        }
      },
      tbb::auto_partitioner(), context);
  marks.Joined();
  if (cancellable && st.Cancelled()) {
    report(total, total);
    return false;
  }
  if (reported != count - 1) report(total, pos(count - 1));
  return true;
}

template <class State, class Body>
bool ParallelRows(State& st, int32_t total, Body&& body, RowProgress mode = RowProgress::Cancellable) {
  return ParallelSteps(st, total, total, [](int32_t i) { return i; }, body, mode);
}

// The state of the shared generator (base/random.h) after n more draws from state s, in O(log n):
// the step s -> a × s + 1 composed with itself. A filter whose rows draw a known number of values
// each starts row y from the state after the draws of the rows above it, and leaves the shared
// state where the one-thread run leaves it.
inline uint64_t RandomStateAfter(uint64_t s, uint64_t n) {
  uint64_t mul = (uint64_t{346} << 32) + 20021u, add = 1;  // one step: s -> mul × s + add
  uint64_t accMul = 1, accAdd = 0;                          // n steps so far
  while (n) {
    if (n & 1) {
      accMul = accMul * mul;
      accAdd = accAdd * mul + add;
    }
    add = add * mul + add;
    mul = mul * mul;
    n >>= 1;
  }
  return accMul * s + accAdd;
}

// The shared generator's draws within one row of a parallel run, from the state the row starts at
// (RandomStateAfter): Next and Below draw as RandomNext and RandomBelow do.
struct RowRandom {
  uint64_t s;
  int32_t Next() {
    s = s * ((uint64_t{346} << 32) + 20021u) + 1u;
    return static_cast<int32_t>((s >> 32) & 0x7fffffffu);
  }
  int32_t Below(int32_t n) { return n <= 0 ? 0 : Next() % n; }
};

// Scratch memory of one kind per thread of a ParallelRows call: Local() hands each thread its own
// T, made by `make` on first use and kept for that thread's later rows.
template <class T>
using ScratchPerThread = tbb::enumerable_thread_specific<T>;

}  // namespace kavrin
