// The painting effect's core: mix list, filter lists and sliders, dispatcher and the sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/pixel.h"
#include "effects/art_edge.h"
#include "effects/painting.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;
using test::FlatBgr;
using test::RecordingSink;

// Joining the 28 captions with commas checks their order and their count in one comparison. Item
// numbers index this list.
TEST(PaintingLists, OutlineMixTable) {
  std::string joined;
  for (std::string_view c : OutlineMixCaptions()) joined += (joined.empty() ? "" : ",") + std::string(c);
  EXPECT_EQ(joined,
            "加色混合,減色混合,明色混合,暗色混合,フィルタ.1,フィルタ.2,増加,減少,差違,模様化.1,模様化.2,ルミナンス.1,"
            "ルミナンス.2,赤色,緑色,青色,反転,オーバーレイ,スクリーン,ハードライト,ソフトライト,カラーダッジ,カラーバーン,"
            "カラーフィルタ,ライトフィルタ,ダークフィルタ,ライトアップ.1,ライトアップ.2");
  // Items do not map to modes by a fixed offset. Items 0 to 10 add one, item 11 jumps to 19, and
  // item 23 jumps to 32. Both -1 and 28 (one past the last caption) give -1.
  struct Case {
    int item, mode;
  } cases[] = {{0, 1}, {1, 2}, {10, 11}, {11, 19}, {22, 30}, {23, 32}, {26, 35}, {27, 36}, {-1, -1}, {28, -1}};
  for (const Case& c : cases) EXPECT_EQ(OutlineMixMode(c.item), c.mode) << c.item;
}

TEST(PaintingLists, TextureTransparencyFromTypedText) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"95", 95}, {"80", 80}, {"75", 75}, {"50", 75}, {"0", 75}, {"-3", 75},
               {"120", 99}, {"99", 99}, {"abc", 95}, {"", 95}, {"9x", 95}};
  // Typed numbers from 75 to 99 are kept, lower ones rise to 75, and higher ones fall to 99. Text
  // that is not wholly a number, such as "abc", "" or "9x", gives 95.
  for (const Case& c : cases) EXPECT_EQ(TextureTransparency(c.text), c.value) << c.text;
}

TEST(PaintingLists, KindsAndFiltersAreTheArtDialogs) {
  // The painting kinds, and each kind's filter names, are the Art dialog's own lists. Every one of
  // the 114 names must reach a filter function.
  EXPECT_EQ(PaintingKinds(), DialogKinds(ArtEdgeDialog::Art));
  ASSERT_EQ(PaintingKinds().size(), 19u);
  size_t total = 0;
  for (std::string_view k : PaintingKinds()) {
    const auto names = PaintingFilterNames(k);
    EXPECT_EQ(names, DialogFilterNames(ArtEdgeDialog::Art, k));
    for (std::string_view n : names) EXPECT_NE(PaintingFilterFunction(n), nullptr) << n;
    total += names.size();
  }
  EXPECT_EQ(total, 114u);
  // A kind name need not be a filter name. "木炭画 1" lists 32 variants, while "銅版画" lists only
  // itself.
  const auto charcoal = PaintingFilterNames("木炭画 1");
  ASSERT_EQ(charcoal.size(), 32u);
  EXPECT_EQ(charcoal.front(), "木炭画 1 (細線 右下-左上)");
  EXPECT_EQ(PaintingFilterNames("銅版画"), std::vector<std::string_view>{"銅版画"});
}

TEST(PaintingSliders, SetsInTheShortWindow) {
  struct Case {
    const char* name;
    int count, panel, scroll_max;  // scroll_max 0: bar disabled
  } cases[] = {{"ガッシュ", 3, 132, 24},
               {"パステル画", 4, 174, 66},
               {"油絵画 2 (四角形 色変化)", 6, 234, 126},
               {"セル画", 5, 200, 92},
               {"ペン画 2 (白黒)", 1, 64, 0},
               {"ポスター画", 2, 98, 0},
               {"木炭画 1 (太線 色付き 上-下)", 3, 132, 24},
               {"木炭画 1", 0, 24, 0}};
  for (const Case& c : cases) {
    // Each case is laid out in a 640 × 480 window. In every case here scroll_max equals
    // panel_height − 108 (132 − 108 = 24 for ガッシュ). Panels of 98 or less leave nothing to scroll,
    // so the bar is off.
    const SliderPanelLayout p = PaintingSliderLayout(c.name, 640, 480);
    EXPECT_EQ(p.count, c.count) << c.name;
    EXPECT_EQ(p.panel_height, c.panel) << c.name;
    EXPECT_EQ(p.scroll_enabled, c.scroll_max > 0) << c.name;
    if (c.scroll_max > 0) {
      EXPECT_EQ(p.scroll_max, c.scroll_max) << c.name;
    }
  }
  const SliderPanelLayout pastel = PaintingSliderLayout("パステル画", 640, 480);
  EXPECT_EQ(pastel.rows[3].top, 140);
  EXPECT_EQ(pastel.rows[3].caption, "繰り返し回数 :");
  const SliderPanelLayout pen = PaintingSliderLayout("ペン画 2 (白黒)", 640, 480);
  EXPECT_EQ(pen.rows[0].min, 128);
  EXPECT_EQ(pen.rows[0].max, 192);
  EXPECT_EQ(pen.rows[0].position, 192);
  // The pen set has one slider, so its second row is parked at top −200, outside the panel.
  EXPECT_EQ(pen.rows[1].top, -200);
  const SliderPanelLayout charcoal = PaintingSliderLayout("木炭画 1 (太線 色付き 上-下)", 640, 480);
  // This charcoal set starts its three sliders at 500, 10 and 12.
  EXPECT_EQ(charcoal.rows[0].position, 500);
  EXPECT_EQ(charcoal.rows[1].position, 10);
  EXPECT_EQ(charcoal.rows[2].position, 12);
  EXPECT_EQ(charcoal.rows[2].top, 98);
}

