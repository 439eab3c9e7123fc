/*
 * Lifts the selected part of a document into a floating piece, reshapes it and draws it back, with
 * all shared state kept in MainState. LiftSelection keeps base copies of image and mask and builds
 * rest pictures without the piece. It also crops the selection's box into the FloatSrc and Float
 * pictures with their bounds, corners and offset. BuildTransformQuad turns the expand, incline and
 * distance settings into a quadrilateral: its non-render rounding gives the outline, and its
 * render rounding gives the picture made by a stretch and two warps. Drags wait in FloatMoveFrom
 * and FloatMoveTo until ApplyFloatMove, and ComposeFloating blends the piece over the rest
 * picture.
 */
#include "geometry/floating.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

#include "base/numeric.h"
#include "base/pixel.h"
#include "base/random.h"
#include "base/steady_rows.h"
#include "base/work_memory.h"

namespace kavrin {

namespace {

// States that take the piece out of the image, and states that take its selection out of the mask;
// the rest pictures and the compose both depend on them.
bool MovesImage(int32_t state) { return state == msMoveImageMask || state == msMoveImage; }
bool MovesMask(int32_t state) { return state == msMoveImageMask || state == msMoveMask; }

// Rest image and rest mask of the whole document from the base, for `state`, one pass over the rows.
void BuildRest(const Bitmap& baseImage, const Bitmap& baseMask, int32_t state, Bitmap& restImage, Bitmap& restMask,
               ProgressSink& sink) {
  const int32_t w = baseImage.Width(), h = baseImage.Height();
  restImage.SetSizeForOverwrite(w, h);
  // The rest mask takes the base mask's size while the rows are walked by the image height, so
  // both callers pass an image and a mask of one size.
  restMask.SetSizeForOverwrite(baseMask.Width(), baseMask.Height());
  // With a moving image, each pixel whose first mask byte is not 255 goes through Whiten with that
  // byte, and pixels at 255 stay as copied. With a moving mask, the rest mask is all 255.
  const bool whiten = MovesImage(state), clearMask = MovesMask(state);
  const size_t stride = baseImage.Stride();
  EveryRow(sink, h, [&](int32_t y) {
    uint8_t* row = restImage.ScanLine(y);
    std::memcpy(row, baseImage.ScanLine(y), stride);
    if (clearMask)
      std::memset(restMask.ScanLine(y), 255, restMask.Stride());
    else
      std::memcpy(restMask.ScanLine(y), baseMask.ScanLine(y), restMask.Stride());
    if (!whiten) return;
    const uint8_t* mrow = baseMask.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t m = mrow[3 * x];
      if (m == 255) continue;
      row[3 * x] = Whiten(row[3 * x], m);
      row[3 * x + 1] = Whiten(row[3 * x + 1], m);
      row[3 * x + 2] = Whiten(row[3 * x + 2], m);
    }
  });
}

// Writes FloatBounds right and bottom and FloatCorners for a quadrilateral of size w × h.
void WriteQuadGeometry(ToolGeometry& g, const TransformQuad& q) {
  // Left and top stay, while right, bottom and the corners follow the quadrilateral. Example: L
  // 10, T 20, w 5, h 4 give right 14 and bottom 23; TR (5, 0) becomes (14, 20) and BR (5, 4)
  // becomes (14, 23), so the far corners step back one pixel onto the last column and row.
  const int32_t L = g.FloatBounds[0], T = g.FloatBounds[1];
  g.FloatBounds[2] = L + q.w - 1;
  g.FloatBounds[3] = T + q.h - 1;
  g.FloatCorners[0] = {q.TL.x + L, q.TL.y + T};
  g.FloatCorners[1] = {q.BL.x + L, q.BL.y + T - 1};
  g.FloatCorners[2] = {q.TR.x + L - 1, q.TR.y + T};
  g.FloatCorners[3] = {q.BR.x + L - 1, q.BR.y + T - 1};
}

// One edge of the distance step: P and Q scaled about their midpoint by d percent.
void ScaleEdge(TPoint& p, TPoint& q, int32_t d, bool render) {
  const TPoint p0 = p, q0 = q;
  auto one = [&](int32_t pc, int32_t qc, int32_t& np, int32_t& nq) {
    if (render) {
      // Render rounding keeps the half length fractional and adds 0.1 before ToInt, while the
      // other branch truncates the half length first, so odd edges differ: pc 0 and qc 101 give a
      // half of 50.5 here and 50 there. With qc 100 and d 50 both give q 75 and p 25, so the
      // midpoint 50 stays.
      const double half = (static_cast<double>(qc) - pc) * 0.5;
      nq = ToInt(d * half * 0.01 + half + 0.1 + pc);
      np = ToInt(half - d * half * 0.01 + 0.1 + pc);
    } else {
      const int32_t half = static_cast<int32_t>((int64_t{qc} - pc) / 2);
      nq = ToInt(static_cast<double>(pc) + half + d * static_cast<double>(half) * 0.01);
      np = ToInt(static_cast<double>(pc) + half - d * static_cast<double>(half) * 0.01);
    }
  };
  one(p0.x, q0.x, p.x, q.x);
  one(p0.y, q0.y, p.y, q.y);
}

void ShiftX(TransformQuad& q, int32_t by) {
  for (TPoint* c : {&q.TL, &q.BL, &q.TR, &q.BR}) c->x += by;
}
void ShiftY(TransformQuad& q, int32_t by) {
  for (TPoint* c : {&q.TL, &q.BL, &q.TR, &q.BR}) c->y += by;
}

// The bilinear sampler of the render passes, for image and mask at once.
inline void Sample(const std::vector<const uint8_t*>& rows, int32_t ws, int32_t hs, int32_t ix, int32_t iy, double fx,
                   double fy, uint8_t* out) {
  // Missing right or bottom neighbours fall back to p00, as in BilinearSample, and ix and iy must
  // already lie on the plane. The blend is clamped to 0..255 before 0.5 is added and the value
  // truncated.
  const bool right = ix + 1 < ws, down = iy + 1 < hs;
  const uint8_t* p00 = rows[iy] + 3 * static_cast<size_t>(ix);
  const uint8_t* p10 = right ? p00 + 3 : p00;
  const uint8_t* p01 = down ? rows[iy + 1] + 3 * static_cast<size_t>(ix) : p00;
  const uint8_t* p11 = (right && down) ? p01 + 3 : p00;
  for (int c = 0; c < 3; ++c) {
    const double top = p00[c] * (1 - fx) + p10[c] * fx;
    const double bottom = p01[c] * (1 - fx) + p11[c] * fx;
    double v = (1 - fy) * top + fy * bottom;
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    out[c] = static_cast<uint8_t>(static_cast<int32_t>(v + 0.5));
  }
}

std::vector<const uint8_t*> Rows(const Bitmap& b) {
  std::vector<const uint8_t*> r(static_cast<size_t>(b.Height()));
  for (int32_t y = 0; y < b.Height(); ++y) r[static_cast<size_t>(y)] = b.ScanLine(y);
  return r;
}

// Pass 1: image and mask stretched from W × H to w × h.
void Stretch(const Bitmap& srcI, const Bitmap& srcM, int32_t w, int32_t h, Bitmap& outI, Bitmap& outM,
             ProgressSink& sink) {
  const int32_t W = srcI.Width(), H = srcI.Height();
  outI.SetSizeForOverwrite(w, h);
  outM.SetSizeForOverwrite(w, h);
  const auto ri = Rows(srcI), rm = Rows(srcM);
  std::vector<int32_t> ixs(static_cast<size_t>(w));
  std::vector<double> fxs(static_cast<size_t>(w));
  for (int32_t x = 0; x < w; ++x) {
    // The source position is x × W / w in double, product first. Its index is clamped but its
    // fraction is not. Example: W 4, w 8, x 3 give sx 1.5, index 1 and fraction 0.5. The columns
    // are computed once and shared by all rows.
    const double sx = static_cast<double>(x) * W / w;
    ixs[x] = ClampInt(ToInt(sx), 0, W - 1);
    fxs[x] = sx - ToInt(sx);
  }
  EveryRow(sink, h, [&](int32_t y) {
    const double sy = static_cast<double>(y) * H / h;
    const int32_t iy = ClampInt(ToInt(sy), 0, H - 1);
    const double fy = sy - ToInt(sy);
    uint8_t* oi = outI.ScanLine(y);
    uint8_t* om = outM.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      Sample(ri, W, H, ixs[x], iy, fxs[x], fy, oi + 3 * static_cast<size_t>(x));
      Sample(rm, W, H, ixs[x], iy, fxs[x], fy, om + 3 * static_cast<size_t>(x));
    }
  });
}

