/*
 * Checks the file commands against real files and fixed tables of expected values. ReadPictureFile
 * turns a path into an OpenResult that carries a status, a message, a dialog title and the loaded
 * picture. TakeOpenedPicture hands that picture to the main state. The remaining helpers build
 * filter texts, size new images, pick save writers and fill the save dialogs. A fake plug-in
 * reader is installed through SetPluginPictureReader, a process-wide slot that PluginSlotGuard
 * empties when a test ends, so later tests run with no plug-in.
 */
#include "app/file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "files/image_files.h"
#include "files/file_fixtures.h"

using namespace kavrin;
using kavrin::testing::Gradient;
using kavrin::testing::Spit;
using kavrin::testing::TempDir;

namespace {

// Restores the plug-in slot after each test.
struct PluginSlotGuard {
  // Clearing the slot in a destructor resets it even when an ASSERT leaves the test body early.
  ~PluginSlotGuard() { SetPluginPictureReader(nullptr); }
};

}  // namespace

// Each file kind gets one status, and every failure status has a single message and title pair
// shared by all files that reach it.
TEST(FileOpenRead, StatusAndMessageForEachKindOfFile) {
  TempDir dir;
  const Bitmap pic = Gradient(6, 4);
  Spit(dir.File("good.jpg"), EncodeJpeg(pic, 90));
  Spit(dir.File("same.jpeg"), EncodeJpeg(pic, 90));  // a JPEG under a name the built-in readers leave alone
  // Plain text under a .jpg name reaches the JPEG reader and fails inside it, so it is ReadFailed
  // rather than PluginFailed.
  Spit(dir.File("garbage.jpg"), {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
  // A zero-length file exists, so it is not Missing, but reading it still fails.
  Spit(dir.File("empty.png"), {});
  // With no plug-ins configured, no reader takes a .tif, and that case is reported as
  // PluginFailed.
  Spit(dir.File("scan.tif"), {'I', 'I', 42, 0});
  // A directory named like an image must count as Missing, the same as a path that does not exist.
  std::filesystem::create_directory(dir.File("folder.png"));
  // An empty PathState means there are no plug-in folders, so any file the built-in readers skip
  // ends in PluginFailed.
  const PathState noPlugins;
  struct Case {
    const char* name;
    OpenStatus status;
    const char* message;
    const char* title;
  } cases[] = {
      {"good.jpg", OpenStatus::Opened, "", ""},
      {"absent.png", OpenStatus::Missing, "指定したファイルはありません。", "警告"},
      {"folder.png", OpenStatus::Missing, "指定したファイルはありません。", "警告"},
      {"garbage.jpg", OpenStatus::ReadFailed, "エラーが発生しました !", "メッセージ"},
      {"empty.png", OpenStatus::ReadFailed, "エラーが発生しました !", "メッセージ"},
      {"same.jpeg", OpenStatus::PluginFailed, "このファイルは、読み込む事が出来ませんでした。", "メッセージ"},
      {"scan.tif", OpenStatus::PluginFailed, "このファイルは、読み込む事が出来ませんでした。", "メッセージ"},
  };
  for (const Case& c : cases) {
    // All cases share one loop, so the trace tags each failure with its file name.
    SCOPED_TRACE(c.name);
    const OpenResult r = ReadPictureFile(dir.File(c.name), noPlugins);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.title, c.title);
    // None of these outcomes asks for the plain message box; the plug-in test shows a plug-in's
    // own message setting it.
    EXPECT_FALSE(r.plainBox);
    if (c.status == OpenStatus::Opened) {
      EXPECT_EQ(r.picture.image.Width(), 6);
      // A successful JPEG read must still supply a mask as wide as the picture, although the file
      // holds none.
      EXPECT_EQ(r.picture.mask.Width(), 6);
    } else {
      // After a failure the picture stays empty, so a caller cannot take leftovers for a loaded
      // image.
      EXPECT_TRUE(r.picture.image.Empty());
    }
  }
}

// Extension matching ignores letter case: PIC.PNG must reach the PNG reader, which also brings
// back the mask stored with the picture.
TEST(FileOpenRead, UpperCaseExtensionUsesThePngReaderAndItsMask) {
  TempDir dir;
  const Bitmap pic = Gradient(5, 3);
  Bitmap mask(5, 3);
  mask.Fill(255, 255, 255);
  mask.Pixel(2, 1)[0] = mask.Pixel(2, 1)[1] = mask.Pixel(2, 1)[2] = 0;  // one fully selected pixel
  // The mask is written alongside the picture, and the exact equalities below show that both come
  // back unchanged.
  Spit(dir.File("PIC.PNG"), EncodePng(pic, &mask, PngWriteOptions{}));
  const OpenResult r = ReadPictureFile(dir.File("PIC.PNG"), PathState{});
  ASSERT_EQ(r.status, OpenStatus::Opened);
  EXPECT_EQ(r.picture.image, pic);
  EXPECT_EQ(r.picture.mask, mask);
}

// The plug-in reader is asked only about extensions the built-in readers don't claim, and every
// way it fails maps to PluginFailed.
TEST(FileOpenRead, PluginReaderTakesWhatTheBuiltInReadersLeave) {
  PluginSlotGuard guard;
  TempDir dir;
  Spit(dir.File("a.tif"), {1, 2, 3});
  Spit(dir.File("b.jpg"), EncodeJpeg(Gradient(4, 4), 80));
  PathState plugins;
  plugins.SusiePaths = {"/plugins/tif.spi"};
  std::vector<std::string> asked;
  // The fake reader records SusiePaths[0] joined to the path, so `asked` shows both what it
  // received and how often it was called.
  SetPluginPictureReader([&](const PathState& p, const std::string& path) {
    asked.push_back(p.SusiePaths.at(0) + ":" + path);
    PluginReadResult r;
    r.ok = true;
    // A 3 × 2 picture filled with 10, 20, 30, so byte 2 of pixel (2, 1) reads 30 below.
    r.image.SetSize(3, 2, 10, 20, 30);
    return r;
  });
  const OpenResult tif = ReadPictureFile(dir.File("a.tif"), plugins);
  ASSERT_EQ(tif.status, OpenStatus::Opened);
  EXPECT_EQ(tif.picture.image.Pixel(2, 1)[2], 30);
  Bitmap noMask;
  // The plug-in returns no mask, so ReadPictureFile supplies an all-white one of the picture's
  // size.
  noMask.SetSize(3, 2, 255, 255, 255);
  EXPECT_EQ(tif.picture.mask, noMask);
  // b.jpg goes to the built-in JPEG reader, so `asked` keeps its single entry.
  EXPECT_EQ(ReadPictureFile(dir.File("b.jpg"), plugins).status, OpenStatus::Opened);
  EXPECT_EQ(asked, std::vector<std::string>{"/plugins/tif.spi:" + dir.File("a.tif")});  // never for .jpg

  // A plug-in that declines with its own plain message, one that yields nothing, one that throws.
  SetPluginPictureReader([](const PathState&, const std::string&) {
    PluginReadResult r;
    r.message = "GetPictureが見つかりませんでした。";
    // The plug-in's plainBox flag and its own message both pass through into the OpenResult.
    r.plainBox = true;
    return r;
  });
  OpenResult r = ReadPictureFile(dir.File("a.tif"), plugins);
  EXPECT_EQ(r.status, OpenStatus::PluginFailed);
  EXPECT_EQ(r.message, "GetPictureが見つかりませんでした。");
  EXPECT_TRUE(r.plainBox);
  SetPluginPictureReader([](const PathState&, const std::string&) {
    PluginReadResult r;
    r.ok = true;  // but no picture
    return r;
  });
  // Success needs a picture as well as the ok flag; an empty image with ok set still fails.
  EXPECT_EQ(ReadPictureFile(dir.File("a.tif"), plugins).status, OpenStatus::PluginFailed);
  SetPluginPictureReader([](const PathState&, const std::string&) -> PluginReadResult {
    // An exception from the reader must not leave ReadPictureFile; it becomes the standard
    // PluginFailed message with plainBox off.
    throw std::runtime_error("plug-in crashed");
  });
  r = ReadPictureFile(dir.File("a.tif"), plugins);
  EXPECT_EQ(r.status, OpenStatus::PluginFailed);
  EXPECT_EQ(r.message, "このファイルは、読み込む事が出来ませんでした。");
  EXPECT_FALSE(r.plainBox);
}

// TakeOpenedPicture replaces the image and the mask, copies the image into the backup, and sets
// both the shown path and the save path to the new file.
TEST(FileOpenRead, DocumentTakesThePicture) {
  MainState st;
  st.DocImage.SetSize(9, 9);
  st.ImagePath = "/old.png";
  LoadedImage pic;
  pic.image = Gradient(4, 3);
  pic.mask.SetSize(4, 3, 7, 7, 7);
  // Copies are taken first because pic is moved into the state.
  const Bitmap image = pic.image, mask = pic.mask;
  TakeOpenedPicture(st, "/pics/new.png", std::move(pic));
  EXPECT_EQ(st.DocImage, image);
  EXPECT_EQ(st.DocMask, mask);
  EXPECT_EQ(st.BackupImage, image);
  EXPECT_EQ(st.ImagePath, "/pics/new.png");
  EXPECT_EQ(st.SavePath, "/pics/new.png");
}

// Each plug-in's patterns are lower-cased and appended to the All Image File list, and each
// plug-in then gets its own entry with its patterns in parentheses. DialogNameFilters splits this
// '|' text into the dialog's entries.
TEST(FileOpenFilter, BuiltInEntryAndPluginEntries) {
  EXPECT_EQ(OpenFilterText({}, {}), "All Image File|*.bmp;*.dib;*.jpg;*.png;*.gif;");
  // "*.TIF;*.TIFF" appears as "*.tif;*.tiff" in both places, and the combined list keeps its
  // trailing ';'.
  EXPECT_EQ(OpenFilterText({"TIFF Plug-in", "PCX"}, {"*.TIF;*.TIFF", "*.pcx"}),
            "All Image File|*.bmp;*.dib;*.jpg;*.png;*.gif;*.tif;*.tiff;*.pcx;"
            "|TIFF Plug-in (*.tif;*.tiff)|*.tif;*.tiff|PCX (*.pcx)|*.pcx");
  // As the file dialog takes them: patterns separated by blanks, a caption's own list replaced.
  EXPECT_EQ(DialogNameFilters(OpenFilterText({}, {})),
            std::vector<std::string>{"All Image File (*.bmp *.dib *.jpg *.png *.gif)"});
  // In dialog form, ';' separators become blanks, and the bracketed list after a caption is
  // rebuilt from that entry's patterns.
  EXPECT_EQ(DialogNameFilters(OpenFilterText({"TIFF Plug-in"}, {"*.tif;*.tiff"})),
            (std::vector<std::string>{"All Image File (*.bmp *.dib *.jpg *.png *.gif *.tif *.tiff)",
                                      "TIFF Plug-in (*.tif *.tiff)"}));
  // The order of the save entries matches SaveDefaultExt's indexes 1 to 4.
  EXPECT_EQ(DialogNameFilters(kSaveFilterText),
            (std::vector<std::string>{"Windows Bitmap (*.bmp)", "JPEG File (*.jpg)", "PNG File (*.png)",
                                      "GIF File (*.gif)"}));
}

// Every row fits width × height × 3 / 1024, truncated: 342 × 3 = 1026 gives 1 and 341 × 3 = 1023
// gives 0, while 32000² × 3 is larger than a 32-bit int can hold.
TEST(NewImageSize, SizeEstimateTexts) {
  struct Case {
    int32_t w, h;
    const char* text;
  } cases[] = {{1000, 1000, "2929 KByte"}, {100, 100, "29 KByte"},  {1, 1, "0 KByte"},
               {341, 1, "0 KByte"},        {342, 1, "1 KByte"},     {32000, 32000, "3000000 KByte"}};
  for (const Case& c : cases) EXPECT_EQ(NewSizeText(c.w, c.h), c.text) << c.w << " x " << c.h;
}

// Empty text gives nullopt, so the edit is left alone. Other text is clamped to 1..32000, and
// non-numbers, partial numbers, zero and negatives all give 1.
TEST(NewImageSize, TypedSizes) {
  EXPECT_EQ(NewSizeFromEdit(""), std::nullopt);  // ignored
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"250", 250}, {"abc", 1}, {"12a", 1}, {"0", 1}, {"-5", 1}, {"99999", 32000}, {"32000", 32000},
               {"99999999999", 1}};
  // 99999 is clamped to 32000, but 99999999999 gives 1: a number that overflows the parse is
  // treated like text.
  for (const Case& c : cases) EXPECT_EQ(NewSizeFromEdit(c.text), c.value) << c.text;
}

