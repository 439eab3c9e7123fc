// EffectState: what a filter run reads and writes.
//
// A filter is `void FilterXxx(EffectState&)`. It reads EffectImage and the slots of EffectParams
// it uses (slot k-1 holds Pk), replaces the pixels of EffectImage (also when it stops early),
// reports progress after each row, band or column on `Progress` and stops when EffectCancel is 1.
//
// Cancel. EffectCancel is what the engines test; a dispatcher clears it at the start of its run
// (the art, edge and painting dialogs' own ones after their first steps), so a Cancel that only
// set it could be wiped out before the engine looks. The user's Cancel therefore goes through
// RequestCancel: it also sets CancelRequest, which nothing clears during a run, and every
// clearing goes through ClearCancel, which puts EffectCancel back to 1 while the request stands.
// The order of the two stores on each side makes this hold without a lock: a request that
// ClearCancel does not see yet is one whose own store to EffectCancel comes after the clearing.
// A run that copies pictures before its engine starts (the document, several times on a large
// picture) tests CancelRequested() as it copies (catalogue/effect_apply.h, CopyUnlessCancelled)
// and skips the rest once it is set.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "base/progress.h"
#include "base/tone_range.h"

namespace kavrin {

inline constexpr int EffectParamCount = 20;

struct EffectState {
  Bitmap EffectImage;   // the work image every filter reads and replaces
  Bitmap EffectSource;  // the unfiltered copy of the filter input
  Bitmap EffectMask;    // the mask of the filter input (blue byte = level)
  std::array<int32_t, EffectParamCount> EffectParams{};  // P1 .. P20 at index 0 .. 19
  std::atomic<uint8_t> EffectCancel{0};                  // 1 = stop
  std::atomic<uint8_t> CancelRequest{0};                 // 1 = the user asked to stop this run
  std::string EffectName = "RGB入れ替え";
  ProgressSink* Progress = &NullProgressSink::Instance();
  // The main window's tone-range weights (highlight, midtone, shadow), read by the filters that
  // limit a change to a tone range; null means the tables of the default boundaries 85 and 170.
  const ToneRangeWeights* ToneWeights = nullptr;

  int32_t P(int k) const { return EffectParams[static_cast<size_t>(k - 1)]; }
  bool Cancelled() const { return EffectCancel.load(std::memory_order_relaxed) == 1; }
  bool CancelRequested() const { return CancelRequest.load() == 1; }
  // The user's Cancel, from any thread: the request first, then the flag the engines test.
  void RequestCancel() {
    CancelRequest.store(1);
    EffectCancel.store(1);
  }
  // EffectCancel := 0 at the start of a run, and 1 again when the user's Cancel has already come.
  void ClearCancel() {
    EffectCancel.store(0);
    if (CancelRequest.load() == 1) EffectCancel.store(1);
  }
  ProgressSink& Sink() const { return *Progress; }
};

}  // namespace kavrin
