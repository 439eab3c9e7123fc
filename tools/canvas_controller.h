// The canvas event frame: presses, drags, releases and the pointer leaving the paint box, turned
// into the current tool's gesture over MainState.
//
// Every left press (unless a progress run is busy) sets MouseHeld 1 and StampDistance 100000 and
// copies DocImage and DocMask into BackupImage and BackupMask (reusing their buffers when the
// sizes agree), then runs the press step of ToolCode's row; moves run the drag step and the drag
// readout, or, with no button held, the pen-size outline and the hover readout; the first release
// of any button ends the gesture: its release step, then always the common end (MouseHeld 0,
// RefreshMaskState, RedrawKind rkContent, UndoRequest urPush, CommitAndRedraw: one undo step per
// gesture, also for tools that change nothing). A right press pops up the canvas menu and takes no
// backup. An engine that throws is reported through the host; the gesture still ends.
//
// The window is a CanvasHost; the engines are a ToolEngines table, one entry per service the
// gestures call (painting tools, mask and trim services, the floating selection's move and
// transform steps). An empty entry does nothing, so the frame runs before every engine exists.
//
// The marker and the airbrush (1402, 1403) repeat their stamp while the button is held: the press
// asks the host to start a 1-ms timer, and each tick calls RepeatTick(now). A tick calls the engine
// at MousePoint when at least Timer ms have passed since TimerTick (the press's own tick comes at
// once); the release sets TimerStop and asks the host to stop the timer, so no stamp follows it.
//
//   CanvasController c(state, host, CanvasEngines());
//   c.Press(1, 10, 20); c.Move(15, 22); c.Release(1, 18, 25);
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/main_state.h"

namespace kavrin {

enum class ReadoutKind : uint8_t { None, Rectangle, Span, Point, Line };

class CanvasHost {
 public:
  virtual ~CanvasHost() = default;
  virtual bool ProgressBusy() const = 0;
  virtual void CommitAndRedraw() = 0;
  virtual void RefreshMaskState() = 0;
  // Inverting figures in screen points (drawing twice restores).
  virtual void XorQuad(TPoint p1, TPoint p2, TPoint p3, TPoint p4) = 0;
  virtual void XorLine(TPoint from, TPoint to) = 0;
  virtual void XorEllipse(TPoint p1, TPoint p2) = 0;
  // A filled size × size square with its top-left corner at p (the transform tools' handles);
  // a host that draws no handles may leave it empty.
  virtual void XorHandle(int32_t size, TPoint p) {
    (void)size;
    (void)p;
  }
  // The side bar: mode and X, Y, W, H, R, G, B, M.
  virtual void ShowSideInfo(uint8_t mode, const std::array<std::string, 8>& values) = 0;
  virtual void PopupImageMenu() = 0;
  // The ruler marks at the pointer (x, y in paint-box pixels), or out of sight.
  virtual void MoveRulerChips(int32_t x, int32_t y) = 0;
  virtual void HideRulerChips() = 0;
  // The paint box's size.
  virtual TPoint PaintSize() const = 0;
  virtual void ShowError(const std::string& text) = 0;
  // The marker and airbrush repeat timer (1 ms) while their button is held.
  virtual void StartRepeat() = 0;
  virtual void StopRepeat() = 0;
};

using StrokeEngine = std::function<void(MainState&, int32_t x, int32_t y, double pressure)>;
using PointEngine = std::function<void(MainState&, int32_t x, int32_t y)>;
using PlainEngine = std::function<void(MainState&)>;
// A step of the move and transform gestures, with the screen point of the event.
using FloatStep = std::function<void(MainState&, CanvasHost&, TPoint screen)>;

struct ToolEngines {
  // Stroke engines (x, y image point, pressure): they move StrokeFrom/StrokeTo along themselves.
  StrokeEngine StrokeBrush, StrokeMarker, StrokeAirbrush, StrokeBlur, StrokeWrite, StrokeClone, StrokePattern,
      StrokeSharpen, StrokeSmooth, StrokeDenoise, StrokeImageAdjust, StrokeRedEye;
  PointEngine PickUpBlur, PickUpWrite, StampText;
  // Shapes read StrokeFrom/StrokeTo as screen points; DrawFreehand draws FreehandPoints.
  PlainEngine DrawSquareFrame, DrawSquareFrameFill, DrawSquareFill, DrawCircleFrame, DrawCircleFrameFill,
      DrawCircleFill, DrawStraightLine, DrawFreehand;
  // Fills and pickers.
  PlainEngine FillWhole, FillGradation, FillPattern, FillSameColor, FillNearColor, PickColorPoint, PickColorLine,
      PickColorRect;
  // Mask and trim services.
  PlainEngine MaskSquare, MaskCircle, ClearLassoMask, LassoFill, MaskSameColor, MaskNearColor, TrimToRectangle,
      TrimFixedSize;
  PointEngine LassoSegment;
  // The move and transform tools (1001..1103): press, drag and release with their own readout.
  FloatStep FloatPress, FloatDrag, FloatRelease;
};

// The process-wide table the window's controller uses; the engines' issues fill its entries.
ToolEngines& CanvasEngines();

class CanvasController {
 public:
  CanvasController(MainState& m, CanvasHost& host, const ToolEngines& engines) : m_(m), host_(host), e_(engines) {}

  // button: 1 left, 2 right, 3 middle; X, Y paint-box pixels.
  void Press(int button, int32_t X, int32_t Y);
  void Move(int32_t X, int32_t Y);
  void Release(int button, int32_t X, int32_t Y);
  void Leave();
  // One tick of the marker and airbrush repeat, at the millisecond time `now`.
  void RepeatTick(uint32_t now);
  // The millisecond clock the press's first repeat tick reads.
  std::function<uint32_t()> Clock = [] { return 0u; };

  // The drag readout of a code's row; whether the code draws the pen-size outline.
  static ReadoutKind DragReadout(int32_t code);
  static bool HasPenOutline(int32_t code);

 private:
  TPoint ToImage(int32_t X, int32_t Y) const;
  void PressStep(TPoint s, TPoint i);
  void DragStep(TPoint s, TPoint i);
  void ReleaseStep(TPoint s, TPoint i);
  void DragReadoutFor(TPoint i);
  void HoverOutline(TPoint i);
  void ErasePenOutline();
  void Rect(TPoint u, TPoint v);
  void Figure(TPoint u, TPoint v);  // the rubber band of the current code
  void FixedFrame(TPoint s, int32_t w, int32_t h);
  void TrimFrame(TPoint s, int e);
  std::array<std::string, 4> PixelTexts(TPoint i) const;
  bool Inside(TPoint i) const;
  const StrokeEngine* StrokeFor(int32_t code) const;
  template <typename F, typename... A>
  bool Call(const F& f, A... args);

  MainState& m_;
  CanvasHost& host_;
  const ToolEngines& e_;
  TPoint trail_;  // last point of the freehand / lasso trail on screen
};

}  // namespace kavrin
