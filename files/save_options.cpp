/*
 * Reads and writes the three save dialogs' sections of the options file through IniFile, and turns
 * a file size and line-speed choice into a download-time text. Each Read function starts from its
 * struct's defaults, and each Write function sets every key of one section. Load and Store wrap
 * those around a single file. Store opens the existing file first, so the other sections are kept
 * when it saves.
 */
#include "files/save_options.h"

#include <cstdio>

namespace kavrin {

const char* const kLineSpeedItems[kLineSpeedCount] = {"14400 bps", "28800 bps", "33600 bps", "56000 bps",
                                                      "64000 bps", "128 K bps", "256 K bps", "640 K bps"};
// Each entry is the matching item's bit rate divided by 8, so 14400 / 8 = 1800. It must stay in
// the same order as kLineSpeedItems.
const int32_t kLineSpeedBytesPerSecond[kLineSpeedCount] = {1800, 3600, 4200, 7000, 8000, 16000, 32000, 80000};

std::string SaveOptionsPath() { return JoinPath(ConfigDir(), kSaveOptionsFileName); }

GifSaveOptions ReadGifSaveOptions(const IniFile& ini) {
  GifSaveOptions o;
  // The struct's default is passed as ReadInteger's fallback, so a missing key leaves that default
  // unchanged.
  o.AutoPreview = ini.ReadInteger("gif", "gifPreview", o.AutoPreview);
  o.SpeedIndex = ini.ReadInteger("gif", "gifSpeed", o.SpeedIndex);
  o.DitherIndex = ini.ReadInteger("gif", "gifDither", o.DitherIndex);
  o.UseTransparent = ini.ReadInteger("gif", "gifTrans", o.UseTransparent);
  return o;
}

JpegSaveOptions ReadJpegSaveOptions(const IniFile& ini) {
  JpegSaveOptions o;
  o.AutoPreview = ini.ReadInteger("jpg", "jpgPreview", o.AutoPreview);
  o.SpeedIndex = ini.ReadInteger("jpg", "jpgSpeed", o.SpeedIndex);
  o.Quality = ini.ReadInteger("jpg", "jpgPercent", o.Quality);
  return o;
}

PngSaveOptions ReadPngSaveOptions(const IniFile& ini) {
  PngSaveOptions o;
  o.Compress = ini.ReadInteger("png", "pngCompress", o.Compress);
  o.Interlace = ini.ReadInteger("png", "pngInterlace", o.Interlace);
  o.Alpha = ini.ReadInteger("png", "pngAlpha", o.Alpha);
  return o;
}

void WriteGifSaveOptions(IniFile& ini, const GifSaveOptions& o) {
  ini.WriteInteger("gif", "gifPreview", o.AutoPreview);
  ini.WriteInteger("gif", "gifSpeed", o.SpeedIndex);
  ini.WriteInteger("gif", "gifDither", o.DitherIndex);
  ini.WriteInteger("gif", "gifTrans", o.UseTransparent);
}

void WriteJpegSaveOptions(IniFile& ini, const JpegSaveOptions& o) {
  ini.WriteInteger("jpg", "jpgPreview", o.AutoPreview);
  ini.WriteInteger("jpg", "jpgSpeed", o.SpeedIndex);
  ini.WriteInteger("jpg", "jpgPercent", o.Quality);
}

void WritePngSaveOptions(IniFile& ini, const PngSaveOptions& o) {
  ini.WriteInteger("png", "pngCompress", o.Compress);
  ini.WriteInteger("png", "pngInterlace", o.Interlace);
  ini.WriteInteger("png", "pngAlpha", o.Alpha);
}

GifSaveOptions LoadGifSaveOptions(const std::string& path) { return ReadGifSaveOptions(IniFile(path)); }
JpegSaveOptions LoadJpegSaveOptions(const std::string& path) { return ReadJpegSaveOptions(IniFile(path)); }
PngSaveOptions LoadPngSaveOptions(const std::string& path) { return ReadPngSaveOptions(IniFile(path)); }

bool StoreGifSaveOptions(const GifSaveOptions& o, const std::string& path) {
  // Constructing from the path brings in the file's current contents, so only this section's keys
  // change before Save writes it back.
  IniFile ini(path);
  WriteGifSaveOptions(ini, o);
  return ini.Save();
}
bool StoreJpegSaveOptions(const JpegSaveOptions& o, const std::string& path) {
  IniFile ini(path);
  WriteJpegSaveOptions(ini, o);
  return ini.Save();
}
bool StorePngSaveOptions(const PngSaveOptions& o, const std::string& path) {
  IniFile ini(path);
  WritePngSaveOptions(ini, o);
  return ini.Save();
}

int64_t DownloadSeconds(int64_t size_bytes, int32_t speed_index) {
  // An index outside 0..7 gives 0 instead of reading past the table.
  if (speed_index < 0 || speed_index >= kLineSpeedCount) return 0;
  // The + 1 keeps small files from showing zero. For example, 5000 bytes at index 0 is 5000 / 1800
  // + 1 = 3 seconds.
  return size_bytes / kLineSpeedBytesPerSecond[speed_index] + 1;
}

std::string DownloadTimeText(int64_t seconds) {
  char buf[64];
  // With 3 seconds, 3 / 60 = 0 and 3 % 60 = 3, giving "0000分 3秒".
  std::snprintf(buf, sizeof buf, "%04lld分 %lld秒", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return buf;
}

}  // namespace kavrin
