// A mask as byte planes for the row engines of the mask dialogs: one plane when B = G = R in
// every pixel (the usual grey mask, computed once and copied to all three bytes), else three
// planes B, G, R. Each plane is width × height bytes, rows top-down.
#pragma once

#include <cstdint>
#include <vector>

#include "app/bitmap.h"

namespace kavrin {

struct MaskPlanes {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<std::vector<uint8_t>> planes;

  uint8_t* Row(size_t c, int32_t y) { return planes[c].data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const uint8_t* Row(size_t c, int32_t y) const {
    return planes[c].data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
  // As many planes of the same size, contents unset.
  MaskPlanes SameShape() const;
};

MaskPlanes SplitMask(const Bitmap& mask);
Bitmap JoinMask(const MaskPlanes& planes);

}  // namespace kavrin
