/*
 * Does the pixel work around a catalogue filter run: cutting the preview window and its mask out
 * of the document, blending a filter result back over the unprocessed picture, copying with cancel
 * checks, fitting masks and mix thumbnails to new sizes, and drawing an inverting frame. Pictures
 * hold 3 bytes per pixel in blue, green, red order, as BlendResult's indexing shows. CopyWindow is
 * the shared cropping helper and pads the positions a source lacks with 0 for images and 255 for
 * masks. BlendResult spreads its rows over workers but gives each row its own random draws, so the
 * result matches a plain scan.
 */
#include "catalogue/effect_apply.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/numeric.h"
#include "base/parallel_rows.h"
#include "base/steady_rows.h"
#include "base/pixel.h"

namespace kavrin {

PreviewWindow PreviewWindowFor(int32_t point_x, int32_t point_y, int32_t image_width, int32_t image_height,
                               int32_t thumb_width, int32_t thumb_height) {
  // Each axis is computed on its own; a Span is used as (start, length).
  const Span sx = PreviewWindowSpan(point_x, image_width, thumb_width);
  const Span sy = PreviewWindowSpan(point_y, image_height, thumb_height);
  return {sx.first, sy.first, sx.second, sy.second};
}

namespace {

// Copies the rectangle (x, y, w, h) of src into a w × h picture; positions src lacks get `fill`.
void CopyWindow(const Bitmap& src, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t fill, Bitmap& out) {
  // The whole output is filled first, so anything outside src keeps the fill and only the overlap
  // is copied.
  out.SetSize(w, h, fill, fill, fill);
  if (src.Empty()) return;
  const int32_t x0 = std::max(x, 0);
  // Columns are clipped once here and rows are clipped per row below. Example: x = -20, w = 180,
  // src width 100 gives x0 = 0 and x1 = 100, so 300 bytes land at output column 20.
  const int32_t x1 = std::min(x + w, src.Width());
  // A window lying wholly left or right of src stays all fill.
  if (x1 <= x0) return;
  const size_t bytes = static_cast<size_t>(x1 - x0) * 3;
  for (int32_t row = 0; row < h; ++row) {
    const int32_t sy = y + row;
    if (sy < 0 || sy >= src.Height()) continue;
    std::memcpy(out.ScanLine(row) + static_cast<size_t>(x0 - x) * 3,
                src.ScanLine(sy) + static_cast<size_t>(x0) * 3, bytes);
  }
}

}  // namespace

void CropPreviewInput(const Bitmap& image, const Bitmap& mask, const PreviewWindow& win, EffectState& st) {
  CopyWindow(image, win.x, win.y, win.width, win.height, 0, st.EffectImage);
  st.EffectSource = st.EffectImage;
  // The mask pads with 255, "not selected", where the image pads with 0.
  CopyWindow(mask, win.x, win.y, win.width, win.height, 255, st.EffectMask);
}

bool CopyUnlessCancelled(Bitmap& to, const Bitmap& from, const EffectState& st) {
  // 4 << 20 = 4,194,304 bytes are copied between two cancel checks.
  constexpr size_t kBand = size_t{4} << 20;
  // Checked before resizing, so a cancel that is already pending leaves `to` untouched.
  if (st.CancelRequested()) return false;
  to.SetSizeForOverwrite(from.Width(), from.Height());
  // One flat block of Stride × Height bytes, row padding included. Example: stride 3000 and 1000
  // rows give 3,000,000 bytes, which is one band.
  const size_t bytes = from.Stride() * static_cast<size_t>(from.Height());
  for (size_t at = 0; at < bytes; at += kBand) {
    if (st.CancelRequested()) return false;
    std::memcpy(to.Bits() + at, from.Bits() + at, std::min(kBand, bytes - at));
  }
  return true;
}

void BlendResult(Bitmap& processed, const Bitmap& unprocessed, const Bitmap& mask, int32_t mode,
                 bool use_mask) {
  // Only the part the processed and the unprocessed picture share is blended; beyond it there
  // is no unprocessed colour and the processed one stays.
  const int32_t w = std::min(processed.Width(), unprocessed.Width());
  const int32_t h = std::min(processed.Height(), unprocessed.Height());
  if (w <= 0 || h <= 0) return;
  // Mode "標準" without transparency is the processed colour itself.
  if (!use_mask && mode == bmNormal) return;
  // Limits for the mask reads. Without a mask both are 0, so every row gets mr = nullptr and T =
  // 0.
  const int32_t mw = use_mask ? std::min(w, mask.Width()) : 0;
  const int32_t mh = use_mask ? mask.Height() : 0;

  // Row pointers are taken before the parallel run, so workers only index these tables.
  std::vector<uint8_t*> p = RowTable(processed);
  std::vector<const uint8_t*> s = RowTable(unprocessed);
  std::vector<const uint8_t*> m;
  if (use_mask) m = RowTable(mask);
  // Rows are independent but for the draws of "点ノイズ" (one per pixel): each row takes them from
  // its own generator state, so the picture and the state after the run are those of the scan.
  SteadyRun run{NullProgressSink::Instance()};
  // Each row draws w values only in a drawing mode, so the generator state advances exactly as in
  // a sequential scan.
  const bool draws = BlendModeDraws(mode);
  ParallelRowsDrawing(run, h, draws ? static_cast<uint64_t>(w) : 0, [&](int32_t y, RowRandom& rnd) {
    uint8_t* pr = p[static_cast<size_t>(y)];
    const uint8_t* sr = s[static_cast<size_t>(y)];
    const uint8_t* mr = y < mh ? m[static_cast<size_t>(y)] : nullptr;
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      const int32_t t = (mr && x < mw) ? MaskTransparency(mr[i]) : 0;
      // r, g and b start as the unprocessed colour and return as the blend, which then overwrites
      // the processed pixel in B, G, R order.
      int32_t r = sr[i + 2], g = sr[i + 1], b = sr[i];
      BlendPixelWithDraw(mode, t, draws ? rnd.Next() : 0, pr[i + 2], pr[i + 1], pr[i], r, g, b);
      pr[i] = static_cast<uint8_t>(b);
      pr[i + 1] = static_cast<uint8_t>(g);
      pr[i + 2] = static_cast<uint8_t>(r);
    }
  }, RowProgress::PumpOnly);
}

