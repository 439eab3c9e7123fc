// The shape deformations: the letters I, X and Y, diamond, circle and ellipse, cylinder, triangle,
// trapezoid and hexagon. Each reads EffectImage and its slots of EffectParams and replaces
// EffectImage (the circle filters with a picture of another size).
#pragma once

#include "base/effect_state.h"

namespace kavrin {

void FilterILetterHorzHQ(EffectState& st);
void FilterILetterHorz(EffectState& st);
void FilterILetterVertHQ(EffectState& st);
void FilterILetterVert(EffectState& st);
// Letter X gathers through the halves shape, whose half-length grows to half the line at the
// middle line; P1 is the strength.
void FilterXLetterHorzHQ(EffectState& st);
void FilterXLetterHorz(EffectState& st);
void FilterXLetterVertHQ(EffectState& st);
void FilterXLetterVert(EffectState& st);
// Letter Y gathers through the apex shape: P1 places the apex in tenths of a percent along the
// line, P2 is the strength.
void FilterYLetterRightHQ(EffectState& st);
void FilterYLetterRight(EffectState& st);
void FilterYLetterDownHQ(EffectState& st);
void FilterYLetterDown(EffectState& st);
void FilterYLetterLeftHQ(EffectState& st);
void FilterYLetterLeft(EffectState& st);
void FilterYLetterUpHQ(EffectState& st);
void FilterYLetterUp(EffectState& st);
// Diamond scatters through the halves shape onto a white output, so unreached pixels stay white.
void FilterDiamondHorzHQ(EffectState& st);
void FilterDiamondHorz(EffectState& st);
void FilterDiamondVertHQ(EffectState& st);
void FilterDiamondVert(EffectState& st);
void FilterCircleHorzHQ(EffectState& st);
void FilterCircleHorz(EffectState& st);
void FilterCircleVertHQ(EffectState& st);
void FilterCircleVert(EffectState& st);
void FilterCylinderPillowHQ(EffectState& st);
void FilterCylinderPillow(EffectState& st);
void FilterCylinderHorzHQ(EffectState& st);
void FilterCylinderHorz(EffectState& st);
void FilterCylinderVertHQ(EffectState& st);
void FilterCylinderVert(EffectState& st);
// Triangle scatters through the apex shape; the plain form divides k × e by N − 1, the HQ form by
// N downward and upward.
void FilterTriangleRightHQ(EffectState& st);
void FilterTriangleRight(EffectState& st);
void FilterTriangleDownHQ(EffectState& st);
void FilterTriangleDown(EffectState& st);
void FilterTriangleLeftHQ(EffectState& st);
void FilterTriangleLeft(EffectState& st);
void FilterTriangleUpHQ(EffectState& st);
void FilterTriangleUp(EffectState& st);
void FilterEllipseHorz(EffectState& st);
void FilterEllipseVert(EffectState& st);
// Trapezoid scatters without a strength blend: P1 places each shortened line, P2 sets its far-edge
// length in percent.
void FilterTrapezoidRightHQ(EffectState& st);
void FilterTrapezoidRight(EffectState& st);
void FilterTrapezoidDownHQ(EffectState& st);
void FilterTrapezoidDown(EffectState& st);
void FilterTrapezoidLeftHQ(EffectState& st);
void FilterTrapezoidLeft(EffectState& st);
void FilterTrapezoidUpHQ(EffectState& st);
void FilterTrapezoidUp(EffectState& st);
// Hexagon scatters through the thirds shape, squeezing the outer thirds; P1 is the strength.
void FilterHexagonHorzHQ(EffectState& st);
void FilterHexagonHorz(EffectState& st);
void FilterHexagonVertHQ(EffectState& st);
void FilterHexagonVert(EffectState& st);

}  // namespace kavrin
