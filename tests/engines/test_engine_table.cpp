// Every engine beyond the catalogue filters, pinned as the golden table pins the filters: the
// painting tools (each brush, the filter brushes, shapes, fills, the 14 gradations, the text
// stamp), the mask tools and mask operations, the geometry engines (resamplers, expand, turns,
// rotation, shears, the floating selection) and colour corrections, and the effect dialogs'
// engines. Each runs on the two generated pictures of the golden table with its defaults, with
// one or more moved settings, with a mask of level 128 ("mask128": a disc selected at level 128,
// the rest not selected) and, where it blends, with blend mode 31 "点ノイズ" over that mask
// ("dot31"; tools and the floating selection also set their own transparency to 50, the share
// the mode keeps). An entry holds the result's size, the pixel hash of the image and of the mask ("-"
// where the engine makes no mask) and the generator state after the run; engine_table.txt must
// hold exactly these entries. The table changes only when an output is meant to change:
//   tests/engines/regenerate      rewrites the table from the current build; it refuses when a
//                                 run throws or gives no picture, and names the keys that moved.
// The test runs at 1 and at 4 threads; both must give the table.
#include <gtest/gtest.h>

#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "base/parallel_rows.h"
#include "base/random.h"
#include "engines/engine_rows.h"
#include "support/pinned_runs.h"
#include "support/pinned_table.h"

namespace kavrin::engines {
namespace {

constexpr uint32_t kSeed = 20240601;
constexpr int64_t kClock = 1700000000;

std::vector<EngineRow> AllRows() {
  std::vector<EngineRow> rows;
  for (auto part : {ToolRows, MaskRows, GeometryRows, FloatingRows, CorrectionRows, EffectRows})
    for (EngineRow& r : part()) rows.push_back(std::move(r));
  return rows;
}

// ---- The table ------------------------------------------------------------------------------------

std::vector<test::TableEntry> RunAll() {
  SetRandomClock([] { return kClock; });
  const Bitmap pictures[2] = {test::NoisePicture(), test::SmoothPicture()};
  const char* pictureNames[2] = {"noise", "smooth"};
  std::vector<test::TableEntry> out;
  for (const EngineRow& row : AllRows())
    for (int pi = 0; pi < 2; ++pi)
      for (const Setting& s : SettingsOf(row)) {
        RandomSeed(kSeed);
        std::ostringstream key, value;
        std::string failure;
        key << row.name << '\t' << pictureNames[pi] << '\t' << s.name;
        try {
          const Outcome o = row.run(pictures[pi], s);
          if (o.image.Empty()) failure = "did not run (no picture came back)";
          value << o.image.Width() << 'x' << o.image.Height() << '\t' << std::hex << test::PixelHash(o.image) << '\t';
          if (o.mask.Empty())
            value << '-';
          else
            value << test::PixelHash(o.mask);
          value << '\t' << RandomGetState();
        } catch (const std::exception& e) {
          failure = std::string("threw ") + e.what();
        } catch (...) {
          failure = "threw";
        }
        out.push_back({key.str(), failure.empty() ? value.str() : failure, failure});
      }
  SetRandomClock({});
  return out;
}

class EngineTable : public ::testing::TestWithParam<int> {};

TEST_P(EngineTable, EveryEngineMatchesTheTable) {
  ParallelRowsThreads threads(GetParam());
  test::ExpectTable(RunAll(), test::TableFile("engines/engine_table.txt"), "KAVRIN_ENGINE_TABLE_WRITE");
}

INSTANTIATE_TEST_SUITE_P(Threads, EngineTable, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param); });

}  // namespace
}  // namespace kavrin::engines
