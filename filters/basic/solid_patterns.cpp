// Solid and geometric patterns: textures of interfering sine waves laid over the whole picture.
//
// Both read a 256-entry sine table per channel (PatternSineTable). A solid pattern adds four
// entries picked by four phase counters (two that advance once per line, two once per pixel) and
// folds the sum or keeps its low byte; a geometric pattern lays one long run of the table across
// the picture with a single counter. The picture's pixels are never read.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/numeric.h"
#include "base/random.h"
#include "filters/basic/basic_filters.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

std::array<int32_t, 256> PatternSineTable(int32_t period, int32_t amplitude, const int32_t* add) {
  const long double kPi = 3.141592653589793L;
  const long double p = static_cast<long double>(AtLeast1(period));
  std::array<int32_t, 256> t{};
  for (int32_t i = 0; i < 256; ++i) {
    // The argument is formed in extended precision and taken as a double for the sine.
    const double arg = static_cast<double>(static_cast<long double>(2 * i) * kPi / p);
    const long double s = std::sin(static_cast<long double>(arg));
    const int64_t amp = int64_t{amplitude} + (add ? add[i] : 0);
    t[static_cast<size_t>(i)] = ToInt((s + 1.0L) * static_cast<long double>(amp));
  }
  return t;
}

namespace {

using SineTable = std::array<int32_t, 256>;

// The random addition of one table entry by kind: kinds 2 and 5 draw modulo (i + 1), kinds 3
// and 6 modulo the table's amplitude slot (0 when that slot is 0; the entry still takes its
// draw, so the sequence does not depend on the slot).
std::array<int32_t, 256> RandomAdditions(int kind, int32_t amplitude) {
  std::array<int32_t, 256> r{};
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t draw = RandomNext();
    if (kind == 2 || kind == 5)
      r[static_cast<size_t>(i)] = draw % (i + 1);
    else
      r[static_cast<size_t>(i)] = amplitude != 0 ? draw % amplitude : 0;
  }
  return r;
}

// Tables of a member in the order red, green, blue (colour) or its one table (grey): colour
// members read amplitudes P1..P3 and periods P4..P6, grey members amplitude P1 and period P2.
template <int NT>
std::array<SineTable, NT> BuildTables(const EffectState& st, int kind) {
  std::array<SineTable, NT> t;
  for (int k = 0; k < NT; ++k) {
    const int32_t amp = st.P(1 + k);
    const int32_t period = NT == 3 ? st.P(4 + k) : st.P(2);
    if (kind == 1 || kind == 4 || kind == 0) {
      t[static_cast<size_t>(k)] = PatternSineTable(period, amp, nullptr);
    } else {
      const auto add = RandomAdditions(kind, amp);
      t[static_cast<size_t>(k)] = PatternSineTable(period, amp, add.data());
    }
  }
  return t;
}

inline int64_t PosMod64(int64_t a, int64_t n) {
  const int64_t r = a % n;
  return r < 0 ? r + n : r;
}

// The reductions of a sum to a channel value: the fold climbs 0..255, holds 255 and falls back to
// 2 before it wraps to 0; the low byte climbs to 255 and drops to 0.
inline uint8_t Fold(int64_t s) {
  const int64_t v = PosMod64(s, 510);
  return static_cast<uint8_t>(v >= 256 ? 511 - v : v);
}
inline uint8_t LowByte(int64_t s) { return static_cast<uint8_t>(PosMod64(s, 256)); }

// A phase counter. Wrapping counters become 0 above 255; bouncing ones turn their direction at
// either end and are held there for one step.
struct Counter {
  int32_t v = 0;
  bool rising = true;
  template <bool Bounce>
  void Normalize() {
    if constexpr (Bounce) {
      if (v < 0) {
        rising = !rising;
        v = 0;
      }
      if (v > 255) {
        rising = !rising;
        v = 255;
      }
    } else {
      if (v > 255) v = 0;
    }
  }
  template <bool Bounce>
  void Advance(int32_t step) {
    if constexpr (Bounce)
      v += rising ? step : -step;
    else
      v += step;
  }
};