// Passes 2 and 3: the inverse bilinear map of the quadrilateral tl, bl, tr, br (image and mask,
// source and output w × h). Outside the quadrilateral the output is 255.
void Warp(const Bitmap& srcI, const Bitmap& srcM, TPoint tl, TPoint bl, TPoint tr, TPoint br, Bitmap& outI,
          Bitmap& outM, ProgressSink& sink) {
  const int32_t w = srcI.Width(), h = srcI.Height();
  outI.SetSizeForOverwrite(w, h);
  outM.SetSizeForOverwrite(w, h);
  const auto ri = Rows(srcI), rm = Rows(srcM);
  // e1 is the top edge, e2 the left edge and e3 how much the bottom edge differs from the top. In
  // the horizontal pass (tops at y 0, bottoms at h), e1y, e3y and k are 0, so v is y / h and u is
  // the distance from the row's left edge over that row's width.
  const double e1x = static_cast<double>(tr.x) - tl.x, e1y = static_cast<double>(tr.y) - tl.y;
  const double e2x = static_cast<double>(bl.x) - tl.x, e2y = static_cast<double>(bl.y) - tl.y;
  const double e3x = static_cast<double>(br.x) + tl.x - bl.x - tr.x;
  const double e3y = static_cast<double>(br.y) + tl.y - bl.y - tr.y;
  const double k = std::fabs(static_cast<double>(br.y) - bl.y);
  EveryRow(sink, h, [&](int32_t y) {
    uint8_t* oi = outI.ScanLine(y);
    uint8_t* om = outM.ScanLine(y);
    const double dy = static_cast<double>(y) - tl.y;
    for (int32_t x = 0; x < w; ++x) {
      const double dx = static_cast<double>(x) - tl.x;
      uint8_t* pi = oi + 3 * static_cast<size_t>(x);
      uint8_t* pm = om + 3 * static_cast<size_t>(x);
      bool inside = false;
      const double dv = e1x * e2y + dx * e3y + k;
      // A zero denominator leaves the pixel outside (255), as does a u or v beyond 0..1.
      if (dv != 0) {
        const double v = (e1x * dy - dx * e1y) / dv;
        const double du = e1x + e3x * v;
        if (du != 0) {
          const double u = (dx - e2x * v) / du;
          if (u >= 0 && u <= 1 && v >= 0 && v <= 1) {
            inside = true;
            // At u 1 the position is w, which is clamped onto column w − 1 with fraction 0, so no
            // pixel past the edge is read.
            const double sx = u * w, sy = v * h;
            const int32_t ix = ToInt(sx), iy = ToInt(sy);
            const double fx = sx - ix, fy = sy - iy;
            const int32_t cx = ClampInt(ix, 0, w - 1), cy = ClampInt(iy, 0, h - 1);
            Sample(ri, w, h, cx, cy, fx, fy, pi);
            Sample(rm, w, h, cx, cy, fx, fy, pm);
          }
        }
      }
      if (!inside) {
        pi[0] = pi[1] = pi[2] = 255;
        pm[0] = pm[1] = pm[2] = 255;
      }
    }
  });
}

}  // namespace

