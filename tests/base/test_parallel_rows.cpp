// Parallel row bands: every row once, progress from the calling thread in row-count order, cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <oneapi/tbb/task_arena.h>

#include "base/random.h"
#include "base/parallel_rows.h"
#include "support/band_threads.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::RecordingSink;

// Records the reports and the threads they came from.
class ThreadSink : public RecordingSink {
 public:
  using RecordingSink::RecordingSink;
  void ReportProgress(int32_t total, int32_t current) override {
    RecordingSink::ReportProgress(total, current);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::thread::id> threads;
};

TEST(ParallelRows, OneThreadIsThePlainLoop) {
  ParallelRowsThreads one(1);
  EffectState st;
  RecordingSink sink(&st, 3);  // cancel while row 2 is reported
  st.Progress = &sink;
  std::vector<int32_t> order;
  EXPECT_FALSE(ParallelRows(st, 6, [&](int32_t y) { order.push_back(y); }));
  // Row 3 still runs (the cancel is seen behind it), later rows never do.
  EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{6, 0}, {6, 1}, {6, 2}, {6, 6}}));
  EXPECT_EQ(sink.pumps, 4);

  EffectState whole;
  RecordingSink all(&whole);
  whole.Progress = &all;
  EXPECT_TRUE(ParallelRows(whole, 3, [](int32_t) {}));
  EXPECT_EQ(all.reports, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {3, 1}, {3, 2}}));
  EXPECT_TRUE(ParallelRows(whole, 0, [](int32_t) { ADD_FAILURE(); }));
}

TEST(ParallelRows, ManyThreadsRunEveryRowOnceAndReportInOrderFromTheCaller) {
  ParallelRowsThreads four(4);
  EffectState st;
  ThreadSink sink(&st);
  st.Progress = &sink;
  constexpr int32_t kRows = 5000;
  std::vector<std::atomic<int>> runs(kRows);
  std::atomic<int> spin{0};
  test::BandThreads probe;
  tbb::task_arena(4).execute([&] {
    EXPECT_TRUE(ParallelRows(st, kRows, [&](int32_t y) {
      probe.Enter();
      for (int i = 0; i < 200; ++i) spin.fetch_add(1, std::memory_order_relaxed);
      runs[static_cast<size_t>(y)].fetch_add(1);
    }));
  });
  EXPECT_TRUE(probe.Shared()) << "no row ran beside the first one within " << test::BandThreads::kWait.count() << " s";
  EXPECT_LE(probe.Threads(), 4u);
  for (int32_t y = 0; y < kRows; ++y) ASSERT_EQ(runs[static_cast<size_t>(y)].load(), 1) << y;
  // Every position once, in order, as the plain loop reports them; the caller pumps after each
  // row it finishes itself, once for all the positions that row brings.
  ASSERT_EQ(sink.Count(), kRows);
  for (size_t i = 0; i < sink.reports.size(); ++i) {
    ASSERT_EQ(sink.reports[i], (std::pair<int32_t, int32_t>{kRows, static_cast<int32_t>(i)}));
    ASSERT_EQ(sink.threads[i], std::this_thread::get_id());
  }
  EXPECT_GE(sink.pumps, 1);
  EXPECT_LE(sink.pumps, kRows);
}

TEST(ParallelRows, StepsReportEveryPositionAtAnyThreadCount) {
  // Bands of 4 rows in 19 rows (the flat dithering's progress): 0, 4, 8, 12, 16, whichever
  // thread finishes which band first.
  for (int threads : {1, 2, 3, 4, 8})
    for (int run = 0; run < 20; ++run) {
      ParallelRowsThreads limit(threads);
      EffectState st;
      RecordingSink sink(&st);
      st.Progress = &sink;
      std::atomic<int> spin{0};
      EXPECT_TRUE(ParallelSteps(st, 5, 19, [](int32_t i) { return 4 * i; }, [&](int32_t i) {
        for (int k = 0; k < 1000 * (5 - i); ++k) spin.fetch_add(1, std::memory_order_relaxed);
      }));
      ASSERT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{19, 0}, {19, 4}, {19, 8}, {19, 12}, {19, 16}}))
          << threads << " threads, run " << run;
    }
}

TEST(ParallelRows, CancelStopsEveryBand) {
  // The cancel comes during report 1 or 3: the positions end there and the end follows, as in
  // the plain loop, however many rows the other threads have finished by then.
  for (int cancelAt : {1, 3}) {
    ParallelRowsThreads four(4);
    EffectState st;
    RecordingSink sink(&st, cancelAt);
    st.Progress = &sink;
    constexpr int32_t kRows = 20000;
    std::atomic<int32_t> done{0};
    std::atomic<int> spin{0};
    EXPECT_FALSE(ParallelRows(st, kRows, [&](int32_t) {
      for (int i = 0; i < 2000; ++i) spin.fetch_add(1, std::memory_order_relaxed);
      done.fetch_add(1);
    }));
    EXPECT_LT(done.load(), kRows);
    std::vector<std::pair<int32_t, int32_t>> want;
    for (int32_t i = 0; i < cancelAt; ++i) want.emplace_back(kRows, i);
    want.emplace_back(kRows, kRows);
    EXPECT_EQ(sink.reports, want) << "cancel at report " << cancelAt;
  }
}

