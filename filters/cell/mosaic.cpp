// Mosaics: cells on a grid or in bricks take the mean colour of their rectangle, changed by a colour
// treatment, painted as a square, block, circle, fan or half circle over a background colour; and
// the interlocking diamond mosaics, laid over a bordered copy of the picture.
#include <atomic>
#include <cstring>
#include <vector>

#include "base/parallel_rows.h"
#include "filters/cell/cell.h"
#include "filters/cell/cell_common.h"
#include "filters/cell/lattice.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace {

using cell::Treat;
using cell::Treatment;

enum class Shape {
  Square,
  BlockHorz,
  BlockVert,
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

bool HasBackground(Shape s) { return s != Shape::Square && s != Shape::BlockHorz && s != Shape::BlockVert; }

// The treatment of a member whose colour slots start at `first`.
Treatment ReadTreatment(const EffectState& st, Treat kind, int first) {
  Treatment t;
  t.kind = kind;
  if (kind == Treat::Random || kind == Treat::ColorOffset) {
    t.r = st.P(first);
    t.g = st.P(first + 1);
    t.b = st.P(first + 2);
  }
  return t;
}

// Paints one cell of a shaped grid: row i of the cell is inside where (i + oi)² + (j + oj)² < rr.
// Rows are filled span by span (the inside of a row is one run of columns).
struct ShapedCell {
  int64_t oi, oj, rr;
};

ShapedCell ShapeOf(Shape shape, int32_t p1, int32_t cw, int32_t ch) {
  const int64_t s = p1 / 2, r = p1 / 2;
  const int64_t below = int64_t{ch} - s + 1;  // centre one row above a cell of s rows
  const int64_t right = int64_t{cw} - s + 1;  // centre one column left of a cell of s columns
  switch (shape) {
    case Shape::Circle: return {-r, -r, r * r};
    case Shape::FanDownRight: return {below, right, s * s};
    case Shape::FanUpRight: return {-s, right, s * s};
    case Shape::FanDownLeft: return {below, -s, s * s};
    case Shape::FanUpLeft: return {-s, -s, s * s};
    case Shape::HalfCircleRight: return {-s, right, s * s};
    case Shape::HalfCircleLeft: return {-s, -s, s * s};
    case Shape::HalfCircleDown: return {below, -s, s * s};
    case Shape::HalfCircleUp: return {-s, -s, s * s};
    default: return {0, 0, 0};
  }
}

// Cells never overlap, so rows (or columns) of cells run in bands. The random treatment draws a
// fixed number of values per cell in cell order, so each line of cells starts from the generator
// state jumped ahead by the cells before it.
void Mosaic(EffectState& st, Shape shape, Treat kind) {
  const int32_t p1 = st.P(1), p2 = st.P(2);
  const bool shaped = HasBackground(shape);
  const Treatment treat = ReadTreatment(st, kind, shaped ? 5 : 3);
  const uint8_t bgR = static_cast<uint8_t>(Clamp255(st.P(2)));
  const uint8_t bgG = static_cast<uint8_t>(Clamp255(st.P(3)));
  const uint8_t bgB = static_cast<uint8_t>(Clamp255(st.P(4)));
  if (kind == Treat::Random) RandomSeedFromClock();

  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<const uint8_t*> input = cell::InputRows(st);
  const uint8_t* const* src = input.data();
  uint8_t* const* dst = f.Rows(0);

  // One cell: mean, treatment (its draws from rng), paint.
  auto paintCell = [&](auto& rng, int32_t x0, int32_t y0, int32_t cw, int32_t ch) {
    int32_t R, G, B;
    cell::CellMean(src, x0, y0, cw, ch, R, G, B);
    treat.ApplyWith(rng, R, G, B);
    const uint8_t cr = static_cast<uint8_t>(Clamp255(R)), cg = static_cast<uint8_t>(Clamp255(G)),
                  cb = static_cast<uint8_t>(Clamp255(B));
    if (!shaped) {
      for (int32_t i = 0; i < ch; ++i) cell::FillSpan(dst[y0 + i] + static_cast<size_t>(x0) * 3, cw, cb, cg, cr);
      return;
    }
    const ShapedCell sc = ShapeOf(shape, p1, cw, ch);
    for (int32_t i = 0; i < ch; ++i) {
      uint8_t* row = dst[y0 + i] + static_cast<size_t>(x0) * 3;
      const int64_t di = i + sc.oi;
      const int64_t left = sc.rr - di * di;  // (j + oj)² must stay below this
      for (int32_t j = 0; j < cw; ++j, row += 3) {
        const int64_t dj = j + sc.oj;
        const bool in = dj * dj < left;
        row[0] = in ? cb : bgB;
        row[1] = in ? cg : bgG;
        row[2] = in ? cr : bgR;
      }
    }
  };
  const uint64_t perCell = treat.Draws();
  const uint64_t start = RandomGetState();
  // Runs `lines` lines of cells (line i reports i × step out of n) and leaves the generator after
  // the draws of the lines done; cellsBefore(i) is the number of cells before line i.
  auto lines = [&](int32_t count, int32_t step, int32_t n, auto&& cellsBefore, auto&& line) {
    std::atomic<uint64_t> drawn{0};
    ParallelSteps(st, count, n, [step](int32_t i) { return i * step; }, [&](int32_t i) {
      const uint64_t before = perCell * cellsBefore(i), after = perCell * cellsBefore(i + 1);
      RowRandom rnd{perCell > 0 ? RandomStateAfter(start, before) : 0};
      line(rnd, i);
      drawn.fetch_add(after - before, std::memory_order_relaxed);
    });
    if (perCell > 0) RandomSetState(RandomStateAfter(start, drawn.load()));
  };
  auto brickCells = [](int32_t k, int32_t L, int32_t n) {
    uint64_t c = 0;
    cell::BrickLine(k, L, n, [&c](int32_t, int32_t) { ++c; });
    return c;
  };
  // Bricks: lines alternate between two layouts; cells before line i.
  auto brickCount = [&](int32_t L, int32_t n) {
    const uint64_t even = brickCells(0, L, n), odd = brickCells(1, L, n);
    return [even, odd](int32_t i) { return (static_cast<uint64_t>(i) + 1) / 2 * even + static_cast<uint64_t>(i) / 2 * odd; };
  };
  auto countOf = [](int32_t n, int32_t step) { return n > 0 ? static_cast<int32_t>((int64_t{n} - 1) / step + 1) : 0; };

  if (shape == Shape::BlockVert) {
    const int32_t bw = AtLeast1(p1), bh = AtLeast1(p2);
    const int32_t step = cell::CellStep(bw, W);
    lines(countOf(W, step), step, W, brickCount(bh, H), [&](RowRandom& rnd, int32_t k) {
      const int32_t x0 = k * step;
      const int32_t cw = W - x0 < bw ? W - x0 : bw;
      cell::BrickLine(k, bh, H, [&](int32_t y0, int32_t ch) { paintCell(rnd, x0, y0, cw, ch); });
    });
  } else if (shape == Shape::BlockHorz) {
    const int32_t bw = AtLeast1(p1), bh = AtLeast1(p2);
    const int32_t step = cell::CellStep(bh, H);
    lines(countOf(H, step), step, H, brickCount(bw, W), [&](RowRandom& rnd, int32_t k) {
      const int32_t y0 = k * step;
      const int32_t ch = H - y0 < bh ? H - y0 : bh;
      cell::BrickLine(k, bw, W, [&](int32_t x0, int32_t cw) { paintCell(rnd, x0, y0, cw, ch); });
    });
  } else {
    // Grid: nominal cell sizes by shape; a size that bad slots make 0 counts as 1.
    const int32_t s = p1 / 2;
    int32_t sw = p1, sh = p1;
    switch (shape) {
      case Shape::Square: sw = p1; sh = p2; break;
      case Shape::Circle: break;
      case Shape::HalfCircleRight:
      case Shape::HalfCircleLeft: sw = s; sh = p1; break;
      case Shape::HalfCircleDown:
      case Shape::HalfCircleUp: sw = p1; sh = s; break;
      default: sw = s; sh = s; break;  // fans
    }
    sw = AtLeast1(sw);
    sh = AtLeast1(sh);
    const int32_t xstep = cell::CellStep(sw, W), ystep = cell::CellStep(sh, H);
    const uint64_t perRow = static_cast<uint64_t>(countOf(W, xstep));
    // Rows of cells in parallel bands; each reports its top row.
    lines(countOf(H, ystep), ystep, H, [perRow](int32_t i) { return perRow * static_cast<uint64_t>(i); },
          [&](RowRandom& rnd, int32_t i) {
            const int32_t y0 = i * ystep;
            const int32_t ch = H - y0 < sh ? H - y0 : sh;
            for (int32_t x0 = 0; x0 < W; x0 += xstep) paintCell(rnd, x0, y0, W - x0 < sw ? W - x0 : sw, ch);
          });
  }
  f.WriteBack(0);
}

// ---- Diamond mosaics -------------------------------------------------------------------------

// The input stretched over a canvas of cw × ch by nearest neighbour, then the input itself copied
// in at (bx, by): the bordered canvas the diamond filters work on. Two passes with their own
// progress (canvas rows, input rows).
void StretchBorder(RunFrame& f, Bitmap& canvas, int32_t bx, int32_t by) {
  const int32_t W = f.Width(), H = f.Height();
  const int32_t CW = canvas.Width(), CH = canvas.Height();
  const uint8_t* const* in = f.Rows(0);
  std::vector<size_t> colOf(static_cast<size_t>(CW));
  for (int32_t x = 0; x < CW; ++x) colOf[static_cast<size_t>(x)] = static_cast<size_t>((int64_t{x} * W) / CW) * 3;
  ParallelRows(f.State(), CH, [&](int32_t y) {
    const uint8_t* s = in[(int64_t{y} * H) / CH];
    uint8_t* d = canvas.ScanLine(y);
    for (int32_t x = 0; x < CW; ++x, d += 3) {
      const uint8_t* p = s + colOf[static_cast<size_t>(x)];
      d[0] = p[0];
      d[1] = p[1];
      d[2] = p[2];
    }
  });
  ParallelRows(f.State(), H, [&](int32_t y) {
    std::memcpy(canvas.ScanLine(by + y) + static_cast<size_t>(bx) * 3, in[y], static_cast<size_t>(W) * 3);
  });
}

}  // namespace

