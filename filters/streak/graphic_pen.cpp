// Graphic pen: bright pixels turn white, darker ones are drawn as alternating black and white
// strokes that end once the brightness gathered along them passes a random budget. The stroke
// state runs on across line ends. The shared generator is not seeded.
#include <cstring>
#include <vector>

#include "base/pixel.h"
#include "base/random.h"
#include "base/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::LineScan;
using streak::Travel;

// The stroke state walks the whole picture in scan order, but what it reads of a pixel is only
// whether the pixel is bright and its channel sum: those are found in parallel lines first (one
// value per position, 0xFFFF for a bright one), the walk makes every position's grey level, and
// parallel lines write the levels out.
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
  RowRandom rnd{RandomGetState()};
  int64_t k = 2 + rnd.Below(p1);
  uint8_t colour = 255;  // the present stroke's colour: white first
  int64_t total = 0;
  if (W <= 0 || H <= 0) {
    RandomSetState(rnd.s);
    return f.WriteBack(1);
  }
  const LineScan scan(travel, W, H);
  const uint8_t* in = f.Copy(0).Bits();
  uint8_t* out = f.Copy(1).Bits();
  constexpr uint16_t kBright = 0xFFFF;
  const size_t len = static_cast<size_t>(scan.len);
  const auto seen = streak::Scratch<uint16_t>(static_cast<size_t>(scan.lines) * len);
  const auto level = streak::Scratch<uint8_t>(static_cast<size_t>(scan.lines) * len);
  ParallelRows(st, scan.lines, [&](int32_t line) {
    uint16_t* o = seen.get() + static_cast<size_t>(line) * len;
    ptrdiff_t at = scan.Start(line);
    for (size_t i = 0; i < len; ++i, at += scan.step) {
      const uint8_t* p = in + at;
      const long double y = ((wr[p[2]] + wg[p[1]]) + wb[p[0]]) * 0.01L;
      o[i] = y > threshold ? kBright : static_cast<uint16_t>(p[0] + p[1] + p[2]);
    }
  }, RowProgress::PumpOnly);
  int32_t lines = 0;  // lines the walk has made
  for (int32_t line = 0; line < scan.lines; ++line) {
    const uint16_t* sv = seen.get() + static_cast<size_t>(line) * len;
    uint8_t* lv = level.get() + static_cast<size_t>(line) * len;
    for (size_t i = 0; i < len; ++i) {
      uint8_t v;
      if (sv[i] == kBright) {
        v = 255;
      } else if (total > k * p3) {
        v = colour;
        colour = static_cast<uint8_t>(255 - colour);
        total = 0;
        k = 2 + rnd.Below(p1);
      } else {
        total += sv[i];
        v = colour;
      }
      lv[i] = v;
    }
    lines = line + 1;
    line = f.StepUp(line, scan.lines);
  }
  RandomSetState(rnd.s);
  ParallelRows(st, lines, [&](int32_t line) {
    const uint8_t* lv = level.get() + static_cast<size_t>(line) * len;
    ptrdiff_t at = scan.Start(line);
    for (size_t i = 0; i < len; ++i, at += scan.step) std::memset(out + at, lv[i], 3);
  }, RowProgress::PumpOnly);
  f.WriteBack(1);
}

}  // namespace

void FilterGraphicPenHorz(EffectState& st) { GraphicPen(st, Travel::LeftToRight); }
void FilterGraphicPenVert(EffectState& st) { GraphicPen(st, Travel::TopToBottom); }

}  // namespace kavrin
