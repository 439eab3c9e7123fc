#include "geometry/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "geometry/bilinear.h"

namespace kavrin {

namespace {

inline void Report(ProgressSink& sink, int32_t total, int32_t row) {
  sink.ReportProgress(total, row);
  sink.Pump();
}

// Reports a pass whose work is already done (a copy that needs no pixels moved).
void ReportPass(ProgressSink& sink, int32_t rows) {
  for (int32_t y = 0; y < rows; ++y) Report(sink, rows, y);
}

Bitmap WhiteMask(int32_t w, int32_t h) {
  Bitmap m;
  m.SetSize(w, h, 255, 255, 255);
  return m;
}

// One nearest-neighbour row: pixel x of `dst` is the pixel at byte offset col[x] of `src`.
void PickColumns(const uint8_t* src, const std::vector<size_t>& col, uint8_t* dst, int32_t newW) {
  for (int32_t x = 0; x < newW; ++x) {
    const uint8_t* p = src + col[static_cast<size_t>(x)];
    dst[0] = p[0];
    dst[1] = p[1];
    dst[2] = p[2];
    dst += 3;
  }
}

PicturePair Nearest(const Bitmap& image, const Bitmap* mask, int32_t newW, int32_t newH, ProgressSink& sink) {
  const int32_t srcW = image.Width(), srcH = image.Height();
  PicturePair out;
  out.image.SetSize(newW, newH);
  out.mask = WhiteMask(newW, newH);
  std::vector<size_t> col(static_cast<size_t>(newW));
  for (int32_t x = 0; x < newW; ++x) col[static_cast<size_t>(x)] = static_cast<size_t>(int64_t{x} * srcW / newW) * 3;
  for (int32_t y = 0; y < newH; ++y) {
    const int32_t sy = static_cast<int32_t>(int64_t{y} * srcH / newH);
    const uint8_t* src = image.ScanLine(sy);
    uint8_t* dst = out.image.ScanLine(y);
    PickColumns(src, col, dst, newW);
    if (mask) PickColumns(mask->ScanLine(sy), col, out.mask.ScanLine(y), newW);
    Report(sink, newH, y);
  }
  return out;
}

PicturePair Linear(const Bitmap& image, const Bitmap* mask, int32_t newW, int32_t newH, ProgressSink& sink) {
  const int32_t srcW = image.Width(), srcH = image.Height();
  PicturePair out;
  out.image.SetSize(newW, newH);
  out.mask = WhiteMask(newW, newH);
  std::vector<BilinearTap> taps(static_cast<size_t>(newW));
  for (int32_t x = 0; x < newW; ++x)
    taps[static_cast<size_t>(x)] = MakeBilinearTap(static_cast<double>(x) * srcW / newW, srcW);
  for (int32_t y = 0; y < newH; ++y) {
    const BilinearTap ty = MakeBilinearTap(static_cast<double>(y) * srcH / newH, srcH);
    const int32_t below = ty.next ? ty.index + 1 : ty.index;
    BilinearRowSamples(image.ScanLine(ty.index), image.ScanLine(below), ty.next, ty.frac, taps.data(), newW,
                       out.image.ScanLine(y));
    if (mask)
      BilinearRowSamples(mask->ScanLine(ty.index), mask->ScanLine(below), ty.next, ty.frac, taps.data(), newW,
                         out.mask.ScanLine(y));
    Report(sink, newH, y);
  }
  return out;
}

// The smLar chain on one plane.
Bitmap LarPlane(const Bitmap& plane, int32_t newW, int32_t newH, ProgressSink& sink) {
  const int32_t srcW = plane.Width(), srcH = plane.Height();
  const Bitmap filtered = BoxPrefilter(plane, BoxRadius(srcW, newW), BoxRadius(srcH, newH), sink);
  ReportPass(sink, srcH);  // the filtered plane is read in place of the source
  const Bitmap soft = ResampleCubic(filtered, newW, newH, sink);
  return LarSharpen(soft, LarStrength(srcW, srcH, newW, newH), sink);
}

}  // namespace

Bitmap ResampleCubic(const Bitmap& src, int32_t newW, int32_t newH, ProgressSink& sink) {
  const int32_t srcW = src.Width(), srcH = src.Height();
  Bitmap out;
  out.SetSize(newW, newH);
  const double stepX = (srcW - 0.0001) / newW;
  const double stepY = (srcH - 0.0001) / newH;
  const double halfX = stepX * 0.5;
  const double halfY = stepY * 0.5;
  std::vector<BilinearTap> tapsA(static_cast<size_t>(newW)), tapsB(static_cast<size_t>(newW));
  for (int32_t x = 0; x < newW; ++x) {
    const double xa = x * stepX;
    tapsA[static_cast<size_t>(x)] = MakeBilinearTap(xa, srcW);
    tapsB[static_cast<size_t>(x)] = MakeBilinearTap(xa + halfX, srcW);
  }
  const size_t rowBytes = static_cast<size_t>(newW) * 3;
  std::vector<uint8_t> s(rowBytes * 4);
  uint8_t* s0 = s.data();
  uint8_t* s1 = s0 + rowBytes;
  uint8_t* s2 = s1 + rowBytes;
  uint8_t* s3 = s2 + rowBytes;
  for (int32_t y = 0; y < newH; ++y) {
    const double ya = y * stepY;
    const BilinearTap ta = MakeBilinearTap(ya, srcH);
    const BilinearTap tb = MakeBilinearTap(ya + halfY, srcH);
    const uint8_t* a0 = src.ScanLine(ta.index);
    const uint8_t* a1 = src.ScanLine(ta.next ? ta.index + 1 : ta.index);
    const uint8_t* b0 = src.ScanLine(tb.index);
    const uint8_t* b1 = src.ScanLine(tb.next ? tb.index + 1 : tb.index);
    BilinearRowSamples(a0, a1, ta.next, ta.frac, tapsA.data(), newW, s0);  // (xa, ya)
    BilinearRowSamples(b0, b1, tb.next, tb.frac, tapsA.data(), newW, s1);  // (xa, yb)
    BilinearRowSamples(a0, a1, ta.next, ta.frac, tapsB.data(), newW, s2);  // (xb, ya)
    BilinearRowSamples(b0, b1, tb.next, tb.frac, tapsB.data(), newW, s3);  // (xb, yb)
    uint8_t* dst = out.ScanLine(y);
    for (size_t i = 0; i < rowBytes; ++i) dst[i] = static_cast<uint8_t>((s0[i] + s1[i] + s2[i] + s3[i]) / 4);
    Report(sink, newH, y);
  }
  return out;
}

int32_t BoxRadius(int32_t src, int32_t dst) {
  const double ratio = dst < src ? (src / AtLeast1(dst)) + 0.5 : 1.0;
  return ToInt(std::sqrt(2 * ratio)) - 1;
}

Bitmap BoxPrefilter(const Bitmap& plane, int32_t rx, int32_t ry, ProgressSink& sink) {
  const int32_t w = plane.Width(), h = plane.Height();
  rx = std::max(rx, 0);
  ry = std::max(ry, 0);
  if (rx == 0 && ry == 0) {  // every window is the pixel itself
    ReportPass(sink, h);
    return plane;
  }
  Bitmap out;
  out.SetSize(w, h);
  // Column sums over the window rows (the sum over a window is the sum of its column sums).
  const size_t n = static_cast<size_t>(w) * 3;
  std::vector<int64_t> colSum(n, 0);
  int32_t top = 0, bottom = -1;  // rows now summed
  for (int32_t y = 0; y < h; ++y) {
    const int32_t y0 = std::max(0, y - ry);
    const int32_t y1 = std::min(h - 1, y + ry);
    while (bottom < y1) {
      const uint8_t* r = plane.ScanLine(++bottom);
      for (size_t i = 0; i < n; ++i) colSum[i] += r[i];
    }
    while (top < y0) {
      const uint8_t* r = plane.ScanLine(top++);
      for (size_t i = 0; i < n; ++i) colSum[i] -= r[i];
    }
    const int64_t rows = y1 - y0 + 1;
    uint8_t* dst = out.ScanLine(y);
    int64_t sum[3] = {0, 0, 0};
    int32_t left = 0, right = -1;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t x0 = std::max(0, x - rx);
      const int32_t x1 = std::min(w - 1, x + rx);
      while (right < x1) {
        ++right;
        for (int c = 0; c < 3; ++c) sum[c] += colSum[static_cast<size_t>(right) * 3 + c];
      }
      while (left < x0) {
        for (int c = 0; c < 3; ++c) sum[c] -= colSum[static_cast<size_t>(left) * 3 + c];
        ++left;
      }
      const int64_t count = rows * (x1 - x0 + 1);
      for (int c = 0; c < 3; ++c) dst[static_cast<size_t>(x) * 3 + c] = static_cast<uint8_t>(sum[c] / count);
    }
    Report(sink, h, y);
  }
  return out;
}

