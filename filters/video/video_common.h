// Shared pieces of the video, distortion and colour-effect filters.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/numeric.h"
#include "filters/displace.h"
#include "filters/run_frame.h"

namespace kavrin::video {

// The rows of the input as it stands: EffectImage is left untouched until the frame writes back,
// so a filter that only reads its source takes the rows from there instead of from a work copy.
inline std::vector<const uint8_t*> InputRows(const EffectState& st) { return RowTable(st.EffectImage); }

// 2π as these filters take it.
inline constexpr double kTwoPi = 6.283185307179586;

// The largest value, which cannot be raised, becomes the largest even value below it.
inline int32_t MakeEven(int32_t v) {
  if (v == INT32_MAX) return INT32_MAX - 1;
  return (v % 2 != 0) ? v + 1 : v;
}

// A 64-bit intermediate brought back into the int32 range (saturating).
inline int32_t Sat32(int64_t v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v)); }

inline void Copy3(uint8_t* dst, const uint8_t* src) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

inline int32_t Clamp64(int64_t v, int32_t n) { return v < 0 ? 0 : (v > n - 1 ? n - 1 : static_cast<int32_t>(v)); }
inline int64_t Tenths(int64_t k, int64_t d) { return (10 * k + d) / 10; }

// The sine wave in tenths of a pixel: d = trunc(A × (sin(φ + ω) − sin(φ))), then φ += ω;
// ω = (10 × 2π) / (10 × w) with w the width made even, A = 10 × the height slot.
struct SineWave {
  double omega;
  int64_t amp;
  double phase = 0.0;
  double sinPhase = 0.0;
  SineWave(int32_t width, int32_t height) {
    const int32_t w = AtLeast1(MakeEven(width));
    omega = (10.0 * kTwoPi) / (10.0 * w);
    amp = 10 * int64_t{height};
  }
  int32_t Next() {
    const double next = phase + omega;
    const double s = std::sin(next);
    const int32_t d = ToInt(amp * (s - sinPhase));
    phase = next;
    sinPhase = s;
    return d;
  }
};

// The triangle wave in whole pixels: s = (|half − t| × A) / half − A / 2 with t = n mod period.
struct TriangleWave {
  int32_t amp, period, half;
  TriangleWave(int32_t a, int32_t p) : amp(a) {
    period = MakeEven(p);
    if (period < 2) period = 2;
    half = period / 2;
  }
  int32_t At(int32_t n) const {
    const int32_t t = PosMod(n, period);
    const int32_t dist = half > t ? half - t : t - half;
    return Sat32((int64_t{dist} * amp) / half - amp / 2);
  }
};

}  // namespace kavrin::video
