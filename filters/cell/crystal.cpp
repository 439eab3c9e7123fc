// Crystals and frosted glass: several passes of cells of random size, each filled (whole, or as a
// disc) with the mean colour of the previous pass's result under it, optionally treated.
#include <vector>

#include "base/numeric.h"
#include "filters/cell/cell.h"
#include "filters/cell/cell_common.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace cell {

// Every cell takes the same number of draws (its width, its height, its colour's; a size range
// below 1 draws nothing), so the generator state at each cell is a fixed jump from the one before.
// A pass first walks the cells in draw order only to find where each row of cells starts (its top
// row, its first cell, the generator state there); every later step lays a row's cells again from
// that state. Every mean must come from the previous pass's result; as all of them are taken before
// their rows are painted, the means read the target itself, and the copy into the source that ends
// each pass is not needed (its progress steps remain).
// Painting runs in chunks of rows of cells: a chunk holds the picture rows from the top of its first
// row of cells down to the top of the next chunk, and paints there every cell that reaches into it,
// in cell order, so where cells overlap the later one wins as in one loop over the cells. Only cells
// of the chunk and above reach into it, and the cells below it read nothing of it: so the chunks
// run in parallel, each taking the means of its own cells and then painting. The cells that reach
// beyond their chunk take their means first, before any chunk paints.
// Progress as the loop over the cells: (h, y) of the chunk's first row of cells after each chunk.
void CrystalCells(EffectState& st, bool disc, int32_t sw, int32_t sh, int32_t passes, const Treatment& treat) {
  RunFrame f(st, 1);  // the target: every pass takes its means from it, then paints into it
  const int32_t w = f.Width(), h = f.Height();
  if (w <= 0 || h <= 0) return f.WriteBack(0);  // no cell to lay (and no row height to advance by)
  uint8_t* const* dst = f.Rows(0);
  // The tallest a cell can be (cut at the picture's bottom).
  const int32_t tallest = sh < 1 ? 1 : (sh > h ? h : sh);
  const int32_t group = 8;  // rows of cells per chunk
  const uint64_t perCell = uint64_t{sw > 0} + uint64_t{sh > 0} + treat.Draws();
  const uint64_t jumpAdd = RandomStateAfter(0, perCell), jumpMul = RandomStateAfter(1, perCell) - jumpAdd;
  const FixedRemainder modW(static_cast<uint32_t>(sw > 0 ? sw : 1)), modH(static_cast<uint32_t>(sh > 0 ? sh : 1));

  // One cell laid at column x of the row of cells at y from generator state s: its size, cut at
  // the picture's edges, and the state its colour draws start from.
  struct Laid {
    int32_t cw, ch;
    uint64_t colourDraws;
  };
  auto lay = [&](uint64_t s, int32_t x, int32_t y) {
    RowRandom r{s};
    Laid c{sw > 0 ? static_cast<int32_t>(modW(static_cast<uint32_t>(r.Next()))) + 1 : 1, 1, 0};
    c.ch = sh > 0 ? static_cast<int32_t>(modH(static_cast<uint32_t>(r.Next()))) + 1 : 1;
    c.colourDraws = r.s;
    if (c.cw > w - x) c.cw = w - x;
    if (c.ch > h - y) c.ch = h - y;
    return c;
  };
  std::vector<int32_t> top;          // row of cells i: its top row,
  std::vector<uint64_t> firstCell;   // its cells firstCell[i] .. firstCell[i + 1] − 1 of the pass
  std::vector<uint64_t> rowState;    // and the generator state at its first cell
  std::vector<uint8_t> colours;      // B, G, R of every cell of the pass
  // Calls fn(n, x, y, cell) for the cells n of row of cells i, from the left.
  auto forCells = [&](int32_t i, auto&& fn) {
    const int32_t y = top[static_cast<size_t>(i)];
    uint64_t s = rowState[static_cast<size_t>(i)];
    int32_t x = 0;
    for (uint64_t n = firstCell[static_cast<size_t>(i)]; n < firstCell[static_cast<size_t>(i) + 1]; ++n) {
      const Laid c = lay(s, x, y);
      fn(n, x, y, c);
      x += c.cw;
      s = s * jumpMul + jumpAdd;
    }
  };
  auto mean = [&](uint64_t n, int32_t x, int32_t y, const Laid& c) {
    int32_t R, G, B;
    CellMean(dst, x, y, c.cw, c.ch, R, G, B);
    treat.ApplyWith(RowRandom{c.colourDraws}, R, G, B);
    uint8_t* p = colours.data() + n * 3;
    p[0] = static_cast<uint8_t>(Clamp255(B));
    p[1] = static_cast<uint8_t>(Clamp255(G));
    p[2] = static_cast<uint8_t>(Clamp255(R));
  };
  // Rows a0 .. a1 − 1 of the picture of cell n.
  auto paint = [&](uint64_t n, int32_t x, int32_t y, const Laid& c, int32_t a0, int32_t a1) {
    const uint8_t* p = colours.data() + n * 3;
    if (!disc) {
      for (int32_t yy = a0; yy < a1; ++yy) FillSpan(dst[yy] + static_cast<size_t>(x) * 3, c.cw, p[0], p[1], p[2]);
      return;
    }
    // (i − a)² + (j − b)² < a·b: in each row one run of columns around a.
    const int64_t a = c.cw / 2, b = c.ch / 2, ab = a * b;
    for (int32_t yy = a0; yy < a1; ++yy) {
      const int64_t j = yy - y;
      const int64_t left = ab - (j - b) * (j - b);
      if (left <= 0) continue;
      int64_t r = 0;  // largest r with r² < left
      while ((r + 1) * (r + 1) < left) ++r;
      const int64_t i0 = a - r > 0 ? a - r : 0;
      const int64_t i1 = a + r < c.cw - 1 ? a + r : c.cw - 1;
      if (i1 >= i0) FillSpan(dst[yy] + static_cast<size_t>(x + i0) * 3, static_cast<int32_t>(i1 - i0 + 1), p[0], p[1], p[2]);
    }
  };

  for (int32_t pass = 0; pass < passes; ++pass) {
    // A cancelled run still lays one row of cells in every pass.
    const bool oneRow = f.Cancelled();
    top.clear();
    firstCell.clear();
    rowState.clear();
    uint64_t s = RandomGetState(), cellCount = 0;
    for (int32_t y = 0; y < h;) {
      top.push_back(y);
      firstCell.push_back(cellCount);
      rowState.push_back(s);
      int32_t ch = 1;
      for (int32_t x = 0; x < w; ++cellCount) {
        RowRandom r{s};
        int32_t cw = sw > 0 ? static_cast<int32_t>(modW(static_cast<uint32_t>(r.Next()))) + 1 : 1;
        if (cw > w - x) cw = w - x;
        x += cw;
        if (x >= w) {  // the row's last cell: the rows advance by its height
          ch = sh > 0 ? static_cast<int32_t>(modH(static_cast<uint32_t>(r.Next()))) + 1 : 1;
          if (ch > h - y) ch = h - y;
        }
        s = s * jumpMul + jumpAdd;
      }
      if (oneRow) break;
      y += ch;
    }
    firstCell.push_back(cellCount);
    RandomSetState(s);
    colours.resize(static_cast<size_t>(cellCount) * 3);
    const int32_t rows = static_cast<int32_t>(top.size());
    const int32_t chunks = (rows - 1) / group + 1;
    auto rowTop = [&](int32_t i) { return i < rows ? top[static_cast<size_t>(i)] : h; };
    // Chunk k: rows of cells k·group .. end(k) − 1, picture rows rowTop(k·group) .. rowTop(end(k)) − 1.
    auto end = [&](int32_t k) { return rows - k * group < group ? rows : (k + 1) * group; };

    // The cells that reach below their chunk.
    ParallelRows(
        st, chunks,
        [&](int32_t k) {
          const int32_t limit = rowTop(end(k));
          for (int32_t i = end(k) - 1; i >= k * group && top[static_cast<size_t>(i)] + int64_t{tallest} > limit; --i)
            forCells(i, [&](uint64_t n, int32_t x, int32_t y, const Laid& c) {
              if (y + c.ch > limit) mean(n, x, y, c);
            });
        },
        RowProgress::PumpOnly);

    ParallelSteps(st, chunks, h, [&](int32_t k) { return top[static_cast<size_t>(k) * group]; }, [&](int32_t k) {
      const int32_t i0 = k * group, i1 = end(k), r0 = top[static_cast<size_t>(i0)], limit = rowTop(i1);
      for (int32_t i = i0; i < i1; ++i)
        forCells(i, [&](uint64_t n, int32_t x, int32_t y, const Laid& c) {
          if (y + c.ch <= limit) mean(n, x, y, c);
        });
      // The cells of rows above that reach into the chunk, then its own, in cell order, each cut
      // to the chunk's picture rows.
      int32_t j = i0;
      while (j > 0 && top[static_cast<size_t>(j) - 1] + int64_t{tallest} > r0) --j;
      for (; j < i1; ++j)
        forCells(j, [&](uint64_t n, int32_t x, int32_t y, const Laid& c) {
          const int32_t a0 = y > r0 ? y : r0, a1 = y + c.ch < limit ? y + c.ch : limit;
          if (a0 < a1) paint(n, x, y, c, a0, a1);
        });
    });
    // The steps of the copy that ends the pass (row by row, with the cancel test).
    for (int32_t r = 0; r < h; ++r) r = f.StepUp(r, h);
  }
  f.WriteBack(0);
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
