// The document-size label of the status bar.
#pragma once

#include <cstdint>
#include <string>

namespace kavrin {

// "[ " + width + " x " + height + " ] ", e.g. "[ 640 x 480 ] ".
inline std::string ImageSizeLabel(int32_t width, int32_t height) {
  return "[ " + std::to_string(width) + " x " + std::to_string(height) + " ] ";
}

// UpdateImageSize's rule: mode 0 stores (width, height), mode 1 takes the document's size,
// any other mode stores nothing. Returns the label text for the stored size.
inline std::string UpdateImageSize(uint8_t mode, int32_t width, int32_t height, int32_t docWidth,
                                   int32_t docHeight, int32_t& imageWidth, int32_t& imageHeight) {
  if (mode == 0) {
    imageWidth = width;
    imageHeight = height;
  } else if (mode == 1) {
    imageWidth = docWidth;
    imageHeight = docHeight;
  }
  return ImageSizeLabel(imageWidth, imageHeight);
}

}  // namespace kavrin