// Only the extension of the last path component counts, after lower-casing. .jpeg and .dib have no
// writer, and neither does a dot in a folder name.
TEST(FileSave, WriterByLowerCasedExtension) {
  struct Case {
    const char* path;
    SaveWriter writer;
  } cases[] = {{"/p/a.bmp", SaveWriter::Bitmap}, {"/p/a.BMP", SaveWriter::Bitmap}, {"/p/a.Jpg", SaveWriter::Jpeg},
               {"/p/a.png", SaveWriter::Png},    {"/p/a.gif", SaveWriter::Gif},    {"/p/a.jpeg", SaveWriter::None},
               {"/p/a.dib", SaveWriter::None},   {"/p/a.tif", SaveWriter::None},   {"/p.bmp/a", SaveWriter::None},
               {"", SaveWriter::None}};
  for (const Case& c : cases) EXPECT_EQ(SaveWriterFor(c.path), c.writer) << c.path;
  const char* exts[] = {"", "bmp", "jpg", "png", "gif", ""};
  // Indexes 0 and 5 lie outside the four save entries and give an empty extension.
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(SaveDefaultExt(i), exts[i]) << i;
}

// The folder keeps its trailing slash. The name is the whole path with only its last extension
// removed, and a dot in a folder name is not an extension.
TEST(FileSave, SaveAsStartsInTheFolderWithTheNameWithoutExtension) {
  struct Case {
    const char* save;
    const char* folder;
    const char* name;
  } cases[] = {{"/x/y/pic.png", "/x/y/", "/x/y/pic"},
               {"/x/a.tar.gz", "/x/", "/x/a.tar"},
               {"/x.d/name", "/x.d/", "/x.d/name"},
               {"", "", ""}};
  for (const Case& c : cases) {
    const SaveAsStart s = SaveAsStartFor(c.save);
    EXPECT_EQ(s.folder, c.folder) << c.save;
    EXPECT_EQ(s.fileName, c.name) << c.save;
  }
  // The caption wraps the document path in brackets after the program name.
  EXPECT_EQ(DocumentCaption("/x/y/pic.png"), "Kavrin 3 - [/x/y/pic.png]");
}

