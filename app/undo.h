// Undo and redo.
//
// Two rings of 50 slots (undo and redo). A slot holds a snapshot of the document image and of its
// mask, with an age: 0 = empty, 1 = newest, larger = older, gapless over the occupied slots.
// `EditCountMax` (E) limits each ring: storing into a ring that holds E or more snapshots first
// drops those of age E or more. E above 50 is treated as 50 (the rings have 50 slots).
//
// The store spans documents (it is kept across Open, New and Close), so every snapshot carries the
// DocumentTag of the document it was taken of: the file Save writes to and the window caption.
// One tag object is shared by all snapshots of one document; the main window copies its current
// path and caption into `DocTag` before every store, Undo and Redo (so a Save As reaches the
// older snapshots too), starts a new tag when another document takes the window, and after an
// Undo or Redo takes path and caption back from `DocTag`, which then is the tag of the picture
// on show. A picture thus never comes back under another document's file name.
//
// Snapshots are stored compactly: a picture is cut into 64 × 64 tiles, a tile equal to the same
// tile of the snapshot made just before is shared instead of copied, and tiles of one flat colour
// (an empty mask) are shared too. Only which pictures come back is observable.
//
// Memory: besides the step counts, the two rings together keep at most `MemoryBudget` bytes of
// tiles (the main window sets a quarter of the machine's memory, at least 64 MiB, at start:
// UndoMemoryBudget). Before a new step is stored, the oldest undo steps are dropped, oldest first,
// until the rings and the new step's own tiles fit; the step just taken is always kept, even alone
// over the budget. (Only storing needs memory: Undo and Redo move snapshots between the rings.) A
// step whose memory cannot be had is not stored: PushUndo returns false, the document and the
// older steps stay as they are, and the picture on show is then not in the undo ring, which one
// Undo step leaves for the newest stored picture (as after an Undo).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

enum THistoryAction : uint8_t { haPush = 0, haUndo = 1, haRedo = 2 };

// Which document a picture belongs to.
struct DocumentTag {
  std::string SavePath;  // the file Save writes to ("" = none: Save asks like Save As)
  std::string Caption;   // the main window's caption (UTF-8)
  bool operator==(const DocumentTag&) const = default;
};
using DocumentTagPtr = std::shared_ptr<DocumentTag>;

// An immutable picture made of shared tiles.
class Snapshot {
 public:
  static constexpr int32_t Tile = 64;
  using TileData = std::vector<uint8_t>;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Writes the picture back into `out` (size and pixels); an empty snapshot gives an empty bitmap.
  void LoadInto(Bitmap& out) const;
  // Bytes of the tiles this snapshot refers to (shared tiles counted in full).
  size_t TileBytes() const;

 private:
  friend class UndoStore;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t cols_ = 0;
  int32_t rows_ = 0;
  std::vector<std::shared_ptr<const TileData>> tiles_;  // row-major, cols_ × rows_
};
using SnapshotPtr = std::shared_ptr<const Snapshot>;

// The undo budget for a machine of `machineBytes` bytes: a quarter of it, never less than
// UndoMemoryFloor (a tiny or mistaken limit still leaves room for a few steps); 0 (not known)
// counts as 4 GiB.
inline constexpr size_t UndoMemoryFloor = size_t{64} << 20;
size_t UndoMemoryBudget(uint64_t machineBytes);
// The memory the program may use: `physical` bytes, or the smallest number above 0 read from the
// `limitFiles` (a container's limits) when that is smaller; 0 when nothing is known.
uint64_t UsableMemory(uint64_t physical, const std::vector<std::string>& limitFiles);
// This machine's: its physical memory under the cgroup v2, then v1 memory limit.
uint64_t MachineMemory();
// UndoMemoryBudget(MachineMemory()); $KAVRIN_UNDO_MEMORY_MB, when set to a positive number, gives
// the budget in MiB instead.
size_t UndoMemoryBudget();

// Tests: called with the size of every tile before it is made; it may throw std::bad_alloc as the
// system does when memory runs out (nullptr: nothing is called).
using TileAllocationHook = void (*)(size_t bytes);
void SetTileAllocationHook(TileAllocationHook hook);

class UndoStore {
 public:
  static constexpr int32_t SlotCount = 50;

  // Bytes of tiles the two rings may keep together (see above); the largest value sets no bound.
  size_t MemoryBudget = std::numeric_limits<size_t>::max();

