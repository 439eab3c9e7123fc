// The line-shape deformations: the letters I, X and Y (gather) and the hexagon, diamond, triangle
// and trapezoid (scatter). Each pair shares one shape: "I" stretches out of a hexagon what the
// hexagon squeezes into one, "X" and the diamond share the halves shape, "Y" and the triangle the
// apex shape. Every run paints the output white, then maps.
#include <cstdint>
#include <vector>

#include "filters/wave/deform.h"
#include "filters/wave/deform_frame.h"

namespace kavrin {
namespace {

using deform::ApexShape;
using deform::HalvesShape;
using deform::MapPass;
using deform::MapPlan;
using deform::ThirdsShape;
using deform::WhitePass;

// Lines are rows ("横方向", "下向き", "上向き") or columns ("縦方向", "右向き", "左向き").
template <class Make>
void RunShape(EffectState& st, const MapPlan& plan, Make&& make) {
  RunFrame f(st, 2);
  const int32_t n = plan.rowLines ? f.Width() : f.Height();
  const int32_t m = plan.rowLines ? f.Height() : f.Width();
  const auto shape = make(n, m);
  WhitePass(f, 1);
  MapPass(f, plan, shape);
  f.WriteBack(1);
}

// "I" (gather) and hexagon (scatter): rows are the outer loop in both directions.
void Thirds(EffectState& st, bool horz, bool gather, bool hq) {
  const MapPlan plan{horz, true, gather, hq, true, st.P(1)};
  RunShape(st, plan, [&](int32_t n, int32_t m) { return ThirdsShape(n, m, horz && hq); });
}

// "X" (gather) and diamond (scatter): rows are the outer loop in both directions.
void Halves(EffectState& st, bool horz, bool gather, bool hq) {
  const MapPlan plan{horz, true, gather, hq, true, st.P(1)};
  RunShape(st, plan, [&](int32_t n, int32_t m) { return HalvesShape(n, m); });
}

enum class Dir { Right, Down, Left, Up };

// "Y" (gather) and triangle (scatter): the apex on the right, bottom, left or top edge. "Right"
// and "Left" map columns with the columns as the outer loop; the stretch shrinks toward the apex
// edge. "Y" divides k × e by N − 1 across and by N downward and upward; the plain triangle always
// by N − 1, its high-quality twin by N downward and upward.
void Apex(EffectState& st, Dir dir, bool gather, bool hq) {
  const bool rows = dir == Dir::Down || dir == Dir::Up;
  const bool shrinking = dir == Dir::Right || dir == Dir::Down;
  const int32_t pos = st.P(1);
  const MapPlan plan{rows, rows, gather, hq, true, st.P(2)};
  RunShape(st, plan, [&](int32_t n, int32_t m) {
    return ApexShape(n, m, pos, shrinking, rows && gather, rows);
  });
}

// Trapezoid: line l is shortened to L + 1 positions, from about its full length at one edge to
// P2 percent at the other, and placed P1 tenths of a percent into the free space. No blend.
struct TrapezoidShape {
  int32_t n, pos;
  int64_t divPlain;
  double divReal;
  std::vector<int64_t> len;
  TrapezoidShape(int32_t n_, int32_t m, int32_t position, int32_t width, bool shrinking)
      : n(n_), pos(position), divPlain(AtLeast1(n_ - 1)), divReal(n_ > 1 ? n_ - 1.0 : 1.0),
        len(static_cast<size_t>(m > 0 ? m : 0)) {
    const int64_t a = (static_cast<int64_t>(n) * width) / 100;
    const int64_t b = (static_cast<int64_t>(n - 1) * width) / 100;
    constexpr int64_t kLimit = int64_t{1} << 30;  // only slots far outside their range come near
    for (int32_t l = 0; l < m; ++l) {
      const int64_t L = (((n - 1) - a) * (shrinking ? m - l : l)) / m + b;
      len[static_cast<size_t>(l)] = L < -kLimit ? -kLimit : (L > kLimit ? kLimit : L);
    }
  }
  int64_t Plain(int32_t l, int32_t k) const {
    const int64_t L = len[static_cast<size_t>(l)];
    return (((n - 1) - L) * pos) / 1000 + (static_cast<int64_t>(k) * L) / divPlain;
  }
  double Real(int32_t l, int32_t k) const {
    const int64_t L = len[static_cast<size_t>(l)];
    const double offset = static_cast<double>(((n - 1.0L) - L) * pos * deform::kThousandth);
    return static_cast<double>(static_cast<long double>(static_cast<int64_t>(k) * L) / divReal + offset);
  }
};

void Trapezoid(EffectState& st, Dir dir, bool hq) {
  const bool rows = dir == Dir::Down || dir == Dir::Up;
  const bool shrinking = dir == Dir::Right || dir == Dir::Down;
  const int32_t pos = st.P(1), width = st.P(2);
  const MapPlan plan{rows, rows, false, hq, false, 0};
  RunShape(st, plan, [&](int32_t n, int32_t m) { return TrapezoidShape(n, m, pos, width, shrinking); });
}

}  // namespace

void FilterILetterHorzHQ(EffectState& st) { Thirds(st, true, true, true); }
void FilterILetterHorz(EffectState& st) { Thirds(st, true, true, false); }
void FilterILetterVertHQ(EffectState& st) { Thirds(st, false, true, true); }
void FilterILetterVert(EffectState& st) { Thirds(st, false, true, false); }
void FilterXLetterHorzHQ(EffectState& st) { Halves(st, true, true, true); }
void FilterXLetterHorz(EffectState& st) { Halves(st, true, true, false); }
void FilterXLetterVertHQ(EffectState& st) { Halves(st, false, true, true); }
void FilterXLetterVert(EffectState& st) { Halves(st, false, true, false); }
void FilterYLetterRightHQ(EffectState& st) { Apex(st, Dir::Right, true, true); }
void FilterYLetterRight(EffectState& st) { Apex(st, Dir::Right, true, false); }
void FilterYLetterDownHQ(EffectState& st) { Apex(st, Dir::Down, true, true); }
void FilterYLetterDown(EffectState& st) { Apex(st, Dir::Down, true, false); }
void FilterYLetterLeftHQ(EffectState& st) { Apex(st, Dir::Left, true, true); }
void FilterYLetterLeft(EffectState& st) { Apex(st, Dir::Left, true, false); }
void FilterYLetterUpHQ(EffectState& st) { Apex(st, Dir::Up, true, true); }
void FilterYLetterUp(EffectState& st) { Apex(st, Dir::Up, true, false); }

void FilterDiamondHorzHQ(EffectState& st) { Halves(st, true, false, true); }
void FilterDiamondHorz(EffectState& st) { Halves(st, true, false, false); }
void FilterDiamondVertHQ(EffectState& st) { Halves(st, false, false, true); }
void FilterDiamondVert(EffectState& st) { Halves(st, false, false, false); }

void FilterTriangleRightHQ(EffectState& st) { Apex(st, Dir::Right, false, true); }
void FilterTriangleRight(EffectState& st) { Apex(st, Dir::Right, false, false); }
void FilterTriangleDownHQ(EffectState& st) { Apex(st, Dir::Down, false, true); }
void FilterTriangleDown(EffectState& st) { Apex(st, Dir::Down, false, false); }
void FilterTriangleLeftHQ(EffectState& st) { Apex(st, Dir::Left, false, true); }
void FilterTriangleLeft(EffectState& st) { Apex(st, Dir::Left, false, false); }
void FilterTriangleUpHQ(EffectState& st) { Apex(st, Dir::Up, false, true); }
void FilterTriangleUp(EffectState& st) { Apex(st, Dir::Up, false, false); }

void FilterTrapezoidRightHQ(EffectState& st) { Trapezoid(st, Dir::Right, true); }
void FilterTrapezoidRight(EffectState& st) { Trapezoid(st, Dir::Right, false); }
void FilterTrapezoidDownHQ(EffectState& st) { Trapezoid(st, Dir::Down, true); }
void FilterTrapezoidDown(EffectState& st) { Trapezoid(st, Dir::Down, false); }
void FilterTrapezoidLeftHQ(EffectState& st) { Trapezoid(st, Dir::Left, true); }
void FilterTrapezoidLeft(EffectState& st) { Trapezoid(st, Dir::Left, false); }
void FilterTrapezoidUpHQ(EffectState& st) { Trapezoid(st, Dir::Up, true); }
void FilterTrapezoidUp(EffectState& st) { Trapezoid(st, Dir::Up, false); }

void FilterHexagonHorzHQ(EffectState& st) { Thirds(st, true, false, true); }
void FilterHexagonHorz(EffectState& st) { Thirds(st, true, false, false); }
void FilterHexagonVertHQ(EffectState& st) { Thirds(st, false, false, true); }
void FilterHexagonVert(EffectState& st) { Thirds(st, false, false, false); }

}  // namespace kavrin
