/*
 * Builds the static field table that maps every stored setting to its record, key suffix, width,
 * default and clamp range, and answers lookups over it. Each ToolField carries an address function
 * instantiated per member, so FieldValue, SetFieldValue and FieldText reach a member without
 * knowing its record type. ToolCodeKeys narrows a record to the fields one code owns, using
 * kSubsets for codes that share a record. Reset, load and save all walk that list, so they cover
 * the same fields.
 */
#include "tools/tool_settings.h"

#include <cstring>
#include <type_traits>

#include "base/numeric.h"

namespace kavrin {

namespace {

// One instantiation per record/member pair gives each table row a plain function pointer: Rec
// picks the record inside ToolSettings, Mem the member inside it.
template <auto Rec, auto Mem>
void* Address(ToolSettings& t) {
  return &((t.*Rec).*Mem);
}

// Any type not listed, such as std::string, becomes Text. Flag is never chosen here; FLAG rows set
// it explicitly, always on uint8_t members.
template <typename T>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<T, int32_t>) return FieldKind::Int32;
  else if constexpr (std::is_same_v<T, int16_t>) return FieldKind::Int16;
  else if constexpr (std::is_same_v<T, uint8_t>) return FieldKind::Byte;
  else return FieldKind::Text;
}

constexpr int32_t kNoLimit = 0;

// One row of the field table. Number / flag / text, with or without the reading clamp.
#define KV_TYPE(REC, F) std::remove_cvref_t<decltype(std::declval<ToolSettings&>().REC.F)>
// Names the member through the record's declared type, so a row naming a member the record lacks
// does not compile.
#define KV_ADDR(REC, F) &Address<&ToolSettings::REC, &decltype(ToolSettings::REC)::F>
// #F turns the member name into the key suffix, so renaming a member changes its settings key.
#define NUM(REC, F, DEF) ToolField{#F, KindOf<KV_TYPE(REC, F)>(), DEF, nullptr, false, kNoLimit, kNoLimit, KV_ADDR(REC, F)}
#define CLAMPED(REC, F, DEF, LO, HI) ToolField{#F, KindOf<KV_TYPE(REC, F)>(), DEF, nullptr, true, LO, HI, KV_ADDR(REC, F)}
// FLAG fills lo..hi with 0..1 but leaves clamped false; the 0/1 rule comes from SetFieldValue
// instead.
#define FLAG(REC, F, DEF) ToolField{#F, FieldKind::Flag, DEF, nullptr, false, 0, 1, KV_ADDR(REC, F)}
#define TEXT(REC, F, DEF) ToolField{#F, FieldKind::Text, 0, DEF, false, kNoLimit, kNoLimit, KV_ADDR(REC, F)}

// A blend mode: index of the 37-item mix list.
#define BLEND(REC) CLAMPED(REC, Mixup, 0, 0, 36)
// The pen head as its keys list it: PenFile .. PenHeight, then (not for the shapes) the two
// pressure flags, then Space.
#define PEN_TIP_FIELDS(REC)                                                                          \
  TEXT(REC, PenFile, "四角形"), NUM(REC, PenSpin, 0), FLAG(REC, PenFlipH, 0), FLAG(REC, PenFlipP, 0), \
      NUM(REC, PenThick, 100), NUM(REC, PenGamma, 100), CLAMPED(REC, PenWidth, 20, 1, 250),          \
      CLAMPED(REC, PenHeight, 20, 1, 250)
