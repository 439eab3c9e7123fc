// Size limits shared by the picture readers.
//
// Besides the program-wide bound on a picture's pixels (Bitmap::MaxPixels), a reader refuses a
// picture that its file is far too small to hold: every compressed format has a largest possible
// ratio of pixels to bytes, so a header that claims more is a lie, and believing it would let a
// few bytes allocate hundreds of megabytes. Small pictures (up to kAlwaysPlausible pixels) always pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bitmap.h"

namespace kavrin {

inline constexpr int64_t kAlwaysPlausible = int64_t{1} << 22;

// Largest pixels per file byte each format can reach, with a wide margin. (Arithmetic-coded JPEG has
// no such bound and is not tested.)
inline constexpr int64_t kJpegPixelsPerByte = 1024;  // Huffman: at least one bit per 8 × 8 block
inline constexpr int64_t kPngPixelsPerByte = 8400;   // deflate ≤ 1032:1 on rows of 1-bit pixels
inline constexpr int64_t kGifPixelsPerByte = 4096;   // an LZW code stands for at most 4096 pixels
inline constexpr int64_t kRlePixelsPerByte = 1024;   // BMP run-length data

inline bool PlausiblePixels(int64_t pixels, size_t file_bytes, int64_t per_byte) {
  if (pixels < 0 || pixels > Bitmap::MaxPixels) return false;
  if (pixels <= kAlwaysPlausible) return true;
  return pixels / per_byte <= static_cast<int64_t>(file_bytes);
}

}  // namespace kavrin
