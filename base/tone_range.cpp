/*
 * Samples smooth curves into 256-column tables and builds the three tone-range weight tables from
 * them. The highlight table is a clamped rising quadratic spline through the two split points, and
 * the shadow table is its complement. The midtone table is the clamped mean of a quadratic spline
 * and a Catmull-Rom curve over a plateau between the split points.
 */
#include "base/tone_range.h"

#include <cmath>

namespace kavrin {
namespace {

using Table = CurveSamples;
using Pt = CurvePoint;

// NaN fails x == x and goes to column 0; other values truncate and clamp, e.g. 127.9 → 127, -3.2 →
// 0, 300.5 → 255.
inline int Index(double x) {
  if (!(x == x)) return 0;
  if (x <= 0.0) return 0;  // truncation toward zero, then limited to 0..255
  if (x >= 255.0) return 255;
  return static_cast<int>(x);
}

}  // namespace

// Quadratic B-spline pieces, then the start and end Bézier pieces.
void SampleQuadraticSpline(const CurvePoint* p, int32_t last, CurveSamples& t) {
  // Piece s blends points s .. s+2 with weights summing to 1, running from the midpoint of p[s],
  // p[s+1] at u = 0 to that of p[s+1], p[s+2] at u = 1.
  for (int s = 0; s <= last - 2; ++s) {
    int last_column = -1;
    for (int i = 0; i <= 1000; ++i) {
      const double u = i * 0.001;
      const double a = 0.5 * (1.0 - u) * (1.0 - u);
      const double b = (1.0 - u) * u + 0.5;
      const double c = 0.5 * u * u;
      const double x = a * p[s].x + b * p[s + 1].x + c * p[s + 2].x;
      const double y = a * p[s].y + b * p[s + 1].y + c * p[s + 2].y;
      const int idx = Index(x);
      // Only the first sample entering a column writes, so within one piece a column keeps the y
      // where the curve reaches it.
      if (idx != last_column) {
        t[static_cast<size_t>(idx)] = y;
        last_column = idx;
      }
    }
  }
  auto bezier = [&t](const Pt q[4]) {
    for (int i = 0; i <= 1000; ++i) {
      const double u = i * 0.001;
      const double v = 1.0 - u;
      const double k0 = v * v * v;
      const double k1 = 3.0 * u * v * v;
      const double k2 = 3.0 * u * u * v;
      const double k3 = u * u * u;
      const double x = k0 * q[0].x + k1 * q[1].x + k2 * q[2].x + k3 * q[3].x;
      const double y = k0 * q[0].y + k1 * q[1].y + k2 * q[2].y + k3 * q[3].y;
      t[static_cast<size_t>(Index(x))] = y;
    }
  };
  // The start piece joins P0 to the midpoint where the first spline piece begins, and its samples
  // overwrite those the spline left in the same columns.
  const Pt start[4] = {p[0], p[0], {(3.0 * p[0].x + p[1].x) / 4.0, (3.0 * p[0].y + p[1].y) / 4.0},
                       {(p[0].x + p[1].x) / 2.0, (p[0].y + p[1].y) / 2.0}};
  bezier(start);
  const Pt& pn = p[last];
  const Pt& pm = p[last - 1];
  const Pt end[4] = {{(pm.x + pn.x) / 2.0, (pm.y + pn.y) / 2.0},
                     {(3.0 * pn.x + pm.x) / 4.0, (3.0 * pn.y + pm.y) / 4.0}, pn, pn};
  bezier(end);
}

// Cubic Hermite segments through the points (Catmull-Rom tangents, one-sided at the ends).
void SampleCatmullRom(const CurvePoint* p, int32_t last, CurveSamples& t) {
  for (int s = 0; s <= last - 1; ++s) {
    Pt d0, d1;
    if (s == 0) {
      d0 = {(p[1].x - p[0].x) / 2.0, (p[1].y - p[0].y) / 2.0};
      d1 = {(p[2].x - p[0].x) / 2.0, (p[2].y - p[0].y) / 2.0};
    } else if (s == last - 1) {
      d0 = {(p[last].x - p[last - 2].x) / 2.0, (p[last].y - p[last - 2].y) / 2.0};
      d1 = {(p[last].x - p[last - 1].x) / 2.0, (p[last].y - p[last - 1].y) / 2.0};
    } else {
      d0 = {(p[s + 1].x - p[s - 1].x) / 2.0, (p[s + 1].y - p[s - 1].y) / 2.0};
      d1 = {(p[s + 2].x - p[s].x) / 2.0, (p[s + 2].y - p[s].y) / 2.0};
    }
    const Pt a = p[s], b = p[s + 1];
    // These coefficients make the curve reach b at u = 1 with tangent d1, as well as start at a
    // with tangent d0.
    const double c2x = 3.0 * b.x - 3.0 * a.x - 2.0 * d0.x - d1.x;
    const double c2y = 3.0 * b.y - 3.0 * a.y - 2.0 * d0.y - d1.y;
    const double c3x = 2.0 * a.x - 2.0 * b.x + d0.x + d1.x;
    const double c3y = 2.0 * a.y - 2.0 * b.y + d0.y + d1.y;
    int last_column = -1;
    for (int i = 0; i <= 1000; ++i) {
      const double u = i * 0.001;
      const double x = a.x + d0.x * u + c2x * u * u + c3x * u * u * u;
      const double y = a.y + d0.y * u + c2y * u * u + c3y * u * u * u;
      const int idx = Index(x);
      if (idx != last_column) {
        t[static_cast<size_t>(idx)] = y;
        last_column = idx;
      }
    }
  }
}

namespace {

inline double Limit100(double v) { return v < 0.0 ? 0.0 : (v > 100.0 ? 100.0 : v); }

}  // namespace

void BuildToneRangeWeights(int32_t low, int32_t high, ToneRangeWeights& weights) {
  // Tables start at zero, so any column no sample reaches keeps weight 0.
  Table first{}, second{};
  Table highlight{}, shadow{};
  const double lo = low, hi = high;
  // In the control points, a climbs from 0 to 100 between x = lo and x = hi, while b holds 100
  // between them and is 0 at both ends.
  const Pt a[4] = {{0.0, 0.0}, {lo, 0.0}, {hi, 100.0}, {255.0, 100.0}};
  const Pt b[4] = {{0.0, 0.0}, {lo, 100.0}, {hi, 100.0}, {255.0, 0.0}};

  SampleQuadraticSpline(a, 3, first);
  for (double& v : first) v = Limit100(v);
  for (size_t i = 0; i < 256; ++i) {
    highlight[i] = first[i];
    shadow[i] = 100.0 - first[i];
  }
  SampleQuadraticSpline(b, 3, first);
  SampleCatmullRom(b, 3, second);
  for (size_t i = 0; i < 256; ++i) first[i] = Limit100((first[i] + second[i]) * 0.5);

  weights[0] = highlight;
  weights[1] = first;
  weights[2] = shadow;
}

}  // namespace kavrin
