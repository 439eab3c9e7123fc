/*
 * Holds a picture as packed 3-byte B, G, R pixels. SetSize zeroes it, Fill paints it, and RowTable
 * collects one scan-line pointer per row for row-wise access.
 */
#include "app/bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace kavrin {

void Bitmap::SetSize(int32_t width, int32_t height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // The count is checked in 64 bits before any member changes, so a request over MaxPixels throws
  // and keeps the old size and pixels. For example, 1000 × 1000 gives 3,000,000 bytes.
  const int64_t count = static_cast<int64_t>(width) * height;
  if (count > MaxPixels) throw std::length_error("picture too large");
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(count) * 3, 0);
}

void Bitmap::SetSize(int32_t width, int32_t height, uint8_t b, uint8_t g, uint8_t r) {
  SetSize(width, height);
  Fill(b, g, r);
}

void Bitmap::Fill(uint8_t b, uint8_t g, uint8_t r) {
  uint8_t* p = pixels_.data();
  const size_t n = pixels_.size();
  for (size_t i = 0; i < n; i += 3) {
    p[i] = b;
    p[i + 1] = g;
    p[i + 2] = r;
  }
}

std::vector<uint8_t*> RowTable(Bitmap& bmp) {
  // std::max keeps a negative height from turning into a huge size_t.
  std::vector<uint8_t*> rows(static_cast<size_t>(std::max(bmp.Height(), 0)));
  for (int32_t y = 0; y < bmp.Height(); ++y) rows[static_cast<size_t>(y)] = bmp.ScanLine(y);
  return rows;
}

std::vector<const uint8_t*> RowTable(const Bitmap& bmp) {
  std::vector<const uint8_t*> rows(static_cast<size_t>(std::max(bmp.Height(), 0)));
  for (int32_t y = 0; y < bmp.Height(); ++y) rows[static_cast<size_t>(y)] = bmp.ScanLine(y);
  return rows;
}

}  // namespace kavrin