// The lower bound of 1 keeps a value read from a file from giving zero or negative spacing.
#define SPACE(REC) CLAMPED(REC, Space, 1, 1, 32767)
#define PEN_HEAD(REC) PEN_TIP_FIELDS(REC), FLAG(REC, TabSize, 1), FLAG(REC, TabLevel, 1), SPACE(REC)
#define SHORT_HEAD(REC) PEN_TIP_FIELDS(REC), SPACE(REC)
// The Trans default is a parameter: 0 for most tools, 90 for paintMaker and paintBlow, 50 for
// paintWrite.
#define STROKE_TAIL(REC, TRANS) NUM(REC, Trans, TRANS), NUM(REC, State, 0), NUM(REC, Rough, 10), BLEND(REC)
#define PATTERN_FIELDS(REC)                                                                    \
  TEXT(REC, File, "tex0000.bmp"), NUM(REC, Rate, 100), NUM(REC, Spin, 0), FLAG(REC, FlipH, 0), \
      FLAG(REC, FlipP, 0)

// Field order within an entry is the order ToolCodeKeys returns, and so the key order in a
// settings file and the order a reset assigns. The vector is const, so ToolRecord and ToolField
// pointers into it stay valid for the program's life.
const std::vector<ToolRecord> kRecords = {
    {"varietyAll",
     {CLAMPED(ToolVarietyAll, ExpaW, 100, 1, 500), CLAMPED(ToolVarietyAll, ExpaH, 100, 1, 500),
      CLAMPED(ToolVarietyAll, InclT, 0, -1000, 1000), CLAMPED(ToolVarietyAll, InclB, 0, -1000, 1000),
      CLAMPED(ToolVarietyAll, InclL, 0, -1000, 1000), CLAMPED(ToolVarietyAll, InclR, 0, -1000, 1000),
      CLAMPED(ToolVarietyAll, DistT, 100, 1, 500), CLAMPED(ToolVarietyAll, DistB, 100, 1, 500),
      CLAMPED(ToolVarietyAll, DistL, 100, 1, 500), CLAMPED(ToolVarietyAll, DistR, 100, 1, 500),
      NUM(ToolVarietyAll, Trans, 0), CLAMPED(ToolVarietyAll, State, 0, 0, 5),
      BLEND(ToolVarietyAll)}},
    {"maskSquare",
     {NUM(ToolMaskSquare, Width, 200), NUM(ToolMaskSquare, Height, 200), NUM(ToolMaskSquare, Count, 255),
      NUM(ToolMaskSquare, Mixup, 0)}},
    {"maskCircle",
     {NUM(ToolMaskCircle, Width, 200), NUM(ToolMaskCircle, Height, 200), NUM(ToolMaskCircle, Count, 255),
      NUM(ToolMaskCircle, Mixup, 0)}},
    {"maskFree", {NUM(ToolMaskFree, Count, 255), NUM(ToolMaskFree, Mixup, 0)}},
    {"maskIdentical",
     {NUM(ToolMaskIdentical, Count, 255), CLAMPED(ToolMaskIdentical, Range, 8, 1, 128),
      NUM(ToolMaskIdentical, Fade, 0), NUM(ToolMaskIdentical, Mixup, 0)}},
    {"maskNear",
     {NUM(ToolMaskNear, Count, 255), CLAMPED(ToolMaskNear, Range, 8, 1, 128), NUM(ToolMaskNear, Fade, 0),
      NUM(ToolMaskNear, Mixup, 0)}},
    {"trimSettle", {NUM(ToolTrimSettle, Width, 200), NUM(ToolTrimSettle, Height, 200)}},
    {"paintBrush", {PEN_HEAD(ToolPaintBrush), NUM(ToolPaintBrush, Extend, 100), STROKE_TAIL(ToolPaintBrush, 0)}},
    {"paintMaker", {PEN_HEAD(ToolPaintMaker), NUM(ToolPaintMaker, Timer, 5), STROKE_TAIL(ToolPaintMaker, 90)}},
    {"paintBlow", {PEN_HEAD(ToolPaintBlow), NUM(ToolPaintBlow, Timer, 5), STROKE_TAIL(ToolPaintBlow, 90)}},
    {"paintBlur", {PEN_HEAD(ToolPaintBlur), NUM(ToolPaintBlur, Count, 50), STROKE_TAIL(ToolPaintBlur, 0)}},
    {"paintWrite", {PEN_HEAD(ToolPaintWrite), NUM(ToolPaintWrite, Count, 20), STROKE_TAIL(ToolPaintWrite, 50)}},
    {"paintClone",
     {PEN_HEAD(ToolPaintClone), NUM(ToolPaintClone, Left, 50), NUM(ToolPaintClone, Top, 50),
      STROKE_TAIL(ToolPaintClone, 0)}},
    {"paintPattern",
     {PEN_HEAD(ToolPaintPattern), PATTERN_FIELDS(ToolPaintPattern), STROKE_TAIL(ToolPaintPattern, 0)}},
    {"filterSharp", {PEN_HEAD(ToolFilterSharp), NUM(ToolFilterSharp, Count, 100)}},
    {"filterSmooth", {PEN_HEAD(ToolFilterSmooth), NUM(ToolFilterSmooth, Count, 100)}},
    {"filterNoise",
     {PEN_HEAD(ToolFilterNoise), NUM(ToolFilterNoise, Count, 100), CLAMPED(ToolFilterNoise, Type, 0, -2, 2)}},
    {"filterImage",
     {PEN_HEAD(ToolFilterImage), NUM(ToolFilterImage, Gamma, 100), NUM(ToolFilterImage, Contrast, 0),
      NUM(ToolFilterImage, Bright, 0), CLAMPED(ToolFilterImage, Mixup, 0, 0, 3)}},
    {"filterEye", {PEN_HEAD(ToolFilterEye), NUM(ToolFilterEye, Count, 100)}},
    {"sharpSquare", {SHORT_HEAD(ToolSharpSquare), STROKE_TAIL(ToolSharpSquare, 0)}},
    {"sharpCircle", {SHORT_HEAD(ToolSharpCircle), STROKE_TAIL(ToolSharpCircle, 0)}},
    {"sharpStraight", {SHORT_HEAD(ToolSharpStraight), STROKE_TAIL(ToolSharpStraight, 0)}},
    {"sharpFree", {SHORT_HEAD(ToolSharpFree), STROKE_TAIL(ToolSharpFree, 0)}},
    {"crushNormal", {NUM(ToolCrushNormal, Trans, 0), BLEND(ToolCrushNormal)}},
    {"crushGradation",
     {CLAMPED(ToolCrushGradation, State, 0, 0, 13), CLAMPED(ToolCrushGradation, Count, 1, 1, 20),
      NUM(ToolCrushGradation, Trans, 0), BLEND(ToolCrushGradation)}},
    {"crushPattern", {PATTERN_FIELDS(ToolCrushPattern), NUM(ToolCrushPattern, Trans, 0), BLEND(ToolCrushPattern)}},
    {"crushIdentical",
     {CLAMPED(ToolCrushIdentical, Range, 8, 1, 128), NUM(ToolCrushIdentical, Fade, 0),
      NUM(ToolCrushIdentical, Trans, 0), BLEND(ToolCrushIdentical)}},
    {"crushNear",
     {CLAMPED(ToolCrushNear, Range, 8, 1, 128), NUM(ToolCrushNear, Fade, 0), NUM(ToolCrushNear, Trans, 0),
      BLEND(ToolCrushNear)}},
    {"fontBrush",
     {TEXT(ToolFontBrush, Text, "Kavrin 3"), NUM(ToolFontBrush, FontName, 0), NUM(ToolFontBrush, FontHeight, 12),
      NUM(ToolFontBrush, FontLines, 1), NUM(ToolFontBrush, FontAngle1, 0), NUM(ToolFontBrush, FontAngle2, 0),
      NUM(ToolFontBrush, FontWeight, 400), FLAG(ToolFontBrush, FontItalic, 0), FLAG(ToolFontBrush, FontUnderline, 0),
      FLAG(ToolFontBrush, FontStrikeOut, 0), FLAG(ToolFontBrush, FontThresh, 0), FLAG(ToolFontBrush, FontSmooth, 0),
      FLAG(ToolFontBrush, FontEdge, 0), FLAG(ToolFontBrush, FontTurn, 0), NUM(ToolFontBrush, FontThick, 100),
      NUM(ToolFontBrush, FontGamma, 100), SPACE(ToolFontBrush), STROKE_TAIL(ToolFontBrush, 0)}},
};

