// The tone curve: four curves (全体, 赤色, 緑色, 青色) of three to ten control points each, joined by
// one of three line types, turned into 256-entry tables; the graph picture the dialog shows; the
// point editor's mouse rules; the settings file.
//
// Model (ToneCurves): CurvePoints[ch][slot] = {x, y} in value units (x input 0..255 left to
// right, y output 0..255 bottom to top). Used points fill slots 0 .. n with strictly increasing
// x, the first at x 0 and the last at x 255; free slots hold {-99, -99}. Rebuild(ch, kind) makes
// CurveRows[ch][x] (the graph row 0 top .. 255 bottom, 255.9999 − output, clamped) and
// CurveTable[ch][x] (that row truncated): the curve's output at input x is 255 − CurveTable[x].
//   ckStraight          y = y_i + ((y_i+1 − y_i) × (x − x_i)) / (x_i+1 − x_i), integers
//   ckQuadraticSpline   SampleQuadraticSpline (base/tone_range.h): through the end points only
//   ckCatmullRom        SampleCatmullRom: through every point
// The neutral channel, (0, 0), (127, 127), (255, 255), maps every input to itself (with the
// quadratic spline, 254 goes to 255).
//
// Applying: R := out_R(out_all(R)), G := out_G(out_all(G)), B := out_B(out_all(B)); CurveTables
// gives the three composed maps for RunChannelTables (correction/correction.h).
//
// Editor (CurveEditor), with X, Y the mouse's pixel in the 256 × 256 graph:
//   Move     while no drag: HoverKind := 2 when a point (any slot) is within 4 of (X, Y) in both
//            directions, else 1 when X is in 0..255 and |CurveTable[X] − Y| ≤ 4, else 0. During a
//            drag: the dragged point goes to (X within DragMinX..DragMaxX, 255 − Y within 0..255).
//   Down     HoverKind 1 adds a point at (X, 255 − Y) between the two points around X, and drags
//            it; with ten points it reports Full and adds nothing; a click in the column of an
//            existing point (possible with the quadratic spline, whose curve leaves the middle
//            points) is ignored. HoverKind 2 grabs the point in the highest slot near the mouse;
//            the first and last points keep their x, the others stay one column inside their
//            neighbours.
//   Up       ends the drag.
// The dialog rebuilds the shown channel after every down and every drag move, and previews at
// down and up.
//
// Settings file (section "revCurve"): "ptIn" + channel digit + slot as two digits + "0" (x) or
// "1" (y), 80 keys in channel, slot, x-then-y order (free slots −99), then "setSort" and
// "setRange". A channel read with fewer than three points, x not strictly increasing, a first x
// other than 0 or a last x other than 255 (a missing section included) opens neutral; setSort
// is clamped to 0..2 and setRange to 0..3.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "correction/correction.h"

namespace kavrin {

enum TCurveKind : int32_t { ckStraight = 0, ckQuadraticSpline = 1, ckCatmullRom = 2 };
enum TColorChannel : int32_t { ccAll = 0, ccRed = 1, ccGreen = 2, ccBlue = 3 };

inline constexpr int32_t CurveSlots = 10;
inline constexpr int32_t FreeSlot = -99;

struct CurvePointXY {
  int32_t x = FreeSlot;
  int32_t y = FreeSlot;
  bool operator==(const CurvePointXY&) const = default;
};
using CurveChannelPoints = std::array<CurvePointXY, CurveSlots>;

struct ToneCurves {
  std::array<CurveChannelPoints, 4> CurvePoints{};
  std::array<std::array<double, 256>, 4> CurveRows{};
  std::array<std::array<int32_t, 256>, 4> CurveTable{};

  ToneCurves();  // all four channels neutral
  // Points (0, 0), (127, 127), (255, 255) and the identity rows.
  void SetNeutral(int32_t ch);
  // The last used slot (the slot before the first free one).
  int32_t LastSlot(int32_t ch) const;
  void Rebuild(int32_t ch, int32_t kind);
  // The output of channel ch's curve at input v.
  int32_t Output(int32_t ch, int32_t v) const { return 255 - CurveTable[static_cast<size_t>(ch)][static_cast<size_t>(v)]; }
};

// Whether a channel's points keep the model's rules (3..10 points, x strictly increasing from 0 to 255).
bool ValidCurvePoints(const CurveChannelPoints& p);

// The three composed maps (B, G, R) of the four tables.
ChannelTables CurveTables(const ToneCurves& c);

// The 256 × 256 graph of channel ch: white with grey dotted lines at 64, 128 and 192, the curve
// in dark grey, each point's 7 × 7 outline inverted.
Bitmap DrawCurveGraph(const ToneCurves& c, int32_t ch);

enum class CurveDown { Nothing, Added, Grabbed, Full };

struct CurveEditor {
  int32_t HoverKind = 0;  // 0 nothing, 1 the curve, 2 a point
  int32_t DragKind = 0;   // 0 none, 1 an added point, 2 a grabbed point
  int32_t DragPoint = 0;
  int32_t DragMinX = 0;
  int32_t DragMaxX = 0;

  // The hover test's result for (X, Y) (does not change HoverKind).
  static int32_t HoverAt(const ToneCurves& c, int32_t ch, int32_t X, int32_t Y);
  // A mouse move: the hover test while no drag runs (true when HoverKind changed), or the drag
  // (true: the points changed and the channel needs rebuilding).
  bool MouseMove(ToneCurves& c, int32_t ch, int32_t X, int32_t Y);
  CurveDown MouseDown(ToneCurves& c, int32_t ch, int32_t X, int32_t Y);
  void MouseUp() { DragKind = 0; }
};

struct CurveSettings {
  std::array<CurveChannelPoints, 4> points{};
  int32_t kind = ckStraight;
  int32_t channel = ccAll;
};
CurveSettings ReadCurveSettings(const std::string& path);
bool WriteCurveSettings(const ToneCurves& c, int32_t kind, int32_t channel, const std::string& path);
// "ptIn2051": channel 2, slot 05, y.
std::string CurvePointKey(int32_t ch, int32_t slot, int32_t coordinate);

}  // namespace kavrin
