// End to end: the real program under its own X server, driven by the keyboard (xdotool) through
// File → Open, File → Save As with the JPEG options dialog, and File → Open again; checked on the
// window caption and on the files the program writes (the JPEG, the recent-files list, the
// save-options file) and leaves behind (no preview file).
//
// Skipped when the program was not built here (a build without the user interface) or when Xvfb or
// xdotool is missing. Every wait has a deadline, and the X server and the program are ended by
// their process ids, so the test cannot hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/bitmap.h"
#include "app/files/image_files.h"
#include "app/ini_file.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// A picture with smooth areas and edges, as a photograph would have.
kavrin::Bitmap TestPicture(int32_t w, int32_t h) {
  kavrin::Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = static_cast<uint8_t>((x / 40 + y / 40) % 2 ? 200 : 60);
    }
  return b;
}

class FileCommandsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "kavrin";
    if (!fs::exists(program_)) GTEST_SKIP() << "the program is not built here";
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    root_ = fs::temp_directory_path() / ("kavrin_e2e_files_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* d : {"home", "pics", "tmp"}) fs::create_directories(root_ / d);
    ASSERT_TRUE(StartXvfb()) << "the X server did not start";
  }
  void TearDown() override {
    for (pid_t pid : {program_pid_, xvfb_pid_}) {
      if (pid <= 0) continue;
      ::kill(pid, SIGTERM);
      for (int i = 0; i < 50 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
      if (::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
    if (!root_.empty()) fs::remove_all(root_);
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

  void StartProgram() {
    program_pid_ = ::fork();
    if (program_pid_ == 0) {
      ::setenv("DISPLAY", display_.c_str(), 1);
      ::setenv("KAVRIN_HOME", (root_ / "home").c_str(), 1);
      ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);  // where the preview files go
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      // Qt's own file dialogs, whatever desktop the tests run from.
      for (const char* v : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION"})
        ::unsetenv(v);
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execl(program_.c_str(), program_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  std::string Xdo(const std::string& args) {
    return Output("DISPLAY=" + display_ + " timeout 20 xdotool " + args + " 2>/dev/null");
  }
  // Waits up to 15 s for `done`.
  static bool Until(const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < end;) {
      if (done()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  // The id of the first visible window whose name matches the pattern ("" when none).
  std::string Window(const std::string& pattern) {
    std::istringstream ids(Xdo("search --onlyvisible --name '" + pattern + "'"));
    std::string id;
    ids >> id;
    return id;
  }
  std::string WaitWindow(const std::string& pattern) {
    std::string id;
    Until([&] { return !(id = Window(pattern)).empty(); });
    return id;
  }
  std::string Caption(const std::string& id) {
    std::string name = Xdo("getwindowname " + id);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    return name;
  }
  void Keys(const std::string& window, std::initializer_list<const char*> keys) {
    Xdo("windowfocus --sync " + window);
    for (const char* k : keys) {
      Xdo(std::string("key ") + k);
      std::this_thread::sleep_for(250ms);
    }
  }
  // Types a path into a file dialog and presses Enter (again, if a completion list took the first).
  bool ChooseInFileDialog(const std::string& title, const std::string& path) {
    const std::string dlg = WaitWindow("^" + title + "$");
    if (dlg.empty()) return false;
    Xdo("windowfocus --sync " + dlg);
    Xdo("type --delay 10 '" + path + "'");
    for (int attempt = 0; attempt < 3; ++attempt) {
      Xdo("key Return");
      if (Until([&] { return Window("^" + title + "$").empty(); })) return true;
    }
    return false;
  }
  // Runs a File-menu command by its mnemonic.
  void FileMenu(const char* key) {
    const std::string main = WaitWindow("^Kavrin 3");
    Keys(main, {"alt+f", key});
  }
  // The dialogs' private preview folders in the program's temporary folder.
  int PreviewFolders() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(root_ / "tmp"))
      n += e.path().filename().string().rfind("kavrin-preview-", 0) == 0;
    return n;
  }
  std::string Pic(const char* name) const { return (root_ / "pics" / name).string(); }
  std::string Home(const char* name) const { return (root_ / "home" / name).string(); }

  fs::path program_, root_;
  std::string display_;
  pid_t xvfb_pid_ = -1, program_pid_ = -1;
};

TEST_F(FileCommandsEndToEnd, OpenPngSaveAsJpegReopen) {
  const kavrin::Bitmap picture = TestPicture(320, 240);
  kavrin::WritePngFile(Pic("start.png"), picture, nullptr, kavrin::PngWriteOptions{});
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";

  // File → Open the PNG: the caption names it and it heads the recent list.
  FileMenu("o");
  ASSERT_TRUE(ChooseInFileDialog("Open", Pic("start.png"))) << "no open dialog, or it did not close";
  EXPECT_TRUE(Until([&] { return Caption(main) == "Kavrin 3 - [" + Pic("start.png") + "]"; })) << Caption(main);

  // File → Save As a JPEG: the options dialog opens; Enter presses its OK.
  FileMenu("a");
  ASSERT_TRUE(ChooseInFileDialog("Save As", Pic("copy.jpg"))) << "no save dialog, or it did not close";
  const std::string jpegDialog = WaitWindow("^JPEG保存設定$");
  ASSERT_FALSE(jpegDialog.empty()) << "the JPEG options dialog did not open";
  EXPECT_EQ(PreviewFolders(), 1) << "no preview files while the dialog is open";
  Keys(jpegDialog, {"Return"});
  ASSERT_TRUE(Until([&] { return Window("^JPEG保存設定$").empty(); }));
  EXPECT_TRUE(Until([&] { return Caption(main) == "Kavrin 3 - [" + Pic("copy.jpg") + "]"; })) << Caption(main);
  ASSERT_TRUE(Until([&] { return fs::exists(Pic("copy.jpg")); }));

  // The JPEG holds the picture (at the default quality 90), the choices are stored and the
  // preview files are gone.
  const kavrin::LoadedImage jpeg = kavrin::ReadImageFile(Pic("copy.jpg"));
  ASSERT_EQ(jpeg.image.Width(), 320);
  ASSERT_EQ(jpeg.image.Height(), 240);
  int64_t diff = 0;
  for (int32_t y = 0; y < 240; ++y)
    for (size_t i = 0; i < 320 * 3; ++i) diff += std::abs(int(jpeg.image.ScanLine(y)[i]) - int(picture.ScanLine(y)[i]));
  EXPECT_LT(diff / (320 * 240 * 3), 4) << "the JPEG does not look like the picture";
  EXPECT_EQ(kavrin::IniFile(Home("kav3file.dat")).ReadInteger("jpg", "jpgPercent", -1), 90);
  EXPECT_EQ(PreviewFolders(), 0) << "preview files were left behind";

  // File → Open the JPEG: it becomes the newest entry of the recent list, the PNG the next.
  FileMenu("o");
  ASSERT_TRUE(ChooseInFileDialog("Open", Pic("copy.jpg")));
  EXPECT_TRUE(Until([&] {
    const kavrin::IniFile log(Home("kav3log.dat"));
    return log.ReadString("log", "fileLog0", "") == Pic("copy.jpg") &&
           log.ReadString("log", "fileLog1", "") == Pic("start.png");
  })) << "the reopened JPEG is not at the top of the recent list";
  EXPECT_EQ(Caption(main), "Kavrin 3 - [" + Pic("copy.jpg") + "]");
}

}  // namespace
