/*
 * Turns the paint box's mouse press, move, release and leave into work on the shared MainState,
 * choosing a path by ToolCode: move tools, rubber-band figures, pen strokes with a hover outline,
 * fixed frames, lasso and freehand, and fills and pickers. Press copies the picture and mask into
 * their backups and starts the gesture. Move draws XOR feedback and the side-bar readout. Release
 * runs the tool's engine, then clears MouseHeld and asks the host for one undo push and a redraw.
 * Engines come from the ToolEngines table and run through Call, which reports exceptions; the
 * marker codes also stroke on a timer through RepeatTick while the button is held.
 */
#include "tools/canvas_controller.h"

#include <cstdlib>
#include <exception>

#include "tools/canvas_coords.h"
#include "tools/tool_codes.h"
#include "tools/tool_settings.h"

namespace kavrin {

// One process-wide table, built on first use and shared by every caller. Tests overwrite single
// entries and reset it to an empty ToolEngines in their teardown.
ToolEngines& CanvasEngines() {
  static ToolEngines engines;
  return engines;
}

namespace {

// Both PenOutline corners are set to this by Leave.
const TPoint kNoOutline{-1, -1};

// Rubber-band codes XOR a figure between StrokeFrom and StrokeTo while dragging; tool code 0
// belongs to the rectangle group. The two marker codes keep stroking on a timer while the button
// is held.
bool IsRubberRect(int32_t c) { return c == 0 || c == 1211 || c == 1301 || (c >= 1601 && c <= 1603) || c == 1903; }
bool IsRubberEllipse(int32_t c) { return c == 1221 || (c >= 1611 && c <= 1613); }
bool IsRubberLine(int32_t c) { return c == 1621 || c == 1702 || c == 1902; }
bool IsMarker(int32_t c) { return c == 1402 || c == 1403; }

std::string Num(int32_t v) { return std::to_string(v); }

}  // namespace

// Rectangle and Span show StrokeFrom's image point plus a width and height, Line shows both ends,
// Point shows only the pointer, and None leaves the side bar as it was during the drag.
ReadoutKind CanvasController::DragReadout(int32_t c) {
  if (IsRubberRect(c) || IsRubberEllipse(c)) return ReadoutKind::Rectangle;
  // The move tool's span runs between the corners of the moved outline (StrokeFrom / StrokeTo).
  if (c == 1001 || c == 1212 || c == 1222 || c == 1302) return ReadoutKind::Span;
  if (IsRubberLine(c)) return ReadoutKind::Line;
  if ((c >= 1101 && c <= 1103) || c == 1231 || (c >= 1401 && c <= 1407) || (c >= 1501 && c <= 1505) || c == 1631 ||
      c == 1801)
    return ReadoutKind::Point;
  return ReadoutKind::None;  // the fills and the point pickers
}

// These codes draw an outline of the tip that follows the pointer while no button is held; 1801
// takes its size from the font tip, the others from their pen head.
bool CanvasController::HasPenOutline(int32_t c) {
  return (c >= 1401 && c <= 1407) || (c >= 1501 && c <= 1505) || c == 1801;
}

// An unset engine counts as success. An exception is shown through the host and turns into false,
// so a failing engine never leaves the event handler by throwing. RepeatTick uses the false result
// to stop the repeat.
template <typename F, typename... A>
bool CanvasController::Call(const F& f, A... args) {
  if (!f) return true;
  try {
    f(m_, args...);
    return true;
  } catch (const std::exception& ex) {
    host_.ShowError(ex.what());
  } catch (...) {
    host_.ShowError("エラーが発生しました !");
  }
  return false;
}

TPoint CanvasController::ToImage(int32_t X, int32_t Y) const { return ScreenToImage(TPoint{X, Y}, m_.Zoom, m_.ScrollOffset); }

// The point must lie inside both the declared image size and the pixel buffer, so reads stay
// inside DocImage even when the two sizes differ.
bool CanvasController::Inside(TPoint i) const {
  return i.x >= 0 && i.y >= 0 && i.x < m_.ImageWidth && i.y < m_.ImageHeight && i.x < m_.DocImage.Width() &&
         i.y < m_.DocImage.Height();
}

// R, G, B and M of the readout at an image point.
std::array<std::string, 4> CanvasController::PixelTexts(TPoint i) const {
  // Outside the image the colour texts are "-" and the mask text is empty; inside, the mask shows
  // "-" when there is no mask or the point lies beyond the mask's size.
  if (!Inside(i)) return {"-", "-", "-", ""};
  const uint8_t* p = m_.DocImage.Pixel(i.x, i.y);
  std::string mask = "-";
  if (m_.MaskState != mdNoMask && i.x < m_.DocMask.Width() && i.y < m_.DocMask.Height())
    mask = Num(m_.DocMask.Pixel(i.x, i.y)[0]);
  // Pixel bytes are read in reverse: byte 2 is shown as R and byte 0 as B.
  return {Num(p[2]), Num(p[1]), Num(p[0]), mask};
}

// Only the pen codes 1401–1407 and 1501–1505 have a stroke engine. The nullptr for any other code
// is how DragStep and ReleaseStep tell stroke tools from the rest.
const StrokeEngine* CanvasController::StrokeFor(int32_t c) const {
  switch (c) {
    case 1401: return &e_.StrokeBrush;
    case 1402: return &e_.StrokeMarker;
    case 1403: return &e_.StrokeAirbrush;
    case 1404: return &e_.StrokeBlur;
    case 1405: return &e_.StrokeWrite;
    case 1406: return &e_.StrokeClone;
    case 1407: return &e_.StrokePattern;
    case 1501: return &e_.StrokeSharpen;
    case 1502: return &e_.StrokeSmooth;
    case 1503: return &e_.StrokeDenoise;
    case 1504: return &e_.StrokeImageAdjust;
    case 1505: return &e_.StrokeRedEye;
    default: return nullptr;
  }
}

// An XOR draw, so drawing the same rectangle twice erases it. Every rubber band is undrawn this
// way before it is drawn at its new end.
void CanvasController::Rect(TPoint u, TPoint v) { host_.XorQuad(u, TPoint{v.x, u.y}, v, TPoint{u.x, v.y}); }

// The fixed circle 1222 uses an ellipse like the rubber-band ellipses, lines go to the line codes,
// and anything else, including 1212 and 1302, gets a rectangle.
void CanvasController::Figure(TPoint u, TPoint v) {
  const int32_t c = m_.ToolCode;
  if (IsRubberEllipse(c) || c == 1222)
    host_.XorEllipse(u, v);
  else if (IsRubberLine(c))
    host_.XorLine(u, v);
  else
    Rect(u, v);
}

// The fixed-size frame of 1212 / 1222 around a screen point.
void CanvasController::FixedFrame(TPoint s, int32_t w, int32_t h) {
  const int64_t z = m_.Zoom;
  // The half size halves the image size before zooming, but the full size zooms the whole size.
  // For example, w 51 at zoom 200 gives hw 25·200/100 = 50 and a width of 102, so the frame runs
  // from s.x − 50 to s.x + 52. Using int64 keeps z·w from overflowing.
  const int32_t hw = static_cast<int32_t>((w / 2) * z / 100), hh = static_cast<int32_t>((h / 2) * z / 100);
  m_.StrokeFrom = {s.x - hw, s.y - hh};
  m_.StrokeTo = {m_.StrokeFrom.x + static_cast<int32_t>(z * w / 100), m_.StrokeFrom.y + static_cast<int32_t>(z * h / 100)};
}

// The fixed trim frame: centred on the pointer, shifted into the image, kept inside the paint box.
// e is 1 at the press and 0 at a move.
void CanvasController::TrimFrame(TPoint s, int e) {
  const int64_t z = m_.Zoom;
  const int32_t w = m_.ToolTrimSettle.Width, h = m_.ToolTrimSettle.Height;
  FixedFrame(s, w, h);
  // A frame starting left of the scroll position is moved to start there. A frame reaching the
  // image's zoomed edge is moved to end there, less e. For example, at zoom 100, scroll 0, image
  // width 200, trim width 50 and pointer x 190, FixedFrame gives 165..215. Since 215 ≥ 200, the
  // frame becomes 149..199 at the press and 150..200 at a move.
  auto shift = [&](int32_t& from, int32_t& to, int32_t scroll, int32_t size, int32_t imageSize) {
    const int32_t span = static_cast<int32_t>(z * size / 100), zoomed = static_cast<int32_t>(imageSize * z / 100);
    if (from < scroll) {
      from = scroll;
      to = scroll + span;
      if (to - scroll >= zoomed) to = scroll + zoomed - e;
    } else if (to - scroll >= zoomed) {
      from = scroll + zoomed - span - e;
      to = scroll + zoomed - e;
    }
  };
  shift(m_.StrokeFrom.x, m_.StrokeTo.x, m_.ScrollOffset.x, w, m_.DocImage.Width());
  shift(m_.StrokeFrom.y, m_.StrokeTo.y, m_.ScrollOffset.y, h, m_.DocImage.Height());
  // Clipping to the paint box comes after the shift, so the frame can end up smaller than the trim
  // size.
  const TPoint box = host_.PaintSize();
  if (m_.StrokeFrom.x < 0) m_.StrokeFrom.x = 0;
  if (m_.StrokeFrom.y < 0) m_.StrokeFrom.y = 0;
  if (m_.StrokeTo.x > box.x) m_.StrokeTo.x = box.x;
  if (m_.StrokeTo.y > box.y) m_.StrokeTo.y = box.y;
}

// The same XOR call both erases and draws the outline, so callers pair the calls.
void CanvasController::ErasePenOutline() {
  const TPoint a = m_.PenOutline[0], b = m_.PenOutline[1];
  host_.XorQuad(a, TPoint{b.x, a.y}, b, TPoint{a.x, b.y});
}

// ---- Press ------------------------------------------------------------------------------------

void CanvasController::Press(int button, int32_t X, int32_t Y) {
  // Input is ignored while the progress bar is busy. The right button (2) only opens the image
  // menu, and buttons other than left (1) do nothing.
  if (host_.ProgressBusy()) return;
  const TPoint s{X, Y}, i = ToImage(X, Y);
  if (button == 2) {
    host_.PopupImageMenu();
    return;
  }
  if (button != 1) return;
  m_.MouseHeld = 1;
  m_.StampDistance = 100000;
  // The backups are taken before PressStep runs any engine, so they hold the picture and mask as
  // they were before the gesture.
  m_.BackupImage = m_.DocImage;  // copy assignment keeps the buffer when the size agrees
  m_.BackupMask = m_.DocMask;
  PressStep(s, i);
}

void CanvasController::PressStep(TPoint s, TPoint i) {
  const int32_t c = m_.ToolCode;
  // Move tools only pass the screen point and the host to the float engine; nothing else happens
  // at their press.
  if (IsMoveTool(c)) {
    if (e_.FloatPress) Call(e_.FloatPress, std::ref(host_), s);
    return;
  }
  if (IsRubberRect(c) || IsRubberEllipse(c) || IsRubberLine(c)) {
    m_.StrokeFrom = s;
    m_.StrokeTo = {s.x + 1, s.y + 1};
    return;
  }
  // The hover outline is erased first so it does not stay on screen under the stroke.
  if (HasPenOutline(c)) {
    ErasePenOutline();
    m_.StrokeTo = i;
    // The text stamp places text at the press. Blur and write call their pick-up engines instead
    // of a stroke. The marker calls RepeatTick at once, so its first stroke comes at the press
    // (the tests count one call). Other pen codes stroke once with the pen pressure.
    if (c == 1801) {
      Call(e_.StampText, i.x, i.y);
      return;
    }
    m_.CurPressure = 0.0001;
    if (c == 1404) {
      Call(e_.PickUpBlur, i.x, i.y);
    } else if (c == 1405) {
      Call(e_.PickUpWrite, i.x, i.y);
    } else if (IsMarker(c)) {
      m_.MousePoint = i;
      m_.TimerStop = 0;
      host_.StartRepeat();
      RepeatTick(Clock());
    } else {
      Call(*StrokeFor(c), i.x, i.y, static_cast<double>(m_.PenPressure));
    }
    return;
  }
  // Fixed frames are drawn at the press because their size does not depend on the drag. The lasso
  // clears its mask and starts its first segment, and freehand records its first point. Both keep
  // the screen point in trail_ as the start of the XOR trail.
  switch (c) {
    case 1212:
      FixedFrame(s, m_.ToolMaskSquare.Width, m_.ToolMaskSquare.Height);
      Rect(m_.StrokeFrom, m_.StrokeTo);
      break;
    case 1222:
      FixedFrame(s, m_.ToolMaskCircle.Width, m_.ToolMaskCircle.Height);
      host_.XorEllipse(m_.StrokeFrom, m_.StrokeTo);
      break;
    case 1302:
      TrimFrame(s, 1);
      Rect(m_.StrokeFrom, m_.StrokeTo);
      break;
    case 1231:
      Call(e_.ClearLassoMask);
      m_.MousePoint = i;
      m_.StrokeTo = i;
      Call(e_.LassoSegment, i.x, i.y);
      trail_ = s;
      break;
    case 1631:
      m_.FreehandPoints.push_back(i);
      trail_ = s;
      break;
    default: break;  // fills, point pickers, 1241, 1251: nothing at the press
  }
}

// ---- Move -------------------------------------------------------------------------------------

void CanvasController::Move(int32_t X, int32_t Y) {
  if (host_.ProgressBusy()) return;
  const TPoint s{X, Y}, i = ToImage(X, Y);
  // Rulers follow the pointer whether or not a button is held.
  if (m_.ViewRuler == 1) host_.MoveRulerChips(X, Y);
  // While held, the drag step runs and its readout replaces the hover one. Otherwise the pen
  // outline follows the pointer, and the point and pixel are shown only inside the image.
  if (m_.MouseHeld == 1) {
    DragStep(s, i);
    DragReadoutFor(i);
    return;
  }
  HoverOutline(i);
  if (Inside(i)) {
    const auto px = PixelTexts(i);
    host_.ShowSideInfo(1, {Num(i.x), Num(i.y), "-", "-", px[0], px[1], px[2], px[3]});
  }
}

void CanvasController::DragStep(TPoint s, TPoint i) {
  const int32_t c = m_.ToolCode;
  if (IsMoveTool(c)) {
    if (e_.FloatDrag) Call(e_.FloatDrag, std::ref(host_), s);
    return;
  }
  if (IsRubberRect(c) || IsRubberEllipse(c) || IsRubberLine(c)) {
    // The figure at its old end is erased and the new one drawn, so exactly one figure stays on
    // screen.
    Figure(m_.StrokeFrom, m_.StrokeTo);
    Figure(m_.StrokeFrom, s);
    m_.StrokeTo = s;
    return;
  }
  if (const StrokeEngine* stroke = StrokeFor(c)) {
    // Strokes run at every move point with the current pen pressure. Markers also keep the point
    // so the timer strokes there.
    Call(*stroke, i.x, i.y, static_cast<double>(m_.PenPressure));
    if (IsMarker(c)) {
      m_.MousePoint = i;
      if (m_.TimerStop == 1) {  // the repeat ended without a release: it starts again
        m_.TimerStop = 0;
        host_.StartRepeat();
        RepeatTick(Clock());
      }
    }
    return;
  }
  // Fixed frames are erased at the old place, recomputed around the pointer and drawn again. Lasso
  // and freehand XOR a line from the last point as their trail, and 1801 stamps text at each move.
  switch (c) {
    case 1212:
    case 1222:
      Figure(m_.StrokeFrom, m_.StrokeTo);
      if (c == 1212)
        FixedFrame(s, m_.ToolMaskSquare.Width, m_.ToolMaskSquare.Height);
      else
        FixedFrame(s, m_.ToolMaskCircle.Width, m_.ToolMaskCircle.Height);
      Figure(m_.StrokeFrom, m_.StrokeTo);
      break;
    case 1302:
      Rect(m_.StrokeFrom, m_.StrokeTo);
      TrimFrame(s, 0);
      Rect(m_.StrokeFrom, m_.StrokeTo);
      break;
    case 1231:
      Call(e_.LassoSegment, i.x, i.y);
      host_.XorLine(trail_, s);
      trail_ = s;
      break;
    case 1631:
      m_.FreehandPoints.push_back(i);
      host_.XorLine(trail_, s);
      trail_ = s;
      break;
    case 1801: Call(e_.StampText, i.x, i.y); break;
    default: break;
  }
}

void CanvasController::DragReadoutFor(TPoint i) {
  const ReadoutKind kind = DragReadout(m_.ToolCode);
  if (kind == ReadoutKind::None) return;
  const auto px = PixelTexts(i);
  if (kind == ReadoutKind::Point) {
    host_.ShowSideInfo(1, {Num(i.x), Num(i.y), "-", "-", px[0], px[1], px[2], px[3]});
    return;
  }
  // The span is measured between StrokeFrom and StrokeTo in image points. For example, a moved 80
  // × 50 selection with corners (60, 15) and (139, 64) reads 60, 15, 79, 49, because Span counts
  // without the extra 1; Rectangle would show 80, 50. Lines use side panel 2 and show both ends.
  const TPoint p = ScreenToImage(m_.StrokeFrom, m_.Zoom, m_.ScrollOffset);
  const TPoint q = ScreenToImage(m_.StrokeTo, m_.Zoom, m_.ScrollOffset);
  const int32_t extra = kind == ReadoutKind::Rectangle ? 1 : 0;  // the rectangle counts inclusively
  if (kind == ReadoutKind::Line)
    host_.ShowSideInfo(2, {Num(p.x), Num(p.y), Num(q.x), Num(q.y), px[0], px[1], px[2], px[3]});
  else
    host_.ShowSideInfo(1, {Num(p.x), Num(p.y), Num(std::abs(p.x - q.x) + extra), Num(std::abs(p.y - q.y) + extra), px[0],
                           px[1], px[2], px[3]});
}

// The outline has the tip's zoomed size. Odd sizes drop a pixel before halving, and at 100% or
// more the scroll offset is rounded down to a multiple of z/100. For example, w 5 at zoom 200,
// scroll 0 and image x 10 gives hw 200·4/100/2 = 4, so the outline runs from 16 to 26.
void CanvasController::HoverOutline(TPoint i) {
  const int32_t c = m_.ToolCode;
  if (!HasPenOutline(c)) return;
  // The outline at its old place is erased here; the same call at the end draws the new one.
  ErasePenOutline();
  int64_t w = 0, h = 0;
  if (c == 1801) {
    w = m_.ToolFontBrush.TipWidth;
    h = m_.ToolFontBrush.TipHeight;
  } else if (const TPenHead* head = PenHeadFor(m_, c)) {
    w = head->PenWidth;
    h = head->PenHeight;
  }
  // A zoom below 1 is treated as 1.
  const int64_t z = m_.Zoom < 1 ? 1 : m_.Zoom;
  const int64_t hw = (w % 2 != 0 ? z * (w - 1) / 100 : z * w / 100) / 2;
  const int64_t hh = (h % 2 != 0 ? z * (h - 1) / 100 : z * h / 100) / 2;
  int64_t sx = m_.ScrollOffset.x, sy = m_.ScrollOffset.y;
  if (z >= 100) {
    const int64_t k = z / 100;
    sx -= sx % k;
    sy -= sy % k;
  }
  const TPoint tl{static_cast<int32_t>(sx + z * i.x / 100 - hw), static_cast<int32_t>(sy + z * i.y / 100 - hh)};
  const TPoint br{static_cast<int32_t>(tl.x + w * z / 100), static_cast<int32_t>(tl.y + h * z / 100)};
  m_.PenOutline = {tl, br};
  ErasePenOutline();  // drawing it again shows it
}

// ---- Release ----------------------------------------------------------------------------------

void CanvasController::Release(int /*button*/, int32_t X, int32_t Y) {
  // A release is ignored while busy, or when no accepted press set MouseHeld. The common end after
  // the step runs for every tool, including codes with no step of their own.
  if (host_.ProgressBusy()) return;
  const TPoint s{X, Y}, i = ToImage(X, Y);
  if (m_.MouseHeld != 1) return;
  ReleaseStep(s, i);
  // The common end runs whatever the step did: one undo step for the gesture.
  m_.MouseHeld = 0;
  host_.RefreshMaskState();
  m_.RedrawKind = rkContent;
  m_.UndoRequest = urPush;
  host_.CommitAndRedraw();
}

void CanvasController::ReleaseStep(TPoint s, TPoint i) {
  const int32_t c = m_.ToolCode;
  if (IsMoveTool(c)) {
    if (e_.FloatRelease) Call(e_.FloatRelease, std::ref(host_), s);
    return;
  }
  if (const StrokeEngine* stroke = StrokeFor(c)) {
    Call(*stroke, i.x, i.y, static_cast<double>(m_.PenPressure));
    // The release point gets the last segment (the marker test counts it). Markers then set
    // TimerStop so that a later tick stops instead of stroking.
    if (IsMarker(c)) {
      m_.TimerStop = 1;
      host_.StopRepeat();
    }
    return;
  }
  switch (c) {
    // Tool code 0 only erases its rectangle and keeps the end point; it has no engine.
    case 0:
      Rect(m_.StrokeFrom, m_.StrokeTo);
      m_.StrokeTo = s;
      break;
    case 1211:
    case 1301:
    case 1601:
    case 1602:
    case 1603:
    case 1621:
    case 1902:
    case 1903:
      // The rubber band is erased first, then the release screen point becomes the figure's end
      // before the engine runs.
      Figure(m_.StrokeFrom, m_.StrokeTo);
      m_.StrokeTo = s;
      switch (c) {
        case 1211: Call(e_.MaskSquare); break;
        case 1301: Call(e_.TrimToRectangle); break;
        case 1601: Call(e_.DrawSquareFrame); break;
        case 1602: Call(e_.DrawSquareFrameFill); break;
        case 1603: Call(e_.DrawSquareFill); break;
        case 1621: Call(e_.DrawStraightLine); break;
        case 1902: Call(e_.PickColorLine); break;
        default: Call(e_.PickColorRect); break;
      }
      break;
    case 1221:
    case 1611:
    case 1612:
    case 1613:
      // The ellipse codes keep the last move's end as StrokeTo rather than the release point.
      Figure(m_.StrokeFrom, m_.StrokeTo);  // the last move's box
      if (c == 1221)
        Call(e_.MaskCircle);
      else
        Call(c == 1611 ? e_.DrawCircleFrame : c == 1612 ? e_.DrawCircleFrameFill : e_.DrawCircleFill);
      break;
    case 1212:
    case 1222:
      Figure(m_.StrokeFrom, m_.StrokeTo);  // the last move's frame
      Call(c == 1212 ? e_.MaskSquare : e_.MaskCircle);
      break;
    case 1302:
      // The fixed trim stores the release screen point in StrokeFrom before trimming.
      Rect(m_.StrokeFrom, m_.StrokeTo);
      m_.StrokeFrom = s;
      Call(e_.TrimFixedSize);
      break;
    case 1231:
      m_.StrokeTo = i;
      // MousePoint still holds the press point, so this segment closes the outline before the
      // fill.
      Call(e_.LassoSegment, m_.MousePoint.x, m_.MousePoint.y);
      Call(e_.LassoFill);
      break;
    case 1631:
      Call(e_.DrawFreehand);
      m_.FreehandPoints.clear();  // the next press starts an empty shape
      break;
    case 1702:
      Figure(m_.StrokeFrom, m_.StrokeTo);
      // StrokeFrom is converted from screen to image points here, and StrokeTo is already an image
      // point, so the gradation gets both ends in image coordinates.
      m_.StrokeFrom = ScreenToImage(m_.StrokeFrom, m_.Zoom, m_.ScrollOffset);
      m_.StrokeTo = i;
      Call(e_.FillGradation);
      break;
    case 1701: Call(e_.FillWhole); break;
    case 1703: Call(e_.FillPattern); break;
    case 1241:
    case 1251:
    case 1704:
    case 1705:
    case 1901:
      // Point codes act only at the release, with the image point stored in StrokeFrom.
      m_.StrokeFrom = i;
      Call(c == 1241 ? e_.MaskSameColor
                     : c == 1251 ? e_.MaskNearColor
                                 : c == 1704 ? e_.FillSameColor : c == 1705 ? e_.FillNearColor : e_.PickColorPoint);
      break;
    default: break;  // 1801 and unknown codes: nothing of their own
  }
}

// ---- Leave and repeat -------------------------------------------------------------------------

void CanvasController::Leave() {
  if (host_.ProgressBusy()) return;
  // Rulers are hidden even during a drag, but the outline and readout stay until the button is up.
  if (m_.ViewRuler == 1) host_.HideRulerChips();
  if (m_.MouseHeld == 1) return;
  const auto& o = m_.PenOutline;
  // An outline with any zero coordinate is left as it is. Otherwise it is erased, replaced by
  // kNoOutline, and the side bar shows only dashes.
  if (o[0].x == 0 || o[0].y == 0 || o[1].x == 0 || o[1].y == 0) return;
  if (HasPenOutline(m_.ToolCode)) ErasePenOutline();
  m_.PenOutline = {kNoOutline, kNoOutline};
  host_.ShowSideInfo(0, {"-", "-", "-", "-", "-", "-", "-", "-"});
}

void CanvasController::RepeatTick(uint32_t now) {
  const int32_t c = m_.ToolCode;
  // The host's repeat is stopped when the tool is not a marker, the button is up or TimerStop is
  // set.
  if (!IsMarker(c) || m_.MouseHeld != 1 || m_.TimerStop != 0) {
    host_.StopRepeat();
    return;
  }
  const int32_t timer = c == 1402 ? m_.ToolPaintMaker.Timer : m_.ToolPaintBlow.Timer;
  const uint32_t t = static_cast<uint32_t>(timer < 1 ? 0 : timer - 1);
  // A stroke needs more than Timer − 1 ms since TimerTick. With Timer 5 and TimerTick 1000, a tick
  // at 1004 is skipped and one at 1005 strokes. A Timer below 1 only needs the clock to have moved
  // on. The 64-bit sum cannot wrap.
  if (!(uint64_t{m_.TimerTick} + t < now)) return;  // less than Timer ms since the last timed call
  m_.TimerTick = now;
  // A failing stroke clears TimerTick and stops the repeat. TimerStop 1 lets DragStep restart it
  // on the next move.
  if (!Call(*StrokeFor(c), m_.MousePoint.x, m_.MousePoint.y, static_cast<double>(m_.PenPressure))) {
    m_.TimerTick = 0;
    m_.TimerStop = 1;
    host_.StopRepeat();
  }
}

}  // namespace kavrin
