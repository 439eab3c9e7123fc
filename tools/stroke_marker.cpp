// The marker and the airbrush: the brush's stamp with ink that builds up, the marker's with every
// stamp (results go into the backups too), the airbrush's with every call (the dirty rectangle is
// copied back into the backups after the walk).
#include <algorithm>
#include <cstring>

#include "app/main_state.h"
#include "tools/stroke.h"

namespace kavrin {

namespace {

LaySource PaintColour(const MainState& m, bool writeBackup) {
  LaySource src;
  src.R = m.ColorPaintF.R;
  src.G = m.ColorPaintF.G;
  src.B = m.ColorPaintF.B;
  src.MaskGrey = m.ColorMaskF;
  src.WriteBackup = writeBackup;
  return src;
}

// Copies the rectangle (left, top, width, height) of `from` into `to`, clipped to both.
void CopyRect(const Bitmap& from, Bitmap& to, int32_t left, int32_t top, int32_t width, int32_t height) {
  const int32_t w = std::min(from.Width(), to.Width()), h = std::min(from.Height(), to.Height());
  const int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{left} + width, w), y1 = std::min<int64_t>(int64_t{top} + height, h);
  if (x0 >= x1 || y0 >= y1) return;
  for (int64_t y = y0; y < y1; ++y)
    std::memcpy(to.ScanLine(static_cast<int32_t>(y)) + x0 * 3, from.ScanLine(static_cast<int32_t>(y)) + x0 * 3,
                static_cast<size_t>(x1 - x0) * 3);
}

}  // namespace

void StrokeMarker(MainState& m, int32_t x, int32_t y, double pressure) {
  const PenStrokeSettings s = PenStrokeFor(m.ToolPaintMaker);
  const LaySource src = PaintColour(m, true);
  WalkStroke(m, s, x, y, pressure, [&](const Stamp& st) { LayStamp(m, st, s, src); });
}

void StrokeAirbrush(MainState& m, int32_t x, int32_t y, double pressure) {
  const PenStrokeSettings s = PenStrokeFor(m.ToolPaintBlow);
  const LaySource src = PaintColour(m, false);
  WalkStroke(m, s, x, y, pressure, [&](const Stamp& st) { LayStamp(m, st, s, src); });
  const auto& d = m.DirtyRect;
  const int32_t w = d[2] < INT32_MAX ? d[2] + 1 : d[2], h = d[3] < INT32_MAX ? d[3] + 1 : d[3];
  CopyRect(m.DocImage, m.BackupImage, d[0], d[1], w, h);
  CopyRect(m.DocMask, m.BackupMask, d[0], d[1], w, h);
}

}  // namespace kavrin
