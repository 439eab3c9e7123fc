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

// PNG rows inflate to a filter byte and the packed samples of each row; deflate expands at most
// 1032:1 (with the same margin as above). A wide picture of 16-bit samples is judged by its bytes,
// not by its pixels: 18 million 16-bit RGB pixels need 112 MB of row data, which no 2 KB file holds.
inline constexpr int64_t kDeflateBytesPerByte = 1050;

// Whether a file of `file_bytes` can hold the rows at all. A complete file always can; one that
// cannot is cut short, whatever its size.
inline bool PngRowsFit(int64_t width, int64_t height, int32_t bits_per_pixel, size_t file_bytes) {
  if (width < 0 || height < 0 || bits_per_pixel <= 0) return false;
  const int64_t rowBytes = 1 + (width * bits_per_pixel + 7) / 8;
  return rowBytes * height / kDeflateBytesPerByte <= static_cast<int64_t>(file_bytes);
}

// The size check of a PNG header: the pixels' bound, and above kAlwaysPlausible pixels the rows'.
inline bool PlausiblePngRows(int64_t width, int64_t height, int32_t bits_per_pixel, size_t file_bytes) {
  if (width < 0 || height < 0 || bits_per_pixel <= 0) return false;
  if (!PlausiblePixels(width * height, file_bytes, kPngPixelsPerByte)) return false;
  return width * height <= kAlwaysPlausible || PngRowsFit(width, height, bits_per_pixel, file_bytes);
}

}  // namespace kavrin
