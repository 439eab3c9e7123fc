// Tunnels, mirror circles and miracle circles: the distance of an output pixel from the picture
// centre (and, in the tunnels, its angle) chooses the source position. These families keep their
// arithmetic in extended precision; the maths functions (hypot, sqrt, cos, sin, tan) run in double
// precision, except the tunnel's angle, whose extended result the filters rely on (directly above
// the centre it lies a hair below −π/2 + π/2). The distance terms depend only on |x − centre|
// within a row, so each row evaluates them once per distance for both sides of the centre.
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
using remap::WrapOnce;

enum class Trig { Cos, Sin, Tan };

constexpr long double kPiX = static_cast<long double>(remap::kPi);
constexpr long double kHalfPiX = static_cast<long double>(remap::kHalfPi);
constexpr long double kInvPi = 1.0L / kPiX;     // 0.31830988618379068395
constexpr long double kSixPi = 6.0L * kPiX;     // 18.849555921538758696
constexpr long double kInv180 = 1.0L / 180.0L;  // 0.0055555555555555555554
constexpr long double kHundredth = 0.01L;

// The wave function of an extended argument, evaluated in double precision.
long double TrigX(Trig t, long double a) {
  const double d = static_cast<double>(a);
  switch (t) {
    case Trig::Cos: return std::cos(d);
    case Trig::Sin: return std::sin(d);
    default: return std::tan(d);
  }
}
long double Hypot(int32_t a, int32_t b) { return std::hypot(static_cast<double>(a), static_cast<double>(b)); }

// Number of distinct |x − c| over the columns 0 .. w−1 for an integer centre c in 0 .. w−1.
int32_t HalfSpan(int32_t w, int32_t c) { return (c > w - 1 - c ? c : w - 1 - c) + 1; }

// ---- Tunnel -------------------------------------------------------------------------------------

// Kind 1: the angle about the centre gives the source column, the distance (with a ring-shaped
// ripple of height P1) the source row; kind 2 the other way round. Both coordinates wrap once.
void Tunnel(EffectState& st, bool kind2, bool hq) {
  const int32_t p1 = st.P(1);
  Remap m(st);
  const int32_t W = m.W, H = m.H, cx = W / 2, cy = H / 2;
  const long double r1 = Hypot(cx, cy) + 1.0L;
  const long double offset = kind2 ? cy : cx;
  const int32_t span = HalfSpan(W, cx);
  remap::RowScratch<int32_t> plainRows(hq ? 0 : static_cast<size_t>(span));
  remap::RowScratch<double> realRows(hq ? static_cast<size_t>(span) : 0);
  m.Rows([&](int32_t y, uint8_t* out) {
    int32_t* dPlain = plainRows.Local();
    double* dReal = realRows.Local();
    const int32_t dy = y - cy;
    for (int32_t a = 0; a < span; ++a) {
      const long double r = Hypot(a, dy);
      const long double b = (r * (H - 1)) / r1;
      const long double q = fabsl(TrigX(Trig::Cos, (kSixPi * r) / r1) * p1);
      if (hq)
        dReal[static_cast<size_t>(a)] = static_cast<double>(b + q);
      else
        dPlain[static_cast<size_t>(a)] = ToInt(q + ToInt(b));
    }
    for (int32_t x = 0; x < W; ++x) {
      const int32_t dx = x - cx;
      const long double angle = (dx == 0 && dy == 0) ? atan2l(0.0L, 1.0L) : atan2l(dy, dx);
      const long double t = ((angle + kHalfPiX) * cx) * kInvPi + offset;
      const size_t idx = static_cast<size_t>(dx < 0 ? -dx : dx);
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (hq) {
        const double tt = static_cast<double>(t), d = dReal[idx];
        const double fx = kind2 ? d : tt, fy = kind2 ? tt : d;
        Bilinear(m.in, W, H, WrapOnce(fx, W), WrapOnce(fy, H), o);
      } else {
        const int64_t tt = ToInt(t), d = dPlain[idx];
        const int64_t sx = kind2 ? d : tt, sy = kind2 ? tt : d;
        Copy3(o, Nearest(m.in, W, H, WrapOnce(sx, W), WrapOnce(sy, H)));
      }
    }
  });
}

// ---- Mirror circle ------------------------------------------------------------------------------

// The distance from the centre, with a ripple of amplitude P1 + cx (P1 + cy), gives the source
// column (row); kinds 2 to 4 also scale the other coordinate about the centre by the cosine, sine
// or tangent of the output column (row) read as degrees. Both coordinates wrap once.
void MirrorCircle(EffectState& st, int kind, bool horz) {
  const int32_t p1 = st.P(1);
  Remap m(st);
  const int32_t W = m.W, H = m.H, cx = W / 2, cy = H / 2;
  const long double r1 = Hypot(cx, cy) + 1.0L;
  const long double amp = static_cast<long double>(static_cast<int64_t>(p1) + (horz ? cx : cy));
  const Trig trig = kind == 2 ? Trig::Cos : (kind == 3 ? Trig::Sin : Trig::Tan);
  auto factor = [&](int32_t deg) { return TrigX(trig, (deg * kPiX) * kInv180); };
  std::vector<long double> colFactor;
  if (horz && kind > 1) {
    colFactor.resize(static_cast<size_t>(W));
    for (int32_t x = 0; x < W; ++x) colFactor[static_cast<size_t>(x)] = factor(x);
  }
  const int32_t span = HalfSpan(W, cx);
  remap::RowScratch<int32_t> distRows(static_cast<size_t>(span));
  m.Rows([&](int32_t y, uint8_t* out) {
    int32_t* dist = distRows.Local();
    const int32_t dy = y - cy;
    for (int32_t a = 0; a < span; ++a) {
      const long double r = Hypot(a, dy);
      const int32_t base = ToInt((r * (H - 1)) / r1);
      dist[static_cast<size_t>(a)] = ToInt(fabsl(TrigX(Trig::Cos, (kSixPi * r) / r1) * amp) + base);
    }
    const long double rowFactor = (!horz && kind > 1) ? factor(y) : 0.0L;
    for (int32_t x = 0; x < W; ++x) {
      const int32_t dx = x - cx;
      const int64_t d = dist[static_cast<size_t>(dx < 0 ? -dx : dx)];
      int64_t sx, sy;
      if (horz) {
        sx = d;
        sy = kind == 1 ? y : cy + static_cast<int64_t>(ToInt(dy * colFactor[static_cast<size_t>(x)]));
      } else {
        sy = d;
        sx = kind == 1 ? x : cx + static_cast<int64_t>(ToInt(dx * rowFactor));
      }
      Copy3(out + static_cast<size_t>(x) * 3, Nearest(m.in, W, H, WrapOnce(sx, W), WrapOnce(sy, H)));
    }
  });
}

