// Meshes and cube meshes: lattices of horizontal, vertical or diagonal stripes; the pixels a member
// covers get its colour treatment (random, overpaint or colour offset), every other pixel stays.
#include <atomic>
#include <vector>

#include "filters/cell/cell.h"
#include "base/parallel_rows.h"
#include "filters/cell/cell_common.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace {

using cell::StripeKind;
using cell::StripeSet;
using cell::Treat;
using cell::Treatment;

enum class Combine { One, Either, ExactlyOne };
enum class Cut { None, Rows, Cols };

struct MeshLayout {
  StripeSet a, b;  // b is used by the two-set members only
  Combine combine;
  Cut cut;
  int32_t band;  // thickness of the on and off bands of a cut
};

// Columns where x mod period < width: the stripe sets and cuts that do not depend on the row.
std::vector<uint8_t> ColumnTable(int32_t W, int32_t period, int32_t width) {
  std::vector<uint8_t> t(static_cast<size_t>(W));
  int32_t r = 0;
  for (int32_t x = 0; x < W; ++x) {
    t[static_cast<size_t>(x)] = r < width;
    if (++r == period) r = 0;
  }
  return t;
}

// Coverage of row y by one stripe set, into m.
void RowOfSet(const StripeSet& s, int32_t y, const std::vector<uint8_t>& vertTable, std::vector<uint8_t>& m) {
  const int32_t W = static_cast<int32_t>(m.size());
  switch (s.kind) {
    case StripeKind::Horz: {
      const uint8_t on = cell::PosMod64(y, s.period) < s.width;
      for (auto& v : m) v = on;
      break;
    }
    case StripeKind::Vert:
      m = vertTable;
      break;
    case StripeKind::Rise:
    case StripeKind::Fall: {
      int32_t r = cell::PosMod64(s.kind == StripeKind::Rise ? int64_t{y} : -int64_t{y}, s.period);
      for (int32_t x = 0; x < W; ++x) {
        m[static_cast<size_t>(x)] = r < s.width;
        if (++r == s.period) r = 0;
      }
      break;
    }
  }
}

int32_t BandPeriod(int32_t band) {
  const int64_t p = 2 * int64_t{band};
  return p < 1 ? 1 : (p > 2147483647 ? 2147483647 : static_cast<int32_t>(p));
}

// Rows are independent: each covered pixel's treatment reads only the pixel. The random treatment
// draws a fixed number of values per covered pixel in scan order, so a first pass counts the
// covered pixels of each row and every row then starts from the generator state jumped ahead by
// the draws of the rows above it.
void Mesh(EffectState& st, Treat kind, const MeshLayout& layout) {
  Treatment treat;
  treat.kind = kind;
  treat.r = st.P(1);
  treat.g = st.P(2);
  treat.b = st.P(3);
  if (kind == Treat::Random) RandomSeedFromClock();

  RunFrame f(st, 1);
  const int32_t W = f.Width(), H = f.Height();
  uint8_t* const* dst = f.Rows(0);  // starts as the source; only covered pixels change

  const std::vector<uint8_t> vertA =
      layout.a.kind == StripeKind::Vert ? ColumnTable(W, layout.a.period, layout.a.width) : std::vector<uint8_t>();
  const std::vector<uint8_t> vertB =
      layout.b.kind == StripeKind::Vert ? ColumnTable(W, layout.b.period, layout.b.width) : std::vector<uint8_t>();
  const int32_t bandPeriod = BandPeriod(layout.band);
  const std::vector<uint8_t> cutCols =
      layout.cut == Cut::Cols ? ColumnTable(W, bandPeriod, layout.band) : std::vector<uint8_t>();

  struct Rows {
    std::vector<uint8_t> m, m2;
  };
  const size_t width = static_cast<size_t>(W > 0 ? W : 0);
  ScratchPerThread<Rows> scratch([width] { return Rows{std::vector<uint8_t>(width), std::vector<uint8_t>(width)}; });
  // The pixels of row y that change: m[x] = 1. False when none does.
  auto cover = [&](int32_t y, Rows& r) {
    if (layout.cut == Cut::Rows && !(cell::PosMod64(y, bandPeriod) < layout.band)) return false;
    std::vector<uint8_t>& m = r.m;
    RowOfSet(layout.a, y, vertA, m);
    if (layout.combine != Combine::One) {
      RowOfSet(layout.b, y, vertB, r.m2);
      for (size_t i = 0; i < width; ++i) m[i] = layout.combine == Combine::Either ? (m[i] | r.m2[i]) : (m[i] ^ r.m2[i]);
    }
    if (layout.cut == Cut::Cols)
      for (size_t i = 0; i < width; ++i) m[i] &= cutCols[i];
    return true;
  };

  // Draws before each row (random treatment only).
  const uint64_t perPixel = treat.Draws();
  std::vector<uint64_t> drawsBefore;
  const uint64_t start = RandomGetState();
  if (perPixel > 0 && H > 0) {
    drawsBefore.assign(static_cast<size_t>(H) + 1, 0);
    ParallelRows(st, H, [&](int32_t y) {
      Rows& r = scratch.local();
      uint64_t n = 0;
      if (cover(y, r))
        for (size_t i = 0; i < width; ++i) n += r.m[i];
      drawsBefore[static_cast<size_t>(y) + 1] = n * perPixel;
    }, RowProgress::PumpOnly);
    for (size_t y = 1; y < drawsBefore.size(); ++y) drawsBefore[y] += drawsBefore[y - 1];
  }

  std::atomic<uint64_t> drawn{0};
  ParallelRows(st, H, [&](int32_t y) {
    Rows& r = scratch.local();
    if (!cover(y, r)) return;
    RowRandom rnd{perPixel > 0 ? RandomStateAfter(start, drawsBefore[static_cast<size_t>(y)]) : 0};
    uint8_t* row = dst[y];
    for (size_t i = 0; i < width; ++i) {
      if (!r.m[i]) continue;
      uint8_t* p = row + i * 3;
      int32_t R = p[2], G = p[1], B = p[0];
      treat.ApplyWith(rnd, R, G, B);
      cell::StoreRgb(p, R, G, B);
    }
    if (perPixel > 0)
      drawn.fetch_add(drawsBefore[static_cast<size_t>(y) + 1] - drawsBefore[static_cast<size_t>(y)],
                      std::memory_order_relaxed);
  });
  if (perPixel > 0) RandomSetState(RandomStateAfter(start, drawn.load()));
  f.WriteBack(0);
}

