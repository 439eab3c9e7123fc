/*
 * Builds the four histograms of a 24-bit B, G, R bitmap and turns them into the histogram view's
 * picture, the tone balance dialog's picture and the readout texts. CountHistograms produces the
 * HistogramCounts that every other function here reads. The drawing functions size their bars
 * through HistoBarTop, and the marker functions keep the two boundary markers apart while one is
 * dragged. No state is kept between calls: each function depends only on its arguments.
 */
#include "correction/histogram.h"

#include <cstdio>

#include "base/numeric.h"
#include "base/parallel_rows.h"
#include "base/steady_rows.h"
#include "base/progress.h"

namespace kavrin {

namespace {

// Bytes come in B, G, R order. Example: R 200, G 100, B 50 gives max 200 and min 50, so lightness
// bin 125, plus one count each in red 200, green 100 and blue 50.
void CountRow(const uint8_t* p, const uint8_t* end, HistogramCounts& h) {
  auto& light = h[0];
  auto& red = h[1];
  auto& green = h[2];
  auto& blue = h[3];
  for (; p < end; p += 3) {
    const uint32_t b = p[0], g = p[1], r = p[2];
    uint32_t mx = r > g ? r : g, mn = r < g ? r : g;
    mx = b > mx ? b : mx;
    mn = b < mn ? b : mn;
    ++light[(mx + mn) / 2];
    ++red[r];
    ++green[g];
    ++blue[b];
  }
}

}  // namespace

// Each thread counts its rows into its own counts; the sums do not depend on who counted what.
HistogramCounts CountHistograms(const Bitmap& image) {
  // The factory zero-fills each thread's counts, so rows can be counted without any locking.
  ScratchPerThread<HistogramCounts> partial([] { return HistogramCounts{}; });
  SteadyRun st{NullProgressSink::Instance()};  // the counting cannot be cancelled and reports nothing
  ParallelRows(
      st, image.Height(),
      [&](int32_t y) {
        const uint8_t* p = image.ScanLine(y);
        // The row's extent passed on is its whole stride, not its width times three.
        CountRow(p, p + image.Stride(), partial.local());
      },
      RowProgress::PumpOnly);
  // Adds up every thread's partial counts, channel by channel and bin by bin.
  HistogramCounts h{};
  for (const HistogramCounts& c : partial)
    for (size_t k = 0; k < 4; ++k)
      for (size_t v = 0; v < 256; ++v) h[k][v] += c[k][v];
  return h;
}

// Bins 0 and 255 are skipped. Example: bins holding 10, 5 and 20 in that order give a = 10 and b =
// 20, so f = min(10, pixels / 2) × 11 / 10 + 1 = 12 for a large image. If no bin exceeds 2, a
// stays 2.
int32_t InitialHistoScale(const HistogramCounts& counts, int64_t pixels) {
  int64_t a = 2, b = 2;
  for (size_t v = 1; v <= 254; ++v) {
    const int64_t n = counts[0][v];
    if (n > b) {
      a = b;
      b = n;
    }
  }
  const int64_t half = pixels / 2;
  const int64_t f = (a < half ? a : half) * 11 / 10 + 1;
  // The cap keeps the result inside int32_t.
  return static_cast<int32_t>(f > 1000000000 ? 1000000000 : f);
}

// Example: count 50 at scale 99 gives 128 − 6400 / 100 = 64, so the bar covers rows 64..127. Any
// count above the scale gives a negative top, which is raised to 0, a full-height bar.
int32_t HistoBarTop(int64_t count, int32_t scale) {
  const int64_t top = 128 - (128 * count) / (static_cast<int64_t>(AtLeast1(scale)) + 1);
  return top < 0 ? 0 : static_cast<int32_t>(top);
}

namespace {

// Fills column x from the bar's top row down to row 127, writing bytes in B, G, R order.
void Bar(Bitmap& pic, int32_t x, int64_t count, int32_t scale, uint8_t b, uint8_t g, uint8_t r) {
  if (count <= 0) return;
  for (int32_t row = HistoBarTop(count, scale); row < 128; ++row) {
    uint8_t* p = pic.Pixel(x, row);
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
}

// For all colours the three counts are widened to 64 bits before they are added. Any channel value
// not listed reads the lightness counts.
int64_t CountAt(const HistogramCounts& c, int32_t channel, size_t v) {
  switch (channel) {
    case hcAllColors: return int64_t{c[1][v]} + c[2][v] + c[3][v];
    case hcRed: return c[1][v];
    case hcGreen: return c[2][v];
    case hcBlue: return c[3][v];
    default: return c[0][v];
  }
}

std::string ThreeCounts(int64_t r, int64_t g, int64_t b) {
  return "赤: " + std::to_string(r) + ",  緑: " + std::to_string(g) + ",  青: " + std::to_string(b);
}

}  // namespace

// The picture starts white, and each column is drawn according to the chosen channel.
Bitmap DrawHistoView(const HistogramCounts& c, const HistoView& v) {
  Bitmap pic;
  pic.SetSize(256, 128, 255, 255, 255);
  for (int32_t x = 0; x < 256; ++x) {
    const size_t i = static_cast<size_t>(x);
    switch (v.channel) {
      case hcRed: Bar(pic, x, c[1][i], v.scale, 0, 0, 255); break;
      case hcGreen: Bar(pic, x, c[2][i], v.scale, 0, 255, 0); break;
      case hcBlue: Bar(pic, x, c[3][i], v.scale, 255, 0, 0); break;
      case hcAllColors: {
        // Each channel's own top is needed because a row's colour depends on how many of the three
        // bars reach down to it.
        const int32_t tops[3] = {c[1][i] > 0 ? HistoBarTop(c[1][i], v.scale) : 128,
                                 c[2][i] > 0 ? HistoBarTop(c[2][i], v.scale) : 128,
                                 c[3][i] > 0 ? HistoBarTop(c[3][i], v.scale) : 128};
        for (int32_t row = 0; row < 128; ++row) {
          const bool r = row >= tops[0], g = row >= tops[1], b = row >= tops[2];
          uint8_t R = 255, G = 255, B = 255;
          const int n = r + g + b;
          // Example: a row reached by the red and green bars only becomes R 128, G 128, B 0.
          if (n == 3) {
            R = G = B = 0;
          } else if (n == 2) {
            R = r ? 128 : 0;
            G = g ? 128 : 0;
            B = b ? 128 : 0;
          } else if (n == 1) {
            R = r ? 255 : 0;
            G = g ? 255 : 0;
            B = b ? 255 : 0;
          }
          uint8_t* p = pic.Pixel(x, row);
          p[0] = B;
          p[1] = G;
          p[2] = R;
        }
        break;
      }
      default: Bar(pic, x, c[0][i], v.scale, 0, 0, 0); break;
    }
  }
  // The ends are ordered so that either drag direction works, and both are clamped into 0..255.
  if (v.range_drag) {
    const int32_t a = ClampInt(v.range_start < v.range_end ? v.range_start : v.range_end, 0, 255);
    const int32_t b = ClampInt(v.range_start < v.range_end ? v.range_end : v.range_start, 0, 255);
    for (int32_t x = a; x <= b; ++x) RotateComplementColumn(pic, x);
  }
  // The split columns are drawn after the range, on top of it. A split outside 0..255 is skipped
  // by the bounds check.
  RotateComplementColumn(pic, v.split_low);
  RotateComplementColumn(pic, v.split_high);
  return pic;
}

// All three old bytes are read first because each new byte is made from a different old one.
void RotateComplementColumn(Bitmap& pic, int32_t x) {
  if (x < 0 || x >= pic.Width()) return;
  for (int32_t y = 0; y < pic.Height(); ++y) {
    uint8_t* p = pic.Pixel(x, y);
    const uint8_t b = p[0], g = p[1], r = p[2];
    p[2] = static_cast<uint8_t>(255 - g);
    p[1] = static_cast<uint8_t>(255 - b);
    p[0] = static_cast<uint8_t>(255 - r);
  }
}

void InvertColumn(Bitmap& pic, int32_t x) {
  if (x < 0 || x >= pic.Width()) return;
  // Only rows 0..127 are touched, whatever the picture's height.
  for (int32_t y = 0; y < pic.Height() && y < 128; ++y) {
    uint8_t* p = pic.Pixel(x, y);
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(255 - p[k]);
  }
}

// Each level is put into exactly one of the three parts. If the total is 0, every share is 0.
ToneShareTexts ToneShares(const HistogramCounts& c, int32_t channel, int32_t low, int32_t high) {
  int64_t parts[3] = {0, 0, 0};
  for (int32_t v = 0; v < 256; ++v) {
    const int part = v < low ? 0 : (v < high ? 1 : 2);
    parts[part] += CountAt(c, channel, static_cast<size_t>(v));
  }
  const int64_t total = parts[0] + parts[1] + parts[2];
  ToneShareTexts t;
  std::string* texts[3] = {&t.shadow, &t.midtone, &t.highlight};
  for (int k = 0; k < 3; ++k) {
    t.values[k] = total > 0 ? 100.0 * static_cast<double>(parts[k]) / static_cast<double>(total) : 0.0;
    char buf[32];
    // With three decimals, e.g. "33.333%".
    std::snprintf(buf, sizeof buf, "%.3f%%", t.values[k]);
    *texts[k] = buf;
  }
  return t;
}

std::string HistoLevelCount(const HistogramCounts& c, int32_t channel, int32_t level) {
  // Clamping the level means a position outside 0..255 reads the nearest edge bin.
  const size_t v = static_cast<size_t>(ClampInt(level, 0, 255));
  if (channel == hcAllColors) return ThreeCounts(c[1][v], c[2][v], c[3][v]);
  return std::to_string(CountAt(c, channel, v));
}

std::string HistoRangeLevels(int32_t a, int32_t b) {
  // Example: a = 10, b = 40 gives "10 - 40   階調差 : 30".
  return std::to_string(a) + " - " + std::to_string(b) + "   階調差 : " + std::to_string(b - a);
}

// Each end is clamped on its own. If a is above b after clamping, the loop does not run and the
// count is 0. sums[0] holds the shown channel, and sums[1..3] hold the separate colours used by
// the all-colours text.
std::string HistoRangeCount(const HistogramCounts& c, int32_t channel, int32_t a, int32_t b) {
  int64_t sums[4] = {0, 0, 0, 0};
  for (int32_t v = ClampInt(a, 0, 255); v <= ClampInt(b, 0, 255); ++v) {
    const size_t i = static_cast<size_t>(v);
    sums[0] += CountAt(c, channel, i);
    for (size_t k = 1; k < 4; ++k) sums[k] += c[k][i];
  }
  if (channel == hcAllColors) return ThreeCounts(sums[1], sums[2], sums[3]);
  return std::to_string(sums[0]);
}

// Example with l2 = 100: w = 5 gives 10, w = 50 stays 50, and w = 97 gives 96, so the low marker
// always stays at least 4 left of the high one.
int32_t LowMarkerLeft(int32_t w, int32_t l2) {
  if (w < 10) return 10;
  if (w < l2 - 3) return w;
  return l2 - 4;
}

// Example with l1 = 100: w = 300 gives 257, w = 104 stays 104, and w = 102 gives 104.
int32_t HighMarkerLeft(int32_t w, int32_t l1) {
  if (w >= 257) return 257;
  if (w > l1 + 3) return w;
  return l1 + 4;
}

Bitmap DrawLevelHistogram(const HistogramCounts& c, int32_t channel, int32_t scale) {
  Bitmap pic;
  pic.SetSize(256, 128, 255, 255, 255);
  // The clamped channel selects both the count row and the colour, so a value outside 0..3 draws
  // the nearest one.
  const size_t k = static_cast<size_t>(ClampInt(channel, 0, 3));
  const uint8_t colours[4][3] = {{0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {128, 0, 0}};  // B, G, R
  for (int32_t x = 0; x < 256; ++x)
    Bar(pic, x, c[k][static_cast<size_t>(x)], scale, colours[k][0], colours[k][1], colours[k][2]);
  return pic;
}

}  // namespace kavrin
