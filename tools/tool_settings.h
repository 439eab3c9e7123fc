// The settings records of the canvas tools, their defaults and the reset.
//
// ToolSettings holds one record per tool (MainState derives from it, so `frm_main->ToolPaintBrush`
// reaches a record by its own name). Several codes share one record: 1001..1103 ToolVarietyAll,
// 1211/1212 ToolMaskSquare, 1221/1222 ToolMaskCircle, 1601..1603 ToolSharpSquare, 1611..1613
// ToolSharpCircle; a change under one code shows under its siblings. A fresh ToolSettings holds
// zeros and empty texts; the start-up resets every code in turn to reach the defaults.
//
// Every stored field is described once in a table (RecordFields): its key suffix, width, default
// and the range a value read from a file is clamped to (only where a wrong value would overrun a
// buffer, a divisor or the size of a piece: pen size, spacing, list indices, colour range, repeat
// count, the transform values (to their dialog's ranges); every other field is taken as read).
// A key is the record's stem followed by the suffix (`paintBrushSpace`).
// The keys of a code (ToolCodeKeys) are what its settings file holds and exactly what
// ResetToolSettings sets:
//
//   ToolSettings t;                                  // zeros
//   uint8_t prep = ResetToolSettings(t, tcPaintBrush);  // every field of ToolPaintBrush; prepPenTip
//   RunToolPreparations(state, prep);                // tools/tool_hooks.h builds the tip
//
// The tip planes (and the smudge brushes' pick-up planes and the text tip) live on the heap and are
// left to their builders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/tool_codes.h"