namespace cell {

bool BorderedCanvas(RunFrame& f, int32_t bx, int32_t by, Bitmap& canvas) {
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return false;
  const int64_t cw = int64_t{W} + 2 * int64_t{bx}, ch = int64_t{H} + 2 * int64_t{by};
  if (cw > 2147483647 || ch > 2147483647 || cw * ch > Bitmap::MaxPixels) return false;
  canvas.SetSize(static_cast<int32_t>(cw), static_cast<int32_t>(ch));
  StretchBorder(f, canvas, bx, by);
  return true;
}

void CopyCanvas(RunFrame& f, const Bitmap& from, Bitmap& to) {
  to.SetSize(from.Width(), from.Height());
  ParallelRows(f.State(), from.Height(), [&](int32_t y) { std::memcpy(to.ScanLine(y), from.ScanLine(y), from.Stride()); });
}

void CropCanvas(RunFrame& f, const Bitmap& canvas, int32_t bx, int32_t by) {
  const size_t bytes = static_cast<size_t>(f.Width()) * 3;
  ParallelRows(f.State(), f.Height(), [&](int32_t y) {
    std::memcpy(f.Row(0, y), canvas.ScanLine(by + y) + static_cast<size_t>(bx) * 3, bytes);
  });
}

}  // namespace cell

