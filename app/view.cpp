/*
 * Works out how the canvas is shown. It turns the zoom box text into zoom values and places the
 * picture and scroll bars for a given view size and ruler. It also computes ruler ticks and
 * redraws either the whole view or one changed rectangle into a 3-byte-per-pixel screen buffer in
 * one of four draw modes. DrawModeFor picks the mode from the mask state. LayoutCanvas updates the
 * scroll offset in ViewState, which RedrawCanvas and RedrawDirtyRect then read. Rubber bands for
 * lines, quadrilaterals, handles and ellipses are drawn by inverting pixels, so drawing the same
 * band twice removes it.
 */
#include "app/view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/numeric.h"
#include "geometry/float_outline.h"

namespace kavrin {

// ---------------------------------------------------------------------------------------------
// Zoom

int32_t ZoomBoxValue(const std::string& text) {
  // Accepts leading spaces, an optional sign and decimal digits only. An empty number, any other
  // character (a trailing space included) or a value outside int32 gives 100: "  250" gives 250,
  // while "25%" gives 100.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  if (i >= text.size()) return 100;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 100;
    v = v * 10 + (text[i] - '0');
    // Stops once past 2147483648, the largest magnitude a negative int32 can hold, so long digit
    // strings cannot overflow v.
    if (v > 2147483648LL) return 100;
  }
  if (neg) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return 100;
  return static_cast<int32_t>(v);
}

int32_t ClampZoom(int64_t z) {
  // Keeps zoom within 1..9999: 9950 + 100 = 10050 becomes 9999, and 50 − 100 = −50 becomes 1.
  if (z > 9998) return 9999;
  if (z <= 0) return 1;
  return static_cast<int32_t>(z);
}

// Steps of 100 from the box's value. Unreadable text counts as 100, so Plus gives 200 and Minus
// gives 0, which clamps to 1.
int32_t ZoomPlus(const std::string& boxText) { return ClampZoom(int64_t{ZoomBoxValue(boxText)} + 100); }
int32_t ZoomMinus(const std::string& boxText) { return ClampZoom(int64_t{ZoomBoxValue(boxText)} - 100); }

int32_t FitZoom(int32_t panelWidth, int32_t panelHeight, int32_t pictureWidth, int32_t pictureHeight,
                uint8_t viewRuler) {
  // A picture with no size gives 0, the only result outside ClampZoom's range.
  if (pictureWidth <= 0 || pictureHeight <= 0) return 0;
  const int64_t e = viewRuler == 1 ? 32 : 16;
  // The panel first loses e pixels, 32 with rulers and 16 without. For a panel of 800 by 600 with
  // rulers and a picture of 400 by 200: zx = (80000 − 3200) / 400 = 192, zy = (60000 − 3200) / 200
  // = 284, so the zoom is 192.
  const int64_t zx = (int64_t{panelWidth} * 100 - 100 * e) / pictureWidth;
  const int64_t zy = (int64_t{panelHeight} * 100 - 100 * e) / pictureHeight;
  return ClampZoom(std::min(zx, zy));
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

struct AxisResult {
  int32_t start;
  int32_t size;
  bool enabled;
  int32_t max;
  int32_t pos;
};

// One axis of LayoutCanvas: v = view extent, z = zoomed extent, s = scroll offset (in/out).
void LayoutAxis(int32_t v, int32_t z, int32_t r, uint8_t viewPosition, bool relayout, int32_t& s, int32_t& start,
                int32_t& size, bool& enabled, int32_t& max, int32_t& pos) {
  // e is the space taken by the ruler r plus 16. In centred mode (0) a picture smaller than v − e
  // is centred after the ruler. A larger one starts at the ruler, and on relayout gets an offset
  // that the clamp below turns into a middle position: v 500, r 0, z 1000 gives s = −258, max 516,
  // pos 258. A viewPosition other than 0 or 1 leaves start and s untouched.
  const int32_t e = r + 16;
  if (viewPosition == 0) {
    if (v - e < z) {
      start = r;
      if (relayout) s = (v - 16 - z) / 2;
    } else {
      start = (v - e - z) / 2 + r;
      if (relayout) s = 0;
    }
  } else if (viewPosition == 1) {
    start = r;
    if (relayout) s = 0;
  }
  // The test is strict, so a picture exactly v − e long still scrolls, with max 0. When the bar is
  // disabled, max and pos keep their old values. Otherwise s is written back as −pos, so a
  // scrolling axis always has an offset of 0 or below.
  if (v - e > z) {
    size = std::abs(z);
    enabled = false;
  } else {
    size = std::abs(v - e);
    max = z - (v - e);
    pos = ClampInt(std::abs(s), 0, std::max(max, 0));
    s = -pos;
    enabled = true;
  }
}

}  // namespace

