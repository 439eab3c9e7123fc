// Catalogue names of the first photo family: unsharp mask, Gaussian blur, sharpen, smooth,
// sepia, soft focus and noise removal.
#include <array>

#include "filters/filter_table.h"
#include "filters/photo/photo_a_blur.h"
#include "filters/photo/photo_a_noise.h"
#include "filters/photo/photo_a_sepia.h"
#include "filters/photo/photo_a_unsharp.h"

namespace kavrin {

namespace {

// Forty-four entries, each pairing a catalogue name with the filter function it runs; the span
// hands them out in this order. The count in the type must match the initializers. With fewer, the
// missing trailing entries are value-initialized with no name and no function; with more, the code
// does not compile. Nothing in this file looks filters up by name, so the names serve only as
// text.
const std::array<FilterEntry, 44> kPhotoA = {{
    {"アンシャープマスク (距離を考慮 1)", FilterUnsharpMaskDistance1},
    {"アンシャープマスク (距離を考慮 2)", FilterUnsharpMaskDistance2},
    {"アンシャープマスク (距離を考慮 3)", FilterUnsharpMaskDistance3},
    {"アンシャープマスク (十字)", FilterUnsharpMaskCross},
    {"アンシャープマスク (平均)", FilterUnsharpMaskMean},
    {"ガウスぼかし", FilterGaussianBlur},
    {"シャープ (強いエッジ)", FilterSharpenStrongEdges},
    {"シャープ (弱いエッジ)", FilterSharpenWeakEdges},
    {"シャープ (全体)", FilterSharpenWhole},
    {"スムーズ (最小)", FilterSmoothMin},
    {"スムーズ (最大)", FilterSmoothMax},
    {"スムーズ (中点)", FilterSmoothMid},
    {"スムーズ (平均)", FilterSmoothMean},
    {"セピア (重み重視)", FilterSepiaWeighted},
    {"セピア (平均値重視)", FilterSepiaAverage},
    {"セピア (明るさ重視)", FilterSepiaLightness},
    {"ソフトフォーカス 1 (距離を考慮 1)", FilterSoftFocus1Distance1},
    {"ソフトフォーカス 1 (距離を考慮 2)", FilterSoftFocus1Distance2},
    {"ソフトフォーカス 1 (距離を考慮 3)", FilterSoftFocus1Distance3},
    {"ソフトフォーカス 1 (十字)", FilterSoftFocus1Cross},
    {"ソフトフォーカス 1 (平均)", FilterSoftFocus1Mean},
    {"ソフトフォーカス 2 (距離を考慮 1)", FilterSoftFocus2Distance1},
    {"ソフトフォーカス 2 (距離を考慮 2)", FilterSoftFocus2Distance2},
    {"ソフトフォーカス 2 (距離を考慮 3)", FilterSoftFocus2Distance3},
    {"ソフトフォーカス 2 (十字)", FilterSoftFocus2Cross},
    {"ソフトフォーカス 2 (平均)", FilterSoftFocus2Mean},
    {"ノイズ除去 (ソーベル 4近傍 重み重視)", FilterNoiseRemovalSobelN4Weighted},
    {"ノイズ除去 (ソーベル 4近傍 平均値重視)", FilterNoiseRemovalSobelN4Average},
    {"ノイズ除去 (ソーベル 4近傍 明るさ重視)", FilterNoiseRemovalSobelN4Lightness},
    {"ノイズ除去 (ソーベル 8近傍 重み重視)", FilterNoiseRemovalSobelN8Weighted},
    {"ノイズ除去 (ソーベル 8近傍 平均値重視)", FilterNoiseRemovalSobelN8Average},
    {"ノイズ除去 (ソーベル 8近傍 明るさ重視)", FilterNoiseRemovalSobelN8Lightness},
    {"ノイズ除去 (メディアン + 平均値 4近傍 中央を重く)", FilterNoiseRemovalMedianMeanN4CenterHeavy},
    {"ノイズ除去 (メディアン + 平均値 4近傍)", FilterNoiseRemovalMedianMeanN4},
    {"ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)", FilterNoiseRemovalMedianMeanN8CenterHeavy},
    {"ノイズ除去 (メディアン + 平均値 8近傍)", FilterNoiseRemovalMedianMeanN8},
    {"ノイズ除去 (メディアン 4近傍)", FilterNoiseRemovalMedianN4},
    {"ノイズ除去 (メディアン 8近傍)", FilterNoiseRemovalMedianN8},
    {"ノイズ除去 (色近接 4近傍)", FilterNoiseRemovalColorProximityN4},
    {"ノイズ除去 (色近接 8近傍)", FilterNoiseRemovalColorProximityN8},
    {"ノイズ除去 (平均値 4近傍 中央を重くする)", FilterNoiseRemovalMeanN4CenterHeavy},
    {"ノイズ除去 (平均値 4近傍)", FilterNoiseRemovalMeanN4},
    {"ノイズ除去 (平均値 8近傍 中央を重くする)", FilterNoiseRemovalMeanN8CenterHeavy},
    {"ノイズ除去 (平均値 8近傍)", FilterNoiseRemovalMeanN8},
}};

}  // namespace

// The span views a namespace-scope array with static storage duration, so it stays valid for the
// whole program. Its size is the 44 of the array type, and its const element type keeps callers
// from changing the entries.
std::span<const FilterEntry> FilterTablePhotoA() { return kPhotoA; }

}  // namespace kavrin
