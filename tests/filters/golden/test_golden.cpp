// Every catalogue filter's output, pinned: each filter runs on two generated pictures (a noise
// and a smooth one) with its slider defaults and with one slot moved off its default, and the
// result's size, a 64-bit hash of its pixels and the generator state after the run must match
// golden_table.txt. The table changes only when an output is meant to change:
//   tests/filters/golden/regenerate      rewrites the table from the current build.
// The test runs at 1 and at 4 threads; both must give the table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/random.h"
#include "catalogue/catalogue_data.h"
#include "catalogue/dispatcher.h"
#include "base/parallel_rows.h"
#include "support/pinned_runs.h"

namespace kavrin {
namespace {

constexpr uint32_t kSeed = 20240601;
constexpr int64_t kClock = 1700000000;

// A private generator, so the pictures never depend on the program's own.
uint64_t SplitMix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

Bitmap NoisePicture() {
  Bitmap b(67, 45);
  uint64_t s = 7;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* row = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) row[i] = static_cast<uint8_t>(SplitMix(s) >> 56);
  }
  return b;
}

// Gradients with a soft bright disc and a few hard steps: flat runs, edges and every level.
Bitmap SmoothPicture() {
  Bitmap b(65, 47);
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      uint8_t* p = b.Pixel(x, y);
      const int32_t dx = x - 40, dy = y - 18;
      const int32_t disc = 255 - (dx * dx + dy * dy) / 3;
      p[0] = static_cast<uint8_t>(x * 255 / 64);
      p[1] = static_cast<uint8_t>(disc > 0 ? disc : 0);
      p[2] = static_cast<uint8_t>((y * 255 / 46 + (x > 30 ? 60 : 0)) & 255);
    }
  return b;
}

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

struct Entry {
  std::string key;    // name, picture and setting
  std::string value;  // size, pixel hash, generator state
};

std::vector<Entry> RunAll() {
  SetRandomClock([] { return kClock; });
  const Bitmap pictures[2] = {NoisePicture(), SmoothPicture()};
  const char* pictureNames[2] = {"noise", "smooth"};
  std::vector<Entry> out;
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
        key << f.name << '\t' << pictureNames[pi] << '\t' << (setting == 0 ? "default" : "moved");
        try {
          const FilterRunStatus status = RunFilter(st, FilterRunContext{});
          if (status != FilterRunStatus::Ran) {
            value << "not-run";
          } else {
            value << st.EffectImage.Width() << 'x' << st.EffectImage.Height() << '\t' << std::hex
                  << kavrin::test::PixelHash(st.EffectImage) << '\t' << RandomGetState();
          }
        } catch (const std::exception& e) {
          value << "threw";
        }
        out.push_back({key.str(), value.str()});
      }
    }
  }
  SetRandomClock({});
  return out;
}

std::string TablePath() {
  const char* dir = std::getenv("KAVRIN_TEST_DATA");
  return std::string(dir ? dir : "tests") + "/filters/golden/golden_table.txt";
}

class Golden : public ::testing::TestWithParam<int> {};

TEST_P(Golden, EveryFilterMatchesTheTable) {
  ParallelRowsThreads threads(GetParam());
  const std::vector<Entry> got = RunAll();

  if (const char* target = std::getenv("KAVRIN_GOLDEN_WRITE")) {
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(file) << target;
    for (const Entry& e : got) file << e.key << '\t' << e.value << '\n';
    ASSERT_TRUE(file.good());
    GTEST_SKIP() << "table written to " << target;
  }

  std::ifstream file(TablePath(), std::ios::binary);
  ASSERT_TRUE(file) << "cannot read " << TablePath();
  std::map<std::string, std::string> table;
  std::string line;
  while (std::getline(file, line)) {
    // The key is the first three fields (name, picture, setting).
    size_t cut = line.find('\t');
    if (cut != std::string::npos) cut = line.find('\t', cut + 1);
    if (cut != std::string::npos) cut = line.find('\t', cut + 1);
    ASSERT_NE(cut, std::string::npos) << line;
    table[line.substr(0, cut)] = line.substr(cut + 1);
  }
  EXPECT_EQ(table.size(), got.size());
  int mismatches = 0;
  for (const Entry& e : got) {
    const auto it = table.find(e.key);
    const std::string want = it == table.end() ? "(missing)" : it->second;
    if (want != e.value && ++mismatches <= 25) ADD_FAILURE() << e.key << ": got " << e.value << ", table " << want;
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, Golden, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param); });

}  // namespace
}  // namespace kavrin
