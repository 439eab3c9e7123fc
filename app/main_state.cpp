#include "app/main_state.h"

namespace kavrin {

MainState::MainState() { BuildToneRangeWeights(ToneSplitLow, ToneSplitHigh, ToneRangeWeights); }

}  // namespace kavrin
