// What every end-to-end test needs to drive the real program: its own X server (Xvfb picks a free
// display and reports it through -displayfd), the program started and ended by its process id,
// keyboard and mouse events through xdotool, window look-ups, and screen grabs through xwd.
//
// Every wait has a deadline and every external command runs under `timeout`, so a test that goes
// wrong fails instead of hanging. A fixture is skipped when the program was not built here (a build
// without the user interface) or when one of the tools it needs is missing.
//
// Each test gets a private folder with home/ (the program's settings, KAVRIN_HOME), pics/ (the
// pictures it opens and saves) and tmp/ (the program's TMPDIR). With KAVRIN_E2E_KEEP=1 the folder
// is kept, with the program's output and, after a failure, a dump of the screen (failure.xwd).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "files/image_files.h"

namespace kavrin::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a shell command.
inline std::string Output(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 65536> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// Waits until `done` holds, at most `limit`.
inline bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

// A picture with smooth areas and edges, as a photograph would have.
inline Bitmap TestPicture(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = static_cast<uint8_t>((x / 40 + y / 40) % 2 ? 200 : 60);
    }
  return b;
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

// The w × h area of a grab at (x0, y0) as a picture.
inline Bitmap ScreenArea(const Screen& s, int x0, int y0, int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t rgb = s.At(x0 + x, y0 + y);
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(rgb);
      p[1] = static_cast<uint8_t>(rgb >> 8);
      p[2] = static_cast<uint8_t>(rgb >> 16);
    }
  return b;
}

// Bytes of the w × h picture `got` that differ from the window (x0, y0) of `want`.
inline int64_t Differences(const Bitmap& got, const Bitmap& want, int32_t x0, int32_t y0, int32_t w, int32_t h) {
  int64_t n = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) n += got.Pixel(x, y)[c] != want.Pixel(x0 + x, y0 + y)[c];
  return n;
}

