// End to end: the undo rings' memory bound in the real program. An 8000 × 8000 picture (each undo
// step of it holds 192 MB) is opened with editCountMax 99 and the rings' budget set to 1 GiB
// (KAVRIN_UNDO_MEMORY_MB); fourteen rotations by 90° through the menu leave the program's memory
// within the budget and what the rotation itself needs, where every step kept would take another
// 14 × 192 MB. Undo still goes back to the last rotations.
#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "e2e/e2e_harness.h"

namespace {

using namespace std::chrono_literals;
using kavrin::e2e::Until;

constexpr int32_t kSide = 8000;
constexpr int64_t kPicture = int64_t{kSide} * kSide * 3;
constexpr int64_t kBudget = int64_t{1024} << 20;

// A line of /proc/<pid>/status in bytes (VmRSS: the memory now; VmHWM: the most it ever held).
int64_t StatusBytes(pid_t pid, const std::string& key) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind(key + ":", 0) == 0) {
      std::istringstream in(line.substr(key.size() + 1));
      int64_t kb = 0;
      in >> kb;
      return kb * 1024;
    }
  return -1;
}

class UndoMemoryEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  // While the program turns the picture it drops input: the menu opens once it has finished. The
  // opening key is sent again every 2 s until then (a dropped key did not arrive).
  bool RotateClockwise(const std::string& main) {
    return ChooseFromMenu([&] { Xdo("windowfocus --sync " + main + " key alt+i"); }, {"r", "c"}, 2s);
  }
};

TEST_F(UndoMemoryEndToEnd, FourteenRotationsOfABigPictureStayWithinTheBudget) {
  // Gradients and checks: no two 64 × 64 tiles alike, so a step shares nothing with the last one.
  kavrin::Bitmap picture(kSide, kSide);
  for (int32_t y = 0; y < kSide; ++y) {
    uint8_t* p = picture.ScanLine(y);
    for (int32_t x = 0; x < kSide; ++x, p += 3) {
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>((x / 64 + y / 64) * 7);
    }
  }
  kavrin::WriteBmpFile(Pic("big.bmp"), picture);
  picture = kavrin::Bitmap();
  std::ofstream(Home("kav3opt.dat")) << "[option]\neditCountMax=99\n";
  ::setenv("KAVRIN_UNDO_MEMORY_MB", std::to_string(kBudget >> 20).c_str(), 1);
  StartProgram();
  ::unsetenv("KAVRIN_UNDO_MEMORY_MB");
  const std::string main = WaitMainWindow();
  ASSERT_FALSE(main.empty()) << (ProgramRunning() ? "the main window did not appear" : "the program ended");
  // Opening 192 MB (the menu, the dialog, reading and the backup copy) took 4.6 s on a busy machine
  // and 13-19 s with six busy loops or two more of these tests beside it: far longer than a
  // photograph's open, too close to the 30 s that one is given.
  OpenByMenu(main, Pic("big.bmp"), 120s);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitIdle());
  const int64_t opened = StatusBytes(program_pid_, "VmRSS");
  ASSERT_GT(opened, kPicture) << "the picture is not in memory";

  for (int k = 0; k < 14; ++k) ASSERT_TRUE(RotateClockwise(main)) << "rotation " << k + 1;
  ASSERT_TRUE(WaitIdle());
  const int64_t now = StatusBytes(program_pid_, "VmRSS"), peak = StatusBytes(program_pid_, "VmHWM");
  // The rings hold at most the budget; a rotation needs a turned picture and mask besides.
  EXPECT_LT(now - opened, kBudget + kPicture) << "now " << (now >> 20) << " MiB, opened " << (opened >> 20) << " MiB";
  EXPECT_LT(peak - opened, kBudget + 3 * kPicture) << "peak " << (peak >> 20) << " MiB";
  std::cerr << "opened " << (opened >> 20) << " MiB, now " << (now >> 20) << " MiB, peak " << (peak >> 20) << " MiB\n";

  // The newest steps are there: Undo goes back to the picture before the last rotation.
  Menu("e", "u");
  ASSERT_TRUE(WaitIdle());
  SaveAsPng(Pic("undone.png"));
  if (HasFatalFailure()) return;
  const kavrin::Bitmap undone = kavrin::ReadImageFile(Pic("undone.png")).image;
  ASSERT_EQ(undone.Width(), kSide);
  // Thirteen quarter turns clockwise are one quarter turn: the original's top-left corner is at the
  // top-right, and its bottom-left corner at the top-left.
  EXPECT_EQ(undone.Pixel(kSide - 1, 0)[0], 0);
  EXPECT_EQ(undone.Pixel(kSide - 1, 0)[1], 0);
  EXPECT_EQ(undone.Pixel(0, 0)[1], static_cast<uint8_t>(kSide - 1));
}

}  // namespace