TEST(PaintingDispatch, ExactNamesOnly) {
  const FilterFunc cel = PaintingFilterFunction("セル画");
  const FilterFunc light = PaintingFilterFunction("セル画 (淡く描画)");
  ASSERT_NE(cel, nullptr);
  ASSERT_NE(light, nullptr);
  EXPECT_NE(cel, light);
  // Painting dispatch shares its functions with the general lookup, so a painting name finds the
  // same pointer either way.
  EXPECT_EQ(cel, FindFilterFunction("セル画"));
  EXPECT_EQ(PaintingFilterFunction("油絵画 3"), FindFilterFunction("油絵画 3"));
  // Near misses fail: bare kind names, a name without its space, filters from other dialogs, and
  // the empty name.
  for (const char* none : {"木炭画 1", "油絵画 2", "セル画(淡く描画)", "RGB入れ替え", "ノイズ除去 (メディアン 8近傍)", ""}) {
    EXPECT_EQ(PaintingFilterFunction(none), nullptr) << none;
    EffectState st;
    st.EffectImage = Coords(5, 4);
    st.EffectName = none;
    st.EffectCancel = 1;
    RecordingSink sink;
    st.Progress = &sink;
    // A name with no function returns false, clears the cancel flag, leaves the image as it was
    // and reports no progress.
    EXPECT_FALSE(PaintingRunFilter(st));
    EXPECT_EQ(st.EffectCancel, 0);
    EXPECT_EQ(st.EffectImage, Coords(5, 4));
    EXPECT_EQ(sink.Count(), 0);
  }
  // The user's Cancel is a request: the clearing keeps it, and the filter starts stopped.
  EffectState st;
  st.EffectImage = Coords(5, 4);
  st.EffectName = "セル画";
  st.RequestCancel();
  RecordingSink sink;
  st.Progress = &sink;
  // With a cancel already requested, the run still returns true for a known filter, and the flag
  // stays at 1.
  EXPECT_TRUE(PaintingRunFilter(st));
  EXPECT_EQ(st.EffectCancel, 1);
}

// A plain painting: no pre-processing and no filter, so the painted picture is the input.
PaintingSettings Plain() {
  PaintingSettings s;
  s.noise = false;
  return s;
}

TEST(PaintingSequence, MixesOutlineThenTexturePixelByPixel) {
  const Bitmap input = Coords(9, 7);
  Bitmap pattern = FlatBgr(4, 3, 10, 200, 90);
  pattern.Pixel(1, 2)[0] = 250;  // the texture is repeated: (5, 2) and (1, 6) read it
  for (bool gray : {true, false}) {
    for (int mix2 : {0, 1, 2}) {
      EffectState st;
      st.EffectImage = input;
      st.EffectName = "木炭画 1";  // no filter: the painted picture is the input
      PaintingSettings s = Plain();
      s.outline_kind = "エッジ部分全体";
      // The expected outline below comes from LineEdgeWhole with these same parameters, run on a
      // copy of the input.
      s.outline = {1000, 0, 0};
      s.outline_mix = bmDarkColorMix;
      s.texture_mix = mix2;
      s.texture_transparency = 80;
      s.texture_gray = gray;
      RunPainting(st, s, &pattern);
      Bitmap outline = input;
      // A fresh zero cancel flag and an ignored sink let the reference outline run to its end.
      std::atomic<uint8_t> c{0};
      RecordingSink ignore;
      LineEdgeWhole(outline, s.outline, c, ignore);
      ASSERT_EQ(st.EffectImage.Width(), 9);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
          const uint8_t* o = outline.Pixel(x, y);
          const uint8_t* w = input.Pixel(x, y);
          int32_t r = w[2], g = w[1], b = w[0];
          // The outline pixel is the source and the painted pixel the destination. The dark mix at
          // level 0 leaves its result in r, g, b.
          BlendPixel(bmDarkColorMix, 0, o[2], o[1], o[0], r, g, b);
          const uint8_t* p = pattern.Pixel(x % 4, y % 3);
          int32_t pr = p[2], pg = p[1], pb = p[0];
          if (gray) pr = pg = pb = GrayLevel(pr, pg, pb);
          // Texture mix 0 skips the texture. Mix 1 blends with overlay and mix 2 with hard light,
          // both at the transparency of 80 set above.
          if (mix2 > 0) BlendPixel(mix2 == 1 ? bmOverlay : bmHardLight, 80, pr, pg, pb, r, g, b);
          const uint8_t* got = st.EffectImage.Pixel(x, y);
          ASSERT_EQ(got[2], r) << x << "," << y << " gray " << gray << " mix " << mix2;
          ASSERT_EQ(got[1], g);
          ASSERT_EQ(got[0], b);
        }
    }
  }
}

