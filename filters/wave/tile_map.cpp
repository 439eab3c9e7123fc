// Tile map: the picture shrunk to one tile and repeated P1 × P2 times, by four resampling methods.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/box_mean.h"
#include "base/pixel.h"
#include "base/parallel_rows.h"
#include "filters/wave/wave.h"
#include "filters/wave/wave_common.h"

namespace kavrin {
namespace {

enum class TileMethod { Nearest, Linear, Cubic, Lar };

// Box blur of src into dst with a (2rx−1) × (2ry−1) window clipped at the borders; each channel is
// the integer mean (truncating). Column sums slide down the rows, a row sum slides across. Rows run
// in parallel bands: a thread's column sums slide on while it takes the next row, and are summed
// afresh for a row that does not follow its last one (integer sums: the same numbers whatever rows
// they slid over). Returns false when cancelled.
bool BoxBlur(RunFrame& f, int32_t rx, int32_t ry) {
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  struct Columns {
    std::vector<int64_t> col;
    int32_t last = -2, top = 0, bottom = -1;  // the row made last; the rows summed into col
  };
  ScratchPerThread<Columns> columns([&] { return Columns{std::vector<int64_t>(static_cast<size_t>(W) * 3), -2, 0, -1}; });
  return ParallelRows(f.State(), H, [&](int32_t y) {
    Columns& cs = columns.local();
    std::vector<int64_t>& col = cs.col;
    const int32_t y0 = y - (ry - 1) < 0 ? 0 : y - (ry - 1);
    const int32_t y1 = y + ry - 1 > H - 1 ? H - 1 : y + ry - 1;
    if (cs.last != y - 1) {
      std::fill(col.begin(), col.end(), 0);
      cs.top = y0, cs.bottom = y0 - 1;
    }
    cs.last = y;
    while (cs.bottom < y1) {
      ++cs.bottom;
      const uint8_t* r = src[cs.bottom];
      for (size_t i = 0; i < col.size(); ++i) col[i] += r[i];
    }
    while (cs.top < y0) {
      const uint8_t* r = src[cs.top];
      for (size_t i = 0; i < col.size(); ++i) col[i] -= r[i];
      ++cs.top;
    }
    const int64_t rows = y1 - y0 + 1;
    BoxMeanRow(col.data(), W, rx - 1, rows, f.Row(1, y));
  });
}

void TileMap(EffectState& st, TileMethod method) {
  const int32_t p1 = AtLeast1(st.P(1)), p2 = AtLeast1(st.P(2));
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) {
    f.WriteBack(1);
    return;
  }
  const int32_t tw = W / p1 + (W % p1 != 0 ? 1 : 0);
  const int32_t th = H / p2 + (H % p2 != 0 ? 1 : 0);
  const size_t stride = f.Copy(0).Stride();
  const uint8_t* const* src = f.Rows(0);

  if (method == TileMethod::Lar) {
    const double bx = W > tw ? W / tw + 0.5 : 1.0;
    const double by = H > th ? H / th + 0.5 : 1.0;
    const int32_t rx = static_cast<int32_t>(std::sqrt(2.0 * bx));
    const int32_t ry = static_cast<int32_t>(std::sqrt(2.0 * by));
    if (!BoxBlur(f, rx, ry)) return f.WriteBack(1);
    if (!ParallelRows(st, H, [&](int32_t y) {
          if (stride) std::memcpy(f.Row(0, y), f.Row(1, y), stride);
        }))
      return f.WriteBack(1);
  }

  // White fill of the first tile's area.
  for (int32_t y = 0; y < th; ++y) {
    std::memset(f.Row(1, y), 255, static_cast<size_t>(tw) * 3);
    y = f.StepUp(y, th);
  }
  if (f.Cancelled()) return f.WriteBack(1);

  const double stepx = (W - 0.01) / tw, stepy = (H - 0.01) / th;
  const double hx = stepx * 0.5, hy = stepy * 0.5;
  // Tile pixel (l, k) into out.
  auto sample = [&](int32_t l, int32_t k, uint8_t* out) {
    switch (method) {
      case TileMethod::Nearest: {
        const int32_t sx = static_cast<int32_t>((int64_t{l} * W) / tw);
        const int32_t sy = static_cast<int32_t>((int64_t{k} * H) / th);
        wave::Copy3(out, SampleNearest(src, W, H, sx, sy));
        break;
      }
      case TileMethod::Linear:
        SampleBilinear(src, W, H, static_cast<double>(static_cast<long double>(l) * W / tw),
                       static_cast<double>(static_cast<long double>(k) * H / th), out);
        break;
      default: {
        const double x0 = l * stepx, x1 = x0 + hx, y0 = k * stepy, y1 = y0 + hy;
        uint8_t a[3], b[3], c[3], d[3];
        SampleBilinear(src, W, H, x0, y0, a);
        SampleBilinear(src, W, H, x0, y1, b);
        SampleBilinear(src, W, H, x1, y0, c);
        SampleBilinear(src, W, H, x1, y1, d);
        for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>((a[i] + b[i] + c[i] + d[i]) / 4);
        break;
      }
    }
  };

