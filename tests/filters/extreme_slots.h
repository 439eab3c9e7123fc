// Slot values far beyond any slider (hand-edited settings can bring them): every slot in turn at
// INT32_MIN, INT32_MAX and 2^20 over a base setting, then all slots at each extreme together.
// Meant to run under the sanitizers: a filter must neither overflow nor index out of the picture.
// Runs that a slot turns into billions of passes are stopped through the cancel flag after a
// bounded number of progress reports, so the test ends in time; the picture keeps its size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "base/effect_state.h"
#include "support/filter_test.h"

namespace kavrin::test {

inline void RunWithExtremeSlots(std::string_view name, void (*fn)(EffectState&), const std::vector<int32_t>& base,
                                int slots) {
  const int32_t extremes[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                              int32_t{1} << 20};
  std::vector<std::vector<int32_t>> settings;
  for (int k = 0; k < slots; ++k)
    for (int32_t v : extremes) {
      std::vector<int32_t> p = base;
      p.resize(static_cast<size_t>(slots), 0);
      p[static_cast<size_t>(k)] = v;
      settings.push_back(p);
    }
  for (int32_t v : extremes) settings.push_back(std::vector<int32_t>(static_cast<size_t>(slots), v));
  for (const auto& p : settings) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{6, 5}}) {
      EffectState st;
      RecordingSink sink(&st, 40);
      st.Progress = &sink;
      st.EffectImage = Coords(w, h);
      for (size_t i = 0; i < p.size(); ++i) st.EffectParams[i] = p[i];
      fn(st);
      ASSERT_EQ(st.EffectImage.Width(), w) << name;
      ASSERT_EQ(st.EffectImage.Height(), h) << name;
    }
  }
}

}  // namespace kavrin::test
