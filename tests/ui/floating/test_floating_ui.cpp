// The floating selection's windows on the real main window (offscreen): the transform values
// dialog, Cut / Copy / Paste through the real QClipboard, and Load picture.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "files/image_files.h"
#include "app/ui/clipboard_menu.h"
#include "app/ui/dialog_controls.h"
#include "geometry/floating.h"
#include "geometry/unit_variety.h"
#include "ui/dialogs/dialogs_fixture.h"

using namespace kavrin;

namespace {

// Selecting all before inserting makes the typed text replace the field's whole content as one
// edit, so an empty string clears the field.
void Type(QLineEdit* e, const char* text) {
  e->selectAll();
  e->insert(QString::fromUtf8(text));
}

// True when the first three bytes at p all equal v.
bool Grey(const uint8_t* p, int v) { return p[0] == v && p[1] == v && p[2] == v; }

class FloatingUiTest : public DialogTest {
 protected:
  // Fills each pixel with its own position (byte 0 = x, byte 1 = y, byte 2 = 7), so a pixel's
  // bytes show where it came from after a paste or load. Sizes up to 256 keep x and y from
  // wrapping.
  Tfrm_main& Doc(int32_t w, int32_t h) {
    Tfrm_main& m = Main();
    EXPECT_TRUE(m.NewImage(w, h));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = m.DocImage.Pixel(x, y);
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = 7;
      }
    m.RefreshMaskState();
    return m;
  }
};

TEST_F(FloatingUiTest, VarietyFieldsTakeDefaultsAndLimits) {
  Tfrm_main& m = Doc(20, 20);
  Tfrm_variety d(&m);
  struct Row {
    int index;
    const char* typed;
    int shown;
  };
  // Each row gives the field index, the typed text and the value the field must show. Text that is
  // not a number or is empty gives 100 in field 0 and 0 in field 2, "0" in field 8 becomes 1, and
  // ±2000 in field 3 is clamped to ±1000.
  const Row rows[] = {{0, "abc", 100}, {2, "xy", 0}, {0, "", 100}, {8, "0", 1}, {3, "2000", 1000}, {3, "-2000", -1000}};
  for (const Row& r : rows) {
    Type(d.edits[r.index], r.typed);
    EXPECT_EQ(d.updws[r.index]->Position(), r.shown) << r.typed;
    EXPECT_EQ(d.edits[r.index]->text(), QString::number(r.shown)) << r.typed;
  }
}

TEST_F(FloatingUiTest, VarietyCancelKeepsTheRecordAndOkRenders) {
  Tfrm_main& m = Doc(20, 20);
  m.ToolVarietyAll.ExpaW = 150;
  m.FloatMoveFrom = {3, 4};
  {
    Tfrm_variety d(&m);
    EXPECT_EQ(d.updws[0]->Position(), 150);
    Type(d.edits[0], "300");
    d.btn_cancel->click();
    EXPECT_EQ(m.ToolVarietyAll.ExpaW, 150);
    EXPECT_EQ(m.FloatMoveFrom, (TPoint{3, 4}));
  }
  Tfrm_variety d(&m);
  int renders = 0;
  // Replacing Render counts the OK's redraws instead of drawing, so exactly one call can be
  // checked.
  d.Render = [&](Tfrm_main&) { ++renders; };
  Type(d.edits[0], "300");
  Type(d.edits[5], "-12");
  d.btn_ok->click();
  EXPECT_EQ(m.ToolVarietyAll.ExpaW, 300);
  EXPECT_EQ(m.ToolVarietyAll.InclR, -12);
  EXPECT_EQ(m.FloatMoveFrom, (TPoint{0, 0}));
  EXPECT_EQ(renders, 1);
}

TEST_F(FloatingUiTest, CopyWithoutMaskPutsTheWholePictureOnTheClipboard) {
  Tfrm_main& m = Doc(30, 20);
  ui::menu_editCopy_Click(m);
  const QImage img = QGuiApplication::clipboard()->image();
  ASSERT_EQ(img.width(), 30);
  ASSERT_EQ(img.height(), 20);
  // Pixel (12, 5) holds bytes 12, 5, 7 and reads back as red 7, green 5, blue 12, so byte 0 is
  // blue and byte 2 is red.
  EXPECT_EQ(img.pixelColor(12, 5), QColor(7, 5, 12));
  EXPECT_TRUE(Grey(m.ClipMask.Pixel(29, 19), 0));
}

