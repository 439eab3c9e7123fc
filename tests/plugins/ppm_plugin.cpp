// A small import plug-in for the tests of the plug-in host: reads binary portable pixmaps (P6, any
// maxval up to 255) as 24-bit bottom-up DIBs and portable greymaps (P5) as 8-bit top-down DIBs with
// a grey colour table. Built in several variants (see CMakeLists.txt) by these definitions:
//   PLUGIN_PADDED    text 0 " 00IN\t", filter "*.PIC", description with blanks around it
//   PLUGIN_ARCHIVE / PLUGIN_LOWER   text 0 "00AM" / "00in"
//   PLUGIN_VERSION   text 0 (default "00IN")
//   PLUGIN_FILTER    text 2 (default "*.ppm;*.pgm")
//   PLUGIN_NAME      text 3 (default "Portable pixmap")
//   PLUGIN_NO_IS_SUPPORTED / PLUGIN_NO_GET_PICTURE   leave that export out
//   PLUGIN_DECLINE   IsSupported answers 0
//   PLUGIN_FAIL_PICTURE  GetPicture answers an error
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/plugin_abi.h"

#if defined(PLUGIN_PADDED)
#define PLUGIN_VERSION " 00IN\t"
#define PLUGIN_FILTER "*.PIC"
#define PLUGIN_NAME "  Padded pictures\r\n"
#elif defined(PLUGIN_ARCHIVE)
#define PLUGIN_VERSION "00AM"
#elif defined(PLUGIN_LOWER)
#define PLUGIN_VERSION "00in"
#endif
#ifndef PLUGIN_VERSION
#define PLUGIN_VERSION "00IN"
#endif
#ifndef PLUGIN_FILTER
#define PLUGIN_FILTER "*.ppm;*.pgm"
#endif
#ifndef PLUGIN_NAME
#define PLUGIN_NAME "Portable pixmap"
#endif

namespace {

[[maybe_unused]] void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
[[maybe_unused]] void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads the next header number, skipping white space and comments.
[[maybe_unused]] bool Number(const std::vector<uint8_t>& d, size_t& pos, int& out) {
  for (;;) {
    while (pos < d.size() && (d[pos] == ' ' || d[pos] == '\n' || d[pos] == '\r' || d[pos] == '\t')) ++pos;
    if (pos < d.size() && d[pos] == '#') {
      while (pos < d.size() && d[pos] != '\n') ++pos;
      continue;
    }
    break;
  }
  if (pos >= d.size() || d[pos] < '0' || d[pos] > '9') return false;
  long v = 0;
  while (pos < d.size() && d[pos] >= '0' && d[pos] <= '9' && v < 100000) v = v * 10 + (d[pos++] - '0');
  out = static_cast<int>(v);
  return true;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t GetPluginInfo(int32_t number, char* buffer, int32_t length) {
  const char* text = number == 0 ? PLUGIN_VERSION : number == 2 ? PLUGIN_FILTER : number == 3 ? PLUGIN_NAME : "";
  if (length <= 0) return 0;
  std::snprintf(buffer, static_cast<size_t>(length), "%s", text);
  return static_cast<int32_t>(std::strlen(buffer));
}

#ifndef PLUGIN_NO_IS_SUPPORTED
__attribute__((visibility("default"))) int32_t IsSupported(const char* path, uintptr_t handle) {
  (void)path;
#ifdef PLUGIN_DECLINE
  (void)handle;
  return 0;
#else
  char magic[2] = {};
  if (pread(static_cast<int>(handle), magic, 2, 0) != 2) return 0;
  return magic[0] == 'P' && (magic[1] == '5' || magic[1] == '6') ? 1 : 0;
#endif
}
#endif

#ifndef PLUGIN_NO_GET_PICTURE
__attribute__((visibility("default"))) int32_t GetPicture(const char* path, intptr_t offset, uint32_t flag,
                                                          void** info, void** bits, SusieProgressCallback progress,
                                                          intptr_t user) {
  (void)offset;
  (void)progress;
  (void)user;
#ifdef PLUGIN_FAIL_PICTURE
  (void)path;
  (void)flag;
  (void)info;
  (void)bits;
  return 1;
#else
  if ((flag & 7) != 0) return 1;  // only file names
  FILE* f = std::fopen(path, "rb");
  if (!f) return 1;
  std::vector<uint8_t> d;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
  std::fclose(f);
  if (d.size() < 2 || d[0] != 'P' || (d[1] != '5' && d[1] != '6')) return 2;
  const bool colour = d[1] == '6';
  size_t pos = 2;
  int w = 0, h = 0, maxval = 0;
  if (!Number(d, pos, w) || !Number(d, pos, h) || !Number(d, pos, maxval)) return 2;
  ++pos;  // the single white-space byte after maxval
  if (w <= 0 || h <= 0 || maxval <= 0 || maxval > 255) return 2;
  const size_t channels = colour ? 3 : 1;
  const size_t srcStride = static_cast<size_t>(w) * channels;
  if (d.size() < pos + srcStride * static_cast<size_t>(h)) return 2;

  const size_t stride = (srcStride + 3) / 4 * 4;
  const size_t colours = colour ? 0 : 256;
  auto* head = static_cast<uint8_t*>(std::calloc(1, 40 + colours * 4));
  auto* rows = static_cast<uint8_t*>(std::calloc(1, stride * static_cast<size_t>(h)));
  if (!head || !rows) {
    std::free(head);
    std::free(rows);
    return 4;
  }
  Put32(head, 40);
  Put32(head + 4, static_cast<uint32_t>(w));
  // Colour pictures bottom-up (positive height), grey ones top-down (negative height).
  Put32(head + 8, static_cast<uint32_t>(colour ? h : -h));
  Put16(head + 12, 1);
  Put16(head + 14, colour ? 24 : 8);
  Put32(head + 32, static_cast<uint32_t>(colours));
  for (size_t i = 0; i < colours; ++i) head[40 + i * 4] = head[41 + i * 4] = head[42 + i * 4] = static_cast<uint8_t>(i);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = d.data() + pos + srcStride * static_cast<size_t>(y);
    uint8_t* o = rows + stride * static_cast<size_t>(colour ? h - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      if (colour) {
        o[x * 3 + 0] = static_cast<uint8_t>(s[x * 3 + 2] * 255 / maxval);
        o[x * 3 + 1] = static_cast<uint8_t>(s[x * 3 + 1] * 255 / maxval);
        o[x * 3 + 2] = static_cast<uint8_t>(s[x * 3 + 0] * 255 / maxval);
      } else {
        o[x] = static_cast<uint8_t>(s[x] * 255 / maxval);
      }
    }
  }
  *info = head;
  *bits = rows;
  return 0;
#endif
}
#endif

}  // extern "C"
