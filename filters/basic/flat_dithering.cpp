// Flat dithering: a regular two-colour dot screen over the whole picture.
//
// The picture is cut into a grid of cells from its top-left corner; every cell holds one dot of
// the fill colour on the background colour: a disc, a quarter disc (fan) or a half disc whose size
// follows the density. The shape sets the cell's proportions and where the dot's centre lies; the
// kind sets which cells use the inverse factor 255 − density and which the direct one. A pixel is
// fill where its squared distance to the centre is below T = h² × factor / 128. Integers only.
#include <cstdint>

#include "base/numeric.h"
#include "filters/basic/basic_filters.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

enum class Dot {
  Circle,
  FanDownRight,
  FanUpRight,
  FanDownLeft,
  FanUpLeft,
  HalfCircleRight,
  HalfCircleDown,
  HalfCircleLeft,
  HalfCircleUp,
};

// Nominal cell width / height: the full size for a circle, half of it for the fans, one of each
// for the half discs.
constexpr bool FullWidth(Dot d) { return d == Dot::Circle || d == Dot::HalfCircleDown || d == Dot::HalfCircleUp; }
constexpr bool FullHeight(Dot d) { return d == Dot::Circle || d == Dot::HalfCircleRight || d == Dot::HalfCircleLeft; }
// Centres written with the cell's actual width or height move when the cell is clipped.
constexpr bool CentreFromWidth(Dot d) {
  return d == Dot::FanDownRight || d == Dot::FanUpRight || d == Dot::HalfCircleRight;
}
constexpr bool CentreFromHeight(Dot d) {
  return d == Dot::FanDownRight || d == Dot::FanDownLeft || d == Dot::HalfCircleDown;
}

// Whether the cell in band b, position c uses the inverse factor.
constexpr bool InverseFactor(int kind, int64_t b, int64_t c) {
  switch (kind) {
    case 1:
      return true;
    case 2:
      return false;
    case 3:
      return c % 2 == 0;
    case 4:
      return b % 2 == 0;
    default:
      return (b + c) % 2 == 0;
  }
}

// T = h² × f / 128, truncated. A factor no slider gives can make it huge or negative: it is held
// within bounds that every squared distance in a picture stays clear of, which keeps the test's
// outcome and rules out overflow.
int64_t DotThreshold(int64_t h, int64_t factor) {
  const __int128 t = static_cast<__int128>(h) * h * factor / 128;
  if (t < -1) return -1;
  if (t > (int64_t{1} << 62)) return int64_t{1} << 62;
  return static_cast<int64_t>(t);
}

