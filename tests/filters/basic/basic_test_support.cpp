/*
 * Maps a basic-family filter's catalogue name to its default slot values by testing name prefixes
 * in a fixed order, with a few exact-name cases; names matching nothing get an empty list.
 */
#include "basic_test_support.h"

namespace kavrin::test {

namespace {
bool Starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool Has(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }
}  // namespace

std::vector<int32_t> DefaultSlots(std::string_view n) {
  if (Starts(n, "ガラス処理")) return {4, 4};
  if (Starts(n, "かすれ雲")) return {32};
  if (Starts(n, "クロスノイズ")) return {8};
  // The "2" prefix must be tested before the shorter stone-noise prefix below, which would
  // otherwise catch it with 64.
  if (Starts(n, "ストーンノイズ 2") || Starts(n, "ラインノイズ")) return {16};
  if (Starts(n, "ストーンノイズ")) return {64};
  if (Starts(n, "ソリッドパターン"))
    return Has(n, "色付き") ? std::vector<int32_t>{150, 200, 250, 256, 256, 256} : std::vector<int32_t>{200, 256};
  if (Starts(n, "幾何学模様"))
    return Has(n, "色付き") ? std::vector<int32_t>{100, 1000, 10000, 256, 256, 256} : std::vector<int32_t>{10000, 256};
  if (Starts(n, "べたディザリング 1")) return {16, 128, 0, 0, 0, 255, 255, 255};
  // Reached only after the "1" variant has been ruled out.
  if (Starts(n, "べたディザリング")) return {17, 96, 0, 0, 0, 255, 255, 255};
  if (Starts(n, "べたパターン") || Starts(n, "べたごまノイズ"))
    return {Starts(n, "べたごま") ? 50 : 128, 255, 255, 255, 0, 0, 0};
  if (Starts(n, "べたキューブメッシュ")) return {255, 255, 255, 0, 0, 0, 10, 10, 10, 10};
  if (Starts(n, "べたメッシュ")) {
    // Only these two exact names take ten slots; every other mesh name gets eight.
    if (n == "べたメッシュ 1" || n == "べたメッシュ 2") return {255, 255, 255, 0, 0, 0, 10, 10, 2, 2};
    return {255, 255, 255, 0, 0, 0, 10, 2};
  }
  if (n == "べたコーンタイル") return {16, 16, 128, 128, 128, 255, 255, 255, 64, 64, 64, 0, 0, 0};
  if (n == "べたボタンタイル") return {16, 16, 50, 128, 128, 128, 192, 192, 192, 255, 255, 255, 64, 64, 64, 0, 0, 0};
  return {};
}

}  // namespace kavrin::test
