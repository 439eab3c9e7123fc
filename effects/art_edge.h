// The art-effect and edge-effect dialogs' core: their kind and filter lists, their slider tables,
// the pre-processing chain and their own dispatchers. Both dialogs run a chosen catalogue filter
// after a fixed chain of photo filters, on the 180 × 180 preview window or the whole document.
//
// A run of either dialog, in this order (RunArtEdgeEffect):
//   1. RunPreprocessChain: P1 is saved; when ticked, noise removal "ノイズ除去 (メディアン 8近傍)",
//      smoothing (P1 = 20) "ノイズ除去 (ソーベル 8近傍 重み重視)", sharpening (P1 = 100) "鮮鋭化";
//      always gamma (P1 = gamma bar) "ガンマ補正", lightness (P1 = bar) "明度変更 (中間色)",
//      contrast (P1 = bar) "コントラスト" and "ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)";
//      then P1 gets its saved value back. Only P1 is touched. Every step works on EffectImage in
//      place of the last; a step started with EffectCancel at 1 stops after its first row.
//   2. RunDialogFilter: EffectState::ClearCancel (the flag back to 0, unless the user's Cancel,
//      kept as the run's request, has come: a Cancel during step 1 stops the filter too), then
//      the function of EffectName when EffectName is one of the dialog's own names; any other
//      name runs nothing (returns false).
//   3. Art dialog only: the median-and-mean step once more.
// The blend over the unprocessed picture (BlendResult, catalogue/effect_apply.h) follows in the
// caller; EffectCancel after the run tells whether the filter or the last step was cancelled.
//
// Lists and sliders
//   DialogKinds(d)               the kind captions of the dialog, in list order (19 / 8).
//   DialogFilterNames(d, kind)   the filters of one kind in list order (empty for another text).
//   IsDialogFilter(d, name)      membership in the dialog's 114 / 41 names.
//   DialogSliderLayout(d, name, w, h)   the panel for a filter in the dialog's 206-high window:
//                                art: the catalogue's own slider definitions (the same table);
//                                edge: the dialog's own table (emphasis 1..1000 / 1..5000 with
//                                other defaults than the catalogue's, on purpose). A name of
//                                neither list: every row hidden, panel 24.
//   DialogDesignPositions(d)     the bars' positions before any filter is chosen:
//                                art 8, 100, 0, 20, 4, 0; edge 10, 100, 0, 1, 1, 1, 1.
//   DialogInitialName(d)         "ガッシュ" / "キラキラエッジ (距離を考慮 1)".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/effect_state.h"
#include "catalogue/slider_layout.h"

namespace kavrin {

enum class ArtEdgeDialog { Art, Edge };

inline constexpr int32_t ArtEdgeSliderViewport = 206;  // height of pnl_set0

struct PreprocessSettings {
  bool noise = true;   // chk_preNoise
  bool smooth = false; // chk_preSmooth
  bool sharp = false;  // chk_preSharp
  int32_t gamma = 100; // scr_preGamma, 1..500 (hundredths)
  int32_t bright = 0;  // scr_preBright, -255..255
  int32_t contrast = 0;  // scr_preContrast, -255..255
};

std::vector<std::string_view> DialogKinds(ArtEdgeDialog d);
std::vector<std::string_view> DialogFilterNames(ArtEdgeDialog d, std::string_view kind);
bool IsDialogFilter(ArtEdgeDialog d, std::string_view name);
SliderPanelLayout DialogSliderLayout(ArtEdgeDialog d, std::string_view name, int32_t image_width,
                                     int32_t image_height, int32_t viewport = ArtEdgeSliderViewport);
std::span<const int32_t> DialogDesignPositions(ArtEdgeDialog d);
std::string_view DialogInitialName(ArtEdgeDialog d);
inline int32_t DialogSliderRows(ArtEdgeDialog d) { return d == ArtEdgeDialog::Art ? 6 : 7; }

void RunPreprocessChain(EffectState& st, const PreprocessSettings& pre);
bool RunDialogFilter(ArtEdgeDialog d, EffectState& st);
void RunArtEdgeEffect(ArtEdgeDialog d, EffectState& st, const PreprocessSettings& pre);

}  // namespace kavrin