namespace kavrin {

// A pen tip: three planes R, G, B of 250 × 250 16-bit cells, cell (x, y) at index x × 250 + y.
// A cell is the ink amount 0..255, or 256 outside the pen (that channel is not painted).
struct TPenTip {
  static constexpr int32_t Size = 250;
  TPenTip() : Planes{std::vector<int16_t>(Size * Size), std::vector<int16_t>(Size * Size), std::vector<int16_t>(Size * Size)} {}
  std::vector<int16_t> Planes[3];
  int16_t& At(int plane, int32_t x, int32_t y) { return Planes[plane][static_cast<size_t>(x * Size + y)]; }
};
// The pick-up of the smudge and writing brushes: image R, G, B, mask R, G, B, indexed like the tip.
struct TPickUp {
  TPickUp() {
    for (auto& p : Planes) p.assign(TPenTip::Size * TPenTip::Size, 0);
  }
  std::vector<int16_t> Planes[6];
};
// The text tip: three planes of 800 × 800 cells, cell (x, y) at index x × 800 + y.
struct TTextTip {
  static constexpr int32_t Size = 800;
  TTextTip() : Planes{std::vector<int16_t>(Size * Size), std::vector<int16_t>(Size * Size), std::vector<int16_t>(Size * Size)} {}
  std::vector<int16_t> Planes[3];
};

// ---- Records ----------------------------------------------------------------------------------

// ToolVarietyAll (1001, 1101..1103).
struct TVarietySettings {
  int32_t ExpaW = 0, ExpaH = 0;
  int32_t InclT = 0, InclB = 0, InclL = 0, InclR = 0;
  int32_t DistT = 0, DistB = 0, DistL = 0, DistR = 0;
  int16_t Trans = 0;
  int16_t State = 0;  // TMoveState
  int16_t Mixup = 0;  // TBlendMode
};

// The mask-selection records (family TMaskToolSettings): each holds only its own fields.
struct TMaskShapeSettings {  // ToolMaskSquare, ToolMaskCircle
  int32_t Width = 0, Height = 0;
  int16_t Count = 0;
  int16_t Mixup = 0;  // TMaskCombine
};
struct TMaskFreeSettings {  // ToolMaskFree
  int16_t Count = 0;
  int16_t Mixup = 0;
};
struct TMaskColorSettings {  // ToolMaskIdentical, ToolMaskNear
  int16_t Count = 0, Range = 0, Fade = 0;
  int16_t Mixup = 0;
};

struct TTrimSettings {  // ToolTrimSettle
  int32_t Width = 0, Height = 0;
};

// The pen tools (family TPenToolSettings): a head built into the tip, then the tool's items.
struct TPenHead {
  std::unique_ptr<TPenTip> Tip = std::make_unique<TPenTip>();
  std::string PenFile;
  uint8_t PenSpin = 0;
  uint8_t PenFlipH = 0, PenFlipP = 0;
  int16_t PenThick = 0, PenGamma = 0;
  int16_t PenWidth = 0, PenHeight = 0;
};
struct TPaintBrushSettings : TPenHead {  // ToolPaintBrush
  uint8_t TabSize = 0, TabLevel = 0;
  int16_t Space = 0;
  int16_t Extend = 0;
  int16_t Trans = 0;
  uint8_t State = 0;
  int32_t Rough = 0;
  int16_t Mixup = 0;
};
struct TPaintTimedSettings : TPenHead {  // ToolPaintMaker, ToolPaintBlow
  uint8_t TabSize = 0, TabLevel = 0;
  int16_t Space = 0;
  int16_t Timer = 0;
  int16_t Trans = 0;
  uint8_t State = 0;
  int32_t Rough = 0;
  int16_t Mixup = 0;
};
struct TPaintPickUpSettings : TPenHead {  // ToolPaintBlur, ToolPaintWrite
  std::unique_ptr<TPickUp> PickUp = std::make_unique<TPickUp>();
  uint8_t TabSize = 0, TabLevel = 0;
  int16_t Space = 0;
  int16_t Count = 0;
  int16_t Trans = 0;
  uint8_t State = 0;
  int32_t Rough = 0;
  int16_t Mixup = 0;
};
struct TPaintCloneSettings : TPenHead {  // ToolPaintClone
  uint8_t TabSize = 0, TabLevel = 0;
  int16_t Space = 0;
  int32_t Left = 0, Top = 0;
  int16_t Trans = 0;
  uint8_t State = 0;
  int32_t Rough = 0;
  int16_t Mixup = 0;
};
struct TPaintPatternSettings : TPenHead {  // ToolPaintPattern
  uint8_t TabSize = 0, TabLevel = 0;
  int16_t Space = 0;
  std::string File;
  int16_t Rate = 0;
  uint8_t Spin = 0;
  uint8_t FlipH = 0, FlipP = 0;
  int16_t Trans = 0;
  uint8_t State = 0;
  int32_t Rough = 0;
  int16_t Mixup = 0;
};
struct TFilterCountSettings : TPenHead {  // ToolFilterSharp, ToolFilterSmooth, ToolFilterEye
  uint8_t TabSize = 0, TabLevel = 0;
  int16_t Space = 0;
  int16_t Count = 0;
};
struct TFilterNoiseSettings : TPenHead {  // ToolFilterNoise
  uint8_t TabSize = 0, TabLevel = 0;
  int16_t Space = 0;
  int16_t Count = 0;
  int16_t Type = 0;
};
struct TFilterImageSettings : TPenHead {  // ToolFilterImage
  uint8_t TabSize = 0, TabLevel = 0;
  int16_t Space = 0;
  int16_t Gamma = 0, Contrast = 0, Bright = 0;
  int16_t Mixup = 0;  // TToneRange
};
struct TShapeSettings : TPenHead {  // ToolSharpSquare, ToolSharpCircle, ToolSharpStraight, ToolSharpFree
  int16_t Space = 0;
  int16_t Trans = 0;
  uint8_t State = 0;
  int32_t Rough = 0;
  int16_t Mixup = 0;
};

// The fill records (family TFillToolSettings).
struct TCrushNormalSettings {  // ToolCrushNormal
  int16_t Trans = 0, Mixup = 0;
};
struct TCrushGradationSettings {  // ToolCrushGradation
  int16_t State = 0;  // TGradationKind
  int16_t Count = 0;
  int16_t Trans = 0, Mixup = 0;
};
struct TCrushPatternSettings {  // ToolCrushPattern
  std::string File;
  int16_t Rate = 0;
  uint8_t Spin = 0;
  uint8_t FlipH = 0, FlipP = 0;
  int16_t Trans = 0, Mixup = 0;
};
struct TCrushColorSettings {  // ToolCrushIdentical, ToolCrushNear
  int16_t Range = 0, Fade = 0;
  int16_t Trans = 0, Mixup = 0;
};

struct TFontToolSettings {  // ToolFontBrush
  std::unique_ptr<TTextTip> Tip = std::make_unique<TTextTip>();
  std::string Text;  // lines separated by CR LF
  int32_t FontName = 0, FontHeight = 0, FontLines = 0, FontAngle1 = 0, FontAngle2 = 0, FontWeight = 0;
  uint8_t FontItalic = 0, FontUnderline = 0, FontStrikeOut = 0, FontThresh = 0, FontSmooth = 0, FontEdge = 0,
          FontTurn = 0;
  int16_t FontThick = 0, FontGamma = 0;
  int16_t TipWidth = 0, TipHeight = 0;
  int16_t Space = 0;
  int16_t Trans = 0;
  uint8_t State = 0;
  int32_t Rough = 0;
  int16_t Mixup = 0;
};

struct ToolSettings {
  TVarietySettings ToolVarietyAll;
  TMaskShapeSettings ToolMaskSquare;
  TMaskShapeSettings ToolMaskCircle;
  TMaskFreeSettings ToolMaskFree;
  TMaskColorSettings ToolMaskIdentical;
  TMaskColorSettings ToolMaskNear;
  TTrimSettings ToolTrimSettle;
  TPaintBrushSettings ToolPaintBrush;
  TPaintTimedSettings ToolPaintMaker;
  TPaintTimedSettings ToolPaintBlow;
  TPaintPickUpSettings ToolPaintBlur;
  TPaintPickUpSettings ToolPaintWrite;
  TPaintCloneSettings ToolPaintClone;
  TPaintPatternSettings ToolPaintPattern;
  TFilterCountSettings ToolFilterSharp;
  TFilterCountSettings ToolFilterSmooth;
  TFilterNoiseSettings ToolFilterNoise;
  TFilterImageSettings ToolFilterImage;
  TFilterCountSettings ToolFilterEye;
  TShapeSettings ToolSharpSquare;
  TShapeSettings ToolSharpCircle;
  TShapeSettings ToolSharpStraight;
  TShapeSettings ToolSharpFree;
  TCrushNormalSettings ToolCrushNormal;
  TCrushGradationSettings ToolCrushGradation;
  TCrushPatternSettings ToolCrushPattern;
  TCrushColorSettings ToolCrushIdentical;
  TCrushColorSettings ToolCrushNear;
  TFontToolSettings ToolFontBrush;
};

// ---- Field table ------------------------------------------------------------------------------

enum class FieldKind : uint8_t { Int32, Int16, Byte, Flag, Text };

struct ToolField {
  const char* suffix;  // "PenWidth"
  FieldKind kind;
  int32_t def;          // default of a number or flag
  const char* textDef;  // default of a text
  bool clamped;         // a value read from a file is clamped to lo..hi
  int32_t lo, hi;
  void* (*address)(ToolSettings&);
};

struct ToolRecord {
  const char* stem;  // "paintBrush"
  std::vector<ToolField> fields;
};

// Every record with its stored fields (the built ones, Tip, PickUp, TipWidth and TipHeight, are
// not listed; the text tool's Text is, though no settings key holds it).
const std::vector<ToolRecord>& RecordFields();
const ToolRecord* FindToolRecord(const std::string& stem);
const ToolField* FindToolField(const ToolRecord& record, const std::string& suffix);
// A field by its full key ("paintBrushSpace"); nullptr when there is none.
const ToolField* FindToolKey(const std::string& key);

// A number or flag field's value, widened to int32.
int32_t FieldValue(const ToolSettings& t, const ToolField& f);
// Stores a number narrowed to the field's width (a flag stores non-zero as 1).
void SetFieldValue(ToolSettings& t, const ToolField& f, int32_t v);
std::string& FieldText(ToolSettings& t, const ToolField& f);

// The fields a code's settings file holds, in file order (empty for codes without settings).
std::vector<const ToolField*> ToolCodeKeys(int32_t code);

// Puts the fields of the current code's keys back to their defaults (and, for the text tool, its
// Text to "Kavrin 3"). Returns the preparations its caller runs next (pen tip, clone source,
// texture, text tip). Codes 0, 1301 and 1901..1903 change nothing and return prepNone.
uint8_t ResetToolSettings(ToolSettings& t, int32_t code);
// The preparations that follow a reset or a load for the code.
uint8_t ToolRebuildSteps(int32_t code);
// The codes the start-up resets in turn (one per record and shared-record subset).
const std::vector<int16_t>& StartupResetCodes();
// The start-up: every code with a record in turn (tips not built). Returns the union of the steps.
uint8_t ResetAllToolSettings(ToolSettings& t);

// The pen head of a pen tool's record (nullptr for other codes), and its pressure flags.
TPenHead* PenHeadFor(ToolSettings& t, int32_t code);

}  // namespace kavrin