void LayoutCanvas(ViewState& v, uint8_t viewRuler, uint8_t viewPosition, CanvasLayout& io) {
  const int32_t VW = v.ViewAreaWidth, VH = v.ViewAreaHeight;
  int32_t r;
  if (viewRuler == 1) {
    // The rulers take a 16-pixel strip along the top and the left, each stopping 32 short of the
    // view's length.
    io.RulerWidth = {16, 0, VW - 32, 16};
    io.RulerHeight = {0, 16, 16, VH - 32};
    io.ChipsVisible = true;
    r = 16;
  } else if (viewRuler == 0) {
    io.RulerWidth = {};
    io.RulerHeight = {};
    io.ChipsVisible = false;
    r = 0;
  } else {
    // A ruler value other than 0 or 1 leaves both the layout and the ViewState untouched.
    return;
  }
  // Only a full relayout resets the scroll offset; other redraws keep the user's position and only
  // clamp it.
  const bool relayout = v.RedrawKind == rkLayout;
  LayoutAxis(VW, v.ZoomWidth, r, viewPosition, relayout, v.ScrollOffset.x, io.Paint.left, io.Paint.width,
             io.ScrWidthEnabled, io.ScrWidthMax, io.ScrWidthPos);
  LayoutAxis(VH, v.ZoomHeight, r, viewPosition, relayout, v.ScrollOffset.y, io.Paint.top, io.Paint.height,
             io.ScrHeightEnabled, io.ScrHeightMax, io.ScrHeightPos);
  const bool any = io.ScrWidthEnabled || io.ScrHeightEnabled;
  // ChipMoveShown follows whether either axis scrolls, but changes only between 0 and 1, so any
  // other value is kept.
  if (any && v.ChipMoveShown == 0) v.ChipMoveShown = 1;
  if (!any && v.ChipMoveShown == 1) v.ChipMoveShown = 0;
}

void ScrollBarPlaces(int32_t panelWidth, int32_t panelHeight, uint8_t viewRuler, ControlRect& scrWidth,
                     ControlRect& scrHeight) {
  // With rulers, the bars leave 16 pixels at both ends, the near one for the ruler corner; without
  // rulers, only the far end where the two bars meet is left.
  if (viewRuler == 1) {
    scrWidth = {16, panelHeight - 16, panelWidth - 32, 16};
    scrHeight = {panelWidth - 16, 16, 16, panelHeight - 32};
  } else {
    scrWidth = {0, panelHeight - 16, panelWidth - 16, 16};
    scrHeight = {panelWidth - 16, 0, 16, panelHeight - 16};
  }
}

// ---------------------------------------------------------------------------------------------
// Rulers

