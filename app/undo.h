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
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

class UndoStore {
 public:
  static constexpr int32_t SlotCount = 50;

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
  // the picture that was on show, then stores the present image and mask. Reports (100, 25) on
  // `sink` after trimming each ring, as the progress bar expects.
  void PushUndo(const Bitmap& image, const Bitmap& mask, int32_t editCountMax, ProgressSink& sink);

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

  SnapshotPtr MakeSnapshot(const Bitmap& bmp, const SnapshotPtr& reference);
  std::shared_ptr<const Snapshot::TileData> FlatTile(int32_t w, int32_t h, const uint8_t* bgr);

  Ring undo_{};
  Ring redo_{};
  Slot present_{};       // the picture on show after the last Undo or Redo
  Slot lastMade_{};      // the snapshot made or loaded last: reference for sharing tiles
  std::map<std::tuple<int32_t, int32_t, uint32_t>, std::weak_ptr<const Snapshot::TileData>> flat_;
};

}  // namespace kavrin
