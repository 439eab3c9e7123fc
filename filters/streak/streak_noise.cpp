// Streak noise: a per-channel sample-and-hold along the lines of one direction. A channel takes
// the picture's value only where it differs from the held one by more than its threshold; the
// held values carry over from one line to the next. The "add" members move each new value by a
// random amount drawn at the change and seed the shared generator from the clock.
#include <cstdlib>

#include "app/random.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::LineScan;
using streak::Travel;

inline uint8_t Store(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

void StreakNoise(EffectState& st, Travel travel, bool add) {
  // Per channel in the order red, green, blue.
  const int32_t threshold[3] = {st.P(1), st.P(2), st.P(3)};
  const int32_t size = add ? st.P(4) : 0;
  if (add) RandomSeedFromClock();
  RunFrame f(st, 2);  // 0: input, 1: output
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(1);
  const LineScan scan(travel, W, H);
  const uint8_t* in = f.Copy(0).Bits();
  uint8_t* out = f.Copy(1).Bits();
  int32_t held[3] = {0, 0, 0};
  int64_t value[3] = {0, 0, 0};  // the add members' output values, unclamped
  for (int32_t line = 0; line < scan.lines; ++line) {
    ptrdiff_t at = scan.Start(line);
    for (int32_t k = 0; k < scan.len; ++k, at += scan.step) {
      const uint8_t* ip = in + at;
      uint8_t* op = out + at;
      for (int c = 0; c < 3; ++c) {
        const int32_t v = ip[2 - c];
        if (std::abs(v - held[c]) > threshold[c]) {
          held[c] = v;
          if (add) {
            const bool plus = RandomNext() % 2 != 0;
            const int32_t amount = RandomBelow(size);
            value[c] = plus ? int64_t{v} + amount : int64_t{v} - amount;
          }
        }
        op[2 - c] = add ? Store(value[c]) : static_cast<uint8_t>(held[c]);
      }
    }
    line = f.StepUp(line, scan.lines);
  }
  f.WriteBack(1);
}

}  // namespace

void FilterStreakNoiseRightToLeft(EffectState& st) { StreakNoise(st, Travel::RightToLeft, false); }
void FilterStreakNoiseBottomToTop(EffectState& st) { StreakNoise(st, Travel::BottomToTop, false); }
void FilterStreakNoiseLeftToRight(EffectState& st) { StreakNoise(st, Travel::LeftToRight, false); }
void FilterStreakNoiseTopToBottom(EffectState& st) { StreakNoise(st, Travel::TopToBottom, false); }
void FilterStreakNoiseAddRightToLeft(EffectState& st) { StreakNoise(st, Travel::RightToLeft, true); }
void FilterStreakNoiseAddBottomToTop(EffectState& st) { StreakNoise(st, Travel::BottomToTop, true); }
void FilterStreakNoiseAddLeftToRight(EffectState& st) { StreakNoise(st, Travel::LeftToRight, true); }
void FilterStreakNoiseAddTopToBottom(EffectState& st) { StreakNoise(st, Travel::TopToBottom, true); }

}  // namespace kavrin
