/*
 * Supplies the video filter table, which holds no entries.
 */
#include "filters/filter_table.h"

namespace kavrin {

std::span<const FilterEntry> FilterTableVideo() { return {}; }

}  // namespace kavrin