TransformQuad BuildTransformQuad(const TVarietySettings& s, int32_t width, int32_t height, bool render) {
  TransformQuad q;
  auto scale = [](int32_t pct, int32_t size) {
    // Percent of the source side in 64 bits, clamped to 1 .. INT32_MAX / 4; for example, 150
    // percent of 40 is 60.
    const int64_t v = int64_t{pct} * size / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(v, 1, INT32_MAX / 4));
  };
  const int32_t X = scale(s.ExpaW, width), Y = scale(s.ExpaH, height);
  q.TL = {0, 0};
  q.TR = {X, 0};
  q.BL = {0, Y};
  q.BR = {X, Y};
  // A positive incline shifts the named edge's two corners along it, and a negative one shifts the
  // opposite edge by its magnitude, so no coordinate goes below 0 here. Example: InclT −5 moves BL
  // and BR right by 5.
  if (s.InclT > 0) { q.TL.x += s.InclT; q.TR.x += s.InclT; } else { q.BL.x -= s.InclT; q.BR.x -= s.InclT; }
  if (s.InclB > 0) { q.BL.x += s.InclB; q.BR.x += s.InclB; } else { q.TL.x -= s.InclB; q.TR.x -= s.InclB; }
  if (s.InclL > 0) { q.TL.y += s.InclL; q.BL.y += s.InclL; } else { q.TR.y -= s.InclL; q.BR.y -= s.InclL; }
  if (s.InclR > 0) { q.TR.y += s.InclR; q.BR.y += s.InclR; } else { q.TL.y -= s.InclR; q.BL.y -= s.InclR; }
  // Distance scales an edge about its midpoint. When a checked corner falls below 0, the whole
  // quadrilateral shifts back so that corner sits at 0. Each step checks only its listed corners:
  // TL for top and left, BL.x for bottom, TR.y for right.
  if (s.DistT != 100) {
    ScaleEdge(q.TL, q.TR, s.DistT, render);
    if (q.TL.x < 0) ShiftX(q, -q.TL.x);
    if (q.TL.y < 0) ShiftY(q, -q.TL.y);
  }
  if (s.DistB != 100) {
    ScaleEdge(q.BL, q.BR, s.DistB, render);
    if (q.BL.x < 0) ShiftX(q, -q.BL.x);
  }
  if (s.DistL != 100) {
    ScaleEdge(q.TL, q.BL, s.DistL, render);
    if (q.TL.x < 0) ShiftX(q, -q.TL.x);
    if (q.TL.y < 0) ShiftY(q, -q.TL.y);
  }
  if (s.DistR != 100) {
    ScaleEdge(q.TR, q.BR, s.DistR, render);
    if (q.TR.y < 0) ShiftY(q, -q.TR.y);
  }
  // A degenerate quadrilateral still gets a box of one pixel, so the picture is never empty.
  q.w = AtLeast1(std::max(q.TR.x, q.BR.x));
  q.h = AtLeast1(std::max(q.BL.y, q.BR.y));
  return q;
}

