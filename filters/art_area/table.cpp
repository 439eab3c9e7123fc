/*
 * Lists the art-area filters as label and function pairs and hands the list out as a read-only
 * span.
 */
#include "filters/art_area/art_area.h"
#include "filters/filter_table.h"

namespace kavrin {

namespace {

// There are 33 entries. Each pairs a display label with one of the filter functions defined in
// gouache_cel.cpp, oil.cpp and pastel_poster.cpp, and each of those functions appears exactly
// once. Callers see the entries in this order.
const FilterEntry kArtArea[] = {
    {"ガッシュ", FilterGouache},
    {"スポンジ画 (淡く描画)", FilterSpongeLight},
    {"スポンジ画 (濃く描画)", FilterSpongeDark},
    {"セル画 (エッジを強調し描画)", FilterCelEdgeStressed},
    {"セル画 (シャギーを強調し描画)", FilterCelJaggyStressed},
    {"セル画 (淡く描画)", FilterCelLight},
    {"セル画 (濃く描画)", FilterCelDark},
    {"セル画", FilterCel},
    {"パステル画 (エッジを強調し描画)", FilterPastelEdgeStressed},
    {"パステル画 (シャギーを強調し描画)", FilterPastelJaggyStressed},
    {"パステル画 (淡く描画)", FilterPastelLight},
    {"パステル画 (濃く描画)", FilterPastelDark},
    {"パステル画", FilterPastel},
    {"ポスター画 (エッジを強調し描画)", FilterPosterEdgeStressed},
    {"ポスター画 (シャギーを強調し描画)", FilterPosterJaggyStressed},
    {"ポスター画 (淡く描画)", FilterPosterLight},
    {"ポスター画 (濃く描画)", FilterPosterDark},
    {"ポスター画", FilterPoster},
    {"リトグラフ画 (エッジを強調し描画)", FilterLithographEdgeStressed},
    {"リトグラフ画 (シャギーを強調し描画)", FilterLithographJaggyStressed},
    {"リトグラフ画 (淡く描画)", FilterLithographLight},
    {"リトグラフ画 (濃く描画)", FilterLithographDark},
    {"リトグラフ画", FilterLithograph},
    {"水彩画 1 (淡く描画)", FilterWatercolor1Light},
    {"水彩画 1 (濃く描画)", FilterWatercolor1Dark},
    {"油絵画 1", FilterOilPainting1},
    {"油絵画 2 (円形 色調変化)", FilterOilPainting2CircleToneChange},
    {"油絵画 2 (円形 色変化)", FilterOilPainting2CircleColorChange},
    {"油絵画 2 (円形)", FilterOilPainting2Circle},
    {"油絵画 2 (四角形 色調変化)", FilterOilPainting2SquareToneChange},
    {"油絵画 2 (四角形 色変化)", FilterOilPainting2SquareColorChange},
    {"油絵画 2 (四角形)", FilterOilPainting2Square},
    {"油絵画 3", FilterOilPainting3},
};

}  // namespace

// The span views the static array directly without copying it, so it stays valid for the whole run
// of the program.
std::span<const FilterEntry> FilterTableArtArea() { return kArtArea; }

}  // namespace kavrin
