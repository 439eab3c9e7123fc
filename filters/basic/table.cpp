/*
 * Returns an empty span, so this table lists no filter entries.
 */
#include "filters/filter_table.h"

namespace kavrin {

std::span<const FilterEntry> FilterTableBasic() { return {}; }

}  // namespace kavrin
