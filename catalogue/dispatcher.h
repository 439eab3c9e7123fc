// The filter dispatcher: a catalogue name becomes a call of its filter function.
//
// The filter families each list their own name → function pairs (filters/filter_table.h); the
// dispatcher joins those tables with the catalogue's own data (whole-image preview, scaled slots).
// A catalogue name that no family lists would be reported as FilterRunStatus::NotBuilt, never
// skipped silently; every catalogue name has its function (CheckFilterTables finds none missing).
//
// API
//   RunFilter(st, ctx)        one run, in this order:
//                             1. EffectCancel := 0, then 1 again when st.CancelRequest is 1
//                                (EffectState::ClearCancel): a Cancel the user gave before this
//                                step, while the caller was still preparing the run, outlives
//                                the clearing, and the function stops at its first test.
//                             2. Look EffectName up by exact equality. Not a catalogue name:
//                                return UnknownName; nothing else has changed.
//                             3. No function for it yet: return NotBuilt; nothing else changed.
//                             4. Not a whole-image filter, or not a preview (ctx.PreviewRun != 1):
//                                call the function on the images as the caller prepared them.
//                             5. Whole-image filter during a preview: EffectImage and EffectSource
//                                become copies of *ctx.ThumbImage, EffectMask a copy of
//                                *ctx.ThumbMask; every scaled slot becomes
//                                thumb width × slot / ImageWidth (height slots: thumb height ×
//                                slot / ImageHeight), truncated toward zero; the function runs;
//                                the scaled slots get their values back (also after a cancel or
//                                an exception). The images are not put back. A preview without
//                                thumbnails (null pointers) runs as in step 4.
//                             Returns Ran once the function has been called; EffectCancel then
//                             tells whether it stopped early (or was asked to before it began).
//   ScaleSlot(slot, thumb, image)   the slot scaling of step 5 (64-bit product, divisor >= 1).
//   FindFilterFunction(name)  the function that runs a catalogue name, or nullptr.
//   CheckFilterTables()       what the family tables lack or hold in excess: catalogue names
//                             without a function, family names that are no catalogue name, and
//                             names that two families list.
//   ScopedFilterOverride      test seam: while alive, a name runs the given function instead of
//                             the family tables' (any catalogue name, built or not).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "catalogue/catalogue_data.h"
#include "filters/filter_table.h"

namespace kavrin {

enum class FilterRunStatus {
  Ran,          // the filter function was called
  UnknownName,  // EffectName is no catalogue name; nothing ran
  NotBuilt,     // a catalogue name whose filter function does not exist yet; nothing ran
};

// What a run needs besides the EffectState: the dialog's preview flag and thumbnails and the
// document's size.
struct FilterRunContext {
  int32_t PreviewRun = 0;              // 1 while the preview runs a filter, 0 for the apply
  const Bitmap* ThumbImage = nullptr;  // the document fitted into the 180 × 180 box
  const Bitmap* ThumbMask = nullptr;   // its mask, same size
  int32_t ImageWidth = 1;              // the document's size (divisors of the slot scaling)
  int32_t ImageHeight = 1;
};

FilterRunStatus RunFilter(EffectState& st, const FilterRunContext& ctx);

int32_t ScaleSlot(int32_t slot, int32_t thumb_size, int32_t image_size);

FilterFunc FindFilterFunction(std::string_view name);

struct FilterTableReport {
  std::vector<std::string> missing;    // catalogue names without a function
  std::vector<std::string> unknown;    // family names that the catalogue does not know
  std::vector<std::string> duplicate;  // names listed more than once across the families
};
FilterTableReport CheckFilterTables();

class ScopedFilterOverride {
 public:
  ScopedFilterOverride(std::string_view name, FilterFunc func);
  ~ScopedFilterOverride();
  ScopedFilterOverride(const ScopedFilterOverride&) = delete;
  ScopedFilterOverride& operator=(const ScopedFilterOverride&) = delete;

 private:
  std::string name_;
  bool had_previous_ = false;
  FilterFunc previous_ = nullptr;
};

}  // namespace kavrin
