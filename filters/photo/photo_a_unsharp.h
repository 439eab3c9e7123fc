// Unsharp mask and soft focus: every channel is compared with a weighted mean of a neighbourhood
// window and the difference (the detail) is added back, added as its size or subtracted.
#pragma once

#include <cstdint>
#include <vector>

#include "base/effect_state.h"

namespace kavrin {

// The five windows, named after the last token of the catalogue names.
enum class UnsharpShape : int32_t { Distance1, Distance2, Distance3, Mean, Cross };

// The neighbourhood window of one pixel in the unsharp-mask and soft-focus filters.
//
// The candidate square reaches up to s - 1 pixels to each side of the centre, cut at the picture's
// borders. The Distance and Mean shapes keep only the candidates inside a disc of radius s whose
// centre lies s columns right of the candidate square's leftmost column and s rows below its
// topmost row (one pixel right of and below the pixel itself when the square is not cut on the
// left or at the top). The Cross is the centre's row (horizontal size) and column (vertical size),
// the centre counted once, without a disc.
class UnsharpWindow {
 public:
  // Largest disc size: the sums of the Distance 2 window stay inside 32 bits up to here.
  static constexpr int32_t MaxSize = 20;

  // Disc shapes: size s; a size below 1 gives windows that are always empty, a size above
  // MaxSize counts as MaxSize. Cross: s is the horizontal size, sv the vertical one; sizes below
  // 1 count as 1 (the centre alone).
  UnsharpWindow(UnsharpShape shape, int32_t s, int32_t sv = 0);

  UnsharpShape Shape() const { return shape_; }
  int32_t Size() const { return s_; }
  int32_t SizeV() const { return sv_; }
  // trunc(sqrt(2 s²) + 1); 0 for the Mean and Cross shapes and for an empty size.
  int32_t Peak() const { return peak_; }

  // Weight of the window pixel at the offsets (i, j) from the centre, |i|, |j| < Size()
  // (disc shapes); 1 for the Cross.
  int32_t Weight(int32_t i, int32_t j) const {
    if (shape_ == UnsharpShape::Cross) return 1;
    return weights_[static_cast<size_t>((j < 0 ? -j : j) * s_ + (i < 0 ? -i : i))];
  }

  // Extent of the candidate square on one side: before a position p, and after it on a line of
  // n pixels (disc shapes).
  int32_t Before(int32_t p) const { return p < s_ - 1 ? p : s_ - 1; }
  int32_t After(int32_t p, int32_t n) const { return s_ - 1 < n - 1 - p ? s_ - 1 : n - 1 - p; }

  // Row j (-T .. B) of the disc window of a pixel whose candidate square reaches L columns left,
  // R right and T rows up: the offsets ia .. ib belong to the window. False when the row holds no
  // window pixel.
  bool RowSpan(int32_t L, int32_t R, int32_t T, int32_t j, int32_t& ia, int32_t& ib) const {
    const int32_t dy = j + T - s_;
    const int32_t ady = dy < 0 ? -dy : dy;
    if (ady > s_) return false;
    const int32_t m = halfWidth_[static_cast<size_t>(ady)];
    if (m < 0) return false;
    int32_t a = s_ - m, b = s_ + m;  // candidate columns cx, counted from the leftmost
    if (a < 0) a = 0;
    if (b > L + R) b = L + R;
    if (a > b) return false;
    ia = a - L;
    ib = b - L;
    return true;
  }

  // Visits every pixel of the window of (x, y) in a w × h picture as fn(i, j, weight).
  template <class Fn>
  void ForEach(int32_t x, int32_t y, int32_t w, int32_t h, Fn fn) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    if (shape_ == UnsharpShape::Cross) {
      const int32_t L = x < s_ - 1 ? x : s_ - 1, R = s_ - 1 < w - 1 - x ? s_ - 1 : w - 1 - x;
      const int32_t T = y < sv_ - 1 ? y : sv_ - 1, B = sv_ - 1 < h - 1 - y ? sv_ - 1 : h - 1 - y;
      for (int32_t i = -L; i <= R; ++i) fn(i, 0, 1);
      for (int32_t j = -T; j <= B; ++j)
        if (j != 0) fn(0, j, 1);
      return;
    }
    if (s_ < 1) return;
    const int32_t L = Before(x), R = After(x, w), T = Before(y), B = After(y, h);
    for (int32_t j = -T; j <= B; ++j) {
      int32_t ia, ib;
      if (!RowSpan(L, R, T, j, ia, ib)) continue;
      for (int32_t i = ia; i <= ib; ++i) fn(i, j, Weight(i, j));
    }
  }

 private:
  UnsharpShape shape_;
  int32_t s_ = 0;
  int32_t sv_ = 0;
  int32_t peak_ = 0;
  std::vector<int32_t> weights_;    // [|j| * s + |i|]
  std::vector<int32_t> halfWidth_;  // [|dy|]: largest m with m² + dy² < s², or -1
};

// What a filter does with the scaled detail e of a channel whose |e| exceeds the threshold.
enum class DetailUse : int32_t {
  Add,       // unsharp mask: v + e
  AddSize,   // soft focus 1: v + |e|
  Subtract,  // soft focus 2: v - e
};

// One channel: v its value, m the window's weighted mean of the inverted values (255 - u),
// truncated. Returns the new value, clamped into 0..255.
inline int32_t UnsharpChannel(DetailUse use, int32_t v, int32_t m, int32_t amount, int32_t threshold) {
  const int32_t d = (m + v) / 2 - 127;
  const int64_t e = static_cast<int64_t>(d) * amount / 100;
  const int64_t size = e < 0 ? -e : e;
  if (size <= threshold) return v;
  int64_t r = v;
  switch (use) {
    case DetailUse::Add: r = v + e; break;
    case DetailUse::AddSize: r = v + size; break;
    case DetailUse::Subtract: r = v - e; break;
  }
  return r > 255 ? 255 : (r < 0 ? 0 : static_cast<int32_t>(r));
}

// Runs one window shape with one use of the detail. Slots: disc shapes P1 size, P2 amount,
// P3 threshold; Cross P1 width, P2 height, P3 amount, P4 threshold.
void RunUnsharp(EffectState& st, UnsharpShape shape, DetailUse use);

void FilterUnsharpMaskDistance1(EffectState& st);
void FilterUnsharpMaskDistance2(EffectState& st);
void FilterUnsharpMaskDistance3(EffectState& st);
void FilterUnsharpMaskCross(EffectState& st);
void FilterUnsharpMaskMean(EffectState& st);

void FilterSoftFocus1Distance1(EffectState& st);
void FilterSoftFocus1Distance2(EffectState& st);
void FilterSoftFocus1Distance3(EffectState& st);
void FilterSoftFocus1Cross(EffectState& st);
void FilterSoftFocus1Mean(EffectState& st);
void FilterSoftFocus2Distance1(EffectState& st);
void FilterSoftFocus2Distance2(EffectState& st);
void FilterSoftFocus2Distance3(EffectState& st);
void FilterSoftFocus2Cross(EffectState& st);
void FilterSoftFocus2Mean(EffectState& st);

}  // namespace kavrin
