// Shared pieces of the cell and tile filters: the colour treatments, the cell mean, the brick
// layout of cells along a line, the stripe sets of the mesh filters and the from-to directions.
#pragma once

#include <cstdint>
#include <vector>

#include "base/numeric.h"
#include "base/pixel.h"
#include "base/random.h"
#include "filters/run_frame.h"

namespace kavrin::cell {

// The rows of the input as it stands: EffectImage is left untouched until the frame writes back,
// so a filter that only reads its source takes the rows from there instead of from a work copy.
inline std::vector<const uint8_t*> InputRows(const EffectState& st) { return RowTable(st.EffectImage); }

// ---- Colour treatments ----------------------------------------------------------------------

enum class Treat : uint8_t { None, Random, Overpaint, ColorOffset, Inverted };

// A treatment with its three slot values (red, green, blue): the ranges of Random, the colour of
// Overpaint, the signed offsets of ColorOffset; None and Inverted read none.
struct Treatment {
  Treat kind = Treat::None;
  int32_t r = 0, g = 0, b = 0;

  // Random: for red, green and blue in turn a sign draw (odd adds, even subtracts) and an amount
  // draw below the channel's range (none when the range is not positive), then clamped.
  void Apply(int32_t& R, int32_t& G, int32_t& B) const { ApplyWith(SharedDraws{}, R, G, B); }

  // Apply with the draws taken from rng (Next() and Below(n) as RandomNext and RandomBelow draw:
  // the shared generator, or a row's own jumped-ahead state of it).
  template <class Rng>
  void ApplyWith(Rng&& rng, int32_t& R, int32_t& G, int32_t& B) const {
    switch (kind) {
      case Treat::None:
        break;
      case Treat::Random: {
        R += RandomAmount(rng, r);
        G += RandomAmount(rng, g);
        B += RandomAmount(rng, b);
        ClampChannels(R, G, B);
        break;
      }
      case Treat::Overpaint:
        R = r;
        G = g;
        B = b;
        break;
      case Treat::ColorOffset: {
        // 64-bit sums: an offset slot far outside its slider range cannot overflow.
        R = Clamp64(int64_t{R} + r);
        G = Clamp64(int64_t{G} + g);
        B = Clamp64(int64_t{B} + b);
        break;
      }
      case Treat::Inverted:
        R = 255 - R;
        G = 255 - G;
        B = 255 - B;
        break;
    }
  }

  // The number of draws one Apply takes.
  uint64_t Draws() const {
    if (kind != Treat::Random) return 0;
    return 3u + (r > 0) + (g > 0) + (b > 0);
  }

  // The shared generator.
  struct SharedDraws {
    int32_t Next() const { return RandomNext(); }
    int32_t Below(int32_t n) const { return RandomBelow(n); }
  };

  template <class Rng>
  static int32_t RandomAmount(Rng&& rng, int32_t n) {
    const bool plus = (rng.Next() % 2) != 0;
    const int32_t m = rng.Below(n);
    return plus ? m : -m;
  }
  static int32_t Clamp64(int64_t v) { return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int32_t>(v)); }
};

// Stores R, G, B into a B, G, R pixel. Values are already in 0..255 except an Overpaint colour
// from a slot outside its slider range, which is brought into range here.
inline void StoreRgb(uint8_t* p, int32_t R, int32_t G, int32_t B) {
  p[0] = static_cast<uint8_t>(Clamp255(B));
  p[1] = static_cast<uint8_t>(Clamp255(G));
  p[2] = static_cast<uint8_t>(Clamp255(R));
}

// ---- Cell mean ------------------------------------------------------------------------------

// Mean colour of the cw × ch rectangle at (x, y): per channel the integer sum over the rectangle
// divided by the number of its pixels, truncated. cw, ch >= 1.
inline void CellMean(const uint8_t* const* rows, int32_t x, int32_t y, int32_t cw, int32_t ch, int32_t& R,
                     int32_t& G, int32_t& B) {
  int64_t sb = 0, sg = 0, sr = 0;
  for (int32_t i = 0; i < ch; ++i) {
    const uint8_t* p = rows[y + i] + static_cast<size_t>(x) * 3;
    const uint8_t* e = p + static_cast<size_t>(cw) * 3;
    for (; p != e; p += 3) {
      sb += p[0];
      sg += p[1];
      sr += p[2];
    }
  }
  const int64_t n = int64_t{cw} * ch;
  B = static_cast<int32_t>(sb / n);
  G = static_cast<int32_t>(sg / n);
  R = static_cast<int32_t>(sr / n);
}

// Fills the cw pixels of a row span with one colour.
inline void FillSpan(uint8_t* p, int32_t n, uint8_t b, uint8_t g, uint8_t r) {
  for (int32_t j = 0; j < n; ++j, p += 3) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
}

