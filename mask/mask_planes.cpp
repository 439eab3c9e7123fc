#include "mask/mask_planes.h"

namespace kavrin {

MaskPlanes MaskPlanes::SameShape() const {
  MaskPlanes p;
  p.width = width;
  p.height = height;
  p.planes.assign(planes.size(), std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height)));
  return p;
}

MaskPlanes SplitMask(const Bitmap& mask) {
  MaskPlanes p;
  p.width = mask.Width();
  p.height = mask.Height();
  const size_t n = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  const uint8_t* src = mask.Bits();
  bool grey = true;
  for (size_t i = 0; i < n && grey; ++i) grey = src[3 * i] == src[3 * i + 1] && src[3 * i] == src[3 * i + 2];
  p.planes.assign(grey ? 1 : 3, std::vector<uint8_t>(n));
  for (size_t c = 0; c < p.planes.size(); ++c) {
    uint8_t* dst = p.planes[c].data();
    for (size_t i = 0; i < n; ++i) dst[i] = src[3 * i + c];
  }
  return p;
}

Bitmap JoinMask(const MaskPlanes& p) {
  Bitmap out(p.width, p.height);
  const size_t n = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  uint8_t* dst = out.Bits();
  for (size_t c = 0; c < 3; ++c) {
    const uint8_t* src = p.planes[p.planes.size() == 1 ? 0 : c].data();
    for (size_t i = 0; i < n; ++i) dst[3 * i + c] = src[i];
  }
  return out;
}

}  // namespace kavrin
