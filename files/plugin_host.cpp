/*
 * Registers import plug-ins with the C interface of plugin_abi.h, keeping each one's path,
 * lower-cased filter and description in three parallel lists. From those lists it builds dialog
 * filter text and picks the plug-in for a file's extension. A plug-in library is opened only for
 * one registration or one read and is closed when that call returns. A picture comes back as two
 * malloc blocks, which are checked, packed into one DIB and decoded.
 */
#include "files/plugin_host.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "files/image_files.h"
#include "files/plugin_abi.h"

namespace kavrin {
namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string s) {
  for (char& c : s) c = AsciiLower(c);
  return s;
}

// A library loaded for the length of one use.
class Library {
 public:
  // RTLD_NOW resolves every symbol at load time, so a plug-in with unresolved symbols fails here;
  // RTLD_LOCAL keeps its symbols from other libraries.
  explicit Library(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  // Function pointers obtained from Find are valid only while this object lives.
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  bool Loaded() const { return handle_ != nullptr; }
  template <typename F>
  F Find(const char* name) const {
    return handle_ ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
  }

 private:
  void* handle_;
};

// GetPluginInfo's text for one number (80-byte buffer, always terminated here).
std::string PluginInfo(SusieGetPluginInfoFunc info, int32_t number) {
  char buffer[80] = {};
  info(number, buffer, static_cast<int32_t>(sizeof buffer));
  // The buffer starts zero-filled, and its last byte is forced to a terminator in case the plug-in
  // filled all 80 bytes.
  buffer[sizeof buffer - 1] = '\0';
  return std::string(buffer);
}

// The DIB header fields are little-endian and are read byte by byte, whatever the host's byte
// order.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void BrokenBlocks(const char* what) {
  throw ImageFileError(ImageFileErrorKind::Broken, std::string("plug-in picture: ") + what);
}

struct FreeBlock {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

// Strips every byte up to and including space, control characters among them, from both ends. The
// unsigned cast keeps bytes of 0x80 and above. For example, "  00IN\n" becomes "00IN".
std::string TrimBlanks(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

bool RegisterSusiePlugin(SusieLists& lists, const std::string& path) {
  try {
    Library lib(path);
    if (!lib.Loaded()) return false;
    auto info = lib.Find<SusieGetPluginInfoFunc>("GetPluginInfo");
    if (!info) return false;
    if (TrimBlanks(PluginInfo(info, 0)) != "00IN") return false;
    std::string filter = LowerAscii(PluginInfo(info, 2));
    std::string name = TrimBlanks(PluginInfo(info, 3));
    // All three lists grow together, so entry k of each belongs to the same plug-in.
    lists.SusiePaths.reserve(lists.SusiePaths.size() + 1);
    lists.SusieFilters.reserve(lists.SusieFilters.size() + 1);
    lists.SusieNames.reserve(lists.SusieNames.size() + 1);
    lists.SusiePaths.push_back(path);
    lists.SusieFilters.push_back(std::move(filter));
    lists.SusieNames.push_back(std::move(name));
    return true;
  } catch (...) {
    return false;
  }
}

int RegisterSusieFolder(SusieLists& lists, const std::string& folder) {
  if (folder.empty()) return 0;
  std::vector<std::string> names;
  std::error_code ec;
  // A directory error stops the listing, and the plug-ins found so far are still registered.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 4 || LowerAscii(name.substr(name.size() - 4)) != ".spi") continue;
    std::error_code fe;
    if (it->is_directory(fe)) continue;
    names.push_back(name);
  }
  // Sorting makes the registration order fixed. The order matters because FindSusiePlugin takes
  // the last plug-in whose filter matches.
  std::sort(names.begin(), names.end());
  // folder.back() is safe here because an empty folder returned earlier.
  const std::string base = folder.back() == '/' ? folder : folder + "/";
  int registered = 0;
  for (const std::string& n : names)
    if (RegisterSusiePlugin(lists, base + n)) ++registered;
  return registered;
}

std::string SusieOpenFilter(const SusieLists& lists) {
  const size_t n = std::min(lists.SusieFilters.size(), lists.SusieNames.size());
  // Each plug-in's filter and a ';' are appended directly to the built-in text. Then comes one
  // "|name (filter)|filter" pair per plug-in, for example "|MAG (*.mag)|*.mag".
  std::string out = kSusieFilterBuiltIn;
  for (size_t k = 0; k < n; ++k) out += lists.SusieFilters[k] + ";";
  for (size_t k = 0; k < n; ++k)
    out += "|" + lists.SusieNames[k] + " (" + lists.SusieFilters[k] + ")|" + lists.SusieFilters[k];
  return out;
}

std::vector<DialogFilterEntry> SplitDialogFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<DialogFilterEntry> out;
  // Parts are taken in description/pattern pairs, and an unpaired last part is dropped. For
  // example, "Pictures|*.bmp;*.jpg;" gives one entry, "Pictures", with the patterns *.bmp and
  // *.jpg; the empty pattern after the last ';' is dropped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    DialogFilterEntry e;
    e.description = parts[i];
    const std::string& p = parts[i + 1];
    size_t s = 0;
    for (;;) {
      const size_t semi = p.find(';', s);
      std::string one = p.substr(s, semi == std::string::npos ? std::string::npos : semi - s);
      if (!one.empty()) e.patterns.push_back(std::move(one));
      if (semi == std::string::npos) break;
      s = semi + 1;
    }
    out.push_back(std::move(e));
  }
  return out;
}

