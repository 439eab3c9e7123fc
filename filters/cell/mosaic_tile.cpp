// Mosaic tiles: tiles of the mean colour with one-pixel edges made lighter or darker by a signed
// frame colour. Diamond lattices (split into four triangles, or whole) laid over a bordered copy of
// the picture, and rectangular tiles in brick rows, brick columns or a plain grid.
#include <vector>

#include "filters/cell/cell.h"
#include "filters/cell/cell_common.h"
#include "filters/cell/lattice.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace {

enum class Lattice { Triangle1, Triangle2, Diamond };
enum class Bricks { Horz, Vert, Grid };

// Mean, light (mean + frame) and dark (mean − frame) colours of one tile, each clamped, as B, G, R.
struct TileColours {
  uint8_t mean[3], light[3], dark[3];
};

TileColours MakeColours(const uint8_t* const* rows, int32_t x, int32_t y, int32_t w, int32_t h, const int32_t frame[3]) {
  int32_t R, G, B;
  cell::CellMean(rows, x, y, w, h, R, G, B);
  const int32_t m[3] = {B, G, R};
  TileColours c;
  for (int i = 0; i < 3; ++i) {
    c.mean[i] = static_cast<uint8_t>(m[i]);
    c.light[i] = static_cast<uint8_t>(cell::Treatment::Clamp64(int64_t{m[i]} + frame[i]));
    c.dark[i] = static_cast<uint8_t>(cell::Treatment::Clamp64(int64_t{m[i]} - frame[i]));
  }
  return c;
}

inline void Put(uint8_t* p, const uint8_t c[3]) {
  p[0] = c[0];
  p[1] = c[1];
  p[2] = c[2];
}

// The colours of one row n of a diamond (columns s0 .. s1 of the tile, reach t), by the first
// matching rule of each quadrant: the row's plain colour of each half first, then the rules on
// single columns, the first rule of a quadrant written last so that it wins.
void PaintDiamondRow(Lattice m, uint8_t* row, int32_t s0, int32_t s1, int32_t n, int32_t V, int32_t M, int32_t t,
                     const TileColours& c) {
  const bool upper = n < M;
  const uint8_t* plainL = c.mean;
  const uint8_t* plainR = c.mean;
  if (m != Lattice::Diamond) {
    if (upper && n == M - 1) plainL = plainR = c.dark;
    if (!upper && n == M) plainL = plainR = c.light;
  }
  for (int32_t s = s0; s <= s1; ++s) Put(row + static_cast<size_t>(s) * 3, s < V ? plainL : plainR);
  auto at = [&](int32_t s, bool left, const uint8_t* col) {
    if (s >= s0 && s <= s1 && (s < V) == left) Put(row + static_cast<size_t>(s) * 3, col);
  };
  switch (m) {
    case Lattice::Triangle1:
      at(V - 1, true, c.dark);  // both left quadrants
      if (upper) {
        at(V - t, true, c.light);
        at(V, false, c.light);
      } else {
        at(V, false, c.light);
        at(V + t - 1, false, c.dark);
      }
      break;
    case Lattice::Triangle2:
      at(V - 1, true, c.dark);
      at(V, false, c.light);
      break;
    case Lattice::Diamond:
      if (upper) at(V - t, true, c.light);
      else at(V + t - 1, false, c.dark);
      break;
  }
}

void MosaicTileLattice(EffectState& st, Lattice member) {
  const int32_t TW = AtLeast1(st.P(1)), TH = AtLeast1(st.P(2));
  const int32_t frame[3] = {st.P(5), st.P(4), st.P(3)};  // B, G, R

  RunFrame f(st, 1);
  Bitmap src, dst;
  if (!cell::BorderedCanvas(f, TW, TH, src)) return f.WriteBack(0);
  cell::CopyCanvas(f, src, dst);
  const int32_t CW = src.Width(), CH = src.Height();
  const std::vector<const uint8_t*> srows = RowTable(static_cast<const Bitmap&>(src));
  const std::vector<uint8_t*> drows = RowTable(dst);

  // Half-rows half a tile apart (at least one row, when bad slots make the tile one row tall).
  cell::LatticePass<TileColours>(
      st, CW, CH, TW, TH, AtLeast1(TH / 2), 0,
      [&](RowRandom&, int32_t x, int32_t y, int32_t a, int32_t b) { return MakeColours(srows.data(), x, y, a, b, frame); },
      [&](const TileColours& c, int32_t x, int32_t a, int32_t b, int32_t n, int32_t y) {
        const int32_t M = b / 2, div = M > 0 ? M : b;
        const int32_t V = a / 2;
        const int32_t t = static_cast<int32_t>(n < M ? (int64_t{V} * n) / div : (int64_t{V} * (b - n)) / div);
        const int32_t s0 = V - t > 0 ? V - t : 0;
        const int32_t s1 = V + t < a - 1 ? V + t : a - 1;
        PaintDiamondRow(member, drows[y] + static_cast<size_t>(x) * 3, s0, s1, n, V, M, t, c);
      });
  cell::CropCanvas(f, dst, TW, TH);
  f.WriteBack(0);
}

