// EffectState: what a filter run reads and writes.
//
// A filter is `void FilterXxx(EffectState&)`. It reads EffectImage and the slots of EffectParams
// it uses (slot k-1 holds Pk), replaces the pixels of EffectImage (also when it stops early),
// reports progress after each row, band or column on `Progress` and stops when EffectCancel is 1.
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
  std::string EffectName = "RGB入れ替え";
  ProgressSink* Progress = &NullProgressSink::Instance();
  // The main window's tone-range weights (highlight, midtone, shadow), read by the filters that
  // limit a change to a tone range; null means the tables of the default boundaries 85 and 170.
  const ToneRangeWeights* ToneWeights = nullptr;

  int32_t P(int k) const { return EffectParams[static_cast<size_t>(k - 1)]; }
  bool Cancelled() const { return EffectCancel.load(std::memory_order_relaxed) == 1; }
  ProgressSink& Sink() const { return *Progress; }
};

}  // namespace kavrin
