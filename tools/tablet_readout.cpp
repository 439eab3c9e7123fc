/*
 * Copies a tablet sample into TabletState and formats its status-bar text; both raise a negative
 * pressure to 0, but only the state is zeroed when the pen leaves context.
 */
#include "tools/tablet_readout.h"

#include <cstdio>

namespace kavrin {

void ApplyTabletSample(TabletState& t, const TabletSample& s) {
  if (s.inContext) {
    t.PenDetected = 1;
    t.PenPressure = static_cast<float>(s.pressure < 0.0 ? 0.0 : s.pressure);
    t.PenX = s.x;
    t.PenY = s.y;
  } else {
    t.PenDetected = 0;
    t.PenPressure = 0.0f;
    t.PenX = 0;
    t.PenY = 0;
  }
}

std::string TabletReadout(const TabletSample& s) {
  char pressure[64];
  // Three decimals, so a pressure of 0.5 shows as 0.500.
  std::snprintf(pressure, sizeof(pressure), "%.3f", s.pressure < 0.0 ? 0.0 : s.pressure);
  return std::string(s.inContext ? "[ 認識中: " : "[ 認識不能: ") + "  P: " + pressure + "  X: " + std::to_string(s.x) +
         "  Y: " + std::to_string(s.y) + " ] ";
}

}  // namespace kavrin
