// Upright coordinate transforms: every row (vertical members: every column) has an angle of one
// degree per row away from the centre row, and an output pixel reads the point given by that angle
// and its distance from an origin line, about the picture centre. Kind 1 uses the sine as its
// second function, kind 2 the tangent. Double precision; no parameters.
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

enum class Origin { RightSide, LeftSide, Center };

double Radians(double deg) { return deg * remap::kPi * (1.0 / 180); }

// The distance of position i from the origin line of an axis of n positions with centre c.
int32_t Distance(Origin o, int32_t i, int32_t n, int32_t c) {
  return o == Origin::RightSide ? i - n : (o == Origin::LeftSide ? i : i - c);
}

void Upright(EffectState& st, bool tangent, bool horz, Origin origin, bool hq) {
  Remap m(st);
  const int32_t W = m.W, H = m.H, cx = W / 2, cy = H / 2;
  auto second = [tangent](double rad) { return tangent ? std::tan(rad) : std::sin(rad); };
  if (horz) {
    m.Rows([&](int32_t y, uint8_t* out) {
      const double rad = Radians(y - cy);
      const double c = std::cos(rad), g = second(rad);
      for (int32_t x = 0; x < W; ++x) {
        const int32_t d = Distance(origin, x, W, cx);
        uint8_t* o = out + static_cast<size_t>(x) * 3;
        if (hq) {
          const double U = c * d, V = g * U;
          Bilinear(m.in, W, H, cx + U, cy + V, o);
        } else {
          const int32_t u = ToInt(c * d);
          const int32_t v = ToInt(g * u);
          Copy3(o, Nearest(m.in, W, H, static_cast<int64_t>(cx) + u, static_cast<int64_t>(cy) + v));
        }
      }
    });
    return;
  }
  // Vertical: the cosine belongs to the column; the second function takes the truncated product u
  // as its angle, and |u| never exceeds |e| <= H, so the plain members look it up in a table.
  std::vector<double> colCos(static_cast<size_t>(W));
  for (int32_t x = 0; x < W; ++x) colCos[static_cast<size_t>(x)] = std::cos(Radians(x - cx));
  std::vector<double> secondOf;
  if (!hq) {
    secondOf.resize(static_cast<size_t>(2 * H + 1));
    for (int32_t u = -H; u <= H; ++u) secondOf[static_cast<size_t>(u + H)] = second(Radians(u));
  }
  m.Rows([&](int32_t y, uint8_t* out) {
    const int32_t e = Distance(origin, y, H, cy);
    for (int32_t x = 0; x < W; ++x) {
      const double c = colCos[static_cast<size_t>(x)];
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (hq) {
        const double U = c * e, V = second(Radians(U)) * e;
        Bilinear(m.in, W, H, cx + U, cy + V, o);
      } else {
        const int32_t u = ToInt(c * e);
        // Where u is an odd multiple of 90 the tangent is at its pole: the product saturates and
        // the clamp takes the border row.
        const int32_t v = ToInt(secondOf[static_cast<size_t>(u + H)] * e);
        Copy3(o, Nearest(m.in, W, H, static_cast<int64_t>(cx) + u, static_cast<int64_t>(cy) + v));
      }
    }
  });
}

}  // namespace

#define KAVRIN_UPRIGHT(Kind, Tan)                                                                                    \
  void FilterUprightTransform##Kind##HorzRightSideHQ(EffectState& st) { Upright(st, Tan, true, Origin::RightSide, true); }  \
  void FilterUprightTransform##Kind##HorzRightSide(EffectState& st) { Upright(st, Tan, true, Origin::RightSide, false); }   \
  void FilterUprightTransform##Kind##HorzLeftSideHQ(EffectState& st) { Upright(st, Tan, true, Origin::LeftSide, true); }    \
  void FilterUprightTransform##Kind##HorzLeftSide(EffectState& st) { Upright(st, Tan, true, Origin::LeftSide, false); }     \
  void FilterUprightTransform##Kind##HorzCenterHQ(EffectState& st) { Upright(st, Tan, true, Origin::Center, true); }        \
  void FilterUprightTransform##Kind##HorzCenter(EffectState& st) { Upright(st, Tan, true, Origin::Center, false); }         \
  void FilterUprightTransform##Kind##VertRightSideHQ(EffectState& st) { Upright(st, Tan, false, Origin::RightSide, true); } \
  void FilterUprightTransform##Kind##VertRightSide(EffectState& st) { Upright(st, Tan, false, Origin::RightSide, false); }  \
  void FilterUprightTransform##Kind##VertLeftSideHQ(EffectState& st) { Upright(st, Tan, false, Origin::LeftSide, true); }   \
  void FilterUprightTransform##Kind##VertLeftSide(EffectState& st) { Upright(st, Tan, false, Origin::LeftSide, false); }    \
  void FilterUprightTransform##Kind##VertCenterHQ(EffectState& st) { Upright(st, Tan, false, Origin::Center, true); }       \
  void FilterUprightTransform##Kind##VertCenter(EffectState& st) { Upright(st, Tan, false, Origin::Center, false); }

KAVRIN_UPRIGHT(1, false)
KAVRIN_UPRIGHT(2, true)

#undef KAVRIN_UPRIGHT

}  // namespace kavrin
