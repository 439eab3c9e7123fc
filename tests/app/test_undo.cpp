#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base/random.h"
#include "app/undo.h"

using namespace kavrin;

namespace {

// A picture that stands for edit number k (every pixel k), with a mask of level 255 - k.
struct Doc {
  Bitmap image, mask;
};
Doc Edit(int k, int w = 3, int h = 2) {
  Doc d;
  d.image.SetSize(w, h, static_cast<uint8_t>(k), static_cast<uint8_t>(k), static_cast<uint8_t>(k));
  d.mask.SetSize(w, h, static_cast<uint8_t>(255 - k), static_cast<uint8_t>(255 - k), static_cast<uint8_t>(255 - k));
  return d;
}
int Shown(const Doc& d) { return d.image.Empty() ? -1 : d.image.Pixel(0, 0)[0]; }

// Occupied ages of a ring are 1..n without gaps.
void ExpectGapless(const std::array<int32_t, UndoStore::SlotCount>& ages) {
  std::vector<int32_t> a;
  for (int32_t v : ages)
    if (v) a.push_back(v);
  std::sort(a.begin(), a.end());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], static_cast<int32_t>(i + 1));
}

struct Fixture {
  UndoStore store;
  Doc doc;
  int32_t e = 10;
  void Paint(int k) {
    doc = Edit(k);
    store.PushUndo(doc.image, doc.mask, e, NullProgressSink::Instance());
    Check();
  }
  int Undo() {
    store.Undo(doc.image, doc.mask, e, NullProgressSink::Instance());
    Check();
    return Shown(doc);
  }
  int Redo() {
    store.Redo(doc.image, doc.mask, e, NullProgressSink::Instance());
    Check();
    return Shown(doc);
  }
  void Check() {
    ExpectGapless(store.UndoAges);
    ExpectGapless(store.RedoAges);
    if (!doc.image.Empty()) {
      EXPECT_EQ(doc.mask.Pixel(0, 0)[0], 255 - Shown(doc));  // the mask comes back with its picture
    }
  }
};

}  // namespace

TEST(Undo, OpenPaintTwiceUndoAndRedo) {
  Fixture f;
  f.Paint(0);  // the opened picture
  f.Paint(1);
  f.Paint(2);
  EXPECT_EQ(f.store.UndoCount, 3);
  EXPECT_EQ(f.Undo(), 1);  // two steps: the picture after the first stroke
  EXPECT_EQ(f.store.UndoCount, 1);
  EXPECT_EQ(f.store.RedoCount, 2);
  EXPECT_EQ(f.Undo(), 0);
  EXPECT_EQ(f.store.UndoCount, 0);
  EXPECT_EQ(f.Undo(), 0);  // disabled: nothing happens
  EXPECT_EQ(f.Redo(), 1);
  EXPECT_EQ(f.Redo(), 2);
  EXPECT_EQ(f.store.RedoCount, 0);
  EXPECT_EQ(f.store.LastHistoryAction, haRedo);
}

TEST(Undo, PaintAfterUndoClearsRedoAndKeepsThePictureOnShow) {
  Fixture f;
  for (int k = 0; k < 3; ++k) f.Paint(k);
  EXPECT_EQ(f.Undo(), 1);
  f.Paint(7);
  EXPECT_EQ(f.store.RedoCount, 0);
  EXPECT_EQ(f.store.RedoOccupied(), 0);
  EXPECT_EQ(f.Undo(), 1);  // back to what was on show before painting
  EXPECT_EQ(f.Undo(), 0);
}

TEST(Undo, PaintAfterRedoStoresTheRedonePictureTwice) {
  Fixture f;
  for (int k = 0; k < 3; ++k) f.Paint(k);
  EXPECT_EQ(f.Undo(), 1);
  EXPECT_EQ(f.Redo(), 2);
  f.Paint(3);
  EXPECT_EQ(f.Undo(), 2);
  EXPECT_EQ(f.Undo(), 2);  // the duplicate: no visible change
  EXPECT_EQ(f.Undo(), 1);
}

TEST(Undo, LimitThreeKeepsThreeSnapshots) {
  Fixture f;
  f.e = 3;
  for (int k = 0; k < 5; ++k) f.Paint(k);
  EXPECT_EQ(f.store.UndoOccupied(), 3);
  EXPECT_EQ(f.Undo(), 3);
  EXPECT_EQ(f.Undo(), 2);
  EXPECT_EQ(f.store.UndoCount, 0);
}

