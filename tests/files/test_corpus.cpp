#include <gtest/gtest.h>

#include <filesystem>

#include "app/files/image_files.h"
#include "app/ini_file.h"
#include "file_fixtures.h"

using namespace kavrin;
using namespace kavrin::testing;

// The seed files of the reader fuzzers, replayed through the readers: each decodes or gives
// ImageFileError, and the valid seeds (every file whose name does not start with "bad") decode.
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
        EXPECT_EQ(e.path().filename().string().rfind("bad", 0), 0u) << e.path() << ": " << err.what();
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
