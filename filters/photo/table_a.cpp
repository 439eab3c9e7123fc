#include "filters/filter_table.h"

namespace kavrin {

std::span<const FilterEntry> FilterTablePhotoA() { return {}; }

}  // namespace kavrin
