// Negative and halftone: per-pixel colour filters that rewrite one copy in place.
#include "app/pixel.h"
#include "filters/parallel_rows.h"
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
  const Ramp ramp{s, alongRows ? H : W, way == Way::RightToLeft || way == Way::BottomToTop};
  // The colour as extended numbers, converted once.
  const long double cl[3] = {static_cast<long double>(c[0]), static_cast<long double>(c[1]), static_cast<long double>(c[2])};
  for (int32_t y = 0; y < H; ++y) {
    uint8_t* row = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x) {
      bool full;
      const double t = ramp.At(alongRows ? y : x, full);
      uint8_t* p = row + static_cast<size_t>(x) * 3;
      for (int i = 0; i < 3; ++i) {
        if (full) {
          p[i] = static_cast<uint8_t>(c[i]);
          continue;
        }
        const long double v = static_cast<long double>(p[i]) * (100.0L - t) * 0.01L + cl[i] * t * 0.01L;
        p[i] = static_cast<uint8_t>(Clamp255(ToInt(v)));
      }
    }
    y = f.StepUp(y, H);
  }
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
  const int32_t W = f.Width(), H = f.Height();
  // 64-bit: slot values beyond the sliders must not overflow.
  int64_t add[3];
  for (int i = 0; i < 3; ++i) add[i] = int64_t{p1} * c[i] / 100;
  const int64_t keep = 100 - int64_t{p1};
  for (int32_t y = 0; y < H; ++y) {
    uint8_t* row = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x)
      for (int i = 0; i < 3; ++i) {
        uint8_t& v = row[static_cast<size_t>(x) * 3 + static_cast<size_t>(i)];
        const int64_t t = keep * v / 100 + add[i];
        v = static_cast<uint8_t>(t > 255 ? 255 : (t < 0 ? 0 : t));
      }
    y = f.StepUp(y, H);
  }
  f.WriteBack(0);
}

void FilterHalftoneRightToLeft(EffectState& st) { Halftone(st, Way::RightToLeft); }
void FilterHalftoneLeftToRight(EffectState& st) { Halftone(st, Way::LeftToRight); }
void FilterHalftoneBottomToTop(EffectState& st) { Halftone(st, Way::BottomToTop); }
void FilterHalftoneTopToBottom(EffectState& st) { Halftone(st, Way::TopToBottom); }

}  // namespace kavrin
