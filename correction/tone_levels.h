// Tone balance (levels): for each channel (全体, 赤色, 緑色, 青色) an input range stretched onto an
// output range.
//
// Each run first adjusts every pair on copies: a minimum at or above its maximum becomes
// (254, 255) when it is 254 or more, else (min, min + 1). The level function of a value v:
//   s = ((v − i1) × 255 + (i2 − i1) × 0.5) / (i2 − i1), limited to 0..255;
//   L(v) = trunc((o2 − o1) × s × (1 / 255) + o1)
// (neutral 0, 255, 0, 255 maps every v to itself). Applying: R := L_R(L_all(R)), likewise G
// and B, each clamped to 0..255; LevelTables gives the three composed maps.
//
// Settings file (section "revTone"): setInMin0, setInMax0, setOutMin0, setOutMax0, then the same
// for channels 1, 2, 3, then setRange. Reading clamps the levels to 0..255 and setRange to 0..3.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "correction/correction.h"

namespace kavrin {

struct ToneLevels {
  std::array<int32_t, 4> InMin{0, 0, 0, 0};
  std::array<int32_t, 4> InMax{255, 255, 255, 255};
  std::array<int32_t, 4> OutMin{0, 0, 0, 0};
  std::array<int32_t, 4> OutMax{255, 255, 255, 255};
  bool operator==(const ToneLevels&) const = default;

  void SetNeutral(int32_t ch);
};

// The run's adjustment of one (minimum, maximum) pair.
void AdjustLevelPair(int32_t& lo, int32_t& hi);
// L(v) for adjusted pairs.
int32_t LevelValue(int32_t v, int32_t i1, int32_t i2, int32_t o1, int32_t o2);
// The three composed maps (B, G, R).
ChannelTables LevelTables(const ToneLevels& levels);

struct ToneSettings {
  ToneLevels levels;
  int32_t channel = 0;
};
ToneSettings ReadToneSettings(const std::string& path);
bool WriteToneSettings(const ToneLevels& levels, int32_t channel, const std::string& path);

}  // namespace kavrin
