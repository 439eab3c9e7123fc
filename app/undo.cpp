#include "app/undo.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace kavrin {

void Snapshot::LoadInto(Bitmap& out) const {
  if (width_ <= 0 || height_ <= 0) {
    out.Clear();
    return;
  }
  out.SetSize(width_, height_);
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

size_t Snapshot::TileBytes() const {
  size_t n = 0;
  for (const auto& t : tiles_) n += t->size();
  return n;
}

int32_t UndoStore::Limit(int32_t editCountMax) { return std::clamp<int32_t>(editCountMax, 1, SlotCount); }

int32_t UndoStore::Occupied(const Ages& ages) {
  int32_t n = 0;
  for (int32_t a : ages) n += a != 0 ? 1 : 0;
  return n;
}

int16_t UndoStore::CountOf(const Ages& ages, int32_t e) {
  return static_cast<int16_t>(std::min(Occupied(ages), e));
}

int32_t UndoStore::NewestSlot(const Ages& ages) {
  for (int32_t i = 0; i < SlotCount; ++i)
    if (ages[static_cast<size_t>(i)] == 1) return i;
  return -1;
}

int32_t UndoStore::MakeRoom(Ring& ring, Ages& ages, int32_t e) {
  if (Occupied(ages) >= e) {
    for (int32_t i = 0; i < SlotCount; ++i) {
      if (ages[static_cast<size_t>(i)] >= e) {
        ring[static_cast<size_t>(i)] = Slot{};
        ages[static_cast<size_t>(i)] = 0;
      }
    }
  }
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

std::shared_ptr<const Snapshot::TileData> UndoStore::FlatTile(int32_t w, int32_t h, const uint8_t* bgr) {
  const uint32_t colour = static_cast<uint32_t>(bgr[0]) | (static_cast<uint32_t>(bgr[1]) << 8) |
                          (static_cast<uint32_t>(bgr[2]) << 16);
  const auto key = std::make_tuple(w, h, colour);
  auto it = flat_.find(key);
  if (it != flat_.end())
    if (auto t = it->second.lock()) return t;
  auto data = std::make_shared<Snapshot::TileData>(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (size_t i = 0; i < data->size(); i += 3) {
    (*data)[i] = bgr[0];
    (*data)[i + 1] = bgr[1];
    (*data)[i + 2] = bgr[2];
  }
  if (flat_.size() > 256) std::erase_if(flat_, [](const auto& kv) { return kv.second.expired(); });
  flat_[key] = data;
  return data;
}

SnapshotPtr UndoStore::MakeSnapshot(const Bitmap& bmp, const SnapshotPtr& reference) {
  auto snap = std::make_shared<Snapshot>();
  if (bmp.Empty()) return snap;
  const int32_t w = bmp.Width(), h = bmp.Height(), T = Snapshot::Tile;
  snap->width_ = w;
  snap->height_ = h;
  snap->cols_ = (w + T - 1) / T;
  snap->rows_ = (h + T - 1) / T;
  snap->tiles_.resize(static_cast<size_t>(snap->cols_) * static_cast<size_t>(snap->rows_));
  const bool sameGrid = reference && reference->width_ == w && reference->height_ == h;
  for (int32_t ty = 0; ty < snap->rows_; ++ty) {
    const int32_t y0 = ty * T;
    const int32_t th = std::min(T, h - y0);
    for (int32_t tx = 0; tx < snap->cols_; ++tx) {
      const int32_t x0 = tx * T;
      const int32_t tw = std::min(T, w - x0);
      const size_t rowBytes = static_cast<size_t>(tw) * 3;
      const size_t index = static_cast<size_t>(ty * snap->cols_ + tx);
      auto row = [&](int32_t y) { return bmp.ScanLine(y0 + y) + static_cast<size_t>(x0) * 3; };
      if (sameGrid) {
        const auto& ref = reference->tiles_[index];
        bool equal = true;
        for (int32_t y = 0; y < th && equal; ++y)
          equal = std::memcmp(ref->data() + rowBytes * static_cast<size_t>(y), row(y), rowBytes) == 0;
        if (equal) {
          snap->tiles_[index] = ref;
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
      if (flat) {
        snap->tiles_[index] = FlatTile(tw, th, first);
        continue;
      }
      auto data = std::make_shared<Snapshot::TileData>(rowBytes * static_cast<size_t>(th));
      for (int32_t y = 0; y < th; ++y) std::memcpy(data->data() + rowBytes * static_cast<size_t>(y), row(y), rowBytes);
      snap->tiles_[index] = std::move(data);
    }
  }
  return snap;
}

void UndoStore::PushUndo(const Bitmap& image, const Bitmap& mask, int32_t editCountMax, ProgressSink& sink) {
  const int32_t e = Limit(editCountMax);
  if (RedoCount > 0) {
    redo_.fill(Slot{});
    RedoAges.fill(0);
    RedoCount = 0;
  }
  if (LastHistoryAction == haUndo || LastHistoryAction == haRedo) {
    const int32_t slot = MakeRoom(undo_, UndoAges, e);
    sink.ReportProgress(100, 25);
    Place(undo_, UndoAges, slot, present_);
    UndoCount = CountOf(UndoAges, e);
  }
  Slot s{MakeSnapshot(image, lastMade_.image), MakeSnapshot(mask, lastMade_.mask), DocTag};
  lastMade_ = s;
  const int32_t slot = MakeRoom(undo_, UndoAges, e);
  sink.ReportProgress(100, 25);
  Place(undo_, UndoAges, slot, std::move(s));
  UndoCount = CountOf(UndoAges, e);
  LastHistoryAction = haPush;
}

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
  if (!loaded.image) return false;
  loaded.image->LoadInto(image);
  if (loaded.mask) loaded.mask->LoadInto(mask);
  if (loaded.tag) DocTag = loaded.tag;
  present_ = loaded;
  lastMade_ = loaded;
  return true;
}

bool UndoStore::Undo(Bitmap& image, Bitmap& mask, int32_t editCountMax, ProgressSink& sink) {
  if (UndoCount == 0) return false;
  const int32_t e = Limit(editCountMax);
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
