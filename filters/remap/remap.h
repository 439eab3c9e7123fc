// The radial and coordinate-remap filters: tunnels, mirror circles, miracle circles, lenses,
// swirls, circular ripples and reflections, upright coordinate transforms, and the rotational and
// zoom motion blurs. Each reads EffectImage and its slots of EffectParams and replaces EffectImage.
#pragma once

#include "base/effect_state.h"

namespace kavrin {

// Tunnels (tunnel.cpp)
void FilterTunnel1HQ(EffectState& st);
void FilterTunnel1(EffectState& st);
void FilterTunnel2HQ(EffectState& st);
void FilterTunnel2(EffectState& st);

// Mirror circles (tunnel.cpp)
void FilterMirrorCircle1Horz(EffectState& st);
void FilterMirrorCircle1Vert(EffectState& st);
void FilterMirrorCircle2Horz(EffectState& st);
void FilterMirrorCircle2Vert(EffectState& st);
void FilterMirrorCircle3Horz(EffectState& st);
void FilterMirrorCircle3Vert(EffectState& st);
void FilterMirrorCircle4Horz(EffectState& st);
void FilterMirrorCircle4Vert(EffectState& st);

// Miracle circles (tunnel.cpp)
void FilterMiracleCircleCosHQ(EffectState& st);
void FilterMiracleCircleCos(EffectState& st);
void FilterMiracleCircleSinHQ(EffectState& st);
void FilterMiracleCircleSin(EffectState& st);
void FilterMiracleCircleTanHQ(EffectState& st);
void FilterMiracleCircleTan(EffectState& st);

// Rotational and zoom motion blurs (motion_blur.cpp)
void FilterMotionBlurRotateAtPointOneWay(EffectState& st);
// Reads slot 1 and slot 2 as the pivot whose offset is turned, and slots 3 and 4 as the point
// where the turned offset lands. Slot 5 is the sample count n, slot 6 the sweep in hundredths of a
// degree, and slots 7 to 9 the red, green and blue background, each limited to a byte. The
// background is used for every sample outside the picture. Each pixel is the truncated average of
// n samples at angles k·a/n, with a = −sweep/100 degrees: n = 4 and sweep 1000 give 0, −2.5, −5
// and −7.5 degrees.
void FilterMotionBlurRotateAtPointSymmetric(EffectState& st);
// Adds k = 1..n−1 again with the sign reversed, so n = 4 averages 7 samples, and the unturned one
// is counted once. With n <= 0 there are no samples and every pixel becomes black.
void FilterMotionBlurRotateAtCenterOneWay(EffectState& st);
// Both points are (W/2, H/2), and the slots shift down: slot 1 is the count, slot 2 the sweep and
// slots 3 to 5 the background.
void FilterMotionBlurRotateAtCenterSymmetric(EffectState& st);
// Slots 1 and 2 give the point, slot 3 the count n, slot 4 the length in percent, and slots 5 and
// 6 the end weights. Sample k of column x sits at x + (((x−Px)·k)/n·L)/100, clamped into the
// picture, with weight P5 + 1 + ((P6−P5)·k)/(n−1). For example, n = 3, P5 = 0 and P6 = 4 give
// weights 1, 3 and 5 and divide by 9. With n < 1, or weights that sum to 0, the picture stays
// unchanged.
void FilterMotionBlurZoom(EffectState& st);

// Lenses (lens_swirl.cpp)
void FilterLens1KeepOutsideHQ(EffectState& st);
// Slot 1 is the power P1 and slot 2 the zoom in percent, where a value below 1 counts as 1. The
// radius R is half the shorter side. The exact centre and every pixel at distance >= R keep their
// colour. Every other pixel reads centre + offset·J, where the HQ partner samples bilinearly and
// this form takes the truncated pixel. With P1 = 0, J = 1, so each pixel reads itself.
void FilterLens1KeepOutside(EffectState& st);
void FilterLens1IgnoreOutsideHQ(EffectState& st);
// Pixels at distance >= R are moved by the same J as the rest, and only the exact centre keeps its
// colour.
void FilterLens1IgnoreOutside(EffectState& st);
// Uses half the longer side as R, so on a wide picture the circle reaches the left and right
// borders.
void FilterLens2KeepOutsideHQ(EffectState& st);
void FilterLens2KeepOutside(EffectState& st);
void FilterLens2IgnoreOutsideHQ(EffectState& st);
void FilterLens2IgnoreOutside(EffectState& st);
// Offsets are scaled by R/cx across and R/cy down, so the inscribed ellipse lands on the circle of
// half the shorter side. The source is then scaled back by half the width and height. When R is 0
// (a side of one pixel), the picture stays unchanged.
void FilterLens3KeepOutsideHQ(EffectState& st);
void FilterLens3KeepOutside(EffectState& st);
void FilterLens3IgnoreOutsideHQ(EffectState& st);
void FilterLens3IgnoreOutside(EffectState& st);

// Swirls (lens_swirl.cpp)
void FilterSwirlHQ(EffectState& st);
// Slot 1 is the turn θ in hundredths of a degree, slot 2 the pinch in hundredths, and slot 3 the
// region scale s in hundredths. Offsets from ((W−1)/2, (H−1)/2) are stretched along the shorter
// axis. Only pixels with d² < h²·s, other than the exact centre, turn by θ(1−u)² and scale by
// sin(uπ/2)^(−pinch). With u = 0.5 and θ = 90°, the turn is 22.5°. The HQ form above samples
// bilinearly.
void FilterSwirl(EffectState& st);

// Circular ripples (ripple.cpp)
void FilterCircularRipple1AtPointCosHQ(EffectState& st);
void FilterCircularRipple1AtPointCos(EffectState& st);
void FilterCircularRipple1AtPointSinHQ(EffectState& st);
void FilterCircularRipple1AtPointSin(EffectState& st);
void FilterCircularRipple1AtPointTanHQ(EffectState& st);
void FilterCircularRipple1AtPointTan(EffectState& st);
void FilterCircularRipple1AtCenterCosHQ(EffectState& st);
void FilterCircularRipple1AtCenterCos(EffectState& st);
void FilterCircularRipple1AtCenterSinHQ(EffectState& st);
void FilterCircularRipple1AtCenterSin(EffectState& st);
void FilterCircularRipple1AtCenterTanHQ(EffectState& st);
void FilterCircularRipple1AtCenterTan(EffectState& st);
void FilterCircularRipple2AtPointCosHQ(EffectState& st);
void FilterCircularRipple2AtPointCos(EffectState& st);
void FilterCircularRipple2AtPointSinHQ(EffectState& st);
void FilterCircularRipple2AtPointSin(EffectState& st);
void FilterCircularRipple2AtPointTanHQ(EffectState& st);
void FilterCircularRipple2AtPointTan(EffectState& st);
void FilterCircularRipple2AtCenterCosHQ(EffectState& st);
void FilterCircularRipple2AtCenterCos(EffectState& st);
void FilterCircularRipple2AtCenterSinHQ(EffectState& st);
void FilterCircularRipple2AtCenterSin(EffectState& st);
void FilterCircularRipple2AtCenterTanHQ(EffectState& st);
void FilterCircularRipple2AtCenterTan(EffectState& st);
void FilterCircularRipple3AtPointCosHQ(EffectState& st);
void FilterCircularRipple3AtPointCos(EffectState& st);
void FilterCircularRipple3AtPointSinHQ(EffectState& st);
void FilterCircularRipple3AtPointSin(EffectState& st);
void FilterCircularRipple3AtPointTanHQ(EffectState& st);
void FilterCircularRipple3AtPointTan(EffectState& st);
void FilterCircularRipple3AtCenterCosHQ(EffectState& st);
void FilterCircularRipple3AtCenterCos(EffectState& st);
void FilterCircularRipple3AtCenterSinHQ(EffectState& st);
void FilterCircularRipple3AtCenterSin(EffectState& st);
void FilterCircularRipple3AtCenterTanHQ(EffectState& st);
void FilterCircularRipple3AtCenterTan(EffectState& st);

// Circular reflections (ripple.cpp)
void FilterCircularReflection1AtPointCosHQ(EffectState& st);
void FilterCircularReflection1AtPointCos(EffectState& st);
void FilterCircularReflection1AtPointSinHQ(EffectState& st);
void FilterCircularReflection1AtPointSin(EffectState& st);
void FilterCircularReflection1AtPointTanHQ(EffectState& st);
void FilterCircularReflection1AtPointTan(EffectState& st);
void FilterCircularReflection1AtCenterCosHQ(EffectState& st);
void FilterCircularReflection1AtCenterCos(EffectState& st);
void FilterCircularReflection1AtCenterSinHQ(EffectState& st);
void FilterCircularReflection1AtCenterSin(EffectState& st);
void FilterCircularReflection1AtCenterTanHQ(EffectState& st);
void FilterCircularReflection1AtCenterTan(EffectState& st);
void FilterCircularReflection2AtPointCosHQ(EffectState& st);
void FilterCircularReflection2AtPointCos(EffectState& st);
void FilterCircularReflection2AtPointSinHQ(EffectState& st);
void FilterCircularReflection2AtPointSin(EffectState& st);
void FilterCircularReflection2AtPointTanHQ(EffectState& st);
void FilterCircularReflection2AtPointTan(EffectState& st);
void FilterCircularReflection2AtCenterCosHQ(EffectState& st);
void FilterCircularReflection2AtCenterCos(EffectState& st);
void FilterCircularReflection2AtCenterSinHQ(EffectState& st);
void FilterCircularReflection2AtCenterSin(EffectState& st);
void FilterCircularReflection2AtCenterTanHQ(EffectState& st);
void FilterCircularReflection2AtCenterTan(EffectState& st);
void FilterCircularReflection3AtPointCosHQ(EffectState& st);
void FilterCircularReflection3AtPointCos(EffectState& st);
void FilterCircularReflection3AtPointSinHQ(EffectState& st);
void FilterCircularReflection3AtPointSin(EffectState& st);
void FilterCircularReflection3AtPointTanHQ(EffectState& st);
void FilterCircularReflection3AtPointTan(EffectState& st);
void FilterCircularReflection3AtCenterCosHQ(EffectState& st);
void FilterCircularReflection3AtCenterCos(EffectState& st);
void FilterCircularReflection3AtCenterSinHQ(EffectState& st);
void FilterCircularReflection3AtCenterSin(EffectState& st);
void FilterCircularReflection3AtCenterTanHQ(EffectState& st);
void FilterCircularReflection3AtCenterTan(EffectState& st);

// Upright coordinate transforms (upright.cpp)
void FilterUprightTransform1HorzRightSideHQ(EffectState& st);
void FilterUprightTransform1HorzRightSide(EffectState& st);
void FilterUprightTransform1HorzLeftSideHQ(EffectState& st);
void FilterUprightTransform1HorzLeftSide(EffectState& st);
void FilterUprightTransform1HorzCenterHQ(EffectState& st);
void FilterUprightTransform1HorzCenter(EffectState& st);
void FilterUprightTransform1VertRightSideHQ(EffectState& st);
void FilterUprightTransform1VertRightSide(EffectState& st);
void FilterUprightTransform1VertLeftSideHQ(EffectState& st);
void FilterUprightTransform1VertLeftSide(EffectState& st);
void FilterUprightTransform1VertCenterHQ(EffectState& st);
void FilterUprightTransform1VertCenter(EffectState& st);
void FilterUprightTransform2HorzRightSideHQ(EffectState& st);
void FilterUprightTransform2HorzRightSide(EffectState& st);
void FilterUprightTransform2HorzLeftSideHQ(EffectState& st);
void FilterUprightTransform2HorzLeftSide(EffectState& st);
void FilterUprightTransform2HorzCenterHQ(EffectState& st);
void FilterUprightTransform2HorzCenter(EffectState& st);
void FilterUprightTransform2VertRightSideHQ(EffectState& st);
void FilterUprightTransform2VertRightSide(EffectState& st);
void FilterUprightTransform2VertLeftSideHQ(EffectState& st);
void FilterUprightTransform2VertLeftSide(EffectState& st);
void FilterUprightTransform2VertCenterHQ(EffectState& st);
void FilterUprightTransform2VertCenter(EffectState& st);

}  // namespace kavrin
