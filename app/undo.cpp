/*
 * Keeps the undo and redo history of the picture and its mask as tiled snapshots, whose tiles are
 * shared wherever content repeats, and fits that history to a memory budget. PushUndo plans each
 * new snapshot against the last one made (PlanSnapshot), drops the oldest undo steps until the
 * planned new bytes fit (FitBudget), then builds the snapshot and places it in the undo ring. Undo
 * and Redo move slots between the two rings through Step and load the picture reached. Each ring
 * has an age per slot: 0 for an empty slot and 1 for the newest, counting up toward the oldest.
 * present_ holds the picture on show and lastMade_ the reference for tile reuse.
 */
#include "app/undo.h"

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace kavrin {

// Rebuilds the bitmap from the tiles, row-major with cols_ tiles per row; an empty snapshot clears
// the output.
void Snapshot::LoadInto(Bitmap& out) const {
  if (width_ <= 0 || height_ <= 0) {
    out.Clear();
    return;
  }
  out.SetSize(width_, height_);
  // Edge tiles are cut to what is left of the picture. With a width of Tile + 10, the second
  // column's tiles hold 10 pixels, which is 30 bytes per row.
  for (int32_t ty = 0; ty < rows_; ++ty) {
    const int32_t y0 = ty * Tile;
    const int32_t th = std::min(Tile, height_ - y0);
    for (int32_t tx = 0; tx < cols_; ++tx) {
      const int32_t x0 = tx * Tile;
      const size_t rowBytes = static_cast<size_t>(std::min(Tile, width_ - x0)) * 3;
      const uint8_t* src = tiles_[static_cast<size_t>(ty * cols_ + tx)]->data();
      for (int32_t y = 0; y < th; ++y)
        std::memcpy(out.ScanLine(y0 + y) + static_cast<size_t>(x0) * 3, src + rowBytes * static_cast<size_t>(y), rowBytes);
    }
  }
}

// Counts every tile this snapshot holds, including tiles shared with other snapshots, so it can
// exceed what MemoryBytes would add for it.
size_t Snapshot::TileBytes() const {
  size_t n = 0;
  for (const auto& t : tiles_) n += t->size();
  return n;
}

// An editCountMax of 0 or below still keeps one step, and a value above SlotCount keeps SlotCount.
int32_t UndoStore::Limit(int32_t editCountMax) { return std::clamp<int32_t>(editCountMax, 1, SlotCount); }

int32_t UndoStore::Occupied(const Ages& ages) {
  int32_t n = 0;
  for (int32_t a : ages) n += a != 0 ? 1 : 0;
  return n;
}

// The count reported for a ring: its filled slots, capped at the step limit.
int16_t UndoStore::CountOf(const Ages& ages, int32_t e) {
  return static_cast<int16_t>(std::min(Occupied(ages), e));
}

int32_t UndoStore::NewestSlot(const Ages& ages) {
  for (int32_t i = 0; i < SlotCount; ++i)
    if (ages[static_cast<size_t>(i)] == 1) return i;
  return -1;
}

// Gives a free slot for a new newest entry. When the ring already holds e steps, every slot aged e
// or older is emptied. Example with e = 3 and ages {1,2,3}: the age-3 slot is cleared, the others
// become {2,3,0}, and slot 2 is returned.
int32_t UndoStore::MakeRoom(Ring& ring, Ages& ages, int32_t e) {
  if (Occupied(ages) >= e) {
    for (int32_t i = 0; i < SlotCount; ++i) {
      if (ages[static_cast<size_t>(i)] >= e) {
        ring[static_cast<size_t>(i)] = Slot{};
        ages[static_cast<size_t>(i)] = 0;
      }
    }
  }
  // Ages go up before the caller's Place sets the returned slot to 1, so the newest is unique.
  for (auto& a : ages)
    if (a != 0) ++a;
  for (int32_t i = 0; i < SlotCount; ++i)
    if (ages[static_cast<size_t>(i)] == 0) return i;
  return 0;  // not reached: with E at most 50 trimming always frees a slot
}

void UndoStore::Place(Ring& ring, Ages& ages, int32_t slot, Slot s) {
  ring[static_cast<size_t>(slot)] = std::move(s);
  ages[static_cast<size_t>(slot)] = 1;
}

namespace {

// Called with the byte count before each tile allocation, so a caller can watch or interrupt
// allocations.
TileAllocationHook tileHook = nullptr;

std::shared_ptr<Snapshot::TileData> NewTile(size_t bytes) {
  if (tileHook) tileHook(bytes);
  return std::make_shared<Snapshot::TileData>(bytes);
}

}  // namespace

// The distinct snapshots and tiles a set of slots refers to, with their bytes as MemoryBytes counts
// them; a snapshot or tile counts once however many refer to it.
class UndoStore::Census {
 public:
  // Only the first reference to a snapshot or tile adds its bytes; later ones just raise its
  // count.
  void Add(const Snapshot* s) {
    if (!s || snaps_[s]++ > 0) return;
    bytes_ += Overhead(*s);
    for (const auto& t : s->tiles_)
      if (t && tiles_[t.get()]++ == 0) bytes_ += t->size();
  }
  // Bytes leave only when the last reference to a snapshot or tile goes, mirroring Add.
  void Remove(const Snapshot* s) {
    if (!s) return;
    auto it = snaps_.find(s);
    if (it == snaps_.end() || --it->second > 0) return;
    snaps_.erase(it);
    bytes_ -= Overhead(*s);
    for (const auto& t : s->tiles_) {
      if (!t) continue;
      auto ti = tiles_.find(t.get());
      if (--ti->second == 0) {
        bytes_ -= t->size();
        tiles_.erase(ti);
      }
    }
  }
  size_t Bytes() const { return bytes_; }
  // The same per-snapshot overhead MemoryBytes uses, so the budget and the reported memory agree.
  static size_t Overhead(const Snapshot& s) { return sizeof(Snapshot) + s.tiles_.size() * sizeof(s.tiles_[0]); }

 private:
  std::unordered_map<const Snapshot*, int32_t> snaps_;
  std::unordered_map<const void*, int32_t> tiles_;
  size_t bytes_ = 0;
};

void SetTileAllocationHook(TileAllocationHook hook) { tileHook = hook; }

// A machine size of 0 is treated as 4 GiB. The budget is a quarter of the memory but never below
// UndoMemoryFloor; 16 GiB gives 4 GiB.
size_t UndoMemoryBudget(uint64_t machineBytes) {
  if (machineBytes == 0) machineBytes = uint64_t{4} << 30;
  const uint64_t quarter = std::min<uint64_t>(machineBytes / 4, std::numeric_limits<size_t>::max());
  return std::max(static_cast<size_t>(quarter), UndoMemoryFloor);
}

// The smallest positive limit wins over the physical size. A missing or unreadable file leaves the
// value unchanged.
uint64_t UsableMemory(uint64_t physical, const std::vector<std::string>& limitFiles) {
  uint64_t usable = physical;
  for (const std::string& limitFile : limitFiles) {
    std::ifstream f(limitFile);
    uint64_t limit = 0;
    // "max" (no limit) reads as no number.
    if (f >> limit && limit > 0 && (usable == 0 || limit < usable)) usable = limit;
  }
  return usable;
}

uint64_t MachineMemory() {
  uint64_t physical = 0;
  const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && page > 0) physical = static_cast<uint64_t>(pages) * static_cast<uint64_t>(page);
  // Covers both the cgroup v2 and the cgroup v1 memory limit files.
  return UsableMemory(physical, {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"});
}

// The environment variable, in MiB, takes precedence when it is entirely digits, above 0 and below
// 2^40; "512" gives 512 << 20 = 536870912 bytes. Anything else falls back to a quarter of the
// machine's usable memory.
size_t UndoMemoryBudget() {
  if (const char* v = std::getenv("KAVRIN_UNDO_MEMORY_MB"); v && *v) {
    char* end = nullptr;
    const unsigned long long mb = std::strtoull(v, &end, 10);
    if (end && *end == '\0' && mb > 0 && mb < (uint64_t{1} << 40)) return static_cast<size_t>(mb) << 20;
  }
  return UndoMemoryBudget(MachineMemory());
}

// A uniform tile is identified by its size and its three colour bytes packed into 24 bits.
std::tuple<int32_t, int32_t, uint32_t> UndoStore::FlatKey(int32_t w, int32_t h, const uint8_t* bgr) {
  const uint32_t colour = static_cast<uint32_t>(bgr[0]) | (static_cast<uint32_t>(bgr[1]) << 8) |
                          (static_cast<uint32_t>(bgr[2]) << 16);
  return std::make_tuple(w, h, colour);
}

// Uniform tiles of the same size and colour share one buffer. The cache holds weak pointers, so a
// tile lives only while some snapshot uses it.
std::shared_ptr<const Snapshot::TileData> UndoStore::FlatTile(int32_t w, int32_t h, const uint8_t* bgr) {
  const auto key = FlatKey(w, h, bgr);
  auto it = flat_.find(key);
  if (it != flat_.end())
    if (auto t = it->second.lock()) return t;
  auto data = NewTile(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (size_t i = 0; i < data->size(); i += 3) {
    (*data)[i] = bgr[0];
    (*data)[i + 1] = bgr[1];
    (*data)[i + 2] = bgr[2];
  }
  // Expired entries are only swept once the cache passes 256 keys, which keeps the sweep rare.
  if (flat_.size() > 256) std::erase_if(flat_, [](const auto& kv) { return kv.second.expired(); });
  flat_[key] = data;
  return data;
}

// Decides, without allocating any tile data, which tiles can be reused and how many new bytes the
// snapshot will need. Tiles already resolved here are held by the plan, so FitBudget dropping old
// steps cannot free them.
UndoStore::Plan UndoStore::PlanSnapshot(const Bitmap& bmp, const SnapshotPtr& reference) const {
  Plan plan;
  plan.snap = std::make_shared<Snapshot>();
  Snapshot& snap = *plan.snap;
  if (bmp.Empty()) return plan;
  const int32_t w = bmp.Width(), h = bmp.Height(), T = Snapshot::Tile;
  snap.width_ = w;
  snap.height_ = h;
  snap.cols_ = (w + T - 1) / T;
  snap.rows_ = (h + T - 1) / T;
  const size_t count = static_cast<size_t>(snap.cols_) * static_cast<size_t>(snap.rows_);
  snap.tiles_.resize(count);
  plan.flat.assign(count, 0);
  std::set<std::tuple<int32_t, int32_t, uint32_t>> newFlat;
  // Tile-by-tile comparison is only possible when the reference has the same size, and therefore
  // the same grid.
  const bool sameGrid = reference && reference->width_ == w && reference->height_ == h;
  for (int32_t ty = 0; ty < snap.rows_; ++ty) {
    const int32_t y0 = ty * T;
    const int32_t th = std::min(T, h - y0);
    for (int32_t tx = 0; tx < snap.cols_; ++tx) {
      const int32_t x0 = tx * T;
      const int32_t tw = std::min(T, w - x0);
      const size_t rowBytes = static_cast<size_t>(tw) * 3;
      const size_t index = static_cast<size_t>(ty * snap.cols_ + tx);
      auto row = [&](int32_t y) { return bmp.ScanLine(y0 + y) + static_cast<size_t>(x0) * 3; };
      if (sameGrid) {
        const auto& ref = reference->tiles_[index];
        bool equal = true;
        for (int32_t y = 0; y < th && equal; ++y)
          equal = std::memcmp(ref->data() + rowBytes * static_cast<size_t>(y), row(y), rowBytes) == 0;
        if (equal) {
          snap.tiles_[index] = ref;
          continue;
        }
      }
      const uint8_t* first = row(0);
      bool flat = true;
      for (int32_t y = 0; y < th && flat; ++y) {
        const uint8_t* p = row(y);
        for (size_t i = 0; i < rowBytes; i += 3) {
          if (p[i] != first[0] || p[i + 1] != first[1] || p[i + 2] != first[2]) {
            flat = false;
            break;
          }
        }
      }
      const size_t bytes = rowBytes * static_cast<size_t>(th);
      if (flat) {
        plan.flat[index] = 1;
        const auto key = FlatKey(tw, th, first);
        if (auto it = flat_.find(key); it != flat_.end())
          if (auto t = it->second.lock()) {
            snap.tiles_[index] = std::move(t);
            continue;
          }
        // Several tiles of one new colour and size will share a single buffer, so their bytes are
        // counted once.
        if (newFlat.insert(key).second) plan.newBytes += bytes;
        continue;
      }
      plan.newBytes += bytes;
    }
  }
  return plan;
}

// Fills only the tiles the plan left empty: uniform tiles from the shared cache, the others as
// fresh copies of the bitmap rows.
SnapshotPtr UndoStore::BuildSnapshot(const Bitmap& bmp, Plan& plan) {
  Snapshot& snap = *plan.snap;
  const int32_t T = Snapshot::Tile;
  for (int32_t ty = 0; ty < snap.rows_; ++ty) {
    const int32_t y0 = ty * T;
    const int32_t th = std::min(T, snap.height_ - y0);
    for (int32_t tx = 0; tx < snap.cols_; ++tx) {
      const size_t index = static_cast<size_t>(ty * snap.cols_ + tx);
      if (snap.tiles_[index]) continue;
      const int32_t x0 = tx * T;
      const int32_t tw = std::min(T, snap.width_ - x0);
      const size_t rowBytes = static_cast<size_t>(tw) * 3;
      auto row = [&](int32_t y) { return bmp.ScanLine(y0 + y) + static_cast<size_t>(x0) * 3; };
      if (plan.flat[index]) {
        snap.tiles_[index] = FlatTile(tw, th, row(0));
        continue;
      }
      auto data = NewTile(rowBytes * static_cast<size_t>(th));
      for (int32_t y = 0; y < th; ++y) std::memcpy(data->data() + rowBytes * static_cast<size_t>(y), row(y), rowBytes);
      snap.tiles_[index] = std::move(data);
    }
  }
  return std::move(plan.snap);
}

// Counts the distinct bytes held by both rings and the two planned snapshots, then drops undo
// steps, oldest first, until the new bytes also fit. A budget of SIZE_MAX turns this off.
void UndoStore::FitBudget(const Plan& image, const Plan& mask) {
  if (MemoryBudget == std::numeric_limits<size_t>::max()) return;
  Census census;
  for (const auto* ring : {&undo_, &redo_})
    for (const Slot& slot : *ring) {
      census.Add(slot.image.get());
      census.Add(slot.mask.get());
    }
  census.Add(image.snap.get());
  census.Add(mask.snap.get());
  const size_t fresh = image.newBytes + mask.newBytes;
  while (census.Bytes() + fresh > MemoryBudget) {
    int32_t oldest = -1;
    for (int32_t i = 0; i < SlotCount; ++i) {
      const int32_t age = UndoAges[static_cast<size_t>(i)];
      if (age != 0 && (oldest < 0 || age > UndoAges[static_cast<size_t>(oldest)])) oldest = i;
    }
    if (oldest < 0) break;  // only the new step is left: it is kept
    Slot& slot = undo_[static_cast<size_t>(oldest)];
    census.Remove(slot.image.get());
    census.Remove(slot.mask.get());
    slot = Slot{};
    UndoAges[static_cast<size_t>(oldest)] = 0;  // the oldest: the others keep their gapless ages
  }
}

// The tiles of dropped steps go back to the system at once. They were made on whichever thread
// stored their step, in that thread's heap, where the next steps (made on other threads) would not
// find them: without this the program would hold their memory long after the store let it go.
void UndoStore::ReturnFreedMemory(bool freed) {
#ifdef __GLIBC__
  if (freed) ::malloc_trim(0);
#else
  (void)freed;
#endif
}

// Stores the picture on show as the newest undo step. Any redo history is discarded first.
bool UndoStore::PushUndo(const Bitmap& image, const Bitmap& mask, int32_t editCountMax, ProgressSink& sink) {
  const int32_t e = Limit(editCountMax);
  if (RedoCount > 0 || RedoOccupied() > 0) {
    redo_.fill(Slot{});
    RedoAges.fill(0);
    RedoCount = 0;
  }
  // After an Undo or Redo the picture on show sits in the redo ring, which has just been cleared,
  // so it goes back into the undo ring before the new step.
  if ((LastHistoryAction == haUndo || LastHistoryAction == haRedo) && present_.image) {
    const int32_t slot = MakeRoom(undo_, UndoAges, e);
    sink.ReportProgress(100, 25);
    Place(undo_, UndoAges, slot, present_);
    UndoCount = CountOf(UndoAges, e);
  }
  present_ = Slot{};  // stored now: Undo and Redo set it again
  try {
    // Tiles are compared against the last snapshot made, so unchanged areas share their buffers
    // with it.
    Plan imagePlan = PlanSnapshot(image, lastMade_.image);
    Plan maskPlan = PlanSnapshot(mask, lastMade_.mask);
    const int32_t held = UndoOccupied();
    FitBudget(imagePlan, maskPlan);
    // Trimming happens before the new tiles are allocated, so the freed memory can be reused for
    // them.
    ReturnFreedMemory(UndoOccupied() < held);  // before the new tiles are made
    Slot s{BuildSnapshot(image, imagePlan), BuildSnapshot(mask, maskPlan), DocTag};
    lastMade_ = s;
    const int32_t kept = UndoOccupied();
    const int32_t slot = MakeRoom(undo_, UndoAges, e);
    sink.ReportProgress(100, 25);
    Place(undo_, UndoAges, slot, std::move(s));
    UndoCount = CountOf(UndoAges, e);
    LastHistoryAction = haPush;
    // After Place the ring holds kept + 1 steps unless MakeRoom dropped one, so a count of kept or
    // less means memory was freed.
    ReturnFreedMemory(UndoOccupied() <= kept);  // the step limit dropped the oldest
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // The memory ran out: the picture on show stays unstored. The newest stored picture is then not
  // the one on show, as after an Undo: one Undo step loads it.
  lastMade_ = Slot{};
  UndoCount = CountOf(UndoAges, e);
  LastHistoryAction = haUndo;
  return false;
}

// Moves the newest slot of one ring to the newest place of the other, up to `steps` times, and
// loads the last slot moved. The source ring's ages drop by one, so its next slot becomes the
// newest.
bool UndoStore::Step(Ring& from, Ages& fromAges, int16_t& fromCount, Ring& to, Ages& toAges, int16_t& toCount,
                     int32_t e, int32_t steps, Bitmap& image, Bitmap& mask, ProgressSink& sink) {
  Slot loaded;
  for (int32_t s = 0; s < steps; ++s) {
    const int32_t src = NewestSlot(fromAges);
    if (src < 0) break;  // nothing older to step onto: keep the picture reached so far
    const int32_t tgt = MakeRoom(to, toAges, e);
    Place(to, toAges, tgt, from[static_cast<size_t>(src)]);
    toCount = CountOf(toAges, e);
    sink.ReportProgress(100, 25);
    loaded = to[static_cast<size_t>(tgt)];
    from[static_cast<size_t>(src)] = Slot{};
    fromAges[static_cast<size_t>(src)] = 0;
    for (auto& a : fromAges)
      if (a != 0) --a;
    fromCount = CountOf(fromAges, e);
  }
  // Returns false when no slot moved; the picture and mask are then left untouched.
  if (!loaded.image) return false;
  loaded.image->LoadInto(image);
  if (loaded.mask) loaded.mask->LoadInto(mask);
  // A slot without a tag keeps the current DocTag.
  if (loaded.tag) DocTag = loaded.tag;
  present_ = loaded;
  lastMade_ = loaded;
  return true;
}

bool UndoStore::Undo(Bitmap& image, Bitmap& mask, int32_t editCountMax, ProgressSink& sink) {
  if (UndoCount == 0) return false;
  const int32_t e = Limit(editCountMax);
  // After a push or a Redo, the newest undo slot is the picture on show, so two steps are needed
  // to reach an older picture. With A then B pushed, Undo moves B and then A into the redo ring
  // and loads A; the next Undo needs only one step.
  const int32_t steps = LastHistoryAction == haUndo ? 1 : 2;
  Step(undo_, UndoAges, UndoCount, redo_, RedoAges, RedoCount, e, steps, image, mask, sink);
  LastHistoryAction = haUndo;
  return true;
}

bool UndoStore::Redo(Bitmap& image, Bitmap& mask, int32_t editCountMax, ProgressSink& sink) {
  if (RedoCount == 0) return false;
  const int32_t e = Limit(editCountMax);
  const int32_t steps = LastHistoryAction == haRedo ? 1 : 2;
  Step(redo_, RedoAges, RedoCount, undo_, UndoAges, UndoCount, e, steps, image, mask, sink);
  LastHistoryAction = haRedo;
  return true;
}

// Counts each snapshot and tile once across both rings, present_ and lastMade_. One set holds both
// kinds of pointer, which works because they point to distinct objects.
size_t UndoStore::MemoryBytes() const {
  std::unordered_set<const void*> seen;
  size_t bytes = 0;
  auto add = [&](const SnapshotPtr& s) {
    if (!s) return;
    if (!seen.insert(s.get()).second) return;
    bytes += sizeof(Snapshot) + s->tiles_.size() * sizeof(s->tiles_[0]);
    for (const auto& t : s->tiles_)
      if (seen.insert(t.get()).second) bytes += t->size();
  };
  for (const auto* ring : {&undo_, &redo_})
    for (const auto& slot : *ring) {
      add(slot.image);
      add(slot.mask);
    }
  add(present_.image);
  add(present_.mask);
  add(lastMade_.image);
  add(lastMade_.mask);
  return bytes;
}

}  // namespace kavrin
