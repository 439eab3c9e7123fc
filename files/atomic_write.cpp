// The replacement of a file through a temporary file beside it (nameless where the file system allows),
// and the message of a failed save.
// The steps and guarantees are stated at WriteFileAtomic in image_files.h.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <random>

#include "files/image_files.h"

namespace kavrin {
namespace {

// Folder part of a path with its closing '/', or "" for a bare name (the current folder).
std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows a chain of symbolic links at the last part of path. Returns 0 and the path of the thing
// at its end (which need not exist), or an errno value.
int ResolveLinks(const std::string& path, std::string& real) {
  std::string p = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      real = p;  // a new file (or a dangling link's target): created where the name points
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      real = p;
      return 0;
    }
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= link.size()) return ENAMETOOLONG;  // changed under us; give up
    link.resize(static_cast<size_t>(n));
    if (link.empty()) return ENOENT;
    p = link[0] == '/' ? link : FolderPart(p) + link;
  }
  return ELOOP;
}

// Six characters of [0-9A-Za-z] that differ from call to call and from process to process.
std::string RandomTag() {
  static const uint64_t seed = [] {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd() ^ static_cast<uint64_t>(::getpid());
  }();
  static std::atomic<uint64_t> counter{0};
  uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (counter.fetch_add(1) + 1);  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string tag(6, '0');
  for (char& c : tag) {
    c = kChars[z % 62];
    z /= 62;
  }
  return tag;
}

// An errno value that only says the storage cannot flush (some file systems): not a failure.
bool SyncUnsupported(int err) { return err == EINVAL || err == ENOTSUP || err == EOPNOTSUPP; }

bool WriteAll(int fd, const uint8_t* p, size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The temporary file's permissions and owner from the file it replaces. Returns 0 or an errno.
int CopyAccess(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    // Owner and group where allowed (root, or a group the user belongs to); else what we are.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  const mode_t want = old.st_mode & 07777;
  if (::fchmod(fd, want) == 0) return 0;
  const int err = errno;
  // A file system without permission bits gives every file the same ones; go on only when the new
  // file is no more open than the old one was.
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_mode & 0777 & ~want) == 0) return 0;
  return err;
}

std::atomic<void (*)(AtomicWriteStep)> g_step_hook{nullptr};
std::atomic<bool> g_named_only{false};

void Step(AtomicWriteStep s) {
  if (auto* hook = g_step_hook.load(std::memory_order_relaxed)) hook(s);
}

// Whether a nameless file can be given a name: through its /proc/self/fd entry, which needs no
// privilege (AT_EMPTY_PATH would need CAP_DAC_READ_SEARCH).
bool ProcFdAvailable() {
  static const bool available = ::access("/proc/self/fd", X_OK) == 0;
  return available;
}

