/*
 * Holds the core of the art and edge dialogs. Each dialog's fixed kind array is the filter through
 * which every list and membership check reaches the catalogue. Slider panels come from the
 * catalogue for art, and for edge from a local table chosen by filter name. A run is the
 * pre-processing chain, then the chosen filter through FindFilterFunction, then, for art, one more
 * median-and-mean step. P1 (EffectParams[0]) is the only parameter the chain changes, and it is
 * restored afterwards.
 */
#include "effects/art_edge.h"

#include <array>
#include <stdexcept>
#include <string>

#include "catalogue/catalogue_data.h"
#include "catalogue/dispatcher.h"

namespace kavrin {

namespace {

// The dialogs' kinds, in their list order; each kind's filters are the catalogue's, in its order.
constexpr std::array<TFilterKind, 19> kArtKinds{
    fkGouache,  fkSponge,      fkCel,        fkPastel,      fkPenDrawing1, fkPenDrawing2, fkPoster,
    fkPopUp1,   fkPopUp2,      fkLithograph, fkWatercolor1, fkWatercolor2, fkCopperplate, fkBlockPrint,
    fkCharcoal1, fkCharcoal2,  fkOilPainting1, fkOilPainting2, fkOilPainting3};
constexpr std::array<TFilterKind, 8> kEdgeKinds{fkGlitterEdge, fkCrystalEdge, fkNightVision, fkNeonEdge,
                                                fkHotEdge1,    fkHotEdge2,    fkHotEdge3,    fkMetallize};

// Any value other than Art gets the edge list.
std::span<const TFilterKind> Kinds(ArtEdgeDialog d) {
  if (d == ArtEdgeDialog::Art) return kArtKinds;
  return kEdgeKinds;
}

// ---- The edge dialog's own slider table ---------------------------------------------------------

struct EdgeRow {
  std::string_view caption;
  // top is the row's y in the slider panel. def is the bar's starting value within min..max.
  int32_t min, max, def, top;
};
struct EdgeSet {
  std::span<const EdgeRow> rows;
  // Is the height the rows need. Against the 206-high viewport, only sets 5 and 6 (242, 276)
  // scroll, with scroll_max 36 and 70.
  int32_t panel_height;
};

constexpr EdgeRow kSize{"処理範囲の大きさ :", 2, 20, 10, 30};
constexpr EdgeRow kWidth{"処理範囲の幅 :", 2, 50, 10, 30};
constexpr EdgeRow kHeight{"処理範囲の高さ :", 2, 50, 10, 64};
constexpr EdgeRow kSolar{"ソラリゼーションの度合 :", 2, 15, 7, 30};

constexpr EdgeRow kSet1[] = {kSize, {"強調の度合 :", 1, 1000, 500, 64}, {"しきい値 :", 0, 255, 0, 98}};
constexpr EdgeRow kSet2[] = {kWidth, kHeight, {"強調の度合 :", 1, 1000, 500, 98}, {"しきい値 :", 0, 255, 0, 132}};
constexpr EdgeRow kSet3[] = {kSize, {"強調の度合 :", 1, 5000, 2000, 64}, {"しきい値 :", 0, 255, 0, 98}};
constexpr EdgeRow kSet4[] = {kWidth, kHeight, {"強調の度合 :", 1, 5000, 2000, 98}, {"しきい値 :", 0, 255, 0, 132}};
constexpr EdgeRow kSet5[] = {kSize,
                             {"強調の度合 :", 1, 5000, 2000, 64},
                             {"しきい値 :", 0, 255, 0, 98},
                             {"赤色 :", 0, 255, 0, 140},
                             {"緑色 :", 0, 255, 255, 174},
                             {"青色 :", 0, 255, 0, 208}};
constexpr EdgeRow kSet6[] = {kWidth,
                             kHeight,
                             {"強調の度合 :", 1, 5000, 2000, 98},
                             {"しきい値 :", 0, 255, 0, 132},
                             {"赤色 :", 0, 255, 0, 174},
                             {"緑色 :", 0, 255, 255, 208},
                             {"青色 :", 0, 255, 0, 242}};
constexpr EdgeRow kSet7[] = {kSolar, {"色強調の度合 :", 100, 1000, 200, 64}};
constexpr EdgeRow kSet8[] = {kSolar};
constexpr EdgeRow kSet9[] = {kSolar, {"金属光沢の度合 :", 1, 100, 20, 64}, {"色強調の度合 :", 100, 1000, 200, 98}};
constexpr EdgeRow kSet10[] = {kSolar, {"金属光沢の度合 :", 1, 100, 20, 64}};

// FindEdgeSet numbers these from 1, hence its set - 1.
const EdgeSet kEdgeSets[10] = {{kSet1, 132}, {kSet2, 164}, {kSet3, 132}, {kSet4, 164}, {kSet5, 242},
                               {kSet6, 276}, {kSet7, 98},  {kSet8, 64},  {kSet9, 132}, {kSet10, 98}};

// Which set a name of the edge list takes: by kind, with the "(十字)" variant one set further.
const EdgeSet* FindEdgeSet(std::string_view name) {
  struct ByName {
    std::string_view name;
    int set;
  };
  static constexpr ByName kMetal[] = {{"金属化 (アルミニウム + 色付き 1)", 7}, {"金属化 (アルミニウム + 色付き 2)", 7},
                                      {"金属化 (アルミニウム)", 8},           {"金属化 (クロム + 色付き 1)", 9},
                                      {"金属化 (クロム + 色付き 2)", 9},       {"金属化 (クロム)", 10}};
  // The metallize names are matched whole and first, before the membership check below.
  for (const ByName& m : kMetal)
    if (m.name == name) return &kEdgeSets[m.set - 1];
  struct ByKind {
    std::string_view kind;
    int set;  // the set of the plain variants; "(十字)" takes set + 1
  };
  static constexpr ByKind kKinds[] = {{"キラキラエッジ", 1}, {"クリスタルエッジ", 1}, {"ホットエッジ 1", 1},
                                      {"ホットエッジ 2", 1}, {"ホットエッジ 3", 1},   {"ネオンエッジ", 3},
                                      {"ナイトビジョン", 5}};
  // Returns null for a name outside the edge dialog, and the panel then gets no rows.
  if (!IsDialogFilter(ArtEdgeDialog::Edge, name)) return nullptr;
  for (const ByKind& k : kKinds) {
    // A name must be the kind followed by a space. A name equal to the kind alone, or one running
    // on without a space, is skipped.
    if (name.substr(0, k.kind.size()) != k.kind || name.size() <= k.kind.size() || name[k.kind.size()] != ' ')
      continue;
    const bool cross = name.substr(k.kind.size()) == " (十字)";
    // Only the exact suffix " (十字)" moves one set further. For example, "ネオンエッジ (十字)" takes 3 + 1
    // = set 4, and "キラキラエッジ (距離を考慮 1)" takes set 1.
    return &kEdgeSets[k.set - 1 + (cross ? 1 : 0)];
  }
  return nullptr;
}

// These hold 6 and 7 values, the same counts that DialogSliderRows gives for the two dialogs.
constexpr std::array<int32_t, 6> kArtDesign{8, 100, 0, 20, 4, 0};
constexpr std::array<int32_t, 7> kEdgeDesign{10, 100, 0, 1, 1, 1, 1};

// One step of the chain: the catalogue's function for a pre-processing name.
void RunStep(std::string_view name, EffectState& st) {
  const FilterFunc f = FindFilterFunction(name);
  // The chain's names are fixed here, so a missing name means the catalogue lacks a step, not bad
  // user input.
  if (!f) throw std::logic_error("pre-processing filter missing: " + std::string(name));
  f(st);
}

}  // namespace

std::vector<std::string_view> DialogKinds(ArtEdgeDialog d) {
  std::vector<std::string_view> v;
  // The no-argument Kinds() is the catalogue's kind table, indexed by the kind's enum value.
  for (TFilterKind k : Kinds(d)) v.push_back(Kinds()[static_cast<size_t>(k)].caption);
  return v;
}

std::vector<std::string_view> DialogFilterNames(ArtEdgeDialog d, std::string_view kind) {
  std::vector<std::string_view> v;
  for (TFilterKind k : Kinds(d)) {
    if (Kinds()[static_cast<size_t>(k)].caption != kind) continue;
    for (const FilterInfo& f : KindFilters(k)) v.push_back(f.name);
    // Only the first kind with this caption is used. A caption of neither dialog gives an empty
    // list.
    break;
  }
  return v;
}

bool IsDialogFilter(ArtEdgeDialog d, std::string_view name) {
  const FilterInfo* f = FindFilter(name);
  if (!f) return false;
  for (TFilterKind k : Kinds(d))
    if (f->kind == k) return true;
  return false;
}

SliderPanelLayout DialogSliderLayout(ArtEdgeDialog d, std::string_view name, int32_t image_width,
                                     int32_t image_height, int32_t viewport) {
  if (d == ArtEdgeDialog::Art) {
    // A name outside the art dialog is passed as null rather than looked up.
    const FilterInfo* info = IsDialogFilter(d, name) ? FindFilter(name) : nullptr;
    return LayoutFilterSliders(info, image_width, image_height, viewport);
  }
  SliderPanelLayout panel;
  if (const EdgeSet* set = FindEdgeSet(name)) {
    panel.count = static_cast<int32_t>(set->rows.size());
    panel.panel_height = set->panel_height;
    for (size_t k = 0; k < set->rows.size(); ++k) {
      const EdgeRow& r = set->rows[k];
      panel.rows[k] = SliderRowLayout{r.top, r.min, r.max, r.def, r.caption};
    }
  }
  // Scrolling is turned on only when the panel is taller than the viewport. scroll_max is the
  // overflow.
  if (viewport < panel.panel_height) {
    panel.scroll_enabled = true;
    panel.scroll_max = panel.panel_height - viewport;
  }
  return panel;
}

std::span<const int32_t> DialogDesignPositions(ArtEdgeDialog d) {
  if (d == ArtEdgeDialog::Art) return kArtDesign;
  return kEdgeDesign;
}

std::string_view DialogInitialName(ArtEdgeDialog d) {
  return d == ArtEdgeDialog::Art ? "ガッシュ" : "キラキラエッジ (距離を考慮 1)";
}

void RunPreprocessChain(EffectState& st, const PreprocessSettings& pre) {
  const int32_t saved = st.EffectParams[0];
  // P1 comes back whatever happens in a step.
  struct Restore {
    EffectState& st;
    int32_t saved;
    ~Restore() { st.EffectParams[0] = saved; }
  } restore{st, saved};
  if (pre.noise) RunStep("ノイズ除去 (メディアン 8近傍)", st);
  if (pre.smooth) {
    st.EffectParams[0] = 20;
    RunStep("ノイズ除去 (ソーベル 8近傍 重み重視)", st);
  }
  if (pre.sharp) {
    st.EffectParams[0] = 100;
    RunStep("鮮鋭化", st);
  }
  // Gamma, lightness, contrast and the final median-and-mean step run on every call, whatever the
  // ticks say.
  st.EffectParams[0] = pre.gamma;
  RunStep("ガンマ補正", st);
  st.EffectParams[0] = pre.bright;
  RunStep("明度変更 (中間色)", st);
  st.EffectParams[0] = pre.contrast;
  RunStep("コントラスト", st);
  RunStep("ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)", st);
}

bool RunDialogFilter(ArtEdgeDialog d, EffectState& st) {
  // Runs before the membership check, so the flag is handled even when the name is rejected.
  st.ClearCancel();
  if (!IsDialogFilter(d, st.EffectName)) return false;
  const FilterFunc f = FindFilterFunction(st.EffectName);
  if (!f) return false;
  f(st);
  return true;
}

void RunArtEdgeEffect(ArtEdgeDialog d, EffectState& st, const PreprocessSettings& pre) {
  RunPreprocessChain(st, pre);
  // The result is not checked, so for art the last step runs even when no filter ran.
  RunDialogFilter(d, st);
  if (d == ArtEdgeDialog::Art) RunStep("ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)", st);
}

}  // namespace kavrin
