// Lines drawn ahead for a walk that cannot be split.
//
// A random walk over a picture takes each value from the one before it, line after line, so the
// walk itself runs in order on one thread. What it adds at each pixel (its random steps) does not
// depend on the walk, though: other threads draw those ahead, a chunk of lines at a time, and the
// walking thread only adds them up. A walk whose lines run across the rows (columns) writes each
// line into its chunk instead, one line after the other, and other threads put the finished
// chunks into the picture.
//
//   LinesAhead<Cell> ahead(lines, length, outBytes, fill, flush);
//   int32_t walked = 0;
//   for (int32_t j = 0; j < lines; ++j) {
//     const Cell* in = ahead.In(j);    // `length` cells, filled by fill(j, in)
//     uint8_t* out = ahead.Out(j);     // `outBytes` bytes for line j (Out(j - 1) still readable)
//     ...                              // the walk along line j
//     walked = j + 1;                  // then the loop's progress step, which may end the loop
//   }
//   ahead.Finish(walked);              // every walked line flushed; no other thread at work
//
// Contract
// - fill(j, cells) fills the cells of line j from j alone; flush(first, count, out) puts the lines
//   first .. first + count − 1, held one after the other in `out` (outBytes each), where they
//   belong. Both may run on any thread, for different chunks at the same time, and write nothing
//   the walk reads.
// - In(j) and Out(j) are asked for by one thread, j = 0, 1, 2, ... in order; while line j is
//   walked, Out(j − 1) still holds line j − 1.
// - Finish(n): lines 0 .. n − 1 were walked (fewer than `lines` after a cancel). Every one of them
//   has been flushed when it returns, and no fill or flush runs any more. The destructor waits
//   for the other threads too (when the walk ends by an exception), without flushing.
// - One thread (ParallelRowsConcurrency() = 1): the walking thread fills and flushes every chunk
//   itself, in order. Fill and flush compute the same on any thread, so the walk's result never
//   depends on the thread count.
// - No thread ever waits for a chunk that no thread works on: the walking thread fills a chunk
//   itself when no other thread has started it.
#pragma once

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/parallel_rows.h"
#include "base/thread_marks.h"

namespace kavrin {

template <class Cell>
class LinesAhead {
 public:
  using Fill = std::function<void(int32_t line, Cell* cells)>;
  using Flush = std::function<void(int32_t first, int32_t count, const uint8_t* out)>;

  // About this many cells make a chunk (a few hundred kilobytes).
  static constexpr size_t kChunkCells = size_t{1} << 15;

  LinesAhead(int32_t lines, int32_t length, size_t outBytes, Fill fill, Flush flush = {})
      : lines_(std::max(lines, 0)),
        length_(static_cast<size_t>(std::max(length, 0))),
        outBytes_(outBytes),
        fill_(std::move(fill)),
        flush_(std::move(flush)) {
    const size_t perChunk = length_ > 0 ? std::max<size_t>(1, kChunkCells / length_) : static_cast<size_t>(lines_);
    chunkLines_ = static_cast<int32_t>(std::clamp<size_t>(perChunk, 1, static_cast<size_t>(std::max(lines_, 1))));
    chunks_ = (lines_ + chunkLines_ - 1) / chunkLines_;
    const int threads = ParallelRowsConcurrency();
    parallel_ = threads > 1 && chunks_ > 1;
    // At least two slots, so that the line before the current one is never overwritten.
    slotCount_ = parallel_ ? std::min(chunks_, 2 * threads + 2) : 2;
    slots_ = std::make_unique<Slot[]>(static_cast<size_t>(slotCount_));
    for (int32_t s = 0; s < slotCount_; ++s) {
      Slot& slot = slots_[static_cast<size_t>(s)];
      slot.cells.resize(static_cast<size_t>(chunkLines_) * length_);
      slot.out.resize(static_cast<size_t>(chunkLines_) * outBytes_);
      slot.ready.store(s - slotCount_, std::memory_order_relaxed);
      slot.open.store(s, std::memory_order_release);
    }
    if (parallel_) {
      marks_.emplace();  // everything above happens before the tasks
      for (int32_t c = 0; c < std::min(chunks_, slotCount_); ++c) Launch(c);
    }
  }

  ~LinesAhead() { Stop(); }
  LinesAhead(const LinesAhead&) = delete;
  LinesAhead& operator=(const LinesAhead&) = delete;

  const Cell* In(int32_t j) {
    const int32_t c = j / chunkLines_;
    if (c != current_) Enter(c);
    return SlotOf(c).cells.data() + static_cast<size_t>(j - c * chunkLines_) * length_;
  }
  uint8_t* Out(int32_t j) {
    const int32_t c = j / chunkLines_;
    return SlotOf(c).out.data() + static_cast<size_t>(j - c * chunkLines_) * outBytes_;
  }

