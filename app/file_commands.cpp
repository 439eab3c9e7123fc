/*
 * Implements the window-free logic of the file commands. This covers path splitting and file
 * tests, the filter texts of the open and save dialogs, and reading a picture either through the
 * built-in readers or through a registered plug-in reader. It also takes a picture in as the
 * document, handles the new-image size fields, chooses the save writer and provides a temporary
 * folder for save previews. The plug-in reader is one process-wide value: SetPluginPictureReader
 * replaces it and ReadPictureFile copies it, both under the same mutex.
 */
#include "app/file_commands.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>

#include "app/document.h"
#include "files/save_options.h"
#include "files/ini_file.h"

namespace kavrin {

namespace {

constexpr const char* kTitleWarning = "警告";
constexpr const char* kTitleMessage = "メッセージ";

// Only A to Z change, so the bytes of multi-byte characters pass through untouched.
std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Empty fields are kept: "a||b" gives "a", "", "b", and an empty string gives one empty field.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// A decimal integer with an optional sign after leading blanks; nothing may follow.
std::optional<int64_t> ParseInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Blank or sign-only text fails. Unlike ParseEditNumber, trailing blanks also fail, as any other
  // non-digit does.
  if (i >= text.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // The limit is one past INT32_MAX so that INT32_MIN gets through. The range check after the
    // sign then rejects +2147483648.
    if (v > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  v = negative ? -v : v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return v;
}

std::mutex& PluginMutex() {
  // Function-local statics are created on first use. The reader below is read and written only
  // while this mutex is held.
  static std::mutex m;
  return m;
}
PluginPictureReader& PluginReader() {
  static PluginPictureReader r;
  return r;
}

}  // namespace

// ---- Window caption ----------------------------------------------------------------------------

std::string DocumentCaption(const std::string& path) { return std::string(kProgramCaption) + " - [" + path + "]"; }

// ---- Paths -------------------------------------------------------------------------------------

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // The folder keeps its trailing slash: "/a/b.png" gives "/a/", and a bare name gives an empty
  // folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "/a.d/file" comes back unchanged.
  if (dot == std::string::npos || dot < start) return path;
  return path.substr(0, dot);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // Only regular files count, so a folder or an empty path gives false.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSizeOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

// ---- Open --------------------------------------------------------------------------------------

std::string OpenFilterText(const std::vector<std::string>& names, const std::vector<std::string>& filters) {
  // Extra entries in the longer list are ignored. With one name "PNG" and filter "*.PNG", the text
  // is the base, then "*.png;", then "|PNG (*.png)|*.png".
  const size_t n = std::min(names.size(), filters.size());
  std::string text = kOpenFilterBase;
  for (size_t i = 0; i < n; ++i) text += AsciiLower(filters[i]) + ";";
  for (size_t i = 0; i < n; ++i) {
    const std::string f = AsciiLower(filters[i]);
    text += "|" + names[i] + " (" + f + ")|" + f;
  }
  return text;
}

std::vector<std::string> DialogNameFilters(const std::string& filterText) {
  const std::vector<std::string> parts = Split(filterText, '|');
  std::vector<std::string> out;
  // Fields pair up as a caption followed by its pattern list. A trailing caption with no patterns
  // gets "*".
  for (size_t i = 0; i < parts.size(); i += 2) {
    std::string caption = Trim(parts[i]);
    const std::string patternText = i + 1 < parts.size() ? parts[i + 1] : std::string();
    if (caption.empty() && patternText.empty()) continue;
    // A bracketed list at the end of the caption is replaced by the entry's own patterns.
    if (!caption.empty() && caption.back() == ')') {
      const size_t open = caption.find_last_of('(');
      if (open != std::string::npos) caption = Trim(caption.substr(0, open));
    }
    std::string patterns;
    for (const std::string& p : Split(patternText, ';')) {
      const std::string t = Trim(p);
      if (t.empty()) continue;
      if (!patterns.empty()) patterns += ' ';
      patterns += t;
    }
    if (patterns.empty()) patterns = "*";
    // For example, "Pictures (*.bmp)" with "*.bmp; *.png" becomes "Pictures (*.bmp *.png)".
    out.push_back(caption + " (" + patterns + ")");
  }
  return out;
}

void SetPluginPictureReader(PluginPictureReader reader) {
  std::lock_guard<std::mutex> lock(PluginMutex());
  PluginReader() = std::move(reader);
}

OpenResult ReadPictureFile(const std::string& path, const PathState& plugins, uint32_t window_rgb) {
  OpenResult r;
  if (!FileExists(path)) {
    r.status = OpenStatus::Missing;
    r.message = kMsgFileMissing;
    // A missing file gets the warning title, a failure gets the message title, and an opened file
    // gets none.
    r.title = kTitleWarning;
    return r;
  }
  r.title = kTitleMessage;
  if (ReaderForPath(path) == ImageFormat::None) {
    PluginPictureReader reader;
    {
      std::lock_guard<std::mutex> lock(PluginMutex());
      // The reader is copied under the lock and called after the lock is released, so the plug-in
      // call runs outside it.
      reader = PluginReader();
    }
    // Status and message are set to plug-in failure first, so each early return below reports it.
    r.status = OpenStatus::PluginFailed;
    r.message = kMsgPluginReadError;
    if (!reader) return r;
    try {
      PluginReadResult got = reader(plugins, path);
      if (!got.ok || got.image.Empty()) {
        if (!got.message.empty()) r.message = got.message;
        r.plainBox = got.plainBox;
        return r;
      }
      // A plug-in picture gets a mask of all 255, that is, no selection.
      r.picture.mask.SetSize(got.image.Width(), got.image.Height(), 255, 255, 255);
      r.picture.image = std::move(got.image);
    } catch (...) {  // a plug-in that fails in any other way: the same message
      r.picture = LoadedImage{};
      return r;
    }
    r.status = OpenStatus::Opened;
    r.message.clear();
    r.title.clear();
    return r;
  }
  try {
    r.picture = ReadImageFile(path, window_rgb);
  } catch (const ImageFileError& e) {
    r.picture = LoadedImage{};
    if (e.Kind() == ImageFileErrorKind::Missing) {  // gone between the test and the read
      r.status = OpenStatus::Missing;
      r.message = kMsgFileMissing;
      r.title = kTitleWarning;
    } else {
      r.status = OpenStatus::ReadFailed;
      r.message = kMsgReadError;
    }
    return r;
  } catch (const std::exception&) {  // out of memory and the like
    r.picture = LoadedImage{};
    r.status = OpenStatus::ReadFailed;
    r.message = kMsgReadError;
    return r;
  }
  r.status = OpenStatus::Opened;
  r.title.clear();
  return r;
}

void TakeOpenedPicture(MainState& st, const std::string& path, LoadedImage&& picture) {
  Bitmap backup = picture.image;  // the copy first: when it fails nothing has changed
  st.DocImage = std::move(picture.image);
  st.DocMask = std::move(picture.mask);
  st.BackupImage = std::move(backup);
  st.ImagePath = path;
  st.SavePath = path;
}

// ---- New ---------------------------------------------------------------------------------------

std::string NewSizeText(int32_t width, int32_t height) {
  return std::to_string(NewSizeEstimate(width, height)) + " KByte";
}

std::optional<int32_t> NewSizeFromEdit(const std::string& text) {
  // Empty text gives nothing. Text that is not an integer, including one beyond the 32-bit range,
  // gives 1. Anything else is clamped to kNewSizeMin..kNewSizeMax.
  if (text.empty()) return std::nullopt;
  const std::optional<int64_t> v = ParseInteger(text);
  if (!v) return 1;
  return static_cast<int32_t>(std::clamp<int64_t>(*v, kNewSizeMin, kNewSizeMax));
}

// ---- Save --------------------------------------------------------------------------------------

std::string SaveDefaultExt(int32_t filterIndex) {
  // The filter index counts from 1, and any other index gives no default extension.
  switch (filterIndex) {
    case 1: return "bmp";
    case 2: return "jpg";
    case 3: return "png";
    case 4: return "gif";
    default: return "";
  }
}

SaveWriter SaveWriterFor(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".bmp") return SaveWriter::Bitmap;
  if (ext == ".jpg") return SaveWriter::Jpeg;
  if (ext == ".png") return SaveWriter::Png;
  if (ext == ".gif") return SaveWriter::Gif;
  return SaveWriter::None;
}

SaveAsStart SaveAsStartFor(const std::string& savePath) {
  // With no saved path, a default-constructed start is returned.
  if (savePath.empty()) return {};
  return {FolderOf(savePath), WithoutExtension(savePath)};
}

// ---- The save options dialogs ---------------------------------------------------------------

PreviewFolder::PreviewFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp replaces the six X's with a unique suffix and creates the folder. If it fails, path_
  // stays empty: File then returns an empty string, and Remove and the destructor do nothing.
  std::string templ = (base / "kavrin-preview-XXXXXX").string();
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) != nullptr) path_ = buf.data();
}

