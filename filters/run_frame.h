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
// exception leaves the filter (EffectImage is then left as it was).
#pragma once

#include <cstdint>
#include <vector>

#include "app/bitmap.h"
#include "app/effect_state.h"

namespace kavrin {

class RunFrame {
 public:
  // Makes `copies` work copies of EffectImage (at least 1).
  RunFrame(EffectState& st, int copies = 1) : st_(st) {
    if (copies < 1) copies = 1;
    copies_.resize(static_cast<size_t>(copies));
    copies_[0] = st.EffectImage;
    for (size_t i = 1; i < copies_.size(); ++i) copies_[i] = copies_[0];
    rows_.resize(copies_.size());
    for (size_t i = 0; i < copies_.size(); ++i) rows_[i] = RowTable(copies_[i]);
    width_ = copies_[0].Width();
    height_ = copies_[0].Height();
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

  // EffectImage := work copy i. Done on every normal exit, also after a cancel.
  void WriteBack(int i) { st_.EffectImage = std::move(copies_[static_cast<size_t>(i)]); }

 private:
  EffectState& st_;
  std::vector<Bitmap> copies_;
  std::vector<std::vector<uint8_t*>> rows_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace kavrin
