/*
 * Tests the save dialogs' options: defaults when the settings file or its keys are missing, values
 * kept as read, each Store changing only its own section of a shared file, the download-time
 * estimate and its text, and the PNG compression level picked by an index.
 */
#include <gtest/gtest.h>

#include "files/save_options.h"
#include "file_fixtures.h"

using namespace kavrin;
using namespace kavrin::testing;

TEST(SaveOptions, DefaultsWhenFileOrKeysAreMissing) {
  TempDir dir;
  const std::string path = dir.File("kav3file.dat");
  // The fresh folder holds no such file, so each Load returns its defaults.
  EXPECT_EQ(LoadGifSaveOptions(path), (GifSaveOptions{0, 0, 2, 0}));
  EXPECT_EQ(LoadJpegSaveOptions(path), (JpegSaveOptions{0, 0, 90}));
  EXPECT_EQ(LoadPngSaveOptions(path), (PngSaveOptions{1, 0, 1}));
  IniFile ini;
  // A non-number falls back to its default (gifDither stays 2), out-of-range numbers are kept, and
  // section and key names match in any case (JPG, JPGPERCENT).
  ini.ParseText("[gif]\ngifDither=x\ngifSpeed=-1\n[JPG]\nJPGPERCENT=500\n");
  EXPECT_EQ(ReadGifSaveOptions(ini), (GifSaveOptions{0, -1, 2, 0}));  // values are taken as read
  EXPECT_EQ(ReadJpegSaveOptions(ini), (JpegSaveOptions{0, 0, 500}));
}

TEST(SaveOptions, EachDialogWritesItsOwnSectionOnly) {
  TempDir dir;
  const std::string path = dir.File("sub/kav3file.dat");
  ASSERT_TRUE(StoreJpegSaveOptions(JpegSaveOptions{1, 3, 100}, path));  // creates folder and file
  ASSERT_TRUE(StoreGifSaveOptions(GifSaveOptions{1, 7, 6, 1}, path));
  ASSERT_TRUE(StorePngSaveOptions(PngSaveOptions{0, 1, 0}, path));
  ASSERT_TRUE(StoreJpegSaveOptions(JpegSaveOptions{0, 2, 1}, path));
  EXPECT_EQ(LoadGifSaveOptions(path), (GifSaveOptions{1, 7, 6, 1}));
  EXPECT_EQ(LoadJpegSaveOptions(path), (JpegSaveOptions{0, 2, 1}));
  EXPECT_EQ(LoadPngSaveOptions(path), (PngSaveOptions{0, 1, 0}));
  // Sections stay in the order first stored; storing jpg again rewrites its keys in place.
  EXPECT_EQ(IniFile(path).Text(),
            "[jpg]\njpgPreview=0\njpgSpeed=2\njpgPercent=1\n"
            "[gif]\ngifPreview=1\ngifSpeed=7\ngifDither=6\ngifTrans=1\n"
            "[png]\npngCompress=0\npngInterlace=1\npngAlpha=0\n");
}

TEST(SaveOptions, DownloadEstimateAndCompressionLevel) {
  struct Case {
    int64_t size;
    int32_t speed;
    int64_t seconds;
    const char* text;
  };
  // Speed indexes kLineSpeedItems, so -1 and 8 give 0; otherwise size over that speed's rate plus
  // one, e.g. 592000 / 8000 + 1 = 75 seconds, shown as 0001分 15秒.
  const Case cases[] = {
      {35000, 0, 20, "0000分 20秒"},       // 35000 / 1800 + 1
      {0, 0, 1, "0000分 1秒"},             // an empty file still takes a second
      {74 * 8000, 4, 75, "0001分 15秒"},
      {4 * 80000, 7, 5, "0000分 5秒"},
      {123456, -1, 0, "0000分 0秒"},       // text typed into the list selects no item
      {123456, 8, 0, "0000分 0秒"},
      {3600LL * 16000, 5, 3601, "0060分 1秒"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DownloadSeconds(c.size, c.speed), c.seconds) << c.size << " @ " << c.speed;
    EXPECT_EQ(DownloadTimeText(DownloadSeconds(c.size, c.speed)), c.text);
  }
  EXPECT_STREQ(kLineSpeedItems[5], "128 K bps");
  // Index 1 gives level 9; 0 and 2 both give 5.
  EXPECT_EQ(PngCompressionLevel(1), 9);
  EXPECT_EQ(PngCompressionLevel(0), 5);
  EXPECT_EQ(PngCompressionLevel(2), 5);
}
