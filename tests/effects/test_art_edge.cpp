// The art and edge dialogs' core: lists, slider tables, the pre-processing chain and dispatch.
#include <gtest/gtest.h>

#include "base/parallel_rows.h"

#include <string>
#include <vector>

#include "catalogue/catalogue_data.h"
#include "catalogue/dispatcher.h"
#include "effects/art_edge.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::RecordingSink;

TEST(ArtEdgeLists, KindsAndFilters) {
  const auto art = DialogKinds(ArtEdgeDialog::Art);
  ASSERT_EQ(art.size(), 19u);
  EXPECT_EQ(art.front(), "ガッシュ");
  EXPECT_EQ(art.back(), "油絵画 3");
  const auto edge = DialogKinds(ArtEdgeDialog::Edge);
  EXPECT_EQ(edge, (std::vector<std::string_view>{"キラキラエッジ", "クリスタルエッジ", "ナイトビジョン", "ネオンエッジ",
                                                 "ホットエッジ 1", "ホットエッジ 2", "ホットエッジ 3", "金属化"}));
  // Every listed name is runnable, the totals are 114 and 41, and membership is per dialog.
  for (auto [d, total] : {std::pair{ArtEdgeDialog::Art, 114u}, std::pair{ArtEdgeDialog::Edge, 41u}}) {
    size_t n = 0;
    for (std::string_view k : DialogKinds(d))
      for (std::string_view f : DialogFilterNames(d, k)) {
        ++n;
        EXPECT_NE(FindFilterFunction(f), nullptr) << f;
        EXPECT_TRUE(IsDialogFilter(d, f)) << f;
        EXPECT_FALSE(IsDialogFilter(d == ArtEdgeDialog::Art ? ArtEdgeDialog::Edge : ArtEdgeDialog::Art, f)) << f;
      }
    EXPECT_EQ(n, total);
  }
  const auto block = DialogFilterNames(ArtEdgeDialog::Art, "版画");
  ASSERT_EQ(block.size(), 16u);
  EXPECT_EQ(block[0], "版画 (右下-左上)");
  EXPECT_EQ(block[7], "版画 (上-下)");
  EXPECT_EQ(block[8], "版画 (薄く描画 右下-左上)");
  const auto charcoal = DialogFilterNames(ArtEdgeDialog::Art, "木炭画 1");
  ASSERT_EQ(charcoal.size(), 32u);
  EXPECT_EQ(charcoal[8], "木炭画 1 (細線 色付き 右下-左上)");
  EXPECT_EQ(charcoal[31], "木炭画 1 (太線 色付き 上-下)");
  EXPECT_EQ(DialogFilterNames(ArtEdgeDialog::Art, "油絵画 2")[3], "油絵画 2 (四角形 色調変化)");
  EXPECT_EQ(DialogFilterNames(ArtEdgeDialog::Edge, "金属化").front(), "金属化 (アルミニウム + 色付き 1)");
  EXPECT_TRUE(DialogFilterNames(ArtEdgeDialog::Edge, "ガッシュ").empty());
  EXPECT_FALSE(IsDialogFilter(ArtEdgeDialog::Art, "RGB入れ替え"));
}

TEST(ArtEdgeSliders, ArtUsesTheCatalogueTable) {
  const SliderPanelLayout oil = DialogSliderLayout(ArtEdgeDialog::Art, "油絵画 2 (四角形 色調変化)", 640, 480);
  EXPECT_EQ(oil.count, 6);
  EXPECT_EQ(oil.panel_height, 234);
  EXPECT_TRUE(oil.scroll_enabled);
  EXPECT_EQ(oil.scroll_max, 28);
  const SliderPanelLayout pastel = DialogSliderLayout(ArtEdgeDialog::Art, "パステル画", 640, 480);
  EXPECT_EQ(pastel.count, 4);
  EXPECT_EQ(pastel.rows[0].top, 30);
  EXPECT_EQ(pastel.rows[1].top, 64);
  EXPECT_EQ(pastel.rows[2].top, 98);
  EXPECT_EQ(pastel.rows[3].top, 140);
  EXPECT_EQ(pastel.panel_height, 174);
  EXPECT_FALSE(pastel.scroll_enabled);
  const SliderPanelLayout gouache = DialogSliderLayout(ArtEdgeDialog::Art, "ガッシュ", 640, 480);
  EXPECT_EQ(gouache.rows[0].min, 10);
  EXPECT_EQ(gouache.rows[1].position, 250);
  // Names outside the art list: the name bar alone.
  for (const char* name : {"RGB入れ替え", "キラキラエッジ (十字)", "nothing"}) {
    const SliderPanelLayout p = DialogSliderLayout(ArtEdgeDialog::Art, name, 640, 480);
    EXPECT_EQ(p.count, 0) << name;
    EXPECT_EQ(p.panel_height, 24) << name;
    EXPECT_EQ(p.rows[0].top, -200) << name;
  }
}

