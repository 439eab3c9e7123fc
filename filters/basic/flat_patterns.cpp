// Flat two-colour undercoats: ordered threshold patterns, cube meshes, cone and button tiles,
// sesame noise and meshes. None of them reads the picture; every pixel is written with the low
// eight bits of the chosen colour's slots, and every pattern is anchored at the top-left pixel.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "base/numeric.h"
#include "base/random.h"
#include "filters/basic/basic_filters.h"
#include "filters/basic/threshold_tables.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

// A colour from three slots given red, green, blue, as the B, G, R bytes of a pixel.
struct Bgr {
  uint8_t b, g, r;
};
Bgr SlotColour(const EffectState& st, int redSlot) {
  return {static_cast<uint8_t>(st.P(redSlot + 2)), static_cast<uint8_t>(st.P(redSlot + 1)),
          static_cast<uint8_t>(st.P(redSlot))};
}
inline void Put(uint8_t* p, const Bgr& c) {
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}

// The flat generators' rows go through RunRowsInParallel: `paint(row, w, y)` writes one whole row and
// nothing else (its own line-set state included).

// ---- Ordered threshold patterns ---------------------------------------------------------------

void FlatPattern(EffectState& st, const ThresholdTable16& table) {
  const int32_t density = st.P(1);
  const Bgr back = SlotColour(st, 2);
  const Bgr fill = SlotColour(st, 5);
  RunRowsInParallel(st, [&](uint8_t* row, int32_t w, int32_t y) {
    Bgr period[16];
    for (int32_t c = 0; c < 16; ++c) period[c] = ThresholdAt(table, c, y) <= density ? fill : back;
    for (int32_t x = 0; x < w; ++x, row += 3) Put(row, period[x & 15]);
  });
}

// ---- Stripes, dashes and lines ----------------------------------------------------------------

// Position along a periodic line set: a coordinate s lies on a line when (s mod p) < w, the
// remainder taken non-negative. Widths below 1 give no lines; a period not above the width (also
// a period below 1) leaves no gaps. The remainder is kept incrementally as s steps by one.
class Lines {
 public:
  Lines(int64_t period, int64_t width) : p_(period), w_(width) {
    if (w_ <= 0)
      mode_ = kNever;
    else if (p_ <= w_)
      mode_ = kAlways;
    else
      mode_ = kCount;
  }
  // Start at coordinate s.
  void Start(int64_t s) {
    if (mode_ == kCount) {
      m_ = s % p_;
      if (m_ < 0) m_ += p_;
    }
  }
  bool On() const { return mode_ == kAlways || (mode_ == kCount && m_ < w_); }
  // s := s + 1.
  void Next() {
    if (mode_ == kCount && ++m_ == p_) m_ = 0;
  }

 private:
  enum Mode { kNever, kAlways, kCount };
  int64_t p_, w_;
  int64_t m_ = 0;
  Mode mode_;
};

// The coordinates a line set can follow.
enum class Coord { X, Y, XPlusY, XMinusY };

// Starts a line set at the first pixel of row y; returns whether the coordinate steps along x.
inline bool StartRow(Lines& l, Coord c, int32_t y) {
  switch (c) {
    case Coord::X:
      l.Start(0);
      return true;
    case Coord::Y:
      l.Start(y);
      return false;
    case Coord::XPlusY:
      l.Start(y);
      return true;
    default:
      l.Start(-int64_t{y});
      return true;
  }
}

inline int64_t SlotSum(const EffectState& st, int a, int b) { return int64_t{st.P(a)} + st.P(b); }

// One stripe set cut into dashes: fill where the pixel is on a stripe (period P7 + P8, width P8)
// of coordinate s and on a dash (runs of P8 on, P8 off) of coordinate t.
void CubeMeshDashed(EffectState& st, Coord s, Coord t) {
  const Bgr back = SlotColour(st, 1);
  const Bgr fill = SlotColour(st, 4);
  const int64_t w = st.P(8);
  const Lines stripeSet(SlotSum(st, 7, 8), w);
  const Lines dashSet(2 * w, w);
  RunRowsInParallel(st, [&](uint8_t* row, int32_t width, int32_t y) {
    Lines stripe = stripeSet, dash = dashSet;
    const bool sx = StartRow(stripe, s, y);
    const bool tx = StartRow(dash, t, y);
    for (int32_t x = 0; x < width; ++x, row += 3) {
      Put(row, stripe.On() && dash.On() ? fill : back);
      if (sx) stripe.Next();
      if (tx) dash.Next();
    }
  });
}

