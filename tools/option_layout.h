// The tool option bar as data: for each tool code the groups it shows left to right (numeric
// fields, the method list, the mix list, the pen and pattern groups, the dialog buttons), each
// field's caption, settings key and range, each list's items and key, and where each group goes.
//
// Layout rule (pixels within the bar): the first group starts at x 128 and each further group
// follows the previous one 4 pixels on. A numeric field is 60 wide (80 for "コントラスト"), a list
// as wide as its table entry says, the buttons "変形", "確定", "ペン先" and "模様" 60, "文字設定" 80,
// "クローン作成" 100, the pen and pattern groups 124. The pressure markers sit above the pen
// button (pen group x + 72 and x + 100) and take no room. Codes 0, 1301 and 1901..1903 show
// nothing but the title and "設定".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tool_codes.h"

namespace kavrin {

enum class OptionGroupKind : uint8_t {
  Field,         // numeric field `number` (1..4)
  StateList,     // 方法
  MixList,       // 混合方法
  PenGroup,      // tip preview, tip name, "ペン先"
  Markers,       // the two pressure markers (over the pen group)
  PatternGroup,  // texture preview, name, "模様"
  Variety,       // "変形"
  Decide,        // "確定"
  Clone,         // "クローン作成"
  String,        // "文字設定"
};

struct OptionGroup {
  OptionGroupKind kind;
  int32_t number = 0;  // the field's number
  int32_t x = 0;       // left edge in the bar
  int32_t width = 0;
};

struct OptionField {
  const char* caption = nullptr;  // nullptr: the code has no such field
  const char* key = nullptr;      // settings key, "paintBrushSpace"
  int32_t lo = 0, hi = 0;
};

struct OptionListDef {
  OptionList items = OptionList::None;
  const char* key = nullptr;  // settings key, "paintBrushState"
};

struct OptionBarLayout {
  std::vector<OptionGroup> groups;      // left to right, placed
  std::array<OptionField, 4> fields{};  // fields 1..4 at index 0..3
  OptionListDef state;
  OptionListDef mix;
  int32_t roughField = 0;  // the 荒さ field's number (enabled only with スキャタ), 0 when none
  // The focus goes to field 1's up-down, for 1702 to the method list.
  bool focusStateList = false;
};

OptionBarLayout LayOutOptionBar(int32_t code);

// The bar's fixed parts.
inline constexpr int32_t kOptionBarFirstX = 128;
inline constexpr int32_t kOptionBarGap = 4;

}  // namespace kavrin
