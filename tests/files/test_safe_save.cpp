// Replacing files: every writer of the program (pictures in four formats, mask files, settings files)
// goes through one routine, so each behaviour is checked once per writer from one table, both with a
// nameless temporary file and with the named one of file systems that have none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "files/image_files.h"
#include "files/ini_file.h"
#include "file_fixtures.h"

using namespace kavrin;
using namespace kavrin::testing;
namespace fs = std::filesystem;

namespace {

// One writer: writes a picture (or a settings text) made from seed, and says whether the file at
// path holds what it wrote for that seed. A settings file reports its failure as Save does.
struct Writer {
  const char* name;
  const char* ext;
  std::function<void(const std::string&, int)> write;
  std::function<bool(const std::string&, int)> holds;
};

Bitmap Seeded(int seed) {
  Bitmap b(16, 8);  // smooth enough for JPEG
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(seed * 40 + x * 4);
      p[1] = static_cast<uint8_t>(seed * 70 + y * 6);
      p[2] = static_cast<uint8_t>(seed * 30 + x + y);
    }
  return b;
}

// Lossy formats: the right size and colours near the seed's on average (seeds differ by far more).
bool Near(const Bitmap& a, const Bitmap& b, int tol) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  int64_t sum = 0;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(a.Pixel(x, y)[c] - b.Pixel(x, y)[c]);
  return sum <= static_cast<int64_t>(tol) * a.Width() * a.Height() * 3;
}

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> w = {
      {"BMP", ".bmp", [](const std::string& p, int s) { WriteBmpFile(p, Seeded(s)); },
       [](const std::string& p, int s) { return ReadImageFile(p).image == Seeded(s); }},
      {"PNG", ".png",
       [](const std::string& p, int s) { WritePngFile(p, Seeded(s), nullptr, PngWriteOptions{}); },
       [](const std::string& p, int s) { return ReadImageFile(p).image == Seeded(s); }},
      {"JPEG", ".jpg", [](const std::string& p, int s) { WriteJpegFile(p, Seeded(s), 100); },
       [](const std::string& p, int s) { return Near(ReadImageFile(p).image, Seeded(s), 8); }},
      {"GIF", ".gif", [](const std::string& p, int s) { WriteGifFile(p, Seeded(s), GifWriteOptions{}); },
       [](const std::string& p, int s) { return ReadImageFile(p).image == Seeded(s); }},
      {"mask", ".msk", [](const std::string& p, int s) { WriteMaskFile(p, Seeded(s)); },
       [](const std::string& p, int s) { return ReadMaskFile(p) == Seeded(s); }},
      {"settings", ".dat",
       [](const std::string& p, int s) {
         IniFile ini;
         ini.SetPath(p);
         ini.WriteInteger("option", "seed", s);
         std::string failure;
         if (!ini.Save(&failure)) throw std::runtime_error(failure);
       },
       [](const std::string& p, int s) { return IniFile(p).ReadInteger("option", "seed", -1) == s; }},
  };
  return w;
}