TEST(ArtEdgeSliders, EdgeHasItsOwnTable) {
  struct Case {
    const char* name;
    int32_t count, panel;
    std::vector<int32_t> positions;
  };
  const Case cases[] = {
      {"ナイトビジョン (距離を考慮 1)", 6, 242, {10, 2000, 0, 0, 255, 0}},
      {"ナイトビジョン (十字)", 7, 276, {10, 10, 2000, 0, 0, 255, 0}},
      {"金属化 (アルミニウム + 色付き 1)", 2, 98, {7, 200}},
      {"金属化 (アルミニウム)", 1, 64, {7}},
      {"金属化 (クロム + 色付き 2)", 3, 132, {7, 20, 200}},
      {"金属化 (クロム)", 2, 98, {7, 20}},
      {"ホットエッジ 2 (十字)", 4, 164, {10, 10, 500, 0}},
      {"キラキラエッジ (平均)", 3, 132, {10, 500, 0}},
      {"ネオンエッジ (距離を考慮 3)", 3, 132, {10, 2000, 0}},
      {"ネオンエッジ (十字)", 4, 164, {10, 10, 2000, 0}},
  };
  for (const Case& c : cases) {
    const SliderPanelLayout p = DialogSliderLayout(ArtEdgeDialog::Edge, c.name, 640, 480);
    EXPECT_EQ(p.count, c.count) << c.name;
    EXPECT_EQ(p.panel_height, c.panel) << c.name;
    EXPECT_EQ(p.scroll_enabled, c.panel > 206) << c.name;
    for (size_t k = 0; k < c.positions.size(); ++k) EXPECT_EQ(p.rows[k].position, c.positions[k]) << c.name << k;
    for (size_t k = c.positions.size(); k < 7; ++k) EXPECT_EQ(p.rows[k].position, 0) << c.name << k;
  }
  EXPECT_EQ(DialogSliderLayout(ArtEdgeDialog::Edge, "ナイトビジョン (十字)", 1, 1).scroll_max, 70);
  EXPECT_EQ(DialogSliderLayout(ArtEdgeDialog::Edge, "ナイトビジョン (十字)", 1, 1).rows[6].top, 242);
  EXPECT_EQ(DialogSliderLayout(ArtEdgeDialog::Edge, "ガッシュ", 1, 1).panel_height, 24);

  // Captions, slots and row tops agree with the catalogue's for all 41 names; the emphasis
  // range of sets 1 and 2 does not (1..1000 here, 1..500 there).
  for (std::string_view k : DialogKinds(ArtEdgeDialog::Edge))
    for (std::string_view f : DialogFilterNames(ArtEdgeDialog::Edge, k)) {
      const SliderPanelLayout own = DialogSliderLayout(ArtEdgeDialog::Edge, f, 640, 480);
      const SliderPanelLayout cat = LayoutFilterSliders(f, 640, 480);
      ASSERT_EQ(own.count, cat.count) << f;
      for (int32_t r = 0; r < own.count; ++r) {
        EXPECT_EQ(own.rows[r].caption, cat.rows[r].caption) << f << r;
        EXPECT_EQ(own.rows[r].top, cat.rows[r].top) << f << r;
      }
    }
  EXPECT_EQ(LayoutFilterSliders("キラキラエッジ (距離を考慮 1)", 640, 480).rows[1].max, 500);
  EXPECT_EQ(DialogSliderLayout(ArtEdgeDialog::Edge, "キラキラエッジ (距離を考慮 1)", 640, 480).rows[1].max, 1000);
}

// A picture with some structure, so that every filter changes something.
Bitmap Picture(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 9 + y);
      p[1] = static_cast<uint8_t>((x ^ y) * 5);
      p[2] = static_cast<uint8_t>(y * 11 + (x % 7) * 20);
    }
  return b;
}

