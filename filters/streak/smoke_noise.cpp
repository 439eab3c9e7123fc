// Smoke noise: a running colour walks along each row, is averaged with the input pixels around
// the same column of the row above and pushed up or down at random, and is written as grey or as
// colour; a second pass moves the result up one row and makes a new last row. The shared
// generator is not seeded.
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

enum class Smoke { Weighted, Average, Lightness, Color };

inline int32_t BelowOf(RowRandom& rnd, int32_t n) { return rnd.Below(n); }
inline int32_t BelowOf(RowRandom& rnd, const streak::DrawBelow& n) { return n(rnd); }

// One random step: a sign draw (odd adds), then the amount.
template <class Below>
inline int64_t SignedStep(RowRandom& rnd, const Below& strength) {
  const bool add = rnd.Next() % 2 != 0;
  const int32_t amount = BelowOf(rnd, strength);
  return add ? amount : -int64_t{amount};
}

// The running colour, red, green, blue.
struct Running {
  int64_t v[3];  // R, G, B

  // One random step on each channel in the order red, green, blue: a sign draw (odd adds), then
  // the amount.
  void Sweep(RowRandom& rnd, int32_t strength) {
    for (int64_t& c : v) c += SignedStep(rnd, strength);
  }
  void Clamp() {
    for (int64_t& c : v) c = c < 0 ? 0 : (c > 255 ? 255 : c);
  }
  // Blend with the pixels of the row above (bytes B, G, R) around column j of a row of width w.
  // The first and the last column take the two pixels there are; a row one pixel wide reads its
  // only pixel for the missing neighbour.
  void Blend(const uint8_t* up, int32_t j, int32_t w) {
    const size_t here = static_cast<size_t>(j) * 3;
    if (j == 0 || j == w - 1) {
      const int32_t other = j == 0 ? (w > 1 ? 1 : 0) : j - 1;
      const size_t o = static_cast<size_t>(other) * 3;
      for (int c = 0; c < 3; ++c) v[c] = (v[c] + up[here + 2 - c] + up[o + 2 - c]) / 3;
    } else {
      for (int c = 0; c < 3; ++c)
        v[c] = (v[c] + up[here + 2 - c] + up[here + 3 + 2 - c] + up[here - 3 + 2 - c]) / 4;
    }
  }
};

inline void Output(Smoke kind, int32_t r, int32_t g, int32_t b, uint8_t* dst) {
  int32_t level;
  switch (kind) {
    case Smoke::Weighted: level = GrayWeightedExt(r, g, b); break;
    case Smoke::Average: level = GrayAverage(r, g, b); break;
    case Smoke::Lightness: level = GrayLightness(r, g, b); break;
    default:
      dst[0] = static_cast<uint8_t>(b), dst[1] = static_cast<uint8_t>(g), dst[2] = static_cast<uint8_t>(r);
      return;
  }
  std::memset(dst, level, 3);
}

inline void Output(Smoke kind, const Running& run, uint8_t* dst) {
  Output(kind, static_cast<int32_t>(run.v[0]), static_cast<int32_t>(run.v[1]), static_cast<int32_t>(run.v[2]), dst);
}

