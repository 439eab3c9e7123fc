// The pattern builder and the filter mix at full size, each beside a copy of the picture it
// makes (the yardstick: each should stay within 3 × the copy), and the texture loader called
// again with nothing changed (no rebuild).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "base/pixel.h"
#include "effects/mix.h"
#include "effects/pattern.h"
#include "resources/generator.h"

using namespace kavrin;

namespace {

// Writes every byte of each row, Stride bytes in all, with the top 8 bits of a linear congruential
// step. The state carries over from row to row, so rows differ. The seed tells the pictures apart:
// 1 for the document, 2 for the top picture, 4 for the mask and 3 for the fallback texture.
Bitmap Noise(int32_t w, int32_t h, uint32_t s) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) p[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
  }
  return b;
}

// 24 MP: 6000 × 4000.
const Bitmap& Doc() {
  static const Bitmap b = Noise(6000, 4000, 1);
  return b;
}

// Takes the resource picture named tex0007.bmp. If no built resource has that name, a 256 × 256
// noise picture stands in, so the benchmarks still run. Built once and shared.
const Bitmap& Texture() {
  static const Bitmap t = [] {
    for (const ResourcePicture& p : BuildResourcePictures())
      if (p.name == "tex0007.bmp") return p.picture;
    return Noise(256, 256, 3);
  }();
  return t;
}

// Copying the whole document, the reference the pattern and mix times are compared with.
void CopyPicture(benchmark::State& state) {
  for (auto _ : state) {
    Bitmap copy = Doc();
    benchmark::DoNotOptimize(copy.Bits());
  }
}

void BuildPatternFullSize(benchmark::State& state) {
  const int32_t rate = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    // The Arg (100 or 37) is the rate; the output is built at the document's 6000 × 4000.
    Bitmap p = BuildPattern(Texture(), rate, 1, true, false, 6000, 4000);
    benchmark::DoNotOptimize(p.Bits());
  }
}

void MixPicturesFullSize(benchmark::State& state) {
  // These statics are built before the timed loop on the first call and shared by all four
  // argument pairs, so their cost is not timed.
  static const Bitmap top = Noise(6000, 4000, 2);
  static const Bitmap mask = Noise(6000, 4000, 4);
  static const Bitmap pattern = BuildPattern(Texture(), 100, 0, false, false, 6000, 4000);
  MixSettings s;
  // range(0) picks texture (1) or percentage (0), and range(1) turns the mask on, as in the pairs
  // registered below.
  s.texture = state.range(0) == 1;
  s.mode = bmNormal;
  s.use_mask = state.range(1) == 1;
  NullProgressSink sink;
  for (auto _ : state) {
    Bitmap out = MixPictures(Doc(), top, &pattern, Doc(), mask, s, sink);
    benchmark::DoNotOptimize(out.Bits());
  }
}

void LoadTextureUnchanged(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kavrin_bench_tex_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WriteBmpFile((dir / "tex0007.bmp").string(), Texture());
  TextureLoader loader;
  NullProgressSink sink;
  Bitmap target;
  const PatternSettings s{"tex0007.bmp", 100, 0, false, false};
  // The first load, outside the loop, does the initial build; every timed load afterwards must
  // find nothing changed.
  loader.Load(target, &s, dir.string(), 6000, 4000, sink);
  for (auto _ : state) {
    const TextureLoadResult r = loader.Load(target, &s, dir.string(), 6000, 4000, sink);
    if (r.rebuilt) state.SkipWithError("rebuilt without a change");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(CopyPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildPatternFullSize)->Arg(100)->Arg(37)->Unit(benchmark::kMillisecond);
// {percentage 0 / texture 1, mask off 0 / on 1}
BENCHMARK(MixPicturesFullSize)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);
// In microseconds, since an unchanged load does no rebuild.
BENCHMARK(LoadTextureUnchanged)->Unit(benchmark::kMicrosecond);
