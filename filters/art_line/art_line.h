// Line-style art filters: pen drawing 1 and 2, pop-up painting 1 and 2, watercolour 2,
// copperplate, block print and charcoal drawing 1 and 2. Each is a filter function of the
// shared run frame.
#pragma once

#include "base/effect_state.h"

namespace kavrin {

// Pen drawing 1 (lower-right difference and darkness, thresholded).
void FilterPenDrawing1Color(EffectState& st);
void FilterPenDrawing1GrayWeighted(EffectState& st);
void FilterPenDrawing1GrayAverage(EffectState& st);
void FilterPenDrawing1GrayLightness(EffectState& st);
void FilterPenDrawing1BlackWhite(EffectState& st);

// Pen drawing 2 (Sobel edge strength, thresholded).
void FilterPenDrawing2Color(EffectState& st);
// Same five output variants, in the same order, as pen drawing 1.
void FilterPenDrawing2GrayWeighted(EffectState& st);
void FilterPenDrawing2GrayAverage(EffectState& st);
void FilterPenDrawing2GrayLightness(EffectState& st);
void FilterPenDrawing2BlackWhite(EffectState& st);

// Pop-up painting 1 (banded curve) and 2 (plain threshold).
void FilterPopUp1(EffectState& st);
void FilterPopUp1Inverted(EffectState& st);
void FilterPopUp1Color1(EffectState& st);
void FilterPopUp1Color1Inverted(EffectState& st);
void FilterPopUp1Color2(EffectState& st);
void FilterPopUp1Color2Inverted(EffectState& st);
// Same six variants as pop-up 1, each followed by its Inverted member.
void FilterPopUp2(EffectState& st);
void FilterPopUp2Inverted(EffectState& st);
void FilterPopUp2Color1(EffectState& st);
void FilterPopUp2Color1Inverted(EffectState& st);
void FilterPopUp2Color2(EffectState& st);
void FilterPopUp2Color2Inverted(EffectState& st);

// Watercolour 2.
void FilterWatercolor2FineLineFeed(EffectState& st);
void FilterWatercolor2FineLineStandard(EffectState& st);
void FilterWatercolor2FineLineBright(EffectState& st);
void FilterWatercolor2BoldLineFeed(EffectState& st);
void FilterWatercolor2BoldLineStandard(EffectState& st);
void FilterWatercolor2BoldLineBright(EffectState& st);

// Copperplate.
void FilterCopperplate(EffectState& st);

// Block print, plain and faint, in eight directions.
void FilterBlockPrintBottomRightToTopLeft(EffectState& st);
void FilterBlockPrintRightToLeft(EffectState& st);
void FilterBlockPrintTopRightToBottomLeft(EffectState& st);
void FilterBlockPrintBottomToTop(EffectState& st);
void FilterBlockPrintLeftToRight(EffectState& st);
void FilterBlockPrintBottomLeftToTopRight(EffectState& st);
void FilterBlockPrintTopLeftToBottomRight(EffectState& st);
void FilterBlockPrintTopToBottom(EffectState& st);
// The Faint set repeats the eight directions of the plain set in the same order.
void FilterBlockPrintFaintBottomRightToTopLeft(EffectState& st);
void FilterBlockPrintFaintRightToLeft(EffectState& st);
void FilterBlockPrintFaintTopRightToBottomLeft(EffectState& st);
void FilterBlockPrintFaintBottomToTop(EffectState& st);
void FilterBlockPrintFaintLeftToRight(EffectState& st);
void FilterBlockPrintFaintBottomLeftToTopRight(EffectState& st);
void FilterBlockPrintFaintTopLeftToBottomRight(EffectState& st);
void FilterBlockPrintFaintTopToBottom(EffectState& st);

// Charcoal drawing 1: sketch and streak, fine or bold line, grey or coloured, eight directions.
void FilterCharcoal1FineLineBottomRightToTopLeft(EffectState& st);
void FilterCharcoal1FineLineRightToLeft(EffectState& st);
void FilterCharcoal1FineLineTopRightToBottomLeft(EffectState& st);
void FilterCharcoal1FineLineBottomToTop(EffectState& st);
void FilterCharcoal1FineLineLeftToRight(EffectState& st);
void FilterCharcoal1FineLineBottomLeftToTopRight(EffectState& st);
void FilterCharcoal1FineLineTopLeftToBottomRight(EffectState& st);
void FilterCharcoal1FineLineTopToBottom(EffectState& st);
// The Color group lists the same eight directions in the same order as the group above. Both
// bold-line groups below repeat that order too.
void FilterCharcoal1FineLineColorBottomRightToTopLeft(EffectState& st);
void FilterCharcoal1FineLineColorRightToLeft(EffectState& st);
void FilterCharcoal1FineLineColorTopRightToBottomLeft(EffectState& st);
void FilterCharcoal1FineLineColorBottomToTop(EffectState& st);
void FilterCharcoal1FineLineColorLeftToRight(EffectState& st);
void FilterCharcoal1FineLineColorBottomLeftToTopRight(EffectState& st);
void FilterCharcoal1FineLineColorTopLeftToBottomRight(EffectState& st);
void FilterCharcoal1FineLineColorTopToBottom(EffectState& st);
void FilterCharcoal1BoldLineBottomRightToTopLeft(EffectState& st);
void FilterCharcoal1BoldLineRightToLeft(EffectState& st);
void FilterCharcoal1BoldLineTopRightToBottomLeft(EffectState& st);
void FilterCharcoal1BoldLineBottomToTop(EffectState& st);
void FilterCharcoal1BoldLineLeftToRight(EffectState& st);
void FilterCharcoal1BoldLineBottomLeftToTopRight(EffectState& st);
void FilterCharcoal1BoldLineTopLeftToBottomRight(EffectState& st);
void FilterCharcoal1BoldLineTopToBottom(EffectState& st);
void FilterCharcoal1BoldLineColorBottomRightToTopLeft(EffectState& st);
void FilterCharcoal1BoldLineColorRightToLeft(EffectState& st);
void FilterCharcoal1BoldLineColorTopRightToBottomLeft(EffectState& st);
void FilterCharcoal1BoldLineColorBottomToTop(EffectState& st);
void FilterCharcoal1BoldLineColorLeftToRight(EffectState& st);
void FilterCharcoal1BoldLineColorBottomLeftToTopRight(EffectState& st);
void FilterCharcoal1BoldLineColorTopLeftToBottomRight(EffectState& st);
void FilterCharcoal1BoldLineColorTopToBottom(EffectState& st);

// Charcoal drawing 2: sketch and cross medians.
void FilterCharcoal2FineLineColor(EffectState& st);
void FilterCharcoal2FineLine(EffectState& st);
void FilterCharcoal2BoldLineColor(EffectState& st);
void FilterCharcoal2BoldLine(EffectState& st);

}  // namespace kavrin