  void Finish(int32_t walked) {
    Stop();
    if (current_ >= 0) {
      SlotOf(current_).pending = current_;
      walkedInCurrent_ = std::clamp(walked - current_ * chunkLines_, 0, chunkLines_);
    }
    auto flushSlot = [this](int32_t s) {
      Slot& slot = slots_[static_cast<size_t>(s)];
      if (slot.pending < 0) return;
      FlushChunk(slot, slot.pending, slot.pending == current_ ? walkedInCurrent_ : LinesOf(slot.pending));
      slot.pending = -1;
    };
    if (parallel_ && flush_) {
      ForkJoinMarks marks;
      tbb::parallel_for(tbb::blocked_range<int32_t>(0, slotCount_), [&](const tbb::blocked_range<int32_t>& r) {
        const ForkJoinMarks::Task task(marks);
        for (int32_t k = r.begin(); k < r.end(); ++k) flushSlot(k);
      });
      marks.Joined();
    } else
      for (int32_t s = 0; s < slotCount_; ++s) flushSlot(s);
    current_ = -1;
  }

 private:
  // A slot's turn passes from chunk c to chunk c + slots: the walking thread opens it when it
  // leaves chunk c (a release that also hands over the slot's lines and `pending`), and one
  // thread takes it.
  struct alignas(64) Slot {
    std::vector<Cell> cells;
    std::vector<uint8_t> out;
    std::atomic<int32_t> open{0};   // the chunk whose turn may be taken, or kTaken
    std::atomic<int32_t> ready{0};  // the last chunk whose cells are filled
    int32_t pending = -1;           // a walked chunk whose lines still wait for their flush
  };
  static constexpr int32_t kTaken = -1;

  Slot& SlotOf(int32_t c) { return slots_[static_cast<size_t>(c % slotCount_)]; }
  int32_t LinesOf(int32_t c) const { return std::min(chunkLines_, lines_ - c * chunkLines_); }

  void FlushChunk(Slot& slot, int32_t c, int32_t count) {
    if (flush_ && count > 0) flush_(c * chunkLines_, count, slot.out.data());
  }

  // A chunk's turn in its slot: the flush of the chunk the slot held before, then the fill.
  void Turn(Slot& slot, int32_t c) {
    if (slot.pending >= 0) {
      FlushChunk(slot, slot.pending, LinesOf(slot.pending));
      slot.pending = -1;
    }
    const int32_t first = c * chunkLines_, n = LinesOf(c);
    for (int32_t i = 0; i < n; ++i) fill_(first + i, slot.cells.data() + static_cast<size_t>(i) * length_);
    slot.ready.store(c, std::memory_order_release);
    slot.ready.notify_all();
  }
  bool Claim(int32_t c) {
    int32_t expect = c;
    return SlotOf(c).open.compare_exchange_strong(expect, kTaken, std::memory_order_acq_rel);
  }
  void Launch(int32_t c) {
    tasks_.run([this, c] {
      const ForkJoinMarks::Task task(*marks_);
      if (!stop_.load(std::memory_order_acquire) && Claim(c)) Turn(SlotOf(c), c);
    });
  }

  void Enter(int32_t c) {
    if (current_ >= 0) {
      Slot& left = SlotOf(current_);
      left.pending = current_;
      const int32_t next = current_ + slotCount_;
      left.open.store(next, std::memory_order_release);
      if (parallel_ && next < chunks_) Launch(next);
    }
    current_ = c;
    Slot& slot = SlotOf(c);
    if (Claim(c)) {
      Turn(slot, c);
      return;
    }
    for (int32_t r = slot.ready.load(std::memory_order_acquire); r != c; r = slot.ready.load(std::memory_order_acquire))
      slot.ready.wait(r, std::memory_order_acquire);
  }

  void Stop() {
    stop_.store(true, std::memory_order_release);
    if (parallel_) {
      tasks_.wait();
      marks_->Joined();
    }
  }

  int32_t lines_;
  size_t length_;
  size_t outBytes_;
  Fill fill_;
  Flush flush_;
  int32_t chunkLines_ = 1, chunks_ = 0, slotCount_ = 2;
  bool parallel_ = false;
  std::unique_ptr<Slot[]> slots_;
  std::atomic<bool> stop_{false};
  std::optional<ForkJoinMarks> marks_;
  tbb::task_group tasks_;
  int32_t current_ = -1;  // the chunk being walked (walking thread only)
  int32_t walkedInCurrent_ = 0;
};

}  // namespace kavrin
