// Wave circle, wave tile, corner wave and mirror wave: a pixel's offset from the picture centre is
// scaled by cos, sin or tan of an angle; and the cube wave, which repeats a sine displacement.
#include <cmath>
#include <vector>

#include "base/parallel_rows.h"
#include "filters/wave/wave.h"
#include "filters/wave/wave_common.h"

namespace kavrin {
namespace {

using wave::Axis;
using wave::kPi;
using wave::Trig;
using wave::TrigOf;

// Rings around the centre: k = trig(r × π / P1), r the distance from the centre.
void WaveCircle(EffectState& st, Trig trig, Axis axis, bool hq) {
  const int32_t p1 = AtLeast1(st.P(1));
  wave::CentreScale(st, axis, hq,
                    [trig, p1](int32_t x, int32_t y, long double cx, long double cy, long double& kx, long double& ky) {
                      const long double dx = x - cx, dy = y - cy;
                      const long double r = std::sqrt(static_cast<double>(dx * dx + dy * dy));
                      kx = ky = TrigOf(trig, static_cast<double>(r * kPi / p1));
                    });
}

// Tiles: the factor of a column depends on x alone, that of a row on y alone.
void WaveTile(EffectState& st, Trig trig, Axis axis, bool hq) {
  const int32_t p1 = AtLeast1(st.P(1));
  const int32_t W = st.EffectImage.Width(), H = st.EffectImage.Height();
  std::vector<long double> kxs(static_cast<size_t>(W > 0 ? W : 0)), kys(static_cast<size_t>(H > 0 ? H : 0));
  for (int32_t x = 0; x < W; ++x) kxs[static_cast<size_t>(x)] = TrigOf(trig, static_cast<double>((x * kPi) / p1));
  for (int32_t y = 0; y < H; ++y) kys[static_cast<size_t>(y)] = TrigOf(trig, static_cast<double>((y * kPi) / p1));
  wave::CentreScale(st, axis, hq, [&](int32_t x, int32_t y, long double, long double, long double& kx, long double& ky) {
    kx = kxs[static_cast<size_t>(x)];
    ky = kys[static_cast<size_t>(y)];
  });
}

// Corners: the angle is (x − cx) × π × (y − cy) / P1², constant along hyperbolas.
void CornerWave(EffectState& st, Trig trig, Axis axis, bool hq) {
  const int32_t p1 = st.P(1);
  long double q = static_cast<long double>(p1) * p1;
  if (q < 1) q = 1;
  wave::CentreScale(st, axis, hq,
                    [trig, q](int32_t x, int32_t y, long double cx, long double cy, long double& kx, long double& ky) {
                      kx = ky = TrigOf(trig, static_cast<double>((x - cx) * kPi * (y - cy) / q));
                    });
}

// Diagonal bands: the angle is (d × π) / P1 with d = W − x − y or x − y, π being the double
// 3.141592653589793 (the product and quotient in extended precision). Next to a pole of the tangent
// the last bit of the angle decides the sign of the factor, and so the border a pixel reads.
void MirrorWave(EffectState& st, bool topRight, Trig trig, Axis axis, bool hq) {
  const int32_t p1 = AtLeast1(st.P(1));
  const int32_t W = st.EffectImage.Width(), H = st.EffectImage.Height();
  // d runs over dMin .. dMax; the factors are tabulated once.
  const int64_t dMin = topRight ? int64_t{W} - (W - 1) - (H - 1) : -(int64_t{H} - 1);
  const int64_t dMax = topRight ? int64_t{W} : int64_t{W} - 1;
  std::vector<long double> table;
  if (W > 0 && H > 0) {
    table.resize(static_cast<size_t>(dMax - dMin + 1));
    for (int64_t d = dMin; d <= dMax; ++d)
      table[static_cast<size_t>(d - dMin)] = TrigOf(trig, static_cast<double>((d * kPi) / p1));
  }
  wave::CentreScale(st, axis, hq,
                    [&](int32_t x, int32_t y, long double, long double, long double& kx, long double& ky) {
                      const int64_t d = topRight ? int64_t{W} - x - y : int64_t{x} - y;
                      kx = ky = table[static_cast<size_t>(d - dMin)];
                    });
}

void MirrorWaveTR(EffectState& st, Trig t, Axis a, bool hq) { MirrorWave(st, true, t, a, hq); }
void MirrorWaveTL(EffectState& st, Trig t, Axis a, bool hq) { MirrorWave(st, false, t, a, hq); }

// Cube wave: P3 passes of u = x + a × sin((x / s) / π), v = y + a × sin((y / s) / π); each pass
// reads the result of the one before.
void CubeWave(EffectState& st, bool hq) {
  const double a = st.P(1) * 0.01;
  const double s = st.P(2) * 0.01;
  const int32_t passes = st.P(3);
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const long double invPi = 1.0L / kPi;
  std::vector<long double> us(static_cast<size_t>(W > 0 ? W : 0)), vs(static_cast<size_t>(H > 0 ? H : 0));
  for (int32_t x = 0; x < W; ++x) {
    const long double u = x + a * sinl(static_cast<double>((x / static_cast<long double>(s)) * invPi));
    us[static_cast<size_t>(x)] = u == u ? u : x;
  }
  for (int32_t y = 0; y < H; ++y) {
    const long double v = y + a * sinl(static_cast<double>((y / static_cast<long double>(s)) * invPi));
    vs[static_cast<size_t>(y)] = v == v ? v : y;
  }
  const uint8_t* const* src = f.Rows(0);
  const size_t stride = f.Copy(0).Stride();
  // Each pass gathers from the one before: rows in parallel bands, then the copy back in parallel.
  for (int32_t pass = 0; pass < passes && !f.Cancelled(); ++pass) {
    ParallelRows(st, H, [&](int32_t y) {
      uint8_t* out = f.Row(1, y);
      const long double v = vs[static_cast<size_t>(y)];
      for (int32_t x = 0; x < W; ++x) {
        const long double u = us[static_cast<size_t>(x)];
        uint8_t* o = out + static_cast<size_t>(x) * 3;
        if (hq)
          SampleBilinear(src, W, H, static_cast<double>(u), static_cast<double>(v), o);
        else
          wave::Copy3(o, src[wave::NearestIndex(v, H)] + static_cast<size_t>(wave::NearestIndex(u, W)) * 3);
      }
    });
    if (f.Cancelled()) break;
    ParallelRows(st, H, [&](int32_t y) {
      if (stride) std::memcpy(f.Row(0, y), f.Row(1, y), stride);
    });
  }
  f.WriteBack(1);
}

}  // namespace

#define KAVRIN_TRIG_AXIS(Prefix, Fn)                                                                     \
  void Filter##Prefix##CosHorzOnlyHQ(EffectState& st) { Fn(st, Trig::Cos, Axis::Horz, true); } \
  void Filter##Prefix##CosHorzOnly(EffectState& st) { Fn(st, Trig::Cos, Axis::Horz, false); }  \
  void Filter##Prefix##CosVertOnlyHQ(EffectState& st) { Fn(st, Trig::Cos, Axis::Vert, true); } \
  void Filter##Prefix##CosVertOnly(EffectState& st) { Fn(st, Trig::Cos, Axis::Vert, false); }  \
  void Filter##Prefix##CosBothHQ(EffectState& st) { Fn(st, Trig::Cos, Axis::Both, true); }     \
  void Filter##Prefix##CosBoth(EffectState& st) { Fn(st, Trig::Cos, Axis::Both, false); }      \
  void Filter##Prefix##SinHorzOnlyHQ(EffectState& st) { Fn(st, Trig::Sin, Axis::Horz, true); } \
  void Filter##Prefix##SinHorzOnly(EffectState& st) { Fn(st, Trig::Sin, Axis::Horz, false); }  \
  void Filter##Prefix##SinVertOnlyHQ(EffectState& st) { Fn(st, Trig::Sin, Axis::Vert, true); } \
  void Filter##Prefix##SinVertOnly(EffectState& st) { Fn(st, Trig::Sin, Axis::Vert, false); }  \
  void Filter##Prefix##SinBothHQ(EffectState& st) { Fn(st, Trig::Sin, Axis::Both, true); }     \
  void Filter##Prefix##SinBoth(EffectState& st) { Fn(st, Trig::Sin, Axis::Both, false); }

#define KAVRIN_TAN_AXIS(Prefix, Fn)                                                                      \
  void Filter##Prefix##TanHorzOnlyHQ(EffectState& st) { Fn(st, Trig::Tan, Axis::Horz, true); } \
  void Filter##Prefix##TanHorzOnly(EffectState& st) { Fn(st, Trig::Tan, Axis::Horz, false); }  \
  void Filter##Prefix##TanVertOnlyHQ(EffectState& st) { Fn(st, Trig::Tan, Axis::Vert, true); } \
  void Filter##Prefix##TanVertOnly(EffectState& st) { Fn(st, Trig::Tan, Axis::Vert, false); }  \
  void Filter##Prefix##TanBothHQ(EffectState& st) { Fn(st, Trig::Tan, Axis::Both, true); }     \
  void Filter##Prefix##TanBoth(EffectState& st) { Fn(st, Trig::Tan, Axis::Both, false); }

KAVRIN_TRIG_AXIS(WaveCircle, WaveCircle)
KAVRIN_TAN_AXIS(WaveCircle, WaveCircle)
KAVRIN_TRIG_AXIS(WaveTile, WaveTile)
KAVRIN_TRIG_AXIS(CornerWave, CornerWave)
KAVRIN_TAN_AXIS(CornerWave, CornerWave)
KAVRIN_TRIG_AXIS(MirrorWaveTopRightToBottomLeft, MirrorWaveTR)
KAVRIN_TAN_AXIS(MirrorWaveTopRightToBottomLeft, MirrorWaveTR)
KAVRIN_TRIG_AXIS(MirrorWaveTopLeftToBottomRight, MirrorWaveTL)
KAVRIN_TAN_AXIS(MirrorWaveTopLeftToBottomRight, MirrorWaveTL)

#undef KAVRIN_TRIG_AXIS
#undef KAVRIN_TAN_AXIS

void FilterCubeWave(EffectState& st) { CubeWave(st, false); }
void FilterCubeWaveHQ(EffectState& st) { CubeWave(st, true); }

}  // namespace kavrin
