// Sums of inverted channels (255 - v) over a cross: the row through a pixel reaching `reachX`
// pixels to each side and its column reaching `reachY` pixels up and down, both cut at the
// picture's border, the pixel itself counted once. Rows asked for one after the other slide the
// column sums down by a row; any other row (a band of a parallel pass starting, say) sums its
// columns afresh. The row sums come from one prefix table per row, so a pixel costs O(1)
// whatever the reach. One CrossSums per thread: SetRow changes it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrin::edge {

class CrossSums {
 public:
  // rows: the picture's row table; reaches below 0 count as 0.
  CrossSums(const uint8_t* const* rows, int32_t w, int32_t h, int32_t reachX, int32_t reachY)
      : rows_(rows), w_(w), h_(h), reachX_(reachX < 0 ? 0 : reachX), reachY_(reachY < 0 ? 0 : reachY),
        stride_(static_cast<size_t>(w) * 3), pre_(stride_ + 3, 0), col_(stride_, 0) {}

  // Moves to row y, 0 <= y < h.
  void SetRow(int32_t y) {
    const int32_t up = y < reachY_ ? y : reachY_;
    const int32_t down = reachY_ < h_ - 1 - y ? reachY_ : h_ - 1 - y;
    if (y != y_ + 1) {  // not the next row: start the column sums over
      std::fill(col_.begin(), col_.end(), 0);
      top_ = y - up;
      bottom_ = top_ - 1;
    }
    y_ = y;
    while (bottom_ < y + down) Add(++bottom_, 1);
    while (top_ < y - up) Add(top_++, -1);
    vertCount_ = up + down + 1;
    row_ = rows_[y];
    for (size_t i = 0; i < stride_; ++i) pre_[i + 3] = pre_[i] + (255 - row_[i]);
  }

  // Pixel count of the cross at column x of the current row.
  int32_t Count(int32_t x) const { return (Left(x) + Right(x) + 1) + vertCount_ - 1; }

  // Sum of the inverted channel c over the cross at column x of the current row.
  int32_t Sum(int32_t x, int c) const {
    const size_t lo = static_cast<size_t>(x - Left(x)) * 3, hi = static_cast<size_t>(x + Right(x) + 1) * 3;
    const size_t o = static_cast<size_t>(x) * 3 + static_cast<size_t>(c);
    return (pre_[hi + static_cast<size_t>(c)] - pre_[lo + static_cast<size_t>(c)]) + col_[o] - (255 - row_[o]);
  }

 private:
  int32_t Left(int32_t x) const { return x < reachX_ ? x : reachX_; }
  int32_t Right(int32_t x) const { return reachX_ < w_ - 1 - x ? reachX_ : w_ - 1 - x; }
  void Add(int32_t y, int32_t sign) {
    const uint8_t* row = rows_[y];
    for (size_t i = 0; i < stride_; ++i) col_[i] += sign * (255 - row[i]);
  }

  const uint8_t* const* rows_;
  int32_t w_, h_, reachX_, reachY_;
  size_t stride_;
  std::vector<int32_t> pre_;  // prefix sums of the current row, one entry per channel byte
  std::vector<int32_t> col_;  // column sums over rows top_..bottom_
  int32_t top_ = 0, bottom_ = -1, vertCount_ = 1;
  int32_t y_ = -2;  // the current row (-2: none yet)
  const uint8_t* row_ = nullptr;
};

}  // namespace kavrin::edge
