// The Gaussian blur's window runs (filters/photo/gauss_steps.h) in each form this processor runs:
// sum = (double)((long double)sum + (long double)w × v) offset after offset over a run of 1024
// values, as the filter's vertical pass adds them, then the quotients. Each run first checks that
// the form gives the bytes of the extended form. Items are steps (values × offsets).
//
// The x87 form is bound by one store and one load of the sum per step; the quick forms keep plain
// double sums in registers across the window (one multiply-add a step in 4 or 8 lanes) and decide
// each quotient from it; the lanes near a whole number take the extended steps (once per value for
// flat windows, from a per-thread table for three-offset windows a, b, c with a + c = 2b, else
// done exactly in vector lanes).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/photo/gauss_steps.h"
#include "filters/photo/photo_a_blur.h"

using namespace kavrin;

namespace {

constexpr size_t kSums = 1024;

struct Block {
  std::vector<uint8_t> values;  // one row of kSums values per offset, one after the other
  std::vector<double> w;
  double wsum = 0.0;
};

// Noise (kind 0); the first half of the lanes flat (kind 1: one value down the whole window, as in
// a sky), where the quick forms run the extended steps once per value; or a gentle ramp down the
// window with a little grain (kind 2, as in a photograph), where at reach 2 a tenth of the windows
// a, b, c have a + c = 2b and a whole-number quotient.
const Block& TheBlock(int32_t r, int32_t kind) {
  static Block b[3][21];
  Block& k = b[kind][r];
  if (k.values.empty()) {
    const double spread = GaussianSpread(r);
    uint32_t seed = 12345;
    for (int32_t o = -(r - 1); o <= r - 1; ++o) {
      for (size_t i = 0; i < kSums; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int32_t ramp = static_cast<int32_t>(i % 200) + o * static_cast<int32_t>(i % 3) + static_cast<int32_t>(seed >> 29);
        k.values.push_back(kind == 1 && i < kSums / 2 ? static_cast<uint8_t>(i / 64 * 9)
                           : kind == 2                ? static_cast<uint8_t>(ramp + 20)
                                                      : static_cast<uint8_t>(seed >> 24));
      }
      k.w.push_back(GaussianWeight(spread, o));
      k.wsum = AddWeight(k.wsum, k.w.back());
    }
  }
  return k;
}

void Run(GaussStepForm form, const Block& b, uint8_t* out) {
  GaussWindowRun(form, b.values.data(), static_cast<ptrdiff_t>(kSums), b.w.data(), static_cast<int32_t>(b.w.size()), out,
                 kSums, b.wsum, 1.0 / b.wsum);
}

void Steps(benchmark::State& st) {
  const auto form = static_cast<GaussStepForm>(st.range(0));
  if (!GaussStepFormRuns(form)) {
    st.SkipWithError("this processor does not run the form");
    return;
  }
  const Block& b = TheBlock(static_cast<int32_t>(st.range(1)), static_cast<int32_t>(st.range(2)));
  std::vector<uint8_t> want(kSums), got(kSums);
  Run(GaussStepForm::Extended, b, want.data());
  Run(form, b, got.data());
  if (want != got) {
    st.SkipWithError("the forms differ");
    return;
  }
  for (auto _ : st) {
    Run(form, b, got.data());
    benchmark::DoNotOptimize(got.data());
  }
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(kSums * b.w.size()));
}

}  // namespace

// Arguments: the form (0 extended, 1 AVX2, 2 AVX-512), the reach, noise (0), half flat (1) or ramps (2).
BENCHMARK(Steps)->ArgsProduct({{0, 1, 2}, {2, 3, 10, 20}, {0, 1, 2}});
