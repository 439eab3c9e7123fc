// Line shift (rows or columns shifted by a triangle or square wave) and blinds (periods squeezed
// between coloured gaps).
#include <cstring>
#include <vector>

#include "base/parallel_rows.h"
#include "filters/wave/wave.h"
#include "filters/wave/wave_common.h"

namespace kavrin {
namespace {

using wave::Axis;
using wave::Copy3;

// The wave of a line shift: amplitude A, even period L (at least 2), half period N.
struct ShiftWave {
  // A is the full swing of the wave: the triangle runs between about +A/2 and −A/2, while the
  // square wave jumps between +A and −A.
  int32_t A, L, N;
  bool square;
  // Whatever MakeEven returns below 2 is raised to 2, so N is at least 1 and the divisions by N in
  // Plain and Real never divide by zero.
  ShiftWave(int32_t amplitude, int32_t period, bool sq) : A(amplitude), square(sq) {
    L = wave::MakeEven(period);
    if (L < 2) L = 2;
    N = L / 2;
  }
  // Plain and Real both take their position from here, so both repeat every L lines.
  int32_t Phase(int32_t n) const { return PosMod(n, L); }
  // 64-bit: no slot value overflows.
  int64_t Plain(int32_t n) const {
    const int32_t t = Phase(n);
    const int64_t a = A;
    if (square) return t < N ? a : -a;
    // Worked through with A = 10 and L = 4 (N = 2): t = 0..3 gives q = 10, 5, 0, −5 and results 5,
    // 0, −5, 0, one triangle per period.
    const int64_t q = ((N - t) * a) / N;
    return t < N ? q - a / 2 : -q - a / 2;
  }
  // Real has no square branch. The square-wave filters below are registered only in their plain
  // form.
  double Real(int32_t n) const {
    const int32_t t = Phase(n);
    // This is the same triangle without truncation. With A = 5 and L = 4, t = 0 gives 2.5, where
    // Plain gives 5 − 5/2 = 3.
    const long double q = static_cast<long double>((N - t) * int64_t{A}) / N;
    return static_cast<double>(t < N ? q - A * 0.5L : -q - A * 0.5L);
  }
};

void LineShiftOneWay(EffectState& st, bool square, Axis axis, bool hq) {
  // P(1) is the amplitude and P(2) the period.
  const ShiftWave wv(st.P(1), st.P(2), square);
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  const size_t stride = f.Copy(0).Stride();
  // Every output pixel is fetched: rows (or the plain vertical variants' columns) in parallel
  // bands; the vertical shift of a column is computed once per column.
  if (axis == Axis::Horz) {
    // Every pixel of row y moves by the same amount, taken from the row's own index. Both shifts
    // are computed per row, and hq picks which one is used.
    ParallelRows(st, H, [&](int32_t y) {
      uint8_t* out = f.Row(1, y);
      const int64_t s = wv.Plain(y);
      const double sr = wv.Real(y);
      for (int32_t x = 0; x < W; ++x) {
        uint8_t* o = out + static_cast<size_t>(x) * 3;
        if (hq)
          SampleLinear(src[y], 3, W, static_cast<double>(x + sr), o);
        else
          Copy3(o, src[y] + static_cast<size_t>(wave::Clamp64(x + s, W)) * 3);
      }
    });
  } else if (hq) {
    // A column's shift depends on x only, so it is tabulated once and read by every row.
    std::vector<double> shift(static_cast<size_t>(W));
    for (int32_t x = 0; x < W; ++x) shift[static_cast<size_t>(x)] = wv.Real(x);
    ParallelRows(st, H, [&](int32_t y) {
      uint8_t* out = f.Row(1, y);
      for (int32_t x = 0; x < W; ++x)
        SampleLinear(src[0] + static_cast<size_t>(x) * 3, stride, H, static_cast<double>(y + shift[static_cast<size_t>(x)]),
                     out + static_cast<size_t>(x) * 3);
    });
  } else {
    // The plain vertical variants run over the columns.
    ParallelRows(st, W, [&](int32_t x) {
      // Each band owns whole columns, so bands writing into the same output row touch different
      // bytes of it.
      const int64_t s = wv.Plain(x);
      for (int32_t y = 0; y < H; ++y)
        Copy3(f.Row(1, y) + static_cast<size_t>(x) * 3,
              src[wave::Clamp64(y + s, H)] + static_cast<size_t>(x) * 3);
    });
  }
  f.WriteBack(1);
}

void LineShiftBoth(EffectState& st, bool square, bool hq) {
  const ShiftWave rows(st.P(1), st.P(4), square);  // sideways shift of the rows
  const ShiftWave cols(st.P(2), st.P(3), square);  // up-down shift of the columns
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  // The column shifts once per column; rows in parallel bands.
  std::vector<int64_t> colPlain(static_cast<size_t>(W));
  std::vector<double> colReal(static_cast<size_t>(W));
  for (int32_t x = 0; x < W; ++x) {
    // Only the table that matches hq is filled. The other stays zero and is never read.
    if (hq)
      colReal[static_cast<size_t>(x)] = cols.Real(x);
    else
      colPlain[static_cast<size_t>(x)] = cols.Plain(x);
  }
  ParallelRows(st, H, [&](int32_t y) {
    uint8_t* out = f.Row(1, y);
    // The row wave moves the sample point along x, and the column table moves it along y.
    const int64_t sh = rows.Plain(y);
    const double shr = rows.Real(y);
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      if (hq) {
        SampleBilinear(src, W, H, static_cast<double>(x + shr), static_cast<double>(y + colReal[static_cast<size_t>(x)]), o);
      } else {
        const int32_t sx = wave::Clamp64(x + sh, W);
        const int32_t sy = wave::Clamp64(y + colPlain[static_cast<size_t>(x)], H);
        Copy3(o, src[sy] + static_cast<size_t>(sx) * 3);
      }
    }
  });
  f.WriteBack(1);
}

// One axis of the blinds: period L, gap bounds lo and hi, squeeze factor k.
struct BlindAxis {
  // 64-bit: no slot value overflows (the period L is at most the picture's size).
  int64_t L = 0, lo = 0, hi = 0, k = 0, g = 0;
  // L = size / count. lo and hi are the g-percent margins of a period, and k stretches the
  // remaining 100 − 2g percent back over the whole period. For example, size 100, count 4 and g 10
  // give L 25, lo 2, hi 22 and k 2500 / 80 = 31.
  BlindAxis(int32_t size, int32_t count, int32_t gap) : g(gap) {
    L = size / AtLeast1(count);
    lo = L * g / 100;
    hi = (100 - g) * L / 100;
    const int64_t squeeze = 100 - 2 * g;
    // A gap of 50 or more would make the squeeze 0 or negative, so it is held at 1.
    k = (L * 100) / (squeeze < 1 ? 1 : squeeze);
  }
  bool Usable() const { return L >= 1; }
  // Maps offset m into the period that starts at i − m. With the numbers above, m = lo = 2 reads
  // the period's first line, and m = hi = 22 reads 20 × 31 / 25 = 24, its last.
  int64_t Plain(int32_t i, int32_t m) const {
    return (i - m) + (k * (m - lo)) / L;
  }
  // This is the same map in long double, with lo kept untruncated as L·g/100 (2.5 instead of 2 in
  // the example above).
  double Real(int32_t i, int32_t m) const {
    const int64_t squeeze = 100 - 2 * g;
    const long double factor = static_cast<long double>(L * 100) / (squeeze < 1 ? 1 : squeeze);
    return static_cast<double>((i - m) + factor * (m - static_cast<long double>(L * g) * 0.01L) / L);
  }
};

void BlindsOneWay(EffectState& st, Axis axis, bool hq) {
  // The period is measured across the slats: along the height for horizontal blinds and along the
  // width for vertical ones.
  const int32_t W = st.EffectImage.Width(), H = st.EffectImage.Height();
  const BlindAxis ax(axis == Axis::Horz ? H : W, st.P(2), st.P(1));
  // The three colour parameters are stored into the pixel bytes in reverse order, P(5) first.
  const uint8_t bg[3] = {static_cast<uint8_t>(st.P(5)), static_cast<uint8_t>(st.P(4)), static_cast<uint8_t>(st.P(3))};
  // A period of 0 (fewer lines than slats) leaves the picture as it is.
  if (!ax.Usable()) return;
  RunFrame f(st, 2);
  const uint8_t* const* src = f.Rows(0);
  const size_t stride = f.Copy(0).Stride();
  ParallelRows(st, H, [&](int32_t y) {  // every output pixel fetched: rows in parallel bands
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      const int32_t i = axis == Axis::Horz ? y : x;
      // Offset 0 always takes the gap colour, so even a 0-percent gap (lo 0, hi L) leaves one
      // coloured line per period.
      const int32_t m = i % ax.L;
      if (m == 0 || m < ax.lo || m > ax.hi) {
        Copy3(o, bg);
      } else if (axis == Axis::Horz) {
        // Horizontal blinds move pixels along their column only, so the sample stays in column x
        // and reads down it with the row stride.
        if (hq)
          SampleLinear(src[0] + static_cast<size_t>(x) * 3, stride, H, ax.Real(y, m), o);
        else
          Copy3(o, src[wave::Clamp64(ax.Plain(y, m), H)] + static_cast<size_t>(x) * 3);
      } else {
        if (hq)
          SampleLinear(src[y], 3, W, ax.Real(x, m), o);
        else
          Copy3(o, src[y] + static_cast<size_t>(wave::Clamp64(ax.Plain(x, m), W)) * 3);
      }
    }
  });
  f.WriteBack(1);
}