void RunNamed(std::string_view name, EffectState& st, int32_t p1) {
  st.EffectParams[0] = p1;
  FindFilterFunction(name)(st);
}

TEST(ArtEdgeChain, StepsInOrderWithTheirP1AndP1GivenBack) {
  PreprocessSettings pre{true, true, true, 150, 10, -20};
  EffectState a, b;
  a.EffectImage = Picture(23, 17);
  a.EffectSource = a.EffectImage;
  a.EffectParams = {33, 44, 55};
  b.EffectImage = a.EffectImage;
  b.EffectSource = a.EffectImage;
  b.EffectParams = a.EffectParams;
  RunPreprocessChain(a, pre);
  RunNamed("ノイズ除去 (メディアン 8近傍)", b, 33);
  RunNamed("ノイズ除去 (ソーベル 8近傍 重み重視)", b, 20);
  RunNamed("鮮鋭化", b, 100);
  RunNamed("ガンマ補正", b, 150);
  RunNamed("明度変更 (中間色)", b, 10);
  RunNamed("コントラスト", b, -20);
  RunNamed("ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)", b, 0);
  EXPECT_TRUE(a.EffectImage == b.EffectImage);
  EXPECT_EQ(a.P(1), 33);
  EXPECT_EQ(a.P(2), 44);
  EXPECT_EQ(a.P(3), 55);
}

TEST(ArtEdgeChain, NeutralPositionsStillRemoveNoise) {
  EffectState st;
  st.EffectImage = Bitmap(9, 9);
  st.EffectImage.Fill(100, 100, 100);
  st.EffectImage.Pixel(4, 4)[1] = 250;
  RunPreprocessChain(st, PreprocessSettings{});
  EXPECT_EQ(st.EffectImage.Pixel(4, 4)[1], 100);
  // Without the noise box only the median-and-mean step softens the spike.
  st.EffectImage.Pixel(4, 4)[1] = 250;
  RunPreprocessChain(st, PreprocessSettings{false});
  EXPECT_NE(st.EffectImage.Pixel(4, 4)[1], 250);
}

// A probe that stands in for a dialog's filter: records how it found the cancel flag and can
// cancel at its end.
struct Probe {
  static inline int runs = 0;
  static inline int cancelSeen = -1;
  static inline bool cancelAtEnd = false;
  static inline int reportsBefore = 0;
  static inline RecordingSink* sink = nullptr;
  static void Run(EffectState& st) {
    ++runs;
    cancelSeen = st.EffectCancel.load();
    reportsBefore = sink ? sink->Count() : 0;
    st.EffectImage.Fill(1, 2, 3);
    if (cancelAtEnd) st.EffectCancel = 1;
  }
  static void Reset() {
    runs = 0;
    cancelSeen = -1;
    cancelAtEnd = false;
    sink = nullptr;
  }
};

TEST(ArtEdgeDispatch, ByMembershipInTheDialogsOwnList) {
  Probe::Reset();
  ScopedFilterOverride art("ガッシュ", Probe::Run);
  ScopedFilterOverride other("RGB入れ替え", Probe::Run);
  EffectState st;
  st.EffectImage = Picture(8, 8);
  st.EffectCancel = 1;
  st.EffectName = "ガッシュ";
  EXPECT_FALSE(RunDialogFilter(ArtEdgeDialog::Edge, st));
  EXPECT_EQ(st.EffectCancel.load(), 0);  // cleared before the look-up
  st.EffectCancel = 1;
  EXPECT_TRUE(RunDialogFilter(ArtEdgeDialog::Art, st));
  EXPECT_EQ(Probe::runs, 1);
  EXPECT_EQ(Probe::cancelSeen, 0);
  st.EffectName = "RGB入れ替え";  // a catalogue name, but not the dialog's
  EXPECT_FALSE(RunDialogFilter(ArtEdgeDialog::Art, st));
  EXPECT_EQ(Probe::runs, 1);
}

