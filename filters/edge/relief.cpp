// Gradient reliefs: the Sobel, Prewitt, Line and Laplacian responses of each channel, offset by a
// base colour and pulled toward grey. Members ending in 1 keep the sign of the response, members
// ending in 2 fold it (the absolute value of response plus base).
#include "filters/edge/edge_filters.h"
#include "filters/edge/neighbourhood.h"

namespace kavrin {

namespace {

using namespace edge;

template <class Resp>
void Relief(EffectState& st, bool folded, Resp resp) {
  const BaseColorGrayMix mix = BaseColorGrayMix::FromSlots(st, folded);
  RunNeighbourhood(st, [&](const auto& n, uint8_t* dst) {
    mix.Apply(resp(n, 2), resp(n, 1), resp(n, 0), dst);
  });
}

}  // namespace

// The both-directions members add h and v with their signs, each under its own border rule.
#define KAVRIN_RELIEF(Name, folded, expr) \
  void Name(EffectState& st) {            \
    Relief(st, folded, [](const auto& n, int c) { return expr; }); \
  }

KAVRIN_RELIEF(FilterSobel1HorzOnly, false, SobelH(n, c))
KAVRIN_RELIEF(FilterSobel1VertOnly, false, SobelV(n, c))
KAVRIN_RELIEF(FilterSobel1, false, SobelH(n, c) + SobelV(n, c))
KAVRIN_RELIEF(FilterSobel2HorzOnly, true, SobelH(n, c))
KAVRIN_RELIEF(FilterSobel2VertOnly, true, SobelV(n, c))
KAVRIN_RELIEF(FilterSobel2, true, SobelH(n, c) + SobelV(n, c))
KAVRIN_RELIEF(FilterPrewitt1HorzOnly, false, PrewittH(n, c))
KAVRIN_RELIEF(FilterPrewitt1VertOnly, false, PrewittV(n, c))
KAVRIN_RELIEF(FilterPrewitt1, false, PrewittH(n, c) + PrewittV(n, c))
KAVRIN_RELIEF(FilterPrewitt2HorzOnly, true, PrewittH(n, c))
KAVRIN_RELIEF(FilterPrewitt2VertOnly, true, PrewittV(n, c))
KAVRIN_RELIEF(FilterPrewitt2, true, PrewittH(n, c) + PrewittV(n, c))
KAVRIN_RELIEF(FilterLine1HorzOnly, false, LineH(n, c))
KAVRIN_RELIEF(FilterLine1VertOnly, false, LineV(n, c))
KAVRIN_RELIEF(FilterLine1, false, LineH(n, c) + LineV(n, c))
KAVRIN_RELIEF(FilterLine2HorzOnly, true, LineH(n, c))
KAVRIN_RELIEF(FilterLine2VertOnly, true, LineV(n, c))
KAVRIN_RELIEF(FilterLine2, true, LineH(n, c) + LineV(n, c))
KAVRIN_RELIEF(FilterLaplacian1HorzOnly, false, LaplacianH(n, c))
KAVRIN_RELIEF(FilterLaplacian1VertOnly, false, LaplacianV(n, c))
KAVRIN_RELIEF(FilterLaplacian1, false, LaplacianN(n, c))
KAVRIN_RELIEF(FilterLaplacian2HorzOnly, true, LaplacianH(n, c))
KAVRIN_RELIEF(FilterLaplacian2VertOnly, true, LaplacianV(n, c))
KAVRIN_RELIEF(FilterLaplacian2, true, LaplacianN(n, c))

#undef KAVRIN_RELIEF

}  // namespace kavrin
