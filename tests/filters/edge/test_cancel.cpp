// Cancel in the three frame variants of the family: one pass over neighbourhoods, one pass in
// place, and the curve's three passes.
#include <algorithm>

#include "base/random.h"
#include "base/parallel_rows.h"
#include "edge_test_util.h"

using namespace kavrin;
using namespace kavrin::test;

namespace {

struct Result {
  Bitmap out;
  std::vector<std::pair<int32_t, int32_t>> reports;
};

Result RunCancelled(Filter f, const Bitmap& in, int cancelAt, std::initializer_list<int32_t> slots) {
  EffectState st;
  st.EffectImage = in;
  size_t i = 0;
  for (int32_t v : slots) st.EffectParams[i++] = v;
  RecordingSink sink(&st, cancelAt);
  st.Progress = &sink;
  f(st);
  return {std::move(st.EffectImage), sink.reports};
}

using Reports = std::vector<std::pair<int32_t, int32_t>>;

}  // namespace

TEST(EdgeCancel, OnePassKeepsTheRowsNotReached) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  const Bitmap in = Noise(6, 5);
  for (Filter f : {FilterEdgeDetectSobel, FilterMetallizeChrome, FilterDiffusionGlow}) {
    const Bitmap full = Apply(f, in, {7, 20, 2, 2, 120, 0});
    const Result r = RunCancelled(f, in, 1, {7, 20, 2, 2, 120, 0});  // flag set while row 0 reports
    EXPECT_EQ(r.reports, (Reports{{5, 0}, {5, 5}}));
    EXPECT_TRUE(SameRow(r.out, full, 0) || f == FilterDiffusionGlow);  // glow rows differ by noise
    EXPECT_TRUE(SameRow(r.out, full, 1) || f == FilterDiffusionGlow);
    for (int32_t y = 2; y < 5; ++y) EXPECT_TRUE(SameRow(r.out, in, y)) << y;
  }
}

TEST(EdgeCancel, CurveEndsEachLaterPassAfterItsFirstRow) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  const Bitmap in = Noise(5, 6);
  const Result r = RunCancelled(FilterCurve, in, 1, {80, 128, 128, 128});
  EXPECT_EQ(r.reports, (Reports{{6, 0}, {6, 6}, {6, 6}, {6, 6}}));
  for (int32_t y = 2; y < 6; ++y) EXPECT_TRUE(SameRow(r.out, in, y)) << y;
  // Uncancelled: three runs over the rows.
  EffectState st;
  st.EffectImage = in;
  RecordingSink sink;
  st.Progress = &sink;
  FilterCurve(st);
  EXPECT_EQ(sink.reports.size(), 18u);
}

TEST(EdgeCancel, GlowKeepsItsNoiseAndLeavesTheGeneratorAfterTheRowsDone) {
  // The glow's rows start from generator states worked out before the rows run: rows done
  // before a cancel carry the same noise as in the full run, and the generator stops where the
  // draws of those rows leave it (the same as a full run over just those rows: the draws do
  // not depend on the colours).
  ParallelRowsThreads one(1);
  const Bitmap in = Noise(9, 5, 3);
  const std::initializer_list<int32_t> slots = {60, 40, 2, 3, 120, 0};
  RandomSeed(77);
  const Bitmap full = Apply(FilterDiffusionGlow, in, slots);
  RandomSeed(77);
  const Result r = RunCancelled(FilterDiffusionGlow, in, 2, slots);  // flag set while row 1 reports
  const uint64_t afterCancel = RandomGetState();
  for (int32_t y = 0; y < 3; ++y) EXPECT_TRUE(SameRow(r.out, full, y)) << y;
  for (int32_t y = 3; y < 5; ++y) EXPECT_TRUE(SameRow(r.out, in, y)) << y;
  Bitmap top(9, 3);
  for (int32_t y = 0; y < 3; ++y) std::copy_n(in.ScanLine(y), in.Stride(), top.ScanLine(y));
  RandomSeed(77);
  Apply(FilterDiffusionGlow, top, slots);
  EXPECT_EQ(afterCancel, RandomGetState());
}
