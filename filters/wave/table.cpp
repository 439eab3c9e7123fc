/*
 * Returns the wave filter table with no entries: an empty span.
 */
#include "filters/filter_table.h"

namespace kavrin {

std::span<const FilterEntry> FilterTableWave() { return {}; }

}  // namespace kavrin
