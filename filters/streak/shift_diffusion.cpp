// Shift diffusion and sandstorm: the picture pushed a fixed distance over a background colour,
// then a scattered copy of the pushed picture thrown one more push along the same way. Neither
// seeds the shared generator.
#include <cstring>

#include "app/pixel.h"
#include "app/random.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::ClampIndex;
using streak::Copy3;
using streak::PlusOne;

enum class Scatter { Forward, BothSides };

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

  // 1. Background.
  for (int32_t y = 0; y < H; ++y) {
    uint8_t* o = out[y];
    for (int32_t x = 0; x < W; ++x) Copy3(o + static_cast<size_t>(x) * 3, bg);
    y = f.StepUp(y, H);
  }
  // 2. Push: every pixel written at its own place moved by (sx, sy) × a, clamped.
  for (int32_t y = 0; y < H; ++y) {
    uint8_t* o = out[ClampIndex(y + pushY, H)];
    const uint8_t* w = work[y];
    for (int32_t x = 0; x < W; ++x) Copy3(o + static_cast<size_t>(ClampIndex(x + pushX, W)) * 3, w + static_cast<size_t>(x) * 3);
    y = f.StepUp(y, H);
  }
  // 3. The pushed picture becomes the work copy.
  for (int32_t y = 0; y < H; ++y) {
    if (stride) std::memcpy(work[y], out[y], stride);
    y = f.StepUp(y, H);
  }
  // 4. Scatter beyond the pushed place; the moving axes draw column first, then row.
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* w = work[y];
    for (int32_t x = 0; x < W; ++x) {
      int64_t tx = x, ty = y;
      if (kind == Scatter::Forward) {
        if (sx != 0) tx = x + sx * (int64_t{a} + RandomBelow(range));
        if (sy != 0) ty = y + sy * (int64_t{a} + RandomBelow(range));
      } else {
        if (sx != 0) {
          const int32_t s = RandomNext() % 2;
          const int32_t d = RandomBelow(range);
          tx = x + pushX + (s == 1 ? -int64_t{d} : d);
        }
        if (sy != 0) {
          const int32_t s = RandomNext() % 2;
          const int32_t d = RandomBelow(range);
          ty = y + pushY + (s == 1 ? -int64_t{d} : d);
        }
      }
      Copy3(out[ClampIndex(ty, H)] + static_cast<size_t>(ClampIndex(tx, W)) * 3, w + static_cast<size_t>(x) * 3);
    }
    y = f.StepUp(y, H);
  }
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
