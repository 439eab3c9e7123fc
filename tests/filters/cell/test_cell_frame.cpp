#include "cell_test_support.h"

#include <climits>

#include "catalogue/catalogue_data.h"
#include "catalogue/slider_layout.h"
#include "filters/cell/cell_common.h"
#include "filters/filter_table.h"
#include "base/parallel_rows.h"
#include "support/pinned_runs.h"

using namespace kavrin;
using namespace kavrin::celltest;

namespace {

struct Outcome {
  Bitmap out;
  std::vector<std::pair<int32_t, int32_t>> calls;
};

// Runs fn with the cancel flag set before the start (cancelled = true) or never set.
Outcome RunWith(Fn fn, const Bitmap& in, std::vector<int32_t> params, bool cancelled) {
  EffectState st;
  st.EffectImage = in;
  for (size_t i = 0; i < params.size(); ++i) st.EffectParams[i] = params[i];
  Recorder rec(st, 0);
  st.Progress = &rec;
  if (cancelled) st.EffectCancel = 1;
  fn(st);
  return {std::move(st.EffectImage), rec.calls};
}

using Calls = std::vector<std::pair<int32_t, int32_t>>;

// Cancels a run after 3000 progress reports (slots far outside their sliders make long runs).
class CancelLater : public ProgressSink {
 public:
  explicit CancelLater(EffectState& st) : st_(st) {}
  void ReportProgress(int32_t, int32_t) override {
    if (++n_ >= 3000) st_.EffectCancel = 1;
  }
  void Pump() override {}

 private:
  EffectState& st_;
  int n_ = 0;
};

bool RowsEqual(const Bitmap& a, const Bitmap& b, int from, int to) {
  for (int y = from; y < to; ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (Px(a, x, y) != Px(b, x, y)) return false;
  return true;
}

}  // namespace

TEST(CellFrame, RowsOfCellsReportAndStop) {
  ParallelRowsThreads one(1);  // the exact reports and the rows a cancel leaves depend on the threads
  const Bitmap in = Coords(20, 20);
  EXPECT_EQ(RunWith(FilterMosaicSquare, in, {8, 8}, false).calls, (Calls{{20, 0}, {20, 8}, {20, 16}}));
  // A cancel ends the loop after the first row of cells; the rest keeps the input.
  const Outcome r = RunWith(FilterMosaicSquare, in, {8, 8}, true);
  EXPECT_EQ(r.calls, (Calls{{20, 20}}));
  EXPECT_EQ(Px(r.out, 0, 0), (std::vector<int>{3, 3, 7}));
  EXPECT_TRUE(RowsEqual(r.out, in, 8, 20));
  EXPECT_FALSE(RowsEqual(r.out, in, 0, 8));
}

TEST(CellFrame, ColumnsOfCellsReportTheWidth) {
  ParallelRowsThreads one(1);
  const Bitmap in = Coords(25, 10);
  EXPECT_EQ(RunWith(FilterMosaicBlockVert, in, {10, 4}, false).calls, (Calls{{25, 0}, {25, 10}, {25, 20}}));
  const Outcome r = RunWith(FilterMosaicTileBlockVert, in, {10, 4, 9, 9, 9}, true);
  EXPECT_EQ(r.calls, (Calls{{25, 25}}));
  EXPECT_NE(Px(r.out, 9, 5), Px(in, 9, 5));
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 25; ++x) ASSERT_EQ(Px(r.out, x, y), Px(in, x, y));
}

TEST(CellFrame, BorderedPassesEachEndAfterTheirFirstRow) {
  ParallelRowsThreads one(1);
  // 10 × 6 with cells of 4 × 4: the canvas is 18 × 14, with bands every two rows.
  const Bitmap in = Coords(10, 6);
  for (Fn fn : {FilterMosaicDiamond, FilterMosaicTileTriangle1}) {
    const Outcome full = RunWith(fn, in, {4, 4, 9, 9, 9}, false);
    ASSERT_EQ(full.calls.size(), 14u + 6u + 14u + 7u + 6u);
    EXPECT_EQ(full.calls[34], (std::pair<int32_t, int32_t>{14, 0}));   // painting: first band
    EXPECT_EQ(full.calls[40], (std::pair<int32_t, int32_t>{14, 12}));  // last band
    const Outcome r = RunWith(fn, in, {4, 4, 9, 9, 9}, true);
    EXPECT_EQ(r.calls, (Calls{{14, 14}, {6, 6}, {14, 14}, {14, 14}, {6, 6}}));
    EXPECT_TRUE(RowsEqual(r.out, in, 1, 6));
  }
}