TEST(Undo, FirstUndoOfARunKeepsThePicture) {
  Fixture f;
  f.Paint(5);
  EXPECT_EQ(f.store.UndoCount, 1);
  EXPECT_EQ(f.Undo(), 5);  // the second step finds nothing: the document is not emptied
  EXPECT_EQ(f.store.UndoCount, 0);
  EXPECT_EQ(f.store.RedoCount, 1);
  EXPECT_EQ(f.Redo(), 5);
  EXPECT_EQ(f.store.UndoCount, 1);
}

TEST(Undo, LimitAboveFiftyIsCappedAtTheRingSize) {
  Fixture f;
  f.e = 99;
  for (int k = 0; k < 60; ++k) f.Paint(k);
  EXPECT_EQ(f.store.UndoCount, 50);
  EXPECT_EQ(f.Undo(), 58);
  int last = 58;
  while (f.store.UndoCount > 0) {
    const int shown = f.Undo();
    EXPECT_EQ(shown, last - 1);  // newest first, one older per command
    last = shown;
  }
  EXPECT_EQ(last, 10);
  EXPECT_EQ(f.store.RedoOccupied(), 50);
}

TEST(Undo, SizeComesBackWithTheSnapshot) {
  UndoStore store;
  Doc a = Edit(1, 4, 3), b = Edit(2, 7, 9);
  store.PushUndo(a.image, a.mask, 10, NullProgressSink::Instance());
  store.PushUndo(b.image, b.mask, 10, NullProgressSink::Instance());
  Doc doc = b;
  store.Undo(doc.image, doc.mask, 10, NullProgressSink::Instance());
  EXPECT_EQ(doc.image, a.image);
  EXPECT_EQ(doc.mask, a.mask);
}