std::vector<RulerTick> RulerTicks(int32_t zoom, int32_t offset, int32_t paintStart, int32_t paintSize) {
  std::vector<RulerTick> ticks;
  if (zoom < 1 || paintSize <= 0) return ticks;
  int32_t origin = offset;
  // Above 100%, origin is snapped to a whole number of zoomed pixels: zoom 300 and offset −7 give
  // −7 − (−1) = −6.
  if (zoom >= 100) origin = offset - offset % (zoom / 100);
  // step is the screen distance of 10 picture pixels, 25 at zoom 250. k counts steps from origin
  // even while p is still negative and off the ruler, so each label is k × 10 and every tenth tick
  // is major.
  const double step = zoom * 10 * 0.01;
  const double limit = static_cast<double>(paintSize) * 10;
  double p = origin;
  for (int64_t k = 0; p < limit; ++k, p += step) {
    if (p >= 0 && p < paintSize) {
      RulerTick t;
      t.pos = ToInt(paintStart + p - 16);
      t.major = k % 10 == 0;
      t.label = static_cast<int32_t>(k * 10);
      t.labelPos = ToInt(paintStart + p - 13);
      ticks.push_back(t);
    }
  }
  return ticks;
}

// ---------------------------------------------------------------------------------------------
// Drawing

TDrawMode DrawModeFor(TMaskState state, TDisplayChoice choice) {
  // A mask-only state or a mask display choice overrides every other state; mdNoMask and any
  // unlisted state fall through to the plain image.
  if (state == mdMaskOnly || choice == dcMask) return dmMask;
  if (state == mdOutline) return dmOutline;
  if (state == mdOverlay) return dmOverlay;
  return dmImage;
}

namespace {

inline void Put(uint8_t* d, const uint8_t* s) {
  d[0] = s[0];
  d[1] = s[1];
  d[2] = s[2];
}

// Screen → source index map of one axis: n screen pixels from a stretch of `dst` screen pixels
// over `src` source pixels starting at `s0`, clamped to 0..limit-1.
std::vector<int32_t> AxisMap(int32_t n, int64_t s0, int64_t src, int64_t dst, int32_t limit) {
  // Screen pixel d maps to s0 + d × src / dst: dst 300 over src 100 from s0 10 gives 10, 10, 10,
  // 11, and so on, three screen pixels per source pixel.
  std::vector<int32_t> m(static_cast<size_t>(std::max(n, 0)));
  for (int32_t d = 0; d < n; ++d) {
    const int64_t s = s0 + int64_t{d} * src / dst;
    m[static_cast<size_t>(d)] = static_cast<int32_t>(std::clamp<int64_t>(s, 0, limit - 1));
  }
  return m;
}

// The dashed outline of the fully selected area (level 0): pixel (i, j) of a copy whose mask
// value is M(i, j); neighbours beyond the last row or column repeat the last one.
template <typename MaskFn>
inline int OutlineShade(int32_t i, int32_t j, int32_t rows, int32_t cols, bool border, MaskFn M) {
  // Compares a pixel with its right, lower and lower-right neighbours. Where the group touches a
  // zero area and is not all equal, the pixel gets dashes of 4 white and 4 black along (i + j) %
  // 8. With border set, a zero pixel on the outer rows or columns instead gets the finer 2-and-2
  // pattern, which overrides the first.
  const int32_t j1 = std::min(j + 1, cols - 1), i1 = std::min(i + 1, rows - 1);
  const int32_t p = M(i, j), r = M(i, j1), u = M(i1, j), v = M(i1, j1);
  int shade = -1;  // -1 keep, 0 black, 1 white
  if ((p == 0 || r == 0 || u == 0 || v == 0) && (p != r || p != u || p != v)) shade = (i + j) % 8 < 4 ? 1 : 0;
  if (border && p == 0 && (j == 0 || j == cols - 1 || i == 0 || i == rows - 1)) shade = (i + j) % 4 < 2 ? 1 : 0;
  return shade;
}

inline void Shade(uint8_t* d, int shade) {
  if (shade < 0) return;
  const uint8_t c = shade ? 255 : 0;
  d[0] = d[1] = d[2] = c;
}

}  // namespace

