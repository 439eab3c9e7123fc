// TV noise. Kind 1 drags a pixel's colour on as a fading streak wherever the channel sum steps
// strongly to the next pixel along the scan (the values wrap into 0..255); kind 2 shifts randomly
// picked rows or columns by a random amount with per-pixel noise (the values are clamped). All
// seed the shared generator from the clock.
#include <cstdlib>
#include <vector>

#include "base/random.h"
#include "base/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::LineScan;
using streak::Travel;

// The lines run in parallel: the strong steps (flags) are found for every line first, the lines
// are walked in order for the generator state each starts with (one draw per streak), and then
// every line is written from its own state.
void TvNoise1(EffectState& st, Travel travel) {
  const int32_t threshold = st.P(1), base = st.P(2);
  RandomSeedFromClock();
  RunFrame f(st, 2);  // 0: input, 1: output
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(1);
  const LineScan scan(travel, W, H);
  const uint8_t* in = f.Copy(0).Bits();
  uint8_t* out = f.Copy(1).Bits();
  const int32_t positions = scan.len - 1;  // the line's last position has no next pixel
  auto sum = [](const uint8_t* p) { return p[0] + p[1] + p[2]; };
  const auto flags =
      streak::LineStepFlags(st, scan, in, sum, [threshold](int32_t lp, int32_t next) { return std::abs(lp - next) > threshold; });
  // The streak's length at a strong step at byte `at`, from the draw made there.
  auto length = [&](ptrdiff_t at, RowRandom& rnd) {
    const int32_t d = sum(in + at) - sum(in + at + scan.step);
    const int32_t r = rnd.Below(base);
    return int64_t{r} + base + (int64_t{d} - threshold) / 8;
  };
  const std::vector<uint64_t> states = streak::FlaggedLineStates(
      RandomGetState(), scan.lines, positions, flags.get(), [&](int32_t line, int32_t k, RowRandom& rnd) {
        // A streak of negative length never ends: it covers the rest of the line.
        const int64_t len = length(scan.Start(line) + static_cast<ptrdiff_t>(k) * scan.step, rnd);
        return len;
      });
  RandomSetState(states.back());
  ParallelRows(st, scan.lines, [&](int32_t line) {
    RowRandom rnd{states[static_cast<size_t>(line)]};
    const uint8_t* fl = flags.get() + static_cast<size_t>(line) * static_cast<size_t>(positions);
    ptrdiff_t at = scan.Start(line);
    int64_t n = 0, len = 0;
    int32_t s[3] = {0, 0, 0};
    bool narrow = true;
    // Every position but the line's last, which has no next pixel and keeps its colour.
    for (int32_t k = 0; k < positions; ++k, at += scan.step) {
      const uint8_t* p = in + at;
      if (n != 0) {
        // Inside a streak: V × (L − n) / L + S × n / L, each quotient truncated, low eight bits.
        uint8_t* o = out + at;
        if (narrow) {  // |L| and |n| below 2^22: the same quotients in int32_t
          const int32_t l = static_cast<int32_t>(len), m = static_cast<int32_t>(n);
          for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(p[c] * (l - m) / l + s[c] * m / l);
        } else {
          for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(p[c] * (len - n) / len + s[c] * n / len);
        }
        --n;
        continue;
      }
      if (!fl[k]) continue;  // the pixel itself keeps its colour
      len = length(at, rnd);
      n = len;
      narrow = (len < 0 ? -len : len) + positions < (int64_t{1} << 22);
      s[0] = p[0], s[1] = p[1], s[2] = p[2];
    }
  });
  f.WriteBack(1);
}

// One draw per line picks the line; a picked line draws a sign and an offset, then a value per
// channel and pixel (none from an empty range). The lines run in parallel, each from the state
// the lines before it leave.
void TvNoise2(EffectState& st, bool columns) {
  const int32_t amount = st.P(1), size = st.P(2);
  RandomSeedFromClock();
  RunFrame f(st, 1);  // changed in place: every pixel depends on itself and the draws only
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(0);
  const LineScan scan(columns ? Travel::TopToBottom : Travel::LeftToRight, W, H);
  uint8_t* bits = f.Copy(0).Bits();
  const int64_t half = size / 2;
  const streak::DrawBelow below(size);
  const uint64_t perAmount = size > 0 ? 1 : 0;
  const uint64_t picked = 1 + perAmount + perAmount * 3 * static_cast<uint64_t>(scan.len);
  std::vector<uint64_t> states(static_cast<size_t>(scan.lines) + 1);
  {
    RowRandom rnd{RandomGetState()};
    for (int32_t line = 0; line < scan.lines; ++line) {
      states[static_cast<size_t>(line)] = rnd.s;
      if (rnd.Next() % 1001 <= amount) rnd.s = RandomStateAfter(rnd.s, picked);
    }
    states[static_cast<size_t>(scan.lines)] = rnd.s;
  }
  RandomSetState(states.back());
  ParallelRows(st, scan.lines, [&](int32_t line) {
    RowRandom rnd{states[static_cast<size_t>(line)]};
    if (rnd.Next() % 1001 <= amount) {
      const bool plus = rnd.Next() % 2 != 0;
      const int32_t b = rnd.Below(size);
      const int64_t offset = (plus ? int64_t{b} : -int64_t{b}) - half;
      ptrdiff_t at = scan.Start(line);
      for (int32_t k = 0; k < scan.len; ++k, at += scan.step) {
        uint8_t* p = bits + at;
        for (int c = 2; c >= 0; --c) {  // red, green, blue
          const int64_t v = p[c] + below(rnd) + offset;
          p[c] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
      }
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterTvNoise1RightToLeft(EffectState& st) { TvNoise1(st, Travel::RightToLeft); }
void FilterTvNoise1BottomToTop(EffectState& st) { TvNoise1(st, Travel::BottomToTop); }
void FilterTvNoise1LeftToRight(EffectState& st) { TvNoise1(st, Travel::LeftToRight); }
void FilterTvNoise1TopToBottom(EffectState& st) { TvNoise1(st, Travel::TopToBottom); }
void FilterTvNoise2Horz(EffectState& st) { TvNoise2(st, false); }
void FilterTvNoise2Vert(EffectState& st) { TvNoise2(st, true); }

}  // namespace kavrin
