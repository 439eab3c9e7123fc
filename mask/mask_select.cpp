/*
 * Implements the canvas mask services, each of which builds a 256-entry level table and passes the
 * mask bytes inside a shape through it. The rectangle, ellipse and lasso first find, per row,
 * which columns belong to the shape. The ellipse does this with a midpoint walk, and the lasso
 * with an outline drawn into BackupMask that is later flood-filled from outside. The colour tools
 * compare the BackupImage pixels with the clicked reference and keep one table per mean distance.
 * InstallMaskEngines registers the services, together with the two trim services, in the canvas
 * engine table.
 */
#include "mask/mask_select.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/numeric.h"
#include "mask/mask_trim.h"
#include "tools/canvas_controller.h"
#include "tools/canvas_coords.h"
#include "tools/flood_fill.h"

namespace kavrin {

namespace {

uint8_t Clamp255(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Each progress report is followed at once by a pump.
void Report(MainState& m, int32_t total, int32_t current) {
  m.Sink().ReportProgress(total, current);
  m.Sink().Pump();
}

// Applies a level table to the pixels x0..x1 (inclusive) of a mask row, all three bytes.
void CombineRun(uint8_t* row, int32_t x0, int32_t x1, const LevelTable& t) {
  // The run works on bytes, three per pixel. For example, x0 = 2 and x1 = 4 cover bytes 6 .. 14.
  uint8_t* p = row + static_cast<size_t>(x0) * 3;
  uint8_t* const end = row + static_cast<size_t>(x1 + 1) * 3;
  for (; p < end; ++p) *p = t[*p];
}

// The ordered image rectangle of two screen points.
struct ImageBox {
  int32_t left, top, right, bottom;
};
// Both stroke points are converted and then ordered, so either drag direction gives the same box.
// The box may lie partly outside the picture, and callers clip it.
ImageBox BoxOf(const MainState& m) {
  const TPoint a = ScreenToImage(m.StrokeFrom, m.Zoom, m.ScrollOffset);
  const TPoint b = ScreenToImage(m.StrokeTo, m.Zoom, m.ScrollOffset);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

const TMaskColorSettings& ColorSettings(const MainState& m, bool near) { return near ? m.ToolMaskNear : m.ToolMaskIdentical; }

// The colour tools' matcher against the reference colour, with the level table of each mean
// distance m = 0..Range.
struct ColorMatch {
  int32_t b0, g0, r0, range;
  std::vector<LevelTable> levels;  // by mean distance

  ColorMatch(const uint8_t* ref, const TMaskColorSettings& s)
      : b0(ref[0]), g0(ref[1]), r0(ref[2]), range(s.Range < 1 ? 0 : s.Range) {
    // A matching pixel's mean distance cannot exceed Range or 255, so min(range, 255) + 1 tables
    // cover every index Distance returns.
    const int32_t top = std::min(range, 255);
    levels.reserve(static_cast<size_t>(top) + 1);
    for (int32_t d = 0; d <= top; ++d)
      levels.push_back(CombineColorLevel(WeightedLevel(d, s.Range, s.Count, s.Fade), s.Mixup));
  }
  // The mean distance of a matching pixel, or −1.
  int32_t Distance(const uint8_t* p) const {
    // For example, a reference of (100, 100, 100), a pixel of (110, 95, 100) and Range 10 give
    // differences 10, 5 and 0. All three are within range, so the distance is 15 / 3 = 5.
    const int32_t db = std::abs(p[0] - b0), dg = std::abs(p[1] - g0), dr = std::abs(p[2] - r0);
    if (db > range || dg > range || dr > range) return -1;
    return (dr + dg + db) / 3;
  }
};

// The reference pixel of a colour click, or nullptr when the click lies outside the picture or
// the mask does not cover the picture.
const uint8_t* Reference(const MainState& m) {
  const Bitmap& img = m.BackupImage;
  const TPoint p = m.StrokeFrom;
  // The services index the picture and the mask with the same coordinates, so a mask of another
  // size yields no reference.
  if (img.Empty() || m.DocMask.Width() != img.Width() || m.DocMask.Height() != img.Height()) return nullptr;
  if (p.x < 0 || p.y < 0 || p.x >= img.Width() || p.y >= img.Height()) return nullptr;
  return img.Pixel(p.x, p.y);
}

}  // namespace

// For example, in difference mode with n = 100, v = 0 gives 100, v = 255 gives 0, and v = 55 gives
// 20000 / 255 = 78.
LevelTable CombineLevel(int32_t n, int32_t mixup) {
  LevelTable t{};
  for (int32_t v = 0; v < 256; ++v) {
    int32_t r = v;
    if (mixup == mcDecrease)
      r = v - n;
    else if (mixup == mcIncrease)
      r = v + n;
    else if (mixup == mcDifference)
      r = n * (255 - v) / 255;
    t[static_cast<size_t>(v)] = Clamp255(r);
  }
  return t;
}

// Here a is in hundredths of a level, so a / 100 truncates. 25500 = 255 × 100 removes both scales,
// so a = 25500 with v = 0 gives 255.
LevelTable CombineColorLevel(int32_t a, int32_t mixup) {
  LevelTable t{};
  for (int32_t v = 0; v < 256; ++v) {
    int32_t r = v;
    if (mixup == mcDecrease)
      r = v - a / 100;
    else if (mixup == mcIncrease)
      r = v + a / 100;
    else if (mixup == mcDifference)
      r = static_cast<int32_t>(int64_t{255 - v} * a / 25500);
    t[static_cast<size_t>(v)] = Clamp255(r);
  }
  return t;
}

int32_t WeightedLevel(int32_t m, int32_t range, int32_t count, int32_t fade) {
  if (range < 1) return 100 * count;  // only the exact colour matches (m = 0)
  // For example, range 10, m = 5, count 200 and fade 50 give 100 × 50 + 50 × 200 = 15000, which
  // raises a byte by 150. At m = 0 the result is always 100 × count. At fade 100 the level falls
  // linearly to 0 at m = range, and at fade 0 it stays flat.
  return ((range - m) * count / range) * fade + (100 - fade) * count;
}

// ---- Rectangle and ellipse ----------------------------------------------------------------------

void MaskSquare(MainState& m) {
  Bitmap& mask = m.DocMask;
  if (mask.Empty()) return;
  const int32_t w = mask.Width(), h = mask.Height();
  ImageBox b = BoxOf(m);
  int32_t right, bottom;  // exclusive
  // For example, a box of columns 2 .. 5 marks columns 2 .. 5 with code 1211 but 2 .. 4 with code
  // 1212. The min with w − 1 keeps the inclusive case inside the picture.
  if (m.ToolCode == 1212) {
    right = std::min(b.right, w);
    bottom = std::min(b.bottom, h);
  } else {
    right = std::min(b.right, w - 1) + 1;
    bottom = std::min(b.bottom, h - 1) + 1;
  }
  const int32_t left = std::max(b.left, 0), top = std::max(b.top, 0);
  if (left >= right || top >= bottom) return;  // an empty rectangle changes nothing
  const LevelTable t = CombineLevel(m.ToolMaskSquare.Count, m.ToolMaskSquare.Mixup);
  for (int32_t y = top; y < bottom; ++y) {
    CombineRun(mask.ScanLine(y), left, right - 1, t);
    Report(m, bottom, y);
  }
}

void MaskCircle(MainState& m) {
  Bitmap& mask = m.DocMask;
  if (mask.Empty()) return;
  const int32_t iw = mask.Width(), ih = mask.Height();
  const ImageBox b = BoxOf(m);
  const double W = static_cast<double>(b.right) - b.left + 1, H = static_cast<double>(b.bottom) - b.top + 1;
  const double cx = W * 0.5, cy = H * 0.5;
  // The ellipse is P·x² + Q·y² = R², with half-axes W / 2 and H / 2. For example, a 20 × 10 box
  // gives Q = 40000 and R = 1000, so x starts at 1000 / 100 = 10 and y can reach 1000 / 200 = 5.
  double P = 10000, Q = 10000, R;
  if (W == H) {
    R = 50 * W;
  } else if (W > H) {
    Q = 10000 * (W * W) / (H * H);
    R = 50 * W;
  } else {
    P = 10000 * (H * H) / (W * W);
    R = 50 * H;
  }
  const double sp = std::sqrt(P);
  double x = R / sp, y = 0;
  // d1 and d2 are the walk's decision terms. Each branch below updates them for the step it takes:
  // y alone, x alone, or both.
  double d1 = -2 * sp * R + P + 2 * Q, d2 = -4 * sp * R + 2 * P + Q;

  // The marked columns of each image row: every span of the walk is centred on the box, so the
  // spans of one row nest and the widest one is the row's part of the ellipse.
  std::vector<int32_t> lo(static_cast<size_t>(ih), INT32_MAX), hi(static_cast<size_t>(ih), INT32_MIN);
  auto mark = [&](double rowPos, double half) {
    const int64_t row = int64_t{b.top} + ToInt(rowPos);
    if (row < 0 || row >= ih) return;
    // i runs over the integers from −trunc(x) while i < x; i + cx >= 0, so the columns are
    // consecutive from left + trunc(cx − trunc(x)) to left + trunc(cx + last i).
    const double first = -static_cast<double>(ToInt(half));
    const double last = std::ceil(half) - 1;
    if (last < first) return;
    const int64_t c0 = int64_t{b.left} + ToInt(first + cx), c1 = int64_t{b.left} + ToInt(last + cx);
    const int64_t a = std::max<int64_t>(c0, 0), z = std::min<int64_t>(c1, iw - 1);
    if (a > z) return;
    const size_t r = static_cast<size_t>(row);
    lo[r] = std::min(lo[r], static_cast<int32_t>(a));
    hi[r] = std::max(hi[r], static_cast<int32_t>(z));
  };
  while (x > 0) {
    // Each step marks one row of the lower half, shifted by half a row, and one row of the upper
    // half, each spanning ±x around the centre. The walk ends when x reaches 0.
    mark(cy + y - 0.5, x);
    mark(cy - y, x);
    if (d1 < 0) {
      y = y + 1;
      d1 = d1 + 4 * Q * y + 2 * Q;
      d2 = d2 + 4 * Q * y;
    } else if (d2 > 0) {
      x = x - 1;
      d1 = d1 - 4 * P * x;
      d2 = d2 - (4 * P * x - 2 * P);
    } else {
      x = x - 1;
      y = y + 1;
      d1 = d1 + (4 * Q * y - 4 * P * x) + 2 * Q;
      d2 = d2 + (4 * Q * y - 4 * P * x) + 2 * P;
    }
  }
  // The mask is changed only after the walk, so rows are written once, with their widest span.
  const LevelTable t = CombineLevel(m.ToolMaskCircle.Count, m.ToolMaskCircle.Mixup);
  for (int32_t r = 0; r < ih; ++r)
    if (lo[static_cast<size_t>(r)] <= hi[static_cast<size_t>(r)])
      CombineRun(mask.ScanLine(r), lo[static_cast<size_t>(r)], hi[static_cast<size_t>(r)], t);
}

// ---- Lasso --------------------------------------------------------------------------------------

void ClearLassoMask(MainState& m) {
  // The buffer is reallocated only when the size differs, and the fill to 255 means no outline
  // pixel remains.
  if (m.BackupMask.Width() != m.DocMask.Width() || m.BackupMask.Height() != m.DocMask.Height())
    m.BackupMask.SetSize(m.DocMask.Width(), m.DocMask.Height());
  m.BackupMask.Fill(255, 255, 255);
}

void LassoSegment(MainState& m, int32_t x, int32_t y) {
  m.StrokeFrom = m.StrokeTo;
  m.StrokeTo = {x, y};
  Bitmap& out = m.BackupMask;
  // Writes stay inside both the outline buffer and the picture.
  const int32_t w = std::min(out.Width(), m.ImageWidth), h = std::min(out.Height(), m.ImageHeight);
  if (w <= 0 || h <= 0) return;
  // The endpoints are held in int64 so that the differences cannot overflow.
  const int64_t fx = m.StrokeFrom.x, fy = m.StrokeFrom.y, tx = x, ty = y;
  int64_t dx = std::llabs(tx - fx), dy = std::llabs(ty - fy);
  const int64_t sx = tx >= fx ? 1 : -1, sy = ty >= fy ? 1 : -1;
  int64_t px = fx, py = fy;
  auto plot = [&] {
    const int64_t cxp = std::clamp<int64_t>(px, 0, w - 1), cyp = std::clamp<int64_t>(py, 0, h - 1);
    uint8_t* p = out.Pixel(static_cast<int32_t>(cxp), static_cast<int32_t>(cyp));
    p[0] = p[1] = p[2] = 0;
  };
  if (dx >= dy) {
    // The error starts at half the major span, which rounds the minor coordinate. For example, (0,
    // 0) to (4, 2) plots (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2), that is dx + 1 points.
    int64_t e = dx / 2;
    for (int64_t i = 0; i <= dx; ++i) {
      plot();
      e += dy;
      if (e >= dx) {
        e -= dx;
        py += sy;
      }
      px += sx;
    }
  } else {
    int64_t e = dy / 2;
    for (int64_t i = 0; i <= dy; ++i) {
      plot();
      e += dx;
      if (e >= dy) {
        e -= dy;
        px += sx;
      }
      py += sy;
    }
  }
}

void LassoFill(MainState& m) {
  const Bitmap& outline = m.BackupMask;
  Bitmap& mask = m.DocMask;
  const int32_t w = std::min(outline.Width(), mask.Width()), h = std::min(outline.Height(), mask.Height());
  // The outline's box.
  int32_t left = w, top = h, right = -1, bottom = -1;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = outline.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * 3;
      // A pixel with all three bytes 0 is an outline pixel.
      if ((p[0] | p[1] | p[2]) == 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    Report(m, h, y);
  }
  if (right >= 0) {
    // The box with a free border of one pixel: flood its outside from the corner; what the flood
    // does not reach is the outline and its inside.
    const int32_t cw = right - left + 3, ch = bottom - top + 3;
    auto open = [&](int32_t x, int32_t y) {
      // The frame is always open, so the flood from (0, 0) can pass around the outline and reach
      // every outside pixel.
      if (x == 0 || y == 0 || x == cw - 1 || y == ch - 1) return true;
      const uint8_t* p = outline.Pixel(x + left - 1, y + top - 1);
      return (p[0] | p[1] | p[2]) != 0;
    };
    FloodRegion outside(cw, ch);
    // Only Visited is read afterwards, so the per-pixel callback does nothing.
    outside.Fill(0, 0, open, [](int32_t, int32_t, int32_t) {});
    const LevelTable t = CombineLevel(m.ToolMaskFree.Count, m.ToolMaskFree.Mixup);
    for (int32_t y = top; y <= bottom; ++y) {
      uint8_t* row = mask.ScanLine(y);
      for (int32_t x = left; x <= right; ++x) {
        if (outside.Visited(x - left + 1, y - top + 1)) continue;
        uint8_t* p = row + static_cast<size_t>(x) * 3;
        p[0] = t[p[0]];
        p[1] = t[p[1]];
        p[2] = t[p[2]];
      }
      // This second row loop also reports against h, as the box scan did.
      Report(m, h, y);
    }
  }
  // DocImage is restored even when no outline pixel was found.
  if (!m.BackupImage.Empty()) m.DocImage = m.BackupImage;
}

// ---- Colour similarity --------------------------------------------------------------------------

void MaskSameColor(MainState& m) {
  const uint8_t* ref = Reference(m);
  if (!ref) return;
  const ColorMatch match(ref, ColorSettings(m, false));
  const Bitmap& img = m.BackupImage;
  const int32_t w = img.Width(), h = img.Height();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = img.ScanLine(y);
    uint8_t* dst = m.DocMask.ScanLine(y);
    for (int32_t x = 0; x < w; ++x, src += 3, dst += 3) {
      const int32_t d = match.Distance(src);
      // A non-matching pixel keeps its mask bytes. A matching one uses the table for its distance,
      // which always lies within levels.
      if (d < 0) continue;
      const LevelTable& t = match.levels[static_cast<size_t>(d)];
      dst[0] = t[dst[0]];
      dst[1] = t[dst[1]];
      dst[2] = t[dst[2]];
    }
    Report(m, h, y);
  }
}

void MaskNearColor(MainState& m) {
  const uint8_t* ref = Reference(m);
  if (!ref) return;
  // This single half-way report precedes the flood, which reports nothing itself.
  Report(m, 10, 5);
  const ColorMatch match(ref, ColorSettings(m, true));
  const Bitmap& img = m.BackupImage;
  // The search first, the mask after it: a search that fails half-way changes nothing.
  FloodRegion region(img.Width(), img.Height());
  // StrokeFrom is already known to lie inside the picture, because Reference returned a pixel for
  // it.
  region.Fill(m.StrokeFrom.x, m.StrokeFrom.y, [&](int32_t x, int32_t y) { return match.Distance(img.Pixel(x, y)) >= 0; },
              [](int32_t, int32_t, int32_t) {});
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* src = img.ScanLine(y);
    uint8_t* dst = m.DocMask.ScanLine(y);
    for (int32_t x = 0; x < img.Width(); ++x, src += 3, dst += 3) {
      if (!region.Visited(x, y)) continue;
      // The index relies on each visited pixel having passed the match predicate of the flood.
      const LevelTable& t = match.levels[static_cast<size_t>(match.Distance(src))];
      dst[0] = t[dst[0]];
      dst[1] = t[dst[1]];
      dst[2] = t[dst[2]];
    }
  }
}

void InstallMaskEngines() {
  // Each slot is overwritten, so repeated calls leave the same table.
  ToolEngines& e = CanvasEngines();
  e.MaskSquare = MaskSquare;
  e.MaskCircle = MaskCircle;
  e.ClearLassoMask = ClearLassoMask;
  e.LassoSegment = LassoSegment;
  e.LassoFill = LassoFill;
  e.MaskSameColor = MaskSameColor;
  e.MaskNearColor = MaskNearColor;
  e.TrimToRectangle = [](MainState& m) { TrimToRectangle(m); };
  e.TrimFixedSize = [](MainState& m) { TrimFixedSize(m); };
}

}  // namespace kavrin