// The fields a shared record's code owns; every other code owns all of its record's keys.
struct CodeSubset {
  int16_t code;
  // Matched by strcmp against the record's suffixes; a suffix the record lacks matches nothing.
  std::vector<const char*> suffixes;
};
// A code absent from this list owns every field of its record, even when it shares the record with
// a listed code. Its save and reset therefore also cover the listed code's keys.
const std::vector<CodeSubset> kSubsets = {
    {1001, {"Trans", "State", "Mixup"}},
    {1101, {"ExpaW", "ExpaH", "Trans", "State", "Mixup"}},
    {1102, {"InclT", "InclB", "InclL", "InclR", "Trans", "State", "Mixup"}},
    {1103, {"DistT", "DistB", "DistL", "DistR", "Trans", "State", "Mixup"}},
    {1211, {"Count", "Mixup"}},
    {1221, {"Count", "Mixup"}},
};

// The start-up resets these codes in this order, one per record and subset.
const std::vector<int16_t> kStartupOrder = {1001, 1101, 1102, 1103, 1211, 1212, 1221, 1222, 1231, 1241, 1251, 1302,
                                 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1501, 1502, 1503, 1504, 1505,
                                 1601, 1611, 1621, 1631, 1701, 1702, 1703, 1704, 1705, 1801};

}  // namespace

