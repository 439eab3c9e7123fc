// Whole-document commands without a window: rotation and flips of picture and mask, the print
// fit rectangle, and the mask menu's engines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/document.h"
#include "app/geometry_commands.h"
#include "app/mask_commands.h"

using namespace kavrin;

namespace {

// A picture whose pixels are numbered row by row from 1; pixel v is (B, G, R) = (v, v + 100, v + 200),
// so a byte-order slip shows too.
Bitmap Numbered(int32_t w, int32_t h) {
  // Values are cast to uint8_t, so numbers wrap past 255, and the green and red offsets wrap
  // sooner. Rows therefore compares only the low byte.
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int v = y * w + x + 1;
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v + 100);
      p[2] = static_cast<uint8_t>(v + 200);
    }
  return b;
}

// The numbers of a picture made by Numbered, row by row.
std::vector<std::vector<int>> Rows(const Bitmap& b) {
  // Each pixel's green and red are checked against its blue, so a swapped or mixed channel fails
  // the test. The blue byte is returned as the pixel's number.
  std::vector<std::vector<int>> out;
  for (int32_t y = 0; y < b.Height(); ++y) {
    std::vector<int> row;
    for (int32_t x = 0; x < b.Width(); ++x) {
      const uint8_t* p = b.Pixel(x, y);
      EXPECT_EQ(p[1], static_cast<uint8_t>(p[0] + 100));
      EXPECT_EQ(p[2], static_cast<uint8_t>(p[0] + 200));
      row.push_back(p[0]);
    }
    out.push_back(row);
  }
  return out;
}

// Keeps each (total, current) pair in call order and counts pumps, so tests can check how a long
// command reports its progress.
struct RecordingSink : ProgressSink {
  std::vector<std::pair<int32_t, int32_t>> reports;
  int pumps = 0;
  void ReportProgress(int32_t total, int32_t current) override { reports.emplace_back(total, current); }
  void Pump() override { ++pumps; }
};

using RowList = std::vector<std::vector<int>>;

}  // namespace

TEST(TurnPicture, EveryCommandOnSmallPictures) {
  struct Case {
    int32_t w, h;
    TurnKind kind;
    RowList want;
  };
  // For these 3 × 2 rows FlipDiagonal gives the same result as Rotate180. The 1 × 1 cases check
  // that turning a single pixel keeps it.
  const Case cases[] = {
      // 3 × 2 with rows (1 2 3), (4 5 6)
      {3, 2, TurnKind::Clockwise90, {{4, 1}, {5, 2}, {6, 3}}},
      {3, 2, TurnKind::Anticlockwise90, {{3, 6}, {2, 5}, {1, 4}}},
      {3, 2, TurnKind::Rotate180, {{6, 5, 4}, {3, 2, 1}}},
      {3, 2, TurnKind::FlipHorizontal, {{3, 2, 1}, {6, 5, 4}}},
      {3, 2, TurnKind::FlipVertical, {{4, 5, 6}, {1, 2, 3}}},
      {3, 2, TurnKind::FlipDiagonal, {{6, 5, 4}, {3, 2, 1}}},
      // 2 × 3 with rows (1 2), (3 4), (5 6)
      {2, 3, TurnKind::Clockwise90, {{5, 3, 1}, {6, 4, 2}}},
      {2, 3, TurnKind::Anticlockwise90, {{2, 4, 6}, {1, 3, 5}}},
      // 1 × 1: unchanged by everything
      {1, 1, TurnKind::Clockwise90, {{1}}},
      {1, 1, TurnKind::FlipDiagonal, {{1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " kind " << static_cast<int>(c.kind));
    EXPECT_EQ(Rows(TurnPicture(Numbered(c.w, c.h), c.kind)), c.want);
  }
}

// A clockwise turn sends the top-left mask pixel to the top-right of the 3 × 5 result. Progress is
// reported once per source row, with the source height 3 as the total, and Pump is called three
// times.
TEST(TurnDocument, MaskFollowsAndReportsEachSourceRow) {
  const Bitmap image = Numbered(5, 3);
  Bitmap mask(5, 3);
  mask.Fill(255, 255, 255);
  mask.Pixel(0, 0)[0] = mask.Pixel(0, 0)[1] = mask.Pixel(0, 0)[2] = 7;  // a selection at the top-left
  RecordingSink sink;
  const TurnedDocument t = TurnDocument(image, mask, TurnKind::Clockwise90, sink);
  ASSERT_EQ(t.image.Width(), 3);
  ASSERT_EQ(t.image.Height(), 5);
  ASSERT_EQ(t.mask.Width(), 3);
  ASSERT_EQ(t.mask.Height(), 5);
  EXPECT_EQ(t.mask.Pixel(2, 0)[0], 7);  // now at the top-right
  EXPECT_EQ(t.mask.Pixel(2, 0)[2], 7);
  EXPECT_EQ(t.mask.Pixel(0, 0)[0], 255);
  EXPECT_EQ(t.image, TurnPicture(image, TurnKind::Clockwise90));
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {3, 1}, {3, 2}}));
  EXPECT_EQ(sink.pumps, 3);
}