void BlindsBoth(EffectState& st, bool hq) {
  const int32_t W = st.EffectImage.Width(), H = st.EffectImage.Height();
  // ax cuts the width into P(3) periods with gap P(1), and ay cuts the height into P(4) periods
  // with gap P(2). The colour bytes come from P(7), P(6) and P(5) in that order.
  const BlindAxis ax(W, st.P(3), st.P(1));
  const BlindAxis ay(H, st.P(4), st.P(2));
  const uint8_t bg[3] = {static_cast<uint8_t>(st.P(7)), static_cast<uint8_t>(st.P(6)), static_cast<uint8_t>(st.P(5))};
  // If either axis has a period of 0, the function returns before the frame is set up and the
  // picture is left as it is.
  if (!ax.Usable() || !ay.Usable()) return;
  RunFrame f(st, 2);
  const uint8_t* const* src = f.Rows(0);
  ParallelRows(st, H, [&](int32_t y) {  // every output pixel fetched: rows in parallel bands
    uint8_t* out = f.Row(1, y);
    // A row's offset within its period is the same for all its pixels, so it is computed once per
    // row.
    const int32_t r = y % ay.L;
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      const int32_t t = x % ax.L;
      // A pixel takes the gap colour when its column or its row falls outside that axis's squeezed
      // band.
      if (t == 0 || t < ax.lo || t > ax.hi || r < ay.lo || r > ay.hi) {
        Copy3(o, bg);
      } else if (hq) {
        SampleBilinear(src, W, H, ax.Real(x, t), ay.Real(y, r), o);
      } else {
        Copy3(o, src[wave::Clamp64(ay.Plain(y, r), H)] + static_cast<size_t>(wave::Clamp64(ax.Plain(x, t), W)) * 3);
      }
    }
  });
  f.WriteBack(1);
}

}  // namespace

