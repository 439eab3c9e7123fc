// Lenses and swirls: the source of an output pixel is its offset from the picture centre, scaled
// (lens) or pinched and turned (swirl) by an amount that depends only on the distance from the
// centre. Within a row that amount is the same for a column and its mirror about the centre, so
// each row computes it once per distance. Double precision.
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

// ---- Lens ---------------------------------------------------------------------------------------

// Lens 1: a circle of half the shorter side; lens 2: of half the longer side; lens 3: the ellipse
// inscribed in the picture, mapped onto the circle of half the shorter side. The scale of an
// offset is J = (z × R sin(2 atan(D / R)) / D) ^ (−P1 / 100).
void Lens(EffectState& st, int lens, bool keepOutside, bool hq) {
  const int32_t p1 = st.P(1), p2 = st.P(2);
  Remap m(st);
  const int32_t W = m.W, H = m.H, cx = W / 2, cy = H / 2;
  const double e = 0 - p1 * 0.01;
  // The zoom is the base of the power: a slot below 1 counts as 1, so the base stays positive.
  const double z = (p2 < 1 ? 1 : p2) * 0.01;
  const int32_t shorter = W > H ? H / 2 : W / 2, longer = W > H ? W / 2 : H / 2;
  const int32_t R = lens == 2 ? longer : shorter;
  if (R == 0) {  // a side of one pixel: no lens, the picture stays as it is
    m.Rows([](int32_t, uint8_t*) {});
    return;
  }
  const double rd = R;
  const int32_t cx1 = AtLeast1(cx), cy1 = AtLeast1(cy);
  // Offset of column x from the centre: lens 3 scales it by R / cx (truncating toward zero, so a
  // column and its mirror have opposite offsets).
  auto offsetX = [&](int32_t a) -> int64_t { return lens == 3 ? (static_cast<int64_t>(a) * R) / cx1 : a; };
  const int32_t span = (cx > W - 1 - cx ? cx : W - 1 - cx) + 1;
  remap::RowScratch<double> scaleRows(static_cast<size_t>(span));
  remap::RowScratch<uint8_t> moveRows(static_cast<size_t>(span));
  const double hw = W * 0.5, hh = H * 0.5;
  m.Rows([&](int32_t y, uint8_t* out) {
    double* scale = scaleRows.Local();
    uint8_t* moves = moveRows.Local();
    const int64_t dy = lens == 3 ? (static_cast<int64_t>(y - cy) * R) / cy1 : y - cy;
    for (int32_t a = 0; a < span; ++a) {
      const double D = std::hypot(static_cast<double>(offsetX(a)), static_cast<double>(dy));
      const bool move = D != 0.0 && !(keepOutside && D >= rd);
      moves[static_cast<size_t>(a)] = move;
      if (move) {
        const double q = rd * std::sin(2 * std::atan(D / rd)) / D;
        scale[static_cast<size_t>(a)] = std::pow(z * q, e);
      }
    }
    for (int32_t x = 0; x < W; ++x) {
      const int32_t a = x < cx ? cx - x : x - cx;
      if (!moves[static_cast<size_t>(a)]) continue;  // the output already holds the input pixel
      const double J = scale[static_cast<size_t>(a)];
      const int64_t ox = x < cx ? -offsetX(a) : offsetX(a);
      const double dx = static_cast<double>(ox), dyd = static_cast<double>(dy);
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (lens == 3) {
        if (hq)
          Bilinear(m.in, W, H, (dx * J * hw) / rd + hw, (dyd * J * hh) / rd + hh, o);
        else
          Copy3(o, Nearest(m.in, W, H, ToInt((dx * J * cx) / rd + cx), ToInt((dyd * J * cy) / rd + cy)));
      } else {
        if (hq)
          Bilinear(m.in, W, H, hw + dx * J, hh + dyd * J, o);
        else
          Copy3(o, Nearest(m.in, W, H, ToInt(cx + dx * J), ToInt(cy + dyd * J)));
      }
    }
  });
}

// ---- Swirl --------------------------------------------------------------------------------------