// ---- Miracle circle -----------------------------------------------------------------------------

// Concentric waves about the real centre of the pixel grid, measured as if the picture were
// stretched to a square; the wave value shifts the source by the same amount along both
// (stretched) axes. No wrap.
void MiracleCircle(EffectState& st, Trig trig, bool hq) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3);
  Remap m(st);
  const int32_t W = m.W, H = m.H;
  if (W == 0 || H == 0) {
    m.Rows([](int32_t, uint8_t*) {});
    return;
  }
  const double a0 = static_cast<double>(p1 * kHundredth);
  const double l0 = static_cast<double>(p2 * kHundredth);
  const double phase = static_cast<double>(p3 * kHundredth);
  const int32_t q = H > W ? H / 4 : W / 4;
  const double amp = static_cast<double>(a0 + static_cast<long double>(q));
  double len = static_cast<double>(l0 + static_cast<long double>(q));
  if (len == 0.0) len = 0.01;  // a wave length of 0 (slot 0 on a tiny picture): the shortest one
  const double bx = (W - 1) * 0.5, by = (H - 1) * 0.5;
  const double hw = W * 0.5, hh = H * 0.5;
  double hx = 1.0, hy = 1.0;
  if (hw < hh)
    hx = hh / hw;
  else if (hw > hh)
    hy = hw / hh;
  // The wave value of the columns left of the centre; a column right of it takes its mirror's.
  const int32_t half = (W - 1) / 2 + 1;
  remap::RowScratch<double> waveRows(static_cast<size_t>(half));
  m.Rows([&](int32_t y, uint8_t* out) {
    double* wave = waveRows.Local();
    const double Y = static_cast<double>((y - static_cast<long double>(by)) * hy);
    for (int32_t x = 0; x < half; ++x) {
      const double X = static_cast<double>((x - static_cast<long double>(bx)) * hx);
      const double rho =
          std::sqrt(static_cast<double>(static_cast<long double>(X) * X + static_cast<long double>(Y) * Y));
      const long double arg = (rho / static_cast<long double>(len)) * remap::kTwoPi + phase;
      wave[static_cast<size_t>(x)] = static_cast<double>(TrigX(trig, arg) * amp);
    }
    for (int32_t x = 0; x < W; ++x) {
      const double X = static_cast<double>((x - static_cast<long double>(bx)) * hx);
      const double d = wave[static_cast<size_t>(x < half ? x : W - 1 - x)];
      const long double fx = (static_cast<long double>(X) + d) / hx + bx;
      const long double fy = (static_cast<long double>(Y) + d) / hy + by;
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (hq)
        Bilinear(m.in, W, H, static_cast<double>(fx), static_cast<double>(fy), o);
      else
        Copy3(o, Nearest(m.in, W, H, ToInt(fx), ToInt(fy)));
    }
  });
}

}  // namespace

void FilterTunnel1HQ(EffectState& st) { Tunnel(st, false, true); }
void FilterTunnel1(EffectState& st) { Tunnel(st, false, false); }
void FilterTunnel2HQ(EffectState& st) { Tunnel(st, true, true); }
void FilterTunnel2(EffectState& st) { Tunnel(st, true, false); }

void FilterMirrorCircle1Horz(EffectState& st) { MirrorCircle(st, 1, true); }
void FilterMirrorCircle1Vert(EffectState& st) { MirrorCircle(st, 1, false); }
void FilterMirrorCircle2Horz(EffectState& st) { MirrorCircle(st, 2, true); }
void FilterMirrorCircle2Vert(EffectState& st) { MirrorCircle(st, 2, false); }
void FilterMirrorCircle3Horz(EffectState& st) { MirrorCircle(st, 3, true); }
void FilterMirrorCircle3Vert(EffectState& st) { MirrorCircle(st, 3, false); }
void FilterMirrorCircle4Horz(EffectState& st) { MirrorCircle(st, 4, true); }
void FilterMirrorCircle4Vert(EffectState& st) { MirrorCircle(st, 4, false); }

void FilterMiracleCircleCosHQ(EffectState& st) { MiracleCircle(st, Trig::Cos, true); }
void FilterMiracleCircleCos(EffectState& st) { MiracleCircle(st, Trig::Cos, false); }
void FilterMiracleCircleSinHQ(EffectState& st) { MiracleCircle(st, Trig::Sin, true); }
void FilterMiracleCircleSin(EffectState& st) { MiracleCircle(st, Trig::Sin, false); }
void FilterMiracleCircleTanHQ(EffectState& st) { MiracleCircle(st, Trig::Tan, true); }
void FilterMiracleCircleTan(EffectState& st) { MiracleCircle(st, Trig::Tan, false); }

}  // namespace kavrin
