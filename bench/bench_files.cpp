// Opening and saving a 4000 × 3000 photograph as JPEG and PNG (and GIF), and the same conversions
// done by ImageMagick's `convert` in the same run for comparison (skipped when it is not installed).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "files/image_files.h"

using namespace kavrin;

namespace {

// Size of the made-up photograph that every benchmark in this file reads or writes.
constexpr int32_t kW = 4000, kH = 3000;

// The sample photograph tiled (mirrored) to 4000 × 3000, so the content stays photographic.
const Bitmap& Photo() {
  // Tries each candidate directory in turn; a missing or unreadable file throws ImageFileError,
  // which is swallowed so the next one is tried, and the first success ends the search.
  static const Bitmap big = [] {
    Bitmap src;
    const std::string root = KAVRIN_SOURCE_DIR;
    for (const std::string& dir : {root + "/../shared", root + "/../../shared", std::string("/work/shared")}) {
      try {
        src = ReadImageFile(dir + "/photos/hubble_deep_field.jpg").image;
        break;
      } catch (const ImageFileError&) {
      }
    }
    Bitmap out(kW, kH);
    for (int32_t y = 0; y < kH; ++y) {
      uint8_t* o = out.ScanLine(y);
      for (int32_t x = 0; x < kW; ++x, o += 3) {
        // When no directory held the sample, src stays empty and each pixel is computed from x and
        // y instead, so the benchmarks still run on a full-size picture.
        if (src.Empty()) {
          o[0] = static_cast<uint8_t>(x * 7 + y);
          o[1] = static_cast<uint8_t>(x ^ y);
          o[2] = static_cast<uint8_t>((x * y) >> 8);
          continue;
        }
        // tx and ty count whole tiles, and odd tiles are flipped so each tile meets its mirror
        // image without a seam. For a source 1000 wide, x = 1500 gives tx = 1 and sx = 500,
        // flipped to 499.
        const int32_t tx = x / src.Width(), ty = y / src.Height();
        int32_t sx = x % src.Width(), sy = y % src.Height();
        if (tx % 2) sx = src.Width() - 1 - sx;
        if (ty % 2) sy = src.Height() - 1 - sy;
        const uint8_t* s = src.Pixel(sx, sy);
        o[0] = s[0];
        o[1] = s[1];
        o[2] = s[2];
      }
    }
    return out;
  }();
  return big;
}

std::string TempPath(const std::string& name) {
  // The static runs its initializer once, so the exit handler is registered only once; at exit it
  // deletes every file carrying this process's id, inputs and outputs alike. The id in each name
  // keeps concurrent runs from sharing files.
  static const bool cleanup = [] {
    std::atexit([] { std::system(("rm -f /tmp/kavrin_bench_" + std::to_string(::getpid()) + "_*").c_str()); });
    return true;
  }();
  (void)cleanup;
  return "/tmp/kavrin_bench_" + std::to_string(::getpid()) + "_" + name;
}

// The input is encoded on first use and kept; each caller fetches it before its timing loop, so
// the encoding is never timed.
const std::string& JpegFile() {
  static const std::string p = [] {
    const std::string path = TempPath("in.jpg");
    WriteJpegFile(path, Photo(), 90);
    return path;
  }();
  return p;
}

const std::string& PngFile() {
  static const std::string p = [] {
    const std::string path = TempPath("in.png");
    // Written with the same options as BM_OursJpegToPng writes its output.
    WritePngFile(path, Photo(), nullptr, PngWriteOptions{9, false});
    return path;
  }();
  return p;
}

bool HaveConvert() {
  // Probed once through the shell; a zero status means convert is found on the PATH.
  static const bool have = std::system("command -v convert >/dev/null 2>&1") == 0;
  return have;
}

// Without convert the benchmark is reported as skipped with its message. Each timed run launches a
// shell and a new convert process, so process start-up is part of every measured conversion.
void RunConvert(benchmark::State& state, const std::string& args) {
  if (!HaveConvert()) {
    state.SkipWithError("ImageMagick convert not installed");
    return;
  }
  for (auto _ : state)
    if (std::system(("convert " + args).c_str()) != 0) state.SkipWithError("convert failed");
}

void BM_JpegOpen(benchmark::State& state) {
  const std::string& in = JpegFile();
  for (auto _ : state) benchmark::DoNotOptimize(ReadImageFile(in));
}
void BM_JpegSaveQ90(benchmark::State& state) {
  const std::string out = TempPath("out.jpg");
  for (auto _ : state) WriteJpegFile(out, Photo(), 90);
}
void BM_PngOpen(benchmark::State& state) {
  const std::string& in = PngFile();
  for (auto _ : state) benchmark::DoNotOptimize(ReadImageFile(in));
}
void BM_PngSave(benchmark::State& state) {
  const std::string out = TempPath("out.png");
  // The argument becomes the first write option; it is registered with 5 and 9.
  const PngWriteOptions opt{static_cast<int32_t>(state.range(0)), false};
  for (auto _ : state) WritePngFile(out, Photo(), nullptr, opt);
}
void BM_GifSaveFloydSteinberg(benchmark::State& state) {
  const std::string out = TempPath("out.gif");
  for (auto _ : state) WriteGifFile(out, Photo(), GifWriteOptions{gdFloydSteinberg, false, 0, 0});
}

// Whole conversions, ours and ImageMagick's.
void BM_OursJpegToPng(benchmark::State& state) {
  const std::string& in = JpegFile();
  const std::string out = TempPath("conv.png");
  // Times decode and encode together, the same whole conversion that BM_ConvertJpegToPng asks of
  // convert.
  for (auto _ : state) WritePngFile(out, ReadImageFile(in).image, nullptr, PngWriteOptions{9, false});
}
void BM_ConvertJpegToPng(benchmark::State& state) {
  RunConvert(state, JpegFile() + " -quality 95 " + TempPath("im.png"));  // zlib level 9, adaptive filters
}
void BM_OursPngToJpeg(benchmark::State& state) {
  const std::string& in = PngFile();
  const std::string out = TempPath("conv.jpg");
  for (auto _ : state) WriteJpegFile(out, ReadImageFile(in).image, 90);
}
void BM_ConvertPngToJpeg(benchmark::State& state) { RunConvert(state, PngFile() + " -quality 90 " + TempPath("im.jpg")); }

}  // namespace

// Fixed iteration counts keep each benchmark to a few multi-second runs.
BENCHMARK(BM_JpegOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JpegSaveQ90)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PngOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngSave)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GifSaveFloydSteinberg)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OursJpegToPng)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConvertJpegToPng)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OursPngToJpeg)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConvertPngToJpeg)->Unit(benchmark::kMillisecond)->Iterations(2);