// The picture turns about the centre of the pixel grid by θ (1 − u)², u the relative distance
// inside an elliptical region, and is pinched by sin(u π/2)^(−p).
void Swirl(EffectState& st, bool hq) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3);
  Remap m(st);
  const int32_t W = m.W, H = m.H;
  const double theta = p1 * 0.01 * remap::kPi * (1.0 / 180);
  const double pinch = p2 * 0.01, s = p3 * 0.01;
  const double cx = (W - 1) * 0.5, cy = (H - 1) * 0.5;
  // A side of one pixel has no swirl (its centre line would stretch by a division by 0).
  if (W < 1 || H < 1 || ((cx == 0.0) != (cy == 0.0))) {
    m.Rows([](int32_t, uint8_t*) {});
    return;
  }
  double sx = 1.0, sy = 1.0;
  if (cx < cy)
    sx = cy / cx;
  else if (cx > cy)
    sy = cx / cy;
  const double h = cx > cy ? cx : cy;
  const double T = h * h * s;
  struct Turn {
    bool inside;
    double k, c, sn;
  };
  const int32_t half = (W - 1) / 2 + 1;  // a column right of the centre takes its mirror's values
  remap::RowScratch<Turn> turnRows(static_cast<size_t>(half));
  m.Rows([&](int32_t y, uint8_t* out) {
    Turn* turns = turnRows.Local();
    const double dy = (y - cy) * sy;
    for (int32_t x = 0; x < half; ++x) {
      const double dx = (x - cx) * sx;
      const double d2 = dx * dx + dy * dy;
      Turn& t = turns[static_cast<size_t>(x)];
      // The exact centre (offset 0) keeps its colour whatever the pinch: sin 0 ^ (−p) has no value.
      t.inside = d2 < T && d2 != 0.0;
      if (!t.inside) continue;
      const double u = std::sqrt(d2 / s) / h;
      t.k = std::pow(std::sin(u * remap::kHalfPi), -pinch);
      const double phi = (theta * (1 - u)) * (1 - u);
      t.c = std::cos(phi);
      t.sn = std::sin(phi);
    }
    for (int32_t x = 0; x < W; ++x) {
      const Turn& t = turns[static_cast<size_t>(x < half ? x : W - 1 - x)];
      if (!t.inside) continue;
      const double dx = (x - cx) * sx * t.k, dyk = dy * t.k;
      const double X = (t.c * dx - t.sn * dyk) / sx + cx;
      const double Y = (t.sn * dx + t.c * dyk) / sy + cy;
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (hq)
        Bilinear(m.in, W, H, X, Y, o);
      else
        Copy3(o, Nearest(m.in, W, H, ToInt(X), ToInt(Y)));
    }
  });
}

}  // namespace

void FilterLens1KeepOutsideHQ(EffectState& st) { Lens(st, 1, true, true); }
void FilterLens1KeepOutside(EffectState& st) { Lens(st, 1, true, false); }
void FilterLens1IgnoreOutsideHQ(EffectState& st) { Lens(st, 1, false, true); }
void FilterLens1IgnoreOutside(EffectState& st) { Lens(st, 1, false, false); }
void FilterLens2KeepOutsideHQ(EffectState& st) { Lens(st, 2, true, true); }
void FilterLens2KeepOutside(EffectState& st) { Lens(st, 2, true, false); }
void FilterLens2IgnoreOutsideHQ(EffectState& st) { Lens(st, 2, false, true); }
void FilterLens2IgnoreOutside(EffectState& st) { Lens(st, 2, false, false); }
void FilterLens3KeepOutsideHQ(EffectState& st) { Lens(st, 3, true, true); }
void FilterLens3KeepOutside(EffectState& st) { Lens(st, 3, true, false); }
void FilterLens3IgnoreOutsideHQ(EffectState& st) { Lens(st, 3, false, true); }
void FilterLens3IgnoreOutside(EffectState& st) { Lens(st, 3, false, false); }

void FilterSwirlHQ(EffectState& st) { Swirl(st, true); }
void FilterSwirl(EffectState& st) { Swirl(st, false); }

}  // namespace kavrin
