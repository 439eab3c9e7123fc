#include "mask/mask_planes.h"

namespace kavrin {

namespace {

bool IsGrey(const Bitmap& mask) {
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint8_t* row = mask.ScanLine(y);
    int32_t differ = 0;
    for (int32_t x = 0; x < mask.Width(); ++x) differ |= (row[3 * x] ^ row[3 * x + 1]) | (row[3 * x] ^ row[3 * x + 2]);
    if (differ != 0) return false;
  }
  return true;
}

}  // namespace

MaskRows::MaskRows(const Bitmap& mask, int32_t window)
    : mask_(mask), planes_(IsGrey(mask) ? 1 : 3), window_(window < 1 ? 1 : window) {
  ring_.resize(planes_ * static_cast<size_t>(window_) * static_cast<size_t>(mask.Width()));
  tags_.assign(planes_ * static_cast<size_t>(window_), -1);
}

const uint8_t* MaskRows::Row(size_t c, int32_t y) {
  const size_t slot = c * static_cast<size_t>(window_) + static_cast<size_t>(y % window_);
  const size_t w = static_cast<size_t>(mask_.Width());
  uint8_t* dst = ring_.data() + slot * w;
  if (tags_[slot] != y) {
    const uint8_t* src = mask_.ScanLine(y) + c;
    for (size_t x = 0; x < w; ++x) dst[x] = src[3 * x];
    tags_[slot] = y;
  }
  return dst;
}

void StoreRow(Bitmap& out, int32_t y, const uint8_t* const* rows, size_t planes) {
  uint8_t* dst = out.ScanLine(y);
  const int32_t w = out.Width();
  if (planes == 1) {
    const uint8_t* s = rows[0];
    for (int32_t x = 0; x < w; ++x, dst += 3) dst[0] = dst[1] = dst[2] = s[x];
    return;
  }
  const uint8_t *b = rows[0], *g = rows[1], *r = rows[2];
  for (int32_t x = 0; x < w; ++x, dst += 3) {
    dst[0] = b[x];
    dst[1] = g[x];
    dst[2] = r[x];
  }
}

}  // namespace kavrin