template <int Kind, Dot Shape>
void FlatDithering(EffectState& st) {
  // A size below 2 would give cells without pixels (or no advance at all): it counts as 2. A huge
  // size is held where the squared distances cannot overflow; cells that large exceed any picture.
  const int64_t size = ClampInt(st.P(1), 2, 1 << 24);
  const int64_t density = st.P(2);
  const uint8_t fill[3] = {static_cast<uint8_t>(st.P(5)), static_cast<uint8_t>(st.P(4)), static_cast<uint8_t>(st.P(3))};
  const uint8_t back[3] = {static_cast<uint8_t>(st.P(8)), static_cast<uint8_t>(st.P(7)), static_cast<uint8_t>(st.P(6))};
  const int64_t h = size / 2;
  const int64_t inverseT = DotThreshold(h, 255 - density);
  const int64_t directT = DotThreshold(h, density);
  const int64_t nomW = FullWidth(Shape) ? size : h;
  const int64_t nomH = FullHeight(Shape) ? size : h;

  RunFrame f(st, 1);
  const int32_t width = f.Width(), height = f.Height();
  // Bands of cells are independent and run in parallel; progress is one step per band, at the
  // band's top row.
  const int32_t bands = height <= 0 ? 0 : static_cast<int32_t>((height + nomH - 1) / nomH);
  auto top = [nomH](int32_t band) { return static_cast<int32_t>(band * nomH); };
  ParallelSteps(st, bands, height, top, [&](int32_t band) {
    const int32_t y0 = top(band);
    const int64_t ch = y0 + nomH > height ? height - y0 : nomH;
    const int64_t cy = CentreFromHeight(Shape) ? h - ch - 1 : h;
    for (int64_t y = 0; y < ch; ++y) {
      uint8_t* row = f.Row(0, static_cast<int32_t>(y0 + y));
      const int64_t dy2 = (y - cy) * (y - cy);
      int64_t cell = 0;
      for (int64_t x0 = 0; x0 < width; x0 += nomW, ++cell) {
        const int64_t cw = x0 + nomW > width ? width - x0 : nomW;
        const int64_t cx = CentreFromWidth(Shape) ? h - cw - 1 : h;
        const int64_t limit = (InverseFactor(Kind, band, cell) ? inverseT : directT) - dy2;
        uint8_t* p = row + x0 * 3;
        for (int64_t x = 0; x < cw; ++x, p += 3) {
          const uint8_t* c = (x - cx) * (x - cx) < limit ? fill : back;
          p[0] = c[0];
          p[1] = c[1];
          p[2] = c[2];
        }
      }
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterFlatDithering1Circle(EffectState& st) { FlatDithering<1, Dot::Circle>(st); }
void FilterFlatDithering1FanDownRight(EffectState& st) { FlatDithering<1, Dot::FanDownRight>(st); }
void FilterFlatDithering1FanUpRight(EffectState& st) { FlatDithering<1, Dot::FanUpRight>(st); }
void FilterFlatDithering1FanDownLeft(EffectState& st) { FlatDithering<1, Dot::FanDownLeft>(st); }
void FilterFlatDithering1FanUpLeft(EffectState& st) { FlatDithering<1, Dot::FanUpLeft>(st); }
void FilterFlatDithering1HalfCircleRight(EffectState& st) { FlatDithering<1, Dot::HalfCircleRight>(st); }
void FilterFlatDithering1HalfCircleDown(EffectState& st) { FlatDithering<1, Dot::HalfCircleDown>(st); }
void FilterFlatDithering1HalfCircleLeft(EffectState& st) { FlatDithering<1, Dot::HalfCircleLeft>(st); }
void FilterFlatDithering1HalfCircleUp(EffectState& st) { FlatDithering<1, Dot::HalfCircleUp>(st); }
void FilterFlatDithering2Circle(EffectState& st) { FlatDithering<2, Dot::Circle>(st); }
void FilterFlatDithering2FanDownRight(EffectState& st) { FlatDithering<2, Dot::FanDownRight>(st); }
void FilterFlatDithering2FanUpRight(EffectState& st) { FlatDithering<2, Dot::FanUpRight>(st); }
void FilterFlatDithering2FanDownLeft(EffectState& st) { FlatDithering<2, Dot::FanDownLeft>(st); }
void FilterFlatDithering2FanUpLeft(EffectState& st) { FlatDithering<2, Dot::FanUpLeft>(st); }
void FilterFlatDithering2HalfCircleRight(EffectState& st) { FlatDithering<2, Dot::HalfCircleRight>(st); }
void FilterFlatDithering2HalfCircleDown(EffectState& st) { FlatDithering<2, Dot::HalfCircleDown>(st); }
void FilterFlatDithering2HalfCircleLeft(EffectState& st) { FlatDithering<2, Dot::HalfCircleLeft>(st); }
void FilterFlatDithering2HalfCircleUp(EffectState& st) { FlatDithering<2, Dot::HalfCircleUp>(st); }
void FilterFlatDithering3Circle(EffectState& st) { FlatDithering<3, Dot::Circle>(st); }
void FilterFlatDithering3FanDownRight(EffectState& st) { FlatDithering<3, Dot::FanDownRight>(st); }
void FilterFlatDithering3FanUpRight(EffectState& st) { FlatDithering<3, Dot::FanUpRight>(st); }
void FilterFlatDithering3FanDownLeft(EffectState& st) { FlatDithering<3, Dot::FanDownLeft>(st); }
void FilterFlatDithering3FanUpLeft(EffectState& st) { FlatDithering<3, Dot::FanUpLeft>(st); }
void FilterFlatDithering3HalfCircleRight(EffectState& st) { FlatDithering<3, Dot::HalfCircleRight>(st); }
void FilterFlatDithering3HalfCircleDown(EffectState& st) { FlatDithering<3, Dot::HalfCircleDown>(st); }
void FilterFlatDithering3HalfCircleLeft(EffectState& st) { FlatDithering<3, Dot::HalfCircleLeft>(st); }
void FilterFlatDithering3HalfCircleUp(EffectState& st) { FlatDithering<3, Dot::HalfCircleUp>(st); }
void FilterFlatDithering4Circle(EffectState& st) { FlatDithering<4, Dot::Circle>(st); }
void FilterFlatDithering4FanDownRight(EffectState& st) { FlatDithering<4, Dot::FanDownRight>(st); }
void FilterFlatDithering4FanUpRight(EffectState& st) { FlatDithering<4, Dot::FanUpRight>(st); }
void FilterFlatDithering4FanDownLeft(EffectState& st) { FlatDithering<4, Dot::FanDownLeft>(st); }
void FilterFlatDithering4FanUpLeft(EffectState& st) { FlatDithering<4, Dot::FanUpLeft>(st); }
void FilterFlatDithering4HalfCircleRight(EffectState& st) { FlatDithering<4, Dot::HalfCircleRight>(st); }
void FilterFlatDithering4HalfCircleDown(EffectState& st) { FlatDithering<4, Dot::HalfCircleDown>(st); }
void FilterFlatDithering4HalfCircleLeft(EffectState& st) { FlatDithering<4, Dot::HalfCircleLeft>(st); }
void FilterFlatDithering4HalfCircleUp(EffectState& st) { FlatDithering<4, Dot::HalfCircleUp>(st); }
void FilterFlatDithering5Circle(EffectState& st) { FlatDithering<5, Dot::Circle>(st); }
void FilterFlatDithering5FanDownRight(EffectState& st) { FlatDithering<5, Dot::FanDownRight>(st); }
void FilterFlatDithering5FanUpRight(EffectState& st) { FlatDithering<5, Dot::FanUpRight>(st); }
void FilterFlatDithering5FanDownLeft(EffectState& st) { FlatDithering<5, Dot::FanDownLeft>(st); }
void FilterFlatDithering5FanUpLeft(EffectState& st) { FlatDithering<5, Dot::FanUpLeft>(st); }
void FilterFlatDithering5HalfCircleRight(EffectState& st) { FlatDithering<5, Dot::HalfCircleRight>(st); }
void FilterFlatDithering5HalfCircleDown(EffectState& st) { FlatDithering<5, Dot::HalfCircleDown>(st); }
void FilterFlatDithering5HalfCircleLeft(EffectState& st) { FlatDithering<5, Dot::HalfCircleLeft>(st); }
void FilterFlatDithering5HalfCircleUp(EffectState& st) { FlatDithering<5, Dot::HalfCircleUp>(st); }

}  // namespace kavrin
