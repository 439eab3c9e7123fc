// Fractal deformation: a fixed wave displacement fed back into itself several times.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/parallel_rows.h"
#include "filters/wave/wave.h"
#include "filters/wave/wave_common.h"

namespace kavrin {
namespace {

using wave::kPi;

enum class Combine { BlackFirst, PureColorFirst, Whole };

// The result channel from the sampled pixel s and the unchanged one o.
inline void Combined(Combine comb, const uint8_t* s, const uint8_t* o, uint8_t* d) {
  for (int c = 0; c < 3; ++c) {
    switch (comb) {
      case Combine::BlackFirst: d[c] = s[c] < 255 - o[c] ? s[c] : static_cast<uint8_t>(255 - o[c]); break;
      case Combine::PureColorFirst: d[c] = s[c] < o[c] ? s[c] : o[c]; break;
      case Combine::Whole: d[c] = s[c]; break;
    }
  }
}

void Fractal1(EffectState& st, bool curved, Combine comb, bool hq) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3), p4 = st.P(4), reps = st.P(5);
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const size_t stride = f.Copy(0).Stride();
  const uint8_t* const* src = f.Rows(0);

  // Sine wave ("曲線"): steps 2π / w in tenths of a pixel.
  const int32_t w1 = AtLeast1(wave::MakeEven(p1)), w2 = AtLeast1(wave::MakeEven(p2));
  const double k1 = static_cast<double>((10.0L * 2.0L * kPi) / (10.0L * w1));
  const double k2 = static_cast<double>((10.0L * 2.0L * kPi) / (10.0L * w2));
  const int64_t a3 = 10 * int64_t{p3}, a4 = 10 * int64_t{p4};
  // Triangle wave ("直線").
  const int32_t e3 = wave::MakeEven(p3), e4 = wave::MakeEven(p4);
  const int32_t h3 = AtLeast1(e3 / 2), h4 = AtLeast1(e4 / 2);
  const int32_t m3 = AtLeast1(e3), m4 = AtLeast1(e4);

  // Both phases restart at 0 in every repetition, so the row shifts and the phase at the start of
  // each row are the same in all of them: computed once, by the same additions in the same order.
  // The column phase runs on from row to row; a row recomputes its own steps from its start phase.
  std::vector<int32_t> dxRows(static_cast<size_t>(H), 0);
  std::vector<double> rowStart(static_cast<size_t>(H), 0.0);
  if (curved && reps > 0) {
    double phiRow = 0.0, sinRow = 0.0, phiCol = 0.0;
    for (int32_t y = 0; y < H; ++y) {
      const double next = phiRow + k2;
      const double sinNext = std::sin(next);
      dxRows[static_cast<size_t>(y)] = ToInt((sinNext - sinRow) * a4);
      phiRow = next;
      sinRow = sinNext;
      rowStart[static_cast<size_t>(y)] = phiCol;
      for (int32_t x = 0; x < W; ++x) phiCol = phiCol + k1;
    }
  }

  // The straight waves' shifts depend on the column (dy) or the row (dx) alone: tabulated once,
  // by the same integer or double arithmetic.
  std::vector<int64_t> dyCols, dxRowsStraight;
  std::vector<double> dyColsHq, dxRowsHq;
  if (!curved && reps > 0) {
    if (hq) {
      dyColsHq.resize(static_cast<size_t>(W));
      dxRowsHq.resize(static_cast<size_t>(H));
      for (int32_t x = 0; x < W; ++x)
        dyColsHq[static_cast<size_t>(x)] =
            static_cast<double>(int64_t{p2} * std::abs(PosMod(x, m3) - h3)) / h3 - p2 * 0.5;
      for (int32_t y = 0; y < H; ++y)
        dxRowsHq[static_cast<size_t>(y)] =
            static_cast<double>(int64_t{p1} * std::abs(PosMod(y, m4) - h4)) / h4 - p1 * 0.5;
    } else {
      dyCols.resize(static_cast<size_t>(W));
      dxRowsStraight.resize(static_cast<size_t>(H));
      for (int32_t x = 0; x < W; ++x)
        dyCols[static_cast<size_t>(x)] = (int64_t{p2} * std::abs(PosMod(x, m3) - h3)) / h3 - p2 / 2;
      for (int32_t y = 0; y < H; ++y)
        dxRowsStraight[static_cast<size_t>(y)] = (int64_t{p1} * std::abs(PosMod(y, m4) - h4)) / h4 - p1 / 2;
    }
  }
  // The sine wave's vertical step of each pixel is the same in every repetition: the first one
  // keeps them, the others read them back instead of taking the sines again.
  // (Left uninitialised: the first repetition writes every entry before any is read.)
  std::unique_ptr<int32_t[]> dyPixels;
  if (curved && reps > 1) dyPixels.reset(new int32_t[static_cast<size_t>(W) * static_cast<size_t>(H)]);

