// Picture scrambles and undercoat generators.
//
// The scrambles rearrange or recode a picture's pixels; the generators ignore the picture's pixels
// and cover the whole of EffectImage with a texture or pattern, using only its size. Every
// function is a filter in the usual sense: it runs in RunFrame, reads its slots of EffectParams
// once, reports progress after every row, band or column and writes its result back, also after a
// cancel. FilterTableBasic() binds them to their catalogue names.
#pragma once

#include <array>
#include <cstdint>

#include "base/effect_state.h"
#include "base/random.h"

namespace kavrin {

// ---- Shared steps of the generators -----------------------------------------------------------

// One random step of a walker: a coin (draw % 2), then, when a is not 0, a size (draw % a); the
// walker moves up by the size on coin 1, down otherwise. Walkers are held in 64 bits so that no
// amplitude a slot can hold overflows them; the values are those of 32-bit arithmetic wherever
// that does not overflow.
inline void NoiseWalkStep(int64_t& v, int32_t a);

// Pull of a walker towards the line generated just before: p(k) is the walker's channel at
// position k of that line, n its length, i the position. Ends average over the two nearest
// values, inner positions over three; divisions truncate toward zero. A line of one pixel uses
// that pixel in place of its missing neighbour.
template <typename Prev>
inline void NoiseLineBlend(int64_t& v, const Prev& p, int32_t n, int32_t i);

// The 256-entry sine table of the solid and geometric patterns: entry i =
// trunc((sin(2i × pi / period) + 1) × (amplitude + add[i])) in extended precision. A period
// below 1 counts as 1. `add` may be null (no random addition).
std::array<int32_t, 256> PatternSineTable(int32_t period, int32_t amplitude, const int32_t* add);

// ---- Picture scrambles ------------------------------------------------------------------------

void FilterRgbSwap(EffectState& st);
void FilterWinHorzOnly(EffectState& st);
void FilterWinVertOnly(EffectState& st);
void FilterWinBoth(EffectState& st);
void FilterXor80(EffectState& st);
void FilterGlassHorzOnly(EffectState& st);
void FilterGlassVertOnly(EffectState& st);
void FilterGlassBoth(EffectState& st);
void FilterNegaPosi(EffectState& st);

// Destination of the line at position j of a shuffle block of n lines (1 <= n <= 16).
int32_t WinShuffleDest(int32_t j, int32_t n);

// ---- Random-walk noise textures and faded clouds ----------------------------------------------

void FilterLineNoiseHorzColor(EffectState& st);
void FilterLineNoiseHorz(EffectState& st);
void FilterLineNoiseVertColor(EffectState& st);
void FilterLineNoiseVert(EffectState& st);
void FilterStoneNoise1Color(EffectState& st);
void FilterStoneNoise1(EffectState& st);
void FilterStoneNoise2Color(EffectState& st);
void FilterStoneNoise2(EffectState& st);
void FilterStoneNoise3Color(EffectState& st);
void FilterStoneNoise3(EffectState& st);
void FilterCrossNoiseColor(EffectState& st);
void FilterCrossNoise(EffectState& st);

void FilterFadedCloudsGrayWeighted(EffectState& st);
void FilterFadedCloudsGrayAverage(EffectState& st);
void FilterFadedCloudsGrayLightness(EffectState& st);
void FilterFadedCloudsColor(EffectState& st);

// ---- Solid and geometric patterns -------------------------------------------------------------

void FilterSolidPattern1SmoothHorzColor(EffectState& st);
void FilterSolidPattern1SmoothHorz(EffectState& st);
void FilterSolidPattern1SmoothVertColor(EffectState& st);
void FilterSolidPattern1SmoothVert(EffectState& st);
void FilterSolidPattern1SharpHorzColor(EffectState& st);
void FilterSolidPattern1SharpHorz(EffectState& st);
void FilterSolidPattern1SharpVertColor(EffectState& st);
void FilterSolidPattern1SharpVert(EffectState& st);
void FilterSolidPattern2SmoothHorzColor(EffectState& st);
void FilterSolidPattern2SmoothHorz(EffectState& st);
void FilterSolidPattern2SmoothVertColor(EffectState& st);
void FilterSolidPattern2SmoothVert(EffectState& st);
void FilterSolidPattern2SharpHorzColor(EffectState& st);
void FilterSolidPattern2SharpHorz(EffectState& st);
void FilterSolidPattern2SharpVertColor(EffectState& st);
void FilterSolidPattern2SharpVert(EffectState& st);
void FilterSolidPattern3SmoothHorzColor(EffectState& st);
void FilterSolidPattern3SmoothHorz(EffectState& st);
void FilterSolidPattern3SmoothVertColor(EffectState& st);
void FilterSolidPattern3SmoothVert(EffectState& st);
void FilterSolidPattern3SharpHorzColor(EffectState& st);
void FilterSolidPattern3SharpHorz(EffectState& st);
void FilterSolidPattern3SharpVertColor(EffectState& st);
void FilterSolidPattern3SharpVert(EffectState& st);
void FilterSolidPattern4SmoothHorzColor(EffectState& st);
void FilterSolidPattern4SmoothHorz(EffectState& st);
void FilterSolidPattern4SmoothVertColor(EffectState& st);
void FilterSolidPattern4SmoothVert(EffectState& st);
void FilterSolidPattern4SharpHorzColor(EffectState& st);
void FilterSolidPattern4SharpHorz(EffectState& st);
void FilterSolidPattern4SharpVertColor(EffectState& st);
void FilterSolidPattern4SharpVert(EffectState& st);
void FilterSolidPattern5SmoothHorzColor(EffectState& st);
void FilterSolidPattern5SmoothHorz(EffectState& st);
void FilterSolidPattern5SmoothVertColor(EffectState& st);
void FilterSolidPattern5SmoothVert(EffectState& st);
void FilterSolidPattern5SharpHorzColor(EffectState& st);
void FilterSolidPattern5SharpHorz(EffectState& st);
void FilterSolidPattern5SharpVertColor(EffectState& st);
void FilterSolidPattern5SharpVert(EffectState& st);
void FilterSolidPattern6SmoothHorzColor(EffectState& st);
void FilterSolidPattern6SmoothHorz(EffectState& st);
void FilterSolidPattern6SmoothVertColor(EffectState& st);
void FilterSolidPattern6SmoothVert(EffectState& st);
void FilterSolidPattern6SharpHorzColor(EffectState& st);
void FilterSolidPattern6SharpHorz(EffectState& st);
void FilterSolidPattern6SharpVertColor(EffectState& st);
void FilterSolidPattern6SharpVert(EffectState& st);

void FilterGeometricPatternHorzColor(EffectState& st);
void FilterGeometricPatternHorz(EffectState& st);
void FilterGeometricPatternVertColor(EffectState& st);
void FilterGeometricPatternVert(EffectState& st);

// ---- Flat dithering ---------------------------------------------------------------------------

void FilterFlatDithering1Circle(EffectState& st);
void FilterFlatDithering1FanDownRight(EffectState& st);
void FilterFlatDithering1FanUpRight(EffectState& st);
void FilterFlatDithering1FanDownLeft(EffectState& st);
void FilterFlatDithering1FanUpLeft(EffectState& st);
void FilterFlatDithering1HalfCircleRight(EffectState& st);
void FilterFlatDithering1HalfCircleDown(EffectState& st);
void FilterFlatDithering1HalfCircleLeft(EffectState& st);
void FilterFlatDithering1HalfCircleUp(EffectState& st);
void FilterFlatDithering2Circle(EffectState& st);
void FilterFlatDithering2FanDownRight(EffectState& st);
void FilterFlatDithering2FanUpRight(EffectState& st);
void FilterFlatDithering2FanDownLeft(EffectState& st);
void FilterFlatDithering2FanUpLeft(EffectState& st);
void FilterFlatDithering2HalfCircleRight(EffectState& st);
void FilterFlatDithering2HalfCircleDown(EffectState& st);
void FilterFlatDithering2HalfCircleLeft(EffectState& st);
void FilterFlatDithering2HalfCircleUp(EffectState& st);
void FilterFlatDithering3Circle(EffectState& st);
void FilterFlatDithering3FanDownRight(EffectState& st);
void FilterFlatDithering3FanUpRight(EffectState& st);
void FilterFlatDithering3FanDownLeft(EffectState& st);
void FilterFlatDithering3FanUpLeft(EffectState& st);
void FilterFlatDithering3HalfCircleRight(EffectState& st);
void FilterFlatDithering3HalfCircleDown(EffectState& st);
void FilterFlatDithering3HalfCircleLeft(EffectState& st);
void FilterFlatDithering3HalfCircleUp(EffectState& st);
void FilterFlatDithering4Circle(EffectState& st);
void FilterFlatDithering4FanDownRight(EffectState& st);
void FilterFlatDithering4FanUpRight(EffectState& st);
void FilterFlatDithering4FanDownLeft(EffectState& st);
void FilterFlatDithering4FanUpLeft(EffectState& st);
void FilterFlatDithering4HalfCircleRight(EffectState& st);
void FilterFlatDithering4HalfCircleDown(EffectState& st);
void FilterFlatDithering4HalfCircleLeft(EffectState& st);
void FilterFlatDithering4HalfCircleUp(EffectState& st);
void FilterFlatDithering5Circle(EffectState& st);
void FilterFlatDithering5FanDownRight(EffectState& st);
void FilterFlatDithering5FanUpRight(EffectState& st);
void FilterFlatDithering5FanDownLeft(EffectState& st);
void FilterFlatDithering5FanUpLeft(EffectState& st);
void FilterFlatDithering5HalfCircleRight(EffectState& st);
void FilterFlatDithering5HalfCircleDown(EffectState& st);
void FilterFlatDithering5HalfCircleLeft(EffectState& st);
void FilterFlatDithering5HalfCircleUp(EffectState& st);

// ---- Flat patterns, meshes and tiles ----------------------------------------------------------

void FilterFlatPatternBayer(EffectState& st);
void FilterFlatPatternLine(EffectState& st);
void FilterFlatPatternRandom(EffectState& st);
void FilterFlatPatternSpiral(EffectState& st);
void FilterFlatPatternHalftoneDot(EffectState& st);

void FilterFlatCubeMesh1HorzOnly(EffectState& st);
void FilterFlatCubeMesh1VertOnly(EffectState& st);
void FilterFlatCubeMesh1(EffectState& st);
void FilterFlatCubeMesh2BottomLeftToTopRightHorz(EffectState& st);
void FilterFlatCubeMesh2BottomLeftToTopRightVert(EffectState& st);
void FilterFlatCubeMesh2TopLeftToBottomRightHorz(EffectState& st);
void FilterFlatCubeMesh2TopLeftToBottomRightVert(EffectState& st);
void FilterFlatCubeMesh2(EffectState& st);
void FilterFlatConeTile(EffectState& st);
void FilterFlatSesameNoise(EffectState& st);

void FilterFlatButtonTile(EffectState& st);
void FilterFlatMesh1HorzOnly(EffectState& st);
void FilterFlatMesh1VertOnly(EffectState& st);
void FilterFlatMesh1(EffectState& st);
void FilterFlatMesh2BottomLeftToTopRight(EffectState& st);
void FilterFlatMesh2TopLeftToBottomRight(EffectState& st);
void FilterFlatMesh2(EffectState& st);

// ---- Definitions of the inline steps ----------------------------------------------------------

inline void NoiseWalkStep(int64_t& v, int32_t a) {
  const int32_t coin = RandomNext() % 2;
  int32_t s = 0;
  if (a != 0) s = RandomNext() % a;
  if (coin == 1)
    v += s;
  else
    v -= s;
}

template <typename Prev>
inline void NoiseLineBlend(int64_t& v, const Prev& p, int32_t n, int32_t i) {
  if (n < 2) {
    v = (v + p(0) + p(0)) / 3;
  } else if (i == 0) {
    v = (v + p(0) + p(1)) / 3;
  } else if (i == n - 1) {
    v = (v + p(n - 1) + p(n - 2)) / 3;
  } else {
    v = (v + p(i) + p(i + 1) + p(i - 1)) / 4;
  }
}

}  // namespace kavrin