const std::vector<ToolRecord>& RecordFields() { return kRecords; }
const std::vector<int16_t>& StartupResetCodes() { return kStartupOrder; }

const ToolRecord* FindToolRecord(const std::string& stem) {
  for (const ToolRecord& r : kRecords)
    if (stem == r.stem) return &r;
  return nullptr;
}

const ToolField* FindToolField(const ToolRecord& record, const std::string& suffix) {
  for (const ToolField& f : record.fields)
    if (suffix == f.suffix) return &f;
  return nullptr;
}

// Tries each record whose stem is a proper prefix of the key and returns the first field the
// remainder names. For example, "paintBrushSpace" matches stem "paintBrush" with remainder
// "Space". The size check rejects a bare stem.
const ToolField* FindToolKey(const std::string& key) {
  for (const ToolRecord& r : kRecords) {
    const size_t n = std::strlen(r.stem);
    if (key.size() > n && key.compare(0, n, r.stem) == 0)
      if (const ToolField* f = FindToolField(r, key.substr(n))) return f;
  }
  return nullptr;
}

// Reads at the row's width: int16 values are sign-extended, Byte and Flag zero-extended, and a
// Text row yields 0. The const_cast is needed only because address takes a non-const record;
// nothing is written.
int32_t FieldValue(const ToolSettings& t, const ToolField& f) {
  void* p = f.address(const_cast<ToolSettings&>(t));
  switch (f.kind) {
    case FieldKind::Int32: return *static_cast<int32_t*>(p);
    case FieldKind::Int16: return *static_cast<int16_t*>(p);
    case FieldKind::Byte:
    case FieldKind::Flag: return *static_cast<uint8_t*>(p);
    case FieldKind::Text: break;
  }
  return 0;
}

// Narrowing keeps the low bits, so 300 stored into a Byte field gives 44 and 40000 into an Int16
// field gives -25536. Only in-range values round-trip.
void SetFieldValue(ToolSettings& t, const ToolField& f, int32_t v) {
  void* p = f.address(t);
  switch (f.kind) {
    case FieldKind::Int32: *static_cast<int32_t*>(p) = v; break;
    case FieldKind::Int16: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); break;
    case FieldKind::Byte: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v); break;
    case FieldKind::Flag: *static_cast<uint8_t*>(p) = v != 0 ? 1 : 0; break;
    case FieldKind::Text: break;
  }
}

