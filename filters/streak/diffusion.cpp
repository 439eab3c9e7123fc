// Diffusion (every pixel moved to a random place near its own) and edge diffusion (every pixel
// averaged with a few random pixels near it). Neither seeds the shared generator: the draws go on
// from wherever earlier calls left it.
#include "base/random.h"
#include "base/parallel_rows.h"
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
inline int64_t SignedDraw(RowRandom& rnd, const streak::DrawBelow& range, bool plusOnOdd) {
  const int32_t s = rnd.Next() % 2;
  const int32_t d = range(rnd);
  return ((s == 1) == plusOnOdd) ? d : -int64_t{d};
}

// The draws of one SignedDraw: the sign, and the amount where the range is not empty.
inline uint64_t DrawsPerDistance(int32_t range) { return range > 0 ? 2 : 1; }

// Diffusion: every row's draws are known in advance (one distance per moving axis and pixel), so
// the pixels are scattered in parallel bands of target rows (ScatterRows).
void Diffusion(EffectState& st, Axes axes) {
  const int32_t range = PlusOne(st.P(1));  // distances 0 .. P1
  RunFrame f(st, 2);                       // 0: source, 1: result
  const int32_t W = f.Width(), H = f.Height();
  const bool horz = axes != Axes::Vert, vert = axes != Axes::Horz;
  const uint64_t perRow = uint64_t{static_cast<uint32_t>(W)} * ((horz ? 1 : 0) + (vert ? 1 : 0)) * DrawsPerDistance(range);
  const uint64_t s0 = RandomGetState();
  const int64_t reach = vert && range > 0 ? range - 1 : 0;  // the farthest a row moves
  const streak::DrawBelow below(range);
  streak::ScatterRows(st, W, H, -reach, reach, s0, perRow, f.Rows(0), f.Rows(1),
                      [&](RowRandom& rnd, int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
                        tx = x, ty = y;
                        // Distances are subtracted when the sign draw is 1.
                        if (horz) tx = ClampIndex(x + SignedDraw(rnd, below, false), W);
                        if (vert) ty = ClampIndex(y + SignedDraw(rnd, below, false), H);
                      });
  RandomSetState(RandomStateAfter(s0, perRow * static_cast<uint64_t>(H)));
  f.WriteBack(1);
}

// Edge diffusion: every pixel draws the same number of values, so rows run in parallel, each
// from the generator state the rows above it leave.
void EdgeDiffusion(EffectState& st, Axes axes) {
  const int32_t range = st.P(1);                          // offsets 0 .. P1 - 1 either way
  const int32_t samples = st.P(2) > 0 ? st.P(2) : 0;      // a negative count takes no sample
  const int32_t divisor = samples < INT32_MAX ? samples + 1 : samples;
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const bool horz = axes != Axes::Vert, vert = axes != Axes::Horz;
  const uint8_t* const* src = f.Rows(0);
  const uint64_t perPixel = uint64_t{static_cast<uint32_t>(samples)} * ((horz ? 1 : 0) + (vert ? 1 : 0)) * DrawsPerDistance(range);
  const uint64_t perRow = perPixel * static_cast<uint32_t>(W);
  const uint64_t s0 = RandomGetState();
  const streak::DrawBelow below(range);
  ParallelRows(st, H, [&](int32_t y) {
    RowRandom rnd{RandomStateAfter(s0, perRow * static_cast<uint64_t>(y))};
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      int64_t sb = 0, sg = 0, sr = 0;
      for (int32_t k = 0; k < samples; ++k) {
        int32_t sx = x, sy = y;
        // Distances are added when the sign draw is 1.
        if (horz) sx = ClampIndex(x + SignedDraw(rnd, below, true), W);
        if (vert) sy = ClampIndex(y + SignedDraw(rnd, below, true), H);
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
  });
  RandomSetState(RandomStateAfter(s0, perRow * static_cast<uint64_t>(H)));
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
