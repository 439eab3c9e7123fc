// End to end: the real program under its own X server, driven by keyboard and mouse events
// (xdotool) and checked on screen (xwd): a new document, Effect → Filter list, pick
// "マスク" / "ネガポジ反転", preview, apply, undo.
//
// The test is skipped when the program was not built (a build without the user interface) or
// when Xvfb, xdotool or xwd are missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Output of a shell command (stdout only).
std::string Capture(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 65536> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// A screen grab: width × height pixels, 0xRRGGBB.
struct Screen {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  int CountBlack(int x0, int y0, int w, int h) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += At(x, y) == 0;
    return n;
  }
};

uint32_t Be32(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

int Shift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Reads an XWD dump of a 24/32-bit TrueColor screen.
bool ParseXwd(const std::string& d, Screen& out) {
  if (d.size() < 100) return false;
  const uint32_t header = Be32(d, 0), width = Be32(d, 16), height = Be32(d, 20), order = Be32(d, 28);
  const uint32_t bpp = Be32(d, 44), bpl = Be32(d, 48), rm = Be32(d, 56), gm = Be32(d, 60), bm = Be32(d, 64);
  const uint32_t ncolors = Be32(d, 76);
  // 24-bit screens come as 4 bytes a pixel (the dump may call them 24 bits a pixel) or packed.
  if ((bpp != 32 && bpp != 24) || width == 0 || height == 0) return false;
  const size_t step = bpp == 32 || bpl >= width * 4 ? 4 : 3;
  const size_t data = size_t{header} + size_t{ncolors} * 12;
  if (d.size() < data + size_t{bpl} * height) return false;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.px.resize(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = data + size_t{y} * bpl + size_t{x} * step;
      const auto b = [&](size_t i) { return i < step ? uint32_t(uint8_t(d[at + i])) : 0u; };
      const uint32_t v = order == 0 ? (b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24)
                                    : (step == 4 ? (b(3) | b(2) << 8 | b(1) << 16 | b(0) << 24)
                                                 : (b(2) | b(1) << 8 | b(0) << 16));
      const uint32_t r = (v & rm) >> Shift(rm), g = (v & gm) >> Shift(gm), bl = (v & bm) >> Shift(bm);
      out.px[size_t{y} * width + x] = r << 16 | g << 8 | bl;
    }
  return true;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "kavrin";
    if (!fs::exists(program_)) GTEST_SKIP() << "the program is not built here";
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    home_ = fs::temp_directory_path() / ("kavrin_e2e_" + std::to_string(::getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_);
    ASSERT_TRUE(StartXvfb());
  }
  void TearDown() override {
    for (pid_t pid : {program_pid_, xvfb_pid_})
      if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    if (!home_.empty()) fs::remove_all(home_);
  }

  // Xvfb picks a free display itself and writes its number to a pipe.
  bool StartXvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    xvfb_pid_ = ::fork();
    if (xvfb_pid_ == 0) {
      ::close(fds[0]);
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }

  void StartProgram() {
    program_pid_ = ::fork();
    if (program_pid_ == 0) {
      ::setenv("DISPLAY", display_.c_str(), 1);
      ::setenv("KAVRIN_HOME", home_.c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execl(program_.c_str(), program_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  std::string Xdo(const std::string& args) {
    return Capture("DISPLAY=" + display_ + " timeout 20 xdotool " + args + " 2>/dev/null");
  }
  // The first visible window whose name matches, waiting for it to appear.
  std::string WaitWindow(const std::string& name) {
    std::istringstream ids(Xdo("search --sync --onlyvisible --name '" + name + "'"));
    std::string id;
    ids >> id;
    return id;
  }
  bool WindowGone(const std::string& name) {
    return Until([&] { return Xdo("search --onlyvisible --name '" + name + "'").empty(); });
  }
  std::pair<int, int> Position(const std::string& id) {
    std::istringstream g(Xdo("getwindowgeometry --shell " + id));
    int x = -1, y = -1;
    std::string line;
    while (g >> line) {
      if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    }
    return {x, y};
  }
  void Keys(const std::string& window, std::initializer_list<const char*> keys) {
    Xdo("windowfocus --sync " + window);
    for (const char* k : keys) {
      Xdo(std::string("key ") + k);
      std::this_thread::sleep_for(300ms);
    }
  }
  void Click(const std::string& window, int x, int y) {
    Xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::this_thread::sleep_for(300ms);
  }
  Screen Grab() {
    Screen s;
    ParseXwd(Capture("xwd -root -silent -display " + display_), s);
    return s;
  }
  static bool Until(const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < end;) {
      if (done()) return true;
      std::this_thread::sleep_for(200ms);
    }
    return false;
  }

  fs::path program_, home_;
  std::string display_;
  pid_t xvfb_pid_ = -1, program_pid_ = -1;
};

TEST_F(EndToEnd, FilterFromTheCataloguePreviewApplyUndo) {
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";

  // File → New with the proposed 100 × 100: a white document.
  Keys(main, {"alt+f", "n"});
  ASSERT_FALSE(WaitWindow("新規作成").empty());
  Xdo("key Return");
  ASSERT_TRUE(WindowGone("新規作成"));
  std::this_thread::sleep_for(500ms);
  const Screen fresh = Grab();
  ASSERT_GT(fresh.width, 0) << "no screen grab";
  const int blackBefore = fresh.CountBlack(0, 0, fresh.width, fresh.height);

  // Effect → Filter list.
  Keys(main, {"alt+c", "l"});
  const std::string dlg = WaitWindow("フィルタ - 一覧");
  ASSERT_FALSE(dlg.empty()) << "the catalogue did not open";
  const auto [dx, dy] = Position(dlg);
  ASSERT_GE(dx, 0);

  // Category "マスク" (row 0), kind "ネガポジ反転" (row 4): its only filter becomes current.
  constexpr int kRow = 14;
  Click(dlg, 232, 24 + 2 + 0 * kRow + 7);
  Click(dlg, 448, 24 + 2 + 4 * kRow + 7);
  // Preview: the 100 × 100 document is the window; the after view (centred at 102, 334 of the
  // dialog) turns black.
  Click(dlg, 48, 452);
  EXPECT_TRUE(Until([&] { return Grab().At(dx + 102, dy + 334) == 0; })) << "the preview shows no negative";

  // Apply: the dialog closes and the white document on the canvas turns black.
  Click(dlg, 488, 500);
  ASSERT_TRUE(WindowGone("フィルタ - 一覧"));
  int blackApplied = 0;
  EXPECT_TRUE(Until([&] {
    const Screen s = Grab();
    blackApplied = s.CountBlack(0, 0, s.width, s.height);
    return blackApplied - blackBefore >= 100 * 100 / 2;  // the visible part of the document
  })) << blackApplied - blackBefore
      << " pixels turned black";

  // Edit → Undo brings the white document back.
  Keys(main, {"alt+e", "u"});
  int blackUndone = 0;
  EXPECT_TRUE(Until([&] {
    const Screen s = Grab();
    blackUndone = s.CountBlack(0, 0, s.width, s.height);
    return std::abs(blackUndone - blackBefore) < 200;
  })) << blackUndone - blackBefore
      << " black pixels left after the undo";
  // Opening a photo and saving the result belong to the file commands, which this program
  // does not have yet; they join this test when they arrive.
}

}  // namespace