TEST(ParallelRows, StepsReportTheirPositions) {
  // Rows of cells 8 high in a picture 20 high: the positions 0, 8, 16 out of 20.
  ParallelRowsThreads one(1);
  EffectState st;
  RecordingSink sink(&st);
  st.Progress = &sink;
  std::vector<int32_t> tops;
  EXPECT_TRUE(ParallelSteps(st, 3, 20, [](int32_t i) { return 8 * i; }, [&](int32_t i) { tops.push_back(8 * i); }));
  EXPECT_EQ(tops, (std::vector<int32_t>{0, 8, 16}));
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{20, 0}, {20, 8}, {20, 16}}));
  // Report-only never reads the flag; pump-only reports nothing.
  st.EffectCancel = 1;
  RecordingSink quiet(&st);
  st.Progress = &quiet;
  int runs = 0;
  EXPECT_TRUE(ParallelRows(st, 4, [&](int32_t) { ++runs; }, RowProgress::ReportOnly));
  EXPECT_TRUE(ParallelRows(st, 4, [&](int32_t) { ++runs; }, RowProgress::PumpOnly));
  EXPECT_EQ(runs, 8);
  EXPECT_EQ(quiet.Count(), 4);
  EXPECT_EQ(quiet.pumps, 8);
}

// The bands of a timed run: a loop inside another counts once, work outside bands is not band
// time, and the bands' work is shared by the threads given.
TEST(ParallelRows, BandTimingSharesTheBandsWork) {
  using namespace std::chrono_literals;
  ParallelRowsThreads one(1);
  EffectState st;
  {
    BandTiming timing;
    std::this_thread::sleep_for(2ms);  // outside any band
    EXPECT_EQ(timing.BandWall().count(), 0);
    EXPECT_EQ(timing.BandWork().count(), 0);
    ParallelRows(st, 3, [&](int32_t) { ParallelRows(st, 2, [](int32_t) { std::this_thread::sleep_for(1ms); }); });
    EXPECT_GE(timing.BandWall(), 6ms);
    EXPECT_GE(timing.BandWork(), 6ms);
    EXPECT_LE(timing.BandWork(), timing.BandWall()) << "the inner loops were counted again";
  }
  // Four rows of 10 ms on one thread take 40 ms; shared by four threads they count about 10.
  const std::chrono::microseconds shared =
      TimeSharingBands(4, [&] { ParallelRows(st, 4, [](int32_t) { std::this_thread::sleep_for(10ms); }); });
  EXPECT_GE(shared, 10ms);
  EXPECT_LT(shared, 35ms);
  // Without bands the whole run counts.
  EXPECT_GE(TimeSharingBands(4, [] { std::this_thread::sleep_for(10ms); }), 10ms);
}

// Rows that draw from the shared generator get the draws the plain loop would give them, and the
// generator ends where the plain loop leaves it, at any thread count.
TEST(ParallelRows, DrawingRowsTakeTheDrawsOfThePlainLoop) {
  constexpr int32_t kRows = 300, kPerRow = 7;
  RandomSeed(99);
  std::vector<int32_t> want;
  for (int32_t i = 0; i < kRows * kPerRow; ++i) want.push_back(RandomNext());
  const uint64_t end = RandomGetState();
  for (int threads : {1, 4}) {
    ParallelRowsThreads limit(threads);
    EffectState st;
    std::vector<int32_t> got(static_cast<size_t>(kRows * kPerRow));
    RandomSeed(99);
    EXPECT_TRUE(ParallelRowsDrawing(st, kRows, kPerRow, [&](int32_t y, RowRandom& rnd) {
      for (int32_t k = 0; k < kPerRow; ++k) got[static_cast<size_t>(y * kPerRow + k)] = rnd.Next();
    }));
    EXPECT_EQ(got, want) << threads << " threads";
    EXPECT_EQ(RandomGetState(), end) << threads << " threads";
  }
}

TEST(ParallelRows, RandomStateAfterJumpsTheRecurrence) {
  for (uint64_t n : {0u, 1u, 2u, 3u, 64u, 1000u}) {
    RandomSeed(77);
    const uint64_t start = RandomGetState();
    for (uint64_t i = 0; i < n; ++i) RandomNext();
    EXPECT_EQ(RandomStateAfter(start, n), RandomGetState()) << n;
  }
  // Jumps compose: 2^40 draws as two halves.
  const uint64_t half = RandomStateAfter(12345, uint64_t{1} << 39);
  EXPECT_EQ(RandomStateAfter(half, uint64_t{1} << 39), RandomStateAfter(12345, uint64_t{1} << 40));
}

}  // namespace
}  // namespace kavrin
