// Charcoal drawing 1 (sketch, then streaks) and 2 (sketch, then cross medians).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/pixel.h"
#include "filters/art_area/art_steps.h"
#include "filters/art_line/art_line.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

// The sketch of both charcoal kinds: white minus the edge term of the difference between the
// samples A and B, minus the darkness term of A, clamped. Fine line (charcoal 1): A is the
// pixel, B its lower-right partner (none: no difference). Fine line (charcoal 2): B is the
// clamped lower-right neighbour, the pixel itself in the bottom-right corner (the same samples).
// Bold line: A the clamped upper-left, B the clamped lower-right neighbour.
template <bool Bold, bool Colour>
void SketchRow(uint8_t* const* S, uint8_t* d, int32_t y, int32_t W, int32_t H, int64_t p1, int64_t p2) {
  for (int32_t x = 0; x < W; ++x) {
    const uint8_t* a;
    const uint8_t* b;
    if constexpr (Bold) {
      a = S[std::max(y - 1, 0)] + std::max(x - 1, 0) * 3;
      b = S[std::min(y + 1, H - 1)] + std::min(x + 1, W - 1) * 3;
    } else {
      a = S[y] + x * 3;
      int32_t px, py;
      b = LowerRightPartner(x, y, W, H, px, py) ? S[py] + px * 3 : a;
    }
    const int32_t db = std::abs(a[0] - b[0]), dg = std::abs(a[1] - b[1]), dr = std::abs(a[2] - b[2]);
    // 64-bit products, clamped: the percentages are used as given, also far outside the sliders.
    auto value = [p1, p2](int64_t d, int64_t ch) {
      const int64_t v = 255 - (d * p1) / 100 - ((255 - ch) * p2) / 100;
      return static_cast<int32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    int32_t vr, vg, vb;
    if constexpr (Colour) {
      vr = value(dr, a[2]);
      vg = value(dg, a[1]);
      vb = value(db, a[0]);
    } else {
      vr = vg = vb = value(GrayWeightedFast(dr, dg, db), GrayWeightedFast(a[2], a[1], a[0]));
    }
    uint8_t* o = d + x * 3;
    o[0] = static_cast<uint8_t>(vb);
    o[1] = static_cast<uint8_t>(vg);
    o[2] = static_cast<uint8_t>(vr);
  }
}

void SketchPass(RunFrame& f, bool bold, bool colour, int32_t p1, int32_t p2) {
  const int32_t W = f.Width(), H = f.Height();
  uint8_t* const* S = f.Rows(0);
  auto row = bold ? (colour ? SketchRow<true, true> : SketchRow<true, false>)
                  : (colour ? SketchRow<false, true> : SketchRow<false, false>);
  ParallelRows(f.State(), H, [&](int32_t y) { row(S, f.Row(1, y), y, W, H, p1, p2); });
}

struct Step {
  int32_t dx, dy;
};

// Streaks: each pixel the mean of up to `len` samples from itself along the step, weighted
// len, len - 1, ...; only samples inside the picture count. A length below 1 takes no sample:
// the pixel keeps its sketch value.
//
// The weighted sum W and the plain sum S of a pixel's samples follow from those of its
// neighbour on the same line in the row before (or, for a step along the row, the pixel
// before in the row's processing order): with p + 1 the next sample after p,
//   W(p) = len × v(p) + W(p + 1) - S(p + 1),   S(p) = S(p + 1) + v(p) - v(p + len)
// (the last term only while p + 1 had a full window), and the same read forward. So each
// pixel costs the same whatever the length; a line's first pixel is summed directly.
// The step is fixed at compile time (one of the eight directions).
template <int32_t DX, int32_t DY>
void StreakPassT(RunFrame& f, int32_t len) {
  constexpr Step st{DX, DY};
  const int32_t W = f.Width(), H = f.Height();
  uint8_t* const* S = f.Rows(0);
  if (len < 1) {
    CopyPass(f, 0, 1);
    return;
  }
  const int64_t L = len;
  auto room = [=](int32_t x, int32_t y) -> int64_t {
    const int64_t rx = st.dx > 0 ? W - x : (st.dx < 0 ? x + 1 : INT64_MAX);
    const int64_t ry = st.dy > 0 ? H - y : (st.dy < 0 ? y + 1 : INT64_MAX);
    return std::min(rx, ry);
  };
  auto at = [=](int32_t x, int32_t y, int64_t i) -> const uint8_t* {
    return S[y + i * st.dy] + (x + i * st.dx) * 3;
  };
  struct Sums {
    int64_t w[3], s[3];
  };
  auto direct = [=](int32_t x, int32_t y, Sums& z) {
    const int64_t n = std::min(L, room(x, y));
    for (int c = 0; c < 3; ++c) z.w[c] = z.s[c] = 0;
    for (int64_t i = 0; i < n; ++i) {
      const uint8_t* p = at(x, y, i);
      for (int c = 0; c < 3; ++c) {
        z.w[c] += (L - i) * p[c];
        z.s[c] += p[c];
      }
    }
  };
  // From the sums of the next sample q = p + step to those of p.
  auto back = [=](int32_t x, int32_t y, const Sums& q, Sums& z) {
    const uint8_t* p = S[y] + x * 3;
    const bool qFull = room(x, y) - 1 >= L;
    const uint8_t* drop = qFull ? at(x, y, L) : nullptr;
    for (int c = 0; c < 3; ++c) {
      z.w[c] = L * p[c] + q.w[c] - q.s[c];
      z.s[c] = q.s[c] + p[c] - (drop ? drop[c] : 0);
    }
  };
  // From the sums of the previous sample r = p - step to those of p.
  auto fwd = [=](int32_t x, int32_t y, const Sums& r, Sums& z) {
    const uint8_t* rp = S[y - st.dy] + (x - st.dx) * 3;
    const uint8_t* add = room(x, y) >= L ? at(x, y, L - 1) : nullptr;
    for (int c = 0; c < 3; ++c) {
      z.s[c] = r.s[c] - rp[c] + (add ? add[c] : 0);
      z.w[c] = r.w[c] - L * rp[c] + z.s[c];
    }
  };
  auto put = [=](uint8_t* o, int32_t x, int32_t y, const Sums& z) {
    const int64_t n = std::min(L, room(x, y));
    const int64_t ws = n * L - n * (n - 1) / 2;
    for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(z.w[c] / ws);
  };
  // A step along the row: each row on its own, from the end the samples run toward.
  if (st.dy == 0) {
    ParallelRows(f.State(), H, [&](int32_t y) {
      uint8_t* d = f.Row(1, y);
      Sums z;
      const int32_t x0 = st.dx > 0 ? W - 1 : 0, step = st.dx > 0 ? -1 : 1;
      for (int32_t k = 0, x = x0; k < W; ++k, x += step) {
        if (k == 0) direct(x, y, z);
        else back(x, y, z, z);
        put(d + x * 3, x, y, z);
      }
    });
    return;
  }
  // A step across rows: row y from the sums of row y - 1 (`prev`), or summed directly where
  // `first` (the sums are whole numbers, so both ways give the same).
  auto across = [&](int32_t y, bool first, const std::vector<Sums>& prev, std::vector<Sums>& cur) {
    uint8_t* d = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      Sums& z = cur[static_cast<size_t>(x)];
      // The same line in the row before: p - step when the step goes down, p + step when up.
      const int32_t px = st.dy > 0 ? x - st.dx : x + st.dx;
      if (first || px < 0 || px >= W) direct(x, y, z);
      else if (st.dy > 0) fwd(x, y, prev[static_cast<size_t>(px)], z);
      else back(x, y, prev[static_cast<size_t>(px)], z);
      put(d + x * 3, x, y, z);
    }
  };
  if (ParallelRowsConcurrency() <= 1) {
    std::vector<Sums> prev(static_cast<size_t>(W)), cur(static_cast<size_t>(W));
    for (int32_t y = 0; y < H; ++y) {
      across(y, y == 0, prev, cur);
      prev.swap(cur);
      y = f.StepUp(y, H);
    }
    return;
  }
  // Several threads: bands of rows, each starting from directly summed sums (long bands, so
  // the direct sums stay a small part).
  constexpr int32_t kBand = 128;
  const int32_t bands = (H + kBand - 1) / kBand;
  struct Rows {
    std::vector<Sums> prev, cur;
  };
  ScratchPerThread<Rows> rows([&] { return Rows{std::vector<Sums>(static_cast<size_t>(W)), std::vector<Sums>(static_cast<size_t>(W))}; });
  ParallelSteps(
      f.State(), bands, H, [&](int32_t i) { return std::min(H - 1, (i + 1) * kBand - 1); },
      [&](int32_t i) {
        Rows& r = rows.local();
        const int32_t y0 = i * kBand, y1 = std::min(H, y0 + kBand);
        for (int32_t y = y0; y < y1; ++y) {
          across(y, y == y0, r.prev, r.cur);
          r.prev.swap(r.cur);
        }
      });
}

