#include "base/work_memory.h"

#include "base/thread_marks.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cstring>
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
  Bitmap drop;
  std::lock_guard<std::mutex> g(s.lock);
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

void CopyPictureInto(const Bitmap& from, Bitmap& to) {
  if (&from == &to) return;
  to.SetSizeForOverwrite(from.Width(), from.Height());
  const size_t n = from.ByteSize();
  const uint8_t* src = from.Bits();
  uint8_t* dst = to.Bits();
  constexpr size_t kChunk = size_t{1} << 20;
  if (n <= 2 * kChunk) {
    if (n) std::memcpy(dst, src, n);
    return;
  }
  // Fresh memory is faulted in by the thread that first writes it, so the bands share that work too.
  ForkJoinMarks marks;
  tbb::parallel_for(tbb::blocked_range<size_t>(0, (n + kChunk - 1) / kChunk), [&](const tbb::blocked_range<size_t>& r) {
    const ForkJoinMarks::Task task(marks);
    const size_t a = r.begin() * kChunk, b = std::min(n, r.end() * kChunk);
    std::memcpy(dst + a, src + a, b - a);
  });
  marks.Joined();
}

int KeptWorkBuffers() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  return static_cast<int>(s.kept.size());
}

}  // namespace kavrin
