#include "app/main_state.h"

namespace kavrin {

MainState::MainState() {
  BuildToneRangeWeights(ToneSplitLow, ToneSplitHigh, ToneRangeWeights);
  ToneWeights = &ToneRangeWeights;  // filters read the main window's tables
}

}  // namespace kavrin
