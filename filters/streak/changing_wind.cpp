// Changing wind: every row (or column) moved as a whole in the named direction by its own random
// distance P1 .. 2·P1-1; the end the move uncovers repeats the line's edge pixel, or, in the
// top-to-bottom member, keeps the input. Seeds the shared generator from the clock; one draw per
// line.
#include "base/random.h"
#include "base/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::ClampIndex;
using streak::Copy3;
using streak::Travel;

void ChangingWind(EffectState& st, Travel travel) {
  const int32_t least = st.P(1);
  RandomSeedFromClock();
  RunFrame f(st, 2);  // 0: input, 1: output
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(1);
  const uint8_t* const* in = f.Rows(0);
  uint8_t* const* out = f.Rows(1);
  const bool rows = travel == Travel::RightToLeft || travel == Travel::LeftToRight;
  const int32_t lines = rows ? H : W;
  // One draw per line where the range is not empty: the lines run in parallel.
  const uint64_t perLine = least > 0 ? 1 : 0;
  const uint64_t s0 = RandomGetState();
  RandomSetState(RandomStateAfter(s0, perLine * static_cast<uint64_t>(lines)));
  ParallelRows(st, lines, [&](int32_t line) {
    RowRandom rnd{RandomStateAfter(s0, perLine * static_cast<uint64_t>(line))};
    const int64_t s = int64_t{least} + rnd.Below(least);
    switch (travel) {
      case Travel::RightToLeft:  // in(x + s), else the row's last pixel
        for (int32_t x = 0; x < W; ++x)
          Copy3(out[line] + static_cast<size_t>(x) * 3, in[line] + static_cast<size_t>(ClampIndex(x + s, W)) * 3);
        break;
      case Travel::LeftToRight:  // in(x - s), else the row's first pixel
        for (int32_t x = 0; x < W; ++x)
          Copy3(out[line] + static_cast<size_t>(x) * 3, in[line] + static_cast<size_t>(ClampIndex(x - s, W)) * 3);
        break;
      case Travel::BottomToTop: {  // in(y + s), else the column's bottom pixel
        const size_t px = static_cast<size_t>(line) * 3;
        for (int32_t y = 0; y < H; ++y) Copy3(out[y] + px, in[ClampIndex(y + s, H)] + px);
        break;
      }
      case Travel::TopToBottom: {  // in(y - s), else the pixel's own input colour
        const size_t px = static_cast<size_t>(line) * 3;
        for (int32_t y = 0; y < H; ++y) {
          const int64_t from = y - s;
          Copy3(out[y] + px, in[from >= 0 && from < H ? from : y] + px);
        }
        break;
      }
    }
  });
  f.WriteBack(1);
}

}  // namespace

void FilterChangingWindRightToLeft(EffectState& st) { ChangingWind(st, Travel::RightToLeft); }
void FilterChangingWindBottomToTop(EffectState& st) { ChangingWind(st, Travel::BottomToTop); }
void FilterChangingWindLeftToRight(EffectState& st) { ChangingWind(st, Travel::LeftToRight); }
void FilterChangingWindTopToBottom(EffectState& st) { ChangingWind(st, Travel::TopToBottom); }

}  // namespace kavrin
