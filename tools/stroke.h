// The stamping walk and the pen-tip stroke engines (brush, marker, airbrush, blur, writing brush;
// the clone and pattern brushes are in tools/clone.h).
//
// A stroke engine is called once per mouse event of a stroke (press, every move, release) with
// the image point (it may lie outside the image) and the pen pressure. The canvas controller
// prepares the stroke at the press (MouseHeld 1, StampDistance 100000, BackupImage/BackupMask
// copies of the document, StrokeTo := the press point, CurPressure := 0.0001). Each call then:
//
//   1. StrokeFrom := StrokeTo, StrokeTo := (x, y); PrevPressure := CurPressure, CurPressure :=
//      pressure; StampRowFlag := 0.
//   2. DirtyRect := the segment's box widened by the pen (left, top, WIDTH, HEIGHT): l = min x −
//      W/2, t = min y − H/2, r = max x + W, b = max y + H; with Extend > 100 the box grows toward
//      the start as the walk does.
//   3. Walks the segment by integer Bresenham (major axis x on ties; error term starting at A/2),
//      N = A × Extend / 100 + 1 positions from the segment's start. At each position: when
//      StampDistance < spacing it only counts up, otherwise it stamps and StampDistance := 1. The
//      spacing is Space, or with AutoSpaceCheck (W + H) / AutoSpaceSense + Space − 1; at least 1.
//   4. With PenDetected, a stamp's pressure p runs linearly from PrevPressure to CurPressure along
//      the walk (0.00001 on a zero-length segment, CurPressure when the walk has one position on
//      a non-empty segment); below TabletMax, TabSize shrinks the pen to trunc(p / TabletMax × W)
//      × … (nearest-cell resampling of the tip) and TabLevel raises the transparency to
//      100 − trunc(p / TabletMax × (100 − Trans)).
//
// The stamp frame every pen engine shares (also the filter brushes, shapes and text stamp):
// - A Stamp is centred at (cx, cy): pen column j lies on image column cx + j − W′/2, row k on
//   cy + k − H′/2; cells outside the image are skipped (ClipStamp), never wrapped.
// - A cell is skipped when any of its three planes holds 256 (TipCellOff).
// - Pixel rules compute from the press-time picture (the backups): u = BackupImage, d =
//   DocImage, mu / md the blue bytes of BackupMask / DocMask.
// - Mask weight (target ptImageOnly with a mask): o = (u × mu + (255 − mu) × o) / 255 per
//   channel (MaskWeight): level 255 keeps u, 0 lets the stamp through.
// - Strongest change: per channel the current value d stays when |d − u| ≥ |o − u|
//   (StrongestChange), so stamps of one stroke never pile up.
// - Scatter (State 1): one draw of the shared generator per painted cell for the image part and
//   one more for the mask part, in that order; RandomNext() % 100 ≥ Rough rejects the cell.
// - Painted mask pixels store GrayLevel of the result in all three bytes.
//
//   WalkStroke(m, PenStrokeFor(m.ToolPaintBrush), x, y, pressure,
//              [&](const Stamp& st) { MyPixels(m, st); });
//
// No engine allocates per stamp: the resampled tip lives in one fixed working buffer, and bitmap
// rows are looked up once per pen row. The row-packed copy of the full tip is made at the first
// call of a stroke (StampDistance 100000) and whenever the tip or its size changes, and kept for
// the stroke's later calls (a tip is never rebuilt while a button is held). Engines run on the ui thread. The engines do not redraw:
// InstallStrokeEngines wraps each one so that a call ends in the window's CommitAndRedraw (an
// exception ends the call silently, without the redraw).
#pragma once

#include <cstdint>
#include <functional>

#include "base/bitmap.h"
#include "tools/tool_settings.h"

