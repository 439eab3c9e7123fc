// Wave 1, 2 and 3 and the dithering wave: pixels taken from positions displaced by sines.
#include "filters/wave/wave.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/parallel_rows.h"
#include "filters/wave/wave_common.h"

namespace kavrin {
namespace {

using wave::Axis;
using wave::Clamp64;
using wave::Copy3;
using wave::kPi;
using wave::MakeStep;
using wave::SineStep;
using wave::Tenths;

// The steps of a wave for n positions in order, computed once (the sequence depends only on the
// count).
std::vector<int32_t> Steps(SineStep wave, int32_t n) {
  std::vector<int32_t> d(static_cast<size_t>(n > 0 ? n : 0));
  for (int32_t i = 0; i < n; ++i) d[static_cast<size_t>(i)] = wave.Next();
  return d;
}

// "ウェーブ 1": one direction. Horz: one wave step per column, pixels move up and down. Columns
// (Horz) or rows (Vert) run in parallel bands.
void Wave1OneWay(EffectState& st, bool forward, Axis axis, bool hq) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<int32_t> steps = Steps(MakeStep(st.P(1), st.P(2), forward), axis == Axis::Horz ? W : H);
  const uint8_t* const* src = f.Rows(0);
  const size_t stride = f.Copy(0).Stride();
  if (axis == Axis::Horz) {
    ParallelRows(st, W, [&](int32_t x) {
      const int32_t d = steps[static_cast<size_t>(x)];
      for (int32_t y = 0; y < H; ++y) {
        uint8_t* o = f.Row(1, y) + static_cast<size_t>(x) * 3;
        if (hq)
          SampleLinear(src[0] + static_cast<size_t>(x) * 3, stride, H, TenthsCoord(y, d), o);
        else
          Copy3(o, src[Clamp64(Tenths(y, d), H)] + static_cast<size_t>(x) * 3);
      }
    });
  } else {
    ParallelRows(st, H, [&](int32_t y) {
      const int32_t d = steps[static_cast<size_t>(y)];
      uint8_t* out = f.Row(1, y);
      for (int32_t x = 0; x < W; ++x) {
        uint8_t* o = out + static_cast<size_t>(x) * 3;
        if (hq)
          SampleLinear(src[y], 3, W, TenthsCoord(x, d), o);
        else
          Copy3(o, src[y] + static_cast<size_t>(Clamp64(Tenths(x, d), W)) * 3);
      }
    });
  }
  f.WriteBack(1);
}

// "ウェーブ 1 両方向": the wave along y moves pixels sideways (one step per row), the wave along x
// moves them up and down (one step per pixel, its phase running on from row to row). The phase at
// the start of each row comes from the same additions in the same order; each row then steps
// its own pixels, so the rows run in parallel bands.
void Wave1Both(EffectState& st, bool forward, bool hq) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const SineStep wx = MakeStep(st.P(1), st.P(3), forward);
  const std::vector<int32_t> rowSteps = Steps(MakeStep(st.P(2), st.P(4), forward), H);
  std::vector<double> rowStart(static_cast<size_t>(H));
  double phase = wx.phase;
  for (int32_t y = 0; y < H; ++y) {
    rowStart[static_cast<size_t>(y)] = phase;
    for (int32_t x = 0; x < W; ++x) phase = phase + wx.step;
  }
  const uint8_t* const* src = f.Rows(0);
  ParallelRows(st, H, [&](int32_t y) {
    const int32_t dy = rowSteps[static_cast<size_t>(y)];
    SineStep w = wx;
    w.phase = rowStart[static_cast<size_t>(y)];
    w.sinPhase = std::sin(w.phase);
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      const int32_t dx = w.Next();
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (hq) {
        SampleBilinear(src, W, H, TenthsCoord(x, dy), TenthsCoord(y, dx), o);
      } else {
        Copy3(o, src[Clamp64(Tenths(y, dx), H)] + static_cast<size_t>(Clamp64(Tenths(x, dy), W)) * 3);
      }
    }
  });
  f.WriteBack(1);
}

// Shared loop of the filters whose source position is (u(x, y), v(x, y)) with both axes displaced.
// Rows are independent and run in parallel bands.
template <class Pos>
void DisplaceBoth(EffectState& st, RunFrame& f, bool hq, Pos&& pos) {
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  ParallelRows(st, H, [&](int32_t y) {
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      long double u, v;
      pos(x, y, u, v);
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (hq)
        SampleBilinear(src, W, H, static_cast<double>(u), static_cast<double>(v), o);
      else
        Copy3(o, src[wave::NearestIndex(v, H)] + static_cast<size_t>(wave::NearestIndex(u, W)) * 3);
    }
  });
  f.WriteBack(1);
}

