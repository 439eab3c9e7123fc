#include "base/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kavrin {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
size_t RoundedLarge(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
}  // namespace

void* AllocatePictureMemory(size_t bytes) {
  if (bytes < PictureMemoryLargeBytes) return ::operator new(bytes);
  if (bytes > SIZE_MAX - kHugePage) throw std::bad_alloc();
  const size_t rounded = RoundedLarge(bytes);
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(p, rounded, MADV_HUGEPAGE);  // a hint: without huge pages the block works the same
#endif
  return p;
}

void FreePictureMemory(void* p, size_t bytes) noexcept {
  if (!p) return;
  if (bytes < PictureMemoryLargeBytes) {
    ::operator delete(p);
    return;
  }
  std::free(p);
}

// The byte count of a width × height picture (negative sizes count as 0); throws when too large.
size_t Bitmap::Resized(int32_t& width, int32_t& height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  const int64_t count = static_cast<int64_t>(width) * height;
  if (count > MaxPixels) throw std::length_error("picture too large");
  return static_cast<size_t>(count) * 3;
}

void Bitmap::SetSize(int32_t width, int32_t height) {
  const size_t bytes = Resized(width, height);
  width_ = width;
  height_ = height;
  pixels_.assign(bytes, 0);
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this == &other) return *this;
  const size_t n = other.pixels_.size();
  if (pixels_.capacity() < n) {
    // A fresh block: growing the old one would first copy its stale bytes.
    decltype(pixels_) fresh;
    fresh.resize(n);
    pixels_.swap(fresh);
  } else {
    pixels_.resize(n);
  }
  if (n) std::memcpy(pixels_.data(), other.pixels_.data(), n);
  width_ = other.width_;
  height_ = other.height_;
  return *this;
}

void Bitmap::SetSizeForOverwrite(int32_t width, int32_t height) {
  const size_t bytes = Resized(width, height);
  width_ = width;
  height_ = height;
  pixels_.resize(bytes);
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
