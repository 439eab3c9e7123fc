// Bitmap: the 24-bit picture every part of the program works on.
// Pixels are three bytes B, G, R; rows run top-down and are tightly packed (stride = 3 × width).
// A copy is a deep copy; a move is cheap and leaves the source empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace kavrin {

// Memory of picture pixels. Blocks of PictureMemoryLargeBytes or more are aligned to 2 MiB, so the
// system can back them with transparent huge pages; whether a block asks for them (MADV_HUGEPAGE)
// is the policy of base/huge_pages.h, since asking can make a fault compact memory synchronously.
// Smaller blocks come from the ordinary heap. Throws std::bad_alloc when the memory is not there.
inline constexpr size_t PictureMemoryLargeBytes = size_t{4} << 20;
void* AllocatePictureMemory(size_t bytes);
void FreePictureMemory(void* p, size_t bytes) noexcept;

template <class T>
struct PictureAllocator {
  using value_type = T;
  PictureAllocator() = default;
  template <class U>
  PictureAllocator(const PictureAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(AllocatePictureMemory(n * sizeof(T))); }
  // Growing by resize leaves the new bytes as they are (SetSizeForOverwrite); SetSize zeroes them.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  void deallocate(T* p, size_t n) noexcept { FreePictureMemory(p, n * sizeof(T)); }
  friend bool operator==(const PictureAllocator&, const PictureAllocator&) { return true; }
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int32_t width, int32_t height) { SetSize(width, height); }
  // Copies go through memcpy (the pixel allocator would otherwise copy byte by byte).
  Bitmap(const Bitmap& other) { *this = other; }
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
  Bitmap& operator=(Bitmap&& other) noexcept {
    if (this != &other) {
      width_ = other.width_;
      height_ = other.height_;
      pixels_ = std::move(other.pixels_);
      other.width_ = other.height_ = 0;
      other.pixels_.clear();
    }
    return *this;
  }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  size_t Stride() const { return static_cast<size_t>(width_) * 3; }
  size_t ByteSize() const { return pixels_.size(); }

  // Resizes to width × height; the pixels are zero (black). Negative sizes count as 0.
  // Throws std::length_error when the picture would not fit in memory limits (see MaxPixels).
  void SetSize(int32_t width, int32_t height);
  // Resizes without clearing: the pixels are unspecified until the caller writes every byte (a copy
  // made row band by row band, a decoder's output).
  void SetSizeForOverwrite(int32_t width, int32_t height);
  // Resizes and fills every pixel with one colour.
  void SetSize(int32_t width, int32_t height, uint8_t b, uint8_t g, uint8_t r);
  void Fill(uint8_t b, uint8_t g, uint8_t r);
  // Deep copy of another picture (size and pixels).
  void Assign(const Bitmap& other) { *this = other; }
  void Clear() { width_ = height_ = 0; pixels_.clear(); pixels_.shrink_to_fit(); }

  uint8_t* ScanLine(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * Stride(); }
  const uint8_t* ScanLine(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * Stride(); }
  uint8_t* Bits() { return pixels_.data(); }
  const uint8_t* Bits() const { return pixels_.data(); }

  // Pixel access for tests and small tools; filters work on ScanLine rows instead.
  uint8_t* Pixel(int32_t x, int32_t y) { return ScanLine(y) + static_cast<size_t>(x) * 3; }
  const uint8_t* Pixel(int32_t x, int32_t y) const { return ScanLine(y) + static_cast<size_t>(x) * 3; }

  bool operator==(const Bitmap& o) const {
    return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
  }

  // Upper bound for width × height that SetSize accepts (a broken file must not make us
  // allocate gigabytes): 1 << 28 pixels, 768 MiB of pixel data.
  static constexpr int64_t MaxPixels = int64_t{1} << 28;

 private:
  static size_t Resized(int32_t& width, int32_t& height);
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint8_t, PictureAllocator<uint8_t>> pixels_;
};

// Row-pointer table of a picture: entry y is ScanLine(y). Built once per run.
std::vector<uint8_t*> RowTable(Bitmap& bmp);
std::vector<const uint8_t*> RowTable(const Bitmap& bmp);

}  // namespace kavrin
