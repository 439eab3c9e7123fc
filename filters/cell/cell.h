// The cell and tile filters: mosaics, mosaic tiles, crystals, frosted glass, needlework, meshes,
// cube meshes, glass, offset, seamless, shifted, paper, button and cone tiles.
#pragma once

#include "base/effect_state.h"

namespace kavrin {

// Mosaics (square, blocks, circle, fans, half circles) and diamond mosaics.
void FilterMosaicBlockHorz(EffectState& st);
void FilterMosaicBlockHorzColorOffset(EffectState& st);
void FilterMosaicBlockHorzInverted(EffectState& st);
void FilterMosaicBlockHorzRandom(EffectState& st);
void FilterMosaicBlockVert(EffectState& st);
void FilterMosaicBlockVertColorOffset(EffectState& st);
void FilterMosaicBlockVertInverted(EffectState& st);
void FilterMosaicBlockVertRandom(EffectState& st);
void FilterMosaicCircle(EffectState& st);
void FilterMosaicCircleColorOffset(EffectState& st);
void FilterMosaicCircleInverted(EffectState& st);
void FilterMosaicCircleRandom(EffectState& st);
void FilterMosaicDiamond(EffectState& st);
void FilterMosaicDiamondColorOffset(EffectState& st);
void FilterMosaicDiamondInverted(EffectState& st);
void FilterMosaicDiamondRandom(EffectState& st);
void FilterMosaicFanDownLeft(EffectState& st);
void FilterMosaicFanDownLeftColorOffset(EffectState& st);
void FilterMosaicFanDownLeftInverted(EffectState& st);
void FilterMosaicFanDownLeftRandom(EffectState& st);
void FilterMosaicFanDownRight(EffectState& st);
void FilterMosaicFanDownRightColorOffset(EffectState& st);
void FilterMosaicFanDownRightInverted(EffectState& st);
void FilterMosaicFanDownRightRandom(EffectState& st);
void FilterMosaicFanUpLeft(EffectState& st);
void FilterMosaicFanUpLeftColorOffset(EffectState& st);
void FilterMosaicFanUpLeftInverted(EffectState& st);
void FilterMosaicFanUpLeftRandom(EffectState& st);
void FilterMosaicFanUpRight(EffectState& st);
void FilterMosaicFanUpRightColorOffset(EffectState& st);
void FilterMosaicFanUpRightInverted(EffectState& st);
void FilterMosaicFanUpRightRandom(EffectState& st);
void FilterMosaicHalfCircleDown(EffectState& st);
void FilterMosaicHalfCircleDownColorOffset(EffectState& st);
void FilterMosaicHalfCircleDownInverted(EffectState& st);
void FilterMosaicHalfCircleDownRandom(EffectState& st);
void FilterMosaicHalfCircleLeft(EffectState& st);
void FilterMosaicHalfCircleLeftColorOffset(EffectState& st);
void FilterMosaicHalfCircleLeftInverted(EffectState& st);
void FilterMosaicHalfCircleLeftRandom(EffectState& st);
void FilterMosaicHalfCircleRight(EffectState& st);
void FilterMosaicHalfCircleRightColorOffset(EffectState& st);
void FilterMosaicHalfCircleRightInverted(EffectState& st);
void FilterMosaicHalfCircleRightRandom(EffectState& st);
void FilterMosaicHalfCircleUp(EffectState& st);
void FilterMosaicHalfCircleUpColorOffset(EffectState& st);
void FilterMosaicHalfCircleUpInverted(EffectState& st);
void FilterMosaicHalfCircleUpRandom(EffectState& st);
void FilterMosaicSquare(EffectState& st);
void FilterMosaicSquareColorOffset(EffectState& st);
void FilterMosaicSquareInverted(EffectState& st);
void FilterMosaicSquareRandom(EffectState& st);

// Mosaic tiles.
void FilterMosaicTileBlockHorz(EffectState& st);
void FilterMosaicTileBlockVert(EffectState& st);
void FilterMosaicTileDiamond(EffectState& st);
void FilterMosaicTileSquare(EffectState& st);
void FilterMosaicTileTriangle1(EffectState& st);
void FilterMosaicTileTriangle2(EffectState& st);

// Crystals and frosted glass.
void FilterCrystalCircle(EffectState& st);
// Slots: 1 cell size, used for both width and height; 2–4 signed red, green and blue offsets added
// to each cell's mean and clamped to 0..255; 5 the number of passes. The generator is seeded from
// the clock, so two runs lay different cells.
void FilterCrystalCircleColorOffset(EffectState& st);
// Slots: 1 cell size, 2 passes. Each cell gets 255 minus its mean in every channel, and the next
// pass averages that inverted result.
void FilterCrystalCircleInverted(EffectState& st);
// Slots: 1 cell size, 2–4 red, green and blue ranges, 5 passes. Each channel moves up or down by a
// draw below its range. A range of 0 or less still takes its sign draw but no amount draw. In a
// disc cell of 10 × 6 (a = 5, b = 3, a·b = 15), row j = 3 has r = 3, so columns 2..8 are painted.
// A cell 1 wide has a·b = 0, paints nothing and keeps the pixels beneath.
void FilterCrystalCircleRandom(EffectState& st);
// Slots: 1 cell width, 2 cell height, 3 passes. Every cell is a whole rectangle of its untreated
// mean. Widths are drawn in 1..width and heights in 1..height, and a size below 1 is fixed at 1.
// Passes of 0 or less return the picture unchanged.
void FilterCrystalSquare(EffectState& st);
// Slots: 1 width, 2 height, 3–5 signed red, green and blue offsets, 6 passes.
void FilterCrystalSquareColorOffset(EffectState& st);
// Slots: 1 width, 2 height, 3 passes, with every cell's mean inverted per channel.
void FilterCrystalSquareInverted(EffectState& st);
// Slots: 1 width, 2 height, 3–5 red, green and blue ranges, 6 passes.
void FilterCrystalSquareRandom(EffectState& st);
// Reads no slots. Lays disc cells of sizes up to 30 in 25 passes with untreated means, seeded from
// the clock.
void FilterFrostedGlassLargeFaces(EffectState& st);
// As the large faces, with cell sizes up to 20.
void FilterFrostedGlassMediumFaces(EffectState& st);
// As the large faces, with cell sizes up to 10.
void FilterFrostedGlassSmallFaces(EffectState& st);

// Needlework.
void FilterNeedlework1Average(EffectState& st);
void FilterNeedlework1Lightness(EffectState& st);
void FilterNeedlework1Weighted(EffectState& st);
void FilterNeedlework2(EffectState& st);

// Meshes.
void FilterMesh1ColorOffset(EffectState& st);
void FilterMesh1ColorOffsetHorzOnly(EffectState& st);
void FilterMesh1ColorOffsetVertOnly(EffectState& st);
void FilterMesh1Overpaint(EffectState& st);
void FilterMesh1OverpaintHorzOnly(EffectState& st);
void FilterMesh1OverpaintVertOnly(EffectState& st);
void FilterMesh1Random(EffectState& st);
void FilterMesh1RandomHorzOnly(EffectState& st);
void FilterMesh1RandomVertOnly(EffectState& st);
void FilterMesh2ColorOffset(EffectState& st);
void FilterMesh2ColorOffsetHorzOnly(EffectState& st);
void FilterMesh2ColorOffsetVertOnly(EffectState& st);
void FilterMesh2Overpaint(EffectState& st);
void FilterMesh2OverpaintHorzOnly(EffectState& st);
void FilterMesh2OverpaintVertOnly(EffectState& st);
void FilterMesh2Random(EffectState& st);
void FilterMesh2RandomHorzOnly(EffectState& st);
void FilterMesh2RandomVertOnly(EffectState& st);

// Cube meshes.
void FilterCubeMesh1ColorOffset(EffectState& st);
void FilterCubeMesh1ColorOffsetHorzOnly(EffectState& st);
void FilterCubeMesh1ColorOffsetVertOnly(EffectState& st);
void FilterCubeMesh1Overpaint(EffectState& st);
void FilterCubeMesh1OverpaintHorzOnly(EffectState& st);
void FilterCubeMesh1OverpaintVertOnly(EffectState& st);
void FilterCubeMesh1Random(EffectState& st);
void FilterCubeMesh1RandomHorzOnly(EffectState& st);
void FilterCubeMesh1RandomVertOnly(EffectState& st);
void FilterCubeMesh2ColorOffset(EffectState& st);
void FilterCubeMesh2ColorOffsetBottomLeftToTopRightHorz(EffectState& st);
void FilterCubeMesh2ColorOffsetBottomLeftToTopRightVert(EffectState& st);
void FilterCubeMesh2ColorOffsetTopLeftToBottomRightHorz(EffectState& st);
void FilterCubeMesh2ColorOffsetTopLeftToBottomRightVert(EffectState& st);
void FilterCubeMesh2Overpaint(EffectState& st);
void FilterCubeMesh2OverpaintBottomLeftToTopRightHorz(EffectState& st);
void FilterCubeMesh2OverpaintBottomLeftToTopRightVert(EffectState& st);
void FilterCubeMesh2OverpaintTopLeftToBottomRightHorz(EffectState& st);
void FilterCubeMesh2OverpaintTopLeftToBottomRightVert(EffectState& st);
void FilterCubeMesh2Random(EffectState& st);
void FilterCubeMesh2RandomBottomLeftToTopRightHorz(EffectState& st);
void FilterCubeMesh2RandomBottomLeftToTopRightVert(EffectState& st);
void FilterCubeMesh2RandomTopLeftToBottomRightHorz(EffectState& st);
void FilterCubeMesh2RandomTopLeftToBottomRightVert(EffectState& st);

// Glass tile and offset tile.
void FilterGlassTile(EffectState& st);
void FilterGlassTileHorzOnly(EffectState& st);
void FilterGlassTileVertOnly(EffectState& st);
void FilterOffsetTile(EffectState& st);

// Seamless tiles.
void FilterSeamlessTileAllSides1(EffectState& st);
void FilterSeamlessTileAllSides2(EffectState& st);
void FilterSeamlessTileAllSidesMirroredBoth1(EffectState& st);
void FilterSeamlessTileAllSidesMirroredBoth2(EffectState& st);
void FilterSeamlessTileAllSidesMirroredHorz1(EffectState& st);
void FilterSeamlessTileAllSidesMirroredHorz2(EffectState& st);
void FilterSeamlessTileAllSidesMirroredVert1(EffectState& st);
void FilterSeamlessTileAllSidesMirroredVert2(EffectState& st);
void FilterSeamlessTileLeftRight(EffectState& st);
void FilterSeamlessTileLeftRightMirroredVert(EffectState& st);
void FilterSeamlessTileTopBottom(EffectState& st);
void FilterSeamlessTileTopBottomMirroredHorz(EffectState& st);

// Shifted tile and paper tile.
void FilterPaperTile(EffectState& st);
void FilterPaperTileBevel(EffectState& st);
void FilterShiftedTile(EffectState& st);
void FilterShiftedTileBevel(EffectState& st);

// Button tile and cone tile.
void FilterButtonTileRatio(EffectState& st);
// Slots: 1 tile width and 2 tile height (each below 1 counts as 1), 3 band depth. Then red, green
// and blue for the left (4–6), top (7–9), right (10–12) and bottom (13–15) sides, each added to
// its channel and clamped. A band is w·depth/200 wide, so with width 40 and depth 50 the left band
// is tx < 10. Pixels outside every band keep their colour. Tiles repeat from the picture's
// top-left corner.
void FilterButtonTileValue(EffectState& st);
// Slots: 1 width, 2 height, then the twelve side settings from slot 3, left red through bottom
// blue. Each channel becomes channel × setting / 100, clamped, so 50 halves it and 200 doubles it
// up to 255. In a 10 × 10 tile, (2, 5) lies below the main diagonal and before the anti-diagonal,
// so it takes the left setting.
void FilterConeTileRatio(EffectState& st);
// As the cone ratio form, but each setting is added to its channel and the sum is clamped to
// 0..255.
void FilterConeTileValue(EffectState& st);

}  // namespace kavrin
