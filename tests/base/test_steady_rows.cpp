// Row bands of the runs that always go to their end: every row once, each row reported once and in
// order from the calling thread, at one thread and at four.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include <oneapi/tbb/task_arena.h>

#include "base/steady_rows.h"
#include "support/band_threads.h"

namespace kavrin {
namespace {

// Records every report and pump. otherThread latches once either call arrives on a thread other
// than the one that constructed the recorder, so the tests can check that all progress comes from
// the caller.
struct Recorder : ProgressSink {
  std::vector<std::pair<int32_t, int32_t>> reports;
  int pumps = 0;
  std::thread::id caller = std::this_thread::get_id();
  bool otherThread = false;
  void ReportProgress(int32_t total, int32_t current) override {
    otherThread = otherThread || std::this_thread::get_id() != caller;
    reports.emplace_back(total, current);
  }
  void Pump() override {
    otherThread = otherThread || std::this_thread::get_id() != caller;
    ++pumps;
  }
};

// The reports a plain loop over total rows would make: (total, 0) up to (total, total - 1), and
// nothing at all for 0 rows.
std::vector<std::pair<int32_t, int32_t>> Rows(int32_t total) {
  std::vector<std::pair<int32_t, int32_t>> r;
  for (int32_t y = 0; y < total; ++y) r.emplace_back(total, y);
  return r;
}

// At four threads, runs of 8 steps or more must share them (support/band_threads.h); at one
// thread every step runs on the caller.
bool MustShare(int threads, int32_t steps) { return threads > 1 && steps >= 8; }
// At one thread the probe must have seen exactly one thread when there were steps, and none for an
// empty run. At four threads it only has to see sharing when MustShare holds.
void ExpectShared(const test::BandThreads& probe, int threads, int32_t steps) {
  if (MustShare(threads, steps)) {
    EXPECT_TRUE(probe.Shared()) << steps << " steps ran on one thread";
  }
  if (threads == 1) {
    EXPECT_EQ(probe.Threads(), steps > 0 ? 1u : 0u);
  }
}

TEST(SteadyRows, EveryRowAndEveryBandRunEachRowOnceAndReportItInOrder) {
  for (int threads : {1, 4})
    for (int32_t total : {0, 1, 37, 500}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << total << " rows");
      const ParallelRowsThreads limit(threads);
      tbb::task_arena arena(threads);
      {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(total));
        Recorder sink;
        test::BandThreads probe(MustShare(threads, total));
        arena.execute([&] {
          EveryRow(sink, total, [&](int32_t y) {
            probe.Enter();
            ++runs[static_cast<size_t>(y)];
          });
        });
        ExpectShared(probe, threads, total);
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
        EXPECT_EQ(sink.reports, Rows(total));
        EXPECT_FALSE(sink.otherThread);
        // Only the one-thread run pins the pump count to the row count.
        if (threads == 1) EXPECT_EQ(sink.pumps, total);
      }
      for (int32_t band : {-2, 1, 8, 16, 600}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(total));
        Recorder sink;
        int32_t longest = 0;
        std::atomic<int32_t> bands{0};
        // A band below 1 counts as one row, and steps is the ceiling of total over size. For
        // example, 37 rows in bands of 8 give 5 bands, 500 rows in bands of 600 give 1, and 0 rows
        // give 0.
        const int32_t size = band < 1 ? 1 : band, steps = (total + size - 1) / size;
        test::BandThreads probe(MustShare(threads, steps));
        arena.execute([&] {
          EveryBand(sink, total, band, [&](int32_t y0, int32_t y1) {
            probe.Enter();
            EXPECT_LT(y0, y1);
            ++bands;
            for (int32_t y = y0; y < y1; ++y) ++runs[static_cast<size_t>(y)];
            // longest is a plain int, not an atomic, so it is only written when a single thread
            // runs the bands.
            if (threads == 1) longest = std::max(longest, y1 - y0);
          });
        });
        ExpectShared(probe, threads, steps);
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << "band " << band;
        EXPECT_EQ(sink.reports, Rows(total)) << "band " << band;
        EXPECT_FALSE(sink.otherThread);
        EXPECT_EQ(bands.load(), steps) << "band " << band;
        // One pump after each row, as the one-row loop did (the band's rows are reported together).
        EXPECT_EQ(sink.pumps, total) << "band " << band;
        // With one thread the longest band is the band size, or the whole picture when the band is
        // larger: 37 rows in bands of 600 give 37.
        if (threads == 1 && total > 0) EXPECT_EQ(longest, std::min(size, total));
      }
      {
        // EveryRowQuiet takes no sink, so only coverage and sharing are checked.
        std::vector<std::atomic<int>> runs(static_cast<size_t>(total));
        test::BandThreads probe(MustShare(threads, total));
        arena.execute([&] {
          EveryRowQuiet(total, [&](int32_t y) {
            probe.Enter();
            ++runs[static_cast<size_t>(y)];
          });
        });
        ExpectShared(probe, threads, total);
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
      }
    }
}

}  // namespace
}  // namespace kavrin
