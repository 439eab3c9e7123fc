// Canvas expansion: margins of 0..32000 pixels on each side, filled with a background colour in
// the image and 255 (not selected) in the mask; every existing pixel keeps its value at its
// shifted place.
//
//   PicturePair out = ExpandCanvas(doc.DocImage, &doc.DocMask, {left, right, top, bottom},
//                                  colour, sink);
//
// The new picture is (L + W + R) × (T + H + B). New pixel (x, y) with L <= x < L + W and
// T <= y < T + H copies source (x − L, y − T), image and mask; every other pixel is the colour
// (bytes B, G, R from the low bytes of the slot) and mask 255. The mask is expanded whether or
// not it holds a selection (a missing or mismatched mask counts as all 255). Margins outside
// 0..32000 are brought into it. ReportProgress(new height, y) and Pump() after each new row; the
// rows are written in parallel bands (base/steady_rows.h).
// A picture too large to allocate throws before anything is returned.
#pragma once

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "app/main_state.h"
#include "base/progress.h"
#include "geometry/picture_pair.h"

namespace kavrin {

inline constexpr int32_t kExpandMarginMax = 32000;

struct ExpandMargins {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
};

PicturePair ExpandCanvas(const Bitmap& image, const Bitmap* mask, ExpandMargins margins, TColorSlot colour,
                         ProgressSink& sink);

// The dialogs' memory estimate: "n KByte" with n = NewSizeEstimate (width × height × 3 div 1024,
// in 64 bits).
std::string SizeEstimateText(int32_t width, int32_t height);

// A slot colour as the B, G, R bytes pixels take (the low byte of each value).
inline void SlotBytes(const TColorSlot& c, uint8_t bgr[3]) {
  bgr[0] = static_cast<uint8_t>(c.B & 0xFF);
  bgr[1] = static_cast<uint8_t>(c.G & 0xFF);
  bgr[2] = static_cast<uint8_t>(c.R & 0xFF);
}

}  // namespace kavrin
