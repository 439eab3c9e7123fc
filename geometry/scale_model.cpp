/*
 * Keeps the resize dialog's fields as spin positions plus edit texts. SetPosition clamps a value
 * and, only when the shown text changes, passes it to TextChanged, which hands percent fields to
 * PercentChanged and pixel fields to PixelChanged, so one edit can move the others in turn. Under
 * the lock, SyncBusy keeps the nested handlers from moving fields again.
 */
#include "geometry/scale_model.h"

#include "app/color_dialog.h"
#include "base/numeric.h"
#include "geometry/expand.h"

namespace kavrin {

namespace {
// A text ParseEditNumber rejects yields the fallback.
int32_t ValueOr(const std::string& text, int32_t fallback) {
  int32_t v = 0;
  return ParseEditNumber(text, v) ? v : fallback;
}
}  // namespace

// Positions start at 1 and texts at "1", so each call normally changes the text and runs
// PixelChanged; the percent fields keep their 100.
ScaleLock::ScaleLock(int32_t imageW, int32_t imageH) : imageW_(imageW), imageH_(imageH) {
  SetPosition(IntWidth, imageW);
  SetPosition(IntHeight, imageH);
  RefreshEstimate();
}

void ScaleLock::SetPosition(Field f, int32_t v) {
  pos_[f] = ClampInt(v, Min(f), Max(f));
  const std::string t = std::to_string(pos_[f]);
  // An unchanged text runs no handler, which ends the cascade.
  if (t == text_[f]) return;
  TextChanged(f, t);
}

void ScaleLock::TextChanged(Field f, const std::string& text) {
  text_[f] = text;
  if (f == PerWidth || f == PerHeight)
    PercentChanged(f, text);
  else
    PixelChanged(f, text);
}

int32_t ScaleLock::Scaled(int32_t v, int32_t mul, int32_t div) const {
  // For example, 320 × 480 div 640 = 240; a zero divisor counts as 1.
  const int64_t r = int64_t{v} * mul / AtLeast1(div);
  return static_cast<int32_t>(r > INT32_MAX ? INT32_MAX : r);
}

void ScaleLock::PercentChanged(Field f, const std::string& text) {
  if (text.empty()) return;
  const int32_t value = ValueOr(text, 100);
  if (!locked_) {
    SetPosition(f, value);
    if (f == PerWidth)
      SetPosition(IntWidth, Scaled(pos_[PerWidth], imageW_, 100));
    else
      SetPosition(IntHeight, Scaled(pos_[PerHeight], imageH_, 100));
    return;
  }
  // A nested call made by the SetPositions below returns here.
  if (SyncBusy == 1) return;
  SyncBusy = 1;
  SetPosition(PerWidth, value);
  SetPosition(PerHeight, value);
  SetPosition(IntWidth, Scaled(pos_[PerWidth], imageW_, 100));
  // Both percents were just set to the same value.
  SetPosition(IntHeight, Scaled(pos_[PerWidth], imageH_, 100));
  SyncBusy = 0;
}

void ScaleLock::PixelChanged(Field f, const std::string& text) {
  const bool width = f == IntWidth;
  // An empty edit keeps its spin's position (the text stays empty while the user types).
  if (!text.empty()) SetPosition(f, ValueOr(text, width ? imageW_ : imageH_));
  if (locked_ && SyncBusy == 0) {
    SyncBusy = 1;
    if (width) {
      // 320 on a 640 × 480 image gives 240, then 50 % and 50 %.
      SetPosition(IntHeight, Scaled(pos_[IntWidth], imageH_, imageW_));
      SetPosition(PerWidth, Scaled(pos_[IntWidth], 100, imageW_));
      SetPosition(PerHeight, Scaled(pos_[IntHeight], 100, imageH_));
    } else {
      SetPosition(IntWidth, Scaled(pos_[IntHeight], imageW_, imageH_));
      SetPosition(PerWidth, Scaled(pos_[IntWidth], 100, imageW_));
      SetPosition(PerHeight, Scaled(pos_[IntHeight], 100, imageH_));
    }
    SyncBusy = 0;
  }
  RefreshEstimate();
}

void ScaleLock::RefreshEstimate() { estimate_ = SizeEstimateText(pos_[IntWidth], pos_[IntHeight]); }

std::optional<int32_t> FieldPosition(const std::string& text, int32_t min, int32_t max) {
  if (text.empty()) return std::nullopt;
  return ClampInt(ValueOr(text, 0), min, max);
}

}  // namespace kavrin