TEST(ArtEdgeDispatch, CancelDuringThePreprocessingOnlyShortensIt) {
  // Which rows a cancelled step still reports is only fixed on one thread.
  const ParallelRowsThreads one(1);
  Probe::Reset();
  ScopedFilterOverride art("ガッシュ", Probe::Run);
  EffectState st;
  st.EffectImage = Picture(16, 12);
  st.EffectName = "ガッシュ";
  RecordingSink sink(&st, 3);  // during the first step (median, 12 rows)
  st.Progress = &sink;
  Probe::sink = &sink;
  RunArtEdgeEffect(ArtEdgeDialog::Art, st, PreprocessSettings{});
  // The four remaining steps stop after one row each, then the filter runs with the flag cleared.
  EXPECT_EQ(Probe::cancelSeen, 0);
  // A stopped step reports its end (12, 12): the median's own, then one per remaining step.
  ASSERT_EQ(Probe::reportsBefore, 3 + 1 + 4);
  for (int i = 3; i < 8; ++i) EXPECT_EQ(sink.reports[static_cast<size_t>(i)], std::make_pair(12, 12)) << i;
  // The final step then runs in full: rows 0 .. 11.
  ASSERT_EQ(sink.Count(), 8 + 12);
  EXPECT_EQ(sink.reports[8], std::make_pair(12, 0));
  EXPECT_EQ(sink.reports[19], std::make_pair(12, 11));
  EXPECT_EQ(st.EffectCancel.load(), 0);
}

// The user's Cancel (a request, not a bare flag) during the pre-processing survives the
// dispatcher's clearing: the filter starts stopped and so does the final step.
TEST(ArtEdgeDispatch, ARequestDuringThePreprocessingStopsTheFilterToo) {
  struct RequestingSink : RecordingSink {
    explicit RequestingSink(EffectState& s) : state(s) {}
    void ReportProgress(int32_t total, int32_t current) override {
      RecordingSink::ReportProgress(total, current);
      if (Count() == 3) state.RequestCancel();
    }
    EffectState& state;
  };
  const ParallelRowsThreads one(1);
  Probe::Reset();
  ScopedFilterOverride art("ガッシュ", Probe::Run);
  EffectState st;
  st.EffectImage = Picture(16, 12);
  st.EffectName = "ガッシュ";
  RequestingSink sink(st);
  st.Progress = &sink;
  Probe::sink = &sink;
  RunArtEdgeEffect(ArtEdgeDialog::Art, st, PreprocessSettings{});
  EXPECT_EQ(Probe::runs, 1);
  EXPECT_EQ(Probe::cancelSeen, 1);
  // The final step stops after its first row, as the four steps after the cancel did.
  ASSERT_EQ(sink.Count(), 3 + 1 + 4 + 1);
  EXPECT_EQ(sink.reports[8], std::make_pair(12, 12));
  EXPECT_EQ(st.EffectCancel.load(), 1);
}

TEST(ArtEdgeDispatch, CancelDuringTheFilterStaysAndStopsTheFinalStep) {
  Probe::Reset();
  Probe::cancelAtEnd = true;
  ScopedFilterOverride edge("キラキラエッジ (距離を考慮 1)", Probe::Run);
  ScopedFilterOverride art("ガッシュ", Probe::Run);
  for (ArtEdgeDialog d : {ArtEdgeDialog::Edge, ArtEdgeDialog::Art}) {
    EffectState st;
    st.EffectImage = Picture(16, 12);
    st.EffectName = std::string(DialogInitialName(d));
    RecordingSink sink;
    st.Progress = &sink;
    Probe::sink = &sink;
    RunArtEdgeEffect(d, st, PreprocessSettings{});
    EXPECT_EQ(st.EffectCancel.load(), 1);
    // Edge: nothing after the filter; art: the final step stops after one row.
    EXPECT_EQ(sink.Count(), Probe::reportsBefore + (d == ArtEdgeDialog::Art ? 1 : 0));
  }
}

TEST(ArtEdgeDispatch, DesignValues) {
  const auto art = DialogDesignPositions(ArtEdgeDialog::Art);
  EXPECT_EQ(std::vector<int32_t>(art.begin(), art.end()), (std::vector<int32_t>{8, 100, 0, 20, 4, 0}));
  const auto edge = DialogDesignPositions(ArtEdgeDialog::Edge);
  EXPECT_EQ(std::vector<int32_t>(edge.begin(), edge.end()), (std::vector<int32_t>{10, 100, 0, 1, 1, 1, 1}));
  EXPECT_EQ(DialogSliderRows(ArtEdgeDialog::Edge), 7);
}

}  // namespace
}  // namespace kavrin
