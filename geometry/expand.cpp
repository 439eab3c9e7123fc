/*
 * Builds a larger canvas around a picture. The margins are clamped and the new size is worked out
 * in 64 bits. Each new row is then written in parallel bands as left margin, copied source row and
 * right margin, with the mask copied alongside or set to 255.
 */
#include "geometry/expand.h"

#include <climits>
#include <cstring>
#include <stdexcept>

#include "app/document.h"
#include "base/numeric.h"
#include "base/steady_rows.h"

namespace kavrin {

PicturePair ExpandCanvas(const Bitmap& image, const Bitmap* mask, ExpandMargins m, TColorSlot colour,
                         ProgressSink& sink) {
  const int32_t l = ClampInt(m.left, 0, kExpandMarginMax), r = ClampInt(m.right, 0, kExpandMarginMax);
  const int32_t t = ClampInt(m.top, 0, kExpandMarginMax), b = ClampInt(m.bottom, 0, kExpandMarginMax);
  const int32_t w = image.Width(), h = image.Height();
  mask = MaskOf(image, mask);
  const int64_t nw = int64_t{l} + w + r, nh = int64_t{t} + h + b;
  // Checked before any allocation, so a result that is too large throws with nothing built.
  if (nw > INT32_MAX || nh > INT32_MAX || nw * nh > Bitmap::MaxPixels) throw std::length_error("picture too large");
  uint8_t bg[3];
  SlotBytes(colour, bg);
  PicturePair out;
  const int32_t w32 = static_cast<int32_t>(nw), h32 = static_cast<int32_t>(nh);
  out.image.SetSizeForOverwrite(w32, h32);
  out.mask.SetSizeForOverwrite(w32, h32);
  // Byte offsets in a row: left margin 2 and source width 3 give off 6 and bytes 9, so the source
  // bytes land at 6..14 and the right margin starts at byte 15.
  const size_t off = static_cast<size_t>(l) * 3, bytes = static_cast<size_t>(w) * 3;
  const size_t stride = out.image.Stride();
  EveryRow(sink, h32, [&](int32_t y) {
    uint8_t* row = out.image.ScanLine(y);
    uint8_t* mrow = out.mask.ScanLine(y);
    auto paint = [&](size_t from, size_t to) {  // bytes from .. to − 1 of the row: the colour, mask 255
      for (size_t i = from; i < to; i += 3) {
        row[i] = bg[0];
        row[i + 1] = bg[1];
        row[i + 2] = bg[2];
      }
      if (from < to) std::memset(mrow + from, 255, to - from);  // a 0-wide result has no row storage
    };
    const int32_t sy = y - t;
    // A row above or below the source, or a source of width 0, is all margin.
    if (sy < 0 || sy >= h || bytes == 0) {
      paint(0, stride);
      return;
    }
    paint(0, off);
    std::memcpy(row + off, image.ScanLine(sy), bytes);
    if (mask)
      std::memcpy(mrow + off, mask->ScanLine(sy), bytes);
    else
      std::memset(mrow + off, 255, bytes);
    paint(off + bytes, stride);
  });
  return out;
}

std::string SizeEstimateText(int32_t width, int32_t height) {
  return std::to_string(NewSizeEstimate(width, height)) + " KByte";
}

}  // namespace kavrin
