#include "catalogue/thumbnail.h"

#include <limits>
#include <vector>

#include "app/numeric.h"

namespace kavrin {

ThumbnailSize FittedThumbnailSize(int32_t image_width, int32_t image_height, int32_t box) {
  if (image_width <= 0 || image_height <= 0) return {0, 0};
  if (image_width <= box && image_height <= box) return {image_width, image_height};
  // 64-bit products: a very wide document would overflow 32 bits.
  const int64_t g = int64_t{image_width} * box / image_height;
  const int64_t h = int64_t{image_height} * box / image_width;
  ThumbnailSize s{box, box};
  if (g > box)
    s = {box, static_cast<int32_t>(h)};
  else if (h > box)
    s = {static_cast<int32_t>(g), box};
  // An extreme shape can make the short side 0; a picture needs at least one pixel.
  if (s.width < 1) s.width = 1;
  if (s.height < 1) s.height = 1;
  return s;
}

void FitThumbnail(const Bitmap& image, const Bitmap& mask, Bitmap& thumb_image, Bitmap& thumb_mask,
                  int32_t box) {
  const int32_t w = image.Width();
  const int32_t h = image.Height();
  const ThumbnailSize ts = FittedThumbnailSize(w, h, box);
  const int32_t tw = ts.width;
  const int32_t th = ts.height;
  if (tw == 0 || th == 0) {
    thumb_image.Clear();
    thumb_mask.Clear();
    return;
  }

  Bitmap target;
  if (tw == w && th == h) {
    target = image;
  } else {
    target.SetSize(tw, th);
    // Source column of every target column: position, left neighbour and weight.
    std::vector<int32_t> x0(static_cast<size_t>(tw)), x1(static_cast<size_t>(tw));
    std::vector<double> fxs(static_cast<size_t>(tw));
    for (int32_t x = 0; x < tw; ++x) {
      const double sx = static_cast<double>(x) * w / tw;
      const int32_t ix = ToIndex(sx, w);
      x0[static_cast<size_t>(x)] = ix;
      x1[static_cast<size_t>(x)] = ix < w - 1 ? ix + 1 : ix;
      fxs[static_cast<size_t>(x)] = sx - ix;
    }
    for (int32_t y = 0; y < th; ++y) {
      const double sy = static_cast<double>(y) * h / th;
      const int32_t iy = ToIndex(sy, h);
      const double fy = sy - iy;
      const bool has_below = iy < h - 1;
      const uint8_t* r0 = image.ScanLine(iy);
      const uint8_t* r1 = has_below ? image.ScanLine(iy + 1) : r0;
      uint8_t* out = target.ScanLine(y);
      for (int32_t x = 0; x < tw; ++x) {
        const size_t i = static_cast<size_t>(x);
        const bool has_right = x1[i] != x0[i];
        const uint8_t* p00 = r0 + static_cast<size_t>(x0[i]) * 3;
        const uint8_t* p10 = r0 + static_cast<size_t>(x1[i]) * 3;
        const uint8_t* p01 = r1 + static_cast<size_t>(x0[i]) * 3;
        // The diagonal neighbour exists only when both the right and the lower one do.
        const uint8_t* p11 = (has_right && has_below) ? r1 + static_cast<size_t>(x1[i]) * 3 : p00;
        const double fx = fxs[i];
        for (int c = 0; c < 3; ++c) {
          const double top = p00[c] * (1 - fx) + p10[c] * fx;
          const double bottom = p01[c] * (1 - fx) + p11[c] * fx;
          const double value = top * (1 - fy) + bottom * fy;
          out[i * 3 + static_cast<size_t>(c)] = static_cast<uint8_t>(ToInt(value + 0.5));
        }
      }
    }
  }

  Bitmap tmask;
  const int32_t mw = mask.Width();
  const int32_t mh = mask.Height();
  if (mask.Empty()) {
    tmask.SetSize(tw, th, 255, 255, 255);
  } else if (mw == tw && mh == th) {
    tmask = mask;
  } else {
    tmask.SetSize(tw, th);
    for (int32_t y = 0; y < th; ++y) {
      const int32_t sy = static_cast<int32_t>(int64_t{y} * mh / th);
      const uint8_t* src = mask.ScanLine(sy);
      uint8_t* out = tmask.ScanLine(y);
      for (int32_t x = 0; x < tw; ++x) {
        const size_t sx = static_cast<size_t>(int64_t{x} * mw / tw);
        out[static_cast<size_t>(x) * 3 + 0] = src[sx * 3 + 0];
        out[static_cast<size_t>(x) * 3 + 1] = src[sx * 3 + 1];
        out[static_cast<size_t>(x) * 3 + 2] = src[sx * 3 + 2];
      }
    }
  }
  thumb_image = std::move(target);
  thumb_mask = std::move(tmask);
}

Span PreviewWindowSpan(int32_t point, int32_t image_size, int32_t thumb_size) {
  const int32_t half = ThumbnailBox / 2;
  int32_t start = 0;
  int32_t length = image_size;
  if (image_size >= ThumbnailBox) {
    start = static_cast<int32_t>(int64_t{point} * image_size / AtLeast1(thumb_size)) - half;
    length = ThumbnailBox;
  }
  if (start < 0) start = 0;
  if (int64_t{start} + ThumbnailBox >= image_size) {
    if (image_size >= ThumbnailBox) {
      start = image_size - ThumbnailBox;
    } else {
      start = 0;
      length = image_size;
    }
  }
  return {start, length};
}

Span PreviewFrameSpan(int32_t point, int32_t image_size, int32_t thumb_size) {
  if (image_size <= ThumbnailBox) return {0, thumb_size - 1};
  const int32_t half = static_cast<int32_t>(int64_t{thumb_size} * (ThumbnailBox / 2) / image_size);
  int32_t left = point - half;
  int32_t right = half + point;
  if (left < 0) {
    right = right - left;
    left = 0;
  }
  if (right >= thumb_size - 1) {
    left = left - (right - (thumb_size - 1));
    right = thumb_size - 1;
  }
  return {left, right};
}

int64_t WholeImageEstimateMs(int64_t elapsed_ms, int32_t image_width, int32_t image_height,
                             int32_t after_width, int32_t after_height) {
  int64_t v = elapsed_ms * image_width / AtLeast1(after_width);
  v = v * image_height / AtLeast1(after_height);
  return v * 108 / 100 + 100;
}

}  // namespace kavrin