void RedrawCanvas(const Bitmap& image, const Bitmap& mask, const ViewState& v, bool scrolled, TDrawMode mode,
                  ScreenBuffer screen) {
  const int32_t PW = screen.width, PH = screen.height;
  const int32_t Z = v.Zoom, IW = image.Width(), IH = image.Height();
  const int32_t ZW = v.ZoomWidth, ZH = v.ZoomHeight;
  // Nothing is drawn for an empty buffer or picture or for a non-positive zoom; a mask of a
  // different size turns every mask mode into the plain image.
  if (PW <= 0 || PH <= 0 || image.Empty() || Z < 1 || ZW <= 0 || ZH <= 0) return;
  const bool maskOk = mask.Width() == IW && mask.Height() == IH;
  if (mode != dmImage && !maskOk) mode = dmImage;

  // Unscrolled at 100%, the whole picture is mapped over the whole buffer from (0, 0).
  const bool direct = Z == 100 && !scrolled;
  int64_t ox, oy, sw, sh, dw, dh;
  if (direct) {
    ox = oy = 0;
    sw = IW;
    sh = IH;
    dw = PW;
    dh = PH;
  } else {
    // The offsets turn the screen scroll into picture pixels. dw rounds the buffer up to whole
    // zoomed pixels: PW 500 and Z 300 give (166 + 1) × 300 / 100 = 501, so the last partly shown
    // pixel is still mapped.
    ox = int64_t{std::abs(v.ScrollOffset.x)} * 100 / Z;
    oy = int64_t{std::abs(v.ScrollOffset.y)} * 100 / Z;
    sw = int64_t{IW} * PW / ZW + 1;
    sh = int64_t{IH} * PH / ZH + 1;
    dw = (int64_t{PW} * 100 / Z + 1) * Z / 100;
    dh = (int64_t{PH} * 100 / Z + 1) * Z / 100;
  }
  if (dw <= 0 || dh <= 0) return;
  // Only the part of the stretch that fits in the buffer is drawn.
  const int32_t W = static_cast<int32_t>(std::min<int64_t>(PW, dw));
  const int32_t H = static_cast<int32_t>(std::min<int64_t>(PH, dh));
  const std::vector<int32_t> cx = AxisMap(W, ox, sw, dw, IW);
  const std::vector<int32_t> cy = AxisMap(H, oy, sh, dh, IH);

  // The three plain modes copy one mapped pixel each; overlay then passes the mask's first byte
  // for that pixel to OverlayPixel.
  if (mode == dmImage || mode == dmMask || mode == dmOverlay) {
    const Bitmap& src = mode == dmMask ? mask : image;
    for (int32_t y = 0; y < H; ++y) {
      const uint8_t* s = src.ScanLine(cy[static_cast<size_t>(y)]);
      const uint8_t* m = mode == dmOverlay ? mask.ScanLine(cy[static_cast<size_t>(y)]) : nullptr;
      uint8_t* d = screen.Row(y);
      for (int32_t x = 0; x < W; ++x, d += 3) {
        const size_t o = static_cast<size_t>(cx[static_cast<size_t>(x)]) * 3;
        Put(d, s + o);
        if (m) OverlayPixel(d, m[o]);
      }
    }
    return;
  }

  // Outline: the dash pattern is worked out on copies at screen resolution.
  if (direct) {
    // M reads the mask's first byte at row i and column j, so the dash test runs at picture
    // resolution with the picture's edges as its border.
    auto M = [&](int32_t i, int32_t j) -> int32_t { return mask.Pixel(j, i)[0]; };
    for (int32_t y = 0; y < H; ++y) {
      const int32_t i = cy[static_cast<size_t>(y)];
      const uint8_t* s = image.ScanLine(i);
      uint8_t* d = screen.Row(y);
      for (int32_t x = 0; x < W; ++x, d += 3) {
        const int32_t j = cx[static_cast<size_t>(x)];
        Put(d, s + static_cast<size_t>(j) * 3);
        Shade(d, OutlineShade(i, j, IH, IW, true, M));
      }
    }
    return;
  }
  // Windowed: the copies are destination-sized (zoom above 100) or as large as the source window
  // with the shrunk picture in their top-left part (zoom up to 100; the rest counts as unselected).
  const int64_t cw = Z > 100 ? dw : std::max(sw, dw), ch = Z > 100 ? dh : std::max(sh, dh);
  // The copy is built one pixel larger than the drawn area, so the last drawn pixel has right and
  // lower neighbours.
  const int32_t bw = static_cast<int32_t>(std::min<int64_t>(cw, int64_t{W} + 1));
  const int32_t bh = static_cast<int32_t>(std::min<int64_t>(ch, int64_t{H} + 1));
  const std::vector<int32_t> mx = AxisMap(bw, ox, sw, dw, IW);
  const std::vector<int32_t> my = AxisMap(bh, oy, sh, dh, IH);
  std::vector<uint8_t> copy(static_cast<size_t>(bw) * static_cast<size_t>(bh), 255);
  // Only cells inside the dh by dw stretch take mask values; the rest keep the 255 they started
  // with.
  for (int32_t i = 0; i < bh && i < dh; ++i) {
    const uint8_t* m = mask.ScanLine(my[static_cast<size_t>(i)]);
    for (int32_t j = 0; j < bw && j < dw; ++j)
      copy[static_cast<size_t>(i) * static_cast<size_t>(bw) + static_cast<size_t>(j)] =
          m[static_cast<size_t>(mx[static_cast<size_t>(j)]) * 3];
  }
  auto M = [&](int32_t i, int32_t j) -> int32_t {
    return copy[static_cast<size_t>(i) * static_cast<size_t>(bw) + static_cast<size_t>(j)];
  };
  // rows and cols are the copy's full size, which the border test below measures against.
  const int32_t rows = static_cast<int32_t>(std::min<int64_t>(ch, INT32_MAX));
  const int32_t cols = static_cast<int32_t>(std::min<int64_t>(cw, INT32_MAX));
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* s = image.ScanLine(cy[static_cast<size_t>(y)]);
    uint8_t* d = screen.Row(y);
    for (int32_t x = 0; x < W; ++x, d += 3) {
      Put(d, s + static_cast<size_t>(cx[static_cast<size_t>(x)]) * 3);
      // neighbours beyond the built part lie past the copy's last row/column only when that is
      // the copy's real edge, so clamping to the built size equals clamping to the copy's size
      Shade(d, OutlineShade(y, x, std::min(rows, bh), std::min(cols, bw), false, M));
      if (M(y, x) == 0 && (x == 0 || y == 0 || x == cols - 1 || y == rows - 1))
        Shade(d, (y + x) % 4 < 2 ? 1 : 0);
    }
  }
}

