// Shared steps of the art filters: the cross rank filter and its rank rules, the selective
// cross average, the lower-right partner rule and the dark seam pass, the random block
// painting and the disc-neighbourhood edge pass.
//
// The passes work on the work copies of a RunFrame: a pass reads one copy whole and writes the
// other, never in place. Each sweep over the rows ends every row with the row step given by
// its StepMode: the frame's progress step (cancel test, report, pump), a report without a
// cancel test, or a pump alone (the last two for the filters that always run to the end).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/pixel.h"
#include "filters/run_frame.h"

namespace kavrin {

// ---- Row steps ----------------------------------------------------------------------------------

enum class StepMode : uint8_t {
  Cancellable,  // cancel test, ReportProgress(total, row), pump
  ReportOnly,   // ReportProgress(total, row), pump; never reads the cancel flag
  PumpOnly,     // pump only
};

// The row step of a sweep that counts up; returns the new loop counter.
inline int32_t RowStep(RunFrame& f, StepMode mode, int32_t i, int32_t total) {
  switch (mode) {
    case StepMode::Cancellable: return f.StepUp(i, total);
    case StepMode::ReportOnly: f.Report(total, i); return i;
    case StepMode::PumpOnly: f.PumpOnly(); return i;
  }
  return i;
}

// Copies work copy `src` into `dst` row by row from the top, with a row step per row.
void CopyPass(RunFrame& f, int src, int dst, StepMode mode = StepMode::Cancellable);

// ---- Cross rank filter --------------------------------------------------------------------------

// Rank rules of the cross rank filter. With n values a[0] <= ... <= a[n-1] of a window:
//   Median: a[n/2] for odd n, (a[n/2-1] + a[n/2]) / 2 for even n;
//   Upper:  one rank above the median (n = 5: a[3], 4: avg(2, 3), 3: a[2]);
//   Lower:  one rank below (n = 5: a[1], 4: avg(0, 1), 3: a[0]);
//   Random: a[k], k = draw mod (n - 1): never the largest; three draws per pixel (R, G, B).
// Windows of one or two values (pictures one pixel wide or high) take a[0] for one value; for
// two values the median takes their mean, the upper rule the larger, the lower and the random
// rule the smaller (the random rule still draws, so every pixel takes three draws).
enum class RankRule : uint8_t { Median, Upper, Lower, Random };

// Value of `rule` among the n sorted values a (1 <= n <= 9); `draw` is used by Random only.
int32_t RankPick(const int32_t* a, int32_t n, RankRule rule, int32_t draw);

// Row y of a pass of the cross window (the pixel and its edge neighbours inside the picture):
// writes row `dst` from the rows `src` of a w × h picture, each channel ranked on its own.
void CrossMedianRow(uint8_t* const* src, uint8_t* dst, int32_t w, int32_t h, int32_t y, RankRule rule);
// Row y of a pass of the 3 × 3 square window with the median rule.
void SquareMedianRow(uint8_t* const* src, uint8_t* dst, int32_t w, int32_t h, int32_t y);

// A cross-window pass from `src` into `dst` with a row step per row.
void CrossMedianPass(RunFrame& f, int src, int dst, RankRule rule, StepMode mode = StepMode::Cancellable);
// One cycle: the pass, then the copy of `dst` back into `src`.
void CrossMedianCycle(RunFrame& f, int src, int dst, RankRule rule, StepMode pass = StepMode::Cancellable,
                      StepMode copy = StepMode::Cancellable);
// One cycle of the square-window median (pass reported, copy pumped; never cancelled).
void SquareMedianCycle(RunFrame& f, int src, int dst);

// ---- Selective cross average --------------------------------------------------------------------

// Row y: each channel is the truncated mean of the pixel's value and those of its edge
// neighbours inside the picture whose value differs from it by less than the channel's
// threshold (tr for red, tg for green, tb for blue).
void SelectiveCrossAverageRow(uint8_t* const* src, uint8_t* dst, int32_t w, int32_t h, int32_t y, int32_t tr,
                              int32_t tg, int32_t tb);

// ---- Lower-right partner rule and the dark seam pass -------------------------------------------

// The partner of (x, y): diagonally below right; below in the last column; to the right in the
// last row; none for the bottom-right pixel (returns false). Never outside the picture, also
// for pictures one pixel wide or high.
inline bool LowerRightPartner(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& px, int32_t& py) {
  const bool lastCol = x >= w - 1, lastRow = y >= h - 1;
  if (lastCol && lastRow) return false;
  px = lastCol ? x : x + 1;
  py = lastRow ? y : y + 1;
  return true;
}

// Dark seams: each channel c becomes c - 2 × |c - c_partner|, clamped to 0..255; the
// bottom-right pixel keeps its colour. One row loop with the frame's progress step.
void EdgeStressPass(RunFrame& f, int src, int dst);

// ---- Random block painting ----------------------------------------------------------------------

enum class BlockShape : uint8_t { Disc, Square };
enum class BlockAdjust : uint8_t { None, Tone, Color };

struct BlockPaintOptions {
  int32_t sizeW = 10;  // block width is 1 .. |sizeW| (0: always 1, no draw)
  int32_t sizeH = 10;  // block height likewise
  BlockShape shape = BlockShape::Disc;
  BlockAdjust adjust = BlockAdjust::None;
  int32_t cr = 0, cg = 0, cb = 0;  // offsets (Tone) or amplitudes (Color), red, green, blue
  StepMode bandStep = StepMode::Cancellable;  // after each band of blocks
  StepMode copyStep = StepMode::Cancellable;  // after each row of the copy back
};

// One cycle: bands of random-size blocks painted from `src` into `dst` with their (adjusted)
// mean colour, then the copy of `dst` into `src`.
void RandomBlockPaint(RunFrame& f, int src, int dst, const BlockPaintOptions& o);

// ---- Disc-neighbourhood edge pass ---------------------------------------------------------------

enum class DiscApply : uint8_t { Shift, Subtract, SubtractScaled };

// Each pixel against the mean of a disc of radius `radius` anchored at its window's corner:
// e = (mean of (255 - value) + c) / 2 - 127, scaled by factor / 100; where |e| > threshold the
// apply rule changes the channel; clamped to 0..255. A pixel whose disc holds no pixel (radius
// below 2, or a picture too small) keeps its value.
void DiscEdgePass(RunFrame& f, int src, int dst, int32_t radius, int32_t factor, int32_t threshold,
                  DiscApply apply, StepMode mode);

// ---- Weighted grey, fast ----------------------------------------------------------------------

// GrayWeightedExt with the same result for channel values within -10000 .. 10000: a grey
// (r = g = b) is its own value. Otherwise the weighted sum is N / 1000 with the whole number
// N = 299 r + 587 g + 114 b; where 1000 does not divide N the exact value lies at least 0.001
// from a whole number, far more than the extended evaluation's error, so its truncation is the
// integer quotient; where it does, only the extended evaluation decides (it can fall just
// below).
inline int32_t GrayWeightedFast(int32_t r, int32_t g, int32_t b) {
  if (r == g && g == b) return r;
  const int32_t n = 299 * r + 587 * g + 114 * b;
  if (n % 1000 == 0) return GrayWeightedExt(r, g, b);
  return n / 1000;
}

// ---- Per-colour memo -----------------------------------------------------------------------------

// A direct-mapped memo of a function of one colour, for the per-pixel colour conversions: a
// run makes one and asks it for every pixel; a colour met before is not converted again.
class ColourMemo {
 public:
  ColourMemo() : slots_(size_t{1} << 16, 0) {}
  // The value of `compute()` for the colour `key` (24-bit B, G, R); the value fits 32 bits.
  template <typename F>
  uint32_t Get(uint32_t key, F compute) {
    uint64_t& slot = slots_[(key * 2654435761u) >> 16];
    const uint64_t tag = static_cast<uint64_t>(key + 1) << 32;
    if ((slot & 0xffffffff00000000u) == tag) return static_cast<uint32_t>(slot);
    const uint32_t v = compute();
    slot = tag | v;
    return v;
  }

 private:
  std::vector<uint64_t> slots_;
};

// ---- Full saturation ----------------------------------------------------------------------------

// The pixel driven to full saturation through the 16-bit HLS conversions, keeping hue and
// lightness (channels × 257, saturation 10000, back / 256, clamped).
void SaturateFully(int32_t& r, int32_t& g, int32_t& b);

}  // namespace kavrin
