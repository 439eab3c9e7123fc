/*
 * Decides once per run whether a mask needs one plane or three, serves plane rows to the row
 * engines, and writes per-plane result rows back as 24-bit pixels. MaskPlanes scans the rows in
 * parallel. MaskRows then copies one byte of each pixel into a ring slot on demand, and StoreRow
 * reverses that step when an engine finishes a row.
 */
#include "mask/mask_planes.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <atomic>
#include <bit>
#include <cstring>

#include "base/thread_marks.h"

namespace kavrin {

namespace {

// memcpy reads eight bytes at any alignment as one word.
uint64_t Word(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Whether B = G = R in every pixel of a row: each byte against the next one, eight pixels (24
// bytes, three words) at a time, the third byte of every pixel (against the next pixel's first)
// masked out.
bool GreyRow(const uint8_t* row, int32_t width) {
  constexpr uint64_t kMask[3] = {0xFFFF00FFFF00FFFFull, 0xFF00FFFF00FFFF00ull, 0x00FFFF00FFFF00FFull};
  const size_t bytes = static_cast<size_t>(width) * 3;
  size_t i = 0;
  uint64_t differ = 0;
  if constexpr (std::endian::native == std::endian::little)
    for (; i + 25 <= bytes; i += 24)
      for (size_t k = 0; k < 3; ++k) differ |= (Word(row + i + 8 * k) ^ Word(row + i + 8 * k + 1)) & kMask[k];
  for (; i < bytes; i += 3) differ |= (row[i] ^ row[i + 1]) | (row[i] ^ row[i + 2]);
  return differ == 0;
}

}  // namespace

size_t MaskPlanes(const Bitmap& mask) {
  std::atomic<bool> grey{true};
  ForkJoinMarks marks;
  tbb::parallel_for(tbb::blocked_range<int32_t>(0, mask.Height()), [&](const tbb::blocked_range<int32_t>& band) {
    const ForkJoinMarks::Task task(marks);
    // Once any band finds a non-grey row, the other bands stop at their next row. The answer
    // depends only on whether such a row exists.
    for (int32_t y = band.begin(); y < band.end() && grey.load(std::memory_order_relaxed); ++y)
      if (!GreyRow(mask.ScanLine(y), mask.Width())) grey.store(false, std::memory_order_relaxed);
  });
  marks.Joined();
  return grey.load() ? 1 : 3;
}

MaskRows::MaskRows(const Bitmap& mask, int32_t window, size_t planes)
    : mask_(mask), planes_(planes), window_(window < 1 ? 1 : window) {
  ring_.resize(planes_ * static_cast<size_t>(window_) * static_cast<size_t>(mask.Width()));
  tags_.assign(planes_ * static_cast<size_t>(window_), -1);
}

const uint8_t* MaskRows::Row(size_t c, int32_t y) {
  // For example, with window 3, row 7 of plane c goes to slot c × 3 + 1, displacing row 4 or row
  // 1. Because tags_ starts at −1, every first request extracts the row.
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