// Two line sets, (coordinate, period slots, width slot) each. `exclusive`: fill where exactly one
// set covers the pixel (cube meshes); otherwise where any set does (meshes).
void TwoSets(EffectState& st, Coord c1, int64_t p1, int64_t w1, Coord c2, int64_t p2, int64_t w2, bool exclusive) {
  const Bgr back = SlotColour(st, 1);
  const Bgr fill = SlotColour(st, 4);
  const Lines setA(p1, w1), setB(p2, w2);
  RunRowsInParallel(st, [&](uint8_t* row, int32_t width, int32_t y) {
    Lines a = setA, b = setB;
    const bool ax = StartRow(a, c1, y);
    const bool bx = StartRow(b, c2, y);
    for (int32_t x = 0; x < width; ++x, row += 3) {
      const bool on = exclusive ? a.On() != b.On() : (a.On() || b.On());
      Put(row, on ? fill : back);
      if (ax) a.Next();
      if (bx) b.Next();
    }
  });
}

// One line set of the meshes: line colour where (s mod (P7 + P8)) < P8.
void MeshOneSet(EffectState& st, Coord s) { TwoSets(st, s, SlotSum(st, 7, 8), st.P(8), Coord::X, 0, 0, false); }

// ---- Tiles ------------------------------------------------------------------------------------

// The four triangles of a W × H tile, split by its diagonals: with a = 500u / W and
// b = 500v / H (truncated), a < b is left or bottom, a >= b top or right; before the
// anti-diagonal (uH + vW < WH, strictly) is left or top.
enum Triangle : uint8_t { kLeft, kTop, kRight, kBottom };

// Per-column terms of the triangle test for the columns u of one tile that the picture shows.
struct TileColumns {
  int64_t W, H;
  std::vector<int64_t> a, uH;
  TileColumns(int64_t w, int64_t h, int32_t pictureWidth) : W(w), H(h) {
    const int64_t n = W < pictureWidth ? W : pictureWidth;
    a.resize(static_cast<size_t>(n > 0 ? n : 0));
    uH.resize(a.size());
    for (size_t u = 0; u < a.size(); ++u) {
      a[u] = 500 * static_cast<int64_t>(u) / W;
      uH[u] = static_cast<int64_t>(u) * H;
    }
  }
  Triangle At(size_t u, int64_t b, int64_t vW) const {
    const bool before = uH[u] + vW < W * H;
    if (a[u] < b) return before ? kLeft : kBottom;
    return before ? kTop : kRight;
  }
};

// Tile sizes below 1 count as 1; huge ones are held where the products cannot overflow.
inline int64_t TileSize(int32_t v) { return ClampInt(v, 1, 1 << 30); }

