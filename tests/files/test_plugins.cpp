// The image plug-in host: choosing a plug-in by its filter, the open dialogs' filter text,
// registration of a folder of plug-ins and reading through them. The plug-ins are the test's own
// (tests/plugins/), built as *.spi shared objects into KAVRIN_TEST_PLUGIN_DIR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/image_files.h"
#include "files/plugin_host.h"

using namespace kavrin;
namespace fs = std::filesystem;

namespace {

// The paths name no real library, so lists built here exercise matching and filter text; reading
// through them ends in LoadFailed, as the last read test shows.
SusieLists Lists(const std::vector<std::pair<std::string, std::string>>& filterAndName) {
  SusieLists p;
  // k numbers the entries so that each one gets its own path.
  int k = 0;
  for (const auto& [filter, name] : filterAndName) {
    p.SusiePaths.push_back("/plugins/p" + std::to_string(k++) + ".spi");
    p.SusieFilters.push_back(filter);
    p.SusieNames.push_back(name);
  }
  return p;
}

// The name is given without its extension; each test plug-in is built as name.spi.
std::string Plugin(const char* name) { return std::string(KAVRIN_TEST_PLUGIN_DIR) + "/" + name + ".spi"; }

class PluginFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make each test's folder its own, so tests and concurrent
    // runs never share plug-ins or pictures.
    dir_ = fs::temp_directory_path() / ("kavrin_plugins_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same name would otherwise bring stale files into
    // the registration.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) {
    // Binary mode writes bytes such as NUL and CR unchanged; the temporary stream closes at the
    // end of the statement, so the file is complete before it is read.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // Every test plug-in registered from the temporary folder.
  SusieLists RegisterAll() {
    // copy_file with default options fails if the target already exists, so each test may call
    // RegisterAll only once.
    for (const char* n : {"ppm", "padded", "archive", "lower", "decline", "noissupported", "nogetpicture",
                          "failpicture"})
      fs::copy_file(Plugin(n), Path(std::string(n) + ".spi"));
    SusieLists lists;
    // The returned count is not used here; the three lists are checked directly.
    RegisterSusieFolder(lists, dir_.string());
    return lists;
  }
  fs::path dir_;
};

}  // namespace

TEST(SusieFilter, MatchesExtensionsByTheFilterText) {
  struct Case {
    const char* filter;
    const char* ext;
    bool match;
  };
  // SusieFilterMatches compares exactly as given, so ".PIC" misses. FindSusiePlugin below still
  // finds PHOTO.PIC, so the lowering happens there. A trailing ";" is harmless.
  const Case cases[] = {
      {"*.pic", ".pic", true},
      {"*.pic", ".pi", false},
      {"*.pic", ".PIC", false},  // both sides are lower case when they meet
      {"*.pic;*.mag", ".pic", true},
      {"*.pic;*.mag", ".mag", true},
      {"*.pic;*.mag", ".ma", false},
      {"*.pic;*.mag;", ".mag", true},
      {"*.jpeg;*.jpe;*.jfif", ".jpe", true},
      {"*.jpeg;*.jpe;*.jfif", ".jfif", true},
      {"*.jpeg;*.jpe;*.jfif", ".jp", false},
      {"pic", ".pic", false},  // no "*": nothing
      {"", ".pic", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SusieFilterMatches(c.filter, c.ext), c.match) << c.filter << " " << c.ext;
}

TEST(SusieFilter, TheLastRegisteredMatchIsChosen) {
  // ".pic" matches both A (0) and B (1), and the later one, 1, wins.
  const SusieLists p = Lists({{"*.pic", "A"}, {"*.mag;*.pic", "B"}, {"*.tif", "C"}});
  EXPECT_EQ(FindSusiePlugin(p, "/x/PHOTO.PIC"), 1);
  EXPECT_EQ(FindSusiePlugin(p, "/x/a.mag"), 1);
  EXPECT_EQ(FindSusiePlugin(p, "/x/a.tif"), 2);
  EXPECT_EQ(FindSusiePlugin(p, "/x/a.png"), -1);
  // The extension comes from the file name only, so a dot in a folder name counts for nothing.
  EXPECT_EQ(FindSusiePlugin(p, "/x.pic/noextension"), -1);
  EXPECT_EQ(FindSusiePlugin(SusieLists{}, "/x/a.pic"), -1);
}

TEST(SusieFilter, OpenDialogFilterText) {
  // The five built-in patterns always lead the "All Image File" entry.
  EXPECT_EQ(SusieOpenFilter(SusieLists{}), "All Image File|*.bmp;*.dib;*.jpg;*.png;*.gif;");
  const SusieLists p = Lists({{"*.pic;*.mag", "PIC/MAG"}, {"*.tif", "TIFF"}});
  const std::string text = SusieOpenFilter(p);
  // Each plug-in's patterns are appended to the first entry in registration order, and each
  // plug-in then adds a pair of its own: "Name (filter)" and the filter. All fields are separated
  // by "|".
  EXPECT_EQ(text,
            "All Image File|*.bmp;*.dib;*.jpg;*.png;*.gif;*.pic;*.mag;*.tif;"
            "|PIC/MAG (*.pic;*.mag)|*.pic;*.mag|TIFF (*.tif)|*.tif");
  // SplitDialogFilter pairs the fields back into entries and splits patterns on ";", dropping the
  // empty piece after the trailing one.
  const std::vector<DialogFilterEntry> entries = SplitDialogFilter(text);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].description, "All Image File");
  EXPECT_EQ(entries[0].patterns, (std::vector<std::string>{"*.bmp", "*.dib", "*.jpg", "*.png", "*.gif", "*.pic",
                                                            "*.mag", "*.tif"}));
  EXPECT_EQ(entries[1].description, "PIC/MAG (*.pic;*.mag)");
  EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.pic", "*.mag"}));
  EXPECT_EQ(entries[2].patterns, (std::vector<std::string>{"*.tif"}));
}

