// Colour shower: random white dots spread by an in-place recurrence over several passes; each
// interior pixel becomes a quarter of its eight neighbours (plus the dot) minus its own value,
// brought into 0..255 in one of four ways. The inverted members invert the whole picture after
// every pass. Seeds the shared generator from the clock.
#include <cstdlib>

#include "app/random.h"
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

template <Fold fold>
void ShowerRow(const uint8_t* up, uint8_t* mid, const uint8_t* down, int32_t W, int32_t dots) {
  for (int32_t x = 1; x < W - 1; ++x) {
    const int32_t e = RandomNext() % 10001 <= dots ? 255 : 0;
    const size_t l = static_cast<size_t>(x - 1) * 3;
    for (size_t c = 0; c < 3; ++c) {
      const size_t m = l + 3 + c, r = l + 6 + c;
      const int32_t s = e + up[l + c] + up[m] + up[r] + mid[l + c] + mid[r] + down[l + c] + down[m] + down[r];
      mid[m] = FoldValue(s / 4 - mid[m], fold);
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
  for (int32_t pass = 0; pass < passes; ++pass) {
    for (int32_t y = 1; y < H - 1; ++y) {
      row(rows[y - 1], rows[y], rows[y + 1], W, dots);
      y = f.StepUp(y, H);
    }
    if (!inverted) continue;
    for (int32_t y = 0; y < H; ++y) {
      uint8_t* p = rows[y];
      for (size_t i = 0; i < stride; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
      y = f.StepUp(y, H);
    }
  }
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
