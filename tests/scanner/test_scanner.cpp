// Scanning through SANE: the frame conversion, the choice of device, and whole scans from SANE's
// own "test" backend configured through a private SANE_CONFIG_DIR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/scanner.h"

using namespace kavrin;
namespace fs = std::filesystem;

TEST(ScanFrame, EveryFormatAndDepthBecomes24Bits) {
  // 2 × 1 pictures; bytesPerLine may hold padding.
  const uint16_t g16[] = {0x1234, 0xABCD, 0};
  // Pixel one is R 0x0100, G 0x0200, B 0x0300, giving B, G, R = 3, 2, 1; pixel two keeps 0xFF,
  // 0x80 and 0x00.
  uint16_t rgb16[] = {0x0100, 0x0200, 0x0300, 0xFF00, 0x8000, 0x00FF};
  struct Case {
    const char* what;
    ScanFrame f;
    std::vector<uint8_t> data;
    std::vector<uint8_t> want;  // B, G, R of both pixels
  };
  std::vector<uint8_t> g16bytes(6), rgb16bytes(12);
  std::memcpy(g16bytes.data(), g16, 6);
  std::memcpy(rgb16bytes.data(), rgb16, 12);
  // The fields are format, depth, bytes per line, width and height; in "grey 8" three bytes carry
  // two pixels, so the 99 is padding and must be ignored.
  const Case cases[] = {
      {"grey 8", {sfGray, 8, 3, 2, 1}, {7, 200, 99}, {7, 7, 7, 200, 200, 200}},
      {"rgb 8", {sfRgb, 8, 6, 2, 1}, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
      {"grey 16", {sfGray, 16, 6, 2, 1}, g16bytes, {0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB}},
      {"rgb 16", {sfRgb, 16, 12, 2, 1}, rgb16bytes, {3, 2, 1, 0, 0x80, 0xFF}},
      {"grey 1", {sfGray, 1, 1, 2, 1}, {0x80}, {0, 0, 0, 255, 255, 255}},  // 1 = black
      {"rgb 1", {sfRgb, 1, 1, 2, 1}, {0xA4}, {255, 0, 255, 255, 0, 0}},    // bits R G B: 101 001
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bitmap b = ScanFrameToBitmap(c.f, c.data.data(), c.data.size());
    ASSERT_EQ(b.Width(), 2);
    ASSERT_EQ(b.Height(), 1);
    EXPECT_EQ(std::vector<uint8_t>(b.Bits(), b.Bits() + 6), c.want);
  }
  const std::vector<uint8_t> some(64, 0);
  // Depth 4 is rejected, as are 5 bytes per line for two 8-bit RGB pixels needing 6, 9 lines of 8
  // bytes needing 72 of the 64 given, and format 2.
  EXPECT_THROW(ScanFrameToBitmap({sfGray, 4, 1, 2, 1}, some.data(), some.size()), std::runtime_error);
  EXPECT_THROW(ScanFrameToBitmap({sfRgb, 8, 5, 2, 1}, some.data(), some.size()), std::runtime_error);
  EXPECT_THROW(ScanFrameToBitmap({sfGray, 8, 8, 8, 9}, some.data(), some.size()), std::runtime_error);
  EXPECT_THROW(ScanFrameToBitmap({2, 8, 8, 8, 1}, some.data(), some.size()), std::runtime_error);
}

TEST(ScanDeviceChoice, OnlyTheFirstScanOfARunAsks) {
  const std::vector<ScanDevice> two = {{"test:0", "", "", ""}, {"test:1", "", "", ""}};
  int asked = 0;
  SaneScanner cancelled("unused");
  // The first call asks and the cancel gives an empty name; the second call asks no more and falls
  // back to the first device, even though its callback would have chosen the second.
  EXPECT_EQ(cancelled.ChooseDevice(two, [&](const std::vector<ScanDevice>&) { return ++asked, -1; }), "");
  EXPECT_TRUE(cancelled.SourcesListed());
  EXPECT_EQ(cancelled.ChooseDevice(two, [&](const std::vector<ScanDevice>&) { return ++asked, 1; }), "test:0");
  EXPECT_EQ(asked, 1);

  SaneScanner chosen("unused");
  // A choice made once is remembered; when the remembered device is no longer listed, the first
  // listed one is taken without asking.
  EXPECT_EQ(chosen.ChooseDevice(two, [](const std::vector<ScanDevice>&) { return 1; }), "test:1");
  EXPECT_EQ(chosen.ChooseDevice(two, [&](const std::vector<ScanDevice>&) { return ++asked, 0; }), "test:1");
  EXPECT_EQ(chosen.ChooseDevice({two[0]}, nullptr), "test:0");  // the default is gone
  EXPECT_EQ(asked, 1);

  SaneScanner single("unused");
  // A single device is taken without asking, and an empty list gives an empty name.
  EXPECT_EQ(single.ChooseDevice({two[1]}, [&](const std::vector<ScanDevice>&) { return ++asked, -1; }), "test:1");
  EXPECT_EQ(single.ChooseDevice({}, nullptr), "");
  EXPECT_EQ(asked, 1);
}

TEST(SaneScanner, WithoutTheLibraryThereIsNothingToScan) {
  // Loading a library that does not exist fails, and every later call reports that there is
  // nothing to scan instead of throwing.
  SaneScanner none("libkavrin-no-such-library.so.1");
  EXPECT_FALSE(none.Load());
  EXPECT_TRUE(none.Devices().empty());
  EXPECT_EQ(none.Acquire(nullptr, NullProgressSink::Instance()).status, ScanStatus::NoLibrary);
}

namespace {

struct CountingSink : ProgressSink {
  int reports = 0, pumps = 0;
  int32_t lastTotal = -1;
  // A report with a total of 0 leaves lastTotal as it was, so it holds the last nonzero total.
  void ReportProgress(int32_t total, int32_t) override {
    ++reports;
    if (total != 0) lastTotal = total;
  }
  void Pump() override { ++pumps; }
};

// SANE configured to know only its "test" backend, with the given test.conf lines. SANE reads
// SANE_CONFIG_DIR once per process, so every test of the process uses the same folder.
class SaneTestBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named by the process id alone, so every test of the process uses the same path, matching
    // SANE reading the variable only once.
    dir_ = fs::temp_directory_path() / ("kavrin_sane_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Only the "test" backend is listed, so no real scanner can appear.
    std::ofstream(dir_ / "dll.conf") << "test\n";
    ::setenv("SANE_CONFIG_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SANE_CONFIG_DIR");
    fs::remove_all(dir_);
  }
  // Rewrites test.conf; the tests rely on the settings taking effect at later Devices, Scan and
  // Acquire calls, even after Load.
  void Configure(const std::string& lines) { std::ofstream(dir_ / "test.conf") << lines; }
  fs::path dir_;
};

}  // namespace