int32_t LarStrength(int32_t srcW, int32_t srcH, int32_t newW, int32_t newH) {
  const double a = static_cast<double>(int64_t{newW} + newH);
  const double b = static_cast<double>(int64_t{srcW} + srcH);
  if (a <= 0 || b <= 0) return 100;
  const int32_t k = a <= b ? ToInt(std::sqrt(b / a * 10 + 1)) + 1 : ToInt(a / b * 10 + 1) + 1;
  return std::min(k, 100);
}

Bitmap LarSharpen(const Bitmap& plane, int32_t k, ProgressSink& sink) {
  const int32_t w = plane.Width(), h = plane.Height();
  Bitmap out;
  out.SetSize(w, h);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = plane.ScanLine(y);
    const uint8_t* up = y > 0 ? plane.ScanLine(y - 1) : nullptr;
    const uint8_t* down = y < h - 1 ? plane.ScanLine(y + 1) : nullptr;
    uint8_t* dst = out.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      const bool left = x > 0, right = x < w - 1;
      const int32_t n = int32_t{left} + int32_t{right} + int32_t{up != nullptr} + int32_t{down != nullptr};
      for (int c = 0; c < 3; ++c) {
        const int32_t p = row[i + c];
        int32_t sum = 0;
        if (left) sum += row[i - 3 + c];
        if (right) sum += row[i + 3 + c];
        if (up) sum += up[i + c];
        if (down) sum += down[i + c];
        const int32_t s = (n + 1) * p - sum;
        const int32_t v = p + ((s - p) * k) / 100;
        dst[i + c] = static_cast<uint8_t>(ClampInt(v, 0, 255));
      }
    }
    Report(sink, h, y);
  }
  return out;
}