PreviewFolder::~PreviewFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  // Removes the folder and everything in it. Errors go to ec and are ignored.
  std::filesystem::remove_all(path_, ec);
}

std::string PreviewFolder::File(const char* name) const {
  return path_.empty() ? std::string() : JoinPath(path_, name);
}

void PreviewFolder::Remove(const char* name) const {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(File(name), ec);
}

std::string BeforeSizeCaption(int64_t size) { return "圧縮処理前 [サイズ : " + std::to_string(size) + " byte]"; }
std::string AfterSizeCaption(int64_t size) { return "圧縮処理後 [サイズ : " + std::to_string(size) + " byte]"; }

std::string DownloadEstimateText(int64_t size, int32_t speedIndex) {
  return DownloadTimeText(DownloadSeconds(size, speedIndex));
}

int32_t IntFromText(const std::string& text, int32_t fallback) {
  const std::optional<int64_t> v = ParseInteger(text);
  // Any text ParseInteger rejects, including "12 " with a trailing blank, gives fallback.
  return v ? static_cast<int32_t>(*v) : fallback;
}

GifWriteOptions GifOptionsFor(int32_t ditherIndex, int32_t useTransparent, const std::string& xText,
                              const std::string& yText) {
  GifWriteOptions o;
  o.dither = ditherIndex;
  o.transparent = useTransparent == 1;
  // The coordinates are read only when transparency is on. Otherwise trans_x and trans_y keep the
  // defaults of GifWriteOptions.
  if (o.transparent) {
    o.trans_x = IntFromText(xText, 0);
    o.trans_y = IntFromText(yText, 0);
  }
  return o;
}

}  // namespace kavrin
