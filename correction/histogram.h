// Histograms of the document and what the histogram view and the tone balance dialog draw from
// them.
//
// Counting: one pass over the rows (in parallel bands, each thread into counts of its own, summed
// at the end); for each pixel the lightness bin (max(R, G, B) + min) / 2 and the R, G and B bins
// each count one (HistogramCounts[0] lightness, [1] red, [2] green, [3] blue).
//
// Initial scale: walk the lightness bins 1..254 with a = b = 2; a count above b makes a := b,
// b := count. f = min(a, pixels / 2) × 11 / 10 + 1 (integers). The scale bar runs 1 .. 2f.
// A bar of count n at scale s covers rows top(n) .. 127 with top(n) = 128 − 128n / (s + 1)
// (64-bit product, at least 0); a count of 0 draws nothing.
//
// The view's picture (THistoChannel): lightness in black, one channel in pure red, green or
// blue, all colours as overlapping bars (one bar: its primary; two: their half-mix; three:
// black); the dragged range and the two boundary columns in rotated complement (R' = 255 − G,
// G' = 255 − B, B' = 255 − R). The tone balance dialog's picture (TColorChannel): one histogram
// in black, dark red, dark green or dark blue; its marker lines are plain inversions.
//
// Boundaries: the view keeps 4 ≤ low ≤ high − 4 and high ≤ 251 by the marker rules
// (marker left = boundary + 6): low's marker left is 10 below 10, w below L2 − 3, else L2 − 4;
// high's is 257 from 257 up, w above L1 + 3, else L1 + 4.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/bitmap.h"

namespace kavrin {

using HistogramCounts = std::array<std::array<int32_t, 256>, 4>;

enum THistoChannel : int32_t { hcLightness = 0, hcAllColors, hcRed, hcGreen, hcBlue };

HistogramCounts CountHistograms(const Bitmap& image);
int32_t InitialHistoScale(const HistogramCounts& counts, int64_t pixels);
int32_t HistoBarTop(int64_t count, int32_t scale);

// The view's 256 × 128 picture. range_from > range_to or range_from < 0: no range marked.
struct HistoView {
  int32_t channel = hcLightness;
  int32_t scale = 1;
  bool range_drag = false;
  int32_t range_start = 0;
  int32_t range_end = 0;
  int32_t split_low = 85;
  int32_t split_high = 170;
};
Bitmap DrawHistoView(const HistogramCounts& counts, const HistoView& view);

// Every pixel of column x: R' = 255 − G, G' = 255 − B, B' = 255 − R.
void RotateComplementColumn(Bitmap& picture, int32_t x);
// Every pixel of column x in rows 0..127: each byte complemented (drawing twice restores).
void InvertColumn(Bitmap& picture, int32_t x);

// The shares of shadow (below low), midtone (low .. high − 1) and highlight (high up) of the
// shown histogram (all colours: the three counts summed), as "33.333%".
struct ToneShareTexts {
  std::string shadow, midtone, highlight;
  double values[3] = {0, 0, 0};
};
ToneShareTexts ToneShares(const HistogramCounts& counts, int32_t channel, int32_t low, int32_t high);

// The readouts: the count at a level, the range text and the range's count.
std::string HistoLevelCount(const HistogramCounts& counts, int32_t channel, int32_t level);
std::string HistoRangeLevels(int32_t a, int32_t b);  // "a - b   階調差 : b−a"
std::string HistoRangeCount(const HistogramCounts& counts, int32_t channel, int32_t a, int32_t b);

// The new left edge of a dragged boundary marker (w wished, l1/l2 the markers' present lefts).
int32_t LowMarkerLeft(int32_t w, int32_t l2);
int32_t HighMarkerLeft(int32_t w, int32_t l1);

// The tone balance dialog's histogram of one TColorChannel at a scale.
Bitmap DrawLevelHistogram(const HistogramCounts& counts, int32_t channel, int32_t scale);

}  // namespace kavrin
