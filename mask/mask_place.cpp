/*
 * Resamples a source picture into a clipped rectangle of a target, row by row, and builds the load
 * and move/resize results on copies of the mask. PlaceInto does all the pixel work.
 * LoadMaskPicture and ResizeMaskBox only pick the rectangle, clear the copy to white when asked,
 * and pass it on. CutOut supplies the box content that ResizeMaskBox later places.
 */
#include "mask/mask_place.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "geometry/bilinear.h"
#include "base/numeric.h"

namespace kavrin {

void PlaceInto(const Bitmap& src, Bitmap& target, const PlaceRect& r, int32_t choice, ProgressSink* sink) {
  if (src.Empty() || target.Empty() || r.width < 1 || r.height < 1) return;
  const int64_t sw = src.Width(), sh = src.Height();
  // Clipping in int64 keeps X + W from overflowing. For example, X = −2 and W = 10 on a 5-wide
  // target give columns 0 .. 4, and column 0 reads fx = 2 × sw / 10.
  const int32_t j0 = std::max(r.x, 0), i0 = std::max(r.y, 0);
  const int32_t j1 = static_cast<int32_t>(std::min<int64_t>(int64_t{r.x} + r.width, target.Width()));
  const int32_t i1 = static_cast<int32_t>(std::min<int64_t>(int64_t{r.y} + r.height, target.Height()));
  if (j0 >= j1 || i0 >= i1) return;
  // The source column of every target column, once per run.
  std::vector<double> fx(static_cast<size_t>(j1 - j0));
  std::vector<int32_t> tx(fx.size());
  for (int32_t j = j0; j < j1; ++j) {
    // The source column depends only on the target column, so it is computed once per call. For
    // example, sw = 4, W = 8 and a column offset of 5 give fx = 20 / 8 = 2.5, which reads source
    // column 2.
    const double f = static_cast<double>(int64_t{j} - r.x) * static_cast<double>(sw) / r.width;
    fx[static_cast<size_t>(j - j0)] = f;
    tx[static_cast<size_t>(j - j0)] = ToIndex(f, static_cast<int32_t>(sw));
  }
  for (int32_t i = i0; i < i1; ++i) {
    const double fy = static_cast<double>(int64_t{i} - r.y) * static_cast<double>(sh) / r.height;
    uint8_t* dst = target.Pixel(j0, i);
    if (choice == 0) {
      const uint8_t* row = src.ScanLine(ToIndex(fy, static_cast<int32_t>(sh)));
      for (size_t k = 0; k < tx.size(); ++k, dst += 3) std::memcpy(dst, row + static_cast<size_t>(tx[k]) * 3, 3);
    } else {
      // Any choice other than 0 takes the bilinear path.
      for (size_t k = 0; k < fx.size(); ++k, dst += 3) BilinearSample(src, fx[k], fy, dst);
    }
    if (sink) {
      sink->ReportProgress(i1, i);
      sink->Pump();
    }
  }
}

Bitmap LoadMaskPicture(const Bitmap& file, const Bitmap& mask, int32_t sort, int32_t choice, bool clear, const PlaceRect& r,
                       ProgressSink* sink) {
  Bitmap target = mask;
  if (sort == 0) {
    // Sort 0 covers every mask pixel, so `clear` is not consulted, and no sink is passed.
    PlaceInto(file, target, PlaceRect{0, 0, mask.Width(), mask.Height()}, choice, nullptr);
    return target;
  }
  if (clear) target.Fill(255, 255, 255);
  PlaceInto(file, target, r, choice, sink);
  return target;
}

Bitmap CutOut(const Bitmap& mask, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, mask.Width() - 1);
  bottom = std::min(bottom, mask.Height() - 1);
  // An empty mask makes right or bottom −1, so it returns here too. For example, left −3 with
  // right 2 gives a 3-column cut-out.
  if (left > right || top > bottom) return Bitmap();
  Bitmap out(right - left + 1, bottom - top + 1);
  for (int32_t y = top; y <= bottom; ++y) std::memcpy(out.ScanLine(y - top), mask.Pixel(left, y), out.Stride());
  return out;
}

Bitmap ResizeMaskBox(const Bitmap& cutout, const Bitmap& mask, int32_t choice, bool clear, const PlaceRect& r, ProgressSink* sink) {
  Bitmap target = mask;
  if (clear) target.Fill(255, 255, 255);
  PlaceInto(cutout, target, r, choice, sink);
  return target;
}

}  // namespace kavrin
