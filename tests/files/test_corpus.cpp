#include <gtest/gtest.h>

#include <filesystem>

#include "files/image_files.h"
#include "files/ini_file.h"
#include "file_fixtures.h"

using namespace kavrin;
using namespace kavrin::testing;

// The seed files of the reader fuzzers, replayed through the readers: each decodes or gives
// ImageFileError. The hand-made seeds (named with an extension, except those starting with "bad")
// must decode; the inputs the fuzzers found (named by their hash) are mostly broken files.
TEST(FuzzCorpus, SeedsReplayThroughTheReaders) {
  const std::filesystem::path root = std::filesystem::path(KAVRIN_SOURCE_DIR) / "fuzz" / "corpus";
  ASSERT_TRUE(std::filesystem::is_directory(root));
  const std::pair<const char*, ImageFormat> formats[] = {
      {"bmp", ImageFormat::Bmp}, {"png", ImageFormat::Png}, {"gif", ImageFormat::Gif}, {"jpeg", ImageFormat::Jpeg}};
  int files = 0;
  for (const auto& [name, format] : formats) {
    for (const auto& e : std::filesystem::directory_iterator(root / name)) {
      const std::vector<uint8_t> bytes = Slurp(e.path().string());
      ++files;
      try {
        const LoadedImage li = DecodeImage(format, bytes.data(), bytes.size());
        EXPECT_EQ(li.image.Width(), li.mask.Width()) << e.path();
      } catch (const ImageFileError& err) {
        const std::string file = e.path().filename().string();
        EXPECT_TRUE(!e.path().has_extension() || file.rfind("bad", 0) == 0) << e.path() << ": " << err.what();
      }
    }
  }
  EXPECT_GE(files, 20);
  for (const auto& e : std::filesystem::directory_iterator(root / "ini")) {
    const std::vector<uint8_t> bytes = Slurp(e.path().string());
    IniFile ini;
    ini.ParseText(std::string(bytes.begin(), bytes.end()));
    EXPECT_FALSE(ini.Text().empty()) << e.path();
  }
}