bool SusieFilterMatches(const std::string& filter, const std::string& extension) {
  const size_t stars = static_cast<size_t>(std::count(filter.begin(), filter.end(), '*'));
  if (stars == 0) return false;
  // With one star, the text after the first character is compared whole: "*.mag" matches ".mag".
  if (stars == 1) return filter.compare(1, std::string::npos, extension) == 0;
  const size_t n = filter.size();
  size_t star = std::string::npos;  // position of the latest "*"
  for (size_t i = 0; i < n; ++i) {
    if (filter[i] == '*') star = i;
    if (star == std::string::npos) continue;
    // For "*.pic;*.mag" and ".mag", the ';' at index 5 tests ".pic", and index 9 (n − 2) tests the
    // text after the star at 6, ".mag", which matches.
    if (filter[i] == ';' && filter.compare(star + 1, i - star - 1, extension) == 0) return true;
    if (i + 2 == n && filter.compare(star + 1, std::string::npos, extension) == 0) return true;
  }
  return false;
}

int FindSusiePlugin(const SusieLists& lists, const std::string& path) {
  const std::string ext = LowerExtension(path);
  const size_t n = std::min(lists.SusiePaths.size(), lists.SusieFilters.size());
  int chosen = -1;
  for (size_t k = 0; k < n; ++k)
    if (SusieFilterMatches(lists.SusieFilters[k], ext)) chosen = static_cast<int>(k);
  return chosen;
}

const char* SusieReadResult::Message() const {
  switch (status) {
    case SusieReadStatus::Ok:
    // LoadFailed gives empty text, like Ok. Every status not listed falls through to the generic
    // read error.
    case SusieReadStatus::LoadFailed:
      return "";
    case SusieReadStatus::NoIsSupported:
      return kMsgSusieNoIsSupported;
    case SusieReadStatus::NoGetPicture:
      return kMsgSusieNoGetPicture;
    default:
      return kMsgPluginReadError;
  }
}

bool SusieReadResult::OwnerMessage() const {
  // Only these three statuses return true.
  return status == SusieReadStatus::NoPlugin || status == SusieReadStatus::Declined ||
         status == SusieReadStatus::Failed;
}

