// The shared state of the main window, without any window code.
//
// `Tfrm_main` derives from MainState, so every member is reached by its own name through
// `frm_main` (`frm_main->DocImage`, `frm_main->Zoom`, `frm_main->EffectParams`). MainState is
// made of small records; an engine takes the narrowest one it needs by reference
// (`void Foo(DocumentState& doc)`) and the caller passes `*frm_main`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "app/options.h"
#include "base/progress.h"
#include "base/tone_range.h"
#include "app/undo.h"
#include "files/plugin_host.h"
#include "tools/tool_settings.h"

namespace kavrin {

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPoint&) const = default;
};

// R, G, B 0..255.
struct TColorSlot {
  int16_t R = 255;
  int16_t G = 255;
  int16_t B = 255;
  bool operator==(const TColorSlot&) const = default;
};

enum TPaintTarget : uint8_t { ptImageOnly = 0, ptImageAndMask = 1, ptMaskOnly = 2 };
enum TMaskState : uint8_t {
  mdNoMask = 0,
  mdImageOnly = 1,
  mdOutline = 2,
  mdOverlay = 3,
  mdMaskOnly = 4,
  mdSuspended = 12
};
enum TRedrawKind : uint8_t { rkLayout = 0, rkScroll = 1, rkContent = 2 };
enum TUndoRequest : uint8_t { urNone = 0, urPush = 2 };

// Which item of the display-mode group (Select, "表示方法") is checked.
enum TDisplayChoice : uint8_t { dcImage = 1, dcLine = 2, dcOver = 3, dcMask = 4 };

// The document and every working picture. Empty DocImage = no document.
struct DocumentState {
  Bitmap DocImage;       // the document image
  Bitmap BackupImage;    // DocImage at the start of a canvas stroke (and after open/new/scan)
  Bitmap LiftBaseImage;  // DocImage when the floating selection was made
  Bitmap LiftRestImage;  // DocImage with the lifted part removed
  Bitmap FloatSrcImage;  // the floating selection as lifted
  Bitmap FloatImage;     // the floating selection after the transform
  Bitmap ClipImage;      // internal copy buffer; not empty = Paste possible
  Bitmap DocMask;        // the selection mask (blue byte = level, 255 = not selected)
  Bitmap BackupMask;     // DocMask at stroke start; also the lasso's work mask
  Bitmap LiftBaseMask;
  Bitmap LiftRestMask;
  Bitmap FloatSrcMask;
  Bitmap FloatMask;
  Bitmap ClipMask;
  Bitmap CloneImage;     // clone-stamp source
  Bitmap CloneMask;
  Bitmap PatternImage;   // pattern picture of the pattern tools and effect dialogs
  Bitmap MixBaseImage;   // base picture of the filter mix
  Bitmap MixTopImage;    // top picture of the filter mix
};

// View geometry and the redraw request.
struct ViewState {
  int32_t ImageWidth = 0;   // set only by UpdateImageSize
  int32_t ImageHeight = 0;
  TPoint ScrollOffset;      // minus the scroll-bar positions
  int32_t ZoomWidth = 0;    // Zoom × ImageWidth / 100
  int32_t ZoomHeight = 0;
  TPaintTarget ProcessTarget = ptImageOnly;
  TMaskState MaskState = mdNoMask;
  TRedrawKind RedrawKind = rkLayout;
  TUndoRequest UndoRequest = urNone;
  int32_t ViewAreaWidth = 0;   // client size of the canvas panel at the last redraw
  int32_t ViewAreaHeight = 0;
  int16_t Zoom = 100;          // percent, 1..9999
  TDisplayChoice DisplayChoice = dcLine;  // the checked display-mode item
  uint8_t ChipMoveShown = 0;   // 1 while the navigator chip shows "scrollable"
  uint8_t NavigatorOpen = 0;
};

struct ColorState {
  TColorSlot ColorPaintF{0, 0, 0};
  TColorSlot ColorPaintB{255, 255, 255};
  int16_t ColorMaskF = 0;
  int16_t ColorMaskB = 255;
  TColorSlot ColorNew;
  TColorSlot ColorImgExpand;
  TColorSlot ColorImgRoll;
  TColorSlot ColorImgVarietyW;
  TColorSlot ColorImgVarietyH;
  TColorSlot ColorEffEdgeCr;
  TColorSlot ColorEffMark;
  TColorSlot ColorEffModel;
};

// Choices dialogs remember for the run, and the two keys that tell a dialog who opened it.
struct DialogChoices {
  uint8_t MaskLoadSort = 0;
  uint8_t MaskLoadChoice = 1;
  uint8_t MaskLoadDelete = 1;
  uint8_t MaskBlurSort = 0;
  uint8_t MaskSizeChoice = 1;
  uint8_t MaskSizeDelete = 1;
  uint8_t MaskHoleSort = 0;
  uint8_t ImgScaleChoice = 2;
  uint8_t ImgRollQuality = 1;
  uint8_t ImgVarietyWQuality = 1;
  uint8_t ImgVarietyHQuality = 1;
  uint8_t ColorFactor = 0;
  std::string ColorTargetKey;   // slot the colour chooser edits ("paintF", "new", ...)
  std::string EffectCallerKey;  // dialog that opened the catalogue ("effLook", "effMix0", ...)
};

// Canvas gesture and floating-selection geometry.
struct ToolGeometry {
  std::array<TPoint, 2> PenOutline{TPoint{-1, -1}, TPoint{-1, -1}};
  TPoint FloatOffset;
  TPoint FloatMoveFrom;
  TPoint FloatMoveTo;
  int16_t TransformHandle = 0;
  std::array<int32_t, 4> FloatBounds{};      // left, top, right, bottom (inclusive)
  std::array<TPoint, 4> FloatCorners{};      // top-left, bottom-left, top-right, bottom-right
  int16_t ToolCode = 0;
  TPoint StrokeFrom;
  TPoint StrokeTo;
  TPoint MousePoint;
  std::array<TPoint, 4> ScreenCorners{};
  double PrevPressure = 0.0;
  double CurPressure = 0.0;
  std::array<int32_t, 4> DirtyRect{};        // x, y, width, height
  uint8_t StampRowFlag = 0;
  int32_t StampDistance = 0;
  uint8_t MouseHeld = 0;                     // 1 while a canvas button is held
  std::vector<TPoint> FreehandPoints;        // image points of the freehand shape
};

struct TabletState {
  uint8_t PenDetected = 0;
  float PenPressure = 0.0f;
  int32_t PenX = 0;
  int32_t PenY = 0;
  uint32_t TimerTick = 0;
  uint8_t TimerStop = 0;
};

struct PathState : SusieLists {
  std::string ImagePath;     // picture last opened
  std::string MaskLoadPath;
  std::string SavePath;      // empty: Save asks like Save As
  std::string MaskSavePath;
  RecentFileList RecentFiles{};
  // SusiePaths, SusieFilters, SusieNames: the registered image plug-ins (files/plugin_host.h)
};

struct ToneState {
  int32_t ToneSplitLow = 85;
  int32_t ToneSplitHigh = 170;
  kavrin::ToneRangeWeights ToneRangeWeights{};
};

struct MainState : DocumentState,
                   EffectState,
                   ViewState,
                   ColorState,
                   DialogChoices,
                   OptionValues,
                   UndoStore,
                   ToolGeometry,
                   ProgressModel,
                   TabletState,
                   PathState,
                   ToneState,
                   ToolSettings {
  MainState();
  MainState(const MainState&) = delete;
  MainState& operator=(const MainState&) = delete;
};

}  // namespace kavrin
