/*
 * Holds one static table row per group of tool codes and turns the row for a code into a placed
 * option bar. Each row lists its groups left to right, up to four numeric fields, and the method
 * and mix lists. Stroke builds the rows of the stroke tools with keys made from a stem.
 * LayOutOptionBar finds the code's row, copies its fields and lists, picks out the 荒さ field and
 * gives each group an x position.
 */
#include "tools/option_layout.h"

#include <cstring>
#include <deque>
#include <initializer_list>

namespace kavrin {

namespace {

using K = OptionGroupKind;

// One group in a row's layout, before placement.
struct G {
  K kind;
  int32_t a = 0;  // field number, or a list's width
  int32_t w = 0;  // field width (0: 60)
};
// Field n at width 60; F80 is the 80-wide field used for field 3 of 1504.
G F(int n) { return {K::Field, n, 60}; }
G F80(int n) { return {K::Field, n, 80}; }
G ST(int w) { return {K::StateList, 0, w}; }
G MX(int w) { return {K::MixList, 0, w}; }
// MARK has no width because the layout puts it over the pen group.
const G PEN{K::PenGroup, 0, 124}, MARK{K::Markers, 0, 0}, PAT{K::PatternGroup, 0, 124}, VAR{K::Variety, 0, 60},
    DEC{K::Decide, 0, 60}, CLONE{K::Clone, 0, 100}, STR{K::String, 0, 80};

// Codes listed together share one layout, field set and lists; unused field slots and lists keep
// their null defaults.
struct Row {
  std::vector<int16_t> codes;
  std::vector<G> layout;
  std::array<OptionField, 4> fields;
  OptionListDef state;
  OptionListDef mix;
};

using L = OptionList;

// Rows of the stroke tools: 間隔, their own field(s), 透明度, 荒さ, stroke-state and blend lists.
Row Stroke(std::initializer_list<int16_t> codes, std::vector<G> layout, const char* stem,
           std::initializer_list<OptionField> own) {
  static std::deque<std::string> keys;  // the keys outlive the table (a deque never moves them)
  // Appends the suffix to the stem: paintBrush and Space give paintBrushSpace.
  auto key = [](const char* s, const char* f) {
    keys.push_back(std::string(s) + f);
    return keys.back().c_str();
  };
  Row r{codes, std::move(layout), {}, {L::StrokeState, key(stem, "State")}, {L::Blend, key(stem, "Mixup")}};
  // Field order is 間隔, the own fields, 透明度, 荒さ. With four slots, own holds at most two fields;
  // with none, 荒さ is field 3.
  size_t i = 0;
  r.fields[i++] = {"間隔", key(stem, "Space"), 1, 200};
  for (const OptionField& f : own) r.fields[i++] = f;
  r.fields[i++] = {"透明度", key(stem, "Trans"), 0, 100};
  r.fields[i++] = {"荒さ", key(stem, "Rough"), 1, 100};
  return r;
}

// Fields 1..4 here are 間隔, the one own field, 透明度 and 荒さ, with the method list between fields 3
// and 4.
const std::vector<G> kPaintLayout{PEN, MARK, F(1), F(2), F(3), ST(100), F(4), MX(120)};
// The shape tools have no own field, so they show three fields.
const std::vector<G> kShapeLayout{PEN, F(1), F(2), ST(100), F(3), MX(120)};
const std::vector<G> kVarietyLayout{F(1), ST(180), MX(100), DEC};

const std::vector<Row>& Rows() {
  // Built once on first call; the rows hold pointers into Stroke's key store and to string
  // literals.
  static const std::vector<Row> rows = [] {
    std::vector<Row> r;
    const OptionListDef moveState{L::MoveState, "varietyAllState"}, varietyMix{L::Blend, "varietyAllMixup"};
    const OptionField varietyTrans{"透明度", "varietyAllTrans", 0, 100};
    // 1001 shows only the variety 透明度 field; its method list is the move-state list.
    r.push_back({{1001}, kVarietyLayout, {varietyTrans}, moveState, varietyMix});
    // The transform codes show the same groups with the Variety button in front.
    std::vector<G> transform{VAR};
    transform.insert(transform.end(), kVarietyLayout.begin(), kVarietyLayout.end());
    r.push_back({{1101, 1102, 1103}, transform, {varietyTrans}, moveState, varietyMix});

    // The mask rows use the mask-combining list as their mix list and have no method list.
    r.push_back({{1211}, {F(1), MX(100)}, {{{"度合", "maskSquareCount", 1, 255}}}, {}, {L::MaskCombine, "maskSquareMixup"}});
    r.push_back({{1212},
                 {F(1), F(2), F(3), MX(100)},
                 {{{"幅", "maskSquareWidth", 1, 32766}, {"高さ", "maskSquareHeight", 1, 32766}, {"度合", "maskSquareCount", 1, 255}}},
                 {},
                 {L::MaskCombine, "maskSquareMixup"}});
    r.push_back({{1221}, {F(1), MX(100)}, {{{"度合", "maskCircleCount", 1, 255}}}, {}, {L::MaskCombine, "maskCircleMixup"}});
    r.push_back({{1222},
                 {F(1), F(2), F(3), MX(100)},
                 {{{"幅", "maskCircleWidth", 1, 32766}, {"高さ", "maskCircleHeight", 1, 32766}, {"度合", "maskCircleCount", 1, 255}}},
                 {},
                 {L::MaskCombine, "maskCircleMixup"}});
    r.push_back({{1231}, {F(1), MX(100)}, {{{"度合", "maskFreeCount", 1, 255}}}, {}, {L::MaskCombine, "maskFreeMixup"}});
    r.push_back({{1241},
                 {F(1), F(2), F(3), MX(100)},
                 {{{"度合", "maskIdenticalCount", 1, 255}, {"範囲", "maskIdenticalRange", 1, 128}, {"フェード", "maskIdenticalFade", 0, 100}}},
                 {},
                 {L::MaskCombine, "maskIdenticalMixup"}});
    r.push_back({{1251},
                 {F(1), F(2), F(3), MX(100)},
                 {{{"度合", "maskNearCount", 1, 255}, {"範囲", "maskNearRange", 1, 128}, {"フェード", "maskNearFade", 0, 100}}},
                 {},
                 {L::MaskCombine, "maskNearMixup"}});
    // 1302 has two fields and no lists.
    r.push_back({{1302}, {F(1), F(2)}, {{{"幅", "trimSettleWidth", 1, 32766}, {"高さ", "trimSettleHeight", 1, 32766}}}, {}, {}});

    r.push_back(Stroke({1401}, kPaintLayout, "paintBrush", {{"延長率", "paintBrushExtend", 1, 400}}));
    r.push_back(Stroke({1402}, kPaintLayout, "paintMaker", {{"時間", "paintMakerTimer", 1, 500}}));
    r.push_back(Stroke({1403}, kPaintLayout, "paintBlow", {{"時間", "paintBlowTimer", 1, 500}}));
    r.push_back(Stroke({1404}, kPaintLayout, "paintBlur", {{"度合", "paintBlurCount", 1, 100}}));
    r.push_back(Stroke({1405}, kPaintLayout, "paintWrite", {{"度合", "paintWriteCount", 1, 100}}));
    // Clone and pattern rows add a button group between the markers and the fields; with no own
    // field, their fields are 間隔, 透明度 and 荒さ.
    r.push_back(Stroke({1406}, {PEN, MARK, CLONE, F(1), F(2), ST(100), F(3), MX(120)}, "paintClone", {}));
    r.push_back(Stroke({1407}, {PEN, MARK, PAT, F(1), F(2), ST(100), F(3), MX(120)}, "paintPattern", {}));

    const std::vector<G> filter2{PEN, MARK, F(1), F(2)};
    r.push_back({{1501}, filter2, {{{"間隔", "filterSharpSpace", 1, 200}, {"強さ", "filterSharpCount", 1, 100}}}, {}, {}});
    r.push_back({{1502}, filter2, {{{"間隔", "filterSmoothSpace", 1, 200}, {"強さ", "filterSmoothCount", 1, 100}}}, {}, {}});
    r.push_back({{1503},
                 {PEN, MARK, F(1), F(2), F(3)},
                 {{{"間隔", "filterNoiseSpace", 1, 200}, {"強さ", "filterNoiseCount", 1, 100}, {"偏り", "filterNoiseType", -2, 2}}},
                 {},
                 {}});
    // 1504's third field, コントラスト, is the 80-wide one; its mix list is the tone-range list.
    r.push_back({{1504},
                 {PEN, MARK, F(1), F(2), F80(3), F(4), MX(100)},
                 {{{"間隔", "filterImageSpace", 1, 200},
                   {"ガンマ", "filterImageGamma", 1, 400},
                   {"コントラスト", "filterImageContrast", -100, 100},
                   {"明度", "filterImageBright", -100, 100}}},
                 {},
                 {L::ToneRange, "filterImageMixup"}});
    r.push_back({{1505}, filter2, {{{"間隔", "filterEyeSpace", 1, 200}, {"強さ", "filterEyeCount", 1, 100}}}, {}, {}});

    r.push_back(Stroke({1601, 1602, 1603}, kShapeLayout, "sharpSquare", {}));
    r.push_back(Stroke({1611, 1612, 1613}, kShapeLayout, "sharpCircle", {}));
    r.push_back(Stroke({1621}, kShapeLayout, "sharpStraight", {}));
    r.push_back(Stroke({1631}, kShapeLayout, "sharpFree", {}));

    r.push_back({{1701}, {F(1), MX(120)}, {{{"透明度", "crushNormalTrans", 0, 100}}}, {}, {L::Blend, "crushNormalMixup"}});
    // For 1702 the 180-wide method list comes first and holds the gradation kinds.
    r.push_back({{1702},
                 {ST(180), F(1), F(2), MX(120)},
                 {{{"回数", "crushGradationCount", 1, 20}, {"透明度", "crushGradationTrans", 0, 100}}},
                 {L::Gradation, "crushGradationState"},
                 {L::Blend, "crushGradationMixup"}});
    r.push_back({{1703}, {PAT, F(1), MX(120)}, {{{"透明度", "crushPatternTrans", 0, 100}}}, {}, {L::Blend, "crushPatternMixup"}});
    r.push_back({{1704},
                 {F(1), F(2), F(3), MX(120)},
                 {{{"範囲", "crushIdenticalRange", 1, 128}, {"フェード", "crushIdenticalFade", 0, 100}, {"透明度", "crushIdenticalTrans", 0, 100}}},
                 {},
                 {L::Blend, "crushIdenticalMixup"}});
    r.push_back({{1705},
                 {F(1), F(2), F(3), MX(120)},
                 {{{"範囲", "crushNearRange", 1, 128}, {"フェード", "crushNearFade", 0, 100}, {"透明度", "crushNearTrans", 0, 100}}},
                 {},
                 {L::Blend, "crushNearMixup"}});
    r.push_back(Stroke({1801}, {STR, F(1), F(2), ST(100), F(3), MX(120)}, "fontBrush", {}));
    return r;
  }();
  return rows;
}

}  // namespace

OptionBarLayout LayOutOptionBar(int32_t code) {
  OptionBarLayout out;
  const Row* row = nullptr;
  // Each code appears in one row only, so the scan finds at most one; a code in no row keeps the
  // empty layout, with no groups.
  for (const Row& r : Rows())
    for (int16_t c : r.codes)
      if (c == code) row = &r;
  if (!row) return out;
  out.fields = row->fields;
  out.state = row->state;
  out.mix = row->mix;
  out.focusStateList = code == tcCrushGradation;
  // Only rows with the stroke-state list get roughField, and the key test skips empty slots before
  // strcmp reads a caption; paintBrush gives 4 and sharpSquare 3.
  for (size_t i = 0; i < out.fields.size(); ++i)
    if (out.fields[i].key && out.state.items == OptionList::StrokeState &&
        std::strcmp(out.fields[i].caption, "荒さ") == 0)
      out.roughField = static_cast<int32_t>(i) + 1;
  // Example for kPaintLayout: the pen group at 128..252, the markers at 128, fields 1..3 at 256,
  // 320 and 384, the method list at 448, field 4 at 552 and the mix list at 616.
  int32_t x = kOptionBarFirstX;
  int32_t penX = 0;
  bool first = true;
  for (const G& g : row->layout) {
    if (g.kind == K::Markers) {  // over the pen button, no room of its own
      out.groups.push_back({K::Markers, 0, penX, 0});
      continue;
    }
    // The gap goes before every placed group except the first; markers skip it because they take
    // no room.
    if (!first) x += kOptionBarGap;
    first = false;
    const int32_t width = g.w;
    // penX is set by the pen group, which comes before MARK in every layout that has it.
    if (g.kind == K::PenGroup) penX = x;
    // Only fields carry a number; other groups get 0.
    out.groups.push_back({g.kind, g.kind == K::Field ? g.a : 0, x, width});
    x += width;
  }
  return out;
}

}  // namespace kavrin
