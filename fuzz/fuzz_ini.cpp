// Fuzz target: the INI settings reader.
#include <string>

#include "files/ini_file.h"

// Any bytes must parse, and every key is read back as an integer and as a string. A written value
// must then read back both directly and after a round trip through Text(); otherwise the run
// traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kavrin::IniFile ini;
  ini.ParseText(std::string(reinterpret_cast<const char*>(data), size));
  for (const std::string& s : ini.Sections())
    for (const std::string& k : ini.Keys(s)) {
      (void)ini.ReadInteger(s, k, 7);
      (void)ini.ReadString(s, k, "");
    }
  (void)ini.ReadInteger("gif", "gifDither", 2);
  ini.WriteInteger("gif", "gifDither", 3);
  ini.WriteString("new", "key", "value");
  if (ini.ReadInteger("gif", "gifDither", 0) != 3) __builtin_trap();
  kavrin::IniFile again;
  again.ParseText(ini.Text());
  if (again.ReadInteger("gif", "gifDither", 0) != 3) __builtin_trap();
  return 0;
}
