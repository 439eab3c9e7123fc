// The neighbourhood windows of the blurs (and of the edge-effect filters that share their weights).
//
// A window is a set of offsets (dx, dy) around a pixel, each with a positive integer weight.
// Offsets whose pixel lies outside the picture are dropped together with their weights (the
// window is clipped at the borders, never mirrored or wrapped). The five shapes:
//
//   Distance1  square of 2s-1 × 2s-1, weight K - ceil(sqrt(dx² + dy²)),   K = floor(s·√2) + 1
//   Distance2  square of 2s-1 × 2s-1, weight K - (dx² + dy²),             K = 2s² + 1
//   Distance3  square of 2s-1 × 2s-1, weight floor(K / sqrt(dx² + dy²)),  K = floor(s·√2) + 1
//              (the centre has K)
//   Mean       rectangle of 2s-1 × 2t-1, every weight 1
//   Cross      the row dx = -(s-1)..s-1 and the column dy = -(t-1)..t-1 through the pixel, the
//              centre counted once, every weight 1
//
// Every root, ceiling and floor is exact (integer square roots, no floating point). Inside the
// square every distance weight is at least 1, so a window is never empty for s, t >= 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrin {

enum class WindowShape : int32_t { Distance1 = 0, Distance2, Distance3, Mean, Cross };

// Largest size a weight table is built for. K and every weight fit in 32 bits up to it; the
// catalogue's sliders stop at 20 (distance windows) and 50 (Cross).
inline constexpr int32_t WindowMaxSize = 100;

// floor(sqrt(n)) and ceil(sqrt(n)) for n >= 0, exact.
int64_t ISqrtFloor(int64_t n);
int64_t ISqrtCeil(int64_t n);

// Sizes are limited to 1..WindowMaxSize by every function below.

// K of a distance window of size s (Distance1 and Distance3: floor(s·√2) + 1; Distance2:
// 2s² + 1); 1 for Mean and Cross.
int64_t WindowDistanceK(WindowShape shape, int32_t s);

// Weight of offset (dx, dy) of the window with sizes s and t (t is read by Mean and Cross only),
// 0 when the offset is not part of the window.
int64_t WindowWeight(WindowShape shape, int32_t s, int32_t t, int32_t dx, int32_t dy);

// A whole window as a table of weights, for the filters that sweep it.
struct WindowWeights {
  WindowShape shape = WindowShape::Mean;
  int32_t s = 1;        // the sizes it was built for (after limiting to 1..WindowMaxSize)
  int32_t t = 1;
  int32_t reachX = 0;   // offsets run -reachX..reachX across and -reachY..reachY down
  int32_t reachY = 0;
  std::vector<int32_t> weights;  // (2·reachY+1) rows of (2·reachX+1), dy = -reachY first; 0 = unused

  int32_t Span() const { return 2 * reachX + 1; }
  int32_t At(int32_t dx, int32_t dy) const {
    return weights[static_cast<size_t>((dy + reachY) * Span() + (dx + reachX))];
  }
  // Sum of the weights of the offsets with dx in dx0..dx1 and dy in dy0..dy1 (a clipped window).
  int64_t SumIn(int32_t dx0, int32_t dx1, int32_t dy0, int32_t dy1) const;
};

// Builds the table of `shape` with sizes s and t, each limited to 1..WindowMaxSize.
WindowWeights MakeWindowWeights(WindowShape shape, int32_t s, int32_t t = 1);

}  // namespace kavrin
