// Name → function tables of the filter families.
//
// Each family folder defines one table function (some families two); the catalogue's dispatcher
// joins them through AllFilterTables(). A catalogue name that no table lists has no function yet
// and is reported as such by the dispatcher, never skipped silently.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/effect_state.h"

namespace kavrin {

using FilterFunc = void (*)(EffectState&);

struct FilterEntry {
  std::string_view name;  // exact catalogue name (UTF-8)
  FilterFunc func;
};

std::span<const FilterEntry> FilterTableBasic();     // filters/basic: scrambles and undercoats
std::span<const FilterEntry> FilterTableArtArea();   // filters/art_area: area-style art filters
std::span<const FilterEntry> FilterTableArtLine();   // filters/art_line: line-style art filters
std::span<const FilterEntry> FilterTablePhotoA();    // filters/photo: blurs, sharpen, noise removal
std::span<const FilterEntry> FilterTablePhotoB();    // filters/photo: colour and tone operations
std::span<const FilterEntry> FilterTableEdge();      // filters/edge
std::span<const FilterEntry> FilterTableCell();      // filters/cell
std::span<const FilterEntry> FilterTableStreak();    // filters/streak
std::span<const FilterEntry> FilterTableVideo();     // filters/video
std::span<const FilterEntry> FilterTableWave();      // filters/wave: waves, tiles, blinds
std::span<const FilterEntry> FilterTableDeform();    // filters/wave: shape deformations
std::span<const FilterEntry> FilterTableRemap();     // filters/remap: radial and coordinate remaps

// Every family's table, in the order above.
std::vector<std::span<const FilterEntry>> AllFilterTables();

}  // namespace kavrin
