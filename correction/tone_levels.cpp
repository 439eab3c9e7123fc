/*
 * Builds the composed levels maps from the four channels' ranges and reads and writes them in
 * section "revTone". LevelTables adjusts copies of each pair through AdjustLevelPair before
 * LevelValue divides by i2 − i1, so the stored levels stay as entered.
 */
#include "correction/tone_levels.h"

#include "files/ini_file.h"
#include "base/numeric.h"

namespace kavrin {

void ToneLevels::SetNeutral(int32_t ch) {
  const size_t c = static_cast<size_t>(ch);
  InMin[c] = 0;
  InMax[c] = 255;
  OutMin[c] = 0;
  OutMax[c] = 255;
}

void AdjustLevelPair(int32_t& lo, int32_t& hi) {
  // Example: (200, 100) becomes (200, 201); (255, 255) becomes (254, 255); the divisor is never
  // zero.
  if (lo < hi) return;
  if (lo >= 254) {
    lo = 254;
    hi = 255;
  } else {
    hi = lo + 1;
  }
}

int32_t LevelValue(int32_t v, int32_t i1, int32_t i2, int32_t o1, int32_t o2) {
  // The added half span makes the truncation round: neutral, v 100 gives s = (25500 + 127.5) / 255
  // = 100.5 and L 100; input 50..200 with v 100 gives s 85.5 and, for output 0..255, L 85.
  double s = (static_cast<double>(v - i1) * 255.0 + (i2 - i1) * 0.5) / (i2 - i1);
  if (s < 0.0)
    s = 0.0;
  else if (s > 255.0)
    s = 255.0;
  return ToInt((o2 - o1) * s * (1.0 / 255.0) + o1);
}

ChannelTables LevelTables(const ToneLevels& l) {
  std::array<std::array<int32_t, 256>, 4> maps{};
  for (size_t ch = 0; ch < 4; ++ch) {
    int32_t i1 = l.InMin[ch], i2 = l.InMax[ch], o1 = l.OutMin[ch], o2 = l.OutMax[ch];
    AdjustLevelPair(i1, i2);
    AdjustLevelPair(o1, o2);
    // Clamped, so each value is a valid index for the composition below.
    for (int32_t v = 0; v < 256; ++v) maps[ch][static_cast<size_t>(v)] = ClampInt(LevelValue(v, i1, i2, o1, o2), 0, 255);
  }
  ChannelTables t{};
  for (size_t v = 0; v < 256; ++v) {
    // maps[0] is the all channel; B, G, R order puts red (maps[1]) in t[2].
    const size_t all = static_cast<size_t>(maps[0][v]);
    t[2][v] = static_cast<uint8_t>(maps[1][all]);
    t[1][v] = static_cast<uint8_t>(maps[2][all]);
    t[0][v] = static_cast<uint8_t>(maps[3][all]);
  }
  return t;
}

ToneSettings ReadToneSettings(const std::string& path) {
  const IniFile ini(path);
  ToneSettings s;
  for (size_t ch = 0; ch < 4; ++ch) {
    const std::string d = std::to_string(ch);
    s.levels.InMin[ch] = ClampInt(ini.ReadInteger("revTone", "setInMin" + d, 0), 0, 255);
    s.levels.InMax[ch] = ClampInt(ini.ReadInteger("revTone", "setInMax" + d, 255), 0, 255);
    s.levels.OutMin[ch] = ClampInt(ini.ReadInteger("revTone", "setOutMin" + d, 0), 0, 255);
    s.levels.OutMax[ch] = ClampInt(ini.ReadInteger("revTone", "setOutMax" + d, 255), 0, 255);
  }
  s.channel = ClampInt(ini.ReadInteger("revTone", "setRange", 0), 0, 3);
  return s;
}

// Writes the values as held, without clamping.
bool WriteToneSettings(const ToneLevels& l, int32_t channel, const std::string& path) {
  IniFile ini(path);
  for (size_t ch = 0; ch < 4; ++ch) {
    const std::string d = std::to_string(ch);
    ini.WriteInteger("revTone", "setInMin" + d, l.InMin[ch]);
    ini.WriteInteger("revTone", "setInMax" + d, l.InMax[ch]);
    ini.WriteInteger("revTone", "setOutMin" + d, l.OutMin[ch]);
    ini.WriteInteger("revTone", "setOutMax" + d, l.OutMax[ch]);
  }
  ini.WriteInteger("revTone", "setRange", channel);
  return ini.Save();
}

}  // namespace kavrin