  // Undo steps available (min(occupied undo slots, E)); 0 disables Undo.
  int16_t UndoCount = 0;
  // Redo steps available; 0 disables Redo.
  int16_t RedoCount = 0;
  THistoryAction LastHistoryAction = haPush;
  std::array<int32_t, SlotCount> UndoAges{};
  std::array<int32_t, SlotCount> RedoAges{};
  // The document on show: stored with every new snapshot; after Undo and Redo the tag of the
  // picture they loaded. Never null.
  DocumentTagPtr DocTag = std::make_shared<DocumentTag>();

  // Another document takes the window: later snapshots belong to a new tag holding `tag`.
  void BeginDocument(const DocumentTag& tag) { DocTag = std::make_shared<DocumentTag>(tag); }

  // The undo half of CommitAndRedraw: empties the redo ring; after an Undo or Redo first stores
  // the picture that was on show, then stores the present image and mask, dropping the oldest
  // steps the memory budget has no room for. Reports (100, 25) on `sink` after trimming each ring,
  // as the progress bar expects. False when the memory for the new step could not be had (the
  // step is not stored; see above).
  bool PushUndo(const Bitmap& image, const Bitmap& mask, int32_t editCountMax, ProgressSink& sink);

  // Edit, Undo: DocTag becomes the loaded picture's tag. Moves one snapshot (after an Undo) or two (after a push or a Redo) from the undo
  // ring to the redo ring and loads the last one moved into image and mask. A step that finds no
  // snapshot ends the command (the document keeps the oldest picture there is). Returns false when
  // UndoCount is 0 (nothing happens).
  bool Undo(Bitmap& image, Bitmap& mask, int32_t editCountMax, ProgressSink& sink);
  // Edit, Redo: the same with the rings exchanged.
  bool Redo(Bitmap& image, Bitmap& mask, int32_t editCountMax, ProgressSink& sink);

  // Occupied slots of each ring.
  int32_t UndoOccupied() const { return Occupied(UndoAges); }
  int32_t RedoOccupied() const { return Occupied(RedoAges); }

  // Bytes of pixel data the store keeps (every distinct tile once).
  size_t MemoryBytes() const;

  // The effective limit: E limited to 1..50.
  static int32_t Limit(int32_t editCountMax);

 private:
  struct Slot {
    SnapshotPtr image;
    SnapshotPtr mask;
    DocumentTagPtr tag;
  };
  using Ring = std::array<Slot, SlotCount>;
  using Ages = std::array<int32_t, SlotCount>;

  static int32_t Occupied(const Ages& ages);
  // Trims and ages a ring before a store and returns the slot the new snapshot goes into.
  static int32_t MakeRoom(Ring& ring, Ages& ages, int32_t e);
  static void Place(Ring& ring, Ages& ages, int32_t slot, Slot s);
  static int16_t CountOf(const Ages& ages, int32_t e);
  static int32_t NewestSlot(const Ages& ages);
  bool Step(Ring& from, Ages& fromAges, int16_t& fromCount, Ring& to, Ages& toAges, int16_t& toCount,
            int32_t e, int32_t steps, Bitmap& image, Bitmap& mask, ProgressSink& sink);

  // A snapshot before its new tiles are made: the tiles it shares (from the reference, or flat
  // tiles that exist) are in place, the others null; `flat` marks those of one colour.
  struct Plan {
    std::shared_ptr<Snapshot> snap;
    std::vector<uint8_t> flat;
    size_t newBytes = 0;  // bytes of the tiles still to be made
  };
  Plan PlanSnapshot(const Bitmap& bmp, const SnapshotPtr& reference) const;
  SnapshotPtr BuildSnapshot(const Bitmap& bmp, Plan& plan);
  // Drops the oldest undo steps until the rings and the planned snapshots fit MemoryBudget.
  void FitBudget(const Plan& image, const Plan& mask);
  static void ReturnFreedMemory(bool freed);
  std::shared_ptr<const Snapshot::TileData> FlatTile(int32_t w, int32_t h, const uint8_t* bgr);
  static std::tuple<int32_t, int32_t, uint32_t> FlatKey(int32_t w, int32_t h, const uint8_t* bgr);
  class Census;

  Ring undo_{};
  Ring redo_{};
  Slot present_{};       // the picture on show after the last Undo or Redo
  Slot lastMade_{};      // the snapshot made or loaded last: reference for sharing tiles
  std::map<std::tuple<int32_t, int32_t, uint32_t>, std::weak_ptr<const Snapshot::TileData>> flat_;
};

}  // namespace kavrin