  // The tile is the same everywhere: compute it once, then place it P1 × P2 times.
  std::vector<uint8_t> tile(static_cast<size_t>(tw) * static_cast<size_t>(th) * 3);
  // Its rows are independent: parallel bands, reporting nothing (the placing below reports).
  ParallelRows(st, th, [&](int32_t k) {
    for (int32_t l = 0; l < tw; ++l) sample(l, k, &tile[(static_cast<size_t>(k) * tw + l) * 3]);
  }, RowProgress::PumpOnly);
  for (int32_t i = 0; i < p2 && !f.Cancelled(); ++i) {
    const int32_t oy = static_cast<int32_t>((int64_t{H} * i) / p2);
    for (int32_t j = 0; j < p1 && !f.Cancelled(); ++j) {
      const int32_t ox = static_cast<int32_t>((int64_t{W} * j) / p1);
      for (int32_t k = 0; k < th; ++k) {
        uint8_t* out = f.Row(1, ClampInt(oy + k, 0, H - 1));
        const uint8_t* t = &tile[static_cast<size_t>(k) * tw * 3];
        for (int32_t l = 0; l < tw; ++l) wave::Copy3(out + static_cast<size_t>(ClampInt(ox + l, 0, W - 1)) * 3, t + l * 3);
        k = f.StepUp(k, th);
      }
    }
  }
  if (method != TileMethod::Lar || f.Cancelled()) return f.WriteBack(1);

  // LAR: sharpen the top-left tile of the tiled picture.
  ParallelRows(st, H, [&](int32_t y) {
    if (stride) std::memcpy(f.Row(0, y), f.Row(1, y), stride);
  }, RowProgress::PumpOnly);
  const double q = static_cast<double>((static_cast<long double>(W + H) / (tw + th)) * 10);
  const int32_t fs = static_cast<int32_t>(std::sqrt(q + 1.0)) + 1;
  const int32_t xr = W > 1 ? 1 : 0, yd = H > 1 ? 1 : 0;  // column 1 / row 1 where they exist
  for (int32_t y = 0; y < th; ++y) {
    uint8_t* out = f.Row(1, y);
    const uint8_t* row = src[y];
    const uint8_t* above = y > 0 ? src[y - 1] : nullptr;
    const uint8_t* below = y == 0 ? src[yd] : (y < H - 1 ? src[y + 1] : nullptr);
    const bool firstRow = y == 0, lastRow = y > 0 && y == th - 1;
    for (int32_t x = 0; x < tw; ++x) {
      const bool firstCol = x == 0, lastCol = x > 0 && x == tw - 1;
      const size_t px = static_cast<size_t>(x) * 3;
      const size_t left = x > 0 ? px - 3 : px;
      const size_t right = x == 0 ? static_cast<size_t>(xr) * 3 : (x < W - 1 ? px + 3 : px);
      for (int c = 0; c < 3; ++c) {
        const int32_t m = row[px + c];
        int32_t sum = 0, n = 1;  // n: the pixel itself plus its neighbours
        if (!firstCol) { sum += row[left + c]; ++n; }
        if (!lastCol) { sum += row[right + c]; ++n; }
        if (!firstRow) { sum += above[px + c]; ++n; }
        if (!lastRow) { sum += (below ? below : row)[px + c]; ++n; }
        const int32_t L = n * m - sum;
        out[px + c] = static_cast<uint8_t>(Clamp255(m + ((L - m) * fs) / 100));
      }
    }
    y = f.StepUp(y, th);
  }
  f.WriteBack(1);
}

}  // namespace

void FilterTileMapNearest(EffectState& st) { TileMap(st, TileMethod::Nearest); }
void FilterTileMapLinear(EffectState& st) { TileMap(st, TileMethod::Linear); }
void FilterTileMapCubic(EffectState& st) { TileMap(st, TileMethod::Cubic); }
void FilterTileMapLar(EffectState& st) { TileMap(st, TileMethod::Lar); }

}  // namespace kavrin
