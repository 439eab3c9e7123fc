// The gradation fill (tool 1702): the whole picture painted between the paint colour F and the
// background colour B (mask: ColorMaskF and ColorMaskB), shaped by one of 14 kinds and repeated
// n = Count times, from the press point S = StrokeFrom to the release point E = StrokeTo (image
// pixels). It runs in the fill frame of tools/fill.h.
//
// Every pixel's colour is (F·wF + B·wB) / P per channel for weights the kind gives (an end colour
// is wF or wB = 1 with P = 1), then clamped to 0..255. P is the period of one repetition; the
// mirrored ("smooth") kinds use m(i) = |P − (i % 2P)| and t(i) = P − m(i); the parity colour is
// B for odd n and F for even n.
//   - linear (0, 1): F at S, B at E, constant across the drag (distances H from S, L to E, ramp T
//     in double precision);
//   - radial (2, 3): circles around S, radius R = |E − S|;
//   - square (4, 5) and circle (6, 7): in the box centred on S with E as a corner (half sizes
//     a = |x2 − x1|, b = |y2 − y1|), a pyramid and an ellipse;
//   - two-point (8..13): straight, cross (sums) and X (differences) distances I from S and D
//     from E, P = (I + D + n) / n.
// Numbers: integer weights and products in int64, the ellipse's inside test a²·b² > b²·dx² +
// a²·dy² in 128 bits (no overflow for any drag). Points are held within ±2^24. Count below 1
// counts as 1; a State outside 0..13 counts as the linear kind. Radial with R = 0 and circles
// with a or b = 0 paint the end colour everywhere and never divide.
#pragma once

#include <cstdint>

#include "app/main_state.h"
#include "base/progress.h"
#include "tools/fill.h"
#include "tools/tool_codes.h"

namespace kavrin {


struct GradationWeight {
  int64_t wF = 0, wB = 0, P = 1;
};

// The shape of one gradation: the weights of any pixel.
class GradationShape {
 public:
  GradationShape(int32_t kind, int32_t count, TPoint from, TPoint to);
  GradationWeight At(int32_t x, int32_t y) const;
  // (F·wF + B·wB) / P for one channel, before clamping.
  static int32_t Mix(const GradationWeight& w, int32_t f, int32_t b);

 private:
  GradationWeight Linear(int32_t x, int32_t y) const;
  GradationWeight Radial(int32_t x, int32_t y) const;
  GradationWeight Square(int32_t x, int32_t y) const;
  GradationWeight Circle(int32_t x, int32_t y) const;
  GradationWeight TwoPoint(int32_t x, int32_t y) const;
  int64_t Mirror(int64_t i, int64_t P) const;  // m(i)
  GradationWeight Parity() const;

  int32_t kind_ = 0;
  int64_t n_ = 1;
  bool smooth_ = false;
  int64_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  // Linear: the ramp and the slope; radial: R and P; square and circle: a, b and the periods.
  double T_ = 0.0, k_ = 0.0;
  int64_t R_ = 0, P_ = 1, a_ = 0, b_ = 0, Px_ = 1, Py_ = 1;
};

// The fill: ToolCrushGradation's State, Count, Trans and Mixup; F, B, MF, MB clamped to 0..255.
FillOutput FillGradation(const MainState& m, ProgressSink& sink);

}  // namespace kavrin