TEST(CellFrame, RepeatedPassesEachLayOneRowAfterACancel) {
  ParallelRowsThreads one(1);
  const Bitmap in = Coords(12, 12);
  // Crystal: every pass still lays one row of cells and copies one row.
  const Outcome r = RunWith(FilterCrystalSquare, in, {4, 4, 3}, true);
  EXPECT_EQ(r.calls, (Calls{{12, 12}, {12, 12}, {12, 12}, {12, 12}, {12, 12}, {12, 12}}));
  // Shifted tile: the ground pass does its first row, the tile pass its first row of tiles; rows
  // that neither reaches keep the picture.
  const Outcome s = RunWith(FilterShiftedTile, in, {0, 0, 0, 4, 4, 2, 2}, true);
  EXPECT_EQ(s.calls, (Calls{{12, 12}, {12, 12}}));
  EXPECT_TRUE(RowsEqual(s.out, in, 6, 12));
  // Needlework, meshes and the pixel-wise tiles: one row (of cells) and done.
  for (auto [fn, p] : {std::pair<Fn, std::vector<int32_t>>{FilterNeedlework2, {4, 4, 200, 200, 200}},
                       {FilterMesh1ColorOffset, {32, 32, 32, 3, 3, 1, 1}},
                       {FilterSeamlessTileAllSides1, {80, 80, 100}},
                       {FilterConeTileValue, {4, 4, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
                       {FilterGlassTile, {4, 4}},
                       {FilterOffsetTile, {3, 3}}}) {
    const Outcome t = RunWith(fn, in, p, true);
    EXPECT_EQ(t.calls, (Calls{{12, 12}}));
    EXPECT_TRUE(RowsEqual(t.out, in, 4, 9));
  }
}

TEST(CellHelpers, BrickLayoutAndDirections) {
  auto line = [](int32_t k, int32_t L, int32_t n) {
    std::vector<std::pair<int32_t, int32_t>> v;
    cell::BrickLine(k, L, n, [&](int32_t s, int32_t len) { v.emplace_back(s, len); });
    return v;
  };
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(line(0, 5, 14), (Cells{{0, 3}, {3, 5}, {8, 5}, {13, 1}}));
  EXPECT_EQ(line(1, 5, 14), (Cells{{0, 5}, {5, 5}, {10, 4}}));
  EXPECT_EQ(line(2, 20, 35), (Cells{{0, 10}, {10, 20}, {30, 5}}));
  EXPECT_EQ(line(0, 20, 7), (Cells{{0, 7}}));
  EXPECT_EQ(line(0, 1, 3), (Cells{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(line(0, INT_MAX, 3), (Cells{{0, 3}}));
  using cell::FromTo;
  const std::tuple<FromTo, int, int> dirs[] = {
      {FromTo::BottomRightToTopLeft, -1, -1}, {FromTo::RightToLeft, -1, 0}, {FromTo::TopRightToBottomLeft, -1, 1},
      {FromTo::BottomToTop, 0, -1},           {FromTo::LeftToRight, 1, 0},  {FromTo::BottomLeftToTopRight, 1, -1},
      {FromTo::TopLeftToBottomRight, 1, 1},   {FromTo::TopToBottom, 0, 1}};
  for (auto [d, sx, sy] : dirs) {
    EXPECT_EQ(cell::DirectionVector(d).sx, sx);
    EXPECT_EQ(cell::DirectionVector(d).sy, sy);
  }
}

TEST(CellSmoke, EveryFilterOnTinyPicturesAndAnySlots) {
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {17, 13}, {0, 0}, {0, 4}, {4, 0}};
  FixedClock clock(1);
  size_t count = 0;
  for (const auto& e : FilterTableCell()) {
    ++count;
    const FilterInfo* info = FindFilter(e.name);
    ASSERT_NE(info, nullptr) << e.name;
    for (auto [w, h] : sizes) {
      EffectState preset;
      preset.EffectName = std::string(e.name);
      PresetFilterParams(preset, std::max(w, 1), std::max(h, 1));
      std::vector<std::array<int32_t, EffectParamCount>> sets;
      sets.push_back(preset.EffectParams);
      auto scaled = preset.EffectParams;  // what a preview's scaling can make of the scaled slots
      for (int k = 0; k < 8; ++k)
        if (((info->scale_width | info->scale_height) >> k) & 1) scaled[static_cast<size_t>(k)] = 0;
      sets.push_back(scaled);
      // Any slot value; a pass count of INT_MAX would run INT_MAX passes (each one row once
      // cancelled), so the crystals skip that set.
      const bool crystal = std::string_view(e.name).substr(0, 15) == "クリスタル";
      for (int32_t v : {0, 1, -7, 300, INT_MIN, INT_MAX}) {
        if (v == INT_MAX && crystal) continue;
        std::array<int32_t, EffectParamCount> a;
        a.fill(v);
        sets.push_back(a);
      }
      for (const auto& p : sets) {
        EffectState st;
        st.EffectImage = Coords(w, h);
        st.EffectParams = p;
        CancelLater sink(st);
        st.Progress = &sink;
        e.func(st);
        EXPECT_EQ(st.EffectImage.Width(), w) << e.name;
        EXPECT_EQ(st.EffectImage.Height(), h) << e.name;
      }
    }
  }
  EXPECT_EQ(count, 139u);
}

using kavrin::test::ExpectPinned;
using kavrin::test::PinnedRun;

TEST(CellBands, PixelsAndGeneratorStateAsOneLoopGivesThem) {
  // Lines of cells in bands, random treatments and tile offsets from jumped generator states,
  // interlocking lattices painted in groups of rows, shifted tiles landing across bands.
  ExpectPinned({
      {FilterMesh2Random, {40, 7, 90, 5, 3, 2, 4}, 0x1a73e7f5d1ec112cull, 0x71389e4babb9ca73ull},
      {FilterCubeMesh1RandomHorzOnly, {30, 30, 30, 6, 4}, 0xdac524bb81ff7282ull, 0x6670bc79c4bae695ull},
      {FilterMosaicCircleRandom, {9, 10, 20, 30, 40, 50, 60}, 0x6155586b2b946370ull, 0xfdd6be60ab853837ull},
      {FilterMosaicBlockVertRandom, {7, 11, 40, 50, 60}, 0x5f304a8de6285384ull, 0xb2d01eec2baace7bull},
      {FilterMosaicBlockHorzInverted, {13, 6}, 0x0f00e0f677c3a457ull, 0x00000000015a4e36ull},
      {FilterMosaicDiamondRandom, {9, 7, 40, 50, 60}, 0xecc5b44484023169ull, 0x2238310336673cd1ull},
      {FilterMosaicTileTriangle1, {11, 8, 30, -20, 40}, 0x2569bed1765c6b38ull, 0x00000000015a4e36ull},
      {FilterMosaicTileBlockVert, {6, 9, 30, -20, 40}, 0x6308ce74ce236629ull, 0x00000000015a4e36ull},
      {FilterNeedlework1Weighted, {7, 5, 200, 150, 100}, 0x068013918b6e1ea9ull, 0x00000000015a4e36ull},
      {FilterShiftedTileBevel, {10, 20, 30, 7, 5, 4, 6, 20, 30, 40}, 0x9c4ac4f014a727a3ull, 0x84e9d109f9bae643ull},
      {FilterPaperTile, {9, 6, 4, 3}, 0xe2cdd1f28da96176ull, 0xaa4a2a2555e58d53ull},
  });
}
