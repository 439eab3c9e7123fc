// The frame every filter runs in.
//
//   void FilterXxx(EffectState& st) {
//     RunFrame f(st, 2);                 // work copies 0 and 1, both holding EffectImage
//     const int32_t p1 = st.P(1);        // parameters read once, into locals
//     for (int32_t y = 0; y < f.Height(); ++y) {
//       uint8_t* row = f.Row(0, y);  ...
//       y = f.StepUp(y, f.Height());     // cancel test, progress, pump
//     }
//     f.WriteBack(1);                    // EffectImage := copy 1, also after a cancel
//   }
//
// The copies and row tables are released when the frame goes out of scope, also when an
// exception leaves the filter (EffectImage is then left as it was); while a dialog keeps work
// memory (base/work_memory.h) the copies' memory is kept for the next run instead.
// Rows that do not depend on each other run in parallel bands through base/parallel_rows.h.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "base/parallel_rows.h"
#include "base/work_memory.h"

namespace kavrin {

class RunFrame {
 public:
  // Makes `copies` work copies of EffectImage (at least 1).
  RunFrame(EffectState& st, int copies = 1) : st_(st) {
    if (copies < 1) copies = 1;
    copies_.resize(static_cast<size_t>(copies));
    // Kept work memory where a dialog keeps it (base/work_memory.h); a copy assignment into it
    // reuses its memory.
    for (Bitmap& c : copies_) {
      c = TakeWorkBuffer(st.EffectImage.ByteSize());
      CopyPictureInto(st.EffectImage, c);
    }
    rows_.resize(copies_.size());
    for (size_t i = 0; i < copies_.size(); ++i) rows_[i] = RowTable(copies_[i]);
    width_ = copies_[0].Width();
    height_ = copies_[0].Height();
  }
  ~RunFrame() {
    for (Bitmap& c : copies_) ReturnWorkBuffer(std::move(c));
  }
  RunFrame(const RunFrame&) = delete;
  RunFrame& operator=(const RunFrame&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  Bitmap& Copy(int i) { return copies_[static_cast<size_t>(i)]; }
  uint8_t* Row(int i, int32_t y) { return rows_[static_cast<size_t>(i)][static_cast<size_t>(y)]; }
  uint8_t* const* Rows(int i) { return rows_[static_cast<size_t>(i)].data(); }
  EffectState& State() { return st_; }
  bool Cancelled() const { return st_.Cancelled(); }

  // Progress step of a loop that counts up: on cancel the counter jumps to `total` (ending the
  // loop); reports (total, counter) and pumps. Returns the new counter.
  int32_t StepUp(int32_t i, int32_t total) {
    if (st_.Cancelled()) i = total;
    st_.Sink().ReportProgress(total, i);
    st_.Sink().Pump();
    return i;
  }
  // Progress step of a loop that counts down: on cancel the counter becomes 0 (the decrement
  // that follows ends the loop); reports (total, total - counter) and pumps.
  int32_t StepDown(int32_t i, int32_t total) {
    if (st_.Cancelled()) i = 0;
    st_.Sink().ReportProgress(total, total - i);
    st_.Sink().Pump();
    return i;
  }
  // Progress without a cancel test (the filters that always run to the end).
  void Report(int32_t total, int32_t current) {
    st_.Sink().ReportProgress(total, current);
    st_.Sink().Pump();
  }
  void PumpOnly() { st_.Sink().Pump(); }

  // EffectImage := work copy i. Done on every normal exit, also after a cancel. (The pictures are
  // swapped, so the memory of the replaced picture can serve as work memory of the next run.)
  void WriteBack(int i) { std::swap(st_.EffectImage, copies_[static_cast<size_t>(i)]); }

 private:
  EffectState& st_;
  std::vector<Bitmap> copies_;
  std::vector<std::vector<uint8_t*>> rows_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// The one-copy frame whose rows keep no state from one row to the next: fn(row, width, y) rewrites
// row y of the work copy in place, the rows run in parallel bands, and the copy is written back.
template <class RowFn>
void RunRowsInParallel(EffectState& st, RowFn fn) {
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  ParallelRows(st, h, [&](int32_t y) { fn(f.Row(0, y), w, y); });
  f.WriteBack(0);
}


}  // namespace kavrin