// Stripe sets from the slots: a one-set member reads (gap, width) from P4, P5; a two-set member
// P4 = gx, P5 = gy, P6 = wx, P7 = hy.
StripeSet One(const EffectState& st, StripeKind k) { return StripeSet::Make(k, st.P(4), st.P(5)); }
StripeSet RowSet(const EffectState& st, StripeKind k) { return StripeSet::Make(k, st.P(5), st.P(7)); }
StripeSet ColSet(const EffectState& st, StripeKind k) { return StripeSet::Make(k, st.P(4), st.P(6)); }

void MeshOne(EffectState& st, Treat t, StripeKind k) {
  Mesh(st, t, MeshLayout{One(st, k), One(st, k), Combine::One, Cut::None, 0});
}
void MeshBoth(EffectState& st, Treat t, StripeKind rows, StripeKind cols) {
  Mesh(st, t, MeshLayout{RowSet(st, rows), ColSet(st, cols), Combine::Either, Cut::None, 0});
}
// Cube mesh one-set member: the stripes cut into pieces as long as the stripe is thick.
void CubeOne(EffectState& st, Treat t, StripeKind k, Cut cut) {
  Mesh(st, t, MeshLayout{One(st, k), One(st, k), Combine::One, cut, st.P(5)});
}
void CubeBoth(EffectState& st, Treat t, StripeKind rows, StripeKind cols) {
  Mesh(st, t, MeshLayout{RowSet(st, rows), ColSet(st, cols), Combine::ExactlyOne, Cut::None, 0});
}

constexpr StripeKind kH = StripeKind::Horz, kV = StripeKind::Vert, kRise = StripeKind::Rise, kFall = StripeKind::Fall;

}  // namespace

#define KAVRIN_MESH(T, kind)                                                                        \
  void FilterMesh1##T##HorzOnly(EffectState& st) { MeshOne(st, kind, kH); }                          \
  void FilterMesh1##T##VertOnly(EffectState& st) { MeshOne(st, kind, kV); }                          \
  void FilterMesh1##T(EffectState& st) { MeshBoth(st, kind, kH, kV); }                               \
  void FilterMesh2##T##HorzOnly(EffectState& st) { MeshOne(st, kind, kRise); }                       \
  void FilterMesh2##T##VertOnly(EffectState& st) { MeshOne(st, kind, kFall); }                       \
  void FilterMesh2##T(EffectState& st) { MeshBoth(st, kind, kRise, kFall); }                         \
  void FilterCubeMesh1##T##HorzOnly(EffectState& st) { CubeOne(st, kind, kH, Cut::Cols); }           \
  void FilterCubeMesh1##T##VertOnly(EffectState& st) { CubeOne(st, kind, kV, Cut::Rows); }           \
  void FilterCubeMesh1##T(EffectState& st) { CubeBoth(st, kind, kH, kV); }                           \
  void FilterCubeMesh2##T##BottomLeftToTopRightHorz(EffectState& st) { CubeOne(st, kind, kRise, Cut::Rows); } \
  void FilterCubeMesh2##T##BottomLeftToTopRightVert(EffectState& st) { CubeOne(st, kind, kRise, Cut::Cols); } \
  void FilterCubeMesh2##T##TopLeftToBottomRightHorz(EffectState& st) { CubeOne(st, kind, kFall, Cut::Rows); } \
  void FilterCubeMesh2##T##TopLeftToBottomRightVert(EffectState& st) { CubeOne(st, kind, kFall, Cut::Cols); } \
  void FilterCubeMesh2##T(EffectState& st) { CubeBoth(st, kind, kRise, kFall); }

KAVRIN_MESH(Random, Treat::Random)
KAVRIN_MESH(Overpaint, Treat::Overpaint)
KAVRIN_MESH(ColorOffset, Treat::ColorOffset)
#undef KAVRIN_MESH

}  // namespace kavrin
