// Crystals and frosted glass: several passes of cells of random size, each filled (whole, or as a
// disc) with the mean colour of the previous pass's result under it, optionally treated.
#include <cstring>

#include "filters/cell/cell.h"
#include "filters/cell/cell_common.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace cell {

void CrystalCells(EffectState& st, bool disc, int32_t sw, int32_t sh, int32_t passes, const Treatment& treat) {
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  if (w <= 0 || h <= 0) return f.WriteBack(1);  // no cell to lay (and no row height to advance by)
  uint8_t* const* src = f.Rows(0);
  uint8_t* const* dst = f.Rows(1);
  const size_t stride = f.Copy(0).Stride();

  for (int32_t pass = 0; pass < passes; ++pass) {
    int32_t y = 0;
    while (y < h) {
      int32_t ch = 1;
      for (int32_t x = 0; x < w;) {
        int32_t cw = RandomBelow(sw) + 1;
        ch = RandomBelow(sh) + 1;
        if (cw > w - x) cw = w - x;
        if (ch > h - y) ch = h - y;
        int32_t R, G, B;
        CellMean(src, x, y, cw, ch, R, G, B);
        treat.Apply(R, G, B);
        const uint8_t cb = static_cast<uint8_t>(Clamp255(B)), cg = static_cast<uint8_t>(Clamp255(G)),
                      cr = static_cast<uint8_t>(Clamp255(R));
        if (!disc) {
          for (int32_t j = 0; j < ch; ++j) FillSpan(dst[y + j] + static_cast<size_t>(x) * 3, cw, cb, cg, cr);
        } else {
          // (i − a)² + (j − b)² < a·b: in each row one run of columns around a.
          const int64_t a = cw / 2, b = ch / 2, ab = a * b;
          for (int32_t j = 0; j < ch; ++j) {
            const int64_t left = ab - (j - b) * (j - b);
            if (left <= 0) continue;
            int64_t r = 0;  // largest r with r² < left
            while ((r + 1) * (r + 1) < left) ++r;
            const int64_t i0 = a - r > 0 ? a - r : 0;
            const int64_t i1 = a + r < cw - 1 ? a + r : cw - 1;
            if (i1 >= i0)
              FillSpan(dst[y + j] + static_cast<size_t>(x + i0) * 3, static_cast<int32_t>(i1 - i0 + 1), cb, cg, cr);
          }
        }
        x += cw;
      }
      y = f.StepUp(y, h);
      y += ch;  // by the height of the row's last cell
    }
    // The next pass takes its means from this pass's result.
    for (int32_t r = 0; r < h; ++r) {
      std::memcpy(src[r], dst[r], stride);
      r = f.StepUp(r, h);
    }
  }
  f.WriteBack(1);
}

}  // namespace cell

namespace {

using cell::Treat;
using cell::Treatment;

// Slots: [size or width, height,] [red, green, blue,] passes.
void Crystal(EffectState& st, bool disc, Treat kind) {
  int k = 1;
  const int32_t sw = st.P(k++);
  const int32_t sh = disc ? sw : st.P(k++);
  Treatment t;
  t.kind = kind;
  if (kind == Treat::Random || kind == Treat::ColorOffset) {
    t.r = st.P(k++);
    t.g = st.P(k++);
    t.b = st.P(k++);
  }
  const int32_t passes = st.P(k);
  RandomSeedFromClock();
  cell::CrystalCells(st, disc, sw, sh, passes, t);
}

void FrostedGlass(EffectState& st, int32_t size) {
  RandomSeedFromClock();
  cell::CrystalCells(st, true, size, size, 25, Treatment{});
}

}  // namespace

void FilterCrystalCircleRandom(EffectState& st) { Crystal(st, true, Treat::Random); }
void FilterCrystalCircleColorOffset(EffectState& st) { Crystal(st, true, Treat::ColorOffset); }
void FilterCrystalCircleInverted(EffectState& st) { Crystal(st, true, Treat::Inverted); }
void FilterCrystalCircle(EffectState& st) { Crystal(st, true, Treat::None); }
void FilterCrystalSquareRandom(EffectState& st) { Crystal(st, false, Treat::Random); }
void FilterCrystalSquareColorOffset(EffectState& st) { Crystal(st, false, Treat::ColorOffset); }
void FilterCrystalSquareInverted(EffectState& st) { Crystal(st, false, Treat::Inverted); }
void FilterCrystalSquare(EffectState& st) { Crystal(st, false, Treat::None); }

void FilterFrostedGlassSmallFaces(EffectState& st) { FrostedGlass(st, 10); }
void FilterFrostedGlassMediumFaces(EffectState& st) { FrostedGlass(st, 20); }
void FilterFrostedGlassLargeFaces(EffectState& st) { FrostedGlass(st, 30); }

}  // namespace kavrin
