// Proof that the bands of a run were shared by more than one thread, whatever the load of the
// machine: the first row to start holds its thread until a row starts on another thread (at most
// kWait), so a run that stays on one thread fails after kWait instead of passing by luck, and a
// busy machine only makes the wait longer. Enter() goes first in the body of each row.
//
//   BandThreads probe;                   // BandThreads probe(false): records, never holds
//   tbb::task_arena(4).execute([&] { ParallelRows(st, 500, [&](int32_t y) { probe.Enter(); ... }); });
//   EXPECT_TRUE(probe.Shared());
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace kavrin::test {

class BandThreads {
 public:
  static constexpr std::chrono::seconds kWait{30};

  explicit BandThreads(bool hold = true) : first_(hold) {}

  void Enter() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      threads_.insert(std::this_thread::get_id());
      if (threads_.size() > 1) shared_.store(true);
    }
    if (first_.exchange(false)) {
      const auto deadline = std::chrono::steady_clock::now() + kWait;
      while (!shared_.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
  }
  // A row ran on a second thread while the first one was held.
  bool Shared() const { return shared_.load(); }
  size_t Threads() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return threads_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::thread::id> threads_;
  std::atomic<bool> first_;
  std::atomic<bool> shared_{false};
};

}  // namespace kavrin::test
