// The mask engines on a 4000 × 3000 mask: blur (plain r = 20, weighting 2 at r = 10), one hole
// removal pass with 8 neighbours, a near-colour selection of a one-colour picture and a lasso
// around 3000 × 3000. The blur and hole rows run at the thread count of their argument (1 and 8),
// timed by the wall clock with the CPU time of the whole process beside it (CPU / wall: the cores
// a run kept busy).
#include <benchmark/benchmark.h>

#include "app/main_state.h"
#include "base/parallel_rows.h"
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
  const ParallelRowsThreads threads(static_cast<int>(state.range(0)));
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
void Threads(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(8)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_BlurPlainR20)->Apply(Threads);
BENCHMARK(BM_BlurPlainR20Fresh)->Apply(Threads);
BENCHMARK(BM_BlurWeighting2R10)->Apply(Threads);

void HoleInto(benchmark::State& state, bool fresh, int32_t passes = 1) {
  const ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  Bitmap out;
  for (auto _ : state) {
    if (fresh) out = Bitmap();
    RemoveMaskHoles(SharedMask(), out, true, passes, NullProgressSink::Instance());
    benchmark::DoNotOptimize(out.Bits());
  }
}
void BM_HoleN8OnePass(benchmark::State& state) { HoleInto(state, false); }
void BM_HoleN8OnePassFresh(benchmark::State& state) { HoleInto(state, true); }
void BM_HoleN8FivePasses(benchmark::State& state) { HoleInto(state, false, 5); }
BENCHMARK(BM_HoleN8OnePass)->Apply(Threads);
BENCHMARK(BM_HoleN8OnePassFresh)->Apply(Threads);
BENCHMARK(BM_HoleN8FivePasses)->Apply(Threads);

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
