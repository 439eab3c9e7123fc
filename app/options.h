// The three small settings files of the main window:
//   kav3opt.dat  options (section "option"),
//   kav3pos.dat  window and tool-bar positions (sections "main" and "tool"),
//   kav3log.dat  the five most recently opened pictures (section "log").
// All three live in ConfigDir(). Plain records on top of IniFile; no window code here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "files/ini_file.h"

namespace kavrin {

// ---------------------------------------------------------------------------------------------
// Options

// The option values of the main window, read once at start. The member names are the ones the
// rest of the program uses (`ViewRuler`, `EditCountMax`, ...).
struct OptionValues {
  uint8_t ViewPosition = 1;    // 0 = a picture smaller than the view is centred, 1 = top-left
  uint8_t ViewRuler = 1;       // 1 = rulers shown
  uint8_t ViewSide = 1;        // 1 = side bar shown
  int16_t EditCountMax = 10;   // undo limit (snapshots kept per ring)
  uint8_t ReadSusieCheck = 0;  // 1 = register the image plug-ins at start
  std::string ReadSusieFolder;  // folder searched for plug-ins
  uint8_t AutoSpaceCheck = 1;  // automatic stamp spacing of the brush tools
  int32_t AutoSpaceSense = 30;  // divisor of the automatic spacing
  int32_t TabletMaxPercent = 60;  // the file's "tabletMax" as read (10..100)
  float TabletMax = 0.6f;       // TabletMaxPercent × 0.01: pressure at which scaling stops
  uint8_t SaveWindow = 0;       // 1 = window and tool-bar positions kept in kav3pos.dat
  uint8_t TaskWindow = 1;       // 1 = the navigator stays inside the desktop's work area
};

// Ranges the options dialog offers; values read from the file are clamped into them.
struct OptionRange {
  const char* key;
  int32_t low;
  int32_t high;
  int32_t def;
};
inline constexpr std::array<OptionRange, 10> OptionRanges{{
    {"viewPosition", 0, 1, 1},
    {"viewRuler", 0, 1, 1},
    {"viewSide", 0, 1, 1},
    {"editCountMax", 3, 99, 10},
    {"readSusieCheck", 0, 1, 0},
    {"autoSpaceCheck", 0, 1, 1},
    {"autoSpaceSense", 10, 50, 30},
    {"tabletMax", 10, 100, 60},
    {"saveWindow", 0, 1, 0},
    {"taskWindow", 0, 1, 1},
}};

std::string OptionsFilePath();    // ConfigDir()/kav3opt.dat
std::string PositionsFilePath();  // ConfigDir()/kav3pos.dat
std::string RecentFilesPath();    // ConfigDir()/kav3log.dat

// Reads every key of section "option" (missing file or key: the default; a value outside the
// dialog's range is clamped into it).
OptionValues ReadOptions(const IniFile& ini);
OptionValues LoadOptions();  // from OptionsFilePath()

// Writes every key but "viewRuler" and "viewSide" (what the options dialog stores).
void WriteOptions(IniFile& ini, const OptionValues& v);
// Writes "viewRuler" and "viewSide" only (what closing the main window stores).
void WriteViewOptions(IniFile& ini, uint8_t viewRuler, uint8_t viewSide);
// Loads the options file, writes "viewRuler" and "viewSide" and saves it; false when it cannot be written.
bool SaveViewOptions(uint8_t viewRuler, uint8_t viewSide);

// ---------------------------------------------------------------------------------------------
// Positions

inline constexpr int ToolBarCount = 10;
// Key prefixes of the ten tool bars, in the order they are read and written.
inline constexpr std::array<const char*, ToolBarCount> ToolBarKeys{
    "file", "edit", "select", "view", "mask", "revise", "image", "effect", "help", "info"};

struct ToolBarPlace {
  int32_t Left = 0;
  int32_t Top = 0;
};

struct WindowPositions {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t State = 0;  // 0 normal, 1 minimised, 2 maximised
  std::array<ToolBarPlace, ToolBarCount> Bars{};
};

// Reads the positions; every key falls back to the value `current` holds.
WindowPositions ReadPositions(const IniFile& ini, const WindowPositions& current);
// Writes "frm_state"; the four bounds only when the state is normal (0); then the twenty tool-bar
// keys, each Left before Top.
void WritePositions(IniFile& ini, const WindowPositions& p);

// ---------------------------------------------------------------------------------------------
// Recent files

inline constexpr int RecentFileCount = 5;
using RecentFileList = std::array<std::string, RecentFileCount>;  // entry 0 the newest; "" = free

RecentFileList ReadRecentFiles(const IniFile& ini);
void WriteRecentFiles(IniFile& ini, const RecentFileList& list);
// Moves `path` to the front: equal to entry 0 changes nothing; equal to entry i moves entries
// 0..i-1 down one place; equal to none drops the oldest. Comparison is exact (case-sensitive).
void PushRecentFile(RecentFileList& list, const std::string& path);
// The caption of menu item k (0..4): "&1: " + path ... "&5: " + path.
std::string RecentFileCaption(int k, const std::string& path);

}  // namespace kavrin
