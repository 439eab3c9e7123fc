// Negative and halftone: per-pixel colour filters that rewrite one copy in place.
#include <vector>

#include "base/pixel.h"
#include "base/parallel_rows.h"
#include "filters/video/video.h"
#include "filters/video/video_common.h"

namespace kavrin {
namespace {

// Percentage of the colour at position k of N along the ramp; `full` when the colour covers
// the pixel completely.
struct Ramp {
  int32_t s, n;
  bool rising;
  double At(int32_t k, bool& full) const {
    full = false;
    if (s >= 200) {
      full = true;
      return 100.0;
    }
    if (s <= 100) {
      // A line one pixel long has no ramp: its single position takes the full strength.
      if (n - 1 <= 0) return s;
      const int32_t q = static_cast<int32_t>((int64_t{k} * s) / (n - 1));
      return rising ? q : s - q;
    }
    if (rising) {
      const int64_t u = int64_t{200 - s} * n;
      if (k > u / 100) {
        full = true;
        return 100.0;
      }
      return static_cast<double>((static_cast<long double>(k) * 100) / (u * 0.01L));
    }
    const int64_t v = int64_t{s - 100} * n;
    if (k < v / 100) {
      full = true;
      return 100.0;
    }
    return static_cast<double>(100.0L - (k - v * 0.01L) * 100 / ((200 - s) * static_cast<long double>(n) * 0.01L));
  }
};

enum class Way { RightToLeft, LeftToRight, BottomToTop, TopToBottom };

void Halftone(EffectState& st, Way way) {
  const int32_t s = st.P(1);
  const int32_t c[3] = {st.P(4), st.P(3), st.P(2)};  // B, G, R of the colour
  RunFrame f(st, 1);
  const int32_t W = f.Width(), H = f.Height();
  const bool alongRows = way == Way::BottomToTop || way == Way::TopToBottom;
  const int32_t N = alongRows ? H : W;
  const Ramp ramp{s, N, way == Way::RightToLeft || way == Way::BottomToTop};
  // The colour as extended numbers, converted once.
  const long double cl[3] = {static_cast<long double>(c[0]), static_cast<long double>(c[1]), static_cast<long double>(c[2])};
  // Per position along the ramp: full cover, or the weight 100 − t of the pixel and the colour's
  // share c × t × 0.01 per channel (the same products, computed once).
  struct Step {
    bool full;
    long double keep;
    long double add[3];
  };
  std::vector<Step> steps(static_cast<size_t>(N > 0 ? N : 0));
  for (int32_t k = 0; k < N; ++k) {
    Step& q = steps[static_cast<size_t>(k)];
    const double t = ramp.At(k, q.full);
    q.keep = 100.0L - t;
    for (int i = 0; i < 3; ++i) q.add[i] = cl[i] * t * 0.01L;
  }
  const uint8_t full[3] = {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2])};
  ParallelRows(st, H, [&](int32_t y) {
    uint8_t* p = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x, p += 3) {
      const Step& q = steps[static_cast<size_t>(alongRows ? y : x)];
      for (int i = 0; i < 3; ++i) {
        if (q.full) {
          p[i] = full[i];
          continue;
        }
        const long double v = static_cast<long double>(p[i]) * q.keep * 0.01L + q.add[i];
        p[i] = static_cast<uint8_t>(Clamp255(ToInt(v)));
      }
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterNegative(EffectState& st) {
  RunFrame f(st, 1);
  const int32_t H = f.Height();
  const size_t n = f.Copy(0).Stride();
  ParallelRows(st, H, [&](int32_t y) {
    uint8_t* row = f.Row(0, y);
    for (size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(255 - row[i]);
  });
  f.WriteBack(0);
}

void FilterHalftoneUniform(EffectState& st) {
  const int32_t p1 = st.P(1);
  const int32_t c[3] = {st.P(4), st.P(3), st.P(2)};
  RunFrame f(st, 1);
  const int32_t H = f.Height();
  const size_t n = f.Copy(0).Stride();
  // 64-bit: slot values beyond the sliders must not overflow. Per channel the map of a value.
  const int64_t keep = 100 - int64_t{p1};
  uint8_t map[3][256];
  for (int i = 0; i < 3; ++i) {
    const int64_t add = int64_t{p1} * c[i] / 100;
    for (int32_t v = 0; v < 256; ++v) {
      const int64_t t = keep * v / 100 + add;
      map[i][v] = static_cast<uint8_t>(t > 255 ? 255 : (t < 0 ? 0 : t));
    }
  }
  ParallelRows(st, H, [&](int32_t y) {
    uint8_t* p = f.Row(0, y);
    for (size_t i = 0; i < n; i += 3) {
      p[i] = map[0][p[i]];
      p[i + 1] = map[1][p[i + 1]];
      p[i + 2] = map[2][p[i + 2]];
    }
  });
  f.WriteBack(0);
}

void FilterHalftoneRightToLeft(EffectState& st) { Halftone(st, Way::RightToLeft); }
void FilterHalftoneLeftToRight(EffectState& st) { Halftone(st, Way::LeftToRight); }
void FilterHalftoneBottomToTop(EffectState& st) { Halftone(st, Way::BottomToTop); }
void FilterHalftoneTopToBottom(EffectState& st) { Halftone(st, Way::TopToBottom); }

}  // namespace kavrin
