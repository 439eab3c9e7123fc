// The heaviest radial remap filters and shape deformations on a 4000 × 3000 picture.
#include "bench/bench_support.h"

#include "filters/remap/remap.h"
#include "filters/wave/deform.h"

using namespace kavrin;

using kavrin::bench::Run;

// Registers bench::Run under Name, with the values after the filter braced into its slot list
// (slot 0 first). Iterations(1) fixes one timed call per benchmark instead of letting the library
// choose the count. Each result is therefore a single application of the filter to a fresh copy of
// the shared picture, including that copy.
#define KAVRIN_BENCH(Name, Fn, ...) \
  BENCHMARK_CAPTURE(Run, Name, Fn, {__VA_ARGS__})->Unit(benchmark::kMillisecond)->Iterations(1)

KAVRIN_BENCH(Tunnel1HQ, FilterTunnel1HQ, 10);
KAVRIN_BENCH(MirrorCircle4Horz, FilterMirrorCircle4Horz, 0);
// Three slots: 1000, 1000, 0 fill slots 0, 1 and 2.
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