// A nameless file in folder opened for writing, or -1 where the kernel or the file system has none
// (EOPNOTSUPP, EISDIR on old kernels, EINVAL, ...) or where it could not be named afterwards.
int OpenNameless(const std::string& folder, mode_t mode) {
  if (g_named_only.load(std::memory_order_relaxed) || !ProcFdAvailable()) return -1;
  return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives the nameless file fd the name name (which must not exist). Returns 0 or an errno.
int LinkNameless(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// The permission bits, then the bytes (in two halves, so a test may stop between them), then the
// flush. Returns 0 or an errno.
int FillFile(int fd, const struct stat* old, const uint8_t* data, size_t size) {
  if (old) {
    if (const int err = CopyAccess(fd, *old)) return err;
  }
  Step(AtomicWriteStep::Opened);
  const size_t half = size / 2;
  if (!WriteAll(fd, data, half)) return errno;
  Step(AtomicWriteStep::HalfWritten);
  if (!WriteAll(fd, data + half, size - half)) return errno;
  if (::fsync(fd) != 0 && !SyncUnsupported(errno)) return errno;
  Step(AtomicWriteStep::Flushed);
  return 0;
}

}  // namespace

void SetAtomicWriteTestHooks(void (*step)(AtomicWriteStep), bool named_only) {
  g_step_hook.store(step);
  g_named_only.store(named_only);
}

void WriteFileAtomic(const std::string& path, const uint8_t* data, size_t size) {
  auto fail = [&path](int err) {
    throw ImageFileError(ImageFileErrorKind::Write, "cannot save " + path + ": " + std::strerror(err), path, err);
  };
  if (path.empty() || path.back() == '/') fail(EISDIR);
  std::string real;
  if (const int err = ResolveLinks(path, real)) fail(err);
  struct stat old {};
  const bool exists = ::stat(real.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) fail(EISDIR);
  if (exists && !S_ISREG(old.st_mode)) fail(EINVAL);
  // A file the user may not write stays as it is, although its folder would let us replace it.
  if (exists && ::faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0) fail(errno);

  const std::string folder = FolderPart(real);
  // An existing file's bits are set before any byte is written; until then only we may read.
  const mode_t mode = exists ? 0600 : 0666;
  // A fresh hidden name for the temporary file: opened here (the named way) or linked (a nameless
  // file). Returns 0 or the errno of the last attempt.
  std::string tmp;
  auto hiddenName = [&](const std::function<int(const std::string&)>& make) {
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
      tmp = folder + ".kv" + RandomTag();
      err = make(tmp);
    }
    return err;
  };

  int err = 0;
  if (const int fd = OpenNameless(folder, mode); fd >= 0) {
    err = FillFile(fd, exists ? &old : nullptr, data, size);
    if (err == 0) {
      Step(AtomicWriteStep::Linking);
      // A new target takes the file's first name itself: nothing is left to rename.
      bool placed = false;
      if (!exists) {
        err = LinkNameless(fd, real);
        placed = err == 0;
        if (err == EEXIST) err = 0;  // made meanwhile by someone else: replaced as below
      }
      if (err == 0 && !placed) {
        err = hiddenName([fd](const std::string& name) { return LinkNameless(fd, name); });
        if (err == 0) {
          Step(AtomicWriteStep::Renaming);
          if (::rename(tmp.c_str(), real.c_str()) != 0) {
            err = errno;
            ::unlink(tmp.c_str());
          }
        }
      }
    }
    // Flushed before it was named: what close might report has no bearing on the saved bytes.
    ::close(fd);
    if (err != 0) fail(err);
  } else {
    int named = -1;
    err = hiddenName([&](const std::string& name) {
      named = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
      return named >= 0 ? 0 : errno;
    });
    if (err != 0) fail(err);
    err = FillFile(named, exists ? &old : nullptr, data, size);
    if (::close(named) != 0 && err == 0 && errno != EINTR) err = errno;
    if (err == 0) {
      Step(AtomicWriteStep::Renaming);
      if (::rename(tmp.c_str(), real.c_str()) != 0) err = errno;
    }
    if (err != 0) {
      ::unlink(tmp.c_str());
      fail(err);
    }
  }
  // The new name is on disk only once the folder is: flush it too.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

// ---- The message of a failed save ------------------------------------------------------------

namespace {

struct ErrnoText {
  int err;
  const char* text;
};

constexpr ErrnoText kErrnoTexts[] = {
    {EACCES, "アクセスが拒否されました。"},
    {EPERM, "この操作は許可されていません。"},
    {EROFS, "読み込み専用の場所です。"},
    {ENOSPC, "ディスクの空き容量が足りません。"},
    {EDQUOT, "ディスクの使用量の上限を超えました。"},
    {ENOENT, "保存先のフォルダがありません。"},
    {ENOTDIR, "保存先のフォルダ名が正しくありません。"},
    {EISDIR, "同じ名前のフォルダがあります。"},
    {EINVAL, "通常のファイルではありません。"},
    {ENAMETOOLONG, "ファイル名が長すぎます。"},
    {ELOOP, "シンボリックリンクをたどれません。"},
    {EIO, "入出力エラーが発生しました。"},
    {EFBIG, "ファイルが大きすぎます。"},
    {EMFILE, "開いているファイルが多すぎます。"},
    {ENFILE, "開いているファイルが多すぎます。"},
    {EBUSY, "ファイルが使用中です。"},
    {ETXTBSY, "ファイルが使用中です。"},
    {ENOMEM, "メモリが足りません。"},
};

}  // namespace

std::string SystemErrorText(int err) {
  for (const ErrnoText& t : kErrnoTexts)
    if (t.err == err) return t.text;
  return std::strerror(err);
}

std::string SaveFailureMessage(const std::string& chosen_path, const std::exception& e) {
  std::string reason;
  if (const auto* f = dynamic_cast<const ImageFileError*>(&e)) {
    if (f->SystemError() != 0) {
      reason = SystemErrorText(f->SystemError());
    } else {
      switch (f->Kind()) {
        case ImageFileErrorKind::TooLarge: reason = "画像が大きすぎて、この形式では保存できません。"; break;
        case ImageFileErrorKind::Invalid: reason = "保存できる画像がありません。"; break;
        default: reason = "画像を書き出せませんでした。"; break;
      }
    }
  } else if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e)) {
    reason = SystemErrorText(ENOMEM);
  } else {
    reason = "画像を書き出せませんでした。";
  }
  return "「" + chosen_path + "」を保存できませんでした。\n" + reason;
}

}  // namespace kavrin