// The per-pixel counters C and D start every line at 0; with bouncing counters their directions
// carry over from line to line. Their contribution t[C] + t[D] along a line depends only on the
// directions at the line's start, so each of the four cases is worked out once.
template <int NT, bool Bounce>
struct LinePlan {
  bool built = false;
  std::array<std::vector<int64_t>, NT> cd;
  bool endC = true, endD = true;

  void Build(const std::array<SineTable, NT>& t, int32_t n, bool startC, bool startD) {
    Counter c{0, startC}, d{0, startD};
    for (int k = 0; k < NT; ++k) cd[static_cast<size_t>(k)].resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      c.Normalize<Bounce>();
      d.Normalize<Bounce>();
      for (int k = 0; k < NT; ++k)
        cd[static_cast<size_t>(k)][static_cast<size_t>(i)] =
            int64_t{t[static_cast<size_t>(k)][static_cast<size_t>(c.v)]} +
            t[static_cast<size_t>(k)][static_cast<size_t>(d.v)];
      c.Advance<Bounce>(1);
      d.Advance<Bounce>(3);
    }
    endC = c.rising;
    endD = d.rising;
    built = true;
  }
};

template <int Kind, bool Smooth, bool Vert, bool Color>
void SolidPattern(EffectState& st) {
  constexpr int NT = Color ? 3 : 1;
  constexpr bool Bounce = Kind >= 4;
  if constexpr (Kind != 1 && Kind != 4) RandomSeedFromClock();
  const auto t = BuildTables<NT>(st, Kind);

  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  const int32_t lines = Vert ? w : h;
  const int32_t n = Vert ? h : w;
  uint8_t* const* rows = f.Rows(0);

  // The line counters A and B and the directions C and D start a line with depend on the lines
  // before it only: one cheap pass in line order settles them, then the lines (rows, or the
  // columns of a vertical pass) are written in parallel bands.
  struct LineStart {
    int64_t ab[NT];
    uint8_t plan;
  };
  std::vector<LineStart> starts(static_cast<size_t>(lines > 0 ? lines : 0));
  Counter A, B;
  bool fc = true, fd = true;
  LinePlan<NT, Bounce> plans[4];
  for (int32_t line = 0; line < lines; ++line) {
    // A and B do not change along a line, so bringing them into range once at its start is the
    // same as doing it at each of its pixels.
    A.Normalize<Bounce>();
    B.Normalize<Bounce>();
    LineStart& ls = starts[static_cast<size_t>(line)];
    for (int k = 0; k < NT; ++k)
      ls.ab[k] = int64_t{t[static_cast<size_t>(k)][static_cast<size_t>(A.v)]} +
                 t[static_cast<size_t>(k)][static_cast<size_t>(B.v)];
    ls.plan = static_cast<uint8_t>((fc ? 0 : 2) + (fd ? 0 : 1));
    LinePlan<NT, Bounce>& plan = plans[ls.plan];
    if (!plan.built) plan.Build(t, n, fc, fd);
    if (n > 0) {
      fc = plan.endC;
      fd = plan.endD;
    }
    A.Advance<Bounce>(2);
    B.Advance<Bounce>(1);
  }
  ParallelRows(st, lines, [&](int32_t line) {
    const LineStart& ls = starts[static_cast<size_t>(line)];
    const LinePlan<NT, Bounce>& plan = plans[ls.plan];
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* p = Vert ? rows[i] + static_cast<size_t>(line) * 3 : rows[line] + static_cast<size_t>(i) * 3;
      uint8_t v[NT];
      for (int k = 0; k < NT; ++k) {
        const int64_t s = ls.ab[k] + plan.cd[static_cast<size_t>(k)][static_cast<size_t>(i)];
        v[k] = Smooth ? Fold(s) : LowByte(s);
      }
      if constexpr (Color) {
        p[0] = v[2];
        p[1] = v[1];
        p[2] = v[0];
      } else {
        p[0] = p[1] = p[2] = v[0];
      }
    }
  });
  f.WriteBack(0);
}

