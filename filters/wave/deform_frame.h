// The frame of the shape deformations. Pixels move within their line: a row (horizontal mapping)
// or a column (vertical mapping). A run takes two work copies of the picture (0: input, read only;
// 1: output), optionally paints the output white, and runs one mapping pass:
//   gather  every output pixel fetches the input pixel at its shape position of the same line;
//   scatter every input pixel is written to its shape position of the same line (the last write
//           wins; output pixels no input reaches keep the white).
// The strength blend moves a pixel only S percent of the way from its own position k toward the
// shape position g. Plain filters work in integers and copy whole pixels; the high-quality twins
// compute g in floating point and blend two neighbours of the line: LineSample (gather) weights
// the pixel at trunc(p) by 1 − f and its successor by f; LineSplat (scatter) weights the input
// pixel itself by f and its successor by 1 − f.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/numeric.h"
#include "base/parallel_rows.h"
#include "filters/remap/remap_frame.h"
#include "filters/run_frame.h"

namespace kavrin::deform {

using remap::Copy3;

inline constexpr long double kHundredth = 0.01L;
inline constexpr long double kThousandth = 0.001L;

// Output of every row white, rows in parallel bands (base/parallel_rows.h).
inline void WhitePass(RunFrame& f, int copy) {
  const size_t stride = f.Copy(copy).Stride();
  ParallelRows(f.State(), f.Height(), [&](int32_t y) {
    if (stride > 0) std::memset(f.Row(copy, y), 255, stride);
  });
}

inline int32_t ClampLine(int64_t p, int32_t n) { return p < 0 ? 0 : (p > n - 1 ? n - 1 : static_cast<int32_t>(p)); }

// Plain blend: p = k + ((g − k) × S) div 100, clamped to the line. g is kept within ±2^30 so the
// product cannot overflow 64 bits for any slot value (a real shape never comes near it).
inline int32_t BlendPlain(int32_t k, int64_t g, int32_t s, int32_t n) {
  constexpr int64_t kLimit = int64_t{1} << 30;
  g = g < -kLimit ? -kLimit : (g > kLimit ? kLimit : g);
  return ClampLine(k + ((g - k) * s) / 100, n);
}

// A real line position split into its truncated index r (clamped to the line) and the fraction
// f = p − r taken before the clamp (negative for −1 < p < 0). A position beyond the 32-bit range
// or NaN has no usable fraction and takes 0.
struct Split {
  int32_t r;
  double f;
};

inline Split SplitPos(double p, int32_t n) {
  const int32_t r = ToInt(p);
  double f = p - static_cast<double>(r);
  if (!(f > -1.0 && f < 1.0)) f = 0.0;
  return {r < 0 ? 0 : (r > n - 1 ? n - 1 : r), f};
}

// High-quality blend: p = k + (g − k) × S × 0.01, stored as a double.
inline double BlendRealPos(int32_t k, double g, int32_t s) {
  return static_cast<double>(k + (static_cast<long double>(g) - k) * s * kHundredth);
}
inline Split BlendReal(int32_t k, double g, int32_t s, int32_t n) { return SplitPos(BlendRealPos(k, g, s), n); }

// trunc(v + 0.5) limited to a byte (v is a blend of two bytes with a weight in (−1, 1)).
inline uint8_t BlendByte(long double v) {
  const int32_t t = static_cast<int32_t>(v + 0.5L);
  return static_cast<uint8_t>(t < 0 ? 0 : (t > 255 ? 255 : t));
}

// High-quality gather: (1 − f) × q(r) + f × q(r + 1), q(r + 1) being q(r) itself at the end of
// the line. `line` is the line's first pixel, `step` the byte distance of neighbours.
inline void LineSample(const uint8_t* line, size_t step, int32_t n, Split s, uint8_t* out) {
  const uint8_t* q0 = line + static_cast<size_t>(s.r) * step;
  const uint8_t* q1 = s.r < n - 1 ? q0 + step : q0;
  const long double f = s.f, g = 1.0L - f;
  for (int c = 0; c < 3; ++c) out[c] = BlendByte(g * q0[c] + f * q1[c]);
}

// High-quality scatter colour of input pixel k: f × q(k) + (1 − f) × q(k + 1); the last pixel of
// the line is written unblended.
inline void LineSplat(const uint8_t* line, size_t step, int32_t n, int32_t k, double f, uint8_t* out) {
  const uint8_t* q0 = line + static_cast<size_t>(k) * step;
  if (k >= n - 1) {
    Copy3(out, q0);
    return;
  }
  const uint8_t* q1 = q0 + step;
  const long double w = f, v = 1.0L - w;
  for (int c = 0; c < 3; ++c) out[c] = BlendByte(w * q0[c] + v * q1[c]);
}

// ---- The mapping pass ---------------------------------------------------------------------------

// A shape gives, for line l and scan coordinate k, the shape position g: Plain() in integers,
// Real() in floating point (stored as a double).
struct MapPlan {
  bool rowLines;   // lines are rows (pixels move within their row)
  bool outerRows;  // the outer loop runs over rows (progress total H), else over columns (W)
  bool gather;     // gather or scatter
  bool hq;         // high-quality twin
  bool blend;      // strength blend with `strength`; without it p = g (clamped)
  int32_t strength;
};

namespace detail {

template <bool kRowLines, bool kOuterRows, bool kGather, bool kHq, class Shape>
void MapPassT(RunFrame& f, bool blend, int32_t s, const Shape& shape) {
  const int32_t W = f.Width(), H = f.Height();
  const int32_t N = kRowLines ? W : H;
  const uint8_t* const* in = f.Rows(0);
  uint8_t* const* out = f.Rows(1);
  const size_t step = kRowLines ? 3 : f.Copy(0).Stride();
  auto pixel = [&](int32_t l, int32_t k) {
    const uint8_t* inLine = kRowLines ? in[l] : in[0] + static_cast<size_t>(l) * 3;
    uint8_t* outLine = kRowLines ? out[l] : out[0] + static_cast<size_t>(l) * 3;
    if constexpr (!kHq) {
      const int64_t g = shape.Plain(l, k);
      const int32_t p = blend ? BlendPlain(k, g, s, N) : ClampLine(g, N);
      if constexpr (kGather)
        Copy3(outLine + static_cast<size_t>(k) * step, inLine + static_cast<size_t>(p) * step);
      else
        Copy3(outLine + static_cast<size_t>(p) * step, inLine + static_cast<size_t>(k) * step);
    } else {
      const double g = shape.Real(l, k);
      const Split sp = blend ? BlendReal(k, g, s, N) : SplitPos(g, N);
      if constexpr (kGather)
        LineSample(inLine, step, N, sp, outLine + static_cast<size_t>(k) * step);
      else
        LineSplat(inLine, step, N, k, sp.f, outLine + static_cast<size_t>(sp.r) * step);
    }
  };
  // A gather writes every output pixel once, and a scatter writes only within its own line, so
  // the outer lines run in parallel bands where they are the lines or the pass gathers. A scatter
  // whose outer loop crosses the lines keeps each line's writes in outer order: bands of lines
  // then run the whole outer loop each (one thread: the plain loop with its row steps).
  const int32_t outer = kOuterRows ? H : W, inner = kOuterRows ? W : H;
  auto run = [&](int32_t o, int32_t i) {
    const int32_t y = kOuterRows ? o : i, x = kOuterRows ? i : o;
    if constexpr (kRowLines)
      pixel(y, x);
    else
      pixel(x, y);
  };
  if constexpr (kGather || kOuterRows == kRowLines) {
    ParallelRows(f.State(), outer, [&](int32_t o) {
      for (int32_t i = 0; i < inner; ++i) run(o, i);
    });
  } else if (ParallelRowsConcurrency() <= 1) {
    for (int32_t o = 0; o < outer; ++o) {
      for (int32_t i = 0; i < inner; ++i) run(o, i);
      o = f.StepUp(o, outer);
    }
  } else {
    constexpr int32_t kBand = 16;
    const int32_t bands = (inner + kBand - 1) / kBand;
    ParallelSteps(
        f.State(), bands, inner, [&](int32_t b) { return std::min(inner - 1, b * kBand + kBand - 1); },
        [&](int32_t b) {
          const int32_t i0 = b * kBand, i1 = std::min(inner, i0 + kBand);
          for (int32_t o = 0; o < outer; ++o)
            for (int32_t i = i0; i < i1; ++i) run(o, i);
        });
  }
}

template <bool kRowLines, bool kOuterRows, class Shape>
void MapPassB(RunFrame& f, const MapPlan& m, const Shape& shape) {
  if (m.gather) {
    if (m.hq)
      MapPassT<kRowLines, kOuterRows, true, true>(f, m.blend, m.strength, shape);
    else
      MapPassT<kRowLines, kOuterRows, true, false>(f, m.blend, m.strength, shape);
  } else {
    if (m.hq)
      MapPassT<kRowLines, kOuterRows, false, true>(f, m.blend, m.strength, shape);
    else
      MapPassT<kRowLines, kOuterRows, false, false>(f, m.blend, m.strength, shape);
  }
}

}  // namespace detail

// The mapping pass from copy 0 into copy 1, with a progress step after each outer line.
template <class Shape>
void MapPass(RunFrame& f, const MapPlan& m, const Shape& shape) {
  if (m.rowLines) {
    if (m.outerRows)
      detail::MapPassB<true, true>(f, m, shape);
    else
      detail::MapPassB<true, false>(f, m, shape);
  } else {
    if (m.outerRows)
      detail::MapPassB<false, true>(f, m, shape);
    else
      detail::MapPassB<false, false>(f, m, shape);
  }
}

// ---- The line shapes ----------------------------------------------------------------------------

// Each line is laid onto (scatter) or fetched from (gather) a stretch of half-length e centred on
// the middle of the line: g = (half − e) + (k × e) div half, in floating point
// g = (N/2 − e) + (k × e) / (N/2).
struct CentredShape {
  int32_t half = 0, half1 = 1;
  double hN = 0.0;
  std::vector<int32_t> e;      // half-length of line l
  std::vector<uint8_t> bent;   // 0: the line stays (g = k)
  std::vector<uint8_t> lower;  // the line lies in the lower band
  bool intHalfRight = false;   // lower band, k >= half: the integer half in the first term

