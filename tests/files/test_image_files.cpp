/*
 * Tests the shared image file layer. Extensions pick a reader and a writer, ReadImageFile returns
 * an image with a mask and reports typed errors, and a failed save leaves the old file as it was.
 * Mask files round-trip as 24-bit bitmaps. Truncated, corrupted and oversized input is also
 * checked against DecodeImage. Files live in a TempDir, and raw BMPs are built with the fixture
 * builders.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "files/image_files.h"
#include "file_fixtures.h"

using namespace kavrin;
using namespace kavrin::testing;

TEST(ImageFiles, ReaderAndWriterByExtension) {
  struct Case {
    const char* path;
    const char* ext;
    ImageFormat reader, writer;
  };
  // Extensions are compared in lower case and only after the last dot of the file name, so
  // "/dir.v2/noext" has none. .dib can be read but not written, .jpeg and .jpe only written, .jpg
  // both ways.
  const Case cases[] = {
      {"/a/b.PNG", ".png", ImageFormat::Png, ImageFormat::Png},
      {"x.bmp", ".bmp", ImageFormat::Bmp, ImageFormat::Bmp},
      {"x.Dib", ".dib", ImageFormat::Bmp, ImageFormat::None},
      {"x.jpg", ".jpg", ImageFormat::Jpeg, ImageFormat::Jpeg},
      {"x.jpeg", ".jpeg", ImageFormat::None, ImageFormat::Jpeg},
      {"x.JPE", ".jpe", ImageFormat::None, ImageFormat::Jpeg},
      {"x.gif", ".gif", ImageFormat::Gif, ImageFormat::Gif},
      {"x.tif", ".tif", ImageFormat::None, ImageFormat::None},
      {"/dir.v2/noext", "", ImageFormat::None, ImageFormat::None},
      {"a.b.c.Gif", ".gif", ImageFormat::Gif, ImageFormat::Gif},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowerExtension(c.path), c.ext) << c.path;
    EXPECT_EQ(ReaderForPath(c.path), c.reader) << c.path;
    EXPECT_EQ(WriterForPath(c.path), c.writer) << c.path;
  }
}

TEST(ImageFiles, ReadImageFileByExtensionWithMask) {
  TempDir dir;
  const Bitmap img = Gradient(9, 4);
  Bitmap mask(9, 4);
  // Only row 2 of the mask is non-zero, grey from 0 to 160 in steps of 20.
  for (int32_t x = 0; x < 9; ++x) std::memset(mask.Pixel(x, 2), x * 20, 3);
  WritePngFile(dir.File("a.PNG"), img, &mask, PngWriteOptions{});
  const LoadedImage png = ReadImageFile(dir.File("a.PNG"));
  EXPECT_EQ(png.image, img);
  EXPECT_EQ(png.mask, mask);

  WriteBmpFile(dir.File("b.bmp"), img);
  const LoadedImage bmp = ReadImageFile(dir.File("b.bmp"));
  EXPECT_EQ(bmp.image, img);
  // Formats read without a mask come back with an all-white mask of the image size.
  Bitmap none;
  none.SetSize(9, 4, 255, 255, 255);
  EXPECT_EQ(bmp.mask, none);

  // A BMP under a .dib name is read by the bitmap reader; a .gif by the GIF reader.
  std::filesystem::copy_file(dir.File("b.bmp"), dir.File("c.dib"));
  EXPECT_EQ(ReadImageFile(dir.File("c.dib")).image, img);
  WriteGifFile(dir.File("d.gif"), img, GifWriteOptions{});
  EXPECT_EQ(ReadImageFile(dir.File("d.gif")).mask, none);
}

TEST(ImageFiles, ReadErrorsSayWhatHappened) {
  TempDir dir;
  // Returns the error kind; a read that succeeds counts as a test failure.
  auto kind_of = [](const std::string& path) {
    try {
      ReadImageFile(path);
    } catch (const ImageFileError& e) {
      return e.Kind();
    }
    ADD_FAILURE() << path << " read";
    return ImageFileErrorKind::Invalid;
  };
  EXPECT_EQ(kind_of(dir.File("missing.png")), ImageFileErrorKind::Missing);
  EXPECT_EQ(kind_of(dir.Path().string()), ImageFileErrorKind::Missing);  // a folder is no file
  Spit(dir.File("x.jpeg"), EncodeJpeg(Gradient(4, 4), 90));
  // The content is a valid JPEG, but .jpeg has no reader, so the reader is chosen by name and not
  // by content.
  EXPECT_EQ(kind_of(dir.File("x.jpeg")), ImageFileErrorKind::NoReader);
  Spit(dir.File("text.jpg"), {'h', 'e', 'l', 'l', 'o'});
  // Here a reader exists but the data is not an image; the empty PNG below is treated the same
  // way.
  EXPECT_EQ(kind_of(dir.File("text.jpg")), ImageFileErrorKind::Broken);
  Spit(dir.File("empty.png"), {});
  EXPECT_EQ(kind_of(dir.File("empty.png")), ImageFileErrorKind::Broken);

  // The message depends only on the kind; the empty detail string does not change it.
  EXPECT_STREQ(ImageFileError(ImageFileErrorKind::Missing, "").UserMessage(), "指定したファイルはありません。");
  EXPECT_STREQ(ImageFileError(ImageFileErrorKind::Broken, "").UserMessage(), "エラーが発生しました !");
}

TEST(ImageFiles, FailedSaveLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.File("keep.bmp");
  WriteBmpFile(path, Gradient(5, 5));
  const auto before = Slurp(path);
  // Encoding fails before anything is written.
  EXPECT_THROW(WriteBmpFile(path, Bitmap()), ImageFileError);
  const Bitmap wrong_size_mask(2, 2);
  EXPECT_THROW(WritePngFile(path, Gradient(5, 5), &wrong_size_mask, PngWriteOptions{}), ImageFileError);
  EXPECT_EQ(Slurp(path), before);
  // The rename fails (a folder stands at the target): no temporary file is left behind.
  std::filesystem::create_directory(dir.File("folder.bmp"));
  try {
    // A folder standing at the target must give the Write kind, not some other error.
    WriteBmpFile(dir.File("folder.bmp"), Gradient(2, 2));
    ADD_FAILURE() << "wrote over a folder";
  } catch (const ImageFileError& e) {
    EXPECT_EQ(e.Kind(), ImageFileErrorKind::Write);
  }
  // A missing parent folder also fails, and it too may leave no temporary file.
  EXPECT_THROW(WriteBmpFile(dir.File("no/such/folder/x.bmp"), Gradient(2, 2)), ImageFileError);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 2);  // keep.bmp and folder.bmp
  // A successful save replaces the file.
  WriteBmpFile(path, Gradient(3, 3));
  // A 3 × 3 24-bit file: 54 header bytes plus 3 rows of 9 bytes, each padded to 12, gives 90.
  EXPECT_EQ(Slurp(path).size(), 54u + 3 * 12);
}

TEST(MaskFile, SavedAndLoadedUnchangedAsA24BitBitmap) {
  TempDir dir;
  Bitmap mask(7, 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 7; ++x) std::memset(mask.Pixel(x, y), (x * 40 + y * 3) % 256, 3);
  mask.Pixel(2, 1)[1] = 9;  // a mask with coloured pixels keeps its three bytes
  const std::string path = dir.File("sel.msk");
  WriteMaskFile(path, mask);
  const auto bytes = Slurp(path);
  // Rows of 7 × 3 = 21 bytes are padded to 24, so 3 rows make 72 bytes plus the 54-byte header.
  ASSERT_EQ(bytes.size(), 54u + 3 * 24);
  EXPECT_EQ(bytes[28], 24);  // bits per pixel
  EXPECT_EQ(bytes[30], 0);   // uncompressed
  EXPECT_EQ(ReadMaskFile(path), mask);
  // Any bitmap the reader knows is accepted, e.g. an 8-bit palette file.
  const auto pal = BmpFile(InfoHeader(2, 1, 8, 0, 2), Palette({0x0000FF, 0x808080}), Bytes().raw({1, 0, 0, 0}).b);
  Spit(dir.File("pal.msk"), pal);
  const Bitmap m = ReadMaskFile(dir.File("pal.msk"));
  EXPECT_EQ(Rgb(m, 0, 0), 0x808080u);
  EXPECT_EQ(Rgb(m, 1, 0), 0x0000FFu);
  // A signature followed by two bytes, far shorter than any header.
  Spit(dir.File("bad.msk"), {'B', 'M', 1, 2});
  EXPECT_THROW(ReadMaskFile(dir.File("bad.msk")), ImageFileError);
}

// Every prefix and many single-byte corruptions of valid files: a reader either decodes or throws
// ImageFileError; a file cut short by more than its tail is always an error.
TEST(ImageFiles, TruncatedAndCorruptedFilesNeverCrash) {
  // 21 × 13 is small and odd in both directions, so rows need padding and the GIF interlace passes
  // are uneven.
  const Bitmap img = Gradient(21, 13);
  Bitmap mask(21, 13);
  for (int32_t y = 0; y < 13; ++y)
    for (int32_t x = 0; x < 21; ++x) std::memset(mask.Pixel(x, y), x * 12, 3);
  // An RLE8 file as a further BMP variant.
  const auto rle = BmpFile(InfoHeader(6, 3, 8, 1, 3), Palette({0xFF, 0xFF00, 0xFF0000}),
                           Bytes().raw({3, 1, 0, 3, 2, 1, 0, 0, 0, 0, 6, 2, 0, 0, 0, 2, 1, 0, 2, 1, 0, 1}).b);
  struct Sample {
    ImageFormat format;
    std::vector<uint8_t> file;
  };
  const std::vector<Sample> samples = {
      {ImageFormat::Bmp, EncodeBmp(img)},
      {ImageFormat::Bmp, rle},
      {ImageFormat::Png, EncodePng(img, &mask, PngWriteOptions{9, true})},
      {ImageFormat::Png, EncodePng(img, nullptr, PngWriteOptions{5, false})},
      {ImageFormat::Jpeg, EncodeJpeg(img, 75)},
      {ImageFormat::Gif, EncodeGif(img, GifWriteOptions{gdFloydSteinberg, true, 0, 0})},
  };
  // A fixed seed makes every corruption repeat from run to run.
  std::mt19937 rng(12345);
  for (const Sample& s : samples) {
    ASSERT_NO_THROW(DecodeImage(s.format, s.file.data(), s.file.size()));
    const size_t n = s.file.size();
    // About 300 prefixes per sample; a 3000-byte file gives a step of 11.
    const size_t step = n / 300 + 1;
    for (size_t len = 0; len < n; len += step) {
      const std::vector<uint8_t> cut(s.file.begin(), s.file.begin() + static_cast<long>(len));
      bool threw = false;
      try {
        DecodeImage(s.format, cut.data(), cut.size());
      } catch (const ImageFileError&) {
        threw = true;
      }
      // A cut within the last 8 bytes may still decode, so only shorter prefixes must throw.
      if (len + 8 < n) {
        EXPECT_TRUE(threw) << "format " << static_cast<int>(s.format) << " cut at " << len;
      }
    }
    for (int k = 0; k < 300; ++k) {
      std::vector<uint8_t> bad = s.file;
      const size_t at = rng() % n;
      bad[at] = static_cast<uint8_t>(rng());
      // Every third case corrupts a second byte as well.
      if (k % 3 == 0) bad[rng() % n] = static_cast<uint8_t>(rng());
      try {
        const LoadedImage li = DecodeImage(s.format, bad.data(), bad.size());
        // Whatever decodes must come with a mask of exactly the image size.
        EXPECT_EQ(li.image.Width(), li.mask.Width());
        EXPECT_EQ(li.image.Height(), li.mask.Height());
      } catch (const ImageFileError&) {
      }
    }
  }
}

// A header that claims far more pixels than its file could hold is refused before anything is
// allocated; a real picture of one flat colour, the best case of every compressor, still passes.
TEST(ImageFiles, ClaimedSizeMustFitTheFile) {
  Bitmap flat;
  // 2500 × 2000 of one colour compresses to a small file, yet it must pass the size check.
  flat.SetSize(2500, 2000, 30, 60, 90);
  const std::vector<std::pair<ImageFormat, std::vector<uint8_t>>> big = {
      {ImageFormat::Png, EncodePng(flat, nullptr, PngWriteOptions{9, false})},
      {ImageFormat::Jpeg, EncodeJpeg(flat, 50)},
      {ImageFormat::Gif, EncodeGif(flat, GifWriteOptions{})},
  };
  for (const auto& [format, file] : big) {
    const LoadedImage li = DecodeImage(format, file.data(), file.size());
    EXPECT_EQ(li.image.Width(), 2500) << static_cast<int>(format) << ", " << file.size() << " bytes";
  }
  // The same small files with their sizes changed to 16000 × 16000.
  auto jpeg = EncodeJpeg(Gradient(8, 8), 90);
  // Looks for the FF C0 frame header; after the 2 length bytes and 1 precision byte come the
  // height and width, big-endian, at +5 and +7.
  for (size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = jpeg[i + 7] = 16000 >> 8;
      jpeg[i + 6] = jpeg[i + 8] = 16000 & 255;
      break;
    }
  auto gif = EncodeGif(Gradient(8, 8), GifWriteOptions{});
  // The GIF screen width and height sit at bytes 6–9, little-endian.
  gif[6] = gif[8] = 16000 & 255;
  gif[7] = gif[9] = 16000 >> 8;
  for (const auto& [format, file] : std::vector<std::pair<ImageFormat, std::vector<uint8_t>>>{
           {ImageFormat::Jpeg, jpeg}, {ImageFormat::Gif, gif}}) {
    try {
      DecodeImage(format, file.data(), file.size());
      ADD_FAILURE() << static_cast<int>(format) << " decoded";
    } catch (const ImageFileError& e) {
      // The claimed size must give TooLarge, not Broken.
      EXPECT_EQ(e.Kind(), ImageFileErrorKind::TooLarge) << e.what();
    }
  }
}
