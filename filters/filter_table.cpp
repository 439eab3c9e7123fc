/*
 * Joins every family's name-to-function table into one vector for the catalogue's dispatcher.
 */
#include "filters/filter_table.h"

namespace kavrin {

std::vector<std::span<const FilterEntry>> AllFilterTables() {
  // Spans follow the header's declaration order; an empty span, such as the edge one, adds no
  // entries.
  return {FilterTableBasic(),  FilterTableArtArea(), FilterTableArtLine(), FilterTablePhotoA(),
          FilterTablePhotoB(), FilterTableEdge(),    FilterTableCell(),    FilterTableStreak(),
          FilterTableVideo(),  FilterTableWave(),    FilterTableDeform(),  FilterTableRemap()};
}

}  // namespace kavrin
