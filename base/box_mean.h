// One row of a box mean from column sums: the window reaches `reach` columns either side of each
// pixel (cut at the row's ends), each column sum covers `rows` rows, and each channel of the
// result is the integer mean (truncating). colSum holds w × 3 sums in B, G, R order.
#pragma once

#include <cstdint>

namespace kavrin {

inline void BoxMeanRow(const int64_t* colSum, int32_t w, int32_t reach, int64_t rows, uint8_t* dst) {
  int64_t sum[3] = {0, 0, 0};
  int32_t left = 0, right = -1;  // the columns now summed
  for (int32_t x = 0; x < w; ++x) {
    const int32_t x0 = x - reach < 0 ? 0 : x - reach;
    const int32_t x1 = x + reach > w - 1 ? w - 1 : x + reach;
    while (right < x1) {
      ++right;
      for (int c = 0; c < 3; ++c) sum[c] += colSum[static_cast<int64_t>(right) * 3 + c];
    }
    while (left < x0) {
      for (int c = 0; c < 3; ++c) sum[c] -= colSum[static_cast<int64_t>(left) * 3 + c];
      ++left;
    }
    const int64_t count = rows * (x1 - x0 + 1);
    for (int c = 0; c < 3; ++c) dst[static_cast<int64_t>(x) * 3 + c] = static_cast<uint8_t>(sum[c] / count);
  }
}

}  // namespace kavrin
