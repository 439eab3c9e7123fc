// Rotational and zoom motion blurs: an output pixel is the average of several input samples along
// an arc about a pivot (rotation) or along the ray away from a given point (zoom).
#include <cmath>
#include <cstdint>
#include <vector>

#include "filters/remap/remap.h"
#include "filters/remap/remap_frame.h"

namespace kavrin {
namespace {

using remap::Remap;

uint8_t Byte(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// ---- Rotation -----------------------------------------------------------------------------------

// The samples of the arc: the angle of sample k is ((k × a) / n) × π / 180 with a = −A / 100
// degrees; the symmetric filters add k = 1 .. n − 1 with the sign of a reversed.
struct Turn {
  double c, s;
};

Turn TurnOf(int64_t k, double a, int32_t n) {
  const double t = ((k * a) / n) * remap::kPi * (1.0 / 180);
  return {std::cos(t), std::sin(t)};
}

void Rotate(EffectState& st, bool atPoint, bool symmetric) {
  Remap m(st);
  const int32_t W = m.W, H = m.H;
  int64_t x1, y1, x2, y2;
  int32_t n, sweep, first;
  if (atPoint) {
    x1 = st.P(1), y1 = st.P(2), x2 = st.P(3), y2 = st.P(4);
    n = st.P(5), sweep = st.P(6), first = 7;
  } else {
    x1 = x2 = W / 2;
    y1 = y2 = H / 2;
    n = st.P(1), sweep = st.P(2), first = 3;
  }
  // Background: slots red, green, blue, limited to a byte.
  const int64_t bgR = Byte(st.P(first)), bgG = Byte(st.P(first + 1)), bgB = Byte(st.P(first + 2));
  const double a = 0 - sweep * 0.01;
  std::vector<Turn> turns;
  for (int64_t k = 0; k < n; ++k) turns.push_back(TurnOf(k, a, n));
  if (symmetric)
    for (int64_t k = 1; k < n; ++k) turns.push_back(TurnOf(k, -a, n));
  const int64_t count = static_cast<int64_t>(turns.size());
  const size_t n2 = turns.size();
  // The products cos t × dx and sin t × dx depend on the column and the sample alone, those with
  // dy on the row and the sample: tables per run (one line of columns per sample) and per row (the
  // same products, formed once). The rotated offsets are far inside the 64-bit range, so they
  // truncate directly. The sums are integers, so a row adds sample by sample over all its columns
  // (neighbouring columns of one sample read neighbouring source pixels).
  const bool table = n2 * static_cast<size_t>(W) <= (size_t{1} << 22);
  const size_t w = static_cast<size_t>(W);
  std::vector<double> colCos(table ? n2 * w : 0), colSin(table ? n2 * w : 0);
  for (size_t j = 0; table && j < n2; ++j)
    for (int32_t x = 0; x < W; ++x) {
      const double dx = static_cast<double>(x - x1);
      colCos[j * w + static_cast<size_t>(x)] = turns[j].c * dx;
      colSin[j * w + static_cast<size_t>(x)] = turns[j].s * dx;
    }
  remap::RowScratch<int64_t> sumRows(w * 3);
  remap::RowScratch<double> lineRows(table ? 0 : w * 2);
  m.Rows([&](int32_t y, uint8_t* out) {
    int64_t* sum = sumRows.Local();
    for (size_t i = 0; i < w * 3; ++i) sum[i] = 0;
    const double dy = static_cast<double>(y - y1);
    double* line = lineRows.Local();
    for (size_t j = 0; j < n2; ++j) {
      const double sdy = turns[j].s * dy, cdy = turns[j].c * dy;
      const double* cdx = table ? colCos.data() + j * w : line;
      const double* sdx = table ? colSin.data() + j * w : line + w;
      if (!table)
        for (int32_t x = 0; x < W; ++x) {
          const double dx = static_cast<double>(x - x1);
          line[x] = turns[j].c * dx;
          line[w + static_cast<size_t>(x)] = turns[j].s * dx;
        }
      int64_t* s = sum;
      for (int32_t x = 0; x < W; ++x, s += 3) {
        const int64_t sx = static_cast<int64_t>(cdx[x] - sdy) + x2;
        const int64_t sy = static_cast<int64_t>(sdx[x] + cdy) + y2;
        if (static_cast<uint64_t>(sx) < static_cast<uint64_t>(W) && static_cast<uint64_t>(sy) < static_cast<uint64_t>(H)) {
          const uint8_t* p = m.in[sy] + static_cast<size_t>(sx) * 3;
          s[0] += p[0];
          s[1] += p[1];
          s[2] += p[2];
        } else {
          s[0] += bgB;
          s[1] += bgG;
          s[2] += bgR;
        }
      }
    }
    const int64_t* s = sum;
    for (int32_t x = 0; x < W; ++x, s += 3) {
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (count == 0) {  // no samples: black
        o[0] = o[1] = o[2] = 0;
      } else {
        o[0] = Byte(s[0] / count);
        o[1] = Byte(s[1] / count);
        o[2] = Byte(s[2] / count);
      }
    }
  });
}

// ---- Zoom ---------------------------------------------------------------------------------------

// Sample k of pixel x lies at x + (((x − Px) × k) / n × L) / 100, clamped; its weight runs linearly
// from P5 + 1 at the pixel to P6 + 1 at the last sample. All integer arithmetic.
void Zoom(EffectState& st) {
  const int64_t px = st.P(1), py = st.P(2);
  const int32_t n = st.P(3);
  const int64_t len = st.P(4), w1 = st.P(5), w2 = st.P(6);
  Remap m(st);
  const int32_t W = m.W, H = m.H;
  if (n < 1) {  // no samples to average: the picture stays
    m.Rows([](int32_t, uint8_t*) {});
    return;
  }
  const int64_t steps = n - 1 < 1 ? 1 : n - 1;
  std::vector<int64_t> weight(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) weight[static_cast<size_t>(k)] = w1 + 1 + ((w2 - w1) * k) / steps;
  auto along = [&](int64_t v, int64_t centre, int32_t k, int32_t extent) {
    return remap::ClampIndex(v + (((v - centre) * k) / n * len) / 100, extent);
  };
  // The sample positions depend on the column (row) and k alone: one table per axis.
  std::vector<int32_t> colAt(static_cast<size_t>(n) * static_cast<size_t>(W));
  for (int32_t k = 0; k < n; ++k)
    for (int32_t x = 0; x < W; ++x) colAt[static_cast<size_t>(k) * W + x] = along(x, px, k, W);
  // The weights add up to the same total in every pixel, and the sums are integers: a row adds
  // sample by sample over all its columns.
  int64_t ws = 0;
  for (int32_t k = 0; k < n; ++k) ws += weight[static_cast<size_t>(k)];
  if (ws == 0) {  // weights that cancel out (slots below the range): the picture stays
    m.Rows([](int32_t, uint8_t*) {});
    return;
  }
  const size_t w = static_cast<size_t>(W);
  remap::RowScratch<int64_t> sumRows(w * 3);
  m.Rows([&](int32_t y, uint8_t* out) {
    int64_t* sum = sumRows.Local();
    for (size_t i = 0; i < w * 3; ++i) sum[i] = 0;
    for (int32_t k = 0; k < n; ++k) {
      const int64_t wk = weight[static_cast<size_t>(k)];
      const uint8_t* src = m.in[along(y, py, k, H)];
      const int32_t* at = colAt.data() + static_cast<size_t>(k) * w;
      int64_t* s = sum;
      for (int32_t x = 0; x < W; ++x, s += 3) {
        const uint8_t* p = src + static_cast<size_t>(at[x]) * 3;
        s[0] += p[0] * wk;
        s[1] += p[1] * wk;
        s[2] += p[2] * wk;
      }
    }
    const int64_t* s = sum;
    for (int32_t x = 0; x < W; ++x, s += 3) {
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      o[0] = Byte(s[0] / ws);
      o[1] = Byte(s[1] / ws);
      o[2] = Byte(s[2] / ws);
    }
  });
}

}  // namespace

void FilterMotionBlurRotateAtPointOneWay(EffectState& st) { Rotate(st, true, false); }
void FilterMotionBlurRotateAtPointSymmetric(EffectState& st) { Rotate(st, true, true); }
void FilterMotionBlurRotateAtCenterOneWay(EffectState& st) { Rotate(st, false, false); }
void FilterMotionBlurRotateAtCenterSymmetric(EffectState& st) { Rotate(st, false, true); }
void FilterMotionBlurZoom(EffectState& st) { Zoom(st); }

}  // namespace kavrin
