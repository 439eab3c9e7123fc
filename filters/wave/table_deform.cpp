#include "filters/filter_table.h"

namespace kavrin {

std::span<const FilterEntry> FilterTableDeform() { return {}; }

}  // namespace kavrin