namespace detail {

inline uint32_t Be32(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

inline int Shift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace detail

// Reads an XWD dump of a 24/32-bit TrueColor screen.
inline bool ParseXwd(const std::string& d, Screen& out) {
  using detail::Be32;
  using detail::Shift;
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

// Where the filter catalogue's controls are (client coordinates of the fixed-size dialog).
namespace catalogue {
constexpr int kListRow = 14;                                           // height of a list line
inline int PartRowY(int row) { return 24 + 2 + row * kListRow + 7; }  // list_part and list_sort
inline int OneRowY(int row) { return 156 + 2 + row * kListRow + 7; }  // list_one
constexpr int kPartX = 232, kSortX = 448;
}  // namespace catalogue

// The fixture: an X server per test, the program on it, and the means to drive it.
class ProgramHarness : public ::testing::Test {
 protected:
  // `tools`: what the test needs besides Xvfb and xdotool (e.g. "xwd" for screen grabs).
  explicit ProgramHarness(std::initializer_list<const char*> tools = {}) : tools_(tools.begin(), tools.end()) {}

  void SetUp() override {
    program_ = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "kavrin";
    if (!fs::exists(program_)) GTEST_SKIP() << "the program is not built here";
    std::vector<std::string> needed{"Xvfb", "xdotool", "timeout"};
    needed.insert(needed.end(), tools_.begin(), tools_.end());
    for (const std::string& tool : needed)
      if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    // A short private folder: its paths are typed into file dialogs.
    std::string pattern = (fs::temp_directory_path() / "kavrin-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "no temporary folder";
    root_ = pattern;
    for (const char* d : {"home", "pics", "tmp"}) fs::create_directories(root_ / d);
    ASSERT_TRUE(StartXvfb()) << "the X server did not start";
  }

  void TearDown() override {
    const bool keep = std::getenv("KAVRIN_E2E_KEEP") && std::string(std::getenv("KAVRIN_E2E_KEEP")) == "1";
    if (keep && HasFailure() && !display_.empty() && HaveTool("xwd"))
      std::ofstream(root_ / "failure.xwd", std::ios::binary) << Output(XwdCommand());
    for (pid_t pid : {program_pid_, xvfb_pid_}) Stop(pid);
    program_pid_ = xvfb_pid_ = -1;
    if (root_.empty()) return;
    if (HasFailure()) {
      std::ifstream log(root_ / "program.log");
      std::stringstream text;
      text << log.rdbuf();
      if (!text.str().empty()) std::cerr << "---- the program's output ----\n" << text.str() << "----\n";
    }
    if (keep)
      std::cerr << "kept " << root_ << '\n';
    else
      fs::remove_all(root_);
  }

  // Ends a child: SIGTERM, then SIGKILL if it is still there after a second.
  static void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 50 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
    if (::waitpid(pid, nullptr, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  // Xvfb chooses a free display and writes its number to a pipe; we wait for it at most 15 s.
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
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }

  // Starts the program on our display with our settings and temporary folders and Qt's own
  // dialogs, whatever desktop the tests run from. With one_cpu the program runs on a single
  // processor (its parallel work included), so a long run stays long on any machine.
  void StartProgram(bool one_cpu = false) {
    const std::string log = (root_ / "program.log").string();
    program_pid_ = ::fork();
    if (program_pid_ == 0) {
      ::setenv("DISPLAY", display_.c_str(), 1);
      ::setenv("KAVRIN_HOME", (root_ / "home").c_str(), 1);
      ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (root_ / "home").c_str(), 1);  // Qt's own settings (the file dialog's) too
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      for (const char* v : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                            "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"})
        ::unsetenv(v);
      if (one_cpu) {
        cpu_set_t allowed;
        if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
          int first = 0;
          while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed)) ++first;
          CPU_ZERO(&allowed);
          CPU_SET(first < CPU_SETSIZE ? first : 0, &allowed);
          ::sched_setaffinity(0, sizeof allowed, &allowed);
        }
      }
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execl(program_.c_str(), program_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  // ---- Driving ---------------------------------------------------------------------------------

  std::string Xdo(const std::string& args) {
    return Output("DISPLAY=" + display_ + " timeout 10 xdotool " + args + " 2>/dev/null");
  }
  // The id of the first visible window whose name matches the pattern ("" when none).
  std::string Window(const std::string& pattern) {
    std::istringstream ids(Xdo("search --onlyvisible --name '" + pattern + "'"));
    std::string id;
    ids >> id;
    return id;
  }
  // The same, waiting up to 15 s for the window to appear.
  // A real photograph when one is at hand ($KAVRIN_PHOTOS, else the shared photos), else a generated
  // picture of w × h, copied to pics/photo.png; returns its pixels.
  Bitmap CopyPhoto(int32_t w = 451, int32_t h = 300) {
    const char* photos = std::getenv("KAVRIN_PHOTOS");
    const std::filesystem::path photo = std::filesystem::path(photos ? photos : "/work/shared/photos") / "chelsea.png";
    if (std::filesystem::exists(photo))
      std::filesystem::copy_file(photo, Pic("photo.png"), std::filesystem::copy_options::overwrite_existing);
    else
      WritePngFile(Pic("photo.png"), TestPicture(w, h), nullptr, PngWriteOptions{});
    return ReadImageFile(Pic("photo.png")).image;
  }
  // File › Open of `path` through the open dialog; waits for the caption that names it, which the
  // program sets once it has read the file (`limit`: longer for a picture of hundreds of MB).
  void OpenByMenu(const std::string& main, const std::string& path, std::chrono::milliseconds limit = 30s) {
    FileMenu("o");
    ASSERT_TRUE(ChooseInFileDialog("Open", path)) << "no open dialog, or it did not close";
    ASSERT_TRUE(Until([&] { return Caption(main) == "Kavrin 3 - [" + path + "]"; }, limit)) << Caption(main);
  }
  // File › New with the proposed size (100 × 100, white).
  void NewDocument(const std::string& main) {
    (void)main;
    FileMenu("n");
    ASSERT_FALSE(WaitWindow("新規作成").empty());
    Xdo("key Return");
    ASSERT_TRUE(WindowGone("新規作成"));
  }
  // In the open filter catalogue `look`: category "特殊効果" (row 5), its first kind, 41 lines
  // down with the keyboard to "ネガ反転", and its only filter.
  void PickNegative(const std::string& look) {
    using namespace catalogue;
    Click(look, kPartX, PartRowY(5));
    Click(look, kSortX, PartRowY(0));
    std::string downs;
    for (int i = 0; i < 41; ++i) downs += " Down";
    Xdo("key --delay 10" + downs);
    Click(look, kPartX, OneRowY(0));
  }
  // CopyPhoto, then File › Open of it; returns its pixels.
  Bitmap OpenPhoto(const std::string& main) {
    Bitmap original = CopyPhoto();
    OpenByMenu(main, Pic("photo.png"));
    return original;
  }
  // File › Save As `path` as PNG through the options dialog, with its defaults. A large picture's
  // encode can take a while on a loaded machine, and a key sent before the dialog has the focus is
  // lost: OK is pressed again once if the dialog is still there.
  void SaveAsPng(const std::string& path) {
    FileMenu("a");
    ASSERT_TRUE(ChooseInFileDialog("Save As", path)) << "no save dialog, or it did not close";
    const std::string options = WaitWindow("^PNG保存設定$");
    ASSERT_FALSE(options.empty()) << "the PNG options dialog did not open";
    Keys(options, {"Return"});
    if (!Until([&] { return Window("^PNG保存設定$").empty(); }, 20s)) Keys(options, {"Return"});
    ASSERT_TRUE(Until([&] { return Window("^PNG保存設定$").empty(); }, 60s));
    ASSERT_TRUE(Until([&] { return std::filesystem::exists(path); })) << path << " was not written";
  }

  // File › Save As pics/`name` as PNG with the options dialog's defaults; the picture read back
  // (empty when nothing was written). A step that goes wrong is a failure, and the test goes on.
  Bitmap SaveAsPngRead(const char* name) {
    FileMenu("a");
    EXPECT_TRUE(ChooseInFileDialog("Save As", Pic(name))) << "no save dialog, or it did not close";
    const std::string options = WaitWindow("^PNG保存設定$");
    EXPECT_FALSE(options.empty()) << "the PNG options dialog did not open";
    Keys(options, {"Return"});
    // The file appears whole: the program writes a temporary file and renames it.
    EXPECT_TRUE(Until([&] { return fs::exists(Pic(name)); }, 60s));
    EXPECT_TRUE(Until([&] { return Window("^PNG保存設定$").empty(); }));
    return ReadImageFile(Pic(name)).image;
  }

  // Whether the program started by StartProgram still runs (an ended one is reaped here).
  bool ProgramRunning() {
    if (program_pid_ <= 0) return false;
    if (::waitpid(program_pid_, nullptr, WNOHANG) == 0) return true;
    program_pid_ = -1;
    return false;
  }
  // The main window once the program shows it, at most `limit`; "" at once when the program has
  // ended instead (its output follows the failure).
  std::string WaitMainWindow(std::chrono::milliseconds limit = 30s) {
    std::string id;
    Until([&] { return !(id = Window("^Kavrin 3$")).empty() || !ProgramRunning(); }, limit);
    return id;
  }
  std::string WaitWindow(const std::string& pattern) {
    std::string id;
    Until([&] { return !(id = Window(pattern)).empty(); });
    return id;
  }
  bool WindowGone(const std::string& pattern) {
    return Until([&] { return Window(pattern).empty(); });
  }
  std::string Caption(const std::string& id) {
    std::string name = Xdo("getwindowname " + id);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    return name;
  }
  // The top-left corner of a window on the screen ({-1, -1} when unknown).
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
  // Focuses the window and presses the keys one after another (xdotool key names), in one call.
  // The program takes the events in order, so the short pause between them is only a courtesy
  // to a menu that is opening.
  void Keys(const std::string& window, std::initializer_list<const char*> keys) {
    std::string args = "windowfocus --sync " + window;
    bool first = true;
    for (const char* k : keys) {
      if (!first) args += " sleep 0.25";  // a menu may take a moment to open on a loaded machine
      first = false;
      args += std::string(" key ") + k;
    }
    Xdo(args);
  }
  // A left click at (x, y) of a window.
  void Click(const std::string& window, int x, int y) {
    Xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::this_thread::sleep_for(100ms);
  }
  // ---- Menus ------------------------------------------------------------------------------------
  // A pop-up menu is a window of its own (override-redirect, without a title of its own): it is
  // found as a window on the screen that was not there before the input that opens it.

  // The ids of the windows on the screen.
  std::vector<std::string> VisibleWindows() {
    std::vector<std::string> ids;
    std::istringstream list(Xdo("search --onlyvisible --class ''"));
    for (std::string id; list >> id;) ids.push_back(id);
    return ids;
  }
  // A window on the screen that is not among `before` ("" when none comes within `limit`).
  std::string NewWindow(const std::vector<std::string>& before, std::chrono::milliseconds limit = 20s) {
    std::string found;
    Until(
        [&] {
          for (const std::string& id : VisibleWindows())
            if (std::find(before.begin(), before.end(), id) == before.end()) {
              found = id;
              return true;
            }
          return false;
        },
        limit);
    return found;
  }
  bool OffScreen(const std::string& id, std::chrono::milliseconds limit = 20s) {
    return Until(
        [&] {
          const auto now = VisibleWindows();
          return std::find(now.begin(), now.end(), id) == now.end();
        },
        limit);
  }
  // Opens a menu with `open` (a click on a button, a key) and walks it with `keys`: each key but
  // the last opens a submenu, the last picks an item. Every key waits until its menu is on the
  // screen, and the call returns once every menu it opened has closed again, so the program has
  // taken the item (its command ran, or its dialog is on the way) before the next input. An input
  // that provably did not arrive (no menu within the deadline; a menu still open long after its
  // key) is sent again; nothing else is repeated. False when a step never happened.
  // `retry`: how long the opening input may go without a menu before it is sent again (shorter
  // where the program drops input while it works).
  bool ChooseFromMenu(const std::function<void()>& open, std::initializer_list<const char*> keys,
                      std::chrono::milliseconds retry = 15s) {
    std::vector<std::string> menus{NewWindowAfter(open, retry, retry == 15s ? 3 : 60)};
    if (menus.back().empty()) return false;
    size_t k = 0;
    for (const char* key : keys) {
      const auto press = [&] { Xdo(std::string("key ") + key); };
      if (++k < keys.size()) {  // a submenu
        menus.push_back(NewWindowAfter(press));
        if (menus.back().empty()) return false;
        continue;
      }
      bool closed = false;
      for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
        press();
        closed = OffScreen(menus.back(), 15s);
      }
      if (!closed) return false;
    }
    for (const std::string& m : menus)
      if (!OffScreen(m)) return false;
    return true;
  }
  // Sends `input` and waits for a window it opens (a menu, a dialog): one that was not on the
  // screen before. An input after which no window came within `retry` is sent again, up to
  // `attempts` times in all.
  std::string NewWindowAfter(const std::function<void()>& input, std::chrono::milliseconds retry = 15s,
                             int attempts = 3) {
    const std::vector<std::string> before = VisibleWindows();
    std::string id;
    for (int attempt = 0; attempt < attempts && id.empty(); ++attempt) {
      input();
      id = NewWindow(before, retry);
    }
    return id;
  }
  // A tool button's menu: a click at (x, y) of `window`, then `keys` as above.
  bool PickFromButton(const std::string& window, int x, int y, std::initializer_list<const char*> keys) {
    return ChooseFromMenu(
        [&] { Xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1"); },
        keys);
  }
  // A command of the main window's menu bar by its mnemonics (alt+`menu`, then `item`). A step that
  // never happened is a failure of the test.
  void Menu(const char* menu, const char* item) {
    const std::string main = WaitWindow("^Kavrin 3");
    const std::string open = std::string("windowfocus --sync ") + main + " key alt+" + menu;
    EXPECT_TRUE(ChooseFromMenu([&] { Xdo(open); }, {item})) << "menu " << menu << ", item " << item;
  }
  void FileMenu(const char* item) { Menu("f", item); }
  // Waits until the program takes input again. While it works (a long operation on its worker
  // thread: lifting a selection, turning a large picture) it drops the input it gets; the Edit
  // menu opens once it is done (its key is sent again every 2 s until then) and is closed again.
  bool WaitIdle() {
    const std::string open = "windowfocus --sync " + WaitWindow("^Kavrin 3") + " key alt+e";
    return ChooseFromMenu([&] { Xdo(open); }, {"Escape"}, 2s);
  }
  // Chooses a menu item that opens a window and returns the window (empty if it never came).
  std::string MenuWindow(const char* menu, const char* item, const std::string& title) {
    Menu(menu, item);
    return WaitWindow(title);
  }
  // Types a path into the file dialog of that title and presses Enter (again, if a completion
  // list took the first one); true once the dialog has closed.
  // The program shows Qt's file dialogs in Japanese; their English titles name them here.
  static std::string DialogTitlePattern(const std::string& title) {
    if (title == "Open") return "(Open|開く)";
    if (title == "Save As") return "(Save As|名前を付けて保存)";
    return title;
  }
  bool ChooseInFileDialog(const std::string& englishTitle, const std::string& path) {
    const std::string title = DialogTitlePattern(englishTitle);
    const std::string dlg = WaitWindow("^" + title + "$");
    if (dlg.empty()) return false;
    Xdo("windowfocus --sync " + dlg);
    Xdo("type --delay 10 '" + path + "'");
    for (int attempt = 0; attempt < 3; ++attempt) {
      Xdo("key Return");
      if (Until([&] { return Window("^" + title + "$").empty(); }, 8s)) return true;
    }
    return false;
  }

  // The whole screen, or one window ("" for the screen). Without a window manager the server does
  // not always show a dialog's contents in a grab of the whole screen: look at a dialog through a
  // grab of its own window.
  std::string XwdCommand(const std::string& window = "") const {
    return "timeout 10 xwd -silent -display " + display_ + (window.empty() ? " -root" : " -id " + window);
  }
  Screen Grab(const std::string& window = "") {
    Screen s;
    ParseXwd(Output(XwdCommand(window)), s);
    return s;
  }
  // A grab once the screen has stopped changing (two grabs in a row alike), so that what the
  // program was drawing is all there.
  Screen SettledGrab(const std::string& window = "") {
    Screen last = Grab(window), now;
    Until([&] {
      now = Grab(window);
      const bool same = now.width > 0 && now.px == last.px;
      last = now;
      return same;
    });
    return now;
  }

  // Keeps a picture of a window for a person to look at, when KAVRIN_E2E_SHOTS names a folder.
  void Shot(const std::string& window, const char* name) {
    const char* dir = std::getenv("KAVRIN_E2E_SHOTS");
    if (!dir) return;
    const Screen s = Grab(window);
    if (s.width <= 0) return;
    WritePngFile((fs::path(dir) / name).string(), ScreenArea(s, 0, 0, s.width, s.height), nullptr,
                 PngWriteOptions{});
  }

  std::string Pic(const char* name) const { return (root_ / "pics" / name).string(); }
  std::string Home(const char* name) const { return (root_ / "home" / name).string(); }

  fs::path program_, root_;
  std::string display_;
  pid_t xvfb_pid_ = -1, program_pid_ = -1;

 private:
  std::vector<std::string> tools_;
};

}  // namespace kavrin::e2e
