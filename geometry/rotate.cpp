#include "geometry/rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "app/geometry_commands.h"
#include "base/numeric.h"
#include "base/steady_rows.h"
#include "geometry/expand.h"

namespace kavrin {

namespace {

// Bilinear with extrapolation for a fraction in (−1, 0) and clamping of the value, in extended
// precision.
inline void SampleClamped(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11,
                          long double fx, long double fy, uint8_t* out) {
  const long double gx = 1 - fx, gy = 1 - fy;
  for (int c = 0; c < 3; ++c) {
    const long double top = p00[c] * gx + p10[c] * fx;
    const long double bottom = p01[c] * gx + p11[c] * fx;
    long double v = gy * top + fy * bottom;
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    out[c] = static_cast<uint8_t>(ToInt(v + 0.5L));
  }
}

// What every new row reads: the turned source, its per-column position terms and the colour.
struct RotateRows {
  int32_t width = 0;  // of the result
  int32_t w2 = 0, h2 = 0;
  long double cosr = 0, sinr = 0;
  const long double* colX = nullptr;  // cos r (j − s)
  const long double* colY = nullptr;  // −sin r (j − s)
  const uint8_t* const* rows = nullptr;
  const uint8_t* const* maskRows = nullptr;  // nullptr: no mask (255 everywhere)
  uint8_t bg[3] = {0, 0, 0};
  bool quality = true;
};

// Columns j0 .. j1 − 1 of new row i of the image and of the mask (the mask row is already 255).
void RotateRow(const RotateRows& r, int32_t i, int32_t j0, int32_t j1, uint8_t* dst, uint8_t* mdst) {
  const long double rowX = r.sinr * static_cast<long double>(i);
  const long double rowY = r.cosr * static_cast<long double>(i);
  const int32_t w2 = r.w2, h2 = r.h2;
  for (int32_t j = j0; j < j1; ++j) {
    const long double sx = r.colX[j] + rowX;
    const long double sy = r.colY[j] + rowY;
    const int32_t ix = ToInt(sx), iy = ToInt(sy);
    uint8_t* o3 = dst + static_cast<size_t>(j) * 3;
    if (ix < 0 || ix > w2 - 1 || iy < 0 || iy > h2 - 1) {
      o3[0] = r.bg[0];
      o3[1] = r.bg[1];
      o3[2] = r.bg[2];
      continue;  // the mask stays 255
    }
    const size_t off = static_cast<size_t>(ix) * 3;
    uint8_t* m3 = mdst + static_cast<size_t>(j) * 3;
    if (!r.quality) {
      const uint8_t* p = r.rows[iy] + off;
      o3[0] = p[0];
      o3[1] = p[1];
      o3[2] = p[2];
      if (r.maskRows) {
        const uint8_t* m = r.maskRows[iy] + off;
        m3[0] = m[0];
        m3[1] = m[1];
        m3[2] = m[2];
      }
      continue;
    }
    const long double fx = sx - ix, fy = sy - iy;
    const bool right = ix < w2 - 1, below = iy < h2 - 1;
    {
      const uint8_t* p00 = r.rows[iy] + off;
      const uint8_t* p10 = right ? p00 + 3 : p00;
      const uint8_t* p01 = below ? r.rows[iy + 1] + off : p00;
      const uint8_t* p11 = (right && below) ? p01 + 3 : p00;
      SampleClamped(p00, p10, p01, p11, fx, fy, o3);
    }
    if (r.maskRows) {
      const uint8_t* p00 = r.maskRows[iy] + off;
      const uint8_t* p10 = right ? p00 + 3 : p00;
      const uint8_t* p01 = below ? r.maskRows[iy + 1] + off : p00;
      const uint8_t* p11 = (right && below) ? p01 + 3 : p00;
      SampleClamped(p00, p10, p01, p11, fx, fy, m3);
    }
  }
}

}  // namespace

RotateGeometry RotateGeometryFor(int32_t w2, int32_t h2, long double q) {
  RotateGeometry g;
  const long double r = std::numbers::pi_v<long double> * q * (1.0L / 180);
  g.cosr = std::cos(r);
  g.sinr = std::sin(r);
  g.width = AtLeast1(ToInt(g.cosr * w2 + g.sinr * h2));
  g.height = AtLeast1(ToInt(g.sinr * w2 + g.cosr * h2));
  g.shift = ToInt(g.sinr * h2);
  return g;
}

PicturePair RotateDocument(const Bitmap& image, const Bitmap* mask, const RotateOptions& o, ProgressSink& sink) {
  if (image.Empty()) return {};
  mask = MaskOf(image, mask);
  const int32_t degrees = ClampInt(o.degrees, 0, 359), hundredths = ClampInt(o.hundredths, 0, 99);
  const long double a = degrees + hundredths * 0.01L;
  const int32_t whole = ToInt(a);
  long double q = a;
  bool turn = true;
  TurnKind kind = TurnKind::Rotate180;
  if (whole >= 270) {
    kind = TurnKind::Anticlockwise90;
    q = a - 270;
  } else if (whole >= 180) {
    kind = TurnKind::Rotate180;
    q = a - 180;
  } else if (whole >= 90) {
    kind = TurnKind::Clockwise90;
    q = a - 90;
  } else {
    turn = false;
  }
  const Bitmap noMask;
  TurnedDocument turned;
  if (turn) turned = TurnDocument(image, mask ? *mask : noMask, kind, sink);
  const Bitmap& src = turn ? turned.image : image;
  const Bitmap* srcMask = mask ? (turn ? &turned.mask : mask) : nullptr;
  const int32_t w2 = src.Width(), h2 = src.Height();
  const RotateGeometry g = RotateGeometryFor(w2, h2, q);
  if (q == 0) {  // the mapping is the identity: the quarter turn is the result
    PicturePair out;
    if (turn) {
      out.image = std::move(turned.image);
      if (srcMask) out.mask = std::move(turned.mask);
    } else {
      out.image.SetSizeForOverwrite(w2, h2);
      if (srcMask) out.mask.SetSizeForOverwrite(w2, h2);
    }
    if (!srcMask) out.mask.SetSizeForOverwrite(w2, h2);
    const size_t bytes = out.image.Stride();
    EveryRow(sink, h2, [&](int32_t i) {  // the copies and the mask's rows, in the pass over the rows
      if (!turn) {
        std::memcpy(out.image.ScanLine(i), image.ScanLine(i), bytes);
        if (srcMask) std::memcpy(out.mask.ScanLine(i), srcMask->ScanLine(i), bytes);
      }
      if (!srcMask) std::memset(out.mask.ScanLine(i), 255, bytes);
    });
    return out;
  }

  PicturePair out;
  out.image.SetSizeForOverwrite(g.width, g.height);
  out.mask.SetSizeForOverwrite(g.width, g.height);

  // cos r (j − s) and −sin r (j − s) per column: each product is the one the formula takes.
  std::vector<long double> colX(static_cast<size_t>(g.width)), colY(static_cast<size_t>(g.width));
  for (int32_t j = 0; j < g.width; ++j) {
    const long double d = static_cast<long double>(int64_t{j} - g.shift);
    colX[static_cast<size_t>(j)] = g.cosr * d;
    colY[static_cast<size_t>(j)] = -g.sinr * d;
  }
  const std::vector<const uint8_t*> rows = RowTable(src);
  std::vector<const uint8_t*> maskRows;
  if (srcMask) maskRows = RowTable(*srcMask);
  RotateRows r;
  r.width = g.width;
  r.w2 = w2;
  r.h2 = h2;
  r.cosr = g.cosr;
  r.sinr = g.sinr;
  r.colX = colX.data();
  r.colY = colY.data();
  r.rows = rows.data();
  r.maskRows = srcMask ? maskRows.data() : nullptr;
  SlotBytes(o.colour, r.bg);
  r.quality = o.quality;
  // A band of new rows is made in strips of columns: the source pixels a strip reads along its
  // rows stay in the processor's cache from one row to the next.
  constexpr int32_t kStrip = 256;
  EveryBand(sink, g.height, 16, [&](int32_t i0, int32_t i1) {
    for (int32_t i = i0; i < i1; ++i) std::memset(out.mask.ScanLine(i), 255, out.mask.Stride());
    for (int32_t j0 = 0; j0 < g.width; j0 += kStrip) {
      const int32_t j1 = std::min(g.width, j0 + kStrip);
      for (int32_t i = i0; i < i1; ++i) RotateRow(r, i, j0, j1, out.image.ScanLine(i), out.mask.ScanLine(i));
    }
  });
  return out;
}

std::string RotateLabel(int32_t degrees, int32_t hundredths) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d.%02d", degrees, hundredths);
  return std::string("時計回りに ") + buf + "°回転する";
}

}  // namespace kavrin
