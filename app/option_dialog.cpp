/*
 * Fills the options dialog from the options file and formats the pressure threshold label; the
 * view position and check boxes are tested for exactly 1 rather than clamped.
 */
#include "app/option_dialog.h"

#include <cstdio>

#include "base/numeric.h"

namespace kavrin {

OptionValues ReadOptionDialog(const IniFile& ini) {
  const char* s = "option";
  auto tick = [&](const char* key, int32_t def) -> uint8_t { return ini.ReadInteger(s, key, def) == 1 ? 1 : 0; };
  OptionValues v;
  const int32_t pos = ini.ReadInteger(s, "viewPosition", 1);
  // Any stored value but 1, including 0 or a stray 7, gives 0.
  v.ViewPosition = pos == 1 ? 1 : 0;
  v.EditCountMax = static_cast<int16_t>(ClampInt(ini.ReadInteger(s, "editCountMax", 10), 3, 99));
  v.ReadSusieCheck = tick("readSusieCheck", 0);
  v.ReadSusieFolder = ini.ReadString(s, "readSusieFolder", "");
  v.AutoSpaceCheck = tick("autoSpaceCheck", 1);
  v.AutoSpaceSense = ClampInt(ini.ReadInteger(s, "autoSpaceSense", 30), 10, 50);
  v.TabletMaxPercent = ClampInt(ini.ReadInteger(s, "tabletMax", 60), 10, 100);
  // The percent as a fraction: 60 gives 0.6.
  v.TabletMax = static_cast<float>(v.TabletMaxPercent * 0.01);
  v.SaveWindow = tick("saveWindow", 0);
  v.TaskWindow = tick("taskWindow", 1);
  return v;
}

std::string TabletMaxLabel(int32_t position) {
  char buf[32];
  // Position 7 prints "0.07" and 100 prints "1.00".
  std::snprintf(buf, sizeof buf, "%.2f", position * 0.01);
  return buf;
}

}  // namespace kavrin
