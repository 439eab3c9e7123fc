// Glitter wind and glitter sheet: every line cut into streaks of random length, each channel
// scaled (ratio kind) or shifted (value kind) by an amount that moves from colour set 2 at a
// streak's head to colour set 1 at its tail; glitter wind also adds a fading trailing colour.
// Both seed the shared generator from the clock; one draw per streak.
#include "app/numeric.h"
#include "app/random.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::LineScan;
using streak::Travel;

constexpr int32_t kSlotLimit = 1 << 20;

enum class Glitter { WindRatio, WindValue, SheetRatio, SheetValue };

inline uint8_t Store(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

void GlitterFilter(EffectState& st, Glitter kind, Travel travel) {
  // Slots per byte (B, G, R): set 1 is P3, P2, P1 and set 2 is P6, P5, P4. Values far beyond the
  // sliders' ranges are limited so that the streak products stay inside 64 bits.
  auto slot = [&](int k) { return int64_t{ClampInt(st.P(k), -kSlotLimit, kSlotLimit)}; };
  const int64_t a1[3] = {slot(3), slot(2), slot(1)};
  const int64_t a2[3] = {slot(6), slot(5), slot(4)};
  const int32_t len = ClampInt(st.P(7), -kSlotLimit, kSlotLimit);
  RandomSeedFromClock();
  RunFrame f(st, 2);  // 0: input, 1: output
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(1);
  const LineScan scan(travel, W, H);
  // The right-to-left and bottom-to-top filters never reach the line's last position.
  const bool backward = travel == Travel::RightToLeft || travel == Travel::BottomToTop;
  const int32_t visits = backward ? scan.len - 1 : scan.len;
  const uint8_t* in = f.Copy(0).Bits();
  uint8_t* out = f.Copy(1).Bits();
  for (int32_t line = 0; line < scan.lines; ++line) {
    ptrdiff_t at = scan.Start(line);
    int64_t g = 0, n = 0, s[3] = {0, 0, 0};
    for (int32_t k = 0; k < visits; ++k, at += scan.step) {
      const uint8_t* ip = in + at;
      uint8_t* op = out + at;
      if (k == 0) n = 0;
      if (n == 0) {
        g = int64_t{len} + RandomBelow(len);
        n = g;
        for (int c = 0; c < 3; ++c) {
          const int64_t I = ip[c];
          int64_t v = 0;
          switch (kind) {
            case Glitter::WindRatio: v = I * a1[c] / 100, s[c] = I * a2[c] / 100; break;
            case Glitter::WindValue: v = I + a1[c], s[c] = I + a2[c]; break;
            case Glitter::SheetRatio: v = I + a1[c]; break;  // the percentage added as an amount
            case Glitter::SheetValue: v = I + a2[c]; break;
          }
          op[c] = Store(v);
        }
      } else {
        for (int c = 0; c < 3; ++c) {
          const int64_t I = ip[c];
          const int64_t M = (n * a2[c] + (g - n) * a1[c]) / g;
          int64_t v = 0;
          switch (kind) {
            case Glitter::WindRatio: v = M * I / 100 + n * s[c] / g; break;
            case Glitter::WindValue: v = M + I + n * s[c] / g; break;
            case Glitter::SheetRatio: v = M * I / 100; break;
            case Glitter::SheetValue: v = I + M; break;
          }
          op[c] = Store(v);
        }
        --n;
      }
    }
    line = f.StepUp(line, scan.lines);
  }
  f.WriteBack(1);
}

}  // namespace

void FilterGlitterWindRatioRightToLeft(EffectState& st) { GlitterFilter(st, Glitter::WindRatio, Travel::RightToLeft); }
void FilterGlitterWindRatioBottomToTop(EffectState& st) { GlitterFilter(st, Glitter::WindRatio, Travel::BottomToTop); }
void FilterGlitterWindRatioLeftToRight(EffectState& st) { GlitterFilter(st, Glitter::WindRatio, Travel::LeftToRight); }
void FilterGlitterWindRatioTopToBottom(EffectState& st) { GlitterFilter(st, Glitter::WindRatio, Travel::TopToBottom); }
void FilterGlitterWindValueRightToLeft(EffectState& st) { GlitterFilter(st, Glitter::WindValue, Travel::RightToLeft); }
void FilterGlitterWindValueBottomToTop(EffectState& st) { GlitterFilter(st, Glitter::WindValue, Travel::BottomToTop); }
void FilterGlitterWindValueLeftToRight(EffectState& st) { GlitterFilter(st, Glitter::WindValue, Travel::LeftToRight); }
void FilterGlitterWindValueTopToBottom(EffectState& st) { GlitterFilter(st, Glitter::WindValue, Travel::TopToBottom); }
void FilterGlitterSheetRatioRightToLeft(EffectState& st) { GlitterFilter(st, Glitter::SheetRatio, Travel::RightToLeft); }
void FilterGlitterSheetRatioBottomToTop(EffectState& st) { GlitterFilter(st, Glitter::SheetRatio, Travel::BottomToTop); }
void FilterGlitterSheetRatioLeftToRight(EffectState& st) { GlitterFilter(st, Glitter::SheetRatio, Travel::LeftToRight); }
void FilterGlitterSheetRatioTopToBottom(EffectState& st) { GlitterFilter(st, Glitter::SheetRatio, Travel::TopToBottom); }
void FilterGlitterSheetValueRightToLeft(EffectState& st) { GlitterFilter(st, Glitter::SheetValue, Travel::RightToLeft); }
void FilterGlitterSheetValueBottomToTop(EffectState& st) { GlitterFilter(st, Glitter::SheetValue, Travel::BottomToTop); }
void FilterGlitterSheetValueLeftToRight(EffectState& st) { GlitterFilter(st, Glitter::SheetValue, Travel::LeftToRight); }
void FilterGlitterSheetValueTopToBottom(EffectState& st) { GlitterFilter(st, Glitter::SheetValue, Travel::TopToBottom); }

}  // namespace kavrin