constexpr Step kBottomRightToTopLeft{1, 1}, kRightToLeft{1, 0}, kTopRightToBottomLeft{1, -1}, kBottomToTop{0, 1},
    kLeftToRight{-1, 0}, kBottomLeftToTopRight{-1, 1}, kTopLeftToBottomRight{-1, -1}, kTopToBottom{0, -1};

void StreakPass(RunFrame& f, Step st, int32_t len) {
  if (st.dx == 1 && st.dy == 1) StreakPassT<1, 1>(f, len);
  else if (st.dx == 1 && st.dy == 0) StreakPassT<1, 0>(f, len);
  else if (st.dx == 1 && st.dy == -1) StreakPassT<1, -1>(f, len);
  else if (st.dx == 0 && st.dy == 1) StreakPassT<0, 1>(f, len);
  else if (st.dx == -1 && st.dy == 0) StreakPassT<-1, 0>(f, len);
  else if (st.dx == -1 && st.dy == 1) StreakPassT<-1, 1>(f, len);
  else if (st.dx == -1 && st.dy == -1) StreakPassT<-1, -1>(f, len);
  else StreakPassT<0, -1>(f, len);
}


void Charcoal1Run(EffectState& st, bool bold, bool colour, Step step) {
  RunFrame f(st, 2);
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3);
  SketchPass(f, bold, colour, p1, p2);
  CopyPass(f, 1, 0);
  StreakPass(f, step, p3);
  f.WriteBack(1);
}