TEST_F(FloatingUiTest, PasteFloatsAPictureSetByAnotherProgramFullySelected) {
  Tfrm_main& m = Doc(60, 40);
  // Setting mask columns 5 to 9 of row 5 to zero marks a 5 × 1 selection, which is why the copy is
  // 5 wide.
  for (int32_t x = 5; x <= 9; ++x) std::fill(m.DocMask.Pixel(x, 5), m.DocMask.Pixel(x, 5) + 3, uint8_t{0});
  m.RefreshMaskState();
  ui::menu_editCopy_Click(m);
  ASSERT_EQ(m.ClipImage.Width(), 5);
  QImage other(4, 3, QImage::Format_RGB888);
  other.fill(QColor(200, 100, 50));
  // Putting this image on the clipboard afterwards makes it differ from the internal copy, so the
  // paste must take the clipboard's picture.
  QGuiApplication::clipboard()->setImage(other);
  const int undo = m.UndoCount;
  ui::menu_editPaste_Click(m);
  EXPECT_EQ(m.ToolCode, 1001);
  EXPECT_EQ(m.FloatSrcImage.Width(), 4);
  const uint8_t* p = m.DocImage.Pixel(3, 2);
  // Bytes 50, 100, 200 are the blue, green and red of the filled colour.
  EXPECT_TRUE(p[0] == 50 && p[1] == 100 && p[2] == 200);
  EXPECT_TRUE(Grey(m.DocMask.Pixel(3, 2), 0));
  EXPECT_TRUE(Grey(m.DocMask.Pixel(6, 5), 255)) << "the old selection was dropped";
  EXPECT_EQ(m.UndoCount, undo + 1);
}

TEST_F(FloatingUiTest, CutAtLevel128TurnsBlackInto127) {
  Tfrm_main& m = Doc(10, 10);
  for (int32_t y = 2; y <= 4; ++y)
    for (int32_t x = 2; x <= 4; ++x) {
      std::fill(m.DocImage.Pixel(x, y), m.DocImage.Pixel(x, y) + 3, uint8_t{0});
      // A mask level of 128 over black pixels gives grey 127 after the cut.
      std::fill(m.DocMask.Pixel(x, y), m.DocMask.Pixel(x, y) + 3, uint8_t{128});
    }
  m.RefreshMaskState();
  ui::menu_editCut_Click(m);
  EXPECT_TRUE(Grey(m.DocImage.Pixel(3, 3), 127));
  // The cut square spans columns 2 to 4, so it is 3 wide.
  EXPECT_EQ(QGuiApplication::clipboard()->image().width(), 3);
}

TEST_F(FloatingUiTest, LoadedRgbaPieceLetsTheDocumentShowThrough) {
  Tfrm_main& m = Doc(40, 30);
  Bitmap piece;
  piece.SetSize(4, 2, 0, 0, 0);
  Bitmap mask;
  mask.SetSize(4, 2, 0, 0, 0);
  // The piece's pixels are all black, and only mask pixel (3, 1) is set.
  std::fill(mask.Pixel(3, 1), mask.Pixel(3, 1) + 3, uint8_t{255});  // alpha 0
  const std::string path = (Home("piece.png"));
  WritePngFile(path, piece, &mask, PngWriteOptions{});
  ui::LoadImageAsFloating(m, path);
  EXPECT_EQ(m.ToolCode, 1001);
  EXPECT_EQ(m.ImagePath, path);
  EXPECT_TRUE(Grey(m.DocImage.Pixel(0, 0), 0));
  // Byte 0 equals the document's x of 3 here, not the piece's black.
  EXPECT_EQ(m.DocImage.Pixel(3, 1)[0], 3) << "the document shows through";

  QString seen;
  AnswerNextBox(&seen);
  // After the missing file's message, ImagePath still holds the earlier path.
  ui::LoadImageAsFloating(m, Home("missing.png"));
  EXPECT_EQ(seen, QString::fromUtf8("指定したファイルはありません。"));
  EXPECT_EQ(m.ImagePath, path);
}

}  // namespace
