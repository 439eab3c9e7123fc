/*
 * Supplies the streak group's filter table, which holds no entries.
 */
#include "filters/filter_table.h"

namespace kavrin {

// Empty braces give a span of size zero.
std::span<const FilterEntry> FilterTableStreak() { return {}; }

}  // namespace kavrin