bool LiftSelection(MainState& m, ProgressSink& sink) {
  // Without a mask, or when image and mask differ in size, nothing is lifted and the state stays
  // unchanged.
  if (m.MaskState == mdNoMask) return false;
  const Bitmap& img = m.DocImage;
  const Bitmap& mask = m.DocMask;
  const int32_t W = img.Width(), H = img.Height();
  if (W <= 0 || H <= 0 || mask.Width() != W || mask.Height() != H) return false;
  // The selected pixels' columns per row (−1: none), found in bands, then the box.
  std::vector<int32_t> first(static_cast<size_t>(H)), last(static_cast<size_t>(H));
  // A pixel counts as selected when its first mask byte is not 255. Each row writes only its own
  // slots for the first and last such column, so the bands share nothing.
  EveryRowQuiet(H, [&](int32_t y) {
    const uint8_t* row = mask.ScanLine(y);
    int32_t a = -1, b = -1;
    for (int32_t x = 0; x < W; ++x)
      if (row[3 * x] != 255) {
        if (a < 0) a = x;
        b = x;
      }
    first[static_cast<size_t>(y)] = a;
    last[static_cast<size_t>(y)] = b;
  });
  // The box starts inverted so that the first selected row sets it; a single selected pixel at (4,
  // 7) gives the box 4, 7, 4, 7.
  int32_t left = W - 1, top = H - 1, right = 0, bottom = 0;
  bool any = false;
  for (int32_t y = 0; y < H; ++y) {
    if (first[static_cast<size_t>(y)] < 0) continue;
    any = true;
    left = std::min(left, first[static_cast<size_t>(y)]);
    right = std::max(right, last[static_cast<size_t>(y)]);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  if (!any) return false;  // a stale mask state: keep the floating selection as it is

  // The base copies, rest pictures and crops are all built before anything in m changes.
  Bitmap baseImage, baseMask, restImage, restMask;
  CopyPictureInto(img, baseImage);
  CopyPictureInto(mask, baseMask);
  const int32_t state = m.ToolVarietyAll.State;
  BuildRest(baseImage, baseMask, state, restImage, restMask, sink);
  const int32_t w = right - left + 1, h = bottom - top + 1;
  Bitmap cropImage, cropMask;
  cropImage.SetSizeForOverwrite(w, h);
  cropMask.SetSizeForOverwrite(w, h);
  {
    // Both crops in the one pass over the box's rows.
    const size_t bytes = cropImage.Stride(), off = static_cast<size_t>(left) * 3;
    // The crop takes every pixel of the box, selected or not, and the cropped mask carries which
    // ones are selected.
    EveryRow(sink, h, [&](int32_t r) {
      std::memcpy(cropImage.ScanLine(r), baseImage.ScanLine(top + r) + off, bytes);
      std::memcpy(cropMask.ScanLine(r), baseMask.ScanLine(top + r) + off, bytes);
    });
  }

  m.LiftBaseImage = std::move(baseImage);
  m.LiftBaseMask = std::move(baseMask);
  m.LiftRestImage = std::move(restImage);
  m.LiftRestMask = std::move(restMask);
  // FloatSrc keeps an untouched copy of the crop as the source of every later render; FloatImage
  // and FloatMask are what the compose draws and what renders replace.
  CopyPictureInto(cropImage, m.FloatSrcImage);
  m.FloatImage = std::move(cropImage);
  CopyPictureInto(cropMask, m.FloatSrcMask);
  m.FloatMask = std::move(cropMask);
  m.FloatBounds = {left, top, right, bottom};
  m.FloatCorners = {TPoint{left, top}, TPoint{left, bottom}, TPoint{right, top}, TPoint{right, bottom}};
  // The offset maps document to piece: document x is piece x + offset.x, so column left is piece
  // column 0.
  m.FloatOffset = {-left, -top};
  return true;
}

void ApplyMoveState(MainState& m, ProgressSink& sink) {
  // Rebuilds the rest pictures from the kept base when the move state changes, leaving the piece
  // as it is; without a base of matching sizes it does nothing.
  if (m.LiftBaseImage.Empty() || m.LiftBaseMask.Width() != m.LiftBaseImage.Width() ||
      m.LiftBaseMask.Height() != m.LiftBaseImage.Height())
    return;
  Bitmap restImage, restMask;
  BuildRest(m.LiftBaseImage, m.LiftBaseMask, m.ToolVarietyAll.State, restImage, restMask, sink);
  m.LiftRestImage = std::move(restImage);
  m.LiftRestMask = std::move(restMask);
}

void ComputeTransformQuad(MainState& m) {
  // The outline uses the non-render rounding; a rendered piece later writes the render rounding's
  // geometry through TakeRenderedPiece.
  const TransformQuad q = BuildTransformQuad(m.ToolVarietyAll, m.FloatSrcImage.Width(), m.FloatSrcImage.Height(), false);
  WriteQuadGeometry(m, q);
}

RenderedPiece RenderFloating(const MainState& m, ProgressSink& sink) {
  RenderedPiece out;
  const Bitmap& srcI = m.FloatSrcImage;
  const Bitmap& srcM = m.FloatSrcMask;
  // A missing or mismatched source gives a result with ok false, which TakeRenderedPiece ignores.
  if (srcI.Empty() || srcM.Width() != srcI.Width() || srcM.Height() != srcI.Height()) return out;
  const TransformQuad q = BuildTransformQuad(m.ToolVarietyAll, srcI.Width(), srcI.Height(), true);
  const int32_t w = q.w, h = q.h;
  Bitmap sI, sM, hI, hM;
  // Stretch to the box w × h, warp with only the corners' x (rows at 0 and h), then warp that with
  // only their y (columns at 0 and w); each warp writes 255 outside the quadrilateral.
  Stretch(srcI, srcM, w, h, sI, sM, sink);
  Warp(sI, sM, {q.TL.x, 0}, {q.BL.x, h}, {q.TR.x, 0}, {q.BR.x, h}, hI, hM, sink);
  // Freed before the last pass, so at most two pairs of w × h pictures are held at once.
  sI = Bitmap();
  sM = Bitmap();
  Warp(hI, hM, {0, q.TL.y}, {0, q.BL.y}, {w, q.TR.y}, {w, q.BR.y}, out.image, out.mask, sink);
  out.quad = q;
  out.ok = true;
  return out;
}

void TakeRenderedPiece(MainState& m, RenderedPiece&& r) {
  // A failed render leaves the piece and its geometry as they were.
  if (!r.ok) return;
  m.FloatImage = std::move(r.image);
  m.FloatMask = std::move(r.mask);
  WriteQuadGeometry(m, r.quad);
}

void RenderTransform(MainState& m, ProgressSink& sink) { TakeRenderedPiece(m, RenderFloating(m, sink)); }

void ApplyFloatMove(MainState& m) {
  // Applies the pending drag To − From: the bounds and corners move by it and the offset moves the
  // other way. Example: From (10, 10) and To (15, 12) move the piece 5 right and 2 down. From and
  // To are not reset here.
  const TPoint d{m.FloatMoveTo.x - m.FloatMoveFrom.x, m.FloatMoveTo.y - m.FloatMoveFrom.y};
  m.FloatOffset.x -= d.x;
  m.FloatOffset.y -= d.y;
  m.FloatBounds[0] += d.x;
  m.FloatBounds[2] += d.x;
  m.FloatBounds[1] += d.y;
  m.FloatBounds[3] += d.y;
  for (TPoint& c : m.FloatCorners) {
    c.x += d.x;
    c.y += d.y;
  }
}

bool ComposeFloating(const MainState& m, Bitmap& outI, Bitmap& outM, ProgressSink& sink) {
  const Bitmap& rest = m.LiftRestImage;
  const Bitmap& restMask = m.LiftRestMask;
  const int32_t W = rest.Width(), H = rest.Height();
  if (W <= 0 || H <= 0 || restMask.Width() != W || restMask.Height() != H) return false;
  const int32_t state = m.ToolVarietyAll.State;
  const int32_t mode = m.ToolVarietyAll.Mixup, trans = m.ToolVarietyAll.Trans;
  const Bitmap& fI = m.FloatImage;
  const Bitmap& fM = m.FloatMask;
  const bool piece = !fI.Empty() && fM.Width() == fI.Width() && fM.Height() == fI.Height();
  const int32_t FW = piece ? fI.Width() : 0, FH = piece ? fI.Height() : 0;

  const int64_t ox = m.FloatOffset.x, oy = m.FloatOffset.y;
  // Columns x0 .. x1 − 1 and rows yTop .. yEnd − 1 are the document pixels the piece covers,
  // clamped to the document, and within them x + ox and y + oy always fall inside the piece.
  const int32_t x0 = static_cast<int32_t>(std::clamp<int64_t>(-ox, 0, W));
  const int32_t x1 = static_cast<int32_t>(std::clamp<int64_t>(-ox + FW, 0, W));
  // The document rows the piece covers: yTop .. yEnd − 1 (none when the piece lies outside).
  const int32_t yTop = static_cast<int32_t>(std::clamp<int64_t>(-oy, 0, H));
  const int32_t yEnd = x0 < x1 ? static_cast<int32_t>(std::clamp<int64_t>(-oy + FH, yTop, H)) : yTop;
  // Only states numbered up to msCopyImage mix the piece's colours in before the blend; the others
  // blend the rest pixel with itself.
  const bool tintsImage = state <= msCopyImage, clearMask = MovesMask(state);
  // Dot noise draws once per piece pixel, row after row: each row starts where the rows above it
  // leave the shared generator.
  const bool draws = BlendModeDraws(mode);
  // Each row's generator starts (y − yTop) × span draws past the starting state, so parallel rows
  // draw the same noise as one thread would; with span 10, the fourth covered row starts after 30
  // draws. The shared state is moved past all draws at the end.
  const uint64_t span = static_cast<uint64_t>(x1 - x0), start = RandomGetState();
  outI.SetSizeForOverwrite(W, H);
  outM.SetSizeForOverwrite(W, H);
  const size_t stride = rest.Stride();
  EveryRow(sink, H, [&](int32_t y) {
    // Outside the piece the document is the rest image, and the mask 255 or the rest mask.
    uint8_t* irow = outI.ScanLine(y);
    uint8_t* mrow = outM.ScanLine(y);
    const uint8_t* rrow = rest.ScanLine(y);
    const uint8_t* rmrow = restMask.ScanLine(y);
    std::memcpy(irow, rrow, stride);
    if (clearMask)
      std::memset(mrow, 255, stride);
    else
      std::memcpy(mrow, rmrow, stride);
    if (y < yTop || y >= yEnd) return;
    RowRandom rnd{draws ? RandomStateAfter(start, static_cast<uint64_t>(y - yTop) * span) : 0};
    const int32_t fy = static_cast<int32_t>(y + oy);
    const uint8_t* frow = fI.ScanLine(fy);
    const uint8_t* fmrow = fM.ScanLine(fy);
    for (int32_t x = x0; x < x1; ++x) {
      const size_t di = 3 * static_cast<size_t>(x);
      const size_t fi = 3 * static_cast<size_t>(x + ox);
      const uint8_t* r = rrow + di;
      const uint8_t* f = frow + fi;
      const uint8_t* fm = fmrow + fi;
      const int32_t O = fm[0];
      uint8_t n[3];
      for (int c = 0; c < 3; ++c)
        n[c] = tintsImage ? static_cast<uint8_t>((O * r[c] + (255 - O) * f[c]) / 255) : r[c];
      int32_t gb = r[0], gg = r[1], gr = r[2];
      // The bytes go in reversed, last byte first, and the result comes back in gr, gg, gb.
      BlendPixelWithDraw(mode, trans, draws ? rnd.Next() : 0, n[2], n[1], n[0], gr, gg, gb);
      const uint8_t g[3] = {static_cast<uint8_t>(gb), static_cast<uint8_t>(gg), static_cast<uint8_t>(gr)};
      // The blend result is weighted by O again: O 128, rest 200 and result 100 give (128 × 200 +
      // 127 × 100) / 255 = 150.
      for (int c = 0; c < 3; ++c) irow[di + c] = static_cast<uint8_t>((O * r[c] + (255 - O) * g[c]) / 255);
      const uint8_t* rm = rmrow + di;
      // Move states take the piece's mask, copy states take the per-channel minimum of rest mask
      // and piece mask, and the other states keep the rest mask.
      switch (state) {
        case msMoveImageMask:
        case msMoveMask:
          std::memcpy(mrow + di, fm, 3);
          break;
        case msCopyImageMask:
        case msCopyMask:
          for (int c = 0; c < 3; ++c) mrow[di + c] = std::min(rm[c], fm[c]);
          break;
        default:
          break;  // the rest mask, already there
      }
    }
  });
  if (draws) RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(yEnd - yTop) * span));
  return true;
}

