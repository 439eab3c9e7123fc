// The round shape deformations: the circle and the ellipse squeeze every line onto the chord that
// the shape cuts from it (scatter, white outside), the cylinder bends the picture as if it were
// wrapped on a cylinder seen from the front (gather, every pixel written).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/wave/deform.h"
#include "base/parallel_rows.h"
#include "filters/wave/deform_frame.h"

namespace kavrin {
namespace {

using deform::BlendByte;
using deform::BlendPlain;
using deform::BlendReal;
using deform::BlendRealPos;
using deform::Copy3;
using deform::LineSample;
using deform::LineSplat;
using deform::Split;
using deform::SplitPos;

// ---- Circle -------------------------------------------------------------------------------------

// The output is max(W, H) long along the squeezed axis: every input line is stretched to that
// length and squeezed onto the chord of a circle of radius max(W, H) div 2 + 1 about the centre of
// the (square) output. Rows for "横方向", columns for "縦方向"; white is painted line by line.
void Circle(EffectState& st, bool horz, bool hq) {
  const int32_t s = st.P(1);
  RunFrame f(st, 1);
  const int32_t W = f.Width(), H = f.Height();
  if (W == 0 || H == 0) {  // nothing to squeeze
    f.WriteBack(0);
    return;
  }
  const int32_t side = std::max(W, H);
  const int32_t outW = horz ? side : W, outH = horz ? H : side;
  // The enlarged output keeps the input in its top-left corner and is white elsewhere.
  Bitmap out;
  out.SetSize(outW, outH, 255, 255, 255);
  for (int32_t y = 0; y < H; ++y) std::memcpy(out.ScanLine(y), f.Row(0, y), static_cast<size_t>(W) * 3);
  const std::vector<uint8_t*> outRows = RowTable(out);
  const uint8_t* const* in = f.Rows(0);
  const int64_t cx = outW / 2, cy = outH / 2;
  const int64_t R = (horz ? outH / 2 : outW / 2) + 1, R2 = R * R;
  const int32_t M = horz ? H : W;        // lines
  const int32_t N = horz ? outW : outH;  // positions of an output line
  const int32_t Ns = horz ? W : H;       // positions of an input line
  const size_t inStep = horz ? 3 : f.Copy(0).Stride();
  const size_t outStep = horz ? 3 : out.Stride();
  const int64_t div = AtLeast1(N - 1);
  const double divReal = N > 1 ? N - 1.0 : 1.0;
  // Every line writes its own output line only: lines in parallel bands.
  ParallelRows(st, M, [&](int32_t i) {
    const uint8_t* inLine = horz ? in[i] : in[0] + static_cast<size_t>(i) * 3;
    uint8_t* outLine = horz ? outRows[static_cast<size_t>(i)] : outRows[0] + static_cast<size_t>(i) * 3;
    // Mark: the chord of the line (first = 0 stands for "not found yet"), white outside it.
    int32_t first = 0, span = 0;
    for (int32_t j = 0; j < N; ++j) {
      const int64_t x = horz ? j : i, y = horz ? i : j;
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < R2) {
        if (first == 0) first = j;
        span = j - first;
      } else {
        uint8_t* o = outLine + static_cast<size_t>(j) * outStep;
        o[0] = o[1] = o[2] = 255;
      }
    }
    // Map: scan coordinate k of the line stretched to N positions reads input position s.
    const double a = N * 0.5 - span * 0.5;
    for (int32_t k = 0; k < N; ++k) {
      const int32_t src = static_cast<int32_t>((static_cast<int64_t>(k) * Ns) / N);
      const uint8_t* q = inLine + static_cast<size_t>(src) * inStep;
      if (!hq) {
        const int64_t g = (N / 2 - span / 2) + (static_cast<int64_t>(k) * span) / div;
        Copy3(outLine + static_cast<size_t>(BlendPlain(k, g, s, N)) * outStep, q);
      } else {
        const double g = static_cast<double>(static_cast<long double>(static_cast<int64_t>(k) * span) / divReal + a);
        const Split sp = BlendReal(k, g, s, N);
        // The blend partner is the next input pixel, as long as there is one.
        LineSplat(q, inStep, src < Ns - 1 ? 2 : 1, 0, sp.f, outLine + static_cast<size_t>(sp.r) * outStep);
      }
    }
  });
  st.EffectImage = std::move(out);
}

// ---- Ellipse ------------------------------------------------------------------------------------

// Fills the ellipse inscribed in the picture with black on the white output: a walk from the full
// half-width on the middle rows inward, painting the run −trunc(x) <= k < x on the rows
// cy + y − 0.5 and cy − y. x only decreases, so a row receives its widest run the first time it is
// painted: runs are painted only when y has moved. Pixels the start half-width pushes past the last
// column (possible on pictures higher than wide) are skipped.
void EllipseOutline(RunFrame& f) {
  const int32_t W = f.Width(), H = f.Height();
  const double cxf = W * 0.5, cyf = H * 0.5;
  const int64_t ww = static_cast<int64_t>(W) * W, hh = static_cast<int64_t>(H) * H;
  double rr, kx, ky;
  if (W == H) {
    rr = static_cast<double>(static_cast<int64_t>(W) * 100 * 0.5L);
    kx = ky = 10000;
  } else if (W > H) {
    rr = static_cast<double>(static_cast<int64_t>(W) * 100 * 0.5L);
    kx = 10000;
    ky = static_cast<double>(static_cast<long double>(ww) / hh * 10000);
  } else {
    rr = static_cast<double>(static_cast<int64_t>(H) * 100 * 0.5L);
    kx = static_cast<double>(static_cast<long double>(hh) / ww * 10000);
    ky = 10000;
  }
  const double sk = std::sqrt(kx);
  double x = static_cast<double>(rr / static_cast<long double>(sk));
  double y = 0;
  double d1 = static_cast<double>((sk * -2.0L) * rr + kx + 2 * static_cast<long double>(ky));
  double d2 = static_cast<double>((sk * -4.0L) * rr + 2 * static_cast<long double>(kx) + ky);
  auto paint = [&](int32_t row) {
    if (row < 0 || row >= H) return;
    uint8_t* line = f.Row(1, row);
    for (int64_t k = -static_cast<int64_t>(ToInt(x)); k < x; ++k) {
      const int32_t col = ToInt(k + cxf);
      if (col >= 0 && col < W) {
        uint8_t* o = line + static_cast<size_t>(col) * 3;
        o[0] = o[1] = o[2] = 0;
      }
    }
  };
  bool moved = true;
  while (x > 0) {
    if (moved) {
      paint(ToInt(cyf + y - 0.5));
      paint(ToInt(cyf - y));
    }
    const double y0 = y;
    if (d1 < 0) {
      y = y + 1;
      d1 = static_cast<double>(d1 + (4 * static_cast<long double>(ky) * y + 2 * static_cast<long double>(ky)));
      d2 = static_cast<double>(d2 + 4 * static_cast<long double>(ky) * y);
    } else if (d2 > 0) {
      x = x - 1;
      d1 = static_cast<double>(d1 - 4 * static_cast<long double>(kx) * x);
      d2 = static_cast<double>(d2 - (4 * static_cast<long double>(kx) * x - 2 * static_cast<long double>(kx)));
    } else {
      x = x - 1;
      y = y + 1;
      const long double t = 4 * static_cast<long double>(ky) * y - 4 * static_cast<long double>(kx) * x;
      d1 = static_cast<double>(d1 + (t + 2 * static_cast<long double>(ky)));
      d2 = static_cast<double>(d2 + (t + 2 * static_cast<long double>(kx)));
    }
    moved = y != y0;
    f.PumpOnly();
  }
}

// Every line is laid onto its black run (and about one position beyond each end), centred on the
// middle of the line, with the high-quality blend.
void Ellipse(EffectState& st, bool horz) {
  const int32_t s = st.P(1);
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  deform::WhitePass(f, 1);
  if (W > 0 && H > 0) {
    EllipseOutline(f);
    const uint8_t* const* in = f.Rows(0);
    uint8_t* const* out = f.Rows(1);
    const int32_t M = horz ? H : W, N = horz ? W : H;
    const size_t step = horz ? 3 : f.Copy(0).Stride();
    const double divReal = N > 1 ? N - 1.0 : 1.0;
    // Every line reads and writes its own output line only: lines in parallel bands.
    ParallelRows(st, M, [&](int32_t i) {
      const uint8_t* inLine = horz ? in[i] : in[0] + static_cast<size_t>(i) * 3;
      uint8_t* outLine = horz ? out[i] : out[0] + static_cast<size_t>(i) * 3;
      int32_t first = 0, len = 0;
      for (int32_t j = 0; j < N; ++j) {
        const uint8_t* o = outLine + static_cast<size_t>(j) * step;
        if (o[0] == 0 && o[1] == 0 && o[2] == 0) {
          if (first == 0) first = j;
          len = j - first + 2;
        }
      }
      const double a = N * 0.5 - len * 0.5;
      for (int32_t k = 0; k < N; ++k) {
        const double g = static_cast<double>(static_cast<long double>(static_cast<int64_t>(k) * len) / divReal + a);
        const Split sp = BlendReal(k, g, s, N);
        LineSplat(inLine, step, N, k, sp.f, outLine + static_cast<size_t>(sp.r) * step);
      }
    });
  }
  f.WriteBack(1);
}

// ---- Cylinder -----------------------------------------------------------------------------------

// Source position u of output position k on a bent axis of n positions: two parabolas joined at
// the middle (twofold magnification there, compression at the ends).
int32_t CylinderPlain(int32_t k, int32_t n) {
  if (k > n / 2) {
    const int64_t s = static_cast<int64_t>(std::sqrt(((n - k) * 2.0) * n));
    return static_cast<int32_t>(n - s / 2);
  }
  const int64_t s = static_cast<int64_t>(std::sqrt((k * 2.0) * n));
  return static_cast<int32_t>(s / 2);
}

double CylinderReal(int32_t k, int32_t n) {
  if (k > n / 2) {
    const double d = static_cast<double>(n - k);
    const double s = std::sqrt((2.0 * d) * n);
    return static_cast<double>((n - (s * 0.5L + n * 0.5L)) + n * 0.5L);
  }
  const double s = std::sqrt((k * 2.0) * n);
  return s * 0.5;
}

enum class Bend { Horz, Vert, Pillow };

// The blended position depends on the pixel's own coordinate along the bent axis only, so each
// axis gets one table per run. Rows are the outer loop in all six filters.
void Cylinder(EffectState& st, Bend bend, bool hq) {
  const int32_t s = st.P(1);
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const bool bendX = bend != Bend::Vert, bendY = bend != Bend::Horz;
  std::vector<int32_t> px, py;
  std::vector<double> fx, fy;
  auto build = [&](int32_t n, std::vector<int32_t>& plain, std::vector<double>& real) {
    if (hq) {
      real.resize(static_cast<size_t>(n));
      for (int32_t k = 0; k < n; ++k) real[static_cast<size_t>(k)] = BlendRealPos(k, CylinderReal(k, n), s);
    } else {
      plain.resize(static_cast<size_t>(n));
      for (int32_t k = 0; k < n; ++k) plain[static_cast<size_t>(k)] = BlendPlain(k, CylinderPlain(k, n), s, n);
    }
  };
  if (bendX) build(W, px, fx);
  if (bendY) build(H, py, fy);
  const uint8_t* const* in = f.Rows(0);
  const size_t stride = f.Copy(0).Stride();
  ParallelRows(st, H, [&](int32_t y) {  // a gather: rows in parallel bands
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (!hq) {
        const int32_t sx = bendX ? px[static_cast<size_t>(x)] : x;
        const int32_t sy = bendY ? py[static_cast<size_t>(y)] : y;
        Copy3(o, in[sy] + static_cast<size_t>(sx) * 3);
      } else if (bend == Bend::Horz) {
        LineSample(in[y], 3, W, SplitPos(fx[static_cast<size_t>(x)], W), o);
      } else if (bend == Bend::Vert) {
        LineSample(in[0] + static_cast<size_t>(x) * 3, stride, H, SplitPos(fy[static_cast<size_t>(y)], H), o);
      } else {
        remap::Bilinear(in, W, H, fx[static_cast<size_t>(x)], fy[static_cast<size_t>(y)], o);
      }
    }
  });
  f.WriteBack(1);
}

}  // namespace

void FilterCircleHorzHQ(EffectState& st) { Circle(st, true, true); }
void FilterCircleHorz(EffectState& st) { Circle(st, true, false); }
void FilterCircleVertHQ(EffectState& st) { Circle(st, false, true); }
void FilterCircleVert(EffectState& st) { Circle(st, false, false); }

void FilterEllipseHorz(EffectState& st) { Ellipse(st, true); }
void FilterEllipseVert(EffectState& st) { Ellipse(st, false); }

void FilterCylinderPillowHQ(EffectState& st) { Cylinder(st, Bend::Pillow, true); }
void FilterCylinderPillow(EffectState& st) { Cylinder(st, Bend::Pillow, false); }
void FilterCylinderHorzHQ(EffectState& st) { Cylinder(st, Bend::Horz, true); }
void FilterCylinderHorz(EffectState& st) { Cylinder(st, Bend::Horz, false); }
void FilterCylinderVertHQ(EffectState& st) { Cylinder(st, Bend::Vert, true); }
void FilterCylinderVert(EffectState& st) { Cylinder(st, Bend::Vert, false); }

}  // namespace kavrin
