/*
 * Maps the three settings files onto plain records: reads take an IniFile and return values, and
 * writes only put keys into an IniFile for the caller to save, except SaveViewOptions, which
 * loads, writes and saves by itself. Option integers go through the OptionRanges table, so each
 * key gets the table's default and is clamped to its range. Position reads fall back to the
 * caller's current values. The recent-file list is a fixed array of five, kept newest first by
 * PushRecentFile.
 */
#include "app/options.h"

#include "base/numeric.h"

namespace kavrin {
namespace {

constexpr const char* kOption = "option";

// A missing key gives r.def, and any value read is clamped: editCountMax 150 gives 99, and 1 gives
// 3.
int32_t ReadClamped(const IniFile& ini, const OptionRange& r) {
  return ClampInt(ini.ReadInteger(kOption, r.key, r.def), r.low, r.high);
}

// Compares the text of the key, so the caller's string need not be the table's own pointer.
const OptionRange& Range(const char* key) {
  for (const auto& r : OptionRanges)
    if (std::string(r.key) == key) return r;
  return OptionRanges[0];  // unreachable: every caller names a listed key
}

// Used only for keys whose range is 0..1, so the cast to uint8_t never wraps.
uint8_t Byte(const IniFile& ini, const char* key) { return static_cast<uint8_t>(ReadClamped(ini, Range(key))); }

}  // namespace

std::string OptionsFilePath() { return JoinPath(ConfigDir(), "kav3opt.dat"); }
std::string PositionsFilePath() { return JoinPath(ConfigDir(), "kav3pos.dat"); }
std::string RecentFilesPath() { return JoinPath(ConfigDir(), "kav3log.dat"); }

OptionValues ReadOptions(const IniFile& ini) {
  OptionValues v;
  v.ViewPosition = Byte(ini, "viewPosition");
  v.ViewRuler = Byte(ini, "viewRuler");
  v.ViewSide = Byte(ini, "viewSide");
  // Read directly because its 3..99 range is stored in an int16_t, not a byte.
  v.EditCountMax = static_cast<int16_t>(ReadClamped(ini, Range("editCountMax")));
  v.ReadSusieCheck = Byte(ini, "readSusieCheck");
  v.ReadSusieFolder = ini.ReadString(kOption, "readSusieFolder", "");
  v.AutoSpaceCheck = Byte(ini, "autoSpaceCheck");
  v.AutoSpaceSense = ReadClamped(ini, Range("autoSpaceSense"));
  v.TabletMaxPercent = ReadClamped(ini, Range("tabletMax"));
  v.TabletMax = static_cast<float>(v.TabletMaxPercent * 0.01);
  v.SaveWindow = Byte(ini, "saveWindow");
  v.TaskWindow = Byte(ini, "taskWindow");
  return v;
}

OptionValues LoadOptions() { return ReadOptions(IniFile(OptionsFilePath())); }

void WriteOptions(IniFile& ini, const OptionValues& v) {
  ini.WriteInteger(kOption, "viewPosition", v.ViewPosition);
  ini.WriteInteger(kOption, "editCountMax", v.EditCountMax);
  ini.WriteInteger(kOption, "readSusieCheck", v.ReadSusieCheck);
  ini.WriteString(kOption, "readSusieFolder", v.ReadSusieFolder);
  ini.WriteInteger(kOption, "autoSpaceCheck", v.AutoSpaceCheck);
  ini.WriteInteger(kOption, "autoSpaceSense", v.AutoSpaceSense);
  ini.WriteInteger(kOption, "tabletMax", v.TabletMaxPercent);
  ini.WriteInteger(kOption, "saveWindow", v.SaveWindow);
  ini.WriteInteger(kOption, "taskWindow", v.TaskWindow);
}

void WriteViewOptions(IniFile& ini, uint8_t viewRuler, uint8_t viewSide) {
  ini.WriteInteger(kOption, "viewRuler", viewRuler);
  ini.WriteInteger(kOption, "viewSide", viewSide);
}

// The IniFile built from the path holds the file's other keys, so saving it changes only these
// two.
bool SaveViewOptions(uint8_t viewRuler, uint8_t viewSide) {
  IniFile ini(OptionsFilePath());
  WriteViewOptions(ini, viewRuler, viewSide);
  return ini.Save();
}

WindowPositions ReadPositions(const IniFile& ini, const WindowPositions& current) {
  WindowPositions p = current;
  p.Left = ini.ReadInteger("main", "frm_left", current.Left);
  p.Top = ini.ReadInteger("main", "frm_top", current.Top);
  p.Width = ini.ReadInteger("main", "frm_width", current.Width);
  p.Height = ini.ReadInteger("main", "frm_height", current.Height);
  p.State = ini.ReadInteger("main", "frm_state", current.State);
  // Keys are the bar prefix plus "_left" or "_top", as in "file_left"; a missing key keeps that
  // bar's current place.
  for (int i = 0; i < ToolBarCount; ++i) {
    const std::string k = ToolBarKeys[static_cast<size_t>(i)];
    auto& b = p.Bars[static_cast<size_t>(i)];
    b.Left = ini.ReadInteger("tool", k + "_left", b.Left);
    b.Top = ini.ReadInteger("tool", k + "_top", b.Top);
  }
  return p;
}

void WritePositions(IniFile& ini, const WindowPositions& p) {
  ini.WriteInteger("main", "frm_state", p.State);
  // With a minimised or maximised state, the bounds already in the file are left as they are, so
  // the file keeps the last normal-state bounds.
  if (p.State == 0) {
    ini.WriteInteger("main", "frm_left", p.Left);
    ini.WriteInteger("main", "frm_top", p.Top);
    ini.WriteInteger("main", "frm_width", p.Width);
    ini.WriteInteger("main", "frm_height", p.Height);
  }
  for (int i = 0; i < ToolBarCount; ++i) {
    const std::string k = ToolBarKeys[static_cast<size_t>(i)];
    ini.WriteInteger("tool", k + "_left", p.Bars[static_cast<size_t>(i)].Left);
    ini.WriteInteger("tool", k + "_top", p.Bars[static_cast<size_t>(i)].Top);
  }
}

RecentFileList ReadRecentFiles(const IniFile& ini) {
  RecentFileList list;
  // Keys fileLog0 to fileLog4; a missing key reads as "".
  for (int k = 0; k < RecentFileCount; ++k)
    list[static_cast<size_t>(k)] = ini.ReadString("log", "fileLog" + std::to_string(k), "");
  return list;
}

void WriteRecentFiles(IniFile& ini, const RecentFileList& list) {
  for (int k = 0; k < RecentFileCount; ++k)
    ini.WriteString("log", "fileLog" + std::to_string(k), list[static_cast<size_t>(k)]);
}

void PushRecentFile(RecentFileList& list, const std::string& path) {
  int found = RecentFileCount - 1;  // not in the list: the oldest entry is dropped
  for (int i = 0; i < RecentFileCount; ++i) {
    if (list[static_cast<size_t>(i)] == path) {
      found = i;
      break;
    }
  }
  // Shifts entries 0..found-1 down one place over the match or the oldest: [a,b,c,d,e] with c
  // gives [c,a,b,d,e], and with z gives [z,a,b,c,d].
  for (int i = found; i > 0; --i) list[static_cast<size_t>(i)] = list[static_cast<size_t>(i - 1)];
  list[0] = path;
}

std::string RecentFileCaption(int k, const std::string& path) {
  return "&" + std::to_string(k + 1) + ": " + path;
}

}  // namespace kavrin