// Precondition: f.kind is Text, because the address is cast to std::string without checking.
std::string& FieldText(ToolSettings& t, const ToolField& f) { return *static_cast<std::string*>(f.address(t)); }

// Drops the font tool's Text and, for a code in kSubsets, keeps only the listed suffixes, in
// record order. An unknown code, or a row with an empty stem, gives an empty list. rec is used
// unchecked, so every non-empty stem in the code table must name a record here.
std::vector<const ToolField*> ToolCodeKeys(int32_t code) {
  std::vector<const ToolField*> out;
  const ToolCodeInfo* row = FindToolCode(code);
  if (!row || !*row->stem) return out;
  const ToolRecord* rec = FindToolRecord(row->stem);
  const CodeSubset* subset = nullptr;
  for (const CodeSubset& s : kSubsets)
    if (s.code == code) subset = &s;
  for (const ToolField& f : rec->fields) {
    if (code == tcFontBrush && std::strcmp(f.suffix, "Text") == 0) continue;  // in the companion file
    bool owned = !subset;
    if (subset)
      for (const char* s : subset->suffixes) owned = owned || std::strcmp(s, f.suffix) == 0;
    if (owned) out.push_back(&f);
  }
  return out;
}

// A missing row or an empty stem gives prepNone whatever the row's preparations say.
uint8_t ToolRebuildSteps(int32_t code) {
  const ToolCodeInfo* row = FindToolCode(code);
  return row && *row->stem ? row->preparations : static_cast<uint8_t>(prepNone);
}

uint8_t ResetToolSettings(ToolSettings& t, int32_t code) {
  for (const ToolField* f : ToolCodeKeys(code)) {
    if (f->kind == FieldKind::Text)
      FieldText(t, *f) = f->textDef;
    else
      SetFieldValue(t, *f, f->def);
  }
  // Set apart because ToolCodeKeys omits Text for the font tool; this literal mirrors the TEXT
  // row's default, which the key list never reaches.
  if (code == tcFontBrush) t.ToolFontBrush.Text = "Kavrin 3";
  return ToolRebuildSteps(code);
}

// ORs the steps of every reset. Codes that share a record write overlapping fields, such as
// varietyAll's Trans, State and Mixup, more than once, with the same defaults each time.
uint8_t ResetAllToolSettings(ToolSettings& t) {
  uint8_t steps = 0;
  for (int16_t code : kStartupOrder) steps |= ResetToolSettings(t, code);
  return steps;
}

// Shape codes share records, so 1601..1603 all return ToolSharpSquare. The text tool gets nullptr
// like any other unlisted code, since TFontToolSettings does not derive from TPenHead.
TPenHead* PenHeadFor(ToolSettings& t, int32_t code) {
  switch (code) {
    case 1401: return &t.ToolPaintBrush;
    case 1402: return &t.ToolPaintMaker;
    case 1403: return &t.ToolPaintBlow;
    case 1404: return &t.ToolPaintBlur;
    case 1405: return &t.ToolPaintWrite;
    case 1406: return &t.ToolPaintClone;
    case 1407: return &t.ToolPaintPattern;
    case 1501: return &t.ToolFilterSharp;
    case 1502: return &t.ToolFilterSmooth;
    case 1503: return &t.ToolFilterNoise;
    case 1504: return &t.ToolFilterImage;
    case 1505: return &t.ToolFilterEye;
    case 1601: case 1602: case 1603: return &t.ToolSharpSquare;
    case 1611: case 1612: case 1613: return &t.ToolSharpCircle;
    case 1621: return &t.ToolSharpStraight;
    case 1631: return &t.ToolSharpFree;
    default: return nullptr;
  }
}

}  // namespace kavrin