// ---- Layout ---------------------------------------------------------------------------------

// The loop step of cells of nominal length len along an axis of length n: a step of n or more
// ends the loop after the first cell just as len itself does, and cannot overflow.
inline int32_t CellStep(int32_t len, int32_t n) { return len < n ? len : (n > 0 ? n : 1); }

// Brick layout: the cells of line k (shifted when k is even) of nominal length L (>= 1) along an
// axis of length n. Calls cell(start, length) from the start of the line; every cell is cut at
// the end of the line, so the cells cover 0 .. n-1 exactly once.
template <class F>
void BrickLine(int32_t k, int32_t L, int32_t n, F&& cell) {
  int64_t start = 0;
  if (k % 2 == 0) {
    const int64_t q = int64_t{L} - L / 2;
    if (n > 0) cell(int32_t{0}, static_cast<int32_t>(q < n ? q : n));
    start = q;
  }
  for (; start < n; start += L) {
    const int64_t len = n - start < L ? n - start : L;
    cell(static_cast<int32_t>(start), static_cast<int32_t>(len));
  }
}

// ---- Stripe sets of the mesh filters --------------------------------------------------------

enum class StripeKind : uint8_t { Horz, Vert, Rise, Fall };

// One set of stripes: a pixel lies on a stripe when its coordinate (y, x, x + y or x − y) modulo
// the period is below the width. A period that bad slot values make 0 or negative counts as 1.
struct StripeSet {
  StripeKind kind;
  int32_t period;  // gap + width
  int32_t width;

  static StripeSet Make(StripeKind kind, int32_t gap, int32_t width) {
    int64_t p = int64_t{gap} + width;
    if (p < 1) p = 1;
    if (p > 2147483647) p = 2147483647;
    return StripeSet{kind, static_cast<int32_t>(p), width};
  }
};

// Remainder of v modulo n (n >= 1) in 0 .. n-1, for any 64-bit v.
inline int32_t PosMod64(int64_t v, int32_t n) {
  const int64_t r = v % n;
  return static_cast<int32_t>(r < 0 ? r + n : r);
}

// ---- Bordered canvas of the diamond lattices ---------------------------------------------------

// The picture (work copy 0 of f) stretched over a canvas of (W + 2 bx) × (H + 2 by) by nearest
// neighbour, then copied in unchanged at (bx, by); two passes with their own progress and cancel
// test (canvas rows, then picture rows). False, with nothing done, when the picture is empty or
// the canvas would be too large to hold.
bool BorderedCanvas(RunFrame& f, int32_t bx, int32_t by, Bitmap& canvas);
// `to` := `from`, row by row with progress and cancel test (canvas rows).
void CopyCanvas(RunFrame& f, const Bitmap& from, Bitmap& to);
// Work copy 0 of f := the picture-sized window of the canvas at (bx, by), with progress and cancel
// test (picture rows). The canvas is made from that copy first, so one work copy serves both.
void CropCanvas(RunFrame& f, const Bitmap& canvas, int32_t bx, int32_t by);

// ---- Crystal cells ----------------------------------------------------------------------------

// The building block of the crystal and frosted-glass filters: `passes` passes of rows of cells of
// random size (width 1..sw, then height 1..sh, two draws), each painted with its treated mean, as a
// whole rectangle or as the disc (i − a)² + (j − b)² < a·b around (a, b) = (cw / 2, ch / 2); each
// pass ends by copying its result into the source of the next. Seeding is the caller's.
void CrystalCells(EffectState& st, bool disc, int32_t sw, int32_t sh, int32_t passes, const Treatment& treat);

// ---- From-to directions ---------------------------------------------------------------------

enum class FromTo : uint8_t {
  BottomRightToTopLeft,
  RightToLeft,
  TopRightToBottomLeft,
  BottomToTop,
  LeftToRight,
  BottomLeftToTopRight,
  TopLeftToBottomRight,
  TopToBottom,
};

struct DirVec {
  int32_t sx, sy;
};

// Where the picture's content moves, as a vector in image coordinates (y grows downwards).
constexpr DirVec DirectionVector(FromTo d) {
  switch (d) {
    case FromTo::BottomRightToTopLeft: return {-1, -1};
    case FromTo::RightToLeft: return {-1, 0};
    case FromTo::TopRightToBottomLeft: return {-1, 1};
    case FromTo::BottomToTop: return {0, -1};
    case FromTo::LeftToRight: return {1, 0};
    case FromTo::BottomLeftToTopRight: return {1, -1};
    case FromTo::TopLeftToBottomRight: return {1, 1};
    case FromTo::TopToBottom: return {0, 1};
  }
  return {0, 0};
}

}  // namespace kavrin::cell
