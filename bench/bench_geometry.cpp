// The geometry engines on large documents: each resize method from 6000 × 4000 to half and to
// 150 %, rotation by 25.00° and 115.00° with and without quality, 1000-pixel shears and a canvas
// expansion of 4000 × 3000. Documents without a selection (the common case: the mask is written
// as 255), one with a selection for the cubic resize and the quality rotation. Each at 1 thread
// and at 8 (the argument): wall time, and the processor time of all threads (their ratio is the
// number of cores kept busy).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "base/parallel_rows.h"
#include "geometry/expand.h"
#include "geometry/resample.h"
#include "geometry/rotate.h"
#include "geometry/shear.h"

using namespace kavrin;

namespace {

// Freed pictures stay with the process and each benchmark runs once before it is timed, so that
// the iterations measure the engine and not the first touch of fresh pages (which costs more than
// the work itself on some virtual machines).
const bool kKeepMemory = [] {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return true;
}();

Bitmap Noise(int32_t w, int32_t h) {
  Bitmap b(w, h);
  uint32_t s = 1;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  }
  return b;
}

const Bitmap& Big() {
  static const Bitmap b = Noise(6000, 4000);
  return b;
}
const Bitmap& Photo() {
  static const Bitmap b = Noise(4000, 3000);
  return b;
}

// The document's selection: a mask of grey levels (every level, in a pattern).
const Bitmap& MaskOf(const Bitmap& img) {
  static const Bitmap big = Noise(6000, 4000), photo = Noise(4000, 3000);
  return img.Width() == 6000 ? big : photo;
}

// Runs `op` once to warm the memory, then times it at the benchmark's thread count.
template <class Op>
void Timed(benchmark::State& state, Op op) {
  ParallelRowsThreads threads(static_cast<int>(state.range(0)));
  op();
  for (auto _ : state) {
    PicturePair out = op();
    benchmark::DoNotOptimize(out.image.Bits());
  }
}

void Resize(benchmark::State& state, TScaleMethod method, int percent, bool selection) {
  const Bitmap& img = Big();
  const Bitmap* mask = selection ? &MaskOf(img) : nullptr;
  Timed(state, [&] {
    return ResampleDocument(img, mask, 6000 * percent / 100, 4000 * percent / 100, method, NullProgressSink::Instance());
  });
}

void Rotate(benchmark::State& state, int degrees, bool quality, bool selection) {
  const Bitmap& img = Photo();
  const Bitmap* mask = selection ? &MaskOf(img) : nullptr;
  Timed(state, [&] { return RotateDocument(img, mask, {degrees, 0, quality, {}}, NullProgressSink::Instance()); });
}

void Shear(benchmark::State& state, ShearAxis axis, bool quality) {
  const Bitmap& img = Photo();
  Timed(state, [&] { return ShearDocument(img, nullptr, {axis, 1000, quality, {}}, NullProgressSink::Instance()); });
}

void Expand(benchmark::State& state) {
  const Bitmap& img = Photo();
  Timed(state, [&] { return ExpandCanvas(img, nullptr, {300, 500, 200, 400}, {}, NullProgressSink::Instance()); });
}

}  // namespace

#define GEOMETRY_ROW(fn, name, ...) \
  BENCHMARK_CAPTURE(fn, name, __VA_ARGS__)->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)

GEOMETRY_ROW(Resize, NearestHalf, smNearest, 50, false);
GEOMETRY_ROW(Resize, Nearest150, smNearest, 150, false);
GEOMETRY_ROW(Resize, LinearHalf, smLinear, 50, false);
GEOMETRY_ROW(Resize, Linear150, smLinear, 150, false);
GEOMETRY_ROW(Resize, CubicHalf, smCubic, 50, false);
GEOMETRY_ROW(Resize, Cubic150, smCubic, 150, false);
GEOMETRY_ROW(Resize, Cubic150Selection, smCubic, 150, true);
GEOMETRY_ROW(Resize, LarHalf, smLar, 50, false);
GEOMETRY_ROW(Resize, Lar150, smLar, 150, false);
GEOMETRY_ROW(Rotate, Quality25, 25, true, false);
GEOMETRY_ROW(Rotate, Quality25Selection, 25, true, true);
GEOMETRY_ROW(Rotate, Plain25, 25, false, false);
GEOMETRY_ROW(Rotate, Quality115, 115, true, false);
GEOMETRY_ROW(Shear, Vertical1000, ShearAxis::Vertical, true);
GEOMETRY_ROW(Shear, Horizontal1000, ShearAxis::Horizontal, true);
GEOMETRY_ROW(Shear, VerticalPlain1000, ShearAxis::Vertical, false);
BENCHMARK(Expand)->Arg(1)->Arg(8)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
