/*
 * Builds the flood region's visited map: one zero byte per pixel, with negative sizes held at
 * zero.
 */
#include "tools/flood_fill.h"

namespace kavrin {

FloodRegion::FloodRegion(int32_t width, int32_t height)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      visited_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

}  // namespace kavrin
