// Wind and gust: wherever the grey level falls by more than P1 from one pixel to the next along
// the direction of travel, a colour taken at that step is carried on over a streak of random
// length: faded back into the picture (wind) or repeated unchanged (gust). Variant 1 carries the
// pixel before the step, variant 2 the pixel after it. The last position of every line is never
// written. Seeds the shared generator from the clock; one draw per streak.
#include <vector>

#include "base/numeric.h"
#include "base/random.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::LineScan;
using streak::Travel;

enum class Measure { Weighted, Average, Lightness };

// The weighted grey's products per channel value: ((R × 29.9 + G × 58.7) + B × 11.4) × 0.01 then
// costs two additions and a product, with the same extended-precision values.
struct WeightedTable {
  long double r[256], g[256], b[256];
  WeightedTable() {
    for (int v = 0; v < 256; ++v) {
      r[v] = static_cast<long double>(v) * static_cast<long double>(29.9);
      g[v] = static_cast<long double>(v) * static_cast<long double>(58.7);
      b[v] = static_cast<long double>(v) * static_cast<long double>(11.4);
    }
  }
};

template <Measure M>
struct Level;
template <>
struct Level<Measure::Weighted> {
  using T = long double;
  const WeightedTable& w;
  T operator()(const uint8_t* p) const { return ((w.r[p[2]] + w.g[p[1]]) + w.b[p[0]]) * 0.01L; }
  // r + ((D − P1) × 0.125 + P2), truncated.
  static int64_t Length(int32_t r, T d, int32_t p1, int32_t p2) {
    return ToInt(static_cast<long double>(r) + ((d - p1) * 0.125L + p2));
  }
};
template <>
struct Level<Measure::Average> {
  using T = int32_t;
  T operator()(const uint8_t* p) const { return p[0] + p[1] + p[2]; }
  static int64_t Length(int32_t r, T d, int32_t p1, int32_t p2) { return int64_t{r} + p2 + (int64_t{d} - p1) / 8; }
};
template <>
struct Level<Measure::Lightness> {
  using T = int32_t;
  T operator()(const uint8_t* p) const {
    int32_t mx = p[0], mn = p[0];
    for (int c = 1; c < 3; ++c) {
      if (p[c] > mx) mx = p[c];
      if (p[c] < mn) mn = p[c];
    }
    return (mx + mn) / 2;
  }
  static int64_t Length(int32_t r, T d, int32_t p1, int32_t p2) { return int64_t{r} + p2 + (int64_t{d} - p1) / 8; }
};

