/*
 * Supplies the second photo family's catalogue as an empty span.
 */
#include "filters/filter_table.h"

namespace kavrin {

std::span<const FilterEntry> FilterTablePhotoB() { return {}; }

}  // namespace kavrin
