// Row bands of the runs that always go to their end: every row once, each row reported once and in
// order from the calling thread, at one thread and at four.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "base/steady_rows.h"

namespace kavrin {
namespace {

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

std::vector<std::pair<int32_t, int32_t>> Rows(int32_t total) {
  std::vector<std::pair<int32_t, int32_t>> r;
  for (int32_t y = 0; y < total; ++y) r.emplace_back(total, y);
  return r;
}

TEST(SteadyRows, EveryRowAndEveryBandRunEachRowOnceAndReportItInOrder) {
  for (int threads : {1, 4})
    for (int32_t total : {0, 1, 37, 500}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << total << " rows");
      const ParallelRowsThreads limit(threads);
      {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(total));
        Recorder sink;
        EveryRow(sink, total, [&](int32_t y) { ++runs[static_cast<size_t>(y)]; });
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
        EXPECT_EQ(sink.reports, Rows(total));
        EXPECT_FALSE(sink.otherThread);
        if (threads == 1) EXPECT_EQ(sink.pumps, total);
      }
      for (int32_t band : {-2, 1, 8, 16, 600}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(total));
        Recorder sink;
        int32_t longest = 0;
        std::atomic<int32_t> bands{0};
        EveryBand(sink, total, band, [&](int32_t y0, int32_t y1) {
          EXPECT_LT(y0, y1);
          ++bands;
          for (int32_t y = y0; y < y1; ++y) ++runs[static_cast<size_t>(y)];
          if (threads == 1) longest = std::max(longest, y1 - y0);
        });
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << "band " << band;
        EXPECT_EQ(sink.reports, Rows(total)) << "band " << band;
        EXPECT_FALSE(sink.otherThread);
        const int32_t size = band < 1 ? 1 : band;
        EXPECT_EQ(bands.load(), (total + size - 1) / size) << "band " << band;
        // One pump after each row, as the one-row loop did (the band's rows are reported together).
        EXPECT_EQ(sink.pumps, total) << "band " << band;
        if (threads == 1 && total > 0) EXPECT_EQ(longest, std::min(size, total));
      }
      {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(total));
        EveryRowQuiet(total, [&](int32_t y) { ++runs[static_cast<size_t>(y)]; });
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
      }
    }
}

}  // namespace
}  // namespace kavrin