// One rectangular tile: first column or row light, else last column or row dark, else mean.
void PaintBevelTile(const uint8_t* const* src, uint8_t* const* dst, int32_t x, int32_t y, int32_t a, int32_t b,
                    const int32_t frame[3]) {
  const TileColours c = MakeColours(src, x, y, a, b, frame);
  for (int32_t n = 0; n < b; ++n) {
    uint8_t* row = dst[y + n] + static_cast<size_t>(x) * 3;
    if (n == 0) {
      for (int32_t s = 0; s < a; ++s) Put(row + static_cast<size_t>(s) * 3, c.light);
      continue;
    }
    Put(row, c.light);
    const uint8_t* inner = n == b - 1 ? c.dark : c.mean;
    for (int32_t s = 1; s < a - 1; ++s) Put(row + static_cast<size_t>(s) * 3, inner);
    if (a > 1) Put(row + static_cast<size_t>(a - 1) * 3, c.dark);
  }
}

// Tiles never overlap: lines of tiles run in bands.
void MosaicTileBricks(EffectState& st, Bricks layout) {
  const int32_t TW = AtLeast1(st.P(1)), TH = AtLeast1(st.P(2));
  const int32_t frame[3] = {st.P(5), st.P(4), st.P(3)};
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<const uint8_t*> input = cell::InputRows(st);
  const uint8_t* const* src = input.data();
  uint8_t* const* dst = f.Rows(0);
  auto countOf = [](int32_t n, int32_t step) { return n > 0 ? static_cast<int32_t>((int64_t{n} - 1) / step + 1) : 0; };

  if (layout == Bricks::Vert) {
    const int32_t step = cell::CellStep(TW, W);
    ParallelSteps(st, countOf(W, step), W, [step](int32_t k) { return k * step; }, [&](int32_t k) {
      const int32_t x = k * step;
      const int32_t a = W - x < TW ? W - x : TW;
      cell::BrickLine(k, TH, H, [&](int32_t y, int32_t b) { PaintBevelTile(src, dst, x, y, a, b, frame); });
    });
  } else {
    const int32_t step = cell::CellStep(TH, H), xstep = cell::CellStep(TW, W);
    ParallelSteps(st, countOf(H, step), H, [step](int32_t k) { return k * step; }, [&](int32_t k) {
      const int32_t y = k * step;
      const int32_t b = H - y < TH ? H - y : TH;
      if (layout == Bricks::Horz) {
        cell::BrickLine(k, TW, W, [&](int32_t x, int32_t a) { PaintBevelTile(src, dst, x, y, a, b, frame); });
      } else {
        for (int32_t x = 0; x < W; x += xstep) PaintBevelTile(src, dst, x, y, W - x < TW ? W - x : TW, b, frame);
      }
    });
  }
  f.WriteBack(0);
}

}  // namespace

void FilterMosaicTileTriangle1(EffectState& st) { MosaicTileLattice(st, Lattice::Triangle1); }
void FilterMosaicTileTriangle2(EffectState& st) { MosaicTileLattice(st, Lattice::Triangle2); }
void FilterMosaicTileDiamond(EffectState& st) { MosaicTileLattice(st, Lattice::Diamond); }
void FilterMosaicTileBlockHorz(EffectState& st) { MosaicTileBricks(st, Bricks::Horz); }
void FilterMosaicTileBlockVert(EffectState& st) { MosaicTileBricks(st, Bricks::Vert); }
void FilterMosaicTileSquare(EffectState& st) { MosaicTileBricks(st, Bricks::Grid); }

}  // namespace kavrin
