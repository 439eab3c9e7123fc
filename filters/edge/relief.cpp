// Gradient reliefs: the Sobel, Prewitt, Line and Laplacian responses of each channel, offset by a
// base colour and pulled toward grey. Members ending in 1 keep the sign of the response, members
// ending in 2 fold it (the absolute value of response plus base).
#include "filters/edge/edge_filters.h"
#include "filters/edge/neighbourhood.h"

namespace kavrin {

namespace {

using namespace edge;

// Responses that are linear in the taps on inner pixels (all but the Line ones, whose half sums
// round down) run those pixels a row at a time.
template <bool kLinear, class Resp>
void Relief(EffectState& st, bool folded, Resp resp) {
  const BaseColorGrayMix mix = BaseColorGrayMix::FromSlots(st, folded);
  auto pixel = [&](const auto& n, uint8_t* dst) { mix.Apply(resp(n, 2), resp(n, 1), resp(n, 0), dst); };
  if constexpr (kLinear) {
    RunFrame f(st, 2);
    LinearNeighbourhoodPass(f, 0, 1, resp, pixel, [&](const int16_t* sums, int32_t first, int32_t count, uint8_t* out) {
      mix.ApplyRow(sums, first, count, out);
    });
    f.WriteBack(1);
  } else {
    RunNeighbourhood(st, pixel);
  }
}

}  // namespace

// The both-directions members add h and v with their signs, each under its own border rule.
// `linear`: the response is linear in the taps on inner pixels.
#define KAVRIN_RELIEF(Name, folded, linear, expr)                                    \
  void Name(EffectState& st) {                                                       \
    Relief<linear>(st, folded, [](const auto& n, int c) { return expr; });           \
  }

KAVRIN_RELIEF(FilterSobel1HorzOnly, false, true, SobelH(n, c))
KAVRIN_RELIEF(FilterSobel1VertOnly, false, true, SobelV(n, c))
KAVRIN_RELIEF(FilterSobel1, false, true, SobelH(n, c) + SobelV(n, c))
KAVRIN_RELIEF(FilterSobel2HorzOnly, true, true, SobelH(n, c))
KAVRIN_RELIEF(FilterSobel2VertOnly, true, true, SobelV(n, c))
KAVRIN_RELIEF(FilterSobel2, true, true, SobelH(n, c) + SobelV(n, c))
KAVRIN_RELIEF(FilterPrewitt1HorzOnly, false, true, PrewittH(n, c))
KAVRIN_RELIEF(FilterPrewitt1VertOnly, false, true, PrewittV(n, c))
KAVRIN_RELIEF(FilterPrewitt1, false, true, PrewittH(n, c) + PrewittV(n, c))
KAVRIN_RELIEF(FilterPrewitt2HorzOnly, true, true, PrewittH(n, c))
KAVRIN_RELIEF(FilterPrewitt2VertOnly, true, true, PrewittV(n, c))
KAVRIN_RELIEF(FilterPrewitt2, true, true, PrewittH(n, c) + PrewittV(n, c))
KAVRIN_RELIEF(FilterLine1HorzOnly, false, false, LineH(n, c))
KAVRIN_RELIEF(FilterLine1VertOnly, false, false, LineV(n, c))
KAVRIN_RELIEF(FilterLine1, false, false, LineH(n, c) + LineV(n, c))
KAVRIN_RELIEF(FilterLine2HorzOnly, true, false, LineH(n, c))
KAVRIN_RELIEF(FilterLine2VertOnly, true, false, LineV(n, c))
KAVRIN_RELIEF(FilterLine2, true, false, LineH(n, c) + LineV(n, c))
KAVRIN_RELIEF(FilterLaplacian1HorzOnly, false, true, LaplacianH(n, c))
KAVRIN_RELIEF(FilterLaplacian1VertOnly, false, true, LaplacianV(n, c))
KAVRIN_RELIEF(FilterLaplacian1, false, true, LaplacianN(n, c))
KAVRIN_RELIEF(FilterLaplacian2HorzOnly, true, true, LaplacianH(n, c))
KAVRIN_RELIEF(FilterLaplacian2VertOnly, true, true, LaplacianV(n, c))
KAVRIN_RELIEF(FilterLaplacian2, true, true, LaplacianN(n, c))

#undef KAVRIN_RELIEF

}  // namespace kavrin
