/*
 * Computes integer weights for the neighbourhood windows. Exact integer square roots feed
 * WindowDistanceK and WindowWeight, which together weigh a single offset. MakeWindowWeights fills
 * a row-major table by calling WindowWeight for every offset in the reach, and SumIn adds up a
 * rectangle of that table. Each entry point clamps sizes through LimitSize first.
 */
#include "filters/photo/window_shape.h"

#include <cmath>

namespace kavrin {

int64_t ISqrtFloor(int64_t n) {
  if (n <= 0) return 0;
  // The double root is only a starting guess, since large n can land one off. The two loops step
  // it to the exact floor: for n = 8 the guess is 2, 2·2 <= 8 and 3·3 > 8, so it stays 2.
  int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (r > 0 && r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

int64_t ISqrtCeil(int64_t n) {
  const int64_t r = ISqrtFloor(n);
  // For n = 8 the floor is 2 and 4 != 8, so the result is 3. For n = 9 it is exactly 3.
  return r * r == n ? r : r + 1;
}

namespace {
int32_t LimitSize(int32_t v) { return v < 1 ? 1 : (v > WindowMaxSize ? WindowMaxSize : v); }
}  // namespace

int64_t WindowDistanceK(WindowShape shape, int32_t s) {
  const int64_t ss = LimitSize(s);
  switch (shape) {
    case WindowShape::Distance1:
    case WindowShape::Distance3:
      // floor(sqrt(2s²)) is floor(s·√2) without floating point: for s = 3, sqrt(18) gives 4 and K
      // = 5.
      return ISqrtFloor(2 * ss * ss) + 1;
    case WindowShape::Distance2:
      // For s = 3, K = 19. The largest n inside the square is 2(s-1)² = 8, so every weight stays
      // at least 11.
      return 2 * ss * ss + 1;
    default:
      return 1;
  }
}

int64_t WindowWeight(WindowShape shape, int32_t s, int32_t t, int32_t dx, int32_t dy) {
  s = LimitSize(s);
  t = LimitSize(t);
  const int64_t rs = s - 1;
  const int64_t rt = t - 1;
  const int64_t ax = dx < 0 ? -static_cast<int64_t>(dx) : dx;
  const int64_t ay = dy < 0 ? -static_cast<int64_t>(dy) : dy;
  switch (shape) {
    case WindowShape::Mean:
      return (ax <= rs && ay <= rt) ? 1 : 0;
    case WindowShape::Cross:
      return ((ay == 0 && ax <= rs) || (ax == 0 && ay <= rt)) ? 1 : 0;
    default:
      break;
  }
  // Distance shapes use a square of reach s-1 on both axes, and t is ignored from here on.
  if (ax > rs || ay > rs) return 0;
  const int64_t k = WindowDistanceK(shape, s);
  const int64_t n = ax * ax + ay * ay;
  switch (shape) {
    case WindowShape::Distance1:
      // With s = 3 and K = 5, offset (2,2) has n = 8 and ceil(sqrt 8) = 3, so its weight is 2.
      return k - ISqrtCeil(n);
    case WindowShape::Distance2:
      return k - n;
    default:  // Distance3: the largest q with q²·n <= K²
      // With K = 5 and offset (2,2): 25 / 8 = 3 and floor(sqrt 3) = 1.
      return n == 0 ? k : ISqrtFloor((k * k) / n);
  }
}

int64_t WindowWeights::SumIn(int32_t dx0, int32_t dx1, int32_t dy0, int32_t dy1) const {
  // Bounds beyond the table are pulled in, so a caller can pass clipped extents directly. An
  // inverted range adds nothing and returns 0.
  if (dx0 < -reachX) dx0 = -reachX;
  if (dy0 < -reachY) dy0 = -reachY;
  if (dx1 > reachX) dx1 = reachX;
  if (dy1 > reachY) dy1 = reachY;
  int64_t sum = 0;
  for (int32_t dy = dy0; dy <= dy1; ++dy)
    for (int32_t dx = dx0; dx <= dx1; ++dx) sum += At(dx, dy);
  return sum;
}

WindowWeights MakeWindowWeights(WindowShape shape, int32_t s, int32_t t) {
  WindowWeights w;
  w.shape = shape;
  w.s = LimitSize(s);
  // Distance shapes force t = s, so their table is square.
  w.t = (shape == WindowShape::Mean || shape == WindowShape::Cross) ? LimitSize(t) : w.s;
  w.reachX = w.s - 1;
  w.reachY = w.t - 1;
  w.weights.assign(static_cast<size_t>(w.Span()) * static_cast<size_t>(2 * w.reachY + 1), 0);
  for (int32_t dy = -w.reachY; dy <= w.reachY; ++dy)
    for (int32_t dx = -w.reachX; dx <= w.reachX; ++dx)
      w.weights[static_cast<size_t>((dy + w.reachY) * w.Span() + (dx + w.reachX))] =
          static_cast<int32_t>(WindowWeight(shape, w.s, w.t, dx, dy));
  return w;
}

}  // namespace kavrin
