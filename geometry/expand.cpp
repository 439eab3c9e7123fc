#include "geometry/expand.h"

#include <climits>
#include <cstring>
#include <stdexcept>

#include "app/document.h"
#include "base/numeric.h"

namespace kavrin {

PicturePair ExpandCanvas(const Bitmap& image, const Bitmap* mask, ExpandMargins m, TColorSlot colour,
                         ProgressSink& sink) {
  const int32_t l = ClampInt(m.left, 0, kExpandMarginMax), r = ClampInt(m.right, 0, kExpandMarginMax);
  const int32_t t = ClampInt(m.top, 0, kExpandMarginMax), b = ClampInt(m.bottom, 0, kExpandMarginMax);
  const int32_t w = image.Width(), h = image.Height();
  mask = MaskOf(image, mask);
  const int64_t nw = int64_t{l} + w + r, nh = int64_t{t} + h + b;
  if (nw > INT32_MAX || nh > INT32_MAX || nw * nh > Bitmap::MaxPixels) throw std::length_error("picture too large");
  uint8_t bg[3];
  SlotBytes(colour, bg);
  PicturePair out;
  out.image.SetSize(static_cast<int32_t>(nw), static_cast<int32_t>(nh), bg[0], bg[1], bg[2]);
  out.mask.SetSize(static_cast<int32_t>(nw), static_cast<int32_t>(nh), 255, 255, 255);
  const size_t off = static_cast<size_t>(l) * 3, bytes = static_cast<size_t>(w) * 3;
  for (int32_t y = 0; y < static_cast<int32_t>(nh); ++y) {
    const int32_t sy = y - t;
    if (sy >= 0 && sy < h && bytes > 0) {
      std::memcpy(out.image.ScanLine(y) + off, image.ScanLine(sy), bytes);
      if (mask) std::memcpy(out.mask.ScanLine(y) + off, mask->ScanLine(sy), bytes);
    }
    sink.ReportProgress(static_cast<int32_t>(nh), y);
    sink.Pump();
  }
  return out;
}

std::string SizeEstimateText(int32_t width, int32_t height) {
  return std::to_string(NewSizeEstimate(width, height)) + " KByte";
}

}  // namespace kavrin