// A term that depends on one coordinate only, computed once per index 0 .. n-1.
template <class Term>
std::vector<long double> TableOf(int32_t n, Term&& term) {
  std::vector<long double> t(static_cast<size_t>(n > 0 ? n : 0));
  for (int32_t i = 0; i < n; ++i) t[static_cast<size_t>(i)] = term(i);
  return t;
}

constexpr long double kInvPi = 1.0L / kPi;

// A position that is not a number (a zero scale from the preview) keeps the pixel in place.
inline long double OrSelf(long double v, int32_t self) { return v == v ? v : static_cast<long double>(self); }

void Wave2(EffectState& st, bool hq) {
  const double a = st.P(1) * 0.01;
  const double s = st.P(2) * 0.01;
  RunFrame f(st, 2);
  // sinl(i / s / π): the row term of u and the column term of v.
  const auto sine = TableOf(std::max(f.Width(), f.Height()), [s](int32_t i) {
    return sinl(static_cast<double>((i / static_cast<long double>(s)) * kInvPi));
  });
  DisplaceBoth(st, f, hq, [a, &sine](int32_t x, int32_t y, long double& u, long double& v) {
    u = OrSelf(x + a * sine[static_cast<size_t>(y)], x);
    v = OrSelf(y + a * sine[static_cast<size_t>(x)], y);
  });
}

void Wave3(EffectState& st, bool hq) {
  const double a = st.P(1) * 0.01;
  const double m = st.P(2) * 0.01;
  const long double phi0 = a * 360.0L * kInvPi;
  RunFrame f(st, 2);
  const auto sine = TableOf(std::max(f.Width(), f.Height()), [phi0](int32_t i) {
    return sinl(static_cast<double>(cosl(static_cast<double>(18.0L * i * kInvPi + phi0))));
  });
  DisplaceBoth(st, f, hq, [m, &sine](int32_t x, int32_t y, long double& u, long double& v) {
    u = x + m * sine[static_cast<size_t>(y)];
    v = y + m * sine[static_cast<size_t>(x)];
  });
}

void DitheringWave(EffectState& st, bool hq) {
  const int32_t p1 = st.P(1);
  RunFrame f(st, 2);
  const auto sine = TableOf(std::max(f.Width(), f.Height()),
                            [](int32_t i) { return sinl(static_cast<double>(i * kInvPi)); });
  DisplaceBoth(st, f, hq, [p1, &sine](int32_t x, int32_t y, long double& u, long double& v) {
    const long double d = sine[static_cast<size_t>(x)] * sine[static_cast<size_t>(y)] * p1;
    u = x + d;
    v = y + d;
  });
}

}  // namespace

void FilterWave1ReverseSHorzOnlyHQ(EffectState& st) { Wave1OneWay(st, false, Axis::Horz, true); }
void FilterWave1ReverseSHorzOnly(EffectState& st) { Wave1OneWay(st, false, Axis::Horz, false); }
void FilterWave1ReverseSVertOnlyHQ(EffectState& st) { Wave1OneWay(st, false, Axis::Vert, true); }
void FilterWave1ReverseSVertOnly(EffectState& st) { Wave1OneWay(st, false, Axis::Vert, false); }
void FilterWave1ReverseSBothHQ(EffectState& st) { Wave1Both(st, false, true); }
void FilterWave1ReverseSBoth(EffectState& st) { Wave1Both(st, false, false); }
void FilterWave1ForwardSHorzOnlyHQ(EffectState& st) { Wave1OneWay(st, true, Axis::Horz, true); }
void FilterWave1ForwardSHorzOnly(EffectState& st) { Wave1OneWay(st, true, Axis::Horz, false); }
void FilterWave1ForwardSVertOnlyHQ(EffectState& st) { Wave1OneWay(st, true, Axis::Vert, true); }
void FilterWave1ForwardSVertOnly(EffectState& st) { Wave1OneWay(st, true, Axis::Vert, false); }
void FilterWave1ForwardSBothHQ(EffectState& st) { Wave1Both(st, true, true); }
void FilterWave1ForwardSBoth(EffectState& st) { Wave1Both(st, true, false); }
void FilterWave2HQ(EffectState& st) { Wave2(st, true); }
void FilterWave2(EffectState& st) { Wave2(st, false); }
void FilterWave3HQ(EffectState& st) { Wave3(st, true); }
void FilterWave3(EffectState& st) { Wave3(st, false); }
void FilterDitheringWaveHQ(EffectState& st) { DitheringWave(st, true); }
void FilterDitheringWave(EffectState& st) { DitheringWave(st, false); }

}  // namespace kavrin
