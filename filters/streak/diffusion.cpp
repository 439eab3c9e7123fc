// Diffusion (every pixel moved to a random place near its own) and edge diffusion (every pixel
// averaged with a few random pixels near it). Neither seeds the shared generator: the draws go on
// from wherever earlier calls left it.
#include "app/random.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::ClampIndex;
using streak::Copy3;
using streak::PlusOne;

enum class Axes { Horz, Vert, Both };

// A signed random distance along one axis: a sign draw, then the amount. `plusOnOdd` says which
// parity of the sign draw adds.
inline int64_t SignedDraw(int32_t range, bool plusOnOdd) {
  const int32_t s = RandomNext() % 2;
  const int32_t d = RandomBelow(range);
  return ((s == 1) == plusOnOdd) ? d : -int64_t{d};
}

void Diffusion(EffectState& st, Axes axes) {
  const int32_t range = PlusOne(st.P(1));  // distances 0 .. P1
  RunFrame f(st, 2);                       // 0: source, 1: result
  const int32_t W = f.Width(), H = f.Height();
  const bool horz = axes != Axes::Vert, vert = axes != Axes::Horz;
  uint8_t* const* out = f.Rows(1);
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* src = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x) {
      int32_t tx = x, ty = y;
      // Distances are subtracted when the sign draw is 1.
      if (horz) tx = ClampIndex(x + SignedDraw(range, false), W);
      if (vert) ty = ClampIndex(y + SignedDraw(range, false), H);
      Copy3(out[ty] + static_cast<size_t>(tx) * 3, src + static_cast<size_t>(x) * 3);
    }
    y = f.StepUp(y, H);
  }
  f.WriteBack(1);
}

void EdgeDiffusion(EffectState& st, Axes axes) {
  const int32_t range = st.P(1);                          // offsets 0 .. P1 - 1 either way
  const int32_t samples = st.P(2) > 0 ? st.P(2) : 0;      // a negative count takes no sample
  const int32_t divisor = samples < INT32_MAX ? samples + 1 : samples;
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const bool horz = axes != Axes::Vert, vert = axes != Axes::Horz;
  const uint8_t* const* src = f.Rows(0);
  for (int32_t y = 0; y < H; ++y) {
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      int64_t sb = 0, sg = 0, sr = 0;
      for (int32_t k = 0; k < samples; ++k) {
        int32_t sx = x, sy = y;
        // Distances are added when the sign draw is 1.
        if (horz) sx = ClampIndex(x + SignedDraw(range, true), W);
        if (vert) sy = ClampIndex(y + SignedDraw(range, true), H);
        const uint8_t* p = src[sy] + static_cast<size_t>(sx) * 3;
        sb += p[0], sg += p[1], sr += p[2];
      }
      const uint8_t* own = src[y] + static_cast<size_t>(x) * 3;
      sb += own[0], sg += own[1], sr += own[2];
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      o[0] = static_cast<uint8_t>(sb / divisor);
      o[1] = static_cast<uint8_t>(sg / divisor);
      o[2] = static_cast<uint8_t>(sr / divisor);
    }
    y = f.StepUp(y, H);
  }
  f.WriteBack(1);
}

}  // namespace

void FilterDiffusionHorzOnly(EffectState& st) { Diffusion(st, Axes::Horz); }
void FilterDiffusionVertOnly(EffectState& st) { Diffusion(st, Axes::Vert); }
void FilterDiffusion(EffectState& st) { Diffusion(st, Axes::Both); }
void FilterEdgeDiffusionHorzOnly(EffectState& st) { EdgeDiffusion(st, Axes::Horz); }
void FilterEdgeDiffusionVertOnly(EffectState& st) { EdgeDiffusion(st, Axes::Vert); }
void FilterEdgeDiffusion(EffectState& st) { EdgeDiffusion(st, Axes::Both); }

}  // namespace kavrin