// The draws of the first pass do not depend on the picture (two sweeps of three signed steps per
// pixel), so a band of rows has its steps made in parallel rows, each from the generator state
// the pixels before it leave; the running colour then walks the band. The two sweeps add their
// steps one after the other with no clamp between, so the sum of a pixel's six steps per channel
// is added at once (integer sums: the same numbers). The first pass writes the running colour;
// the grey members turn the rows it made to grey afterwards in parallel rows (the walk never
// reads them).
void SmokeNoise(EffectState& st, Smoke kind) {
  const int32_t strength = st.P(1);
  RunFrame f(st, 2);  // 0: input A, 1: output B
  const int32_t W = f.Width(), H = f.Height();
  const size_t stride = f.Copy(0).Stride();
  Running run;
  for (int64_t& c : run.v) c = RandomNext() % 255;

  const uint64_t perStep = strength > 0 ? 2 : 1;
  const uint64_t perPixel = 6 * perStep;
  const uint64_t s0 = RandomGetState();
  constexpr int32_t kBand = 32;
  const streak::DrawBelow below(strength);
  std::vector<int64_t> steps(static_cast<size_t>(kBand) * static_cast<size_t>(W) * 3);

  // First pass: output row i from input row i (row 0 adds whole pixels), into B.
  int32_t written = 0;  // rows of B the first pass has made
  for (int32_t i = 0; i < H; ++i) {
    if (i % kBand == 0) {
      const int32_t rows = std::min(kBand, H - i);
      ParallelRows(st, rows, [&](int32_t r) {
        const int32_t y = i + r;
        RowRandom rnd{RandomStateAfter(s0, perPixel * static_cast<uint64_t>(W) * static_cast<uint64_t>(y))};
        int64_t* out = steps.data() + static_cast<size_t>(r) * static_cast<size_t>(W) * 3;
        for (int32_t j = 0; j < W; ++j) {
          int64_t* d = out + static_cast<size_t>(j) * 3;
          for (int c = 0; c < 3; ++c) d[c] = SignedStep(rnd, below);
          for (int c = 0; c < 3; ++c) d[c] += SignedStep(rnd, below);
        }
      }, RowProgress::PumpOnly);
    }
    const int64_t* d = steps.data() + static_cast<size_t>(i % kBand) * static_cast<size_t>(W) * 3;
    const uint8_t* a = f.Row(0, i);
    const uint8_t* up = i > 0 ? f.Row(0, i - 1) : nullptr;
    uint8_t* b = f.Row(1, i);
    for (int32_t j = 0; j < W; ++j, d += 3) {
      const size_t px = static_cast<size_t>(j) * 3;
      if (!up) {
        for (int c = 0; c < 3; ++c) run.v[c] += a[px + 2 - c];
      } else {
        run.Blend(up, j, W);
      }
      for (int c = 0; c < 3; ++c) run.v[c] += d[c];
      run.Clamp();
      Output(Smoke::Color, run, b + px);
    }
    written = i + 1;
    i = f.StepUp(i, H);
  }
  if (kind != Smoke::Color)
    ParallelRows(st, written, [&](int32_t i) {
      uint8_t* b = f.Row(1, i);
      for (int32_t j = 0; j < W; ++j) {
        uint8_t* p = b + static_cast<size_t>(j) * 3;
        Output(kind, p[2], p[1], p[0], p);
      }
    }, RowProgress::PumpOnly);
  RowRandom rnd{RandomStateAfter(s0, perPixel * static_cast<uint64_t>(W) * static_cast<uint64_t>(written))};

  // Second pass, in place on B: every row takes the row below it; the last row is made anew
  // from the rewritten row above it.
  for (int32_t i = 0; i < H; ++i) {
    uint8_t* b = f.Row(1, i);
    if (i < H - 1) {
      const uint8_t* below = f.Row(1, i + 1);
      if (i + 1 < written || kind == Smoke::Color) {
        // Rows the first pass made hold its outputs, which the output leaves as they are (a
        // grey measure of a grey pixel is its level).
        if (stride) std::memcpy(b, below, stride);
      } else {
        for (int32_t j = 0; j < W; ++j) {
          const uint8_t* p = below + static_cast<size_t>(j) * 3;
          Output(kind, p[2], p[1], p[0], b + static_cast<size_t>(j) * 3);
        }
      }
      if (W > 0) {
        const uint8_t* last = below + static_cast<size_t>(W - 1) * 3;
        run.v[0] = last[2], run.v[1] = last[1], run.v[2] = last[0];
      }
    } else if (i > 0) {
      const uint8_t* up = f.Row(1, i - 1);
      for (int32_t j = 0; j < W; ++j) {
        run.Blend(up, j, W);
        run.Sweep(rnd, strength);
        run.Clamp();
        Output(kind, run, b + static_cast<size_t>(j) * 3);
      }
    }
    // A picture one row high: its only row has no row above and keeps what the first pass made.
    i = f.StepUp(i, H);
  }
  RandomSetState(rnd.s);
  f.WriteBack(1);
}

}  // namespace

void FilterSmokeNoiseGrayWeighted(EffectState& st) { SmokeNoise(st, Smoke::Weighted); }
void FilterSmokeNoiseGrayAverage(EffectState& st) { SmokeNoise(st, Smoke::Average); }
void FilterSmokeNoiseGrayLightness(EffectState& st) { SmokeNoise(st, Smoke::Lightness); }
void FilterSmokeNoiseColor(EffectState& st) { SmokeNoise(st, Smoke::Color); }

}  // namespace kavrin