TEST_F(SaneTestBackend, ColourPatternScan) {
  Configure("number_of_devices 1\nmode Color\ndepth 8\nresolution 10.0\ntest-picture \"Color pattern\"\n");
  SaneScanner scanner;
  ASSERT_TRUE(scanner.Load());
  const std::vector<ScanDevice> devices = scanner.Devices();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].name, "test:0");
  CountingSink sink;
  // With one device the callback is never asked, so its cancel has no effect.
  const ScanResult r = scanner.Acquire([](const std::vector<ScanDevice>&) { return -1; }, sink);
  ASSERT_EQ(r.status, ScanStatus::Ok) << r.detail;
  // 80 × 100 mm at 10 dpi.
  ASSERT_EQ(r.picture.Width(), 31);
  ASSERT_EQ(r.picture.Height(), 39);
  const uint8_t* p = r.picture.Pixel(0, 0);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 3), (std::vector<uint8_t>{85, 85, 85}));
  p = r.picture.Pixel(1, 6);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 3), (std::vector<uint8_t>{0, 0, 255}));  // red
  p = r.picture.Pixel(1, 16);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 3), (std::vector<uint8_t>{0, 255, 0}));  // green
  p = r.picture.Pixel(1, 26);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 3), (std::vector<uint8_t>{255, 0, 0}));  // blue
  EXPECT_GT(sink.reports, 0);
  // The last nonzero total equals the picture's 39 lines.
  EXPECT_EQ(sink.lastTotal, 39);
  EXPECT_GT(sink.pumps, 0);
}

TEST_F(SaneTestBackend, DepthsAndTwoDevices) {
  SaneScanner scanner;
  ASSERT_TRUE(scanner.Load());
  Configure("number_of_devices 2\nmode Gray\ndepth 16\nresolution 10.0\ntest-picture \"Solid white\"\n");
  const std::vector<ScanDevice> devices = scanner.Devices();
  ASSERT_EQ(devices.size(), 2u);
  // Cancelling the choice does not stop a scan from a device given by name.
  EXPECT_EQ(scanner.ChooseDevice(devices, [](const std::vector<ScanDevice>&) { return -1; }), "");
  ScanResult r = scanner.Scan(devices[1].name, NullProgressSink::Instance());
  ASSERT_EQ(r.status, ScanStatus::Ok) << r.detail;
  Bitmap white;
  white.SetSize(31, 39, 255, 255, 255);
  EXPECT_EQ(r.picture, white);

  Configure("number_of_devices 1\nmode Gray\ndepth 1\nresolution 10.0\ntest-picture \"Solid black\"\n");
  r = scanner.Acquire(nullptr, NullProgressSink::Instance());
  ASSERT_EQ(r.status, ScanStatus::Ok) << r.detail;
  // Black at depth 1 must equal a freshly constructed 31 × 39 bitmap.
  EXPECT_EQ(r.picture, Bitmap(31, 39));

  Configure("number_of_devices 1\nmode Color\ndepth 1\nresolution 10.0\ntest-picture \"Solid white\"\n");
  r = scanner.Acquire(nullptr, NullProgressSink::Instance());
  ASSERT_EQ(r.status, ScanStatus::Ok) << r.detail;
  EXPECT_EQ(r.picture, white);  // a set colour bit is full intensity

  // A device name the backend does not know gives NoImage.
  EXPECT_EQ(scanner.Scan("test:9", NullProgressSink::Instance()).status, ScanStatus::NoImage);
}

TEST_F(SaneTestBackend, NoDevice) {
  // A dll.conf without backends: Load still succeeds, but Acquire finds no device.
  std::ofstream(dir_ / "dll.conf") << "# nothing\n";
  SaneScanner scanner;
  ASSERT_TRUE(scanner.Load());
  EXPECT_EQ(scanner.Acquire(nullptr, NullProgressSink::Instance()).status, ScanStatus::NoDevice);
}
