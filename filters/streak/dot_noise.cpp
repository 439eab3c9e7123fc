// Dot noise, sesame noise and mist spray: single pixels chosen by a draw against a density and
// treated by random offsets, a fixed colour, fixed offsets or one random grey offset. All but
// mist spray seed the shared generator from the clock; mist spray goes on from earlier draws.
#include <vector>

#include "base/pixel.h"
#include "base/random.h"
#include "base/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

enum class Dot { Random, Overpaint, ColorOffset, Sesame };

// A random amount 0 .. n-1 with a sign drawn first (an odd draw adds).
inline int32_t SignedAmount(RowRandom& rnd, int32_t n) {
  const bool plus = rnd.Next() % 2 != 0;
  const int32_t d = rnd.Below(n);
  return plus ? d : -d;
}

inline int32_t Sum(int32_t v, int64_t d) {
  const int64_t s = v + d;
  return static_cast<int32_t>(s < -256 ? -256 : (s > 511 ? 511 : s));  // clamped below anyway
}

void DotNoise(EffectState& st, Dot kind, bool seed) {
  const int32_t density = st.P(1);
  const int32_t pr = st.P(2), pg = st.P(3), pb = st.P(4);
  const int32_t modulus = kind == Dot::Sesame ? 1001 : 101;
  if (seed) RandomSeedFromClock();
  RunFrame f(st, 1);  // in place: a pixel depends on itself and the draws only
  const int32_t W = f.Width(), H = f.Height();
  // The draws of a chosen pixel after its choice: a sign and an amount per signed offset.
  auto signedDraws = [](int32_t n) { return n > 0 ? 2 : 1; };
  const int32_t extra = kind == Dot::Random ? signedDraws(pr) + signedDraws(pg) + signedDraws(pb)
                        : kind == Dot::Sesame ? signedDraws(pr)
                                              : 0;
  // The rows run in parallel, each from the generator state the rows above it leave, found by
  // making the draws alone first: a choice per pixel and `extra` more for a chosen one.
  std::vector<uint64_t> states(static_cast<size_t>(H) + 1);
  {
    RowRandom rnd{RandomGetState()};
    for (int32_t y = 0; y < H; ++y) {
      states[static_cast<size_t>(y)] = rnd.s;
      for (int32_t x = 0; x < W; ++x)
        if (rnd.Next() % modulus <= density)
          for (int32_t k = 0; k < extra; ++k) rnd.Next();
    }
    states[static_cast<size_t>(H)] = rnd.s;
  }
  RandomSetState(states.back());
  ParallelRows(st, H, [&](int32_t y) {
    RowRandom rnd{states[static_cast<size_t>(y)]};
    uint8_t* row = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x) {
      if (rnd.Next() % modulus > density) continue;  // not chosen: clamping leaves it as it is
      uint8_t* p = row + static_cast<size_t>(x) * 3;
      int32_t r = p[2], g = p[1], b = p[0];
      switch (kind) {
        case Dot::Random:
          r = Sum(r, SignedAmount(rnd, pr));
          g = Sum(g, SignedAmount(rnd, pg));
          b = Sum(b, SignedAmount(rnd, pb));
          break;
        case Dot::Overpaint:
          r = pr, g = pg, b = pb;
          break;
        case Dot::ColorOffset:
          r = Sum(r, pr), g = Sum(g, pg), b = Sum(b, pb);
          break;
        case Dot::Sesame: {
          const int32_t e = SignedAmount(rnd, pr);
          r = Sum(r, e), g = Sum(g, e), b = Sum(b, e);
          break;
        }
      }
      ClampChannels(r, g, b);
      p[0] = static_cast<uint8_t>(b), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(r);
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterDotNoiseAddRandom(EffectState& st) { DotNoise(st, Dot::Random, true); }
void FilterDotNoiseAddOverpaint(EffectState& st) { DotNoise(st, Dot::Overpaint, true); }
void FilterDotNoiseAddColorOffset(EffectState& st) { DotNoise(st, Dot::ColorOffset, true); }
void FilterSesameNoise(EffectState& st) { DotNoise(st, Dot::Sesame, true); }
void FilterMistSpray(EffectState& st) { DotNoise(st, Dot::Overpaint, false); }

}  // namespace kavrin