void RedrawDirtyRect(const Bitmap& image, const Bitmap& mask, const ViewState& v, TDrawMode mode,
                     const std::array<int32_t, 4>& dirty, ScreenBuffer screen) {
  // A suspended mask state skips the partial redraw entirely.
  if (v.MaskState == mdSuspended) return;
  const int32_t Z = v.Zoom, IW = image.Width(), IH = image.Height();
  if (Z < 1 || image.Empty()) return;
  const bool maskOk = mask.Width() == IW && mask.Height() == IH;
  if (mode != dmImage && !maskOk) mode = dmImage;
  int32_t adjX, adjY;
  // At 100% and above, the offset is rounded down to whole zoomed pixels: zoom 300 and offset −10
  // give (10 / 3) × 3 = 9. Below 100% it is used as it is.
  if (Z < 100) {
    adjX = std::abs(v.ScrollOffset.x);
    adjY = std::abs(v.ScrollOffset.y);
  } else {
    const int32_t f = Z / 100;
    adjX = (std::abs(v.ScrollOffset.x) / f) * f;
    adjY = (std::abs(v.ScrollOffset.y) / f) * f;
  }
  int32_t x = dirty[0], y = dirty[1], w = dirty[2], h = dirty[3];
  if (mode == dmOutline) {
    // Outline mode widens the rectangle by 2 picture pixels on each side, because a pixel's dash
    // depends on its neighbours.
    x -= 2;
    y -= 2;
    w += 4;
    h += 4;
  }
  if (w <= 0 || h <= 0) return;
  // dw and dh are the rectangle's zoomed size, and sx0 and sy0 are its screen origin: zoom 200, x
  // 10 and adjX 6 give sx0 = 20 − 6 = 14.
  const int64_t dw = int64_t{Z} * w / 100, dh = int64_t{Z} * h / 100;
  if (dw <= 0 || dh <= 0) return;
  const int64_t sx0 = int64_t{Z} * x / 100 - adjX, sy0 = int64_t{Z} * y / 100 - adjY;
  // Visible part of the destination rectangle.
  const int64_t jx0 = std::max<int64_t>(0, -sx0), jx1 = std::min<int64_t>(dw, screen.width - sx0);
  const int64_t iy0 = std::max<int64_t>(0, -sy0), iy1 = std::min<int64_t>(dh, screen.height - sy0);
  if (jx0 >= jx1 || iy0 >= iy1) return;
  // Each destination pixel maps back to a picture pixel clamped into the picture, so the widened
  // outline rectangle may reach past the picture's edges.
  auto srcX = [&](int64_t j) { return static_cast<int32_t>(std::clamp<int64_t>(x + j * w / dw, 0, IW - 1)); };
  auto srcY = [&](int64_t i) { return static_cast<int32_t>(std::clamp<int64_t>(y + i * h / dh, 0, IH - 1)); };
  // M indexes in this rectangle's destination coordinates, so the dash phase (i + j) is counted
  // from the rectangle's corner.
  auto M = [&](int32_t i, int32_t j) -> int32_t { return mask.Pixel(srcX(j), srcY(i))[0]; };
  for (int64_t i = iy0; i < iy1; ++i) {
    const int32_t sy = srcY(i);
    // The row pointer starts at the first visible column of the rectangle.
    uint8_t* d = screen.Row(static_cast<int32_t>(sy0 + i)) + (sx0 + jx0) * 3;
    for (int64_t j = jx0; j < jx1; ++j, d += 3) {
      const int32_t sx = srcX(j);
      if (mode == dmMask) {
        Put(d, mask.Pixel(sx, sy));
        continue;
      }
      Put(d, image.Pixel(sx, sy));
      if (mode == dmOverlay) OverlayPixel(d, mask.Pixel(sx, sy)[0]);
      if (mode == dmOutline)
        Shade(d, OutlineShade(static_cast<int32_t>(i), static_cast<int32_t>(j), static_cast<int32_t>(dh),
                              static_cast<int32_t>(dw), false, M));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Inverting rubber bands

namespace {

// Pixels outside the buffer are skipped, so bands may extend past the view.
inline void Invert(ScreenBuffer& s, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  uint8_t* p = s.Row(y) + static_cast<ptrdiff_t>(x) * 3;
  p[0] = static_cast<uint8_t>(~p[0]);
  p[1] = static_cast<uint8_t>(~p[1]);
  p[2] = static_cast<uint8_t>(~p[2]);
}

// A line from a to b without its end point (as a pen moving from a to b draws it).
void LineNoEnd(ScreenBuffer& s, TPoint a, TPoint b) {
  // The loop ends on reaching b before inverting it. Joined segments therefore do not invert a
  // shared corner twice, which would cancel it.
  int64_t x = a.x, y = a.y;
  const int64_t dx = std::llabs(int64_t{b.x} - a.x), dy = -std::llabs(int64_t{b.y} - a.y);
  const int64_t stepX = a.x < b.x ? 1 : -1, stepY = a.y < b.y ? 1 : -1;
  int64_t err = dx + dy;
  while (x != b.x || y != b.y) {
    Invert(s, static_cast<int32_t>(x), static_cast<int32_t>(y));
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y += stepY;
    }
  }
}

}  // namespace

void XorLine(ScreenBuffer s, TPoint from, TPoint to) { LineNoEnd(s, from, to); }

void XorQuad(ScreenBuffer s, TPoint p1, TPoint p2, TPoint p3, TPoint p4) {
  // p1 to p4 run top-left, top-right, bottom-right, bottom-left. The right and bottom edges are
  // pulled in by one pixel, so a box from (0, 0) to (10, 10) covers pixels 0 to 9.
  const TPoint q1{p2.x - 1, p2.y}, q2{p3.x - 1, p3.y - 1}, q3{p4.x, p4.y - 1};
  LineNoEnd(s, p1, q1);
  LineNoEnd(s, q1, q2);
  LineNoEnd(s, q2, q3);
  LineNoEnd(s, q3, p1);
}

void XorHandle(ScreenBuffer s, int32_t size, TPoint p) {
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) Invert(s, p.x + x, p.y + y);
}

void XorEllipse(ScreenBuffer s, TPoint p1, TPoint p2) {
  // The right and bottom edges exclude the far corner, as XorQuad does; an empty box draws
  // nothing.
  const int32_t l = std::min(p1.x, p2.x), r = std::max(p1.x, p2.x) - 1;
  const int32_t t = std::min(p1.y, p2.y), b = std::max(p1.y, p2.y) - 1;
  if (r < l || b < t) return;
  const double cx = (l + r) * 0.5, cy = (t + b) * 0.5, ax = (r - l) * 0.5, ay = (b - t) * 0.5;
  // Sample the outline finely, round to pixels, and invert every pixel once.
  const int64_t n = std::max<int64_t>(16, static_cast<int64_t>((ax + ay) * 8));
  std::vector<std::pair<int64_t, int64_t>> pts;
  pts.reserve(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) {
    const double a = 6.283185307179586 * static_cast<double>(k) / static_cast<double>(n);
    pts.emplace_back(std::llround(cy + ay * std::sin(a)), std::llround(cx + ax * std::cos(a)));
  }
  // Sorting and removing duplicates keeps a pixel hit by two samples from being inverted twice,
  // which would cancel it.
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  for (const auto& [y, x] : pts) Invert(s, static_cast<int32_t>(x), static_cast<int32_t>(y));
}

FloatOutline FloatingOutline(int16_t toolCode, int32_t zoom, TPoint scroll, const std::array<int32_t, 4>& bounds,
                             const std::array<TPoint, 4>& corners) {
  FloatOutline out;
  // Only tool codes 1001, 1101, 1102 and 1103 get an outline; any other code, or a zoom below 1,
  // returns an empty FloatOutline.
  if (toolCode != 1001 && toolCode != 1101 && toolCode != 1102 && toolCode != 1103) return out;
  if (zoom < 1) return out;
  // The move tool outlines the piece's box, the transform tools its quadrilateral with handles.
  const FloatScreenOutline s = FloatOutlineOnScreen(toolCode == 1001 ? BoxCorners(bounds) : corners, zoom, scroll);
  const auto& [tl, bl, tr, br] = s.corners;
  out.quad = true;
  // The points run around the quadrilateral: top-left, top-right, bottom-right, bottom-left.
  out.points = {tl, tr, br, bl};
  if (toolCode == 1001) return out;
  // Handles start at the index FirstHandleOf gives for the tool and are shifted by half the handle
  // size, so each square is centred on its point.
  for (size_t i = FirstHandleOf(toolCode); i < s.handles.size(); ++i)
    out.handles.push_back(TPoint{s.handles[i].x - kHandleSize / 2, s.handles[i].y - kHandleSize / 2});
  return out;
}

}  // namespace kavrin
