// The heaviest filters of the first photo family on a 4000 × 3000 picture, and ImageMagick's
// unsharp mask and Gaussian blur of the same size for comparison.
//
// The ImageMagick runs need `convert` (Debian package imagemagick, installed for benchmarking
// only: apt-get install imagemagick); without it they are skipped. They time a whole `convert`
// call, so the bare read-and-write run (ConvertCopy) is the part to subtract.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "filters/photo/photo_a_blur.h"
#include "filters/photo/photo_a_noise.h"
#include "filters/photo/photo_a_sepia.h"
#include "filters/photo/photo_a_unsharp.h"

using namespace kavrin;

namespace {

constexpr int32_t kW = 4000, kH = 3000;

// Smooth gradients and waves with a little grain, so that sorts and thresholds see photo-like data.
const Bitmap& Picture() {
  // Built once, on the first call, and shared by every filter row and by PpmFile, so the
  // ImageMagick runs read the same pixels.
  static const Bitmap pic = [] {
    Bitmap b(kW, kH);
    uint32_t s = 12345;
    for (int32_t y = 0; y < kH; ++y) {
      uint8_t* p = b.ScanLine(y);
      for (int32_t x = 0; x < kW; ++x) {
        s = s * 1664525u + 1013904223u;
        // The top four bits of the LCG step give 0 to 15, so the grain is -8 to 7.
        const int grain = static_cast<int>(s >> 28) - 8;
        const double wave = 60.0 * std::sin(x * 0.01) * std::cos(y * 0.013);
        const int base[3] = {x * 255 / kW, y * 255 / kH, (x + y) * 255 / (kW + kH)};
        for (int c = 0; c < 3; ++c) {
          // The sum can leave 0..255. A base of 254 gives 254 × 0.6 + 50 = 202, and with 60 of
          // wave and 7 of grain that reaches 269; a base of 0 can fall to 50 − 60 − 8 = −18. Hence
          // the clamp.
          const int v = static_cast<int>(base[c] * 0.6 + 50 + wave) + grain;
          p[x * 3 + c] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
      }
    }
    return b;
  }();
  return pic;
}

// Copying the picture and writing the slots happen with the timer paused, so only fn is timed. The
// values fill EffectParams from slot 0 upward; st lives across iterations, so slots past the list
// are never rewritten here.
void RunFilter(benchmark::State& state, void (*fn)(EffectState&), std::initializer_list<int32_t> slots) {
  EffectState st;
  for (auto _ : state) {
    state.PauseTiming();
    st.EffectImage = Picture();
    int k = 0;
    for (int32_t v : slots) st.EffectParams[static_cast<size_t>(k++)] = v;
    state.ResumeTiming();
    fn(st);
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

// The argument is the reach in slot 0; reach 2 is the size ConvertGaussianBlur is set to match.
void GaussianBlur(benchmark::State& s) { RunFilter(s, FilterGaussianBlur, {static_cast<int32_t>(s.range(0))}); }
void UnsharpMaskDistance1(benchmark::State& s) {
  RunFilter(s, FilterUnsharpMaskDistance1, {static_cast<int32_t>(s.range(0)), 100, 0});
}
void UnsharpMaskDistance2(benchmark::State& s) { RunFilter(s, FilterUnsharpMaskDistance2, {4, 100, 0}); }
void UnsharpMaskMean(benchmark::State& s) {
  RunFilter(s, FilterUnsharpMaskMean, {static_cast<int32_t>(s.range(0)), 100, 0});
}
void UnsharpMaskCross(benchmark::State& s) { RunFilter(s, FilterUnsharpMaskCross, {4, 4, 100, 0}); }
void SoftFocus1Distance3(benchmark::State& s) { RunFilter(s, FilterSoftFocus1Distance3, {6, 100, 0}); }
void SmoothMid(benchmark::State& s) {
  const int32_t p = static_cast<int32_t>(s.range(0));
  // Both slots take the same argument, 2 or 5.
  RunFilter(s, FilterSmoothMid, {p, p});
}
void SmoothMean(benchmark::State& s) { RunFilter(s, FilterSmoothMean, {20, 20}); }
void SharpenStrongEdges(benchmark::State& s) { RunFilter(s, FilterSharpenStrongEdges, {32, 100}); }
void SepiaWeighted(benchmark::State& s) { RunFilter(s, FilterSepiaWeighted, {100, 42}); }
void NoiseSobelN8Weighted(benchmark::State& s) { RunFilter(s, FilterNoiseRemovalSobelN8Weighted, {20}); }
// An empty list writes no slot, so the filter runs on the parameters EffectState held at
// construction.
void NoiseMedianMeanN8CenterHeavy(benchmark::State& s) { RunFilter(s, FilterNoiseRemovalMedianMeanN8CenterHeavy, {}); }
void NoiseMedianN8(benchmark::State& s) { RunFilter(s, FilterNoiseRemovalMedianN8, {}); }

// ---- ImageMagick ----

const std::string& PpmFile() {
  // Written once per process. If the file can't be opened, the path is still returned, and
  // convert's failure later ends the row with an error.
  static const std::string path = [] {
    const std::string p = "/tmp/kavrin_bench_photo_a.ppm";
    if (FILE* f = std::fopen(p.c_str(), "wb")) {
      // Binary PPM header (P6, width, height, maximum 255), followed by the raw rows from top to
      // bottom with no padding.
      std::fprintf(f, "P6\n%d %d\n255\n", kW, kH);
      std::string row(static_cast<size_t>(kW) * 3, '\0');
      for (int32_t y = 0; y < kH; ++y) {
        const uint8_t* s = Picture().ScanLine(y);
        for (int32_t x = 0; x < kW; ++x) {  // B, G, R -> R, G, B
          row[static_cast<size_t>(x) * 3] = static_cast<char>(s[x * 3 + 2]);
          row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>(s[x * 3 + 1]);
          row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>(s[x * 3]);
        }
        std::fwrite(row.data(), 1, row.size(), f);
      }
      std::fclose(f);
    }
    return p;
  }();
  return path;
}

void Convert(benchmark::State& state, const std::string& op) {
  // Runs through the shell; a nonzero status means convert is not on the PATH, and the row is
  // skipped before any timing.
  if (std::system("command -v convert > /dev/null 2>&1") != 0) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  // Every iteration overwrites the same output file, so the timed part is a whole process start,
  // PPM read, operation and write.
  const std::string cmd = "convert " + PpmFile() + " " + op + " /tmp/kavrin_bench_photo_a_out.ppm";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("convert failed");
      return;
    }
  }
  // Reached only when every run succeeded.
  std::remove("/tmp/kavrin_bench_photo_a_out.ppm");
}

// Window of reach 2 (deviation 2/3) and the unsharp mask's default size 4 (radius 3, deviation
// about 4/3), one thread like the filters.
void ConvertCopy(benchmark::State& s) { Convert(s, "-limit thread 1"); }
void ConvertGaussianBlur(benchmark::State& s) { Convert(s, "-limit thread 1 -gaussian-blur 1x0.667"); }
void ConvertUnsharp(benchmark::State& s) { Convert(s, "-limit thread 1 -unsharp 3x1.333+1+0"); }

}  // namespace

// Reaches 2, 3, 10 and 20; only 2 has an ImageMagick counterpart.
BENCHMARK(GaussianBlur)->Arg(2)->Arg(3)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
// Size 4 matches the unsharp mask's default, which ConvertUnsharp reproduces.
BENCHMARK(UnsharpMaskDistance1)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(UnsharpMaskDistance2)->Unit(benchmark::kMillisecond);
BENCHMARK(UnsharpMaskMean)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(UnsharpMaskCross)->Unit(benchmark::kMillisecond);
BENCHMARK(SoftFocus1Distance3)->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothMid)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothMean)->Unit(benchmark::kMillisecond);
BENCHMARK(SharpenStrongEdges)->Unit(benchmark::kMillisecond);
BENCHMARK(SepiaWeighted)->Unit(benchmark::kMillisecond);
BENCHMARK(NoiseSobelN8Weighted)->Unit(benchmark::kMillisecond);
BENCHMARK(NoiseMedianMeanN8CenterHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(NoiseMedianN8)->Unit(benchmark::kMillisecond);
// It uses the same thread limit as the two rows below, so the difference from them is the
// operation alone.
BENCHMARK(ConvertCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertGaussianBlur)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertUnsharp)->Unit(benchmark::kMillisecond);