PicturePair ResampleDocument(const Bitmap& image, const Bitmap* mask, int32_t newW, int32_t newH,
                             TScaleMethod method, ProgressSink& sink) {
  mask = MaskOf(image, mask);
  newW = AtLeast1(newW);
  newH = AtLeast1(newH);
  if (image.Empty()) return {};
  switch (method) {
    case smNearest:
      return Nearest(image, mask, newW, newH, sink);
    case smLinear:
      return Linear(image, mask, newW, newH, sink);
    case smCubic: {
      PicturePair out;
      out.image = ResampleCubic(image, newW, newH, sink);
      if (mask) {
        out.mask = ResampleCubic(*mask, newW, newH, sink);
      } else {  // all 255 resamples to all 255
        out.mask = WhiteMask(newW, newH);
        ReportPass(sink, newH);
      }
      return out;
    }
    case smLar:
    default: {
      PicturePair out;
      out.image = LarPlane(image, newW, newH, sink);
      if (mask) {
        out.mask = LarPlane(*mask, newW, newH, sink);
      } else {  // all 255 stays 255 through the filter, the sampling and the sharpening
        out.mask = WhiteMask(newW, newH);
        ReportPass(sink, image.Height());
        ReportPass(sink, image.Height());
        ReportPass(sink, newH);
        ReportPass(sink, newH);
      }
      return out;
    }
  }
}

}  // namespace kavrin