Bitmap DecodeDibBlocks(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
  if (!info || infoSize < 40) BrokenBlocks("no information header");
  const uint32_t hsize = U32(info);
  // hsize may exceed 40 for the longer header versions; all of its bytes are copied into the
  // packed DIB.
  if (hsize < 40 || hsize > infoSize) BrokenBlocks("bad header size");
  // Width and height are read as signed 32-bit values. A negative height marks top-down rows, so
  // its magnitude is the row count.
  const int64_t width = static_cast<int32_t>(U32(info + 4));
  const int64_t height = static_cast<int32_t>(U32(info + 8));
  const uint32_t bpp = U16(info + 14);
  const uint32_t compression = U32(info + 16);
  const uint32_t sizeImage = U32(info + 20);
  const uint32_t colorsUsed = U32(info + 32);
  if (width <= 0 || height == 0) BrokenBlocks("bad size");
  const int64_t rows = height < 0 ? -height : height;
  if (width * rows > Bitmap::MaxPixels) throw ImageFileError(ImageFileErrorKind::TooLarge, "plug-in picture too large");

  size_t head = hsize;
  // With a 40-byte header, compression 3 is followed by three 4-byte masks and compression 6 by
  // four.
  if (hsize == 40 && (compression == 3 || compression == 6)) head += compression == 6 ? 16 : 12;
  size_t colors = 0;
  if (bpp <= 8) {
    const size_t full = size_t{1} << bpp;
    // With 8 bits per pixel or fewer, a zero colours-used count means a full table: 4 bpp gives 16
    // entries, or 64 bytes. A larger count is capped at the full table.
    colors = colorsUsed == 0 ? full : std::min<size_t>(colorsUsed, full);
  }
  const size_t infoNeeded = head + colors * 4;
  if (infoNeeded > infoSize) BrokenBlocks("colour table cut short");

  size_t pixelBytes = 0;
  // Compressions 1 and 2 are the RLE formats, whose byte count cannot be derived from the size.
  if (compression == 1 || compression == 2) {  // RLE: as many bytes as the header says, else the block
    pixelBytes = sizeImage != 0 ? std::min<size_t>(sizeImage, bitsSize) : bitsSize;
  } else {
    // Rows are padded to 4 bytes. For example, a width of 3 at 24 bpp gives (72 + 31) / 32 × 4 =
    // 12 bytes per row.
    const uint64_t stride = (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4;
    const uint64_t need = stride * static_cast<uint64_t>(rows);
    if (need > bitsSize) BrokenBlocks("pixel rows cut short");
    pixelBytes = static_cast<size_t>(need);
  }
  if (!bits && pixelBytes != 0) BrokenBlocks("no pixel rows");

  // One packed DIB: header (with its masks), the colour table the pixels use, the rows.
  std::vector<uint8_t> packed(infoNeeded + pixelBytes);
  std::memcpy(packed.data(), info, infoNeeded);
  // Offset 32 is the colours-used count. Zeroing it keeps the decoder from expecting a colour
  // table that the packed copy does not contain.
  if (bpp > 8) std::memset(packed.data() + 32, 0, 4);  // no colour table follows in the packed copy
  if (pixelBytes != 0) std::memcpy(packed.data() + infoNeeded, bits, pixelBytes);
  return DecodePackedDib(packed.data(), packed.size());
}

SusieReadResult ReadWithSusiePlugin(const SusieLists& lists, const std::string& path) {
  SusieReadResult r;
  try {
    const int k = FindSusiePlugin(lists, path);
    if (k < 0) {
      r.status = SusieReadStatus::NoPlugin;
      return r;
    }
    Library lib(lists.SusiePaths[static_cast<size_t>(k)]);
    if (!lib.Loaded()) {
      r.status = SusieReadStatus::LoadFailed;
      return r;
    }
    auto isSupported = lib.Find<SusieIsSupportedFunc>("IsSupported");
    if (!isSupported) {
      r.status = SusieReadStatus::NoIsSupported;
      return r;
    }
    // IsSupported gets a descriptor of its own. The descriptor is closed before GetPicture, which
    // is given only the path.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      r.status = SusieReadStatus::Failed;
      return r;
    }
    const int32_t supported = isSupported(path.c_str(), static_cast<uintptr_t>(fd));
    ::close(fd);
    if (supported == 0) {
      r.status = SusieReadStatus::Declined;
      return r;
    }
    auto getPicture = lib.Find<SusieGetPictureFunc>("GetPicture");
    if (!getPicture) {
      r.status = SusieReadStatus::NoGetPicture;
      return r;
    }
    void* infoBlock = nullptr;
    void* bitsBlock = nullptr;
    const int32_t rc = getPicture(path.c_str(), 0, 0, &infoBlock, &bitsBlock, nullptr, 0);
    // Both blocks are owned from here on, so they are freed on every later return or throw.
    std::unique_ptr<void, FreeBlock> info(infoBlock), bits(bitsBlock);
    if (rc != 0 || !info) {
      r.status = SusieReadStatus::Failed;
      return r;
    }
    // The interface passes no block lengths, so the allocator's usable size of each block bounds
    // the reads in DecodeDibBlocks.
    r.picture = DecodeDibBlocks(static_cast<const uint8_t*>(info.get()), malloc_usable_size(info.get()),
                                static_cast<const uint8_t*>(bits.get()), bits ? malloc_usable_size(bits.get()) : 0);
    r.status = SusieReadStatus::Ok;
  } catch (...) {
    // Any exception, including an ImageFileError from decoding, leaves an empty picture and
    // Failed.
    r.picture.Clear();
    r.status = SusieReadStatus::Failed;
  }
  return r;
}

}  // namespace kavrin