// The time is size / bytes-per-second + 1, shown as minutes padded to four digits and seconds
// unpadded. The rows fix speed 0 at 1800, 3 at 7000 and 7 at 80000. Speeds outside the table, such
// as -1 or 8, give zero.
TEST(SaveOptionDialogs, DownloadEstimates) {
  struct Case {
    int64_t size;
    int32_t speed;
    const char* text;
  } cases[] = {
      {1000000, 3, "0002分 23秒"},  // 1000000 / 7000 + 1 = 143 s
      {35000, 0, "0000分 20秒"},    // 35000 / 1800 + 1
      {0, 0, "0000分 1秒"},         // an empty file still takes a second
      {74 * 1800, 0, "0001分 15秒"},
      {1000000, -1, "0000分 0秒"},  // typed text that names no speed
      {1000000, 8, "0000分 0秒"},
      {int64_t{80000} * 60 * 10000, 7, "10000分 1秒"},
  };
  for (const Case& c : cases) EXPECT_EQ(DownloadEstimateText(c.size, c.speed), c.text) << c.size << " @ " << c.speed;
  // Both captions show the raw byte count with no digit grouping.
  EXPECT_EQ(BeforeSizeCaption(30054), "圧縮処理前 [サイズ : 30054 byte]");
  EXPECT_EQ(AfterSizeCaption(0), "圧縮処理後 [サイズ : 0 byte]");
}

