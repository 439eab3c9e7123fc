// Colour shower: random white dots spread by an in-place recurrence over several passes; each
// interior pixel becomes a quarter of its eight neighbours (plus the dot) minus its own value,
// brought into 0..255 in one of four ways. The inverted members invert the whole picture after
// every pass. Seeds the shared generator from the clock.
#include <emmintrin.h>

#include <cstdlib>
#include <vector>

#include "base/random.h"
#include "base/parallel_rows.h"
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
// the sums of those seven neighbours are made first for the whole row, sixteen bytes at a time,
// and only the chain through the left neighbour runs pixel by pixel. `dot` holds the row's dots
// (0 or 255 per pixel), `part` 3 × W sums.
template <Fold fold>
void ShowerRow(const uint8_t* __restrict up, uint8_t* __restrict mid, const uint8_t* __restrict down, int32_t W,
               const uint8_t* __restrict dot, int16_t* __restrict part) {
  if (W < 3) return;
  const size_t end = static_cast<size_t>(W - 1) * 3;  // the bytes 3 .. end − 1 are the interior's
  size_t i = 3;
  const __m128i zero = _mm_setzero_si128();
  auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  for (; i + 16 <= end; i += 16) {
    const __m128i v[7] = {load(up + i - 3), load(up + i),   load(up + i + 3),  load(mid + i + 3),
                          load(down + i - 3), load(down + i), load(down + i + 3)};
    __m128i lo = zero, hi = zero;
    for (const __m128i& x : v) {
      lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(x, zero));
      hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(x, zero));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(part + i), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(part + i + 8), hi);
  }
  for (; i < end; ++i)
    part[i] = static_cast<int16_t>(up[i - 3] + up[i] + up[i + 3] + mid[i + 3] + down[i - 3] + down[i] + down[i + 3]);
  // The sums are never negative: a shift gives their quarter.
  int32_t l0 = mid[0], l1 = mid[1], l2 = mid[2];
  for (i = 3; i < end; i += 3) {
    const int32_t e = dot[i / 3];
    const int32_t o0 = mid[i], o1 = mid[i + 1], o2 = mid[i + 2];
    const int32_t s0 = part[i] + e, s1 = part[i + 1] + e, s2 = part[i + 2] + e;
    l0 = FoldValue(static_cast<int32_t>(static_cast<uint32_t>(s0 + l0) >> 2) - o0, fold);
    l1 = FoldValue(static_cast<int32_t>(static_cast<uint32_t>(s1 + l1) >> 2) - o1, fold);
    l2 = FoldValue(static_cast<int32_t>(static_cast<uint32_t>(s2 + l2) >> 2) - o2, fold);
    mid[i] = static_cast<uint8_t>(l0), mid[i + 1] = static_cast<uint8_t>(l1), mid[i + 2] = static_cast<uint8_t>(l2);
  }
}

// The dots do not depend on the picture (one draw per interior pixel, W − 2 a row), so a pass
// makes them first in parallel rows, each from the generator state the rows before it leave;
// the rows themselves then run in order.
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
  const uint64_t perRow = W > 2 ? static_cast<uint64_t>(W - 2) : 0;
  const uint64_t s0 = RandomGetState();
  uint64_t rowsDone = 0;  // interior rows made, over all passes: the draws made so far / perRow
  const bool drawing = perRow > 0 && H > 2;
  const auto dot = streak::Scratch<uint8_t>(drawing ? static_cast<size_t>(W) * static_cast<size_t>(H) : 0);
  std::vector<int16_t> part(stride);
  for (int32_t pass = 0; pass < passes; ++pass) {
    if (drawing) {
      const uint64_t first = rowsDone;
      ParallelRows(st, H - 2, [&](int32_t r) {
        RowRandom rnd{RandomStateAfter(s0, (first + static_cast<uint64_t>(r)) * perRow)};
        uint8_t* d = dot.get() + static_cast<size_t>(r + 1) * static_cast<size_t>(W);
        for (int32_t x = 1; x < W - 1; ++x) d[x] = rnd.Next() % 10001 <= dots ? 255 : 0;
      }, RowProgress::PumpOnly);
    }
    for (int32_t y = 1; y < H - 1; ++y) {
      row(rows[y - 1], rows[y], rows[y + 1], W, !drawing ? nullptr : dot.get() + static_cast<size_t>(y) * static_cast<size_t>(W),
          part.data());
      ++rowsDone;
      y = f.StepUp(y, H);
    }
    if (!inverted) continue;
    // Every pixel on its own: rows in parallel.
    ParallelRows(st, H, [&](int32_t y) {
      uint8_t* p = rows[y];
      for (size_t i = 0; i < stride; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
    });
  }
  RandomSetState(RandomStateAfter(s0, rowsDone * perRow));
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
