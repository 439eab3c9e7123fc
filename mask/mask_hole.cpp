#include "mask/mask_hole.h"

#include <algorithm>
#include <vector>

#include "mask/mask_planes.h"

namespace kavrin {

namespace {

inline uint8_t Min(uint8_t a, uint8_t b) { return a < b ? a : b; }
inline uint8_t Max(uint8_t a, uint8_t b) { return a < b ? b : a; }
inline uint8_t Med3(uint8_t a, uint8_t b, uint8_t c) { return Max(Min(a, b), Min(Max(a, b), c)); }

// The median rule for any count of gathered values (edges and corners).
uint8_t Median(uint8_t* v, int n) {
  for (int i = 1; i < n; ++i)  // at most 9 values
    for (int j = i; j > 0 && v[j - 1] > v[j]; --j) std::swap(v[j - 1], v[j]);
  if (n % 2 != 0) return v[n / 2];
  return static_cast<uint8_t>((v[n / 2 - 1] + v[n / 2]) / 2);
}

uint8_t Gathered(const uint8_t* plane, int32_t w, int32_t h, int32_t x, int32_t y, bool n8) {
  uint8_t v[9];
  int n = 0;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    const int32_t yy = y + dy;
    if (yy < 0 || yy >= h) continue;
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t xx = x + dx;
      if (xx < 0 || xx >= w || (!n8 && dx != 0 && dy != 0)) continue;
      v[n++] = plane[static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)];
    }
  }
  return Median(v, n);
}

class Pass {
 public:
  Pass(int32_t w, bool n8) : w_(w), n8_(n8), lo_(static_cast<size_t>(w)), mid_(static_cast<size_t>(w)), hi_(static_cast<size_t>(w)) {}

  void Row(const uint8_t* plane, uint8_t* out, int32_t h, int32_t y) {
    const int32_t w = w_;
    const size_t stride = static_cast<size_t>(w);
    if (y == 0 || y == h - 1 || w < 3) {
      for (int32_t x = 0; x < w; ++x) out[x] = Gathered(plane, w, h, x, y, n8_);
      return;
    }
    const uint8_t* up = plane + static_cast<size_t>(y - 1) * stride;
    const uint8_t* cur = up + stride;
    const uint8_t* dn = cur + stride;
    out[0] = Gathered(plane, w, h, 0, y, n8_);
    out[w - 1] = Gathered(plane, w, h, w - 1, y, n8_);
    if (n8_) {
      // Sorted columns first; the median of 9 is then the median of the largest low, the middle
      // middle and the smallest high of three neighbouring columns.
      uint8_t* lo = lo_.data();
      uint8_t* mid = mid_.data();
      uint8_t* hi = hi_.data();
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t a = up[x], b = cur[x], c = dn[x];
        const uint8_t mn = Min(a, b), mx = Max(a, b);
        lo[x] = Min(mn, c);
        hi[x] = Max(mx, c);
        mid[x] = Max(mn, Min(mx, c));
      }
      for (int32_t x = 1; x < w - 1; ++x) {
        const uint8_t l = Max(Max(lo[x - 1], lo[x]), lo[x + 1]);
        const uint8_t u = Min(Min(hi[x - 1], hi[x]), hi[x + 1]);
        const uint8_t m = Med3(mid[x - 1], mid[x], mid[x + 1]);
        out[x] = Med3(l, m, u);
      }
    } else {
      for (int32_t x = 1; x < w - 1; ++x) {
        const uint8_t a = cur[x - 1], b = cur[x + 1], c = up[x], d = dn[x], e = cur[x];
        const uint8_t f = Max(Min(a, b), Min(c, d));
        const uint8_t g = Min(Max(a, b), Max(c, d));
        out[x] = Med3(e, f, g);
      }
    }
  }

 private:
  int32_t w_;
  bool n8_;
  std::vector<uint8_t> lo_, mid_, hi_;
};

}  // namespace

Bitmap RemoveMaskHoles(const Bitmap& mask, bool eightNeighbours, int32_t passes, ProgressSink& sink) {
  if (mask.Empty()) return Bitmap();
  passes = std::clamp(passes, 1, 20);
  MaskPlanes a = SplitMask(mask);
  MaskPlanes b = a.SameShape();
  Pass pass(a.width, eightNeighbours);
  for (int32_t n = 0; n < passes; ++n) {
    for (int32_t y = 0; y < a.height; ++y) {
      for (size_t c = 0; c < a.planes.size(); ++c) pass.Row(a.planes[c].data(), b.Row(c, y), a.height, y);
      sink.ReportProgress(a.height, y);
      sink.Pump();
    }
    std::swap(a, b);
  }
  return JoinMask(a);
}

}  // namespace kavrin