void FitMaskToImage(Bitmap& mask, int32_t width, int32_t height) {
  // A mask of the right size is left as it is. Otherwise the overlap at the origin is kept and new
  // positions become 255.
  if (mask.Width() == width && mask.Height() == height) return;
  Bitmap out;
  CopyWindow(mask, 0, 0, width, height, 255, out);
  mask = std::move(out);
}

namespace {

void InvertPixel(Bitmap& pic, int32_t x, int32_t y) {
  // The bounds check lets frame segments run off the picture.
  if (x < 0 || y < 0 || x >= pic.Width() || y >= pic.Height()) return;
  uint8_t* p = pic.Pixel(x, y);
  // The complement is its own inverse: 0x12 becomes 0xED and back again, so drawing the same frame
  // twice erases it.
  p[0] = static_cast<uint8_t>(~p[0]);
  p[1] = static_cast<uint8_t>(~p[1]);
  p[2] = static_cast<uint8_t>(~p[2]);
}

// One axis-parallel segment from (x0, y0) towards (x1, y1), the end point left out.
void InvertSegment(Bitmap& pic, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t dx = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0);
  const int32_t dy = y1 > y0 ? 1 : (y1 < y0 ? -1 : 0);
  // The end point is excluded, so each of the four corners is inverted exactly once, by the
  // segment that starts there.
  for (int32_t x = x0, y = y0; x != x1 || y != y1; x += dx, y += dy) InvertPixel(pic, x, y);
}

}  // namespace

