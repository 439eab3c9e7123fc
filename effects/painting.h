// The painting effect's core: the outline mix list, the art filter lists, sliders and dispatcher
// of the dialog, and the painting sequence that the preview and the apply run.
//
// RunPainting(st, s, pattern), with the input I in st.EffectImage, in this order:
//   1. Outline: the method of s.outline_kind (effects/outline.h) on a copy of I with s.outline's
//      three values; a kind caption of no method leaves the copy as it is (the input itself is
//      then mixed as the outline). EffectImage := I again.
//   2. Pre-processing on EffectImage, P1 saved first: when s.noise "ノイズ除去 (メディアン 8近傍)";
//      when s.smooth P1 := 20, "ノイズ除去 (ソーベル 8近傍 重み重視)"; when s.sharp P1 := 100,
//      "鮮鋭化"; when s.apply "ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)"; then P1 gets its
//      saved value back (also when a step throws).
//   3. PaintingRunFilter: the art filter of EffectName with P1..P6.
//   4. Mixing loop over the outline picture, per pixel: W := the painted pixel;
//      BlendPixel(s.outline_mix, 0, outline pixel, W); P := the pattern pixel at (x, y) (repeated
//      when the pattern is smaller), all three channels GrayLevel(P) when s.texture_gray;
//      s.texture_mix 1: BlendPixel(bmOverlay, s.texture_transparency, P, W), 2: bmHardLight, other
//      values (and a null or empty pattern): W stays. After each row the cancel test, progress, Pump.
//      EffectImage := the mixed picture.
// A cancel is never cleared inside the sequence: once EffectCancel is 1 after a step, the later
// steps are skipped and EffectImage holds what the last step left (I itself after a cancel in the
// outline); the caller discards it. An exception passes to the caller with P1 restored.
//
// Lists
//   OutlineMixCaptions()       the 28 items of cmb_mix1 ("加色混合" .. "ライトアップ.2").
//   OutlineMixMode(i)          the TBlendMode of item i (0..10 -> 1..11, 11..22 -> 19..30,
//                              23..27 -> 32..36); -1 for any other index (typed text).
//   TextureTransparency(text)  what edt_mix2's text gives: a number clamped to 75..99, else 95.
//   PaintingKinds(), PaintingFilterNames(kind)   the art dialog's 19 kinds and their filters.
//   PaintingFilterFunction(n)  the function that the dispatcher runs for one of the 114 names,
//                              nullptr for any other text (a kind, a name without its blank).
//   PaintingSliderLayout(n, w, h)   the catalogue's art sliders for n in the dialog's 108-high
//                              window (a name of no filter: every row hidden, panel 24).
//   PaintingRunFilter(st)      EffectState::ClearCancel, then the function of EffectName; false
//                              when the name has none (nothing runs).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "catalogue/dispatcher.h"
#include "catalogue/slider_layout.h"
#include "effects/outline.h"

namespace kavrin {

inline constexpr int32_t PaintingSliderViewport = 108;  // height of pnl_set0
inline constexpr int32_t OutlineMixCount = 28;
inline constexpr int32_t TextureTransparencyMin = 75;
inline constexpr int32_t TextureTransparencyMax = 99;
inline constexpr int32_t TextureTransparencyDefault = 95;

struct PaintingSettings {
  std::string outline_kind = "くっきりとした1本線";
  OutlineValues outline{1000, 50, 128};
  bool noise = true;    // chk_preNoise
  bool smooth = false;  // chk_preSmooth
  bool sharp = false;   // chk_preSharp
  bool apply = false;   // whole document: the median-and-mean step after the pre-processing
  int32_t outline_mix = 2;  // TBlendMode of cmb_mix1 ("減色混合"), -1 for none
  int32_t texture_mix = 1;  // cmb_mix2 item: 1 overlay, 2 hard light, else none
  int32_t texture_transparency = TextureTransparencyDefault;
  bool texture_gray = true;  // chk_patternGray
};

std::span<const std::string_view> OutlineMixCaptions();
int32_t OutlineMixMode(int32_t item);
int32_t TextureTransparency(const std::string& text);

std::vector<std::string_view> PaintingKinds();
std::vector<std::string_view> PaintingFilterNames(std::string_view kind);
FilterFunc PaintingFilterFunction(std::string_view name);
SliderPanelLayout PaintingSliderLayout(std::string_view name, int32_t image_width, int32_t image_height);
bool PaintingRunFilter(EffectState& st);

void RunPainting(EffectState& st, const PaintingSettings& s, const Bitmap* pattern);

}  // namespace kavrin
