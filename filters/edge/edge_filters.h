// The edge and relief filters: edge detection, emboss, curve, gradient reliefs, edge-effect
// windows (overpaint, glitter, crystal, night vision, neon, hot edges), shading, diffusion glow
// and metallize. Each is a plain filter function of the effect state; the family table in
// table.cpp binds them to their catalogue names.
#pragma once

#include "base/effect_state.h"

namespace kavrin {

// Edge detection by pixel differences (no parameters).
void FilterEdgeDetectOnePxLeftToRight(EffectState& st);
void FilterEdgeDetectOnePxBottomLeftToTopRight(EffectState& st);
void FilterEdgeDetectOnePxTopLeftToBottomRight(EffectState& st);
void FilterEdgeDetectOnePxTopToBottom(EffectState& st);
void FilterEdgeDetectTwoPxLeftToRight(EffectState& st);
void FilterEdgeDetectTwoPxBottomLeftToTopRight(EffectState& st);
void FilterEdgeDetectTwoPxTopLeftToBottomRight(EffectState& st);
void FilterEdgeDetectTwoPxTopToBottom(EffectState& st);
void FilterEdgeDetectEmbossRightToLeft(EffectState& st);
void FilterEdgeDetectEmbossLeftToRight(EffectState& st);
void FilterEdgeDetectEmbossBottomToTop(EffectState& st);
void FilterEdgeDetectEmbossTopToBottom(EffectState& st);
void FilterEdgeDetectEmbossBottomRightToTopLeft(EffectState& st);
void FilterEdgeDetectEmbossTopLeftToBottomRight(EffectState& st);
void FilterEdgeDetectEmbossTopRightToBottomLeft(EffectState& st);
void FilterEdgeDetectEmbossBottomLeftToTopRight(EffectState& st);

// Edge detection with gradient kernels (no parameters).
void FilterEdgeDetectLaplacianHorzOnly(EffectState& st);
void FilterEdgeDetectLaplacianVertOnly(EffectState& st);
void FilterEdgeDetectLaplacian(EffectState& st);
void FilterEdgeDetectLineHorzOnly(EffectState& st);
void FilterEdgeDetectLineVertOnly(EffectState& st);
void FilterEdgeDetectLine(EffectState& st);
void FilterEdgeDetectPrewittHorzOnly(EffectState& st);
void FilterEdgeDetectPrewittVertOnly(EffectState& st);
void FilterEdgeDetectPrewitt(EffectState& st);
void FilterEdgeDetectSobelHorzOnly(EffectState& st);
void FilterEdgeDetectSobelVertOnly(EffectState& st);
void FilterEdgeDetectSobel(EffectState& st);

// Emboss and faint emboss (P1 grey mix, P2..P4 base colour).
void FilterEmbossBottomRightToTopLeft(EffectState& st);
void FilterEmbossRightToLeft(EffectState& st);
void FilterEmbossTopRightToBottomLeft(EffectState& st);
void FilterEmbossBottomToTop(EffectState& st);
void FilterEmbossLeftToRight(EffectState& st);
void FilterEmbossBottomLeftToTopRight(EffectState& st);
void FilterEmbossTopLeftToBottomRight(EffectState& st);
void FilterEmbossTopToBottom(EffectState& st);
void FilterEmbossFaintBottomRightToTopLeft(EffectState& st);
void FilterEmbossFaintRightToLeft(EffectState& st);
void FilterEmbossFaintTopRightToBottomLeft(EffectState& st);
void FilterEmbossFaintBottomToTop(EffectState& st);
void FilterEmbossFaintLeftToRight(EffectState& st);
void FilterEmbossFaintBottomLeftToTopRight(EffectState& st);
void FilterEmbossFaintTopLeftToBottomRight(EffectState& st);
void FilterEmbossFaintTopToBottom(EffectState& st);

// Curve (P1 dark threshold, P2..P4 base colour).
void FilterCurve(EffectState& st);

// Sobel and Prewitt reliefs (P1 grey mix, P2..P4 base colour).
void FilterSobel1HorzOnly(EffectState& st);
void FilterSobel1VertOnly(EffectState& st);
void FilterSobel1(EffectState& st);
void FilterSobel2HorzOnly(EffectState& st);
void FilterSobel2VertOnly(EffectState& st);
void FilterSobel2(EffectState& st);
void FilterPrewitt1HorzOnly(EffectState& st);
void FilterPrewitt1VertOnly(EffectState& st);
void FilterPrewitt1(EffectState& st);
void FilterPrewitt2HorzOnly(EffectState& st);
void FilterPrewitt2VertOnly(EffectState& st);
void FilterPrewitt2(EffectState& st);

// Line and Laplacian reliefs (P1 grey mix, P2..P4 base colour).
void FilterLine1HorzOnly(EffectState& st);
void FilterLine1VertOnly(EffectState& st);
void FilterLine1(EffectState& st);
void FilterLine2HorzOnly(EffectState& st);
void FilterLine2VertOnly(EffectState& st);
void FilterLine2(EffectState& st);
void FilterLaplacian1HorzOnly(EffectState& st);
void FilterLaplacian1VertOnly(EffectState& st);
void FilterLaplacian1(EffectState& st);
void FilterLaplacian2HorzOnly(EffectState& st);
void FilterLaplacian2VertOnly(EffectState& st);
void FilterLaplacian2(EffectState& st);

// Edge overpaint (window size(s), emphasis, threshold).
void FilterEdgeOverpaintDistance1(EffectState& st);
// Edge overpaint replaces the channel with |r| where |r| exceeds the threshold and keeps v
// otherwise. For example, with threshold 20 and v = 100, r = -40 gives 40 and r = 10 keeps 100.
// The Distance2 window weighs each offset K - dx² - dy², and its sums slide along a row through
// four moments of each plane.
void FilterEdgeOverpaintDistance2(EffectState& st);
void FilterEdgeOverpaintDistance3(EffectState& st);
// The Cross variants take emphasis from slot 3 rather than slot 2, because every later slot shifts
// by one for this shape.
void FilterEdgeOverpaintCross(EffectState& st);
// The Mean disc weighs every offset 1, so its window sums slide from one undisturbed pixel to the
// next along a row.
void FilterEdgeOverpaintMean(EffectState& st);

// Glitter edge, crystal edge, night vision.
void FilterGlitterEdgeDistance1(EffectState& st);
// Glitter edge brightens toward 255 in proportion to |r|: new = v + (255 - v)·|r|/64, which
// ignores the sign of r. For example, v = 127 and r = -32 give 127 + 128·32/64 = 191. Values past
// 255 go through ClampByte64.
void FilterGlitterEdgeDistance2(EffectState& st);
void FilterGlitterEdgeDistance3(EffectState& st);
void FilterGlitterEdgeCross(EffectState& st);
void FilterGlitterEdgeMean(EffectState& st);
// Crystal edge uses the signed response: new = v - (255 - v)·r/64. For example, v = 127 gives 63
// at r = 32 and 191 at r = -32. Pixels with |r| at or below the threshold keep v.
void FilterCrystalEdgeDistance1(EffectState& st);
void FilterCrystalEdgeDistance2(EffectState& st);
void FilterCrystalEdgeDistance3(EffectState& st);
void FilterCrystalEdgeCross(EffectState& st);
void FilterCrystalEdgeMean(EffectState& st);
// Night vision weighs the channel magnitudes 30 for red (r[2]), 59 for green and 11 for blue
// (r[0]). Only magnitudes above the threshold count, and the total is divided by 100. The colour
// slots then scale the result by /255. For example, all magnitudes 100 give f = 100, and a slot
// value of 128 gives 100·128/255 = 50.
void FilterNightVisionDistance1(EffectState& st);
void FilterNightVisionDistance2(EffectState& st);
void FilterNightVisionDistance3(EffectState& st);
// The Cross variant of night vision reads its colour from slots 5 to 7 instead of 4 to 6.
void FilterNightVisionCross(EffectState& st);
void FilterNightVisionMean(EffectState& st);

// Neon edge and hot edges.
void FilterNeonEdgeDistance1(EffectState& st);
// Neon edge writes |r| above the threshold and 0 below it, so the original channel value never
// reaches the output.
void FilterNeonEdgeDistance2(EffectState& st);
void FilterNeonEdgeDistance3(EffectState& st);
void FilterNeonEdgeCross(EffectState& st);
void FilterNeonEdgeMean(EffectState& st);
// Hot edge 1 subtracts the magnitude: new = v - |r|. For example, v = 200 and r = -50 give 150,
// and results below 0 go through ClampByte64.
void FilterHotEdge1Distance1(EffectState& st);
void FilterHotEdge1Distance2(EffectState& st);
void FilterHotEdge1Distance3(EffectState& st);
void FilterHotEdge1Cross(EffectState& st);
void FilterHotEdge1Mean(EffectState& st);
// Hot edge 2 darkens in proportion to the headroom: new = v - (255 - v)·|r|/64. For example, v =
// 127 and |r| = 32 give 63. A pixel at 255 stays 255 whatever r is.
void FilterHotEdge2Distance1(EffectState& st);
void FilterHotEdge2Distance2(EffectState& st);
void FilterHotEdge2Distance3(EffectState& st);
void FilterHotEdge2Cross(EffectState& st);
void FilterHotEdge2Mean(EffectState& st);
// Hot edge 3 mirrors crystal edge: new = v + (255 - v)·r/64 with the signed response. For example,
// v = 127 gives 191 at r = 32 and 63 at r = -32.
void FilterHotEdge3Distance1(EffectState& st);
void FilterHotEdge3Distance2(EffectState& st);
void FilterHotEdge3Distance3(EffectState& st);
void FilterHotEdge3Cross(EffectState& st);
void FilterHotEdge3Mean(EffectState& st);

// Shading (P1 degree in percent).
void FilterShadingRightToLeft(EffectState& st);
void FilterShadingLeftToRight(EffectState& st);
void FilterShadingBottomToTop(EffectState& st);
void FilterShadingTopToBottom(EffectState& st);
void FilterShadingBottomRightToTopLeft(EffectState& st);
void FilterShadingTopLeftToBottomRight(EffectState& st);
void FilterShadingTopRightToBottomLeft(EffectState& st);
void FilterShadingBottomLeftToTopRight(EffectState& st);
void FilterShadingFaintRightToLeft(EffectState& st);
void FilterShadingFaintLeftToRight(EffectState& st);
void FilterShadingFaintBottomToTop(EffectState& st);
void FilterShadingFaintTopToBottom(EffectState& st);
void FilterShadingFaintBottomRightToTopLeft(EffectState& st);
void FilterShadingFaintTopLeftToBottomRight(EffectState& st);
void FilterShadingFaintTopRightToBottomLeft(EffectState& st);
void FilterShadingFaintBottomLeftToTopRight(EffectState& st);

// Diffusion glow.
void FilterDiffusionGlow(EffectState& st);

// Metallize.
void FilterMetallizeAluminium(EffectState& st);
void FilterMetallizeChrome(EffectState& st);
void FilterMetallizeAluminiumColor1(EffectState& st);
void FilterMetallizeAluminiumColor2(EffectState& st);
void FilterMetallizeChromeColor1(EffectState& st);
void FilterMetallizeChromeColor2(EffectState& st);

}  // namespace kavrin