  CentredShape(int32_t n, int32_t m)
      : half(n / 2), half1(AtLeast1(n / 2)), hN(n * 0.5), e(static_cast<size_t>(m > 0 ? m : 0)),
        bent(e.size()), lower(e.size()) {}

  int64_t Plain(int32_t l, int32_t k) const {
    const size_t i = static_cast<size_t>(l);
    if (!bent[i]) return k;
    const int64_t el = e[i];
    return (half - el) + (static_cast<int64_t>(k) * el) / half1;
  }
  double Real(int32_t l, int32_t k) const {
    const size_t i = static_cast<size_t>(l);
    if (!bent[i]) return k;
    const int64_t el = e[i];
    const long double first =
        (intHalfRight && lower[i] && k >= half) ? static_cast<long double>(half - el) : hN - static_cast<long double>(el);
    return static_cast<double>(first + static_cast<long double>(static_cast<int64_t>(k) * el) / hN);
  }
};

// Thirds ("I" and hexagon): the middle third of the cross axis stays, the outer thirds shrink
// toward the first and the last line.
inline CentredShape ThirdsShape(int32_t n, int32_t m, bool intHalfRight) {
  CentredShape s(n, m);
  s.intHalfRight = intHalfRight;
  const int32_t third = m / 3, twoThirds = (m + m) / 3;
  for (int32_t l = 0; l < m; ++l) {
    const size_t i = static_cast<size_t>(l);
    if (l < third) {
      s.e[i] = static_cast<int32_t>((static_cast<int64_t>(s.half) * l) / third);
      s.bent[i] = 1;
    } else if (l > twoThirds) {
      s.e[i] = static_cast<int32_t>((static_cast<int64_t>(s.half) * (m - l)) / AtLeast1(third));
      s.bent[i] = 1;
      s.lower[i] = 1;
    }
  }
  return s;
}

// Halves ("X" and diamond): the half-length grows from 0 at the first line to half the line at
// the middle line and shrinks again.
inline CentredShape HalvesShape(int32_t n, int32_t m) {
  CentredShape s(n, m);
  const int32_t halfM = m / 2, halfM1 = AtLeast1(halfM);
  for (int32_t l = 0; l < m; ++l) {
    const size_t i = static_cast<size_t>(l);
    const int64_t t = l < halfM ? l : m - l;
    s.e[i] = static_cast<int32_t>((static_cast<int64_t>(s.half) * t) / halfM1);
    s.bent[i] = 1;
  }
  return s;
}

// Apex ("Y" and triangle): line l covers a stretch of length e that shrinks linearly to one point
// at position P1 tenths of a percent along the line:
// g = ((last − e) × P1) div 1000 + (k × e) div D.
struct ApexShape {
  int32_t n, last, pos;
  int64_t divPlain;
  double divReal;
  std::vector<int32_t> e;
  // shrinking: e = (last × (M − l)) div M, else (last × l) div M. The divisor D is N or N − 1, in
  // the integer and the real form separately (a line of one pixel divides by 1).
  ApexShape(int32_t n_, int32_t m, int32_t position, bool shrinking, bool plainByN, bool realByN)
      : n(n_), last(n_ - 1), pos(position), e(static_cast<size_t>(m > 0 ? m : 0)) {
    divPlain = plainByN ? AtLeast1(n) : AtLeast1(last);
    divReal = realByN ? static_cast<double>(n) : (last > 0 ? n - 1.0 : 1.0);
    for (int32_t l = 0; l < m; ++l)
      e[static_cast<size_t>(l)] =
          static_cast<int32_t>((static_cast<int64_t>(last) * (shrinking ? m - l : l)) / m);
  }
  int64_t Plain(int32_t l, int32_t k) const {
    const int64_t el = e[static_cast<size_t>(l)];
    return ((last - el) * pos) / 1000 + (static_cast<int64_t>(k) * el) / divPlain;
  }
  double Real(int32_t l, int32_t k) const {
    const int64_t el = e[static_cast<size_t>(l)];
    const double start = static_cast<double>(((n - 1.0L) - el) * pos * kThousandth);
    return static_cast<double>(start + static_cast<long double>(static_cast<int64_t>(k) * el) / divReal);
  }
};

}  // namespace kavrin::deform