template <bool Vert, bool Color>
void GeometricPattern(EffectState& st) {
  constexpr int NT = Color ? 3 : 1;
  const auto t = BuildTables<NT>(st, 0);
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  const int32_t lines = Vert ? w : h;
  const int32_t n = Vert ? h : w;
  uint8_t* const* rows = f.Rows(0);
  // The running counter starts at 0 and picks entry (counter mod 255): entry 255 is never read.
  // Before line L it has counted L × n pixels, so every line knows its start and the lines run in
  // parallel bands.
  ParallelRows(st, lines, [&](int32_t line) {
    int32_t index = static_cast<int32_t>((int64_t{line} * n) % 255);
    for (int32_t i = 0; i < n; ++i) {
      index = index == 254 ? 0 : index + 1;
      uint8_t* p = Vert ? rows[i] + static_cast<size_t>(line) * 3 : rows[line] + static_cast<size_t>(i) * 3;
      if constexpr (Color) {
        p[0] = static_cast<uint8_t>(t[2][static_cast<size_t>(index)]);
        p[1] = static_cast<uint8_t>(t[1][static_cast<size_t>(index)]);
        p[2] = static_cast<uint8_t>(t[0][static_cast<size_t>(index)]);
      } else {
        p[0] = p[1] = p[2] = static_cast<uint8_t>(t[0][static_cast<size_t>(index)]);
      }
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterSolidPattern1SmoothHorzColor(EffectState& st) { SolidPattern<1, true, false, true>(st); }
void FilterSolidPattern1SmoothHorz(EffectState& st) { SolidPattern<1, true, false, false>(st); }
void FilterSolidPattern1SmoothVertColor(EffectState& st) { SolidPattern<1, true, true, true>(st); }
void FilterSolidPattern1SmoothVert(EffectState& st) { SolidPattern<1, true, true, false>(st); }
void FilterSolidPattern1SharpHorzColor(EffectState& st) { SolidPattern<1, false, false, true>(st); }
void FilterSolidPattern1SharpHorz(EffectState& st) { SolidPattern<1, false, false, false>(st); }
void FilterSolidPattern1SharpVertColor(EffectState& st) { SolidPattern<1, false, true, true>(st); }
void FilterSolidPattern1SharpVert(EffectState& st) { SolidPattern<1, false, true, false>(st); }
void FilterSolidPattern2SmoothHorzColor(EffectState& st) { SolidPattern<2, true, false, true>(st); }
void FilterSolidPattern2SmoothHorz(EffectState& st) { SolidPattern<2, true, false, false>(st); }
void FilterSolidPattern2SmoothVertColor(EffectState& st) { SolidPattern<2, true, true, true>(st); }
void FilterSolidPattern2SmoothVert(EffectState& st) { SolidPattern<2, true, true, false>(st); }
void FilterSolidPattern2SharpHorzColor(EffectState& st) { SolidPattern<2, false, false, true>(st); }
void FilterSolidPattern2SharpHorz(EffectState& st) { SolidPattern<2, false, false, false>(st); }
void FilterSolidPattern2SharpVertColor(EffectState& st) { SolidPattern<2, false, true, true>(st); }
void FilterSolidPattern2SharpVert(EffectState& st) { SolidPattern<2, false, true, false>(st); }
void FilterSolidPattern3SmoothHorzColor(EffectState& st) { SolidPattern<3, true, false, true>(st); }
void FilterSolidPattern3SmoothHorz(EffectState& st) { SolidPattern<3, true, false, false>(st); }
void FilterSolidPattern3SmoothVertColor(EffectState& st) { SolidPattern<3, true, true, true>(st); }
void FilterSolidPattern3SmoothVert(EffectState& st) { SolidPattern<3, true, true, false>(st); }
void FilterSolidPattern3SharpHorzColor(EffectState& st) { SolidPattern<3, false, false, true>(st); }
void FilterSolidPattern3SharpHorz(EffectState& st) { SolidPattern<3, false, false, false>(st); }
void FilterSolidPattern3SharpVertColor(EffectState& st) { SolidPattern<3, false, true, true>(st); }
void FilterSolidPattern3SharpVert(EffectState& st) { SolidPattern<3, false, true, false>(st); }
void FilterSolidPattern4SmoothHorzColor(EffectState& st) { SolidPattern<4, true, false, true>(st); }
void FilterSolidPattern4SmoothHorz(EffectState& st) { SolidPattern<4, true, false, false>(st); }
void FilterSolidPattern4SmoothVertColor(EffectState& st) { SolidPattern<4, true, true, true>(st); }
void FilterSolidPattern4SmoothVert(EffectState& st) { SolidPattern<4, true, true, false>(st); }
void FilterSolidPattern4SharpHorzColor(EffectState& st) { SolidPattern<4, false, false, true>(st); }
void FilterSolidPattern4SharpHorz(EffectState& st) { SolidPattern<4, false, false, false>(st); }
void FilterSolidPattern4SharpVertColor(EffectState& st) { SolidPattern<4, false, true, true>(st); }
void FilterSolidPattern4SharpVert(EffectState& st) { SolidPattern<4, false, true, false>(st); }
void FilterSolidPattern5SmoothHorzColor(EffectState& st) { SolidPattern<5, true, false, true>(st); }
void FilterSolidPattern5SmoothHorz(EffectState& st) { SolidPattern<5, true, false, false>(st); }
void FilterSolidPattern5SmoothVertColor(EffectState& st) { SolidPattern<5, true, true, true>(st); }
void FilterSolidPattern5SmoothVert(EffectState& st) { SolidPattern<5, true, true, false>(st); }
void FilterSolidPattern5SharpHorzColor(EffectState& st) { SolidPattern<5, false, false, true>(st); }
void FilterSolidPattern5SharpHorz(EffectState& st) { SolidPattern<5, false, false, false>(st); }
void FilterSolidPattern5SharpVertColor(EffectState& st) { SolidPattern<5, false, true, true>(st); }
void FilterSolidPattern5SharpVert(EffectState& st) { SolidPattern<5, false, true, false>(st); }
void FilterSolidPattern6SmoothHorzColor(EffectState& st) { SolidPattern<6, true, false, true>(st); }
void FilterSolidPattern6SmoothHorz(EffectState& st) { SolidPattern<6, true, false, false>(st); }
void FilterSolidPattern6SmoothVertColor(EffectState& st) { SolidPattern<6, true, true, true>(st); }
void FilterSolidPattern6SmoothVert(EffectState& st) { SolidPattern<6, true, true, false>(st); }
void FilterSolidPattern6SharpHorzColor(EffectState& st) { SolidPattern<6, false, false, true>(st); }
void FilterSolidPattern6SharpHorz(EffectState& st) { SolidPattern<6, false, false, false>(st); }
void FilterSolidPattern6SharpVertColor(EffectState& st) { SolidPattern<6, false, true, true>(st); }
void FilterSolidPattern6SharpVert(EffectState& st) { SolidPattern<6, false, true, false>(st); }

void FilterGeometricPatternHorzColor(EffectState& st) { GeometricPattern<false, true>(st); }
void FilterGeometricPatternHorz(EffectState& st) { GeometricPattern<false, false>(st); }
void FilterGeometricPatternVertColor(EffectState& st) { GeometricPattern<true, true>(st); }
void FilterGeometricPatternVert(EffectState& st) { GeometricPattern<true, false>(st); }

}  // namespace kavrin
