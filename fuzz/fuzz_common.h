// Shared body of the picture-reader fuzz targets: decode, and when that succeeds check the result and
// that writing it out and reading it back gives the same picture.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "files/image_files.h"

namespace kavrin::fuzz {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

inline void DecodeAndRoundTrip(ImageFormat format, const uint8_t* data, size_t size) {
  LoadedImage li;
  try {
    li = DecodeImage(format, data, size);
  } catch (const ImageFileError&) {
    return;
  }
  Check(!li.image.Empty());
  Check(li.image.Width() == li.mask.Width() && li.image.Height() == li.mask.Height());
  if (static_cast<int64_t>(li.image.Width()) * li.image.Height() > (int64_t{1} << 16)) return;
  // Write it back losslessly (PNG with the mask as alpha) and read that again.
  const std::vector<uint8_t> png = EncodePng(li.image, &li.mask, PngWriteOptions{1, false});
  const LoadedImage back = DecodePng(png.data(), png.size());
  Check(back.image == li.image);
  for (int32_t y = 0; y < li.mask.Height(); ++y)
    for (int32_t x = 0; x < li.mask.Width(); ++x) Check(back.mask.Pixel(x, y)[0] == li.mask.Pixel(x, y)[0]);
}

}  // namespace kavrin::fuzz
