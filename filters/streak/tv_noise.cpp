// TV noise. Kind 1 drags a pixel's colour on as a fading streak wherever the channel sum steps
// strongly to the next pixel along the scan (the values wrap into 0..255); kind 2 shifts randomly
// picked rows or columns by a random amount with per-pixel noise (the values are clamped). All
// seed the shared generator from the clock.
#include <cstdlib>

#include "app/random.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::LineScan;
using streak::Travel;

void TvNoise1(EffectState& st, Travel travel) {
  const int32_t threshold = st.P(1), base = st.P(2);
  RandomSeedFromClock();
  RunFrame f(st, 2);  // 0: input, 1: output
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(1);
  const LineScan scan(travel, W, H);
  const uint8_t* in = f.Copy(0).Bits();
  uint8_t* out = f.Copy(1).Bits();
  for (int32_t line = 0; line < scan.lines; ++line) {
    ptrdiff_t at = scan.Start(line);
    int64_t n = 0, len = 0, s[3] = {0, 0, 0};
    // Every position but the line's last, which has no next pixel and keeps its colour.
    for (int32_t k = 0; k + 1 < scan.len; ++k, at += scan.step) {
      const uint8_t* p = in + at;
      if (n != 0) {
        // Inside a streak: V × (L − n) / L + S × n / L, each quotient truncated, low eight bits.
        uint8_t* o = out + at;
        for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(p[c] * (len - n) / len + s[c] * n / len);
        --n;
        continue;
      }
      const uint8_t* q = p + scan.step;
      const int32_t d = (p[0] + p[1] + p[2]) - (q[0] + q[1] + q[2]);
      if (std::abs(d) > threshold) {
        const int32_t r = RandomBelow(base);
        len = int64_t{r} + base + (int64_t{d} - threshold) / 8;
        n = len;
        s[0] = p[0], s[1] = p[1], s[2] = p[2];
      }
      // The pixel itself keeps its colour.
    }
    line = f.StepUp(line, scan.lines);
  }
  f.WriteBack(1);
}

void TvNoise2(EffectState& st, bool columns) {
  const int32_t amount = st.P(1), size = st.P(2);
  RandomSeedFromClock();
  RunFrame f(st, 1);  // changed in place: every pixel depends on itself and the draws only
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(0);
  const LineScan scan(columns ? Travel::TopToBottom : Travel::LeftToRight, W, H);
  uint8_t* bits = f.Copy(0).Bits();
  const int64_t half = size / 2;
  for (int32_t line = 0; line < scan.lines; ++line) {
    if (RandomNext() % 1001 <= amount) {
      const bool plus = RandomNext() % 2 != 0;
      const int32_t b = RandomBelow(size);
      const int64_t offset = (plus ? int64_t{b} : -int64_t{b}) - half;
      ptrdiff_t at = scan.Start(line);
      for (int32_t k = 0; k < scan.len; ++k, at += scan.step) {
        uint8_t* p = bits + at;
        for (int c = 2; c >= 0; --c) {  // red, green, blue
          const int64_t v = p[c] + RandomBelow(size) + offset;
          p[c] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
      }
    }
    line = f.StepUp(line, scan.lines);
  }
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
