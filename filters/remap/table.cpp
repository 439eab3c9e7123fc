/*
 * Hands out the remap filter table as an empty span of entries.
 */
#include "filters/filter_table.h"

namespace kavrin {

// The braces build a default span: size zero, so callers iterate nothing.
std::span<const FilterEntry> FilterTableRemap() { return {}; }

}  // namespace kavrin
