// Circular ripples and circular reflections: waves about a given point or the centre of the pixel
// grid. A ripple shifts the source by the wave value along both axes; a reflection scales the
// pixel's offset from the origin by the absolute wave value. Kind 2 fades the effect out toward the
// reach R, kind 3 fades it in. Double precision. The wave depends only on |x − origin| within a
// row, so each row evaluates it once per distance.
#include <cmath>
#include <cstdint>
#include <vector>

#include "filters/remap/remap.h"
#include "filters/remap/remap_frame.h"

namespace kavrin {
namespace {

using remap::Bilinear;
using remap::Copy3;
using remap::Nearest;
using remap::Remap;

enum class Trig { Cos, Sin, Tan };

double TrigOf(Trig t, double a) {
  switch (t) {
    case Trig::Cos: return std::cos(a);
    case Trig::Sin: return std::sin(a);
    default: return std::tan(a);
  }
}

// The columns grouped by their distance from the origin column: column x uses entry index[x],
// whose signed offset rep[i] has the same |x − ox| (the wave needs only the square and |dx|).
struct ColumnGroups {
  std::vector<int32_t> index;
  std::vector<double> rep;
  ColumnGroups(int32_t w, double ox, bool centred) : index(static_cast<size_t>(w)) {
    if (centred) {  // ox = (w − 1) / 2: a column and its mirror
      const int32_t half = (w - 1) / 2 + 1;
      rep.resize(static_cast<size_t>(half > 0 ? half : 0));
      for (int32_t i = 0; i < half; ++i) rep[static_cast<size_t>(i)] = i - ox;
      for (int32_t x = 0; x < w; ++x) index[static_cast<size_t>(x)] = x < half ? x : w - 1 - x;
    } else {  // an integer column anywhere, also off the picture
      const int64_t o = static_cast<int64_t>(ox);
      const int64_t lo = o < 0 ? -o : (o > w - 1 ? o - (w - 1) : 0);
      const int64_t hi = (o < 0 ? w - 1 - o : (o > w - 1 ? o : (o > w - 1 - o ? o : w - 1 - o)));
      rep.resize(static_cast<size_t>(w > 0 ? hi - lo + 1 : 0));
      for (size_t i = 0; i < rep.size(); ++i) rep[i] = static_cast<double>(lo + static_cast<int64_t>(i));
      for (int32_t x = 0; x < w; ++x) {
        const int64_t d = x - o;
        index[static_cast<size_t>(x)] = static_cast<int32_t>((d < 0 ? -d : d) - lo);
      }
    }
  }
};

struct WaveParams {
  double ox, oy;      // origin
  double amp, len, phase;
  double reach;       // R of kinds 2 and 3
};

// Slots: given point P1 = x, P2 = y, then amplitude, wave length, phase (hundredths); the centre
// filters read the last three from P1 .. P3. A wave length below 1 hundredth counts as 1 (the
// preview's scaling can hand over 0).
WaveParams ReadWave(const EffectState& st, int32_t w, int32_t h, bool atPoint) {
  WaveParams p{};
  const int first = atPoint ? 3 : 1;
  p.amp = st.P(first) * 0.01;
  p.len = (st.P(first + 1) < 1 ? 1 : st.P(first + 1)) * 0.01;
  p.phase = st.P(first + 2) * 0.01;
  if (atPoint) {
    p.ox = st.P(1);
    p.oy = st.P(2);
    const double ex = p.ox < w / 2 ? w - p.ox : p.ox;
    const double ey = p.oy < h / 2 ? h - p.oy : p.oy;
    p.reach = std::hypot(ex, ey);
  } else {
    p.ox = (w - 1) * 0.5;
    p.oy = (h - 1) * 0.5;
    p.reach = std::hypot(p.ox, p.oy);
  }
  return p;
}

// Circular ripple: d = A f(r / L × 2π + φ) moves the source (x + d, y + d); kind 2 scales the
// shift by (R − r′) / R, kind 3 by r′ / R.
void Ripple(EffectState& st, int kind, bool atPoint, Trig trig, bool hq) {
  Remap m(st);
  const int32_t W = m.W, H = m.H;
  const WaveParams p = ReadWave(st, W, H, atPoint);
  const double R = p.reach;
  const bool fade = kind != 1;
  const ColumnGroups cols(W, p.ox, !atPoint);
  remap::RowScratch<double> waveRows(cols.rep.size()), distRows(cols.rep.size());
  m.Rows([&](int32_t y, uint8_t* out) {
    double* wave = waveRows.Local();
    double* dist = distRows.Local();
    if (fade && R == 0.0) return;  // a single pixel has no reach: it keeps its colour
    const double dy = y - p.oy;
    for (size_t i = 0; i < cols.rep.size(); ++i) {
      const double dx = cols.rep[i];
      const double r = std::sqrt(dx * dx + dy * dy);
      wave[i] = p.amp * TrigOf(trig, r / p.len * remap::kTwoPi + p.phase);
      if (fade) dist[i] = std::hypot(std::fabs(dx), std::fabs(dy));
    }
    for (int32_t x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(cols.index[static_cast<size_t>(x)]);
      const double dx = x - p.ox, d = wave[i];
      double sx = p.ox + (dx + d), sy = p.oy + (dy + d);
      if (kind == 2) {
        sx = x + (R - dist[i]) * (sx - x) / R;
        sy = y + (R - dist[i]) * (sy - y) / R;
      } else if (kind == 3) {
        sx = x + dist[i] * (sx - x) / R;
        sy = y + dist[i] * (sy - y) / R;
      }
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (hq)
        Bilinear(m.in, W, H, sx, sy, o);
      else
        Copy3(o, Nearest(m.in, W, H, ToInt(sx), ToInt(sy)));
    }
  });
}

// Circular reflection: the source lies on the ray from the origin through the pixel, at
// k = a |f(r / L × 2π + φ)| times the pixel's distance; kind 2 scales the move by (R − r) / R,
// kind 3 by r / R.
void Reflection(EffectState& st, int kind, bool atPoint, Trig trig, bool hq) {
  Remap m(st);
  const int32_t W = m.W, H = m.H;
  const WaveParams p = ReadWave(st, W, H, atPoint);
  const double R = p.reach;
  const bool fade = kind != 1;
  const ColumnGroups cols(W, p.ox, !atPoint);
  remap::RowScratch<double> factorRows(cols.rep.size()), distRows(cols.rep.size());
  m.Rows([&](int32_t y, uint8_t* out) {
    double* factor = factorRows.Local();
    double* dist = distRows.Local();
    if (fade && R == 0.0) return;  // a single pixel has no reach: it keeps its colour
    const double dy = y - p.oy;
    for (size_t i = 0; i < cols.rep.size(); ++i) {
      const double dx = cols.rep[i];
      const double r = std::sqrt(dx * dx + dy * dy);
      dist[i] = r;
      factor[i] = p.amp * std::fabs(TrigOf(trig, r / p.len * remap::kTwoPi + p.phase));
    }
    for (int32_t x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(cols.index[static_cast<size_t>(x)]);
      const double dx = x - p.ox, k = factor[i];
      double sx = p.ox + dx * k, sy = p.oy + dy * k;
      if (kind == 2) {
        sx = x + ((R - dist[i]) * (sx - x)) / R;
        sy = y + ((R - dist[i]) * (sy - y)) / R;
      } else if (kind == 3) {
        sx = x + (dist[i] * (sx - x)) / R;
        sy = y + (dist[i] * (sy - y)) / R;
      }
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (hq)
        Bilinear(m.in, W, H, sx, sy, o);
      else
        Copy3(o, Nearest(m.in, W, H, ToInt(sx), ToInt(sy)));
    }
  });
}

}  // namespace

#define KAVRIN_WAVE_SET(Name, Fn, Kind)                                                         \
  void Filter##Name##Kind##AtPointCosHQ(EffectState& st) { Fn(st, Kind, true, Trig::Cos, true); }   \
  void Filter##Name##Kind##AtPointCos(EffectState& st) { Fn(st, Kind, true, Trig::Cos, false); }    \
  void Filter##Name##Kind##AtPointSinHQ(EffectState& st) { Fn(st, Kind, true, Trig::Sin, true); }   \
  void Filter##Name##Kind##AtPointSin(EffectState& st) { Fn(st, Kind, true, Trig::Sin, false); }    \
  void Filter##Name##Kind##AtPointTanHQ(EffectState& st) { Fn(st, Kind, true, Trig::Tan, true); }   \
  void Filter##Name##Kind##AtPointTan(EffectState& st) { Fn(st, Kind, true, Trig::Tan, false); }    \
  void Filter##Name##Kind##AtCenterCosHQ(EffectState& st) { Fn(st, Kind, false, Trig::Cos, true); } \
  void Filter##Name##Kind##AtCenterCos(EffectState& st) { Fn(st, Kind, false, Trig::Cos, false); }  \
  void Filter##Name##Kind##AtCenterSinHQ(EffectState& st) { Fn(st, Kind, false, Trig::Sin, true); } \
  void Filter##Name##Kind##AtCenterSin(EffectState& st) { Fn(st, Kind, false, Trig::Sin, false); }  \
  void Filter##Name##Kind##AtCenterTanHQ(EffectState& st) { Fn(st, Kind, false, Trig::Tan, true); } \
  void Filter##Name##Kind##AtCenterTan(EffectState& st) { Fn(st, Kind, false, Trig::Tan, false); }

KAVRIN_WAVE_SET(CircularRipple, Ripple, 1)
KAVRIN_WAVE_SET(CircularRipple, Ripple, 2)
KAVRIN_WAVE_SET(CircularRipple, Ripple, 3)
KAVRIN_WAVE_SET(CircularReflection, Reflection, 1)
KAVRIN_WAVE_SET(CircularReflection, Reflection, 2)
KAVRIN_WAVE_SET(CircularReflection, Reflection, 3)

#undef KAVRIN_WAVE_SET

}  // namespace kavrin
