// Shifted tile and paper tile: a grid of tiles pasted back each with its own random offset over a
// ground of the background colour (shifted tile) or of the negative picture (paper tile);
// optionally bevelled.
#include "filters/cell/cell.h"
#include "filters/cell/cell_common.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace {

inline int32_t ClampIndex(int64_t v, int32_t n) { return v < 0 ? 0 : (v > n - 1 ? n - 1 : static_cast<int32_t>(v)); }

void ShiftedTile(EffectState& st, bool paper, bool bevel) {
  const int k = paper ? 1 : 4;  // the tile width; height, move limits and bevel percentages follow
  const int32_t tw = AtLeast1(st.P(k)), th = AtLeast1(st.P(k + 1));
  const int32_t mx = st.P(k + 2), my = st.P(k + 3);
  const int32_t bev[3] = {st.P(k + 6), st.P(k + 5), st.P(k + 4)};  // B, G, R percentages
  const uint8_t bg[3] = {static_cast<uint8_t>(Clamp255(st.P(3))), static_cast<uint8_t>(Clamp255(st.P(2))),
                         static_cast<uint8_t>(Clamp255(st.P(1)))};
  RandomSeedFromClock();

  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<const uint8_t*> input = cell::InputRows(st);
  const uint8_t* const* src = input.data();
  uint8_t* const* dst = f.Rows(0);

  // Ground.
  ParallelRows(st, H, [&](int32_t y) {
    uint8_t* p = dst[y];
    if (paper) {
      for (size_t i = 0; i < static_cast<size_t>(W) * 3; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
    } else {
      cell::FillSpan(p, W, bg[0], bg[1], bg[2]);
    }
  });

  // Bevel look-up per channel: light edge, dark edge (the products truncated, then clamped).
  uint8_t light[3][256], dark[3][256];
  for (int c = 0; c < 3; ++c)
    for (int32_t v = 0; v < 256; ++v) {
      light[c][v] = static_cast<uint8_t>(cell::Treatment::Clamp64((100 + int64_t{bev[c]}) * v / 100));
      dark[c][v] = static_cast<uint8_t>(cell::Treatment::Clamp64((100 - int64_t{bev[c]}) * v / 100));
    }

  // Each tile draws the same number of values (two per offset, one when its limit is below 1), so
  // a row of tiles replays its offsets from the generator state jumped ahead by the tiles above it.
  // Tiles land up to the largest offset away from their place (or on the edge rows), and a later
  // tile wins where two land on one pixel: band k of the result, the rows of tile row k, takes
  // every tile row that can reach it in order and writes only its own rows.
  const int32_t xstep = cell::CellStep(tw, W), ystep = cell::CellStep(th, H);
  const int32_t tileRows = H > 0 ? static_cast<int32_t>((int64_t{H} - 1) / ystep + 1) : 0;
  const uint64_t perRow = W > 0 ? static_cast<uint64_t>((int64_t{W} - 1) / xstep + 1) : 0;
  const uint64_t perTile = 2 + uint64_t{mx > 0} + uint64_t{my > 0};
  const int64_t reach = my > 1 ? int64_t{my} - 1 : 0;  // the largest |dy|
  const uint64_t start = RandomGetState();
  auto offset = [](RowRandom& rnd, int32_t limit) {
    const int32_t s = rnd.Next() % 2;
    const int32_t m = rnd.Below(limit);
    return s == 1 ? m : -m;
  };
  const bool done = ParallelSteps(st, tileRows, H, [ystep](int32_t k) { return k * ystep; }, [&](int32_t k) {
    const int64_t b0 = int64_t{k} * ystep, b1 = b0 + ystep < H ? b0 + ystep : H;
    const int64_t first = (b0 - reach) / ystep - 1, last = (b1 - 1 + reach) / ystep + 1;
    for (int64_t r = first < 0 ? 0 : first; r <= last && r < tileRows; ++r) {
      const int32_t y0 = static_cast<int32_t>(r * ystep);
      const int32_t ch = H - y0 < th ? H - y0 : th;
      RowRandom rnd{RandomStateAfter(start, static_cast<uint64_t>(r) * perRow * perTile)};
      for (int32_t x0 = 0; x0 < W; x0 += xstep) {
        const int32_t cw = W - x0 < tw ? W - x0 : tw;
        const int32_t dx = offset(rnd, mx);
        const int32_t dy = offset(rnd, my);
        for (int32_t i = 0; i < ch; ++i) {
          const int32_t t = ClampIndex(int64_t{y0} + i + dy, H);
          if (t < b0 || t >= b1) continue;
          const uint8_t* s = src[y0 + i] + static_cast<size_t>(x0) * 3;
          uint8_t* d = dst[t];
          for (int32_t j = 0; j < cw; ++j, s += 3) {
            uint8_t* p = d + static_cast<size_t>(ClampIndex(int64_t{x0} + j + dx, W)) * 3;
            if (!bevel) {
              p[0] = s[0];
              p[1] = s[1];
              p[2] = s[2];
            } else {
              const bool lightEdge = i == 0 || j == 0;
              const bool darkEdge = !lightEdge && (i == ch - 1 || j == cw - 1);
              for (int c = 0; c < 3; ++c) p[c] = lightEdge ? light[c][s[c]] : darkEdge ? dark[c][s[c]] : s[c];
            }
          }
        }
      }
    }
  });
  if (done) RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(tileRows) * perRow * perTile));
  f.WriteBack(0);
}

}  // namespace

void FilterShiftedTile(EffectState& st) { ShiftedTile(st, false, false); }
void FilterShiftedTileBevel(EffectState& st) { ShiftedTile(st, false, true); }
void FilterPaperTile(EffectState& st) { ShiftedTile(st, true, false); }
void FilterPaperTileBevel(EffectState& st) { ShiftedTile(st, true, true); }

}  // namespace kavrin
