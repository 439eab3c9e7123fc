// The slider panel of the catalogue: row layout, ranges for a document size and value labels.
//
// Everything here is plain maths on the catalogue data; the dialog only copies the results into
// its controls.
//
// API
//   RuleRowTops(n, group_starts)   the layout rule: row 1 at 30, each further row 34 lower, or 42
//                                  lower when its bit in group_starts (bit k-1 = row k) is set.
//   RulePanelHeight(n, tops)       the last row's top + 34 (24 for a filter without sliders).
//   LayoutFilterSliders(info, w, h[, viewport])   the whole panel for one filter on a w × h
//                                  document: 18 rows (top, minimum, maximum, position, caption),
//                                  the panel height and the vertical scroll bar. A filter without
//                                  sliders (or a null info, an unknown name) gets the reset panel:
//                                  every row at top -200 with range 0..1, position 0 and no
//                                  caption, the panel 24 high.
//   LayoutFilterSliders(name, w, h[, viewport])   the same by catalogue name.
//   PresetFilterParams(st, w, h)   what choosing st.EffectName does to the parameters: P1..P18
//                                  take the rows' positions (defaults; 0 for spare rows and for a
//                                  name without sliders); P19 and P20 are left alone.
//   SetMinBeforeMax(present_max, new_min)   the order in which a scroll bar takes a new range so
//                                  that it never holds a minimum above its maximum.
//   FormatHundredths(p)            "2.50", "-0.05": the position in hundredths, sign apart.
//   SliderValueText(name, k, p)    the value label of slider k at position p: hundredths for the
//                                  listed names and sliders 1..6, else the plain decimal number.
//
// Row k's controls sit at: caption label (4, T, 186 × 12), value label (190, T, 186 × 12),
// slider (4, T + 16, 372 × 12).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/effect_state.h"
#include "catalogue/catalogue_data.h"

namespace kavrin {

inline constexpr int32_t SliderFirstTop = 30;
inline constexpr int32_t SliderRowStep = 34;
inline constexpr int32_t SliderGroupStep = 42;
inline constexpr int32_t SliderSpareTop = -200;
inline constexpr int32_t SliderEmptyPanelHeight = 24;
inline constexpr int32_t SliderViewportHeight = 190;  // height of the panel's fixed frame
inline constexpr int32_t SliderCaptionLeft = 4;
inline constexpr int32_t SliderValueLeft = 190;
inline constexpr int32_t SliderLabelWidth = 186;
inline constexpr int32_t SliderBarOffset = 16;  // slider top below its row top
inline constexpr int32_t SliderBarWidth = 372;
inline constexpr int32_t SliderControlHeight = 12;

struct SliderRowLayout {
  int32_t top = SliderSpareTop;  // labels at top, slider at top + 16
  int32_t min = 0;
  int32_t max = 1;
  int32_t position = 0;
  std::string_view caption;
};

struct SliderPanelLayout {
  std::array<SliderRowLayout, MaxSliders> rows{};
  int32_t count = 0;  // rows in use
  int32_t panel_height = SliderEmptyPanelHeight;
  bool scroll_enabled = false;
  int32_t scroll_max = 0;  // scroll bar range 0 .. scroll_max when enabled
};

std::array<int32_t, MaxSliders> RuleRowTops(int32_t count, uint32_t group_starts);
int32_t RulePanelHeight(int32_t count, const std::array<int32_t, MaxSliders>& tops);

SliderPanelLayout LayoutFilterSliders(const FilterInfo* info, int32_t image_width,
                                      int32_t image_height,
                                      int32_t viewport_height = SliderViewportHeight);
SliderPanelLayout LayoutFilterSliders(std::string_view name, int32_t image_width,
                                      int32_t image_height,
                                      int32_t viewport_height = SliderViewportHeight);

void PresetFilterParams(EffectState& st, int32_t image_width, int32_t image_height);

inline bool SetMinBeforeMax(int32_t present_max, int32_t new_min) { return present_max > new_min; }

std::string FormatHundredths(int32_t position);
std::string SliderValueText(std::string_view name, int32_t slider, int32_t position);

}  // namespace kavrin