// The message of a failed write: what a picture writer's error gives, or a settings file's text.
std::string FailureOf(const Writer& w, const std::string& path, int seed) {
  try {
    w.write(path, seed);
  } catch (const ImageFileError& e) {
    return SaveFailureMessage(path, e);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> n;
  for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
  std::sort(n.begin(), n.end());
  return n;
}

mode_t Mode(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Lets a test running as root meet permission bits: drops the capability to override them for the
// life of the object (a no-op for an ordinary user).
class ObeyPermissions {
 public:
  ObeyPermissions() {
    if (::geteuid() != 0) return;
    if (::syscall(SYS_capget, &hdr_, data_) != 0) return;
    saved_ = data_[0].effective;
    data_[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = ::syscall(SYS_capset, &hdr_, data_) == 0;
  }
  ~ObeyPermissions() {
    if (!dropped_) return;
    data_[0].effective = saved_;
    ::syscall(SYS_capset, &hdr_, data_);
  }
  bool Works() const { return ::geteuid() != 0 || dropped_; }

 private:
  __user_cap_header_struct hdr_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data_[2] = {};
  uint32_t saved_ = 0;
  bool dropped_ = false;
};

// Whether the kernel and the file system of folder make nameless files.
bool NamelessFilesWork(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The steps a save went through.
std::vector<AtomicWriteStep> g_steps;
void RecordStep(AtomicWriteStep s) { g_steps.push_back(s); }

// The step at which a save kills its own process.
AtomicWriteStep g_kill_at = AtomicWriteStep::Opened;
void KillAtStep(AtomicWriteStep s) {
  if (s == g_kill_at) ::raise(SIGKILL);
}

const Writer& WriterNamed(const std::string& name) {
  for (const Writer& w : Writers())
    if (name == w.name) return w;
  throw std::logic_error("no writer " + name);
}

}  // namespace

// The parameter: true forces the named temporary file.
class SafeSave : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SetAtomicWriteTestHooks(nullptr, GetParam()); }
  void TearDown() override { SetAtomicWriteTestHooks(nullptr, false); }
};
INSTANTIATE_TEST_SUITE_P(Ways, SafeSave, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Named" : "Nameless"; });

TEST_P(SafeSave, ThroughASymbolicLinkTheRealFileChangesAndTheLinkStays) {
  for (const Writer& w : Writers()) {
    TempDir dir;
    fs::create_directory(dir.Path() / "real");
    const std::string real = dir.File(std::string("real/pic") + w.ext);
    w.write(real, 1);
    // A relative link to the file, and an absolute link to that link.
    const std::string link = dir.File(std::string("link") + w.ext);
    const std::string link2 = dir.File(std::string("link2") + w.ext);
    fs::create_symlink(std::string("real/pic") + w.ext, link);
    fs::create_symlink(link, link2);
    w.write(link2, 2);
    EXPECT_TRUE(fs::is_symlink(link) && fs::is_symlink(link2)) << w.name;
    EXPECT_EQ(fs::read_symlink(link).string(), std::string("real/pic") + w.ext) << w.name;
    EXPECT_TRUE(w.holds(real, 2)) << w.name;
    EXPECT_EQ(Names(dir.Path() / "real"), std::vector<std::string>{std::string("pic") + w.ext}) << w.name;
    // A link to a file not there yet makes it where the link points.
    const std::string dangling = dir.File(std::string("new") + w.ext);
    fs::create_symlink(std::string("real/made") + w.ext, dangling);
    w.write(dangling, 3);
    EXPECT_TRUE(fs::is_symlink(dangling)) << w.name;
    EXPECT_TRUE(w.holds(dir.File(std::string("real/made") + w.ext), 3)) << w.name;
  }
}

TEST_P(SafeSave, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  const mode_t old_umask = ::umask(027);
  for (const Writer& w : Writers()) {
    TempDir dir;
    for (const mode_t mode : {mode_t{0600}, mode_t{0644}, mode_t{0660}}) {
      const std::string path = dir.File("m" + std::to_string(mode) + w.ext);
      w.write(path, 1);
      ::chmod(path.c_str(), mode);
      w.write(path, 2);
      EXPECT_EQ(Mode(path), mode) << w.name;
      EXPECT_TRUE(w.holds(path, 2)) << w.name;
    }
    const std::string fresh = dir.File(std::string("fresh") + w.ext);
    w.write(fresh, 1);
    EXPECT_EQ(Mode(fresh), mode_t{0640}) << w.name;  // 0666 under umask 027
  }
  ::umask(old_umask);
}

TEST_P(SafeSave, AReplacedFileKeepsItsOwnerWhereTheProcessMaySetIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  for (const Writer& w : Writers()) {
    TempDir dir;
    const std::string path = dir.File(std::string("owned") + w.ext);
    w.write(path, 1);
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ::chmod(path.c_str(), 0640);
    w.write(path, 2);
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_uid, 4321u) << w.name;
    EXPECT_EQ(st.st_gid, 4322u) << w.name;
    EXPECT_EQ(st.st_mode & 07777, 0640u) << w.name;  // chown cleared no bit we set afterwards
  }
}

TEST_P(SafeSave, NamesUpToTheSystemLimitSaveAndReadBack) {
  for (const Writer& w : Writers()) {
    TempDir dir;
    for (const size_t length : {size_t{250}, size_t{255}}) {
      const std::string name = std::string(length - 4, 'n') + w.ext;
      ASSERT_EQ(name.size(), length);
      w.write(dir.File(name), 1);
      w.write(dir.File(name), 2);  // and replaced
      EXPECT_TRUE(w.holds(dir.File(name), 2)) << w.name << " " << length;
    }
    EXPECT_EQ(Names(dir.Path()).size(), 2u) << w.name;
  }
}

// A read-only folder, or a read-only file in a folder that would allow replacing it.
TEST_P(SafeSave, AFailedSaveNamesTheChosenFileAndLeavesEverythingAsItWas) {
  if (!ObeyPermissions().Works()) GTEST_SKIP() << "cannot give up root's permission override";
  for (const Writer& w : Writers()) {
    for (const bool lock_folder : {true, false}) {
      TempDir dir;
      fs::create_directory(dir.Path() / "locked");
      const std::string path = dir.File(std::string("locked/old") + w.ext);
      w.write(path, 1);
      const std::vector<uint8_t> before = Slurp(path);
      ::chmod(lock_folder ? (dir.Path() / "locked").c_str() : path.c_str(), lock_folder ? 0555 : 0444);
      std::string message;
      {
        ObeyPermissions obey;
        message = FailureOf(w, path, 2);
      }
      ::chmod((dir.Path() / "locked").c_str(), 0755);
      const std::string how = std::string(w.name) + (lock_folder ? " in a read-only folder" : " over a read-only file");
      EXPECT_EQ(message, "「" + path + "」を保存できませんでした。\nアクセスが拒否されました。") << how;
      EXPECT_EQ(Slurp(path), before) << how;
      EXPECT_EQ(Names(dir.Path() / "locked"), std::vector<std::string>{std::string("old") + w.ext}) << how;
    }
  }
}

// The reasons other failures give, and that no temporary file outlives them.
TEST_P(SafeSave, EachCauseOfFailureGivesItsReason) {
  TempDir dir;
  fs::create_directory(dir.Path() / "folder.bmp");
  fs::create_symlink("loop.bmp", dir.File("loop.bmp"));
  const Writer& bmp = Writers()[0];
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir.File("folder.bmp"), "同じ名前のフォルダがあります。"},
      {dir.File("no/such/folder/x.bmp"), "保存先のフォルダがありません。"},
      {dir.File("loop.bmp"), "シンボリックリンクをたどれません。"},
      {dir.File(std::string(256, 'x') + ".bmp"), "ファイル名が長すぎます。"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FailureOf(bmp, c.path, 1), "「" + c.path + "」を保存できませんでした。\n" + c.reason) << c.path;
  // Nothing to write: the reason says so, and the message still names the chosen file.
  try {
    WriteBmpFile(dir.File("empty.bmp"), Bitmap());
    ADD_FAILURE() << "an empty picture was written";
  } catch (const ImageFileError& e) {
    EXPECT_EQ(SaveFailureMessage(dir.File("empty.bmp"), e),
              "「" + dir.File("empty.bmp") + "」を保存できませんでした。\n保存できる画像がありません。");
  }
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"folder.bmp", "loop.bmp"}));
}

