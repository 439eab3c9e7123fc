// The save-options file kav3file.dat: the choices of the GIF, JPEG and PNG save dialogs, one section
// each ("gif", "jpg", "png"), every value a decimal integer. A missing file or key gives the default;
// values are taken as read, without a range check (the encoders treat values out of range soundly).
// Each dialog reads its own section when it opens and writes all keys of its own section when it
// closes; the other sections are left as they are.
//
// Also here: the small pieces of the dialogs' frame that are plain computation (download-time
// estimate, PNG compression level).
#pragma once

#include <cstdint>
#include <string>

#include "files/ini_file.h"

namespace kavrin {

inline constexpr const char* kSaveOptionsFileName = "kav3file.dat";

struct GifSaveOptions {
  int32_t AutoPreview = 0;     // "gifPreview": 1 = automatic preview
  int32_t SpeedIndex = 0;      // "gifSpeed": line-speed item 0..7
  int32_t DitherIndex = 2;     // "gifDither": 0..6 (Nearest .. Burkes)
  int32_t UseTransparent = 0;  // "gifTrans": 1 = write a transparent colour
  bool operator==(const GifSaveOptions&) const = default;
};

struct JpegSaveOptions {
  int32_t AutoPreview = 0;  // "jpgPreview"
  int32_t SpeedIndex = 0;   // "jpgSpeed"
  int32_t Quality = 90;     // "jpgPercent": 1..100
  bool operator==(const JpegSaveOptions&) const = default;
};

struct PngSaveOptions {
  int32_t Compress = 1;   // "pngCompress": 1 = zlib level 9, anything else level 5
  int32_t Interlace = 0;  // "pngInterlace": 1 = Adam7
  int32_t Alpha = 1;      // "pngAlpha": 1 = the mask is written as alpha (when a mask exists)
  bool operator==(const PngSaveOptions&) const = default;
};

// Path of the save-options file in the user's configuration folder.
std::string SaveOptionsPath();

GifSaveOptions ReadGifSaveOptions(const IniFile& ini);
JpegSaveOptions ReadJpegSaveOptions(const IniFile& ini);
PngSaveOptions ReadPngSaveOptions(const IniFile& ini);
void WriteGifSaveOptions(IniFile& ini, const GifSaveOptions& o);
void WriteJpegSaveOptions(IniFile& ini, const JpegSaveOptions& o);
void WritePngSaveOptions(IniFile& ini, const PngSaveOptions& o);

// Whole-file helpers: load the file at path, read or update one section, save (creating the file and
// its folder). The Store functions return false when the file cannot be written.
GifSaveOptions LoadGifSaveOptions(const std::string& path = SaveOptionsPath());
JpegSaveOptions LoadJpegSaveOptions(const std::string& path = SaveOptionsPath());
PngSaveOptions LoadPngSaveOptions(const std::string& path = SaveOptionsPath());
bool StoreGifSaveOptions(const GifSaveOptions& o, const std::string& path = SaveOptionsPath());
bool StoreJpegSaveOptions(const JpegSaveOptions& o, const std::string& path = SaveOptionsPath());
bool StorePngSaveOptions(const PngSaveOptions& o, const std::string& path = SaveOptionsPath());

// zlib level of the "pngCompress" value: 9 for 1, else 5.
inline int32_t PngCompressionLevel(int32_t compress) { return compress == 1 ? 9 : 5; }

// Line speeds of the GIF and JPEG dialogs: item texts and bytes per second (bit rate / 8).
inline constexpr int32_t kLineSpeedCount = 8;
extern const char* const kLineSpeedItems[kLineSpeedCount];
extern const int32_t kLineSpeedBytesPerSecond[kLineSpeedCount];

// Download-time estimate: size / bytes-per-second + 1 seconds (integer division) for a speed index
// 0..7, else 0.
int64_t DownloadSeconds(int64_t size_bytes, int32_t speed_index);
// "mmmm分 s秒": minutes with four digits, seconds without leading zeros (75 → "0001分 15秒").
std::string DownloadTimeText(int64_t seconds);

}  // namespace kavrin
