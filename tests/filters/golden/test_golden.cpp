// Every catalogue filter's output, pinned: each filter runs on two generated pictures (a noise
// and a smooth one) with its slider defaults and with one slot moved off its default, and the
// result's size, a 64-bit hash of its pixels and the generator state after the run must match
// golden_table.txt. The table changes only when an output is meant to change:
//   tests/filters/golden/regenerate      rewrites the table from the current build; it refuses
//                                        when a filter throws or does not run, and names the keys
//                                        that moved.
// The test runs at 1 and at 4 threads; both must give the table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/random.h"
#include "catalogue/catalogue_data.h"
#include "catalogue/dispatcher.h"
#include "base/parallel_rows.h"
#include "support/pinned_runs.h"
#include "support/pinned_table.h"

namespace kavrin {
namespace {

constexpr uint32_t kSeed = 20240601;
constexpr int64_t kClock = 1700000000;

using test::NoisePicture;
using test::SmoothPicture;
using test::TableEntry;

// The second setting: one slider, chosen by the filter's index, a quarter of the way from its
// default towards the far limit (at least one step).
bool MoveOneSlot(const FilterInfo& f, size_t index, const Bitmap& pic, std::array<int32_t, EffectParamCount>& p) {
  const auto sliders = FilterSliders(f);
  if (sliders.empty()) return false;
  const size_t k = index % sliders.size();
  const SliderDef& s = sliders[k];
  const int64_t lo = s.min.Eval(pic.Width(), pic.Height()), hi = s.max.Eval(pic.Width(), pic.Height());
  int64_t v = s.def;
  if (hi - v >= v - lo) {
    v += (hi - v) / 4 > 1 ? (hi - v) / 4 : 1;
  } else {
    v -= (v - lo) / 4 > 1 ? (v - lo) / 4 : 1;
  }
  if (v == s.def || v < lo || v > hi) return false;
  p[k] = static_cast<int32_t>(v);
  return true;
}

std::vector<TableEntry> RunAll() {
  SetRandomClock([] { return kClock; });
  const Bitmap pictures[2] = {NoisePicture(), SmoothPicture()};
  const char* pictureNames[2] = {"noise", "smooth"};
  std::vector<TableEntry> out;
  const auto filters = Filters();
  for (size_t i = 0; i < filters.size(); ++i) {
    const FilterInfo& f = filters[i];
    for (int pi = 0; pi < 2; ++pi) {
      std::array<int32_t, EffectParamCount> defaults{};
      const auto sliders = FilterSliders(f);
      for (size_t k = 0; k < sliders.size(); ++k) defaults[k] = sliders[k].def;
      std::array<int32_t, EffectParamCount> moved = defaults;
      const bool hasMoved = MoveOneSlot(f, i, pictures[pi], moved);
      for (int setting = 0; setting < (hasMoved ? 2 : 1); ++setting) {
        EffectState st;
        st.EffectName = std::string(f.name);
        st.EffectImage = pictures[pi];
        st.EffectSource = pictures[pi];
        st.EffectParams = setting == 0 ? defaults : moved;
        RandomSeed(kSeed);
        std::ostringstream key, value;
        std::string failure;
        key << f.name << '\t' << pictureNames[pi] << '\t' << (setting == 0 ? "default" : "moved");
        try {
          const FilterRunStatus status = RunFilter(st, FilterRunContext{});
          if (status != FilterRunStatus::Ran) {
            failure = status == FilterRunStatus::NotBuilt ? "did not run: no function" : "did not run: unknown name";
          } else {
            value << st.EffectImage.Width() << 'x' << st.EffectImage.Height() << '\t' << std::hex
                  << kavrin::test::PixelHash(st.EffectImage) << '\t' << RandomGetState();
          }
        } catch (const std::exception& e) {
          failure = std::string("threw ") + e.what();
        } catch (...) {
          failure = "threw";
        }
        out.push_back({key.str(), failure.empty() ? value.str() : failure, failure});
      }
    }
  }
  SetRandomClock({});
  return out;
}

class Golden : public ::testing::TestWithParam<int> {};

TEST_P(Golden, EveryFilterMatchesTheTable) {
  ParallelRowsThreads threads(GetParam());
  test::ExpectTable(RunAll(), test::TableFile("filters/golden/golden_table.txt"), "KAVRIN_GOLDEN_WRITE");
}

INSTANTIATE_TEST_SUITE_P(Threads, Golden, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param); });

}  // namespace
}  // namespace kavrin
