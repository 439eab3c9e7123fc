/*
 * Turns a filter's slider set from the catalogue into the panel for one document size: each row's
 * top, evaluated range, clamped default and caption, plus the panel height and the vertical scroll
 * range. PresetFilterParams reuses that layout to seed the parameters, and SliderValueText formats
 * a position for its label. RuleRowTops and RulePanelHeight compute the spacing rule; for example,
 * group bits 0x8 put row 4 at 98 + 42 = 140 and make the panel 208 + 34 = 242 high.
 */
#include "catalogue/slider_layout.h"

#include <cstdio>

namespace kavrin {

std::array<int32_t, MaxSliders> RuleRowTops(int32_t count, uint32_t group_starts) {
  std::array<int32_t, MaxSliders> tops;
  tops.fill(SliderSpareTop);
  // Clamped so that every index below stays inside the array; rows past count keep the spare top.
  if (count > MaxSliders) count = MaxSliders;
  for (int32_t k = 1; k <= count; ++k) {
    if (k == 1)
      tops[0] = SliderFirstTop;
    else
      tops[static_cast<size_t>(k - 1)] =
          tops[static_cast<size_t>(k - 2)] +
          ((group_starts >> (k - 1) & 1) ? SliderGroupStep : SliderRowStep);
  }
  return tops;
}

int32_t RulePanelHeight(int32_t count, const std::array<int32_t, MaxSliders>& tops) {
  if (count < 1) return SliderEmptyPanelHeight;
  if (count > MaxSliders) count = MaxSliders;
  // The last used row's top plus one ordinary step; count is clamped as in RuleRowTops.
  return tops[static_cast<size_t>(count - 1)] + SliderRowStep;
}

SliderPanelLayout LayoutFilterSliders(const FilterInfo* info, int32_t image_width,
                                      int32_t image_height, int32_t viewport_height) {
  SliderPanelLayout panel;
  if (info && info->sliders) {
    const SliderSet& set = *info->sliders;
    // Rows past count keep their defaults (top -200, range 0..1, position 0, no caption), which
    // hides the spare controls.
    panel.count = set.count < MaxSliders ? set.count : MaxSliders;
    panel.panel_height = set.panel_height;
    for (int32_t k = 0; k < panel.count; ++k) {
      const SliderDef& d = set.sliders[k];
      SliderRowLayout& row = panel.rows[static_cast<size_t>(k)];
      row.top = d.top;
      row.min = d.min.Eval(image_width, image_height);
      row.max = d.max.Eval(image_width, image_height);
      // Only a document without pixels can make a size-dependent maximum fall below its
      // minimum; the scroll bar would refuse that range, so it collapses to the minimum.
      if (row.max < row.min) row.max = row.min;
      // The default is clamped into the evaluated range, so a size-dependent maximum smaller than
      // the default lowers the position to that maximum.
      row.position = d.def < row.min ? row.min : (d.def > row.max ? row.max : d.def);
      row.caption = d.caption;
    }
  }
  // For example, a 242-high panel in a 190-high viewport enables the bar with range 0..52.
  if (viewport_height < panel.panel_height) {
    panel.scroll_enabled = true;
    panel.scroll_max = panel.panel_height - viewport_height;
  }
  return panel;
}

SliderPanelLayout LayoutFilterSliders(std::string_view name, int32_t image_width,
                                      int32_t image_height, int32_t viewport_height) {
  return LayoutFilterSliders(FindFilter(name), image_width, image_height, viewport_height);
}

void PresetFilterParams(EffectState& st, int32_t image_width, int32_t image_height) {
  const SliderPanelLayout panel = LayoutFilterSliders(st.EffectName, image_width, image_height);
  // Every row is written, spare ones included, so parameters left over from a previous filter are
  // reset to 0.
  for (size_t k = 0; k < panel.rows.size(); ++k) st.EffectParams[k] = panel.rows[k].position;
}

std::string FormatHundredths(int32_t position) {
  // Widened first: the magnitude of the most negative position does not fit in 32 bits.
  const int64_t p = position;
  const int64_t a = p < 0 ? -p : p;
  char buf[32];
  // For example, 250 gives "2.50" and -5 gives "-0.05".
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", p < 0 ? "-" : "", static_cast<long long>(a / 100),
                static_cast<long long>(a % 100));
  return buf;
}

std::string SliderValueText(std::string_view name, int32_t slider, int32_t position) {
  if (ShowsHundredths(name, slider)) return FormatHundredths(position);
  return std::to_string(position);
}

}  // namespace kavrin
