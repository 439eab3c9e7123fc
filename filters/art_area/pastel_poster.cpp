// Pastel, poster, lithograph and watercolour 1: the cross rank cycles with a level cut, a
// selective average or a full saturation between them.
#include "base/pixel.h"
#include "base/random.h"
#include "filters/art_area/art_area.h"
#include "filters/art_area/art_steps.h"
#include "filters/art_area/posterize.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

// Pastel: P4 iterations of a cross rank cycle, the selective cross average A into B and its
// copy back; the edge-stressed member ends with the dark seams A into B.
void PastelRun(EffectState& st, RankRule rule, bool seed, bool edgeStress) {
  RunFrame f(st, 2);
  const int32_t tr = st.P(1), tg = st.P(2), tb = st.P(3), iterations = st.P(4);
  if (seed) RandomSeedFromClock();
  const int32_t w = f.Width(), h = f.Height();
  for (int32_t it = 0; it < iterations; ++it) {
    CrossMedianCycle(f, 0, 1, rule);
    uint8_t* const* a = f.Rows(0);
    ParallelRows(st, h, [&](int32_t y) { SelectiveCrossAverageRow(a, f.Row(1, y), w, h, y, tr, tg, tb); });
    CopyPass(f, 1, 0);
  }
  if (edgeStress) EdgeStressPass(f, 0, 1);
  f.WriteBack(1);
}

// The level cut of every pixel, A into B, one row loop.
void LevelCutPass(RunFrame& f, int32_t levels) {
  const auto table = PosterizeTable(levels);
  const int32_t w = f.Width(), h = f.Height();
  ParallelRows(f.State(), h, [&](int32_t y) { PosterizeRow(table, f.Row(0, y), f.Row(1, y), w); });
}

// Poster: level cut, copy back, P2 cross rank cycles, optionally the dark seams.
void PosterRun(EffectState& st, RankRule rule, bool seed, bool edgeStress) {
  RunFrame f(st, 2);
  const int32_t levels = st.P(1), cycles = st.P(2);
  if (seed) RandomSeedFromClock();
  LevelCutPass(f, levels);
  CopyPass(f, 1, 0);
  for (int32_t i = 0; i < cycles; ++i) CrossMedianCycle(f, 0, 1, rule);
  if (edgeStress) EdgeStressPass(f, 0, 1);
  f.WriteBack(1);
}

// Lithograph: as the poster, with the copy of every cycle replaced by full saturation B into A.
void LithographRun(EffectState& st, RankRule rule, bool seed, bool edgeStress) {
  RunFrame f(st, 2);
  const int32_t levels = st.P(1), cycles = st.P(2);
  if (seed) RandomSeedFromClock();
  const int32_t w = f.Width(), h = f.Height();
  LevelCutPass(f, levels);
  CopyPass(f, 1, 0);
  ScratchPerThread<ColourMemo> memos;
  for (int32_t i = 0; i < cycles; ++i) {
    CrossMedianPass(f, 0, 1, rule);
    ParallelRows(st, h, [&](int32_t y) {
      ColourMemo& memo = memos.local();
      const uint8_t* s = f.Row(1, y);
      uint8_t* d = f.Row(0, y);
      for (int32_t x = 0; x < w; ++x) {
        const int32_t o = x * 3;
        const uint32_t key = s[o] | (s[o + 1] << 8) | (static_cast<uint32_t>(s[o + 2]) << 16);
        const uint32_t v = memo.Get(key, [&] {
          int32_t r = s[o + 2], g = s[o + 1], b = s[o];
          SaturateFully(r, g, b);
          return static_cast<uint32_t>(b | (g << 8) | (r << 16));
        });
        d[o] = static_cast<uint8_t>(v);
        d[o + 1] = static_cast<uint8_t>(v >> 8);
        d[o + 2] = static_cast<uint8_t>(v >> 16);
      }
    });
  }
  if (edgeStress) {
    EdgeStressPass(f, 0, 1);
    f.WriteBack(1);
  } else {
    f.WriteBack(0);
  }
}

void WatercolorRun(EffectState& st, RankRule rule) {
  RunFrame f(st, 2);
  const int32_t cycles = st.P(1);
  for (int32_t i = 0; i < cycles; ++i) CrossMedianCycle(f, 0, 1, rule);
  f.WriteBack(1);
}

}  // namespace

void FilterPastelEdgeStressed(EffectState& st) { PastelRun(st, RankRule::Median, false, true); }
void FilterPastelJaggyStressed(EffectState& st) { PastelRun(st, RankRule::Random, true, false); }
void FilterPastelLight(EffectState& st) { PastelRun(st, RankRule::Upper, false, false); }
void FilterPastelDark(EffectState& st) { PastelRun(st, RankRule::Lower, false, false); }
void FilterPastel(EffectState& st) { PastelRun(st, RankRule::Median, false, false); }

void FilterPosterEdgeStressed(EffectState& st) { PosterRun(st, RankRule::Median, false, true); }
void FilterPosterJaggyStressed(EffectState& st) { PosterRun(st, RankRule::Random, true, false); }
void FilterPosterLight(EffectState& st) { PosterRun(st, RankRule::Upper, false, false); }
void FilterPosterDark(EffectState& st) { PosterRun(st, RankRule::Lower, false, false); }
void FilterPoster(EffectState& st) { PosterRun(st, RankRule::Median, false, false); }

void FilterLithographEdgeStressed(EffectState& st) { LithographRun(st, RankRule::Median, false, true); }
void FilterLithographJaggyStressed(EffectState& st) { LithographRun(st, RankRule::Random, true, false); }
void FilterLithographLight(EffectState& st) { LithographRun(st, RankRule::Upper, false, false); }
void FilterLithographDark(EffectState& st) { LithographRun(st, RankRule::Lower, false, false); }
void FilterLithograph(EffectState& st) { LithographRun(st, RankRule::Median, false, false); }

void FilterWatercolor1Light(EffectState& st) { WatercolorRun(st, RankRule::Upper); }
void FilterWatercolor1Dark(EffectState& st) { WatercolorRun(st, RankRule::Lower); }

}  // namespace kavrin
