/*
 * Draws the shape tools and the text stamp into DocImage and DocMask. Outlines go through
 * ShapePen, which packs the record's tip once and passes each stamping place of ShapeLineWalk or
 * EllipseWalk to LayStamp. Fills go through FillFrame, which blends whole rows against BackupImage
 * into a work copy and moves it into the document only in Finish. Every Draw function returns true
 * without drawing when Ready fails. Only an ellipse box with exactly one zero side returns false.
 * Frame-and-fill runs the fill, copies the document into the backups, then draws the outline on
 * that result.
 */
#include "tools/shapes.h"

#include <algorithm>
#include <vector>

#include "base/numeric.h"
#include "base/pixel.h"
#include "base/random.h"
#include "tools/stroke.h"
#include "tools/tool_settings.h"

namespace kavrin {

namespace {

bool SameSize(const Bitmap& a, const Bitmap& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

// Packs W × H column-major planes (column stride `stride`) row by row in the pixels' byte order.
void PackCells(const std::vector<int16_t>* planes, int32_t stride, int32_t W, int32_t H, int16_t* out) {
  for (int32_t k = 0; k < H; ++k) {
    int16_t* o = out + static_cast<size_t>(k) * W * 3;
    for (int32_t j = 0; j < W; ++j) {
      const size_t idx = static_cast<size_t>(j) * stride + k;
      const int16_t r = planes[0][idx], g = planes[1][idx], b = planes[2][idx];
      const bool off = TipCellOff(r, g, b);
      o[j * 3] = off ? 256 : b;
      o[j * 3 + 1] = off ? 256 : g;
      o[j * 3 + 2] = off ? 256 : r;
    }
  }
}

// The pen of one shape operation: the record's tip packed once, stamped by LayStamp.
struct ShapePen {
  // Width and height are clamped to 1..Size, so a zero or negative record size still stamps one
  // cell. st.Planes point into the record's tip, so that tip must outlive the pen.
  ShapePen(MainState& m, const TShapeSettings& r) : m_(m) {
    s.Tip = r.Tip.get();
    s.W = ClampInt(r.PenWidth, 1, TPenTip::Size);
    s.H = ClampInt(r.PenHeight, 1, TPenTip::Size);
    s.Space = r.Space;
    s.Trans = r.Trans;
    s.State = r.State;
    s.Rough = r.Rough;
    s.Mixup = r.Mixup;
    // Packed once per operation, not per stamp: every stamp of the shape uses the same row-packed
    // cells.
    cells.resize(static_cast<size_t>(s.W) * s.H * 3);
    PackCells(r.Tip->Planes, TPenTip::Size, s.W, s.H, cells.data());
    st.W = s.W;
    st.H = s.H;
    st.Trans = s.Trans;
    for (int c = 0; c < 3; ++c) st.Planes[c] = r.Tip->Planes[c].data();
    st.Packed = cells.data();
    // Stamps ink with the foreground paint colour and mask grey. The fills use the background
    // colours ColorPaintB and ColorMaskB.
    src.R = m.ColorPaintF.R;
    src.G = m.ColorPaintF.G;
    src.B = m.ColorPaintF.B;
    src.MaskGrey = m.ColorMaskF;
  }
  // Only the centre changes between stamps; size, cells and transparency stay fixed for the whole
  // operation.
  void operator()(TPoint p) {
    st.cx = p.x;
    st.cy = p.y;
    LayStamp(m_, st, s, src);
  }
  // The spacing is the record's Space unchanged. StampText instead derives it through
  // StampSpacing.
  void Walk(TPoint a, TPoint b) { ShapeLineWalk(m_, s.Space, a, b, *this); }

  MainState& m_;
  PenStrokeSettings s;
  Stamp st;
  LaySource src;
  std::vector<int16_t> cells;
};

// BlendPixel's bmNormal on a run of bytes: v := (v × T + c × (100 − T)) / 100 (fits 16 bits,
// so the loop vectorises).
#if defined(__GNUC__) && !defined(__clang__)  // clang vectorises it at -O2 as it stands
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize")
#endif
// T must be 0..100. Then p × t + c × u is at most 25500, and FillFrame only takes this path under
// that condition. Example: p = 200, c = 0, T = 25 gives 5000 / 100 = 50.
void NormalBytes(uint8_t* p, const uint8_t* c, int32_t n, int32_t T) {
  const uint16_t t = static_cast<uint16_t>(T), u = static_cast<uint16_t>(100 - T);
  for (int32_t b = 0; b < n; ++b) p[b] = static_cast<uint8_t>(static_cast<uint16_t>(p[b] * t + c[b] * u) / 100);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

// The fill's work copies and the fill rule of one pixel.
struct FillFrame {
  // haveMask needs DocMask the size of DocImage. weight copies DocMask into maskRef up front, so
  // the weights read the mask as it was before this fill.
  FillFrame(MainState& m, const TShapeSettings& r) : m_(m), r_(r) {
    haveMask = SameSize(m.DocMask, m.DocImage);
    doImage = m.ProcessTarget != ptMaskOnly;
    doMask = m.ProcessTarget != ptImageOnly && haveMask;
    weight = m.ProcessTarget == ptImageOnly && m.MaskState != mdNoMask && haveMask;
    if (weight) maskRef = m.DocMask;
    if (doMask) maskCopy = m.DocMask;
    // Under ptImageAndMask the mask part always blends with bmNormal; under ptMaskOnly it uses the
    // record's Mixup.
    maskMode = m.ProcessTarget == ptImageAndMask ? static_cast<int32_t>(bmNormal) : r.Mixup;
    // The plain case (image only, bmNormal, no scatter, no weight) cannot fail once set up: it
    // works in DocImage itself, after copying the backup into it (the buffer is kept).
    fast = doImage && !doMask && !weight && r.Mixup == bmNormal && r.State != 1 && r.Trans >= 0 && r.Trans <= 100;
    // The background channels must lie in 0..255 so the byte casts in colourRow keep their values
    // exactly.
    const TColorSlot& c = m.ColorPaintB;
    fast = fast && c.R >= 0 && c.R <= 255 && c.G >= 0 && c.G <= 255 && c.B >= 0 && c.B <= 255;
    if (fast) {
      // colourRow spans the full picture width, so Span can index it at the same byte offset as
      // the scan line.
      colourRow.resize(static_cast<size_t>(m.BackupImage.Width()) * 3);
      for (size_t i = 0; i + 2 < colourRow.size(); i += 3) {
        colourRow[i] = static_cast<uint8_t>(c.B);
        colourRow[i + 1] = static_cast<uint8_t>(c.G);
        colourRow[i + 2] = static_cast<uint8_t>(c.R);
      }
      // Both paths start from BackupImage rather than from DocImage, so every fill blends against
      // the press-time picture.
      m.DocImage = m.BackupImage;
      out = &m.DocImage;
    } else {
      image = m.BackupImage;
      out = &image;
    }
  }
  // Pixels x0..x1 (inclusive, inside the picture) of row y.
  void Span(int32_t x0, int32_t x1, int32_t y) {
    // Outside the fast path each pixel goes through the full fill rule one at a time.
    if (!fast) {
      for (int32_t x = x0; x <= x1; ++x) Pixel(x, y);
      return;
    }
    const size_t at = static_cast<size_t>(x0) * 3;
    // Example: x0 = 2, x1 = 4 starts at byte 6 of both the row and colourRow and blends 9 bytes.
    NormalBytes(out->ScanLine(y) + at, colourRow.data() + at, (x1 - x0 + 1) * 3, r_.Trans);
  }
  int32_t Width() const { return out->Width(); }
  int32_t Height() const { return out->Height(); }
  // The image part blends the background colour into the work picture, may undo it by scatter,
  // weights it by the mask and clamps it. The mask part blends the background grey and stores its
  // GrayLevel in all three bytes.
  void Pixel(int32_t x, int32_t y) {
    const size_t px = static_cast<size_t>(x) * 3;
    if (doImage) {
      uint8_t* o = out->ScanLine(y) + px;
      int32_t oR = o[2], oG = o[1], oB = o[0];
      BlendPixel(r_.Mixup, r_.Trans, m_.ColorPaintB.R, m_.ColorPaintB.G, m_.ColorPaintB.B, oR, oG, oB);
      // Example: with Rough 30, the draws 30..99 restore the old pixel, so 70 of 100 draws leave
      // it unchanged. The image part and the mask part each take their own draw.
      if (r_.State == 1 && RandomNext() % 100 >= r_.Rough) oR = o[2], oG = o[1], oB = o[0];
      if (weight) {
        // The weight comes from the blue byte of the pre-fill mask copy.
        const int32_t mu = maskRef.ScanLine(y)[px];
        oR = MaskWeight(o[2], mu, oR);
        oG = MaskWeight(o[1], mu, oG);
        oB = MaskWeight(o[0], mu, oB);
      }
      int32_t a = oR, b = oG, c = oB;
      ClampChannels(a, b, c);
      o[0] = static_cast<uint8_t>(c);
      o[1] = static_cast<uint8_t>(b);
      o[2] = static_cast<uint8_t>(a);
    }
    if (doMask) {
      uint8_t* q = maskCopy.ScanLine(y) + px;
      int32_t oR = q[2], oG = q[1], oB = q[0];
      const int32_t g = m_.ColorMaskB;
      BlendPixel(maskMode, r_.Trans, g, g, g, oR, oG, oB);
      if (r_.State == 1 && RandomNext() % 100 >= r_.Rough) oR = q[2], oG = q[1], oB = q[0];
      // GrayLevel is clamped to 0..255 before the byte store, since the blend may leave channels
      // outside that range.
      const uint8_t v = static_cast<uint8_t>(ClampInt(GrayLevel(oR, oG, oB), 0, 255));
      q[0] = q[1] = q[2] = v;
    }
  }
  // Only here do the work copies reach the document. On the fast path out already is DocImage and
  // doMask is false, so nothing moves.
  void Finish() {
    if (out == &image) m_.DocImage = std::move(image);
    if (doMask) m_.DocMask = std::move(maskCopy);
  }

  MainState& m_;
  const TShapeSettings& r_;
  Bitmap image, maskRef, maskCopy;
  Bitmap* out = nullptr;  // the picture being filled: `image`, or DocImage on the plain path
  bool haveMask, doImage, doMask, weight, fast = false;
  int32_t maskMode;
  std::vector<uint8_t> colourRow;  // the fill colour repeated, B, G, R
};

// A document with no picture, or whose backup differs in size, is not drawn on.
bool Ready(const MainState& m) { return !m.DocImage.Empty() && SameSize(m.DocImage, m.BackupImage); }

TPoint Conv(const MainState& m, TPoint p) { return ScreenToImage(p, m.Zoom, m.ScrollOffset); }

// The ordered corners are stored back into StrokeFrom and StrokeTo in image pixels before the fill
// starts.
void SquareFill(MainState& m, ProgressSink& progress) {
  const TPoint P = Conv(m, m.StrokeFrom), Q = Conv(m, m.StrokeTo);
  int32_t left = std::min(P.x, Q.x), right = std::max(P.x, Q.x), top = std::min(P.y, Q.y), bottom = std::max(P.y, Q.y);
  m.StrokeFrom = {left, top};
  m.StrokeTo = {right, bottom};
  FillFrame f(m, m.ToolSharpSquare);
  // Ready has ensured a non-empty picture, so Width() − 1 and Height() − 1 are at least 0 for
  // these clamps.
  left = ClampInt(left, 0, f.Width() - 1);
  right = ClampInt(right, 0, f.Width() - 1);
  top = ClampInt(top, 0, f.Height() - 1);
  bottom = ClampInt(bottom, 0, f.Height() - 1);
  for (int32_t y = top; y <= bottom; ++y) {
    f.Span(left, right, y);
    progress.ReportProgress(bottom, y);
  }
  f.Finish();
}

// Each corner ends one walk and starts the next, and StampDistance carries over. With Space 1 the
// corner is therefore stamped twice. P and Q keep the drag's order, so the outline starts at the
// press point.
void SquareFrame(MainState& m, TPoint P, TPoint Q, ProgressSink& progress) {
  ShapePen pen(m, m.ToolSharpSquare);
  const TPoint corners[5] = {P, {Q.x, P.y}, Q, {P.x, Q.y}, P};
  for (int k = 0; k < 4; ++k) {
    m.StrokeFrom = corners[k];
    m.StrokeTo = corners[k + 1];
    pen.Walk(corners[k], corners[k + 1]);
    progress.ReportProgress(4, k);
  }
}

// The box comes from the converted points put in order, so the drag direction does not matter.
EllipseParams EllipseOf(const MainState& m) {
  const TPoint P = Conv(m, m.StrokeFrom), Q = Conv(m, m.StrokeTo);
  return EllipseFor(std::min(P.x, Q.x), std::min(P.y, Q.y), std::max(P.x, Q.x), std::max(P.y, Q.y));
}

// The fill goes row by row from the ellipse walk. Rows and columns outside the picture are cut
// before FillFrame is asked for any pixel.
void CircleFill(MainState& m, const EllipseParams& e) {
  FillFrame f(m, m.ToolSharpCircle);
  const int32_t w = f.Width(), h = f.Height();
  auto row = [&](double x, int32_t Y) {
    // Rows above or below the picture are skipped whole.
    if (Y < 0 || Y >= h) return;
    // i runs from trunc(−x) while i ≤ x; pixel trunc(i + cx).
    int32_t lo = ToInt(-x), hi = ToInt(std::floor(x));
    if (hi < lo) return;
    // Columns outside the picture are skipped: column trunc(i + cx) is 0 or more exactly when
    // i + cx > −1, and below w exactly when i + cx < w (cx is a multiple of 0.5, so both bounds are
    // exact in double). The span is cut by arithmetic: a row of a huge ellipse costs no more than
    // its pixels in the picture.
    int64_t first = lo, last = hi;
    // Example: cx = −3.5, w = 10 gives minI = floor(2.5) + 1 = 3, where i + cx = −0.5 lands in
    // column 0. maxI = ceil(13.5) − 1 = 13, where i + cx = 9.5 lands in column 9.
    const double minI = std::floor(-1.0 - e.cx) + 1.0, maxI = std::ceil(static_cast<double>(w) - e.cx) - 1.0;
    if (minI > static_cast<double>(last)) return;
    if (maxI < static_cast<double>(first)) return;
    if (minI > static_cast<double>(first)) first = static_cast<int64_t>(minI);
    if (maxI < static_cast<double>(last)) last = static_cast<int64_t>(maxI);
    if (first > last) return;
    // For i + cx ≥ 0 the columns are consecutive (trunc = floor there, and cx is a multiple of
    // 0.5); an i with i + cx in (−1, 0) truncates to column 0 as the next one does.
    int64_t i = first;
    // That first i fills column 0 alone. When cx is a half, the next i (at +0.5) is column 0 too,
    // so column 0 is blended twice in that row, as the unclipped loop would blend it.
    if (static_cast<double>(i) + e.cx < 0) {
      f.Span(0, 0, Y);
      ++i;
    }
    if (i <= last) {
      const int32_t X0 = ToInt(static_cast<double>(i) + e.cx);
      // The remaining i map to consecutive columns, so the run ends last − i columns after X0.
      f.Span(X0, X0 + static_cast<int32_t>(last - i), Y);
    }
  };
  // At y = 0 both calls fill the centre row, so that row is blended twice for each such visit.
  EllipseWalk(e, [&](double x, double y) {
    row(x, ToInt(e.cy + y));
    row(x, ToInt(e.cy - y));
  });
  f.Finish();
}

// Four passes mirror the walk into the quadrants by sign pairs (+,+), (−,+), (+,−), (−,−). Spacing
// follows the line walk's rule, with StampDistance carried from pass to pass.
void CircleFrame(MainState& m, const EllipseParams& e, ProgressSink& progress) {
  ShapePen pen(m, m.ToolSharpCircle);
  const int32_t space = pen.s.Space;
  for (int q = 0; q < 4; ++q) {
    const double sx = (q & 1) ? -1.0 : 1.0, sy = (q & 2) ? -1.0 : 1.0;
    EllipseWalk(e, [&](double x, double y) {
      const TPoint p{ToInt(e.cx + sx * x), ToInt(e.cy + sy * y)};
      if (m.StampDistance < space) {
        ++m.StampDistance;
      } else {
        pen(p);
        m.StampDistance = 1;
      }
    });
    progress.ReportProgress(4, q);
  }
}

// The outline that follows then blends and measures its strongest change against the filled
// picture instead of the press-time one.
void CopyBackups(MainState& m) {
  m.BackupImage = m.DocImage;
  m.BackupMask = m.DocMask;
}

}  // namespace

// Example: box 0..10 × 0..4 gives W = 10, H = 4, centre (5, 2), r = 500, a = 10000, b = 100 / 16 ×
// 10000 = 62500. The walk starts at x = r / √a = 5, half the longer side. Squares use 64-bit
// products. A 0 × 0 box is valid: r = 0, and the walk visits only the centre.
EllipseParams EllipseFor(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  EllipseParams e;
  const int64_t W = int64_t{right} - left, H = int64_t{bottom} - top;
  e.cx = (static_cast<double>(left) + right) * 0.5;
  e.cy = (static_cast<double>(top) + bottom) * 0.5;
  if ((W == 0) != (H == 0)) return e;
  if (W == H) {
    e.r = static_cast<double>(W) * 100 * 0.5;
    e.a = e.b = 10000;
  } else if (H < W) {
    e.r = static_cast<double>(W) * 100 * 0.5;
    e.a = 10000;
    e.b = static_cast<double>(W * W) / static_cast<double>(H * H) * 10000;
  } else {
    e.r = static_cast<double>(H) * 100 * 0.5;
    e.a = static_cast<double>(H * H) / static_cast<double>(W * W) * 10000;
    e.b = 10000;
  }
  e.Valid = true;
  return e;
}

// The converted points are stored back before the Ready check, so StrokeFrom and StrokeTo are in
// image pixels even when nothing is drawn.
bool DrawStraightLine(MainState& m) {
  m.StrokeFrom = Conv(m, m.StrokeFrom);
  m.StrokeTo = Conv(m, m.StrokeTo);
  if (!Ready(m)) return true;
  ShapePen pen(m, m.ToolSharpStraight);
  pen.Walk(m.StrokeFrom, m.StrokeTo);
  return true;
}

// An exception from any walk is swallowed. The point list is cleared and true returned in every
// case. Fewer than two points draw nothing.
bool DrawFreehand(MainState& m, ProgressSink& progress) {
  try {
    const auto& pts = m.FreehandPoints;
    const int32_t n = static_cast<int32_t>(pts.size());
    if (Ready(m) && n >= 2) {
      ShapePen pen(m, m.ToolSharpFree);
      for (int32_t i = 0; i + 1 < n; ++i) {
        m.StrokeFrom = pts[static_cast<size_t>(i)];
        m.StrokeTo = pts[static_cast<size_t>(i) + 1];
        pen.Walk(m.StrokeFrom, m.StrokeTo);
        progress.ReportProgress(n - 1, i);
      }
    }
  } catch (...) {
  }
  m.FreehandPoints.clear();
  return true;
}

bool DrawSquareFrame(MainState& m, ProgressSink& progress) {
  const TPoint P = Conv(m, m.StrokeFrom), Q = Conv(m, m.StrokeTo);
  if (!Ready(m)) return true;
  SquareFrame(m, P, Q, progress);
  return true;
}

bool DrawSquareFill(MainState& m, ProgressSink& progress) {
  if (!Ready(m)) return true;
  SquareFill(m, progress);
  return true;
}

// P and Q are converted before SquareFill, because SquareFill overwrites StrokeFrom and StrokeTo
// with already converted corners; converting afterwards would convert them a second time.
bool DrawSquareFrameFill(MainState& m, ProgressSink& progress) {
  if (!Ready(m)) return true;
  const TPoint P = Conv(m, m.StrokeFrom), Q = Conv(m, m.StrokeTo);
  SquareFill(m, progress);
  CopyBackups(m);
  SquareFrame(m, P, Q, progress);
  return true;
}

// An invalid box returns false before Ready is consulted.
bool DrawCircleFrame(MainState& m, ProgressSink& progress) {
  const EllipseParams e = EllipseOf(m);
  if (!e.Valid) return false;
  if (!Ready(m)) return true;
  CircleFrame(m, e, progress);
  return true;
}

bool DrawCircleFill(MainState& m, ProgressSink&) {
  const EllipseParams e = EllipseOf(m);
  if (!e.Valid) return false;
  if (!Ready(m)) return true;
  CircleFill(m, e);
  return true;
}

bool DrawCircleFrameFill(MainState& m, ProgressSink& progress) {
  const EllipseParams e = EllipseOf(m);
  if (!e.Valid) return false;
  if (!Ready(m)) return true;
  CircleFill(m, e);
  CopyBackups(m);
  // The fill leaves StrokeFrom and StrokeTo unchanged, so this yields the same box as e.
  CircleFrame(m, EllipseOf(m), progress);
  return true;
}

// ---- Text stamp -------------------------------------------------------------------------------

namespace {
// Cache of the row-packed text tip, keyed by the tip's address and size. W = −1 forces a pack on
// first use.
struct PackedText {
  std::vector<int16_t> cells;
  const TTextTip* tip = nullptr;
  int32_t W = -1, H = -1;
};
PackedText& TextPacked() {
  static PackedText p;
  return p;
}
}  // namespace

// StrokeFrom takes the previous StrokeTo, so each call draws the segment from the last point to
// (x, y). Sizes clamp to 0..Size. With a zero size the walk still runs and advances StampDistance,
// but nothing is stamped.
void StampText(MainState& m, int32_t x, int32_t y) {
  const TFontToolSettings& r = m.ToolFontBrush;
  m.StrokeFrom = m.StrokeTo;
  m.StrokeTo = {x, y};
  m.StampRowFlag = 0;
  const int32_t W = ClampInt(r.TipWidth, 0, TTextTip::Size), H = ClampInt(r.TipHeight, 0, TTextTip::Size);
  const int32_t x0 = m.StrokeFrom.x, y0 = m.StrokeFrom.y;
  // Example: from (10, 10) to (20, 14) with W = 8, H = 6 gives (6, 7, 18, 10).
  m.DirtyRect = {std::min(x0, x) - W / 2, std::min(y0, y) - H / 2, std::abs(x - x0) + W, std::abs(y - y0) + H};
  PackedText& pk = TextPacked();
  // The tip is repacked at the start of a stroke (StampDistance ≥ 100000) or when the tip's
  // address or size differs from the cached one.
  if (m.StampDistance >= 100000 || pk.tip != r.Tip.get() || pk.W != W || pk.H != H) {
    pk.cells.resize(static_cast<size_t>(W) * H * 3);
    PackCells(r.Tip->Planes, TTextTip::Size, W, H, pk.cells.data());
    pk.tip = r.Tip.get();
    pk.W = W;
    pk.H = H;
  }
  PenStrokeSettings s;
  s.W = W;
  s.H = H;
  s.Space = r.Space;
  s.Trans = r.Trans;
  s.State = r.State;
  s.Rough = r.Rough;
  s.Mixup = r.Mixup;
  Stamp st;
  st.W = W;
  st.H = H;
  st.Trans = r.Trans;
  st.Packed = pk.cells.data();
  LaySource src;
  src.R = m.ColorPaintF.R;
  src.G = m.ColorPaintF.G;
  src.B = m.ColorPaintF.B;
  src.MaskGrey = m.ColorMaskF;
  // Unlike the shapes, the text spacing follows the automatic-spacing options.
  const int32_t spacing = StampSpacing(m, W, H, r.Space);
  const bool draw = W > 0 && H > 0;
  ShapeLineWalk(m, spacing, TPoint{x0, y0}, TPoint{x, y}, [&](TPoint p) {
    if (!draw) return;
    st.cx = p.x;
    st.cy = p.y;
    LayStamp(m, st, s, src);
  });
}

}  // namespace kavrin
