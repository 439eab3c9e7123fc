/*
 * Computes the fitted preview size and builds the thumbnail image and mask from it, then supplies
 * per-axis geometry for the document window the preview runs on and for the inverted frame drawn
 * on the thumbnail. Both span functions map a thumbnail point through image_size / thumb_size. The
 * timing helpers form a chain: TimePreview measures a run, PreviewMilliseconds turns it into whole
 * milliseconds, and WholeImageEstimateMs scales that up to the document.
 */
#include "catalogue/thumbnail.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/numeric.h"
#include "base/parallel_rows.h"
#include "base/random.h"
#include "geometry/bilinear.h"

namespace kavrin {

ThumbnailSize FittedThumbnailSize(int32_t image_width, int32_t image_height, const PreviewBox& box) {
  const int32_t bw = box.width;
  const int32_t bh = box.height;
  if (image_width <= 0 || image_height <= 0) return {0, 0};
  if (image_width <= bw && image_height <= bh) return {image_width, image_height};
  // 64-bit products: a very wide document would overflow 32 bits.
  const int64_t g = int64_t{image_width} * bh / image_height;
  const int64_t h = int64_t{image_height} * bw / image_width;
  ThumbnailSize s{bw, bh};
  // For example, 1000 × 800 gives g = 225 > 180, so the result is (180, 144); 800 × 1000 gives h =
  // 225 > 180, so (144, 180); a square gives (180, 180).
  if (g > bw)
    s = {bw, static_cast<int32_t>(h)};
  else if (h > bh)
    s = {static_cast<int32_t>(g), bh};
  if (!box.keep_zero) {
    // An extreme shape can make the short side 0; the catalogue's preview needs one pixel.
    if (s.width < 1) s.width = 1;
    if (s.height < 1) s.height = 1;
  }
  return s;
}

void FitThumbnail(const Bitmap& image, const Bitmap& mask, Bitmap& thumb_image, Bitmap& thumb_mask,
                  const PreviewBox& box) {
  const int32_t w = image.Width();
  const int32_t h = image.Height();
  const ThumbnailSize ts = FittedThumbnailSize(w, h, box);
  const int32_t tw = ts.width;
  const int32_t th = ts.height;
  // A side that stayed 0 under keep_zero clears both thumbnails, so the previews are empty.
  if (tw == 0 || th == 0) {
    thumb_image.Clear();
    thumb_mask.Clear();
    return;
  }

  Bitmap target = (tw == w && th == h) ? image : ResampleBilinear(image, tw, th);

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
      // Nearest row by truncation: with mh = 1000 and th = 180, row 179 reads source row 994.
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
    // Centres the 180-pixel window on the mapped point: point 90 on a 180-wide thumbnail of 1000
    // maps to 500, so the window starts at 410.
    start = static_cast<int32_t>(int64_t{point} * image_size / AtLeast1(thumb_size)) - half;
    length = ThumbnailBox;
  }
  if (start < 0) start = 0;
  // The test uses >=, so a window ending exactly at the edge is reassigned to the same start; a
  // document narrower than the box always gets its whole span.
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
  // Half of the 180-pixel window expressed in thumbnail pixels: 180 × 90 / 1000 = 16.
  const int32_t half = static_cast<int32_t>(int64_t{thumb_size} * (ThumbnailBox / 2) / image_size);
  int32_t left = point - half;
  int32_t right = half + point;
  // Shifts the frame back inside either edge while keeping its width.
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

std::chrono::microseconds TimePreview(EffectState& state, const std::function<void(EffectState&)>& run) {
  using namespace std::chrono_literals;
  // Copied before the first run, which changes state; Progress is not copied, so the second run
  // reports no progress.
  EffectState again;
  again.EffectImage = state.EffectImage;
  again.EffectSource = state.EffectSource;
  again.EffectMask = state.EffectMask;
  again.EffectParams = state.EffectParams;
  again.EffectName = state.EffectName;
  again.ToneWeights = state.ToneWeights;
  const int threads = ParallelRowsConcurrency();
  const std::chrono::microseconds first = TimeSharingBands(threads, [&] { run(state); });
  if (first >= 100ms || state.Cancelled()) return first;
  // Saved after the first run and restored after the second, so the generator continues as the
  // first run left it.
  const uint64_t generator = RandomGetState();
  const std::chrono::microseconds second = TimeSharingBands(threads, [&] { run(again); });
  RandomSetState(generator);
  return std::min(first, second);
}

int32_t PreviewMilliseconds(std::chrono::microseconds elapsed) {
  const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max()));
}

int64_t WholeImageEstimateMs(int64_t elapsed_ms, int32_t image_width, int32_t image_height, int32_t after_width,
                             int32_t after_height, int64_t add_ms) {
  // Scales by width and then by height, truncating at each step; the final factor adds 8 % before
  // add_ms.
  int64_t v = elapsed_ms * image_width / AtLeast1(after_width);
  v = v * image_height / AtLeast1(after_height);
  return v * 108 / 100 + add_ms;
}

}  // namespace kavrin
