/*
 * Supplies the art-line filter table, which is empty.
 */
#include "filters/filter_table.h"

namespace kavrin {

// Returns an empty span, so there are zero entries to iterate.
std::span<const FilterEntry> FilterTableArtLine() { return {}; }

}  // namespace kavrin
