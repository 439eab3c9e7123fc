// Video stripes: every pixel brings out one of R, G, B by a fixed pattern of its position.
// "ビデオ 1" doubles that channel, "ビデオ 2" keeps it and clears the other two.
#include "base/pixel.h"
#include "base/parallel_rows.h"
#include "filters/video/video.h"
#include "filters/video/video_common.h"

namespace kavrin {
namespace {

// One pattern: lines per band L, shift N, vertical or horizontal stripes, or a cell size.
struct Pattern {
  int32_t lines;   // L
  int32_t shift;   // N
  bool vertical;   // stripes run vertically (t from x − N·y)
  int32_t cell;    // cell size of the 3 × 3 cell patterns (0 for stripes)
  int32_t start;   // extra step of the two shift-6 patterns (t from y − 6·(x + 1))
};

// The largest period along a row of the channel pattern: 3 × 3 lines, or three cells of 5.
constexpr int32_t kMaxCycle = 15;

template <bool Double>
void Stripes(EffectState& st, const Pattern& pt) {
  RunFrame f(st, 1);
  const int32_t W = f.Width(), H = f.Height();
  const int32_t period = 3 * pt.lines;
  // Along a row the channel repeats every `cycle` pixels (t moves by a multiple of the period).
  const int32_t cycle = pt.cell > 0 ? 3 * pt.cell : period;
  const int32_t first = W < cycle ? W : cycle;
  ParallelRows(st, H, [&](int32_t y) {
    // Per byte of one cycle: 1 where the byte is the channel the pixel brings out.
    uint8_t pick[3 * kMaxCycle];
    for (int32_t x = 0; x < first; ++x) {
      int64_t t;
      if (pt.cell > 0)
        t = int64_t{y / pt.cell} - x / pt.cell;
      else if (pt.vertical)
        t = int64_t{x} - int64_t{pt.shift} * (int64_t{y} + pt.start);
      else
        t = int64_t{y} - int64_t{pt.shift} * (int64_t{x} + pt.start);
      int64_t m = t % period;
      if (m < 0) m += period;
      const int32_t k = static_cast<int32_t>(m) / pt.lines;  // 0 red, 1 green, 2 blue
      for (int32_t c = 0; c < 3; ++c) pick[x * 3 + c] = c == 2 - k;
    }
    const size_t n = static_cast<size_t>(W) * 3, len = static_cast<size_t>(first) * 3;
    uint8_t* row = f.Row(0, y);
    for (size_t i = 0; i < n; i += len) {
      const size_t m = n - i < len ? n - i : len;
      uint8_t* p = row + i;
      for (size_t j = 0; j < m; ++j) {
        const int32_t v = p[j];
        if (Double)
          p[j] = static_cast<uint8_t>(pick[j] ? (v * 2 > 255 ? 255 : v * 2) : v);
        else
          p[j] = static_cast<uint8_t>(pick[j] ? v : 0);
      }
    }
  });
  f.WriteBack(0);
}

}  // namespace

#define KAVRIN_VIDEO(Name, L, N, Vert, Cell, Start)                                             \
  void FilterVideo1##Name(EffectState& st) { Stripes<true>(st, Pattern{L, N, Vert, Cell, Start}); } \
  void FilterVideo2##Name(EffectState& st) { Stripes<false>(st, Pattern{L, N, Vert, Cell, Start}); }

KAVRIN_VIDEO(OneLineHorz, 1, 0, false, 0, 0)
KAVRIN_VIDEO(OneLineVert, 1, 0, true, 0, 0)
KAVRIN_VIDEO(OneLineShift1Horz, 1, 1, false, 0, 0)
KAVRIN_VIDEO(OneLineShift1Vert, 1, 1, true, 0, 0)
KAVRIN_VIDEO(OneLineShift2Horz, 1, 2, false, 0, 0)
KAVRIN_VIDEO(OneLineShift2Vert, 1, 2, true, 0, 0)
KAVRIN_VIDEO(TwoLinesHorz, 2, 0, false, 0, 0)
KAVRIN_VIDEO(TwoLinesVert, 2, 0, true, 0, 0)
KAVRIN_VIDEO(TwoLinesShift1Horz, 2, 1, false, 0, 0)
KAVRIN_VIDEO(TwoLinesShift1Vert, 2, 1, true, 0, 0)
KAVRIN_VIDEO(TwoLinesShift2Horz, 2, 2, false, 0, 0)
KAVRIN_VIDEO(TwoLinesShift2Vert, 2, 2, true, 0, 0)
KAVRIN_VIDEO(TwoLinesShift3Horz, 2, 3, false, 0, 0)
KAVRIN_VIDEO(TwoLinesShift3Vert, 2, 3, true, 0, 0)
KAVRIN_VIDEO(TwoLinesShift4Horz, 2, 4, false, 0, 0)
KAVRIN_VIDEO(TwoLinesShift4Vert, 2, 4, true, 0, 0)
KAVRIN_VIDEO(TwoLinesShift5Horz, 2, 5, false, 0, 0)
KAVRIN_VIDEO(TwoLinesShift5Vert, 2, 5, true, 0, 0)
KAVRIN_VIDEO(Cell3x3OnePx, 1, 0, false, 1, 0)
KAVRIN_VIDEO(Cell3x3TwoPx, 1, 0, false, 2, 0)
KAVRIN_VIDEO(Cell3x3ThreePx, 1, 0, false, 3, 0)
KAVRIN_VIDEO(Cell3x3FourPx, 1, 0, false, 4, 0)
KAVRIN_VIDEO(Cell3x3FivePx, 1, 0, false, 5, 0)
KAVRIN_VIDEO(ThreeLinesHorz, 3, 0, false, 0, 0)
KAVRIN_VIDEO(ThreeLinesVert, 3, 0, true, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift1Horz, 3, 1, false, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift1Vert, 3, 1, true, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift2Horz, 3, 2, false, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift2Vert, 3, 2, true, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift3Horz, 3, 3, false, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift3Vert, 3, 3, true, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift4Horz, 3, 4, false, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift4Vert, 3, 4, true, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift5Horz, 3, 5, false, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift5Vert, 3, 5, true, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift6Horz, 3, 6, false, 0, 1)
KAVRIN_VIDEO(ThreeLinesShift6Vert, 3, 6, true, 0, 1)
KAVRIN_VIDEO(ThreeLinesShift7Horz, 3, 7, false, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift7Vert, 3, 7, true, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift8Horz, 3, 8, false, 0, 0)
KAVRIN_VIDEO(ThreeLinesShift8Vert, 3, 8, true, 0, 0)
#undef KAVRIN_VIDEO

// ---- Prism -----------------------------------------------------------------------------------

namespace {

// One channel moved by (dx, dy) with a single wrap; wrapped pixels carry 255 in that channel.
// Offsets beyond the picture's size are reduced into it first, so the wrap always lands inside.
void Prism(EffectState& st, int channel) {
  int32_t dx = st.P(1), dy = st.P(2);
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const std::vector<const uint8_t*> input = video::InputRows(st);
  const uint8_t* const* src = input.data();
  const int32_t W = f.Width(), H = f.Height();
  if (W > 0 && (dx > W || dx < -W)) dx %= W;
  if (H > 0 && (dy > H || dy < -H)) dy %= H;
  // Each source row lands on a row of its own (a wrap is a one-to-one map), so rows run in bands.
  ParallelRows(st, H, [&](int32_t y) {
    int32_t Y = y + dy;
    bool wrapY = false;
    if (Y < 0) { Y += H; wrapY = true; } else if (Y >= H) { Y -= H; wrapY = true; }
    // The channel is part of the index: a 0-wide picture's rows are null, and null + channel is not
    // a pointer.
    const uint8_t* from = src[y];
    uint8_t* dst = f.Row(0, Y);
    for (int32_t x = 0; x < W; ++x) {
      int32_t X = x + dx;
      bool wrap = wrapY;
      if (X < 0) { X += W; wrap = true; } else if (X >= W) { X -= W; wrap = true; }
      dst[static_cast<size_t>(X) * 3 + channel] = wrap ? 255 : from[static_cast<size_t>(x) * 3 + channel];
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterPrismRgbB(EffectState& st) { Prism(st, 0); }
void FilterPrismRgbG(EffectState& st) { Prism(st, 1); }
void FilterPrismRgbR(EffectState& st) { Prism(st, 2); }

}  // namespace kavrin