// The lines run in parallel: the steps (flags) are found for every line first, the lines are
// walked in order for the generator state each starts with (one draw per streak), and then every
// line is written from its own state.
template <Measure M, bool Fade>
void StreakRule(EffectState& st, int variant, Travel travel, const Level<M>& level) {
  const int32_t p1 = st.P(1), p2 = st.P(2);
  RunFrame f(st, 2);  // 0: input, 1: output
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(1);
  const LineScan scan(travel, W, H);
  const uint8_t* in = f.Copy(0).Bits();
  uint8_t* out = f.Copy(1).Bits();
  using T = typename Level<M>::T;
  const T threshold = static_cast<T>(p1);
  const int32_t positions = scan.len - 1;  // the last position of a line is never tested
  const auto flags = streak::LineStepFlags(st, scan, in, level, [threshold](T lp, T next) { return lp - next > threshold; });
  // The streak's length at a step at position k of a line, from the draw made there.
  auto length = [&](ptrdiff_t at, RowRandom& rnd) {
    const T d = level(in + at) - level(in + at + scan.step);
    const int32_t r = rnd.Below(p2);
    return Level<M>::Length(r, d, p1, p2);
  };
  const std::vector<uint64_t> states = streak::FlaggedLineStates(
      RandomGetState(), scan.lines, positions, flags.get(), [&](int32_t line, int32_t k, RowRandom& rnd) {
        const int64_t len = length(scan.Start(line) + static_cast<ptrdiff_t>(k) * scan.step, rnd);
        return len > 0 ? len : int64_t{0};
      });
  RandomSetState(states.back());
  ParallelRows(st, scan.lines, [&](int32_t line) {
    RowRandom rnd{states[static_cast<size_t>(line)]};
    const uint8_t* fl = flags.get() + static_cast<size_t>(line) * static_cast<size_t>(positions);
    ptrdiff_t at = scan.Start(line);
    int64_t remaining = 0, len = 0;
    uint8_t colour[3] = {0, 0, 0};
    for (int32_t k = 0; k < positions; ++k, at += scan.step) {
      if (remaining > 0) {
        const uint8_t* p = in + at;
        uint8_t* o = out + at;
        if constexpr (Fade) {
          if (len < (int64_t{1} << 23)) {  // every product below 2^31: the same quotients in int32_t
            const int32_t l = static_cast<int32_t>(len), m = static_cast<int32_t>(remaining);
            for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((l - m) * p[c] / l + colour[c] * m / l);
          } else {
            for (int c = 0; c < 3; ++c)
              o[c] = static_cast<uint8_t>((len - remaining) * p[c] / len + colour[c] * remaining / len);
          }
        } else {
          o[0] = colour[0], o[1] = colour[1], o[2] = colour[2];
        }
        --remaining;
        continue;
      }
      if (!fl[k]) continue;  // no step here: the position keeps its own colour
      len = length(at, rnd);
      remaining = len;
      const uint8_t* c = variant == 1 ? in + at : in + at + scan.step;
      colour[0] = c[0], colour[1] = c[1], colour[2] = c[2];
      // The position at the step keeps its own colour.
    }
  });
  f.WriteBack(1);
}

template <bool Fade>
void Wind(EffectState& st, int variant, Measure measure, Travel travel) {
  RandomSeedFromClock();
  switch (measure) {
    case Measure::Weighted: {
      static const WeightedTable table;
      return StreakRule<Measure::Weighted, Fade>(st, variant, travel, Level<Measure::Weighted>{table});
    }
    case Measure::Average:
      return StreakRule<Measure::Average, Fade>(st, variant, travel, Level<Measure::Average>{});
    case Measure::Lightness:
      return StreakRule<Measure::Lightness, Fade>(st, variant, travel, Level<Measure::Lightness>{});
  }
}

constexpr Measure kW = Measure::Weighted, kA = Measure::Average, kL = Measure::Lightness;
constexpr Travel kRL = Travel::RightToLeft, kBT = Travel::BottomToTop, kLR = Travel::LeftToRight,
                 kTB = Travel::TopToBottom;

}  // namespace

void FilterWind1WeightedRightToLeft(EffectState& st) { Wind<true>(st, 1, kW, kRL); }
void FilterWind1WeightedBottomToTop(EffectState& st) { Wind<true>(st, 1, kW, kBT); }
void FilterWind1WeightedLeftToRight(EffectState& st) { Wind<true>(st, 1, kW, kLR); }
void FilterWind1WeightedTopToBottom(EffectState& st) { Wind<true>(st, 1, kW, kTB); }
void FilterWind1AverageRightToLeft(EffectState& st) { Wind<true>(st, 1, kA, kRL); }
void FilterWind1AverageBottomToTop(EffectState& st) { Wind<true>(st, 1, kA, kBT); }
void FilterWind1AverageLeftToRight(EffectState& st) { Wind<true>(st, 1, kA, kLR); }
void FilterWind1AverageTopToBottom(EffectState& st) { Wind<true>(st, 1, kA, kTB); }
void FilterWind1LightnessRightToLeft(EffectState& st) { Wind<true>(st, 1, kL, kRL); }
void FilterWind1LightnessBottomToTop(EffectState& st) { Wind<true>(st, 1, kL, kBT); }
void FilterWind1LightnessLeftToRight(EffectState& st) { Wind<true>(st, 1, kL, kLR); }
void FilterWind1LightnessTopToBottom(EffectState& st) { Wind<true>(st, 1, kL, kTB); }
void FilterWind2WeightedRightToLeft(EffectState& st) { Wind<true>(st, 2, kW, kRL); }
void FilterWind2WeightedBottomToTop(EffectState& st) { Wind<true>(st, 2, kW, kBT); }
void FilterWind2WeightedLeftToRight(EffectState& st) { Wind<true>(st, 2, kW, kLR); }
void FilterWind2WeightedTopToBottom(EffectState& st) { Wind<true>(st, 2, kW, kTB); }
void FilterWind2AverageRightToLeft(EffectState& st) { Wind<true>(st, 2, kA, kRL); }
void FilterWind2AverageBottomToTop(EffectState& st) { Wind<true>(st, 2, kA, kBT); }
void FilterWind2AverageLeftToRight(EffectState& st) { Wind<true>(st, 2, kA, kLR); }
void FilterWind2AverageTopToBottom(EffectState& st) { Wind<true>(st, 2, kA, kTB); }
void FilterWind2LightnessRightToLeft(EffectState& st) { Wind<true>(st, 2, kL, kRL); }
void FilterWind2LightnessBottomToTop(EffectState& st) { Wind<true>(st, 2, kL, kBT); }
void FilterWind2LightnessLeftToRight(EffectState& st) { Wind<true>(st, 2, kL, kLR); }
void FilterWind2LightnessTopToBottom(EffectState& st) { Wind<true>(st, 2, kL, kTB); }

