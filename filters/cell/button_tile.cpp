// Button tile and cone tile: a grid of tiles shaded as if raised. The diagonals split each tile
// into a left, top, right and bottom triangle, each tinted by its side's setting (a percentage, or
// a signed amount); the button tiles tint only a band along each side.
#include <vector>

#include "filters/cell/cell.h"
#include "filters/cell/cell_common.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace {

enum Side : uint8_t { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3, kFlat = 4 };

// Side of the tile position (tx, ty) in a tile of w × h, or kFlat for a button's flat face.
Side SideOf(int64_t tx, int64_t ty, int64_t w, int64_t h, bool button, int64_t depth) {
  const bool A = tx * 500 / w < ty * 500 / h;
  const bool F = tx * h + ty * w >= w * h;
  const Side side = A ? (F ? kBottom : kLeft) : (F ? kRight : kTop);
  if (!button) return side;
  bool in = false;
  switch (side) {
    case kBottom: in = ty >= h - h * depth / 200; break;
    case kLeft: in = tx < w * depth / 200; break;
    case kRight: in = tx >= w - w * depth / 200; break;
    default: in = ty < h * depth / 200; break;
  }
  return in ? side : kFlat;
}

void RaisedTile(EffectState& st, bool button, bool ratio) {
  const int32_t TW = AtLeast1(st.P(1)), TH = AtLeast1(st.P(2));
  const int32_t depth = button ? st.P(3) : 0;
  const int first = button ? 4 : 3;  // left red; then green, blue; then top, right, bottom
  // Per side and channel (B, G, R) the 256-entry map of a channel value.
  std::vector<uint8_t> lut(5 * 3 * 256);
  for (int side = 0; side < 5; ++side)
    for (int c = 0; c < 3; ++c) {
      const int32_t setting = side < 4 ? st.P(first + side * 3 + (2 - c)) : 0;
      uint8_t* map = &lut[static_cast<size_t>(side * 3 + c) * 256];
      for (int32_t v = 0; v < 256; ++v) {
        const int64_t r = side == kFlat ? v : (ratio ? int64_t{v} * setting / 100 : int64_t{v} + setting);
        map[v] = static_cast<uint8_t>(cell::Treatment::Clamp64(r));
      }
    }

  RunFrame f(st, 1);
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(0);
  // Sides of one tile's positions, for as much of a tile as the picture shows.
  const int32_t tw = TW < W ? TW : W, th = TH < H ? TH : H;
  std::vector<uint8_t> sides(static_cast<size_t>(tw) * static_cast<size_t>(th));
  for (int32_t ty = 0; ty < th; ++ty)
    for (int32_t tx = 0; tx < tw; ++tx)
      sides[static_cast<size_t>(ty) * tw + tx] = SideOf(tx, ty, TW, TH, button, depth);

  ParallelRows(st, H, [&](int32_t y) {
    const uint8_t* srow = &sides[static_cast<size_t>(y % TH) * static_cast<size_t>(tw)];
    uint8_t* p = f.Row(0, y);
    int32_t tx = 0;
    for (int32_t x = 0; x < W; ++x, p += 3) {
      const uint8_t* map = &lut[static_cast<size_t>(srow[tx]) * 3 * 256];
      p[0] = map[p[0]];
      p[1] = map[256 + p[1]];
      p[2] = map[512 + p[2]];
      if (++tx == TW) tx = 0;
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterButtonTileRatio(EffectState& st) { RaisedTile(st, true, true); }
void FilterButtonTileValue(EffectState& st) { RaisedTile(st, true, false); }
void FilterConeTileRatio(EffectState& st) { RaisedTile(st, false, true); }
void FilterConeTileValue(EffectState& st) { RaisedTile(st, false, false); }

}  // namespace kavrin
