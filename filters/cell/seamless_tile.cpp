// Seamless tiles: near the edges each pixel is mixed with a partner from the opposite side (or the
// pixel turned by half a circle), with a weight that fades out towards the middle, so that a tiling
// of the result shows softer joins.
#include <array>
#include <vector>

#include "filters/cell/cell.h"
#include "filters/cell/cell_common.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace {

// Mixing: Mix(v, m, t) = v × (100 − t) / 100 + m × t / 100, each product truncated on its own.

// Edge weight (0..100) of position n on an axis of length N, for range R and strength S.
// An axis of one pixel has no half to measure from: its weight is 0 and the pixel keeps its value.
int32_t EdgeWeight(int32_t N, int32_t n, int32_t R, int32_t S) {
  const int64_t h = N / 2;
  if (h == 0) return 0;
  const int64_t k = h * R / 100;
  const int64_t d = n < h ? n : int64_t{N} - n;
  int64_t t0 = 100 - (100 * (d + k) - 10000) / h;
  t0 = t0 < 0 ? 0 : (t0 > 100 ? 100 : t0);
  const int64_t t = t0 * S / 100;
  return static_cast<int32_t>(t < 0 ? 0 : (t > 100 ? 100 : t));  // slots outside their sliders
}

std::vector<int32_t> Weights(int32_t N, int32_t R, int32_t S) {
  std::vector<int32_t> t(static_cast<size_t>(N));
  for (int32_t n = 0; n < N; ++n) t[static_cast<size_t>(n)] = EdgeWeight(N, n, R, S);
  return t;
}

// Partner of (x, y): its column and row are mirrored or kept.
struct Partner {
  bool mirrorX, mirrorY;
};

enum class Mode { Row, Column, Sides1, Sides2 };

template <Mode mode>
void Seamless(EffectState& st, Partner pa, Partner pb) {
  const bool sides = mode == Mode::Sides1 || mode == Mode::Sides2;
  const int32_t rH = st.P(1);
  const int32_t rV = sides ? st.P(2) : st.P(1);
  const int32_t S = sides ? st.P(3) : st.P(2);
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<const uint8_t*> input = cell::InputRows(st);
  const uint8_t* const* src = input.data();
  // Weights along the row (by column) and along the column (by row); a single-axis member has
  // weight 0 along the other axis.
  const std::vector<int32_t> tH = mode == Mode::Column ? std::vector<int32_t>(static_cast<size_t>(W), 0) : Weights(W, rH, S);
  const std::vector<int32_t> tV = mode == Mode::Row ? std::vector<int32_t>(static_cast<size_t>(H), 0) : Weights(H, rV, S);

  // share[t][v] = v × t / 100: both products of a mix, so Mix(v, m, t) = share[100 − t][v] + share[t][m].
  static const auto share = [] {
    std::array<std::array<uint8_t, 256>, 101> s{};
    for (int32_t t = 0; t <= 100; ++t)
      for (int32_t v = 0; v < 256; ++v) s[static_cast<size_t>(t)][static_cast<size_t>(v)] = static_cast<uint8_t>(v * t / 100);
    return s;
  }();

  ParallelRows(st, H, [&](int32_t y) {
    const uint8_t* row = src[y];
    const uint8_t* rowA = src[pa.mirrorY ? H - 1 - y : y];
    const uint8_t* rowB = src[pb.mirrorY ? H - 1 - y : y];
    const int32_t tv = tV[static_cast<size_t>(y)];
    const uint8_t* keepV = share[static_cast<size_t>(100 - tv)].data();
    const uint8_t* takeV = share[static_cast<size_t>(tv)].data();
    uint8_t* out = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x) {
      const size_t o = static_cast<size_t>(x) * 3;
      const uint8_t* v = row + o;
      const uint8_t* a = rowA + static_cast<size_t>(pa.mirrorX ? W - 1 - x : x) * 3;
      const uint8_t* b = rowB + static_cast<size_t>(pb.mirrorX ? W - 1 - x : x) * 3;
      const int32_t th = tH[static_cast<size_t>(x)];
      const uint8_t* keepH = share[static_cast<size_t>(100 - th)].data();
      const uint8_t* takeH = share[static_cast<size_t>(th)].data();
      for (int c = 0; c < 3; ++c) {
        int32_t r;
        if constexpr (mode == Mode::Row) {
          r = keepH[v[c]] + takeH[a[c]];
        } else if constexpr (mode == Mode::Column) {
          r = keepV[v[c]] + takeV[a[c]];
        } else if constexpr (mode == Mode::Sides1) {
          const int32_t F = (th + tv) / 2;
          r = share[static_cast<size_t>(100 - F)][v[c]] + share[static_cast<size_t>(F)][(a[c] + b[c]) / 2];
        } else {
          r = (keepH[v[c]] + takeH[a[c]] + keepV[v[c]] + takeV[b[c]]) / 2;
        }
        out[o + static_cast<size_t>(c)] = static_cast<uint8_t>(r);
      }
    }
  });
  f.WriteBack(0);
}

constexpr Partner kX{true, false}, kY{false, true}, kXY{true, true};

}  // namespace

void FilterSeamlessTileLeftRight(EffectState& st) { Seamless<Mode::Row>(st, kX, kX); }
void FilterSeamlessTileLeftRightMirroredVert(EffectState& st) { Seamless<Mode::Row>(st, kXY, kXY); }
void FilterSeamlessTileTopBottom(EffectState& st) { Seamless<Mode::Column>(st, kY, kY); }
void FilterSeamlessTileTopBottomMirroredHorz(EffectState& st) { Seamless<Mode::Column>(st, kXY, kXY); }
void FilterSeamlessTileAllSides1(EffectState& st) { Seamless<Mode::Sides1>(st, kY, kX); }
void FilterSeamlessTileAllSides2(EffectState& st) { Seamless<Mode::Sides2>(st, kY, kX); }
void FilterSeamlessTileAllSidesMirroredHorz1(EffectState& st) { Seamless<Mode::Sides1>(st, kY, kXY); }
void FilterSeamlessTileAllSidesMirroredHorz2(EffectState& st) { Seamless<Mode::Sides2>(st, kY, kXY); }
void FilterSeamlessTileAllSidesMirroredVert1(EffectState& st) { Seamless<Mode::Sides1>(st, kXY, kX); }
void FilterSeamlessTileAllSidesMirroredVert2(EffectState& st) { Seamless<Mode::Sides2>(st, kXY, kX); }
void FilterSeamlessTileAllSidesMirroredBoth1(EffectState& st) { Seamless<Mode::Sides1>(st, kXY, kXY); }
void FilterSeamlessTileAllSidesMirroredBoth2(EffectState& st) { Seamless<Mode::Sides2>(st, kXY, kXY); }

}  // namespace kavrin