void FilterGust1WeightedRightToLeft(EffectState& st) { Wind<false>(st, 1, kW, kRL); }
void FilterGust1WeightedBottomToTop(EffectState& st) { Wind<false>(st, 1, kW, kBT); }
void FilterGust1WeightedLeftToRight(EffectState& st) { Wind<false>(st, 1, kW, kLR); }
void FilterGust1WeightedTopToBottom(EffectState& st) { Wind<false>(st, 1, kW, kTB); }
void FilterGust1AverageRightToLeft(EffectState& st) { Wind<false>(st, 1, kA, kRL); }
void FilterGust1AverageBottomToTop(EffectState& st) { Wind<false>(st, 1, kA, kBT); }
void FilterGust1AverageLeftToRight(EffectState& st) { Wind<false>(st, 1, kA, kLR); }
void FilterGust1AverageTopToBottom(EffectState& st) { Wind<false>(st, 1, kA, kTB); }
void FilterGust1LightnessRightToLeft(EffectState& st) { Wind<false>(st, 1, kL, kRL); }
void FilterGust1LightnessBottomToTop(EffectState& st) { Wind<false>(st, 1, kL, kBT); }
void FilterGust1LightnessLeftToRight(EffectState& st) { Wind<false>(st, 1, kL, kLR); }
void FilterGust1LightnessTopToBottom(EffectState& st) { Wind<false>(st, 1, kL, kTB); }
void FilterGust2WeightedRightToLeft(EffectState& st) { Wind<false>(st, 2, kW, kRL); }
void FilterGust2WeightedBottomToTop(EffectState& st) { Wind<false>(st, 2, kW, kBT); }
void FilterGust2WeightedLeftToRight(EffectState& st) { Wind<false>(st, 2, kW, kLR); }
void FilterGust2WeightedTopToBottom(EffectState& st) { Wind<false>(st, 2, kW, kTB); }
void FilterGust2AverageRightToLeft(EffectState& st) { Wind<false>(st, 2, kA, kRL); }
void FilterGust2AverageBottomToTop(EffectState& st) { Wind<false>(st, 2, kA, kBT); }
void FilterGust2AverageLeftToRight(EffectState& st) { Wind<false>(st, 2, kA, kLR); }
void FilterGust2AverageTopToBottom(EffectState& st) { Wind<false>(st, 2, kA, kTB); }
void FilterGust2LightnessRightToLeft(EffectState& st) { Wind<false>(st, 2, kL, kRL); }
void FilterGust2LightnessBottomToTop(EffectState& st) { Wind<false>(st, 2, kL, kBT); }
void FilterGust2LightnessLeftToRight(EffectState& st) { Wind<false>(st, 2, kL, kLR); }
void FilterGust2LightnessTopToBottom(EffectState& st) { Wind<false>(st, 2, kL, kTB); }

}  // namespace kavrin
