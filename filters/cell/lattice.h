// The cell pass of the interlocking lattices (the diamond mosaics and the diamond mosaic tiles):
// overlapping bands of cells over a bordered canvas, the later cell winning where two overlap.
//
//   LatticePass<Colour>(st, CW, CH, L, h, step, drawsPerCell, make, paint);
//
// Band k has its top row at y0 = k · step (while y0 < CH), is h rows tall (cut at the canvas
// bottom) and is line k of the brick layout with cells of length L along the width CW. Every cell
// takes its colour from make(rng, x0, y0, cw, ch), which draws exactly drawsPerCell values from rng
// (Next and Below as the shared generator draws them); then paint(colour, x0, cw, ch, i, y) paints
// row i of the cell, which is canvas row y. Bands are taken from the top and cells from the left,
// as one loop over the cells would take them; the shared generator ends where that loop leaves it.
//
// The colours come first, band by band in parallel (each band's draws from the generator state
// jumped ahead by the cells above it). The canvas is then painted in groups of `step` rows, group g
// holding the rows from band g's top to the next band's: each group paints its rows of every band
// that reaches into it, in band order, so the groups run in parallel. Progress and cancel as a loop
// over the bands: (CH, y0) after each group, and a cancel ends the pass after the current group.
#pragma once

#include <cstdint>
#include <vector>

#include "base/effect_state.h"
#include "base/random.h"
#include "filters/cell/cell_common.h"
#include "base/parallel_rows.h"

namespace kavrin::cell {

template <class Colour, class Make, class Paint>
void LatticePass(EffectState& st, int32_t CW, int32_t CH, int32_t L, int32_t h, int32_t step, uint64_t drawsPerCell,
                 Make&& make, Paint&& paint) {
  if (CW <= 0 || CH <= 0 || h <= 0 || step <= 0) return;
  const int32_t bands = (CH - 1) / step + 1;
  // Cells of an even and of an odd band, and the cells before band k.
  uint64_t perLine[2] = {0, 0};
  for (int32_t k = 0; k < 2; ++k) BrickLine(k, L, CW, [&](int32_t, int32_t) { ++perLine[k]; });
  auto before = [&perLine](int32_t k) {
    return (static_cast<uint64_t>(k) + 1) / 2 * perLine[0] + static_cast<uint64_t>(k) / 2 * perLine[1];
  };
  auto heightOf = [&](int32_t y0) { return CH - y0 < h ? CH - y0 : h; };

  std::vector<Colour> colours(static_cast<size_t>(before(bands)));
  const uint64_t start = RandomGetState();
  ParallelRows(
      st, bands,
      [&](int32_t k) {
        RowRandom rnd{drawsPerCell > 0 ? RandomStateAfter(start, before(k) * drawsPerCell) : 0};
        const int32_t y0 = k * step, ch = heightOf(y0);
        Colour* c = colours.data() + before(k);
        BrickLine(k, L, CW, [&](int32_t x0, int32_t cw) { *c++ = make(rnd, x0, y0, cw, ch); });
      },
      RowProgress::PumpOnly);
  if (drawsPerCell > 0) RandomSetState(RandomStateAfter(start, before(bands) * drawsPerCell));

  // A band reaches into the groups of its own top row and the next (h − 1) / step ones.
  const int32_t reach = (h - 1) / step;
  ParallelSteps(st, bands, CH, [step](int32_t g) { return g * step; }, [&](int32_t g) {
    const int32_t r0 = g * step, r1 = CH - r0 < step ? CH : r0 + step;
    for (int32_t k = g - reach > 0 ? g - reach : 0; k <= g; ++k) {
      const int32_t y0 = k * step, ch = heightOf(y0);
      const int32_t a = y0 > r0 ? y0 : r0, b = y0 + ch < r1 ? y0 + ch : r1;
      if (a >= b) continue;
      const Colour* c = colours.data() + before(k);
      BrickLine(k, L, CW, [&](int32_t x0, int32_t cw) {
        const Colour& colour = *c++;
        for (int32_t y = a; y < b; ++y) paint(colour, x0, cw, ch, y - y0, y);
      });
    }
  });
}

}  // namespace kavrin::cell
