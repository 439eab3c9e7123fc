// Shading: each channel moves by a directional difference of its neighbours times P1 percent.
// The normal members take a band of three (axis directions) or a corner of three (diagonals),
// the faint members a single pair of pixels.
#include "filters/edge/edge_filters.h"
#include "filters/edge/neighbourhood.h"

namespace kavrin {

namespace {

using namespace edge;

template <class Diff>
void Shading(EffectState& st, Diff diff) {
  const int64_t degree = st.P(1);
  RunNeighbourhood(st, [&](const auto& n, uint8_t* dst) {
    for (int c = 0; c < 3; ++c) dst[c] = ClampByte64(n.C(c) + diff(n, c) * degree / 100);
  });
}

}  // namespace

#define KAVRIN_SHADING(Name, expr) \
  void Name(EffectState& st) {     \
    Shading(st, [](const auto& n, int c) { return static_cast<int64_t>(expr); }); \
  }

KAVRIN_SHADING(FilterShadingRightToLeft, DiffBandH<1>(n, c))
KAVRIN_SHADING(FilterShadingLeftToRight, DiffBandH<-1>(n, c))
KAVRIN_SHADING(FilterShadingBottomToTop, DiffBandV<1>(n, c))
KAVRIN_SHADING(FilterShadingTopToBottom, DiffBandV<-1>(n, c))
KAVRIN_SHADING(FilterShadingBottomRightToTopLeft, (DiffCorner<1, 1>(n, c)))
KAVRIN_SHADING(FilterShadingTopLeftToBottomRight, (DiffCorner<-1, -1>(n, c)))
KAVRIN_SHADING(FilterShadingTopRightToBottomLeft, (DiffCorner<1, -1>(n, c)))
KAVRIN_SHADING(FilterShadingBottomLeftToTopRight, (DiffCorner<-1, 1>(n, c)))
KAVRIN_SHADING(FilterShadingFaintRightToLeft, (DiffPair<1, 0>(n, c)))
KAVRIN_SHADING(FilterShadingFaintLeftToRight, (DiffPair<-1, 0>(n, c)))
KAVRIN_SHADING(FilterShadingFaintBottomToTop, (DiffPair<0, 1>(n, c)))
KAVRIN_SHADING(FilterShadingFaintTopToBottom, (DiffPair<0, -1>(n, c)))
KAVRIN_SHADING(FilterShadingFaintBottomRightToTopLeft, (DiffPair<1, 1>(n, c)))
KAVRIN_SHADING(FilterShadingFaintTopLeftToBottomRight, (DiffPair<-1, -1>(n, c)))
KAVRIN_SHADING(FilterShadingFaintTopRightToBottomLeft, (DiffPair<1, -1>(n, c)))
KAVRIN_SHADING(FilterShadingFaintBottomLeftToTopRight, (DiffPair<-1, 1>(n, c)))

#undef KAVRIN_SHADING

}  // namespace kavrin
