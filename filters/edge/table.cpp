/*
 * Supplies the edge family's name-to-function table, returned as an empty span.
 */
#include "filters/filter_table.h"

namespace kavrin {

std::span<const FilterEntry> FilterTableEdge() { return {}; }

}  // namespace kavrin
