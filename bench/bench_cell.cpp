// The heaviest cell and tile filters on a 4000 × 3000 picture.
#include "bench/bench_support.h"

#include "filters/cell/cell.h"

using namespace kavrin;

using kavrin::bench::Run;

// Registers Run under the given name with the filter and its value list, timed in milliseconds;
// the list goes through __VA_ARGS__ because the commas inside a brace list would otherwise split
// it into several macro arguments.
#define CELL_BENCH(name, fn, ...) \
  BENCHMARK_CAPTURE(Run, name, fn, __VA_ARGS__)->Unit(benchmark::kMillisecond)

// Each line times one filter on the shared picture, with the brace list handed to Run as the
// filter's parameter values in slot order.
CELL_BENCH(MosaicCircle, FilterMosaicCircle, {8, 255, 255, 255});
CELL_BENCH(MosaicSquareRandom, FilterMosaicSquareRandom, {8, 8, 32, 32, 32});
CELL_BENCH(MosaicDiamond, FilterMosaicDiamond, {20, 20});
CELL_BENCH(MosaicTileTriangle1, FilterMosaicTileTriangle1, {20, 20, 64, 64, 64});
CELL_BENCH(MosaicTileBlockHorz, FilterMosaicTileBlockHorz, {20, 10, 64, 64, 64});
CELL_BENCH(CrystalCircle, FilterCrystalCircle, {10, 4});
// An empty list hands Run no values at all.
CELL_BENCH(FrostedGlassLargeFaces, FilterFrostedGlassLargeFaces, {});
CELL_BENCH(Needlework1Weighted, FilterNeedlework1Weighted, {8, 8, 200, 200, 200});
CELL_BENCH(Mesh2Random, FilterMesh2Random, {64, 64, 64, 10, 10, 1, 1});
CELL_BENCH(CubeMesh1Overpaint, FilterCubeMesh1Overpaint, {128, 128, 128, 10, 10, 10, 10});
CELL_BENCH(GlassTile, FilterGlassTile, {10, 10});
CELL_BENCH(OffsetTile, FilterOffsetTile, {100, 100});
CELL_BENCH(SeamlessTileAllSides2, FilterSeamlessTileAllSides2, {80, 80, 100});
CELL_BENCH(PaperTileBevel, FilterPaperTileBevel, {10, 10, 5, 5, 20, 20, 20});
// Fifteen values here, the longest list; the variadic macro carries them through unchanged.
CELL_BENCH(ButtonTileRatio, FilterButtonTileRatio,
           {16, 16, 50, 125, 125, 125, 150, 150, 150, 75, 75, 75, 50, 50, 50});
