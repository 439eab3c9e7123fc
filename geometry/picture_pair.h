// What every geometry engine returns: the new image and the new mask, made from copies while the
// document stays as it is. The caller replaces DocImage and DocMask only after the run, so a run
// that throws (a picture too large to allocate: std::length_error or std::bad_alloc) leaves the
// document whole.
//
// Engines take the mask as a pointer: nullptr stands for "no selection" (MaskState 0), and the
// new mask is then 255 everywhere. A mask whose size differs from the image's is treated the same.
#pragma once

#include "base/bitmap.h"

namespace kavrin {

struct PicturePair {
  Bitmap image;
  Bitmap mask;
};

// The mask to read, or nullptr when there is none that belongs to `image`.
inline const Bitmap* MaskOf(const Bitmap& image, const Bitmap* mask) {
  if (!mask || mask->Width() != image.Width() || mask->Height() != image.Height()) return nullptr;
  return mask;
}

}  // namespace kavrin
