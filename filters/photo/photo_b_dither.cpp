/*
 * Halftone dithering: the picture is tiled into cells sized from P1, and every channel byte
 * becomes 0 or 255 depending on whether its pixel lies inside a dot centred on a fixed point of
 * its cell, with the dot's squared radius read from a table indexed by that byte. Geometry fixes
 * the cell size and centre for each shape, the kind picks black or white dots per cell, and bands
 * of cells run in parallel on one in-place work copy.
 */
#include "filters/photo/photo_b_dither.h"

#include <array>
#include <cstdint>

#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

struct CellGeometry {
  int64_t cw, ch;      // cell width and height
  bool shiftX, shiftY;  // centre left of (above) the cell: dx = j + 1 - (h - cols), else j - h
};

// Circle gives an s × s cell centred on column and row h. Unshifted, the centre sits at h, one
// past the end of an h-long side; shifted, it sits one before the side's start. With s = 8,
// FanDownRight is a 4 × 4 cell with dx and dy in 1..4, a quarter dot fanning down and right.
CellGeometry Geometry(DitherCell cell, int64_t s, int64_t h) {
  switch (cell) {
    case DitherCell::Circle: return {s, s, false, false};
    case DitherCell::FanDownRight: return {h, h, true, true};
    case DitherCell::FanUpRight: return {h, h, true, false};
    case DitherCell::FanDownLeft: return {h, h, false, true};
    case DitherCell::FanUpLeft: return {h, h, false, false};
    case DitherCell::HalfCircleRight: return {h, s, true, false};
    case DitherCell::HalfCircleDown: return {s, h, false, true};
    case DitherCell::HalfCircleLeft: return {h, s, false, false};
    default: return {s, h, false, false};  // HalfCircleUp
  }
}

}  // namespace

void RunDithering(EffectState& st, int32_t kind, DitherCell cell) {
  RunFrame f(st, 1);  // each pixel is decided from its own value alone, so the rows are rewritten in place
  const int64_t w = f.Width(), hgt = f.Height();
  const int64_t s = st.P(1);
  // h = s / 2 truncated: s = 7 gives h = 3 and a 7-wide circle cell with dx from −3 to 3.
  const int64_t h = s / 2;
  const CellGeometry g = Geometry(cell, s, h);
  // s = 1 makes h = 0, so every shape but the circle gets an empty cell; P1 ≤ 0 empties them all.
  if (g.cw < 1 || g.ch < 1) {  // a cell without extent: the picture is left as it is
    f.WriteBack(0);
    return;
  }
  // Thresholds of both treatments for every channel value (h² · 255 may pass 64 bits only
  // for sizes no picture can hold, so the product is formed in 128 bits).
  std::array<int64_t, 256> black{}, white{};
  for (int32_t v = 0; v < 256; ++v) {
    const __int128 hh = static_cast<__int128>(h) * h;
    // With black dots, a pixel turns white where d2 ≥ h²(255 − v)/128, so darker values give
    // larger dots: h = 4 and v = 128 give 16·127/128 = 15, a black dot of radius just under 4.
    black[static_cast<size_t>(v)] = static_cast<int64_t>(hh * (255 - v) / 128);
    // White dots grow with v in the same way: h = 4 and v = 128 light every pixel with d2 ≤ 16.
    white[static_cast<size_t>(v)] = static_cast<int64_t>(hh * v / 128);
  }
  // The treatment of each cell follows from its band and column index alone (kinds 3 and 5
  // alternate along the band, kind 5 starting from y0 div s, kind 4 alternates from band to band),
  // so the bands of cells run in parallel.
  const int64_t bands = (hgt + g.ch - 1) / g.ch;
  // Called with the band count, the picture height and each band's first row, then the work for
  // one band.
  ParallelSteps(
      st, static_cast<int32_t>(bands), static_cast<int32_t>(hgt), [&](int32_t bi) { return static_cast<int32_t>(bi * g.ch); },
      [&](int32_t bi) {
        const int64_t y0 = bi * g.ch;
        // Kind 5 with s = 8 and a 4-row half-circle cell: bands at rows 0, 4, 8, 12 give y0 / s =
        // 0, 0, 1, 1, so they start black, black, white, white, whereas kind 4 alternates every
        // band.
        bool blackDot = kind == 4 ? bi % 2 == 0 : (kind == 5 ? (y0 / s) % 2 == 0 : true);
        // The last band and the last cell of each row are cut to the picture: height 10 with 4-row
        // cells gives bands at 0, 4 and 8, the last one 2 rows tall.
        const int64_t rows = y0 + g.ch > hgt ? hgt - y0 : g.ch;
        for (int64_t x0 = 0; x0 < w; x0 += g.cw) {
          const int64_t cols = x0 + g.cw > w ? w - x0 : g.cw;
          // Kind 1 always draws black dots, kind 2 white ones, and kinds 3 to 5 follow blackDot.
          const bool useBlack = kind == 1 ? true : (kind == 2 ? false : blackDot);
          const int64_t ax = g.shiftX ? 1 - (h - cols) : -h;
          const int64_t ay = g.shiftY ? 1 - (h - rows) : -h;
          const std::array<int64_t, 256>& t = useBlack ? black : white;
          for (int64_t i = 0; i < rows; ++i) {
            uint8_t* p = f.Row(0, static_cast<int32_t>(y0 + i)) + x0 * 3;
            const int64_t dy = i + ay;
            for (int64_t j = 0; j < cols; ++j, p += 3) {
              const int64_t dx = j + ax;
              const int64_t d2 = dx * dx + dy * dy;
              for (int c = 0; c < 3; ++c) {
                const int64_t tv = t[p[c]];
                // Channels are tested one by one, so the three channels of a pixel get their own
                // dot sizes; every byte ends at 0 or 255.
                p[c] = (useBlack ? d2 >= tv : d2 <= tv) ? 255 : 0;
              }
            }
          }
          // Kind 4 never flips here, so a whole band shares one treatment.
          if (kind == 3 || kind == 5) blackDot = !blackDot;
        }
      });
  // The work copy is written back after every band has run.
  f.WriteBack(0);
}