  for (int32_t rep = 0; rep < reps && !f.Cancelled(); ++rep) {
    ParallelRows(st, H, [&](int32_t y) {
      uint8_t* out = f.Row(1, y);
      const uint8_t* in = src[y];
      if (curved) {
        const int32_t dxRow = dxRows[static_cast<size_t>(y)];
        int32_t* dys = dyPixels ? dyPixels.get() + static_cast<size_t>(y) * static_cast<size_t>(W) : nullptr;
        // The sine of the phase before the row's first step (0 before the very first).
        double phiCol = rowStart[static_cast<size_t>(y)];
        double sinCol = (rep > 0 || y == 0) ? 0.0 : std::sin(phiCol);
        for (int32_t x = 0; x < W; ++x) {
          int32_t dy;
          if (rep == 0) {
            const double next = phiCol + k1;
            const double sinNext = std::sin(next);
            dy = ToInt((sinNext - sinCol) * a3);
            phiCol = next;
            sinCol = sinNext;
            if (dys) dys[x] = dy;
          } else {
            dy = dys[x];
          }
          uint8_t s[3];
          if (hq)
            SampleBilinear(src, W, H, TenthsCoord(x, dxRow), TenthsCoord(y, dy), s);
          else
            wave::Copy3(s, src[wave::Clamp64(wave::Tenths(y, dy), H)] +
                               static_cast<size_t>(wave::Clamp64(wave::Tenths(x, dxRow), W)) * 3);
          Combined(comb, s, in + static_cast<size_t>(x) * 3, out + static_cast<size_t>(x) * 3);
        }
      } else if (hq) {
        const double dx = dxRowsHq[static_cast<size_t>(y)];
        for (int32_t x = 0; x < W; ++x) {
          uint8_t s[3];
          SampleBilinear(src, W, H, x + dx, y + dyColsHq[static_cast<size_t>(x)], s);
          Combined(comb, s, in + static_cast<size_t>(x) * 3, out + static_cast<size_t>(x) * 3);
        }
      } else {
        const int64_t dx = dxRowsStraight[static_cast<size_t>(y)];
        for (int32_t x = 0; x < W; ++x) {
          const uint8_t* s = src[wave::Clamp64(y + dyCols[static_cast<size_t>(x)], H)] +
                             static_cast<size_t>(wave::Clamp64(x + dx, W)) * 3;
          Combined(comb, s, in + static_cast<size_t>(x) * 3, out + static_cast<size_t>(x) * 3);
        }
      }
    });
    if (f.Cancelled()) break;
    // The result becomes the next repetition's source: rows in bands, no progress of their own.
    ParallelRows(
        st, H, [&](int32_t y) { if (stride) std::memcpy(f.Row(0, y), f.Row(1, y), stride); }, RowProgress::PumpOnly);
  }
  f.WriteBack(1);
}

void Fractal2(EffectState& st, bool hq) {
  const double a = st.P(1) * 0.01;
  const double sc = st.P(2) * 0.01;
  const int32_t reps = st.P(3);
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const size_t stride = f.Copy(0).Stride();
  const uint8_t* const* src = f.Rows(0);
  const long double invPi = 1.0L / kPi;
  // sinl(i / sc / π) × a, 0 where it is not a number: the shift of row i along x and of column i
  // along y, the same in every repetition.
  std::vector<long double> shift(static_cast<size_t>(std::max(W, H)));
  for (size_t i = 0; i < shift.size(); ++i) {
    long double v = sinl(static_cast<double>((static_cast<int32_t>(i) / static_cast<long double>(sc)) * invPi)) * a;
    shift[i] = v == v ? v : 0;
  }
  for (int32_t rep = 0; rep < reps && !f.Cancelled(); ++rep) {
    ParallelRows(st, H, [&](int32_t y) {
      uint8_t* out = f.Row(1, y);
      const long double sy = shift[static_cast<size_t>(y)];
      for (int32_t x = 0; x < W; ++x) {
        const long double sx = shift[static_cast<size_t>(x)];
        const long double tx = sy + x, ty = sx + y;
        uint8_t* o = out + static_cast<size_t>(x) * 3;
        if (hq)
          SampleBilinear(src, W, H, static_cast<double>(tx), static_cast<double>(ty), o);
        else
          wave::Copy3(o, src[wave::NearestIndex(ty, H)] + static_cast<size_t>(wave::NearestIndex(tx, W)) * 3);
      }
    });
    if (f.Cancelled()) break;
    ParallelRows(st, H, [&](int32_t y) {
      if (stride) std::memcpy(f.Row(0, y), f.Row(1, y), stride);
    });
  }
  f.WriteBack(1);
}

}  // namespace

void FilterFractalDeform1CurvedBlackFirstHQ(EffectState& st) { Fractal1(st, true, Combine::BlackFirst, true); }
void FilterFractalDeform1CurvedBlackFirst(EffectState& st) { Fractal1(st, true, Combine::BlackFirst, false); }
void FilterFractalDeform1CurvedPureColorFirstHQ(EffectState& st) { Fractal1(st, true, Combine::PureColorFirst, true); }
void FilterFractalDeform1CurvedPureColorFirst(EffectState& st) { Fractal1(st, true, Combine::PureColorFirst, false); }
void FilterFractalDeform1CurvedWholeHQ(EffectState& st) { Fractal1(st, true, Combine::Whole, true); }
void FilterFractalDeform1CurvedWhole(EffectState& st) { Fractal1(st, true, Combine::Whole, false); }
void FilterFractalDeform1StraightBlackFirstHQ(EffectState& st) { Fractal1(st, false, Combine::BlackFirst, true); }
void FilterFractalDeform1StraightBlackFirst(EffectState& st) { Fractal1(st, false, Combine::BlackFirst, false); }
void FilterFractalDeform1StraightPureColorFirstHQ(EffectState& st) { Fractal1(st, false, Combine::PureColorFirst, true); }
void FilterFractalDeform1StraightPureColorFirst(EffectState& st) { Fractal1(st, false, Combine::PureColorFirst, false); }
void FilterFractalDeform1StraightWholeHQ(EffectState& st) { Fractal1(st, false, Combine::Whole, true); }
void FilterFractalDeform1StraightWhole(EffectState& st) { Fractal1(st, false, Combine::Whole, false); }
void FilterFractalDeform2HQ(EffectState& st) { Fractal2(st, true); }
void FilterFractalDeform2(EffectState& st) { Fractal2(st, false); }

}  // namespace kavrin