namespace kavrin {

struct MainState;
struct ToolEngines;

// What a walk reads of its tool's record, taken once per call.
struct PenStrokeSettings {
  const TPenTip* Tip = nullptr;
  int32_t W = 20, H = 20;  // the pen box, 1..250
  uint8_t TabSize = 0, TabLevel = 0;
  int32_t Space = 1;
  int32_t Extend = 100;     // 100 for every tool but the brush
  bool HasExtend = false;   // the brush's dirty-rectangle rule for Extend > 100
  int32_t Trans = 0;
  uint8_t State = 0;        // 1: scatter
  int32_t Rough = 10;
  int32_t Mixup = 0;        // TBlendMode
};

template <typename R>
PenStrokeSettings PenStrokeFor(const R& r) {
  PenStrokeSettings s;
  s.Tip = r.Tip.get();
  s.W = r.PenWidth < 1 ? 1 : (r.PenWidth > TPenTip::Size ? TPenTip::Size : r.PenWidth);
  s.H = r.PenHeight < 1 ? 1 : (r.PenHeight > TPenTip::Size ? TPenTip::Size : r.PenHeight);
  s.TabSize = r.TabSize;
  s.TabLevel = r.TabLevel;
  s.Space = r.Space;
  s.Trans = r.Trans;
  s.State = r.State;
  s.Rough = r.Rough;
  s.Mixup = r.Mixup;
  return s;
}

// One stamp: centre, pen size W′ × H′, transparency T′ and the cells (cell (j, k) of plane c at
// Planes[c][j × 250 + k]).
struct Stamp {
  int32_t cx = 0, cy = 0;
  int32_t W = 0, H = 0;
  int32_t Trans = 0;
  double Pressure = 0.0;  // the stamp's pressure (meaningful with a pen)
  const int16_t* Planes[3] = {nullptr, nullptr, nullptr};
  // The same cells packed row by row in the pixels' byte order, for stepping along image rows:
  // cell (j, k) is Packed[(k × W + j) × 3 + b] with b = 0 blue (plane 2), 1 green, 2 red; a cell
  // with 256 in any plane holds 256 in all three entries.
  const int16_t* Packed = nullptr;
  int16_t Cell(int c, int32_t j, int32_t k) const { return Planes[c][j * TPenTip::Size + k]; }
  const int16_t* Row(int32_t k) const { return Packed + static_cast<size_t>(k) * static_cast<size_t>(W) * 3; }
};

// The pen cells of a stamp that fall inside a width × height picture: columns j0 ≤ j < j1 and
// rows k0 ≤ k < k1; image column = left + j, row = top + k. Empty when j0 ≥ j1 or k0 ≥ k1.
struct StampBox {
  int32_t j0 = 0, j1 = 0, k0 = 0, k1 = 0;
  int32_t left = 0, top = 0;
  bool Empty() const { return j0 >= j1 || k0 >= k1; }
};
StampBox ClipStamp(const Stamp& st, int32_t width, int32_t height);

inline bool TipCellOff(int32_t r, int32_t g, int32_t b) { return r == 256 || g == 256 || b == 256; }
inline int32_t AbsDiff(int32_t a, int32_t b) { return a > b ? a - b : b - a; }
inline int32_t StrongestChange(int32_t d, int32_t u, int32_t o) { return AbsDiff(d, u) >= AbsDiff(o, u) ? d : o; }
inline int32_t MaskWeight(int32_t u, int32_t mu, int32_t o) { return (u * mu + (255 - mu) * o) / 255; }

using StampFn = std::function<void(const Stamp&)>;

// Steps 1 to 4 above; `stamp` runs at every stamping position.
void WalkStroke(MainState& m, const PenStrokeSettings& s, int32_t x, int32_t y, double pressure, const StampFn& stamp);

// The spacing of a pen W × H by Space and the automatic-spacing options (at least 1).
int32_t StampSpacing(const MainState& m, int32_t W, int32_t H, int32_t space);

// The colour source of the "lay" stamp shared by the brush, marker, airbrush, clone and pattern
// brushes: processed colour n = (u × (255 − i) + i × s) / 255 per channel, where s is the
// source's pixel at the same place (Image) or the constant colour (R, G, B); the mask part the
// same with the source mask's bytes (Mask) or the constant grey. Cells beyond a source picture
// are left unchanged.
struct LaySource {
  const Bitmap* Image = nullptr;
  int32_t R = 0, G = 0, B = 0;
  const Bitmap* Mask = nullptr;
  int32_t MaskGrey = 0;
  bool WriteBackup = false;  // the marker: results go into the backups too (ink builds up)
};
void LayStamp(MainState& m, const Stamp& st, const PenStrokeSettings& s, const LaySource& src);

// The engines (see tools/clone.h for StrokeClone and StrokePattern).
void StrokeBrush(MainState& m, int32_t x, int32_t y, double pressure);
void StrokeMarker(MainState& m, int32_t x, int32_t y, double pressure);
void StrokeAirbrush(MainState& m, int32_t x, int32_t y, double pressure);
// The blur and writing brushes carry, per pen cell, a colour picked up at the press (PickUp):
// each stamp mixes it into the pixel, then replaces it by the result; results go into the
// backups as well as the document.
void PickUpBlur(MainState& m, int32_t x, int32_t y);
void PickUpWrite(MainState& m, int32_t x, int32_t y);
void StrokeBlur(MainState& m, int32_t x, int32_t y, double pressure);
void StrokeWrite(MainState& m, int32_t x, int32_t y, double pressure);

// Fills the painting entries of `e` (brush, marker, airbrush, blur, writing, clone, pattern and
// the two pick-ups); each stroke entry calls `commit` after its engine (the window's
// CommitAndRedraw). Also registers the clone-source preparation hook.
void InstallStrokeEngines(ToolEngines& e, std::function<void(MainState&)> commit);

}  // namespace kavrin