TEST(SusieFilter, TrimRemovesBlanksAndControlCharacters) {
  EXPECT_EQ(TrimBlanks(" \t00IN\r\n"), "00IN");
  EXPECT_EQ(TrimBlanks("a b"), "a b");
  // Only the ends are trimmed; a string made entirely of blanks and control characters trims to
  // empty.
  EXPECT_EQ(TrimBlanks(" \x01 "), "");
}

TEST_F(PluginFolder, RegistersImportPluginsInNameOrder) {
  Write("junk.spi", "not a library");
  Write("readme.txt", "text");
  fs::create_directories(dir_ / "folder.spi");
  // readme.txt is not a .spi and folder.spi is a folder, so neither is registered. Plug-ins that
  // lack IsSupported or GetPicture are still registered; those faults show only when a picture is
  // read.
  const SusieLists p = RegisterAll();
  const std::string d = dir_.string() + "/";
  // archive (00AM), lower (00in) and junk are skipped; padded's " 00IN\t" is trimmed and accepted.
  EXPECT_EQ(p.SusiePaths, (std::vector<std::string>{d + "decline.spi", d + "failpicture.spi", d + "nogetpicture.spi",
                                                    d + "noissupported.spi", d + "padded.spi", d + "ppm.spi"}));
  EXPECT_EQ(p.SusieFilters, (std::vector<std::string>{"*.dcl", "*.fpc", "*.ngp", "*.nis", "*.pic", "*.ppm;*.pgm"}));
  EXPECT_EQ(p.SusieNames[4], "Padded pictures");
  EXPECT_EQ(p.SusieNames[5], "Portable pixmap");
  EXPECT_EQ(p.SusieNames.size(), p.SusiePaths.size());
  // The first entry continues with the plug-ins' filters in the same order as SusiePaths.
  EXPECT_EQ(SusieOpenFilter(p).find("All Image File|*.bmp;*.dib;*.jpg;*.png;*.gif;*.dcl;*.fpc;"), 0u);
  EXPECT_NE(SusieOpenFilter(p).find("|Padded pictures (*.pic)|*.pic"), std::string::npos);

  // A failed registration adds nothing: a missing folder and an empty path both give 0, and a file
  // that is no library gives false, with all three lists left empty.
  SusieLists none;
  EXPECT_EQ(RegisterSusieFolder(none, (dir_ / "missing").string()), 0);
  EXPECT_EQ(RegisterSusieFolder(none, ""), 0);
  EXPECT_FALSE(RegisterSusiePlugin(none, Path("junk.spi")));
  EXPECT_TRUE(none.SusiePaths.empty() && none.SusieFilters.empty() && none.SusieNames.empty());
}