namespace {

void MosaicDiamond(EffectState& st, Treat kind) {
  const int32_t a = AtLeast1(st.P(1)), b = AtLeast1(st.P(2));
  const Treatment treat = ReadTreatment(st, kind, 3);
  if (kind == Treat::Random) RandomSeedFromClock();

  RunFrame f(st, 1);
  Bitmap S, O;
  if (!cell::BorderedCanvas(f, a, b, S)) return f.WriteBack(0);
  cell::CopyCanvas(f, S, O);
  const int32_t CW = S.Width(), CH = S.Height();
  const std::vector<const uint8_t*> srows = RowTable(static_cast<const Bitmap&>(S));
  const std::vector<uint8_t*> orows = RowTable(O);

  // Bands half a cell apart (at least one row, when bad slots make the cell one row tall).
  struct Colour {
    uint8_t b, g, r;
  };
  cell::LatticePass<Colour>(
      st, CW, CH, a, b, AtLeast1(b / 2), treat.Draws(),
      [&](RowRandom& rnd, int32_t x0, int32_t y0, int32_t cw, int32_t ch) {
        int32_t R, G, B;
        cell::CellMean(srows.data(), x0, y0, cw, ch, R, G, B);
        treat.ApplyWith(rnd, R, G, B);
        return Colour{static_cast<uint8_t>(Clamp255(B)), static_cast<uint8_t>(Clamp255(G)),
                      static_cast<uint8_t>(Clamp255(R))};
      },
      [&](const Colour& c, int32_t x0, int32_t cw, int32_t ch, int32_t i, int32_t y) {
        const int32_t t = cw / 2, u = ch / 2, d = u > 0 ? u : ch;
        const int32_t w = static_cast<int32_t>(i < u ? (int64_t{t} * i) / d : (int64_t{t} * (ch - i)) / d);
        const int32_t j0 = t - w > 0 ? t - w : 0, j1 = t + w < cw - 1 ? t + w : cw - 1;
        if (j1 >= j0) cell::FillSpan(orows[y] + static_cast<size_t>(x0 + j0) * 3, j1 - j0 + 1, c.b, c.g, c.r);
      });
  cell::CropCanvas(f, O, a, b);
  f.WriteBack(0);
}

}  // namespace

