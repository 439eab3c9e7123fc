// The canvas tools: their codes, where the user picks them, and the value lists of their settings.
//
// ToolCode (ToolGeometry) holds one TToolCode. Apart from 0 a code reads as the digits 1 f g v:
// f the family (its tool button; 0 = the move tool, under the button of 標準), g a group inside the
// family and v the variant. The canvas handlers and the settings routines test whole ranges.
//
// ToolCodeTable() has one row per code, in menu order: the item's handler stem, the menu path, the
// title the option bar shows, the preparations choosing the tool runs (in this order: pen tip,
// clone source, texture, text tip; the move and transform tools check the mask and lift the
// selection instead) and the settings record's key stem (empty: no settings). The settings-file
// extension, the filter's group word and the item's picture belong to the row too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin {

enum TToolCode : int16_t {
  tcChoiceNormal = 0,
  tcChoiceMove = 1001,
  tcVarietyExpand = 1101,
  tcVarietyIncline = 1102,
  tcVarietyDistance = 1103,
  tcMaskSquare1 = 1211,
  tcMaskSquare2 = 1212,
  tcMaskCircle1 = 1221,
  tcMaskCircle2 = 1222,
  tcMaskFree = 1231,
  tcMaskIdentical = 1241,
  tcMaskNear = 1251,
  tcTrimFree = 1301,
  tcTrimSettle = 1302,
  tcPaintBrush = 1401,
  tcPaintMaker = 1402,
  tcPaintBlow = 1403,
  tcPaintBlur = 1404,
  tcPaintWrite = 1405,
  tcPaintClone = 1406,
  tcPaintPattern = 1407,
  tcFilterSharp = 1501,
  tcFilterSmooth = 1502,
  tcFilterNoise = 1503,
  tcFilterImage = 1504,
  tcFilterEye = 1505,
  tcSharpSquare1 = 1601,
  tcSharpSquare2 = 1602,
  tcSharpSquare3 = 1603,
  tcSharpCircle1 = 1611,
  tcSharpCircle2 = 1612,
  tcSharpCircle3 = 1613,
  tcSharpStraight = 1621,
  tcSharpFree = 1631,
  tcCrushNormal = 1701,
  tcCrushGradation = 1702,
  tcCrushPattern = 1703,
  tcCrushIdentical = 1704,
  tcCrushNear = 1705,
  tcFontBrush = 1801,
  tcSyringePoint = 1901,
  tcSyringeLine = 1902,
  tcSyringeSquare = 1903,
};

// What choosing a tool (or resetting / loading its settings) builds, as bits. Run in bit order.
enum ToolPreparation : uint8_t {
  prepNone = 0,
  prepPenTip = 1,       // BuildPenTip: the current pen record's tip (and the bar's tip preview)
  prepCloneSource = 2,  // BuildCloneSource: the clone source from the document and the offset
  prepTexture = 4,      // LoadTexture: the current pattern record's texture picture
  prepFontTip = 8,      // BuildFontTip: the text tip of the font tool
};

// The ten tool buttons of the left tool bar, top to bottom.
enum ToolButton : uint8_t {
  tbChoice, tbVariety, tbMask, tbTrim, tbPaint, tbFilter, tbSharp, tbCrush, tbFont, tbSyringe
};
inline constexpr int ToolButtonCount = 10;

struct ToolButtonInfo {
  const char* button;  // "btn_mainChoice"
  const char* menu;    // "pop_mainChoice"
  const char* hint;    // "標準、移動"
  const char* icon;    // its picture: a freedesktop icon name or one of ours (app/ui/icons.h)
};
extern const std::array<ToolButtonInfo, ToolButtonCount> ToolButtons;

struct ToolCodeInfo {
  int16_t code;
  const char* name;       // "tcPaintBrush"; the item is "pop_main" + name without "tc"
  ToolButton button;
  const char* submenu;    // caption of the submenu the item sits in, nullptr when none
  const char* item;       // the item's caption, "ブラシ(&B)"
  const char* title;      // lbl_infoText
  uint8_t preparations;   // ToolPreparation bits
  const char* stem;       // settings record's key stem, "" without settings
  const char* extension;  // settings-file extension, "" without settings
  const char* group;      // the filter's group word
  const char* icon;       // the item's 16 × 16 picture, named as ToolButtonInfo::icon
};

// The 43 rows in menu order.
const std::vector<ToolCodeInfo>& ToolCodeTable();
// The row of a code, nullptr for a value that is no tool code.
const ToolCodeInfo* FindToolCode(int32_t code);
// The item's control name: "pop_mainPaintBrush" for tcPaintBrush.
std::string ToolItemName(const ToolCodeInfo& row);
// The one filter entry of the settings dialogs, "ペイント - 設定ファイル (*.k3main_paintBrush)";
// empty for a code without settings.
std::string ToolFileFilter(int32_t code);

// Codes without settings, option-bar fields or settings file: 0, 1301, 1901..1903.
bool HasToolSettings(int32_t code);
// 1001..1103: the move and the transform tools, which work on the floating selection.
inline bool IsMoveTool(int32_t code) { return code == 1001 || (code >= 1101 && code <= 1103); }
// 1401..1407, 1501..1505, 1601..1631: tools drawing with a pen tip.
bool IsPenTool(int32_t code);

// ---- Value lists (the value is the item index of the option bar's list) -----------------------

enum TStrokeState : uint8_t { stSolid = 0, stScatter = 1 };
enum TMoveState : uint8_t {
  msMoveImageMask = 0,
  msCopyImageMask = 1,
  msMoveImage = 2,
  msCopyImage = 3,
  msMoveMask = 4,
  msCopyMask = 5
};
enum TGradationKind : uint8_t {
  gkLinear = 0,
  gkLinearSmooth,
  gkRadial,
  gkRadialSmooth,
  gkSquare,
  gkSquareSmooth,
  gkCircle,
  gkCircleSmooth,
  gkTwoPointRadial,
  gkTwoPointRadialSmooth,
  gkTwoPointCross,
  gkTwoPointCrossSmooth,
  gkTwoPointX,
  gkTwoPointXSmooth
};
enum TMaskCombine : uint8_t { mcDecrease = 0, mcIncrease = 1, mcDifference = 2 };

// The option bar's lists, each as the comma-separated text that replaces a list's items.
enum class OptionList : uint8_t { None, Blend, MaskCombine, MoveState, StrokeState, Gradation, ToneRange };
std::string_view OptionListText(OptionList list);

}  // namespace kavrin