TEST_F(PluginFolder, ReadsPicturesTheRightWayUp) {
  const SusieLists p = RegisterAll();
  // P6, 2 × 2: rows (red, green), (blue, white); handed over bottom-up.
  Write("a.ppm", std::string("P6\n# test\n2 2\n255\n") + std::string("\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff", 12));
  SusieReadResult r = ReadWithSusiePlugin(p, Path("a.ppm"));
  ASSERT_EQ(r.status, SusieReadStatus::Ok);
  ASSERT_EQ(r.picture.Width(), 2);
  ASSERT_EQ(r.picture.Height(), 2);
  const uint8_t want[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};  // B, G, R top-down
  // Bitmap stores pixels as B, G, R, and the 12 compared bytes hold both 2-pixel rows.
  EXPECT_EQ(std::memcmp(r.picture.Bits(), want, sizeof want), 0);
  EXPECT_STREQ(r.Message(), "");

  // P5, 3 × 2 grey: 8-bit with a colour table, handed over top-down.
  Write("b.PGM", std::string("P5 3 2 255\n") + std::string("\x00\x10\x20\x30\x40\x50", 6));
  r = ReadWithSusiePlugin(p, Path("b.PGM"));
  ASSERT_EQ(r.status, SusieReadStatus::Ok);
  ASSERT_EQ(r.picture.Height(), 2);
  // Each grey sample becomes a pixel whose B, G and R all equal it; 0x10 is the second sample of
  // the top row.
  EXPECT_EQ(r.picture.Pixel(1, 0)[0], 0x10);
  EXPECT_EQ(r.picture.Pixel(0, 1)[2], 0x30);
  EXPECT_EQ(r.picture.Pixel(2, 1)[1], 0x50);
}

