// The mask engines on a 4000 × 3000 mask: blur (plain r = 20, weighting 2 at r = 10), one hole
// removal pass with 8 neighbours, a near-colour selection of a one-colour picture and a lasso
// around 3000 × 3000.
#include <benchmark/benchmark.h>

#include "app/main_state.h"
#include "base/progress.h"
#include "mask/mask_blur.h"
#include "mask/mask_hole.h"
#include "mask/mask_select.h"
#include "tools/tool_settings.h"

namespace kavrin {
namespace {

// A grey mask of soft discs on an unselected ground.
const Bitmap& SharedMask() {
  static const Bitmap mask = [] {
    Bitmap b(4000, 3000);
    for (int32_t y = 0; y < b.Height(); ++y) {
      uint8_t* p = b.ScanLine(y);
      for (int32_t x = 0; x < b.Width(); ++x, p += 3) {
        const int32_t dx = x % 500 - 250, dy = y % 500 - 250, d = dx * dx + dy * dy;
        const uint8_t v = static_cast<uint8_t>(d < 40000 ? 0 : d > 60000 ? 255 : (d - 40000) * 255 / 20000);
        p[0] = p[1] = p[2] = v;
      }
    }
    return b;
  }();
  return mask;
}

// The result goes into one picture kept across iterations: the engines' own work, without the
// first touch of a fresh 36 MB result (which the *Fresh variants include).
void BlurInto(benchmark::State& state, int32_t sort, int32_t r, bool fresh) {
  Bitmap out;
  for (auto _ : state) {
    if (fresh) out = Bitmap();
    BlurMask(SharedMask(), out, sort, r, 0, NullProgressSink::Instance());
    benchmark::DoNotOptimize(out.Bits());
  }
}
void BM_BlurPlainR20(benchmark::State& state) { BlurInto(state, 0, 20, false); }
void BM_BlurPlainR20Fresh(benchmark::State& state) { BlurInto(state, 0, 20, true); }
void BM_BlurWeighting2R10(benchmark::State& state) { BlurInto(state, 2, 10, false); }
BENCHMARK(BM_BlurPlainR20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurPlainR20Fresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurWeighting2R10)->Unit(benchmark::kMillisecond);

void HoleInto(benchmark::State& state, bool fresh) {
  Bitmap out;
  for (auto _ : state) {
    if (fresh) out = Bitmap();
    RemoveMaskHoles(SharedMask(), out, true, 1, NullProgressSink::Instance());
    benchmark::DoNotOptimize(out.Bits());
  }
}
void BM_HoleN8OnePass(benchmark::State& state) { HoleInto(state, false); }
void BM_HoleN8OnePassFresh(benchmark::State& state) { HoleInto(state, true); }
BENCHMARK(BM_HoleN8OnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoleN8OnePassFresh)->Unit(benchmark::kMillisecond);

struct Doc {
  MainState m;
  Doc() {
    ResetAllToolSettings(m);
    m.DocImage.SetSize(4000, 3000, 90, 90, 90);
    m.BackupImage = m.DocImage;
    m.DocMask.SetSize(4000, 3000, 255, 255, 255);
    m.ImageWidth = 4000;
    m.ImageHeight = 3000;
  }
};

void BM_NearColorOneColour(benchmark::State& state) {
  Doc d;
  const Bitmap blank = d.m.DocMask;
  for (auto _ : state) {
    state.PauseTiming();
    d.m.DocMask = blank;
    state.ResumeTiming();
    d.m.StrokeFrom = {2000, 1500};
    MaskNearColor(d.m);
  }
}
BENCHMARK(BM_NearColorOneColour)->Unit(benchmark::kMillisecond);

void BM_Lasso3000(benchmark::State& state) {
  Doc d;
  const Bitmap blank = d.m.DocMask;
  for (auto _ : state) {
    state.PauseTiming();
    d.m.DocMask = blank;
    state.ResumeTiming();
    d.m.BackupMask = d.m.DocMask;
    ClearLassoMask(d.m);
    d.m.StrokeTo = {500, 0};
    d.m.MousePoint = {500, 0};
    for (TPoint p : {TPoint{500, 0}, TPoint{3499, 0}, TPoint{3499, 2999}, TPoint{500, 2999}}) LassoSegment(d.m, p.x, p.y);
    LassoSegment(d.m, d.m.MousePoint.x, d.m.MousePoint.y);
    LassoFill(d.m);
  }
}
BENCHMARK(BM_Lasso3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrin
