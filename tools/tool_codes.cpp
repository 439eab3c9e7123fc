/*
 * Holds the data behind the ten tool buttons and the 43 tool-code rows, with lookups over them.
 * ToolButtons is indexed by the ToolButton value. Each kTable row gives a code its name, button,
 * menu captions, option-bar title, preparation bits, settings stem, file extension, filter group
 * and icon. FindToolCode scans kTable, and ToolFileFilter and HasToolSettings read fields of the
 * row it returns, while IsPenTool tests fixed code ranges that match the rows carrying the pen-tip
 * bit. OptionListText hands out the comma-separated lists whose item index is the stored option
 * value.
 */
#include "tools/tool_codes.h"

#include "base/pixel.h"

namespace kavrin {

// Entries are in ToolButton order, tbChoice first and tbSyringe last, so ToolButtons[tbPaint] is
// the paint button's row.
const std::array<ToolButtonInfo, ToolButtonCount> ToolButtons = {{
    {"btn_mainChoice", "pop_mainChoice", "標準、移動", "tool-pointer"},
    {"btn_mainVariety", "pop_mainVariety", "変形", "transform-scale"},
    {"btn_mainMask", "pop_mainMask", "マスク", "select-rectangular"},
    {"btn_mainTrim", "pop_mainTrim", "トリミング", "transform-crop"},
    {"btn_mainPaint", "pop_mainPaint", "ペイント", "draw-brush"},
    {"btn_mainFilter", "pop_mainFilter", "フィルタ", "kavrin-filter-sharpen"},
    {"btn_mainSharp", "pop_mainSharp", "形", "kavrin-rectangle-frame"},
    {"btn_mainCrush", "pop_mainCrush", "塗りつぶし", "fill-color"},
    {"btn_mainFont", "pop_mainFont", "フォント", "draw-text"},
    {"btn_mainSyringe", "pop_mainSyringe", "スポイト", "color-picker"},
}};

namespace {

// The pen-tip bit shared by every paint, filter and shape row; 1406 adds the clone source and 1407
// the texture, while 1703 takes only the texture and 1801 only the text tip.
constexpr uint8_t kPen = prepPenTip;

// code, name, button, submenu, item, title, preparations, stem, extension, group, icon
const std::vector<ToolCodeInfo> kTable = {
    {0, "tcChoiceNormal", tbChoice, nullptr, "標準(&N)", "標準", prepNone, "", "", "", "tool-pointer"},
    {1001, "tcChoiceMove", tbChoice, nullptr, "移動(&M)", "移動", prepNone, "varietyAll", "k3main_varietyAll01", "移動", "transform-move"},
    {1101, "tcVarietyExpand", tbVariety, nullptr, "拡大率(&X)", "拡大率", prepNone, "varietyAll", "k3main_varietyAll11", "変形", "transform-scale"},
    {1102, "tcVarietyIncline", tbVariety, nullptr, "傾斜(&I)", "傾斜", prepNone, "varietyAll", "k3main_varietyAll12", "変形", "transform-shear-right"},
    {1103, "tcVarietyDistance", tbVariety, nullptr, "距離(&D)", "距離", prepNone, "varietyAll", "k3main_varietyAll13", "変形", "kavrin-transform-distance"},
    {1211, "tcMaskSquare1", tbMask, "四角形(&S)", "フリーハンド(&F)", "フリーハンド", prepNone, "maskSquare", "k3main_maskSquare1", "マスク", "select-rectangular"},
    {1212, "tcMaskSquare2", tbMask, "四角形(&S)", "サイズ固定(&S)", "サイズ固定", prepNone, "maskSquare", "k3main_maskSquare2", "マスク", "kavrin-select-rectangular-fixed"},
    {1221, "tcMaskCircle1", tbMask, "円(&C)", "フリーハンド(&F)", "フリーハンド", prepNone, "maskCircle", "k3main_maskCircle1", "マスク", "kavrin-select-ellipse"},
    {1222, "tcMaskCircle2", tbMask, "円(&C)", "サイズ固定(&S)", "サイズ固定", prepNone, "maskCircle", "k3main_maskCircle2", "マスク", "kavrin-select-ellipse-fixed"},
    {1231, "tcMaskFree", tbMask, nullptr, "フリーハンド(&F)", "フリーハンド", prepNone, "maskFree", "k3main_maskFree", "マスク", "kavrin-select-lasso"},
    {1241, "tcMaskIdentical", tbMask, nullptr, "同色(&I)", "同色", prepNone, "maskIdentical", "k3main_maskIdentical", "マスク", "kavrin-select-same-colour"},
    {1251, "tcMaskNear", tbMask, nullptr, "近似色(&N)", "近似色", prepNone, "maskNear", "k3main_maskNear", "マスク", "kavrin-select-near-colour"},
    {1301, "tcTrimFree", tbTrim, nullptr, "フリーハンド(&F)", "フリーハンド", prepNone, "", "", "", "kavrin-trim-free"},
    {1302, "tcTrimSettle", tbTrim, nullptr, "サイズ固定(&S)", "サイズ固定", prepNone, "trimSettle", "k3main_trimSettle", "トリミング", "transform-crop"},
    {1401, "tcPaintBrush", tbPaint, nullptr, "ブラシ(&B)", "ブラシ", kPen, "paintBrush", "k3main_paintBrush", "ペイント", "draw-brush"},
    {1402, "tcPaintMaker", tbPaint, nullptr, "マーカー(&M)", "マーカー", kPen, "paintMaker", "k3main_paintMaker", "ペイント", "kavrin-marker"},
    {1403, "tcPaintBlow", tbPaint, nullptr, "吹きかけ(&L)", "吹きかけ", kPen, "paintBlow", "k3main_paintBlow", "ペイント", "kavrin-airbrush"},
    {1404, "tcPaintBlur", tbPaint, nullptr, "にじみ(&U)", "にじみ", kPen, "paintBlur", "k3main_paintBlur", "ペイント", "kavrin-smudge"},
    {1405, "tcPaintWrite", tbPaint, nullptr, "筆(&W)", "筆", kPen, "paintWrite", "k3main_paintWrite", "ペイント", "kavrin-writing-brush"},
    {1406, "tcPaintClone", tbPaint, nullptr, "クローン(&C)", "クローン", kPen | prepCloneSource, "paintClone", "k3main_paintClone", "ペイント", "kavrin-clone-stamp"},
    {1407, "tcPaintPattern", tbPaint, nullptr, "模様(&A)", "模様", kPen | prepTexture, "paintPattern", "k3main_paintPattern", "ペイント", "kavrin-paint-pattern"},
    {1501, "tcFilterSharp", tbFilter, nullptr, "シャープ(&S)", "シャープ", kPen, "filterSharp", "k3main_filterSharp", "フィルタ", "kavrin-filter-sharpen"},
    {1502, "tcFilterSmooth", tbFilter, nullptr, "スムーズ(&M)", "スムーズ", kPen, "filterSmooth", "k3main_filterSmooth", "フィルタ", "kavrin-filter-smooth"},
    {1503, "tcFilterNoise", tbFilter, nullptr, "ノイズ除去(&N)", "ノイズ除去", kPen, "filterNoise", "k3main_filterNoise", "フィルタ", "kavrin-filter-noise"},
    {1504, "tcFilterImage", tbFilter, nullptr, "イメージ調整(&I)", "イメージ調整", kPen, "filterImage", "k3main_filterImage", "フィルタ", "kavrin-filter-image"},
    {1505, "tcFilterEye", tbFilter, nullptr, "赤目補正(&R)", "赤目補正", kPen, "filterEye", "k3main_filterEye", "フィルタ", "kavrin-filter-red-eye"},
    {1601, "tcSharpSquare1", tbSharp, "四角形(&Q)", "枠(&1)", "四角形 (枠)", kPen, "sharpSquare", "k3main_sharpSquare", "形", "kavrin-rectangle-frame"},
    {1602, "tcSharpSquare2", tbSharp, "四角形(&Q)", "枠と内塗り(&2)", "四角形 (両方)", kPen, "sharpSquare", "k3main_sharpSquare", "形", "kavrin-rectangle-both"},
    {1603, "tcSharpSquare3", tbSharp, "四角形(&Q)", "内塗り(&3)", "四角形 (内塗り)", kPen, "sharpSquare", "k3main_sharpSquare", "形", "kavrin-rectangle-filled"},
    {1611, "tcSharpCircle1", tbSharp, "円(&A)", "枠(&1)", "円 (枠)", kPen, "sharpCircle", "k3main_sharpCircle", "形", "kavrin-ellipse-frame"},
    {1612, "tcSharpCircle2", tbSharp, "円(&A)", "枠と内塗り(&2)", "円 (両方)", kPen, "sharpCircle", "k3main_sharpCircle", "形", "kavrin-ellipse-both"},
    {1613, "tcSharpCircle3", tbSharp, "円(&A)", "内塗り(&3)", "円 (内塗り)", kPen, "sharpCircle", "k3main_sharpCircle", "形", "kavrin-ellipse-filled"},
    {1621, "tcSharpStraight", tbSharp, nullptr, "直線(&S)", "直線", kPen, "sharpStraight", "k3main_sharpStraight", "形", "draw-line"},
    {1631, "tcSharpFree", tbSharp, nullptr, "フリーハンド(&F)", "フリーハンド", kPen, "sharpFree", "k3main_sharpFree", "形", "draw-freehand"},
    {1701, "tcCrushNormal", tbCrush, nullptr, "塗りつぶす(&C)", "塗りつぶす", prepNone, "crushNormal", "k3main_crushNormal", "塗りつぶし", "fill-color"},
    {1702, "tcCrushGradation", tbCrush, nullptr, "グラデーション(&G)", "グラデーション", prepNone, "crushGradation", "k3main_crushGradation", "塗りつぶし", "kavrin-gradation"},
    {1703, "tcCrushPattern", tbCrush, nullptr, "模様(&P)", "模様", prepTexture, "crushPattern", "k3main_crushPattern", "塗りつぶし", "kavrin-fill-pattern"},
    {1704, "tcCrushIdentical", tbCrush, nullptr, "同色(&I)", "同色", prepNone, "crushIdentical", "k3main_crushIdentical", "塗りつぶし", "kavrin-fill-same-colour"},
    {1705, "tcCrushNear", tbCrush, nullptr, "近似色(&N)", "近似色", prepNone, "crushNear", "k3main_crushNear", "塗りつぶし", "kavrin-fill-near-colour"},
    {1801, "tcFontBrush", tbFont, nullptr, "フォント(&F)", "フォント", prepFontTip, "fontBrush", "k3main_fontBrush", "フォント", "draw-text"},
    {1901, "tcSyringePoint", tbSyringe, nullptr, "点(&P)", "点", prepNone, "", "", "", "color-picker"},
    {1902, "tcSyringeLine", tbSyringe, nullptr, "線(&L)", "線", prepNone, "", "", "", "kavrin-picker-line"},
    {1903, "tcSyringeSquare", tbSyringe, nullptr, "四角形(&S)", "四角形", prepNone, "", "", "", "kavrin-picker-rectangle"},
};

// Items in TMaskCombine order, so the list index is the stored value: 0 減少, 1 増加, 2 差分.
constexpr std::string_view kMaskCombineText = "減少,増加,差分";
// Six items matching TMoveState 0 to 5; the two adjacent literals form one text.
constexpr std::string_view kMoveStateText =
    "イメージとマスクを移動,イメージとマスクをコピー,イメージだけを移動,イメージだけをコピー,マスクだけを移動,"
    "マスクだけをコピー";
// Index 0 is stSolid and 1 is stScatter.
constexpr std::string_view kStrokeStateText = "ソリッド,スキャタ";
// Fourteen items in TGradationKind order, each kind followed by its smoothed variant, so
// gkTwoPointXSmooth is index 13.
constexpr std::string_view kGradationText =
    "線状,線状(スムース処理),放射状,放射状(スムース処理),四角形,四角形(スムース処理),円形,円形(スムース処理),"
    "2点放射,2点放射(スムース処理),2点十字,2点十字(スムース処理),2点Ｘ字,2点Ｘ字(スムース処理)";
// Four items, indices 0 to 3.
constexpr std::string_view kToneRangeText = "全体,ハイライト,中間色,陰影";

}  // namespace

// Returns the static table itself, so the reference and pointers to its rows stay valid for the
// whole run.
const std::vector<ToolCodeInfo>& ToolCodeTable() { return kTable; }

// Linear scan over the 43 rows; the codes are distinct, so the first match is the only one, and a
// miss gives nullptr.
const ToolCodeInfo* FindToolCode(int32_t code) {
  for (const ToolCodeInfo& r : kTable)
    if (r.code == code) return &r;
  return nullptr;
}

// Drops the first two characters of name, the "tc" every row starts with: "tcPaintBrush" gives
// "pop_mainPaintBrush".
std::string ToolItemName(const ToolCodeInfo& row) { return std::string("pop_main") + (row.name + 2); }

// Builds description|pattern, so 1401 gives "ペイント - 設定ファイル
// (*.k3main_paintBrush)|*.k3main_paintBrush".
std::string ToolFileFilter(int32_t code) {
  const ToolCodeInfo* r = FindToolCode(code);
  // Unknown codes and rows with an empty extension (0, 1301, 1901 to 1903) get an empty filter.
  if (!r || !*r->extension) return {};
  return std::string(r->group) + " - 設定ファイル (*." + r->extension + ")|*." + r->extension;
}

// True when the row exists and its stem is non-empty; 1001 to 1103 share the stem varietyAll and
// so count as having settings.
bool HasToolSettings(int32_t code) {
  const ToolCodeInfo* r = FindToolCode(code);
  return r && *r->stem;
}

// Hard-coded ranges with no table lookup; they match exactly the rows with the pen-tip bit, so
// 1604 to 1610 and 1614 to 1620 are false.
bool IsPenTool(int32_t code) {
  return (code >= 1401 && code <= 1407) || (code >= 1501 && code <= 1505) || (code >= 1601 && code <= 1603) ||
         (code >= 1611 && code <= 1613) || code == 1621 || code == 1631;
}

// BlendModeCommaText comes from base/pixel.h; the other lists are the constants above.
std::string_view OptionListText(OptionList list) {
  switch (list) {
    case OptionList::Blend: return BlendModeCommaText;
    case OptionList::MaskCombine: return kMaskCombineText;
    case OptionList::MoveState: return kMoveStateText;
    case OptionList::StrokeState: return kStrokeStateText;
    case OptionList::Gradation: return kGradationText;
    case OptionList::ToneRange: return kToneRangeText;
    case OptionList::None: break;
  }
  // None, and any value outside the enum, give an empty view.
  return {};
}

}  // namespace kavrin