// Which way a save takes, seen from its steps: a nameless file is linked (straight to a new target's
// name, or to a hidden name renamed over an existing one); a named one is renamed.
TEST_P(SafeSave, EachWayGoesThroughItsSteps) {
  TempDir dir;
  if (!GetParam() && !NamelessFilesWork(dir.Path())) GTEST_SKIP() << "no nameless files in " << dir.Path();
  using S = AtomicWriteStep;
  const std::vector<S> fresh = GetParam() ? std::vector<S>{S::Opened, S::HalfWritten, S::Flushed, S::Renaming}
                                          : std::vector<S>{S::Opened, S::HalfWritten, S::Flushed, S::Linking};
  const std::vector<S> replacing = GetParam()
                                       ? std::vector<S>{S::Opened, S::HalfWritten, S::Flushed, S::Renaming}
                                       : std::vector<S>{S::Opened, S::HalfWritten, S::Flushed, S::Linking, S::Renaming};
  SetAtomicWriteTestHooks(RecordStep, GetParam());
  for (const bool exists : {false, true}) {
    g_steps.clear();
    WriteBmpFile(dir.File("steps.bmp"), Seeded(exists ? 2 : 1));
    EXPECT_EQ(g_steps, exists ? replacing : fresh) << (exists ? "replacing" : "new");
  }
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"steps.bmp"});
}

// A save whose process is killed at any step leaves the folder as it was (the old file, or none),
// except between the hidden name and the rename that follows it at once: there the old file is
// still whole and the complete new one waits under its hidden name. The child is a fork of this
// process; its pictures are too small to reach the thread pool.
TEST(SafeSaveKilled, AtAnyStepTheOldFileStaysAndNoOtherFileIsLeft) {
  {
    TempDir probe;
    if (!NamelessFilesWork(probe.Path())) GTEST_SKIP() << "no nameless files in " << probe.Path();
  }
  GTEST_FLAG_SET(death_test_style, "fast");
  using S = AtomicWriteStep;
  for (const char* name : {"BMP", "PNG", "settings"}) {
    const Writer& w = WriterNamed(name);
    for (const bool exists : {false, true}) {
      for (const S step : {S::Opened, S::HalfWritten, S::Flushed, S::Linking, S::Renaming}) {
        if (!exists && step == S::Renaming) continue;  // a new file is never renamed
        static const char* const kStepNames[] = {"opened", "half written", "flushed", "linking", "renaming"};
        const std::string how = std::string(name) + (exists ? " replacing, killed " : " new, killed ") +
                                kStepNames[static_cast<int>(step)];
        TempDir dir;
        const std::string path = dir.File(std::string("pic") + w.ext);
        if (exists) w.write(path, 1);
        const std::vector<std::string> before = Names(dir.Path());
        const std::vector<uint8_t> old = Slurp(path);
        g_kill_at = step;
        EXPECT_EXIT(
            {
              SetAtomicWriteTestHooks(KillAtStep, false);
              w.write(path, 2);
            },
            ::testing::KilledBySignal(SIGKILL), "")
            << how;
        EXPECT_EQ(Slurp(path), old) << how;
        std::vector<std::string> after = Names(dir.Path());
        if (step == S::Renaming) {
          ASSERT_EQ(after.size(), 2u) << how;
          const std::string hidden = after[0] == before[0] ? after[1] : after[0];
          EXPECT_EQ(hidden.substr(0, 3), ".kv") << how;
          const std::string seen = dir.File(std::string("seen") + w.ext);  // readers go by extension
          fs::copy_file(dir.File(hidden), seen);
          EXPECT_TRUE(w.holds(seen, 2)) << how;
          continue;
        }
        EXPECT_EQ(after, before) << how;
      }
    }
  }
}
