// The image plug-in host: import plug-ins (shared objects *.spi, interface in files/plugin_abi.h)
// read every picture format the built-in readers do not know.
//
// At start-up (readSusieCheck 1) every *.spi of the folder readSusieFolder is registered into the
// three parallel lists SusiePaths, SusieFilters and SusieNames (SusieLists, a part of the main
// window's PathState).
// File, Open and Edit, Load picture hand a file whose extension has no built-in reader to
// ReadWithSusiePlugin; both open dialogs show SusieOpenFilter.
#pragma once

#include <string>
#include <vector>

#include "base/bitmap.h"

namespace kavrin {

// The registered plug-ins: three parallel lists, one entry per plug-in.
struct SusieLists {
  std::vector<std::string> SusiePaths;
  std::vector<std::string> SusieFilters;
  std::vector<std::string> SusieNames;
};

inline constexpr const char* kSusieFilterBuiltIn = "All Image File|*.bmp;*.dib;*.jpg;*.png;*.gif;";
inline constexpr const char* kMsgSusieNoIsSupported = "spiファイルが見つかりませんでした。";
inline constexpr const char* kMsgSusieNoGetPicture = "GetPictureが見つかりませんでした。";

// Leading and trailing blanks and control characters (every byte up to the space) removed.
std::string TrimBlanks(const std::string& s);

// Registers one plug-in: loads the library, asks GetPluginInfo for its version (number 0, trimmed,
// must be exactly "00IN"), its filter (number 2, lower-cased) and its description (number 3,
// trimmed), and appends the path, the filter and the description to the three lists, all three
// only after every call succeeded. Anything else (no library, no GetPluginInfo, another version)
// is skipped silently; returns whether the plug-in was registered. The library is released again.
bool RegisterSusiePlugin(SusieLists& lists, const std::string& path);

// The start-up scan: every file of `folder` whose name ends in ".spi" (any case), in name order,
// registered as folder + "/" + name. Returns how many were registered; a missing or empty folder
// registers none.
int RegisterSusieFolder(SusieLists& lists, const std::string& folder);

// The filter text of both open dialogs: kSusieFilterBuiltIn, then each plug-in's filter and ";",
// then for each plug-in "|" + description + " (" + filter + ")|" + filter.
std::string SusieOpenFilter(const SusieLists& lists);

// One entry of such a filter text ("description|patterns|description|patterns...").
struct DialogFilterEntry {
  std::string description;
  std::vector<std::string> patterns;  // "*.bmp", "*.pic", ... (empty parts dropped)
};
// Splits a filter text into its entries (a file dialog shows them as "description (patterns)").
std::vector<DialogFilterEntry> SplitDialogFilter(const std::string& filter);

// Whether a plug-in's filter text lists an extension (".pic", lower case): with one "*" the text
// after its first character must equal it; with more, each "*"-started part up to a ";" (and the
// last part up to the end) is compared; without a "*" nothing matches.
bool SusieFilterMatches(const std::string& filter, const std::string& extension);

// The plug-in for a file: the last registered one whose filter lists the file's lower-cased
// extension; −1 when none does.
int FindSusiePlugin(const SusieLists& lists, const std::string& path);

enum class SusieReadStatus {
  Ok,
  NoPlugin,      // no filter lists the extension: kMsgPluginReadError
  LoadFailed,    // the chosen library cannot be loaded: nothing is shown
  NoIsSupported, // kMsgSusieNoIsSupported in a plain message box
  Declined,      // IsSupported returned 0: kMsgPluginReadError
  NoGetPicture,  // kMsgSusieNoGetPicture in a plain message box
  Failed,        // GetPicture failed or gave no picture, or anything else went wrong: kMsgPluginReadError
};

struct SusieReadResult {
  SusieReadStatus status = SusieReadStatus::Failed;
  Bitmap picture;  // 24 bits, rows top-down (whatever order the plug-in's rows had)
  // The text the user is shown ("" for LoadFailed and Ok), and whether it goes through the
  // owner-centred message titled "メッセージ" (else a plain application message box).
  const char* Message() const;
  bool OwnerMessage() const;
};

// Reads a file through the plug-in its extension chooses (FindSusiePlugin). The library is loaded
// for this call only; the blocks the plug-in hands over are freed on every way out.
SusieReadResult ReadWithSusiePlugin(const SusieLists& lists, const std::string& path);

// The picture of a plug-in's two blocks: `info` (BITMAPINFO) and `bits` (pixel rows), of
// `infoSize` and `bitsSize` usable bytes. Bottom-up and top-down rows, 1..32 bits, RLE and bit
// fields as a bitmap file may have them. Throws ImageFileError when the blocks are broken or too
// small for what the header says.
Bitmap DecodeDibBlocks(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize);

}  // namespace kavrin