void InvertFrame(Bitmap& picture, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (picture.Empty()) return;
  // Bring the corners near the picture so that a far-off frame costs nothing.
  const int32_t w = picture.Width(), h = picture.Height();
  // Off-picture edges are clamped to -1 or w, which stay outside and so are not drawn, and each
  // segment stays at most w + 1 steps long. Example: left = -500 becomes -1.
  left = ClampInt(left, -1, w);
  right = ClampInt(right, -1, w);
  top = ClampInt(top, -1, h);
  bottom = ClampInt(bottom, -1, h);
  InvertSegment(picture, left, top, right, top);
  InvertSegment(picture, right, top, right, bottom);
  InvertSegment(picture, right, bottom, left, bottom);
  InvertSegment(picture, left, bottom, left, top);
}

ThumbnailSize MixThumbnailSize(int32_t image_width, int32_t image_height) {
  const int64_t w = AtLeast1(image_width);
  const int64_t h = AtLeast1(image_height);
  // Example with a box of 180: 1800 × 900 gives a = 360 > 180, so the size is 180 × 90; 900 × 1800
  // gives b = 360, so 90 × 180; a square gives 180 × 180.
  const int64_t a = w * ThumbnailBox / h;
  const int64_t b = h * ThumbnailBox / w;
  ThumbnailSize s{ThumbnailBox, ThumbnailBox};
  if (a > ThumbnailBox)
    s = {ThumbnailBox, static_cast<int32_t>(b)};
  else if (b > ThumbnailBox)
    s = {static_cast<int32_t>(a), ThumbnailBox};
  // A very long picture would give a side of 0; a picture needs one pixel at least.
  s.width = std::max(s.width, 1);
  s.height = std::max(s.height, 1);
  return s;
}

void FitMixThumbnail(const Bitmap& src, int32_t image_width, int32_t image_height, bool top_picture,
                     Bitmap& out) {
  if (src.Empty()) {
    out.Clear();
    return;
  }
  // A picture that already fits is copied unscaled, even when its size differs from
  // MixThumbnailSize.
  if (src.Width() <= ThumbnailBox && src.Height() <= ThumbnailBox) {
    out = src;
    return;
  }
  // The target size comes from the document's size, not from src's.
  const ThumbnailSize ts = MixThumbnailSize(image_width, image_height);
  const int32_t sw = src.Width(), sh = src.Height();
  // Example: sw = 360, tw = 180, x = 179 gives sx = 179 × 359 / 180 ≈ 357.0 for the top picture
  // and 358 for the others.
  const double ws = top_picture ? sw - 1 : sw;
  const double hs = top_picture ? sh - 1 : sh;
  Bitmap target(ts.width, ts.height);
  for (int32_t y = 0; y < ts.height; ++y) {
    const double sy = y * hs / ts.height;
    const int32_t iy = ToIndex(sy, sh);
    const double fy = sy - iy;
    const uint8_t* r0 = src.ScanLine(iy);
    // The neighbour row and column stop at the last index, so the bilinear taps never read past
    // the picture.
    const uint8_t* r1 = src.ScanLine(iy < sh - 1 ? iy + 1 : iy);
    uint8_t* o = target.ScanLine(y);
    for (int32_t x = 0; x < ts.width; ++x) {
      const double sx = x * ws / ts.width;
      const int32_t ix = ToIndex(sx, sw);
      const double fx = sx - ix;
      const size_t i0 = static_cast<size_t>(ix) * 3;
      const size_t i1 = static_cast<size_t>(ix < sw - 1 ? ix + 1 : ix) * 3;
      for (size_t c = 0; c < 3; ++c) {
        const double upper = r0[i0 + c] * (1 - fx) + r0[i1 + c] * fx;
        const double lower = r1[i0 + c] * (1 - fx) + r1[i1 + c] * fx;
        const double value = (1 - fy) * upper + fy * lower;
        // Adding 0.5 before the conversion rounds to nearest; for example, 127.5 becomes 128.
        o[static_cast<size_t>(x) * 3 + c] = static_cast<uint8_t>(ToInt(value + 0.5));
      }
    }
  }
  out = std::move(target);
}

}  // namespace kavrin
