// Glitter wind and glitter sheet: every line cut into streaks of random length, each channel
// scaled (ratio kind) or shifted (value kind) by an amount that moves from colour set 2 at a
// streak's head to colour set 1 at its tail; glitter wind also adds a fading trailing colour.
// Both seed the shared generator from the clock; one draw per streak.
#include <algorithm>
#include <vector>

#include "base/numeric.h"
#include "base/random.h"
#include "base/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::LineScan;
using streak::Travel;

constexpr int32_t kSlotLimit = 1 << 20;

enum class Glitter { WindRatio, WindValue, SheetRatio, SheetValue };

template <class T>
inline uint8_t Store(T v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The generator state at the start of every line and after the last one. A line draws once at
// its first position and again one position after a streak of g > 0 ends; a streak of g = 0
// draws again at the next position, and a negative g (a length P7 below 0) never ends. So the
// draws of a line follow from the state it starts with alone, without reading a pixel.
std::vector<uint64_t> LineStates(uint64_t s, int32_t lines, int32_t visits, int32_t len) {
  std::vector<uint64_t> states(static_cast<size_t>(lines) + 1);
  RowRandom rnd{s};
  for (int32_t line = 0; line < lines; ++line) {
    states[static_cast<size_t>(line)] = rnd.s;
    for (int64_t k = 0; k < visits;) {
      const int64_t g = int64_t{len} + rnd.Below(len);
      if (g < 0) break;
      k += g + 1;
    }
  }
  states[static_cast<size_t>(lines)] = rnd.s;
  return states;
}

// One line of `visits` positions; T is the integer type every product and quotient of the line
// fits in (int32_t when the slots are small enough, which gives the same truncated quotients).
template <class T, Glitter kind>
void GlitterLine(const uint8_t* in, uint8_t* out, ptrdiff_t at, ptrdiff_t step, int32_t visits, const T* a1,
                 const T* a2, int32_t len, RowRandom& rnd) {
  T g = 0, n = 0, s[3] = {0, 0, 0};
  for (int32_t k = 0; k < visits; ++k, at += step) {
    const uint8_t* ip = in + at;
    uint8_t* op = out + at;
    if (n == 0) {
      g = static_cast<T>(len + rnd.Below(len));
      n = g;
      for (int c = 0; c < 3; ++c) {
        const T I = ip[c];
        T v = 0;
        if constexpr (kind == Glitter::WindRatio) v = I * a1[c] / 100, s[c] = I * a2[c] / 100;
        if constexpr (kind == Glitter::WindValue) v = I + a1[c], s[c] = I + a2[c];
        if constexpr (kind == Glitter::SheetRatio) v = I + a1[c];  // the percentage added as an amount
        if constexpr (kind == Glitter::SheetValue) v = I + a2[c];
        op[c] = Store(v);
      }
    } else {
      for (int c = 0; c < 3; ++c) {
        const T I = ip[c];
        const T M = (n * a2[c] + (g - n) * a1[c]) / g;
        T v = 0;
        if constexpr (kind == Glitter::WindRatio) v = M * I / 100 + n * s[c] / g;
        if constexpr (kind == Glitter::WindValue) v = M + I + n * s[c] / g;
        if constexpr (kind == Glitter::SheetRatio) v = M * I / 100;
        if constexpr (kind == Glitter::SheetValue) v = I + M;
        op[c] = Store(v);
      }
      --n;
    }
  }
}

template <Glitter kind>
void GlitterFilter(EffectState& st, Travel travel) {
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
  // Lines are independent but for the draws; each starts from the state the lines before it leave.
  const std::vector<uint64_t> states = LineStates(RandomGetState(), scan.lines, visits, len);
  RandomSetState(states.back());
  // Bounds of a line's values: |g| <= 2 |len|; a streak of negative g runs n on downward, so
  // |n| and |g − n| stay within N = 2 |len| + visits; |M| <= 2 N × amax and every product and sum
  // stays below N × (515 × amax + 600). Below 2^31 the line runs in int32_t, whose truncating
  // quotients of the same operands are the same numbers.
  int64_t amax = 0;
  for (int c = 0; c < 3; ++c) amax = std::max({amax, a1[c] < 0 ? -a1[c] : a1[c], a2[c] < 0 ? -a2[c] : a2[c]});
  const int64_t N = 2 * (len < 0 ? -int64_t{len} : int64_t{len}) + visits + 1;
  const bool narrow = N * (515 * amax + 600) < (int64_t{1} << 31);
  int32_t b1[3], b2[3];
  for (int c = 0; c < 3; ++c) b1[c] = static_cast<int32_t>(a1[c]), b2[c] = static_cast<int32_t>(a2[c]);
  ParallelRows(st, scan.lines, [&](int32_t line) {
    RowRandom rnd{states[static_cast<size_t>(line)]};
    if (narrow)
      GlitterLine<int32_t, kind>(in, out, scan.Start(line), scan.step, visits, b1, b2, len, rnd);
    else
      GlitterLine<int64_t, kind>(in, out, scan.Start(line), scan.step, visits, a1, a2, len, rnd);
  });
  f.WriteBack(1);
}

}  // namespace

void FilterGlitterWindRatioRightToLeft(EffectState& st) { GlitterFilter<Glitter::WindRatio>(st, Travel::RightToLeft); }
void FilterGlitterWindRatioBottomToTop(EffectState& st) { GlitterFilter<Glitter::WindRatio>(st, Travel::BottomToTop); }
void FilterGlitterWindRatioLeftToRight(EffectState& st) { GlitterFilter<Glitter::WindRatio>(st, Travel::LeftToRight); }
void FilterGlitterWindRatioTopToBottom(EffectState& st) { GlitterFilter<Glitter::WindRatio>(st, Travel::TopToBottom); }
void FilterGlitterWindValueRightToLeft(EffectState& st) { GlitterFilter<Glitter::WindValue>(st, Travel::RightToLeft); }
void FilterGlitterWindValueBottomToTop(EffectState& st) { GlitterFilter<Glitter::WindValue>(st, Travel::BottomToTop); }
void FilterGlitterWindValueLeftToRight(EffectState& st) { GlitterFilter<Glitter::WindValue>(st, Travel::LeftToRight); }
void FilterGlitterWindValueTopToBottom(EffectState& st) { GlitterFilter<Glitter::WindValue>(st, Travel::TopToBottom); }
void FilterGlitterSheetRatioRightToLeft(EffectState& st) { GlitterFilter<Glitter::SheetRatio>(st, Travel::RightToLeft); }
void FilterGlitterSheetRatioBottomToTop(EffectState& st) { GlitterFilter<Glitter::SheetRatio>(st, Travel::BottomToTop); }
void FilterGlitterSheetRatioLeftToRight(EffectState& st) { GlitterFilter<Glitter::SheetRatio>(st, Travel::LeftToRight); }
void FilterGlitterSheetRatioTopToBottom(EffectState& st) { GlitterFilter<Glitter::SheetRatio>(st, Travel::TopToBottom); }
void FilterGlitterSheetValueRightToLeft(EffectState& st) { GlitterFilter<Glitter::SheetValue>(st, Travel::RightToLeft); }
void FilterGlitterSheetValueBottomToTop(EffectState& st) { GlitterFilter<Glitter::SheetValue>(st, Travel::BottomToTop); }
void FilterGlitterSheetValueLeftToRight(EffectState& st) { GlitterFilter<Glitter::SheetValue>(st, Travel::LeftToRight); }
void FilterGlitterSheetValueTopToBottom(EffectState& st) { GlitterFilter<Glitter::SheetValue>(st, Travel::TopToBottom); }

}  // namespace kavrin