TEST(TurnDocument, RoundTripsRestoreImageAndMask) {
  const Bitmap image = Numbered(7, 4);
  Bitmap mask = Numbered(7, 4);
  // The mask differs from the image at one pixel, so a result that swapped the two would show.
  mask.Pixel(6, 3)[0] = 1;
  NullProgressSink& none = NullProgressSink::Instance();
  TurnedDocument d{image, mask};
  // Four clockwise turns restore both bitmaps, as does one turn each way. Flips and the half turn
  // undo themselves.
  for (int i = 0; i < 4; ++i) d = TurnDocument(d.image, d.mask, TurnKind::Clockwise90, none);
  EXPECT_EQ(d.image, image);
  EXPECT_EQ(d.mask, mask);
  d = TurnDocument(image, mask, TurnKind::Clockwise90, none);
  d = TurnDocument(d.image, d.mask, TurnKind::Anticlockwise90, none);
  EXPECT_EQ(d.image, image);
  EXPECT_EQ(d.mask, mask);
  for (TurnKind k : {TurnKind::FlipHorizontal, TurnKind::FlipVertical, TurnKind::Rotate180}) {
    d = TurnDocument(image, mask, k, none);
    d = TurnDocument(d.image, d.mask, k, none);
    EXPECT_EQ(d.image, image);
    EXPECT_EQ(d.mask, mask);
  }
  EXPECT_EQ(TurnPicture(image, TurnKind::FlipDiagonal), TurnPicture(image, TurnKind::Rotate180));

  // Taller than the bands the 90° turns work in: the same as row by row.
  const Bitmap tall = Numbered(37, 41);
  for (TurnKind k : {TurnKind::Clockwise90, TurnKind::Anticlockwise90}) {
    d = TurnDocument(tall, tall, k, none);
    EXPECT_EQ(d.image, TurnPicture(tall, k));
    EXPECT_EQ(d.mask, d.image);
    d = TurnDocument(d.image, d.mask, k == TurnKind::Clockwise90 ? TurnKind::Anticlockwise90 : TurnKind::Clockwise90, none);
    EXPECT_EQ(d.image, tall);
  }
}