// The dither value is copied as given, and only transparency choice 1 turns transparency on. The
// point edits accept leading blanks, and text that is empty or not a number gives 0.
TEST(SaveOptionDialogs, GifTransparentPointFromTheEdits) {
  GifWriteOptions o = GifOptionsFor(5, 1, "12", " 7");
  EXPECT_EQ(o.dither, 5);
  EXPECT_TRUE(o.transparent);
  EXPECT_EQ(o.trans_x, 12);
  EXPECT_EQ(o.trans_y, 7);
  o = GifOptionsFor(2, 1, "x", "");
  EXPECT_EQ(o.trans_x, 0);
  EXPECT_EQ(o.trans_y, 0);
  EXPECT_FALSE(GifOptionsFor(2, 2, "1", "1").transparent);  // only 1 means transparent
}

// Each PreviewFolder is a separate new folder directly under the system temp folder. It holds
// preview files under fixed names and is deleted with its contents when it goes out of scope.
TEST(SaveOptionDialogs, PreviewFolderIsPrivateAndRemovedWithItsFiles) {
  std::string path, file;
  {
    PreviewFolder a, b;
    ASSERT_FALSE(a.Path().empty());
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(a.Path()).parent_path(),
                                            std::filesystem::temp_directory_path()));
    path = a.Path();
    file = a.File(kPreviewBmpName);
    EXPECT_EQ(std::filesystem::path(file).filename(), "fileBmp.bmp");
    WriteBmpFile(file, Gradient(3, 3));
    // FileSizeOf gives the size on disk, which matches BmpFileSize's figure, and -1 once the file
    // has been removed.
    EXPECT_EQ(FileSizeOf(file), BmpFileSize(3, 3));
    a.Remove(kPreviewBmpName);
    EXPECT_EQ(FileSizeOf(file), -1);
    // This JPEG is still there when the scope closes, so the check below shows the folder is
    // removed together with its files.
    WriteJpegFile(a.File(kPreviewJpgName), Gradient(3, 3), 50);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}
