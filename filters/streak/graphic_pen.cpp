// Graphic pen: bright pixels turn white, darker ones are drawn as alternating black and white
// strokes that end once the brightness gathered along them passes a random budget. The stroke
// state runs on across line ends. The shared generator is not seeded.
#include <cstring>

#include "app/pixel.h"
#include "app/random.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::LineScan;
using streak::Travel;

void GraphicPen(EffectState& st, Travel travel) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3);
  RunFrame f(st, 2);  // 0: input, 1: output
  const int32_t W = f.Width(), H = f.Height();
  const long double threshold = p2;
  // The weighted grey's products per channel value, so that a pixel costs two additions.
  long double wr[256], wg[256], wb[256];
  for (int v = 0; v < 256; ++v) {
    wr[v] = static_cast<long double>(v) * static_cast<long double>(29.9);
    wg[v] = static_cast<long double>(v) * static_cast<long double>(58.7);
    wb[v] = static_cast<long double>(v) * static_cast<long double>(11.4);
  }
  int64_t k = 2 + RandomBelow(p1);
  uint8_t colour = 255;  // the present stroke's colour: white first
  int64_t total = 0;
  if (W <= 0 || H <= 0) return f.WriteBack(1);
  const LineScan scan(travel, W, H);
  const uint8_t* in = f.Copy(0).Bits();
  uint8_t* out = f.Copy(1).Bits();
  for (int32_t line = 0; line < scan.lines; ++line) {
    ptrdiff_t at = scan.Start(line);
    for (int32_t i = 0; i < scan.len; ++i, at += scan.step) {
      const uint8_t* p = in + at;
      const long double y = ((wr[p[2]] + wg[p[1]]) + wb[p[0]]) * 0.01L;
      uint8_t v;
      if (y > threshold) {
        v = 255;
      } else if (total > k * p3) {
        v = colour;
        colour = static_cast<uint8_t>(255 - colour);
        total = 0;
        k = 2 + RandomBelow(p1);
      } else {
        total += p[0] + p[1] + p[2];
        v = colour;
      }
      std::memset(out + at, v, 3);
    }
    line = f.StepUp(line, scan.lines);
  }
  f.WriteBack(1);
}

}  // namespace

void FilterGraphicPenHorz(EffectState& st) { GraphicPen(st, Travel::LeftToRight); }
void FilterGraphicPenVert(EffectState& st) { GraphicPen(st, Travel::TopToBottom); }

}  // namespace kavrin
