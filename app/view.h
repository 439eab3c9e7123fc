// The zoomed and scrolled view of the document: zoom steps, the canvas layout, the rulers, the
// rendering of the picture and its mask into the screen image, and the inverting rubber bands.
//
// The screen image is 24-bit B, G, R (what a BGR888 picture of the window layer holds); the
// renderer writes it through a ScreenBuffer, so the window can hand in its own picture's rows.
// Every stretch samples the nearest source pixel (dropped pixels are discarded, never averaged):
// destination pixel d of a stretch from s source pixels onto n screen pixels reads s0 + d × s / n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "app/main_state.h"

namespace kavrin {

struct ScreenBuffer {
  uint8_t* bits = nullptr;
  ptrdiff_t stride = 0;  // bytes per row
  int32_t width = 0;
  int32_t height = 0;
  uint8_t* Row(int32_t y) const { return bits + stride * y; }
};
inline ScreenBuffer ScreenOf(Bitmap& b) {
  return ScreenBuffer{b.Bits(), static_cast<ptrdiff_t>(b.Stride()), b.Width(), b.Height()};
}

// ---------------------------------------------------------------------------------------------
// Zoom

// The zoom box's number: the whole text as a decimal integer, 100 when it is not one.
int32_t ZoomBoxValue(const std::string& text);
// Above 9998 gives 9999, 0 or less gives 1.
int32_t ClampZoom(int64_t z);
// Zoom in / out: the box's number plus or minus 100, clamped (100 → 1 on the way out, 1 → 101 in).
int32_t ZoomPlus(const std::string& boxText);
int32_t ZoomMinus(const std::string& boxText);
// Fit to the window: the smaller of (panel × 100 − 100 × E) / picture for both axes (E = 32 with
// rulers, 16 without), clamped. 0 when there is no picture (the command then does nothing).
int32_t FitZoom(int32_t panelWidth, int32_t panelHeight, int32_t pictureWidth, int32_t pictureHeight,
                uint8_t viewRuler);

// ---------------------------------------------------------------------------------------------
// Layout

struct ControlRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ControlRect&) const = default;
};

// The geometry LayoutCanvas decides. Fields not decided by a layout keep their previous values,
// so the window passes in what it shows now.
struct CanvasLayout {
  ControlRect RulerWidth;    // horizontal ruler
  ControlRect RulerHeight;   // vertical ruler
  bool ChipsVisible = false;
  ControlRect Paint;         // the paint box
  bool ScrWidthEnabled = false;
  int32_t ScrWidthMax = 0;
  int32_t ScrWidthPos = 0;
  bool ScrHeightEnabled = false;
  int32_t ScrHeightMax = 0;
  int32_t ScrHeightPos = 0;
};

// Lays the canvas out for the view area ViewAreaWidth × ViewAreaHeight and the zoomed size
// ZoomWidth × ZoomHeight (both computed by the caller first). On rkLayout the scroll offset is
// recomputed from the view position. Scroll positions are kept inside 0..maximum and the offset
// follows them (what the scroll bars' change event does). Also moves ChipMoveShown with the bars.
void LayoutCanvas(ViewState& v, uint8_t viewRuler, uint8_t viewPosition, CanvasLayout& io);

// Places of the two scroll bars in a panel of the given size (rulers on or off).
void ScrollBarPlaces(int32_t panelWidth, int32_t panelHeight, uint8_t viewRuler, ControlRect& scrWidth,
                     ControlRect& scrHeight);

// ---------------------------------------------------------------------------------------------
// Rulers

struct RulerTick {
  int32_t pos = 0;       // x (horizontal ruler) or y (vertical ruler) in the ruler picture
  bool major = false;    // a long tick with a label
  int32_t label = 0;     // image coordinate of the tick (k × 10), shown on long ticks
  int32_t labelPos = 0;  // x (or y of the first character) of the label
};
// The ticks of one ruler: one every 10 image pixels, long ones every 100 with their label.
// paintStart = the paint box's left (or top), paintSize = its width (or height), offset = SX (SY).
std::vector<RulerTick> RulerTicks(int32_t zoom, int32_t offset, int32_t paintStart, int32_t paintSize);

// ---------------------------------------------------------------------------------------------
// Drawing

// Which picture a full redraw shows for the mask state and display choice.
enum TDrawMode : uint8_t { dmImage = 0, dmOutline = 2, dmOverlay = 3, dmMask = 4 };
TDrawMode DrawModeFor(TMaskState state, TDisplayChoice choice);

// The full redraw into `screen` (the paint box, PW × PH): direct at zoom 100 without scroll bars,
// otherwise through the visible source window. A zoomed size of 0 draws nothing.
void RedrawCanvas(const Bitmap& image, const Bitmap& mask, const ViewState& v, bool scrolled, TDrawMode mode,
                  ScreenBuffer screen);

// The redraw of DirtyRect alone while a painting button is held.
void RedrawDirtyRect(const Bitmap& image, const Bitmap& mask, const ViewState& v, TDrawMode mode,
                     const std::array<int32_t, 4>& dirty, ScreenBuffer screen);

// The overlay mix of one pixel by mask level m (pure red over what is not selected).
inline void OverlayPixel(uint8_t* bgr, int32_t m) {
  const int32_t b = bgr[0], g = bgr[1], r = bgr[2];
  bgr[0] = static_cast<uint8_t>((m * (b / 2) + (255 - m) * b) / 255);
  bgr[1] = static_cast<uint8_t>((m * (g / 2) + (255 - m) * g) / 255);
  bgr[2] = static_cast<uint8_t>((m * ((r + 255) / 2) + (255 - m) * r) / 255);
}

// ---------------------------------------------------------------------------------------------
// Inverting rubber bands (every pixel of the figure inverted once; drawing twice restores).

void XorLine(ScreenBuffer s, TPoint from, TPoint to);
void XorQuad(ScreenBuffer s, TPoint p1, TPoint p2, TPoint p3, TPoint p4);
void XorHandle(ScreenBuffer s, int32_t size, TPoint p);
void XorEllipse(ScreenBuffer s, TPoint p1, TPoint p2);

// The outline of the floating selection for the move (1001) and transform (1101..1103) tools:
// the quadrilateral (in drawing order for XorQuad) and the top-left points of the 8 × 8 handles
// the tool has, in the order of their codes; the points follow FloatOutlineOnScreen
// (geometry/float_outline.h), as the gestures that grab the handles do.
struct FloatOutline {
  bool quad = false;
  std::array<TPoint, 4> points{};
  std::vector<TPoint> handles;
};
FloatOutline FloatingOutline(int16_t toolCode, int32_t zoom, TPoint scroll, const std::array<int32_t, 4>& bounds,
                             const std::array<TPoint, 4>& corners);

}  // namespace kavrin