// The scale is the smaller of the page-to-picture ratios. For 100 × 50 on 4800 × 6600 that is 48
// rather than 132, giving 4800 × 2400. For 3 × 7 on 1000 × 1000 it is 1000 / 7 = 142.857, so the
// width is 3 × 142.857 = 428.57, truncated to 428.
TEST(PrintFitRect, ScalesByTheSmallerRatioFromTheTopLeft) {
  struct Case {
    int32_t pw, ph, iw, ih, right, bottom;
  };
  const Case cases[] = {
      {4800, 6600, 100, 50, 4800, 2400},  // full width, top half
      {4800, 6600, 50, 100, 3300, 6600},  // full height, left part
      {4800, 6600, 48, 66, 4800, 6600},   // the page's own proportions fill it
      {4800, 6600, 9600, 13200, 4800, 6600},  // a large picture is reduced
      {1000, 1000, 3, 7, 428, 1000},      // 3 × 142.857... truncated
      {6600, 4800, 100, 50, 6600, 3300},  // landscape swaps the page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.iw << "x" << c.ih << " on " << c.pw << "x" << c.ph);
    PrintRect r;
    ASSERT_TRUE(PrintFitRect(c.pw, c.ph, c.iw, c.ih, r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, c.right);
    EXPECT_EQ(r.bottom, c.bottom);
  }
  PrintRect r;
  EXPECT_FALSE(PrintFitRect(4800, 6600, 0, 0, r));  // no document: nothing to print, no division by 0
  EXPECT_FALSE(PrintFitRect(0, 6600, 100, 50, r));
}

// ---- Mask menu -----------------------------------------------------------------------------

namespace {
// A mask of one level everywhere. The default 255 is the level these tests treat as not selected.
Bitmap MaskOf(int32_t w, int32_t h, uint8_t level = 255) {
  Bitmap m;
  m.SetSize(w, h, level, level, level);
  return m;
}
void Select(Bitmap& mask, int32_t x, int32_t y, uint8_t level) {
  uint8_t* p = mask.Pixel(x, y);
  p[0] = p[1] = p[2] = level;
}
}  // namespace

// Inversion is 255 − level on each channel: 40 becomes 215, and an unselected 255 becomes 0.
// FillMask(0) selects everything, so inverting it leaves all 255, which HasMask reports as no
// mask.
TEST(MaskCommands, FillAndInvert) {
  Bitmap m = MaskOf(4, 3);
  Select(m, 1, 1, 40);
  InvertMask(m);
  EXPECT_EQ(m.Pixel(1, 1)[0], 215);
  EXPECT_EQ(m.Pixel(1, 1)[2], 215);
  EXPECT_EQ(m.Pixel(0, 0)[1], 0);
  InvertMask(m);
  Bitmap want = MaskOf(4, 3);
  Select(want, 1, 1, 40);
  EXPECT_EQ(m, want);  // twice restores

  FillMask(m, 0);  // whole image
  EXPECT_EQ(m, MaskOf(4, 3, 0));
  InvertMask(m);   // ... inverted leaves no mask
  EXPECT_FALSE(HasMask(m));
  FillMask(m, 255);
  EXPECT_EQ(m, MaskOf(4, 3));
}

// Any blue byte below 255 counts, even 254. The bounds are inclusive, here from (3, 2) to (7, 6).
TEST(MaskCommands, BoundsOfTheSelectedPixels) {
  Bitmap m = MaskOf(10, 8);
  EXPECT_FALSE(FindMaskBounds(m, 10, 8).found);
  Select(m, 3, 6, 254);
  Select(m, 7, 2, 0);
  m.Pixel(5, 1)[1] = 0;  // only the blue byte counts
  const MaskBounds b = FindMaskBounds(m, 10, 8);
  EXPECT_TRUE(b.found);
  EXPECT_EQ(b.left, 3);
  EXPECT_EQ(b.top, 2);
  EXPECT_EQ(b.right, 7);
  EXPECT_EQ(b.bottom, 6);
}

// A single selected pixel trims the 200 × 100 picture to 1 × 1, keeping that pixel's bytes and its
// mask level 30.
TEST(MaskCommands, TrimToASinglePixel) {
  DocumentState doc;
  doc.DocImage = Numbered(200, 100);
  doc.DocMask = MaskOf(200, 100);
  Select(doc.DocMask, 10, 20, 30);
  const Bitmap original = Numbered(200, 100);
  const uint8_t* want = original.Pixel(10, 20);
  ASSERT_TRUE(TrimToMask(doc, FindMaskBounds(doc.DocMask, 200, 100)));
  ASSERT_EQ(doc.DocImage.Width(), 1);
  ASSERT_EQ(doc.DocImage.Height(), 1);
  EXPECT_EQ(doc.DocImage.Pixel(0, 0)[0], want[0]);
  EXPECT_EQ(doc.DocImage.Pixel(0, 0)[2], want[2]);
  EXPECT_EQ(doc.DocMask, MaskOf(1, 1, 30));
}

TEST(MaskCommands, TrimKeepsUnselectedPixelsInsideTheBounds) {
  // A diamond-shaped selection: the corners of its rectangle stay, unselected.
  DocumentState doc;
  doc.DocImage = Numbered(9, 9);
  doc.DocMask = MaskOf(9, 9);
  for (int32_t y = 2; y <= 6; ++y)
    for (int32_t x = 2; x <= 6; ++x)
      if (std::abs(x - 4) + std::abs(y - 4) <= 2) Select(doc.DocMask, x, y, 0);
  // The diamond |x − 4| + |y − 4| ≤ 2 spans 2..6 on both axes, so the result is 5 × 5. Its
  // top-left is document pixel (2, 2), number 2 × 9 + 2 + 1 = 21, and it stays unselected.
  ASSERT_TRUE(TrimToMask(doc, FindMaskBounds(doc.DocMask, 9, 9)));
  ASSERT_EQ(doc.DocImage.Width(), 5);
  ASSERT_EQ(doc.DocImage.Height(), 5);
  EXPECT_EQ(doc.DocImage.Pixel(0, 0)[0], 2 * 9 + 2 + 1);
  EXPECT_EQ(doc.DocMask.Pixel(0, 0)[0], 255);
  EXPECT_EQ(doc.DocMask.Pixel(2, 2)[0], 0);

  // Bounds touching every edge keep the size; no selection at all changes nothing.
  DocumentState full;
  full.DocImage = Numbered(6, 4);
  full.DocMask = MaskOf(6, 4);
  // Selected corners at (0, 0) and (5, 3) make the bounds the whole picture, so trimming succeeds
  // and changes nothing. With no selection it returns false.
  Select(full.DocMask, 0, 0, 0);
  Select(full.DocMask, 5, 3, 0);
  ASSERT_TRUE(TrimToMask(full, FindMaskBounds(full.DocMask, 6, 4)));
  EXPECT_EQ(full.DocImage, Numbered(6, 4));
  DocumentState none;
  none.DocImage = Numbered(6, 4);
  none.DocMask = MaskOf(6, 4);
  EXPECT_FALSE(TrimToMask(none, FindMaskBounds(none.DocMask, 6, 4)));
  EXPECT_EQ(none.DocImage, Numbered(6, 4));
}

TEST(MaskCommands, SwapTwiceRestoresAndTheBlueChannelBecomesTheLevel) {
  DocumentState doc;
  doc.DocImage = Numbered(3, 2);
  doc.DocMask = MaskOf(3, 2);
  Select(doc.DocMask, 1, 0, 9);
  doc.BackupImage = Numbered(3, 2);
  doc.BackupImage.Pixel(0, 0)[0] = 99;
  doc.BackupMask = MaskOf(3, 2, 5);
  DocumentState before;
  before.DocImage = doc.DocImage;
  before.DocMask = doc.DocMask;
  before.BackupImage = doc.BackupImage;
  before.BackupMask = doc.BackupMask;

  // The swap exchanges the picture with the mask and the backup picture with the backup mask, so
  // doing it twice restores all four.
  SwapMaskAndImage(doc);
  EXPECT_EQ(doc.DocImage, before.DocMask);
  EXPECT_EQ(doc.DocMask, before.DocImage);
  EXPECT_EQ(doc.BackupImage, before.BackupMask);
  EXPECT_EQ(doc.BackupMask, before.BackupImage);
  SwapMaskAndImage(doc);
  EXPECT_EQ(doc.DocImage, before.DocImage);
  EXPECT_EQ(doc.DocMask, before.DocMask);
  EXPECT_EQ(doc.BackupImage, before.BackupImage);
  EXPECT_EQ(doc.BackupMask, before.BackupMask);

  DocumentState white;
  // After a swap the old picture's blue byte sets the mask level. Blue 255 everywhere gives a mask
  // with nothing selected, whatever the green and red are.
  white.DocImage.SetSize(3, 2, 255, 10, 20);  // blue 255 everywhere
  white.DocMask = MaskOf(3, 2, 0);
  SwapMaskAndImage(white);
  EXPECT_FALSE(HasMask(white.DocMask));
}

// A mask of the document's size is returned unchanged. A larger document is padded on the right
// and bottom with 255, and a smaller one is cut to its size.
TEST(MaskCommands, LoadedMaskFitsTheDocument) {
  Bitmap file = MaskOf(3, 2, 7);
  EXPECT_EQ(FitMaskToDocument(file, 3, 2), file);
  const Bitmap bigger = FitMaskToDocument(file, 4, 3);  // the rest is not selected
  ASSERT_EQ(bigger.Width(), 4);
  EXPECT_EQ(bigger.Pixel(2, 1)[0], 7);
  EXPECT_EQ(bigger.Pixel(3, 1)[0], 255);
  EXPECT_EQ(bigger.Pixel(0, 2)[2], 255);
  EXPECT_EQ(FitMaskToDocument(file, 2, 1), MaskOf(2, 1, 7));
}
