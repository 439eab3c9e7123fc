/*
 * Builds the wrapped clone source from the document, lays clone or pattern pixels along a stroke,
 * and computes the clone-offset dialog's preview box, bilinear preview and drag offsets.
 * StrokeClone and StrokePattern refresh their source only when StampDistance is at least 100000,
 * the value the canvas press sets, so later stamps of the same gesture reuse the snapshot.
 */
#include "tools/clone.h"

#include <algorithm>
#include <cstring>

#include "app/main_state.h"
#include "base/numeric.h"
#include "base/progress.h"
#include "tools/stroke.h"
#include "tools/tool_hooks.h"

namespace kavrin {

Bitmap ShiftWrapped(const Bitmap& src, int32_t left, int32_t top, ProgressSink* progress) {
  Bitmap dst;
  if (src.Empty()) return dst;
  const int32_t W = src.Width(), H = src.Height();
  dst.SetSize(W, H);
  const int32_t sx = PosMod(left, W), sy = PosMod(top, H);
  // Source column x lands on (x + sx) mod W: columns 0..W−sx−1 go to sx.., the rest to 0..
  const size_t headBytes = static_cast<size_t>(W - sx) * 3, tailBytes = static_cast<size_t>(sx) * 3;
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* s = src.ScanLine(y);
    uint8_t* d = dst.ScanLine((y + sy) % H);
    // With W 10 and left −3, sx is 7: source columns 0..2 fill 7..9 and columns 3..9 fill 0..6,
    // and source row y goes to row (y + sy) mod H; when sx is 0 the tail copy is skipped and each
    // row is a plain copy.
    std::memcpy(d + tailBytes, s, headBytes);
    if (tailBytes) std::memcpy(d, s + headBytes, tailBytes);
    if (progress) {
      progress->ReportProgress(H, y);
      progress->Pump();
    }
  }
  return dst;
}

void BuildCloneSource(MainState& m, ProgressSink* progress) {
  // An empty document leaves CloneImage and CloneMask as they were.
  if (m.DocImage.Empty()) return;
  const int32_t left = m.ToolPaintClone.Left, top = m.ToolPaintClone.Top;
  m.CloneImage = ShiftWrapped(m.DocImage, left, top, progress);
  // The mask gets the same offset so that clone pixels and clone mask stay aligned.
  m.CloneMask = ShiftWrapped(m.DocMask, left, top, progress);
}

namespace {

bool Smaller(const Bitmap& src, const Bitmap& doc) { return src.Width() < doc.Width() || src.Height() < doc.Height(); }

template <typename Record>
void StrokeFromSource(MainState& m, const Record& r, const LaySource& src, int32_t x, int32_t y, double pressure) {
  const PenStrokeSettings s = PenStrokeFor(r);
  WalkStroke(m, s, x, y, pressure, [&](const Stamp& st) { LayStamp(m, st, s, src); });
}

}  // namespace

void StrokeClone(MainState& m, int32_t x, int32_t y, double pressure) {
  // Only a source smaller than the document is rebuilt; a stale source of equal or larger size is
  // reused as it is, and the rebuild runs without progress reporting.
  if (m.StampDistance >= 100000 && (Smaller(m.CloneImage, m.DocImage) || Smaller(m.CloneMask, m.DocMask)))
    BuildCloneSource(m);
  LaySource src;
  src.Image = &m.CloneImage;
  src.Mask = &m.CloneMask;
  StrokeFromSource(m, m.ToolPaintClone, src, x, y, pressure);
}

void StrokePattern(MainState& m, int32_t x, int32_t y, double pressure) {
  if (m.StampDistance >= 100000 && Smaller(m.PatternImage, m.DocImage)) RunToolHook(ToolHook::LoadTexture, m);
  LaySource src;
  src.Image = &m.PatternImage;
  src.Mask = &m.PatternImage;
  StrokeFromSource(m, m.ToolPaintPattern, src, x, y, pressure);
}

ClonePreviewBox ClonePreviewFit(int32_t W, int32_t H) {
  ClonePreviewBox b;
  if (W <= 0 || H <= 0) return b;
  if (W > H) {
    b.w = 160;
    // For a 400 × 100 picture: w 160, h 40, left (160 − 40) / 2 + 10 = 70, top (160 − 40) / 2 + 4
    // = 64.
    b.h = static_cast<int32_t>(int64_t{H} * 160 / W);
  } else {
    b.w = static_cast<int32_t>(int64_t{W} * 160 / H);
    b.h = 160;
  }
  // A very thin picture such as 1000 × 2 gives h = 2 × 160 / 1000 = 0 before this clamp, which
  // raises it to 1.
  b.w = std::max(b.w, 1);
  b.h = std::max(b.h, 1);
  b.left = (160 - b.w) / 2 + 10;
  b.top = (160 - b.h) / 2 + 4;
  return b;
}

Bitmap ClonePreviewPicture(const Bitmap& shifted, int32_t w, int32_t h) {
  Bitmap out;
  if (shifted.Empty() || w <= 0 || h <= 0) return out;
  out.SetSize(w, h);
  const int32_t W = shifted.Width(), H = shifted.Height();
  for (int32_t r = 0; r < h; ++r) {
    // Output row r samples source row r × H / h; fy weights the next row, which iy2 holds at H − 1
    // so the last row repeats. Columns below work alike.
    const double sy = static_cast<double>(r) * H / h;
    const int32_t iy = ToIndex(sy, H);
    const double fy = sy - iy;
    const int32_t iy2 = std::min(iy + 1, H - 1);
    const uint8_t* row0 = shifted.ScanLine(iy);
    const uint8_t* row1 = shifted.ScanLine(iy2);
    uint8_t* o = out.ScanLine(r);
    for (int32_t i = 0; i < w; ++i) {
      const double sx = static_cast<double>(i) * W / w;
      const int32_t ix = ToIndex(sx, W);
      const double fx = sx - ix;
      const int32_t ix2 = std::min(ix + 1, W - 1);
      for (int c = 0; c < 3; ++c) {
        const double top = row0[ix * 3 + c] * (1 - fx) + row0[ix2 * 3 + c] * fx;
        const double bottom = row1[ix * 3 + c] * (1 - fx) + row1[ix2 * 3 + c] * fx;
        o[i * 3 + c] = static_cast<uint8_t>(ClampInt(ToInt(top * (1 - fy) + bottom * fy + 0.5), 0, 255));
      }
    }
  }
  return out;
}

int32_t CloneDragOffset(int32_t position, int32_t size, int32_t start, int32_t end, int32_t view) {
  // Example: position 50, size 200, a drag from 30 to 10 on a view of 100 gives 50 − 200 × 20 /
  // 100 = 10; a drag from 30 to 0 gives −10, wrapped to 190. Only one size is added or subtracted.
  int64_t v = int64_t{position} - int64_t{size} * (int64_t{start} - end) / AtLeast1(view);
  if (v < 0)
    v += size;
  else if (v > size)
    v -= size;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace kavrin
