/*
 * Supplies the cell group's filter table, which holds no entries.
 */
#include "filters/filter_table.h"

namespace kavrin {

std::span<const FilterEntry> FilterTableCell() { return {}; }

}  // namespace kavrin
