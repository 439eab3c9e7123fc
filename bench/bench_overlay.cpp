// The picture-overlay engines on 4000 × 3000: the border with the pattern fill (frame layer and
// fill), a mark enlarged 4 × with its key colour and stamped in the centre, and the shape
// deformation by rows and by columns (background, shape map, deformation, blend). One thread.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "effects/edge_create.h"
#include "effects/mark.h"
#include "effects/pattern.h"
#include "effects/shape_deform.h"

namespace {

using namespace kavrin;

constexpr int32_t W = 4000, H = 3000;

// 320 × 240 with a dark rim shading to white inside, like the shipped frames.
Bitmap Frame() {
  Bitmap f(320, 240);
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const int32_t d = std::min(std::min(x, 319 - x), std::min(y, 239 - y));
      const uint8_t v = static_cast<uint8_t>(d >= 32 ? 255 : d * 8);
      uint8_t* p = f.Pixel(x, y);
      p[0] = p[1] = p[2] = v;
    }
  return f;
}

// 200 × 150 mark: key-colour background, a dark ring.
Bitmap Mark() {
  Bitmap m;
  m.SetSize(200, 150, 0, 255, 0);
  for (int32_t y = 0; y < 150; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      const int32_t dx = x - 100, dy = y - 75, r2 = dx * dx + dy * dy;
      if (r2 < 70 * 70 && r2 > 40 * 40) {
        uint8_t* p = m.Pixel(x, y);
        p[0] = 20;
        p[1] = 30;
        p[2] = static_cast<uint8_t>(x);
      }
    }
  return m;
}

// 320 × 240 shape: a dark ellipse.
Bitmap Shape() {
  Bitmap s;
  s.SetSize(320, 240, 255, 255, 255);
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const double dx = (x - 160) / 150.0, dy = (y - 120) / 110.0;
      if (dx * dx + dy * dy < 1) std::fill(s.Pixel(x, y), s.Pixel(x, y) + 3, uint8_t{0});
    }
  return s;
}

const Bitmap& DocumentPattern() {
  static const Bitmap p = [] {
    Bitmap tex(64, 64);
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) {
        uint8_t* q = tex.Pixel(x, y);
        q[0] = static_cast<uint8_t>(x * 4);
        q[1] = static_cast<uint8_t>(y * 4);
        q[2] = static_cast<uint8_t>((x ^ y) * 4);
      }
    return BuildPattern(tex, 100, 0, false, false, W, H);
  }();
  return p;
}

void BorderWithPattern(benchmark::State& state) {
  const Bitmap& src = bench::SharedPhoto();
  const Bitmap frame = Frame();
  const Bitmap& pattern = DocumentPattern();
  PictureFill fill;
  fill.pattern = true;
  for (auto _ : state) {
    Bitmap out = EdgeCreateFramed(src, Bitmap(), frame, {W, H, 0, 0}, pattern, fill, NullProgressSink::Instance());
    benchmark::DoNotOptimize(out.Bits());
  }
}
BENCHMARK(BorderWithPattern)->Unit(benchmark::kMillisecond);

void MarkFourTimes(benchmark::State& state) {
  const Bitmap& src = bench::SharedPhoto();
  const Bitmap mark = Mark();
  MarkSettings s;  // key colour left out, own colours
  for (auto _ : state) {
    Bitmap out = src;
    const Bitmap stamp = ResampleMark(mark, 800, 600, true, &NullProgressSink::Instance());
    StampMark(out, Bitmap(), stamp, Bitmap(), MarkPosition(MarkBase::Centre, W, H, 800, 600), s,
              NullProgressSink::Instance());
    benchmark::DoNotOptimize(out.Bits());
  }
}
BENCHMARK(MarkFourTimes)->Unit(benchmark::kMillisecond);

void ShapeDeformation(benchmark::State& state, bool rows) {
  const Bitmap& src = bench::SharedPhoto();
  const Bitmap shape = Shape();
  ShapeSettings s;
  s.rows = rows;
  for (auto _ : state) {
    Bitmap out = ShapeDeform(src, Bitmap(), shape, Bitmap(), s, NullProgressSink::Instance());
    benchmark::DoNotOptimize(out.Bits());
  }
}
BENCHMARK_CAPTURE(ShapeDeformation, Rows, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShapeDeformation, Columns, false)->Unit(benchmark::kMillisecond);

}  // namespace