// The second argument picks the square wave (true) or the triangle (false), and the last one picks
// HQ sampling.
void FilterLineShiftTriangleHorzOnlyHQ(EffectState& st) { LineShiftOneWay(st, false, Axis::Horz, true); }
void FilterLineShiftTriangleHorzOnly(EffectState& st) { LineShiftOneWay(st, false, Axis::Horz, false); }
void FilterLineShiftTriangleVertOnlyHQ(EffectState& st) { LineShiftOneWay(st, false, Axis::Vert, true); }
void FilterLineShiftTriangleVertOnly(EffectState& st) { LineShiftOneWay(st, false, Axis::Vert, false); }
void FilterLineShiftTriangleBothHQ(EffectState& st) { LineShiftBoth(st, false, true); }
void FilterLineShiftTriangleBoth(EffectState& st) { LineShiftBoth(st, false, false); }
// The square wave has plain variants only, matching Real's lack of a square branch.
void FilterLineShiftSquareHorzOnly(EffectState& st) { LineShiftOneWay(st, true, Axis::Horz, false); }
void FilterLineShiftSquareVertOnly(EffectState& st) { LineShiftOneWay(st, true, Axis::Vert, false); }
void FilterLineShiftSquareBoth(EffectState& st) { LineShiftBoth(st, true, false); }

void FilterBlindsHorzOnly(EffectState& st) { BlindsOneWay(st, Axis::Horz, false); }
void FilterBlindsHorzOnlyHQ(EffectState& st) { BlindsOneWay(st, Axis::Horz, true); }
void FilterBlindsVertOnly(EffectState& st) { BlindsOneWay(st, Axis::Vert, false); }
void FilterBlindsVertOnlyHQ(EffectState& st) { BlindsOneWay(st, Axis::Vert, true); }
void FilterBlindsBoth(EffectState& st) { BlindsBoth(st, false); }
void FilterBlindsBothHQ(EffectState& st) { BlindsBoth(st, true); }

}  // namespace kavrin
