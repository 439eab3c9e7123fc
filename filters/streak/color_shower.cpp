// Colour shower: random white dots spread by an in-place recurrence over several passes; each
// interior pixel becomes a quarter of its eight neighbours (plus the dot) minus its own value,
// brought into 0..255 in one of four ways. The inverted members invert the whole picture after
// every pass. Seeds the shared generator from the clock.
#include <cstdlib>
#include <vector>

#include "app/random.h"
#include "filters/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

enum class Fold { Clamp, ZeroThenMod, AbsMod, LowByte };

inline uint8_t FoldValue(int32_t d, Fold fold) {
  switch (fold) {
    case Fold::Clamp: return static_cast<uint8_t>(d < 0 ? 0 : (d > 255 ? 255 : d));
    case Fold::ZeroThenMod: return static_cast<uint8_t>(d < 0 ? 0 : d % 256);
    case Fold::AbsMod: return static_cast<uint8_t>(std::abs(d) % 256);
    case Fold::LowByte: return static_cast<uint8_t>(static_cast<uint32_t>(d) & 0xffu);
  }
  return 0;
}

// One interior row, in place. Everything but the left neighbour's new value is known before the
// row runs (the row above is finished, the row below and the right neighbour are untouched), so
// the dots and those seven-pixel sums are made first for the whole row and only the chain through
// the left neighbour runs pixel by pixel. `dot` and `part` hold W and 3 × W values.
template <Fold fold>
void ShowerRow(const uint8_t* up, uint8_t* mid, const uint8_t* down, int32_t W, int32_t dots, RowRandom& rnd,
               int32_t* dot, int32_t* part) {
  if (W < 3) return;
  for (int32_t x = 1; x < W - 1; ++x) dot[x] = rnd.Next() % 10001 <= dots ? 255 : 0;
  for (int32_t x = 1; x < W - 1; ++x) {
    const size_t l = static_cast<size_t>(x - 1) * 3;
    for (size_t c = 0; c < 3; ++c) {
      const size_t m = l + 3 + c, r = l + 6 + c;
      part[m] = dot[x] + up[l + c] + up[m] + up[r] + mid[r] + down[l + c] + down[m] + down[r];
    }
  }
  int32_t left[3] = {mid[0], mid[1], mid[2]};
  for (int32_t x = 1; x < W - 1; ++x) {
    const size_t m = static_cast<size_t>(x) * 3;
    for (size_t c = 0; c < 3; ++c) {
      // The sum is never negative: a shift is its quarter.
      const int32_t q = static_cast<int32_t>(static_cast<uint32_t>(part[m + c] + left[c]) >> 2);
      const uint8_t v = FoldValue(q - mid[m + c], fold);
      mid[m + c] = v;
      left[c] = v;
    }
  }
}

void ColorShower(EffectState& st, Fold fold, bool inverted) {
  const int32_t dots = st.P(1), passes = st.P(2);
  RandomSeedFromClock();
  RunFrame f(st, 1);  // the one buffer every read and write goes to
  const int32_t W = f.Width(), H = f.Height();
  const size_t stride = f.Copy(0).Stride();
  uint8_t* const* rows = f.Rows(0);
  auto row = fold == Fold::Clamp         ? ShowerRow<Fold::Clamp>
             : fold == Fold::ZeroThenMod ? ShowerRow<Fold::ZeroThenMod>
             : fold == Fold::AbsMod      ? ShowerRow<Fold::AbsMod>
                                         : ShowerRow<Fold::LowByte>;
  std::vector<int32_t> dot(static_cast<size_t>(W)), part(stride);
  RowRandom rnd{RandomGetState()};
  for (int32_t pass = 0; pass < passes; ++pass) {
    for (int32_t y = 1; y < H - 1; ++y) {
      row(rows[y - 1], rows[y], rows[y + 1], W, dots, rnd, dot.data(), part.data());
      y = f.StepUp(y, H);
    }
    if (!inverted) continue;
    // Every pixel on its own: rows in parallel.
    ParallelRows(st, H, [&](int32_t y) {
      uint8_t* p = rows[y];
      for (size_t i = 0; i < stride; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
    });
  }
  RandomSetState(rnd.s);
  f.WriteBack(0);
}

}  // namespace

void FilterColorShower1(EffectState& st) { ColorShower(st, Fold::Clamp, false); }
void FilterColorShower1Inverted(EffectState& st) { ColorShower(st, Fold::Clamp, true); }
void FilterColorShower2(EffectState& st) { ColorShower(st, Fold::ZeroThenMod, false); }
void FilterColorShower2Inverted(EffectState& st) { ColorShower(st, Fold::ZeroThenMod, true); }
void FilterColorShower3(EffectState& st) { ColorShower(st, Fold::AbsMod, false); }
void FilterColorShower3Inverted(EffectState& st) { ColorShower(st, Fold::AbsMod, true); }
void FilterColorShower4(EffectState& st) { ColorShower(st, Fold::LowByte, false); }
void FilterColorShower4Inverted(EffectState& st) { ColorShower(st, Fold::LowByte, true); }

}  // namespace kavrin
