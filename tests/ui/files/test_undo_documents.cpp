// Undo and Redo across Open, New and Close: a picture comes back with the file name and caption of
// the document it belonged to, so Save never writes one document's picture into another's file.
#include <fstream>
#include <iterator>

#include "app/ui/file_menu.h"
#include "files_fixture.h"

using namespace kavrin;

namespace {
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
QString CaptionOf(const std::string& path) { return QString::fromStdString("Kavrin 3 - [" + path + "]"); }
}  // namespace

TEST_F(FileCommandsTest, UndoAcrossOpenNewAndCloseBringsBackTheFileOfThePicture) {
  Tfrm_main& w = Shown();
  const std::string a = Pic("a.bmp"), b = Pic("b.bmp");
  WriteBmpFile(a, Picture(6, 4, 1));
  WriteBmpFile(b, Picture(5, 3, 2));
  const std::vector<uint8_t> bBytes = Bytes(b);

  ui::OpenImageFile(w, a);
  Bitmap edited = Picture(6, 4, 1);
  edited.Fill(9, 9, 9);
  w.DocImage = edited;
  w.RedrawKind = rkContent;
  w.UndoRequest = urPush;
  w.CommitAndRedraw();
  ui::OpenImageFile(w, b);
  ASSERT_EQ(w.SavePath, b);

  // Undo over the Open: A's edited picture, A's name and caption.
  Trigger("menu_editUndo");
  EXPECT_EQ(w.DocImage, edited);
  EXPECT_EQ(w.SavePath, a);
  EXPECT_EQ(w.windowTitle(), CaptionOf(a));
  AnswerBox(QMessageBox::Yes);
  Trigger("menu_fileSave");
  EXPECT_EQ(ReadImageFile(a).image, edited);
  EXPECT_EQ(Bytes(b), bBytes);  // B's file is untouched

  // Redo brings B back with its name.
  Trigger("menu_editReturn");
  EXPECT_EQ(w.DocImage, Picture(5, 3, 2));
  EXPECT_EQ(w.SavePath, b);
  EXPECT_EQ(w.windowTitle(), CaptionOf(b));

  // The same across New: the new picture has no file, B's comes back with B's.
  ASSERT_TRUE(w.NewImage(4, 4));
  EXPECT_TRUE(w.SavePath.empty());
  Trigger("menu_editUndo");
  EXPECT_EQ(w.DocImage, Picture(5, 3, 2));
  EXPECT_EQ(w.SavePath, b);
  EXPECT_EQ(w.windowTitle(), CaptionOf(b));
  Trigger("menu_editReturn");
  EXPECT_EQ(w.DocImage.Width(), 4);
  EXPECT_TRUE(w.SavePath.empty());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kavrin 3"));

  // A Save As reaches the older pictures of the same document, not those of another.
  ui::OpenImageFile(w, a);
  const std::string c = Pic("c.bmp");
  w.SavePath = c;  // as Save As leaves it
  w.setWindowTitle(CaptionOf(c));
  ASSERT_TRUE(w.NewImage(3, 3));
  Trigger("menu_editUndo");
  EXPECT_EQ(w.SavePath, c);
  EXPECT_EQ(w.windowTitle(), CaptionOf(c));

}

TEST_F(FileCommandsTest, UndoAfterCloseBringsBackTheClosedPictureWithItsFile) {
  Tfrm_main& w = Shown();
  const std::string b = Pic("b.bmp");
  WriteBmpFile(b, Picture(5, 3, 2));
  ui::OpenImageFile(w, b);
  w.DocImage.Fill(1, 2, 3);
  w.UndoRequest = urPush;
  w.CommitAndRedraw();
  AnswerBox(QMessageBox::Yes);
  Trigger("menu_fileClose");
  ASSERT_TRUE(w.DocImage.Empty());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kavrin 3"));
  w.menu_editUndo_Click();
  EXPECT_EQ(w.DocImage, Picture(5, 3, 2));
  EXPECT_EQ(w.SavePath, b);
  EXPECT_EQ(w.windowTitle(), CaptionOf(b));
}