TEST_F(PluginFolder, EveryWayAReadCanFail) {
  const SusieLists p = RegisterAll();
  const std::string ppm = std::string("P6 1 1 255\n") + std::string("\1\2\3", 3);
  // Every plug-in gets the same valid 1 × 1 pixmap, so the extension alone decides which failure
  // happens; ".xyz" matches no plug-in.
  for (const char* ext : {"dcl", "nis", "ngp", "fpc", "xyz"}) Write(std::string("f.") + ext, ppm);
  Write("g.ngp", "not a pixmap");
  // The header claims 4 × 4 pixels, but only 3 bytes of pixels follow.
  Write("cut.ppm", "P6 4 4 255\n\1\2\3");

  struct Case {
    const char* file;
    SusieReadStatus status;
    const char* message;
    bool owner;
  };
  // Only the two cases whose message names a missing function have OwnerMessage() false.
  // missing.ppm does not exist and ends as Failed.
  const Case cases[] = {
      {"f.xyz", SusieReadStatus::NoPlugin, kMsgPluginReadError, true},
      {"f.dcl", SusieReadStatus::Declined, kMsgPluginReadError, true},
      {"f.nis", SusieReadStatus::NoIsSupported, "spiファイルが見つかりませんでした。", false},
      {"f.ngp", SusieReadStatus::NoGetPicture, "GetPictureが見つかりませんでした。", false},
      {"g.ngp", SusieReadStatus::Declined, kMsgPluginReadError, true},  // declined before GetPicture is missed
      {"f.fpc", SusieReadStatus::Failed, kMsgPluginReadError, true},
      {"cut.ppm", SusieReadStatus::Failed, kMsgPluginReadError, true},
      {"missing.ppm", SusieReadStatus::Failed, kMsgPluginReadError, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const SusieReadResult r = ReadWithSusiePlugin(p, Path(c.file));
    EXPECT_EQ(r.status, c.status);
    EXPECT_STREQ(r.Message(), c.message);
    EXPECT_EQ(r.OwnerMessage(), c.owner);
    // No failure leaves a partial picture behind.
    EXPECT_TRUE(r.picture.Empty());
  }

  SusieLists gone = Lists({{"*.ppm", "gone"}});  // a library that cannot be loaded: nothing is shown
  // /plugins/p0.spi cannot be loaded, and that case is the only one with an empty message.
  const SusieReadResult r = ReadWithSusiePlugin(gone, Path("f.ppm"));
  EXPECT_EQ(r.status, SusieReadStatus::LoadFailed);
  EXPECT_STREQ(r.Message(), "");
}

namespace {
// A 40-byte BITMAPINFOHEADER in little-endian order: size at 0, width at 4, height at 8 (negative
// for top-down rows), 1 plane at 12, bit count at 14 and colours used at 32. The compression and
// every other field stay 0.
std::vector<uint8_t> Header(int32_t w, int32_t h, uint16_t bpp, uint32_t colours) {
  std::vector<uint8_t> b(40, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(w));
  put32(8, static_cast<uint32_t>(h));
  b[12] = 1;
  b[14] = static_cast<uint8_t>(bpp);
  put32(32, colours);
  return b;
}
}  // namespace

TEST(DibBlocks, RowOrderTablesAndShortBlocks) {
  // 1 × 2, 24 bits: rows padded to 4 bytes.
  const std::vector<uint8_t> rows = {1, 2, 3, 0, 4, 5, 6, 0};
  std::vector<uint8_t> up = Header(1, 2, 24, 0);
  Bitmap b = DecodeDibBlocks(up.data(), up.size(), rows.data(), rows.size());
  // Pixel()[0] is the blue byte. The second stored row (4, 5, 6) is the top row.
  EXPECT_EQ(b.Pixel(0, 0)[0], 4);  // bottom-up: the last row is the top
  std::vector<uint8_t> down = Header(1, -2, 24, 0);
  b = DecodeDibBlocks(down.data(), down.size(), rows.data(), rows.size());
  EXPECT_EQ(b.Pixel(0, 0)[0], 1);
  // A colour table after a 24-bit header is not part of the pixels.
  std::vector<uint8_t> withTable = Header(1, 2, 24, 2);
  // Colours used is 2, so 8 table bytes (filled with 9) follow the 40-byte header; they are
  // skipped for 24-bit pixels, and the bottom row still reads 1, 2, 3.
  withTable.resize(48, 9);
  b = DecodeDibBlocks(withTable.data(), withTable.size(), rows.data(), rows.size());
  EXPECT_EQ(b.Pixel(0, 1)[2], 3);
  // 8 bits with a two-colour table.
  std::vector<uint8_t> pal = Header(2, 1, 8, 2);
  // Table entries are B, G, R, 0. The indices 1 and 0 give (40, 50, 60) and (10, 20, 30), and the
  // row is padded to 4 bytes.
  pal.insert(pal.end(), {10, 20, 30, 0, 40, 50, 60, 0});
  const std::vector<uint8_t> idx = {1, 0, 0, 0};
  b = DecodeDibBlocks(pal.data(), pal.size(), idx.data(), idx.size());
  EXPECT_EQ(b.Pixel(0, 0)[0], 40);
  EXPECT_EQ(b.Pixel(1, 0)[2], 30);

  // Each block must be long enough: 8 row bytes, a 48-byte header with its table, and a 40-byte
  // header. A width of 0 is refused as well.
  EXPECT_THROW(DecodeDibBlocks(up.data(), up.size(), rows.data(), 7), ImageFileError);  // rows cut short
  EXPECT_THROW(DecodeDibBlocks(pal.data(), 44, idx.data(), idx.size()), ImageFileError);  // table cut short
  EXPECT_THROW(DecodeDibBlocks(up.data(), 39, rows.data(), rows.size()), ImageFileError);
  EXPECT_THROW(DecodeDibBlocks(Header(0, 2, 24, 0).data(), 40, rows.data(), rows.size()), ImageFileError);
}
