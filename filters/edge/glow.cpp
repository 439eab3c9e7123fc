// Diffusion glow: the magnitude of each channel's high pass over a cross is added to it, the
// colour is desaturated to 70 % and a random share of the pixels gets a random positive offset.
#include <atomic>
#include <memory>
#include <vector>

#include "base/pixel.h"
#include "base/random.h"
#include "filters/edge/cross_sums.h"
#include "filters/edge/edge_filters.h"
#include "filters/edge/neighbourhood.h"
#include "base/parallel_rows.h"

namespace kavrin {

using edge::ClampByte64;

void FilterDiffusionGlow(EffectState& st) {
  const int32_t density = st.P(1);
  const int32_t amount = st.P(2);
  // Arms reach P3 - 1 and P4 - 1 pixels; a size below 1 gives an arm of 0 (the centre alone),
  // so the pixel count is never 0.
  const int32_t reachX = st.P(3) < 1 ? 0 : st.P(3) - 1;
  const int32_t reachY = st.P(4) < 1 ? 0 : st.P(4) - 1;
  const int64_t gain = st.P(5);
  const int64_t threshold = st.P(6);

  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();

  // A pixel's draws do not depend on its colours: one, and three more where the first (mod 101)
  // is at most the density and the amount is not 0. One walk of the generator finds the state
  // each row starts from, so the rows run in parallel bands and leave the generator where the
  // one-row-after-another run leaves it.
  std::vector<uint64_t> rowState(static_cast<size_t>(h) + 1);
  {
    RowRandom walk{RandomGetState()};
    const uint64_t afterThree = RandomStateAfter(0, 3), mulThree = RandomStateAfter(1, 3) - afterThree;
    for (int32_t y = 0; y < h; ++y) {
      rowState[static_cast<size_t>(y)] = walk.s;
      for (int32_t x = 0; x < w; ++x)
        if (walk.Next() % 101 <= density && amount != 0) walk.s = walk.s * mulThree + afterThree;
    }
    rowState[static_cast<size_t>(h)] = walk.s;
  }

  ScratchPerThread<std::unique_ptr<edge::CrossSums>> crossPerThread;
  std::atomic<int32_t> lastRow{-1};  // the highest finished row
  const bool done = ParallelRows(st, h, [&](int32_t y) {
    std::unique_ptr<edge::CrossSums>& cross = crossPerThread.local();
    if (!cross) cross = std::make_unique<edge::CrossSums>(f.Rows(0), w, h, reachX, reachY);
    cross->SetRow(y);
    RowRandom random{rowState[static_cast<size_t>(y)]};
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t o = static_cast<size_t>(x) * 3;
      const int32_t count = cross->Count(x);
      int32_t ch[3];
      for (int c = 0; c < 3; ++c) {
        const int32_t p = out[o + c];
        const int32_t m = cross->Sum(x, c) / count;
        const int32_t t = (m + p) / 2;
        int64_t e = (t - 127) * gain / 100;
        if (e < 0) e = -e;
        int64_t v = p;
        if (e > threshold) v += e;
        ch[c] = ClampByte64(v);
      }
      // Desaturation to 70 % through HLS.
      double hue, light, sat;
      RgbToHls(ch[2], ch[1], ch[0], hue, light, sat);
      // The step itself runs in extended precision, as every floating step of this family.
      const long double s = sat;
      sat = static_cast<double>(s - s * 3 * 0.1L);
      int32_t r, g, bl;
      HlsToRgb(hue, light, sat, r, g, bl);
      int64_t nr = r, ng = g, nb = bl;
      // Dot noise.
      if (random.Next() % 101 <= density) {
        if (amount != 0) nr += random.Next() % amount;
        if (amount != 0) ng += random.Next() % amount;
        if (amount != 0) nb += random.Next() % amount;
      }
      out[o] = ClampByte64(nb);
      out[o + 1] = ClampByte64(ng);
      out[o + 2] = ClampByte64(nr);
    }
    int32_t seen = lastRow.load(std::memory_order_relaxed);
    while (seen < y && !lastRow.compare_exchange_weak(seen, y, std::memory_order_relaxed)) {
    }
  });
  // A cancelled run (its picture is not kept) leaves the generator after the highest finished
  // row: on one thread (rows 0 .. k done), exactly where the one-row-after-another run leaves it.
  RandomSetState(rowState[static_cast<size_t>(done ? h : lastRow.load() + 1)]);
  f.WriteBack(1);
}

}  // namespace kavrin
