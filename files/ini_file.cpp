/*
 * Keeps a settings file as ordered sections of ordered entries, so that Text writes back every
 * line it read, comments and blank lines included; an entry with an empty key holds such a raw
 * line, and lines before the first header form an unnamed first section. Load reads the bytes,
 * treats text that is not valid UTF-8 as CP932 and converts it, then parses it. Lookups ignore
 * ASCII case and take the first match. Writes change only memory until Save replaces the file
 * through WriteFileAtomic. ConfigDir and DataDir choose folders from environment variables and
 * build settings.
 */
#include "files/ini_file.h"

#include "files/image_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iconv.h>
#include <fstream>
#include <sstream>

namespace kavrin {
namespace {

// Only ASCII letters are folded; bytes of 0x80 and above must match exactly, so non-ASCII section
// and key names are case-sensitive.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Rejects overlong forms, surrogates, values past U+10FFFF and sequences cut off at the end:
// "\xC0\x80" decodes to 0 with len 2, which is below 0x80, so it fails. Pure ASCII always passes
// and is never converted.
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// Text of a settings file written by the program's older Windows builds: CP932 to UTF-8.
// Bytes that are not CP932 either become U+FFFD.
std::string Cp932ToUtf8(const std::string& in) {
  // When the converter cannot be opened the bytes are returned unchanged.
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return in;
  std::string out;
  out.reserve(in.size() * 3 / 2 + 16);
  char buf[4096];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  // E2BIG only means buf is full, so the loop goes round again; any other error skips one input
  // byte.
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof(buf);
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // The converted part is appended before the error is checked, so text before a bad byte is
    // kept.
    out.append(buf, sizeof(buf) - dstLeft);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // An invalid or incomplete sequence: replace one byte and go on.
      out += "\xEF\xBF\xBD";
      ++src;
      --srcLeft;
    }
  }
  iconv_close(cd);
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A line may start with byte-order marks (files joined by other tools), also among its leading
// blanks: they are not text. All of them go, wherever they stand before the first other character,
// so that a line reads the same when it is written back without its leading blanks (a key line is
// written as key=value): otherwise "\t<BOM>[a=b]" would be a key here and a section once rewritten.
void StripBoms(std::string& line) {
  // Blanks stay and only the marks go: "\t\xEF\xBB\xBF[a]" becomes "\t[a]", which Trim then sees
  // as a section header.
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
    } else if (line.size() - i >= 3 && static_cast<unsigned char>(line[i]) == 0xEF &&
               static_cast<unsigned char>(line[i + 1]) == 0xBB && static_cast<unsigned char>(line[i + 2]) == 0xBF) {
      line.erase(i, 3);
    } else {
      break;
    }
  }
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

// The first section whose name matches wins; later duplicates are kept for Text but never reached
// by lookups.
IniFile::Section* IniFile::Find(const std::string& section) {
  for (auto& s : sections_)
    if (EqualNoCase(s.name, section)) return &s;
  return nullptr;
}
const IniFile::Section* IniFile::Find(const std::string& section) const {
  for (const auto& s : sections_)
    if (EqualNoCase(s.name, section)) return &s;
  return nullptr;
}

// Headers are tested on the trimmed line and their names trimmed, so "[ Main ]" names "Main". A
// key line needs an '=' and must not start with ';' after trimming; the key is trimmed but the
// value is kept verbatim after the first '=', so "a = b" gives key "a" and value " b". "=x" has an
// empty key and stays a raw line.
void IniFile::ParseText(const std::string& text) {
  sections_.clear();
  std::istringstream in(text);
  std::string line;
  Section* cur = nullptr;
  Section preamble;  // lines before the first section are kept
  while (std::getline(in, line)) {
    StripBoms(line);
    // The '\r' of a CRLF line goes here so that it never ends a value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = Trim(line);
    if (!t.empty() && t.front() == '[' && t.back() == ']') {
      sections_.push_back({Trim(t.substr(1, t.size() - 2)), {}});
      cur = &sections_.back();
      continue;
    }
    Section& target = cur ? *cur : preamble;
    const size_t eq = line.find('=');
    if (!t.empty() && t[0] != ';' && eq != std::string::npos) {
      std::string key = Trim(line.substr(0, eq));
      if (!key.empty()) {
        target.entries.push_back({key, line.substr(eq + 1)});
        continue;
      }
    }
    target.entries.push_back({"", line});
  }
  // The preamble is added only when it has lines, at the front, after the loop.
  if (!preamble.entries.empty()) sections_.insert(sections_.begin(), Section{"", preamble.entries});
}

std::string SettingsTextToUtf8(const std::string& bytes) {
  return IsValidUtf8(bytes) ? bytes : Cp932ToUtf8(bytes);
}

