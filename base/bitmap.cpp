/*
 * Hands out pixel memory and builds Bitmap's sizing, copying and filling on top of it. Blocks
 * under PictureMemoryLargeBytes come from the ordinary heap. Larger ones are rounded up to whole 2
 * MiB pages and aligned to 2 MiB, and get a MADV_HUGEPAGE request when HugePageHintApplies agrees.
 * That check reads the hint set by SetHugePageHint, the kernel's defrag choice and the free
 * high-order blocks listed in /proc/buddyinfo. FreePictureMemory must get the same byte count the
 * block was allocated with, because that count picks the release path.
 */
#include "base/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/huge_pages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kavrin {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
// Rounds up to whole 2 MiB pages: 5 MiB becomes 6 MiB, and exactly 4 MiB stays 4 MiB.
size_t RoundedLarge(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

std::atomic<HugePageHint> g_hint{DefaultHugePageHint};

std::string ReadSmallFile(const char* path) {
  std::string text;
  if (FILE* f = std::fopen(path, "r")) {
    char buf[1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}
}  // namespace

// Returns the text between the first '[' and the next ']', or an empty string when either is
// missing; "always [defer] never" gives "defer".
std::string SelectedSysfsChoice(const std::string& line) {
  const size_t open = line.find('[');
  const size_t close = open == std::string::npos ? open : line.find(']', open);
  if (close == std::string::npos) return {};
  return line.substr(open + 1, close - open - 1);
}

bool DefragDefersCompaction(const std::string& choice) { return choice == "defer" || choice == "never"; }

void SetHugePageHint(HugePageHint hint) { g_hint.store(hint, std::memory_order_relaxed); }
HugePageHint CurrentHugePageHint() { return g_hint.load(std::memory_order_relaxed); }

// Adds up the bytes of free blocks of order 9 (4096 << 9 = 2 MiB) or higher. A count of 3 at order
// 10 adds 3 × 4 MiB = 12 MiB. Lines without "zone" and DMA zones add nothing.
size_t FreeHugeBlockBytes(const std::string& buddyinfo) {
  constexpr int kHugeOrder = 9;
  size_t bytes = 0;
  size_t at = 0;
  while (at < buddyinfo.size()) {
    size_t end = buddyinfo.find('\n', at);
    if (end == std::string::npos) end = buddyinfo.size();
    const size_t zone = buddyinfo.find("zone", at);
    if (zone < end) {
      // "Node 0, zone   Normal   c0 c1 ... c10": skip the zone's name, then count per order. The
      // DMA zone (the first 16 MiB) is kept for devices; user memory does not come from it.
      const char* p = buddyinfo.c_str() + zone + 4;
      const char* const stop = buddyinfo.c_str() + end;
      while (p < stop && *p == ' ') ++p;
      const char* const name = p;
      while (p < stop && *p != ' ') ++p;
      if (std::string(name, p) == "DMA") p = stop;
      for (int order = 0; p < stop; ++order) {
        char* next = nullptr;
        const unsigned long long count = std::strtoull(p, &next, 10);
        // Parsing stops at the first field that is not a number.
        if (next == p) break;
        if (order >= kHugeOrder) bytes += static_cast<size_t>(count) * (size_t{4096} << order);
        p = next;
      }
    }
    at = end + 1;
  }
  return bytes;
}

bool HugePageHintApplies(size_t bytes) {
  const HugePageHint hint = CurrentHugePageHint();
  if (hint == HugePageHint::None) return false;
  if (hint == HugePageHint::Always) return true;
  // Being static, the defrag setting is read once, on the first call that gets this far; later
  // changes to it go unseen.
  static const bool deferred =
      DefragDefersCompaction(SelectedSysfsChoice(ReadSmallFile("/sys/kernel/mm/transparent_hugepage/defrag")));
  if (deferred) return true;
  // Past this point, only the WhenFree hint can still say yes, and only when the free huge blocks
  // cover the whole rounded size.
  return hint == HugePageHint::WhenFree && FreeHugeBlockBytes(ReadSmallFile("/proc/buddyinfo")) >= bytes;
}

void* AllocatePictureMemory(size_t bytes) {
  if (bytes < PictureMemoryLargeBytes) return ::operator new(bytes);
  // Rejects sizes whose rounding up to a 2 MiB page would overflow size_t.
  if (bytes > SIZE_MAX - kHugePage) throw std::bad_alloc();
  const size_t rounded = RoundedLarge(bytes);
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // A hint: without huge pages the block works the same (base/huge_pages.h says when it is given).
  if (HugePageHintApplies(rounded)) madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

void FreePictureMemory(void* p, size_t bytes) noexcept {
  if (!p) return;
  if (bytes < PictureMemoryLargeBytes) {
    ::operator delete(p);
    return;
  }
  // Large blocks came from aligned_alloc, so they go back through free, not operator delete.
  std::free(p);
}

// The byte count of a width × height picture (negative sizes count as 0); throws when too large.
size_t Bitmap::Resized(int32_t& width, int32_t& height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // The product is taken in 64 bits, so two int32 sizes cannot overflow it; at most MaxPixels × 3
  // bytes are returned.
  const int64_t count = static_cast<int64_t>(width) * height;
  if (count > MaxPixels) throw std::length_error("picture too large");
  return static_cast<size_t>(count) * 3;
}

void Bitmap::SetSize(int32_t width, int32_t height) {
  const size_t bytes = Resized(width, height);
  width_ = width;
  height_ = height;
  // assign writes a zero to every byte, including bytes in reused capacity, which resize would
  // leave as they were.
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
  // Steps of 3 never overrun, because Resized always returns a multiple of 3.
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
