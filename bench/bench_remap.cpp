// The heaviest radial remap filters and shape deformations on a 4000 × 3000 picture.
#include <benchmark/benchmark.h>

#include "filters/remap/remap.h"
#include "filters/wave/deform.h"

using namespace kavrin;

namespace {

Bitmap Picture() {
  Bitmap b(4000, 3000);
  uint32_t s = 1;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  }
  return b;
}

const Bitmap& Shared() {
  static const Bitmap picture = Picture();
  return picture;
}

void Run(benchmark::State& state, void (*fn)(EffectState&), std::initializer_list<int32_t> params) {
  const Bitmap& in = Shared();
  for (auto _ : state) {
    EffectState st;
    st.EffectImage = in;
    int i = 0;
    for (int32_t p : params) st.EffectParams[static_cast<size_t>(i++)] = p;
    fn(st);
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

}  // namespace

#define KAVRIN_BENCH(Name, Fn, ...) \
  BENCHMARK_CAPTURE(Run, Name, Fn, {__VA_ARGS__})->Unit(benchmark::kMillisecond)->Iterations(1)

KAVRIN_BENCH(Tunnel1HQ, FilterTunnel1HQ, 10);
KAVRIN_BENCH(MirrorCircle4Horz, FilterMirrorCircle4Horz, 0);
KAVRIN_BENCH(MiracleCircleTanHQ, FilterMiracleCircleTanHQ, 1000, 1000, 0);
KAVRIN_BENCH(Lens1IgnoreOutsideHQ, FilterLens1IgnoreOutsideHQ, 100, 100);
KAVRIN_BENCH(Lens3KeepOutside, FilterLens3KeepOutside, 100, 100);
KAVRIN_BENCH(SwirlHQ, FilterSwirlHQ, 9000, 50, 100);
KAVRIN_BENCH(CircularRipple2AtPointCosHQ, FilterCircularRipple2AtPointCosHQ, 2000, 1500, 1000, 2000, 0);
KAVRIN_BENCH(CircularReflection3AtCenterTan, FilterCircularReflection3AtCenterTan, 1000, 2000, 0);
KAVRIN_BENCH(UprightTransform2VertCenterHQ, FilterUprightTransform2VertCenterHQ, 0);
KAVRIN_BENCH(MotionBlurRotateAtCenterSymmetric, FilterMotionBlurRotateAtCenterSymmetric, 10, 3000, 255, 255, 255);
KAVRIN_BENCH(MotionBlurZoom, FilterMotionBlurZoom, 2000, 1500, 10, 20, 1, 1);
KAVRIN_BENCH(CircleHorzHQ, FilterCircleHorzHQ, 100);
KAVRIN_BENCH(EllipseVert, FilterEllipseVert, 100);
KAVRIN_BENCH(CylinderPillowHQ, FilterCylinderPillowHQ, 100);
KAVRIN_BENCH(TriangleRightHQ, FilterTriangleRightHQ, 500, 100);
KAVRIN_BENCH(XLetterVertHQ, FilterXLetterVertHQ, 100);
