/*
 * Samples the press-time picture at one, two or four image points and sets the paint colour and
 * the mask value from their mean. The public functions only choose the points, converting screen
 * points for the line and rectangle. Pick checks every point against the backups before it reads
 * anything, so a pick changes both values or neither.
 */
#include "tools/pick.h"

#include <initializer_list>

#include "app/main_state.h"

namespace kavrin {

namespace {

bool Inside(const Bitmap& b, TPoint p) { return p.x >= 0 && p.y >= 0 && p.x < b.Width() && p.y < b.Height(); }

PickResult Pick(MainState& m, std::initializer_list<TPoint> points) {
  PickResult r;
  // ptImageAndMask sets both flags, so one pick can change both swatches.
  const bool paint = m.ProcessTarget == ptImageOnly || m.ProcessTarget == ptImageAndMask;
  const bool mask = m.ProcessTarget == ptImageAndMask || m.ProcessTarget == ptMaskOnly;
  for (const TPoint& p : points) {
    // Any point outside a sampled picture returns the empty result before either colour is
    // touched.
    if (paint && !Inside(m.BackupImage, p)) return r;
    if (mask && !Inside(m.BackupMask, p)) return r;
  }
  // n is 1, 2 or 4 here, so the divisions below never divide by zero.
  const int32_t n = static_cast<int32_t>(points.size());
  if (paint) {
    int32_t sr = 0, sg = 0, sb = 0;
    for (const TPoint& p : points) {
      const uint8_t* px = m.BackupImage.Pixel(p.x, p.y);
      // The pixel bytes are stored B, G, R.
      sb += px[0];
      sg += px[1];
      sr += px[2];
    }
    m.ColorPaintF = {static_cast<int16_t>(sr / n), static_cast<int16_t>(sg / n), static_cast<int16_t>(sb / n)};
    r.Paint = true;
  }
  if (mask) {
    int64_t sr = 0, sg = 0, sb = 0;
    for (const TPoint& p : points) {
      const uint8_t* px = m.BackupMask.Pixel(p.x, p.y);
      sb += px[0];
      sg += px[1];
      sr += px[2];
    }
    // Example: one sample with R = G = B = 100 gives (299000 + 587000 + 114000) / 10000 = 100. The
    // sums are 64-bit so the weighted total cannot overflow.
    m.ColorMaskF = static_cast<int16_t>((sr * 2990 + sg * 5870 + sb * 1140) / (10000 * int64_t{n}));
    r.Mask = true;
  }
  return r;
}

}  // namespace

PickResult PickColorPoint(MainState& m) { return Pick(m, {m.StrokeFrom}); }

PickResult PickColorLine(MainState& m) {
  const TPoint a = ScreenToImage(m.StrokeFrom, m.Zoom, m.ScrollOffset), b = ScreenToImage(m.StrokeTo, m.Zoom, m.ScrollOffset);
  return Pick(m, {a, b});
}

PickResult PickColorRect(MainState& m) {
  const TPoint a = ScreenToImage(m.StrokeFrom, m.Zoom, m.ScrollOffset), b = ScreenToImage(m.StrokeTo, m.Zoom, m.ScrollOffset);
  return Pick(m, {a, {a.x, b.y}, {b.x, a.y}, b});
}

}  // namespace kavrin
