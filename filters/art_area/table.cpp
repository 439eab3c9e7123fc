#include "filters/filter_table.h"

namespace kavrin {

std::span<const FilterEntry> FilterTableArtArea() { return {}; }

}  // namespace kavrin
