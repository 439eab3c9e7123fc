/*
 * Blurs a picture by averaging, for each pixel, the source samples at its offset from point 1
 * rotated through a fan of step angles and shifted to point 2. StepList gives the step indices and
 * Theta turns each into radians; MotionBlur computes each step's cosine and sine once, then fills
 * rows in parallel from the unchanged source and hands every average to FinishPixel with the mask
 * and the row's random state.
 */
#include "effects/motion_blur.h"

#include <cmath>
#include <cstdlib>

#include "base/numeric.h"
#include "base/parallel_rows.h"

namespace kavrin {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kOver180 = 0.005555555555555556;

std::vector<int32_t> StepList(const MotionParams& p) {
  // A step count below 1 counts as 1, so the list is never empty and the divisor below is at least
  // 1.
  const int32_t n = p.steps < 1 ? 1 : p.steps;
  std::vector<int32_t> k;
  for (int32_t i = 0; i < n; ++i) k.push_back(i);
  if (p.symmetric)
    for (int32_t i = 1; i < n; ++i) k.push_back(-i);
  return k;
}

double Theta(int32_t k, const MotionParams& p) {
  // angle is in hundredths of a degree and negated: angle 3000 with 25 steps gives, for k 1, −30 /
  // 25 = −1.2 degrees, then converted to radians.
  const double phi = -(p.angle * 0.01);
  const int32_t n = p.steps < 1 ? 1 : p.steps;
  return k * phi / n * kPi * kOver180;
}

}  // namespace

std::vector<double> MotionAngles(const MotionParams& p) {
  std::vector<double> a;
  for (int32_t k : StepList(p)) a.push_back(Theta(k, p) * 180 / kPi);
  return a;
}

Bitmap MotionBlur(const Bitmap& src, const Bitmap& mask, const MotionParams& p, const PixelFinish& finish,
                  const RowControl& ctl) {
  Bitmap out = src;
  const int32_t w = src.Width(), h = src.Height();
  // An empty picture is returned as its unchanged copy.
  if (w <= 0 || h <= 0) return out;
  const std::vector<int32_t> ks = StepList(p);
  const size_t count = ks.size();
  std::vector<double> cs(count), sn(count);
  for (size_t j = 0; j < count; ++j) {
    const double t = Theta(ks[j], p);
    cs[j] = std::cos(t);
    sn[j] = std::sin(t);
  }
  const int32_t divisor = static_cast<int32_t>(count);
  const std::vector<const uint8_t*> rows = RowTable(src);
  const bool useMask = MaskUsable(mask, src, finish);
  const int32_t bb = p.background[0], bg = p.background[1], br = p.background[2];
  const auto span = [](int64_t a, int64_t b) { return a > b ? a : b; };
  // The largest |x − x1| over the picture: width 100 with x1 10 gives max(10, 89) = 89.
  const int64_t maxDx = span(std::llabs(int64_t{p.x1}), std::llabs(int64_t{w} - 1 - p.x1));
  const int64_t maxDy = span(std::llabs(int64_t{p.y1}), std::llabs(int64_t{h} - 1 - p.y1));
  const bool direct = maxDx + maxDy < (int64_t{1} << 30);

  // Rows are independent: each writes its own row of `out` from the unchanged source and draws
  // the blend's values from its own generator state.
  ParallelRowsDrawing(ctl, h, finish.DrawsPerRow(w), [&](int32_t y, RowRandom& rnd) {
    const double dy = static_cast<double>(y) - p.y1;
    const uint8_t* own = rows[static_cast<size_t>(y)];
    const uint8_t* mrow = useMask ? mask.ScanLine(y) : nullptr;
    uint8_t* o = out.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const double dx = static_cast<double>(x) - p.x1;
      int32_t sb = 0, sg = 0, sr = 0;
      for (size_t j = 0; j < count; ++j) {
        // |cos θ dx ∓ sin θ dy| ≤ |dx| + |dy|, which `direct` keeps inside int32: a plain
        // truncation then equals the saturating one.
        const double fx = cs[j] * dx - sn[j] * dy, fy = sn[j] * dx + cs[j] * dy;
        // Summing in int64 keeps the addition of x2 from overflowing before the bounds test.
        const int64_t sx = int64_t{direct ? static_cast<int32_t>(fx) : ToInt(fx)} + p.x2;
        const int64_t sy = int64_t{direct ? static_cast<int32_t>(fy) : ToInt(fy)} + p.y2;
        if (sx < 0 || sx > w - 1 || sy < 0 || sy > h - 1) {
          sb += bb;
          sg += bg;
          sr += br;
        } else {
          const uint8_t* q = rows[static_cast<size_t>(sy)] + static_cast<size_t>(sx) * 3;
          sb += q[0];
          sg += q[1];
          sr += q[2];
        }
      }
      // Each sum is at most count × 255, so the truncated quotient fits a byte.
      const uint8_t blurred[3] = {static_cast<uint8_t>(sb / divisor), static_cast<uint8_t>(sg / divisor),
                                  static_cast<uint8_t>(sr / divisor)};
      const size_t k = static_cast<size_t>(x) * 3;
      // The mask's blue byte is the level; −1 stands for no mask.
      FinishPixel(finish, blurred, own + k, mrow ? mrow[k] : -1, o + k, rnd);
    }
  });
  return out;
}

}  // namespace kavrin