void Charcoal2Run(EffectState& st, bool bold, bool colour) {
  RunFrame f(st, 2);
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3);
  SketchPass(f, bold, colour, p1, p2);
  CopyPass(f, 1, 0);
  for (int32_t i = 0; i < p3; ++i) CrossMedianCycle(f, 0, 1, RankRule::Median);
  f.WriteBack(1);
}

}  // namespace

#define KAVRIN_CHARCOAL1(Line, Bold, Tone, Colour, Dir) \
  void FilterCharcoal1##Line##Tone##Dir(EffectState& st) { Charcoal1Run(st, Bold, Colour, k##Dir); }
#define KAVRIN_CHARCOAL1_ALL(Line, Bold, Tone, Colour)                      \
  KAVRIN_CHARCOAL1(Line, Bold, Tone, Colour, BottomRightToTopLeft)          \
  KAVRIN_CHARCOAL1(Line, Bold, Tone, Colour, RightToLeft)                   \
  KAVRIN_CHARCOAL1(Line, Bold, Tone, Colour, TopRightToBottomLeft)          \
  KAVRIN_CHARCOAL1(Line, Bold, Tone, Colour, BottomToTop)                   \
  KAVRIN_CHARCOAL1(Line, Bold, Tone, Colour, LeftToRight)                   \
  KAVRIN_CHARCOAL1(Line, Bold, Tone, Colour, BottomLeftToTopRight)          \
  KAVRIN_CHARCOAL1(Line, Bold, Tone, Colour, TopLeftToBottomRight)          \
  KAVRIN_CHARCOAL1(Line, Bold, Tone, Colour, TopToBottom)

KAVRIN_CHARCOAL1_ALL(FineLine, false, , false)
KAVRIN_CHARCOAL1_ALL(FineLine, false, Color, true)
KAVRIN_CHARCOAL1_ALL(BoldLine, true, , false)
KAVRIN_CHARCOAL1_ALL(BoldLine, true, Color, true)

#undef KAVRIN_CHARCOAL1_ALL
#undef KAVRIN_CHARCOAL1

void FilterCharcoal2FineLineColor(EffectState& st) { Charcoal2Run(st, false, true); }
void FilterCharcoal2FineLine(EffectState& st) { Charcoal2Run(st, false, false); }
void FilterCharcoal2BoldLineColor(EffectState& st) { Charcoal2Run(st, true, true); }
void FilterCharcoal2BoldLine(EffectState& st) { Charcoal2Run(st, true, false); }

}  // namespace kavrin