// sections_ is cleared first, so a failed load leaves no old settings; an empty file still returns
// true.
bool IniFile::Load() {
  sections_.clear();
  if (path_.empty()) return false;
  std::ifstream f(path_, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  std::string text = ss.str();
  ParseText(SettingsTextToUtf8(text));
  return true;
}

// The unnamed first section is written without a header; any other unnamed one gets "[]". Each
// line ends in "\n", so a CRLF file comes back with LF, and key lines lose the blanks around the
// key but not the value's.
std::string IniFile::Text() const {
  std::string out;
  for (const auto& s : sections_) {
    if (!s.name.empty() || &s != &sections_.front()) out += "[" + s.name + "]\n";
    for (const auto& e : s.entries) {
      if (e.key.empty())
        out += e.value + "\n";
      else
        out += e.key + "=" + e.value + "\n";
    }
  }
  return out;
}

// An empty path returns false without setting failure. Folder creation errors are ignored here; if
// the folder is still missing, WriteFileAtomic fails and that failure is reported.
bool IniFile::Save(std::string* failure) const {
  if (path_.empty()) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path_);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string text = Text();
  try {
    WriteFileAtomic(path_, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  } catch (const std::exception& e) {
    if (failure) *failure = SaveFailureMessage(path_, e);
    return false;
  }
  return true;
}

bool IniFile::SectionExists(const std::string& section) const { return Find(section) != nullptr; }

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  const Section* s = Find(section);
  if (!s) return false;
  for (const auto& e : s->entries)
    if (!e.key.empty() && EqualNoCase(e.key, key)) return true;
  return false;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const Section* s = Find(section);
  if (!s) return def;
  for (const auto& e : s->entries)
    if (!e.key.empty() && EqualNoCase(e.key, key)) return e.value;
  return def;
}

// "$FF" and "0xFF" read as hex 255, anything else as decimal. Trailing text, overflow or a value
// outside int32 gives def: "12abc" stops at 'a', and "0x" alone is too short for the hex branch,
// so decimal stops at 'x'.
int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
  const std::string v = Trim(ReadString(section, key, ""));
  if (v.empty()) return def;
  const char* p = v.c_str();
  char* end = nullptr;
  errno = 0;
  long long n;
  if (v[0] == '$') {
    n = std::strtoll(p + 1, &end, 16);
    if (end == p + 1) return def;
  } else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    n = std::strtoll(p + 2, &end, 16);
    if (end == p + 2) return def;
  } else {
    n = std::strtoll(p, &end, 10);
    if (end == p) return def;
  }
  if (*end != '\0' || errno == ERANGE || n > 2147483647LL || n < -2147483648LL) return def;
  return static_cast<int32_t>(n);
}

// A missing section is appended under the given spelling; an existing key keeps its own spelling
// and only its value changes.
void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (auto& e : s->entries)
    if (!e.key.empty() && EqualNoCase(e.key, key)) {
      e.value = value;
      return;
    }
  // New keys go after the last key of the section (before trailing blank lines).
  auto pos = s->entries.end();
  while (pos != s->entries.begin() && (pos - 1)->key.empty() && Trim((pos - 1)->value).empty()) --pos;
  s->entries.insert(pos, {key, value});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

// Only the first matching section is erased, and "" matches the unnamed preamble.
void IniFile::EraseSection(const std::string& section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it)
    if (EqualNoCase(it->name, section)) {
      sections_.erase(it);
      return;
    }
}

// Unnamed sections, the preamble and "[]", are left out.
std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> out;
  for (const auto& s : sections_)
    if (!s.name.empty()) out.push_back(s.name);
  return out;
}

std::vector<std::string> IniFile::Keys(const std::string& section) const {
  std::vector<std::string> out;
  if (const Section* s = Find(section))
    for (const auto& e : s->entries)
      if (!e.key.empty()) out.push_back(e.key);
  return out;
}

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

// KAVRIN_HOME is used as it stands, the others get a "kavrin" folder; empty variables are skipped,
// and with none set the result is a relative path.
std::string ConfigDir() {
  if (const char* h = std::getenv("KAVRIN_HOME"); h && *h) return h;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return JoinPath(x, "kavrin");
  if (const char* home = std::getenv("HOME"); home && *home) return JoinPath(JoinPath(home, ".config"), "kavrin");
  return ".kavrin";
}

// Each candidate is returned only if it is a folder; the final fallback is returned unchecked.
std::string DataDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const char* h = std::getenv("KAVRIN_HOME"); h && *h) {
    const std::string d = JoinPath(h, "resources");
    if (fs::is_directory(d, ec)) return d;
  }
#ifdef KAVRIN_DATA_FROM_BIN
  // An installed program: the data folder at its place relative to the program's own folder.
  if (const fs::path exe = fs::read_symlink("/proc/self/exe", ec); !ec && !exe.empty()) {
    // lexically_normal folds "..", so "/opt/k/bin" with "../share" gives "/opt/k/share".
    const fs::path d = (exe.parent_path() / KAVRIN_DATA_FROM_BIN).lexically_normal();
    if (fs::is_directory(d, ec)) return d.string();
  }
#endif
#ifdef KAVRIN_BUILD_DATA_DIR
  {
    const std::string d = KAVRIN_BUILD_DATA_DIR;
    if (fs::is_directory(d, ec)) return d;
  }
#endif
#ifdef KAVRIN_INSTALL_DATA_DIR
  return KAVRIN_INSTALL_DATA_DIR;
#else
  return "/usr/share/kavrin/resources";
#endif
}

}  // namespace kavrin
