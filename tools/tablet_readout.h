// Pen tablet samples: what the tablet reports per event (in the pen's context or not, the last
// packet's pressure ratio and position), copied into TabletState, and the status-bar readout.
//
//   in context:  PenDetected 1, PenPressure, PenX, PenY from the sample
//   out of it:   all four 0 (the readout still shows the last packet's values)
//   readout:     "[ 認識中: " or "[ 認識不能: ", "  P: " pressure with three decimals, "  X: " x,
//                "  Y: " y, " ] "
// A ratio above 1 is passed on; a negative one is raised to 0.
#pragma once

#include <cstdint>
#include <string>

#include "app/main_state.h"

namespace kavrin {

struct TabletSample {
  bool inContext = false;
  double pressure = 0.0;
  int32_t x = 0;
  int32_t y = 0;
};

void ApplyTabletSample(TabletState& t, const TabletSample& s);
std::string TabletReadout(const TabletSample& s);

}  // namespace kavrin
