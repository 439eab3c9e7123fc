// The painting effect's outline methods: six ways of drawing dark lines on a white (255) ground
// from the unprocessed picture. Each method replaces `picture` by its outline, a 24-bit picture
// of the same size; all arithmetic is int32 with truncating divisions.
//
// Kinds, in list order (OutlineKinds(); the rows are the three line sliders, "" = hidden):
//   "エッジ部分全体"      LineEdgeWhole    度合 1..2000 (1000)
//   "くっきりとした1本線"  LineSharpSingle  エッジ部 1..2000 (1000), 色合い 0..100 (50), しきい値 0..255 (128)
//   "くっきりとした2本線"  LineSharpDouble  the same three
//   "ぼやけた細線"        LineBlurThin     最小値 0..255 (64), 最大値 0..255 (224)
//   "ぼやけた太線"        LineBlurThick    最小値 0..255 (0), 最大値 0..255 (192)
//   "輪郭をトレース"      LineTrace        数字.1 / .2 / .3, each 0..255 (64, 128, 192)
//
// The methods
//   LineEdgeWhole(D): v = max over channels of |difference| with the pixel below and with the pixel
//     to the right (0 where that neighbour is missing) × D / 100, at most 255; grey 255 − v.
//   LineTrace(a, b, c): L ≤ M ≤ H sorted; banding pass m = (R + G + B) / 3 -> 0 below L, 255 in
//     [L, M), 0 in [M, H), 255 from H; edge pass per channel d = max(|right diff|, |below diff|),
//     d > 32 -> 255, result 255 − d.
//   LineSharpSingle(E, T, H): median pass, copy, rank-mean pass, copy, threshold pass (neighbour
//     one right and one down; on the last column the one below, on the last row the one to the
//     right, the bottom-right pixel compares with itself): per channel v = 255 − d·E/100 −
//     (255 − a)·T/100, k = 255 when v > H else 0; the pixel becomes GrayLevel(kR, kG, kB).
//     LineSharpDouble: two cycles of those five passes plus a copy, the second on the first's
//     grey outline.
//   LineBlurThin(L, U): edge pass (Sobel; on a border the column or row terms that exist, the
//     corners 0) -> grey GrayLevel(255 − m per channel); copy; levels pass in place through
//     LevelTable(L, U) clamped to 0..255; rank-mean pass. LineBlurThick: two cycles of those plus
//     a copy.
//   Rank passes use the clipped 3 × 3 window (the pixels of the block that exist), sorted per
//     channel s0 ≤ … ≤ s(n−1): median n 9: s4, 6: (s2 + s3) / 2, 4: (s1 + s2) / 2; rank mean
//     n 9: (s3 + 2·s4 + s5) / 4, 6: (s1 + 3·s2 + 3·s3 + s4) / 8, 4: (s0 + 3·s1 + 3·s2 + s3) / 8.
//     A picture one pixel wide or high gives windows of 3, 2 or 1: median s1, (s0 + s1) / 2, s0;
//     mean (s0 + 2·s1 + s2) / 4, (s0 + s1) / 2, s0. Nothing outside the picture is ever read.
//
// Progress and cancel: every pass that computes pixels ends each row with the cancel test,
// ReportProgress(height, row) (height after a cancel) and Pump(); a cancelled pass stops after its
// row and each later pixel pass computes only its first row; copy passes copy everything and only
// Pump(). `picture` is replaced in every case; rows a pass did not reach keep what they held.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

struct OutlineValues {
  int32_t v1 = 0;  // scr_line01
  int32_t v2 = 0;  // scr_line02
  int32_t v3 = 0;  // scr_line03
};

using OutlineMethod = void (*)(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel,
                               ProgressSink& sink);

struct OutlineSliderRow {
  std::string_view caption;  // "" = the row is hidden
  int32_t min = 0, max = 1, def = 0;
};

struct OutlineKindInfo {
  std::string_view caption;
  OutlineMethod method;
  std::array<OutlineSliderRow, 3> rows;
};

void LineEdgeWhole(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink);
void LineTrace(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink);
void LineSharpSingle(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink);
void LineSharpDouble(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink);
void LineBlurThin(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink);
void LineBlurThick(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink);

// The six kinds in list order.
std::span<const OutlineKindInfo> OutlineKinds();
// The kind whose caption equals `caption` exactly, or nullptr.
const OutlineKindInfo* FindOutlineKind(std::string_view caption);

// Entry i of the blurred outlines' level table (may lie outside 0..255). Values beyond the sliders'
// ranges are taken at the nearest end (low and high 0..255 here, 度合 and エッジ部 1..2000,
// 色合い 0..100 in the methods).
std::array<int32_t, 256> LevelTable(int32_t low, int32_t high);

}  // namespace kavrin