void CompositeFloating(MainState& m, ProgressSink& sink) {
  // The pending move is applied first and stays applied even when the compose fails.
  ApplyFloatMove(m);
  Bitmap image, mask;
  if (!ComposeFloating(m, image, mask, sink)) return;
  TakeComposite(m, std::move(image), std::move(mask));
}

void TakeComposite(MainState& m, Bitmap&& image, Bitmap&& mask) {
  m.DocImage = std::move(image);
  m.DocMask = std::move(mask);
  // Marks the picture for a content redraw and asks for an undo step.
  m.RedrawKind = rkContent;
  m.UndoRequest = urPush;
}

void WhitenByMask(Bitmap& image, const Bitmap& mask) {
  // Unlike BuildRest, every pixel goes through Whiten, including those at 255; mismatched sizes
  // leave the image untouched.
  if (mask.Width() != image.Width() || mask.Height() != image.Height()) return;
  EveryRowQuiet(image.Height(), [&](int32_t y) {
    uint8_t* row = image.ScanLine(y);
    const uint8_t* mrow = mask.ScanLine(y);
    for (int32_t x = 0; x < image.Width(); ++x) {
      const uint8_t mv = mrow[3 * x];
      for (int c = 0; c < 3; ++c) row[3 * x + c] = Whiten(row[3 * x + c], mv);
    }
  });
}