// Row loop of the tiles: `pick(triangle, u, v)` gives the colour at position (u, v) of the tile.
template <typename Pick>
void TileRows(EffectState& st, int64_t W, int64_t H, Pick pick) {
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  const TileColumns cols(W, H, w);
  ParallelRows(st, h, [&](int32_t y) {
    const int64_t v = y % H;
    const int64_t b = 500 * v / H;
    const int64_t vW = v * W;
    uint8_t* row = f.Row(0, y);
    int64_t u = 0;
    for (int32_t x = 0; x < w; ++x, row += 3) {
      Put(row, pick(cols.At(static_cast<size_t>(u), b, vW), u, v));
      if (++u == W) u = 0;
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterFlatPatternBayer(EffectState& st) { FlatPattern(st, BayerMatrix16); }
void FilterFlatPatternLine(EffectState& st) { FlatPattern(st, LineScreenMatrix16); }
void FilterFlatPatternSpiral(EffectState& st) { FlatPattern(st, SpiralMatrix16); }
void FilterFlatPatternHalftoneDot(EffectState& st) { FlatPattern(st, HalftoneDotMatrix16); }

// A table drawn afresh at every run: seeded from the clock, 256 draws % 255 in storage order.
void FilterFlatPatternRandom(EffectState& st) {
  RandomSeedFromClock();
  ThresholdTable16 table;
  for (auto& e : table) e = RandomNext() % 255;
  FlatPattern(st, table);
}

void FilterFlatCubeMesh1HorzOnly(EffectState& st) { CubeMeshDashed(st, Coord::Y, Coord::X); }
void FilterFlatCubeMesh1VertOnly(EffectState& st) { CubeMeshDashed(st, Coord::X, Coord::Y); }
void FilterFlatCubeMesh2BottomLeftToTopRightHorz(EffectState& st) { CubeMeshDashed(st, Coord::XPlusY, Coord::Y); }
void FilterFlatCubeMesh2BottomLeftToTopRightVert(EffectState& st) { CubeMeshDashed(st, Coord::XPlusY, Coord::X); }
void FilterFlatCubeMesh2TopLeftToBottomRightHorz(EffectState& st) { CubeMeshDashed(st, Coord::XMinusY, Coord::Y); }
void FilterFlatCubeMesh2TopLeftToBottomRightVert(EffectState& st) { CubeMeshDashed(st, Coord::XMinusY, Coord::X); }

void FilterFlatCubeMesh1(EffectState& st) {
  TwoSets(st, Coord::X, SlotSum(st, 7, 9), st.P(9), Coord::Y, SlotSum(st, 8, 10), st.P(10), true);
}
void FilterFlatCubeMesh2(EffectState& st) {
  TwoSets(st, Coord::XMinusY, SlotSum(st, 7, 9), st.P(9), Coord::XPlusY, SlotSum(st, 8, 10), st.P(10), true);
}

void FilterFlatMesh1HorzOnly(EffectState& st) { MeshOneSet(st, Coord::Y); }
void FilterFlatMesh1VertOnly(EffectState& st) { MeshOneSet(st, Coord::X); }
void FilterFlatMesh2BottomLeftToTopRight(EffectState& st) { MeshOneSet(st, Coord::XPlusY); }
void FilterFlatMesh2TopLeftToBottomRight(EffectState& st) { MeshOneSet(st, Coord::XMinusY); }
void FilterFlatMesh1(EffectState& st) {
  TwoSets(st, Coord::X, SlotSum(st, 7, 9), st.P(9), Coord::Y, SlotSum(st, 8, 10), st.P(10), false);
}
void FilterFlatMesh2(EffectState& st) {
  TwoSets(st, Coord::XMinusY, SlotSum(st, 7, 9), st.P(9), Coord::XPlusY, SlotSum(st, 8, 10), st.P(10), false);
}

void FilterFlatConeTile(EffectState& st) {
  const int64_t W = TileSize(st.P(1)), H = TileSize(st.P(2));
  // Left, top, right, bottom, in Triangle order.
  const Bgr colour[4] = {SlotColour(st, 3), SlotColour(st, 6), SlotColour(st, 9), SlotColour(st, 12)};
  TileRows(st, W, H, [&](Triangle t, int64_t, int64_t) -> const Bgr& { return colour[t]; });
}

// A tile with a flat centre and a bevelled rim: each triangle shows its side's colour within the
// bevel width of its edge (bx = W × P3 / 200 left and right, by = H × P3 / 200 top and bottom).
void FilterFlatButtonTile(EffectState& st) {
  const int64_t W = TileSize(st.P(1)), H = TileSize(st.P(2));
  const int64_t bevel = st.P(3);
  const Bgr centre = SlotColour(st, 4);
  const Bgr colour[4] = {SlotColour(st, 7), SlotColour(st, 10), SlotColour(st, 13), SlotColour(st, 16)};
  const int64_t bx = W * bevel / 200, by = H * bevel / 200;
  TileRows(st, W, H, [&](Triangle t, int64_t u, int64_t v) -> const Bgr& {
    switch (t) {
      case kLeft:
        return u < bx ? colour[kLeft] : centre;
      case kTop:
        return v < by ? colour[kTop] : centre;
      case kRight:
        return u >= W - bx ? colour[kRight] : centre;
      default:
        return v >= H - by ? colour[kBottom] : centre;
    }
  });
}

// Speckle: one draw per pixel in row order; fill where draw % 1001 <= P1. Row y starts after the
// y × w draws of the rows above it, so the rows run in parallel bands; the shared generator is
// left after the draws of every row (of the rows reached, after a cancel).
void FilterFlatSesameNoise(EffectState& st) {
  const int32_t density = st.P(1);
  const Bgr back = SlotColour(st, 2);
  const Bgr fill = SlotColour(st, 5);
  RandomSeedFromClock();
  const uint64_t start = RandomGetState();
  std::atomic<int64_t> rowsDone{0};
  const int64_t width = st.EffectImage.Width();
  RunRowsInParallel(st, [&](uint8_t* row, int32_t w, int32_t y) {
    RowRandom r{RandomStateAfter(start, static_cast<uint64_t>(y) * static_cast<uint64_t>(w))};
    for (int32_t x = 0; x < w; ++x, row += 3) Put(row, r.Next() % 1001 <= density ? fill : back);
    rowsDone.fetch_add(1, std::memory_order_relaxed);
  });
  RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(rowsDone.load()) * static_cast<uint64_t>(width)));
}

}  // namespace kavrin
