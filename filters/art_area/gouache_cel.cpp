// Gouache, sponge and cel painting.
#include "base/pixel.h"
#include "base/random.h"
#include "filters/art_area/art_area.h"
#include "filters/art_area/art_steps.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

// Gouache and sponge: five block-painting cycles, five random cross rank cycles, one square
// median cycle, then the disc edge pass of radius 10. They never read the cancel flag.
void GouacheRun(EffectState& st, DiscApply apply) {
  RunFrame f(st, 2);
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3);
  RandomSeedFromClock();
  BlockPaintOptions o;
  o.sizeW = o.sizeH = p1;
  o.shape = BlockShape::Disc;
  o.bandStep = StepMode::ReportOnly;
  o.copyStep = StepMode::PumpOnly;
  for (int i = 0; i < 5; ++i) RandomBlockPaint(f, 0, 1, o);
  for (int i = 0; i < 5; ++i) CrossMedianCycle(f, 0, 1, RankRule::Random, StepMode::ReportOnly, StepMode::PumpOnly);
  SquareMedianCycle(f, 0, 1);
  DiscEdgePass(f, 0, 1, 10, p2, p3, apply, StepMode::ReportOnly);
  f.WriteBack(1);
}

// The saturation change of one B, G, R pixel through the 16-bit HLS conversions: toward full
// saturation for pct >= 0, toward grey below; returned as B | G << 8 | R << 16.
uint32_t CelSaturate(const uint8_t* p, int32_t p4, long double pct) {
  double hh, ll, ss;
  RgbToHls16(p[2] * 257, p[1] * 257, p[0] * 257, hh, ll, ss);
  const long double sat = ss;
  if (p4 >= 0) {
    ss = static_cast<double>(sat + (10000.0L - sat) * pct * 0.01L);
  } else {
    ss = static_cast<double>(sat + sat * pct * 0.01L);
  }
  int32_t r, g, b;
  HlsToRgb16(hh, ll, ss, r, g, b);
  r /= 256;
  g /= 256;
  b /= 256;
  ClampChannels(r, g, b, 0, 255, 0, 255, 0, 255);
  return static_cast<uint32_t>(b | (g << 8) | (r << 16));
}

// Cel: disc edge pass (subtract) A into B, saturation change B into A, cross rank cycles, and
// for the edge-stressed member the dark seams A into B.
void CelRun(EffectState& st, RankRule rule, bool edgeStress) {
  RunFrame f(st, 2);
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3), p4 = st.P(4), p5 = st.P(5);
  const int32_t w = f.Width(), h = f.Height();
  DiscEdgePass(f, 0, 1, p1, p2, p3, DiscApply::Subtract, StepMode::Cancellable);
  const long double pct = static_cast<long double>(p4);
  ScratchPerThread<ColourMemo> memos;
  ParallelRows(st, h, [&](int32_t y) {
    ColourMemo& memo = memos.local();
    const uint8_t* s = f.Row(1, y);
    uint8_t* d = f.Row(0, y);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t o = x * 3;
      const uint32_t key = s[o] | (s[o + 1] << 8) | (static_cast<uint32_t>(s[o + 2]) << 16);
      const uint32_t v = memo.Get(key, [&] { return CelSaturate(s + o, p4, pct); });
      d[o] = static_cast<uint8_t>(v);
      d[o + 1] = static_cast<uint8_t>(v >> 8);
      d[o + 2] = static_cast<uint8_t>(v >> 16);
    }
  });
  for (int32_t i = 0; i < p5; ++i) CrossMedianCycle(f, 0, 1, rule);
  if (edgeStress) EdgeStressPass(f, 0, 1);
  f.WriteBack(1);
}

}  // namespace

void FilterGouache(EffectState& st) { GouacheRun(st, DiscApply::Shift); }
void FilterSpongeLight(EffectState& st) { GouacheRun(st, DiscApply::Subtract); }
void FilterSpongeDark(EffectState& st) { GouacheRun(st, DiscApply::SubtractScaled); }

void FilterCelEdgeStressed(EffectState& st) { CelRun(st, RankRule::Median, true); }
void FilterCelJaggyStressed(EffectState& st) { CelRun(st, RankRule::Random, false); }
void FilterCelLight(EffectState& st) { CelRun(st, RankRule::Upper, false); }
void FilterCelDark(EffectState& st) { CelRun(st, RankRule::Lower, false); }
void FilterCel(EffectState& st) { CelRun(st, RankRule::Median, false); }

}  // namespace kavrin