// ---- Handles ----

int16_t HitTransformHandle(int16_t toolCode, const std::array<TPoint, 4>& screenCorners, TPoint p) {
  // Codes in handle order: the corners are 11 to 14 and the side midpoints 21 to 24.
  static constexpr std::array<int16_t, 8> kCodes{11, 12, 13, 14, 21, 22, 23, 24};
  const auto pts = HandlePoints(screenCorners);
  // The first handle within kHandleTolerance on both axes wins, so where handles overlap a corner
  // beats a midpoint. Tools other than 1101 skip the corners, and 0 means no handle was hit.
  for (size_t i = FirstHandleOf(toolCode); i < pts.size(); ++i)
    if (std::abs(pts[i].x - p.x) <= kHandleTolerance && std::abs(pts[i].y - p.y) <= kHandleTolerance) return kCodes[i];
  return 0;
}

HandleRelease ReleaseTransformHandle(MainState& m, int16_t toolCode, int16_t handle, TPoint release) {
  TVarietySettings s = m.ToolVarietyAll;
  const int32_t dx = release.x - m.FloatMoveFrom.x, dy = release.y - m.FloatMoveFrom.y;
  // W0 and H0 are the bound spans (width and height minus one), the denominators of the expand
  // scaling.
  const int32_t W0 = m.FloatBounds[2] - m.FloatBounds[0], H0 = m.FloatBounds[3] - m.FloatBounds[1];
  const auto& fc = m.FloatCorners;
  const TPoint TL = fc[0], BL = fc[1], TR = fc[2], BR = fc[3];
  bool divByZero = false;
  // pct × num / den in floating point, truncated, at least 1.
  auto scaled = [&](int32_t pct, int64_t num, int64_t den) {
    // A zero-length span turns the release into a plain move instead of a resize.
    if (den == 0) {
      divByZero = true;
      return pct;
    }
    return AtLeast1(ToInt(static_cast<double>(pct) * static_cast<double>(num) / static_cast<double>(den)));
  };
  // Which coordinate of the new geometry must keep its place: 0 none, per axis.
  enum Anchor { None, Right, Bottom, RightBottom, BLx, TLx, TRy, TLy };
  Anchor anchor = None;
  if (toolCode == 1101) {
    const bool leftSide = handle == 11 || handle == 12 || handle == 23;
    const bool rightSide = handle == 13 || handle == 14 || handle == 24;
    const bool topSide = handle == 11 || handle == 13 || handle == 21;
    const bool bottomSide = handle == 12 || handle == 14 || handle == 22;
    // Each side scales its axis by the span after the drag over the span before. Example: ExpaW
    // 100, W0 99 and a right handle dragged 33 give 100 × 132 / 99 = 133.3, so 133.
    if (leftSide) s.ExpaW = scaled(s.ExpaW, int64_t{W0} - dx, W0);
    if (rightSide) s.ExpaW = scaled(s.ExpaW, int64_t{W0} + dx, W0);
    if (topSide) s.ExpaH = scaled(s.ExpaH, int64_t{H0} - dy, H0);
    if (bottomSide) s.ExpaH = scaled(s.ExpaH, int64_t{H0} + dy, H0);
    // Handle 11 holds the right and bottom, other left-side handles hold the right, and other
    // top-side handles hold the bottom; right and bottom handles grow away from the fixed left and
    // top.
    anchor = handle == 11 ? RightBottom : (leftSide ? Right : (topSide ? Bottom : None));
  } else if (toolCode == 1102) {
    switch (handle) {
      case 21: s.InclT += dx; anchor = BLx; break;
      case 22: s.InclB += dx; anchor = TLx; break;
      case 23: s.InclL += dy; anchor = TRy; break;
      case 24: s.InclR += dy; anchor = TLy; break;
      default: break;
    }
  } else if (toolCode == 1103) {
    switch (handle) {
      // Distance scales by the edge length minus twice the drag, over the length; for example,
      // DistT 100, a top edge of 100 and dx 10 give 80.
      case 21: s.DistT = scaled(s.DistT, int64_t{TR.x} - TL.x - 2 * int64_t{dx}, int64_t{TR.x} - TL.x); anchor = BLx; break;
      case 22: s.DistB = scaled(s.DistB, int64_t{BR.x} - BL.x - 2 * int64_t{dx}, int64_t{BR.x} - BL.x); anchor = TLx; break;
      case 23: s.DistL = scaled(s.DistL, int64_t{BL.y} - TL.y - 2 * int64_t{dy}, int64_t{BL.y} - TL.y); anchor = TRy; break;
      case 24: s.DistR = scaled(s.DistR, int64_t{BR.y} - TR.y - 2 * int64_t{dy}, int64_t{BR.y} - TR.y); anchor = TLy; break;
      default: break;
    }
  }
  // The settings stay unchanged and the release is taken as a move to the release point.
  if (divByZero) {
    m.FloatMoveTo = release;
    return HandleRelease::Move;
  }
  // The render uses its own rounding: both quadrilaterals must stay within the limits.
  const int32_t sw = m.FloatSrcImage.Width(), sh = m.FloatSrcImage.Height();
  // Both roundings are checked because they can give different sizes; a result that is too large
  // changes nothing in m.
  for (bool render : {false, true}) {
    const TransformQuad q = BuildTransformQuad(s, sw, sh, render);
    const bool tooLarge = q.w > kFloatSideMax || q.h > kFloatSideMax || int64_t{q.w} * q.h > kFloatPixelsMax;
    if (tooLarge) return HandleRelease::TooLarge;
  }
  const auto oldBounds = m.FloatBounds;
  const auto oldCorners = m.FloatCorners;
  m.ToolVarietyAll = s;
  ComputeTransformQuad(m);
  const auto& nb = m.FloatBounds;
  const auto& nc = m.FloatCorners;
  TPoint from{0, 0};
  // From holds how far the anchored coordinate moved. With To at (0, 0), the next ApplyFloatMove
  // shifts the piece by −from and puts it back. Example: a Right anchor whose right bound goes
  // from 120 to 150 gives from.x 30, and the move takes the piece 30 to the left.
  switch (anchor) {
    case Right: from.x = nb[2] - oldBounds[2]; break;
    case Bottom: from.y = nb[3] - oldBounds[3]; break;
    case RightBottom: from = {nb[2] - oldBounds[2], nb[3] - oldBounds[3]}; break;
    case BLx: from.x = nc[1].x - oldCorners[1].x; break;
    case TLx: from.x = nc[0].x - oldCorners[0].x; break;
    case TRy: from.y = nc[2].y - oldCorners[2].y; break;
    case TLy: from.y = nc[0].y - oldCorners[0].y; break;
    case None: break;
  }
  m.FloatMoveFrom = from;
  m.FloatMoveTo = {0, 0};
  return HandleRelease::Render;
}

}  // namespace kavrin
