// The edge-effect filters: edge overpaint, glitter edge, crystal edge, night vision, neon edge
// and hot edges 1 to 3, each in the five windows. They share the window and the response
// (edge_window.h) and differ only in the step that turns the responses into the pixel.
// Products and sums are 64-bit, so no slot value can overflow them; within the slider ranges
// every value equals the 32-bit one.
#include <memory>

#include "filters/edge/edge_filters.h"
#include "filters/edge/edge_window.h"
#include "filters/edge/neighbourhood.h"

namespace kavrin {

namespace {

using namespace edge;

inline int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// A per-channel rule new = rule(v, r) applied where |r| > T; below it `keep(v)`. Every value
// it can give is worked out once, into a table over the channel value and the response.
template <class Rule, class Keep>
void PerChannel(EffectState& st, WindowShape shape, Rule rule, Keep keep) {
  const int64_t threshold = EdgeThreshold(st, shape);
  const int64_t emphasis = st.P(shape == WindowShape::Cross ? 3 : 2);
  const auto table = std::make_unique<ChannelTable>(emphasis, [&](int64_t v, int64_t r) {
    return ClampByte64(Abs64(r) > threshold ? rule(v, r) : keep(v));
  });
  RunEdgeEffectPerChannel(st, shape, *table);
}

void Overpaint(EffectState& st, WindowShape shape) {
  PerChannel(st, shape, [](int64_t, int64_t r) { return Abs64(r); }, [](int64_t v) { return v; });
}
void Glitter(EffectState& st, WindowShape shape) {
  PerChannel(st, shape, [](int64_t v, int64_t r) { return v + (255 - v) * Abs64(r) / 64; },
             [](int64_t v) { return v; });
}
void Crystal(EffectState& st, WindowShape shape) {
  PerChannel(st, shape, [](int64_t v, int64_t r) { return v - (255 - v) * r / 64; }, [](int64_t v) { return v; });
}
void Neon(EffectState& st, WindowShape shape) {
  PerChannel(st, shape, [](int64_t, int64_t r) { return Abs64(r); }, [](int64_t) { return int64_t{0}; });
}
void Hot1(EffectState& st, WindowShape shape) {
  PerChannel(st, shape, [](int64_t v, int64_t r) { return v - Abs64(r); }, [](int64_t v) { return v; });
}
void Hot2(EffectState& st, WindowShape shape) {
  PerChannel(st, shape, [](int64_t v, int64_t r) { return v - (255 - v) * Abs64(r) / 64; },
             [](int64_t v) { return v; });
}
void Hot3(EffectState& st, WindowShape shape) {
  PerChannel(st, shape, [](int64_t v, int64_t r) { return v + (255 - v) * r / 64; }, [](int64_t v) { return v; });
}

// Night vision: one weighted magnitude per pixel, drawn in the colour of three slots.
void NightVision(EffectState& st, WindowShape shape) {
  const int64_t threshold = EdgeThreshold(st, shape);
  const int first = shape == WindowShape::Cross ? 5 : 4;
  const int64_t colR = st.P(first), colG = st.P(first + 1), colB = st.P(first + 2);
  RunEdgeEffect(st, shape, [&](const int64_t* r, const uint8_t*, uint8_t* dst) {
    const int64_t mb = Abs64(r[0]), mg = Abs64(r[1]), mr = Abs64(r[2]);
    const int64_t f = ((mr > threshold ? 30 * mr : 0) + (mg > threshold ? 59 * mg : 0) +
                       (mb > threshold ? 11 * mb : 0)) / 100;
    dst[0] = ClampByte64(f * colB / 255);
    dst[1] = ClampByte64(f * colG / 255);
    dst[2] = ClampByte64(f * colR / 255);
  });
}

constexpr WindowShape kD1 = WindowShape::Distance1, kD2 = WindowShape::Distance2, kD3 = WindowShape::Distance3,
                      kCross = WindowShape::Cross, kMean = WindowShape::Mean;

}  // namespace

void FilterEdgeOverpaintDistance1(EffectState& st) { Overpaint(st, kD1); }
void FilterEdgeOverpaintDistance2(EffectState& st) { Overpaint(st, kD2); }
void FilterEdgeOverpaintDistance3(EffectState& st) { Overpaint(st, kD3); }
void FilterEdgeOverpaintCross(EffectState& st) { Overpaint(st, kCross); }
void FilterEdgeOverpaintMean(EffectState& st) { Overpaint(st, kMean); }

void FilterGlitterEdgeDistance1(EffectState& st) { Glitter(st, kD1); }
void FilterGlitterEdgeDistance2(EffectState& st) { Glitter(st, kD2); }
void FilterGlitterEdgeDistance3(EffectState& st) { Glitter(st, kD3); }
void FilterGlitterEdgeCross(EffectState& st) { Glitter(st, kCross); }
void FilterGlitterEdgeMean(EffectState& st) { Glitter(st, kMean); }

void FilterCrystalEdgeDistance1(EffectState& st) { Crystal(st, kD1); }
void FilterCrystalEdgeDistance2(EffectState& st) { Crystal(st, kD2); }
void FilterCrystalEdgeDistance3(EffectState& st) { Crystal(st, kD3); }
void FilterCrystalEdgeCross(EffectState& st) { Crystal(st, kCross); }
void FilterCrystalEdgeMean(EffectState& st) { Crystal(st, kMean); }

void FilterNightVisionDistance1(EffectState& st) { NightVision(st, kD1); }
void FilterNightVisionDistance2(EffectState& st) { NightVision(st, kD2); }
void FilterNightVisionDistance3(EffectState& st) { NightVision(st, kD3); }
void FilterNightVisionCross(EffectState& st) { NightVision(st, kCross); }
void FilterNightVisionMean(EffectState& st) { NightVision(st, kMean); }

void FilterNeonEdgeDistance1(EffectState& st) { Neon(st, kD1); }
void FilterNeonEdgeDistance2(EffectState& st) { Neon(st, kD2); }
void FilterNeonEdgeDistance3(EffectState& st) { Neon(st, kD3); }
void FilterNeonEdgeCross(EffectState& st) { Neon(st, kCross); }
void FilterNeonEdgeMean(EffectState& st) { Neon(st, kMean); }

void FilterHotEdge1Distance1(EffectState& st) { Hot1(st, kD1); }
void FilterHotEdge1Distance2(EffectState& st) { Hot1(st, kD2); }
void FilterHotEdge1Distance3(EffectState& st) { Hot1(st, kD3); }
void FilterHotEdge1Cross(EffectState& st) { Hot1(st, kCross); }
void FilterHotEdge1Mean(EffectState& st) { Hot1(st, kMean); }

void FilterHotEdge2Distance1(EffectState& st) { Hot2(st, kD1); }
void FilterHotEdge2Distance2(EffectState& st) { Hot2(st, kD2); }
void FilterHotEdge2Distance3(EffectState& st) { Hot2(st, kD3); }
void FilterHotEdge2Cross(EffectState& st) { Hot2(st, kCross); }
void FilterHotEdge2Mean(EffectState& st) { Hot2(st, kMean); }

void FilterHotEdge3Distance1(EffectState& st) { Hot3(st, kD1); }
void FilterHotEdge3Distance2(EffectState& st) { Hot3(st, kD2); }
void FilterHotEdge3Distance3(EffectState& st) { Hot3(st, kD3); }
void FilterHotEdge3Cross(EffectState& st) { Hot3(st, kCross); }
void FilterHotEdge3Mean(EffectState& st) { Hot3(st, kMean); }

}  // namespace kavrin
