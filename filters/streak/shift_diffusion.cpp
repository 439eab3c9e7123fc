// Shift diffusion and sandstorm: the picture pushed a fixed distance over a background colour,
// then a scattered copy of the pushed picture thrown one more push along the same way. Neither
// seeds the shared generator.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/pixel.h"
#include "base/random.h"
#include "base/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::ClampIndex;
using streak::Copy3;
using streak::PlusOne;

enum class Scatter { Forward, BothSides };

// The draws of one pixel of the scatter: per moving axis one amount (forward), or a sign and an
// amount (both sides); no amount is drawn from an empty range.
uint64_t DrawsPerPixel(int32_t sx, int32_t sy, Scatter kind, int32_t range) {
  const uint64_t axes = (sx != 0 ? 1 : 0) + (sy != 0 ? 1 : 0);
  const uint64_t amount = range > 0 ? 1 : 0;
  return axes * (kind == Scatter::Forward ? amount : 1 + amount);
}

// The rows run in parallel: the push is a gather (a target takes the last source the clamped
// move puts on it, found per row and per column), and the scatter runs in bands of target rows
// (ScatterRows), every row drawing from the generator state the rows above it leave.
void ShiftScatter(EffectState& st, int32_t sx, int32_t sy, Scatter kind) {
  const int32_t a = st.P(1);
  const uint8_t bg[3] = {static_cast<uint8_t>(Clamp255(st.P(4))), static_cast<uint8_t>(Clamp255(st.P(3))),
                         static_cast<uint8_t>(Clamp255(st.P(2)))};
  const int32_t range = PlusOne(a);  // draws 0 .. a
  RunFrame f(st, 2);                 // 0: work copy (source, later the pushed picture), 1: result
  const int32_t W = f.Width(), H = f.Height();
  const size_t stride = f.Copy(0).Stride();
  uint8_t* const* work = f.Rows(0);
  uint8_t* const* out = f.Rows(1);
  const int64_t pushX = int64_t{sx} * a, pushY = int64_t{sy} * a;

  // 1. and 2. Background, then every pixel written at its own place moved by (sx, sy) × a,
  // clamped: the source row and column of every target (-1: none).
  std::vector<int32_t> fromRow(static_cast<size_t>(H), -1), fromCol(static_cast<size_t>(W), -1);
  for (int32_t y = 0; y < H; ++y) fromRow[static_cast<size_t>(ClampIndex(y + pushY, H))] = y;
  for (int32_t x = 0; x < W; ++x) fromCol[static_cast<size_t>(ClampIndex(x + pushX, W))] = x;
  if (!ParallelRows(st, H, [&](int32_t y) {
        uint8_t* o = out[y];
        const int32_t from = fromRow[static_cast<size_t>(y)];
        for (int32_t x = 0; x < W; ++x) {
          const int32_t c = fromCol[static_cast<size_t>(x)];
          Copy3(o + static_cast<size_t>(x) * 3, from < 0 || c < 0 ? bg : work[from] + static_cast<size_t>(c) * 3);
        }
      }))
    return f.WriteBack(1);
  // 3. The pushed picture becomes the work copy.
  if (!ParallelRows(st, H, [&](int32_t y) {
        if (stride) std::memcpy(work[y], out[y], stride);
      }))
    return f.WriteBack(1);
  // 4. Scatter beyond the pushed place; the moving axes draw column first, then row.
  const uint64_t perRow = DrawsPerPixel(sx, sy, kind, range) * static_cast<uint32_t>(W);
  const uint64_t s0 = RandomGetState();
  const int64_t most = range > 0 ? range - 1 : 0;  // the largest amount drawn
  const streak::DrawBelow below(range);
  int64_t lo = 0, hi = 0;                           // how far a row moves
  if (sy != 0 && kind == Scatter::Forward)
    lo = std::min(sy * int64_t{a}, sy * (int64_t{a} + most)), hi = std::max(sy * int64_t{a}, sy * (int64_t{a} + most));
  if (sy != 0 && kind == Scatter::BothSides) lo = pushY - most, hi = pushY + most;
  streak::ScatterRows(st, W, H, lo, hi, s0, perRow, work, out,
                      [&](RowRandom& rnd, int32_t x, int32_t y, int32_t& outX, int32_t& outY) {
                        int64_t tx = x, ty = y;
                        if (kind == Scatter::Forward) {
                          if (sx != 0) tx = x + sx * (int64_t{a} + below(rnd));
                          if (sy != 0) ty = y + sy * (int64_t{a} + below(rnd));
                        } else {
                          if (sx != 0) {
                            const int32_t s = rnd.Next() % 2;
                            const int32_t d = below(rnd);
                            tx = x + pushX + (s == 1 ? -int64_t{d} : d);
                          }
                          if (sy != 0) {
                            const int32_t s = rnd.Next() % 2;
                            const int32_t d = below(rnd);
                            ty = y + pushY + (s == 1 ? -int64_t{d} : d);
                          }
                        }
                        outX = ClampIndex(tx, W), outY = ClampIndex(ty, H);
                      });
  RandomSetState(RandomStateAfter(s0, perRow * static_cast<uint64_t>(H)));
  f.WriteBack(1);
}

}  // namespace

void FilterShiftDiffusionBottomRightToTopLeft(EffectState& st) { ShiftScatter(st, -1, -1, Scatter::Forward); }
void FilterShiftDiffusionRightToLeft(EffectState& st) { ShiftScatter(st, -1, 0, Scatter::Forward); }
void FilterShiftDiffusionTopRightToBottomLeft(EffectState& st) { ShiftScatter(st, -1, 1, Scatter::Forward); }
void FilterShiftDiffusionBottomToTop(EffectState& st) { ShiftScatter(st, 0, -1, Scatter::Forward); }
void FilterShiftDiffusionLeftToRight(EffectState& st) { ShiftScatter(st, 1, 0, Scatter::Forward); }
void FilterShiftDiffusionBottomLeftToTopRight(EffectState& st) { ShiftScatter(st, 1, -1, Scatter::Forward); }
void FilterShiftDiffusionTopLeftToBottomRight(EffectState& st) { ShiftScatter(st, 1, 1, Scatter::Forward); }
void FilterShiftDiffusionTopToBottom(EffectState& st) { ShiftScatter(st, 0, 1, Scatter::Forward); }

void FilterSandstormBottomRightToTopLeft(EffectState& st) { ShiftScatter(st, -1, -1, Scatter::BothSides); }
void FilterSandstormRightToLeft(EffectState& st) { ShiftScatter(st, -1, 0, Scatter::BothSides); }
void FilterSandstormTopRightToBottomLeft(EffectState& st) { ShiftScatter(st, -1, 1, Scatter::BothSides); }
void FilterSandstormBottomToTop(EffectState& st) { ShiftScatter(st, 0, -1, Scatter::BothSides); }
void FilterSandstormLeftToRight(EffectState& st) { ShiftScatter(st, 1, 0, Scatter::BothSides); }
void FilterSandstormBottomLeftToTopRight(EffectState& st) { ShiftScatter(st, 1, -1, Scatter::BothSides); }
void FilterSandstormTopLeftToBottomRight(EffectState& st) { ShiftScatter(st, 1, 1, Scatter::BothSides); }
void FilterSandstormTopToBottom(EffectState& st) { ShiftScatter(st, 0, 1, Scatter::BothSides); }

}  // namespace kavrin