#define KAVRIN_MOSAIC(Tok, shape)                                                             \
  void FilterMosaic##Tok(EffectState& st) { Mosaic(st, shape, Treat::None); }                  \
  void FilterMosaic##Tok##Random(EffectState& st) { Mosaic(st, shape, Treat::Random); }        \
  void FilterMosaic##Tok##ColorOffset(EffectState& st) { Mosaic(st, shape, Treat::ColorOffset); } \
  void FilterMosaic##Tok##Inverted(EffectState& st) { Mosaic(st, shape, Treat::Inverted); }

KAVRIN_MOSAIC(BlockHorz, Shape::BlockHorz)
KAVRIN_MOSAIC(BlockVert, Shape::BlockVert)
KAVRIN_MOSAIC(Circle, Shape::Circle)
KAVRIN_MOSAIC(Square, Shape::Square)
KAVRIN_MOSAIC(FanDownRight, Shape::FanDownRight)
KAVRIN_MOSAIC(FanUpRight, Shape::FanUpRight)
KAVRIN_MOSAIC(FanDownLeft, Shape::FanDownLeft)
KAVRIN_MOSAIC(FanUpLeft, Shape::FanUpLeft)
KAVRIN_MOSAIC(HalfCircleRight, Shape::HalfCircleRight)
KAVRIN_MOSAIC(HalfCircleDown, Shape::HalfCircleDown)
KAVRIN_MOSAIC(HalfCircleLeft, Shape::HalfCircleLeft)
KAVRIN_MOSAIC(HalfCircleUp, Shape::HalfCircleUp)
#undef KAVRIN_MOSAIC

void FilterMosaicDiamond(EffectState& st) { MosaicDiamond(st, Treat::None); }
void FilterMosaicDiamondRandom(EffectState& st) { MosaicDiamond(st, Treat::Random); }
void FilterMosaicDiamondColorOffset(EffectState& st) { MosaicDiamond(st, Treat::ColorOffset); }
void FilterMosaicDiamondInverted(EffectState& st) { MosaicDiamond(st, Treat::Inverted); }

}  // namespace kavrin
