// Edge detection: dark edges on white from pixel differences and gradient kernels. Every channel
// is filtered on its own; the output is 255 minus the magnitude capped at 255.
#include "filters/edge/edge_filters.h"
#include "filters/edge/neighbourhood.h"

namespace kavrin {

namespace {

using namespace edge;

// Runs the edge drawing with a per-channel signed response resp(nb, c).
template <class Resp>
void EdgeDetect(EffectState& st, Resp resp) {
  // The same per-channel response is evaluated for c = 0, 1 and 2, and each result goes through
  // EdgeInk into the matching byte of dst, so channels never mix. resp must accept whatever
  // neighbourhood type RunNeighbourhood passes, hence the generic lambdas below.
  RunNeighbourhood(st, [&](const auto& n, uint8_t* dst) {
    dst[0] = EdgeInk(resp(n, 0));
    dst[1] = EdgeInk(resp(n, 1));
    dst[2] = EdgeInk(resp(n, 2));
  });
}

// Absolute value used by the combined Line, Prewitt and Sobel members to add the horizontal and
// vertical responses as |H| + |V|.
inline int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

// ---- One-pixel differences: the pixel against its clamped neighbour ----

void FilterEdgeDetectOnePxLeftToRight(EffectState& st) {
  // The one-pixel members differ only in the offset pair given to DiffOne; the signed difference
  // goes to EdgeInk as it stands.
  EdgeDetect(st, [](const auto& n, int c) { return DiffOne<1, 0>(n, c); });
}
void FilterEdgeDetectOnePxBottomLeftToTopRight(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffOne<1, -1>(n, c); });
}
void FilterEdgeDetectOnePxTopLeftToBottomRight(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffOne<1, 1>(n, c); });
}
void FilterEdgeDetectOnePxTopToBottom(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffOne<0, 1>(n, c); });
}

// ---- Two-pixel differences: the neighbour before against the one after ----

void FilterEdgeDetectTwoPxLeftToRight(EffectState& st) {
  // These offset pairs do not follow those of the one-pixel members: top-left to bottom-right is
  // DiffOne<1, 1> above but DiffPair<-1, -1> here, and top to bottom is <0, 1> against <0, -1>.
  EdgeDetect(st, [](const auto& n, int c) { return DiffPair<-1, 0>(n, c); });
}
void FilterEdgeDetectTwoPxBottomLeftToTopRight(EffectState& st) {
  // Only this member treats a corner on its own; the other two-pixel members use DiffPair
  // everywhere.
  EdgeDetect(st, [](const auto& n, int c) {
    // The top-right corner compares the pixel below with the one on the left.
    if (!n.HasR() && !n.HasU()) return n.D(c) - n.L(c);
    return DiffPair<-1, 1>(n, c);
  });
}
void FilterEdgeDetectTwoPxTopLeftToBottomRight(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffPair<-1, -1>(n, c); });
}
void FilterEdgeDetectTwoPxTopToBottom(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffPair<0, -1>(n, c); });
}

// ---- Emboss detectors: three neighbours on one side against three on the other ----

void FilterEdgeDetectEmbossRightToLeft(EffectState& st) {
  // The horizontal emboss members differ only in the sign given to DiffBandH (1 for right to left,
  // −1 for left to right); the vertical ones do the same with DiffBandV.
  EdgeDetect(st, [](const auto& n, int c) { return DiffBandH<1>(n, c); });
}
void FilterEdgeDetectEmbossLeftToRight(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffBandH<-1>(n, c); });
}
void FilterEdgeDetectEmbossBottomToTop(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffBandV<1>(n, c); });
}
void FilterEdgeDetectEmbossTopToBottom(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffBandV<-1>(n, c); });
}
void FilterEdgeDetectEmbossBottomRightToTopLeft(EffectState& st) {
  // The diagonal emboss members pass DiffCorner one sign per axis, in all four combinations.
  EdgeDetect(st, [](const auto& n, int c) { return DiffCorner<1, 1>(n, c); });
}
void FilterEdgeDetectEmbossTopLeftToBottomRight(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffCorner<-1, -1>(n, c); });
}
void FilterEdgeDetectEmbossTopRightToBottomLeft(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffCorner<1, -1>(n, c); });
}
void FilterEdgeDetectEmbossBottomLeftToTopRight(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return DiffCorner<-1, 1>(n, c); });
}

// ---- Gradient kernels ----

void FilterEdgeDetectLaplacianHorzOnly(EffectState& st) {
  // The single-direction kernels hand their signed response straight to EdgeInk, with no Abs.
  EdgeDetect(st, [](const auto& n, int c) { return LaplacianH(n, c); });
}
void FilterEdgeDetectLaplacianVertOnly(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return LaplacianV(n, c); });
}
void FilterEdgeDetectLaplacian(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return LaplacianN(n, c); });
}
void FilterEdgeDetectLineHorzOnly(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return LineH(n, c); });
}
void FilterEdgeDetectLineVertOnly(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return LineV(n, c); });
}
void FilterEdgeDetectLine(EffectState& st) {
  // Summing magnitudes keeps opposite responses from cancelling: LineH = 50 and LineV = −50 give
  // 100, where a plain sum would give 0.
  EdgeDetect(st, [](const auto& n, int c) { return Abs(LineH(n, c)) + Abs(LineV(n, c)); });
}
void FilterEdgeDetectPrewittHorzOnly(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return PrewittH(n, c); });
}
void FilterEdgeDetectPrewittVertOnly(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return PrewittV(n, c); });
}
void FilterEdgeDetectPrewitt(EffectState& st) {
  // The same |H| + |V| combination as Line, with the Prewitt kernels.
  EdgeDetect(st, [](const auto& n, int c) { return Abs(PrewittH(n, c)) + Abs(PrewittV(n, c)); });
}
void FilterEdgeDetectSobelHorzOnly(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return SobelH(n, c); });
}
void FilterEdgeDetectSobelVertOnly(EffectState& st) {
  EdgeDetect(st, [](const auto& n, int c) { return SobelV(n, c); });
}
void FilterEdgeDetectSobel(EffectState& st) {
  // The same |H| + |V| combination with the Sobel kernels. Since the magnitude is capped at 255, H
  // = 200 and V = 100 draw the same as any sum of 255 or more.
  EdgeDetect(st, [](const auto& n, int c) { return Abs(SobelH(n, c)) + Abs(SobelV(n, c)); });
}

}  // namespace kavrin