TEST(Undo, SmallEditsShareTilesAndRestoreExactly) {
  RandomSeed(7);
  const int w = 300, h = 200;
  Doc doc;
  doc.image.SetSize(w, h);
  for (size_t i = 0; i < doc.image.ByteSize(); ++i) doc.image.Bits()[i] = static_cast<uint8_t>(RandomBelow(256));
  doc.mask.SetSize(w, h, 255, 255, 255);
  UndoStore store;
  std::vector<Bitmap> history;
  for (int k = 0; k < 10; ++k) {
    if (k > 0) {
      doc.image.Pixel(k * 29, k * 19)[1] ^= 0x55;  // one pixel per edit, each in another tile
      doc.mask.Pixel(k * 29, k * 19)[0] = 0;
    }
    history.push_back(doc.image);
    store.PushUndo(doc.image, doc.mask, 10, NullProgressSink::Instance());
  }
  const size_t one = static_cast<size_t>(w) * h * 3;
  EXPECT_LT(store.MemoryBytes(), one * 3);  // ten full copies of picture and mask would be 20 pictures
  EXPECT_EQ((store.Undo(doc.image, doc.mask, 10, NullProgressSink::Instance()), doc.image), history[8]);
  for (int k = 7; k >= 0; --k) {
    store.Undo(doc.image, doc.mask, 10, NullProgressSink::Instance());
    ASSERT_EQ(doc.image, history[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(doc.mask.Pixel(k * 29, k * 19)[0], k == 0 ? 255 : 0);
  }
}

TEST(Undo, EverySnapshotComesBackWithTheDocumentItBelongedTo) {
  Fixture f;
  f.store.BeginDocument({"a.bmp", "A"});
  const DocumentTagPtr a = f.store.DocTag;
  f.Paint(0);  // A opened
  f.Paint(1);  // A edited
  f.store.BeginDocument({"b.bmp", "B"});
  const DocumentTagPtr b = f.store.DocTag;
  f.Paint(10);  // B opened
  EXPECT_EQ(f.Undo(), 1);
  EXPECT_EQ(f.store.DocTag, a);
  EXPECT_EQ(f.Redo(), 10);
  EXPECT_EQ(f.store.DocTag, b);
  EXPECT_EQ(f.Undo(), 1);
  // A Save As of A's picture renames the document: every snapshot of A follows.
  f.store.DocTag->SavePath = "c.bmp";
  EXPECT_EQ(f.Undo(), 0);
  EXPECT_EQ(f.store.DocTag->SavePath, "c.bmp");
  EXPECT_EQ(f.Undo(), 0);  // nothing older: the document and its tag stay
  EXPECT_EQ(f.store.DocTag, a);
  EXPECT_EQ(f.Redo(), 1);
  EXPECT_EQ(f.Redo(), 10);
  EXPECT_EQ((*f.store.DocTag), (DocumentTag{"b.bmp", "B"}));
  // An edit after an Undo over the Open stores A's picture as A's, and the edit as A's too.
  EXPECT_EQ(f.Undo(), 1);
  f.Paint(2);
  EXPECT_EQ(f.store.DocTag, a);
  EXPECT_EQ(f.Undo(), 1);
  EXPECT_EQ(f.store.DocTag, a);
}

// ---- Memory budget -------------------------------------------------------------------------------

TEST(UndoMemory, TheOldestStepsGoFirstAndTheNewestStays) {
  // Flat 64 × 64 pictures: every step brings one new tile for the picture and one for the mask.
  UndoStore probe;
  const Doc first = Edit(0, 64, 64);
  probe.PushUndo(first.image, first.mask, 10, NullProgressSink::Instance());
  const size_t step = probe.MemoryBytes();

  Fixture f;
  f.e = 10;
  f.store.MemoryBudget = 3 * step + step / 2;  // room for three steps
  for (int k = 0; k < 6; ++k) {
    f.doc = Edit(k, 64, 64);
    ASSERT_TRUE(f.store.PushUndo(f.doc.image, f.doc.mask, f.e, NullProgressSink::Instance()));
    f.Check();
    EXPECT_LE(f.store.MemoryBytes(), f.store.MemoryBudget) << k;
    EXPECT_EQ(f.store.UndoOccupied(), std::min(k + 1, 3)) << k;
  }
  EXPECT_EQ(f.Undo(), 4);  // the newest three (3, 4, 5) are kept, newest first
  EXPECT_EQ(f.Undo(), 3);
  EXPECT_EQ(f.store.UndoCount, 0);
  EXPECT_EQ(f.Redo(), 4);
  EXPECT_EQ(f.Redo(), 5);

  // A budget smaller than one step keeps the step just taken alone.
  f.store.MemoryBudget = step / 2;
  f.Paint(9);
  EXPECT_EQ(f.store.UndoOccupied(), 1);
  EXPECT_EQ(f.store.RedoOccupied(), 0);
  EXPECT_EQ(f.Undo(), 9);
}

TEST(UndoMemory, SharedTilesCountOnceAgainstTheBudget) {
  // A 256 × 64 picture of four tiles; each edit changes one tile. The newest picture holds four
  // tiles, every older step one more and the empty mask one flat tile: a budget of nine tiles keeps
  // five steps (counting every step in full would keep two).
  RandomSeed(3);
  Doc doc;
  doc.image.SetSize(256, 64);
  for (size_t i = 0; i < doc.image.ByteSize(); ++i) doc.image.Bits()[i] = static_cast<uint8_t>(RandomBelow(256));
  doc.mask.SetSize(256, 64, 255, 255, 255);
  const size_t tile = 64 * 64 * 3;
  UndoStore store;
  store.MemoryBudget = 9 * tile + tile / 2;  // and the bookkeeping
  std::vector<Bitmap> history;
  for (int k = 0; k < 12; ++k) {
    if (k > 0) doc.image.Pixel((k % 4) * 64 + 5, 9)[0] ^= 0xFF;
    history.push_back(doc.image);
    ASSERT_TRUE(store.PushUndo(doc.image, doc.mask, 50, NullProgressSink::Instance()));
    EXPECT_LE(store.MemoryBytes(), store.MemoryBudget) << k;
  }
  EXPECT_EQ(store.UndoOccupied(), 5);
  for (int k = 10; k >= 7; --k) {
    store.Undo(doc.image, doc.mask, 50, NullProgressSink::Instance());
    ASSERT_EQ(doc.image, history[static_cast<size_t>(k)]) << k;
  }
  EXPECT_EQ(store.UndoCount, 0);
}

namespace {
bool failTiles = false;
void FailWhenAsked(size_t) {
  if (failTiles) throw std::bad_alloc();
}
}  // namespace

TEST(UndoMemory, AStepWithoutMemoryIsNotStoredAndTheOlderOnesStay) {
  SetTileAllocationHook(FailWhenAsked);
  Fixture f;
  f.Paint(0);
  f.Paint(1);
  failTiles = true;
  f.doc = Edit(2);
  EXPECT_FALSE(f.store.PushUndo(f.doc.image, f.doc.mask, f.e, NullProgressSink::Instance()));
  failTiles = false;
  EXPECT_EQ(Shown(f.doc), 2);  // the document is the caller's: untouched
  EXPECT_EQ(f.store.UndoOccupied(), 2);
  EXPECT_EQ(f.Undo(), 1);  // one step back to the newest stored picture
  EXPECT_EQ(f.Undo(), 0);
  EXPECT_EQ(f.Redo(), 1);

  // After an Undo the picture that was on show is still stored before the failing step.
  f.Paint(2);
  f.Paint(3);
  EXPECT_EQ(f.Undo(), 2);
  failTiles = true;
  f.doc = Edit(7);
  EXPECT_FALSE(f.store.PushUndo(f.doc.image, f.doc.mask, f.e, NullProgressSink::Instance()));
  failTiles = false;
  EXPECT_EQ(f.store.RedoOccupied(), 0);
  EXPECT_EQ(f.Undo(), 2);
  EXPECT_EQ(f.Undo(), 1);
  f.Paint(8);  // storing works again
  EXPECT_EQ(f.Undo(), 1);
  SetTileAllocationHook(nullptr);
}

TEST(UndoMemory, BudgetIsAQuarterOfTheMachineAboveAFloor) {
  constexpr uint64_t MiB = uint64_t{1} << 20, GiB = uint64_t{1} << 30;
  struct Case {
    uint64_t machine;
    uint64_t budget;
  };
  const Case cases[] = {
      {64 * GiB, 16 * GiB},
      {8 * GiB, 2 * GiB},
      {1 * GiB, 256 * MiB},
      {1000 * MiB + 3, 250 * MiB},  // truncated
      {256 * MiB, 64 * MiB},        // the quarter is the floor
      {200 * MiB, 64 * MiB},        // below the floor
      {1, 64 * MiB},
      {0, 1 * GiB},  // not known: as if 4 GiB
  };
  for (const Case& c : cases) EXPECT_EQ(UndoMemoryBudget(c.machine), c.budget) << c.machine;
  EXPECT_EQ(UndoMemoryFloor, 64 * MiB);

  unsetenv("KAVRIN_UNDO_MEMORY_MB");
  ASSERT_GT(MachineMemory(), 0u);
  const size_t machine = UndoMemoryBudget();
  EXPECT_EQ(machine, UndoMemoryBudget(MachineMemory()));
  setenv("KAVRIN_UNDO_MEMORY_MB", "300", 1);
  EXPECT_EQ(UndoMemoryBudget(), size_t{300} << 20);
  setenv("KAVRIN_UNDO_MEMORY_MB", "lots", 1);
  EXPECT_EQ(UndoMemoryBudget(), machine);
  unsetenv("KAVRIN_UNDO_MEMORY_MB");
}

// A container's limit replaces the physical memory when it is smaller; "max" and 0 set none.
TEST(UndoMemory, UsableMemoryIsTheSmallerOfTheMachineAndItsLimits) {
  constexpr uint64_t MiB = uint64_t{1} << 20, GiB = uint64_t{1} << 30;
  const std::string dir = testing::TempDir();
  const auto file = [&](const char* name, const char* text) {
    const std::string path = dir + "/kavrin_limit_" + name;
    std::ofstream(path, std::ios::trunc) << text;
    return path;
  };
  const std::string unlimited = file("max", "max\n"), zero = file("zero", "0\n"),
                    half = file("half", "536870912\n"), one = file("one", "1073741824\n"),
                    missing = dir + "/kavrin_limit_missing";
  struct Case {
    uint64_t physical;
    std::vector<std::string> limits;
    uint64_t usable;
  };
  const Case cases[] = {
      {8 * GiB, {}, 8 * GiB},
      {8 * GiB, {unlimited}, 8 * GiB},
      {8 * GiB, {half}, 512 * MiB},
      {8 * GiB, {missing, half}, 512 * MiB},
      {8 * GiB, {one, half}, 512 * MiB},
      {8 * GiB, {half, one}, 512 * MiB},
      {256 * MiB, {half}, 256 * MiB},
      {0, {half}, 512 * MiB},
      {0, {unlimited, zero, missing}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(UsableMemory(c.physical, c.limits), c.usable) << &c - cases;
}
