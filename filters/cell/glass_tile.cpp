// Glass tile (each tile shows a half-size view of the area around it) and offset tile (the whole
// picture shifted with wrap-around). Pixels move; no colour changes.
#include <cstring>
#include <vector>

#include "filters/cell/cell.h"
#include "filters/cell/cell_common.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace {

enum class GlassAxis { Horz, Vert, Both };

// Source index of every position along an axis of length n for tiles of length a: twice the
// position up to half a tile, then position + (position mod a) − half a tile; clamped into
// 0 .. n-1. A length that bad slots make 0 or negative counts as 1.
std::vector<int32_t> GlassTable(int32_t n, int32_t a) {
  a = AtLeast1(a);
  const int32_t m = a / 2;
  std::vector<int32_t> t(static_cast<size_t>(n));
  for (int32_t x = 0; x < n; ++x) {
    const int64_t s = x <= m ? 2 * int64_t{x} : int64_t{x} + x % a - m;
    t[static_cast<size_t>(x)] = s < 0 ? 0 : (s > n - 1 ? n - 1 : static_cast<int32_t>(s));
  }
  return t;
}

void GlassTile(EffectState& st, GlassAxis axis) {
  const int32_t a = axis == GlassAxis::Vert ? 1 : st.P(1);
  const int32_t b = axis == GlassAxis::Both ? st.P(2) : (axis == GlassAxis::Vert ? st.P(1) : 1);
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const std::vector<const uint8_t*> input = cell::InputRows(st);
  const uint8_t* const* src = input.data();
  const int32_t W = f.Width(), H = f.Height();
  std::vector<int32_t> sx = GlassTable(W, a), sy = GlassTable(H, b);
  if (axis == GlassAxis::Vert)
    for (int32_t x = 0; x < W; ++x) sx[static_cast<size_t>(x)] = x;
  if (axis == GlassAxis::Horz)
    for (int32_t y = 0; y < H; ++y) sy[static_cast<size_t>(y)] = y;
  std::vector<size_t> off(static_cast<size_t>(W));
  for (int32_t x = 0; x < W; ++x) off[static_cast<size_t>(x)] = static_cast<size_t>(sx[static_cast<size_t>(x)]) * 3;
  ParallelRows(st, H, [&](int32_t y) {
    const uint8_t* s = src[sy[static_cast<size_t>(y)]];
    uint8_t* d = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x, d += 3) {
      const uint8_t* p = s + off[static_cast<size_t>(x)];
      d[0] = p[0];
      d[1] = p[1];
      d[2] = p[2];
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterGlassTileHorzOnly(EffectState& st) { GlassTile(st, GlassAxis::Horz); }
void FilterGlassTileVertOnly(EffectState& st) { GlassTile(st, GlassAxis::Vert); }
void FilterGlassTile(EffectState& st) { GlassTile(st, GlassAxis::Both); }

// Source row y goes to row (y + P2) mod H, shifted right by P1 with wrap-around. Shifts beyond the
// picture's size are brought into it by the full remainder.
void FilterOffsetTile(EffectState& st) {
  const int32_t p1 = st.P(1), p2 = st.P(2);
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const std::vector<const uint8_t*> input = cell::InputRows(st);
  const uint8_t* const* src = input.data();
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(0);
  const size_t dx = static_cast<size_t>(cell::PosMod64(p1, W)) * 3;
  const int32_t dy = cell::PosMod64(p2, H);
  const size_t stride = f.Copy(0).Stride();
  ParallelRows(st, H, [&](int32_t y) {
    const int32_t ty = y + dy >= H ? y + dy - H : y + dy;
    const uint8_t* s = src[y];
    uint8_t* d = f.Row(0, ty);
    std::memcpy(d + dx, s, stride - dx);
    std::memcpy(d, s + (stride - dx), dx);
  });
  f.WriteBack(0);
}

}  // namespace kavrin
