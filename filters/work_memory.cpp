/*
 * Keeps returned work bitmaps for reuse while at least one ScopedWorkMemory is alive. Scopes count
 * up and down under one lock. TakeWorkBuffer hands out a kept bitmap near the asked size,
 * ReturnWorkBuffer adds one, and closing the last scope drops them all.
 */
#include "filters/work_memory.h"

#include <mutex>
#include <utility>
#include <vector>

namespace kavrin {
namespace {

struct Store {
  std::mutex lock;
  int scopes = 0;
  std::vector<Bitmap> kept;
};

Store& TheStore() {
  static Store s;
  return s;
}

}  // namespace

ScopedWorkMemory::ScopedWorkMemory() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  ++s.scopes;
}

ScopedWorkMemory::~ScopedWorkMemory() {
  Store& s = TheStore();
  std::vector<Bitmap> drop;
  {
    std::lock_guard<std::mutex> g(s.lock);
    // Swapping into drop means the bitmaps are freed only after the lock is released.
    if (--s.scopes == 0) drop.swap(s.kept);
  }
}

Bitmap TakeWorkBuffer(size_t bytes) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  // The smallest kept picture that is large enough, and at most twice as large (a preview must not
  // shrink the buffer of a whole-document run).
  size_t best = s.kept.size();
  for (size_t i = 0; i < s.kept.size(); ++i) {
    const size_t n = s.kept[i].ByteSize();
    // Example: for 100 bytes, a 150-byte bitmap qualifies, but a 250-byte one does not (125 >
    // 100).
    if (n >= bytes && n / 2 <= bytes && (best == s.kept.size() || n < s.kept[best].ByteSize())) best = i;
  }
  if (best == s.kept.size()) return Bitmap();
  Bitmap b = std::move(s.kept[best]);
  s.kept.erase(s.kept.begin() + static_cast<std::ptrdiff_t>(best));
  return b;
}

void ReturnWorkBuffer(Bitmap&& b) {
  if (b.ByteSize() == 0) return;
  Store& s = TheStore();
  // Declared before the guard, so a replaced bitmap is freed after the lock is released.
  Bitmap drop;
  std::lock_guard<std::mutex> g(s.lock);
  // With no scope open, nothing is kept.
  if (s.scopes == 0) return;
  if (static_cast<int>(s.kept.size()) >= MaxKeptWorkBuffers) {
    // Full: keep the larger pictures.
    size_t smallest = 0;
    for (size_t i = 1; i < s.kept.size(); ++i)
      if (s.kept[i].ByteSize() < s.kept[smallest].ByteSize()) smallest = i;
    if (s.kept[smallest].ByteSize() >= b.ByteSize()) return;
    drop = std::move(s.kept[smallest]);
    s.kept[smallest] = std::move(b);
    return;
  }
  s.kept.push_back(std::move(b));
}

int KeptWorkBuffers() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  return static_cast<int>(s.kept.size());
}

}  // namespace kavrin