TEST(PaintingSequence, NoOutlineMixAndNoTextureLeaveThePaintedPicture) {
  EffectState st;
  st.EffectImage = Coords(6, 5);
  st.EffectName = "木炭画 1";
  PaintingSettings s = Plain();
  // Mode -1 skips the outline mix, and a null or empty texture skips the texture. With no filter,
  // the picture comes back unchanged.
  s.outline_mix = OutlineMixMode(-1);
  RunPainting(st, s, nullptr);  // no texture at all
  EXPECT_EQ(st.EffectImage, Coords(6, 5));
  Bitmap empty;
  st.EffectImage = Coords(6, 5);
  RunPainting(st, s, &empty);
  EXPECT_EQ(st.EffectImage, Coords(6, 5));
}

TEST(PaintingSequence, PreprocessingAndFilterRunOnTheInputWithP1Restored) {
  // With an outline that is all white and "加色混合", the result is the painted picture.
  Bitmap input = test::WideCoords(14, 11);
  for (bool apply : {false, true}) {
    EffectState st;
    st.EffectImage = input;
    st.EffectName = "ポスター画";
    st.EffectParams = {8, 4};
    PaintingSettings s;
    s.sharp = true;
    s.apply = apply;
    s.outline_kind = "none";  // no method: the outline is the input itself
    s.outline_mix = -1;
    RunPainting(st, s, nullptr);
    // The first parameter is changed during the run but given back as 8 afterwards.
    EXPECT_EQ(st.EffectParams[0], 8);
    // The same steps by hand.
    EffectState ref;
    ref.EffectImage = input;
    ref.EffectName = "ポスター画";
    ref.EffectParams = {8, 4};
    // The reference follows the same order: median, sharpen, the optional median-and-mean pass
    // when apply is set, then the painting filter.
    FindFilterFunction("ノイズ除去 (メディアン 8近傍)")(ref);
    // Sharpen reads its strength from the first parameter, so it is set to 100 and put back to 8
    // before the poster filter reads it.
    ref.EffectParams[0] = 100;
    FindFilterFunction("鮮鋭化")(ref);
    if (apply) FindFilterFunction("ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)")(ref);
    ref.EffectParams[0] = 8;
    FindFilterFunction("ポスター画")(ref);
    EXPECT_EQ(st.EffectImage, ref.EffectImage) << apply;
  }
}

TEST(PaintingSequence, ACancelIsNeverCleared) {
  const Bitmap input = test::WideCoords(12, 10);
  // Cancel at the first report: during the outline, or (with no outline kind) in the pre-processing.
  for (const char* kind : {"くっきりとした1本線", "none"}) {
    EffectState st;
    st.EffectImage = input;
    st.EffectName = "ガッシュ";  // would run to its end whatever the flag says
    st.EffectParams = {10, 250, 0};
    // The sink raises the cancel flag on its first report, so the run stops at the first step that
    // reports.
    RecordingSink sink(&st, 1);
    st.Progress = &sink;
    PaintingSettings s;
    s.outline_kind = kind;
    RunPainting(st, s, nullptr);
    // A cancel raised mid-run is still set when the run returns.
    EXPECT_EQ(st.EffectCancel, 1) << kind;
    if (std::string(kind) != "none") {
      EXPECT_EQ(st.EffectImage, input) << kind;  // the outline worked on a copy
    }
    // The first parameter is given back even when the run stops early.
    EXPECT_EQ(st.EffectParams[0], 10);
    // Outline: two rows of its first pass, one of each later pass; pre-processing: two rows of
    // the median. Nothing after that runs (the filter would report every row).
    EXPECT_EQ(sink.Count(), std::string(kind) == "none" ? 2 : 4) << kind;
  }
}

}  // namespace
}  // namespace kavrin