// Forty-five wrappers, one for each of kinds 1 to 5 with each of the nine cell shapes.
void FilterDithering1Circle(EffectState& st) { RunDithering(st, 1, DitherCell::Circle); }
void FilterDithering1FanDownRight(EffectState& st) { RunDithering(st, 1, DitherCell::FanDownRight); }
void FilterDithering1FanUpRight(EffectState& st) { RunDithering(st, 1, DitherCell::FanUpRight); }
void FilterDithering1FanDownLeft(EffectState& st) { RunDithering(st, 1, DitherCell::FanDownLeft); }
void FilterDithering1FanUpLeft(EffectState& st) { RunDithering(st, 1, DitherCell::FanUpLeft); }
void FilterDithering1HalfCircleRight(EffectState& st) { RunDithering(st, 1, DitherCell::HalfCircleRight); }
void FilterDithering1HalfCircleDown(EffectState& st) { RunDithering(st, 1, DitherCell::HalfCircleDown); }
void FilterDithering1HalfCircleLeft(EffectState& st) { RunDithering(st, 1, DitherCell::HalfCircleLeft); }
void FilterDithering1HalfCircleUp(EffectState& st) { RunDithering(st, 1, DitherCell::HalfCircleUp); }
void FilterDithering2Circle(EffectState& st) { RunDithering(st, 2, DitherCell::Circle); }
void FilterDithering2FanDownRight(EffectState& st) { RunDithering(st, 2, DitherCell::FanDownRight); }
void FilterDithering2FanUpRight(EffectState& st) { RunDithering(st, 2, DitherCell::FanUpRight); }
void FilterDithering2FanDownLeft(EffectState& st) { RunDithering(st, 2, DitherCell::FanDownLeft); }
void FilterDithering2FanUpLeft(EffectState& st) { RunDithering(st, 2, DitherCell::FanUpLeft); }
void FilterDithering2HalfCircleRight(EffectState& st) { RunDithering(st, 2, DitherCell::HalfCircleRight); }
void FilterDithering2HalfCircleDown(EffectState& st) { RunDithering(st, 2, DitherCell::HalfCircleDown); }
void FilterDithering2HalfCircleLeft(EffectState& st) { RunDithering(st, 2, DitherCell::HalfCircleLeft); }
void FilterDithering2HalfCircleUp(EffectState& st) { RunDithering(st, 2, DitherCell::HalfCircleUp); }
void FilterDithering3Circle(EffectState& st) { RunDithering(st, 3, DitherCell::Circle); }
void FilterDithering3FanDownRight(EffectState& st) { RunDithering(st, 3, DitherCell::FanDownRight); }
void FilterDithering3FanUpRight(EffectState& st) { RunDithering(st, 3, DitherCell::FanUpRight); }
void FilterDithering3FanDownLeft(EffectState& st) { RunDithering(st, 3, DitherCell::FanDownLeft); }
void FilterDithering3FanUpLeft(EffectState& st) { RunDithering(st, 3, DitherCell::FanUpLeft); }
void FilterDithering3HalfCircleRight(EffectState& st) { RunDithering(st, 3, DitherCell::HalfCircleRight); }
void FilterDithering3HalfCircleDown(EffectState& st) { RunDithering(st, 3, DitherCell::HalfCircleDown); }
void FilterDithering3HalfCircleLeft(EffectState& st) { RunDithering(st, 3, DitherCell::HalfCircleLeft); }
void FilterDithering3HalfCircleUp(EffectState& st) { RunDithering(st, 3, DitherCell::HalfCircleUp); }
void FilterDithering4Circle(EffectState& st) { RunDithering(st, 4, DitherCell::Circle); }
void FilterDithering4FanDownRight(EffectState& st) { RunDithering(st, 4, DitherCell::FanDownRight); }
void FilterDithering4FanUpRight(EffectState& st) { RunDithering(st, 4, DitherCell::FanUpRight); }
void FilterDithering4FanDownLeft(EffectState& st) { RunDithering(st, 4, DitherCell::FanDownLeft); }
void FilterDithering4FanUpLeft(EffectState& st) { RunDithering(st, 4, DitherCell::FanUpLeft); }
void FilterDithering4HalfCircleRight(EffectState& st) { RunDithering(st, 4, DitherCell::HalfCircleRight); }
void FilterDithering4HalfCircleDown(EffectState& st) { RunDithering(st, 4, DitherCell::HalfCircleDown); }
void FilterDithering4HalfCircleLeft(EffectState& st) { RunDithering(st, 4, DitherCell::HalfCircleLeft); }
void FilterDithering4HalfCircleUp(EffectState& st) { RunDithering(st, 4, DitherCell::HalfCircleUp); }
void FilterDithering5Circle(EffectState& st) { RunDithering(st, 5, DitherCell::Circle); }
void FilterDithering5FanDownRight(EffectState& st) { RunDithering(st, 5, DitherCell::FanDownRight); }
void FilterDithering5FanUpRight(EffectState& st) { RunDithering(st, 5, DitherCell::FanUpRight); }
void FilterDithering5FanDownLeft(EffectState& st) { RunDithering(st, 5, DitherCell::FanDownLeft); }
void FilterDithering5FanUpLeft(EffectState& st) { RunDithering(st, 5, DitherCell::FanUpLeft); }
void FilterDithering5HalfCircleRight(EffectState& st) { RunDithering(st, 5, DitherCell::HalfCircleRight); }
void FilterDithering5HalfCircleDown(EffectState& st) { RunDithering(st, 5, DitherCell::HalfCircleDown); }
void FilterDithering5HalfCircleLeft(EffectState& st) { RunDithering(st, 5, DitherCell::HalfCircleLeft); }
void FilterDithering5HalfCircleUp(EffectState& st) { RunDithering(st, 5, DitherCell::HalfCircleUp); }

}  // namespace kavrin
